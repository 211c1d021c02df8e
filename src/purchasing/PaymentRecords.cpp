/*
 * Reads what has been paid and what is still owed on purchase documents, from the payment rows of
 * 进货结帐单 and the document headers of 进库表. The functions use the connection the caller passes, apart
 * from the IsPaid overload that opens its own. openPosted holds the one condition for an open
 * document, so the list of suppliers and the list of a supplier's documents agree. The statements
 * here only read.
 */
#include "purchasing/PaymentRecords.h"

#include "common/Convert.h"
#include "common/Paths.h"

namespace purchasing {

// schema names the database that holds both tables. It is pasted into the text because an SQL name
// cannot be bound, so it must be a schema name and never typed text.
bool PaymentRecords::IsPaid(db::Connection& car, qint64 docId, const QString& schema) {
    // Any payment row counts, whatever its amount; so does a settlement stored on the header.
    return car
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.进货结帐单 WHERE 进货单编号=?) OR "
                               "EXISTS (SELECT 1 FROM %1.进库表 WHERE 编号=? AND coalesce(结清,0)<>0)")
                    .arg(schema),
                {docId, docId})
        .toBool();
}

bool PaymentRecords::IsPaid(qint64 docId) {
    auto c = db::Connection::open(CarDbPath());
    return IsPaid(*c, docId);
}

double PaymentRecords::PaidAmount(db::Connection& car, qint64 docId, const QString& schema) {
    return car
        .scalar(QStringLiteral("SELECT coalesce(sum(本次付款),0) FROM %1.进货结帐单 WHERE 进货单编号=?").arg(schema), {docId})
        .toDouble();
}

namespace {
const QString kPaymentColumns = QStringLiteral("编号, 进货单编号, 采购单号, 日期, 本次付款, 付款方式, 经手人, 帐单凭证, 备注");
// The open posted receipts and returns of a supplier, columns of 进库表 under `p`.
QString openPosted(const QString& p = {}) {
    // p goes in front of each column: "d." gives coalesce(d.结清,0)=0. A null 结清 counts as open, but
    // a null 入库 or supplier number leaves the document out.
    return QStringLiteral("coalesce(%1结清,0)=0 AND coalesce(%1入库,0)<>0 AND %1类型 IN ('进货','进货退货') "
                          "AND coalesce(%1供应商编号,0)<>0")
        .arg(p);
}
}  // namespace

std::vector<PaymentRecords::Supplier> PaymentRecords::OpenSuppliers(db::Connection& car) {
    // Grouping goes by number: if a supplier's name differs between documents, min() picks one of
    // them and the supplier is still listed once.
    const db::Rows r = car.query(QStringLiteral("SELECT 供应商编号, min(供应商) FROM 进库表 WHERE %1 "
                                                "GROUP BY 供应商编号 ORDER BY min(供应商), 供应商编号")
                                     .arg(openPosted()));
    std::vector<Supplier> out;
    out.reserve(r.size());
    for (const auto& row : r.rows) out.push_back({row[0].toLongLong(), row[1].toString()});
    return out;
}

// Rounded because a difference of doubles can carry a tiny remainder: 0.3 - 0.1 is not exactly
// 0.2.
double PaymentRecords::OpenDocument::balance() const { return CentAmount(amount - paid); }

std::vector<PaymentRecords::OpenDocument> PaymentRecords::OpenDocuments(db::Connection& car, qint64 supplierId) {
    // Only payments that are still open and carry the same supplier number are summed, unlike
    // PaidAmount, which counts every payment row of the document.
    const db::Rows r = car.query(
        QStringLiteral("SELECT d.编号, d.类型, d.采购单号, d.日期, d.小计, d.折扣, d.金额, "
                       "(SELECT coalesce(sum(p.本次付款),0) FROM 进货结帐单 p WHERE p.进货单编号=d.编号 "
                       "AND p.供应商编号=d.供应商编号 AND coalesce(p.结清,0)=0) "
                       "FROM 进库表 d WHERE d.供应商编号=? AND %1 ORDER BY d.编号")
            .arg(openPosted(QStringLiteral("d."))),
        {supplierId});
    std::vector<OpenDocument> out;
    out.reserve(r.size());
    // Filled by position, so the order of the SELECT must match the members of OpenDocument.
    for (const auto& row : r.rows)
        out.push_back({row[0].toLongLong(), row[1].toString(), row[2].toString(), row[3].toString(), row[4].toDouble(),
                       row[5].toDouble(), row[6].toDouble(), row[7].toDouble()});
    return out;
}

db::Rows PaymentRecords::OpenPayments(db::Connection& car, qint64 supplierId) {
    return car.query(QStringLiteral("SELECT %1 FROM 进货结帐单 WHERE 供应商编号=? AND coalesce(结清,0)=0 ORDER BY 编号")
                         .arg(kPaymentColumns),
                     {supplierId});
}

db::Rows PaymentRecords::DocumentPayments(db::Connection& car, qint64 docId) {
    return car.query(
        QStringLiteral("SELECT %1 FROM 进货结帐单 WHERE 进货单编号=? ORDER BY 编号").arg(kPaymentColumns), {docId});
}

QString PaymentRecords::PaidOnDocumentSql(const QString& docIdColumn) {
    // Without payments this gives null, not 0, so the query around it must allow for that.
    return QStringLiteral("(SELECT sum(本次付款) FROM 进货结帐单 WHERE 进货单编号=%1)").arg(docIdColumn);
}

// Lowers ASCII letters only and leaves the rest as it stands: "ABC汽配" becomes "abc汽配", while "É"
// is kept.
QString SupplierKey(const QVariant& name) {
    QString k = name.toString();
    for (QChar& ch : k)
        if (ch.unicode() < 128) ch = ch.toLower();
    return k;
}

std::vector<PaymentRecords::MethodSum> PaymentRecords::PaidByMethod(db::Connection& car, const QDate& from,
                                                                     const QDate& to) {
    // The per-document parts of a payment (标志 true) stand beside its whole summary row.
    const db::Rows r = car.query(QStringLiteral("SELECT 付款方式, total(本次付款) FROM 进货结帐单 "
                                                "WHERE 日期 >= ? AND 日期 <= ? AND coalesce(标志,0)=0 GROUP BY 付款方式 ORDER BY 付款方式"),
                                 {from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    std::vector<MethodSum> out;
    out.reserve(r.size());
    // Rounded once on each method's sum and not per payment, so rounding differences do not add
    // up.
    for (const auto& row : r.rows) out.push_back({row[0].toString(), CentAmount(row[1].toDouble())});
    return out;
}

QString PaidMessage(const QString& number) { return '<' + number + QStringLiteral(">已结帐,不能进行反入库功能!"); }

}  // namespace purchasing
