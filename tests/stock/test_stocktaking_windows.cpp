// The stocktaking windows driven headless: the sheet list with its marks, total, adding,
// deleting and confirming; the sheet editor's lines and header; the counted quantity dialog.
#include "goods/GoodsFixture.h"
#include "HeldRead.h"
#include "common/DateRange.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "stock/Frm库存盘点.h"
#include "stock/Frm库存盘点编辑.h"
#include "stock/Frm库存盘点编辑数量.h"
#include "stock/Frm库存盘点商品查询.h"
#include "stock/Stocktaking.h"

#include <QApplication>
#include <QThread>

namespace {

using stock::Stocktaking;

// Drives the windows by calling their handlers and sending keys, then compares grids, message
// boxes and table rows with figures worked out by hand. Windows take their arguments from globals
// such as DocId, LineId and PickMode, and report back through DataChanged, PickOK and StockId, so
// a test sets or checks these around each opening. Child windows are replaced by lambdas
// registered under the window's name. A message box with no scripted answer takes its default, No.
// A second fixture further down does the same for the query window, whose detail rows arrive over
// time and must be waited for.
class StocktakingWindowTest : public goods_test::GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        CurWarehouse = "总仓";
        rice_ = item("A1", "大米", "总仓", 10, {{"金额", 100}, {"成本", 10}});
        flour_ = item("B1", "面粉", "总仓", 4, {{"金额", 20}, {"成本", 5}});
    }
    void TearDown() override {
        // The registered lambdas capture locals of the test body by reference, so one left
        // registered would reach into a dead stack frame when a later test opens that window.
        for (const char* w : {"Frm库存盘点编辑", "Frm库存盘点编辑数量", "Frm选择库存名称", "Frm汽配库存"})
            UnregisterWindow(QString::fromUtf8(w));
        // The windows are destroyed before the base fixture is torn down, so neither outlives what
        // it was opened on.
        list_.reset();
        editor_.reset();
        GoodsTest::TearDown();
    }
    // The window belongs to list_; a second call destroys the earlier one and leaves references to
    // it dangling. It is shown active as well as loaded, because tests go on to check the focus
    // and send keys.
    Frm库存盘点& openList() {
        list_ = std::make_unique<Frm库存盘点>();
        list_->Form_Load();
        EXPECT_TRUE(ui::ShowActive(list_.get()));
        return *list_;
    }
    Frm库存盘点编辑& openEditor(qint64 sheet) {
        // The editor learns its sheet from DocId alone, so this must be set before Form_Load runs.
        DocId = std::int32_t(sheet);
        editor_ = std::make_unique<Frm库存盘点编辑>();
        editor_->Form_Load();
        EXPECT_TRUE(ui::ShowActive(editor_.get()));
        return *editor_;
    }
    // Adds a line and counts it in one go. CountAsRead is taken just before StoreCount, which is
    // handed that reading along with the new count. With rice at 10, a count of 8 leaves a
    // difference of -2 and an amount of -20.
    qint64 line(qint64 sheet, qint64 stock, double counted) {
        qint64 id = 0;
        Stocktaking::AddLine(sheet, stock, &id);
        auto c = car();
        Stocktaking::StoreCount(id, counted, *Stocktaking::CountAsRead(*c, id));
        return id;
    }
    // Quantity and amount of one stock row as a single string, such as "10 / 100", so that one
    // comparison covers both. The row must exist, since rows[0] is read unchecked.
    QString figures(qint64 id) {
        const db::Rows r = car()->query("SELECT 数量, 金额 FROM 库存表 WHERE 编号=?", {id});
        return ValueText(r.rows[0][0]) + " / " + ValueText(r.rows[0][1]);
    }
    // Count, difference and difference amount of one line, separated by blanks: flour booked at 4
    // and counted 2 reads "2 -2 -10".
    QString lineFigures(qint64 id) {
        const db::Rows r = car()->query("SELECT 盘存数量, 盈亏数量, 盈亏金额 FROM 盘点明细 WHERE 编号=?", {id});
        return ValueText(r.rows[0][0]) + " " + ValueText(r.rows[0][1]) + " " + ValueText(r.rows[0][2]);
    }
    std::unique_ptr<Frm库存盘点> list_;
    std::unique_ptr<Frm库存盘点编辑> editor_;
    qint64 rice_ = 0, flour_ = 0;
};

// ---- the sheets ----

TEST_F(StocktakingWindowTest, TheListMarksConfirmedSheetsTotalsOnlyThemAndAddsTheNewSheetLast) {
    const qint64 done = Stocktaking::AddSheet("总仓"), open = Stocktaking::AddSheet("总仓");
    line(done, rice_, 8);
    line(open, flour_, 3);
    Stocktaking::Confirm(done);
    // The sheet amounts are written by hand because confirming does not store them. They differ so
    // that the total tells which sheets it took: -20.00 is the confirmed one alone, while both
    // would give -25.00.
    car()->exec("UPDATE 盘点表 SET 盈亏金额=-20, 经办人='张三' WHERE 编号=?", {done});
    car()->exec("UPDATE 盘点表 SET 盈亏金额=-5 WHERE 编号=?", {open});
    Frm库存盘点& w = openList();
    ASSERT_EQ(w.listed(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), QString::number(done));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 5), "-20.00");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 6), "张三");
    // The confirmed mark is a picture in the cell and not text, hence the empty string here beside
    // a picture that is not null.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 7), "");
    EXPECT_FALSE(w.MSFlexGrid1->cellPicture(1, 7).isNull());
    EXPECT_EQ(w.total(), "-20.00");
    // The confirmed sheet: its lines below, 删除 and 盘点确认 off.
    w.MSFlexGrid1->setRow(1);
    // The tests call the row handler themselves after setRow; it fills the lower grid and switches
    // the buttons for the row now current.
    w.Grid_RowColChange();
    EXPECT_EQ(w.lineCount(), 1);
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 3), "大米");
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 8), "10.00");
    // Counted 8 against 10 booked is -2, at 成本 10 makes -20.00. The line keeps this difference
    // after the confirmation has brought the stock itself to 8.
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 12), "-20.00");
    // Row 0 holds the captions, taken from the shared ItemCaptions and not from a literal, so data
    // rows start at 1.
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(0, 3), ItemCaptions[3]);
    EXPECT_FALSE(w.SmartNetXpButton删除->isEnabled());
    EXPECT_FALSE(w.SmartNetXpButton盘点确认->isEnabled());
    w.MSFlexGrid1->setRow(2);
    w.Grid_RowColChange();
    EXPECT_TRUE(w.SmartNetXpButton删除->isEnabled());
    EXPECT_TRUE(w.SmartNetXpButton盘点确认->isEnabled());

    // The new sheet must come last and be the current row, and the lower grid must empty instead
    // of keeping the lines of the sheet selected before.
    w.SmartNetXpButton添加_Click();
    ASSERT_EQ(w.listed(), 3);
    EXPECT_EQ(w.MSFlexGrid1->row(), 3);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(3, 4), "总仓");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(3, 2), w.MSFlexGrid1->textMatrix(3, 1));
    EXPECT_EQ(w.lineCount(), 0);
    // A warehouse filter of another warehouse lists none of them.
    w.DBCombo1->setText("分仓");
    ui::PressKey(w.DBCombo1, Qt::Key_Return);
    EXPECT_EQ(w.listed(), 0);
}

TEST_F(StocktakingWindowTest, ConfirmingAsksFirstRefusesWhatCannotBeAndPostsTheCount) {
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    Frm库存盘点& w = openList();
    // No line.
    w.SmartNetXpButton盘点确认_Click();
    EXPECT_EQ(ui::LastMessage(), "当前没有商品!");
    line(sheet, rice_, 8);
    car()->exec("UPDATE 盘点表 SET 仓库='' WHERE 编号=?", {sheet});
    // The warehouse was blanked behind the window's back, so the list is read again before the
    // click.
    w.SmartNetXpButton查询_Click();
    w.SmartNetXpButton盘点确认_Click();
    EXPECT_EQ(ui::LastMessage(), "没定义仓库");
    // Put back in the table with no 查询 after it, yet the clicks below get past the warehouse
    // check: confirming does not hang on what the list last read.
    car()->exec("UPDATE 盘点表 SET 仓库='总仓' WHERE 编号=?", {sheet});
    // A count written around its dialog is named, before any question.
    car()->exec("UPDATE 盘点明细 SET 盘存数量=-1 WHERE 盘点表编号=?", {sheet});
    ui::ClearShownMessages();
    w.SmartNetXpButton盘点确认_Click();
    EXPECT_EQ(ui::LastMessage(), "第1行'大米'(A1)的盘点数量不能为负数!");
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(figures(rice_), "10 / 100");
    car()->exec("UPDATE 盘点明细 SET 盘存数量=8 WHERE 盘点表编号=?", {sheet});

    // No, the default, changes nothing.
    ui::ClearShownMessages();
    w.SmartNetXpButton盘点确认_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage& q = ui::ShownMessages()[0];
    EXPECT_EQ(q.text, "是否确认当前的盘点?");
    EXPECT_EQ(q.title, "盘点确认?");
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(q.answer, ui::Answer::No);
    EXPECT_EQ(figures(rice_), "10 / 100");

    // Answers the next question only; without it the click would end in No again, as it just did.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton盘点确认_Click();
    // The difference of -2 at cost 10 takes 10 / 100 to 8 / 80.
    EXPECT_EQ(figures(rice_), "8 / 80");
    EXPECT_FALSE(w.SmartNetXpButton盘点确认->isEnabled());
    EXPECT_EQ(w.total(), "0.00");  // the sheet's own amount is the editor's to store
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
    // The button is disabled by now, but calling the handler directly goes round that, so the
    // handler has to refuse by itself. A second posting would bring the row to 6 / 60.
    w.SmartNetXpButton盘点确认_Click();
    EXPECT_EQ(ui::LastMessage(), "已经盘点完成!");
    EXPECT_EQ(figures(rice_), "8 / 80");
}

// Stock that moved since its line read it: the question says how many lines, No changes
// nothing, Yes adds each difference to the row as it stands.
TEST_F(StocktakingWindowTest, ConfirmingTellsHowManyLinesMovedSinceAndAddsTheirDifferences) {
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    line(sheet, rice_, 8);
    line(sheet, flour_, 3);
    {
        // The receipt is committed in its own unit of work after both lines have read their book
        // quantities. Rice now stands at 15 / 150 while its line still holds 10; flour has not
        // moved.
        db::UnitOfWork u(CarDbPath());
        goods::ReceiveStock(u.db(), rice_, 5, 10);
        u.commit();
    }
    Frm库存盘点& w = openList();
    const std::string before = figures(rice_).toStdString() + figures(flour_).toStdString();
    ui::ClearShownMessages();
    w.SmartNetXpButton盘点确认_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    // One line, not two: only rice has changed since it was read.
    EXPECT_EQ(ui::ShownMessages()[0].text, stock::ConfirmQuestion(1));
    EXPECT_TRUE(ui::ShownMessages()[0].text.startsWith("有1行商品"));
    EXPECT_EQ(ui::ShownMessages()[0].title, "盘点确认?");
    EXPECT_EQ(ui::ShownMessages()[0].answer, ui::Answer::No);
    EXPECT_EQ(figures(rice_).toStdString() + figures(flour_).toStdString(), before);
    // The flag may be null on a sheet that was never confirmed, so null is read as 0.
    EXPECT_EQ(car()->scalar("SELECT coalesce(确认,0) FROM 盘点表 WHERE 编号=?", {sheet}).toInt(), 0);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton盘点确认_Click();
    // The difference is added and the count is not written over the stock: 15 - 2 = 13 and 150 -
    // 20 = 130. Setting the row to the counted 8 would lose the 5 received in between.
    EXPECT_EQ(figures(rice_), "13 / 130");  // 15 now, counted 2 short
    EXPECT_EQ(figures(flour_), "3 / 15");
    EXPECT_FALSE(w.SmartNetXpButton盘点确认->isEnabled());
}

TEST_F(StocktakingWindowTest, DeletingAsksByTheSheetsNumberAndTakesItsLines) {
    const qint64 a = Stocktaking::AddSheet("总仓"), b = Stocktaking::AddSheet("总仓");
    // Both sheets count the same stock row, so a delete that went by stock number instead of by
    // sheet would also take the line of the first sheet.
    line(a, rice_, 1);
    line(b, rice_, 2);
    Frm库存盘点& w = openList();
    w.MSFlexGrid1->setRow(2);
    w.Grid_RowColChange();
    // The first click gets the default No and must leave both sheets listed; only the scripted Yes
    // below deletes.
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确定删除当前'" + QString::number(b) + "' 盘点表?");
    EXPECT_EQ(ui::ShownMessages().back().title, "删除确认");
    EXPECT_EQ(w.listed(), 2);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(w.listed(), 1);
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);  // the new last row
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 盘点明细 WHERE 盘点表编号=?", {b}).toInt(), 0);
    // The one line left is that of the first sheet.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 盘点明细").toInt(), 1);
}

TEST_F(StocktakingWindowTest, TheEditorGetsTheSheetAndClosingRemembersTheStartDate) {
    const qint64 a = Stocktaking::AddSheet("总仓");
    // With a second sheet in the list, staying on row 1 after the editor closes shows that the
    // list was read again without jumping to its last row, as it does after adding.
    Stocktaking::AddSheet("总仓");
    qint64 edited = 0;
    // Takes the editor's place: it notes which sheet it was given, changes the staff in the table
    // and raises DataChanged. The list then has to show 李四, which it can only get by reading the
    // table again.
    RegisterWindow("Frm库存盘点编辑", [&] {
        edited = DocId;
        car()->exec("UPDATE 盘点表 SET 经办人='李四' WHERE 编号=?", {DocId});
        DataChanged = true;
    });
    // The checks inside the lambda run only if the window is opened, so the counter is needed to
    // prove that it was, and just once.
    int shown = 0;
    RegisterWindow("Frm汽配库存", [&] {
        ++shown;
        EXPECT_EQ(LookupCode, "A1");
        EXPECT_EQ(LookupName, "大米");
    });
    line(a, rice_, 3);
    Frm库存盘点& w = openList();
    w.MSFlexGrid1->setRow(1);
    w.Grid_RowColChange();
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(edited, a);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 6), "李四");
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    w.MSFlexGrid2->setFocus();
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    w.DTPicker开始->setValue(QDate(2026, 1, 2));
    w.SmartNetXpButton退出_Click();
    EXPECT_EQ(GetStateDate("库存盘点开始日期"), "2026-01-02");
}

// ---- the editor ----

TEST_F(StocktakingWindowTest, TheEditorAddsALineFromThePickerAndRefusesASheetWithoutWarehouse) {
    const qint64 sheet = Stocktaking::AddSheet("");
    // Captured by reference, so switching it to false later turns the same picker into a cancelled
    // one without registering it anew.
    bool picked = true;
    RegisterWindow("Frm选择库存名称", [&] {
        EXPECT_EQ(PickMode, 4);  // the rows of the sheet's warehouse
        EXPECT_EQ(PickWarehouse, "总仓");
        PickOK = picked;
        StockId = std::int32_t(flour_);
    });
    Frm库存盘点编辑& e = openEditor(sheet);
    EXPECT_EQ(e.Text2->text(), "0.00");
    EXPECT_EQ(QApplication::focusWidget(), e.DBCombo2);
    // Two refusals with different wording follow. This one comes while the sheet has no warehouse
    // stored; the other comes once 总仓 is saved but the field has been blanked again. The 确认 click
    // between them is what makes the difference.
    e.SmartNetXpButton添加_Click();
    EXPECT_EQ(ui::LastMessage(), "盘点表必须填入仓库名称!");
    e.DBCombo2->setText("总仓");
    e.SmartNetXpButton确认_Click();
    e.DBCombo2->setText("");
    e.SmartNetXpButton添加_Click();
    EXPECT_EQ(ui::LastMessage(), "盘点表必须填入调入仓库名称!");
    EXPECT_EQ(QApplication::focusWidget(), e.DBCombo2);
    EXPECT_EQ(e.lineCount(), 0);
    e.DBCombo2->setText("总仓");
    e.SmartNetXpButton添加_Click();
    e.SmartNetXpButton添加_Click();  // the same row twice: two lines
    ASSERT_EQ(e.lineCount(), 2);
    EXPECT_EQ(e.MSFlexGrid1->row(), 2);
    EXPECT_EQ(e.MSFlexGrid1->textMatrix(2, 3), "面粉");
    EXPECT_EQ(e.MSFlexGrid1->textMatrix(2, 9), "4");
    // A fresh line takes the book quantity, 4, from the stock row, while its count starts at 0.
    EXPECT_EQ(e.MSFlexGrid1->textMatrix(2, 10), "0");
    EXPECT_TRUE(DataChanged);
    // The picker still sets StockId when it is cancelled, so only PickOK tells the editor not to
    // add a line.
    picked = false;
    e.SmartNetXpButton添加_Click();
    EXPECT_EQ(e.lineCount(), 2);
}

TEST_F(StocktakingWindowTest, TheEditorActsOnTheLineItsRowShowsAndSavesTheHeader) {
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    const qint64 first = line(sheet, rice_, 10), gone = line(sheet, flour_, 0), third = line(sheet, flour_, 0);
    // Renumbering the flour row to 99 leaves the middle line pointing at a number that no longer
    // exists, and the next statement points the third line at 99. The editor then lists two of
    // three lines, and grid row 2 is the third line in the table. Anything acting by position in
    // the table would hit the middle one.
    car()->exec("UPDATE 库存表 SET 编号=99 WHERE 编号=?", {flour_});  // the middle line's row gone
    car()->exec("UPDATE 盘点明细 SET 库存编号=99 WHERE 编号=?", {third});
    car()->exec("UPDATE 盘点表 SET 盈亏金额=123 WHERE 编号=?", {sheet});
    qint64 counted = 0;
    RegisterWindow("Frm库存盘点编辑数量", [&] {
        counted = LineId;
        auto c = car();
        // Flour is booked at 4 with cost 5, so a count of 2 stores -2 and -10.
        Stocktaking::StoreCount(LineId, 2, *Stocktaking::CountAsRead(*c, LineId));
        DataChanged = true;
    });
    Frm库存盘点编辑& e = openEditor(sheet);
    EXPECT_EQ(e.Text2->text(), "123.00");  // the stored total until a change
    ASSERT_EQ(e.lineCount(), 2);
    e.MSFlexGrid1->setRow(2);
    e.MSFlexGrid1_RowColChange();
    ui::PressKey(e.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(counted, third);
    EXPECT_EQ(lineFigures(third), "2 -2 -10");
    // Rice was counted as booked and adds 0, the flour line adds -10. The unlisted middle line,
    // counted 0 against 4, is left out; its -20 would make the total -30.00.
    EXPECT_EQ(e.Text2->text(), "-10.00");
    EXPECT_EQ(e.MSFlexGrid1->row(), 2);

    e.MSFlexGrid1->setRow(1);
    e.MSFlexGrid1_RowColChange();
    e.SmartNetXpButton明细删除_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确定删除[大米]?");
    EXPECT_EQ(ui::ShownMessages().back().title, "删除确认");
    ui::ScriptAnswers({ui::Answer::Yes});
    e.SmartNetXpButton明细删除_Click();
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 盘点明细 WHERE 编号=?", {first}).toInt(), 0);
    // The hidden line survives: the delete took the rice line that row 1 shows and nothing else.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 盘点明细 WHERE 编号=?", {gone}).toInt(), 1);

    e.DBCombo3->setText("王五");
    e.Text7->setText("年终");
    // Cleared first, so that the check below can only pass if leaving the editor raises it again.
    DataChanged = false;
    // Leaving by 取消 saves the header as 确认 does. The amount goes along with it, replacing the
    // stored 123 by the recalculated -10.
    e.SmartNetXpButton取消_Click();
    EXPECT_TRUE(DataChanged);
    const db::Rows h = car()->query("SELECT 经办人, 备注, 盈亏金额 FROM 盘点表 WHERE 编号=?", {sheet});
    EXPECT_EQ(h.rows[0][0].toString(), "王五");
    EXPECT_EQ(h.rows[0][1].toString(), "年终");
    EXPECT_DOUBLE_EQ(h.rows[0][2].toDouble(), -10);
}

TEST_F(StocktakingWindowTest, AConfirmedSheetKeepsItsLinesButItsHeaderIsSaved) {
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    line(sheet, rice_, 8);
    Stocktaking::Confirm(sheet);
    int dialogs = 0;
    RegisterWindow("Frm库存盘点编辑数量", [&] { ++dialogs; });
    Frm库存盘点编辑& e = openEditor(sheet);
    for (QWidget* b : {e.SmartNetXpButton添加明细, e.SmartNetXpButton明细删除, e.SmartNetXpButton数量})
        EXPECT_FALSE(b->isEnabled());
    // The disabled button is not the only way into the count dialog; Return in the grid has to be
    // blocked as well.
    ui::PressKey(e.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(dialogs, 0);
    // The stock moved under its date and warehouse: those stay locked, the staff and the note not.
    EXPECT_FALSE(e.DTPicker1->isEnabled());
    EXPECT_FALSE(e.DBCombo2->isEnabled());
    EXPECT_TRUE(e.DBCombo3->isEnabled() && e.Text7->isEnabled() && e.SmartNetXpButton确认->isEnabled());
    // Date and warehouse are joined into one string, so a single comparison after the save covers
    // both.
    const QString stored = cell("SELECT 日期 || ' ' || 仓库 FROM 盘点表 WHERE 编号=?", {sheet}).toString();
    // Disabling a control stops the user but not setValue or setText, so the save meets a changed
    // date and warehouse and must store only the note, without a message.
    e.DTPicker1->setValue(QDate(2020, 1, 2));
    e.DBCombo2->setText("分仓");
    e.Text7->setText("复核");
    ui::ClearShownMessages();
    e.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(car()->scalar("SELECT 备注 FROM 盘点表 WHERE 编号=?", {sheet}).toString(), "复核");
    EXPECT_EQ(cell("SELECT 日期 || ' ' || 仓库 FROM 盘点表 WHERE 编号=?", {sheet}).toString(), stored);
}

// A sheet of 80 lines over rice and flour, each counting 1 over a book quantity of 0.
qint64 eightyLines(qint64 rice, qint64 flour) {
    // The lines are inserted directly with a book quantity of 0, so confirming adds 1 per line
    // whatever the stock is. Even n goes to rice and odd n to flour, 40 lines each.
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    auto c = car();
    for (int n = 0; n < 80; ++n)
        c->exec("INSERT INTO 盘点明细 (盘点表编号, 库存编号, 库存数量, 盘存数量) VALUES (?, ?, 0, 1)", {sheet, n % 2 ? flour : rice});
    return sheet;
}
// Its confirmation stopped in the second unit of work: slow writes end the first unit after its
// 64th line, the second fails at its first write.
void stopMidway(qint64 sheet) {
    int units = 0;
    // The write count starts again at 1 in each unit of work, so testing it first makes units
    // count the units begun. The second unit throws at its first write, when the first is already
    // committed.
    db::SetWriteHook([&](int writes) {
        QThread::msleep(3);
        if (writes == 1 && ++units == 2) throw std::runtime_error("stopped");
    });
    EXPECT_THROW(Stocktaking::Confirm(sheet), std::runtime_error);
    // The hook holds a reference to the local units and must be gone before this returns.
    // EXPECT_THROW does not leave the function when it fails, so this line is reached either way.
    db::SetWriteHook({});
}

TEST_F(StocktakingWindowTest, ASheetStoppedMidwayTakesNoHeaderEditFromTheEditor) {
    car()->exec("INSERT INTO 仓库表 (仓库) VALUES ('总仓'), ('分仓')");
    const qint64 sheet = eightyLines(rice_, flour_);
    // The nullable fields need coalesce, because joining a null with || makes the whole string
    // null and the comparisons would no longer see any change.
    const auto header = [sheet] {
        return cell("SELECT 日期 || ' ' || 仓库 || ' ' || coalesce(经办人,'') || ' ' || coalesce(备注,'') FROM 盘点表 WHERE 编号=?",
                    {sheet}).toString();
    };
    const auto lines = [sheet] {
        return cell("SELECT group_concat(盘存数量 || ':' || 盈亏数量 || ':' || 盈亏金额) FROM 盘点明细 WHERE 盘点表编号=?", {sheet})
            .toString();
    };
    const QString before = header();
    // Opened while open; the confirmation, on another workstation, stops midway before the save.
    Frm库存盘点编辑& open = openEditor(sheet);
    EXPECT_TRUE(open.DBCombo2->isEnabled());
    // The editor was loaded while the sheet was still open and its fields stay enabled, so the
    // save cannot rely on what it saw at load; it has to look at the sheet again.
    stopMidway(sheet);
    // These checks make sure the stop left the sheet half done, with progress recorded and stock
    // moved. Had nothing been posted, the refusals below would prove nothing.
    ASSERT_GT(cell("SELECT count(*) FROM 盘点确认 WHERE 盘点表编号=?", {sheet}).toInt(), 0);
    const QString stock = figures(rice_) + ", " + figures(flour_), moved = lines();
    ASSERT_NE(stock, "10 / 100, 4 / 20");
    open.DTPicker1->setValue(QDate(2020, 1, 2));
    open.DBCombo2->setText("分仓");
    ui::ClearShownMessages();
    open.SmartNetXpButton确认_Click();
    ASSERT_FALSE(ui::ShownMessages().empty());
    EXPECT_EQ(ui::LastMessage(), "已经盘点完成!");
    EXPECT_EQ(header(), before);

    // Opened midway: the header locked as the lines are; 确认 and 返回 store nothing, unasked.
    Frm库存盘点编辑& e = openEditor(sheet);
    EXPECT_TRUE(e.midway());
    // The sheet's own flag is still 0 midway, so locking by that flag alone would leave the header
    // open to edits.
    EXPECT_EQ(cell("SELECT coalesce(确认,0) FROM 盘点表 WHERE 编号=?", {sheet}).toInt(), 0);
    // The list type is spelled out because the controls are of different classes, and no common
    // element type could be deduced from their pointers.
    for (QWidget* f : std::initializer_list<QWidget*>{e.DTPicker1, e.DBCombo2, e.DBCombo3, e.Text7, e.SmartNetXpButton确认,
                                                      e.SmartNetXpButton添加明细, e.SmartNetXpButton明细删除,
                                                      e.SmartNetXpButton数量})
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
    EXPECT_TRUE(e.SmartNetXpButton库存数量->isEnabled());
    e.DTPicker1->setValue(QDate(2020, 1, 2));
    e.DBCombo2->setText("分仓");
    e.Text7->setText("改");
    ui::ClearShownMessages();
    e.SmartNetXpButton确认_Click();
    e.SmartNetXpButton取消_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(header(), before);
    EXPECT_EQ(figures(rice_) + ", " + figures(flour_), stock);
    EXPECT_EQ(lines(), moved);
    // Confirmed at last, the rest moved once: each row 40 lines counting 1 over 0.
    EXPECT_EQ(Stocktaking::Confirm(sheet), stock::SheetStatus::Done);
    EXPECT_EQ(figures(rice_), "50 / 500");
    EXPECT_EQ(figures(flour_), "44 / 220");
}

// ---- the counted quantity ----

TEST_F(StocktakingWindowTest, TheDialogStoresTheLeadingNumberRefusesNoNumberAndCancelsClean) {
    car()->exec("UPDATE 库存表 SET 数量=8, 金额=80 WHERE 编号=?", {rice_});
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    qint64 id = 0;
    Stocktaking::AddLine(sheet, rice_, &id);
    // Text typed and the line's figures expected after it, against a book quantity of 8 at cost
    // 10. "12abc" counts as 12, giving 4 and 40. A blank counts as 0, giving -8 and -80, whereas
    // "abc" has no leading number and is refused. "8.00005" comes down to 8 at four decimals and
    // leaves no difference.
    struct Case {
        const char* typed;
        const char* stored;  // empty: refused
        const char* refusal = "盘点数量必须是数字,请重新输入!";
    };
    // A count is never below 0 and within what a quantity field takes, at four decimals.
    const Case cases[] = {{"12abc", "12 4 40"},
                          {"", "0 -8 -80"},
                          {"abc", ""},
                          {"-1", "", "盘点数量不能为负数,请重新输入!"},
                          {"1e308", "", "盘点数量不能超过99999999.99,请重新输入!"},
                          {"8.00005", "8 0 0"},
                          {"-1", "", "盘点数量不能为负数,请重新输入!"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Each round starts from the same figures, 5 - 8 = -3 and -30, so a refused entry can be
        // checked against known values and no earlier round shows through.
        car()->exec("UPDATE 盘点明细 SET 盘存数量=5, 盈亏数量=-3, 盈亏金额=-30 WHERE 编号=?", {id});
        ui::ClearShownMessages();
        LineId = std::int32_t(id);
        Frm库存盘点编辑数量 d;
        d.Form_Load();
        EXPECT_EQ(d.Text5->text(), "5");
        EXPECT_EQ(d.Text14->text(), "8");
        EXPECT_EQ(d.Text2->text(), "大米");
        EXPECT_EQ(d.Label7->text(), ItemCaptions[3]);
        d.Text5->setText(QString::fromUtf8(k.typed));
        d.SmartNetXpButton确认明细_Click();
        if (*k.stored) {
            EXPECT_TRUE(DataChanged);
            EXPECT_EQ(lineFigures(id), k.stored);
        } else {
            EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(k.refusal));
            EXPECT_EQ(lineFigures(id), "5 -3 -30");
        }
    }
    // The last case is a refused one, so the line still holds the figures set at the start of that
    // round, and the check after cancelling relies on them.
    LineId = std::int32_t(id);
    Frm库存盘点编辑数量 d;
    d.Form_Load();
    d.Text5->setText("3");
    d.SmartNetXpButton取消_Click();
    // An accepted round above left this true and the test never resets it, so the dialog's own
    // code has to clear it.
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(lineFigures(id), "5 -3 -30");
}

// ---- the stocktaking query ----

class StocktakingQueryTest : public goods_test::GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        car()->exec("DELETE FROM 商品分类");
        // C10 begins with the text "C1" but does not lie under it, while C1-0001 does. A filter
        // matching the bare prefix would wrongly take C10 when C1 is selected.
        for (auto [parent, key] : std::initializer_list<std::pair<QString, QString>>{
                 {"", "C0"}, {"", "C1"}, {"C1", "C1-0001"}, {"", "C10"}})
            category(parent, key, QStringLiteral("类") + key);
    }
    void TearDown() override {
        UnregisterWindow("Frm选择库存名称");
        w_.reset();
        GoodsTest::TearDown();
    }
    qint64 goods(const QString& code, const QString& name, const QString& cat, const QString& warehouse = "总仓") {
        return item(code, name, warehouse, 10, {{"分类代码", cat}, {"成本", 10}, {"金额", 100}});
    }
    // A sheet of `day` whose lines hold these differences (at 成本 10 each).
    qint64 sheet(const QString& day, const std::vector<std::pair<qint64, double>>& lines, const QString& staff = "张三",
                 const QString& warehouse = "总仓") {
        const qint64 id = Stocktaking::AddSheet(warehouse, QDate::fromString(day, Qt::ISODate));
        car()->exec("UPDATE 盘点表 SET 经办人=? WHERE 编号=?", {staff, id});
        for (auto [stock, diff] : lines) {
            qint64 line = 0;
            Stocktaking::AddLine(id, stock, &line);
            auto c = car();
            // Items from goods() hold 10 and these sheets are never confirmed, so a count of 10 +
            // diff stores exactly diff. A diff of -2 is a count of 8 and an amount of -20.
            Stocktaking::StoreCount(line, 10 + diff, *Stocktaking::CountAsRead(*c, line));
        }
        return id;
    }
    Frm库存盘点商品查询& open() {
        w_ = std::make_unique<Frm库存盘点商品查询>();
        w_->Form_Load();
        // Set between loading and showing, since the first list the tests look at already has to
        // start from this date.
        w_->Cmd开始日期->setCaption("2026-01-01");
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return whole();
    }
    // The window once its read has come in whole.
    Frm库存盘点商品查询& whole() {
        // Detail rows come in over time; listed() and the totals are final only after this wait,
        // so call whole() again after each 查询 before checking them.
        w_->rowsAsTheyCome().waitForEnd();
        return *w_;
    }
    QStringList column(int col) {
        whole();
        QStringList out;
        for (int r = 1; r <= w_->listed(); ++r) out << w_->MSFlexGrid1->textMatrix(r, col);
        return out;
    }
    std::unique_ptr<Frm库存盘点商品查询> w_;
};

TEST_F(StocktakingQueryTest, TheLinesFollowTheTreeNameCodeWarehouseAndStaffLiterally) {
    const qint64 a = goods("A01", "大米", "C1"), b = goods("A02", "香米", "C1-0001"), c = goods("B01", "面粉", "C10"),
                 d = goods("X9", "50%糖'", "C0"), gone = goods("Z1", "旧货", "C1");
    sheet("2026-03-01", {{a, -2}, {b, 1}, {c, 3}, {d, -1}, {gone, 4}});
    sheet("2026-03-02", {{goods("A01", "大米", "C1", "分仓"), 1}}, "李四", "分仓");  // 大米 counted in 分仓 too
    // A line whose stock row is gone drops out of both the list and the totals.
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
    Frm库存盘点商品查询& w = open();
    EXPECT_EQ(w.windowTitle(), "商品盘点查询");
    EXPECT_EQ(column(7), (QStringList{"大米", "香米", "面粉", "50%糖'", "大米"}));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 7), ItemCaptions[3]);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 16), "-20.00");
    // -2 + 1 + 3 - 1 + 1 = 2; the deleted item's 4 would make it 6. A number that is not negative
    // carries a blank where the minus sign would stand.
    EXPECT_EQ(w.quantityTotal(), " 2");
    EXPECT_EQ(w.amountTotal(), "20.00");
    w.TreeView1->selectKey("C1");
    w.TreeView1_Click();
    EXPECT_EQ(column(7), (QStringList{"大米", "香米", "大米"}));
    // This node covers the whole tree: the queries below find items from C0 as well as from C1.
    w.TreeView1->selectIndex(1);
    // Both signs are searched for as plain text. A quote pasted unescaped into the SQL would end
    // its string early.
    w.Text1->setText("%糖'");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(column(7), (QStringList{"50%糖'"}));
    w.Text1->setText("");
    w.Text2->setText("A0");
    w.DBCombo1->setText("李四");
    w.SmartNetXpButton查询_Click();
    // Code, staff and warehouse narrow the list together: A0 alone matches three lines, and only
    // one of those is on 李四's sheet.
    EXPECT_EQ(column(2), (QStringList{"分仓"}));
    w.DBCombo1->setText("");
    w.DBCombo2->setText("总仓");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(column(7), (QStringList{"大米", "香米"}));
    w.SmartNetXpButton清空_Click();
    EXPECT_EQ(w.Text2->text(), "");
    EXPECT_EQ(whole().listed(), 5);
}

TEST_F(StocktakingQueryTest, TheSummaryGivesOneRowPerItemAndTheTotalsAreExact) {
    const qint64 a = goods("A01", "大米", "C1"), a2 = goods("A01", "大米", "C1", "分仓"), b = goods("B01", "面粉", "C10");
    sheet("2026-02-01", {{a, 0.5}, {b, -3}});
    sheet("2026-03-05", {{a2, 0.5}}, "张三", "分仓");
    Frm库存盘点商品查询& w = open();
    w.Opt统计表->setChecked(true);
    w.TreeView1->selectKey("C10");  // not used in this mode
    w.SmartNetXpButton查询_Click();
    ASSERT_EQ(w.listed(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), "A01");
    // The same code and name in two warehouses becomes one row: 0.5 + 0.5 = 1, worth 10.00.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 8), "1");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 9), "10.00");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 3), ItemCaptions[3]);
    EXPECT_EQ(w.quantityTotal(), "-2");
    w.DBCombo2->setText("分仓");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(w.quantityTotal(), " 0.5");
    // Two lines of 0.5 each: exactly 1.
    w.DBCombo2->setText("");
    // The detail list does follow the tree, so the selection is moved off C10, which would hide
    // 大米.
    w.TreeView1->selectIndex(1);
    w.Opt明细表->setChecked(true);
    w.Text1->setText("大米");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(whole().quantityTotal(), " 1");
    // Nothing listed: both totals 0.
    w.Text1->setText("无此货");
    w.SmartNetXpButton查询_Click();
    EXPECT_EQ(whole().quantityTotal(), " 0");
    EXPECT_EQ(w.amountTotal(), "0.00");
}

TEST_F(StocktakingQueryTest, ALongLineListShowsEveryLineInOrderWithItsTotalsReadingAPageAtATime) {
    const qint64 a = goods("A01", "大米", "C1"), b = goods("B01", "面粉", "C10"), gone = goods("Z1", "旧货", "C1");
    const qint64 march = sheet("2026-03-01", {}), april = sheet("2026-04-02", {}, "李四", "分仓");
    // 700 lines, March's last ones added after April's; amounts between cents, listed and totalled at the cent.
    car()->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                "INSERT INTO 盘点明细 (盘点表编号, 库存编号, 库存数量, 盘存数量, 盈亏数量, 盈亏金额) "
                "SELECT CASE WHEN i > 600 OR i % 3 = 0 THEN ? ELSE ? END, CASE i % 7 WHEN 0 THEN ? WHEN 1 THEN ? ELSE ? END, "
                "10, 9 + (i % 5) * 0.5, (i % 5) * 0.5 - 1, (i % 5) * 1.6665 FROM n",
                {march, april, gone, b, a});
    // Every seventh line pointed at this item, 100 of the 700, so 600 remain to be listed. That is
    // still above the 500 asked for below.
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
    Frm库存盘点商品查询& w = open();
    // Runs the same query in one go and holds the window to it: row count, totals and every cell.
    // An ASSERT that fails in here leaves only the lambda, not the test.
    const auto expectTheLines = [&](const stock::CountedQuery& q) {
        whole();
        auto c = car();
        const db::Rows all = Stocktaking::RunCounted(*c, q);
        ASSERT_EQ(w.listed(), int(all.size()));
        EXPECT_EQ(w.MSFlexGrid1->pageReads(), all.empty() ? 0 : 1);
        const stock::CountedTotals t = Stocktaking::Totals(all, false);
        EXPECT_EQ(w.quantityTotal(), PanelNumber(t.quantity));
        EXPECT_EQ(w.amountTotal(), FormatAmount(t.amount));
        // The last row first, then from the top.
        std::vector<int> order;
        if (w.listed() > 0) order.push_back(w.listed());
        for (int r = 1; r <= w.listed(); ++r) order.push_back(r);
        // Grid row 0 and column 0 are not data, whereas the query result counts both from 0, hence
        // the two offsets of one.
        for (int r : order)
            for (int col = 1; col <= 17; ++col)
                ASSERT_EQ(w.MSFlexGrid1->textMatrix(r, col), ui::FlexGrid::valueText(all.rows[std::size_t(r - 1)][std::size_t(col - 1)]))
                    << "row " << r << " col " << col;
    };
    const QDate from(2026, 1, 1), today = QDate::currentDate();
    expectTheLines({false, from, today, {}, {}, {}, {}, {}});
    EXPECT_GT(w.listed(), 500);
    // The last listed line is one of those past number 600, which belong to March. Ordering by
    // sheet or by date would put an April line here.
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(w.listed(), 1), QString::number(march));
    w.DBCombo2->setText("总仓");
    w.Text1->setText("米");
    w.SmartNetXpButton查询_Click();
    expectTheLines({false, from, today, "米", {}, "总仓", {}, {}});
    w.Text1->setText("无此货");
    w.SmartNetXpButton查询_Click();
    expectTheLines({false, from, today, "无此货", {}, "总仓", {}, {}});
}

TEST_F(StocktakingQueryTest, TheFirstLinesShowBeforeTheMonthsAreCountedThenTheWholeAsReadAtOnce) {
    const qint64 a = goods("A01", "大米", "C1"), b = goods("B01", "面粉", "C10");
    const qint64 january = sheet("2026-01-05", {}), later = sheet(QDate::currentDate().toString(Qt::ISODate), {});
    // 300 lines, the first screen's 200 and more in January, the rest today.
    car()->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO 盘点明细 (盘点表编号, 库存编号, 库存数量, 盘存数量, 盈亏数量, 盈亏金额) "
                "SELECT CASE WHEN i <= 250 THEN ? ELSE ? END, CASE i % 2 WHEN 0 THEN ? ELSE ? END, 10, 10 + i % 3, "
                "i % 3, (i % 3) * 1.25 FROM n",
                {january, later, a, b});
    Frm库存盘点商品查询& w = open();
    const stock::CountedQuery q{false, QDate(2026, 1, 1), QDate::currentDate(), {}, {}, {}, {}, {}};
    const db::Rows all = Stocktaking::RunCounted(*car(), q);
    ASSERT_EQ(all.size(), 300u);
    const auto rowsShown = [&](int rows) {
        for (int r = 1; r <= rows; ++r)
            for (int col = 1; col <= 17; ++col)
                ASSERT_EQ(w.MSFlexGrid1->textMatrix(r, col), ui::FlexGrid::valueText(all.rows[std::size_t(r - 1)][std::size_t(col - 1)]))
                    << "row " << r << " col " << col;
    };
    // open() has already waited for the first read, so the one held back here is the read started
    // by the click below.
    HeldRead held(w.rowsAsTheyCome());
    w.SmartNetXpButton查询_Click();
    held.firstIn();
    const int months = int(MonthSlices(q.from, q.to).size());
    // With a single month nothing would be left to read after the first slice, and the
    // half-finished state could not be seen.
    ASSERT_GT(months, 1);
    EXPECT_EQ(held.slices, 1);
    EXPECT_TRUE(w.rowsAsTheyCome().reading());
    // January alone has 250 lines, so the first 200 come from one slice; the totals show a
    // placeholder until the remaining months are in.
    EXPECT_EQ(w.listed(), 200);
    rowsShown(200);
    EXPECT_EQ(w.quantityTotal(), "正在读取...");
    held.letGo();
    whole();
    EXPECT_EQ(held.slices, months);
    EXPECT_EQ(w.listed(), 300);
    rowsShown(300);
    const stock::CountedTotals t = Stocktaking::Totals(all, false);
    EXPECT_EQ(w.quantityTotal(), PanelNumber(t.quantity));
    EXPECT_EQ(w.amountTotal(), FormatAmount(t.amount));
}

TEST_F(StocktakingQueryTest, AllDatesSpanTheSheetsOrTodayAndTheStartDateIsRemembered) {
    Frm库存盘点商品查询& w = open();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    w.Text1->setText("米");
    w.SmartNetXpButton显示所有日期_Click();
    // With no sheets there is no span to take, so both ends fall back to today. The start was
    // 2026-01-01 from open(), which shows that the button set it.
    EXPECT_EQ(w.Cmd开始日期->caption(), today);
    EXPECT_EQ(w.Cmd结束日期->caption(), today);
    EXPECT_EQ(w.Text1->text(), "");
    // Sheets without a line still count towards the span.
    sheet("2025-11-03", {});
    sheet("2026-02-04", {});
    w.SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(w.Cmd开始日期->caption(), "2025-11-03");
    EXPECT_EQ(w.Cmd结束日期->caption(), "2026-02-04");
    bool picked = false;
    RegisterWindow("Frm选择库存名称", [&] {
        picked = PickMode == 2;
        PickOK = true;
        StockName = "面粉";
    });
    w.Command1_Click();
    EXPECT_TRUE(picked);
    EXPECT_EQ(w.Text1->text(), "面粉");
    w.SmartNetXpButton退出_Click();
    // What is remembered is the start date the all-dates button put in, stored under a key
    // separate from the one the sheet list uses.
    EXPECT_EQ(GetStateDate("库存盘点商品查询开始日期"), "2025-11-03");
}

}  // namespace
