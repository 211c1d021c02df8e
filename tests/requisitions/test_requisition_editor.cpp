// The requisition editor driven as the operator does over car.mdb of a fresh program
// folder: its layout, header keys, saves and totals; the line dialog is a stand-in here.
#include "RequisitionFixture.h"

#include "app/Areas.h"
#include "common/Windows.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "requisitions/Frm汽配销售单编辑.h"
#include "requisitions/Requisitions.h"

#include <iostream>

using namespace requisition_test;

namespace {

// The window's focus is in the field (or a control of it).
bool FocusIn(QWidget* window, QWidget* field) {
    // QWidget::focusWidget() gives the child that holds the window's focus even while the window
    // is not the active one. A combo may hand the focus to an inner editor, so a descendant of the
    // field counts as well.
    QWidget* f = window->focusWidget();
    return f && (f == field || field->isAncestorOf(f));
}

class RequisitionEditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        UseRequisitionSettings();
        // The rows go in after any the fresh car.mdb already has, so 分仓 and 吧台 end their tables in
        // rowid order. The layout test relies on that with endsWith().
        car()->exec("INSERT INTO 仓库表 (仓库) VALUES ('总仓'), ('分仓')");
        car()->exec("INSERT INTO 部门 (部门) VALUES ('厨房'), ('吧台')");
        // Every update of a header is counted.
        car()->exec("CREATE TABLE 头写 (n INTEGER)");
        // An SQLite trigger fires once for each row an UPDATE touches, even if the values stay the
        // same. A count of 0 from headerWrites() therefore proves that no header row was written
        // at all, not merely that nothing changed.
        car()->exec("CREATE TRIGGER 头写计 AFTER UPDATE ON 出库表 BEGIN INSERT INTO 头写 VALUES (1); END");
        RegisterWindow("Frm汽配销售单编辑数量", [] {
            ++dialogs;
            DataChanged = false;
            if (lineDialog) lineDialog();
        });
    }
    // lineDialog and dialogs are static and outlive the test object. Without the reset the next
    // test would start with this one's hook and count.
    void TearDown() override {
        UnregisterWindow("Frm汽配销售单编辑数量");
        lineDialog = nullptr;
        dialogs = 0;
        WindowTest::TearDown();
    }
    static std::unique_ptr<Frm汽配销售单编辑> open(qint64 id) { return OpenEditor(id); }
    static int headerWrites() { return cell("SELECT count(*) FROM 头写").toInt(); }
    // A column name cannot be bound as a parameter, so it is put into the text while the id is
    // bound. NULL and an empty string both come back as "", so a test that must tell them apart
    // asks in SQL.
    static QString header(const char* column, qint64 id) {
        return cell(QStringLiteral("SELECT %1 FROM 出库表 WHERE 编号=?").arg(QString::fromUtf8(column)), {id}).toString();
    }
    static void key(QWidget* w, int k) { ui::PressKey(w, k); }
    static inline std::function<void()> lineDialog;
    static inline int dialogs = 0;
};

// ---- the window ----

TEST_F(RequisitionEditorTest, OpensInTheRequisitionLayout) {
    const qint64 doc = AddReq({});
    auto w = open(doc);
    EXPECT_EQ(w->windowTitle(), "内部领料编辑");
    EXPECT_EQ(w->Frame1->title(), "内部领料单编辑表");
    EXPECT_EQ(w->DBCombo1->text(), "领用");
    EXPECT_FALSE(w->DBCombo1->isEnabled());
    // isHidden() is true for a child that was itself hidden, whereas isVisible() would be false
    // for every child of a window not yet on screen and prove nothing.
    for (QWidget* hidden : {static_cast<QWidget*>(w->Text2), static_cast<QWidget*>(w->Command2),
                            static_cast<QWidget*>(w->Text3)})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(w->Label10->text(), "领料单号");
    EXPECT_EQ(w->Label5->text(), "领料仓库");
    EXPECT_EQ(w->Label6->text(), "经 办 人");
    EXPECT_EQ(w->Label13->text(), "领料日期");
    // The cells of the layout cursor, in twips within the header frame.
    const auto x = [](QWidget* f) { return f->x(); };
    // Text1 stands 15 twips right of DBCombo1, one pixel at 96 DPI. The fields of the first row
    // then follow at steps of 2320 twips: 970, 3290, 5610, 7930. Both sides are compared in
    // pixels, so the rounding of the conversion is part of the expectation.
    EXPECT_EQ(x(w->Text1), ui::TwipsToPixelsX(985));
    EXPECT_EQ(x(w->DBCombo1), ui::TwipsToPixelsX(970));
    EXPECT_EQ(x(w->DBCombo3), ui::TwipsToPixelsX(3290));
    EXPECT_EQ(x(w->DBCombo6), ui::TwipsToPixelsX(5610));
    EXPECT_EQ(w->DBCombo6->y(), ui::TwipsToPixelsY(720));
    EXPECT_EQ(x(w->DTPicker1), ui::TwipsToPixelsX(7930));
    EXPECT_EQ(w->SmartNetXpButton确认->x(), ui::TwipsToPixelsX(9430));
    EXPECT_EQ(w->Text9->y(), ui::TwipsToPixelsY(1190));
    EXPECT_EQ(x(w->Text9), ui::TwipsToPixelsX(970));
    EXPECT_EQ(x(w->Text10), ui::TwipsToPixelsX(5575));
    EXPECT_EQ(w->MSFlexGrid1->cols(), 33);
    EXPECT_EQ(w->statusBar()->panelText(1), "总项数");
    EXPECT_EQ(w->statusBar()->panelText(7), "回车:下编辑区   F3:前编辑区   F4:下拉菜单");
    // The warehouse, staff and department lists in table order.
    const auto items = [](const ui::DataCombo* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    // The expected list is read from the table instead of written out, so rows already in the
    // fresh file do no harm. The endsWith() check after it keeps two empty lists from passing as
    // equal.
    QStringList warehouses;
    for (const auto& row : car()->query("SELECT 仓库 FROM 仓库表 ORDER BY rowid").rows) warehouses << row[0].toString();
    EXPECT_EQ(items(w->DBCombo3), warehouses);
    EXPECT_TRUE(items(w->DBCombo3).endsWith("分仓"));
    QStringList departments;
    for (const auto& row : car()->query("SELECT 部门 FROM 部门 ORDER BY rowid").rows) departments << row[0].toString();
    EXPECT_EQ(items(w->DBCombo6), departments);
    EXPECT_TRUE(items(w->DBCombo6).endsWith("吧台"));
}

TEST_F(RequisitionEditorTest, TaxColumnsFollowSwitch4AndCostNeverShows) {
    const qint64 doc = AddReq({});
    // The switch is set before open(), and each pass gets an editor of its own, so the widths
    // belong to the value under test and not to a window built earlier.
    for (bool tax : {false, true}) {
        SysChoice[4] = tax;
        auto w = open(doc);
        const int d = w->charWidth();
        // A tax column is put away by a width of 0 and not removed, so the column numbers used
        // throughout these tests hold under both values of the switch. Widths are multiples of
        // charWidth(), for example 5 characters for column 18.
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(18), tax ? 5 * d : 0);
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(19), tax ? 10 * d : 0);
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(20), tax ? 10 * d : 0);
        // Columns 24 and 25 have width 0 in both passes, whatever the switch says.
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(24), 0);
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(25), 0);
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(11), 7 * d);
    }
}

TEST_F(RequisitionEditorTest, AnIssuedRequisitionStaysLockedThroughResizeAndDoubleClick) {
    const qint64 doc = AddReq({.issued = true});
    AddLine(doc, 2, 3, 0, true);
    auto w = open(doc);
    ui::ShowActive(w.get());
    // The same five controls are checked after loading, after a resize and after a double-click,
    // so a handler that enabled one of them again shows up at the event that did it. The object
    // name in the message tells which control it was.
    const auto locked = [&] {
        for (QWidget* b : {static_cast<QWidget*>(w->SmartNetXpButton添加明细), static_cast<QWidget*>(w->SmartNetXpButton明细删除),
                           static_cast<QWidget*>(w->SmartNetXpButton数量), static_cast<QWidget*>(w->DBCombo3),
                           static_cast<QWidget*>(w->Text1)})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    };
    locked();
    w->resize(w->width() + 40, w->height());
    locked();
    w->Form_DblClick();
    locked();
    // DBCombo5 stays usable on an issued requisition, which is what lets the next step put the
    // focus there and press F3.
    EXPECT_TRUE(w->DBCombo5->isEnabled());
    // F3 in the handler would go to the warehouse: disabled, the focus stays.
    ui::Window::focusField(w->DBCombo5);
    key(w->DBCombo5, Qt::Key_F3);
    EXPECT_TRUE(FocusIn(w.get(), w->DBCombo5));
    w->MSFlexGrid1->setFocus();
    EXPECT_EQ(w->statusBar()->panelText(7), "F2:修改内部领料单编辑表     空格:库存分部");
}

TEST_F(RequisitionEditorTest, TheStartFieldFollowsSwitch2AndLinesTakeTheFocus) {
    const qint64 empty = AddReq({});
    // With the switch on, Text1 and its label are disabled, so the focus has to start one field
    // further, in DBCombo3. With it off, Text1 is open and takes the focus.
    for (bool row2 : {false, true}) {
        SysChoice[2] = row2;
        auto w = open(empty);
        ui::ShowActive(w.get());
        EXPECT_TRUE(FocusIn(w.get(), row2 ? static_cast<QWidget*>(w->DBCombo3) : static_cast<QWidget*>(w->Text1)));
        EXPECT_EQ(w->Text1->isEnabled(), !row2);
        EXPECT_EQ(w->Label10->isEnabled(), !row2);
    }
    // The loop leaves the switch on. It is turned off again so that Text1 could take the focus,
    // which makes the grid's claim to it the effect of the line alone.
    SysChoice[2] = false;
    const qint64 lined = AddReq({.number = "2"});
    AddLine(lined, 1, 1);
    auto w = open(lined);
    ui::ShowActive(w.get());
    EXPECT_EQ(w->focusWidget(), w->MSFlexGrid1);
}

TEST_F(RequisitionEditorTest, NarrowedWindowsSpringBackAndTheGridKeepsItsNarrowedWidth) {
    const qint64 doc = AddReq({});
    auto w = open(doc);
    ui::ShowActive(w.get());
    w->resize(ui::TwipsToPixelsX(9000), w->height());
    // The window was asked to be 9000 twips wide and has to come back to 12000. The 15 twips of
    // slack are one pixel at 96 DPI, for the rounding between twips and pixels.
    EXPECT_GE(ui::PixelsToTwipsX(w->width()), 12000 - 15);
    EXPECT_GE(w->Frame1->x(), 0);
    // Measured after the narrowing, in twips. Widening the window to 16000 twips must leave this
    // figure as it is, since the grid does not grow back with the window.
    const int wide = w->gridWidth();
    EXPECT_LE(wide, ui::PixelsToTwipsX(w->width()) - 500);
    w->resize(ui::TwipsToPixelsX(16000), w->height());
    EXPECT_EQ(w->gridWidth(), wide);
}

TEST_F(RequisitionEditorTest, ARequisitionThatIsGoneDoesNotOpen) {
    // The id is set and Form_Load() called directly instead of through open(), because the return
    // value of a load that fails is what is under test. No requisition was added, so 77 finds
    // none.
    SaleDocId = 77;
    Frm汽配销售单编辑 w;
    EXPECT_FALSE(w.Form_Load());
    EXPECT_EQ(ui::ShownMessages().back().text, "编号为77的领料单不存在!");
    EXPECT_EQ(w.lineCount(), 0);  // the lines of 总单编号 0
}

TEST_F(RequisitionEditorTest, FitsACashiersScreen) {
    auto w = open(AddReq({}));
    ui::ShowActive(w.get());
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_LE(w->frameGeometry().height(), 768);
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // geometry() is relative to the parent, so only direct children can be compared with the
        // window's own width and height. isVisibleTo() leaves out the controls the layout has
        // hidden.
        if (!c->isVisibleTo(w.get()) || c->parentWidget() != w.get()) continue;
        EXPECT_LE(c->geometry().right(), w->width()) << c->objectName().toStdString();
        EXPECT_LE(c->geometry().bottom(), w->height()) << c->objectName().toStdString();
    }
}

// ---- header keys ----

TEST_F(RequisitionEditorTest, HeaderFieldsShowTheirHelpLinesAndEscPutsBackTheirText) {
    auto w = open(AddReq({}));
    ui::ShowActive(w.get());
    // The texts are compared whole, so the run of blanks that ends the one for DBCombo6 is part of
    // the expectation.
    const std::pair<QWidget*, const char*> help[] = {
        {w->Text1, "回车:下一项     F2:切换窗口"},
        {w->DBCombo3, "回车:下一项     F2:窗口切换     F3:前一项     F4:下拉菜单"},
        {w->DBCombo5, "回车:下一项     F2:窗口切换     F3:前一项     F4:下拉菜单"},
        {w->DBCombo6, "回车:确认     "},
        {w->Text9, "回车:确认     F2:切换窗口"},
        {w->Text10, "回车:确认     F2:切换窗口"},
    };
    for (const auto& [field, text] : help) {
        ui::Window::focusField(field);
        EXPECT_EQ(w->statusBar()->panelText(7), QString::fromUtf8(text)) << field->objectName().toStdString();
    }
    ui::Window::focusField(w->Text1);
    // The typed text is not confirmed, so Esc has the loaded number "1" to go back to, and it
    // selects it. The second Esc finds nothing to undo and must neither change the text nor close
    // the window.
    w->Text1->insert("99");
    key(w->Text1, Qt::Key_Escape);
    EXPECT_EQ(w->Text1->text(), "1");
    EXPECT_EQ(w->Text1->selectedText(), "1");
    key(w->Text1, Qt::Key_Escape);
    EXPECT_EQ(w->Text1->text(), "1");
    EXPECT_TRUE(w->isVisible());
    // Enter runs down the header; F3 back; F2 to the grid.
    key(w->Text1, Qt::Key_Return);
    EXPECT_TRUE(FocusIn(w.get(), w->DBCombo3));
    // F3 in DBCombo3 is expected to leave the focus where it is. Text9 below likewise holds it on
    // F3 and Up, while Up in Text10 does go back to Text9.
    key(w->DBCombo3, Qt::Key_F3);
    EXPECT_TRUE(FocusIn(w.get(), w->DBCombo3));
    ui::Window::focusField(w->Text9);
    for (int k : {Qt::Key_F3, Qt::Key_Up}) {
        key(w->Text9, k);
        EXPECT_EQ(w->focusWidget(), w->Text9);
    }
    key(w->Text9, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->Text10);
    key(w->Text10, Qt::Key_Up);
    EXPECT_EQ(w->focusWidget(), w->Text9);
    key(w->Text9, Qt::Key_F2);
    EXPECT_EQ(w->focusWidget(), w->MSFlexGrid1);
}

// ---- saving the header ----

TEST_F(RequisitionEditorTest, ConfirmStoresTheElevenColumnsOfANewRequisition) {
    // The requisition is made by requisitions::Add() and not by the fixture's AddReq(), so the
    // confirm works on a header as the program itself creates it.
    const requisitions::Added added = requisitions::Add("总仓", "");
    auto w = open(added.id);
    ui::ShowActive(w.get());
    w->DBCombo6->setText("吧台");
    w->DBCombo5->setText("王五");
    w->Text9->setText("急用");
    w->DTPicker1->setValue(QDate(2026, 12, 3));
    w->SmartNetXpButton确认_Click();
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(header("客户名称", added.id), "吧台");
    EXPECT_EQ(header("业务员", added.id), "王五");
    EXPECT_EQ(header("备注", added.id), "急用");
    // The date is stored as year, month and day with leading zeros: 3 December 2026 becomes
    // 2026-12-03.
    EXPECT_EQ(header("日期", added.id), "2026-12-03");
    EXPECT_EQ(header("类型", added.id), "领用");
    EXPECT_EQ(header("客户编号", added.id), "0");
    EXPECT_EQ(header("客户代码", added.id), "");
    EXPECT_TRUE(FocusIn(w.get(), w->DBCombo3));
    // Delete empties the department, stored as "".
    ui::Window::focusField(w->DBCombo6);
    key(w->DBCombo6, Qt::Key_Delete);
    w->SmartNetXpButton确认_Click();
    // The comparison is made in SQL because NULL = '' yields NULL, which toInt() turns into 0. A
    // result of 1 therefore proves an empty string was stored, which header() could not show.
    EXPECT_EQ(cell("SELECT 客户名称 = '' FROM 出库表 WHERE 编号=?", {added.id}).toInt(), 1);
}

TEST_F(RequisitionEditorTest, ReturnStoresTypedEditsAndTellsTheListWhateverTheLineDialogLeft) {
    const qint64 doc = AddReq({});
    const qint64 line = AddLine(doc, 2, 5, 9);
    // Nothing changed: 返回 writes nothing and tells nothing.
    {
        // The flag is raised beforehand so that finding it false afterwards means the editor
        // lowered it, and not that nobody touched it.
        DataChanged = true;
        auto w = open(doc);
        w->SmartNetXpButton取消_Click();
        EXPECT_EQ(headerWrites(), 0);
        EXPECT_FALSE(DataChanged);
    }
    // A remark typed, then a line dialog that stores and clears the flag: both reach the list.
    auto w = open(doc);
    w->Text9->setText("补领");
    // The hook captures the line id by value, so it does not depend on the local variable still
    // being there when the dialog runs. It writes to the file directly and leaves DataChanged
    // false.
    lineDialog = [line] { car()->exec("UPDATE 出库明细 SET 数量=3 WHERE 编号=?", {line}); };
    w->MSFlexGrid1->setRow(1);
    // The row change handler is called by hand so that row 1 is the current line when EditMX()
    // opens the dialog. SaleLineId then shows which line the dialog was given.
    w->MSFlexGrid1_RowColChange();
    w->EditMX();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(SaleLineId, line);
    EXPECT_FALSE(DataChanged);
    w->SmartNetXpButton取消_Click();
    EXPECT_EQ(header("备注", doc), "补领");
    EXPECT_TRUE(DataChanged);
}

TEST_F(RequisitionEditorTest, AHeaderChangedMeanwhileIsRefusedAndTheFieldsStayAsTyped) {
    const qint64 doc = AddReq({});
    auto w = open(doc);
    w->Text9->setText("我的");
    w->Text10->setText("摘要甲");
    // Written behind the open editor, so the stored remark no longer matches what the editor read.
    // That one conflict has to hold back the summary too, although nobody else changed it.
    car()->exec("UPDATE 出库表 SET 备注='别人的' WHERE 编号=?", {doc});
    w->SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "数据已被其他工作站修改,请重新读取后再试!");
    EXPECT_EQ(header("备注", doc), "别人的");
    EXPECT_EQ(header("摘要", doc), "");  // nothing of the refused save
    EXPECT_EQ(w->Text9->text(), "我的");
    // Another field changed elsewhere stands beside ours.
    car()->exec("UPDATE 出库表 SET 仓管员='赵六' WHERE 编号=?", {doc});
    // The second confirm succeeds without reopening the window, so the refused save must have
    // renewed the values the editor compares against. 仓管员, which the operator did not touch, has
    // to survive it.
    w->SmartNetXpButton确认_Click();
    EXPECT_EQ(header("备注", doc), "我的");
    EXPECT_EQ(header("摘要", doc), "摘要甲");
    EXPECT_EQ(header("仓管员", doc), "赵六");
}

TEST_F(RequisitionEditorTest, EnterInTheSummaryStoresTheHeaderAndGoesToTheLines) {
    const qint64 doc = AddReq({});
    AddLine(doc, 1, 2);
    auto w = open(doc);
    ui::ShowActive(w.get());
    w->Text10->setText("领料");
    ui::Window::focusField(w->Text10);
    key(w->Text10, Qt::Key_Return);
    // Enter in the last header field does the work of the confirm button and then moves on to the
    // grid. The count of 0 dialogs shows that the same key press does not also open the line.
    EXPECT_EQ(header("摘要", doc), "领料");
    EXPECT_EQ(w->focusWidget(), w->MSFlexGrid1);
    EXPECT_EQ(dialogs, 0);
}

// ---- totals and summary ----

TEST_F(RequisitionEditorTest, TotalsAreTheExactSumsOfTheLines) {
    // Whole sums show without decimals, as 1.5 + 1.5 + 1 gives "4", and a requisition without
    // lines shows "0" in both panels, not blanks.
    const struct {
        std::vector<double> quantities;
        const char *lines, *quantity;
    } cases[] = {{{3, 4}, "2", "7"}, {{1.5, 1.5, 1}, "3", "4"}, {{}, "0", "0"}};
    for (const auto& c : cases) {
        const qint64 doc = AddReq({});
        for (double q : c.quantities) AddLine(doc, q, 2.5);
        auto w = open(doc);
        EXPECT_EQ(w->statusBar()->panelText(2), c.lines);
        EXPECT_EQ(w->statusBar()->panelText(4), c.quantity);
    }
    const qint64 doc = AddReq({});
    AddLine(doc, 2, 2.5, 0, true);
    AddLine(doc, 1, 1.25);
    auto w = open(doc);
    // 2 × 2.5 + 1 × 1.25 = 6.25. The first line is already issued and counts in the total like the
    // other.
    EXPECT_EQ(w->statusBar()->panelText(6), "6.25");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 13), "2.50");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 14), "5.00");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 23), "");
    // The issued flag is drawn as a picture while the cell's text stays empty. The pictures are
    // turned into images because those can be compared by their pixels.
    EXPECT_EQ(w->MSFlexGrid1->cellPicture(1, 23).toImage(), ui::YesNoMark(true).toImage());
    EXPECT_EQ(w->MSFlexGrid1->cellPicture(2, 23).toImage(), ui::YesNoMark(false).toImage());
}

// A requisition goes out at cost: the editor's total and the stored one are Σ 数量 × 单价 with
// prices with tax or without, whatever 含税单价 holds (here unset on one line).
TEST_F(RequisitionEditorTest, TheEditorAndTheStoredTotalPriceTheLinesAtCostUnderEitherSwitch4) {
    const qint64 doc = AddReq({});
    const qint64 unset = AddLine(doc, 2, 5.5);
    car()->exec("UPDATE 出库明细 SET 含税单价=NULL WHERE 编号=?", {unset});
    AddLine(doc, 3, 10, 0, false, 11.7);
    for (bool tax : {false, true}) {
        SCOPED_TRACE(tax);
        SysChoice[4] = tax;
        auto w = open(doc);
        // 2 × 5.5 + 3 × 10 = 41. Had the second line been priced at its 11.7 with tax, it would
        // give 35.10 and not 30, so a total that followed the switch would show at once.
        EXPECT_EQ(w->statusBar()->panelText(6), "41.00");
        EXPECT_DOUBLE_EQ(requisitions::ValueDate(doc).subtotal, 41);
        EXPECT_DOUBLE_EQ(car()->scalar("SELECT 小计 FROM 出库表 WHERE 编号=?", {doc}).toDouble(), 41);
    }
}

// The price and amount columns in the amount format of the decimals setting; a line without a
// price shows none.
TEST_F(RequisitionEditorTest, MoneyColumnsShowInTheAmountFormatOfTheDecimals) {
    const qint64 doc = AddReq({});
    AddLine(doc, 2, 2.4, 0, false, 2.808);
    const qint64 bare = AddLine(doc, 3, 1);
    car()->exec("UPDATE 出库明细 SET 单价=NULL, 含税单价=NULL WHERE 编号=?", {bare});
    // Amounts are rounded from the exact product and not from the rounded price: 2 × 2.4 = 4.8
    // shows as "5" at no decimals, although the price beside it shows as "2". With tax, 2 × 2.808
    // = 5.616 gives "6", "5.6" and "5.62".
    const struct {
        int decimals;
        const char *price, *amount, *taxPrice, *taxAmount;
    } cases[] = {{0, "2", "5", "3", "6"}, {1, "2.4", "4.8", "2.8", "5.6"}, {2, "2.40", "4.80", "2.81", "5.62"}};
    for (const auto& c : cases) {
        Decimals = c.decimals;
        auto w = open(doc);
        ui::FlexGrid* g = w->MSFlexGrid1;
        EXPECT_EQ(g->textMatrix(1, 13), c.price) << c.decimals;
        EXPECT_EQ(g->textMatrix(1, 14), c.amount) << c.decimals;
        EXPECT_EQ(g->textMatrix(1, 19), c.taxPrice) << c.decimals;
        EXPECT_EQ(g->textMatrix(1, 20), c.taxAmount) << c.decimals;
        // A NULL price leaves the price and amount cells blank instead of showing a zero, and the
        // quantity of the same line still shows.
        for (int col : {13, 14, 19, 20}) EXPECT_EQ(g->textMatrix(2, col), "") << c.decimals << " " << col;
        EXPECT_EQ(g->textMatrix(2, 11), "3");
    }
}

TEST_F(RequisitionEditorTest, TheSummaryIsProposedOnlyIntoAnEmptyBox) {
    const qint64 doc = AddReq({});
    auto c = car();
    // Two lines are needed to see that the proposal names the first goods, 大米, and leaves 面粉 to
    // the word 等.
    c->exec("INSERT INTO 出库明细 (总单编号, 名称, 数量) VALUES (?, '大米', 1), (?, '面粉', 1)", {doc, doc});
    auto w = open(doc);
    w->DBCombo5->setText("王五");
    // A single blank counts as text, so the third case must stay untouched. An empty department
    // still keeps its brackets in the proposal.
    const struct {
        const char *dept, *before, *after;
    } cases[] = {{"厨房", "", "【厨房】领用【大米】等:王五"}, {"", "", "【】领用【大米】等:王五"}, {"厨房", " ", " "}};
    for (const auto& k : cases) {
        DataChanged = false;
        w->DBCombo6->setText(k.dept);
        w->Text10->setText(k.before);
        w->SetZhaiYao();
        EXPECT_EQ(w->Text10->text(), QString::fromUtf8(k.after));
        // The flag follows the proposal: it goes up where the box was empty and a text was put in,
        // and stays down where the box was left alone.
        EXPECT_EQ(DataChanged, QString::fromUtf8(k.before).isEmpty());
    }
}

// ---- two workstations on one data root ----

const bool registered = [] {
    // Saves the fields given as name=value over a header read with them empty.
    RegisterWorker("reqedit-header", [](const QStringList& args) {
        // The worker runs as a process of its own and knows nothing of the test's folder, so the
        // folder comes as the first argument. That is what puts both workers on the same car.mdb.
        SetProgramFolder(args.value(0));
        const qint64 id = args.value(1).toLongLong();
        // Each field is paired with a null value as the one read, so the save counts as made over
        // an empty field. Whoever comes second to the same field finds it filled and is refused.
        // The value is everything after the first equals sign.
        db::FieldValues read, values;
        for (const QString& kv : args.mid(3)) {
            read.emplace_back(kv.section('=', 0, 0), QVariant());
            values.emplace_back(kv.section('=', 0, 0), kv.section('=', 1));
        }
        // Waiting comes after the arguments are taken apart, so that both workers have as little
        // as possible left to do before they save.
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            std::cout << (requisitions::SaveHeader(id, read, values) == db::SaveOutcome::Saved ? "saved" : "refused")
                      << '\n';
        });
    });
    // The value exists so that the lambda runs while statics are initialised, before main() could
    // look for a worker by name. The test asserts it before it starts any worker.
    return true;
}();

TEST_F(RequisitionEditorTest, TwoWorkstationsSavingOneHeaderKeepDifferentFieldsAndRefuseOneOfTheSame) {
    ASSERT_TRUE(registered);
    const qint64 doc = AddReq({});
    const QString go = home() + "/go";
    const QString id = QString::number(doc);
    RunWorkersTogether(go, {{"reqedit-header", home(), id, go, "备注=甲"}, {"reqedit-header", home(), id, go, "摘要=乙"}});
    EXPECT_EQ(header("备注", doc), "甲");
    EXPECT_EQ(header("摘要", doc), "乙");

    // The second pair gets a go file of its own, so that the release of the first pair cannot let
    // it start early.
    const QString go2 = home() + "/go2";
    const auto outs = RunWorkersTogether(go2, {{"reqedit-header", home(), id, go2, "仓管员=丙", "业务员=丙"},
                                               {"reqedit-header", home(), id, go2, "仓管员=丁", "业务员=丁"}});
    const QString both = QString::fromUtf8(outs[0] + outs[1]);
    EXPECT_EQ(both.count("saved"), 1) << both.toStdString();
    EXPECT_EQ(both.count("refused"), 1);
    // Whole: the winner's two fields together, nothing of the other.
    EXPECT_EQ(header("仓管员", doc), header("业务员", doc));
}

}  // namespace
