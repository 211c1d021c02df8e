#include "goods/StockBulk.h"

#include "common/Counters.h"
#include "common/Paths.h"
#include "common/Pinyin.h"
#include "platform/db/Database.h"

#include <QHash>

namespace goods {

AddedItem AddListedItem(const StockFilter& list, const QString& categoryName, const QString& defaultWarehouse) {
    // Taken in a step of its own, as every writer takes it: a row that then fails leaves a gap.
    const QString number = ReserveDocNo(QStringLiteral("库存商品编号"));
    ItemColumns columns{{QStringLiteral("编码"), list.code.isEmpty() ? number : list.code}};
    if (!list.categoryKey.isEmpty()) {
        columns.emplace_back(QStringLiteral("分类"), categoryName);
        columns.emplace_back(QStringLiteral("分类代码"), list.categoryKey);
    }
    columns.emplace_back(QStringLiteral("仓库"), list.warehouse.isEmpty() ? defaultWarehouse : list.warehouse);
    if (!list.abbr.isEmpty()) columns.emplace_back(QStringLiteral("代码"), list.abbr);
    if (!list.name.isEmpty()) columns.emplace_back(QStringLiteral("名称"), list.name);
    if (!list.model.isEmpty()) columns.emplace_back(QStringLiteral("型号"), list.model);
    db::UnitOfWork u(CarDbPath());
    const AddedItem added = AddItem(u.db(), columns);
    u.commit();
    return added;
}

int DeleteWarehouseRows(const QString& warehouse) {
    db::UnitOfWork u(CarDbPath());
    u.db().exec(QStringLiteral("DELETE FROM 库存表 WHERE 仓库=?"), {warehouse.trimmed()});
    const int n = u.db().changes();
    u.commit();
    return n;
}

int ZeroAllStockFigures() {
    db::UnitOfWork u(CarDbPath());
    // The cost and the three prices belong to the item, not to the stock counted: they stay.
    u.db().exec(QStringLiteral("UPDATE 库存表 SET 数量=0, 金额=0, 实际数量=0, 盘盈数=0, 盘盈额=0, 上期结余=0, "
                               "盘存日期=NULL"));
    const int n = u.db().changes();
    u.commit();
    return n;
}

int ZeroListedLimits(const StockFilter& listed) {
    const ItemFilter f = listed.itemFilter();
    db::UnitOfWork u(CarDbPath());
    u.db().exec(QStringLiteral("UPDATE 库存表 SET 上限=0, 下限=0") + f.whereClause(), f.values);
    const int n = u.db().changes();
    u.commit();
    return n;
}

namespace {

// The abbreviation of a name by the pinyin rule, one character at a time: each
// character is looked up once, and its later occurrences give what the
// dictionary holds for it after that first look (an unknown character is learnt
// with no pinyin, so only its first occurrence gives the blank).
constexpr int kCodeLetters = 4;  // as many as the pinyin rule ever gives

class CharacterCodes {
public:
    explicit CharacterCodes(db::Connection& localDb) : db_(localDb) {}
    QString of(const QString& name, int leading) {
        QString code;
        for (QChar ch : name.left(leading)) {
            auto it = later_.find(ch);
            if (it != later_.end()) {
                code += *it;
                continue;
            }
            code += PinyinAbbreviation(QString(ch), db_);
            later_.insert(ch, PinyinAbbreviation(QString(ch), db_));
        }
        return code.left(kCodeLetters);
    }

private:
    db::Connection& db_;
    QHash<QChar, QString> later_;
};

}  // namespace

int RegenerateCodes(const StockFilter& listed, const std::function<void(const CodeChange&, int n)>& progress) {
    const ItemFilter f = listed.itemFilter();
    // The dictionary learns new characters in the same unit, so a failure takes those back too.
    db::UnitOfWork u(LocalDbPath(), {{QStringLiteral("car"), CarDbPath()}});
    db::Connection& c = u.db();
    const db::Rows rows =
        c.query(QStringLiteral("SELECT 编号, 名称 FROM car.库存表") + f.whereClause() + f.orderClause(), f.values);
    CharacterCodes codes(c);
    // The new codes gathered, then written by one statement: a row at a time would prepare 60,000 updates.
    c.exec(QStringLiteral("CREATE TEMP TABLE 新代码 (编号 INTEGER PRIMARY KEY, 代码 TEXT)"));
    constexpr int kChunk = 500;
    QString insert;
    db::Params values;
    const auto flush = [&] {
        if (values.empty()) return;
        insert.chop(1);
        c.exec(QStringLiteral("INSERT INTO temp.新代码 (编号, 代码) VALUES ") + insert, values);
        insert.clear();
        values.clear();
    };
    int n = 0;
    for (const auto& r : rows.rows) {
        CodeChange change{r[0].toLongLong(), r[1].toString(), {}};
        change.code = codes.of(change.name, kRegeneratedCharacters);
        insert += QStringLiteral("(?,?),");
        values.push_back(change.id);
        values.push_back(change.code);
        if (int(values.size()) == 2 * kChunk) flush();
        ++n;
        if (progress) progress(change, n);
    }
    flush();
    c.exec(QStringLiteral("UPDATE car.库存表 SET 代码 = n.代码 FROM temp.新代码 AS n WHERE n.编号 = 库存表.编号"));
    c.exec(QStringLiteral("DROP TABLE temp.新代码"));
    u.commit();
    return n;
}

}  // namespace goods
