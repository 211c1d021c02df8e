// The requisition list driven as the operator does over car.mdb of a fresh program
// folder; the editor it opens is a stand-in that does what a test asks of it.
#include "RequisitionFixture.h"

#include "app/Areas.h"
#include "common/ListEditing.h"
#include "common/Settings.h"
#include "common/Windows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "requisitions/Frm汽配销售出库.h"

#include <QPixmap>

using namespace requisition_test;

namespace {

// The opened editor and its effects are held in static members, because the registered callback
// has no fixture object. A test sets editorSteps before the command that opens the editor and
// reads `edited` afterwards.
class RequisitionListTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        QtyChars = 7;
        MoneyChars = 10;
        Decimals = 2;
        DocMode = 10;
        // Numbered captions show which setting each heading takes its text from.
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        // The editor comes later: its stand-in records the requisition and runs the test's steps.
        RegisterWindow("Frm汽配销售单编辑", [] {
            // SaleDocId is the only way the list tells the editor which requisition to open, so it
            // is noted before the steps run and may change anything. Without steps the editor
            // counts as left at once.
            edited.push_back(SaleDocId);
            if (editorSteps) editorSteps();
        });
    }
    void TearDown() override {
        UnregisterWindow("Frm汽配销售单编辑");
        edited.clear();
        // Steps left set would run in the next test that opens the editor.
        editorSteps = nullptr;
        WindowTest::TearDown();
    }
    // The filter and the start date live in the local database, not in car.mdb. They are read as
    // the window loads, so this has to come before open(). The default start of 30 days back takes
    // in the requisitions the tests date a day or two ago.
    static void remember(const QVariant& flag, const QString& start = Day(-30)) {
        auto local = db::Connection::open(LocalDbPath());
        local->exec("UPDATE 状态表 SET 内容=? WHERE 说明='销售出库标志'", {flag});
        local->exec("UPDATE 状态表 SET 内容=? WHERE 说明='销售出库开始日期'", {start});
    }
    // The list loaded and laid out, as it opens.
    std::unique_ptr<Frm汽配销售出库> open() {
        auto w = std::make_unique<Frm汽配销售出库>();
        w->Form_Load();
        w->Form_Resize();
        return w;
    }
    // Setting the row and running its handler belong together: the buttons, the key help and the
    // lines below are brought up to date by the handler.
    static void choose(Frm汽配销售出库& w, int r) {
        w.MSFlexGrid1->setRow(r);
        w.MSFlexGrid1_RowColChange();
    }
    // Compares the pixels, so two separate pixmaps showing the same picture count as equal.
    static bool same(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }
    static inline std::vector<qint64> edited;
    static inline std::function<void()> editorSteps;
};

TEST_F(RequisitionListTest, TheRememberedFilterIsSelectedAndClosingStoresItWithTheStartDate) {
    // Only 1 and 2 pick a narrower filter. Everything else, be it 0, an unknown 7 or no value at
    // all, falls back to 所有, which is itself stored as 3 on closing.
    const struct {
        QVariant stored;
        const char* option;
    } cases[] = {{1, "Opt出库"}, {2, "Opt未出库"}, {0, "Opt所有"}, {3, "Opt所有"}, {7, "Opt所有"}, {QVariant(), "Opt所有"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        remember(c.stored);
        auto w = open();
        EXPECT_TRUE(w->findChild<QRadioButton*>(c.option)->isChecked());
    }
    remember(QVariant());
    for (const auto& [option, flag] : {std::pair{"Opt出库", 1}, {"Opt未出库", 2}, {"Opt所有", 3}}) {
        auto w = open();
        w->DTPicker开始->setValue(QDate::currentDate().addDays(-3));
        w->findChild<QRadioButton*>(option)->click();
        w->SmartNetXpButton退出_Click();
        auto local = db::Connection::open(LocalDbPath());
        EXPECT_EQ(local->scalar("SELECT 内容 FROM 状态表 WHERE 说明='销售出库标志'").toInt(), flag);
        EXPECT_EQ(local->scalar("SELECT 内容 FROM 状态表 WHERE 说明='销售出库开始日期'").toString(), Day(-3));
    }
    // Esc in the list closes it as 返回 does, storing the widths: a column dragged below 120 twips
    // stays hidden from the next opening on.
    auto w = open();
    w->show();
    // 100 twips lies below the limit of 120 and comes back as 0, that is, hidden; the 2500 set on
    // the other grid comes back unchanged.
    w->MSFlexGrid1->setColWidthTwips(6, 100);
    w->MSFlexGrid2->setColWidthTwips(5, 2500);
    ui::PressKey(w->MSFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    auto again = open();
    EXPECT_EQ(again->MSFlexGrid1->colWidthTwips(6), 0);
    EXPECT_EQ(again->MSFlexGrid2->colWidthTwips(5), 2500);
}

TEST_F(RequisitionListTest, TheRowDecidesTheButtonsTheKeyHelpAndTheLinesWithTheirStock) {
    const qint64 stock = AddStock("可乐", 24);
    const qint64 open1 = AddReq({.number = "7", .date = Day(-2)});
    AddLine(open1, 2, 5.5, stock);
    // An id that no stock row has. The line must still be listed, only without a stock text in the
    // status bar.
    AddLine(open1, 3, 10, stock + 99);  // its stock row is gone
    const qint64 done = AddReq({.number = "8", .date = Day(-1), .issued = true});
    AddLine(done, 1, 1, stock, true);
    remember(QVariant());
    auto w = open();
    ASSERT_EQ(w->listed(), 2);
    EXPECT_EQ(w->windowTitle(), "内部领料 ");
    EXPECT_EQ(w->Label1->text(), "内部领料");
    EXPECT_FALSE(w->SmartNetXpButton订单输入->isEnabled());
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 6), "领料单号");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 8), "领料部门");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 15), "经办人");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 6), "7");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 8), "厨房");
    // The two pictures tell the states apart: Picture2 for a requisition not yet issued, Picture1
    // for an issued one. The cell carries no text beside the picture.
    EXPECT_TRUE(same(w->MSFlexGrid1->cellPicture(1, 16), w->Picture2));
    EXPECT_TRUE(same(w->MSFlexGrid1->cellPicture(2, 16), w->Picture1));
    EXPECT_TRUE(w->MSFlexGrid1->textMatrix(2, 16).isEmpty());

    struct Case {
        int row;
        bool canDelete;
        QString caption, help;
        int lines;
        QString stock;
    };
    const std::vector<Case> cases{
        {1, true, "出库(&R)", "回车:编辑     F1:帮助     空格:切换窗口     ESC:返回", 2, "<可乐>库存数为24"},
        {2, false, "反出库(&R)", "回车:结帐     F1:帮助     空格:切换窗口     ESC:返回", 1, "<可乐>库存数为24"},
    };
    // Choosing a row makes its first line current, so both cases show the stock of 可乐. An issued
    // requisition cannot be deleted but can be reversed, so the issue button stays enabled and
    // only its caption changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        choose(*w, c.row);
        EXPECT_EQ(w->SmartNetXpButton删除->isEnabled(), c.canDelete);
        EXPECT_TRUE(w->SmartNetXpButton出库->isEnabled());
        EXPECT_EQ(w->SmartNetXpButton出库->text(), c.caption);
        EXPECT_FALSE(w->SmartNetXpButton结帐->isEnabled());
        EXPECT_FALSE(w->SmartNetXpButton订单输入->isEnabled());
        EXPECT_EQ(w->statusBar()->panelText(2), c.help);
        EXPECT_EQ(w->MSFlexGrid2->rows(), c.lines + 1);
        EXPECT_EQ(w->statusBar()->panelText(3), c.stock);
        EXPECT_EQ(w->MSFlexGrid2->textMatrix(0, 3), "项1");
        EXPECT_EQ(w->MSFlexGrid2->textMatrix(0, 10), "项8");
        // The captions do not follow the column order: column 10 takes the eighth and column 12
        // the seventh.
        EXPECT_EQ(w->MSFlexGrid2->textMatrix(0, 12), "项7");
    }
    choose(*w, 1);
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(1, 13), "5.50");
    EXPECT_TRUE(same(w->MSFlexGrid2->cellPicture(1, 21), w->Picture2));
    // The second line is the one whose stock row is gone. The text left by the first line must be
    // cleared, or its 24 would seem to belong to this one.
    w->MSFlexGrid2->setRow(2);
    w->MSFlexGrid2_RowColChange();
    EXPECT_EQ(w->statusBar()->panelText(3), "");
    // Tax off: the tax columns hidden; the cost columns always.
    for (int c : {17, 18, 22, 23}) EXPECT_EQ(w->MSFlexGrid2->colWidthTwips(c), 0) << c;
    EXPECT_GT(w->MSFlexGrid2->colWidthTwips(21), 0);
    EXPECT_GT(w->MSFlexGrid1->colWidthTwips(16), 0);

    // A start after the end lists nothing: the heading row current, no line, nothing to issue.
    w->DTPicker开始->setValue(QDate::currentDate().addDays(1));
    EXPECT_EQ(w->listed(), 0);
    EXPECT_EQ(w->MSFlexGrid1->row(), 0);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 1);
    EXPECT_FALSE(w->SmartNetXpButton删除->isEnabled());
    EXPECT_FALSE(w->SmartNetXpButton出库->isEnabled());
    EXPECT_EQ(w->statusBar()->panelText(3), "");
    w->SmartNetXpButton编辑_Click();
    EXPECT_TRUE(edited.empty());
}

// The top row is the last row less 10, but at least 1. With 25 requisitions that gives 15; with 8
// it would be negative, so the list starts at row 1.
TEST_F(RequisitionListTest, TheLastRequisitionIsCurrentWithTenRowsAboveIt) {
    for (int i = 1; i <= 8; ++i) AddReq({.number = QString::number(i), .date = Day(-1)});
    remember(QVariant());
    auto w = open();
    ASSERT_EQ(w->listed(), 8);
    EXPECT_EQ(w->MSFlexGrid1->row(), 8);
    EXPECT_EQ(w->MSFlexGrid1->topRow(), 1);
    // Added behind the open window's back. Showing and resizing it, with the events processed,
    // must bring in these 17 rows and move the current row on to the new last one.
    for (int i = 9; i <= 25; ++i) AddReq({.number = QString::number(i), .date = Day(-1)});
    // A window of 8400 twips: its requisition grid shows ten rows, so row 15 can be on top.
    w->show();
    w->resize(w->width(), ui::TwipsToPixelsY(8400));
    QApplication::processEvents();
    ASSERT_EQ(w->listed(), 25);
    EXPECT_EQ(w->MSFlexGrid1->row(), 25);
    EXPECT_EQ(w->MSFlexGrid1->topRow(), 15);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(25, 6), "25");
    w->hide();
}

TEST_F(RequisitionListTest, AListLongerThanAPageOpensOnItsLastRowReadingThatPageAlone) {
    constexpr int kMany = 450;  // three pages
    for (int i = 1; i <= kMany; ++i) AddReq({.number = QString::number(i), .date = Day(-1)});
    remember(QVariant());
    auto w = open();
    ASSERT_EQ(w->listed(), kMany);
    EXPECT_EQ(w->MSFlexGrid1->row(), kMany);
    // Has to be checked before row 1 is asked for below, since reaching that row reads a further
    // page and the count would no longer be 1.
    EXPECT_EQ(w->MSFlexGrid1->pageReads(), 1);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(kMany, 6), QString::number(kMany));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 6), "1");  // the first page read when it is reached
}

TEST_F(RequisitionListTest, AddingNumbersTheRequisitionOpensTheEditorAndStoresItsTotals) {
    SetCounter("125");
    CurWarehouse = "总仓";
    WorkstationName = "收银1";
    AddReq({.number = "3", .date = Day(-1), .issued = true});
    // The issued filter is on, and a new requisition is not issued. It would be missing from its
    // own list unless adding switched the filter to 所有.
    remember(1);
    auto w = open();
    ASSERT_TRUE(w->Opt出库->isChecked());
    // The editor adds two lines and is left.
    editorSteps = [] {
        AddLine(SaleDocId, 2, 5.5);
        AddLine(SaleDocId, 3, 10);
    };
    w->SmartNetXpButton添加_Click();
    ASSERT_EQ(edited.size(), 1u);
    const qint64 id = edited[0];
    EXPECT_EQ(NewSaleDocNo, "126");
    EXPECT_EQ(Counter(), "126");
    EXPECT_TRUE(w->Opt所有->isChecked());  // the issued filter gives way
    EXPECT_EQ(w->listed(), 2);
    EXPECT_EQ(w->currentId(), id);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(2, 6), "126");
    // The totals hold the number of lines, the quantity and two amounts: 2 lines, 2 + 3 = 5
    // pieces, and 2 × 5.5 + 3 × 10 = 41 twice. They are worked out after the editor is left, since
    // the lines do not exist before.
    EXPECT_EQ(StoredTotals(id), (std::vector<double>{2, 5, 41, 41}));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(2, 12), "41.00");
    EXPECT_EQ(w->MSFlexGrid2->rows(), 3);
    const db::Rows h = car()->query("SELECT 日期, 时间, 仓库, 类型, 订货单号, 机位名称 FROM 出库表 WHERE 编号=?", {id});
    EXPECT_EQ(h.rows[0][0].toString(), Day(0));
    EXPECT_FALSE(h.rows[0][1].toString().isEmpty());
    EXPECT_EQ(h.rows[0][2].toString(), "总仓");
    EXPECT_EQ(h.rows[0][3].toString(), "领用");
    EXPECT_EQ(h.rows[0][4].toString(), "");
    EXPECT_EQ(h.rows[0][5].toString(), "收银1");

    // Left at once: the header stays with totals 0.
    editorSteps = nullptr;
    w->SmartNetXpButton添加_Click();
    ASSERT_EQ(edited.size(), 2u);
    // The number is used up even though no line was entered, so the next requisition cannot
    // receive it again.
    EXPECT_EQ(Counter(), "127");
    EXPECT_EQ(StoredTotals(edited[1]), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(w->currentId(), edited[1]);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 1);

    // Outside the period shown: stored and edited all the same, the list unchanged.
    w->DTPicker结束->setValue(QDate::currentDate().addDays(-1));
    editorSteps = [] { AddLine(SaleDocId, 1, 4); };
    w->SmartNetXpButton添加_Click();
    ASSERT_EQ(edited.size(), 3u);
    EXPECT_EQ(w->listed(), 1);
    EXPECT_EQ(StoredTotals(edited[2]), (std::vector<double>{1, 1, 4, 4}));
}

TEST_F(RequisitionListTest, EditingReadsAgainOnlyWhenTheEditorSavedAndSettlingOpensNothing) {
    const qint64 first = AddReq({.number = "1", .date = Day(-1)});
    const qint64 done = AddReq({.number = "2", .date = Day(-1), .issued = true});
    remember(QVariant());
    auto w = open();
    choose(*w, 1);
    DataChanged = false;
    // The line is in the table, but DataChanged stays false, so the list neither reads again nor
    // works out the totals. The second visit only sets the flag, and the totals then include this
    // line: 4 × 2.5 = 10.
    editorSteps = [] { AddLine(SaleDocId, 4, 2.5); };  // stored, but not told
    w->MSFlexGrid1_Enter();
    ASSERT_EQ(edited, std::vector<qint64>{first});
    EXPECT_EQ(StoredTotals(first).at(0), 0);
    EXPECT_EQ(w->MSFlexGrid1->row(), 1);
    editorSteps = [] { DataChanged = true; };
    w->SmartNetXpButton编辑_Click();
    EXPECT_EQ(StoredTotals(first), (std::vector<double>{1, 4, 10, 10}));
    EXPECT_EQ(w->MSFlexGrid1->row(), 1);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 12), "10.00");

    // Enter on an issued one settles: without the right it is refused; with it nothing opens.
    choose(*w, 2);
    ui::ClearShownMessages();
    w->MSFlexGrid1_Enter();
    EXPECT_EQ(ui::LastMessage(), "您没有<商品结帐>的权限!");
    EXPECT_EQ(edited.size(), 2u);
    auto c = car();
    // The right is a column of the employee's row, and CurEmployeeId must point to that row for
    // the check to find it.
    c->exec("INSERT INTO 员工档案 (姓名, 汽配结帐) VALUES ('王五', 1)");
    CurEmployeeId = std::int32_t(c->lastInsertId());
    ui::ClearShownMessages();
    // Called directly, as the button is disabled in this mode. With the right granted it shows no
    // message and opens no window, but SaleDocId is still set to the row's requisition.
    w->SmartNetXpButton结帐_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(SaleDocId, done);
    EXPECT_EQ(w->currentId(), done);
}

TEST_F(RequisitionListTest, AFailingReadIsToldAndTheListStaysOpen) {
    AddLine(AddReq({.number = "5"}), 2, 5.5);
    remember(QVariant());
    auto w = open();
    ASSERT_EQ(w->listed(), 1);
    ExpectDbErrors();
    QStringList told;
    SetDbErrorHook([&](const QString& text) { told << text; });
    car()->exec("DROP TABLE 出库明细");
    w->SetSQL();  // the headers listed, their lines not
    EXPECT_EQ(w->listed(), 1);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 1);
    // Each failing read is reported once. When the table of headers goes too, the count rises only
    // to 2: with no header listed, no second report for the lines may follow.
    EXPECT_EQ(told.size(), 1);
    car()->exec("DROP TABLE 出库表");
    w->SetSQL();
    EXPECT_EQ(w->listed(), 0);
    EXPECT_EQ(told.size(), 2);
    w->SmartNetXpButton编辑_Click();  // nothing listed: nothing opens
    EXPECT_TRUE(edited.empty());
}

TEST_F(RequisitionListTest, TheWindowFitsTheCashiersScreen) {
    AddLine(AddReq({.number = "5"}), 2, 5.5, AddStock("可乐", 24));
    remember(QVariant());
    // Replaces the numbered captions from SetUp, because the widths of the real texts decide
    // whether everything fits. It must come before open(), which lays the window out.
    LoadPathColor();  // the shipped colours and captions, as the program starts
    LoadItemCaptions();
    auto w = open();
    w->show();
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_LE(w->frameGeometry().height(), 768);
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // Geometry is relative to the direct parent, so only the window's own children can be
        // compared with its size. Hidden ones are skipped, as they take no room on the screen.
        if (!child->isVisibleTo(w.get()) || child->parentWidget() != w.get()) continue;
        EXPECT_LE(child->geometry().right(), w->width()) << child->objectName().toStdString();
        EXPECT_LE(child->geometry().bottom(), w->height()) << child->objectName().toStdString();
    }
    KeepShot(*w, w->objectName());
    w->hide();
}

}  // namespace
