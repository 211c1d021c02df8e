#include "goods/StockPrices.h"

#include "common/Convert.h"

#include <QStringList>

namespace goods {
namespace {
constexpr int kFirstMarkupRow = 14;

// The rowid of positional row n (1-based) of 基本参数.
const QString kRowOf = QStringLiteral("(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET ?)");
}  // namespace

std::array<QString, 3> LoadMarkupTexts(db::Connection& car) {
    std::array<QString, 3> out;
    const db::Rows r = car.query(QStringLiteral("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 3 OFFSET ?"),
                                 {kFirstMarkupRow - 1});
    for (std::size_t i = 0; i < r.size() && i < out.size(); ++i) out[i] = r.rows[i][0].toString();
    return out;
}

void StoreMarkupTexts(db::Connection& car, const std::array<QString, 3>& texts) {
    db::Transaction t(car);
    for (int i = 0; i < 3; ++i)
        car.exec(QStringLiteral("UPDATE 基本参数 SET 内容=? WHERE rowid=") + kRowOf,
                 {texts[std::size_t(i)], kFirstMarkupRow - 1 + i});
    t.commit();
}

int RecomputePrices(db::Connection& car, const std::array<double, 3>& rates) {
    // Format/Val round as the program's own formatting does, in the statement itself.
    static const QString price = QStringLiteral("Val(Format(成本 + 成本 * ? / 100, '#####.0#'))");
    db::Transaction t(car);
    car.exec(QStringLiteral("UPDATE 库存表 SET 批发价=%1, 代理价=%1, 另售价=%1 WHERE 成本 IS NOT NULL").arg(price),
             {rates[0], rates[1], rates[2]});
    const int n = car.changes();
    t.commit();
    return n;
}

int RaisePrices(db::Connection& car, double percent, const RaisedPrices& which) {
    QStringList columns;
    if (which.retail) columns << QStringLiteral("另售价");
    if (which.agent) columns << QStringLiteral("代理价");
    if (which.wholesale) columns << QStringLiteral("批发价");
    if (columns.isEmpty()) return 0;
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral("=?");
    const QString update = QStringLiteral("UPDATE 库存表 SET %1 WHERE 编号=?").arg(sets.join(QStringLiteral(", ")));
    // Read and written back at the cent inside one immediate transaction: a raise on
    // another workstation waits for this one and then raises the raised prices.
    db::Transaction t(car);
    const db::Rows rows = car.query(QStringLiteral("SELECT 编号, %1 FROM 库存表").arg(columns.join(',')));
    for (const auto& row : rows.rows) {
        db::Params values;
        for (std::size_t i = 1; i < row.size(); ++i) {
            const QVariant& price = row[i];
            values.push_back(price.isNull() ? QVariant()
                                            : QVariant(CentAmount(price.toDouble() + price.toDouble() * percent / 100)));
        }
        values.push_back(row[0]);
        car.exec(update, values);
    }
    t.commit();
    return int(rows.size());
}

}  // namespace goods
