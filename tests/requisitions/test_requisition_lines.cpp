// The requisition editor's lines and its line dialog, driven as the operator does over
// car.mdb of a fresh program folder; the goods picker and the lookup windows are stand-ins.
#include "RequisitionFixture.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/Windows.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "requisitions/Frm汽配销售单编辑.h"
#include "requisitions/Frm汽配销售单编辑数量.h"
#include "requisitions/Requisitions.h"

#include <iostream>

using namespace requisition_test;

namespace {

// Every selling price differs from the cost the caller gives, and the special price 30 is switched
// on. A line priced from any of them instead of the cost would therefore show up in the checks.
qint64 Stock(const QString& name, double qty, double cost, const QString& unit = "桶") {
    return AddStockRow({{"编码", "F1"}, {"名称", name}, {"单位", unit}, {"仓库", "总仓"}, {"数量", qty}, {"成本", cost},
                        {"另售价", 50}, {"批发价", 40}, {"特价", 30}, {"是否特价", 1}, {"定义编号", "D7"},
                        {"数量提成额", 0.5}});
}

// Written straight to the table, so neither the editor nor requisitions::AddLine has a say in its
// values. The price 12.3456 has four decimals on purpose: rounding on display would lose digits. A
// stockId of 0 gives a line without a stock row.
qint64 Line(qint64 doc, const QString& name, double qty, qint64 stockId, bool issued = false) {
    auto c = car();
    c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单位, 单价, 含税单价, 税率, 审核, 库编号) "
            "VALUES (?, 'F1', ?, ?, '桶', 12.3456, 14.44, 17, ?, ?)",
            {doc, name, qty, issued, stockId});
    return c->lastInsertId();
}

// Joins the texts in the order shown, so one comparison checks wording, number and order together.
// With nothing shown the result is empty.
QString Messages() {
    QStringList out;
    for (const ui::ShownMessage& m : ui::ShownMessages()) out << m.text;
    return out.join('|');
}

// The registered window callbacks capture no fixture object, so what they record and what they
// answer lives in static members. Tests set pickId before a command that opens the picker, and
// read picks, opened and dialogs afterwards.
class RequisitionLinesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        UseRequisitionSettings();
        RegisterWindow("Frm选择库存名称", [] {
            // Recorded before the answer is given, so a cancelled picking counts as well. Mode 1
            // in warehouse 总仓 becomes "1:总仓".
            picks << QStringLiteral("%1:%2").arg(PickMode).arg(PickWarehouse);
            // With pickId at 0 neither PickOK nor StockId is touched, which is how a picker left
            // without a choice looks to the editor.
            if (pickId != 0) {
                PickOK = true;
                StockId = std::int32_t(pickId);
            }
        });
        for (const char* name : {"Frm汽配销售商品历史价格", "Frm库存查询单独", "Frm汽配库存"})
            RegisterWindow(name, [name] { opened << name; });
    }
    // Static members outlast the fixture object, so a pick or a window left registered here would
    // carry over into the next test. dialogs is not cleared: a test that checks it sets it to 0
    // first.
    void TearDown() override {
        for (const char* name : {"Frm选择库存名称", "Frm汽配销售商品历史价格", "Frm库存查询单独", "Frm汽配库存"})
            UnregisterWindow(name);
        picks.clear();
        opened.clear();
        pickId = 0;
        WindowTest::TearDown();
    }
    static std::unique_ptr<Frm汽配销售单编辑> open(qint64 id) { return OpenEditor(id); }
    // The line dialog the editor opens, left with 取消 unless `drive` says otherwise.
    static void onLineDialog(std::function<void(Frm汽配销售单编辑数量&)> drive = {}) {
        // `drive` is captured by copy because the handler runs after this function has returned.
        // Locals that a test's own lambda takes by reference must still be alive when the dialog
        // opens.
        ui::OnModal("Frm汽配销售单编辑数量", [drive](QDialog* d) {
            ++dialogs;
            auto& w = *static_cast<Frm汽配销售单编辑数量*>(d);
            drive ? drive(w) : w.SmartNetXpButton取消_Click();
        });
    }
    // The dialog learns its line from the global SaleLineId, so that is set before Form_Load reads
    // it. The window is not shown; tests call its handlers directly or show it themselves when
    // they need real keys.
    static std::unique_ptr<Frm汽配销售单编辑数量> dialogOn(qint64 line) {
        SaleLineId = std::int32_t(line);
        auto w = std::make_unique<Frm汽配销售单编辑数量>();
        w->Form_Load();
        return w;
    }
    static inline QStringList picks, opened;
    static inline qint64 pickId = 0;
    static inline int dialogs = 0;
};

// ---- adding a line ----

TEST_F(RequisitionLinesTest, ANewLineIsTheStockRowAtItsCostWithTax) {
    // The cost has more than two decimals so that rounding can be seen: 12.3456 must arrive as
    // 12.35 both in 单价成本 and in 单价.
    const qint64 stock = Stock("食用油", 4, 12.3456);
    const qint64 doc = AddReq({});
    auto w = open(doc);
    w->Text9->setText("先存");
    pickId = stock;
    dialogs = 0;
    // The line as the dialog opens on it; left there, it goes again.
    db::Rows r;
    // The handler runs while the add command is still waiting for the dialog, the only time this
    // line exists in the table. The row has to be read here, before the cancel below leads to its
    // removal.
    onLineDialog([&](Frm汽配销售单编辑数量& d) {
        r = car()->query("SELECT 数量, 税率, 单价成本, 单价, 含税单价, 尺码定义, 库编号, 仓库, 名称, 数量提成额, 编号 "
                         "FROM 出库明细 WHERE 总单编号=?",
                         {doc});
        d.SmartNetXpButton取消_Click();
    });
    w->SmartNetXpButton添加明细_Click();
    EXPECT_EQ(picks, QStringList{"1:总仓"});
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(cell("SELECT 备注 FROM 出库表 WHERE 编号=?", {doc}).toString(), "先存");  // the header saved first
    ASSERT_EQ(r.size(), 1u);
    const auto& v = r.rows[0];
    EXPECT_DOUBLE_EQ(v[0].toDouble(), 1);
    EXPECT_DOUBLE_EQ(v[1].toDouble(), 17);
    EXPECT_DOUBLE_EQ(v[2].toDouble(), 12.35);
    EXPECT_DOUBLE_EQ(v[3].toDouble(), 12.35);
    // 12.35 × 1.17 is 14.4495. The tolerance of 1e-9 means the tax-inclusive price must be kept
    // unrounded; a stored 14.45 would fail.
    EXPECT_NEAR(v[4].toDouble(), 12.35 * 1.17, 1e-9);  // at cost with tax, never the special price
    EXPECT_EQ(v[5].toString(), "D7");
    EXPECT_EQ(v[6].toLongLong(), stock);
    EXPECT_EQ(v[7].toString(), "总仓");
    EXPECT_EQ(v[8].toString(), "食用油");
    EXPECT_DOUBLE_EQ(v[9].toDouble(), 0.5);
    EXPECT_EQ(SaleLineId, v[10].toLongLong());
    EXPECT_FALSE(DataChanged);  // the dialog cleared it
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细").toInt(), 0);
    EXPECT_EQ(w->lineCount(), 0);
    w->SmartNetXpButton取消_Click();
    EXPECT_TRUE(DataChanged);  // the visit stored the header

    // Stored in its dialog, the line stays; a cancelled picker adds nothing.
    auto again = open(doc);
    // The handler does nothing but set DataChanged, and that is enough for the new line to stay.
    // The flag carries the outcome from the dialog back to the editor.
    onLineDialog([](Frm汽配销售单编辑数量&) { DataChanged = true; });
    again->SmartNetXpButton添加明细_Click();
    pickId = 0;
    again->SmartNetXpButton添加明细_Click();
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细").toInt(), 1);
}

TEST_F(RequisitionLinesTest, AHeaderWithoutAWarehouseOpensNoPickerAndOneChosenOnScreenIsStoredFirst) {
    const qint64 doc = AddReq({});
    auto w = open(doc);
    // The requisition itself still has its warehouse when the editor opens; only the field is
    // emptied. The refusal therefore shows that the command goes by what is on screen, not by what
    // was loaded.
    w->DBCombo3->setText("");  // emptied on screen: stored so, and refused
    pickId = Stock("食用油", 4, 1);
    w->SmartNetXpButton添加明细_Click();
    EXPECT_TRUE(picks.isEmpty());
    EXPECT_EQ(ui::ShownMessages().back().text, "销售单必须填入仓库名!");
    EXPECT_EQ(PlayedSounds().back(), MusicPath("no.WAV"));
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细").toInt(), 0);
    // Chosen on screen and not confirmed: stored before the picker lists it.
    w->DBCombo3->setText("总仓");
    onLineDialog([](Frm汽配销售单编辑数量&) { DataChanged = true; });
    w->SmartNetXpButton添加明细_Click();
    EXPECT_EQ(cell("SELECT 仓库 FROM 出库表 WHERE 编号=?", {doc}).toString(), "总仓");
    EXPECT_EQ(picks, QStringList{"1:总仓"});
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细").toInt(), 1);
}

// The top row is the new row less 8, but at least 1. After 19 lines the new one is row 20 and the
// top 12, so rows 12 to 20 make nine; after 4 it is row 5, where 5 − 8 would be negative and the
// grid stays at 1.
TEST_F(RequisitionLinesTest, TheNewLineIsShownNinthFromTheTop) {
    const qint64 stock = Stock("食用油", 4, 1);
    for (const auto& [before, top] : {std::pair{19, 12}, std::pair{4, 1}}) {
        const qint64 doc = AddReq({});
        for (int i = 0; i < before; ++i) Line(doc, "大米", 1, stock);
        auto w = open(doc);
        // A grid of a few rows, so that it can scroll that far.
        ui::ShowActive(w.get());
        w->MSFlexGrid1->resize(w->MSFlexGrid1->width(), ui::TwipsToPixelsY(1500));
        pickId = stock;
        // Where the new line is shown while its dialog is open.
        int row = 0, topRow = 0;
        onLineDialog([&](Frm汽配销售单编辑数量&) {
            row = w->MSFlexGrid1->row();
            topRow = w->MSFlexGrid1->topRow();
            DataChanged = true;
        });
        w->SmartNetXpButton添加明细_Click();
        // The row is checked twice: here as it stood while the dialog was open, and below after
        // the command has finished, so the new line must still be current once the editor is done.
        EXPECT_EQ(row, before + 1);
        EXPECT_EQ(topRow, top);
        EXPECT_EQ(w->MSFlexGrid1->row(), before + 1);
    }
}

TEST_F(RequisitionLinesTest, AddingALineThatFailsMidwayStoresNothing) {
    const qint64 doc = AddReq({});
    const qint64 stock = Stock("食用油", 4, 1);
    {
        // The injected failure is confined to the inner block. The calls after it need working
        // writes, and the count must show that nothing of the broken attempt remained.
        FailAtWrite fail(1);
        EXPECT_THROW(requisitions::AddLine(doc, stock), std::exception);
    }
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细").toInt(), 0);
    // A missing stock row and an issued requisition come back as a status, unlike a failing write,
    // which throws. Callers have to deal with both ways.
    EXPECT_EQ(requisitions::AddLine(doc, 999).status, requisitions::LineStatus::NoStock);
    car()->exec("UPDATE 出库表 SET 出库=1");
    EXPECT_EQ(requisitions::AddLine(doc, stock).status, requisitions::LineStatus::Issued);
}

// ---- line commands ----

TEST_F(RequisitionLinesTest, DeletingAsksWithNoPresetAndNeverTakesAnIssuedLine) {
    const qint64 doc = AddReq({});
    const qint64 stock = Stock("大米", 4, 1);
    const qint64 rice = Line(doc, "大米", 1, stock);
    // Only the line is marked issued, not its requisition, so the refusal further down must come
    // from the line's own 审核.
    const qint64 out = Line(doc, "面粉", 1, stock, true);
    auto w = open(doc);
    w->MSFlexGrid1->setRow(1);
    w->MSFlexGrid1_RowColChange();
    ui::ScriptAnswers({ui::Answer::No});
    // Cleared beforehand, so that the check after the No proves that a declined deletion leaves
    // the flag alone.
    DataChanged = false;
    w->SmartNetXpButton明细删除_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确定删除'大米'?");
    EXPECT_EQ(ui::ShownMessages().back().title, "删除确认");
    EXPECT_EQ(PlayedSounds().back(), MusicPath("22.WAV"));
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_FALSE(DataChanged);
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton明细删除_Click();
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE 编号=?", {rice}).toInt(), 0);
    EXPECT_TRUE(DataChanged);
    // The issued line left: refused, told why, no question.
    w->MSFlexGrid1->setRow(1);
    w->MSFlexGrid1_RowColChange();
    // Exactly one more message may appear: the refusal. A question put first would make it two,
    // even if the last text were right.
    const int asked = int(ui::ShownMessages().size());
    w->SmartNetXpButton明细删除_Click();
    ASSERT_EQ(int(ui::ShownMessages().size()), asked + 1);
    EXPECT_EQ(ui::ShownMessages().back().text, "'面粉'已出库,不能删除!");
    // Called without the window, to show that the rule is kept by DeleteLine itself and not just
    // by the button's handler.
    EXPECT_EQ(requisitions::DeleteLine(out), requisitions::LineStatus::Issued);
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE 编号=?", {out}).toInt(), 1);
}

TEST_F(RequisitionLinesTest, EnterNeedsAStockRowWhileADoubleClickDoesNot) {
    const qint64 doc = AddReq({});
    // Stock id 0: the line names goods but points to no stock row, which is what separates Enter
    // from the double click below.
    Line(doc, "大米", 1, 0);
    auto w = open(doc);
    ui::ShowActive(w.get());
    dialogs = 0;
    onLineDialog();
    w->MSFlexGrid1->setFocus();
    ui::PressKey(w->MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(dialogs, 0);
    w->MSFlexGrid1_DblClick();
    EXPECT_EQ(dialogs, 1);
    // The lookups get the line's goods; 分布 needs its stock row.
    w->SmartNetXpButton库存数量_Click();
    w->SmartNetXpButton历史_Click();
    w->SmartNetXpButton查询_Click();
    // Three clicks leave two entries, in the order of the clicks: the history and the stock query
    // need only the goods, while 库存数量 opens nothing for this line.
    EXPECT_EQ(opened, QStringList({"Frm汽配销售商品历史价格", "Frm库存查询单独"}));
    EXPECT_EQ(SaleHistCode, "F1");
    // Esc in the grid closes; in an empty grid it does nothing.
    auto empty = open(AddReq({.number = "2"}));
    ui::ShowActive(empty.get());
    ui::PressKey(empty->MSFlexGrid1, Qt::Key_Escape);
    EXPECT_TRUE(empty->isVisible());
    ui::ShowActive(w.get());
    ui::PressKey(w->MSFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// ---- the line dialog ----

TEST_F(RequisitionLinesTest, TheStockQuestionFollowsSwitch9) {
    const qint64 stock = Stock("食用油", 4, 12);
    const qint64 doc = AddReq({});
    const struct {
        bool negativeAllowed;
        const char* typed;
        std::vector<ui::Answer> answers;
        QString shown;
        double stored;  // 0: nothing stored
    } cases[] = {
        {false, "10", {ui::Answer::Yes, ui::Answer::Yes},
         "[总仓]中 '食用油'只有4桶,是否确认该库存数量? |是否确认'食用油' 数量为:4?", 4},
        {true, "10", {ui::Answer::Yes, ui::Answer::Yes},
         "[总仓]中 '食用油'只有4桶,是否确认库存负数销售? |是否确认'食用油' 数量为:10?", 10},
        {false, "10", {ui::Answer::No}, "[总仓]中 '食用油'只有4桶,是否确认该库存数量? ", 0},
        {true, "-3", {}, "数量必须大于0,请重新输入!", 0},
        {false, "0", {}, "数量必须大于0,请重新输入!", 0},
        {false, "abc", {}, "数量必须是数字,请重新输入!", 0},
        {false, "3件", {ui::Answer::Yes}, "是否确认'食用油' 数量为:3件?", 3},
    };
    for (const auto& c : cases) {
        // Each case gets its own line of quantity 1, so a quantity still at 1 afterwards means
        // that nothing was stored.
        const qint64 line = Line(doc, "食用油", 1, stock);
        SysChoice[9] = c.negativeAllowed;
        auto w = dialogOn(line);
        EXPECT_FALSE(DataChanged);
        ui::ClearShownMessages();
        for (ui::Answer a : c.answers) ui::ScriptAnswers({a});
        w->Text5->setText(QString::fromUtf8(c.typed));
        w->Text5_Enter();
        EXPECT_EQ(Messages(), c.shown) << c.typed;
        const db::Rows r = car()->query("SELECT 数量, 毛利 FROM 出库明细 WHERE 编号=?", {line});
        EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), c.stored == 0 ? 1 : c.stored) << c.typed;
        EXPECT_EQ(DataChanged, c.stored != 0) << c.typed;
        if (c.stored != 0) {
            // The profit is stored as 0 although the line's price 12.3456 lies above the stock's
            // cost of 12.
            EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 0);
        }
    }
    // No stock left: a Yes refuses the line instead of storing that stock.
    car()->exec("UPDATE 库存表 SET 数量=0");
    const qint64 line = Line(doc, "食用油", 1, stock);
    auto w = dialogOn(line);
    ui::ClearShownMessages();
    ui::ScriptAnswers({ui::Answer::Yes});
    w->Text5->setText("2");
    w->Text5_Enter();
    EXPECT_EQ(ui::ShownMessages().back().text, "数量必须大于0,请重新输入!");
    EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 出库明细 WHERE 编号=?", {line}).toDouble(), 1);
}

TEST_F(RequisitionLinesTest, InRequisitionModeOnlyTheQuantityTakesTypingAndEscPutsItBack) {
    const qint64 doc = AddReq({});
    const qint64 line = Line(doc, "食用油", 3, Stock("食用油", 4, 12));
    auto w = dialogOn(line);
    EXPECT_EQ(w->windowTitle(), "商品销售单编辑数量");
    EXPECT_TRUE(w->Text5->isEnabled());
    for (QLineEdit* t : {w->Text6, w->Text9, w->Text10, w->Text11, w->Text12}) EXPECT_FALSE(t->isEnabled());
    EXPECT_FALSE(w->Check1->isEnabled());
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(w->Text14->text(), "4");
    ui::ShowActive(w.get());
    // Focusing selects the whole text, so the inserted 5 replaces the 3 instead of joining it. Esc
    // then restores and selects the loaded value, and the dialog stays open.
    ui::Window::focusField(w->Text5);
    w->Text5->insert("5");
    EXPECT_EQ(w->Text5->text(), "5");
    ui::PressKey(w->Text5, Qt::Key_Escape);
    EXPECT_EQ(w->Text5->text(), "3");
    EXPECT_EQ(w->Text5->selectedText(), "3");
    EXPECT_TRUE(w->isVisible());
}

// With 17 % tax, 117 / 1.17 gives the price 100. For the quantity 2 the amounts are 117 × 2 = 234
// with tax and 100 × 2 = 200 without. A rate of -100 would make the divisor 0, hence the refusal.
TEST_F(RequisitionLinesTest, TheTaxInclusivePriceGivesThePriceAndAmounts) {
    SysChoice[4] = true;
    SysChoice[5] = true;
    const qint64 doc = AddReq({});
    const qint64 line = Line(doc, "食用油", 2, Stock("食用油", 4, 12));
    auto w = dialogOn(line);
    EXPECT_TRUE(w->Check1->isChecked());
    w->Text10->setText("17");
    w->Text9->setText("117");
    ASSERT_TRUE(w->Text9_TaxPrice());
    EXPECT_EQ(w->Text12->text(), "234.00");
    EXPECT_EQ(w->Text6->text(), "100.00");
    EXPECT_EQ(w->Text11->text(), "200");
    w->Text10->setText("-100");
    EXPECT_FALSE(w->Text9_TaxPrice());
    EXPECT_EQ(ui::ShownMessages().back().text, "税率必须大于-100!");
}

// With 0 decimals a price of 12.3456 cannot be shown in full. Storing the field's text would
// change the price although only the quantity was edited, so an untouched price must keep its
// stored digits.
TEST_F(RequisitionLinesTest, APriceLeftAsShownKeepsItsStoredValue) {
    const qint64 doc = AddReq({});
    const qint64 stock = Stock("食用油", 40, 12);
    for (int decimals : {0, 2, 7}) {
        Decimals = std::int16_t(decimals);
        const qint64 line = Line(doc, "食用油", 1, stock);
        auto w = dialogOn(line);
        // One Yes is enough: 2 is well below the stock of 40, so only the quantity is confirmed.
        ui::ScriptAnswers({ui::Answer::Yes});
        w->Text5->setText("2");
        w->Text5_Enter();
        const db::Rows r = car()->query("SELECT 数量, 单价, 含税单价 FROM 出库明细 WHERE 编号=?", {line});
        EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), 2) << decimals;
        EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 12.3456) << decimals;
        EXPECT_DOUBLE_EQ(r.rows[0][2].toDouble(), 14.44) << decimals;
    }
}

TEST_F(RequisitionLinesTest, AnIssuedLineIsNeverStored) {
    const qint64 doc = AddReq({});
    const qint64 line = Line(doc, "食用油", 1, Stock("食用油", 40, 12));
    auto w = dialogOn(line);
    // The change comes after the dialog has loaded the line as not issued. What was loaded is out
    // of date by then, so the state has to be checked again when storing.
    car()->exec("UPDATE 出库明细 SET 审核=1");  // issued meanwhile
    ui::ScriptAnswers({ui::Answer::Yes});
    w->Text5->setText("2");
    w->Text5_Enter();
    EXPECT_EQ(ui::ShownMessages().back().text, "'食用油'已出库,不能修改!");
    EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 出库明细 WHERE 编号=?", {line}).toDouble(), 1);
    EXPECT_FALSE(DataChanged);
}

// ---- two workstations on one data root ----

const bool registered = [] {
    // Issues and reverses the requisition by turns, ending issued: each turn one transaction
    // moving every line's quantity out of (or back into) its stock row.
    RegisterWorker("reqlines-issue", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const qint64 doc = args.value(1).toLongLong();
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            auto c = db::Connection::open(CarDbPath());
            // Even turns issue and odd ones reverse. From 0 to 20 that is 11 issues and 10
            // reversals, so the last turn leaves the requisition issued; an even number of turns
            // would end it reversed.
            for (int i = 0; i < 21; ++i) {
                const bool issue = i % 2 == 0;
                // Reading the quantities, moving the stock and setting the marks share one
                // transaction. If a store slipped in between, the stock would move by a quantity
                // the line no longer has.
                db::Transaction t(*c);
                for (const auto& l : c->query("SELECT 编号, 数量, 库编号 FROM 出库明细 WHERE 总单编号=?", {doc}).rows) {
                    c->exec("UPDATE 库存表 SET 数量=数量+? WHERE 编号=?", {issue ? -l[1].toDouble() : l[1].toDouble(), l[2]});
                    c->exec("UPDATE 出库明细 SET 审核=? WHERE 编号=?", {issue, l[0]});
                }
                c->exec("UPDATE 出库表 SET 出库=? WHERE 编号=?", {issue, doc});
                t.commit();
                QThread::msleep(2);
            }
        });
    });
    // Stores one more on each line in turn, as the line dialog does.
    RegisterWorker("reqlines-store", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const qint64 doc = args.value(1).toLongLong();
        WaitForGo(args.value(2));
        int stored = 0;
        const int result = RunWorkerSteps([&] {
            auto c = db::Connection::open(CarDbPath());
            const db::Rows lines = c->query("SELECT 编号 FROM 出库明细 WHERE 总单编号=?", {doc});
            for (int i = 0; i < 60; ++i) {
                const QVariant id = lines.rows[std::size_t(i) % lines.size()][0];
                // Read outside SaveLine, so the line may be issued or reversed before the store
                // begins. SaveLine gets both the old and the new quantity, and only its Done
                // counts as stored; a refused attempt is simply passed over.
                const double q = c->scalar("SELECT 数量 FROM 出库明细 WHERE 编号=?", {id}).toDouble();
                if (requisitions::SaveLine(id.toLongLong(), {{"数量", q}}, {{"数量", q + 1}}) ==
                    requisitions::LineStatus::Done)
                    ++stored;
                QThread::msleep(1);
            }
        });
        std::cout << stored << '\n';
        return result;
    });
    return true;
}();

// Every line starts at 1. If the stores that succeed add 10 in all, the lines total 14 and the
// stock must end at 986. A store accepted on an issued line would raise the total without taking
// the stock down, and the two would part.
TEST_F(RequisitionLinesTest, StoringWhileAnotherWorkstationIssuesKeepsStockAndLinesAgreed) {
    ASSERT_TRUE(registered);
    const qint64 stock = Stock("大米", 1000, 2);
    const qint64 doc = AddReq({});
    for (int i = 0; i < 4; ++i) Line(doc, "大米", 1, stock);
    const QString go = home() + "/go";
    const QString id = QString::number(doc);
    RunWorkersTogether(go, {{"reqlines-issue", home(), id, go}, {"reqlines-store", home(), id, go}});
    // Ended issued: the stock lacks exactly the lines' quantities, as they stand.
    const double lines = cell("SELECT total(数量) FROM 出库明细 WHERE 总单编号=?", {doc}).toDouble();
    EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 库存表 WHERE 编号=?", {stock}).toDouble(), 1000 - lines);
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE coalesce(审核,0)=0").toInt(), 0);
}

}  // namespace
