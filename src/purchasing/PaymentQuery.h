#pragma once
// The payments to suppliers listed by date, settled state, supplier, document and
// voucher (进货结帐单 of car.mdb), without widgets. Only rows with 标志 false count,
// so a partial settlement is listed once, by its summary row. The query window, its
// printout and the benchmark run the same object; typed texts are always bound.
#include "common/ReportQuery.h"
#include "purchasing/PurchaseQuery.h"

#include <QString>
#include <QStringList>

namespace purchasing {

struct PaymentFilter {
    QString from, to;  // the date buttons' captions, both days included; not a date: an error
    Settlement settlement = Settlement::All;
    QString supplier{};  // 供应商 contains; typed * and ? act
    QString number{};    // 采购单号 equals, the whole text
    QString voucher{};   // 帐单凭证 equals, the whole text
};

// The query grid's 13 columns of 进货结帐单 in their positions (1 进货单编号, 6 本次付款,
// 8 结清, 13 编号), whatever order the file stores them in.
const QStringList& PaymentColumns();

// head: "SELECT ... FROM 进货结帐单".
ReportQuery PaymentQuery(const QString& head, const PaymentFilter& f);
// The grid's list in the given order (PaymentSort), 编号 deciding ties.
ReportQuery PaymentList(const PaymentFilter& f, const QString& order);
// The printout's rows: 帐单凭证, 采购单号, 供应商, 日期, 付款金额 (本次付款 by the
// decimals setting), 付款方式, 备注; in the list's order.
ReportQuery PaymentPrintList(const PaymentFilter& f, const QString& order);

struct PaymentTotals {
    qint64 count = 0;
    double paid = 0;  // the sum of 本次付款
};
// The list's count and total, one statement (PaymentTotalsQuery).
ReportQuery PaymentTotalsQuery(const PaymentFilter& f);
PaymentTotals PaymentListTotals(db::Connection& car, const PaymentFilter& f);

// The sort menu: 按采购单号, 按供应商, 按日期, 所有日期 (日期, 采购单号); anything else: by 编号.
QString PaymentSort(const QString& item);

}  // namespace purchasing
