#include "goods/StockPrices.h"

#include "goods/StockRecords.h"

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
    db::Transaction t(car);
    const int n = MarkUpFromCost(car, rates);
    t.commit();
    return n;
}

int RaisePrices(db::Connection& car, double percent, const RaisedPrices& which) {
    QStringList columns;
    if (which.retail) columns << QStringLiteral("另售价");
    if (which.agent) columns << QStringLiteral("代理价");
    if (which.wholesale) columns << QStringLiteral("批发价");
    if (columns.isEmpty()) return 0;
    // One statement in an immediate transaction: a raise on another workstation waits
    // for this one and then raises the raised prices.
    db::Transaction t(car);
    const int n = RaiseItemPrices(car, percent, columns);
    t.commit();
    return n;
}

}  // namespace goods
