// 出库, 反出库 and 删除 of the requisition list and the issue confirmation dialog, driven as
// the operator does over car.mdb of a fresh program folder.
#include "RequisitionFixture.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "requisitions/Frm汽配销售出库.h"
#include "requisitions/Frm汽配销售出库确认单.h"

#include <QApplication>

using namespace requisition_test;

namespace {

// Code and name take the same text, and the amount is qty × cost, so a negative stock gets a
// negative amount: -10 at 10 is stored as -100. The returned id is what line() and quantity() look
// the goods up by.
qint64 stockRow(const QString& name, const QString& unit, double qty, double cost) {
    return AddStockRow({{"编码", name}, {"名称", name}, {"单位", unit}, {"仓库", "总仓"}, {"数量", qty},
                        {"金额", qty * cost}, {"成本", cost}});
}

// Copies code, name and unit from the stock row, which must exist because rows[0] is read
// unchecked. The issued flag marks this line alone: neither the header's 出库 nor the stock quantity
// is touched, so a test that needs an issued header sets it separately.
qint64 line(qint64 doc, qint64 stockId, double qty, double price, bool issued = false, double taxPrice = 0) {
    auto c = car();
    const db::Rows s = c->query("SELECT 编码, 名称, 单位 FROM 库存表 WHERE 编号=?", {stockId});
    c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 单位, 数量, 单价, 含税单价, 审核, 库编号) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {doc, s.rows[0][0], s.rows[0][1], s.rows[0][2], qty, price, taxPrice, issued, stockId});
    return c->lastInsertId();
}

bool headerIssued(qint64 doc) { return cell("SELECT 出库 FROM 出库表 WHERE 编号=?", {doc}).toInt() == 1; }
// Compared as text, so a whole quantity reads "10" with no decimals.
QString quantity(qint64 stockId) { return NumberText(cell("SELECT 数量 FROM 库存表 WHERE 编号=?", {stockId}).toDouble()); }

class RequisitionIssueWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        UseRequisitionSettings();
        auto local = db::Connection::open(LocalDbPath());
        local->exec("UPDATE 状态表 SET 内容='3' WHERE 说明='销售出库标志'");
        // The list starts 30 days back, so requisitions dated today lie well inside its range.
        local->exec("UPDATE 状态表 SET 内容=? WHERE 说明='销售出库开始日期'", {Day(-30)});
    }
    // Each call adds a new employee and makes him current, so the rights of an earlier call do not
    // carry over. The rights are column names of 员工档案 and are joined into the SQL because a column
    // cannot be bound as a parameter.
    static void logIn(const QStringList& rights) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名) VALUES ('王五')");
        CurEmployeeId = std::int32_t(c->lastInsertId());
        for (const QString& r : rights) c->exec("UPDATE 员工档案 SET " + r + "=1 WHERE 编号=?", {CurEmployeeId});
    }
    // The load and resize handlers are called by hand, load first, since the window is never shown
    // here.
    std::unique_ptr<Frm汽配销售出库> open() {
        auto w = std::make_unique<Frm汽配销售出库>();
        w->Form_Load();
        w->Form_Resize();
        return w;
    }
    // The handler is called explicitly after the row is set, so the buttons act on the chosen
    // requisition.
    static void choose(Frm汽配销售出库& w, int r) {
        w.MSFlexGrid1->setRow(r);
        w.MSFlexGrid1_RowColChange();
    }
    // Answers the confirmation with 确认 (or 取消), noting its heading and figures.
    static void confirm(bool yes, QStringList* seen = nullptr) {
        // Must be registered before the click that opens the dialog, because that click does not
        // return until the dialog is answered. The lambda runs later and holds only a copy of the
        // pointer, so the list behind seen has to outlive the click. The texts are read before the
        // button closes the dialog.
        ui::OnModal("Frm汽配销售出库确认单", [=](QDialog* d) {
            auto& c = *static_cast<Frm汽配销售出库确认单*>(d);
            if (seen) *seen << c.Label3->text() << c.Text5->text() << c.Text6->text() << c.Text7->text();
            yes ? c.SmartNetXpButton确认_Click() : c.SmartNetXpButton取消_Click();
        });
    }
    // Messages pile up over a test; clear them first to compare the texts of a single step.
    static QStringList texts() {
        QStringList out;
        for (const ui::ShownMessage& m : ui::ShownMessages()) out << m.text;
        return out;
    }
};

TEST_F(RequisitionIssueWindowTest, TheConfirmationShowsTheRequisitionAndAnswersByItsKeys) {
    const qint64 s = stockRow("可乐", "瓶", 100, 1);
    const qint64 doc = AddReq({.number = "126"});
    car()->exec("UPDATE 出库表 SET 仓管员='李四' WHERE 编号=?", {doc});
    // The expected figures come from both lines: 2 × 5.5 + 3 × 10 = 41.00, quantity 2 + 3 = 5, and
    // 2 lines. With the tax prices 6 and 11 the amount would be 45.
    line(doc, s, 2, 5.5, false, 6);
    line(doc, s, 3, 10, true, 11);  // issued lines count too
    // The dialog takes its requisition from this global, so it is set before the first Form_Load
    // and serves every dialog of this test.
    SaleDocId = std::int32_t(doc);
    {
        Frm汽配销售出库确认单 d;
        d.Form_Load();
        EXPECT_EQ(d.windowTitle(), "销售出库确认单");
        EXPECT_EQ(d.Frame2->title(), "出库单");
        EXPECT_EQ(d.Label1->text(), "请做好核对工作，更新库存后将不能修改");
        const QStringList shown{d.Text2->text(), d.Text1->text(), d.Text3->text(), d.Text4->text(),
                                d.Text5->text(), d.Text6->text(), d.Text7->text(), d.Text8->text()};
        EXPECT_EQ(shown, (QStringList{"126", "厨房", "总仓", Day(0), "41.00", "5", "2", "李四"}));
        EXPECT_EQ(d.Label3->text(), "领用出库");
        EXPECT_EQ(d.statusBar()->panelText(1), "翎岫软件");
        EXPECT_EQ(d.statusBar()->panelText(2), "回车:确认     ESC:取消");
        EXPECT_LE(d.frameGeometry().width(), 1024);
        EXPECT_LE(d.frameGeometry().height(), 768);
    }
    SysChoice[4] = true;  // prices with tax: still at cost, not 2 × 6 + 3 × 11
    {
        Frm汽配销售出库确认单 d;
        d.Form_Load();
        EXPECT_EQ(d.Text5->text(), "41.00");
    }
    // The switch is global, so it is put back before the following checks.
    SysChoice[4] = false;
    car()->exec("DELETE FROM 出库明细");
    // 1 × 1234.5 is large enough to show the thousands separator.
    line(doc, s, 1, 1234.5, true);
    // The heading turns to the reversal once the header is issued too; above, one issued line out
    // of two still gave the issue heading.
    car()->exec("UPDATE 出库表 SET 出库=1 WHERE 编号=?", {doc});
    {
        Frm汽配销售出库确认单 d;
        d.Form_Load();
        EXPECT_EQ(d.Text5->text(), "1,234.50");
        EXPECT_EQ(d.Label3->text(), "取消领用出库");
    }
    car()->exec("UPDATE 出库明细 SET 单价=0");
    {
        Frm汽配销售出库确认单 d;
        d.Form_Load();
        EXPECT_EQ(d.Text5->text(), "0.00");
    }

    // The issue's question: Enter confirms and Esc cancels on the hidden key field; Esc, 取消 and
    // the close box answer No whatever an earlier confirmation answered.
    car()->exec("UPDATE 出库表 SET 出库=0 WHERE 编号=?", {doc});
    // Each row is one way to leave the dialog, with the value ConfirmOK must hold afterwards.
    struct Way {
        const char* what;
        std::function<void(QDialog*)> drive;
        bool answer;
    } ways[] = {
        {"Enter", [](QDialog* d) { ui::PressKey(d->findChild<QLineEdit*>("Text9"), Qt::Key_Return); }, true},
        {"Esc", [](QDialog* d) { ui::PressKey(d->findChild<QLineEdit*>("Text9"), Qt::Key_Escape); }, false},
        {"取消", [](QDialog* d) { static_cast<Frm汽配销售出库确认单*>(d)->SmartNetXpButton取消_Click(); }, false},
        {"close box", [](QDialog* d) { d->close(); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Starts from a Yes, so a way out that failed to write its No would show up in the last
        // three rows.
        ConfirmOK = true;
        ui::OnModal("Frm汽配销售出库确认单", [&](QDialog* d) {
            // Text9 must have the focus as the dialog opens, or the operator's Enter and Esc would
            // go to another control.
            EXPECT_EQ(QApplication::focusWidget(), d->findChild<QLineEdit*>("Text9"));
            way.drive(d);
        });
        OpenWindow("Frm汽配销售出库确认单", "销售出库确认单");
        EXPECT_EQ(ConfirmOK, way.answer);
    }
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(RequisitionIssueWindowTest, IssueAsksAboutTheShortLineAndTheReverseBringsTheGoodsBack) {
    logIn({"汽配审核", "汽配作废"});
    const qint64 s1 = stockRow("大米", "袋", 10, 10), s2 = stockRow("食用油", "桶", 5, 4);
    const qint64 doc = AddReq({.number = "126"});
    line(doc, s1, 3, 10);
    // Asks for 8 where only 5 are in stock; this is the short line. The rice line, 3 of 10, can be
    // issued in full.
    const qint64 l2 = line(doc, s2, 8, 4);
    auto w = open();
    ASSERT_EQ(w->listed(), 1);
    EXPECT_EQ(w->SmartNetXpButton出库->text(), "出库(&R)");

    // 取消: nothing changes, nothing is asked.
    confirm(false);
    w->SmartNetXpButton出库_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(quantity(s1), "10");

    // The question's default answer is No: the line stays back, the list offers the issue again.
    QStringList seen;
    confirm(true, &seen);
    w->SmartNetXpButton出库_Click();
    // Amount 3 × 10 + 8 × 4 = 62.00, quantity 3 + 8 = 11, over 2 lines.
    EXPECT_EQ(seen, (QStringList{"领用出库", "62.00", "11", "2"}));
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    // q refers into the message list, so it is used only before ClearShownMessages.
    const ui::ShownMessage& q = ui::ShownMessages()[0];
    EXPECT_EQ(q.text, "'食用油当前库存只有5桶,是否确认以当前库存数量出库?");
    EXPECT_EQ(q.title, "出库确认");
    EXPECT_EQ(q.icon, ui::Icon::Question);
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(q.answer, ui::Answer::No);
    // The issue goes line by line: the rice leaves, 10 - 3 = 7, although the oil is held back.
    // With one line still open the requisition does not count as issued.
    EXPECT_EQ(quantity(s1), "7");
    EXPECT_EQ(quantity(s2), "5");
    EXPECT_EQ(w->SmartNetXpButton出库->text(), "出库(&R)");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 12), "62.00");

    // Yes the next time: only that line is asked about, the requisition is issued.
    ui::ClearShownMessages();
    seen.clear();
    confirm(true, &seen);
    // The answer is queued before the click, since the question comes up and is answered within
    // it.
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton出库_Click();
    EXPECT_EQ(texts(), QStringList{"'食用油当前库存只有5桶,是否确认以当前库存数量出库?"});
    EXPECT_EQ(quantity(s2), "0");
    // Yes cuts the line itself from 8 to the 5 in stock, which also lowers the listed total to 3 ×
    // 10 + 5 × 4 = 50.00.
    EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 出库明细 WHERE 编号=?", {l2}).toDouble(), 5);
    EXPECT_EQ(w->SmartNetXpButton出库->text(), "反出库(&R)");
    EXPECT_FALSE(w->SmartNetXpButton删除->isEnabled());
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 12), "50.00");
    EXPECT_EQ(w->MSFlexGrid1->row(), 1);

    // The same button reverses: its own heading, the goods back, the caption again "出库(&R)".
    ui::ClearShownMessages();
    seen.clear();
    confirm(true, &seen);
    w->SmartNetXpButton出库_Click();
    EXPECT_EQ(seen.value(0), "取消领用出库");
    EXPECT_TRUE(ui::ShownMessages().empty());
    // The reversal returns what the lines now hold: 7 + 3 = 10 for the rice and 0 + 5 = 5 for the
    // oil, not the 8 first asked for.
    EXPECT_EQ(quantity(s1), "10");
    EXPECT_EQ(quantity(s2), "5");
    EXPECT_EQ(w->SmartNetXpButton出库->text(), "出库(&R)");
    EXPECT_TRUE(w->SmartNetXpButton删除->isEnabled());
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(RequisitionIssueWindowTest, RefusalsAreToldAndChangeNothing) {
    const qint64 s = stockRow("大米", "袋", -10, 10);
    // The two cases without the right give the employee the other right, which shows that issuing
    // needs 汽配审核 and reversing 汽配作废, and that neither stands in for the other.
    struct Case {
        const char* what;
        QStringList rights;
        bool issued, noLines, noWarehouse, settled;
        QString told;
        bool alert;
    } cases[] = {
        {"no right to issue", {"汽配作废"}, false, false, false, false, "您没有<审核出入库>的权限!", true},
        {"no right to reverse", {"汽配审核"}, true, false, false, false, "您没有<作废功能>的权限!", true},
        {"no lines", {"汽配审核", "汽配作废"}, false, true, false, false, "当前没有商品!", false},
        {"no lines, issued", {"汽配审核", "汽配作废"}, true, true, false, false, "当前没有商品!", false},
        {"no warehouse", {"汽配审核"}, false, false, true, false, "请先确定出库仓库名称!", false},
        {"settled", {"汽配作废"}, true, false, false, true, "<126>已结帐,不能进行反出库功能!", false},
        {"stock below 0", {"汽配作废"}, true, false, false, false, "<大米>库存只有-10袋,不能进行反入库功能!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car()->exec("DELETE FROM 出库表");
        logIn(c.rights);
        const qint64 doc = AddReq({.number = "126", .issued = c.issued, .warehouse = c.noWarehouse ? "" : "总仓"});
        if (!c.noLines) line(doc, s, 4, 10, c.issued);
        // A row in 出库结帐单 carrying the requisition's id is what makes it settled.
        if (c.settled) car()->exec("INSERT INTO 出库结帐单 (出库编号) VALUES (?)", {doc});
        auto w = open();
        ui::ClearShownMessages();
        // With no driver registered, a confirmation that opened after all would be listed among
        // the unhandled modals.
        ui::ClearModalDrivers();
        // Played sounds add up over the cases, so the count before the click is the base; only the
        // two missing rights sound the alert.
        const int sounds = int(PlayedSounds().size());
        w->SmartNetXpButton出库_Click();
        EXPECT_EQ(texts(), QStringList{c.told});
        EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
        EXPECT_EQ(int(PlayedSounds().size()), sounds + (c.alert ? 1 : 0));
        if (c.alert) {
            EXPECT_EQ(PlayedSounds().back(), MusicPath("22.WAV"));
        }
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());  // the confirmation never opened
        EXPECT_EQ(quantity(s), "-10");
        EXPECT_EQ(headerIssued(doc), c.issued);
        EXPECT_EQ(w->SmartNetXpButton出库->text(), c.issued ? "反出库(&R)" : "出库(&R)");
    }
}

TEST_F(RequisitionIssueWindowTest, DeleteAsksByTheNumberAndTheFollowingRequisitionTakesTheRow) {
    const qint64 s = stockRow("大米", "袋", 10, 10);
    std::vector<qint64> docs;
    for (const char* n : {"125", "126", "127"}) {
        docs.push_back(AddReq({.number = n}));
        line(docs.back(), s, 1, 10);
    }
    auto w = open();
    ASSERT_EQ(w->listed(), 3);
    // Row 2 is the middle requisition, 126, so both a following and a preceding one exist.
    choose(*w, 2);
    // Enter on the question answers No, its default.
    w->SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage& q = ui::ShownMessages()[0];
    EXPECT_EQ(q.text, "是否确定删除'126'销售单?");
    EXPECT_EQ(q.title, "删除确认");
    EXPECT_EQ(q.icon, ui::Icon::Question);
    EXPECT_EQ(q.answer, ui::Answer::No);
    EXPECT_EQ(InputPrompt, "是否确定删除'126'销售单?");
    EXPECT_EQ(w->listed(), 3);

    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(w->listed(), 2);
    EXPECT_EQ(cell("SELECT count(*) FROM 出库明细 WHERE 总单编号=?", {docs[1]}).toInt(), 0);
    // 127 has moved up into row 2 and is current, while the stock stays at 10 because the deleted
    // line was never issued.
    EXPECT_EQ(w->currentId(), docs[2]);
    EXPECT_EQ(w->MSFlexGrid1->row(), 2);
    EXPECT_EQ(quantity(s), "10");
    // The last one: the one before it becomes current; the only one: an empty list.
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(w->currentId(), docs[0]);
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(w->listed(), 0);
    EXPECT_FALSE(w->SmartNetXpButton删除->isEnabled());
    EXPECT_FALSE(w->SmartNetXpButton出库->isEnabled());

    // Goods out of stock: the delete is refused and told.
    const qint64 part = AddReq({.number = "128"});
    line(part, s, 1, 10, true);
    line(part, s, 1, 10);
    // The requisition was written straight to the database, so the open list has to be read again
    // before it can be deleted from there.
    w->SetSQL();
    ui::ClearShownMessages();
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(texts(), (QStringList{"是否确定删除'128'销售单?", "<128>已有商品出库,不能删除!"}));
    EXPECT_EQ(w->listed(), 1);
    EXPECT_EQ(w->currentId(), part);
}

}  // namespace
