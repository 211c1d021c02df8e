#include "goods/StockRecords.h"

#include "platform/db/Database.h"

namespace goods {

bool ChangeStockQuantity(db::Connection& c, qint64 stockId, double taken, const QString& schema) {
    // In the statement, so a change made meanwhile by another workstation is never lost.
    c.exec(QStringLiteral("UPDATE %1.库存表 SET 数量=coalesce(数量,0)-? WHERE 编号=?").arg(schema), {taken, stockId});
    return c.changes() > 0;
}

}  // namespace goods
