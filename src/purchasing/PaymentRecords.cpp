#include "purchasing/PaymentRecords.h"

#include "common/Paths.h"

namespace purchasing {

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

QString PaidMessage(const QString& number) { return '<' + number + QStringLiteral(">已结帐,不能进行反入库功能!"); }

}  // namespace purchasing
