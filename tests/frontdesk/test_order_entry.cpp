// Order entry on a fresh program folder: the table's open order, the department's
// categories and dishes, searches, line entry through the quantity dialogs, the
// subtotal and marks, changes, deletes and the confirmation with its stock.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入份数.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/Frm菜单登入.h"
#include "frontdesk/OrderLines.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <set>
#include <tuple>

namespace {

// One row for 菜单表. A test names the members it cares about with designated initializers, which
// must follow the declaration order; the defaults make the rest an orderable dish: valid, in 大厅,
// 10 a portion, made at 厨房. stock goes into 库存索引, and 0 is the value for a dish that takes no
// stock, like 汤 in the refusal test.
struct Dish {
    QString name;
    double price = 10;
    QString category = "热菜", categoryCode = "C1";
    QString code, pinyin{}, quick{};
    qint64 stock = 0;
    bool valid = true;
    QString dept = "大厅";
    QString unit = "份";
    QString station = "厨房";
};

// Empty code, quick and pinyin are stored as NULL, not as empty text, so the search test can have
// a dish without 拼音 or 编号. The returned id is what an ordered line carries as 菜单编号, which
// storedLines prints.
qint64 addDish(const Dish& d) {
    auto c = menu();
    c->exec("INSERT INTO 菜单表 (名称, 编号, 单位, 单价, 分类代码, 分类, 折扣, 出品, 部门, 快键, 拼音, 有效, 库存索引, 成本, 提成) "
            "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 4, 5)",
            {d.name, d.code.isEmpty() ? QVariant() : QVariant(d.code), d.unit, d.price, d.categoryCode, d.category,
             d.station, d.dept, d.quick.isEmpty() ? QVariant() : QVariant(d.quick), d.pinyin.isEmpty() ? QVariant() : QVariant(d.pinyin),
             d.valid ? 1 : 0, d.stock});
    return c->lastInsertId();
}

// The warehouse name 主仓 matters: the quantity dialog repeats it in its balance text, "<主仓>中余量为:10"
// for a quantity of 10. The id is the number a dish names in its stock member.
void addStock(qint64 id, double qty) {
    AddStockRow({{"编号", id}, {"名称", "货"}, {"仓库", "主仓"}, {"数量", qty}});
}

double stockOf(qint64 id) { return car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {id}).toDouble(); }

// A line written by another window: table 5 unless told.
qint64 addLine(const QString& name, double qty, double price, int discount = 0, bool confirmed = false, int table = 5) {
    // The table argument changes 收银表序号 alone. 台号 stays '5' and 库编号 stays 41, so a line made for
    // table 6 differs from table 5's lines in nothing but that key. 菜单编号 is not filled, which
    // storedLines shows as 0; a test that needs the link to a dish sets it afterwards.
    auto c = menu();
    c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 折扣, 确认, 收银表序号, 台号, 库编号) "
            "VALUES (?, ?, ?, '份', ?, ?, ?, '5', 41)",
            {name, qty, price, discount, confirmed ? 1 : 0, table});
    return c->lastInsertId();
}

// Grid columns with a width above zero; the opening test checks every column of both grids against
// these sets, so a column that newly appears or disappears fails there. In the ordered grid 2 is
// the name, 3 the quantity and 14 the cell that holds the mark picture.
const std::set<int> kOrderedShown{2, 3, 5, 14, 19, 20}, kMenuShown{2, 3, 4, 5, 11, 12};

// The option to choose in the quantity dialog. As stored, a return makes the quantity negative (2
// becomes -2) and a gift keeps it positive with 折扣 3.
enum class Kind { Order, Return, Gift };

// The quantity dialog answers with the text and option; "" cancels. Records what it showed.
struct QtySeen {
    // Heading, unit and balance text of the dialog; stock stays empty when the dialog hides its
    // balance label.
    QString title, unit, stock;
};
// Registers the answer before the dialog exists, so it has to be called ahead of the key or click
// that opens it. The text and kind are captured by value, but seen is captured as a pointer: the
// caller's QtySeen must still be alive when the dialog runs.
void answerQuantity(const QString& text, Kind kind = Kind::Order, QtySeen* seen = nullptr) {
    ui::OnModal("Frm输入份数", [=](QDialog* d) {
        auto* q = static_cast<Frm输入份数*>(d);
        // Read before anything is answered, so the record holds what the dialog showed on opening
        // and is filled for a cancelled dialog too.
        if (seen) *seen = {q->Label2->text(), q->Label5->text(), q->Label6->isHidden() ? QString() : q->Label6->text()};
        if (text.isEmpty()) return q->SmartNetXpButton取消_Click();
        q->Text1->setText(text);
        if (kind == Kind::Return) q->Opt退单->click();
        if (kind == Kind::Gift) q->Opt赠送->click();
        q->SmartNetXpButton确认_Click();
    });
}

// The one-line dialog answers with the text ("" presses Esc); records its heading and prompt.
void answerInput(const QString& text, QStringList* seen = nullptr) {
    // This dialog is reached through its child object names, not its class, so renaming Label1,
    // Label2 or Text1 there breaks the lookup and the null result is dereferenced. As in
    // answerQuantity, seen must outlive the dialog.
    ui::OnModal("Frm输入", [=](QDialog* d) {
        if (seen) *seen = {d->findChild<QLabel*>("Label2")->text(), d->findChild<QLabel*>("Label1")->text()};
        auto* box = d->findChild<QLineEdit*>("Text1");
        if (text.isEmpty()) return ui::PressKey(box, Qt::Key_Escape);
        box->setText(text);
        ui::PressKey(box, Qt::Key_Return);
    });
}

// Each test starts from empty menu, order and stock tables, an operator who may give dishes away
// and table 5 open with occupancy 41. The window takes its table, department and operator from
// shared globals, so a test sets those before it calls open.
class OrderEntryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Saved in the same order as the tie in TearDown and the types of saved_; a global added
        // to one of the three must be added to the others at the same position.
        saved_ = {DishInputMode, WorkDept, TableId, TableNo, SessionId, OperatorName, Decimals};
        DishInputMode = 0;
        WorkDept = "大厅";
        TableId = 5;
        TableNo = "5";
        SessionId = 41;
        OperatorName = "王";
        Decimals = 2;
        QtyHandler.clear();
        QtyRemark.clear();
        menu()->exec("DELETE FROM 菜单表");
        menu()->exec("DELETE FROM 已点菜单表");
        car()->exec("DELETE FROM 库存表");
        // The cashier may give dishes away.
        car()->exec("INSERT INTO 员工档案 (姓名, 折扣操作) VALUES ('王', 1)");
        // The employee row's id is assigned on insert, so the current employee is taken from it
        // instead of being a fixed number.
        CurEmployeeId = std::int32_t(car()->lastInsertId());
        // Table 5, open (满) with occupancy 41: order entry takes lines only for that.
        cash()->exec("DELETE FROM 台面表 WHERE 编号=5");
        cash()->exec("INSERT INTO 台面表 (编号, 台号, 部门, 状态, 库编号) VALUES (5, '5', '大厅', '满', 41)");
    }
    // The window goes first, while the globals it was opened with still hold. The registered names
    // are dropped because a test's replacement for the ticket window captures a local counter by
    // reference and must not be called once that test has ended.
    void TearDown() override {
        w_.reset();
        for (const char* name : {"Frm打印ORDER单", "Frm菜单登入"}) UnregisterWindow(name);
        std::tie(DishInputMode, WorkDept, TableId, TableNo, SessionId, OperatorName, Decimals) = saved_;
        WindowTest::TearDown();
    }
    // Loads a new window without laying it out or showing it, which is enough for tests of lists,
    // messages and stored rows. Assigning w_ destroys the previous window, so a reference from an
    // earlier call is dangling after the next one.
    Frm菜单登入& open() {
        w_ = std::make_unique<Frm菜单登入>();
        EXPECT_TRUE(w_->Form_Load());
        return *w_;
    }
    // For tests that read the keyboard focus or the geometry: the controls need their places, and
    // QApplication::focusWidget reports a widget only in an active window.
    Frm菜单登入& openShown() {
        open();
        w_->Layout();
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    // Puts the menu grid on the dish, as the cashier's click does.
    static void pick(Frm菜单登入& w, const QString& name) {
        // Row 0 holds the headings, so the search starts at 1 and stops at the first dish of that
        // name. A missing dish is reported as a failure but does not stop the test, and the grid
        // keeps its old row.
        for (int r = 1; r < w.MSFlexGrid2->rows(); ++r)
            if (w.MSFlexGrid2->textMatrix(r, 2) == name) return w.MSFlexGrid2->setRow(r);
        ADD_FAILURE() << "no dish " << name.toStdString();
    }
    // The whole entry of one line as a cashier does it. The answer is registered between choosing
    // the row and pressing Enter, since Enter opens the dialog.
    static void order(Frm菜单登入& w, const QString& name, const QString& qty, Kind kind = Kind::Order) {
        pick(w, name);
        answerQuantity(qty, kind);
        ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    }
    static QStringList menuShown(Frm菜单登入& w) {
        QStringList names;
        for (int r = 1; r < w.MSFlexGrid2->rows(); ++r) names << w.MSFlexGrid2->textMatrix(r, 2);
        return names;
    }
    static QStringList orderedShown(Frm菜单登入& w) {
        QStringList lines;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r)
            lines << w.MSFlexGrid1->textMatrix(r, 2) + " " + w.MSFlexGrid1->textMatrix(r, 3);
        return lines;
    }
    // The text as displayed, not a number: an amount below one has no leading zero, so half a unit
    // reads ".50" and an empty order ".00".
    static QString subtotal(Frm菜单登入& w) { return w.statusBar()->panelText(2); }
    // 名称 份数 折扣 菜单编号 确认 of every line of the table, in stored order.
    static QStringList storedLines() {
        // Read from the table, not from the grid, so it also lists confirmed lines, which the
        // window no longer shows. A return of two 鱼 with dish id 1 reads "鱼 -2 0 1 0".
        QStringList out;
        for (const auto& r : menu()->query("SELECT 名称, 份数, 折扣, coalesce(菜单编号, 0), 确认 FROM 已点菜单表 "
                                           "WHERE 收银表序号 = 5 ORDER BY 自动编号")
                                 .rows)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r[0].toString(), ValueText(r[1]), ValueText(r[2]), ValueText(r[3]), ValueText(r[4]));
        return out;
    }

    // Owns the window under test; open replaces it and TearDown releases it.
    std::unique_ptr<Frm菜单登入> w_;
    std::tuple<std::int16_t, QString, std::int32_t, QString, std::int32_t, QString, std::int16_t> saved_;
};

}  // namespace

// The subtotal is quantity times price over the open lines and ignores 折扣: 2 x 12.5 + 1 x 8 gives
// 33.00 although the second line has 折扣 1, and -2 x 12.5 + 8 gives -17.00. The confirmed line and
// table 6's line are worth 500 each, so either one slipping in would show at once.
TEST_F(OrderEntryTest, OpensOnTheTablesOpenLinesWithSubtotalAndMarks) {
    struct Case {
        std::vector<std::tuple<double, double, int>> lines;  // 份数, 单价, 折扣
        QString subtotal;
    } cases[] = {
        {{{2, 12.5, 0}, {1, 8, 1}}, "33.00"},
        {{{1, 0.5, 3}}, ".50"},
        {{{-2, 12.5, 0}, {1, 8, 0}}, "-17.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.subtotal.toStdString());
        menu()->exec("DELETE FROM 已点菜单表");
        addLine("已确认", 5, 100, 0, true);    // confirmed: no longer here
        addLine("别的台", 5, 100, 0, false, 6);  // another table's
        for (auto [qty, price, discount] : k.lines) addLine("菜", qty, price, discount);
        Frm菜单登入& w = open();
        EXPECT_EQ(subtotal(w), k.subtotal);
        EXPECT_EQ(w.statusBar()->panelText(1), "已点菜小计");
        ASSERT_EQ(w.MSFlexGrid1->rows(), int(k.lines.size()) + 1);
        // Column 14 has a picture and no text. 折扣 0 gets mark 1, 3 gets mark 3 and any other value
        // mark 2, which the first case covers with 折扣 1.
        for (int r = 1; r <= int(k.lines.size()); ++r) {
            const int discount = std::get<2>(k.lines[std::size_t(r - 1)]);
            EXPECT_EQ(w.MSFlexGrid1->textMatrix(r, 14), "");
            EXPECT_EQ(w.MSFlexGrid1->cellPicture(r, 14).toImage(),
                      BoardMark(discount == 0 ? 1 : discount == 3 ? 3 : 2).toImage());
        }
    }
    // The shown columns only, at the stored widths of "登入"; the menu's 快键 five dashes wide.
    Frm菜单登入& w = open();
    for (int c = 0; c < w.MSFlexGrid1->cols(); ++c)
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c) > 0, kOrderedShown.count(c) == 1) << c;
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 1800);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(20), 1500);
    for (int c = 0; c < w.MSFlexGrid2->cols(); ++c)
        EXPECT_EQ(w.MSFlexGrid2->colWidthTwips(c) > 0, kMenuShown.count(c) == 1) << c;
    EXPECT_EQ(w.MSFlexGrid2->colWidthTwips(2), 1800);  // 会员名称
    EXPECT_EQ(w.MSFlexGrid2->colWidthTwips(12), 800);  // 代码
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 2), "名称");
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(0, 12), "拼音");
    EXPECT_FALSE(w.SmartNetXpButton份数->isEnabled());
    EXPECT_FALSE(w.SmartNetXpButton删除->isEnabled());
    // Made narrower than the window's minimum, the window has to come back from Layout at 12000
    // twips or more.
    w.resize(ui::TwipsToPixelsX(6000), w.height());
    w.Layout();
    EXPECT_GE(ui::PixelsToTwipsX(w.width()), 12000);
}

// Follows the subtotal through each kind of entry: 2 鱼 at 12.5 and 1 茶 at 8 make 33, returning 2 鱼
// leaves 8, a gift of 1 茶 makes 16, and 1.5 茶 adds 12 for 28. The cancelled dialog and the
// quantity 0 add no line, so five remain.
TEST_F(OrderEntryTest, LineEntryRefusesInvalidDishesAndAddsOrdersReturnsAndGifts) {
    addDish({.name = "红烧肉", .code = "03", .valid = false});
    const qint64 fish = addDish({.name = "鱼", .price = 12.5, .code = "01", .stock = 7, .unit = "条"});
    const qint64 tea = addDish({.name = "茶", .price = 8, .code = "02"});
    addStock(7, 10);
    Frm菜单登入& w = open();
    // 红烧肉 was stored first but comes last: the list follows 编号. An invalid dish is still listed
    // and is refused when it is ordered.
    ASSERT_EQ(menuShown(w), QStringList({"鱼", "茶", "红烧肉"}));
    EXPECT_EQ(w.MSFlexGrid2->textMatrix(1, 5), "12.50");
    EXPECT_EQ(subtotal(w), ".00");

    pick(w, "红烧肉");
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "红烧肉 无效");
    EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Information);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());  // no quantity asked

    QtySeen seen;
    pick(w, "鱼");
    answerQuantity("2", Kind::Order, &seen);
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    EXPECT_EQ(seen.title, "鱼");
    EXPECT_EQ(seen.unit, "条");
    EXPECT_EQ(seen.stock, "<主仓>中余量为:10");
    order(w, "茶", "1");
    EXPECT_EQ(subtotal(w), "33.00");
    order(w, "鱼", "2", Kind::Return);
    EXPECT_EQ(subtotal(w), "8.00");
    order(w, "茶", "1", Kind::Gift);  // counted here, not charged on the bill
    EXPECT_EQ(subtotal(w), "16.00");
    order(w, "茶", "");  // cancelled
    order(w, "茶", "0");
    order(w, "茶", "1.5");
    EXPECT_EQ(subtotal(w), "28.00");
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());

    const QString f = QString::number(fish), t = QString::number(tea);
    EXPECT_EQ(storedLines(), QStringList({"鱼 2 0 " + f + " 0", "茶 1 0 " + t + " 0", "鱼 -2 0 " + f + " 0",
                                          "茶 1 3 " + t + " 0", "茶 1.5 0 " + t + " 0"}));
    // Counts the five lines by the values the window fills in itself: table number, occupancy,
    // department and operator from the globals, the station from the dish. A line missing one of
    // them would lower the count.
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 台号='5' AND 库编号=41 AND 部门='大厅' "
                             "AND 输入员='王' AND 打印确认=1 AND 出品='厨房'")
                  .toInt(),
              5);
    EXPECT_EQ(orderedShown(w), QStringList({"鱼 2", "茶 1", "鱼 -2", "茶 1", "茶 1.5"}));
    EXPECT_EQ(w.MSFlexGrid1->cellPicture(4, 14).toImage(), BoardMark(3).toImage());
    EXPECT_DOUBLE_EQ(stockOf(7), 10);  // entry takes no stock
}

// The quote would end an SQL string and %, _ and * are pattern characters in SQL matching, so each
// one starts a 拼音 and a 编号 here and must find its own dish alone. As a wildcard, "_1" would also
// match 11 and 21. 外 would match "h" but belongs to 包房, so it must stay out.
TEST_F(OrderEntryTest, SearchesMatchTheTypedTextAsALiteralPrefix) {
    const struct {
        const char *name, *pinyin, *code;
    } dishes[] = {{"撇", "'ab", "'1"}, {"甲", "ab", "11"}, {"乙", "a'b", "12"}, {"丙", "%x", "%1"}, {"丁", "_y", "_1"},
                  {"戊", "*z", "*1"}, {"红", "HSR", "21"}, {"黄", "hsy", "22"}, {"无", "", ""}};
    for (const auto& d : dishes) addDish({.name = d.name, .code = d.code, .pinyin = d.pinyin});
    addDish({.name = "外", .code = "23", .pinyin = "hsq", .dept = "包房"});
    Frm菜单登入& w = openShown();
    const struct {
        QLineEdit* box;
        QString typed;
        QStringList found;
    } cases[] = {
        {w.Text1, "'", {"撇"}},          {w.Text1, "%", {"丙"}},          {w.Text1, "_", {"丁"}},
        {w.Text1, "*", {"戊"}},          {w.Text1, "h", {"红", "黄"}},     {w.Text1, " a ", {"乙", "甲"}},
        {w.Text1, "a'", {"乙"}},         {w.Text1, "zz", {}},             {w.Text2, "'", {"撇"}},
        {w.Text2, "1", {"甲", "乙"}},    {w.Text2, "%", {"丙"}},          {w.Text2, "_1", {"丁"}},
        {w.Text1, "", {"丙", "撇", "戊", "丁", "乙", "甲", "红", "黄"}},  // by 拼音, as characters
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        // Setting the text runs the search at once, without Enter. Letters match in either case,
        // so "h" finds HSR and hsy, and blanks around the text are dropped. In the last case 无 is
        // absent because it has no 拼音, and HSR comes after ab, which shows that the order ignores
        // case: a capital H would otherwise sort before the underscore.
        k.box->setText(k.typed);
        EXPECT_EQ(menuShown(w), k.found);
    }

    // Enter: no dish does nothing, one is ordered at once, several go to the grid.
    w.Text1->setFocus();
    // Enter acts on the number of dishes found. With none, the focus stays in the box so that the
    // cashier can correct the text, and no dialog opens.
    w.Text1->setText("zz");
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
    EXPECT_EQ(w.statusBar()->panelText(3), "回车:切换窗口");
    QtySeen seen;
    w.Text1->setText("'");
    answerQuantity("1", Kind::Order, &seen);
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(seen.title, "撇");
    EXPECT_EQ(storedLines(), QStringList({"撇 1 0 " + menu()->scalar("SELECT 自动编号 FROM 菜单表 WHERE 名称='撇'").toString() + " 0"}));
    w.Text1->setFocus();
    // Two dishes match, so Enter must not pick one by itself; it moves to the grid with the first
    // row current.
    w.Text1->setText("h");
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
    EXPECT_EQ(w.MSFlexGrid2->row(), 1);
}

// A and B draw on the same stock row: 10 - 2 - 3 leaves 5, while C takes 1 of 4 from the other.
// Both lines have to be taken from row 7, not just the last one written.
TEST_F(OrderEntryTest, ConfirmationTakesEachLinesStockOnceWithOneStamp) {
    addStock(7, 10);
    addStock(9, 4);
    addDish({.name = "A", .code = "1", .stock = 7});
    addDish({.name = "B", .code = "2", .stock = 7, .unit = "瓶"});
    addDish({.name = "C", .code = "3", .stock = 9});
    Frm菜单登入& w = open();
    order(w, "A", "2");
    order(w, "B", "3");
    order(w, "C", "1");

    // Answering No must leave stock, lines and the dialog's result as they were, which is checked
    // before the same button is pressed again with Yes.
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton确认->click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage& ask = ui::ShownMessages()[0];
    EXPECT_EQ(ask.text, "是否确认当前菜单 ? ");
    EXPECT_EQ(ask.title, "");
    EXPECT_EQ(ask.icon, ui::Icon::Question);
    EXPECT_EQ(ask.buttons, ui::Buttons::YesNo);
    EXPECT_DOUBLE_EQ(stockOf(7), 10);
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 确认=1").toInt(), 0);
    EXPECT_NE(w.result(), QDialog::Accepted);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认->click();
    EXPECT_DOUBLE_EQ(stockOf(7), 5);
    EXPECT_DOUBLE_EQ(stockOf(9), 3);
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 确认=1 AND 输入员='王'").toInt(), 3);
    // Date and time are joined before counting, so the three lines must carry one common stamp,
    // not one per line.
    EXPECT_EQ(menu()->scalar("SELECT count(DISTINCT 日期 || ' ' || 时间) FROM 已点菜单表").toInt(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // The board turns B back; 修改 makes it 1, asked in its own unit against its own stock.
    const qint64 b = menu()->scalar("SELECT 自动编号 FROM 已点菜单表 WHERE 名称='B'").toLongLong();
    // The balance the dialog shows next is still 5, so turning B back has not returned its 3
    // portions yet. Confirming it with 1 must end at 10 - 2 - 1 = 7; taking 1 more from the 5
    // would give 4 and charge the stock twice.
    ASSERT_TRUE(ToggleLineConfirmed(b, true));
    Frm菜单登入& again = open();
    ASSERT_EQ(orderedShown(again), QStringList({"B 3"}));
    EXPECT_EQ(subtotal(again), "30.00");
    QtySeen seen;
    answerQuantity("1", Kind::Order, &seen);
    again.SmartNetXpButton份数_Click();
    EXPECT_EQ(seen.title, "B");
    EXPECT_EQ(seen.unit, "瓶");
    EXPECT_EQ(seen.stock, "<主仓>中余量为:5");
    EXPECT_EQ(orderedShown(again), QStringList({"B 1"}));
    EXPECT_EQ(subtotal(again), "10.00");
    ui::ScriptAnswers({ui::Answer::Yes});
    again.SmartNetXpButton确认_Click();
    EXPECT_DOUBLE_EQ(stockOf(7), 7);
    EXPECT_DOUBLE_EQ(stockOf(9), 3);
}

// Lines are written directly and add up to 12.5 + 8 + 5 = 25.50. Buttons act on the current row of
// the ordered grid, so each step sets that row or checks where the previous step left it.
TEST_F(OrderEntryTest, ChangesAndDeletesActOnTheCurrentLineAndSkipLinesGoneElsewhere) {
    addLine("鱼", 1, 12.5);
    const qint64 tea = addLine("茶", 1, 8);
    addLine("汤", 1, 5);
    Frm菜单登入& w = open();
    EXPECT_EQ(subtotal(w), "25.50");

    w.MSFlexGrid1->setRow(3);
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确定删除已点'汤' ? ");
    EXPECT_EQ(ui::ShownMessages()[0].title, "请确认");
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Question);
    EXPECT_EQ(orderedShown(w).size(), 3);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(orderedShown(w), QStringList({"鱼 1", "茶 1"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);  // the new last line
    EXPECT_EQ(subtotal(w), "20.50");

    // 修改 with the gift and return options; a cancel changes nothing.
    w.MSFlexGrid1->setRow(1);
    answerQuantity("3", Kind::Gift);
    w.SmartNetXpButton份数_Click();
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.MSFlexGrid1->cellPicture(1, 14).toImage(), BoardMark(3).toImage());
    // Starts from the line just made a gift of 3 and turns it into a return of 2: -2 x 12.5 + 8
    // gives the -17.00 below. The cancelled dialog after it must leave that result alone.
    answerQuantity("2", Kind::Return);
    w.SmartNetXpButton份数_Click();
    answerQuantity("");
    w.SmartNetXpButton份数_Click();
    EXPECT_EQ(orderedShown(w), QStringList({"鱼 -2", "茶 1"}));
    EXPECT_EQ(subtotal(w), "-17.00");

    // Another workstation deleted 茶 meanwhile: neither change nor delete finds it; the list is read again.
    menu()->exec("DELETE FROM 已点菜单表 WHERE 自动编号=?", {tea});
    // The grid still shows 茶 although its row is gone, so the window learns of it when the change
    // finds no line. It must drop the row without adding it again.
    w.MSFlexGrid1->setRow(2);
    answerQuantity("5");
    w.SmartNetXpButton份数_Click();
    EXPECT_EQ(orderedShown(w), QStringList({"鱼 -2"}));
    // The row is chosen while the line is open and confirmed behind the window's back. The delete
    // may touch open lines alone: the line leaves the list but stays in the table, as the count of
    // 1 shows.
    w.MSFlexGrid1->setRow(1);
    menu()->exec("UPDATE 已点菜单表 SET 确认=1");  // confirmed elsewhere
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(orderedShown(w), QStringList());
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表").toInt(), 1);
    EXPECT_EQ(subtotal(w), ".00");

    // An empty order: the buttons ask nothing.
    ui::ClearShownMessages();
    w.SmartNetXpButton删除_Click();
    w.SmartNetXpButton份数_Click();
    w.SmartNetXpButton确认_Click();
    w.SmartNetXpButton网络打印_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// Letters are given to the categories in list order. 热菜 exists under two codes and so appears as A
// and D, but choosing either shows the dishes of both, because the match is on the name.
TEST_F(OrderEntryTest, CategoryLettersAndQuickKeysOfTheDepartment) {
    addDish({.name = "外卖", .code = "01", .quick = "B", .dept = "包房"});  // stored first, another department
    addDish({.name = "鱼", .code = "02"});
    addDish({.name = "黄瓜", .category = "凉菜", .categoryCode = "C2", .code = "11"});
    const qint64 beer = addDish({.name = "啤酒", .price = 6, .category = "酒水", .categoryCode = "C3", .code = "21", .quick = "B"});
    addDish({.name = "汤", .category = "热菜", .categoryCode = "C4", .code = "31"});
    Frm菜单登入& w = open();
    QStringList items;
    for (int i = 0; i < w.List1->count(); ++i) items << w.List1->item(i)->text();
    EXPECT_EQ(items, QStringList({"A.热菜", "B.凉菜", "C.酒水", "D.热菜"}));
    EXPECT_EQ(menuShown(w), QStringList({"鱼", "汤"}));  // a category is chosen by its name

    const struct {
        ui::FlexGrid* grid;
        int key;
        Qt::KeyboardModifiers mods;
        QStringList shown;
    } keys[] = {
        {w.MSFlexGrid1, Qt::Key_C, Qt::NoModifier, {"啤酒"}},   {w.MSFlexGrid2, Qt::Key_E, Qt::NoModifier, {"啤酒"}},
        {w.MSFlexGrid2, Qt::Key_B, Qt::NoModifier, {"黄瓜"}},   {w.MSFlexGrid2, Qt::Key_A, Qt::ShiftModifier, {"黄瓜"}},
        {w.MSFlexGrid1, Qt::Key_A, Qt::AltModifier | Qt::ControlModifier, {"黄瓜"}},
        {w.MSFlexGrid2, Qt::Key_D, Qt::NoModifier, {"鱼", "汤"}},
    };
    // The cases depend on their order, since a key that does nothing is recognised by the previous
    // list staying: E has no category and leaves 啤酒, and A with Shift or with Alt and Ctrl leaves
    // 黄瓜. A letter works from either grid.
    for (const auto& k : keys) {
        ui::PressKey(k.grid, k.key, k.mods);
        EXPECT_EQ(menuShown(w), k.shown) << k.key;
    }
    // A and D show the same dishes, so the list alone could not tell which one was chosen; the row
    // can.
    EXPECT_EQ(w.List1->currentRow(), 3);

    // Ctrl+B orders the department's dish with quick key B, copying its columns; the subtotal follows.
    QStringList seen;
    // 外卖 has the same quick key and was stored earlier, so a lookup without the department would
    // take the wrong dish. 啤酒 is not in the category on display, so the quick key does not depend
    // on the visible list. The quantity is asked in the one-line dialog here: 2 x 6 = 12.00.
    answerInput("2", &seen);
    ui::PressKey(w.MSFlexGrid2, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList({"啤酒", "请输入份数:"}));
    EXPECT_EQ(storedLines(), QStringList({"啤酒 2 0 " + QString::number(beer) + " 0"}));
    EXPECT_EQ(subtotal(w), "12.00");
    EXPECT_EQ(orderedShown(w), QStringList({"啤酒 2"}));
    answerInput("");
    ui::PressKey(w.MSFlexGrid2, Qt::Key_B, Qt::ControlModifier);
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Q, Qt::ControlModifier);  // no dish: nothing asked
    ui::PressKey(w.MSFlexGrid1, Qt::Key_B, Qt::ControlModifier);  // a quick key only in the menu grid
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_EQ(storedLines().size(), 1);

    // Enter or a letter in the category list orders the menu grid's current dish.
    pick(w, "汤");
    // K is beyond the last category letter D, yet it acts like Enter here: in the category list a
    // letter orders and does not switch category. The dialog is cancelled both times, so nothing
    // is stored.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_K)}) {
        QtySeen q;
        answerQuantity("", Kind::Order, &q);
        ui::PressKey(w.List1, key);
        EXPECT_EQ(q.title, "汤");
    }
    EXPECT_EQ(menuShown(w), QStringList({"鱼", "汤"}));
}

TEST_F(OrderEntryTest, FocusFollowsTheInputModeAndSpaceSwitchesGrids) {
    addDish({.name = "鱼", .code = "01"});
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        // Set before the window is opened, because loading reads the mode to choose the first
        // focus and the checked option: 0 the menu grid, 1 the 拼音 box, 2 the 编码 box.
        DishInputMode = std::int16_t(mode);
        Frm菜单登入& w = openShown();
        QWidget* want[] = {w.MSFlexGrid2, w.Text1, w.Text2};
        EXPECT_EQ(QApplication::focusWidget(), want[mode]);
        QRadioButton* opt[] = {w.Opt交互, w.Opt拼音, w.Opt编码};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(opt[i]->isChecked(), i == mode);
    }
    DishInputMode = 0;
    Frm菜单登入& w = openShown();
    EXPECT_EQ(w.statusBar()->panelText(3), "Space:切换到已点菜单    F2:切换到输入拼音     Ctr+快键:快速点单     回车:选中");
    // Change and delete are enabled while the ordered grid has the focus, and the grid turns grey
    // when it loses it. Space must undo all of this on the way back.
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
    EXPECT_TRUE(w.SmartNetXpButton份数->isEnabled());
    EXPECT_TRUE(w.SmartNetXpButton删除->isEnabled());
    EXPECT_EQ(w.statusBar()->panelText(3), "空格:切换到点菜窗口     回车:修改数量     Del:删除");
    EXPECT_EQ(w.MSFlexGrid1->backColor(), GridColor);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
    EXPECT_FALSE(w.SmartNetXpButton份数->isEnabled());
    EXPECT_FALSE(w.SmartNetXpButton删除->isEnabled());
    EXPECT_EQ(w.MSFlexGrid1->backColor(), 0xE0E0E0u);
    ui::PressKey(w.MSFlexGrid2, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
    // Clicking an option changes the shared mode as well as the focus, so the next window opens in
    // the mode chosen last.
    w.Opt编码->click();
    EXPECT_EQ(DishInputMode, 2);
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    w.Opt交互->click();
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
}

TEST_F(OrderEntryTest, LeavingStoresTheWidthsOnlyByReturn) {
    // Opens its own connection for each reading, so it sees what has been stored and not a width
    // the window merely holds.
    auto widthOfName = [] {
        return db::Connection::open(LocalDbPath())->scalar("SELECT 名称 FROM 收银显示宽度表 WHERE 内容='登入'").toInt();
    };
    addLine("鱼", 1, 12.5);
    int tickets = 0;
    RegisterWindow("Frm打印ORDER单", [&] { ++tickets; });

    Frm菜单登入& w = open();
    // The same dragged width is tried on both ways out. Leaving through the print button keeps the
    // stored 1800; leaving with Escape stores 2500, and the next window opens with it.
    w.MSFlexGrid1->setColWidthTwips(2, 2500);
    w.SmartNetXpButton打印_Click();
    EXPECT_EQ(tickets, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(widthOfName(), 1800);
    EXPECT_EQ(storedLines(), QStringList({"鱼 1 0 0 0"}));  // the ticket window confirms what it prints

    Frm菜单登入& again = open();
    again.MSFlexGrid1->setColWidthTwips(2, 2500);
    ui::PressKey(again.MSFlexGrid2, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(widthOfName(), 2500);
    Frm菜单登入& third = openShown();
    EXPECT_EQ(third.MSFlexGrid1->colWidthTwips(2), 2500);
    // The six shown column widths plus a further 500, 7400 in all; widening column 3 from 700 to
    // 1700 below raises it to 8400.
    EXPECT_EQ(third.orderedWidth(), 2500 + 700 + 600 + 700 + 900 + 1500 + 500);

    // A double-click on the surface stores the dragged widths and moves the controls beside the grid.
    third.MSFlexGrid1->setColWidthTwips(3, 1700);
    const int dishesWidth = third.MSFlexGrid2->width();
    // One pixel from the left edge, beside the grid. The check that no child lies there matters
    // because the event is sent straight to the window: on a covered point a real click would have
    // gone to that child.
    const QPoint surface(1, third.MSFlexGrid1->y() + 10);
    ASSERT_EQ(third.childAt(surface), nullptr);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, surface, third.mapToGlobal(surface), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&third, &dbl);
    EXPECT_EQ(third.orderedWidth(), 2500 + 1700 + 600 + 700 + 900 + 1500 + 500);
    // This screen has no room for the wider grid: the window takes the screen's width, the dish
    // list keeps its width inside the window and the grid gives way (it scrolls), the list beside it.
    EXPECT_EQ(third.width(), ui::ScreenRoom(&third).width());
    EXPECT_EQ(third.MSFlexGrid2->width(), dishesWidth);
    EXPECT_LT(third.MSFlexGrid2->geometry().right(), third.width());
    EXPECT_LT(third.MSFlexGrid1->width(), ui::TwipsToPixelsX(third.orderedWidth()));
    EXPECT_GT(third.List1->x(), third.MSFlexGrid1->geometry().right());
    EXPECT_EQ(db::Connection::open(LocalDbPath())->scalar("SELECT 份数 FROM 收银显示宽度表 WHERE 内容='登入'").toInt(), 1700);
}

// No leaves the stock at 10; Yes takes the 2 portions, confirms the line and closes the window
// just as 落单 does.
TEST_F(OrderEntryTest, NetworkPrintAsksThenConfirmsWithStock) {
    addStock(7, 10);
    addDish({.name = "鱼", .code = "01", .stock = 7});
    Frm菜单登入& w = open();
    order(w, "鱼", "2");
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton网络打印_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确认当前点单送网络打印机? ");
    EXPECT_EQ(ui::ShownMessages()[0].title, "");
    EXPECT_DOUBLE_EQ(stockOf(7), 10);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton网络打印_Click();
    EXPECT_DOUBLE_EQ(stockOf(7), 8);
    EXPECT_EQ(menu()->scalar("SELECT 确认 FROM 已点菜单表").toInt(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// 鱼 3 twice with 5 in stock (each passes the quantity dialog) between 茶 1 and 汤 1 (no stock): 落单 and
// 网络打印 (its station has no printer) confirm 茶, the first 鱼 and 汤, and refuse the second 鱼 by name with
// the dialog's own message; it stays listed and the window open. Changed to 2 it is served to the last portion.
TEST_F(OrderEntryTest, AConfirmationRefusesOnlyTheLinesItsStockCannotServe) {
    menu()->exec("DELETE FROM 出品表");
    menu()->exec("INSERT INTO 出品表 (出品地点, 打印机) VALUES ('厨房', '')");
    addStock(7, 5);
    addStock(8, 10);
    const QString fish = QString::number(addDish({.name = "鱼", .code = "01", .stock = 7}));
    const QString tea = QString::number(addDish({.name = "茶", .code = "02", .stock = 8}));
    const QString soup = QString::number(addDish({.name = "汤", .code = "03"}));
    // Kept to compare at the end: if any press had drawn a ticket number, this counter would have
    // moved.
    const QString counter = menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='菜单编号'").toString();
    for (auto press : {&Frm菜单登入::SmartNetXpButton确认_Click, &Frm菜单登入::SmartNetXpButton网络打印_Click}) {
        menu()->exec("DELETE FROM 已点菜单表");
        // The first button's pass uses up row 7, so both rows are set back to 5 and 10 before the
        // second button is tried.
        car()->exec("UPDATE 库存表 SET 数量=CASE 编号 WHEN 7 THEN 5 ELSE 10 END");
        Frm菜单登入& w = open();
        order(w, "茶", "1");
        order(w, "鱼", "3");
        order(w, "鱼", "3");
        order(w, "汤", "1");
        // The checks count on the question being message 0 and the refusal message 1, so anything
        // shown during entry is cleared first.
        ui::ClearShownMessages();
        ui::ScriptAnswers({ui::Answer::Yes});
        (w.*press)();
        ASSERT_EQ(ui::ShownMessages().size(), 2u);
        EXPECT_EQ(ui::ShownMessages()[1].text, "鱼 库存中余量不足!");
        EXPECT_EQ(ui::ShownMessages()[1].title, "");
        EXPECT_EQ(ui::ShownMessages()[1].icon, ui::Icon::None);
        // The first 鱼 takes 3 of 5 and leaves 2, too few for the second 3. 汤 comes after the
        // refused line and is still confirmed, so a refusal must not end the run.
        EXPECT_DOUBLE_EQ(stockOf(7), 2);
        EXPECT_DOUBLE_EQ(stockOf(8), 9);
        EXPECT_EQ(storedLines(), QStringList({"茶 1 0 " + tea + " 1", "鱼 3 0 " + fish + " 1", "鱼 3 0 " + fish + " 0",
                                              "汤 1 0 " + soup + " 1"}));
        EXPECT_EQ(orderedShown(w), QStringList({"鱼 3"}));
        EXPECT_NE(w.result(), QDialog::Accepted);

        // The refused 鱼 is now the only row. Changed to 2 it needs exactly the 2 left, so a
        // balance equal to the quantity must be accepted and may reach 0.
        w.MSFlexGrid1->setRow(1);
        answerQuantity("2", Kind::Order);
        w.SmartNetXpButton份数_Click();
        ui::ClearShownMessages();
        ui::ScriptAnswers({ui::Answer::Yes});
        (w.*press)();
        EXPECT_EQ(ui::ShownMessages().size(), 1u);  // the question alone
        EXPECT_DOUBLE_EQ(stockOf(7), 0);
        EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE NOT 确认").toInt(), 0);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='菜单编号'").toString(), counter);  // no ticket
}

// A line the KTV station printed and left open for want of stock (as it did before) is served: 落单 confirms it
// with the dish ordered since, its stock going below zero, and tells which dish is below zero.
TEST_F(OrderEntryTest, AServedLineIsConfirmedBelowZeroAndTold) {
    addStock(7, 1);
    addStock(8, 10);
    const QString fish = QString::number(addDish({.name = "鱼", .code = "01", .stock = 7}));
    const QString tea = QString::number(addDish({.name = "茶", .code = "02", .stock = 8}));
    const qint64 served = addLine("鱼", 2, 10);
    // addLine leaves 菜单编号 empty, so the dish is linked here. 打印确认 alone does not mark a line as
    // served, because a line just ordered in the window carries it too and can still be refused
    // for want of stock.
    menu()->exec("UPDATE 已点菜单表 SET 菜单编号=?, 打印确认=1, 打印编号='31' WHERE 自动编号=?", {fish, served});
    Frm菜单登入& w = open();
    order(w, "茶", "1");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 2u);
    EXPECT_EQ(ui::ShownMessages()[1].text, "鱼 已出品, 库存余量已低于零!");
    EXPECT_EQ(ui::ShownMessages()[1].title, "");
    EXPECT_EQ(ui::ShownMessages()[1].icon, ui::Icon::None);
    // Two portions were served with one in stock: 1 - 2 = -1. The shortfall is recorded instead of
    // holding the line back, and the message is information, not a refusal.
    EXPECT_DOUBLE_EQ(stockOf(7), -1);
    EXPECT_DOUBLE_EQ(stockOf(8), 9);
    EXPECT_EQ(storedLines(), QStringList({"鱼 2 0 " + fish + " 1", "茶 1 0 " + tea + " 1"}));
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// A station whose ticket fails keeps its lines open; a station without a printer gets no ticket and its lines
// are confirmed with the rest.
TEST_F(OrderEntryTest, NetworkPrintLeavesAFailedStationsLinesOpen) {
    menu()->exec("DELETE FROM 出品表");
    // K9 names a printer that does not exist, so that station's ticket fails; the empty name means
    // the other station has no printer at all, which is no failure.
    menu()->exec("INSERT INTO 出品表 (出品地点, 打印机) VALUES ('酒水', 'K9'), ('凉菜', '')");
    addStock(7, 10);
    addStock(9, 4);
    addDish({.name = "啤酒", .code = "01", .stock = 7, .station = "酒水"});
    addDish({.name = "黄瓜", .code = "02", .stock = 9, .station = "凉菜"});
    Frm菜单登入& w = open();
    order(w, "啤酒", "2");
    order(w, "黄瓜", "1");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton网络打印_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 2u);
    EXPECT_EQ(ui::ShownMessages()[1].text,
              "酒水出品单打印失败: 打印机不存在: K9。未出品的菜品仍待出品,打印机恢复后请再按网络打印。");
    EXPECT_EQ(ui::ShownMessages()[1].title, "提示");
    EXPECT_EQ(ui::ShownMessages()[1].icon, ui::Icon::Information);
    EXPECT_EQ(menu()->scalar("SELECT group_concat(名称 || 确认, ',') FROM 已点菜单表").toString(), "啤酒0,黄瓜1");
    EXPECT_DOUBLE_EQ(stockOf(7), 10);
    EXPECT_DOUBLE_EQ(stockOf(9), 3);
    // The window closes although 啤酒 is still open, unlike after a stock refusal, where it stays
    // for the cashier to change the line.
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(OrderEntryTest, TheBoardOpensItByClassName) {
    RegisterAreaWindows();
    addDish({.name = "鱼", .code = "01"});
    bool shown = false;
    // The handler both checks and closes the window; Escape ends the modal run so that OpenWindow
    // can return. The flag shows that the handler really ran, as its checks would otherwise be
    // skipped without a trace.
    ui::OnModal("Frm菜单登入", [&](QDialog* d) {
        shown = true;
        EXPECT_EQ(d->windowTitle(), "菜单登入");
        EXPECT_GE(d->width(), ui::TwipsToPixelsX(12000));
        ui::PressKey(d, Qt::Key_Escape);  // the menu grid has the focus
    });
    EXPECT_TRUE(OpenWindow("Frm菜单登入", "点单"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// Closed (结帐) or cleared at another workstation while order entry is open: a line ordered or
// confirmed now is refused, told and stores nothing; a line left on a settled occupancy of the
// table is never listed or confirmed for the next guests.
TEST_F(OrderEntryTest, ATableClosedMeanwhileTakesNoLine) {
    addStock(7, 10);
    addDish({.name = "A", .code = "1", .stock = 7});
    // 结帐 keeps occupancy 41, so comparing the occupancy number is not enough and the state must be
    // checked too; 空 changes both.
    for (const char* state : {"结帐", "空"}) {
        SCOPED_TRACE(state);
        menu()->exec("DELETE FROM 已点菜单表");
        cash()->exec("UPDATE 台面表 SET 状态='满', 库编号=41 WHERE 编号=5");
        Frm菜单登入& w = open();
        order(w, "A", "2");
        ASSERT_EQ(orderedShown(w), QStringList({"A 2"}));
        cash()->exec("UPDATE 台面表 SET 状态=?, 库编号=? WHERE 编号=5", {state, QString(state) == "空" ? 0 : 41});
        // A snapshot of names, quantities and confirmations, compared after both attempts to show
        // that neither the new order nor the confirmation wrote anything.
        const QStringList before = {menu()->scalar("SELECT group_concat(名称 || 份数 || 确认) FROM 已点菜单表").toString()};

        ui::ClearShownMessages();
        order(w, "A", "1");
        EXPECT_EQ(ui::ShownMessages().back().text, "5已结帐或已清台,不能点菜!");
        // Confirmation is tried from a newly loaded window, so the refusal cannot depend on the
        // earlier window having already met the closed table.
        Frm菜单登入& again = open();
        ui::ClearShownMessages();
        ui::ScriptAnswers({ui::Answer::Yes});
        again.SmartNetXpButton确认->click();
        EXPECT_EQ(ui::ShownMessages().back().text, "5已结帐或已清台,不能点菜!");
        EXPECT_EQ(QStringList{menu()->scalar("SELECT group_concat(名称 || 份数 || 确认) FROM 已点菜单表").toString()},
                  before);
        EXPECT_DOUBLE_EQ(stockOf(7), 10);
    }

    // Reopened with occupancy 42: the line left with 41 is not the new guests'.
    menu()->exec("DELETE FROM 已点菜单表");
    const qint64 left = addLine("旧", 1, 38);
    cash()->exec("UPDATE 台面表 SET 状态='满', 库编号=42 WHERE 编号=5");
    // The window's occupancy must match the table's new 42, or it would be refused as closed. The
    // old line still has the same 收银表序号, so nothing but its 库编号 of 41 keeps it out of the new
    // guests' list and confirmation.
    SessionId = 42;
    Frm菜单登入& next = open();
    EXPECT_TRUE(orderedShown(next).isEmpty());
    order(next, "A", "1");
    ASSERT_EQ(orderedShown(next), QStringList({"A 1"}));
    ui::ScriptAnswers({ui::Answer::Yes});
    next.SmartNetXpButton确认->click();
    EXPECT_EQ(menu()->scalar("SELECT 确认 FROM 已点菜单表 WHERE 自动编号=?", {left}).toInt(), 0);
    EXPECT_EQ(menu()->scalar("SELECT count(*) FROM 已点菜单表 WHERE 库编号=42 AND 确认=1").toInt(), 1);
}
