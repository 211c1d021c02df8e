#pragma once
// Supplier payments (进货结帐单 in car.mdb) as the purchase documents see them:
// a document that a payment row names, or whose 结清 is stored, counts as paid.
#include "common/ReportQuery.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

namespace purchasing {

class PaymentRecords {
public:
    // A payment row names the document (any amount), or its header holds 结清.
    static bool IsPaid(db::Connection& car, qint64 docId, const QString& schema = QStringLiteral("main"));
    static bool IsPaid(qint64 docId);  // on car.mdb
    // The sum of 本次付款 of the rows naming the document.
    static double PaidAmount(db::Connection& car, qint64 docId, const QString& schema = QStringLiteral("main"));

    // ---- the supplier settlement's readings ----
    struct Supplier {
        qint64 id = 0;
        QString name;
    };
    // Suppliers with open posted receipts or returns (供应商编号 not 0), by name.
    static std::vector<Supplier> OpenSuppliers(db::Connection& car);
    struct OpenDocument {
        qint64 id = 0;
        QString type, number, date;
        double subtotal = 0, discount = 0, amount = 0;
        double paid = 0;  // the supplier's open rows naming it
        double balance() const;  // amount - paid, at the cent
    };
    // The supplier's open posted receipts and returns in ascending 编号.
    static std::vector<OpenDocument> OpenDocuments(db::Connection& car, qint64 supplierId);
    // The supplier's open payment rows (结清 false) in stored order: 编号, 进货单编号, 采购单号, 日期,
    // 本次付款, 付款方式, 经手人, 帐单凭证, 备注.
    static db::Rows OpenPayments(db::Connection& car, qint64 supplierId);
    // Every row naming the document, in stored order, with the same columns.
    static db::Rows DocumentPayments(db::Connection& car, qint64 docId);

    // ---- the payables' readings ----
    // What was paid on the document whose 编号 the column of 进库表 holds: the sum of
    // 本次付款 of every row naming it, Null when none does; an expression for a statement.
    static QString PaidOnDocumentSql(const QString& docIdColumn);
    // ---- the business report's reading ----
    struct MethodSum {
        QString method;  // 付款方式
        double paid = 0;
    };
    // The money paid per payment method from `from` to `to` (both included), by method: only
    // the rows whose 标志 is false or empty, so a payment spread over documents counts once.
    static std::vector<MethodSum> PaidByMethod(db::Connection& car, const QDate& from, const QDate& to);
};

// A supplier's name as the NOCASE columns compare it: ASCII letters folded, Null as empty.
QString SupplierKey(const QVariant& name);

// "<42>已结帐,不能进行反入库功能!"
QString PaidMessage(const QString& number);

}  // namespace purchasing
