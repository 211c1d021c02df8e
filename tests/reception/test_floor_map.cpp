/*
 * Drives the floor map and checks what it draws, which buttons it enables and what it writes to
 * the reservation and table rows. A test inserts tables and reservations, opens the map, and then
 * sets a day and redraws, since what is drawn depends on the day. Clicking a table selects it, and
 * 预订 and 编辑 then act on that selection. The windows the map opens are replaced by registered
 * callbacks, which share ReservationId and DataChanged with it as globals. Drawing the map also
 * marks the business date's reserved tables in the database, so some tests check the stored state
 * beside the colour.
 */
#include "MapFixture.h"

#include "common/Formats.h"
#include "common/dialogs/Frm日期设置.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/Colours.h"

namespace {

using namespace map_test;
using Map = Frm咨客导航;

// One reservation row for book(). The tests fill it with designated initialisers, which must
// follow the order of declaration, so a field moved here breaks those calls. The list holds the
// other tables of a banquet, separated by commas.
struct Booking {
    QString table, day, customer, salesman = "李", time = "18:30:00", list{};
    QString dept = "大厅";
    int mainId = 0;
    double deposit = 0;
};

class FloorMapTest : public MapTest {
protected:
    QString today() { return BusinessDate(); }
    // Goes through QDate, so month and year ends carry over correctly.
    QString later(int days) { return QDate::fromString(today(), "yyyy-MM-dd").addDays(days).toString("yyyy-MM-dd"); }
    // Writes the reservation alone and leaves the table's 状态 as it is. A table that later reads 预
    // was therefore marked by the map and not by the test's setup.
    qint64 book(const Booking& b) {
        auto c = cash();
        c->exec("INSERT INTO 预订表 (预订日期, 预订时间, 客户名称, 业务员, 部门, 台号, 宴席台面表, 主台面编号, 订金, "
                "登记日期, 登记时间) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                {b.day, b.time, b.customer, b.salesman, b.dept, b.table, b.list, b.mainId, b.deposit, today(),
                 "10:00:00"});
        // The id is asked of the same connection that ran the insert, because a last insert id
        // belongs to its connection.
        return c->lastInsertId();
    }
    Map& open() {
        Map& w = Map::Instance();
        // A fixed clock makes the time written into a new reservation predictable. Its date does
        // not become the chosen day, which starts at the current date.
        w.clock = [] { return QDateTime::fromString("2024-05-10T09:15:30", Qt::ISODate); };
        w.Form_Load();
        return w;
    }
    // Shows the day: the date button's caption, then the redraw the date pick runs.
    void showDay(Map& w, const QString& day) {
        w.Cmd日期->setText(day);
        w.DrawNomal();
    }
    int indexOf(Map& w, const QString& no) {
        for (int i = 0; i < int(w.tables().size()); ++i)
            if (w.tables()[i].tableNo == no) return i;
        // ADD_FAILURE marks the test failed but lets it go on, so index 0 is returned to keep the
        // caller within the buttons.
        ADD_FAILURE() << "no table " << no.toStdString();
        return 0;
    }
    // The caption has number, type and then the reservation's text. Without a third line, section
    // gives an empty string, which is how the tests recognise a table with no reservation.
    QString third(Map& w, const QString& no) { return w.Cmd台面[indexOf(w, no)]->text().section('\n', 2); }
    Colour colour(Map& w, const QString& no) {
        return ui::FromQColor(w.Cmd台面[indexOf(w, no)]->palette().color(QPalette::Button));
    }
    QString state(const QString& no, const QString& dept = "大厅") {
        // The department is part of the lookup because two departments can have a table of the
        // same number.
        return cash()->scalar("SELECT 状态 FROM 台面表 WHERE 台号=? AND 部门=?", {no, dept}).toString();
    }
};

TEST_F(FloorMapTest, TablesDrawAtTheirPlacesWithStateColoursAndTheRetailRowKeepsItsIndex) {
    addPlaced("1", QRect(500, 500, 900, 600), "大厅", "满");
    addPlaced("2", QRect(1500, 500, 900, 600), "大厅", "结帐");
    addPlaced("3", QRect(2500, 500, 900, 600), "大厅", "坏");
    addPlaced("4", QRect(3500, 500, 900, 600), "大厅", "");
    addPlaced("5", QRect(4500, 500, 900, 600), "大厅", "空");
    addPlaced("零售", QRect(0, 0, 900, 600));
    // This table proves that the hidden retail row still uses up index 5: the next one is drawn at
    // index 6 and does not slide down.
    addPlaced("龙", QRect(5500, 500, 900, 600));  // after 零售 in 台号 order
    addPlaced("6", QRect(5500, 500, 900, 600), "包房", "满");
    Map& w = open();
    showDay(w, today());

    EXPECT_EQ(w.windowTitle(), "咨客导航");
    // Seven of the eight rows count. The retail row is included although it is hidden, and the 包房
    // table is not.
    EXPECT_EQ(w.TableCount, 7);
    EXPECT_EQ(w.Cmd台面[0]->text(), "1\n散台");
    EXPECT_EQ(w.Cmd台面[0]->placeTwips(), QRect(500, 500, 900, 600));
    EXPECT_EQ(colour(w, "1"), 0xFFC0C0u);
    EXPECT_EQ(colour(w, "2"), 0xC0FFFFu);
    EXPECT_EQ(colour(w, "3"), 0xFFC0FFu);
    EXPECT_EQ(colour(w, "4"), 0u);  // a state without a colour
    EXPECT_EQ(colour(w, "5"), 0xFFFFFFu);
    EXPECT_TRUE(w.Cmd台面[5]->isHidden());  // 零售
    EXPECT_EQ(w.Cmd台面[6]->text(), "龙\n散台");
    EXPECT_FALSE(w.Cmd台面[6]->isHidden());
    for (int i = 7; i < kMapTables; ++i) EXPECT_TRUE(w.Cmd台面[i]->isHidden()) << i;
    EXPECT_EQ(w.SmartNetXpButton辅助[1]->placeTwips(), QRect(9240, 1560, 825, 675));

    // Another day: every table free unless that day's reservation marks it.
    showDay(w, later(1));
    // The stored states describe the business date, so on the next day a table that is 满 or 坏 now
    // is drawn as free.
    for (const char* no : {"1", "2", "3", "4", "5"}) EXPECT_EQ(colour(w, no), 0xFFFFFFu) << no;

    // The legend and the status bar as opened.
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(0, 2), "结帐");
    // The same colour that the reservation tests expect on a reserved table.
    EXPECT_EQ(w.MSFlexGrid2->cellBackColor(0, 4), 0xC0FFC0u);
    EXPECT_EQ(w.statusBar()->panelText(1), "部门");
    EXPECT_EQ(w.statusBar()->panelText(2), "大厅");
    EXPECT_EQ(w.statusBar()->panelText(3), "当前台房号");
}

TEST_F(FloorMapTest, ReservationsOverlayTheirTablesByTheCaptionOption) {
    for (const char* no : {"7", "8", "9", "10", "11", "12"}) addPlaced(no, QRect(0, 0, 900, 600));
    // A second table 9 in the other department, to show that a hall banquet listing 9 neither
    // draws nor marks this one.
    addPlaced("9", QRect(0, 0, 900, 600), "包房");
    // The main table 8 gets its customer with a star, and the listed tables 9 and 10 get the same
    // customer with a caret.
    book({.table = "8", .day = today(), .customer = "张三", .list = "9,10"});
    book({.table = "11", .day = today(), .customer = "王五", .salesman = "赵", .time = "09:05:00", .mainId = 3});
    book({.table = "12", .day = later(1), .customer = "明天"});
    book({.table = "7", .day = today(), .customer = "别部", .list = "12", .dept = "包房"});  // names 大厅's 12: not its own
    // A reserved table that is already 满: the map colours it as reserved, but the marking pass
    // must not overwrite the state.
    cash()->exec("UPDATE 台面表 SET 状态='满' WHERE 台号='11'");
    Map& w = open();
    showDay(w, today());

    EXPECT_EQ(third(w, "8"), "张三*");
    EXPECT_EQ(third(w, "9"), "张三^");
    EXPECT_EQ(third(w, "10"), "张三^");
    EXPECT_EQ(third(w, "11"), "王五^");  // 主台面编号 above 0
    EXPECT_EQ(third(w, "12"), "");
    EXPECT_EQ(w.Cmd台面[indexOf(w, "12")]->text(), "12\n散台");
    EXPECT_EQ(w.Cmd台面[indexOf(w, "7")]->text(), "7\n散台");
    for (const char* no : {"8", "9", "10", "11"}) EXPECT_EQ(colour(w, no), 0xC0FFC0u) << no;  // 11 is 满
    EXPECT_EQ(colour(w, "12"), 0xFFFFFFu);

    // setChecked emits no clicked signal, so the handler is called directly to redraw the
    // captions.
    w.Opt业务员->setChecked(true);
    w.Opt_Click();
    EXPECT_EQ(third(w, "8"), "李");
    EXPECT_EQ(third(w, "9"), "张三^");  // a banquet's other table whatever the option
    EXPECT_EQ(third(w, "11"), "赵");
    w.Opt时间->setChecked(true);
    w.Opt_Click();
    // The stored 18:30:00 is cut to hours and minutes.
    EXPECT_EQ(third(w, "8"), "18:30");
    EXPECT_EQ(third(w, "11"), "09:05");

    showDay(w, later(1));
    // The caption option stays at time across the change of day, so table 12 shows its hour and
    // not its customer.
    EXPECT_EQ(third(w, "12"), "18:30");
    EXPECT_EQ(third(w, "8"), "");
    EXPECT_EQ(colour(w, "8"), 0xFFFFFFu);
    // The marking pass still marks the business date's reservations.
    EXPECT_EQ(state("8"), "预");
    EXPECT_EQ(state("9"), "预");
    EXPECT_EQ(state("11"), "满");
    // Table 12 is reserved for the next day only. Having just looked at that day must not mark it,
    // since the state belongs to the business date.
    EXPECT_EQ(state("12"), "空");
    EXPECT_EQ(state("9", "包房"), "空");
}

TEST_F(FloorMapTest, AClickShowsTheBanquetLinksAndWhichActionsTheTableAllows) {
    for (const char* no : {"1", "8", "9", "10"}) addPlaced(no, QRect(0, 0, 900, 600));
    addPlaced("5", QRect(0, 0, 900, 600), "大厅", "满");
    const qint64 banquet = book({.table = "8", .day = today(), .customer = "张三", .list = "9,10"});
    Map& w = open();
    showDay(w, today());
    // The table's expected buttons and the text of panel 5. A free table can be reserved, a main
    // table edited, and a banquet's other table or a full one allows neither.
    struct Case {
        const char* table;
        bool reserve, edit;
        const char* panel5;
    } cases[] = {
        {"1", true, false, ""},
        {"8", false, true, "当前8是主台面,其副台面是:9,10"},
        {"9", false, false, "当前9是副台面,其主台面是:8"},
        {"5", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        w.Cmd台面_Click(indexOf(w, c.table));
        EXPECT_EQ(w.statusBar()->panelText(4), c.table);
        EXPECT_EQ(w.SmartNetXpButton预订->isEnabled(), c.reserve);
        EXPECT_EQ(w.SmartNetXpButton编辑->isEnabled(), c.edit);
        EXPECT_EQ(w.statusBar()->panelText(5), c.panel5);
    }
    w.Cmd台面_Click(indexOf(w, "8"));
    // The click itself leaves the reservation's number in the shared variable, before any button
    // is pressed.
    EXPECT_EQ(ReservationId, banquet);

    // An index without a table changes nothing but the selection.
    w.Cmd台面_Click(50);
    EXPECT_EQ(w.CurIndex, 50);
    // The panel still names table 8 from the click before, while CurIndex has moved on to 50. The
    // buttons go by CurIndex and so do nothing.
    EXPECT_EQ(w.statusBar()->panelText(4), "8");
    w.SmartNetXpButton预订_Click();
    w.SmartNetXpButton编辑_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(FloorMapTest, OnALaterDayATableIsJudgedByItsOwnDepartmentsReservationOfThatDay) {
    addPlaced("8", QRect(0, 0, 900, 600));
    addPlaced("9", QRect(0, 0, 900, 600));
    addPlaced("8", QRect(0, 0, 900, 600), "包房");
    // None of these three may count for the hall's table 8 on the shown day: the first is another
    // department's, the second is for another day, and the third is another department's banquet
    // that lists an 8.
    book({.table = "8", .day = later(1), .customer = "别部", .dept = "包房"});
    book({.table = "8", .day = later(2), .customer = "后天"});
    book({.table = "9", .day = later(1), .customer = "明天", .list = "8", .dept = "包房"});
    Map& w = open();
    showDay(w, later(1));
    w.Cmd台面_Click(indexOf(w, "8"));
    EXPECT_TRUE(w.SmartNetXpButton预订->isEnabled());
    EXPECT_FALSE(w.SmartNetXpButton编辑->isEnabled());
    EXPECT_EQ(w.statusBar()->panelText(5), "");

    // The same banquet again, now in the hall itself. This one turns 8 into a secondary table and
    // 9 into its main table.
    book({.table = "9", .day = later(1), .customer = "自家", .list = "8"});
    showDay(w, later(1));
    w.Cmd台面_Click(indexOf(w, "8"));
    EXPECT_FALSE(w.SmartNetXpButton预订->isEnabled());
    EXPECT_FALSE(w.SmartNetXpButton编辑->isEnabled());
    EXPECT_EQ(w.statusBar()->panelText(5), "当前8是副台面,其主台面是:9");
    w.Cmd台面_Click(indexOf(w, "9"));
    EXPECT_FALSE(w.SmartNetXpButton预订->isEnabled());
    EXPECT_TRUE(w.SmartNetXpButton编辑->isEnabled());
    EXPECT_EQ(w.statusBar()->panelText(5), "当前9是主台面,其副台面是:8");
}

TEST_F(FloorMapTest, ReservingAFreeTableAsksWritesTheRowOpensTheEditorAndMarksTheTable) {
    addPlaced("1", QRect(0, 0, 900, 600));
    const qint64 eight = addPlaced("8", QRect(0, 0, 900, 600));
    std::vector<std::int32_t> edited;
    // Takes the editor's place. The map hands over the reservation through ReservationId and
    // learns from DataChanged whether it was saved.
    RegisterWindow("Frm咨客预订编辑", [&] {
        edited.push_back(ReservationId);
        // The editor saves a deposit and a salesman.
        cash()->exec("UPDATE 预订表 SET 订金=120, 业务员='钱' WHERE 编号=?", {ReservationId});
        DataChanged = true;
    });
    Map& w = open();
    showDay(w, today());
    w.Cmd台面_Click(indexOf(w, "8"));

    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton预订_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确认8台为预订?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "确认");
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Question);
    // Refusing must leave no row behind and must not open the editor.
    EXPECT_EQ(cash()->scalar("SELECT count(*) FROM 预订表").toInt(), 0);
    EXPECT_TRUE(edited.empty());

    // The row is inserted before the editor opens, which is why the callback can update it by its
    // number.
    w.SmartNetXpButton预订_Click();  // the default answer: Yes
    ASSERT_EQ(edited.size(), 1u);
    const db::Rows r = cash()->query("SELECT 编号, 部门, 台号, 预订日期, 预订时间, 登记时间, 到达 FROM 预订表");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toInt(), edited[0]);
    EXPECT_EQ(r.rows[0][1].toString(), "大厅");
    EXPECT_EQ(r.rows[0][2].toString(), "8");
    EXPECT_EQ(r.rows[0][3].toString(), today());
    // The time comes from the fixed clock, while the date is the shown day.
    EXPECT_EQ(r.rows[0][4].toString(), "09:15:30");
    EXPECT_EQ(r.rows[0][6].toInt(), 0);
    const db::Rows t = cash()->query("SELECT 状态, 预付金额, 业务员 FROM 台面表 WHERE 编号=?", {eight});
    EXPECT_EQ(t.rows[0][0].toString(), "预");
    // The deposit and the salesman were set inside the editor, so the map must read the
    // reservation again afterwards before it copies them to the table.
    EXPECT_EQ(t.rows[0][1].toDouble(), 120);
    EXPECT_EQ(t.rows[0][2].toString(), "钱");
    EXPECT_EQ(colour(w, "8"), 0xC0FFC0u);
    EXPECT_FALSE(w.SmartNetXpButton预订->isEnabled());  // the click ran again
    EXPECT_TRUE(w.SmartNetXpButton编辑->isEnabled());
}

TEST_F(FloorMapTest, ReservingOnALaterDayLeavesTheTableUnmarked) {
    addPlaced("1", QRect(0, 0, 900, 600));
    addPlaced("8", QRect(0, 0, 900, 600));
    // The other department's reservation of table 8 on that day must not block this one. It is
    // also why the query below selects by department.
    book({.table = "8", .day = later(1), .customer = "别部", .dept = "包房"});
    int editors = 0;
    RegisterWindow("Frm咨客预订编辑", [&] { ++editors; });  // closed without saving
    Map& w = open();
    showDay(w, later(1));
    w.Cmd台面_Click(indexOf(w, "8"));
    ASSERT_TRUE(w.SmartNetXpButton预订->isEnabled());
    w.SmartNetXpButton预订_Click();
    EXPECT_EQ(editors, 1);
    // The row stays although the editor was closed without saving, and it carries the shown day
    // rather than today.
    EXPECT_EQ(cash()->scalar("SELECT 预订日期 FROM 预订表 WHERE 部门='大厅'").toString(), later(1));
    // The stored state speaks for the business date, so a reservation for tomorrow leaves it free
    // even though the map colours the table as reserved.
    EXPECT_EQ(state("8"), "空");
    EXPECT_EQ(colour(w, "8"), 0xC0FFC0u);  // that day's reservation now shows
    EXPECT_FALSE(w.SmartNetXpButton预订->isEnabled());
}

TEST_F(FloorMapTest, EditOpensTheShownDaysReservationAndRedrawsOnlyWhenItWasSaved) {
    addPlaced("1", QRect(0, 0, 900, 600));
    addPlaced("8", QRect(0, 0, 900, 600));
    const qint64 id = book({.table = "8", .day = later(3), .customer = "旧名"});
    // The same number and day in another department, so opening the wrong reservation would show
    // in the recorded ids.
    book({.table = "8", .day = later(3), .customer = "别部", .dept = "包房"});
    bool save = false;
    std::vector<std::int32_t> edited;
    RegisterWindow("Frm咨客预订编辑", [&] {
        edited.push_back(ReservationId);
        // The save flag lets one callback play both endings, closed without saving and saved.
        if (save) cash()->exec("UPDATE 预订表 SET 客户名称='新名' WHERE 编号=?", {ReservationId});
        DataChanged = save;
    });
    int queries = 0;
    RegisterWindow("Frm咨客预订查询", [&] {
        ++queries;
        cash()->exec("UPDATE 预订表 SET 客户名称='查询后' WHERE 编号=?", {id});
    });
    Map& w = open();
    showDay(w, later(3));
    w.Cmd台面_Click(indexOf(w, "8"));
    ASSERT_TRUE(w.SmartNetXpButton编辑->isEnabled());

    // Changes the row behind the map's back. Whether the caption still says 旧名 then tells if the
    // map was redrawn.
    cash()->exec("UPDATE 预订表 SET 客户名称='改过' WHERE 编号=?", {id});  // meanwhile, elsewhere
    w.SmartNetXpButton编辑_Click();
    // A single entry: the editor was opened once, with the hall's reservation.
    EXPECT_EQ(edited, std::vector<std::int32_t>{std::int32_t(id)});
    EXPECT_EQ(third(w, "8"), "旧名");  // closed without saving: no redraw

    save = true;
    w.SmartNetXpButton编辑_Click();
    EXPECT_EQ(third(w, "8"), "新名");

    w.SmartNetXpButton预订查询_Click();
    EXPECT_EQ(queries, 1);
    // The map is drawn again after the query window closes, so a reservation changed from there
    // shows at once.
    EXPECT_EQ(third(w, "8"), "查询后");
}

TEST_F(FloorMapTest, AFailedMarkingPassIsToldAndTheMapStillDraws) {
    ExpectDbErrors();
    addPlaced("1", QRect(0, 0, 900, 600));
    addPlaced("8", QRect(700, 0, 900, 600));
    Map& w = open();
    // Booked after the map has opened. Otherwise loading could already have marked the table, and
    // the pass under test would have had nothing left to write.
    book({.table = "8", .day = today(), .customer = "张三"});
    ui::ClearShownMessages();
    // Throws at each write, so the marking pass cannot store anything, while the reads needed for
    // drawing still work.
    db::SetWriteHook([](int) { throw std::runtime_error("table locked"); });
    showDay(w, today());
    db::SetWriteHook({});
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_TRUE(ui::LastMessage().contains("table locked")) << ui::LastMessage().toStdString();
    // The table is not marked in the database, yet the map shows the reservation, because the
    // overlay is drawn from the reservation rows and not from the state.
    EXPECT_EQ(state("8"), "空");
    EXPECT_EQ(third(w, "8"), "张三");
    EXPECT_EQ(colour(w, "8"), 0xC0FFC0u);
    EXPECT_EQ(w.Cmd台面[1]->placeTwips(), QRect(700, 0, 900, 600));
}

TEST_F(FloorMapTest, TheDateButtonPicksADaySwitchingChangesDepartmentAndAResizeSelectsTheSecondTable) {
    addPlaced("1", QRect(0, 0, 900, 600));
    addPlaced("2", QRect(1000, 0, 900, 600));
    addPlaced("3", QRect(0, 0, 900, 600), "包房");
    book({.table = "2", .day = later(5), .customer = "五天后"});
    Map& w = open();
    // The map opens on the calendar's date, whatever the injected clock says.
    EXPECT_EQ(w.chosenDate(), QDate::currentDate().toString("yyyy-MM-dd"));
    // The driver is registered before the click, since the date dialog blocks until it is closed.
    // Picking a day in the calendar ends it.
    ui::OnModal("Frm日期设置", [&](QDialog* d) {
        static_cast<Frm日期设置&>(*d).Calendar1_Click(QDate::fromString(later(5), "yyyy-MM-dd"));
    });
    w.Cmd日期_Click();
    EXPECT_EQ(w.chosenDate(), later(5));
    EXPECT_EQ(third(w, "2"), "五天后");

    w.show();
    w.resize(w.width() + 40, w.height());
    // The selection is made while the resize is handled, so the events must run before it is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(w.CurIndex, 1);
    EXPECT_EQ(w.statusBar()->panelText(4), "2");

    w.DBCombo1->setText("包房");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(WorkDept, "包房");
    // The map now has one table, and the second button, which was in use in the hall, has to be
    // hidden again.
    EXPECT_EQ(w.TableCount, 1);
    EXPECT_EQ(w.Cmd台面[0]->text(), "3\n散台");
    EXPECT_TRUE(w.Cmd台面[1]->isHidden());
    EXPECT_EQ(w.statusBar()->panelText(2), "大厅");
    // The selection survives the switch and now names no table.
    EXPECT_EQ(w.CurIndex, 1);
    // Index 1 no longer has a table, so the button must do nothing and ask nothing.
    w.SmartNetXpButton预订_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
}

}  // namespace
