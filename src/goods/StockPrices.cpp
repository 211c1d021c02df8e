#include "goods/StockPrices.h"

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
    QStringList sets;
    db::Params values;
    const auto raise = [&](bool chosen, const QString& column) {
        if (!chosen) return;
        // Cents rounds as every amount written is rounded; an empty price stays empty.
        sets << QStringLiteral("%1=Cents(%1 + %1 * ? / 100)").arg(column);
        values.push_back(percent);
    };
    raise(which.retail, QStringLiteral("另售价"));
    raise(which.agent, QStringLiteral("代理价"));
    raise(which.wholesale, QStringLiteral("批发价"));
    if (sets.isEmpty()) return 0;
    // One statement in an immediate transaction: a raise on another workstation waits
    // for this one and then raises the raised prices.
    db::Transaction t(car);
    car.exec(QStringLiteral("UPDATE 库存表 SET %1").arg(sets.join(QStringLiteral(", "))), values);
    const int n = car.changes();
    t.commit();
    return n;
}

}  // namespace goods
