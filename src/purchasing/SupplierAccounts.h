#pragma once
// What is owed to the suppliers, without widgets: the open posted receipts and
// returns per supplier with what was paid on them, a period's account per
// supplier with its opening amount owed, and the posted documents of a period
// with what was paid and is owing on each. One statement per figure, never one
// per supplier or document; a typed supplier text keeps its "*" and "?".
#include "common/ReportQuery.h"
#include "platform/db/Database.h"
#include "purchasing/PurchaseQuery.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace purchasing {

// The posted receipts and returns among the rows of 进库表.
QString PostedReceiptsAndReturns();

// ---- payables: the open documents ----
struct SupplierPayable {
    QString supplier;  // "" for the documents without one
    double amount = 0;  // their 金额, returns below 0
    double paid = 0;    // the payment rows naming them
};
// In the order the grouping by supplier gives; the documents and their payments read at once.
std::vector<SupplierPayable> OpenPayables(db::Connection& car, const QString& supplier = {});
ReportQuery OpenPayablesQuery(const QString& supplier);  // its statement

// ---- the account statement of a period ----
struct SupplierAccount {
    QString supplier;
    double payable = 0;  // 金额 of the posted receipts and returns of the period
    double paid = 0;     // payments of the period (标志 false)
    double opening = 0;  // owed at the start: opening payable + earlier payables - earlier payments
};
// The opening payable of each name in 客户表 (its first row; 期初金额 below 0 stored, shown positive).
QHash<QString, double> OpeningPayables(db::Connection& customers);
// The suppliers with posted receipts or returns from `from` to `to` (both included), in the grouping's order.
std::vector<SupplierAccount> SupplierStatement(db::Connection& car, db::Connection& customers, const QDate& from,
                                               const QDate& to, const QString& supplier = {});
// Its statements: the period's payables by supplier, those before `from`, the opening payables.
ReportQuery PeriodPayablesQuery(const QDate& from, const QDate& to, const QString& supplier);
ReportQuery EarlierPayablesQuery(const QDate& from);
QString OpeningPayablesSql();

// ---- the supplier document table ----
// The grid's columns after the fixed one.
const QStringList& SupplierDocumentColumns();
// The list in stored order: 供应商, 供应商编号, 日期, 采购单号, 类型, 仓库, 业务员, 小计, 金额, 折扣,
// 结清, 编号 and what the payment rows naming it sum to (Null: none). Receipts and returns only.
ReportQuery SupplierDocumentList(const DocumentFilter& f);
// One listed document as the grid shows it.
struct DocumentFigures {
    QString payable, due, allowance, discount, paid, owing;
    bool settled = false;
};
// A settled document has paid its 金额; owing is what is due less what was paid, as shown.
DocumentFigures FiguresOfDocument(double subtotal, double amount, double discount, bool settled, const QVariant& paid);
struct SupplierDocumentTotals {
    qint64 count = 0;
    double payable = 0, due = 0, paid = 0, owing = 0;  // sums of the shown amounts
};
SupplierDocumentTotals SupplierDocumentTotal(db::Connection& car, const DocumentFilter& f);
ReportQuery SupplierDocumentTotalsQuery(const DocumentFilter& f);  // its statement

}  // namespace purchasing
