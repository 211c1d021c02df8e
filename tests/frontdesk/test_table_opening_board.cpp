// Opening a table from the board: what it stores and shows, the room computers'
// start files and messages after the opening is stored, and the table dialog.
#include "BoardFixture.h"
#include "common/Settings.h"
#include "frontdesk/TableOpening.h"

#include <QRegularExpression>

using namespace board_test;

namespace {

class OpeningBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        savedDayEnd_ = DayEndTime;
        db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 开机操作 = 1");
        SetInstallSetting("包房共享目录", home() + "/rooms");
    }
    void TearDown() override {
        DayEndTime = savedDayEnd_;
        BoardTest::TearDown();
    }
    QString stored(qint64 id, const QString& column) {
        return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号 = ?").arg(column), {id}).toString();
    }
    // A room computer's share \\ktv\<name>, with or without the marker file on it.
    QString room(const QString& name, bool marker) {
        const QString mdb = home() + "/rooms/ktv/" + name + "/mdb";
        EXPECT_TRUE(QDir().mkpath(mdb));
        if (marker) {
            QFile f(mdb + "/收银路径.mdb");
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return R"(\\ktv\)" + name;
    }
    QString startFile(const QString& name) { return home() + "/rooms/ktv/" + name + "/mdb/start.txt"; }
    void open(Board& w, const QString& no) {
        select(w, no);
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton开机_Click();
    }
    static bool isRoomMessage(const QString& text) {
        return text.endsWith("开房成功!") || text.endsWith("包房网络断开,不能控制对应包房操作!");
    }
    QStringList roomMessages() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::ShownMessages()) {
            if (!isRoomMessage(m.text)) continue;
            EXPECT_EQ(m.title, "提示");
            EXPECT_EQ(m.icon, ui::Icon::Information);
            out << m.text;
        }
        return out;
    }
    QStringList snapshot() {
        QStringList out;
        const std::pair<std::shared_ptr<db::Connection>, const char*> tables[] = {
            {cash(), "台面表"}, {menu(), "已点菜单表"}, {menu(), "编号参数"},
            {db::Connection::open(LibDbPath()), "libtab"}};
        for (const auto& [c, table] : tables)
            for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)).rows) {
                QStringList cells;
                for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
                out << table + (':' + cells.join('|'));
            }
        return out;
    }
    QTime savedDayEnd_;
};

}  // namespace

// Counter 1000, table 8 of type 包厢 (60 an hour, minimum 500). Automatic rows: A for every
// table whatever its department, B for 包厢 of this department, C for 包厢 of another.
TEST_F(OpeningBoardTest, OpeningAsksFirstAndOpensOnYes) {
    const qint64 eight = addTable("8");
    set(eight, "类型", "包厢");
    cash()->exec("INSERT INTO 类型表 (类型, 房费单价, 最底消费) VALUES ('包厢', 60, 500)");
    menu()->exec("UPDATE 编号参数 SET 内容='1000' WHERE 名称='帐单编号'");
    Board& w = load();
    select(w, "8");
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton开机_Click();
    ASSERT_FALSE(ui::ShownMessages().empty());
    EXPECT_EQ(ui::ShownMessages().back().text, " 是否确定8号台开机? ");
    EXPECT_EQ(ui::ShownMessages().back().title, "开机确认");
    EXPECT_EQ(cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号 = ?", {eight}).toString(), "空");
    EXPECT_EQ(db::Connection::open(LibDbPath())->scalar("SELECT count(*) FROM libtab").toInt(), 0);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.MSFlexGrid1_KeyDown(Qt::Key_F2);
    EXPECT_EQ(cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号 = ?", {eight}).toString(), "满");
    EXPECT_EQ(cash()->scalar("SELECT 帐单编号 FROM 台面表 WHERE 编号 = ?", {eight}).toString(), "1001");
    EXPECT_EQ(BillNo, "1001");
    EXPECT_EQ(w.Text2->text(), "8");
    EXPECT_FALSE(w.SmartNetXpButton开机->isEnabled());
}

TEST_F(OpeningBoardTest, OpeningTakesTheNextBillAndTheAutomaticLinesCountAtOnce) {
    const qint64 eight = addTable("8");
    set(eight, "类型", "包厢");
    cash()->exec("INSERT INTO 类型表 (类型, 房费单价, 最底消费) VALUES ('包厢', 60, 500)");
    menu()->exec("UPDATE 编号参数 SET 内容='1000' WHERE 名称='帐单编号'");
    const char* rows[][5] = {{"A", "", "包房", "2", "5"}, {"B", "包厢", "大厅", "1", "12"}, {"C", "包厢", "包房", "1", "30"}};
    for (auto& r : rows)
        menu()->exec("INSERT INTO 自动点菜表 (名称, 台面类型, 部门, 份数, 单价, 折扣) VALUES (?, ?, ?, ?, ?, 1)",
                     {r[0], r[1], r[2], QString(r[3]).toDouble(), QString(r[4]).toDouble()});
    Board& w = load();
    select(w, "8");
    const QStringList before = snapshot();
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton开机_Click();
    EXPECT_EQ(snapshot(), before);

    open(w, "8");
    EXPECT_EQ(stored(eight, "状态"), "满");
    EXPECT_EQ(stored(eight, "帐单编号"), "1001");
    EXPECT_EQ(menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='帐单编号'").toString(), "1001");
    EXPECT_EQ(stored(eight, "房间单价"), "60");
    EXPECT_EQ(stored(eight, "最底消费"), "500");
    QStringList lines;
    for (const auto& r : menu()->query("SELECT 名称, 份数, 单价, 确认, 打印确认, 库编号, 收银表序号 FROM 已点菜单表 "
                                       "ORDER BY 自动编号")
                             .rows)
        lines << QStringLiteral("%1 %2×%3 %4%5").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                     r[3].toBool() ? "c" : "-", r[4].toBool() ? "p" : "-") +
                     (r[5].toInt() == SessionId && r[6].toLongLong() == eight ? "" : " elsewhere");
    EXPECT_EQ(lines, (QStringList{"A 2×5 cp", "B 1×12 cp"}));
    EXPECT_EQ(SessionId, stored(eight, "库编号").toInt());
    EXPECT_EQ(TableId, eight);
    // The board shows the opened table with its lines counted.
    EXPECT_EQ(w.Text2->text(), "8");
    EXPECT_EQ(w.MSFlexGrid2->rows(), 3);
    EXPECT_TRUE(NumbersEqual(BillFixedSubtotal, 22));
    EXPECT_TRUE(NumbersEqual(BillSubtotal, 0));
    // No room computer: no room message; the table dialog this build lacks says so.
    EXPECT_TRUE(roomMessages().isEmpty());
    EXPECT_EQ(ui::LastMessage(), "本版本尚未提供<编辑>功能。");
}

// The start file and the message come once the opening is stored.
TEST_F(OpeningBoardTest, TheRoomComputerHearsOfTheOpeningAfterItIsStored) {
    const struct Case {
        const char* name;
        bool share, marker;
        const char* message;
    } cases[] = {
        {"no share", false, false, ""},
        {"no marker", true, false, "8包房网络断开,不能控制对应包房操作!"},
        {"marker", true, true, "8开房成功!"},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cash()->exec("DELETE FROM 台面表");
        ui::ClearShownMessages();
        const QString name = QStringLiteral("r%1").arg(++n);
        const qint64 eight = addTable("8");
        if (k.share) set(eight, "路径", room(name, k.marker));
        int heard = 0;
        ui::OnMessage([&](const ui::ShownMessage& m) {
            if (!isRoomMessage(m.text)) return;
            ++heard;
            EXPECT_EQ(stored(eight, "状态"), "满");  // committed, as another workstation reads it
            EXPECT_EQ(QFile::exists(startFile(name)), k.marker);
        });
        Board& w = load();
        open(w, "8");
        EXPECT_EQ(stored(eight, "状态"), "满");
        EXPECT_EQ(roomMessages().join('/'), QString::fromUtf8(k.message));
        EXPECT_EQ(heard, k.share ? 1 : 0);
        EXPECT_EQ(QFile::exists(startFile(name)), k.marker);
        if (k.marker) {
            QFile f(startFile(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QRegularExpression(R"(^"\d\d:\d\d:\d\d"\r\n$)").match(QString::fromLatin1(f.readAll())).hasMatch());
        }
    }
}

// A reserved banquet: every table with a share hears of it, in list order, after all are stored; no table dialog.
TEST_F(OpeningBoardTest, ABanquetTellsEachOfItsRoomsAndOpensNoDialog) {
    DayEndTime = QTime(0, 0);
    const qint64 eight = addTable("8");
    const qint64 nine = addTable("9");
    const qint64 ten = addTable("10");
    set(eight, "路径", room("r8", true));
    set(ten, "路径", room("r10", false));
    cash()->exec("INSERT INTO 预订表 (预订日期, 部门, 台号, 宴席台面表) VALUES (?, '大厅', '8', '9,10')",
                 {QDate::currentDate().toString("yyyy-MM-dd")});
    int dialogs = 0;
    RegisterWindow("Frm收银台面编辑", [&] { ++dialogs; });
    ui::OnMessage([&](const ui::ShownMessage& m) {
        if (isRoomMessage(m.text)) { EXPECT_EQ(stored(eight, "状态") + stored(nine, "状态") + stored(ten, "状态"), "满满满"); }
    });
    Board& w = load();
    open(w, "8");
    EXPECT_EQ(roomMessages(), (QStringList{"8开房成功!", "10包房网络断开,不能控制对应包房操作!"}));
    EXPECT_TRUE(QFile::exists(startFile("r8")));
    EXPECT_FALSE(QFile::exists(startFile("r10")));
    EXPECT_EQ(stored(nine, "库编号"), stored(eight, "库编号"));
    EXPECT_EQ(stored(ten, "库编号"), stored(eight, "库编号"));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(w.Text2->text(), "8");
}

// After an ordinary opening the table dialog opens on the new table; the list is read again
// only when the dialog says it changed something, even when the dialog fails.
TEST_F(OpeningBoardTest, TheTableDialogFollowsAnOpeningAndTheListShowsWhatItChanged) {
    ExpectDbErrors();
    const struct Case {
        const char* no;
        bool changes, fails;
    } cases[] = {{"1", false, false}, {"2", true, false}, {"3", true, true}};
    for (const Case& k : cases) addTable(k.no);
    addTable("4");
    const Case* now = nullptr;
    QString seen;
    RegisterWindow("Frm收银台面编辑", [&] {
        seen = QStringLiteral("%1 %2 %3").arg(TableNo).arg(TableId).arg(SessionId);
        cash()->exec("UPDATE 台面表 SET 客户 = ? WHERE 台号 = ?", {QString("客") + TableNo, TableNo});
        if (now->changes) DataChanged = true;  // a dialog that stored nothing leaves it alone
        if (now->fails) throw std::runtime_error("对话框出错");
    });
    Board& w = load();
    const int customer = w.Dat收银->fieldIndex("客户") + 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.no);
        now = &k;
        DataChanged = true;  // left over from an earlier dialog
        ui::ClearShownMessages();
        open(w, k.no);
        const qint64 id = cash()->scalar("SELECT 编号 FROM 台面表 WHERE 台号 = ?", {k.no}).toLongLong();
        EXPECT_EQ(seen, QStringLiteral("%1 %2 %3").arg(k.no).arg(id).arg(stored(id, "库编号")));
        const int row = QString(k.no).toInt();
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(row, customer), k.changes ? QString("客") + k.no : "");
        EXPECT_EQ(w.MSFlexGrid1->row(), row);
        EXPECT_EQ(w.Text2->text(), k.no);
        EXPECT_EQ(ui::LastMessage(), k.fails ? QString("对话框出错") : " 是否确定" + QString(k.no) + "号台开机? ");
    }

    // On the graphic board the changed table is drawn again.
    w.resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(9000));
    w.Layout();
    w.SmartNetXpButton导航_Click();
    ASSERT_TRUE(w.GraphicView);
    static const Case changes{"4", true, false};
    now = &changes;
    w.SetMsflexGridNo(4);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton开机_Click();
    EXPECT_EQ(seen.section(' ', 0, 0), "4");
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 4).section('\n', 2, 2), "客4");
    EXPECT_EQ(w.Get_MSFlexGridNo(), 4);
    EXPECT_EQ(w.Text2->text(), "4");
    w.SmartNetXpButton导航_Click();  // back to the list for the next test
}

// Another workstation opens table 8 while the cashier is asked: the opening stores nothing more,
// the board tells who has it and shows it occupied, and no table dialog follows.
TEST_F(OpeningBoardTest, ATableOpenedElsewhereMeanwhileIsTold) {
    const qint64 eight = addTable("8");
    Board& w = load();
    select(w, "8");
    ui::OnMessage([&](const ui::ShownMessage& m) {
        if (m.title == "开机确认") {
            ASSERT_TRUE(OpenTable(eight, "大厅", "李", "2024-05-10", QDateTime::currentDateTime()).opened);
        }
    });
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton开机_Click();
    QStringList texts;
    for (const ui::ShownMessage& m : ui::ShownMessages()) texts << m.text;
    EXPECT_EQ(texts, (QStringList{" 是否确定8号台开机? ", "8已被其他工作站开台!"}));
    EXPECT_EQ(ui::ShownMessages().back().title, "提示");
    EXPECT_EQ(db::Connection::open(LibDbPath())->scalar("SELECT count(*) FROM libtab").toInt(), 1);
    EXPECT_EQ(stored(eight, "状态"), "满");
    EXPECT_FALSE(w.SmartNetXpButton开机->isEnabled());
}
