// The table details dialog and its table chooser, headless on a fresh program folder:
// what each lists and shows, typed table numbers, the details stored by 确认 (only what
// changed, refused when stale), the member card lookup, and the banquet buttons.
#include "BoardFixture.h"
#include "TestRows.h"

#include "frontdesk/Frm收银台面编辑.h"
#include "frontdesk/Frm选择台号.h"
#include "platform/db/WriteHook.h"

namespace {

using Dialog = Frm收银台面编辑;
using Chooser = Frm选择台号;
using namespace board_test;

QStringList gridNumbers(const Chooser& w) {
    QStringList out;
    for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, 1);
    return out;
}

void typeNumber(Chooser& w, const QString& no) {
    w.Text1->setText(no);
    ui::PressKey(w.Text1, Qt::Key_Return);
}

// Member cards with the refusal the front desk gives them (empty: usable); one without a state is
// a number no card has.
struct CardCase {
    const char *no, *state, *lastDay, *message;
};
const CardCase kCards[] = {
    {"D1", "有效", "2000-01-01", "会员卡<D1>已过有效日期2000-01-01,不能使用!"},
    {"D2", "挂失", "3010-01-01", "会员卡<D2>已挂失,不能使用!"},
    {"D3", "注销", "3010-01-01", "会员卡<D3>已注销,不能使用!"},
    {"D4", "有效", "3010-01-01", ""},
    {"M9", nullptr, nullptr, "非法卡号!请重新输入"},
};
void addCards() {
    for (const CardCase& k : kCards)
        if (k.state)
            card()->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 有效日期, 折扣) VALUES (?, ?, '张三', ?, 85)",
                         {k.no, k.state, k.lastDay});
}

class TableDialogTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        WorkDept = QStringLiteral("大厅");
        saved_ = {OperatorName, Decimals};
        OperatorName = QStringLiteral("王");
        lib()->exec("DELETE FROM libtab");
        grantDiscount(true);  // the free bill, the discount, the minimum and the hourly price are its
    }
    void TearDown() override {
        Dialog::Instance().hide();
        db::SetWriteHook({});
        std::tie(OperatorName, Decimals) = saved_;
        BoardTest::TearDown();
    }
    // An open table holding `session`, with its occupancy row.
    qint64 open(const QString& no, qint64 session) {
        const qint64 id = addTable(no, "满");
        set(id, "库编号", session);
        lib()->exec("INSERT OR IGNORE INTO libtab (编号, 台号, 部门) VALUES (?, ?, '大厅')", {session, no});
        return id;
    }
    void grantDiscount(bool granted) {
        db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 折扣操作 = ?", {granted ? 1 : 0});
    }
    QString col(qint64 id, const QString& column) {
        return ValueText(cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(column), {id}));
    }
    Dialog& loadDialog(qint64 id) {
        TableId = std::int32_t(id);
        TableNo = col(id, "台号");
        SessionId = col(id, "库编号").toInt();
        Dialog& d = Dialog::Instance();
        EXPECT_TRUE(d.Form_Load());
        return d;
    }
    std::tuple<QString, std::int16_t> saved_;
};

}  // namespace

// Free tables of the department by number, never the retail row; a typed number is a
// value ("a3" is A3), one not listed is refused, one chosen twice is told.
TEST_F(TableDialogTest, TheChooserTakesTypedNumbersAsValuesAmongTheListedTables) {
    addTable("A3");
    addTable("A1");
    addTable("B2", "满");
    addTable(kRetailTableNo);
    addTable("C1", "空", "一楼", "包房");
    TableChooseMode = 1;
    Chooser w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(gridNumbers(w), (QStringList{"A1", "A3"}));
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(0), 0);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(1), 1500);
    EXPECT_FALSE(w.SmartNetXpButton确认->isEnabled());

    typeNumber(w, "a3");
    EXPECT_EQ(w.Text2->toPlainText(), "A3");
    EXPECT_TRUE(w.SmartNetXpButton确认->isEnabled());
    EXPECT_TRUE(w.Text1->text().isEmpty());
    for (const char* refused : {"X9", "零售", "B2", "C1"}) {
        typeNumber(w, refused);
        EXPECT_EQ(ui::LastMessage(), QStringLiteral("<%1>没有该台号!").arg(refused));
        EXPECT_TRUE(w.Text1->text().isEmpty());
    }
    typeNumber(w, "A3");
    EXPECT_EQ(ui::LastMessage(), "<A3>已选择!");
    // A row picked with Enter is added once.
    w.MSFlexGrid1->setRow(1);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(ui::LastMessage(), "<A1>已选择!");
    EXPECT_EQ(w.Text2->toPlainText(), "A3,A1");

    // Enter in the empty input goes to the grid, Esc there comes back; Esc never closes the chooser.
    ASSERT_TRUE(ui::ShowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
    EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项");
    ui::PressKey(w.Text1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
    EXPECT_EQ(w.statusBar()->panelText(1), "回车:确认     ESC:返回编辑 ");
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
    ui::PressKey(w.Text1, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ui::ShownMessages().back().title, "添加确认");
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确认当前选择?");
    EXPECT_EQ(ChosenTables, "A3,A1");
    EXPECT_TRUE(DataChanged);

    // No to the question, or 取消, hands nothing back.
    for (bool cancel : {false, true}) {
        Chooser again;
        ASSERT_TRUE(again.Form_Load());
        typeNumber(again, "A1");
        ui::ScriptAnswers({ui::Answer::No});
        cancel ? again.SmartNetXpButton取消_Click() : again.SmartNetXpButton确认_Click();
        EXPECT_EQ(ChosenTables, "");
        EXPECT_FALSE(DataChanged);
    }
}

// Mode 2 lists only open tables of their own; with nothing to list every number is refused.
TEST_F(TableDialogTest, TheChooserOffersOnlyOpenTablesOutsideBanquetsForMerging) {
    const qint64 own = open("8", 41);
    open("5", 50);
    const qint64 sub = open("6", 60), main = open("7", 60);
    set(sub, "主台面编号", main);
    set(main, "宴席台面表", "6");
    addTable("9");
    addTable("10", "结帐");
    open(kRetailTableNo, 70);
    TableId = std::int32_t(own);
    TableChooseMode = 2;
    Chooser w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(gridNumbers(w), QStringList{"5"});

    TableChooseMode = 1;
    Chooser none;
    ASSERT_TRUE(none.Form_Load());
    EXPECT_EQ(gridNumbers(none), (QStringList{"9"}));
    cash()->exec("UPDATE 台面表 SET 状态='满' WHERE 台号='9'");
    Chooser empty;
    ASSERT_TRUE(empty.Form_Load());
    EXPECT_TRUE(gridNumbers(empty).isEmpty());
    typeNumber(empty, "9");
    EXPECT_EQ(ui::LastMessage(), "<9>没有该台号!");
    ui::PressKey(empty.MSFlexGrid1, Qt::Key_Return);
    EXPECT_FALSE(empty.SmartNetXpButton确认->isEnabled());
}

// A sub-table's dialog names its main table and offers only 拆并; any other offers 增台 and 并台.
TEST_F(TableDialogTest, ASubTableOpensWithItsMainTableNamed) {
    const qint64 main = open("8", 41);
    const qint64 sub = open("A2", 41);
    set(sub, "主台面", "8");
    set(sub, "主台面编号", main);
    set(main, "宴席台面表", "A2");
    const struct Case {
        qint64 id;
        const char* caption;
        bool joins, split;
    } cases[] = {{main, "台面合并表", true, false}, {sub, "当前是副台,其主台面号是<8>", false, true}};
    for (const Case& k : cases) {
        Dialog& d = loadDialog(k.id);
        EXPECT_EQ(d.windowTitle(), "收银台面编辑");
        EXPECT_EQ(d.Frame3->title(), k.caption);
        EXPECT_EQ(d.SmartNetXpButton增台->isEnabled(), k.joins);
        EXPECT_EQ(d.SmartNetXpButton并台->isEnabled(), k.joins);
        EXPECT_EQ(d.SmartNetXpButton拆并->isEnabled(), k.split);
        EXPECT_EQ(d.Text4->isReadOnly(), k.split);
        EXPECT_FALSE(DataChanged);
    }
    EXPECT_EQ(loadDialog(main).Text8->toPlainText(), "A2");

    // A table that is gone: empty fields, nothing to save or join.
    Dialog& gone = loadDialog(999);
    EXPECT_EQ(gone.Text1->text() + gone.Text8->toPlainText(), "");
    for (QWidget* b : {gone.SmartNetXpButton确认, gone.SmartNetXpButton增台, gone.SmartNetXpButton并台,
                       gone.SmartNetXpButton拆并})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    ui::PressKey(gone.Text14, Qt::Key_Return);
    EXPECT_FALSE(DataChanged);
}

// 确认 stores what the cashier changed, as numbers where the column holds one, and leaves
// what another workstation changed meanwhile in the other columns.
TEST_F(TableDialogTest, ConfirmStoresOnlyTheChangedDetails) {
    auto car = db::Connection::open(CarDbPath());
    car->exec("INSERT INTO 员工档案 (姓名) VALUES ('李')");
    const qint64 id = open("8", 41);
    cash()->exec("UPDATE 台面表 SET 台卡号='K1', 人数=4, 客户='陈', 收银员='王', 业务员='李', 备注='生日', "
                 "最底消费=150.456, 房间单价=30, 预付金额=100, 开房日期='2024-05-10', 开房时间='18:00:00', "
                 "宴席台面表='A1' WHERE 编号=?",
                 {id});
    const struct Case {
        const char *guests, *minimum;
        QString storedGuests, storedMinimum;
    } cases[] = {{"6人", "", "6", "0"}, {"", "150元", "0", "150"}, {"2.5", "80.125", "2", "80.12"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.guests);
        Dialog& d = loadDialog(id);
        EXPECT_EQ(d.Text13->text(), "150");  // Decimals 0
        EXPECT_EQ(d.Text9->text() + " " + d.Text10->text(), "2024-05-10 18:00:00");
        EXPECT_TRUE(d.DBCombo1->findText("李") >= 0);
        // Meanwhile elsewhere: a note, the banquet list and the deposit change.
        cash()->exec("UPDATE 台面表 SET 备注='改过', 宴席台面表='A1,A2', 预付金额=200 WHERE 编号=?", {id});
        d.Text2->setText("K2");
        d.Text3->setText(k.guests);
        d.Text13->setText(k.minimum);
        d.DBCombo1->setText("新人");
        d.Chk免单->setChecked(true);
        ui::PressKey(d.Text14, Qt::Key_Return);  // saves as 确认 does
        EXPECT_TRUE(DataChanged);
        EXPECT_EQ(col(id, "台卡号"), "K2");
        EXPECT_EQ(col(id, "人数"), k.storedGuests);
        EXPECT_EQ(col(id, "最底消费"), k.storedMinimum);
        EXPECT_EQ(col(id, "业务员"), "新人");
        EXPECT_EQ(col(id, "免单"), "1");
        EXPECT_EQ(col(id, "备注"), "改过");
        EXPECT_EQ(col(id, "宴席台面表"), "A1,A2");
        EXPECT_EQ(col(id, "预付金额"), "200");
        EXPECT_EQ(col(id, "房间单价"), "30");
        EXPECT_EQ(col(id, "收银员") + col(id, "客户") + col(id, "开房时间"), "王陈18:00:00");
        cash()->exec("UPDATE 台面表 SET 最底消费=150.456, 免单=0, 业务员='李' WHERE 编号=?", {id});
    }
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// The minimum charge and the hourly price are amounts, the discount and the guests numbers: a box
// the entry rule refuses is told and focused, and nothing of the dialog is stored.
TEST_F(TableDialogTest, ARefusedAmountOrDiscountStoresNothing) {
    const qint64 id = open("8", 41);
    cash()->exec("UPDATE 台面表 SET 台卡号='K1', 最底消费=150, 房间单价=30, 折扣=90 WHERE 编号=?", {id});
    const struct Case {
        QLineEdit* Dialog::*box;
        const char *typed, *message;
    } cases[] = {
        {&Dialog::Text13, "1,000", "最底消费必须是数字,请重新输入!"},
        {&Dialog::Text13, "abc", "最底消费必须是数字,请重新输入!"},
        {&Dialog::Text13, "100000000", "最底消费不能超过99999999.99,请重新输入!"},
        {&Dialog::Text14, "99999999.995", "计时单价不能超过99999999.99,请重新输入!"},
        {&Dialog::Text14, "3,5", "计时单价必须是数字,请重新输入!"},
        {&Dialog::Text11, "9O", "折扣必须是数字,请重新输入!"},
        {&Dialog::Text3, "1e999", "人数必须是数字,请重新输入!"},  // too large to be a number
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        Dialog& d = loadDialog(id);
        ASSERT_TRUE(ui::ShowActive(&d));
        d.Text2->setText("K2");
        (d.*k.box)->setText(k.typed);
        ui::ClearShownMessages();
        d.SmartNetXpButton确认_Click();
        EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(k.message));
        EXPECT_EQ(QApplication::focusWidget(), d.*k.box);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(DataChanged);
        EXPECT_EQ(col(id, "台卡号") + " " + col(id, "最底消费") + " " + col(id, "房间单价") + " " + col(id, "折扣"),
                  "K1 150 30 90");
        d.SmartNetXpButton取消_Click();
    }
    // The largest amount is taken whole.
    Dialog& d = loadDialog(id);
    d.Text14->setText("99999999.99");
    d.SmartNetXpButton确认_Click();
    EXPECT_EQ(col(id, "房间单价"), "99999999.99");
}

// A detail another workstation changed meanwhile, or a table that holds another occupancy
// now, is not written over: the error is shown, nothing is stored and the dialog stays.
TEST_F(TableDialogTest, AStaleStoreIsRefusedWhole) {
    ExpectDbErrors();
    const qint64 id = open("8", 41);
    const struct Case {
        const char* elsewhere;
    } cases[] = {{"台卡号='K7'"}, {"库编号=42"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.elsewhere);
        cash()->exec("UPDATE 台面表 SET 台卡号='K1', 人数=4, 库编号=41 WHERE 编号=?", {id});
        Dialog& d = loadDialog(id);
        cash()->exec(QStringLiteral("UPDATE 台面表 SET %1 WHERE 编号=?").arg(k.elsewhere), {id});
        const QString card = col(id, "台卡号");
        d.Text2->setText("K2");
        d.Text3->setText("9");
        ui::ClearShownMessages();
        d.SmartNetXpButton确认_Click();
        EXPECT_EQ(ui::LastMessage(), "数据已被其他工作站修改,请重新读取后再试!");
        EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Warning);
        EXPECT_EQ(col(id, "台卡号"), card);
        EXPECT_EQ(col(id, "人数"), "4");
        EXPECT_FALSE(DataChanged);
    }
}

// The member card: an unknown number is told and clears the customer and discount; a known
// one brings its member's name and discount; an empty one looks nothing up.
TEST_F(TableDialogTest, AMemberCardBringsItsNameAndDiscount) {
    db::Connection::open(CardDbPath())
        ->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 有效日期, 折扣) VALUES ('M7', '有效', '张三', '3010-01-01', 85)");
    const qint64 id = open("8", 41);
    set(id, "客户", "陈");
    set(id, "折扣", 90);
    Dialog& d = loadDialog(id);
    ASSERT_TRUE(ui::ShowActive(&d));
    EXPECT_EQ(QApplication::focusWidget(), d.Text2);

    d.Text4->setText("");
    ui::PressKey(d.Text4, Qt::Key_Return);
    EXPECT_EQ(d.Text5->text() + d.Text11->text(), "陈90");
    EXPECT_EQ(QApplication::focusWidget(), d.Text5);
    EXPECT_TRUE(ui::ShownMessages().empty());

    d.Text4->setText("M9");
    ui::PressKey(d.Text4, Qt::Key_Down);
    EXPECT_EQ(ui::LastMessage(), "非法卡号!请重新输入");
    EXPECT_EQ(ui::ShownMessages().back().title, "提示");
    EXPECT_EQ(d.Text5->text(), "");
    EXPECT_EQ(d.Text11->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), d.Text4);

    d.Text4->setText("m7");
    ui::PressKey(d.Text4, Qt::Key_Return);
    EXPECT_EQ(d.Text5->text() + " " + d.Text11->text(), "张三 85");
    EXPECT_EQ(QApplication::focusWidget(), d.Text5);
    d.SmartNetXpButton确认_Click();
    EXPECT_EQ(col(id, "会员卡号") + " " + col(id, "客户") + " " + col(id, "折扣"), "m7 张三 85");
}

// A card past its date, lost or cancelled gives no discount: the lookup tells it, naming the card
// and why, clears the customer and the discount and keeps the focus in the card field; 确认 then
// refuses it again and stores nothing.
TEST_F(TableDialogTest, ACardLostCancelledOrPastItsDateBringsNoDiscount) {
    addCards();
    const qint64 id = open("8", 41);
    for (const CardCase& k : kCards) {
        if (!k.state) continue;
        SCOPED_TRACE(k.no);
        cash()->exec("UPDATE 台面表 SET 客户='陈', 折扣=90, 会员卡号=NULL WHERE 编号=?", {id});
        Dialog& d = loadDialog(id);
        ASSERT_TRUE(ui::ShowActive(&d));
        d.Text4->setText(k.no);
        ui::ClearShownMessages();
        ui::PressKey(d.Text4, Qt::Key_Return);
        if (*k.message) {
            EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(k.message));
            EXPECT_EQ(ui::ShownMessages().back().title, "提示");
            EXPECT_EQ(d.Text5->text() + "|" + d.Text11->text(), "|0");
            EXPECT_EQ(QApplication::focusWidget(), d.Text4);
        } else {
            EXPECT_TRUE(ui::ShownMessages().empty());
            EXPECT_EQ(d.Text5->text() + "|" + d.Text11->text(), "张三|85");
            EXPECT_EQ(QApplication::focusWidget(), d.Text5);
        }
        d.SmartNetXpButton确认_Click();
        EXPECT_EQ(col(id, "会员卡号") + " " + col(id, "折扣"), *k.message ? " 90" : QString(k.no) + " 85");
        if (*k.message) d.SmartNetXpButton取消_Click();
    }
}

// A card lost, cancelled, past its last day or unknown is refused where the cashier types it: in the
// table dialog that follows an opening and in a later edit, looked up with Enter first or saved with
// 确认 straight away. 确认 tells why, the dialog stays on the card field and stores nothing: the
// table carries neither the card nor a discount, and the opening's rows stay as it wrote them.
TEST_F(TableDialogTest, ACardItMayNotUseIsRefusedWhereItIsTyped) {
    addCards();
    std::vector<CardCase> cases;
    for (const CardCase& k : kCards)
        if (*k.message) cases.push_back(k);
    car()->exec("UPDATE 员工档案 SET 开机操作 = 1");
    RegisterWindow("Frm收银台面编辑", [] { Dialog::Run(); });
    const auto rows = [] {
        return StoredRows(*cash(), "台面表") + StoredRows(*lib(), "libtab") + StoredRows(*menu(), "已点菜单表") +
               StoredRows(*card(), "会员表") + StoredRows(*card(), "消费表");
    };
    // Types the card, looks it up or not, presses 确认 (refused, nothing stored), then 取消.
    const auto refuse = [&](Dialog& d, const CardCase& k, bool lookedUp) {
        const QStringList before = rows();
        d.Text4->setText(k.no);
        if (lookedUp) {
            ui::PressKey(d.Text4, Qt::Key_Return);
            EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(k.message));
        }
        ui::ClearShownMessages();
        d.SmartNetXpButton确认_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages().back().text, QString::fromUtf8(k.message));
        EXPECT_EQ(ui::ShownMessages().back().title, "提示");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.Text4);
        EXPECT_EQ(rows(), before);
        d.SmartNetXpButton取消_Click();
        EXPECT_FALSE(DataChanged);
        EXPECT_EQ(rows(), before);
    };
    int n = 0;
    for (std::size_t i = 0; i < 2 * std::size(cases); ++i) addTable(QString::number(++n));  // each case, looked up or not
    Board& w = load();
    n = 0;
    for (const CardCase& k : cases) {
        for (bool lookedUp : {false, true}) {
            const QString no = QString::number(++n);
            SCOPED_TRACE(QStringLiteral("%1 %2 at table %3").arg(k.no, lookedUp ? "looked up" : "saved", no).toStdString());
            const qint64 id = cash()->scalar("SELECT 编号 FROM 台面表 WHERE 台号=?", {no}).toLongLong();
            // At the opening: the table is open, its card and discount empty.
            select(w, no);
            bool shown = false;
            ui::OnModal("Frm收银台面编辑", [&](QDialog* dlg) {
                shown = true;
                refuse(*static_cast<Dialog*>(dlg), k, lookedUp);
            });
            ui::ScriptAnswers({ui::Answer::Yes});
            w.SmartNetXpButton开机_Click();
            EXPECT_TRUE(shown);
            EXPECT_TRUE(ui::UnhandledModals().isEmpty());
            ui::ClearModalDrivers();
            const QString session = col(id, "库编号");
            EXPECT_EQ(col(id, "状态") + "|" + col(id, "会员卡号") + "|" + col(id, "折扣") + "|" + col(id, "客户"), "满||0|");
            EXPECT_EQ(lib()->scalar("SELECT count(*) FROM libtab WHERE 编号=? AND 会员卡号 IS NULL", {session}).toInt(), 1);
            // A later edit of the open table.
            Dialog& d = loadDialog(id);
            ASSERT_TRUE(ui::ShowActive(&d));
            refuse(d, k, lookedUp);
            EXPECT_EQ(col(id, "会员卡号") + "|" + col(id, "折扣"), "|0");
        }
    }
    EXPECT_TRUE(StoredRows(*card(), "消费表").isEmpty());

    // A usable card saved with 确认 straight away is stored as typed.
    const qint64 id = cash()->scalar("SELECT 编号 FROM 台面表 WHERE 台号='1'").toLongLong();
    Dialog& d = loadDialog(id);
    ASSERT_TRUE(ui::ShowActive(&d));
    d.Text4->setText("D4");
    ui::ClearShownMessages();
    d.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(col(id, "会员卡号"), "D4");
}

// The free bill, the discount a member card brings, the minimum charge and the hourly price
// change what the bill comes to: without the right 折扣操作 确认 is refused, told, the field
// focused and nothing of the dialog stored; with the right each is stored. The other details
// need no right.
TEST_F(TableDialogTest, FreeBillDiscountMinimumAndHourlyPriceNeedTheDiscountRight) {
    db::Connection::open(CardDbPath())
        ->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 有效日期, 折扣) VALUES ('M7', '有效', '张三', '3010-01-01', 85)");
    const qint64 id = open("8", 41);
    const QString stored0 = "K1 150 30 0 0";
    const auto row = [&] {
        return col(id, "台卡号") + " " + col(id, "最底消费") + " " + col(id, "房间单价") + " " + col(id, "折扣") + " " +
               col(id, "免单");
    };
    const struct Case {
        const char* what;
        std::function<QWidget*(Dialog&)> change;  // the field that is focused on a refusal
        QString granted;                          // the row after 确认 with the right
    } cases[] = {
        {"免单", [](Dialog& d) -> QWidget* { d.Chk免单->setChecked(true); return d.Chk免单; }, "K2 150 30 0 1"},
        {"折扣",
         [](Dialog& d) -> QWidget* {
             d.Text4->setText("M7");
             ui::PressKey(d.Text4, Qt::Key_Return);  // the card's discount comes with it
             return d.Text4;
         },
         "K2 150 30 85 0"},
        {"最底消费", [](Dialog& d) -> QWidget* { d.Text13->setText("80"); return d.Text13; }, "K2 80 30 0 0"},
        {"房间单价", [](Dialog& d) -> QWidget* { d.Text14->setText("0"); return d.Text14; }, "K2 150 0 0 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (bool right : {false, true}) {
            SCOPED_TRACE(right ? "granted" : "refused");
            cash()->exec("UPDATE 台面表 SET 台卡号='K1', 最底消费=150, 房间单价=30, 折扣=0, 免单=0, 会员卡号=NULL, "
                         "客户=NULL WHERE 编号=?",
                         {id});
            grantDiscount(right);
            Dialog& d = loadDialog(id);
            ASSERT_TRUE(ui::ShowActive(&d));
            d.Text2->setText("K2");
            QWidget* field = k.change(d);
            ui::ClearShownMessages();
            d.SmartNetXpButton确认_Click();
            if (right) {
                EXPECT_TRUE(ui::ShownMessages().empty());
                EXPECT_TRUE(DataChanged);
                EXPECT_FALSE(d.isVisible());
                EXPECT_EQ(row(), k.granted);
                continue;
            }
            ASSERT_EQ(ui::ShownMessages().size(), 1u);
            EXPECT_EQ(ui::ShownMessages()[0].text, "您没有<折扣操作>的权限");
            EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
            EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Information);
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(DataChanged);
            EXPECT_EQ(row(), stored0);
            EXPECT_EQ(col(id, "会员卡号"), "");
            d.SmartNetXpButton取消_Click();
        }
    }
    // Without the right the other details are stored as before.
    grantDiscount(false);
    Dialog& d = loadDialog(id);
    d.Text2->setText("K9");
    d.Text5->setText("陈");
    d.SmartNetXpButton确认_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(col(id, "台卡号") + col(id, "客户"), "K9陈");
}

// 取消 and Esc in the table card field close without storing; Esc elsewhere puts the field's text back.
TEST_F(TableDialogTest, CancelStoresNothingAndEscapeRestoresAField) {
    const qint64 id = open("8", 41);
    set(id, "备注", "生日");
    Dialog& d = loadDialog(id);
    ASSERT_TRUE(ui::ShowActive(&d));
    ui::Window::focusField(d.Text6);
    d.Text6->setText("改");
    ui::PressKey(d.Text6, Qt::Key_Escape);
    EXPECT_EQ(d.Text6->text(), "生日");
    EXPECT_TRUE(d.isVisible());
    d.Text2->setText("K9");
    ui::PressKey(d.Text2, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(col(id, "台卡号"), "");

    loadDialog(id).Text2->setText("K9");
    Dialog::Instance().SmartNetXpButton取消_Click();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(col(id, "台卡号"), "");
}

// 增台 through the chooser: a table another workstation opened while the chooser was on
// screen keeps its own guests; the list shows what was joined; 取消 afterwards reports no change.
TEST_F(TableDialogTest, AddingTablesSkipsOneOpenedWhileTheChooserWasShown) {
    const qint64 main = open("8", 41);
    const qint64 a1 = addTable("A1"), a2 = addTable("A2");
    Dialog& d = loadDialog(main);
    ui::OnModal("Frm选择台号", [&](QDialog* dlg) {
        auto* w = static_cast<Chooser*>(dlg);
        EXPECT_EQ(gridNumbers(*w), (QStringList{"A1", "A2"}));
        typeNumber(*w, "a1");
        typeNumber(*w, "a2");
        cash()->exec("UPDATE 台面表 SET 状态='满', 库编号=50 WHERE 编号=?", {a2});
        ui::ScriptAnswers({ui::Answer::Yes});
        w->SmartNetXpButton确认_Click();
    });
    d.SmartNetXpButton增台_Click();
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_EQ(TableChooseMode, 1);
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(d.Text8->toPlainText(), "A1");
    EXPECT_EQ(col(main, "宴席台面表"), "A1");
    EXPECT_EQ(col(a1, "状态") + col(a1, "收银员") + col(a1, "库编号") + col(a1, "主台面") + col(a1, "主台面编号"),
              QStringLiteral("满王418%1").arg(main));
    EXPECT_EQ(col(a2, "库编号") + col(a2, "主台面编号"), "500");

    // The chooser cancelled: nothing changes; leaving with 取消 reports no change, the join stays.
    ui::OnModal("Frm选择台号", [](QDialog* dlg) { static_cast<Chooser*>(dlg)->SmartNetXpButton取消_Click(); });
    d.SmartNetXpButton增台_Click();
    EXPECT_TRUE(DataChanged);
    d.SmartNetXpButton取消_Click();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(col(main, "宴席台面表"), "A1");
}

// 并台 through the chooser: the dialog shows the extended list and the deposit taken over.
TEST_F(TableDialogTest, MergingATableShowsTheListAndTheDepositTakenOver) {
    const qint64 main = open("8", 41);
    set(main, "预付金额", 100);
    const qint64 five = open("5", 50);
    set(five, "预付金额", 200);
    Dialog& d = loadDialog(main);
    EXPECT_EQ(d.Text12->text(), "100");
    ui::OnModal("Frm选择台号", [&](QDialog* dlg) {
        auto* w = static_cast<Chooser*>(dlg);
        w->MSFlexGrid1->setRow(1);
        w->MSFlexGrid1_Pick();
        ui::ScriptAnswers({ui::Answer::Yes});
        w->SmartNetXpButton确认_Click();
    });
    d.SmartNetXpButton并台_Click();
    EXPECT_EQ(TableChooseMode, 2);
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(d.Text8->toPlainText(), "5");
    EXPECT_EQ(d.Text12->text(), "300");
    EXPECT_EQ(col(five, "库编号") + "/" + col(five, "主台面编号"), QStringLiteral("41/%1").arg(main));
    EXPECT_EQ(lib()->scalar("SELECT count(*) FROM libtab WHERE 编号=50").toInt(), 0);
}

// 拆并 asks first; taken out, the table has its own occupancy and 确认 saves into its row.
TEST_F(TableDialogTest, TakingASubTableOutAsksAndThenSavesIntoThatTable) {
    ExpectDbErrors();
    const qint64 main = open("8", 41);
    set(main, "宴席台面表", "A1,A2,A3");
    qint64 a2 = 0;
    for (const char* no : {"A1", "A2", "A3"}) {
        const qint64 id = open(no, 41);
        set(id, "主台面", "8");
        set(id, "主台面编号", main);
        if (QString(no) == "A2") a2 = id;
    }
    Dialog& d = loadDialog(a2);
    ui::ScriptAnswers({ui::Answer::No});
    d.SmartNetXpButton拆并_Click();
    const ui::ShownMessage asked = ui::ShownMessages().back();
    EXPECT_EQ(asked.text, "是否确认当前台面A2取消合并?");
    EXPECT_EQ(asked.title, "拆并确认");
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(col(main, "宴席台面表"), "A1,A2,A3");

    // A store failing midway is told and leaves the banquet as it was.
    db::SetWriteHook([](int n) {
        if (n == 2) throw std::runtime_error("disk gone");
    });
    ui::ScriptAnswers({ui::Answer::Yes});
    d.SmartNetXpButton拆并_Click();
    db::SetWriteHook({});
    EXPECT_EQ(ui::LastMessage(), "disk gone");
    EXPECT_EQ(lib()->scalar("SELECT count(*) FROM libtab").toInt(), 1);
    EXPECT_EQ(col(a2, "库编号") + "/" + col(main, "宴席台面表"), "41/A1,A2,A3");
    EXPECT_TRUE(d.SmartNetXpButton拆并->isEnabled());

    ui::ScriptAnswers({ui::Answer::Yes});
    d.SmartNetXpButton拆并_Click();
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(col(main, "宴席台面表"), "A1,A3");
    const qint64 own = lib()->scalar("SELECT max(编号) FROM libtab").toLongLong();
    EXPECT_NE(own, 41);
    EXPECT_EQ(lib()->scalar("SELECT 台号 || 部门 FROM libtab WHERE 编号=?", {own}).toString(), "A2大厅");
    EXPECT_EQ(SessionId, own);
    EXPECT_EQ(col(a2, "库编号"), QString::number(own));
    EXPECT_EQ(col(a2, "主台面编号"), "0");
    EXPECT_EQ(d.Frame3->title(), "台面合并表");
    EXPECT_FALSE(d.SmartNetXpButton拆并->isEnabled());
    EXPECT_FALSE(d.SmartNetXpButton增台->isEnabled());
    EXPECT_TRUE(d.Text4->isReadOnly());

    d.Text2->setText("K9");
    d.SmartNetXpButton确认_Click();
    EXPECT_EQ(col(a2, "台卡号"), "K9");
    EXPECT_EQ(col(main, "台卡号"), "");
}

// The board's 编辑 opens the dialog by its class name and re-reads after a change.
TEST_F(TableDialogTest, TheBoardsEditButtonOpensTheDialog) {
    RegisterAreaWindows();
    const qint64 id = open("8", 41);
    Board& w = load();
    select(w, "8");
    ui::OnModal("Frm收银台面编辑", [](QDialog* dlg) {
        auto* d = static_cast<Dialog*>(dlg);
        d->Text2->setText("K5");
        d->SmartNetXpButton确认_Click();
    });
    w.SmartNetXpButton编辑_Click();
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(col(id, "台卡号"), "K5");
}
