/*
 * Checks the shared helpers for rights, numbering, remembered values, column widths, print layouts
 * and passwords against the database files of the fixture's program folder. A test usually writes
 * rows with SQL or WritePositional, calls the helper, then reads the result back from the file or
 * from a global such as GoodsWidths or PrintPage. Those globals keep their values between calls,
 * so the order of loads, edits and saves inside a test is part of what it checks. The reservation
 * race runs in workers that wait on a go file and report through their output.
 */
#include "Fixture.h"

#include "common/Counters.h"
#include "common/Passwords.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "common/PrintLayouts.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <climits>
#include <iostream>

namespace {

std::shared_ptr<db::Connection> open(const QString& path) { return db::Connection::open(path); }

// ---- rights ----

class RightsTest : public ProgramFolderTest {
protected:
    // Inserts a staff row and sets the named right columns to 1. The column name is spliced into
    // the SQL because a placeholder can stand for a value but not for an identifier.
    qint64 addStaff(const QString& name, std::initializer_list<const char*> rights) {
        auto c = open(CarDbPath());
        c->exec("INSERT INTO 员工档案 (姓名) VALUES (?)", {name});
        // Must be asked on the connection that made the insert: SQLite keeps the last row id per
        // connection.
        qint64 id = c->lastInsertId();
        for (const char* r : rights) c->exec(QStringLiteral("UPDATE 员工档案 SET \"%1\"=1 WHERE 编号=?").arg(r), {id});
        return id;
    }
};

// The staff table changes through other connections between the checks, so the expectations hold
// only if HasRight reads the current row each time instead of remembering it from login.
TEST_F(RightsTest, TheRowOfTheOperatorAnswersAndEveryFailureIsNoRight) {
    CurEmployeeId = 0;
    EXPECT_FALSE(HasRight("系统设置"));  // empty staff table
    const qint64 boss = addStaff("老板", {"系统设置", "收银操作"});
    EXPECT_FALSE(HasRight("系统设置"));  // nobody logged in
    CurEmployeeId = std::int32_t(boss);
    EXPECT_TRUE(HasRight("系统设置"));
    EXPECT_FALSE(HasRight("折扣操作"));
    EXPECT_FALSE(HasRight("姓名"));       // a column, but not a right
    EXPECT_FALSE(HasRight("系统设置 "));  // names match exactly
    CurEmployeeId = 999;
    EXPECT_FALSE(HasRight("系统设置"));

    // Withdrawn while logged in: the next check refuses.
    CurEmployeeId = std::int32_t(boss);
    open(CarDbPath())->exec("UPDATE 员工档案 SET 收银操作=0 WHERE 编号=?", {boss});
    EXPECT_FALSE(HasRight("收银操作"));

    // A missing column refuses only that right; a missing file refuses all, silently.
    open(CarDbPath())->exec("ALTER TABLE 员工档案 DROP COLUMN 汇总");
    EXPECT_FALSE(HasRight("汇总"));
    // GetCashRight lets the database error out where HasRight turns the same missing column into a
    // refusal, so its callers must be ready for the exception.
    EXPECT_THROW(GetCashRight("汇总"), db::Error);
    EXPECT_TRUE(HasRight("系统设置"));
    QFile::remove(mdb("car.mdb"));
    EXPECT_FALSE(HasRight("系统设置"));
    EXPECT_EQ(RefusalText("库存管理", true), "您没有<库存管理>的权限!");
}

// ---- counters ----

class CountersTest : public ProgramFolderTest {
protected:
    // Counters are found by row position, counted from 1: row 1 holds 帐单编号 and row 2 菜单编号.
    void setCash(int row, const QString& v) { WritePositional(MenuDbPath(), "编号参数", "内容", row, v); }
    // Here row 29 backs 采购凭证 and row 31 库存商品编号.
    void setDoc(int row, const QString& v) { WritePositional(CarDbPath(), "基本参数", "内容", row, v); }
};

// The stored value is the last number given out. The Next functions only return its successor,
// while the Reserve functions also store it: with 41 stored, NextCashNo gives 42 twice, but
// ReserveCashNo gives 42 and then 43.
TEST_F(CountersTest, NextNumbers) {
    setCash(1, "41");
    EXPECT_EQ(NextCashNo("帐单编号"), "42");
    EXPECT_EQ(NextCashNo("帐单编号"), "42");  // reading takes nothing
    EXPECT_EQ(NextCashNo(""), "42");
    setCash(2, "0099");
    EXPECT_EQ(NextCashNo("菜单编号"), "100");
    // Document numbers keep the stored width, so 0099 becomes 0100, and grow when they must, as
    // 999 to 1000. Text without a number counts as 0 but still sets the width: abc gives 001. Cash
    // numbers drop the zeros, as 0099 to 100 above.
    struct { QString stored, next; } docs[] = {{"0099", "0100"}, {"999", "1000"}, {"7", "8"}, {"", "1"},
                                              {"abc", "001"}, {"000123", "000124"}};
    for (auto& c : docs) {
        setDoc(29, c.stored);
        EXPECT_EQ(NextDocNo("采购凭证"), c.next) << c.stored.toStdString();
    }
    SaveDocNo("采购凭证", "0500");
    EXPECT_EQ(PositionalTable(CarDbPath(), "基本参数", "内容").text(29), "0500");
    SaveDocNo("别的", "1");  // stores nothing for an unknown counter
    EXPECT_EQ(PositionalTable(CarDbPath(), "基本参数", "内容").text(1), "0");

    EXPECT_EQ(ReserveCashNo("帐单编号"), "42");
    EXPECT_EQ(ReserveCashNo("帐单编号"), "43");
    setDoc(31, "0099");
    EXPECT_EQ(ReserveDocNo("库存商品编号"), "0100");
    EXPECT_EQ(NextDocNo("库存商品编号"), "0101");
    EXPECT_EQ(ReserveDocumentNo(7), "1");

    // With its row gone a cash counter yields an empty text instead of starting again at 1, and
    // saving to it fails silently.
    open(MenuDbPath())->exec("DELETE FROM 编号参数");
    EXPECT_EQ(NextCashNo("帐单编号"), "");
    EXPECT_EQ(ReserveCashNo("帐单编号"), "");
    SaveCashNo("帐单编号", "5");  // nothing to store into
}

// The kind picks the amount's column: 采购 fills 支出, 销售 fills 收入, and 其他 adds its row with both left
// null.
TEST_F(CountersTest, CashBookEntryByKind) {
    AddCashBook("采购", "现金", 120.5, "张三", "某供应商");
    AddCashBook("销售", "转帐", 80, "李四", "");
    AddCashBook("其他", "现金", 10, "王五", "");
    db::Rows r = open(CarDbPath())->query("SELECT 内容, 分类, 支出, 收入, 日期, 摘要 FROM 内部帐务 ORDER BY 编号");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r.rows[0][2].toDouble(), 120.5);
    EXPECT_EQ(r.rows[0][1].toString(), "货款");
    EXPECT_EQ(r.rows[0][4].toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(r.rows[0][5].toString(), "某供应商");
    EXPECT_DOUBLE_EQ(r.rows[1][3].toDouble(), 80.0);
    EXPECT_TRUE(r.rows[2][2].isNull() && r.rows[2][3].isNull());
}

// Registered during static initialisation, before any test body runs. The arguments are the
// program folder, the count of numbers to reserve and the go file.
const bool registered = [] {
    RegisterWorker("reserve", [](const QStringList& args) {
        // The database paths follow the program folder, so it must be set before the first
        // reservation.
        SetProgramFolder(args.value(0));
        const int n = args.value(1).toInt();
        // Waiting only after the setup lets the workers enter the loop together, whatever each
        // one's start took.
        WaitForGo(args.value(2));
        for (int i = 0; i < n; ++i) {
            std::cout << ReserveCashNo("帐单编号").toStdString() << '\n';
            // A workstation does other work between two bills; back to back, one of them
            // could keep the file while the other's busy wait grows long.
            QThread::msleep(2);
        }
        return 0;
    });
    return true;
}();

// A number given twice would leave the total at 1000 but make the set smaller. The next number
// being 1001 also shows that the counter advanced exactly once per reservation.
TEST_F(CountersTest, TwoWorkstationsReservingAtOnceNeverShareANumber) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    const QStringList args{"reserve", home(), "500", go};
    const std::vector<QByteArray> outputs = RunWorkersTogether(go, {args, args});
    QSet<QString> seen;
    int total = 0;
    std::vector<std::pair<int, int>> range;  // lowest and highest number each got
    for (const QByteArray& out : outputs) {
        // The first line read replaces both bounds. A worker that printed nothing keeps INT_MAX as
        // its lowest and fails the overlap check below.
        std::pair<int, int> r{INT_MAX, 0};
        for (const QByteArray& line : out.split('\n')) {
            if (line.isEmpty()) continue;
            seen.insert(QString::fromUtf8(line));
            ++total;
            r = {std::min(r.first, line.toInt()), std::max(r.second, line.toInt())};
        }
        range.push_back(r);
    }
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(seen.size(), 1000);
    EXPECT_EQ(NextCashNo("帐单编号"), "1001");
    // They really ran at once: each got numbers below the other's highest.
    ASSERT_EQ(range.size(), 2u);
    // Had one worker finished first, the ranges would be 1 to 500 and 501 to 1000, and 501 is not
    // below 500.
    EXPECT_LT(range[0].first, range[1].second);
    EXPECT_LT(range[1].first, range[0].second);
}

// ---- remembered values ----

TEST_F(ProgramFolderTest, RememberedValues) {
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(GetStateDate("销售出库开始日期"), today);   // empty value
    EXPECT_EQ(GetStateDate("没有这个键"), today);         // missing key
    SetState("销售出库开始日期", "not a date");
    EXPECT_EQ(GetStateDate("销售出库开始日期"), "not a date");

    SetStateInt("库存管理排序", -1);
    EXPECT_EQ(GetState("库存管理排序"), "-1");
    // Spaces are skipped and the leading number is taken, halves round to the even neighbour (2.5
    // to 2, 3.5 to 4), and 99999 is capped at 32767.
    struct { QString text; int n; } ints[] = {{"7abc", 7}, {"abc", 0}, {" 1 2", 12}, {"2.5", 2}, {"3.5", 4}, {"99999", 32767}};
    for (auto& c : ints) {
        SetState("库存管理排序", c.text);
        EXPECT_EQ(GetStateInt("库存管理排序"), c.n) << c.text.toStdString();
    }
    SetState("没有这个键", "x");
    EXPECT_EQ(GetState("没有这个键"), "");
    // Still the shipped count of rows: setting an unknown key adds none.
    EXPECT_EQ(open(LocalDbPath())->scalar("SELECT count(*) FROM 状态表").toInt(), 45);

    SetCashStateInt("导航标志", 1);
    EXPECT_EQ(GetCashStateInt("导航标志"), 1);
    SetCustStateInt("客户管理性质索引", 3);
    EXPECT_EQ(GetCustStateInt("客户管理性质索引"), 3);
    EXPECT_EQ(GetCustStateInt("缺"), 0);

    CustFilter[0] = "a";
    CustFilter[12] = "b";
    ClearCustomerFilter();
    for (auto& f : CustFilter) EXPECT_TRUE(f.isEmpty());
}

// ---- column widths ----

// A window stores its own row: the entries another window loaded meanwhile stay out of it, a
// column of its layout read back at 0 keeps its width unless the column dialog hid it, and a
// window that once shared a row starts its own from it.
TEST_F(ProgramFolderTest, EachWindowStoresItsOwnWidths) {
    auto local = open(LocalDbPath());
    // Reads the file rather than GoodsWidths, so it shows what a save really wrote.
    const auto stored = [&](const char* key, const char* entry) {
        return local->scalar(QStringLiteral("SELECT \"%1\" FROM 显示宽度表 WHERE 内容=?").arg(entry), {key}).toInt();
    };
    LoadGoodsWidth("采购入库");
    KeepGoodsWidth("单据类型", 950);
    KeepGoodsWidth("客户名称", 0);  // the grid read back while the column was laid out at 0
    EXPECT_EQ(GoodsWidths["客户名称"], 1800);
    LoadGoodsWidth("采购单编辑");  // another window meanwhile: 客户名称 and 单据编号 are -200 there
    KeepGoodsWidth("单据类型", 950);
    // GoodsWidths was last loaded for 采购单编辑, yet this save must put only the kept 950 into the
    // 采购入库 row and leave its other widths alone, not write -200 over them.
    SaveGoodsWidth("采购入库");
    EXPECT_EQ(stored("采购入库", "单据类型"), 950);
    EXPECT_EQ(stored("采购入库", "客户名称"), 1800);
    EXPECT_EQ(stored("采购入库", "单据编号"), 1200);

    LoadGoodsWidth("采购入库");
    KeepGoodsWidth("客户名称", 0);
    SaveGoodsWidth("采购入库");
    EXPECT_EQ(stored("采购入库", "客户名称"), 1800);
    // A zero put straight into the map counts as a choice and is stored, whereas the same zero
    // through KeepGoodsWidth was ignored above. Once hidden, the column stays at 0 when the grid
    // reads it back.
    GoodsWidths["客户名称"] = 0;  // as the column dialog hides it
    SaveGoodsWidth("采购入库");
    LoadGoodsWidth("采购入库");
    KeepGoodsWidth("客户名称", 0);
    SaveGoodsWidth("采购入库");
    EXPECT_EQ(stored("采购入库", "客户名称"), 0);

    local->exec("DELETE FROM 显示宽度表 WHERE 内容='采购订单'");
    // With no row of its own, 采购订单 receives a copy of the 采购入库 row, including the 950 saved above.
    AddGoodsWidthRow("采购订单", "采购入库");
    EXPECT_EQ(stored("采购订单", "单据类型"), 950);
    local->exec("UPDATE 显示宽度表 SET 单据编号=1300 WHERE 内容='采购订单'");
    AddGoodsWidthRow("采购订单", "采购入库");  // a row of its own stays as it is
    EXPECT_EQ(stored("采购订单", "单据编号"), 1300);
    EXPECT_EQ(local->scalar("SELECT count(*) FROM 显示宽度表 WHERE 内容='采购订单'").toInt(), 1);
    GoodsWidths["单据编号"] = -200;
    // An entry of -200 is not used as a width itself; the layout gets 1000 for it.
    EXPECT_EQ(LayoutGoodsWidth("单据编号"), 1000);
}

TEST_F(ProgramFolderTest, SavedColumnWidths) {
    auto local = open(LocalDbPath());
    local->exec("UPDATE 显示宽度表 SET 车型=800, 名称=1500 WHERE 内容='库存查询'");
    LoadGoodsWidth("  库存查询 ");  // surrounding spaces find the same row
    EXPECT_EQ(GoodsWidths["名称"], 1500);
    // The row holds 800, but loading forces 车型 to 0. Saving does not, so the -200 set next reaches
    // the file.
    EXPECT_EQ(GoodsWidths["车型"], 0);
    GoodsWidths["车型"] = -200;
    SaveGoodsWidth("库存查询");
    EXPECT_EQ(local->scalar("SELECT 车型 FROM 显示宽度表 WHERE 内容='库存查询'").toInt(), -200);

    GoodsWidths["颜色"] = 900;
    GoodsWidths["名称"] = 1500;
    // A name without a row still resets the map: 名称 drops to 0, while 颜色 is exempt and keeps its
    // 900.
    LoadGoodsWidth("没有的表格");
    EXPECT_EQ(GoodsWidths["名称"], 0);
    EXPECT_EQ(GoodsWidths["颜色"], 900);

    CashWidths["卡号"] = 11;
    CashWidths["会员名称"] = 12;
    CashWidths["编码"] = 13;
    LoadCashWidth("没有的表格");
    EXPECT_EQ(CashWidths["卡号"], 11);
    EXPECT_EQ(CashWidths["会员名称"], 12);
    EXPECT_EQ(CashWidths["编码"], 0);

    // Joins 名称 of the whole table into one text, so a single comparison shows that saving under an
    // unknown name altered none of them.
    const QString before = local->scalar("SELECT group_concat(名称) FROM 收银显示宽度表").toString();
    CashWidths["名称"] = 4321;
    SaveCashWidth("没有的表格");
    EXPECT_EQ(local->scalar("SELECT group_concat(名称) FROM 收银显示宽度表").toString(), before);
    SaveCashWidth("员工档案");
    LoadCashWidth("员工档案");
    EXPECT_EQ(CashWidths["名称"], 4321);

    // The limit lies at 120: 119 and -200 become 0 and 120 stays. 单位 is exempt and keeps 50.
    GoodsWidths["编码"] = 119;
    GoodsWidths["型号"] = 120;
    GoodsWidths["规格"] = -200;
    GoodsWidths["单位"] = 50;
    HideNarrowWidth();
    EXPECT_EQ(GoodsWidths["编码"], 0);
    EXPECT_EQ(GoodsWidths["型号"], 120);
    EXPECT_EQ(GoodsWidths["规格"], 0);
    EXPECT_EQ(GoodsWidths["单位"], 50);

    GoodsWidths["明细仓库"] = 0;
    WritePositional(CashDbPath(), "库存宽度表", "宽度", 9, 777);
    LoadStockWidth();
    EXPECT_EQ(GoodsWidths["单据仓库"], 777);
    EXPECT_EQ(GoodsWidths["明细仓库"], 0);

    LoadCustomerWidth();
    CustomerWidths[28] = 1234;
    SaveCustomerWidth();
    // Cleared so that the 1234 expected below can only come from the file.
    CustomerWidths[28] = 0;
    LoadCustomerWidth();
    EXPECT_EQ(CustomerWidths[28], 1234);
}

// ---- print layouts ----

TEST_F(ProgramFolderTest, PrintLayouts) {
    open(MenuDbPath())->exec("UPDATE 餐饮打印宽度 SET 左眉=111, 名称=2222, 打印机=NULL WHERE 内容='结帐单'");
    open(LocalDbPath())->exec("UPDATE 打印宽度 SET 左眉=333, 车型=900, 名称=4444 WHERE 内容='采购单'");
    LoadCashPrintWidth("结帐单");
    EXPECT_EQ(PrintPage.左眉, 111);
    EXPECT_EQ(CashPrintWidths.widths["名称"], 2222);
    EXPECT_EQ(CashPrintWidths.打印机, "");
    // Unlike the grid widths, an unknown print format leaves the page and the widths as the
    // previous load set them.
    LoadCashPrintWidth("没有的格式");
    EXPECT_EQ(PrintPage.左眉, 111);
    EXPECT_EQ(CashPrintWidths.widths["名称"], 2222);

    LoadPrintWidth("采购单");
    EXPECT_EQ(PrintWidths["车型"], 0);
    EXPECT_EQ(PrintWidths["名称"], 4444);
    EXPECT_EQ(PrintPage.左眉, 333);
    // Both loaders fill the one PrintPage, so 左眉 goes from 111 to 333 and back; a format has to be
    // loaded again after the other loader ran.
    LoadCashPrintWidth("结帐单");
    EXPECT_EQ(PrintPage.左眉, 111);
    EXPECT_EQ(PrintWidths["名称"], 4444);  // the other table's widths stay
}

// ---- passwords ----

TEST_F(ProgramFolderTest, PasswordsAreKeptAsCaseBlindHashes) {
    const QString h = HashPassword("Secret9");
    EXPECT_FALSE(h.contains("Secret9", Qt::CaseInsensitive));
    // Two hashes of one password differ, so a check must go through VerifyPassword and not compare
    // hashes.
    EXPECT_NE(h, HashPassword("Secret9"));  // salted
    EXPECT_TRUE(VerifyPassword("secret9", h));
    EXPECT_TRUE(VerifyPassword("SECRET9", h));
    EXPECT_FALSE(VerifyPassword("secret", h));
    EXPECT_FALSE(VerifyPassword("Secret9", "Secret9"));  // a clear text in the column never matches

    // Until a first-use password is set, even an empty entry is refused.
    EXPECT_FALSE(HasFirstUsePassword());
    EXPECT_FALSE(CheckFirstUsePassword(""));
    SetFirstUsePassword("Start1");
    EXPECT_TRUE(CheckFirstUsePassword("start1"));
    EXPECT_FALSE(CheckFirstUsePassword("start2"));
}

}  // namespace
