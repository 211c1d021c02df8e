/*
 * Copies settings from numbered table rows into the shared variables, so a setting is found by its
 * row's position and moving a row changes what is read. Readers assign as they go, so an error
 * midway leaves the earlier variables already changed. Some readers write the same variables, and
 * the last call wins: LoadLocalParams replaces the DataRoot and colours of LoadPathColor, and
 * LoadBaseParams replaces the Decimals and GridFontSize of LoadParams.
 */
#include "common/Settings.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "common/SharedVars.h"

using E = PositionalTable::Empty;

void LoadPathColor() {
    PositionalTable t(LocalDbPath(), "参数表", "内容");
    DataRoot = t.text(3);
    // Keeps the configured path, because start-up may clear DataRoot while still needing to know
    // whether one was set.
    DataRootSetting = DataRoot;
    FormBackColor = t.colour(18, E::Error);
    GridColor = t.colour(19, E::Error);
    AreaColor = t.colour(24, E::Zero);
    MenuColor = t.colour(25, E::Zero);
}

void LoadParams() {
    PositionalTable t(LocalDbPath(), "参数表", "内容");
    CurDept = t.text(2);
    NetAllowed = t.int16(5, E::Zero);
    BillPrintGifts = t.int16(6, E::Zero);
    Decimals = t.int16(7, E::Zero);
    SlipParam = t.int16(9, E::Error);
    SlipWidth = t.int16(10, E::Error);
    GridFontSize = t.int16(13, E::Error);
    QueryDays = t.int16(14, E::Error);
    DishInputMode = t.int16(15, E::Error);
    DayEndTime = t.time(16);
    RefreshInterval = t.int32(17, E::Error);
    SalesCommission = t.int16(20, E::Error);
    // Only exactly 1 turns this on; a stored 2 or -1 reads as false.
    VodUser = t.number(21, E::Error) == 1.0;
    CurWarehouse = t.text(26);
    KtvOutputOn = t.int16(27, E::Zero);
    QtyChars = 7;
    MoneyChars = 10;
    NameChars = 7;
}

void LoadItemCaptions() {
    PositionalTable t(CarDbPath(), "商品项目表", "显示");
    auto caption = [&](int row) {
        if (t.value(row).isNull())
            throw ConversionError(QStringLiteral("商品项目表第%1行的<显示>为空").arg(row).toStdString());
        return t.text(row);
    };
    for (int row = 1; row <= 11; ++row) ItemCaptions[std::size_t(row)] = caption(row);
    // From here row and element part: row 12 has its own variable and row 13 fills element 12.
    ItemCaption12 = caption(12);
    ItemCaptions[12] = caption(13);
}

void LoadOptions() {
    PositionalTable t(LocalDbPath(), "系统选择表", "选择");
    for (int row = 1; row <= 10; ++row) SysChoice[std::size_t(row)] = t.boolean(row);
    // Choice 5 depends on choice 4: with row 4 false and row 5 true, element 5 still ends false.
    if (!SysChoice[4]) SysChoice[5] = false;
}

void LoadLocalParams() {
    PositionalTable t(LocalDbPath(), "本地参数", "内容");
    DataRoot = t.text(1);
    FormBackColor = t.colour(2, E::Zero);
    GridColor = t.colour(3, E::Zero);
    AreaColor = t.colour(4, E::Zero);
    MenuColor = t.colour(5, E::Zero);
    WorkstationName = t.text(6);
    CurWarehouse = t.text(7);
}

void LoadBaseParams() {
    PositionalTable t(CarDbPath(), "基本参数", "内容");
    Decimals = t.strictInt16(22);
    SalesPrintRows = t.strictInt16(24);
    GridFontSize = t.strictInt16(26);
    MoneyChars = 10;
    QtyChars = 7;
    NameChars = 7;
    GridIdleColor = 0xE0E0E0;
}

void LoadPriceMarkups() {
    PositionalTable t(CarDbPath(), "基本参数", "内容");
    // Rows 14, 15 and 16 fill elements 0, 1 and 2.
    for (int i = 0; i < 3; ++i) PriceRates[std::size_t(i)] = t.number(14 + i, E::Error);
}

void LoadPriceRates() {
    LoadPriceMarkups();
    PositionalTable t(CarDbPath(), "基本参数", "内容");
    QueryDays = t.int16(21, E::Error);
}

void SaveInputMode() {
    WritePositional(LocalDbPath(), "参数表", "内容", 15, QString::number(DishInputMode));
}

QString GetInstallSetting(const QString& name) {
    auto c = db::Connection::open(LocalDbPath());
    // A database without this table reads as having no setting instead of failing in the query.
    if (!c->hasTable("安装设置")) return {};
    return ValueText(c->scalar("SELECT 内容 FROM 安装设置 WHERE 名称=?", {name}));
}

void SetInstallSetting(const QString& name, const QString& value) {
    auto c = db::Connection::open(LocalDbPath());
    // The upsert needs a unique constraint on 名称; with it, saving a name twice keeps one row with
    // the later value.
    c->exec("INSERT INTO 安装设置 (名称, 内容) VALUES (?, ?) ON CONFLICT(名称) DO UPDATE SET 内容=excluded.内容",
            {name, value});
}

void LoadInstallSettings() {
    ShopName = GetInstallSetting("营业名称");
    VenueName = GetInstallSetting("场所名称");
}
