/*
 * Builds the SQL of the payment list, its printout and its totals from one filter. PaymentQuery
 * adds the same conditions to whichever SELECT head it is given, so the three agree on the rows
 * they cover. The list and the printout also share ListOrder, and only PaymentListTotals runs a
 * query itself.
 */
#include "purchasing/PaymentQuery.h"

#include "goods/StockFilter.h"

#include <QHash>

namespace purchasing {

const QStringList& PaymentColumns() {
    static const QStringList c{"进货单编号", "帐单凭证", "采购单号", "供应商", "日期", "本次付款", "付款方式",
                               "结清", "经手人", "摘要", "备注", "标志", "编号"};
    return c;
}

ReportQuery PaymentQuery(const QString& head, const PaymentFilter& f) {
    ReportQuery q(head);
    q.dateRange(QStringLiteral("进货结帐单.日期"), f.from, f.to);
    // Detail rows of a partial settlement repeat part of its summary row.
    q.where(QStringLiteral("coalesce(进货结帐单.标志,0) = 0"));
    // A null 结清 counts as unsettled, so each row falls under exactly one of the two settings; All
    // adds no condition.
    if (f.settlement == Settlement::Settled) q.where(QStringLiteral("coalesce(进货结帐单.结清,0) <> 0"));
    else if (f.settlement == Settlement::Unsettled) q.where(QStringLiteral("coalesce(进货结帐单.结清,0) = 0"));
    if (!f.supplier.isEmpty()) q.where(QStringLiteral("进货结帐单.供应商 GLOB ?"), {goods::ContainsGlob(f.supplier)});
    q.equals(QStringLiteral("进货结帐单.采购单号"), f.number);
    q.equals(QStringLiteral("进货结帐单.帐单凭证"), f.voucher);
    return q;
}

ReportQuery PaymentList(const PaymentFilter& f, const QString& order) {
    ReportQuery q = PaymentQuery(QStringLiteral("SELECT %1 FROM 进货结帐单").arg(db::QuotedNames(PaymentColumns())), f);
    q.orderBy(ListOrder(order));
    return q;
}

ReportQuery PaymentPrintList(const PaymentFilter& f, const QString& order) {
    ReportQuery q = PaymentQuery(
        QStringLiteral("SELECT 帐单凭证, 采购单号, 供应商, 日期, %1 AS 付款金额, 付款方式, 备注 FROM 进货结帐单")
            .arg(Amount(QStringLiteral("本次付款"))),
        f);
    q.orderBy(ListOrder(order));
    return q;
}

ReportQuery PaymentTotalsQuery(const PaymentFilter& f) {
    // total() gives 0.0 over no rows, where sum() would give null.
    return PaymentQuery(QStringLiteral("SELECT count(*), total(本次付款) FROM 进货结帐单"), f);
}

PaymentTotals PaymentListTotals(db::Connection& car, const PaymentFilter& f) {
    const db::Rows r = PaymentTotalsQuery(f).run(car);
    PaymentTotals t;
    // Without a result row the count and the sum keep their zeros.
    if (r.rows.empty()) return t;
    t.count = r.rows[0][0].toLongLong();
    t.paid = r.rows[0][1].toDouble();
    return t;
}

QString PaymentSort(const QString& item) {
    static const QHash<QString, QString> m{{"按采购单号", "采购单号"},
                                           {"按供应商", "供应商"},
                                           {"按日期", "日期"},
                                           {"所有日期", "日期, 采购单号"}};
    // An unlisted item gives an empty string, which the list functions pass to ListOrder in place
    // of column names.
    return m.value(item);
}

}  // namespace purchasing
