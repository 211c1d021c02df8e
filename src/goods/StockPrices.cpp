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
    auto raise = [&](bool on, const char* column) {
        if (!on) return;
        sets << QStringLiteral("%1=%1 + %1 * ? / 100").arg(QString::fromUtf8(column));
        values.push_back(percent);
    };
    raise(which.retail, "另售价");
    raise(which.agent, "代理价");
    raise(which.wholesale, "批发价");
    if (sets.isEmpty()) return 0;
    // Changed in the statement, never read and written back: a raise running
    // at the same time on another workstation is not lost.
    db::Transaction t(car);
    car.exec(QStringLiteral("UPDATE 库存表 SET ") + sets.join(QStringLiteral(", ")), values);
    const int n = car.changes();
    t.commit();
    return n;
}

}  // namespace goods
