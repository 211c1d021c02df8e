#include "purchasing/SupplierAccounts.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/SharedVars.h"
#include "goods/StockFilter.h"
#include "platform/db/JetText.h"
#include "purchasing/PaymentRecords.h"

namespace purchasing {

namespace {

// The amounts are shown with the decimals setting; any other setting is told, not shown as empty figures.
int shownDecimals() {
    Amount(QStringLiteral("0"));
    return Decimals;
}

void containing(ReportQuery& q, const QString& supplier) {
    if (!supplier.isEmpty()) q.where(QStringLiteral("供应商 GLOB ?"), {goods::ContainsGlob(supplier)});
}

// Sums grouped by 供应商: Null and "" are one supplier without a name, at the place of the first.
template <typename Row>
void addGrouped(std::vector<Row>& out, QHash<QString, std::size_t>& at, const QVariant& name,
                const std::function<void(Row&)>& add) {
    const QString key = SupplierKey(name);
    auto it = at.find(key);
    if (it == at.end()) {
        it = at.insert(key, out.size());
        out.push_back(Row{});
        out.back().supplier = name.toString();
    }
    add(out[*it]);
}

}  // namespace

QString PostedReceiptsAndReturns() {
    return QStringLiteral("coalesce(入库,0)<>0 AND 类型 IN ('进货','进货退货')");
}

ReportQuery OpenPayablesQuery(const QString& supplier) {
    ReportQuery q(QStringLiteral("SELECT 供应商, total(金额), total(%1) FROM 进库表")
                      .arg(PaymentRecords::PaidOnDocumentSql(QStringLiteral("进库表.编号"))));
    q.where(PostedReceiptsAndReturns() + QStringLiteral(" AND coalesce(结清,0)=0"));
    containing(q, supplier);
    q.groupBy(QStringLiteral("供应商"));
    return q;
}

std::vector<SupplierPayable> OpenPayables(db::Connection& car, const QString& supplier) {
    shownDecimals();
    const ReportQuery q = OpenPayablesQuery(supplier);
    // The documents and what was paid on them in one read, so both belong to one committed state.
    db::Transaction read(car, false);
    const db::Rows rows = q.run(car);
    read.commit();
    std::vector<SupplierPayable> out;
    QHash<QString, std::size_t> at;
    for (const auto& r : rows.rows)
        addGrouped<SupplierPayable>(out, at, r[0], [&](SupplierPayable& p) {
            p.amount += r[1].toDouble();
            p.paid += r[2].toDouble();
        });
    return out;
}

QString OpeningPayablesSql() {
    return QStringLiteral("SELECT 客户名称, 期初金额 FROM 客户表 WHERE 编号 IN "
                          "(SELECT min(编号) FROM 客户表 WHERE 客户名称 IS NOT NULL GROUP BY 客户名称) AND 期初金额 < 0");
}

QHash<QString, double> OpeningPayables(db::Connection& customers) {
    QHash<QString, double> out;
    for (const auto& r : customers.query(OpeningPayablesSql()).rows) out.insert(SupplierKey(r[0]), -r[1].toDouble());
    return out;
}

namespace {
const QString kPayablesHead = QStringLiteral("SELECT 供应商, total(金额) FROM 进库表");
}

ReportQuery PeriodPayablesQuery(const QDate& from, const QDate& to, const QString& supplier) {
    ReportQuery q(kPayablesHead);
    q.where(PostedReceiptsAndReturns()).dateRange(QStringLiteral("日期"), from, to);
    containing(q, supplier);
    q.groupBy(QStringLiteral("供应商"));
    return q;
}

ReportQuery EarlierPayablesQuery(const QDate& from) {
    ReportQuery q(kPayablesHead);
    q.where(PostedReceiptsAndReturns())
        .where(QStringLiteral("日期 > '' AND 日期 < ?"), {from.toString(Qt::ISODate)})
        .groupBy(QStringLiteral("供应商"));
    return q;
}

std::vector<SupplierAccount> SupplierStatement(db::Connection& car, db::Connection& customers, const QDate& from,
                                               const QDate& to, const QString& supplier) {
    shownDecimals();
    const ReportQuery period = PeriodPayablesQuery(from, to, supplier), earlier = EarlierPayablesQuery(from);
    std::vector<SupplierAccount> out;
    QHash<QString, double> before;
    PaymentRecords::SupplierPaid paid, paidBefore;
    {
        db::Transaction read(car, false);
        QHash<QString, std::size_t> at;
        for (const auto& r : period.run(car).rows)
            addGrouped<SupplierAccount>(out, at, r[0], [&](SupplierAccount& a) { a.payable += r[1].toDouble(); });
        if (out.empty()) return out;
        for (const auto& r : earlier.run(car).rows) before[SupplierKey(r[0])] += r[1].toDouble();
        paid = PaymentRecords::PaidBySupplier(car, from, to);
        paidBefore = PaymentRecords::PaidBySupplier(car, QDate(), from.addDays(-1));
        read.commit();
    }
    const QHash<QString, double> opening = OpeningPayables(customers);
    for (SupplierAccount& a : out) {
        const QString key = SupplierKey(a.supplier);
        a.paid = paid.of(a.supplier);
        a.opening = opening.value(key) + before.value(key) - paidBefore.of(a.supplier);
    }
    return out;
}

const QStringList& SupplierDocumentColumns() {
    static const QStringList c{"供应商",   "供应商编号", "日期", "采购单号", "类型",     "仓库", "业务员",  "应付金额",
                               "实付金额", "折扣",       "优惠金额", "结清", "编号", "已付金额", "欠付金额"};
    return c;
}

namespace {
DocumentFilter receiptsAndReturns(DocumentFilter f) {
    f.receipts = f.returns = true;
    f.goods = {};
    return f;
}
}  // namespace

ReportQuery SupplierDocumentList(const DocumentFilter& f) {
    ReportQuery q = DocumentQuery(
        QStringLiteral("SELECT 供应商, 供应商编号, 日期, 采购单号, 类型, 仓库, 业务员, 小计, 金额, 折扣, 结清, 编号, %1 "
                       "FROM 进库表")
            .arg(PaymentRecords::PaidOnDocumentSql(QStringLiteral("进库表.编号"))),
        receiptsAndReturns(f));
    q.orderBy(QStringLiteral("编号"));
    return q;
}

DocumentFigures FiguresOfDocument(double subtotal, double amount, double discount, bool settled, const QVariant& paid) {
    DocumentFigures f;
    f.settled = settled;
    f.payable = FormatAmount(subtotal);
    f.due = FormatAmount(amount);
    f.allowance = FormatAmount(subtotal - amount);
    f.discount = NumberText(discount);
    f.paid = settled ? f.due : paid.isNull() ? QStringLiteral("0.00") : FormatAmount(paid.toDouble());
    f.owing = NumberText(LeadingNumber(f.due) - LeadingNumber(f.paid));
    return f;
}

ReportQuery SupplierDocumentTotalsQuery(const DocumentFilter& f) {
    const QString d = QString::number(shownDecimals());
    ReportQuery q = DocumentQuery(
        QStringLiteral("SELECT round(小计,%1) AS a, round(金额,%1) AS b, CASE WHEN coalesce(结清,0)<>0 THEN round(金额,%1) "
                       "ELSE round(coalesce(%2,0),%1) END AS p FROM 进库表")
            .arg(d, PaymentRecords::PaidOnDocumentSql(QStringLiteral("进库表.编号"))),
        receiptsAndReturns(f));
    q.inside(QStringLiteral("SELECT count(*), total(a), total(b), total(p), total(b-p) FROM ("), QStringLiteral(")"));
    return q;
}

SupplierDocumentTotals SupplierDocumentTotal(db::Connection& car, const DocumentFilter& f) {
    const ReportQuery q = SupplierDocumentTotalsQuery(f);
    const db::Rows r = q.run(car);
    SupplierDocumentTotals t;
    if (r.empty()) return t;
    t.count = r.rows[0][0].toLongLong();
    t.payable = r.rows[0][1].toDouble();
    t.due = r.rows[0][2].toDouble();
    t.paid = r.rows[0][3].toDouble();
    t.owing = r.rows[0][4].toDouble();
    return t;
}

}  // namespace purchasing
