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
    const int n = DeleteWarehouseItems(u.db(), warehouse);
    u.commit();
    return n;
}

int ZeroAllStockFigures() {
    db::UnitOfWork u(CarDbPath());
    const int n = ZeroStockFigures(u.db());
    u.commit();
    return n;
}

int ZeroListedLimits(const StockFilter& listed) {
    const ItemFilter f = listed.itemFilter();
    db::UnitOfWork u(CarDbPath());
    const int n = ZeroLimits(u.db(), f);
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
    std::vector<std::pair<qint64, QString>> changed;
    changed.reserve(rows.size());
    int n = 0;
    for (const auto& r : rows.rows) {
        CodeChange change{r[0].toLongLong(), r[1].toString(), {}};
        change.code = codes.of(change.name, kRegeneratedCharacters);
        changed.emplace_back(change.id, change.code);
        ++n;
        if (progress) progress(change, n);
    }
    SetAbbreviations(c, changed, QStringLiteral("car"));
    u.commit();
    return n;
}

}  // namespace goods
