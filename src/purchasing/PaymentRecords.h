#pragma once
// Supplier payments (进货结帐单 in car.mdb) as the purchase documents see them:
// a document that a payment row names, or whose 结清 is stored, counts as paid.
#include "platform/db/Database.h"

#include <QString>

namespace purchasing {

class PaymentRecords {
public:
    // A payment row names the document (any amount), or its header holds 结清.
    static bool IsPaid(db::Connection& car, qint64 docId, const QString& schema = QStringLiteral("main"));
    static bool IsPaid(qint64 docId);  // on car.mdb
    // The sum of 本次付款 of the rows naming the document.
    static double PaidAmount(db::Connection& car, qint64 docId, const QString& schema = QStringLiteral("main"));
};

// "<42>已结帐,不能进行反入库功能!"
QString PaidMessage(const QString& number);

}  // namespace purchasing
