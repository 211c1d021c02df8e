/*
 * Drives the floor layout editor on database files and checks the places on screen against the
 * stored rows. Each test adds its tables first and then loads the window, because loading is what
 * reads the places. A drag changes the screen alone until 返回 stores it, while the confirmed reset
 * writes at once. Table places lie in 台面表 of the cash database and landmark places in 导航辅助表 of the
 * local one, so the failure test compares both. The mouse works in pixels and the places are in
 * twips, so expected drags go through the conversion functions.
 */
#include "MapFixture.h"

#include "common/DbFiles.h"
#include "platform/db/Schema.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/Help.h"

#include <QMouseEvent>

namespace {

using namespace map_test;
using Editor = Frm咨客位置编辑;
using Dialog = Frm咨客导航编辑;

class LayoutTest : public MapTest {
protected:
    // The window is one shared instance that outlives a test, so Form_Load is called by hand here
    // to fill it from the rows the current test has added. Rows added after this call are not on
    // screen.
    Editor& open() {
        Editor& w = Editor::Instance();
        w.Form_Load();
        return w;
    }
    // The mouse moving over a button with `held` pressed, the pointer at (x, y) pixels within it.
    static void move(QWidget* b, Qt::MouseButtons held, QPoint px) {
        // A move event carries no causing button, hence NoButton, and the pressed ones go in the
        // held set. The pointer may lie outside the button, as with a negative x when dragging to
        // the left.
        QMouseEvent e(QEvent::MouseMove, QPointF(px), b->mapToGlobal(QPointF(px)), Qt::NoButton, held,
                      Qt::NoModifier);
        // sendEvent runs the handlers before it returns, so a test can check the new place on the
        // next line.
        QApplication::sendEvent(b, &e);
    }
};

// The rows are added out of order so that the expected order can only come from sorting. Table 5
// belongs to 包房 and must not take a slot.
TEST_F(LayoutTest, TablesShowAtTheirPlacesInTableNumberOrderTheRetailRowHiddenInItsPlace) {
    addPlaced("2", QRect(3000, 400, 900, 700));
    addPlaced("10", QRect(1500, 300, 1000, 600));
    addPlaced("零售", QRect(100, 100, 500, 500));
    addPlaced("1", QRect(600, 2000, 800, 800));
    addTable("5", "空", "一楼", "包房");
    const qint64 fresh = addTable("3");  // as the table editor adds it: 0, 0, 800 × 800
    Editor& w = open();

    // 台号 sorts as text, which puts 10 before 2. Table 3 comes from addTable, which sets no 类型
    // here, so its second caption line is empty.
    const QStringList captions = {"1\n散台", "10\n散台", "2\n散台", "3\n", "零售\n散台"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.Cmd台面[i]->text(), captions[i]) << i;
    EXPECT_EQ(w.Cmd台面[0]->placeTwips(), QRect(600, 2000, 800, 800));
    EXPECT_EQ(w.Cmd台面[1]->placeTwips(), QRect(1500, 300, 1000, 600));
    EXPECT_EQ(w.Cmd台面[3]->placeTwips(), placeOf(fresh));
    EXPECT_EQ(placeOf(fresh), QRect(0, 0, 800, 800));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.Cmd台面[i]->isHidden()) << i;
    // The retail row has the slot its number sorts to, with caption and place, but its button is
    // hidden.
    EXPECT_TRUE(w.Cmd台面[4]->isHidden());  // 零售
    for (int i = 5; i < kMapTables; ++i) EXPECT_TRUE(w.Cmd台面[i]->isHidden()) << i;

    // The landmarks at the shipped rows of local.mdb, at their design sizes.
    EXPECT_EQ(w.SmartNetXpButton辅助[0]->placeTwips(), QRect(9240, 600, 825, 735));
    // The height differs from the first landmark's: 675 against 735. The rows hold positions only,
    // so the sizes come from the design.
    EXPECT_EQ(w.SmartNetXpButton辅助[1]->placeTwips(), QRect(9240, 1560, 825, 675));
    EXPECT_EQ(w.SmartNetXpButton辅助[2]->placeTwips(), QRect(9240, 2400, 825, 675));
    EXPECT_EQ(w.statusBar()->panelCount(), 8);
    EXPECT_EQ(w.statusBar()->panelText(2), "大厅");
    EXPECT_EQ(w.statusBar()->panelText(5), "X=");
}

// Tables 1 to 25 are inserted in numeric order, so table n has its id at ids[n - 1]. The common
// starting rectangle of 7, 7, 77, 77 matches no reset place, so an untouched row can be told from
// a reset one.
TEST_F(LayoutTest, ResetAsksWithNoAsDefaultThenLaysTheFirstHundredOutTenToALine) {
    std::vector<qint64> ids;
    for (int n = 1; n <= 25; ++n) ids.push_back(addPlaced(QString::number(n), QRect(7, 7, 77, 77)));
    const qint64 other = addPlaced("1", QRect(7, 7, 77, 77), "包房");
    Editor& w = open();

    w.SmartNetXpButton位置初试化_Click();  // the default answer: No
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确认重新初试化台面位置");
    EXPECT_EQ(ui::ShownMessages()[0].answer, ui::Answer::No);
    EXPECT_EQ(placeOf(ids[0]), QRect(7, 7, 77, 77));

    // The scripted answer replaces the default for the next question.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton位置初试化_Click();
    // 台号 in text order: 1, 10, 11, ... 19, 2, 20, ... 25, 3, 4, ... 9.
    QStringList order;
    for (int n = 1; n <= 25; ++n) order << QString::number(n);
    // QString compares by code unit, which for plain digits gives the same text order as the reset
    // is expected to use.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(order[i].toStdString());
        const QRect expected(500 + (i % 10) * 1000, 500 + (i / 10) * 700, 900, 600);
        EXPECT_EQ(placeOf(ids[order[i].toInt() - 1]), expected);
        EXPECT_EQ(w.Cmd台面[i]->placeTwips(), expected);
    }
    EXPECT_EQ(placeOf(ids[0]), QRect(500, 500, 900, 600));     // "1"
    EXPECT_EQ(placeOf(ids[9]), QRect(1500, 500, 900, 600));    // "10"
    EXPECT_EQ(placeOf(ids[1]), QRect(1500, 1200, 900, 600));   // "2", the twelfth
    EXPECT_EQ(placeOf(ids[8]), QRect(4500, 1900, 900, 600));   // "9", the last of the third line
    // The table of the same number in 包房 keeps its place: the reset is bound to the shown
    // department, not to the number.
    EXPECT_EQ(placeOf(other), QRect(7, 7, 77, 77));
    EXPECT_EQ(landmarkRows(), (std::vector<QPoint>{{9240, 600}, {9240, 1560}, {9240, 2400}}));
}

TEST_F(LayoutTest, DragsMoveTablesWithTheLeftButtonAndLandmarksWithTheRightAndReturnStoresThem) {
    const qint64 a = addPlaced("1", QRect(600, 600, 900, 600));
    const qint64 b = addPlaced("2", QRect(2000, 600, 900, 600));
    // The odd numbers would show at once if saving wrote a default or rounded place over the
    // hidden retail row.
    const qint64 retail = addPlaced("零售", QRect(33, 44, 555, 666));
    Editor& w = open();
    w.show();

    // The top-left corner jumps to the pointer: 20 px right, 10 px down.
    move(w.Cmd台面[0], Qt::LeftButton, QPoint(20, 10));
    // The new corner is the old corner plus the pointer's offset within the button, converted to
    // twips. Width and height stay as they were.
    const QRect moved(600 + ui::PixelsToTwipsX(20), 600 + ui::PixelsToTwipsY(10), 900, 600);
    EXPECT_EQ(w.Cmd台面[0]->placeTwips(), moved);
    EXPECT_EQ(w.statusBar()->panelText(6), QString::number(moved.x()));
    EXPECT_EQ(w.statusBar()->panelText(8), QString::number(moved.y()));
    move(w.Cmd台面[1], Qt::RightButton, QPoint(20, 10));                     // no table drag
    move(w.Cmd台面[1], Qt::LeftButton | Qt::RightButton, QPoint(20, 10));  // nor with both
    move(w.SmartNetXpButton辅助[0], Qt::LeftButton, QPoint(5, 5));          // no landmark drag
    move(w.SmartNetXpButton辅助[2], Qt::RightButton, QPoint(-30, 4));
    // The x offset is negative, so the landmark moves 30 pixels left of 9240 while it goes 4
    // pixels down.
    const QPoint mark(9240 - ui::PixelsToTwipsX(30), 2400 + ui::PixelsToTwipsY(4));
    EXPECT_EQ(w.SmartNetXpButton辅助[2]->placeTwips().topLeft(), mark);
    EXPECT_EQ(placeOf(a), QRect(600, 600, 900, 600));  // on screen only until 返回

    // 返回 is both the save and the close. The undragged table 2 and the first two landmarks must
    // come through it with their old values.
    w.SmartNetXpButton返回_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(placeOf(a), moved);
    EXPECT_EQ(placeOf(b), QRect(2000, 600, 900, 600));
    EXPECT_EQ(placeOf(retail), QRect(33, 44, 555, 666));
    EXPECT_EQ(landmarkRows(), (std::vector<QPoint>{{9240, 600}, {9240, 1560}, mark}));
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(LayoutTest, AfterASwitchOnlyTheSecondDepartmentsPlacesAreStored) {
    const qint64 hall = addPlaced("1", QRect(600, 600, 900, 600));
    const qint64 room = addPlaced("1", QRect(1600, 600, 900, 600), "包房");
    Editor& w = open();
    // This drag is not stored before the switch, so the switch drops it and the hall table keeps
    // its old place below.
    move(w.Cmd台面[0], Qt::LeftButton, QPoint(30, 30));
    w.DBCombo1->setText("包房");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(w.Cmd台面[0]->placeTwips(), QRect(1600, 600, 900, 600));
    // The panel goes on showing the department it had at opening, although the buttons now belong
    // to 包房.
    EXPECT_EQ(w.statusBar()->panelText(2), "大厅");
    // Slot 0 now stands for the 包房 table, so the save must use that table's id and not the one the
    // slot held before.
    move(w.Cmd台面[0], Qt::LeftButton, QPoint(15, 0));
    w.SmartNetXpButton返回_Click();
    EXPECT_EQ(placeOf(hall), QRect(600, 600, 900, 600));
    EXPECT_EQ(placeOf(room), QRect(1600 + ui::PixelsToTwipsX(15), 600, 900, 600));
}

TEST_F(LayoutTest, ADepartmentBeyondAHundredTablesShowsResetsAndStoresItsFirstHundred) {
    // The names run from T000 to T100, padded to three digits so that text order and numeric order
    // agree and ids[n] is slot n.
    std::vector<qint64> ids;
    for (int n = 0; n < 101; ++n) ids.push_back(addPlaced(QStringLiteral("T%1").arg(n, 3, 10, QChar('0')),
                                                           QRect(1, 2, 3, 4)));
    Editor& w = open();
    EXPECT_FALSE(w.Cmd台面[99]->isHidden());
    EXPECT_EQ(w.Cmd台面[99]->text(), "T099\n散台");

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton位置初试化_Click();
    EXPECT_EQ(placeOf(ids[99]), QRect(9500, 500 + 9 * 700, 900, 600));
    EXPECT_EQ(placeOf(ids[100]), QRect(1, 2, 3, 4));

    // The last slot is dragged so that the save has a change at the very edge of the hundred. The
    // table after it has no button and must keep its row.
    move(w.Cmd台面[99], Qt::LeftButton, QPoint(1, 1));
    w.SmartNetXpButton返回_Click();
    EXPECT_EQ(placeOf(ids[99]).topLeft(), QPoint(9500 + ui::PixelsToTwipsX(1), 500 + 9 * 700 + ui::PixelsToTwipsY(1)));
    EXPECT_EQ(placeOf(ids[100]), QRect(1, 2, 3, 4));
}

TEST_F(LayoutTest, AFailureInTheMiddleOfAResetOrASaveLeavesEveryPlaceAsBefore) {
    ExpectDbErrors();
    // These are the places the save will try to write. They differ from the stored ones for each
    // of the three tables, so a half-finished save would be visible in the snapshot.
    std::vector<TablePlace> moved;
    for (int n = 1; n <= 3; ++n) {
        const qint64 id = addPlaced(QString::number(n), QRect(n, n, 50, 50));
        moved.push_back({id, QRect(100 * n, 100 * n, 900, 600)});
    }
    const LandmarkPlaces marks{QPoint(1, 1), QPoint(2, 2), QPoint(3, 3)};
    // The snapshot covers the tables and the landmarks, which live in two database files, so a
    // rollback of one file alone would not pass.
    const auto snapshot = [this] { return places(); };
    // Counting the writes actually runs a reset. It comes to three, one for each table of the
    // hall.
    const int resetWrites = CountedWrites([] { ResetTablePlaces("大厅"); });
    EXPECT_EQ(resetWrites, 3);
    // The counting run left the tables at their reset places, and another reset would change
    // nothing there. Moving them off gives the failing runs something to undo.
    cash()->exec("UPDATE 台面表 SET xx=1, yy=1");
    ExpectEachWriteUndone("reset", resetWrites, [] { ResetTablePlaces("大厅"); }, snapshot);

    const auto save = [&] { StoreFloorLayout(moved, marks); };
    // Six writes: three table places and three landmark places.
    ExpectEachWriteUndone("save", 6, save, snapshot);

    // Through the window: told, and the places stay as the files hold them.
    Editor& w = open();
    const QStringList before = places();
    // Throwing at 2 rather than at the first write leaves earlier work that has to be rolled back.
    db::SetWriteHook([](int n) {
        if (n == 2) throw std::runtime_error("disk gone");
    });
    // The reset needs the Yes to get as far as its writes. The drag after it gives 返回 a changed
    // place to store.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton位置初试化_Click();
    move(w.Cmd台面[0], Qt::LeftButton, QPoint(3, 3));
    w.SmartNetXpButton返回_Click();
    db::SetWriteHook({});
    EXPECT_EQ(places(), before);
    const auto& shown = ui::ShownMessages();
    // The size is asserted before the entries are indexed, since a missing message would otherwise
    // mean reading past the end.
    ASSERT_EQ(shown.size(), 3u);  // the question and the two failures
    EXPECT_TRUE(shown[1].text.contains("disk gone")) << shown[1].text.toStdString();
    EXPECT_TRUE(shown[2].text.contains("disk gone"));
}

TEST_F(LayoutTest, AnOlderLocalFileGainsTheLandmarkRows) {
    const QString path = LocalDbPath();
    {
        // Dropping the table and setting the version back to 0 makes the file look like one from
        // before the landmarks. The inner scope releases this connection before the schema is
        // installed.
        auto local = db::Connection::open(path);
        local->exec("DROP TABLE 导航辅助表");
        local->exec("PRAGMA user_version=0");
    }
    const DbFileInfo* info = nullptr;
    for (const DbFileInfo& f : DbFiles())
        if (f.fileName.compare("local.mdb", Qt::CaseInsensitive) == 0) info = &f;
    // A fatal check, because info is dereferenced on the next line.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(db::InstallSchema(path, SchemaScript(*info), false), db::SchemaResult::Upgraded);
    EXPECT_EQ(landmarkRows(), (std::vector<QPoint>{{9240, 600}, {9240, 1560}, {9240, 2400}}));
    EXPECT_EQ(ReadLandmarkPlaces(), DesignLandmarkPlaces());
}

TEST_F(LayoutTest, TheSizeDialogStartsEmptyConfirmsWithEnterInHeightAndChangesNothing) {
    const qint64 id = addPlaced("1", QRect(600, 600, 900, 600));
    Editor& w = open();
    // Expectations inside a modal driver prove nothing if the dialog never opens, so the openings
    // are counted and checked at the end.
    int openings = 0;
    // The driver runs later, after drive has returned, so act is captured by copy. The counter
    // outlives the dialogs and can be captured by reference.
    const auto drive = [&](std::function<void(Dialog&)> act) {
        ui::OnModal("Frm咨客导航编辑", [&, act](QDialog* d) {
            auto& dlg = static_cast<Dialog&>(*d);
            ++openings;
            // The boxes must be empty at the second and third opening too, although the dialog is
            // one instance that has been filled in before.
            for (QLineEdit* t : {dlg.Text1, dlg.Text2, dlg.Text3, dlg.Text4}) EXPECT_TRUE(t->text().isEmpty());
            EXPECT_TRUE(dlg.Opt矩形->isChecked());
            EXPECT_FALSE(DataChanged);
            act(dlg);
        });
    };
    drive([](Dialog& d) {
        // The boxes are read by their leading number: 12abc gives 12, x gives 0, and the height
        // left empty gives 0 as well.
        d.Text1->setText("12abc");
        d.Text3->setText("x");
        d.Text4->setText("-7.5");
        d.Opt圆形->setChecked(true);
        ui::PressKey(d.Text1, Qt::Key_Return);  // to 高度 only
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Text2->hasFocus());
        ui::PressKey(d.Text2, Qt::Key_Return);  // confirms
    });
    w.SmartNetXpButton修改_Click();
    Dialog& d = Dialog::Instance();
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(d.宽度, 12);
    EXPECT_EQ(d.高度, 0);
    EXPECT_EQ(d.X, 0);
    EXPECT_EQ(d.Y, -7.5);
    EXPECT_EQ(d.shape, 1);

    drive([](Dialog& d) {
        // A number typed and then cancelled must not reach the dialog's result or the table.
        d.Text1->setText("5");
        d.SmartNetXpButton返回_Click();
    });
    w.SmartNetXpButton修改_Click();
    EXPECT_EQ(openings, 2);
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(w.Cmd台面[0]->placeTwips(), QRect(600, 600, 900, 600));
    EXPECT_EQ(placeOf(id), QRect(600, 600, 900, 600));

    // A number too large to be one is told and hands nothing back.
    drive([](Dialog& d) {
        d.Text1->setText("5");
        // 1e999 lies beyond the range of a double, so it is refused, where text such as x simply
        // counts as 0.
        d.Text3->setText("1e999");
        ui::ClearShownMessages();
        d.SmartNetXpButton确认_Click();
        EXPECT_EQ(ui::LastMessage(), "X必须是数字,请重新输入!");
        EXPECT_TRUE(d.isVisible());
        d.SmartNetXpButton返回_Click();
    });
    w.SmartNetXpButton修改_Click();
    EXPECT_FALSE(DataChanged);
    // The refused confirm changes none of the results: the width is still 12 from the first
    // opening, not the 5 typed beside the bad number.
    EXPECT_EQ(d.宽度, 12);
    EXPECT_EQ(placeOf(id), QRect(600, 600, 900, 600));
}

TEST_F(LayoutTest, HelpOpensItsTopicAndANarrowWindowIsWidened) {
    Editor& w = open();
    w.SmartNetXpButton帮助_Click();
    EXPECT_EQ(ui::LastHelpTopic(), 2200);
    w.show();
    w.resize(ui::TwipsToPixelsX(8000), ui::TwipsToPixelsY(7000));
    // The resize takes effect through events, so they are processed before the width is read.
    // Asked for 8000 twips, the window ends at 12000.
    QApplication::processEvents();
    EXPECT_EQ(w.width(), ui::TwipsToPixelsX(12000));
}

}  // namespace
