// The retail counter on a fresh program folder: the pseudo-table and its occupancy, the
// two ways of entry, changes and deletes, the checkout handed to a stand-in settlement,
// failures after each write, and two counters of one department at once.
#include "Fixture.h"
#include "TableWrites.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入份数.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/Frm零售.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/RetailSale.h"
#include "frontdesk/Settlement.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QLineEdit>
#include <iostream>
#include <tuple>

namespace {

const QString kDept = QStringLiteral("大厅");
const QDateTime kAt(QDate(2024, 5, 10), QTime(21, 0, 0));

struct Dish {
    QString name;
    double price = 10;
    QString category = "酒水";
    QString code, pinyin{}, quick{};
    qint64 stock = 0;
    bool valid = true;
    QString dept = kDept;
    QString unit = "瓶";
};

qint64 addDish(const Dish& d) {
    auto c = menu();
    c->exec("INSERT INTO 菜单表 (名称, 编号, 单位, 单价, 分类代码, 分类, 折扣, 出品, 部门, 快键, 拼音, 有效, 库存索引, 成本, 提成) "
            "VALUES (?, ?, ?, ?, ?, ?, 1, '吧台', ?, ?, ?, ?, ?, 4, 5)",
            {d.name, d.code.isEmpty() ? QVariant() : QVariant(d.code), d.unit, d.price, "C-" + d.category, d.category,
             d.dept, d.quick.isEmpty() ? QVariant() : QVariant(d.quick),
             d.pinyin.isEmpty() ? QVariant() : QVariant(d.pinyin), d.valid ? 1 : 0, d.stock});
    return c->lastInsertId();
}

int count(const std::shared_ptr<db::Connection>& c, const QString& sql, const db::Params& p = {}) {
    return c->scalar(sql, p).toInt();
}
QString retailCol(const QString& column) {
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 台号='零售' AND 部门=?").arg(column), {kDept}).toString();
}
qint64 retailSession() { return retailCol("库编号").toLongLong(); }

// 名称 份数 确认 库编号 of the sale's lines, in stored order.
QStringList saleLines() {
    QStringList out;
    for (const auto& r : menu()->query("SELECT 名称, 份数, 确认, 库编号 FROM 已点菜单表 ORDER BY 自动编号").rows)
        out << QStringLiteral("%1 %2 %3 %4").arg(ValueText(r[0]), ValueText(r[1]), ValueText(r[2]), ValueText(r[3]));
    return out;
}

QStringList rowsOf(const std::shared_ptr<db::Connection>& c, const QString& table) {
    QStringList out;
    for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
        out << table + ":" + cells.join(u'|');
    }
    return out;
}
QStringList snapshot() { return rowsOf(cash(), "台面表") + rowsOf(menu(), "已点菜单表") + rowsOf(lib(), "libtab"); }

// The quantity dialog answers with the text (and a handler and note); "" cancels. Records what it showed.
struct QtySeen {
    QString title, unit, stock;
};
void answerQuantity(const QString& text, QtySeen* seen = nullptr, bool giveBack = false, const QString& handler = {},
                    const QString& remark = {}) {
    ui::OnModal("Frm输入份数", [=](QDialog* d) {
        auto* q = static_cast<Frm输入份数*>(d);
        if (seen) *seen = {q->Label2->text(), q->Label5->text(), q->Label6->isHidden() ? QString() : q->Label6->text()};
        if (text.isEmpty()) return q->SmartNetXpButton取消_Click();
        q->Text1->setText(text);
        if (giveBack) q->Opt退单->click();
        q->DBCombo1->setText(handler);
        q->DBCombo2->setText(remark);
        q->SmartNetXpButton确认_Click();
    });
}

// The one-line box answers with the text ("" presses Esc); records its heading and prompt.
void answerInput(const QString& text, QStringList* seen = nullptr) {
    ui::OnModal("Frm输入", [=](QDialog* d) {
        if (seen) *seen = {d->findChild<QLabel*>("Label2")->text(), d->findChild<QLabel*>("Label1")->text()};
        auto* box = d->findChild<QLineEdit*>("Text1");
        if (text.isEmpty()) return ui::PressKey(box, Qt::Key_Escape);
        box->setText(text);
        ui::PressKey(box, Qt::Key_Return);
    });
}

// What the settlement was handed, and what the stand-in did with it.
struct Handed {
    QString tableNo;
    qint64 tableId = 0, sessionId = 0;
    double due = 0, total = 0, discount = 0, prepaid = 0;
    bool free = true;
    QStringList stored;  // the stored rows while the settlement was open
};

Payment cashPayment(double amount) { return {QStringLiteral("现金"), amount, QStringLiteral("王"), "2024-05-10", kAt}; }

BillToSettle handedBill() {
    return {TableId, SessionId, WorkDept, BillDue, BillTotal, BillDiscount, BillFree, BillPrepaid};
}

class RetailTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = {CurDept, WorkDept, DishInputMode, Decimals, TableId, TableNo, SessionId, ShopName, QtyHandler, QtyRemark};
        CurDept = kDept;
        DishInputMode = 0;
        Decimals = 2;
        ShopName = "小店";
        QtyHandler.clear();
        QtyRemark.clear();
        menu()->exec("DELETE FROM 菜单表");
        menu()->exec("DELETE FROM 已点菜单表");
        car()->exec("DELETE FROM 库存表");
        // The settlement stand-in: it records what it was handed and pays when told.
        RegisterWindow("Frm收银结帐确认", [this] {
            Handed h{TableNo, TableId, SessionId, BillDue, BillTotal, BillDiscount, BillPrepaid, BillFree, {}};
            h.stored = {retailCol("状态"), retailCol("价格"), retailCol("房费值")};
            h.stored += saleLines();
            handed_.push_back(h);
            if (pay_) TakePayment(handedBill(), cashPayment(std::max(BillDue, 0.0)));
        });
    }
    void TearDown() override {
        w_.reset();
        db::SetWriteHook({});
        for (const char* name : {"Frm收银结帐确认", "Frm零售"}) UnregisterWindow(name);
        std::tie(CurDept, WorkDept, DishInputMode, Decimals, TableId, TableNo, SessionId, ShopName, QtyHandler,
                 QtyRemark) = saved_;
        BillFree = false;
        BillPrepaid = 0;
        WindowTest::TearDown();
    }
    Frm零售& open() {
        w_ = std::make_unique<Frm零售>();
        EXPECT_TRUE(w_->Form_Load());
        return *w_;
    }
    Frm零售& openShown() {
        open();
        w_->Layout();
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    static void pick(Frm零售& w, const QString& name) {
        for (int r = 1; r < w.MSFlexGrid2->rows(); ++r)
            if (w.MSFlexGrid2->textMatrix(r, 2) == name) return w.MSFlexGrid2->setRow(r);
        ADD_FAILURE() << "no dish " << name.toStdString();
    }
    static void sell(Frm零售& w, const QString& name, const QString& qty) {
        pick(w, name);
        answerQuantity(qty);
        ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    }
    static QStringList shown(Frm零售& w) {
        QStringList lines;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r)
            lines << w.MSFlexGrid1->textMatrix(r, 2) + " " + w.MSFlexGrid1->textMatrix(r, 3);
        return lines;
    }
    static QStringList dishesShown(Frm零售& w) {
        QStringList names;
        for (int r = 1; r < w.MSFlexGrid2->rows(); ++r) names << w.MSFlexGrid2->textMatrix(r, 2);
        return names;
    }
    static QString total(Frm零售& w) { return w.statusBar()->panelText(2); }
    void checkOut(Frm零售& w, bool pay) {
        pay_ = pay;
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton结帐->click();
    }

    std::unique_ptr<Frm零售> w_;
    std::vector<Handed> handed_;
    bool pay_ = false;
    std::tuple<QString, QString, std::int16_t, std::int16_t, std::int32_t, QString, std::int32_t, QString, QString,
               QString>
        saved_;
};

}  // namespace

// The first opening adds the pseudo-table and an occupancy; "是否确定结帐 ?" and a final
// payment move the lines to tdrink, then a new occupancy starts and takes the next line.
TEST_F(RetailTest, TheFirstOpeningCreatesTheSaleAndAFinalPaymentStartsTheNext) {
    addDish({.name = "啤酒", .price = 12.5, .code = "01"});
    addDish({.name = "可乐", .price = 6, .code = "02", .quick = "K"});
    const int libBefore = count(lib(), "SELECT count(*) FROM libtab");
    Frm零售& w = open();
    EXPECT_EQ(WorkDept, kDept);
    EXPECT_EQ(count(cash(), "SELECT count(*) FROM 台面表"), 1);
    EXPECT_EQ(count(lib(), "SELECT count(*) FROM libtab"), libBefore + 1);
    const qint64 first = retailSession();
    EXPECT_EQ(lib()->scalar("SELECT 台号 || '/' || 部门 FROM libtab WHERE 编号=?", {first}).toString(), "零售/大厅");
    EXPECT_EQ(retailCol("类型"), "");
    EXPECT_EQ(retailCol("状态"), "空");  // the table's default
    EXPECT_EQ(TableNo, "零售");
    EXPECT_EQ(TableId, retailCol("编号").toInt());
    EXPECT_EQ(SessionId, first);
    EXPECT_EQ(w.statusBar()->panelText(4), QString::number(first));
    EXPECT_EQ(w.statusBar()->panelText(1), "已点菜小计");

    sell(w, "啤酒", "2");
    answerInput("1");
    ui::PressKey(w.MSFlexGrid2, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(shown(w), QStringList({"啤酒 2", "可乐 1"}));
    EXPECT_EQ(total(w), "31.00");
    EXPECT_EQ(BillDue, 31);

    // No writes nothing.
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton结帐->click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage& ask = ui::ShownMessages()[0];
    EXPECT_EQ(ask.text, "是否确定结帐 ?");
    EXPECT_EQ(ask.title, "请确认");
    EXPECT_EQ(ask.icon, ui::Icon::Question);
    EXPECT_EQ(ask.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(handed_.empty());
    EXPECT_EQ(retailCol("状态"), "空");
    EXPECT_EQ(count(menu(), "SELECT count(*) FROM 已点菜单表 WHERE 确认=1"), 1);  // the quick-key line only

    BillDiscount = 5;
    BillFree = true;
    BillPrepaid = 7;
    checkOut(w, true);
    ASSERT_EQ(handed_.size(), 1u);
    const Handed& h = handed_[0];
    EXPECT_EQ(h.tableNo, "零售");
    EXPECT_EQ(h.tableId, retailCol("编号").toLongLong());
    EXPECT_EQ(h.sessionId, first);
    EXPECT_EQ(h.due, 31);
    EXPECT_EQ(h.total, 31);
    EXPECT_EQ(h.discount, 0);
    EXPECT_FALSE(h.free);
    EXPECT_EQ(h.prepaid, 0);
    const QString s = QString::number(first);
    EXPECT_EQ(h.stored, QStringList({"结帐", "31", "0", "啤酒 2 1 " + s, "可乐 1 1 " + s}));

    // Settled: the lines are history and the next sale has begun.
    EXPECT_EQ(lib()->scalar("SELECT group_concat(名称 || ' ' || 价格) FROM tdrink WHERE 编号=?", {s}).toString(),
              "啤酒 25.0,可乐 6.0");
    EXPECT_EQ(lib()->scalar("SELECT 结清 FROM libtab WHERE 编号=?", {first}).toInt(), 1);
    EXPECT_TRUE(saleLines().isEmpty());
    EXPECT_TRUE(shown(w).isEmpty());
    EXPECT_EQ(total(w), ".00");
    const qint64 next = retailSession();
    EXPECT_GT(next, first);
    EXPECT_EQ(SessionId, next);
    EXPECT_EQ(w.statusBar()->panelText(4), QString::number(next));
    EXPECT_EQ(retailCol("状态"), "空");

    sell(w, "啤酒", "1");
    EXPECT_EQ(saleLines(), QStringList({"啤酒 1 0 " + QString::number(next)}));
    // Closed without checkout and opened again: the same sale and occupancy.
    w.SmartNetXpButton返回_Click();
    Frm零售& again = open();
    EXPECT_EQ(shown(again), QStringList({"啤酒 1"}));
    EXPECT_EQ(retailSession(), next);
    EXPECT_EQ(count(cash(), "SELECT count(*) FROM 台面表"), 1);
}

// The quantity dialog's line and the quick key's differ in 确认, 输入员 and 成本; the dialog
// refuses a dish that may not be sold, the quick key does not.
TEST_F(RetailTest, TheTwoWaysOfEntryStoreTheirOwnColumns) {
    addDish({.name = "停售", .code = "03", .quick = "T", .valid = false});
    const qint64 wine = addDish({.name = "红酒", .price = 88, .code = "01", .stock = 7});
    AddStockRow({{"编号", 7}, {"名称", "红酒"}, {"仓库", "吧台"}, {"数量", 10}});
    addDish({.name = "外卖", .code = "09", .quick = "W", .dept = "包房"});
    Frm零售& w = open();

    pick(w, "停售");
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    EXPECT_EQ(ui::LastMessage(), "停售 无效");
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());

    QtySeen seen;
    pick(w, "红酒");
    answerQuantity("2", &seen, true, "李", "冰");  // 退单
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    EXPECT_EQ(seen.title, "红酒");
    EXPECT_EQ(seen.unit, "瓶");
    EXPECT_EQ(seen.stock, "<吧台>中余量为:10");
    for (const char* typed : {"", "0"}) sell(w, "红酒", typed);
    sell(w, "红酒", "3x");

    for (const char* typed : {"", "x3", "0"}) {
        answerInput(typed);
        ui::PressKey(w.MSFlexGrid2, Qt::Key_T, Qt::ControlModifier);
    }
    QStringList box;
    answerInput("2.5", &box);
    ui::PressKey(w.MSFlexGrid2, Qt::Key_T, Qt::ControlModifier);  // not for sale, sold all the same
    EXPECT_EQ(box, QStringList({"零售", "停售"}));
    ui::PressKey(w.MSFlexGrid2, Qt::Key_W, Qt::ControlModifier);  // another department's key
    EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
    EXPECT_EQ(shown(w), QStringList({"红酒 -2", "红酒 3", "停售 2.5"}));
    EXPECT_EQ(total(w), "113.00");  // -176 + 264 + 25

    const db::Rows rows = menu()->query(
        "SELECT 确认, 输入员, 成本, 经办人, 备注, 台号, 部门, 收银表序号, 库编号, 打印确认, 折扣, 菜单编号, 分类, 单位, "
        "coalesce(分类代码,'-'), coalesce(出品,'-'), 提成, 统计日期 FROM 已点菜单表 ORDER BY 自动编号");
    ASSERT_EQ(rows.size(), 3u);
    auto line = [&](std::size_t i) {
        QStringList cells;
        for (const QVariant& v : rows.rows[i]) cells << ValueText(v);
        return cells.join('|');
    };
    const QString table = retailCol("编号"), session = retailCol("库编号");
    const QString common = "零售|大厅|" + table + "|" + session + "|1|1|";
    EXPECT_EQ(line(0), "0||4|李|冰|" + common + QString::number(wine) + "|酒水|瓶|-|-|0|" + BusinessDate());
    EXPECT_EQ(line(1), "0||4|||" + common + QString::number(wine) + "|酒水|瓶|-|-|0|" + BusinessDate());
    // The quick key's handler and note are those the last quantity dialog returned.
    EXPECT_TRUE(line(2).startsWith("1|小店|0|||" + common)) << line(2).toStdString();
    EXPECT_DOUBLE_EQ(car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=7").toDouble(), 10);  // no stock taken
}

// A checkout the settlement closes without payment leaves the lines confirmed and still
// editable; the next checkout takes every line again, a line of a lost occupancy too.
TEST_F(RetailTest, ConfirmedLinesStayEditableUntilTheSaleIsSettled) {
    addDish({.name = "茶", .price = 8, .code = "01", .stock = 7, .unit = "壶"});
    addDish({.name = "水", .price = 2, .code = "02"});
    AddStockRow({{"编号", 7}, {"名称", "茶叶"}, {"仓库", "主仓"}, {"数量", 3}});
    Frm零售& w = open();
    sell(w, "茶", "2");
    sell(w, "水", "1");
    sell(w, "水", "4");
    checkOut(w, false);
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].due, 26);
    EXPECT_EQ(count(menu(), "SELECT count(*) FROM 已点菜单表 WHERE 确认=1"), 3);
    EXPECT_EQ(retailCol("状态"), "结帐");
    const qint64 session = retailSession();
    EXPECT_EQ(SessionId, session);  // the occupancy goes on

    // The change shows the line's own unit and its dish's stock; 0 is kept as typed.
    w.MSFlexGrid1->setRow(1);
    QtySeen seen;
    answerQuantity("0", &seen);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(seen.title, "茶");
    EXPECT_EQ(seen.unit, "壶");
    EXPECT_EQ(seen.stock, "<主仓>中余量为:3");
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(total(w), "10.00");
    answerQuantity("");
    w.SmartNetXpButton份数_Click();
    EXPECT_EQ(shown(w), QStringList({"茶 0", "水 1", "水 4"}));

    w.MSFlexGrid1->setRow(3);
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), "是否确定删除已点'水' ? ");
    EXPECT_EQ(ui::ShownMessages().back().title, "请确认");
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(shown(w), QStringList({"茶 0", "水 1"}));
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(total(w), "2.00");

    // A line left behind by an occupancy whose row has gone is listed and settled with the sale.
    menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 台号, 部门, 库编号) VALUES ('旧', 1, 5, '零售', ?, 999)", {kDept});
    sell(w, "茶", "1");
    EXPECT_EQ(total(w), "15.00");
    checkOut(w, true);
    ASSERT_EQ(handed_.size(), 2u);
    EXPECT_EQ(handed_[1].due, 15);
    EXPECT_EQ(handed_[1].sessionId, session);
    EXPECT_EQ(lib()->scalar("SELECT group_concat(名称) FROM tdrink WHERE 编号=?", {QString::number(session)}).toString(),
              "茶,水,旧,茶");
    EXPECT_TRUE(saleLines().isEmpty());

    // An empty sale asks nothing.
    ui::ClearShownMessages();
    w.SmartNetXpButton删除_Click();
    w.SmartNetXpButton份数_Click();
    w.SmartNetXpButton结帐_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(handed_.size(), 2u);
}

// Returns only: 价格 is written as 0 and the settlement gets BillDue −20.
TEST_F(RetailTest, ReturnsOnlyWriteNoPriceAndHandOnTheNegativeTotal) {
    addDish({.name = "杯", .price = 10, .code = "01"});
    Frm零售& w = open();
    pick(w, "杯");
    answerQuantity("2", nullptr, true);
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Return);
    EXPECT_EQ(total(w), "-20.00");
    checkOut(w, false);
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].due, -20);
    EXPECT_EQ(handed_[0].total, -20);
    EXPECT_EQ(handed_[0].stored.mid(0, 2), QStringList({"结帐", "0"}));
}

// A row without occupancy, or naming a libtab row that has gone, gets a new one; a settled
// occupancy whose row is there stays current.
TEST_F(RetailTest, TheOccupancyCheckKeepsOrRenewsTheRowsOccupancy) {
    const RetailTable t = CheckRetailOccupancy(kDept);
    EXPECT_EQ(CheckRetailOccupancy(kDept).sessionId, t.sessionId);  // the second opening keeps it
    struct Case {
        const char* what;
        QString set;  // made of the row or its occupancy
        bool renewed;
    } cases[] = {
        {"no occupancy", "UPDATE 台面表 SET 库编号=0", true},
        {"occupancy row gone", "DELETE FROM libtab WHERE 编号=%1", true},
        {"occupancy settled", "UPDATE libtab SET 结清=1 WHERE 编号=%1", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const qint64 before = retailSession();
        const QString sql = k.set.contains("%1") ? k.set.arg(before) : k.set;
        (sql.contains("libtab") ? lib() : cash())->exec(sql);
        const RetailTable now = CheckRetailOccupancy(kDept);
        EXPECT_EQ(now.sessionId, retailSession());
        EXPECT_EQ(now.tableId, t.tableId);
        EXPECT_EQ(now.sessionId != before, k.renewed);
        EXPECT_EQ(count(lib(), "SELECT count(*) FROM libtab WHERE 编号=?", {now.sessionId}), 1);
    }
    EXPECT_EQ(count(cash(), "SELECT count(*) FROM 台面表 WHERE 台号='零售'"), 1);
    EXPECT_NE(CheckRetailOccupancy("包房").tableId, t.tableId);  // each department its own
}

TEST_F(RetailTest, AFailureAfterAnyWriteLeavesEveryFileAsItWas) {
    ExpectDbErrors();
    const auto check = [] { CheckRetailOccupancy(kDept); };
    ExpectEachWriteUndone("the first occupancy check", 2, check, snapshot);
    EXPECT_EQ(CountedWrites(check), 2);  // the occupancy, the row
    cash()->exec("UPDATE 台面表 SET 库编号=0");
    ExpectEachWriteUndone("a renewing occupancy check", 2, check, snapshot);

    // A checkout that renews the occupancy, stamps a stray line and confirms two.
    auto m = menu();
    for (int session : {0, 555})
        m->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 台号, 部门, 库编号) VALUES ('菜', 1, 9, '零售', ?, ?)",
                {kDept, session});
    const auto checkout = [] { CheckOutSale(kDept); };
    ExpectEachWriteUndone("a checkout", 6, checkout, snapshot);
    EXPECT_EQ(CountedWrites(checkout), 6);  // occupancy, row, stamp, two lines, the row's bill
    EXPECT_EQ(saleLines(), QStringList({"菜 1 1 " + QString::number(retailSession()), "菜 1 1 " + QString::number(retailSession())}));
    EXPECT_EQ(retailCol("价格"), "18");

    // In the window: the failure is told, nothing is written and no settlement opens.
    cash()->exec("UPDATE 台面表 SET 状态='空'");
    m->exec("UPDATE 已点菜单表 SET 确认=0");
    Frm零售& w = open();
    const QStringList before = snapshot();
    db::SetWriteHook([](int n) {
        if (n == 1) throw db::Error("磁盘已满");
    });
    checkOut(w, true);
    db::SetWriteHook({});
    EXPECT_EQ(ui::LastMessage(), "磁盘已满");
    EXPECT_TRUE(handed_.empty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(shown(w).size(), 2);
}

// Letters, categories past Z, searches as literal prefixes, the focus by input mode.
TEST_F(RetailTest, KeysCategoriesSearchesAndFocus) {
    for (int i = 0; i < 30; ++i)
        addDish({.name = QString("D%1").arg(i, 2, 10, QChar('0')), .category = QString("K%1").arg(i, 2, 10, QChar('0')),
                 .code = QString("%1").arg(i, 2, 10, QChar('0')), .pinyin = i == 1 ? "a'b" : QString("p%1").arg(i)});
    DishInputMode = 2;
    Frm零售& w = openShown();
    ASSERT_EQ(w.List1->count(), 30);
    EXPECT_EQ(w.List1->item(0)->text(), "A.K00");
    EXPECT_EQ(w.List1->item(26)->text(), "[.K26");
    EXPECT_EQ(w.List1->item(29)->text(), "^.K29");
    EXPECT_EQ(dishesShown(w), QStringList({"D00"}));
    EXPECT_EQ(w.MSFlexGrid2->colWidthTwips(2), 1800);  // the dish names at the stored width of 零售
    EXPECT_TRUE(w.Opt编码->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    w.Opt交互->click();  // shows only
    EXPECT_TRUE(w.Opt编码->isChecked());
    EXPECT_EQ(DishInputMode, 2);

    w.MSFlexGrid1->setFocus();
    ui::PressKey(w.MSFlexGrid1, Qt::Key_C, Qt::ControlModifier);  // no quick key in the line grid
    EXPECT_EQ(dishesShown(w), QStringList({"D00"}));
    ui::PressKey(w.MSFlexGrid1, Qt::Key_C);
    EXPECT_EQ(dishesShown(w), QStringList({"D02"}));
    EXPECT_EQ(w.List1->currentRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
    EXPECT_FALSE(w.SmartNetXpButton删除->isEnabled());

    w.Text1->setText("'");
    EXPECT_TRUE(dishesShown(w).isEmpty());
    w.Text1->setText("A'");
    EXPECT_EQ(dishesShown(w), QStringList({"D01"}));
    w.Text1->setText("");
    EXPECT_EQ(dishesShown(w).size(), 30);
    ui::PressKey(w.Text1, Qt::Key_Return);  // several: to the grid
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
    w.Text2->setText("1");
    EXPECT_EQ(dishesShown(w), QStringList({"D10", "D11", "D12", "D13", "D14", "D15", "D16", "D17", "D18", "D19"}));
    w.Text2->setText("29");
    QtySeen seen;
    answerQuantity("1", &seen);
    ui::PressKey(w.Text2, Qt::Key_Return);  // one: entered at once
    EXPECT_EQ(seen.title, "D29");
    EXPECT_EQ(shown(w), QStringList({"D29 1"}));
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    EXPECT_EQ(w.Text2->selectedText(), "29");

    // Esc in the dish grid closes, keeping the dragged widths under "零售".
    w.MSFlexGrid2->setColWidthTwips(2, 2345);
    w.MSFlexGrid2->setFocus();
    ui::PressKey(w.MSFlexGrid2, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(db::Connection::open(LocalDbPath())
                  ->scalar("SELECT 会员名称 || '/' || 名称 FROM 收银显示宽度表 WHERE 内容='零售'")
                  .toString(),
              "2345/1800");
}

// The main window's 零售管理 opens the counter by its class name.
TEST_F(RetailTest, TheCounterOpensByClassName) {
    RegisterAreaWindows();
    bool opened = false;
    ui::OnModal("Frm零售", [&](QDialog* d) {
        opened = true;
        EXPECT_EQ(d->windowTitle(), "零售");
        static_cast<Frm零售*>(d)->SmartNetXpButton返回_Click();
    });
    EXPECT_TRUE(OpenWindow("Frm零售", "零售管理"));
    EXPECT_TRUE(opened);
    EXPECT_EQ(retailCol("台号"), "零售");
}

namespace {

// args: go file, data root, counter tag, rounds. Each round: the occupancy check, two lines
// noted with the tag, the checkout and a final payment, as a counter does.
const bool registered = [] {
    RegisterWorker("retail", [](const QStringList& args) {
        DataRoot = args.value(1);
        Decimals = 2;
        WaitForGo(args.value(0));
        try {
            auto m = db::Connection::open(MenuDbPath());
            db::Recordset dish = db::Recordset::query(m, "SELECT * FROM 菜单表 ORDER BY 自动编号 LIMIT 1");
            dish.moveFirst();
            const int rounds = args.value(3).toInt();
            for (int round = 0; round < rounds; ++round) {
                const RetailTable t = CheckRetailOccupancy(kDept);
                for (int i = 0; i < 2; ++i) {
                    const QString tag = QString("%1-%2-%3").arg(args.value(2)).arg(round).arg(i);
                    AddSaleLine(dish, {t.tableId, t.tableNo, t.sessionId, kDept}, 1, SaleEntry::QuantityDialog, {}, tag,
                                {{}, "2024-05-10", kAt});
                }
                const RetailCheckout sale = CheckOutSale(kDept);
                if (sale.checkedOut)
                    TakePayment({sale.table.tableId, sale.table.sessionId, kDept, sale.total, sale.total, 0, false, 0},
                                cashPayment(sale.total));
            }
        } catch (const std::exception& e) {
            std::cerr << db::ErrorText(e).toStdString() << '\n';
            return 1;
        }
        return 0;
    });
    return true;
}();

}  // namespace

// Two counters of one department open at once (one pseudo-table, one occupancy), then
// sell and settle side by side: every line is settled exactly once.
TEST_F(RetailTest, TwoCountersOfOneDepartmentSettleEachLineOnce) {
    ASSERT_TRUE(registered);
    addDish({.name = "酒", .price = 10, .code = "01"});
    constexpr int kRounds = 25;
    const QString go = home() + "/go";
    RunWorkersTogether(go, {{"retail", go, home(), "A", QString::number(kRounds)},
                            {"retail", go, home(), "B", QString::number(kRounds)}});
    // What a counter's last checkout left, settled as a counter would.
    for (int i = 0; i < 3; ++i) {
        const RetailCheckout sale = CheckOutSale(kDept);
        if (!sale.checkedOut) break;
        TakePayment({sale.table.tableId, sale.table.sessionId, kDept, sale.total, sale.total, 0, false, 0},
                    cashPayment(sale.total));
    }
    CheckRetailOccupancy(kDept);
    EXPECT_EQ(count(cash(), "SELECT count(*) FROM 台面表 WHERE 台号='零售'"), 1);
    EXPECT_EQ(count(menu(), "SELECT count(*) FROM 已点菜单表"), 0);
    EXPECT_EQ(count(lib(), "SELECT count(*) FROM tdrink"), 2 * 2 * kRounds);
    EXPECT_EQ(count(lib(), "SELECT count(DISTINCT 备注) FROM tdrink"), 2 * 2 * kRounds);
    // Each line under a settled occupancy; the one open occupancy is the counter's current.
    EXPECT_EQ(count(lib(), "SELECT count(*) FROM tdrink t JOIN libtab l ON l.编号=t.库编号 WHERE l.结清=1"),
              2 * 2 * kRounds);
    EXPECT_EQ(lib()->scalar("SELECT group_concat(编号) FROM libtab WHERE NOT coalesce(结清,0)").toLongLong(),
              retailSession());
}
