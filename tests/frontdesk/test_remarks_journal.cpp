// The standard order remarks list and the dish journal of settled lines, on a
// fresh program folder; both opened by class name as their callers open them.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "app/FunctionButtons.h"
#include "common/DbFiles.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入份数.h"
#include "frontdesk/DishJournal.h"
#include "frontdesk/Frm流水单.h"
#include "frontdesk/frm点菜备注.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <tuple>

namespace {

// Row 0 holds the headings, so reading starts at row 1 and a grid without data gives an empty
// list.
QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

// One entry per column in twips, column 0 included; a hidden column counts as 0, so the position
// in the list is the column number.
QList<int> widths(const ui::FlexGrid* g) {
    QList<int> out;
    for (int c = 0; c < g->cols(); ++c) out << g->colWidthTwips(c);
    return out;
}

// ---- the order remarks list

const QStringList kShipped{"少辣", "不要辣", "少盐", "加急", "打包"};

// The helpers drive the window through its grid and text field but read the result from the 点菜备注
// table itself, so a test sees what was really written and not only what the window shows.
class RemarksTest : public WindowTest {
protected:
    // rowid order is the order of insertion. NULL gets a visible mark so that it cannot pass for
    // the empty remark, which is a legal entry.
    static QStringList stored() {
        QStringList out;
        for (auto& r : menu()->query("SELECT 备注 FROM 点菜备注 ORDER BY rowid").rows)
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }
    // Replaces the whole list, inserting one by one so that rowid order follows the argument. Call
    // it before Form_Load, which is when the window takes its rows.
    static void fill(const QStringList& remarks) {
        auto c = menu();
        c->exec("DELETE FROM 点菜备注");
        for (const QString& r : remarks) c->exec("INSERT INTO 点菜备注 (备注) VALUES (?)", {r});
    }
    // Selects a list row as a click does.
    static void pick(frm点菜备注& w, int row) {
        // The focus goes to the grid before the row changes, so Text1 no longer has it when its
        // text is replaced.
        w.MSFlexGrid1->setFocus();
        w.MSFlexGrid1->setRow(row);
    }
    // The first Return moves from the grid into Text1, and the second stores the text into the
    // selected row. With no row to select, nothing is stored.
    static void enter(frm点菜备注& w, const QString& text) {
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        w.Text1->setText(text);
        ui::PressKey(w.Text1, Qt::Key_Return);
    }
};

TEST_F(RemarksTest, TheMainWindowsButtonOpensTheRemarksInStoredOrder) {
    // OpenWindow finds its window by class name, so the names have to be registered first.
    RegisterAreaWindows();
    const FunctionButton* b = FindFunctionButton(2, 'K');
    // A fatal check, because b is dereferenced right below.
    ASSERT_NE(b, nullptr);
    // The expectations sit in a callback. If the window never opened they would be skipped without
    // a failure, so the flag is checked afterwards.
    bool shown = false;
    ui::OnModal(QString::fromUtf8(b->window), [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<frm点菜备注*>(d);
        EXPECT_EQ(w.windowTitle(), "点菜备注");
        EXPECT_EQ(w.Frame1->title(), "编辑");
        EXPECT_EQ(w.Label1->text(), "点菜备注");
        EXPECT_EQ(w.SmartNetXpButton添加->text(), "添加(&A)");
        EXPECT_EQ(w.SmartNetXpButton删除->text(), "删除(&D)");
        EXPECT_EQ(w.SmartNetXpButton取消->text(), "取消(&Q)");
        EXPECT_EQ(column(w.MSFlexGrid1, 2), kShipped);
        // The first two columns have no width, which leaves the remark in column 2 as the visible
        // one.
        EXPECT_EQ(widths(w.MSFlexGrid1), QList<int>({0, 0, 4000}));
        EXPECT_EQ(w.MSFlexGrid1->row(), 1);
        EXPECT_EQ(w.Text1->text(), "少辣");
        EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
        // The handler has to close the dialog itself, or OpenWindow would not return.
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow(QString::fromUtf8(b->window), QStringLiteral("点菜备注")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_EQ(stored(), kShipped);
}

TEST_F(RemarksTest, DeleteAsksByTheStoredRemarkAndKeepsTheRowNumber) {
    frm点菜备注 w;
    w.Form_Load();
    pick(w, 2);
    // Unsaved typing in the field, so that the question below can be told to quote the stored
    // remark and not the edited text.
    w.Text1->setText(QStringLiteral("改过"));
    w.SmartNetXpButton删除_Click();  // nothing scripted: the default answer
    // Fatal, since the first message is indexed on the next line.
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, "是否确定删除<不要辣>?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    // No: the row stays, selected, showing its stored text again.
    EXPECT_EQ(stored(), kShipped);
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "不要辣");
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);

    // One answer is scripted for one question; each later deletion scripts its own.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(stored(), QStringList({"少辣", "少盐", "加急", "打包"}));
    // Row 2 is gone and 少盐 has moved up from row 3 to row 2, so the same row number now shows the
    // next remark.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.Text1->text(), "少盐");

    // The last row: the new last row is selected.
    pick(w, 4);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), "是否确定删除<打包>?");
    EXPECT_EQ(column(w.MSFlexGrid1, 2), QStringList({"少辣", "少盐", "加急"}));
    // Row 4 of four was deleted. Number 4 no longer exists, so the selection falls back to row 3.
    EXPECT_EQ(w.MSFlexGrid1->row(), 3);
    EXPECT_EQ(w.Text1->text(), "加急");
}

TEST_F(RemarksTest, AnEmptyListStoresNothingUntilARowIsAdded) {
    fill({});
    frm点菜备注 w;
    w.Form_Load();
    // The one row is the heading, so there is nothing to select, edit or delete.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.Text1->text(), "");
    // Typing and Return without a row must neither insert a remark nor raise a message, and the
    // deletion that follows must not ask.
    enter(w, QStringLiteral("免葱"));
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(stored().isEmpty());

    w.SmartNetXpButton添加_Click();
    // Adding writes an empty remark at once, before a word is typed. Return later updates that
    // row, which is why the list still has one entry after 免葱 is stored.
    EXPECT_EQ(stored(), QStringList({""}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.focusWidget(), w.Text1);
    w.Text1->setText(QStringLiteral("免葱"));
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(stored(), QStringList({"免葱"}));
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);

    // Deleting the only row leaves the list empty; then nothing more is asked or stored.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    // Drops the question just answered, so the check below covers only the steps after it.
    ui::ClearShownMessages();
    ui::PressKey(w.Text1, Qt::Key_Return);
    w.SmartNetXpButton删除_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(RemarksTest, EnterStoresTheTextAsTyped) {
    const struct {
        int row;
        QString typed;
        // The whole list, not just the edited entry, so that a change to a neighbouring row fails
        // as well.
        QStringList after;
    } cases[] = {
        {3, QStringLiteral(" 少 盐 "), {"少辣", "不要辣", " 少 盐 ", "加急", "打包"}},  // not trimmed
        {2, QString(), {"少辣", "", "少盐", "加急", "打包"}},                            // the empty text too
        {4, QStringLiteral("少辣"), {"少辣", "不要辣", "少盐", "少辣", "打包"}},         // a repeat is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The table outlives each window, so each case starts again from the five shipped remarks.
        fill(kShipped);
        frm点菜备注 w;
        w.Form_Load();
        pick(w, c.row);
        enter(w, c.typed);
        EXPECT_EQ(stored(), c.after);
        // The grid has to show the new text without being loaded again.
        EXPECT_EQ(column(w.MSFlexGrid1, 2), c.after);
        EXPECT_EQ(w.MSFlexGrid1->row(), c.row);
        EXPECT_EQ(w.Text1->text(), c.typed);
        EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);
        EXPECT_TRUE(ui::ShownMessages().empty());
    }
}

TEST_F(RemarksTest, EscInTheFieldDropsTheTypingAndEscInTheGridCloses) {
    frm点菜备注 w;
    w.Form_Load();
    // Form_Load alone does not show the window, and the visibility checks below need it shown.
    w.show();
    pick(w, 1);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Text1);
    // Entering the field selects the whole remark, so that typing replaces it.
    EXPECT_EQ(w.Text1->selectedText(), "少辣");
    w.Text1->setText(QStringLiteral("多辣"));
    ui::PressKey(w.Text1, Qt::Key_Escape);
    // Esc empties the field rather than putting the stored text back, and the window stays open.
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(stored(), kShipped);
    // The stored text comes back with a change of row, so the selection moves away and returns.
    pick(w, 2);
    pick(w, 1);
    EXPECT_EQ(w.Text1->text(), "少辣");

    // Closing drops what was typed without Enter.
    w.Text1->setText(QStringLiteral("多辣"));
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored(), kShipped);
}

TEST_F(RemarksTest, TheQuantityDialogOffersTheListAsLeft) {
    {
        // The window lives in its own block, so it is gone before the quantity dialog opens and
        // the dialog can only get the list from the database.
        frm点菜备注 w;
        w.Form_Load();
        pick(w, 2);
        enter(w, QStringLiteral("微辣"));
        w.SmartNetXpButton添加_Click();  // and closed without Enter
        // Five remarks plus the new empty one: the added row is the sixth and is selected.
        EXPECT_EQ(w.MSFlexGrid1->row(), 6);
        w.SmartNetXpButton取消_Click();
    }
    const QStringList expected{"少辣", "微辣", "少盐", "加急", "打包", ""};
    EXPECT_EQ(stored(), expected);
    QStringList offered;
    ui::OnModal("Frm输入份数", [&](QDialog* d) {
        // The combo box is found by its object name, so renaming it in the dialog would leave a
        // null pointer here.
        auto* remarks = d->findChild<QComboBox*>("DBCombo2");
        for (int i = 0; i < remarks->count(); ++i) offered << remarks->itemText(i);
        ui::PressKey(d, Qt::Key_Escape);
    });
    InputTitle = QStringLiteral("鱼");
    Frm输入份数::Run();
    // The choices come in stored order, and the empty remark left by the unfinished addition is
    // offered too.
    EXPECT_EQ(offered, expected);
}

// ---- the dish journal

const QString kDish = QStringLiteral("宫保鸡丁");

// The defaults make one ordinary line, so a test names only the fields it is about. Designated
// initializers must follow the order of declaration; a field inserted here has to respect that at
// the call sites.
struct Settled {
    QString date;  // 统计日期
    QString table = "1";
    double price = 15, qty = 1;
    QString dept = "大厅";
    QString name = kDish;
    // A QVariant and not a QString, so that a test can store NULL as well as an empty text.
    QVariant unit = QStringLiteral("份");
    int discount = 0;
    QString entered = {};  // 日期, the business date unless told
    QString time = "12:00:00";
};

// The journal window takes its request from shared variables, not from arguments. The fixture
// keeps their values before each test and puts them back afterwards, so that no request or
// decimals setting leaks into another test.
class JournalTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The order must match the tuple type of saved_ and the std::tie in TearDown. Several
        // members are QStrings, so a swap among them would compile and restore the wrong values.
        saved_ = {Decimals, WorkDept, JournalDish, JournalUnit, JournalFrom, JournalTo};
        // Two decimals are the base for expected prices such as 12.50; the test of the setting
        // changes it itself.
        Decimals = 2;
        WorkDept.clear();
    }
    void TearDown() override {
        UnregisterWindow("Frm流水单");
        std::tie(Decimals, WorkDept, JournalDish, JournalUnit, JournalFrom, JournalTo) = saved_;
        WindowTest::TearDown();
    }
    // The values are bound by position, so their order has to follow the placeholders. 价格 receives
    // quantity times unit price: 2 at 12.5 stores 25, while the journal's 价格 column is expected to
    // show 12.50, the unit price.
    static void add(const Settled& s) {
        lib()->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 日期, 时间, 输入员, 台号, 确认, 折扣, 部门, 统计日期, "
                    "价格, 经办人) VALUES ('7', ?, ?, ?, ?, ?, ?, '王', ?, 1, ?, ?, ?, ?, '李')",
                    {s.name, s.qty, s.price, s.unit, s.entered.isEmpty() ? s.date : s.entered, s.time, s.table,
                     s.discount, s.dept, s.date, s.qty * s.price});
    }
    // As the dish statistics leave them before opening the journal.
    static void ask(const QString& dish, const QString& unit, const QString& from, const QString& to,
                    const QString& dept = {}) {
        JournalDish = dish;
        JournalUnit = unit;
        // Both ends are midnight. The last day still counts in full, so a line of 19:30 on the end
        // date must be found.
        JournalFrom = QDateTime(QDate::fromString(from, Qt::ISODate), QTime(0, 0));
        JournalTo = QDateTime(QDate::fromString(to, Qt::ISODate), QTime(0, 0));
        WorkDept = dept;
    }
    // The 台号 of the lines the journal lists, in its order.
    static QStringList tables(const QString& dish, const QString& unit, const QString& from, const QString& to,
                              const QString& dept = {}) {
        // Reads the lines without a window, so the range and filter cases test the query alone.
        const DishJournalRequest r{dish, unit, QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate),
                                   dept};
        QStringList out;
        // The result has no leading blank column as the grid has: 部门 is 0 and 台号 is 1, against 1
        // and 2 in the grid.
        for (auto& row : ReadDishJournal(*lib(), r).rows) out << row[1].toString();
        return out;
    }
    static QStringList widthRow() {
        QStringList out;
        // All columns in table order, so callers find a position through the column names. A
        // missing row gives an empty list.
        for (auto& r : local()->query("SELECT * FROM 收银显示宽度表 WHERE 内容='流水单'").rows)
            for (auto& v : r) out << v.toString();
        return out;
    }

private:
    std::tuple<std::int16_t, QString, QString, QString, QDateTime, QDateTime> saved_;
};

TEST_F(JournalTest, TheDishStatisticsOpenItByClassName) {
    RegisterAreaWindows();
    // A and D lie one day outside the range on either side, B and C on its two ends.
    add({.date = "2024-02-29", .table = "A"});
    add({.date = "2024-03-01", .table = "B", .price = 12.5, .qty = 2, .dept = "包房", .time = "19:30:00"});
    add({.date = "2024-03-02", .table = "C", .price = 15});
    add({.date = "2024-03-03", .table = "D"});
    ask(kDish, "份", "2024-03-01", "2024-03-02");
    bool shown = false;
    ui::OnModal("Frm流水单", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm流水单*>(d);
        EXPECT_EQ(w.windowTitle(), "流水帐");
        EXPECT_EQ(w.Text1->text(), kDish);
        EXPECT_EQ(w.Text2->text(), "份");
        EXPECT_EQ(w.Text3->text(), "2024-03-01");
        EXPECT_EQ(w.Text4->text(), "2024-03-02");
        const ui::FlexGrid* g = w.MSFlexGrid1;
        QStringList header;
        // Column 0 is the grid's own narrow column without width and is left out.
        for (int c = 1; c < g->cols(); ++c) header << g->textMatrix(0, c);
        EXPECT_EQ(header, QStringList({"部门", "台号", "名称", "单位", "价格", "份数", "日期", "时间", "输入员", "经办人"}));
        EXPECT_EQ(column(g, 2), QStringList({"B", "C"}));
        EXPECT_EQ(column(g, 5), QStringList({"12.50", "15.00"}));
        EXPECT_EQ(column(g, 5)[0], FormatAmount(12.5));
        QStringList first;
        for (int c = 1; c < g->cols(); ++c) first << g->textMatrix(1, c);
        EXPECT_EQ(first, QStringList({"包房", "B", kDish, "份", "12.50", "2", "2024-03-01", "19:30:00", "王", "李"}));
        EXPECT_EQ(g->colAlignmentCode(5), 6);
        for (int c : {1, 2, 6, 7, 8, 9, 10}) EXPECT_EQ(g->colAlignmentCode(c), 3) << c;
        // 名称 and 单位, columns 3 and 4, are hidden; their values already stand in Text1 and Text2.
        EXPECT_EQ(widths(g), QList<int>({0, 1000, 800, 0, 0, 1000, 700, 1300, 1000, 900, 900}));
        ui::PressKey(d, Qt::Key_Q, Qt::AltModifier);
    });
    EXPECT_TRUE(OpenWindow("Frm流水单", QStringLiteral("流水单")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(JournalTest, BothEndsOfTheRangeAreInAndTheDaysOutsideAreNot) {
    // Each line is named after its own day: mid(5) cuts the year, so 2024-03-01 becomes table
    // 03-01 and the results read as dates.
    for (const char* d : {"2023-12-31", "2024-01-01", "2024-01-31", "2024-02-01", "2024-02-29", "2024-03-01",
                          "2024-03-02", "2024-03-03"})
        add({.date = d, .table = QString::fromUtf8(d).mid(5)});
    const struct {
        const char *from, *to;
        QStringList found;
    } cases[] = {
        {"2024-03-01", "2024-03-02", {"03-01", "03-02"}},
        {"2024-03-03", "2024-03-03", {"03-03"}},
        {"2023-12-31", "2024-01-01", {"12-31", "01-01"}},  // across the year
        {"2024-01-31", "2024-03-01", {"01-31", "02-01", "02-29", "03-01"}},  // across months, each once
        {"2024-01-02", "2024-01-30", {}},
        {"2024-03-02", "2024-03-01", {}},  // the wrong way round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        // A reversed range gives no lines rather than being swapped.
        EXPECT_EQ(tables(kDish, "份", c.from, c.to), c.found);
    }
}

TEST_F(JournalTest, OnlyTheDishInItsUnitAndTheDepartmentAsked) {
    const QString day = "2024-03-01";
    add({.date = day, .table = "hall", .dept = "大厅"});
    add({.date = day, .table = "room", .dept = "包房"});
    add({.date = day, .table = "bottle", .unit = QStringLiteral("瓶")});
    // A name that merely begins with the dish asked for must not be found.
    add({.date = day, .table = "other", .name = kDish + "2"});
    // The apostrophe would end an SQL string early if the name were pasted into the statement
    // instead of being bound.
    add({.date = day, .table = "quote", .name = "老王's 鸡"});
    add({.date = day, .table = "null unit", .name = "汤", .unit = QVariant()});
    add({.date = day, .table = "empty unit", .name = "汤", .unit = QString("")});
    // An empty department means no filter, so hall and room both appear; an empty unit does
    // filter, for lines without one.
    const struct {
        QString dish, unit, dept;
        QStringList found;
    } cases[] = {
        {kDish, "份", "", {"hall", "room"}},
        {kDish, "份", "大厅", {"hall"}},
        {kDish, "份", "包房", {"room"}},
        {kDish, "瓶", "", {"bottle"}},
        {kDish, "份", "酒吧", {}},
        {"老王's 鸡", "份", "", {"quote"}},
        {"宫保*", "份", "", {}},  // typed text is no pattern
        {"宫保%", "份", "", {}},
        {"汤", "", "", {"null unit", "empty unit"}},  // a dish without a unit, however stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.dish + "|" + c.unit + "|" + c.dept).toStdString());
        EXPECT_EQ(tables(c.dish, c.unit, day, day, c.dept), c.found);
    }
}

TEST_F(JournalTest, EveryLineIsItsOwnRowInBusinessDateAndTimeOrder) {
    // Inserted out of order on purpose, so that insertion order cannot pass for sorting.
    add({.date = "2024-03-02", .table = "late", .time = "09:00:00"});
    add({.date = "2024-03-01", .table = "return", .qty = -1, .time = "22:00:00"});
    add({.date = "2024-03-01", .table = "gift", .discount = 3, .time = "21:00:00"});
    // Business date 1 March, entered on 2 March at 00:30. Sorting by time alone within the
    // business date would put it before the 20:00 line; it belongs after the one of 22:00.
    add({.date = "2024-03-01", .table = "after midnight", .entered = "2024-03-02", .time = "00:30:00"});
    add({.date = "2024-03-01", .table = "cheap", .price = 12.5, .time = "20:00:00"});
    ask(kDish, "份", "2024-03-01", "2024-03-02");
    Frm流水单 w;
    w.Form_Load();
    const ui::FlexGrid* g = w.MSFlexGrid1;
    EXPECT_EQ(column(g, 2), QStringList({"cheap", "gift", "return", "after midnight", "late"}));
    // The gift still shows its full unit price of 15.00, and the return shows its sign in the
    // quantity, not in the price.
    EXPECT_EQ(column(g, 5), QStringList({"12.50", "15.00", "15.00", "15.00", "15.00"}));
    EXPECT_EQ(column(g, 6), QStringList({"1", "1", "-1", "1", "1"}));
    EXPECT_EQ(g->rows(), 6);  // no total row
}

TEST_F(JournalTest, ThePriceTakesTheDecimalsSetting) {
    // The last part makes a query fail deliberately, and the fixture has to be told to expect
    // that.
    ExpectDbErrors();
    add({.date = "2024-03-01", .price = 12.5});
    ask(kDish, "份", "2024-03-01", "2024-03-01");
    const struct {
        std::int16_t decimals;
        const char* shown;
    } cases[] = {{0, "13"}, {1, "12.5"}, {2, "12.50"}};
    // With no decimals 12.5 becomes 13, so a half is rounded up and not to the even 12. Grid and
    // FormatAmount must agree for each setting.
    for (auto [decimals, shown] : cases) {
        SCOPED_TRACE(decimals);
        Decimals = decimals;
        Frm流水单 w;
        w.Form_Load();
        EXPECT_EQ(column(w.MSFlexGrid1, 5), QStringList({shown}));
        EXPECT_EQ(shown, FormatAmount(12.5));
    }
    // A setting the amount format does not know: the query fails and says so.
    Decimals = 3;
    Frm流水单 w;
    w.Form_Load();
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    // The headings are there even when the query fails; only the lines are missing.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 5), "价格");
}

TEST_F(JournalTest, NoLinesShowsTheHeaderOnly) {
    // A matching line exists outside the range, so the empty result comes from the dates and not
    // from an empty table.
    add({.date = "2024-03-01"});
    ask(kDish, "份", "2024-04-01", "2024-04-30");
    Frm流水单 w;
    w.Form_Load();
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 1), "部门");
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(JournalTest, ReturnStoresTheWidthsAndTheNextJournalOpensWithThem) {
    // Two values that the journal must leave alone when it stores its widths; the row is read
    // afterwards as the basis for comparison.
    local()->exec("UPDATE 收银显示宽度表 SET 编码=77, 单位=55 WHERE 内容='流水单'");
    QStringList before = widthRow();
    add({.date = "2024-03-01"});
    ask(kDish, "份", "2024-03-01", "2024-03-01");
    {
        Frm流水单 w;
        w.Form_Load();
        w.MSFlexGrid1->setColWidthTwips(1, 1500);  // 部门
        w.MSFlexGrid1->setColWidthTwips(9, 1300);  // 输入员, kept as 名称
        // CashWidths is shared between grids. Were the row rewritten from it, 编码 would end up as 1
        // instead of 77.
        CashWidths["编码"] = 1;  // another grid's widths loaded meanwhile
        w.SmartNetXpButton返回_Click();
        EXPECT_FALSE(w.isVisible());
    }
    // LIMIT 0 returns the column names without a row, so the widths can be addressed by name.
    const QStringList names = local()->query("SELECT * FROM 收银显示宽度表 LIMIT 0").columns;
    before[names.indexOf("部门")] = "1500";
    before[names.indexOf("名称")] = "1300";
    EXPECT_EQ(widthRow(), before);  // 编码 77 and 单位 55 as they were
    Frm流水单 w;
    w.Form_Load();
    // Columns 1 and 9 come back with the stored widths. Column 4 stays at 0 although 单位 holds 55.
    EXPECT_EQ(widths(w.MSFlexGrid1), QList<int>({0, 1500, 800, 0, 0, 1000, 700, 1300, 1000, 1300, 900}));
    // Esc leaves as the return button does.
    w.MSFlexGrid1->setColWidthTwips(2, 600);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_EQ(widthRow()[names.indexOf("台号")], "600");
}

TEST_F(JournalTest, WithoutItsWidthRowEveryColumnIsHiddenAndNothingIsStored) {
    local()->exec("DELETE FROM 收银显示宽度表 WHERE 内容='流水单'");
    add({.date = "2024-03-01"});
    ask(kDish, "份", "2024-03-01", "2024-03-01");
    Frm流水单 w;
    w.Form_Load();
    EXPECT_EQ(w.MSFlexGrid1->rows(), 2);
    // Eleven zeros, one for each column; the line itself is loaded all the same.
    EXPECT_EQ(widths(w.MSFlexGrid1), QList<int>(11, 0));
    w.MSFlexGrid1->setColWidthTwips(1, 1500);
    w.SmartNetXpButton返回_Click();
    // Leaving only updates an existing row and does not insert a missing one, even after a column
    // was widened.
    EXPECT_TRUE(widthRow().isEmpty());
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(JournalTest, AnExistingLibMdbGainsTheJournalsIndexAtTheNextStart) {
    add({.date = "2024-03-01"});
    {
        auto c = lib();
        // Takes away what the next start is expected to add, while the line stored above stays in
        // the table.
        c->exec("DROP INDEX tdrink_名称单位统计日期");
        c->exec("PRAGMA application_id=0");  // as a build before generations left it
        c->exec("PRAGMA user_version=1");
    }
    EnsureProgramFolder();
    auto c = lib();
    // The upgrade must keep the settled lines already there.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM tdrink").toInt(), 1);
    // An empty unit has to find NULL as well, and a department adds a condition; the index must
    // serve each form of the query.
    for (auto [unit, dept] : {std::pair<QString, QString>{"份", ""}, {"份", "大厅"}, {"", ""}}) {
        SCOPED_TRACE((unit + "|" + dept).toStdString());
        const DishJournalRequest r{kDish, unit, {}, {}, dept};
        // Bound in the order dish, unit, from, to, then the department, which is passed only when
        // the request names one. The dates are given here, so those in the request can stay blank.
        db::Params p{kDish, unit, "2024-03-01", "2024-03-31"};
        if (!dept.isEmpty()) p.push_back(dept);
        QStringList plan;
        // The last column of SQLite's query plan holds the readable step, which names the index
        // used.
        for (auto& row : c->query("EXPLAIN QUERY PLAN " + DishJournalSql(r), p).rows) plan << row.back().toString();
        EXPECT_TRUE(plan.join('\n').contains("tdrink_名称单位统计日期")) << plan.join('\n').toStdString();
    }
}

}  // namespace
