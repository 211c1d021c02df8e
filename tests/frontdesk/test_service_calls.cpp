#include "BoardFixture.h"
#include "common/DbFiles.h"
#include "common/Formats.h"
#include "frontdesk/ServiceCalls.h"
#include "frontdesk/Settlement.h"
#include "frontdesk/TableClosing.h"
#include "frontdesk/TableOpening.h"
#include "frontdesk/TableTransfer.h"
#include "frontdesk/Banquets.h"
#include "platform/db/WriteHook.h"

#include <QMenu>
#include <QMouseEvent>

using namespace board_test;

namespace {

class ServiceCallTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        savedVod_ = VodUser;
        savedPopup_ = Board::Instance().showPopup;
        NetMode = true;
        VodUser = true;
    }
    void TearDown() override {
        VodUser = savedVod_;
        Board::Instance().showPopup = savedPopup_;
        BoardTest::TearDown();
    }
    std::shared_ptr<db::Connection> service() { return db::Connection::open(ServiceDbPath()); }
    void call(const QString& room, const QString& content = QStringLiteral("服务")) {
        service()->exec("INSERT INTO fuwu (房号, 内容) VALUES (?, ?)", {room, content});
    }
    QStringList contents() {
        QStringList out;
        for (const auto& r : service()->query("SELECT 内容 FROM fuwu ORDER BY rowid").rows) out << r[0].toString();
        return out;
    }
    int listRow(Board& w, const QString& shownNo) {
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r)
            if (w.MSFlexGrid1->textMatrix(r, 2) == shownNo) return r;
        ADD_FAILURE() << "no row " << shownNo.toStdString();
        return -1;
    }
    QString typeOf(Board& w, const QString& shownNo) { return w.MSFlexGrid1->textMatrix(listRow(w, shownNo), 3); }
    // The board cell of table k of the list.
    std::pair<int, int> cellOf(Board& w, int k) { return {(k - 1) / w.BoardCols, (k - 1) % w.BoardCols + 1}; }
    Board& graphic() {
        Board& w = load();
        w.resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(9000));
        w.Layout();
        w.SmartNetXpButton导航_Click();
        EXPECT_TRUE(w.GraphicView);
        return w;
    }
    // The next pop-up menu: what the timer was while it showed, and the cancel chosen when asked.
    void onMenu(Board& w, bool cancel) {
        menus_ = 0;
        w.showPopup = [this, &w, cancel](QMenu* m, const QPoint&) {
            ++menus_;
            timerDuringMenu_ = w.Timer1->isEnabled();
            EXPECT_EQ(m->objectName(), "pop选项");
            EXPECT_EQ(m->title(), "选项");
            if (cancel) w.pop取消服务->trigger();
        };
    }
    void rightPress(ui::FlexGrid* g, int row, int col) {
        const QPoint at = g->visualRect(g->model()->index(row, col)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, g->viewport()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &press);
    }
    int menus_ = 0;
    bool timerDuringMenu_ = true;
    bool savedVod_ = false;
    std::function<void(QMenu*, const QPoint&)> savedPopup_;
};

}  // namespace

// fuwu is read in stored order; a cancel clears the first row of the room, whatever it holds.
TEST_F(ServiceCallTest, PendingCallsAndCancelByStoredOrder) {
    call("8");
    call("9", "");
    call("12");
    call("8");
    call("10", "其他");
    EXPECT_EQ(PendingServiceCalls(), (QStringList{"8", "12", "8"}));

    EXPECT_TRUE(CancelServiceCall("8"));
    EXPECT_EQ(contents(), (QStringList{"", "", "服务", "服务", "其他"}));
    EXPECT_EQ(PendingServiceCalls(), (QStringList{"12", "8"}));
    EXPECT_TRUE(CancelServiceCall("8"));  // the first row again: the second call stays
    EXPECT_EQ(contents(), (QStringList{"", "", "服务", "服务", "其他"}));
    EXPECT_TRUE(CancelServiceCall("10"));
    EXPECT_EQ(contents().last(), "");
    EXPECT_FALSE(CancelServiceCall("99"));
    EXPECT_FALSE(CancelServiceCall("8' OR '1'='1"));  // a value, never query text
    EXPECT_EQ(contents(), (QStringList{"", "", "服务", "服务", ""}));

    ASSERT_TRUE(QFile::remove(ServiceDbPath()));
    EXPECT_FALSE(PendingServiceCalls().has_value());
    EXPECT_THROW(CancelServiceCall("12"), db::Error);
    EXPECT_FALSE(QFile::exists(ServiceDbPath()));  // reading never creates the file
}

// A 服务.mdb of an older installation, without fuwu, gets the table when the shared files are brought up to date.
TEST_F(ServiceCallTest, AnOlderServiceFileGetsTheTable) {
    ASSERT_TRUE(QFile::remove(ServiceDbPath()));
    db::Connection::create(ServiceDbPath())->exec("CREATE TABLE 其他 (名称 TEXT)");
    EXPECT_FALSE(PendingServiceCalls().has_value());
    UpgradeSharedFiles(home());
    EXPECT_EQ(PendingServiceCalls(), QStringList{});
    EXPECT_TRUE(service()->hasTable("其他"));
    std::vector<QString> columns;
    for (const auto& c : service()->columns("fuwu")) columns.push_back(c.name);
    EXPECT_EQ(columns, (std::vector<QString>{"房号", "内容"}));
}

// Two calls in the list view: the type cells of both rooms end with "*", once however often the board ticks.
TEST_F(ServiceCallTest, ListViewMarksTheCallingRoomsOnce) {
    for (const char* no : {"10", "9"}) set(addTable(no), "类型", "大台");
    for (const char* no : {"12", "8"}) set(addTable(no), "类型", "包厢");
    call("8");
    call("9", "清洁");
    call("12");
    call("77");  // no table of the board
    Board& w = load();
    select(w, "9");
    const qint64 nine = TableId;
    addTable("099");  // by another workstation, listed above 9

    for (int tick = 0; tick < 2; ++tick) {
        w.Timer1->onTimer();
        EXPECT_EQ(listed(w), (QStringList{"099", "10", "12", "8", "9"}));
        EXPECT_EQ(typeOf(w, "8"), "包厢*");
        EXPECT_EQ(typeOf(w, "12"), "包厢*");
        EXPECT_EQ(typeOf(w, "9"), "大台");
        EXPECT_EQ(typeOf(w, "10"), "大台");
        EXPECT_EQ(w.MSFlexGrid1->row(), 5);  // the selection stays on its table
        EXPECT_EQ(TableId, nine);
        EXPECT_EQ(w.MSFlexGrid1->colAlignmentCode(6), 3);
    }
    EXPECT_EQ(ui::LastMessage(), "");
}

// Cancelling in the list view: on a marked row the mark and the room's first call go; on another row nothing.
TEST_F(ServiceCallTest, ListViewCancelFromThePopupMenu) {
    for (const char* no : {"12", "8", "9"}) addTable(no);
    call("12");
    call("9", "清洁");
    call("12");  // the same room twice: two marks
    Board& w = load();
    w.Timer1->onTimer();
    EXPECT_EQ(typeOf(w, "12"), "**");

    onMenu(w, true);
    w.MSFlexGrid1_MouseDown(Qt::RightButton, listRow(w, "9"), 2);  // no mark: nothing to cancel
    EXPECT_EQ(menus_, 1);
    EXPECT_EQ(w.MSFlexGrid1->row(), listRow(w, "9"));
    EXPECT_EQ(w.Text2->text(), "9");
    EXPECT_EQ(contents(), (QStringList{"服务", "清洁", "服务"}));

    rightPress(w.MSFlexGrid1, listRow(w, "12"), 3);  // as the mouse does it
    EXPECT_EQ(menus_, 2);
    EXPECT_FALSE(timerDuringMenu_);  // no tick rebuilds the list under the menu
    EXPECT_TRUE(w.Timer1->isEnabled());  // and it runs again afterwards
    EXPECT_EQ(w.Timer1->interval(), 5000);
    EXPECT_EQ(w.Text2->text(), "12");
    EXPECT_EQ(typeOf(w, "12"), "*");
    EXPECT_EQ(contents(), (QStringList{"", "清洁", "服务"}));
    w.Timer1->onTimer();  // the room's second row still calls
    EXPECT_EQ(typeOf(w, "12"), "*");

    // Another button, or the left one, shows no menu.
    w.MSFlexGrid1_MouseDown(Qt::LeftButton, listRow(w, "12"), 2);
    w.MSFlexGrid1_MouseDown(Qt::MiddleButton, listRow(w, "12"), 2);
    EXPECT_EQ(menus_, 2);
}

// A banquet's main table shows "8*" in the list, so its call is marked only on the graphic board, where the
// room's cell is coloured without moving the selection; the cancel repaints the cell in the table's state.
TEST_F(ServiceCallTest, GraphicBoardColoursAndCancels) {
    const qint64 eight = addTable("08", "满");
    set(eight, "宴席台面表", "09");
    addTable("09", "满");
    addTable("10");
    addTable("11");
    call("08");
    call("11");
    call("08");
    Board& w = load();
    w.Timer1->onTimer();
    EXPECT_EQ(typeOf(w, "08*"), "");  // not marked in the list
    EXPECT_EQ(typeOf(w, "11"), "*");

    graphic();
    w.SetMsflexGridNo(3);  // table 10
    const qint64 ten = TableId;
    const Colour called = *TableStateColor("服务");
    w.Timer1->onTimer();
    const auto [r8, c8] = cellOf(w, 1);
    const auto [r11, c11] = cellOf(w, 4);
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(r8, c8), called);
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(r11, c11), called);
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(cellOf(w, 3).first, cellOf(w, 3).second), *TableStateColor("空"));
    EXPECT_EQ(TableId, ten);
    EXPECT_EQ(w.Get_MSFlexGridNo(), 3);

    onMenu(w, true);
    w.MSFlexGrid3_MouseDown(Qt::RightButton, r8, c8);
    EXPECT_EQ(menus_, 1);
    EXPECT_FALSE(timerDuringMenu_);
    EXPECT_EQ(TableId, eight);
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(r8, c8), *TableStateColor("满"));
    EXPECT_EQ(contents(), (QStringList{"", "服务", "服务"}));
    w.Timer1->onTimer();  // the second row of 08 still calls
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(r8, c8), called);
    w.MSFlexGrid3_MouseDown(Qt::RightButton, r8, c8);  // the first row, already empty, is written again
    EXPECT_EQ(contents(), (QStringList{"", "服务", "服务"}));
    EXPECT_EQ(w.MSFlexGrid3->cellBackColor(r8, c8), *TableStateColor("满"));
    EXPECT_TRUE(w.Timer1->isEnabled());
}

// Tables added or removed elsewhere change the order: the tick draws the board again, so each cell selects
// the table it shows.
TEST_F(ServiceCallTest, TickRedrawsABoardWhoseTablesChanged) {
    addTable("01");
    const qint64 three = addTable("03");
    const qint64 four = addTable("04");
    Board& w = graphic();
    w.SetMsflexGridNo(2);
    w.Timer1->onTimer();  // nothing changed
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 2).section('\n', 0, 0), "03");

    const qint64 two = addTable("02");
    w.Timer1->onTimer();
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 2).section('\n', 0, 0), "02");
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 4).section('\n', 0, 0), "04");
    EXPECT_EQ(w.Get_MSFlexGridNo(), 3);  // the selected table stays selected
    EXPECT_EQ(TableId, three);
    w.MSFlexGrid3->setCol(2);
    EXPECT_EQ(TableId, two);
    w.MSFlexGrid3->setCol(4);
    EXPECT_EQ(TableId, four);

    cash()->exec("DELETE FROM 台面表 WHERE 编号 = ?", {four});
    w.Timer1->onTimer();
    EXPECT_EQ(w.MSFlexGrid3->textMatrix(0, 4), "");
    EXPECT_EQ(w.Get_MSFlexGridNo(), 3);  // past the last table: the last one
}

// Without 服务.mdb the tick still reads the list again and says nothing; an empty list marks nothing.
TEST_F(ServiceCallTest, TickWithoutTheServiceFileOrTables) {
    addTable("8");
    call("8");
    Board& w = load();
    ASSERT_TRUE(QFile::remove(ServiceDbPath()));
    addTable("9");
    w.Timer1->onTimer();
    EXPECT_EQ(listed(w), (QStringList{"8", "9"}));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 3), "");
    EXPECT_EQ(ui::LastMessage(), "");

    cash()->exec("DELETE FROM 台面表");
    w.Timer1->onTimer();
    EXPECT_EQ(w.TableCount, 0);
    EXPECT_EQ(ui::LastMessage(), "");
}

// Which switch turns what off: standalone no tick reads anything (the room fee still grows); without VodUser
// the list is read again but nothing is marked and the right button shows no menu.
TEST_F(ServiceCallTest, StandaloneAndNonVodTicks) {
    const qint64 eight = addTable("8", "满");
    set(eight, "房间单价", 60);
    set(eight, "开房日期", "2024-05-10");
    set(eight, "开房时间", "18:30:00");
    set(eight, "库编号", 7);
    addLine(7, 1, 40, true, 0);
    call("8");
    NetMode = false;
    Board& w = load();
    select(w, "8");
    EXPECT_EQ(w.Text4->text(), "90");
    addTable("9");
    addLine(7, 1, 60, true, 0);  // by another program
    w.clock = [] { return kNow.addSecs(3600); };
    w.Timer1->onTimer();
    EXPECT_EQ(listed(w), QStringList{"8"});
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 3), "");
    EXPECT_EQ(w.Text4->text(), "150");
    EXPECT_EQ(w.Text10->text(), "190");  // the room fee with the lines the board read, not the new one

    NetMode = true;
    VodUser = false;
    w.Timer1->onTimer();
    EXPECT_EQ(listed(w), (QStringList{"8", "9"}));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 3), "");
    onMenu(w, true);
    w.MSFlexGrid1_MouseDown(Qt::RightButton, 1, 2);
    EXPECT_EQ(menus_, 0);
    EXPECT_TRUE(w.Timer1->isEnabled());
    EXPECT_EQ(contents(), QStringList{"服务"});
}

// A window shown above the board keeps the focus through a tick; on the board itself the tick focuses the grid.
TEST_F(ServiceCallTest, TickLeavesTheFocusWithAWindowAbove) {
    addTable("8");
    Board& w = load();
    ASSERT_TRUE(ui::ShowActive(&w));
    w.SmartNetXpButton开机->setFocus();
    w.Timer1->onTimer();
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);

    QDialog above(&w);
    auto* field = new QLineEdit(&above);
    ASSERT_TRUE(ui::ShowActive(&above));
    field->setFocus();
    w.Timer1->onTimer();
    EXPECT_EQ(QApplication::activeWindow(), &above);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

namespace {

// What the cashier sees on the board: every cell of its shown grids with its colour and mark, the
// figures, the buttons and the selected table.
QStringList boardLooks(Board& w) {
    QStringList out;
    for (ui::FlexGrid* g : {w.MSFlexGrid1, w.MSFlexGrid2, w.MSFlexGrid5, w.MSFlexGrid3}) {
        if (g->isHidden()) continue;
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c)
                out << QStringLiteral("%1(%2,%3) %4 %5 %6")
                           .arg(g->objectName())
                           .arg(r)
                           .arg(c)
                           .arg(g->textMatrix(r, c))
                           .arg(g->cellBackColorSet(r, c) ? qint64(g->cellBackColor(r, c)) : -1)
                           .arg(g->cellPicture(r, c).cacheKey());
    }
    for (QLineEdit* t : {w.Text2, w.Text15, w.Text10, w.Text4, w.Text8, w.Text6, w.Text9})
        out << t->objectName() + " " + t->text();
    for (ui::XpButton* b : w.Frame3->findChildren<ui::XpButton*>())
        out << QStringLiteral("%1 %2 %3").arg(b->objectName(), b->text()).arg(b->isEnabled());
    out << QStringLiteral("selected %1 %2").arg(TableId).arg(SessionId);
    return out;
}

}  // namespace

// Between two ticks another workstation opens a table, confirms a line of the selected one and settles a
// closed bill, and the rooms call and end a call: after the tick the board looks as one opened afresh.
TEST_F(ServiceCallTest, AfterATickTheBoardLooksAsOneOpenedAfresh) {
    const qint64 one = addTable("01");
    const qint64 two = addTable("02", "满");
    set(two, "库编号", 21);
    addLine(21, 2, 30, true, 0);
    const qint64 unconfirmed = addLine(21, 1, 40, false, 1);
    const qint64 three = addTable("03", "结帐");
    db::Connection::open(LibDbPath())->exec("INSERT INTO libtab (编号, 台号, 部门) VALUES (31, '03', '大厅')");
    set(three, "库编号", 31);
    addLine(31, 1, 100, true, 0);
    addBanquet("04", "05", 41);
    addTable("06");
    call("06");

    for (const bool graphicView : {false, true}) {
        SCOPED_TRACE(graphicView ? "graphic board" : "list");
        const auto open = [&]() -> Board& {
            Board& w = graphicView ? graphic() : load();
            if (graphicView) w.SetMsflexGridNo(2);
            else select(w, "02");
            w.Timer1->onTimer();
            return w;
        };
        Board& w = open();
        if (!graphicView) {
            ASSERT_EQ(typeOf(w, "06"), "*");
        }
        ASSERT_TRUE(OpenTable(one, "大厅").opened);
        ToggleLineConfirmed(unconfirmed, false);
        const BillToSettle bill{three, 31, "大厅", 100, 100, 0, false, 0};
        ASSERT_EQ(TakePayment(bill, {"现金", 100, "王", "2024-05-10", kNow}).result, PaymentResult::Settled);
        call("02");
        CancelServiceCall("06");
        w.Timer1->onTimer();
        const QStringList ticked = boardLooks(w);
        EXPECT_TRUE(ticked.contains(w.Text10->objectName() + " 100"));  // the confirmed line counts

        w.MSFlexGrid1->bind({}, {});  // nothing kept from before
        EXPECT_EQ(boardLooks(open()), ticked);

        // Back as before for the other view.
        ResetTableRow(one);
        ToggleLineConfirmed(unconfirmed, true);
        service()->exec("DELETE FROM fuwu");
        call("06");
        cash()->exec("UPDATE 台面表 SET 状态='结帐', 库编号=31 WHERE 编号=?", {three});
        menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号) VALUES ('菜', 1, 100, 1, 31)");
        db::Connection::open(LibDbPath())->exec("DELETE FROM 帐单表");
    }
}


namespace {

const bool registered = [] {
    // args: go file, data root, SQL, file ("cash", "menu" or "service"): another workstation's one change.
    RegisterWorker("board-elsewhere", [](const QStringList& args) {
        DataRoot = args.value(1);
        WaitForGo(args.value(0));
        return RunWorkerSteps([&] {
            const QString file = args.value(3);
            const QString path = file == "cash" ? CashDbPath() : file == "menu" ? MenuDbPath() : ServiceDbPath();
            db::Connection::open(path)->exec(args.value(2));
        });
    });
    return true;
}();

}  // namespace

// The tick reads a file again only when it changed, and of 台面表 only the tables marked since: each change
// another workstation (another process) makes, and each one this workstation makes through its services,
// shows at the next tick exactly as on a board opened afresh; a tick after none, or after a change of
// another department's table, leaves the board as it was. A change whose unit of work fails moves no mark,
// so the change made next, whoever makes it, still shows.
TEST_F(ServiceCallTest, EveryChangeShowsAtTheNextTickWhoeverMadeIt) {
    const auto lib = [] { return db::Connection::open(LibDbPath()); };
    for (const bool graphicView : {false, true}) {
        SCOPED_TRACE(graphicView ? "graphic board" : "list");
        cash()->exec("DELETE FROM 台面表");
        menu()->exec("DELETE FROM 已点菜单表");
        service()->exec("DELETE FROM fuwu");
        lib()->exec("DELETE FROM libtab");
        addTable("01");
        const qint64 two = addTable("02", "满");
        set(two, "库编号", 21);
        addLine(21, 2, 30, true, 0);
        const qint64 three = addTable("03");
        const qint64 four = addTable("04", "满");
        set(four, "库编号", 41);
        addLine(41, 1, 15, true, 0);
        const qint64 five = addTable("05");
        addTable("91", "空", "一楼", "包房");
        for (const int session : {21, 41})
            lib()->exec("INSERT INTO libtab (编号, 台号, 部门) VALUES (?, ?, '大厅')", {session, session == 21 ? "02" : "04"});

        const auto open = [&]() -> Board& {
            Board& w = graphicView ? graphic() : load();
            if (graphicView) w.SetMsflexGridNo(2);
            else select(w, "02");
            w.Timer1->onTimer();
            return w;
        };
        Board& w = open();
        const auto elsewhere = [&](const QString& sql, const char* file) {
            const QString go = home() + "/go";
            QFile::remove(go);
            RunWorkersTogether(go, {{"board-elsewhere", go, home(), sql, file}});
        };
        const auto failing = [](const std::function<void()>& change) {
            db::SetWriteHook([](int written) {
                if (written == 1) throw std::runtime_error("disk gone");
            });
            EXPECT_THROW(change(), std::runtime_error);
            db::SetWriteHook({});
        };
        const struct Step {
            const char* what;
            bool shows;
            std::function<void()> change;
        } steps[] = {
            {"nothing", false, [] {}},
            {"a table opened elsewhere", true,
             [&] { elsewhere("UPDATE 台面表 SET 状态='满', 客户='张' WHERE 台号='03'", "cash"); }},
            {"a line ordered elsewhere", true,
             [&] { elsewhere("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号) VALUES ('汤', 1, 25, 1, 21)", "menu"); }},
            {"a room calling", true, [&] { elsewhere("INSERT INTO fuwu (房号, 内容) VALUES ('01', '服务')", "service"); }},
            {"the call ended", true, [&] { elsewhere("UPDATE fuwu SET 内容=''", "service"); }},
            {"a table freed here", true, [&] { ASSERT_TRUE(ResetTableRow(three)); }},
            {"a table opened here", true, [&] { ASSERT_TRUE(OpenTable(three, "大厅").opened); }},
            {"a bill closed here", true, [&] { ASSERT_EQ(CloseTableBill(two, 21, 100, kNow), CloseResult::Done); }},
            {"the bill reopened here", true, [&] { ASSERT_EQ(ReopenTableBill(two, 21), CloseResult::Done); }},
            {"a table moved here", true, [&] { ASSERT_EQ(TransferTable(two, 21, five).result, TransferResult::Done); }},
            {"a table merged here", true, [&] { ASSERT_TRUE(MergeBanquetTables({five, "05", 21}, "大厅", "04").done); }},
            {"a state changed elsewhere", true, [&] { elsewhere("UPDATE 台面表 SET 状态='坏' WHERE 台号='01'", "cash"); }},
            {"another department's table changed elsewhere", false,
             [&] { elsewhere("UPDATE 台面表 SET 状态='满' WHERE 台号='91'", "cash"); }},
            {"a table added by the venue editor elsewhere", true,
             [&] { elsewhere("INSERT INTO 台面表 (台号, 部门, 楼面名称, 状态) VALUES ('07', '大厅', '一楼', '空')", "cash"); }},
            {"a table renumbered elsewhere", true, [&] { elsewhere("UPDATE 台面表 SET 台号='06' WHERE 台号='03'", "cash"); }},
            {"a table deleted by the venue editor elsewhere", true,
             [&] { elsewhere("DELETE FROM 台面表 WHERE 台号='07'", "cash"); }},
            {"an opening failing here", false, [&] { failing([&] { OpenTable(two, "大厅"); }); }},
            {"a move failing here", false, [&] { failing([&] { TransferTable(five, 21, two); }); }},
            {"then the table opened elsewhere", true,
             [&] { elsewhere("UPDATE 台面表 SET 状态='满', 客户='李' WHERE 台号='02'", "cash"); }},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            const QStringList before = boardLooks(w);
            s.change();
            w.Timer1->onTimer();
            const QStringList ticked = boardLooks(w);
            if (s.shows) EXPECT_NE(ticked, before);
            else EXPECT_EQ(ticked, before);
            w.MSFlexGrid1->bind({}, {});  // nothing kept from before
            EXPECT_EQ(boardLooks(open()), ticked);
        }
    }
}
