#include "purchasing/PaymentRecords.h"

namespace purchasing {
bool PaymentRecords::IsPaid(db::Connection&, qint64, const QString&) { return false; }
bool PaymentRecords::IsPaid(qint64) { return false; }
double PaymentRecords::PaidAmount(db::Connection&, qint64, const QString&) { return 0; }
QString PaidMessage(const QString& number) { return '<' + number + QStringLiteral(">已结帐,不能进行反入库功能!"); }
}  // namespace purchasing
