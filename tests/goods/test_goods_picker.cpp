/*
 * Tests the stock picker in its four modes, from listing and searching to picking a row or adding
 * a new item. PickMode, PickWarehouse and SysChoice are set before the window loads, and the
 * result comes back through PickOK, StockId, StockCode and StockName, which outlive the window.
 * Most tests call open() and then press keys or call handlers on the unshown window; those about
 * focus or nested dialogs show it or hook it with ui::OnModal. The last test runs two workers
 * against one folder to check that item numbers are never shared.
 */
#include "GoodsFixture.h"

#include "common/States.h"
#include "common/Windows.h"
#include "goods/Frm汽配库存.h"
#include "goods/Frm选择库存名称.h"
#include "platform/ui/Modal.h"
#include "goods/StockRecords.h"
#include "setup/Frm系统设置菜单编辑表.h"

#include <QApplication>
#include <QThread>

namespace {

using goods_test::GoodsTest;
using Picker = Frm选择库存名称;

class PickerTest : public GoodsTest {
protected:
    // PickMode has to be set before the window is made and loaded. Loading also resets PickOK, so
    // a test that wants another value must set it after this call.
    std::unique_ptr<Picker> open(int mode) {
        PickMode = std::int16_t(mode);
        auto w = std::make_unique<Picker>();
        w->Form_Load();
        w->Form_Resize();
        return w;
    }
    // The counter for new item codes has no key of its own here; it is the 31st row of 基本参数 by
    // rowid, as OFFSET 30 skips thirty. A row added or removed before it would make setCounter()
    // and counter() touch a different setting.
    static constexpr const char* kCounterRow = "(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 30)";
    void setCounter(const QString& text) {
        car()->exec(QStringLiteral("UPDATE 基本参数 SET 内容=? WHERE rowid=") + kCounterRow, {text});
    }
    QString counter() { return car()->scalar(QStringLiteral("SELECT 内容 FROM 基本参数 WHERE rowid=") + kCounterRow).toString(); }
    // The listed values of one column, in list order.
    static QString column(Picker& w, const QString& name) {
        QStringList out;
        // Grid column 0 is not among the named columns, hence the + 1: 编码, the first name, is
        // column 1. A name the mode lacks gives -1 + 1 = 0 and silently reads column 0, so check
        // the spelling when a result looks odd. Row 0 holds the captions, so the list starts at 1.
        const int c = int(goods::PickColumns(w.mode()).indexOf(name)) + 1;
        for (int r = 1; r <= w.listCount(); ++r) out << w.MSFlexGrid1->textMatrix(r, c);
        return out.join('|');
    }
};

// The quantities 5, 0, -2, 3, 4 and 1 separate the modes. Mode 1 drops -2 and, with SysChoice[3]
// on, also the 0 of 二仓. Mode 2 merges rows alike in code, name and 型号: the two A1 rows become one
// line, while C1 stays two because its 型号 is Y and Z.
TEST_F(PickerTest, EachModeListsItsRows) {
    item("A1", "机油", "总仓", 5, {{"型号", "X"}});
    item("A1", "机油", "二仓", 0, {{"型号", "X"}});
    item("B1", "滤芯", "总仓", -2);
    item("", "无码", "总仓", 3);
    item("C1", "刹车片", "二仓", 4, {{"型号", "Y"}});
    item("C1", "刹车片", "总仓", 1, {{"型号", "Z"}});
    struct Case {
        int mode;
        bool inStock;
        QString warehouse, names;
    } cases[] = {
        {1, true, "", "机油|无码|刹车片|刹车片"},
        {1, false, "", "机油|机油|无码|刹车片|刹车片"},  // never a negative quantity
        {1, true, "总仓", "机油|无码|刹车片"},
        {3, true, "二仓", "机油|机油|滤芯|无码|刹车片|刹车片"},  // the warehouse is ignored
        {4, true, "二仓", "机油|刹车片"},  // the warehouse's rows, whatever their quantity
        {4, true, "总仓", "机油|滤芯|无码|刹车片"},
        {2, true, "二仓", "机油|滤芯|刹车片|刹车片"},  // one line per combination; no empty codes
    };
    for (const Case& c : cases) {
        SysChoice[3] = c.inStock;
        PickWarehouse = c.warehouse;
        auto w = open(c.mode);
        EXPECT_EQ(column(*w, "名称"), c.names) << c.mode << c.warehouse.toStdString();
        // With 11 columns the last index is 10, so mode 2 has no column 11, where mode 1 shows 仓库.
        EXPECT_EQ(w->MSFlexGrid1->cols(), c.mode == 2 ? 11 : 19);
        // The warehouse is displayed only in the modes that filter by it, and the box is disabled,
        // so the clerk cannot change it here.
        EXPECT_EQ(w->DBCombo2->text(), c.mode == 1 || c.mode == 4 ? c.warehouse : QString());
        EXPECT_FALSE(w->DBCombo2->isEnabled());
        EXPECT_EQ(w->SmartNetXpButton新增->isEnabled(), c.mode == 2);
    }
}

// A count's picker: the rows of its warehouse with the warehouse in view; a code that names
// several of them leaves the clerk on the rows to choose one, a code of one row picks it.
TEST_F(PickerTest, AWarehousesRowsForACountAndAnAmbiguousCodeLeftToChoose) {
    item("A1", "机油", "总仓", 5, {{"代码", "jy"}});
    const qint64 big = item("A1", "机油(大)", "二仓", 0, {{"代码", "jy"}});
    const qint64 small = item("A1", "机油(小)", "二仓", -1, {{"代码", "jy"}});
    const qint64 filter = item("B1", "滤芯", "二仓", 2, {{"代码", "lx"}});
    PickWarehouse = "二仓";
    auto w = open(4);
    // The window must be shown and active, since QApplication::focusWidget() gives nothing without
    // an active window.
    ASSERT_TRUE(ui::ShowActive(w.get()));
    w->Form_Resize();
    EXPECT_EQ(column(*w, "仓库"), "二仓|二仓|二仓");
    EXPECT_GT(w->MSFlexGrid1->colWidthTwips(11), 0);
    ui::TypeText(w->Text1, "jy");
    EXPECT_EQ(column(*w, "名称"), "机油(大)|机油(小)");
    // Two rows of 二仓 carry jy, so Enter must not guess: it moves to the grid and leaves PickOK
    // false. The 总仓 row with the same code is not counted, being outside the warehouse.
    ui::PressKey(w->Text1, Qt::Key_Return);
    EXPECT_FALSE(PickOK);
    EXPECT_EQ(QApplication::focusWidget(), w->MSFlexGrid1);
    // Row 2 is the one with quantity -1, which mode 4 lists and lets be picked like the others.
    w->MSFlexGrid1->setRow(2);
    ui::PressKey(w->MSFlexGrid1, Qt::Key_Return);
    EXPECT_TRUE(PickOK);
    EXPECT_EQ(StockId, small);
    w = open(4);
    ui::TypeText(w->Text1, "lx");
    ui::PressKey(w->Text1, Qt::Key_Return);  // one row: picked at once
    EXPECT_EQ(StockId, filter);
    EXPECT_NE(StockId, big);
}

TEST_F(PickerTest, ConfirmHandsBackTheRowOrTheItemAndCancelLeavesThePreviousPick) {
    const qint64 a = item("A1", "机油", "总仓", 5);
    item("A1", "机油", "二仓", 2);
    // Puts in a value that mode 3 must leave alone. The blocks below share these globals and run
    // in order, each building on what the one before it left.
    StockCode = "earlier";
    {
        auto w = open(3);
        w->MSFlexGrid1->setRow(2);
        w->SmartNetXpButton确认_Click();
        EXPECT_TRUE(PickOK);
        // The second row was inserted right after the first, so its number is one higher.
        EXPECT_EQ(StockId, a + 1);
        EXPECT_EQ(StockName, "机油");
        EXPECT_EQ(StockCode, "earlier");  // modes 1 and 3 leave it
    }
    {
        auto w = open(2);
        // Both warehouses' rows merge into one line. Such a line stands for an item and not for a
        // stock row, so StockId becomes 0 and the code and name carry the pick.
        ASSERT_EQ(w->listCount(), 1);
        w->SmartNetXpButton确认_Click();
        EXPECT_TRUE(PickOK);
        EXPECT_EQ(StockId, 0);
        EXPECT_EQ(StockCode, "A1");
        EXPECT_EQ(StockName, "机油");
    }
    {
        auto w = open(1);
        EXPECT_FALSE(PickOK);  // from loading
        w->SmartNetXpButton返回_Click();
        EXPECT_FALSE(PickOK);
        EXPECT_EQ(StockCode, "A1");
        EXPECT_EQ(StockName, "机油");
    }
    {
        car()->exec("DELETE FROM 库存表");
        auto w = open(3);
        // Set after open(), which clears it. A confirm that wrote false for an empty list would be
        // seen here, and StockId is still the 0 of the mode 2 pick.
        PickOK = true;
        w->SmartNetXpButton确认_Click();  // an empty list: nothing changes
        EXPECT_TRUE(PickOK);
        EXPECT_EQ(StockId, 0);
    }
}

TEST_F(PickerTest, SearchBoxesAndTheCategoryNarrowTheList) {
    // C10 begins with the text C1 without being below it, and C1-0001-0002 lies two levels down,
    // so the rows show whether a category takes its real descendants.
    category("", "C10", "十");
    category("", "C2", "二");
    category("C1", "C1-0001", "一一");
    category("C1-0001", "C1-0001-0002", "一一二");
    item("A1", "机油", "总仓", 5, {{"代码", "jy"}, {"分类代码", "C1"}});
    item("A2", "机滤", "总仓", 5, {{"代码", "jl"}, {"分类代码", "C1-0001-0002"}});
    item("B1", "O'K 油", "总仓", 5, {{"代码", "ok"}, {"分类代码", "C10"}});
    item("B2", "刹车", "总仓", 5, {{"代码", "sc"}, {"分类代码", "C1-0001"}});
    auto w = open(3);
    EXPECT_EQ(w->listCount(), 4);  // the first node stands for all goods
    // The codes are stored in lower case, so a capital J finding jy and jl shows that case is
    // ignored. The y typed next is appended, and Jy leaves one row.
    ui::TypeText(w->Text1, "J");   // each change of the 代码 box searches at once
    EXPECT_EQ(column(*w, "名称"), "机油|机滤");
    ui::TypeText(w->Text1, "y");
    EXPECT_EQ(column(*w, "名称"), "机油");
    ui::PressKey(w->Text1, Qt::Key_Return);  // exactly one row: picked at once
    EXPECT_TRUE(PickOK);
    EXPECT_EQ(StockName, "机油");

    w = open(3);
    // The apostrophe must be searched for as typed and not end a string in the SQL.
    w->Text7->setText("O'K");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(*w, "名称"), "O'K 油");
    w->Text2->setText("B?");  // pattern characters keep their meaning
    w->Text7->clear();
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(*w, "名称"), "O'K 油|刹车");
    w->SmartNetXpButton清空_Click();
    EXPECT_EQ(w->listCount(), 4);

    w->TreeView1->selectKey("C1");
    EXPECT_EQ(w->TreeView1->selectedIndex(), 1);  // C1 is the first node: all goods
    w->TreeView1_Click();
    EXPECT_EQ(w->listCount(), 4);
    w->TreeView1->selectKey("C1-0001");
    w->TreeView1_Click();
    // The category lists goods of its own and of those below it: 刹车 is in C1-0001 itself, 机滤 in
    // C1-0001-0002.
    EXPECT_EQ(column(*w, "名称"), "机滤|刹车");
    w->TreeView1->selectKey("C10");
    w->TreeView1_Click();
    EXPECT_EQ(column(*w, "名称"), "O'K 油");
    w->SmartNetXpButton返回_Click();
    // The node's position is saved on leaving, not its key, so it leads back to C10 only while the
    // tree keeps its order.
    EXPECT_EQ(GetStateInt("选择库存名称分类索引"), w->TreeView1->nodeIndex("C10"));

    auto again = open(3);  // opens on the remembered position
    EXPECT_EQ(again->TreeView1->selectedKey(), "C10");
    EXPECT_EQ(again->listCount(), 1);
}

TEST_F(PickerTest, KeysMoveBetweenTheBoxesTheGridAndTheTree) {
    item("A1", "机油", "总仓", 5, {{"代码", "jy"}});
    item("A2", "机滤", "总仓", 5, {{"代码", "jl"}});
    // Decides which box has the focus first; the expected trace starts with Text1 because of it.
    SysChoice[7] = true;  // starts in the 代码 box
    PickMode = 1;
    QStringList seen;
    ui::OnModal("Frm选择库存名称", [&](QDialog* d) {
        auto* p = static_cast<Picker*>(d);
        const auto focus = [&] { seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""); };
        focus();
        ui::TypeText(p->Text1, "j");
        // Needs both rows to match j. With a single match Enter would pick it and close the
        // window, and the rest of the trace would be lost.
        ui::PressKey(p->Text1, Qt::Key_Return);  // two rows: on to the 编码 box
        focus();
        ui::PressKey(p->Text2, Qt::Key_Return);
        focus();
        ui::PressKey(p->Text7, Qt::Key_Return);  // the full query, then the grid
        focus();
        ui::PressKey(p->MSFlexGrid1, Qt::Key_F3);
        focus();
        ui::PressKey(p->TreeView1, Qt::Key_F3);  // back to the grid
        focus();
        ui::PressKey(p->MSFlexGrid1, Qt::Key_F2);
        focus();
        EXPECT_EQ(p->statusBar()->panelText(2).isEmpty(), false);
        ui::PressKey(p->Text1, Qt::Key_F2);
        // Escape in the grid closes the picker without a pick, which lets Run() return.
        ui::PressKey(p->MSFlexGrid1, Qt::Key_Escape);
    });
    Picker::Run();
    EXPECT_EQ(seen.join(','), "Text1,Text2,Text7,MSFlexGrid1,TreeView1,MSFlexGrid1,Text1");
    EXPECT_FALSE(PickOK);
}

// The list starts in the order the rows were added, B, A, C, and a new query brings that order
// back. Names sort by character code, 丙, 乙, 甲; a pinyin order would put 甲 before 乙.
TEST_F(PickerTest, ASortHoldsUntilTheNextQuery) {
    item("B", "乙", "总仓", 1);
    item("A", "丙", "总仓", 1);
    item("C", "甲", "总仓", 1);
    auto w = open(3);
    EXPECT_EQ(column(*w, "编码"), "B|A|C");
    w->pop编码_Click();
    EXPECT_EQ(column(*w, "编码"), "A|B|C");
    w->pop名称_Click();
    EXPECT_EQ(column(*w, "名称"), "丙|乙|甲");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(column(*w, "编码"), "B|A|C");
}

TEST_F(PickerTest, ColumnsTakeTheCaptionsAndTheSavedWidths) {
    car()->exec("UPDATE 商品项目表 SET 显示='零件号' WHERE 名称='编码'");
    // The fixture has already loaded the captions, so they must be read again after the update and
    // before the window opens.
    LoadItemCaptions();
    item("A1", "机油", "总仓", 5);
    auto w1 = open(1);
    EXPECT_EQ(w1->MSFlexGrid1->textMatrix(0, 1), "零件号");
    EXPECT_EQ(w1->MSFlexGrid1->textMatrix(0, 11), "仓库");
    EXPECT_EQ(w1->MSFlexGrid1->colWidthTwips(3), 1800);  // the shipped 名称 width
    EXPECT_EQ(w1->MSFlexGrid1->colWidthTwips(6), 0);     // 车型 never shows
    EXPECT_GT(w1->MSFlexGrid1->colWidthTwips(12), 0);
    // Mode 1 has the extra columns too, but at width 0. Column numbers therefore agree between
    // modes 1 and 3.
    EXPECT_EQ(w1->MSFlexGrid1->colWidthTwips(13), 0);
    w1->MSFlexGrid1->setColWidthTwips(3, 2500);
    // Leaving through 返回 saves the widths. Mode 3 then opens with the 2500 set in mode 1, so the
    // two share the saved value.
    w1->SmartNetXpButton返回_Click();
    auto w3 = open(3);
    EXPECT_EQ(w3->MSFlexGrid1->colWidthTwips(3), 2500);
    EXPECT_GT(w3->MSFlexGrid1->colWidthTwips(13), 0);  // mode 3 shows the extra columns
}

TEST_F(PickerTest, DistributionShowsTheCurrentItem) {
    item("A1", "机油", "总仓", 5);
    item("A1", "机油", "二仓", 0);
    item("A1", "机油", "三仓", -2);
    QString code, total;
    ui::OnModal("Frm汽配库存", [&](QDialog* d) {
        auto* f = static_cast<Frm汽配库存*>(d);
        // The texts are copied out because the dialog is closed before the checks below run.
        code = f->Text1->text();
        total = f->statusBar()->panelText(3);
        f->SmartNetXpButton返回_Click();
    });
    auto w = open(3);
    w->MSFlexGrid1->setRow(2);
    ui::PressKey(w->MSFlexGrid1, Qt::Key_Space);
    EXPECT_EQ(LookupCode, "A1");
    EXPECT_EQ(LookupName, "机油");
    EXPECT_EQ(code, "A1");
    // The total is 5 + 0 - 2 = 3: empty and negative warehouses count as well, whichever row the
    // cursor is on.
    EXPECT_EQ(total, "3");
}

TEST_F(PickerTest, TheDishDialogsStockButtonTakesThePickedRow) {
    // The dish dialog opens the picker by name, so it is registered for this test and taken out at
    // the end; otherwise later tests would find it too.
    RegisterWindow("Frm选择库存名称", [] { Picker::Run(); });
    item("A1", "机油", "总仓", 5);
    const qint64 b = item("B1", "滤芯", "总仓", -1);
    auto menu = db::Connection::open(MenuDbPath());
    menu->exec("INSERT INTO 菜单表 (名称, 部门) VALUES ('宫保', '川菜')");
    // Points the dialog at the new dish; it must be set before Form_Load.
    DishId = std::int32_t(menu->lastInsertId());
    ui::OnModal("Frm选择库存名称", [](QDialog* d) {
        auto* p = static_cast<Picker*>(d);
        // The button itself has to choose mode 3. That mode ignores the quantity, so the row with
        // -1 is in the list and can be picked.
        EXPECT_EQ(p->mode(), 3);
        p->MSFlexGrid1->setRow(2);
        ui::PressKey(p->MSFlexGrid1, Qt::Key_Return);
    });
    auto& dish = Frm系统设置菜单编辑表::Instance();
    dish.Form_Load();
    dish.Command1_Click();
    EXPECT_EQ(dish.Text4->text(), QString::number(b));
    dish.SmartNetXpButton取消_Click();
    UnregisterWindow("Frm选择库存名称");
}

TEST_F(PickerTest, NewAddsAnItemOpensTheEditorOnItAndCancelKeepsItsNumber) {
    setCounter("1000");
    category("C1", "C1-0001", "机油类");
    item("A1", "机油", "总仓", 5);
    CurWarehouse = "二仓";
    std::int32_t editorSaw = -1;
    bool editorListEmpty = false;
    // Replaces the real editor with a function that notes what it would find on opening. StockId
    // must already name the new row and the list filter must be empty by then.
    RegisterWindow("Frm库存编辑", [&] {
        editorSaw = StockId;
        editorListEmpty = goods::ListWhere.empty();
    });
    // A leftover filter on 总仓 would hide the new item, which is created in 二仓; 新增 has to clear it.
    goods::ListWhere.where("仓库=?", {"总仓"});
    auto w = open(2);
    w->TreeView1->selectKey("C1-0001");
    w->SmartNetXpButton新增_Click();
    const qint64 added = car()->scalar("SELECT max(编号) FROM 库存表").toLongLong();
    EXPECT_EQ(StockId, added);
    EXPECT_EQ(editorSaw, added);
    EXPECT_TRUE(editorListEmpty);
    const db::Rows row = car()->query("SELECT 编码, 仓库, 分类, 分类代码, 数量 FROM 库存表 WHERE 编号=?", {added});
    EXPECT_EQ(row.rows[0][0].toString(), "1001");
    EXPECT_EQ(row.rows[0][1].toString(), "二仓");
    EXPECT_EQ(row.rows[0][2].toString(), "机油类");
    EXPECT_EQ(row.rows[0][3].toString(), "C1-0001");
    EXPECT_EQ(row.rows[0][4].toDouble(), 0);
    EXPECT_FALSE(PickOK);  // 新增 picks nothing
    w->TreeView1->selectIndex(1);  // the first node gives no category
    w->SmartNetXpButton新增_Click();
    EXPECT_EQ(car()->scalar("SELECT IFNULL(分类代码, '') FROM 库存表 WHERE 编号=?", {StockId}).toString(), "");
    // The counter holds the last code given out: 1000 before, 1001 and 1002 for the two items.
    EXPECT_EQ(counter(), "1002");
    w->SmartNetXpButton返回_Click();
    EXPECT_FALSE(PickOK);
    // Cancelling does not restore StockId; it still names the second item added.
    EXPECT_EQ(StockId, added + 1);
    UnregisterWindow("Frm库存编辑");
    CurWarehouse.clear();
}

// Registers the worker while the program's globals are initialised, so it is known before a test
// asks for it. Its arguments are the program folder, the number of items to add and the go file to
// wait for.
const bool registered = [] {
    RegisterWorker("picker-new", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int n = args.value(1).toInt();
        // 新增 opens the editor after each item; an empty one lets the loop go on without a user.
        RegisterWindow("Frm库存编辑", [] {});
        PickMode = 2;
        Picker w;
        w.Form_Load();
        w.Form_Resize();
        // Waits with the window already loaded, so that the adding overlaps and not the slow
        // start.
        WaitForGo(args.value(2));
        for (int i = 0; i < n; ++i) {
            w.SmartNetXpButton新增_Click();
            std::cout << StockId << '\n';
            // A short pause lets the other worker get its turns in between, which makes a clash
            // over the counter more likely to show.
            QThread::msleep(2);
        }
        return 0;
    });
    return true;
}();

TEST_F(PickerTest, TwoWorkstationsAddingThroughNewNeverShareAnItemNumber) {
    ASSERT_TRUE(registered);
    setCounter("1000");
    const QString go = home() + "/go";
    const QStringList args{"picker-new", home(), "50", go};
    const std::vector<QByteArray> outputs = RunWorkersTogether(go, {args, args});
    int printed = 0;
    // Each worker prints one number per line; the empty piece after the last line break is not
    // counted.
    for (const QByteArray& out : outputs)
        for (const QByteArray& line : out.split('\n')) printed += line.isEmpty() ? 0 : 1;
    EXPECT_EQ(printed, 100);
    auto c = car();
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 库存表").toInt(), 100);
    EXPECT_EQ(c->scalar("SELECT count(DISTINCT 编码) FROM 库存表").toInt(), 100);
    // Two workers with 50 items each take the counter from 1000 to 1100. A hundred distinct codes
    // with 1100 as the highest mean no number was used twice. The cast is needed because codes are
    // text, where 999 would sort above 1100.
    EXPECT_EQ(c->scalar("SELECT max(CAST(编码 AS INTEGER)) FROM 库存表").toInt(), 1100);
    EXPECT_EQ(counter(), "1100");
}

}  // namespace
