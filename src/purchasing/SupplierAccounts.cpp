#include "purchasing/SupplierAccounts.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "goods/StockFilter.h"
#include "platform/Log.h"
#include "platform/db/JetText.h"
#include "purchasing/PaymentRecords.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace purchasing {

namespace {

// The amounts are shown with the decimals setting; any other setting is told, not shown as empty figures.
int shownDecimals() {
    Amount(QStringLiteral("0"));
    return Decimals;
}

}  // namespace

QString PostedReceiptsAndReturns() {
    return QStringLiteral("coalesce(入库,0)<>0 AND 类型 IN ('进货','进货退货')");
}

namespace {

// The posted documents by supplier with what of them is open (结清 false) and how many are.
const QString kPayablesHead = QStringLiteral(
    "SELECT 供应商, total(金额), total(CASE WHEN coalesce(结清,0)=0 THEN 金额 END), "
    "count(CASE WHEN coalesce(结清,0)=0 THEN 1 END) FROM 进库表");

// The range of a date column: both ends, either end open; an undated row lies before every period.
void within(ReportQuery& q, const QString& column, const QDate& from, const QDate& to) {
    if (from.isValid() && to.isValid()) q.dateRange(column, from, to);
    else if (from.isValid()) q.where(column + QStringLiteral(" >= ?"), {from.toString(Qt::ISODate)});
    else if (to.isValid()) q.where(QStringLiteral("%1 IS NULL OR %1 <= ?").arg(column), {to.toString(Qt::ISODate)});
}

void containingIn(ReportQuery& q, const QString& column, const QString& supplier) {
    if (!supplier.isEmpty()) q.where(column + QStringLiteral(" GLOB ?"), {goods::ContainsGlob(supplier)});
}

QDate monthOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// Nothing at the cent; a cent or more in either direction is so without rounding it.
bool noCent(double amount) { return std::fabs(amount) < 0.01 && NumbersEqual(CentAmount(amount), 0); }

// The first month holding a dated document or payment; none without.
QDate earliestMonth(db::Connection& car) {
    QDate first;
    for (const char* table : {"进库表", "进货结帐单"}) {
        const QString d = car.scalar(QStringLiteral("SELECT min(日期) FROM %1 WHERE 日期 >= '0001-01-01'")
                                         .arg(QString::fromUtf8(table)))
                              .toString();
        const QDate m = QDate::fromString(d.left(7) + QStringLiteral("-01"), Qt::ISODate);
        if (m.isValid() && (!first.isValid() || m < first)) first = m;
    }
    return first;
}

// The closed whole months from `from` to `to` (either end invalid: open), `earliest` on, read
// from their kept sums: first and last month.
struct KeptMonths {
    QDate first, last;
    bool any() const { return first.isValid() && first <= last; }
    QDate end() const { return last.addMonths(1).addDays(-1); }
};
KeptMonths keptMonths(const QDate& from, const QDate& to, const QDate& earliest) {
    if (!earliest.isValid()) return {};
    KeptMonths k;
    k.first = !from.isValid() ? earliest : from.day() == 1 ? from : monthOf(from).addMonths(1);
    k.first = std::max(k.first, earliest);
    k.last = monthsums::FirstOpenMonth().addMonths(-1);
    if (to.isValid()) k.last = std::min(k.last, to.addDays(1).day() == 1 ? monthOf(to) : monthOf(to).addMonths(-1));
    return k;
}

// ---- the running totals: every kept month up to one, per supplier as spelt
// A month's row set in 月汇总供应商结余 holds the sums of the kept months from the first up to it;
// it is valid while its row in 月汇总 has 有效 1. The triggers beside the documents and payments
// drop the rows of every month from a change's month on, so a month read valid holds what the
// rows hold. A range from the first month is then one row per supplier, however many years.
const QString kRunning = QStringLiteral("月汇总供应商结余");
const QString kValidMonths = QStringLiteral("月汇总");
// Months one reading of the accounts sums at most: after an upgrade the first readings take the
// rows while the years are summed a part at a time, none waiting on all of them.
constexpr int kMonthsSummedPerRead = 24;

QString monthText(const QDate& m) { return m.toString(Qt::ISODate); }

// The statements reading the kept sums of the closed months first .. last by supplier: the documents'
// (供应商, 金额 and with `open` 未结金额, 未结单数) or the payments' (供应商, 付款), one per stored period.
std::vector<ReportQuery> spanQueries(db::Connection& car, bool documents, bool open, const QDate& first,
                                     const QDate& last, const QString& supplier) {
    const QString& store = documents ? monthsums::kSupplierDocuments : monthsums::kSupplierPayments;
    ReportQuery q(!documents ? QStringLiteral("SELECT 供应商, total(付款) AS 付款 FROM ") + store
                  : open     ? QStringLiteral("SELECT 供应商, total(金额) AS 金额, total(未结金额) AS 未结金额, "
                                              "sum(未结单数) AS 未结单数 FROM ") + store
                             : QStringLiteral("SELECT 供应商, total(金额) AS 金额 FROM ") + store);
    q.dateRange(QStringLiteral("月份"), first, last);
    containingIn(q, QStringLiteral("供应商"), supplier);
    q.groupBy(QStringLiteral("供应商"));
    return monthsums::SpanQueries(car, store, q, first, last);
}

bool runningValid(db::Connection& car, const QDate& month, const QVariant& mark = 1) {
    return !car.query(QStringLiteral("SELECT 1 FROM %1 WHERE 汇总=? AND 月份=? AND 有效=?").arg(kValidMonths),
                      {kRunning, monthText(month), mark})
                .empty();
}

// The running totals of `month` made valid: from the latest valid month before it and the kept
// months after that, read in one moment and written only while no change of a month up to it
// came between (this recomputation's own mark stands). False when they cannot serve now.
bool bringRunning(db::Connection& car, const QDate& earliest, const QDate& month, int& budget) {
    if (car.inTransaction() || !car.hasTable(kRunning)) return false;
    try {
        if (runningValid(car, month)) return true;
        const qint64 mark = -qint64(QRandomGenerator::global()->bounded(1, 0x7fffffff));
        QDate since;
        {
            db::Transaction t(car);
            if (runningValid(car, month)) return true;
            since = QDate::fromString(
                car.scalar(QStringLiteral("SELECT max(月份) FROM %1 WHERE 汇总=? AND 月份<? AND 有效=1").arg(kValidMonths),
                           {kRunning, monthText(month)})
                    .toString(),
                Qt::ISODate);
            car.exec(QStringLiteral("INSERT OR REPLACE INTO %1 (汇总, 月份, 有效) VALUES (?, ?, ?)").arg(kValidMonths),
                     {kRunning, monthText(month), mark});
            t.commit();
        }
        const QDate first = since.isValid() ? since.addMonths(1) : earliest;
        car.exec(QStringLiteral("DROP TABLE IF EXISTS temp.结余行"));
        car.exec(QStringLiteral("DROP TABLE IF EXISTS temp.结余新"));
        bool read = false;
        // The months since come from their runs within each year: a change years back sums a few
        // stored periods again, not every month after it.
        const bool kept = monthsums::ReadValidSpans(
            car, {monthsums::kSupplierDocuments, monthsums::kSupplierPayments}, {{first, month}},
            [&] {
                if (since.isValid() && !runningValid(car, since)) return;
                car.exec(QStringLiteral("CREATE TEMP TABLE 结余行 (供应商 TEXT, 金额 DOUBLE, 未结金额 DOUBLE, 未结单数 INTEGER, "
                                        "付款 DOUBLE)"));
                car.exec(QStringLiteral("INSERT INTO temp.结余行 SELECT 供应商, 金额, 未结金额, 未结单数, 付款 FROM main.%1 "
                                        "WHERE 月份 = ?")
                             .arg(kRunning),
                         {since.isValid() ? monthText(since) : QString()});
                for (bool documents : {true, false})
                    for (ReportQuery q : spanQueries(car, documents, true, first, month, {})) {
                        q.inside(documents ? QStringLiteral("INSERT INTO temp.结余行 (供应商, 金额, 未结金额, 未结单数) SELECT * FROM (")
                                           : QStringLiteral("INSERT INTO temp.结余行 (供应商, 付款) SELECT * FROM ("),
                                 QStringLiteral(")"));
                        car.exec(q.sql(), q.params());
                    }
                car.exec(QStringLiteral("CREATE TEMP TABLE 结余新 AS SELECT 供应商, total(金额), total(未结金额), "
                                        "total(未结单数), total(付款) FROM temp.结余行 GROUP BY 供应商"));
                car.exec(QStringLiteral("DROP TABLE temp.结余行"));
                read = true;
            },
            &budget);
        bool done = false;
        if (kept && read) {
            db::Transaction t(car);
            if (runningValid(car, month, mark)) {
                car.exec(QStringLiteral("DELETE FROM main.%1 WHERE 月份 = ?").arg(kRunning), {monthText(month)});
                car.exec(QStringLiteral("INSERT INTO main.%1 (月份, 供应商, 金额, 未结金额, 未结单数, 付款) "
                                        "SELECT ?, * FROM temp.结余新")
                             .arg(kRunning),
                         {monthText(month)});
                car.exec(QStringLiteral("UPDATE %1 SET 有效=1 WHERE 汇总=? AND 月份=?").arg(kValidMonths),
                         {kRunning, monthText(month)});
                // Months dropped by a change keep no rows.
                car.exec(QStringLiteral("DELETE FROM main.%1 WHERE 月份 NOT IN (SELECT 月份 FROM %2 WHERE 汇总=?)")
                             .arg(kRunning, kValidMonths),
                         {kRunning});
                done = true;
            }
            t.commit();
        }
        if (read) car.exec(QStringLiteral("DROP TABLE temp.结余新"));
        return done;
    } catch (const db::Error& e) {
        qCWarning(lcPurchasing, "supplier balances of car.mdb not brought up to date: %s", e.what());
        return false;  // a file this workstation cannot write now: the month sums serve
    }
}

// The posted documents' (供应商, 金额 and with `open` the open ones' 金额 and count) and the payments'
// (供应商, 付款) sums by supplier from `from` to `to`: the kept months from their sums (a range from
// the first month up to `running` from its running totals), the rest from the rows.
struct RangeSums {
    std::vector<std::vector<QVariant>> documents, payments;
};
void readRange(db::Connection& car, const QDate& from, const QDate& to, const QString& supplier, const KeptMonths& kept,
               const QDate& running, bool open, RangeSums& out) {
    const auto rows = [&](const QDate& a, const QDate& b) {
        ReportQuery q = DocumentsBySupplierQuery(a, b, supplier);
        if (open) q = q.withHead(kPayablesHead);
        for (auto& r : q.run(car).rows) out.documents.push_back(std::move(r));
        for (auto& r : PaymentsBySupplierQuery(a, b, supplier).run(car).rows) out.payments.push_back(std::move(r));
    };
    if (!kept.any()) {
        rows(from, to);
        return;
    }
    if (!from.isValid() || from < kept.first) rows(from, kept.first.addDays(-1));
    if (!from.isValid() && running.isValid() && kept.last == running) {
        // Both sums stand in one row per supplier.
        ReportQuery q(QStringLiteral("SELECT 供应商, total(金额), total(未结金额), sum(未结单数), total(付款) FROM ") + kRunning);
        q.where(QStringLiteral("月份 = ?"), {monthText(running)});
        containingIn(q, QStringLiteral("供应商"), supplier);
        q.groupBy(QStringLiteral("供应商"));
        for (auto& r : q.run(car).rows) {
            out.payments.push_back({r[0], r[4]});
            r.pop_back();
            out.documents.push_back(std::move(r));
        }
    } else {
        // A few stored periods: the runs within each year and the months between; the accounts add
        // up a supplier's rows.
        for (bool documents : {true, false})
            for (const ReportQuery& q : spanQueries(car, documents, open, kept.first, kept.last, supplier))
                for (auto& r : q.run(car).rows) (documents ? out.documents : out.payments).push_back(std::move(r));
    }
    if (!to.isValid() || kept.end() < to) rows(kept.end().addDays(1), to);
}

// The accounts in one committed state of car.mdb; with `open`, the open documents' 金额 by
// supplier key from the same pass over the documents.
std::vector<SupplierAccount> accounts(db::Connection& car, db::Connection& customers, const QDate& from,
                                      const QDate& to, const QString& supplier,
                                      QHash<QString, double>* open = nullptr) {
    shownDecimals();
    std::vector<SupplierAccount> out;
    QHash<QString, std::size_t> at;
    const auto account = [&](const QVariant& name) -> SupplierAccount& {
        const QString key = SupplierKey(name);
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.insert(key, out.size());
            out.push_back(SupplierAccount{});
            out.back().supplier = name.toString();
        }
        return out[*it];
    };
    const QDate before = from.isValid() ? from.addDays(-1) : QDate();
    // The closed months come from their kept sums, the months from the first from their running
    // totals: a day's statement reads a row per supplier, not every document and payment since the first.
    const QDate earliest = monthsums::Enabled() ? earliestMonth(car) : QDate();
    KeptMonths period = keptMonths(from, to, earliest), opening;
    if (from.isValid()) opening = keptMonths(QDate(), before, earliest);
    // The kept months from the first: the opening's, or the period's when it starts at the first.
    const KeptMonths& fromFirst = from.isValid() ? opening : period;
    RangeSums inPeriod, atStart;
    QDate running;
    const auto read = [&] {
        inPeriod = atStart = {};
        readRange(car, from, to, supplier, period, running, open != nullptr, inPeriod);
        if (from.isValid()) readRange(car, QDate(), before, supplier, opening, running, false, atStart);
    };
    // Read with the running totals, or the month sums alone, in one read in which all they take are valid.
    int budget = kMonthsSummedPerRead;
    const auto readKept = [&](bool withRunning) {
        running =
            withRunning && fromFirst.any() && bringRunning(car, earliest, fromFirst.last, budget) ? fromFirst.last : QDate();
        // The months the month sums serve: the kept ones the running totals do not.
        const bool runningPeriod = running.isValid() && !from.isValid(), runningOpening = running.isValid() && from.isValid();
        std::vector<std::pair<QDate, QDate>> spans;
        if (period.any() && !runningPeriod) spans.emplace_back(period.first, period.last);
        if (opening.any() && !runningOpening) spans.emplace_back(opening.first, opening.last);
        bool held = true;
        const auto readHeld = [&] {
            held = !running.isValid() || runningValid(car, running);
            if (held) read();
        };
        if (!spans.empty())
            return monthsums::ReadValidSpans(car, {monthsums::kSupplierDocuments, monthsums::kSupplierPayments}, spans,
                                             readHeld, &budget) &&
                   held;
        db::Transaction t(car, false);
        readHeld();
        t.commit();
        return held;
    };
    bool kept = false;
    if (period.any() || opening.any()) kept = readKept(true) || readKept(true) || readKept(false);
    if (!kept) {
        period = opening = {};
        running = {};
        db::Transaction t(car, false);
        read();
        t.commit();
    }
    for (const auto& r : inPeriod.documents) {
        SupplierAccount& a = account(r[0]);
        a.payable += r[1].toDouble();
        a.moved = true;
        if (open && r[3].toLongLong() > 0) (*open)[SupplierKey(r[0])] += r[2].toDouble();
    }
    for (const auto& r : inPeriod.payments) {
        SupplierAccount& a = account(r[0]);
        a.paid += r[1].toDouble();
        a.moved = true;
    }
    for (const auto& r : atStart.documents) account(r[0]).opening += r[1].toDouble();
    for (const auto& r : atStart.payments) account(r[0]).opening -= r[1].toDouble();
    // A partner owed nothing at the start is a supplier only by his documents or payments.
    for (const auto& r : OpeningPayablesQuery(supplier).run(customers).rows) {
        const double owedAtStart = -r[1].toDouble();
        if (!at.contains(SupplierKey(r[0])) && owedAtStart <= 0) continue;
        account(r[0]).opening += owedAtStart;
    }
    // Each name's order key figured once, not in every comparison.
    std::vector<std::pair<QByteArray, std::size_t>> order;
    order.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) order.emplace_back(NocaseOrder(out[i].supplier), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<SupplierAccount> sorted;
    sorted.reserve(out.size());
    for (const auto& [key, i] : order) sorted.push_back(std::move(out[i]));
    return sorted;
}

}  // namespace

ReportQuery DocumentsBySupplierQuery(const QDate& from, const QDate& to, const QString& supplier) {
    ReportQuery q(QStringLiteral("SELECT 供应商, total(金额) FROM 进库表"));
    q.where(PostedReceiptsAndReturns());
    within(q, QStringLiteral("日期"), from, to);
    containingIn(q, QStringLiteral("供应商"), supplier);
    q.groupBy(QStringLiteral("供应商"));
    return q;
}

ReportQuery PaymentsBySupplierQuery(const QDate& from, const QDate& to, const QString& supplier) {
    ReportQuery q(QStringLiteral("SELECT 供应商, total(本次付款) FROM 进货结帐单"));
    q.where(QStringLiteral("coalesce(标志,0)=0"));
    within(q, QStringLiteral("日期"), from, to);
    containingIn(q, QStringLiteral("供应商"), supplier);
    q.groupBy(QStringLiteral("供应商"));
    return q;
}

ReportQuery OpeningPayablesQuery(const QString& supplier) {
    // The first partner of a name carries its opening balance.
    ReportQuery q(QStringLiteral("SELECT 客户名称, 期初金额 FROM 客户表"));
    q.where(QStringLiteral("编号 IN (SELECT min(编号) FROM 客户表 WHERE 客户名称 > '' GROUP BY 客户名称) "
                           "AND coalesce(期初金额,0) <> 0"));
    containingIn(q, QStringLiteral("客户名称"), supplier);
    return q;
}

std::vector<SupplierAccount> AccountsOfSuppliers(db::Connection& car, db::Connection& customers, const QDate& from,
                                                 const QDate& to, const QString& supplier) {
    return accounts(car, customers, from, to, supplier);
}

ReportQuery OpenPayablesQuery(const QString& supplier) {
    return DocumentsBySupplierQuery(QDate(), QDate(), supplier).withHead(kPayablesHead);
}

std::vector<SupplierPayable> OpenPayables(db::Connection& car, db::Connection& customers, const QString& supplier) {
    QHash<QString, double> open;
    const std::vector<SupplierAccount> all = accounts(car, customers, QDate(), QDate(), supplier, &open);
    std::vector<SupplierPayable> out;
    for (const SupplierAccount& a : all) {
        const auto it = open.constFind(SupplierKey(a.supplier));
        if (it == open.constEnd() && noCent(a.owed())) continue;
        SupplierPayable p;
        p.supplier = a.supplier;
        p.amount = a.opening + (it == open.constEnd() ? 0 : *it);
        p.paid = p.amount - a.owed();
        out.push_back(p);
    }
    return out;
}

std::vector<SupplierAccount> SupplierStatement(db::Connection& car, db::Connection& customers, const QDate& from,
                                               const QDate& to, const QString& supplier) {
    if (from.isValid() && to.isValid() && from > to) return {};
    std::vector<SupplierAccount> out = accounts(car, customers, from, to, supplier);
    std::erase_if(out, [](const SupplierAccount& a) { return !a.moved && noCent(a.opening); });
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
    const double paidFigure = settled ? amount : paid.isNull() ? 0 : paid.toDouble();
    f.paid = settled ? f.due : paid.isNull() ? QStringLiteral("0.00") : FormatAmount(paidFigure);
    f.owing = NumberText(ShownAmount(amount) - ShownAmount(paidFigure));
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
