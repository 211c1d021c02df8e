/*
 * Moves column widths between database tables and the shared records CashWidths, GoodsWidths and
 * CustomerWidths. Cash and goods grids are found by their trimmed grid name, and loadKeyed and
 * saveKeyed take the columns from the record's own entry names. Goods widths also remember whose
 * row they hold: load with LoadGoodsWidth, enter shown columns with KeepGoodsWidth, then call
 * SaveGoodsWidth, which picks a full or partial write from that memory. The stock and customer
 * widths are matched to rows by position instead.
 */
#include "common/Widths.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "common/SharedVars.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

#include <algorithm>
#include <set>

namespace {

// The grid whose row GoodsWidths holds (its last load or whole save), and the entries a
// window has kept from its grid since: a save under another key writes only those, so a
// window never stores the widths another window loaded meanwhile.
QString heldGoodsKey;
std::set<QString> keptGoodsEntries;

template <typename Rec>
QStringList quotedNames(const Rec& rec) {
    // The record's order must be kept: loadKeyed takes result column i as entry i.
    QStringList cols;
    for (std::size_t i = 0; i < rec.size(); ++i) cols << '"' + rec.nameAt(i) + '"';
    return cols;
}

// The grid's row, or no row; an empty cell reads as 0.
template <typename Rec>
bool loadKeyed(const char* table, const QString& grid, Rec& rec) {
    auto c = db::Connection::open(LocalDbPath());
    db::Rows r = c->query(QStringLiteral("SELECT %1 FROM %2 WHERE 内容=? ORDER BY rowid LIMIT 1")
                              .arg(quotedNames(rec).join(','), table),
                          {grid.trimmed()});
    if (r.rows.empty()) return false;
    for (std::size_t i = 0; i < rec.size(); ++i) {
        const QVariant& v = r.rows[0][i];
        rec[i] = v.isNull() ? 0 : ToInt16(v.toDouble());
    }
    return true;
}

// Updates an existing row, the one with the lowest rowid just as loadKeyed reads it; a grid
// without a row stays without one.
template <typename Rec>
void saveKeyed(const char* table, const QString& grid, const Rec& rec, const std::set<QString>* only = nullptr) {
    auto c = db::Connection::open(LocalDbPath());
    QStringList sets, same;
    db::Params vals;
    for (std::size_t i = 0; i < rec.size(); ++i) {
        if (only && !only->count(rec.nameAt(i))) continue;
        sets << '"' + rec.nameAt(i) + "\"=?";
        // IS rather than =, because a NULL cell compared with = gives NULL, and NOT NULL would
        // skip the update.
        same << '"' + rec.nameAt(i) + "\" IS ?";
        vals.push_back(int(rec[i]));
    }
    // With no entry kept there are no columns, and an UPDATE with an empty SET is not valid SQL.
    if (sets.isEmpty()) return;
    const std::ptrdiff_t n = std::ptrdiff_t(vals.size());
    // Parameters follow the statement's placeholders: new widths, key, the widths again. For 800
    // and 0 that is 800, 0, key, 800, 0. The widths are copied out first because a container's own
    // range must not be inserted into itself.
    vals.push_back(grid.trimmed());
    const db::Params widths(vals.begin(), vals.begin() + n);
    vals.insert(vals.end(), widths.begin(), widths.end());
    // Widths as stored already write nothing: no commit to wait for at every window that keeps them.
    c->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=(SELECT rowid FROM %1 WHERE 内容=? ORDER BY rowid LIMIT 1) "
                           "AND NOT (%3)")
                .arg(table, sets.join(','), same.join(QStringLiteral(" AND "))),
            vals);
}

}  // namespace

void LoadCashWidth(const QString& grid) {
    if (!loadKeyed("收银显示宽度表", grid, CashWidths))
        for (std::size_t i = 0; i < 16; ++i) CashWidths[i] = 0;  // 卡号 and 会员名称 keep theirs
}

void LoadCashWidthOrKeep(const QString& grid) {
    try {
        LoadCashWidth(grid);
    } catch (const std::exception& e) {
        qCWarning(lcCommon, "widths %s not read from 收银显示宽度表 of local.mdb: %s", qUtf8Printable(grid), e.what());
    }
}

void SaveCashWidth(const QString& grid) { saveKeyed("收银显示宽度表", grid, CashWidths); }

void SaveShownCashWidths(const QString& grid, const ui::FlexGrid& from,
                         std::span<const std::pair<int, const char*>> columns) {
    LoadCashWidth(grid);
    for (auto [c, slot] : columns) CashWidths[slot] = std::int16_t(from.colWidthTwips(c));
    SaveCashWidth(grid);
}

void LoadGoodsWidth(const QString& grid) {
    // Forgotten before the read, so that after a load that throws or finds no row a save under
    // this key writes only the kept entries.
    keptGoodsEntries.clear();
    heldGoodsKey.clear();
    if (!loadKeyed("显示宽度表", grid, GoodsWidths)) {
        for (const char* n : {"编码", "型号", "名称", "规格", "品牌", "车型", "单位", "产地", "明细仓库", "分类", "代码",
                              "明细备注", "客户名称", "单据编号", "备注", "单据仓库", "单据类型"})
            GoodsWidths[n] = 0;
        return;
    }
    GoodsWidths["车型"] = 0;  // that column never shows
    heldGoodsKey = grid.trimmed();
}

void SaveGoodsWidth(const QString& grid) {
    const bool held = heldGoodsKey == grid.trimmed();
    saveKeyed("显示宽度表", grid, GoodsWidths, held ? nullptr : &keptGoodsEntries);
    // Reached only once the write has gone through; if it throws, the kept entries remain for
    // another try.
    keptGoodsEntries.clear();
}

bool GoodsWidthsHeld(const QString& grid) { return heldGoodsKey == grid.trimmed(); }

void AddGoodsWidthRow(const QString& grid, const QString& from) {
    auto c = db::Connection::open(LocalDbPath());
    db::Transaction t(*c);
    if (!c->query("SELECT 1 FROM 显示宽度表 WHERE 内容=? LIMIT 1", {grid.trimmed()}).rows.empty()) return;
    QStringList cols;
    for (std::size_t i = 0; i < GoodsWidths.size(); ++i) cols << '"' + GoodsWidths.nameAt(i) + '"';
    // Both %1 take the same column list, so each width lands in its own column. Without a row
    // under `from` the SELECT is empty and nothing is inserted.
    c->exec(QStringLiteral("INSERT INTO 显示宽度表 (内容, %1) SELECT ?, %1 FROM 显示宽度表 WHERE 内容=? ORDER BY rowid LIMIT 1")
                .arg(cols.join(',')),
            {grid.trimmed(), from.trimmed()});
    t.commit();
}

// The figures match defaultWidth in the column dialog's kBoxes and must change together with them:
// 名称 1500, 编码 1000, 单位 800.
int DefaultGoodsWidth(const char* entry) {
    const QString e = QString::fromUtf8(entry);
    if (e == QStringLiteral("名称") || e == QStringLiteral("明细备注") || e == QStringLiteral("客户名称")) return 1500;
    if (e == QStringLiteral("编码") || e == QStringLiteral("型号") || e == QStringLiteral("规格") ||
        e == QStringLiteral("单据编号"))
        return 1000;
    return 800;
}

int LayoutGoodsWidth(const char* entry) {
    const int w = GoodsWidths[QString::fromUtf8(entry)];
    return w < 0 ? DefaultGoodsWidth(entry) : w;
}

void LoadStockWidth() {
    // The index is row - 1; rows 16 to 19 have no entry and are not stored.
    static const char* const rowField[20] = {"编码", "型号", "名称", "规格", "品牌", "车型", "单位",
                                             "产地", "单据仓库", "分类", "代码", "客户名称", "单据编号", "车牌号码",
                                             "车辆品牌", nullptr, nullptr, nullptr, nullptr, "备注"};
    PositionalTable t(CashDbPath(), "库存宽度表", "宽度");
    for (int row = 1; row <= 20; ++row) {
        const std::int16_t w = t.int16(row, PositionalTable::Empty::Zero);
        if (rowField[row - 1]) GoodsWidths[rowField[row - 1]] = w;
    }
    GoodsWidths["车型"] = 0;
}

void HideNarrowWidth() {
    // A negative mark is below 120 as well, so -200 becomes 0 here.
    for (const char* n : {"编码", "型号", "名称", "规格", "品牌", "车型", "产地", "单据仓库", "单据编号", "客户名称"})
        if (GoodsWidths[n] < 120) GoodsWidths[n] = 0;
}

void LoadCustomerWidth() {
    PositionalTable t(LocalUserDbPath(), "客户宽度", "宽度");
    for (int row = 1; row <= 29; ++row) CustomerWidths[std::size_t(row - 1)] = t.int32(row, PositionalTable::Empty::Zero);
}

void SaveCustomerWidth() {
    auto c = db::Connection::open(LocalUserDbPath());
    db::Transaction t(*c);
    db::Rows ids = c->query("SELECT rowid FROM 客户宽度 ORDER BY rowid LIMIT 29");
    // Checked before the first UPDATE, so a short table is left unchanged; the transaction makes
    // the 29 writes one step.
    if (ids.rows.size() < 29)
        throw db::Error(QStringLiteral("表<客户宽度>的行数不足29行 (%1)").arg(c->path()), c->path());
    for (std::size_t i = 0; i < 29; ++i)
        c->exec("UPDATE 客户宽度 SET 宽度=? WHERE rowid=?", {CustomerWidths[i], ids.rows[i][0]});
    t.commit();
}

int ShownGoodsWidth(const char* entry) { return std::max<int>(0, GoodsWidths[QString::fromUtf8(entry)]); }

void KeepGoodsWidth(const char* entry, int shown) {
    const QString name = QString::fromUtf8(entry);
    auto& w = GoodsWidths[name];
    // Entered even when shown is 0, so a partial save writes the entry's present width.
    keptGoodsEntries.insert(name);
    // A column of the layout read back at 0 keeps its entry: only the column dialog hides one.
    if (shown > 0) w = std::int16_t(std::clamp(shown, 0, 32767));
}
