/*
 * Checks how a program folder is filled with its shipped rows and how those rows become global
 * settings, paths and the operation mode. Most tests write a row by its position, run a Load
 * function or RunStartupReaders, and look at the globals. The readers assign as they go and stop
 * at the first row they cannot convert, so a test must repair one bad row before it can reach a
 * later one. Globals outlive a failed load, which is why some are cleared or preset first.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Convert.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

namespace {

class SettingsTest : public ProgramFolderTest {
protected:
    // Rows are counted from 1, and an empty QVariant stores a null.
    void setParam(int row, const QVariant& v) { WritePositional(LocalDbPath(), "参数表", "内容", row, v); }
};

TEST_F(SettingsTest, FreshFolderHoldsEveryFileWithItsShippedRows) {
    for (const auto& f : DbFiles()) EXPECT_TRUE(QFile::exists(mdb(f.fileName))) << f.fileName.toStdString();
    EXPECT_TRUE(QFile::exists(home() + "/music/22.WAV"));
    EXPECT_TRUE(QFile::exists(home() + "/music/no.WAV"));
    // The counts are exact because many of these tables are read by row position: a row added or
    // lost in the middle would shift the meaning of those after it.
    struct { QString file, table; int rows; } counts[] = {
        {"local.mdb", "参数表", 27},       {"local.mdb", "系统选择表", 10},    {"local.mdb", "本地参数", 7},
        {"local.mdb", "状态表餐饮", 9},    {"local.mdb", "状态表", 45},        {"local.mdb", "收银显示宽度表", 30},
        {"local.mdb", "显示宽度表", 48},   {"car.mdb", "基本参数", 31},        {"car.mdb", "商品项目表", 13},
        {"收银表.mdb", "库存宽度表", 20},  {"LocalUser.mdb", "客户宽度", 29},  {"LocalUser.mdb", "客户管理状态表", 4},
        {"菜单表.mdb", "编号参数", 2},     {"菜单表.mdb", "餐饮打印宽度", 6},
    };
    for (auto& c : counts)
        EXPECT_EQ(db::Connection::open(mdb(c.file))->scalar("SELECT count(*) FROM " + c.table).toInt(), c.rows)
            << c.table.toStdString();
    auto cols = db::Connection::open(mdb("car.mdb"))->columns("员工档案");
    EXPECT_EQ(cols.size(), 13u + 26u);

    // A second start keeps what the venue changed.
    setParam(2, "大厅");
    EnsureProgramFolder();
    EXPECT_EQ(PositionalTable(LocalDbPath(), "参数表", "内容").text(2), "大厅");
}

// The values expected here come from the shipped rows, so changing those rows in a schema script
// means changing this test too.
TEST_F(SettingsTest, StartupReadsTheShippedSettings) {
    StartupResult r = RunStartupReaders();
    EXPECT_EQ(r.modeText, "单机版");
    EXPECT_FALSE(NetMode);
    EXPECT_EQ(Decimals, 2);
    EXPECT_EQ(DayEndTime, QTime(6, 0, 0));
    EXPECT_GT(RefreshInterval, 0);
    EXPECT_EQ(ItemCaptions[1], "编码");
    EXPECT_EQ(ItemCaptions[12], "颜色");
    EXPECT_EQ(QtyChars, 7);
    EXPECT_EQ(GoodsWidths["车型"], 0);
    EXPECT_GT(PriceRates[0], 0.0);  // markups are known from the start
}

// Row 5 switches network mode on and row 3 names the data folder; the program folder itself plays
// the share, since it holds the files. In single mode the folder is only remembered in
// DataRootSetting. When the share cannot be reached DataRoot stays empty, which keeps the work on
// the local files.
TEST_F(SettingsTest, OperationModeFollowsRowFiveAndTheCashierFile) {
    setParam(3, home());
    setParam(5, "0");
    EXPECT_EQ(RunStartupReaders().modeText, "单机版");
    EXPECT_TRUE(DataRoot.isEmpty());
    EXPECT_EQ(DataRootSetting, home());

    setParam(5, "1");
    EXPECT_EQ(RunStartupReaders().modeText, "网络版:连接成功");
    EXPECT_EQ(DataRoot, home());

    setParam(3, home() + "/nowhere");
    StartupResult r = RunStartupReaders();
    EXPECT_EQ(r.modeText, "网络版:连接失败,本地数据库");
    EXPECT_TRUE(r.networkFailed);
    EXPECT_TRUE(DataRoot.isEmpty());

    setParam(3, "");
    EXPECT_EQ(RunStartupReaders().modeText, "网络版");
}

TEST_F(SettingsTest, RowConversions) {
    // The switch is on only for a number equal to 1: 1.0 counts, 1.5 and 2 do not.
    struct { QString text; bool vod; } vods[] = {{"1", true}, {"1.0", true}, {"0", false}, {"2", false}, {"1.5", false}};
    for (auto& c : vods) {
        setParam(21, c.text);
        LoadParams();
        EXPECT_EQ(VodUser, c.vod) << c.text.toStdString();
    }
    // Leading digits are taken and the rest dropped, while text that starts with letters reads as
    // 0.
    setParam(17, "1500ms");
    LoadParams();
    EXPECT_EQ(RefreshInterval, 1500);
    setParam(17, "ms1500");
    LoadParams();
    EXPECT_EQ(RefreshInterval, 0);
    setParam(7, QVariant());
    LoadParams();
    EXPECT_EQ(Decimals, 0);  // an empty decimals row reads 0
}

TEST_F(SettingsTest, AReaderStopsAtItsFirstBadRowAfterSettingTheEarlierOnes) {
    setParam(2, "包房部");
    // Unlike the decimals row, a null here is refused. Row 2 comes earlier and must already have
    // reached CurDept.
    setParam(13, QVariant());
    CurDept.clear();
    EXPECT_THROW(LoadParams(), ConversionError);
    EXPECT_EQ(CurDept, "包房部");

    // Row 13 is made readable again, or the load would stop there and never reach the bad time in
    // row 16.
    setParam(13, "10");
    setParam(16, "not a time");
    EXPECT_THROW(LoadParams(), ConversionError);

    setParam(16, "06:00:00");
    // A table one row short stops at row 27 after every earlier variable was set.
    local()->exec("DELETE FROM 参数表 WHERE rowid=(SELECT max(rowid) FROM 参数表)");
    CurWarehouse.clear();
    EXPECT_THROW(LoadParams(), db::Error);
    EXPECT_EQ(CurWarehouse, "总仓");

    // The table is still one row short, but row 5 is read long before row 27, so the conversion
    // error comes first.
    setParam(5, "99999");
    EXPECT_THROW(LoadParams(), ConversionError);  // does not fit 16 bits
}

TEST_F(SettingsTest, OptionSwitchesAndLocalAndBaseParams) {
    auto c = local();
    // The rowid is looked up by position, as an UPDATE cannot name the n-th row directly. OFFSET 3
    // is the fourth row and answers to SysChoice[4].
    c->exec("UPDATE 系统选择表 SET 选择=0 WHERE rowid=(SELECT rowid FROM 系统选择表 ORDER BY rowid LIMIT 1 OFFSET 3)");
    c->exec("UPDATE 系统选择表 SET 选择=1 WHERE rowid=(SELECT rowid FROM 系统选择表 ORDER BY rowid LIMIT 1 OFFSET 4)");
    LoadOptions();
    EXPECT_FALSE(SysChoice[4]);
    // Stays off although its row was just set to 1.
    EXPECT_FALSE(SysChoice[5]);

    // Preset so the test can tell which variable the loader writes: row 1 replaces DataRoot and
    // leaves DataRootSetting alone.
    DataRoot = "/elsewhere";
    WritePositional(LocalDbPath(), "本地参数", "内容", 1, "");
    WritePositional(LocalDbPath(), "本地参数", "内容", 6, "吧台1");
    DataRootSetting = "keep";
    LoadLocalParams();
    EXPECT_EQ(DataRoot, "");
    EXPECT_EQ(DataRootSetting, "keep");
    EXPECT_EQ(WorkstationName, "吧台1");

    WritePositional(CarDbPath(), "基本参数", "内容", 24, "0");
    LoadBaseParams();
    EXPECT_EQ(SalesPrintRows, 0);
    EXPECT_EQ(GridIdleColor, 0xE0E0E0u);
    WritePositional(CarDbPath(), "基本参数", "内容", 24, QVariant());
    EXPECT_THROW(LoadBaseParams(), ConversionError);

    setParam(14, "7");
    LoadParams();
    // LoadPriceRates runs last, so QueryDays ends at the 45 of this row whatever LoadParams read
    // before.
    WritePositional(CarDbPath(), "基本参数", "内容", 21, "45");
    LoadPriceRates();
    EXPECT_EQ(QueryDays, 45);
}

TEST_F(SettingsTest, InputModeIsStoredAtExit) {
    DishInputMode = 2;
    SaveInputMode();
    EXPECT_EQ(PositionalTable(LocalDbPath(), "参数表", "内容").text(15), "2");
    QFile::remove(LocalDbPath());
    // Without the file the save throws, so the code that calls it at exit has to handle that.
    EXPECT_THROW(SaveInputMode(), db::Error);
}

TEST_F(SettingsTest, PathsFollowTheDataRoot) {
    DataRoot.clear();
    EXPECT_EQ(MenuDbPath(), home() + "/mdb/菜单表.mdb");
    EXPECT_EQ(CarDbPath(), home() + "/mdb/car.mdb");
    // MenuDbPath uses DataRoot as it stands, spaces included, while CarDbPath trims the variable
    // itself. The same MenuDbPath call therefore gives a clean path once CarDbPath has run.
    DataRoot = " /srv/share ";
    EXPECT_EQ(MenuDbPath(), " /srv/share /mdb/菜单表.mdb");
    EXPECT_EQ(CarDbPath(), "/srv/share/mdb/car.mdb");
    EXPECT_EQ(DataRoot, "/srv/share");
    EXPECT_EQ(MenuDbPath(), "/srv/share/mdb/菜单表.mdb");
    EXPECT_EQ(CustomerDbPath(), "/srv/share/mdb/客户库.mdb");
    EXPECT_EQ(LocalUserDbPath(), home() + "/mdb/LocalUser.mdb");
    // Trimming leaves nothing, so CarDbPath falls back to the program folder and DataRoot ends up
    // empty.
    DataRoot = "   ";
    EXPECT_EQ(CardDbPath(), "   /mdb/会员卡.mdb");
    EXPECT_EQ(CarDbPath(), home() + "/mdb/car.mdb");
    EXPECT_TRUE(DataRoot.isEmpty());
}

TEST_F(SettingsTest, FileExistsAndStartFile) {
    EXPECT_EQ(FileExists(mdb("car.mdb")), 1);
    // A folder does not count as a file, but a wildcard pattern does as soon as a file matches it.
    EXPECT_EQ(FileExists(home() + "/mdb"), 0);
    EXPECT_EQ(FileExists(home() + "/mdb/*.mdb"), 1);
    QFile hidden(home() + "/.hidden");
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    EXPECT_EQ(FileExists(hidden.fileName()), 0);
    EXPECT_EQ(FileExists("/no/such/share/file"), 0);

    QDir(home()).mkpath("room/mdb");
    QFile old(home() + "/room/mdb/start.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Two old lines are put there first, so finding a single line afterwards proves the file was
    // replaced and not appended to.
    old.write("old\r\nlines\r\n");
    old.close();
    EXPECT_TRUE(WriteStartFile(home() + "/room"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray line = old.readAll();
    EXPECT_TRUE(line.startsWith('"') && line.endsWith("\"\r\n")) << line.toStdString();
    EXPECT_EQ(line.count('\n'), 1);
    // A target without its mdb folder is reported as false, and nothing is created.
    EXPECT_FALSE(WriteStartFile(home() + "/noroom"));
    EXPECT_FALSE(QFile::exists(home() + "/noroom/mdb/start.txt"));
}

}  // namespace
