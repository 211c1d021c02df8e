#pragma once
// What is owed to the suppliers, without widgets: one account per supplier from
// which both the payables (owed now, beside the open documents) and the
// statement of a period (opening owed, payable, paid, owed) take their figures,
// and the posted documents of a period with what was paid and is owing on each.
// One statement per figure, never one per supplier or document; a typed
// supplier text keeps its "*" and "?".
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

// ---- what a supplier owes: one rule for the payables and the statement ----
// A supplier owes his opening payable (客户表.期初金额, stored below 0 when owed), plus the 金额
// of his posted receipts and returns, less his payments (标志 false: a payment split over
// documents counts once). A supplier is a name on a posted receipt or return or on a payment,
// or a partner whose 期初金额 is below 0; payments naming no supplier go with the documents
// naming none.
struct SupplierAccount {
    QString supplier;
    double opening = 0;  // owed at the start: the opening payable, earlier documents less earlier payments
    double payable = 0;  // 金额 of the posted receipts and returns of the period
    double paid = 0;     // payments of the period
    bool moved = false;  // a document or a payment in the period
    double owed() const { return opening + payable - paid; }
};
// Every supplier's account from `from` to `to`, both included, in the order a grouping by name
// gives. `from` invalid: from the beginning, the opening is the opening payable alone (an undated
// document or payment counts before any period); `to` invalid: with no last day.
std::vector<SupplierAccount> AccountsOfSuppliers(db::Connection& car, db::Connection& customers, const QDate& from,
                                                 const QDate& to, const QString& supplier = {});
// Its statements: documents or payments by supplier over the range, the opening payables.
ReportQuery DocumentsBySupplierQuery(const QDate& from, const QDate& to, const QString& supplier);
ReportQuery PaymentsBySupplierQuery(const QDate& from, const QDate& to, const QString& supplier);
ReportQuery OpeningPayablesQuery(const QString& supplier);

// ---- payables: what is owed now, beside the open documents ----
struct SupplierPayable {
    QString supplier;  // "" for the documents without one
    double amount = 0;  // the opening payable and the 金额 of the open documents (returns below 0)
    double paid = 0;    // what of it was paid: amount less what is owed
};
// The suppliers with open documents or something owed, in the order the grouping by name gives.
std::vector<SupplierPayable> OpenPayables(db::Connection& car, db::Connection& customers, const QString& supplier = {});
// Its statement of the documents: every posted one by supplier, with the open ones' 金额 and count.
ReportQuery OpenPayablesQuery(const QString& supplier);

// ---- the account statement of a period ----
// The suppliers with an opening owed, a document or a payment from `from` to `to`; none when
// `from` is after `to`.
std::vector<SupplierAccount> SupplierStatement(db::Connection& car, db::Connection& customers, const QDate& from,
                                               const QDate& to, const QString& supplier = {});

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
