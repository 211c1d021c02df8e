// The card types list and the settled bill of a card charge, on a fresh
// program folder; both opened by class name as their callers open them.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "members/Frm会员卡类型编辑.h"
#include "members/Frm会员消费明细.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

namespace {

// Starts below the heading in row 0, so an empty list gives an empty result.
QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

// ---- card types

class CardTypesTest : public WindowTest {
protected:
    // Reads the table directly, in the order of insertion. A null is spelled out so that it cannot
    // pass for the empty name of an unnamed type.
    static QStringList stored() {
        QStringList out;
        for (auto& r : card()->query("SELECT 类型 FROM 会员类型 ORDER BY rowid").rows)
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }
    // Replaces whatever types the table held, so the row numbers in a test follow from its own
    // list.
    static void fill(const QStringList& types) {
        auto c = card();
        c->exec("DELETE FROM 会员类型");
        for (const QString& t : types) c->exec("INSERT INTO 会员类型 (类型) VALUES (?)", {t});
    }
    // Puts the focus in the list as well as choosing the row, since keys and buttons act on the
    // list's current row.
    static void pick(Frm会员卡类型编辑& w, int row) {
        w.MSFlexGrid1->setFocus();
        w.MSFlexGrid1->setRow(row);
    }
};

// By character code 普通卡 would come first; finding it last shows that the list is not sorted.
TEST_F(CardTypesTest, OpensByClassNameOnTheFirstTypeInStoredOrder) {
    fill({"金卡", "银卡", "普通卡"});
    RegisterAreaWindows();
    bool shown = false;
    // The handler runs while OpenWindow waits on the dialog, so it is registered beforehand and
    // has to close the dialog itself, here with Escape.
    ui::OnModal("Frm会员卡类型编辑", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm会员卡类型编辑*>(d);
        EXPECT_EQ(w.windowTitle(), "会员卡类型编辑");
        EXPECT_EQ(w.Frame1->title(), "编辑");
        EXPECT_EQ(w.Label1->text(), "会员类型");
        EXPECT_EQ(w.SmartNetXpButton确认->text(), "确认(&R)");
        EXPECT_EQ(w.SmartNetXpButton添加->text(), "添加(&A)");
        EXPECT_EQ(w.SmartNetXpButton删除->text(), "删除(&D)");
        EXPECT_EQ(w.SmartNetXpButton返回->text(), "返回(&Q)");
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 1), "类型");
        EXPECT_EQ(column(w.MSFlexGrid1, 1), QStringList({"金卡", "银卡", "普通卡"}));
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(0), 0);
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 3500);
        EXPECT_EQ(w.MSFlexGrid1->row(), 1);
        EXPECT_EQ(w.Text1->text(), "金卡");
        EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:编辑     F1:帮助     ESC:返回");
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm会员卡类型编辑", QStringLiteral("会员卡类型编辑")));
    // Without this, a window that did not open would skip the checks in the handler and the test
    // could still pass.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// Adding stores a row right away and moves to the box for its name; confirming then names that row
// instead of inserting another.
TEST_F(CardTypesTest, AddedTypeIsLastAndStaysEmptyWhenLeftUnnamed) {
    fill({"金卡", "银卡"});
    {
        Frm会员卡类型编辑 w;
        w.Form_Load();
        w.SmartNetXpButton添加_Click();
        EXPECT_EQ(w.MSFlexGrid1->row(), 3);
        EXPECT_EQ(w.Text1->text(), "");
        EXPECT_EQ(w.focusWidget(), w.Text1);
        // Leaving without a name keeps the new row, with an empty text and not a null.
        w.SmartNetXpButton返回_Click();
    }
    EXPECT_EQ(stored(), QStringList({"金卡", "银卡", ""}));

    // Named as typed, trailing blanks kept, by Enter in the box; the focus goes back to the list.
    Frm会员卡类型编辑 w;
    w.Form_Load();
    w.SmartNetXpButton添加_Click();
    w.Text1->setText(QStringLiteral("钻石卡  "));
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(stored(), QStringList({"金卡", "银卡", "", "钻石卡  "}));
    // Row 4, because the unnamed type from the first window still holds row 3.
    EXPECT_EQ(w.MSFlexGrid1->row(), 4);
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
}

// Esc depends on where the focus is: in the list it closes the window, in the box it only puts the
// stored name back.
TEST_F(CardTypesTest, RenamingKeepsTheRowAndEscPutsBackTheBox) {
    fill({"金卡", "银卡", "普通卡"});
    Frm会员卡类型编辑 w;
    w.Form_Load();
    pick(w, 2);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    ASSERT_EQ(w.focusWidget(), w.Text1);
    w.Text1->setText(QStringLiteral("打错"));
    ui::PressKey(w.Text1, Qt::Key_Escape);
    EXPECT_EQ(w.Text1->text(), "银卡");
    EXPECT_EQ(stored(), QStringList({"金卡", "银卡", "普通卡"}));

    // Rows 1 and 2 then share a name, so the window has to tell its rows apart by something other
    // than the name.
    w.Text1->setText(QStringLiteral("金卡"));  // a repeated name is stored too
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(stored(), QStringList({"金卡", "金卡", "普通卡"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "金卡");
}

// Goes through deleting a middle row, the last row and the only row, then tries the buttons on the
// empty list.
TEST_F(CardTypesTest, DeleteAsksByNameAndKeepsTheRowNumber) {
    fill({"普通卡", "金卡", "银卡"});
    card()->exec("INSERT INTO 会员表 (卡号, 类型) VALUES ('000001', '金卡')");
    Frm会员卡类型编辑 w;
    w.Form_Load();
    pick(w, 2);
    // Typed but not confirmed: the question must still name the stored 金卡, and answering No puts
    // that name back in the box.
    w.Text1->setText(QStringLiteral("改过"));
    w.SmartNetXpButton删除_Click();  // the default answer: No
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, "是否确定删除<金卡>?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(stored(), QStringList({"普通卡", "金卡", "银卡"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "金卡");

    // The answer is laid ready before the click, because the question is asked and answered within
    // it.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored(), QStringList({"普通卡", "银卡"}));
    // 银卡 was row 3 and has moved up, so the same row number now stands on the next type.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "银卡");
    // The card keeps the name of its deleted type.
    EXPECT_EQ(card()->query("SELECT 类型 FROM 会员表").rows[0][0].toString(), "金卡");

    // The last row: the new last row; the only row: an empty list and box.
    ui::ScriptAnswers({ui::Answer::Yes});
    // Row 2 is the last one this time, so the position falls back to row 1.
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 1), QStringList({"普通卡"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), "普通卡");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.Text1->text(), "");

    // Nothing to confirm or delete.
    ui::ClearShownMessages();
    w.Text1->setText(QStringLiteral("新卡"));
    // With no current row, confirming must not turn the typed name into a new type, and deleting
    // must not ask.
    w.SmartNetXpButton确认_Click();
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(stored().isEmpty());
}

// ---- settled bill

class BillViewTest : public WindowTest {
protected:
    // A settled bill with fixed figures; only its number and table name vary, which is enough to
    // tell two bills apart.
    void bill(qint64 id, const QString& table) {
        lib()->exec("INSERT INTO libtab (编号, 台号, 部门, 结束日期, 结束时间, 折扣, 价格, 实收) "
                    "VALUES (?, ?, '大厅', '2026-12-01', '21:15:00', 90, 188.5, 170)",
                    {id, table});
    }
    // Two portions, so 价格 is twice the unit price. The number goes in as text here, while a bill's
    // number is an integer, and the window has to match the two.
    void line(const QVariant& id, const QString& name, double amount) {
        lib()->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 价格) VALUES (?, ?, 2, ?, ?)",
                    {id, name, amount, amount * 2});
    }
    // The boxes in the order of their labels, from 台号 to 实收.
    static QStringList header(const Frm会员消费明细& w) {
        QStringList out;
        for (auto* t : w.Text) out << t->text();
        return out;
    }
};

// The neighbours are chosen to catch loose matching: "1530" begins with 153, and "0153" equals it
// as a number. Neither line belongs to the bill.
TEST_F(BillViewTest, ShowsTheBillOfItsOccupancyWithOnlyItsLines) {
    bill(153, "A1");
    bill(1530, "B2");
    line("1530", "啤酒", 10);
    line("153", "宫保鸡丁", 28);
    line("0153", "茶", 3);
    line("153", "米饭", 2);
    RegisterAreaWindows();
    // Blanks around the number make no difference to the bill found.
    for (const QString& id : {QString("153"), QString("  153 ")}) {
        // Set before opening, as the window takes its number from this shared variable when it
        // loads.
        DetailSessionId = id;
        bool shown = false;
        ui::OnModal("Frm会员消费明细", [&](QDialog* d) {
            shown = true;
            auto& w = *static_cast<Frm会员消费明细*>(d);
            EXPECT_EQ(w.windowTitle(), "会员消费明细");
            EXPECT_EQ(w.FlatBttn退出->text(), "退出 ds&Q");
            const QStringList labels{"台号", "部门", "日期", "时间", "折扣", "价格", "实收"};
            for (int i = 0; i < 7; ++i) EXPECT_EQ(w.Label[std::size_t(i)]->text(), labels[i]);
            EXPECT_EQ(header(w), QStringList({"A1", "大厅", "2026-12-01", "21:15:00", "90", "188.5", "170"}));
            EXPECT_TRUE(w.Text[0]->isReadOnly());
            const ui::FlexGrid* g = w.MSFlexGrid1;
            EXPECT_EQ(g->textMatrix(0, 2), "名称");
            EXPECT_EQ(g->textMatrix(0, 18), "价格");
            EXPECT_EQ(column(g, 2), QStringList({"宫保鸡丁", "米饭"}));  // stored order
            // 2 × 28 and 2 × 2, the price of the line and not of one portion.
            EXPECT_EQ(column(g, 18), QStringList({"56", "4"}));
            // Column, width and alignment code of the visible columns; the hidden ones are checked
            // for width 0 below.
            const std::vector<std::tuple<int, int, int>> cols{{2, 2500, 9}, {3, 700, 3}, {4, 800, 6}, {5, 1000, 3},
                                                              {7, 1000, 3}, {8, 1000, 3}, {9, 800, 3}, {18, 800, 6}};
            for (auto [c, width, code] : cols) {
                EXPECT_EQ(g->colWidthTwips(c), width) << c;
                EXPECT_EQ(g->colAlignmentCode(c), code) << c;
            }
            for (int c : {0, 1, 6, 10, 17, 19, 22}) EXPECT_EQ(g->colWidthTwips(c), 0) << c;
            EXPECT_EQ(g->cols(), 23);
            EXPECT_EQ(w.focusWidget(), g);
            ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
        });
        EXPECT_TRUE(OpenWindow("Frm会员消费明细", QStringLiteral("会员消费明细")));
        // Tells a window that did not open from one whose checks all passed.
        EXPECT_TRUE(shown) << id.toStdString();
    }
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// "999" has a line but no bill, and "1530" merely begins like the stored 153. These, an empty
// number and one that is not a number all leave the window empty, without a message.
TEST_F(BillViewTest, AnOccupancyWithoutABillShowsNothingAndTheButtonCloses) {
    bill(153, "A1");
    line("153", "宫保鸡丁", 28);
    line("999", "无主", 1);
    for (const QString& id : {QString("999"), QString(""), QString("abc"), QString("1530")}) {
        DetailSessionId = id;
        Frm会员消费明细 w;
        w.Form_Load();
        // Seven empty boxes, one for each label.
        EXPECT_EQ(header(w), QStringList(7, QString())) << id.toStdString();
        // The heading alone: the stored line of 999 is not listed when there is no bill to go with
        // it.
        EXPECT_EQ(w.MSFlexGrid1->rows(), 1) << id.toStdString();
        EXPECT_TRUE(ui::ShownMessages().empty());
    }
    // The exit button closes as Esc does.
    DetailSessionId = "153";
    RegisterAreaWindows();
    // A click on the button itself, so its connection to closing is tested; OpenWindow would not
    // return otherwise.
    ui::OnModal("Frm会员消费明细", [&](QDialog* d) { static_cast<Frm会员消费明细*>(d)->FlatBttn退出->click(); });
    EXPECT_TRUE(OpenWindow("Frm会员消费明细", QStringLiteral("会员消费明细")));
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

}  // namespace
