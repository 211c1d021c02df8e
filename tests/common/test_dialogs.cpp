/*
 * Drives the common dialogs the way their callers do: program-wide variables such as InputDefault,
 * QtyStockId, GridKey or PrintKey are set first, the dialog loads from them, and its confirm or
 * cancel button hands the outcome back through others such as InputResult, InputOK and
 * DataChanged. Some tests run a dialog modally with a driver set beforehand; others call Form_Load
 * and the button handlers directly on the shared instance. The width and layout dialogs are also
 * checked against the rows they save. A last group covers the typing limit on a plain line edit.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/dialogs/Frm常用数据宽度.h"
#include "common/dialogs/Frm常用数据打印宽度.h"
#include "common/dialogs/Frm打印参数.h"
#include "common/dialogs/Frm输入.h"
#include "common/dialogs/Frm输入份数.h"
#include "common/dialogs/Frm日期设置.h"
#include "common/NumberField.h"
#include "platform/db/Database.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <functional>

namespace {

// Base for the dialog tests. A driver has to be handed to drive() before the dialog's Run(),
// because Run() returns only after the driver has closed the dialog.
class DialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Numbered captions let the column chooser test tell which caption a tick box took: 项3
        // belongs to 名称.
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
    }
    // Shows the dialog through its Run(), typing the keys into the named field.
    template <typename F>
    void drive(const QString& dialog, F&& driver) {
        // The driver is copied into the handler, but what it captures by reference is still the
        // test's own variable, which must outlive the Run() that follows.
        ui::OnModal(dialog, [driver](QDialog* d) { driver(d); });
    }
};

// An empty text confirmed with Enter and a dialog left with Esc both give an empty InputResult;
// only InputOK tells them apart. Blanks typed around a value are kept, while those around the
// prompt are dropped in the label.
TEST_F(DialogTest, InputBoxEnterEscAndMasking) {
    struct Case {
        bool password;
        QString typed;
        int key;
        QString result;
        bool ok;
    } cases[] = {
        {false, "5", Qt::Key_Return, "5", true},
        {false, "", Qt::Key_Return, "", true},
        {false, "  7  ", Qt::Key_Return, "  7  ", true},
        {false, "abc", Qt::Key_Escape, "", false},
        {true, "Secret", Qt::Key_Return, "Secret", true},
    };
    for (const Case& c : cases) {
        InputPrompt = QStringLiteral(" 请输入份数: ");
        InputTitle = QStringLiteral("宫保鸡丁");
        InputDefault = "1";
        InputPassword = c.password;
        // Echo mode and label are copied out while the dialog is open, since the checks run after
        // Run() has returned.
        QLineEdit::EchoMode echo{};
        QString label;
        drive("Frm输入", [&](QDialog* d) {
            auto* t = d->findChild<QLineEdit*>("Text1");
            echo = t->echoMode();
            label = d->findChild<QLabel*>("Label1")->text();
            t->clear();
            ui::TypeText(t, c.typed);
            ui::PressKey(t, c.key);
        });
        Frm输入::Run();
        EXPECT_EQ(InputResult, c.result) << c.typed.toStdString();
        EXPECT_EQ(InputOK, c.ok);
        EXPECT_EQ(echo, c.password ? QLineEdit::Password : QLineEdit::Normal);
        EXPECT_EQ(label, QStringLiteral("请输入份数:"));
        EXPECT_FALSE(InputPassword);  // the mask is for one use only
    }
    // Typing replaces the selected default.
    InputDefault = "1";
    drive("Frm输入", [](QDialog* d) {
        auto* t = d->findChild<QLineEdit*>("Text1");
        ui::TypeText(t, "5");
        ui::PressKey(t, Qt::Key_Return);
    });
    Frm输入::Run();
    EXPECT_EQ(InputResult, "5");
}

// DateSel is both input and output: the calendar opens on its day, and a click writes the new one.
TEST_F(DialogTest, DateDialogReturnsTheClickedDayOrKeepsTheDate) {
    DateSel = QDateTime(QDate(2024, 2, 29), QTime());
    QDate shown;
    drive("Frm日期设置", [&](QDialog* d) {
        auto& w = static_cast<Frm日期设置&>(*d);
        shown = w.Calendar1->selectedDate();
        w.Calendar1_Click(QDate(2024, 3, 5));
    });
    Frm日期设置::Run();
    EXPECT_EQ(shown, QDate(2024, 2, 29));
    EXPECT_EQ(DateSel.date(), QDate(2024, 3, 5));
    // Closing leaves DateSel at 5 March, the day of the pick before.
    drive("Frm日期设置", [](QDialog* d) { d->reject(); });  // the close box
    Frm日期设置::Run();
    EXPECT_EQ(DateSel.date(), QDate(2024, 3, 5));
}

// Adds helpers for the quantity dialog: stock() makes a row of 可乐 in 总仓 and returns its id, and
// open() loads the dialog for such an id. An id of 0 means there is no stock to check against.
class QuantityTest : public DialogTest {
protected:
    qint64 stock(double qty) {
        return AddStockRow({{"名称", "可乐"}, {"仓库", "总仓"}, {"数量", qty}});
    }
    // Form_Load reads the shared variables, so they are set before it. The dialog is loaded but
    // not run, and a reference from an earlier open() goes on showing the state of the latest one,
    // which several tests rely on.
    Frm输入份数& open(qint64 stockId, const QString& start = "1") {
        InputTitle = QStringLiteral("可乐");
        InputPrompt = QStringLiteral("瓶");
        InputDefault = start;
        QtyStockId = std::int32_t(stockId);
        Frm输入份数& w = Frm输入份数::Instance();
        w.Form_Load();
        return w;
    }
};

// Stock and quantity are compared with their fractions. Rounded to whole numbers, 12.4 out of 12
// and 4 out of 3.5 would both pass; here both are refused.
TEST_F(QuantityTest, StockCheckUsesTheExactStock) {
    struct Case {
        double stock;
        QString qty;
        bool accepted;
    } cases[] = {
        {12, "12", true}, {12, "13", false}, {12, "12.4", false}, {2.5, "2.5", true}, {2.5, "3", false},
        {-5, "1", false},  // negative stock still checks
        {-5, "-3", true},  // a return always passes
        {3.5, "4", false},
    };
    for (const Case& c : cases) {
        ui::ClearShownMessages();
        // A marker that no case types: a refused confirm has to leave it standing.
        InputResult = "unchanged";
        Frm输入份数& w = open(stock(c.stock));
        w.Text1->setText(c.qty);
        w.SmartNetXpButton确认_Click();
        EXPECT_EQ(InputResult == c.qty, c.accepted) << c.stock << " " << c.qty.toStdString();
        EXPECT_EQ(ui::ShownMessages().empty(), c.accepted);
        if (!c.accepted) { EXPECT_EQ(ui::LastMessage(), QStringLiteral("库存中余量不足!")); }
    }
    Frm输入份数& w = open(stock(2.5));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("<总仓>中余量为:2.5"));
    // With id 0 the label of the remaining stock is hidden and 999 goes through unchecked; an id
    // that names no row keeps the label visible but empty.
    open(0);
    EXPECT_TRUE(w.Label6->isHidden());
    w.Text1->setText("999");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(InputResult, "999");
    open(987654);  // names no stock row: no check
    EXPECT_FALSE(w.Label6->isHidden());
    EXPECT_TRUE(w.Label6->text().isEmpty());
}

// 退单 makes the quantity negative and 点单 takes the sign off again. Minus stops at 1, while plus
// simply adds 1.
TEST_F(QuantityTest, OptionsAndPlusMinus) {
    Frm输入份数& w = open(0, "3");
    w.Opt退单_Click();
    EXPECT_EQ(w.Text1->text(), "-3");
    w.Opt点单_Click();
    EXPECT_EQ(w.Text1->text(), "3");
    w.Opt赠送_Click();
    EXPECT_EQ(w.Text1->text(), "3");
    // Minus lifts anything that would fall below 1 up to 1, so 0.5 and -3 both become 1. Plus
    // takes an empty text as 0, giving 1, and does not jump over the negative range: -3 becomes
    // -2.
    struct { QString start; bool plus; QString result; } steps[] = {
        {"1", false, "1"}, {"0.5", false, "1"}, {"-3", false, "1"}, {"-3", true, "-2"}, {"", true, "1"}, {"2.5", true, "3.5"}};
    for (auto& s : steps) {
        w.Text1->setText(s.start);
        s.plus ? w.SmartNetXpButton加_Click() : w.SmartNetXpButton减_Click();
        EXPECT_EQ(w.Text1->text(), s.result) << s.start.toStdString();
    }
}

// 赠送 takes the line off the bill: it needs the discount right. Without it the choice is refused and
// goes back to 点单 with the quantity as 点单 writes it, and the dialog stays open; 确认 refuses a
// 赠送 set without its click as well. With the right the gift is handed back.
TEST_F(QuantityTest, AGiftNeedsTheDiscountRight) {
    // The right belongs to the employee row that CurEmployeeId names, so the test adds one without
    // it and makes that employee the current one.
    auto car = db::Connection::open(CarDbPath());
    car->exec("INSERT INTO 员工档案 (姓名, 折扣操作) VALUES ('小李', 0)");
    CurEmployeeId = std::int32_t(car->lastInsertId());
    InputResult = "unchanged";
    InputOK = false;
    QtyKind = 0;
    Frm输入份数& w = open(0, "3");
    // Starting from 退单 puts -3 in the box, so the 3 expected after the refusal shows that the sign
    // was taken off and not just left alone.
    w.Opt退单->click();
    ui::ClearShownMessages();
    w.Opt赠送->click();
    // Has to stop the test when it fails, since the next lines index the first message.
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "您没有<折扣操作>的权限");
    EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Information);
    EXPECT_TRUE(w.Opt点单->isChecked());
    EXPECT_FALSE(w.Opt赠送->isChecked());
    EXPECT_EQ(w.Text1->text(), "3");

    // setChecked() does not emit clicked, so the refusal tied to the click is passed by and 确认 has
    // to check the right itself.
    w.Opt赠送->setChecked(true);
    ui::ClearShownMessages();
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<折扣操作>的权限");
    EXPECT_EQ(InputResult, "unchanged");  // still open: nothing handed back
    EXPECT_FALSE(InputOK);
    EXPECT_TRUE(w.Opt点单->isChecked());
    w.SmartNetXpButton确认_Click();  // on 点单 it orders
    EXPECT_EQ(InputResult, "3");
    EXPECT_EQ(QtyKind, 1);

    // Only the row changes, not CurEmployeeId; the same employee may now give the line away,
    // handed back as QtyKind 3 where 点单 gave 1.
    car->exec("UPDATE 员工档案 SET 折扣操作 = 1 WHERE 编号 = ?", {CurEmployeeId});
    open(0, "2");
    ui::ClearShownMessages();
    w.Opt赠送->click();
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(InputResult, "2");
    EXPECT_EQ(QtyKind, 3);
}

// The limit of six characters holds for keys only. A button may write a longer text, such as
// -123.45 with seven characters, because cutting it would change the quantity.
TEST_F(QuantityTest, SixCharactersByTypingButNotFromTheButtons) {
    Frm输入份数& w = open(0, "");
    w.Text1->setFocus();
    ui::TypeText(w.Text1, "12345678");
    EXPECT_EQ(w.Text1->text(), "123456");

    const struct {
        QString start;
        void (Frm输入份数::*button)();
        QString result;
    } cases[] = {
        {"999999", &Frm输入份数::SmartNetXpButton加_Click, "1000000"},
        {"123.45", &Frm输入份数::Opt退单_Click, "-123.45"},
        {"-123.4", &Frm输入份数::Opt点单_Click, "123.4"},
        {"0.1", &Frm输入份数::SmartNetXpButton加_Click, "1.1"},  // single precision, shown in its 7 digits
    };
    for (const auto& c : cases) {
        w.Text1->setText(c.start);
        (w.*c.button)();
        EXPECT_EQ(w.Text1->text(), c.result) << c.start.toStdString();
    }
    // A longer text from a button takes no further typed character, but can be corrected.
    w.Text1->setText("1000000");
    // The cursor goes to the end so that the 5 would be appended and Backspace takes the last
    // digit, bringing seven characters back to six.
    w.Text1->end(false);
    ui::TypeText(w.Text1, "5");
    EXPECT_EQ(w.Text1->text(), "1000000");
    ui::PressKey(w.Text1, Qt::Key_Backspace);
    EXPECT_EQ(w.Text1->text(), "100000");
    // Typing over a selection frees the selected characters first, so a full box still accepts the
    // 7.
    w.Text1->selectAll();
    ui::TypeText(w.Text1, "7");
    EXPECT_EQ(w.Text1->text(), "7");
}

// A quantity too large to be a number is told by the buttons that work on it, which leave it as it is.
TEST_F(QuantityTest, TheButtonsTellAQuantityTooLargeToBeANumber) {
    // 1e999 has the form of a number but lies beyond the range of a double. Each handler has to
    // report it and return normally, without an exception getting out, and must not write a
    // replacement into the box.
    Frm输入份数& w = open(0, "");
    for (void (Frm输入份数::*button)() : {&Frm输入份数::SmartNetXpButton加_Click, &Frm输入份数::SmartNetXpButton减_Click,
                                          &Frm输入份数::Opt退单_Click, &Frm输入份数::Opt点单_Click,
                                          &Frm输入份数::Opt赠送_Click}) {
        w.Text1->setText("1e999");
        // Cleared for each button, so the message checked below comes from this one and not from
        // the one before.
        ui::ClearShownMessages();
        EXPECT_NO_THROW((w.*button)());
        EXPECT_EQ(ui::LastMessage(), "输入份数必须是数字,请重新输入!");
        EXPECT_EQ(w.Text1->text(), "1e999");
    }
}

// A keystroke or a paste that would go past the limit is told by a beep and takes nothing, never
// the part of a paste that fits; one that fits is taken without a sound.
TEST(LimitTyping, ARefusedKeyOrPasteIsToldAndNothingOfItIsTaken) {
    QLineEdit box;
    LimitTyping(&box, 6);
    // Goes through the clipboard and Ctrl+V, so the text takes the same way as a user's paste;
    // setText() is not held to the limit, as the case that starts with seven characters shows.
    const auto paste = [&](const QString& s) {
        QGuiApplication::clipboard()->setText(s);
        ui::PressKey(&box, Qt::Key_V, Qt::ControlModifier);
    };
    // Beeps count refused edits, not characters: eight typed keys give six characters and two
    // beeps, while pasting 67 after 12345 would make seven characters and is refused whole with
    // one beep. Pasting over a full selection counts only what remains, so 654321 replaces 123
    // silently.
    const struct Case {
        const char* start;
        std::function<void()> edit;
        const char* result;
        int beeps;
    } cases[] = {
        {"", [&] { ui::TypeText(&box, "12345678"); }, "123456", 2},
        {"12345", [&] { paste("67"); }, "12345", 1},
        {"12345", [&] { paste("6"); }, "123456", 0},
        {"123", [&] { box.selectAll(); paste("654321"); }, "654321", 0},
        {"1234567", [&] { ui::TypeText(&box, "8"); }, "1234567", 1},  // set longer by the program
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.start);
        box.setText(k.start);
        box.end(false);
        // BeepCount() runs on from case to case, so each case is judged by the difference.
        const int before = BeepCount();
        k.edit();
        EXPECT_EQ(box.text(), k.result);
        EXPECT_EQ(BeepCount() - before, k.beeps);
    }
}

// Taking 0.1 twice from 0.3 in binary floating point leaves slightly less than 0.1. A bare
// comparison would then refuse the last 0.1 although the label shows 0.1 in stock.
TEST_F(QuantityTest, TheLastOfAStockWornByNoiseCanBeTaken) {
    auto car = db::Connection::open(CarDbPath());
    const qint64 id = stock(0.3);
    for (int sale = 0; sale < 2; ++sale) car->exec("UPDATE 库存表 SET 数量=数量-? WHERE 编号=?", {0.1, id});
    // Without this the test could pass on a stock of exactly 0.1 and prove nothing about the
    // noise.
    ASSERT_LT(car->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {id}).toDouble(), 0.1);  // the noise is there
    Frm输入份数& w = open(id);
    EXPECT_EQ(w.Label6->text(), QStringLiteral("<总仓>中余量为:0.1"));
    w.Text1->setText("0.1");
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
    EXPECT_EQ(InputResult, "0.1");
    open(id);
    // The allowance covers noise only: 0.11 is one hundredth too much and is still refused.
    w.Text1->setText("0.11");
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), QStringLiteral("库存中余量不足!"));
}

// A text passes when it begins with a usable number and nothing in it spoils that number: 2瓶 is
// accepted and handed back whole, while 1,5 is refused instead of being read as 1.
TEST_F(QuantityTest, AQuantityWithoutANumberIsRefused) {
    for (const char* typed : {"abc", "", "1,5"}) {
        ui::ClearShownMessages();
        InputResult = "unchanged";
        InputOK = false;
        // Opened without a stock row, so the message can only come from the number check and not
        // from the stock check.
        Frm输入份数& w = open(0);
        w.Text1->setText(QString::fromUtf8(typed));
        w.SmartNetXpButton确认_Click();
        EXPECT_EQ(ui::LastMessage(), QStringLiteral("输入份数必须是数字,请重新输入!")) << typed;
        EXPECT_EQ(InputResult, "unchanged") << typed;
        EXPECT_FALSE(InputOK);
    }
    Frm输入份数& w = open(0);
    w.Text1->setText(QStringLiteral("2瓶"));
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(InputResult, QStringLiteral("2瓶"));  // the callers read its leading number
}

TEST_F(QuantityTest, ConfirmAndCancelHandBackTheirValues) {
    db::Connection::open(CarDbPath())->exec("INSERT INTO 员工档案 (姓名) VALUES ('小王')");
    // A marker to show that cancelling leaves QtyHandler alone, even though a name was entered;
    // InputResult, by contrast, is emptied.
    QtyHandler = "before";
    Frm输入份数& w = open(0, "2");
    EXPECT_EQ(w.DBCombo1->count(), 1);
    EXPECT_GE(w.DBCombo2->count(), 1);
    w.DBCombo1->setEditText(QStringLiteral("小王"));
    w.SmartNetXpButton取消_Click();
    EXPECT_EQ(InputResult, "");
    EXPECT_FALSE(InputOK);
    EXPECT_EQ(QtyHandler, "before");

    open(0, "2");
    w.DBCombo1->setEditText(QStringLiteral("小王"));
    w.DBCombo2->setEditText(QStringLiteral("少辣"));
    // click() also ticks the option, which a direct call of the handler would not do; confirm then
    // returns -2 and the kind 2.
    w.Opt退单->click();
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(InputResult, "-2");
    EXPECT_TRUE(InputOK);
    EXPECT_EQ(QtyHandler, QStringLiteral("小王"));
    EXPECT_EQ(QtyRemark, QStringLiteral("少辣"));
    EXPECT_EQ(QtyKind, 2);

    // Keys: Enter in the quantity moves on, Enter in the handler confirms.
    open(0, "4");
    drive("Frm输入份数", [](QDialog* d) {
        auto& q = static_cast<Frm输入份数&>(*d);
        ui::PressKey(q.Text1, Qt::Key_Return);
        // An editable combo box takes its keys in its inner line edit, so Enter is sent there when
        // there is one.
        ui::PressKey(q.DBCombo1->lineEdit() ? static_cast<QWidget*>(q.DBCombo1->lineEdit()) : q.DBCombo1,
                     Qt::Key_Return);
    });
    // Emptied because the -2 from the confirm above is still in it; the 4 must come from this run.
    InputResult.clear();
    Frm输入份数::Run();
    EXPECT_EQ(InputResult, "4");
}

// Widths carry the state of a column: a positive one is ticked, 0 is unticked, and a negative one
// is disabled. On saving, an unticked column becomes 0, a ticked one keeps its width, and columns
// that are disabled or hidden are written as -200, so 规格 goes from -50 and 车型 from 800 to that
// value. 车牌号码 stays at 333.
TEST_F(DialogTest, ColumnChooserTurnsTicksIntoWidths) {
    local()->exec("UPDATE 显示宽度表 SET 名称=1200, 型号=900, 规格=-50, 车型=800, 车牌号码=333 WHERE 内容='库存查询'");
    // The widths are loaded and GridKey set before Form_Load, which fills the tick boxes from
    // them.
    LoadGoodsWidth("库存查询");
    GridKey = "库存查询";
    Frm常用数据宽度& w = Frm常用数据宽度::Instance();
    w.Form_Load();
    // Finds a box by its object name; a misspelt name gives a null pointer and a crash at the
    // first use.
    auto box = [&](const char* name) { return w.findChild<QCheckBox*>(name); };
    EXPECT_EQ(w.Label19->text(), "库存查询");
    EXPECT_TRUE(box("Chk名称")->isChecked());
    EXPECT_EQ(box("Chk名称")->text(), QStringLiteral("项3  1200"));
    EXPECT_FALSE(box("Chk规格")->isEnabled());
    EXPECT_TRUE(box("Chk车型")->isHidden());
    // 型号 had the width 900. Unticking saves 0, so the old width is lost and ticking it again below
    // gives the default of 1000, not 900.
    box("Chk型号")->setChecked(false);
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(DataChanged);
    db::Rows r = local()->query("SELECT 名称, 型号, 规格, 车型, 车牌号码 FROM 显示宽度表 WHERE 内容='库存查询'");
    EXPECT_EQ(r.rows[0][0].toInt(), 1200);
    EXPECT_EQ(r.rows[0][1].toInt(), 0);
    EXPECT_EQ(r.rows[0][2].toInt(), -200);
    EXPECT_EQ(r.rows[0][3].toInt(), -200);
    EXPECT_EQ(r.rows[0][4].toInt(), 333);

    // Ticked again from 0: the default width; cancelling changes nothing.
    LoadGoodsWidth("库存查询");
    w.Form_Load();
    box("Chk型号")->setChecked(true);
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(local()->scalar("SELECT 型号 FROM 显示宽度表 WHERE 内容='库存查询'").toInt(), 1000);
    w.Form_Load();
    box("Chk名称")->setChecked(false);
    w.SmartNetXpButton返回_Click();
    // The confirm before had set DataChanged to true, so leaving through 返回 has to clear it.
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(local()->scalar("SELECT 名称 FROM 显示宽度表 WHERE 内容='库存查询'").toInt(), 1200);
}

// Negative values hide a field, and the dialog has to save the others without disturbing them. A
// negative margin such as 左眉 is kept, while a negative width or font size becomes 0.
TEST_F(DialogTest, FrontDeskLayoutDialog) {
    menu()->exec("UPDATE 餐饮打印宽度 SET 左眉=-1, 名称=-1, 数量=-1, 单位=-1, 金额=-1, 单价=-1, 台号=-1, 日期=-1, "
                  "经办人=-1, 编号=-1, 分类=-1, 行数=-1, 字大小=9, 标题字大小=14, 上眉=300 WHERE 内容='菜单表'");
    PrintKey = QStringLiteral("菜单表");
    Frm打印参数& w = Frm打印参数::Instance();
    w.Form_Load();
    int shown = 0;
    // isHidden() asks about the box itself, so the count does not depend on whether the window is
    // on screen.
    for (auto& f : w.fields) shown += !f.box->isHidden();
    EXPECT_EQ(shown, 3);  // the two font sizes and the top margin, in the first row
    // A value unlike any in the row, so the 0 expected after confirming can be seen to have been
    // written. The stored 单价 stays -1 while the one in memory becomes 0.
    CashPrintWidths.widths["单价"] = 77;
    w.box("字大小")->setText("-3");
    w.box("上眉")->setText("2.5");
    w.Combo1->setEditText("");
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(DataChanged);
    db::Rows r = menu()->query("SELECT 字大小, 上眉, 单价, 打印机 FROM 餐饮打印宽度 WHERE 内容='菜单表'");
    EXPECT_EQ(r.rows[0][0].toInt(), 0);   // a negative width or size is saved as 0
    EXPECT_EQ(r.rows[0][1].toInt(), 2);   // halves to even
    EXPECT_EQ(r.rows[0][2].toInt(), -1);  // hidden fields keep their value
    EXPECT_EQ(r.rows[0][3].toString(), "");
    EXPECT_EQ(CashPrintWidths.widths["单价"], 0);  // a hidden negative 单价 still sets 0

    PrintKey = QStringLiteral("结帐单");
    w.Form_Load();
    w.box("左眉")->setText("-5");
    w.box("名称")->setText("-7");
    w.SmartNetXpButton确认_Click();
    r = menu()->query("SELECT 左眉, 名称 FROM 餐饮打印宽度 WHERE 内容='结帐单'");
    EXPECT_EQ(r.rows[0][0].toInt(), -5);  // a negative margin is kept and hides the field next time
    EXPECT_EQ(r.rows[0][1].toInt(), 0);

    // Read after the previous confirm, so it holds the 0 saved there; the 999 typed next must not
    // reach the row.
    const QString before = menu()->scalar("SELECT 名称 FROM 餐饮打印宽度 WHERE 内容='结帐单'").toString();
    w.Form_Load();
    w.box("名称")->setText("999");
    w.SmartNetXpButton取消_Click();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(menu()->scalar("SELECT 名称 FROM 餐饮打印宽度 WHERE 内容='结帐单'").toString(), before);
}

// The font sizes have to come from the row that PrintKey names, not from PrintPage, which may
// still hold another layout. Otherwise opening and confirming 采购单 would overwrite its 11 and 18
// with 7 and 30.
TEST_F(DialogTest, BackOfficeLayoutDialogShowsAndStoresTheLayoutsOwnFontSizes) {
    local()->exec("UPDATE 打印宽度 SET 字大小=11, 标题大小=18 WHERE 内容='采购单'");
    PrintPage.字大小 = 7;  // another layout loaded last
    PrintPage.标题大小 = 30;
    PrintKey = QStringLiteral("采购单");
    Frm常用数据打印宽度& w = Frm常用数据打印宽度::Instance();
    w.Form_Load();
    EXPECT_EQ(w.box("字大小")->text(), "11");
    EXPECT_EQ(w.box("标题大小")->text(), "18");
    EXPECT_TRUE(w.box("车型")->isHidden());
    // Numbers are read from the start of the text: the blank before 7 is skipped, and 12ab is
    // saved as 12.
    w.box("上眉")->setText(" 7");
    if (!w.box("名称")->isHidden()) w.box("名称")->setText("12ab");
    w.SmartNetXpButton确认_Click();
    db::Rows r = local()->query("SELECT 上眉, 名称, 字大小, 标题大小 FROM 打印宽度 WHERE 内容='采购单'");
    EXPECT_EQ(r.rows[0][0].toInt(), 7);
    EXPECT_EQ(r.rows[0][1].toInt(), 12);
    EXPECT_EQ(r.rows[0][2].toInt(), 11);
    EXPECT_EQ(r.rows[0][3].toInt(), 18);
    // Loading the layout afresh replaces the 7 put into PrintPage at the start with the 11 that
    // was saved.
    LoadPrintWidth("采购单");
    EXPECT_EQ(PrintPage.字大小, 11);
}

}  // namespace
