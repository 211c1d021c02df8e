// The reservation editor and the reservation query, driven headless on a fresh
// program folder, both opened by class name as the main window and the floor
// map open them.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "common/dialogs/Frm日期设置.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reception/Frm咨客预订查询.h"
#include "reception/Frm咨客预订编辑.h"

namespace {

// The second department lets the tests show that a number or a list is not mixed up between
// departments.
const QString kDept = QStringLiteral("中餐");
const QString kOther = QStringLiteral("KTV");

qint64 addTable(const QString& no, const QString& state = QStringLiteral("空"), const QString& dept = kDept) {
    auto c = cash();
    c->exec("INSERT INTO 台面表 (台号, 部门, 状态) VALUES (?,?,?)", {no, dept, state});
    return c->lastInsertId();
}

// Looks the table up by id, not by number, because table 8 can exist in both departments.
QString state(qint64 id) { return cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号=?", {id}).toString(); }

// The values a test may vary. Designated initialisers must name the fields in this order. The
// banquet field is the comma-separated list of the other tables, and table is the main one.
struct Row {
    QString day, time = "18:30:00", customer, dept = kDept, table = "8", banquet{};
    double deposit = 0;
    bool arrived = false;
};

// The fixed values matter to the tests: four guests, telephone 13800, salesman 王 and the
// registration of 2026-12-01 at 09:15 are compared again when the editor shows the row or stores
// it.
qint64 addReservation(const Row& r) {
    auto c = cash();
    c->exec("INSERT INTO 预订表 (预订日期, 预订时间, 客户名称, 联系电话, 备注, 业务员, 人数, 部门, 台号, 订金, 到达, "
            "登记日期, 登记时间, 宴席台面表) VALUES (?,?,?,'13800','靠窗','王',4,?,?,?,?,'2026-12-01','09:15:00',?)",
            {r.day, r.time, r.customer, r.dept, r.table, r.deposit, r.arrived, r.banquet});
    return c->lastInsertId();
}

QVariant stored(qint64 id, const QString& col) {
    // A column name cannot be bound as a parameter, so it is put into the text of the statement.
    // Pass fixed names only. The id is bound.
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 预订表 WHERE 编号=?").arg(col), {id});
}

// The one-line dialog answers with the text ("" presses Esc).
void answerInput(const QString& text) {
    // Must be called before the click that opens the dialog, because that click does not return
    // until the dialog closes. The text is captured by copy, as this function has returned by
    // then.
    ui::OnModal("Frm输入", [=](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>("Text1");
        if (text.isEmpty()) return ui::PressKey(box, Qt::Key_Escape);
        box->setText(text);
        ui::PressKey(box, Qt::Key_Return);
    });
}

QStringList column(const ui::FlexGrid* g, int c) {
    QStringList out;
    // Row 0 holds the headings, so reading starts at 1 and an empty grid gives an empty list.
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out;
}

class ReservationWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The base class has to set up the folder first. The departments go into the cash database
        // and the staff below into a different file.
        cash()->exec("INSERT INTO 部门表 (部门) VALUES (?), (?)", {kDept, kOther});
        auto car = db::Connection::open(CarDbPath());
        car->exec("INSERT INTO 员工档案 (姓名) VALUES ('王'), ('钱')");
        // With two decimals a deposit shows as 200.50 and is rounded to cents when it is stored.
        // TearDown sets it back, since the global outlives the test.
        Decimals = 2;
        today_ = QDate::currentDate().toString("yyyy-MM-dd");
    }
    void TearDown() override {
        Decimals = 0;
        // Some tests leave these globals changed, and the next test would start from them.
        WorkDept.clear();
        DataChanged = false;
        UnregisterWindow("Frm咨客预订编辑");
        WindowTest::TearDown();
    }
    QString today_;
};

}  // namespace

// ---- the editor

TEST_F(ReservationWindowTest, TheEditorShowsTheRowAndConfirmRewritesItWithLeadingNumbers) {
    const qint64 id = addReservation({.day = "2026-12-20", .customer = "李先生", .banquet = "9,10", .deposit = 300});
    ReservationId = std::int32_t(id);
    DataChanged = false;
    // Registers the windows under their class names, which OpenWindow needs to find them.
    RegisterAreaWindows();
    // Set inside the driver, so that the test fails if the dialog never appeared and its checks
    // never ran.
    bool shown = false;
    ui::OnModal("Frm咨客预订编辑", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm咨客预订编辑*>(d);
        EXPECT_EQ(w.windowTitle(), "预订编辑");
        EXPECT_EQ(w.Frame1->title(), "编辑");
        EXPECT_EQ(w.SmartNetXpButton确认->text(), "确认(&R)");
        EXPECT_EQ(w.SmartNetXpButton增台->text(), "增台(&A)");
        EXPECT_EQ(w.SmartNetXpButton返回->text(), "取消(&Q)");
        EXPECT_EQ(w.Text1->text(), "李先生");
        EXPECT_EQ(w.Text2->text(), "4");
        EXPECT_EQ(w.Text6->text(), "13800");
        EXPECT_EQ(w.DBCombo1->text(), kDept);
        EXPECT_EQ(w.DTPicker登记日期->value(), QDate(2026, 12, 1));
        EXPECT_EQ(w.DTPicker登记时间->time(), QTime(9, 15));
        EXPECT_EQ(w.Text3->text(), "8");
        EXPECT_EQ(w.DTPicker预订日期->value(), QDate(2026, 12, 20));
        EXPECT_EQ(w.DTPicker预订时间->time(), QTime(18, 30));
        EXPECT_EQ(w.Text7->text(), "300");
        EXPECT_EQ(w.DBCombo2->text(), "王");
        EXPECT_EQ(w.Text4->toPlainText(), "靠窗");
        EXPECT_EQ(w.Label12->text(), "副台面表");
        EXPECT_EQ(w.Text8->text(), "9,10");
        EXPECT_TRUE(w.Text8->isReadOnly());
        EXPECT_EQ(w.focusWidget(), w.Text1);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项");

        w.Text1->setText("赵");
        // Both numbers carry a unit. The leading number is what gets stored: 12 guests and a
        // deposit of 3.
        w.Text2->setText("12人");
        w.Text7->setText("3元");
        w.DBCombo1->setText(kOther);
        w.Text3->setText("9");
        w.DTPicker预订日期->setValue(QDate(2026, 12, 21));
        w.DTPicker预订时间->setTime(QTime(11, 0, 5));
        // Not one of the two names in the staff table, so the box must accept free text.
        w.DBCombo2->setText("新来的");
        w.Text4->setPlainText("两行\n备注");
        w.SmartNetXpButton确认_Click();
    });
    EXPECT_TRUE(OpenWindow("Frm咨客预订编辑", "预订编辑"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(DataChanged);
    // The last four columns are ones the user did not edit. They are read back to show that the
    // update leaves the banquet list, the registration and the arrival alone.
    const QStringList cols = {"客户名称", "人数", "部门", "台号", "预订日期", "预订时间", "订金", "业务员", "备注",
                              "宴席台面表", "登记日期", "登记时间", "到达"};
    QStringList got;
    for (const QString& c : cols) got << stored(id, c).toString();
    EXPECT_EQ(got, QStringList({"赵", "12", kOther, "9", "2026-12-21", "11:00:05", "3", "新来的", "两行\n备注", "9,10",
                                "2026-12-01", "09:15:00", "0"}));

    // Empty numbers store 0; 取消 clears DataChanged and writes nothing.
    ui::OnModal("Frm咨客预订编辑", [](QDialog* d) {
        auto& w = *static_cast<Frm咨客预订编辑*>(d);
        // The boxes start from the stored 12 and 3, so the zeros checked below can only come from
        // saving them empty.
        w.Text2->clear();
        w.Text7->clear();
        w.SmartNetXpButton确认_Click();
    });
    Frm咨客预订编辑::Run();
    EXPECT_EQ(stored(id, "人数").toInt(), 0);
    EXPECT_DOUBLE_EQ(stored(id, "订金").toDouble(), 0.0);
    // A deposit the entry rule refuses, or guests too many to be a number, are told, and nothing
    // of the reservation is stored.
    const std::pair<const char*, const char*> refused[] = {
        {"元", "订金必须是数字,请重新输入!"}, {"1,000", "订金必须是数字,请重新输入!"},
        {"100000000", "订金不能超过99999999.99,请重新输入!"}, {"1e999", "人数必须是数字,请重新输入!"}};
    // One opening for each bad entry. 3元 was accepted above by its leading number, but 1,000 is
    // refused, where the leading number alone would have stored 1. The next value is just above
    // the highest deposit allowed.
    for (const auto& [typed, message] : refused) {
        SCOPED_TRACE(typed);
        ui::OnModal("Frm咨客预订编辑", [typed](QDialog* d) {
            auto& w = *static_cast<Frm咨客预订编辑*>(d);
            // Typed beside the bad number to show that a refusal stops the whole row and not just
            // the faulty field.
            w.Text1->setText("不存");
            (QString(typed) == "1e999" ? w.Text2 : w.Text7)->setText(QString::fromUtf8(typed));  // guests
            w.SmartNetXpButton确认_Click();
            // A refused confirm keeps the dialog open, so the driver has to leave through 返回.
            // Otherwise Run would not return.
            EXPECT_TRUE(w.isVisible());
            w.SmartNetXpButton返回_Click();
        });
        // Clears the message of the round before, so that LastMessage can only be one from this
        // round.
        ui::ClearShownMessages();
        Frm咨客预订编辑::Run();
        EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(message));
        EXPECT_FALSE(DataChanged);
        EXPECT_EQ(stored(id, "客户名称").toString(), "赵");
    }
    ui::OnModal("Frm咨客预订编辑", [](QDialog* d) {
        // Exactly halfway between two cents. The stored amount is 200.12 and not 200.13, so this
        // is not rounding half up.
        static_cast<Frm咨客预订编辑*>(d)->Text7->setText("200.125");
        static_cast<Frm咨客预订编辑*>(d)->SmartNetXpButton确认_Click();
    });
    Frm咨客预订编辑::Run();
    EXPECT_EQ(stored(id, "订金").toDouble(), 200.12);
    ui::OnModal("Frm咨客预订编辑", [](QDialog* d) {
        auto& w = *static_cast<Frm咨客预订编辑*>(d);
        w.Text1->setText("不存");
        w.SmartNetXpButton返回_Click();
    });
    Frm咨客预订编辑::Run();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(stored(id, "客户名称").toString(), "赵");
}

TEST_F(ReservationWindowTest, AReservationNumberThatNamesNoRowShowsAndWritesNothing) {
    const qint64 id = addReservation({.day = "2026-12-20", .customer = "李先生"});
    // The table has one row, so the next number belongs to no reservation.
    ReservationId = std::int32_t(id + 1);
    // Starts as true, so that the false checked after the dialog shows it was really cleared.
    DataChanged = true;
    ui::OnModal("Frm咨客预订编辑", [](QDialog* d) {
        auto& w = *static_cast<Frm咨客预订编辑*>(d);
        EXPECT_EQ(w.Text1->text(), "");
        EXPECT_EQ(w.Text3->text(), "");
        answerInput("9");  // 增台 asks nothing for a row it cannot find
        w.SmartNetXpButton增台_Click();
        w.Text1->setText("赵");
        w.SmartNetXpButton确认_Click();
    });
    Frm咨客预订编辑::Run();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(ui::LastMessage(), "该预订已不存在!");
    // Confirming must not insert the missing reservation as a new row either.
    EXPECT_EQ(cash()->scalar("SELECT count(*) FROM 预订表").toInt(), 1);
    EXPECT_EQ(stored(id, "客户名称").toString(), "李先生");
    // The answer prepared for 增台 was never used. It is removed here so that it cannot answer a
    // dialog opened later.
    ui::ClearModalDrivers();
}

TEST_F(ReservationWindowTest, AddingTablesWorksInTheReservationsOwnDepartmentAndSavesAtConfirm) {
    const QString business = BusinessDate();
    // Table 10 is free and may be added. Table 12 is 满 and must be refused on the business date.
    const qint64 t10 = addTable("10"), t12 = addTable("12", "满");
    addTable("8");
    addTable("9");
    addTable("8", "空", kOther);
    const qint64 id = addReservation({.day = business, .customer = "李先生", .banquet = "9"});
    ReservationId = std::int32_t(id);
    // The editor has to go by the reservation's department. Following this global would look for
    // 10 and 12 in KTV, which has neither.
    WorkDept = kOther;  // left by another window
    // One attempt to add a table: what is typed, the day to switch to, the message expected and
    // the list afterwards. The list builds up, so the order of the steps matters.
    struct Step {
        QString answer, day;  // day empty: the reservation's own
        QString message;      // empty: none
        QString list;
    } steps[] = {
        {"12", "", "12当天" + business + "为<满>,不可预订!", "9"},
        {"", "", "", "9"},
        {" 10", "", "", "9,10"},
        {"11", "2099-01-01", "", "9,10,11"},  // another day: no table state is asked for
    };
    ui::OnModal("Frm咨客预订编辑", [&](QDialog* d) {
        auto& w = *static_cast<Frm咨客预订编辑*>(d);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.answer.toStdString());
            // An empty expected message stands for no message at all, which holds only if the
            // earlier ones are cleared.
            ui::ClearShownMessages();
            // The day stays set after the step that changes it, so the checks behind the loop
            // still run on 2099-01-01.
            if (!s.day.isEmpty()) w.DTPicker预订日期->setValue(QDate::fromString(s.day, "yyyy-MM-dd"));
            answerInput(s.answer);
            w.SmartNetXpButton增台_Click();
            EXPECT_EQ(ui::LastMessage(), s.message);
            EXPECT_EQ(w.Text8->text(), s.list);
        }
        // Its own main table, or one already listed, on that other day: already reserved.
        for (const char* again : {"8", "11"}) {
            answerInput(again);
            w.SmartNetXpButton增台_Click();
            EXPECT_EQ(ui::LastMessage(), QString(again) + "在2099-01-01已预订!");
        }
        EXPECT_EQ(stored(id, "宴席台面表").toString(), "9");  // nothing saved before 确认
        // Back to the business date before confirming, because the marking of table 10 checked
        // below belongs to that date.
        w.DTPicker预订日期->setValue(QDate::fromString(business, "yyyy-MM-dd"));
        w.SmartNetXpButton确认_Click();
    });
    Frm咨客预订编辑::Run();
    // Table 11 has no row in 台面表. It was accepted on the other day, when no state is looked up,
    // and stays in the list after the date goes back.
    EXPECT_EQ(stored(id, "宴席台面表").toString(), "9,10,11");
    // Confirming marks the added table. Table 12 was refused, so its state is untouched.
    EXPECT_EQ(state(t10), "预");
    EXPECT_EQ(state(t12), "满");
}

TEST_F(ReservationWindowTest, EscPutsBackTheValueAFieldHadWhenItWasEntered) {
    const qint64 id = addReservation({.day = "2026-12-20", .customer = "李先生"});
    ReservationId = std::int32_t(id);
    ui::OnModal("Frm咨客预订编辑", [](QDialog* d) {
        auto& w = *static_cast<Frm咨客预订编辑*>(d);
        // Enter and Down along the fields, Up and F3 back.
        ui::PressKey(w.Text1, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.Text2);
        ui::PressKey(w.Text2, Qt::Key_Down);
        EXPECT_EQ(w.focusWidget(), w.Text6);
        ui::PressKey(w.Text6, Qt::Key_Up);
        EXPECT_EQ(w.focusWidget(), w.Text2);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项     F3:上一项");
        w.Text2->setText("99");
        // Esc inside a changed field restores the 4 it had on entry and does not close the window,
        // which the check two lines down makes sure of.
        ui::PressKey(w.Text2, Qt::Key_Escape);
        EXPECT_EQ(w.Text2->text(), "4");
        EXPECT_TRUE(w.isVisible());

        // Focus is moved through the window's own function, and the field's value at that moment
        // is what Esc brings back: 09:15 rather than 23:00.
        ui::Window::focusField(w.DTPicker登记时间);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项     F3:上一项");
        w.DTPicker登记时间->setTime(QTime(23, 0));
        ui::PressKey(w.DTPicker登记时间, Qt::Key_Escape);
        EXPECT_EQ(w.DTPicker登记时间->time(), QTime(9, 15));
        ui::Window::focusField(w.DBCombo2);
        // The drop-down hint is added for the combo box, whereas the text and time fields above
        // show only the movement keys.
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项     F3:上一项     F4:下拉菜单");
        ui::PressKey(w.DBCombo2, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.Text4);
        w.SmartNetXpButton返回_Click();
    });
    Frm咨客预订编辑::Run();
    // Leaving through 返回 stores nothing, so the row still has its four guests.
    EXPECT_EQ(stored(id, "人数").toInt(), 4);
}

// ---- the query

TEST_F(ReservationWindowTest, TheQueryOpensOnTodaysOpenReservationsDecoratedAndCounted) {
    // Inserted first but with the later time, so a list in time order has to turn the two around.
    const qint64 a = addReservation({.day = today_, .time = "19:00:00", .customer = "李", .banquet = "9,10",
                                     .deposit = 200.5});
    const qint64 b = addReservation({.day = today_, .time = "11:00:00", .customer = "王", .dept = kOther});
    // This one has arrived and the next lies in the past. The opening list leaves out both.
    addReservation({.day = today_, .customer = "到了", .arrived = true});
    addReservation({.day = "2000-01-01", .customer = "旧"});
    RegisterAreaWindows();
    bool shown = false;
    ui::OnModal("Frm咨客预订查询", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm咨客预订查询*>(d);
        EXPECT_EQ(w.windowTitle(), "预订查询");
        EXPECT_EQ(w.Frame2->title(), "查询");
        EXPECT_EQ(w.Cmd开始日期->caption(), today_);
        EXPECT_EQ(w.Cmd结束日期->caption(), today_);
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 11), "订金");
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 12), "到达");
        // 11:00 comes before 19:00, so b is listed first. The two departments appear together
        // because no department is chosen.
        EXPECT_EQ(column(w.MSFlexGrid1, 1), QStringList({QString::number(b), QString::number(a)}));
        EXPECT_EQ(column(w.MSFlexGrid1, 11), QStringList({"0.00", "200.50"}));
        EXPECT_EQ(column(w.MSFlexGrid1, 12), QStringList({"", ""}));
        // The arrival column has no text and shows its state as a picture instead.
        EXPECT_FALSE(w.MSFlexGrid1->cellPicture(1, 12).isNull());
        EXPECT_EQ(w.statusBar()->panelText(1), "预订数量");
        EXPECT_EQ(w.statusBar()->panelText(2), "2");
        EXPECT_EQ(w.statusBar()->panelText(3), "预订台房数");
        // Counts tables, not reservations: the first has its main table 8 plus 9 and 10, the
        // second has one, which makes four.
        EXPECT_EQ(w.statusBar()->panelText(4), "4");
        for (int c : {0, 1, 15, 16, 17}) EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c), 0) << c;
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(2), 1300);   // slot 日期
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(10), 800);   // slot 台号
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(11), 1000);  // slot 单价
        EXPECT_EQ(w.MSFlexGrid1->colAlignmentCode(9), 3);
        EXPECT_EQ(w.MSFlexGrid1->row(), 1);
        EXPECT_EQ(w.focusWidget(), w.MSFlexGrid1);

        // One search and what it should give: the names in column 4, the number of reservations
        // and the number of tables. The department is also given in lower case, to show that case
        // does not matter.
        struct Filter {
            QString customer, dept, from, to;
            bool arrived;
            QStringList customers;
            QString reservations, tables;
        } filters[] = {
            {"", "", today_, today_, true, {"到了"}, "1", "1"},
            {"李", "", today_, today_, false, {"李"}, "1", "3"},
            {"", "ktv", today_, today_, false, {"王"}, "1", "1"},
            {"", "", "2000-01-01", today_, false, {"旧", "王", "李"}, "3", "5"},
            {"", "", today_, "2000-01-01", false, {}, "0", "0"},
        };
        // Each search sets every field, so nothing carries over from the one before. The widest
        // range finds three reservations with 1 + 1 + 3 = 5 tables, oldest first, and a range that
        // ends before it starts finds none.
        for (const Filter& f : filters) {
            SCOPED_TRACE(f.customer.toStdString() + f.from.toStdString());
            w.Text1->setText(f.customer);
            w.DBCombo1->setText(f.dept);
            w.Cmd开始日期->setCaption(f.from);
            w.Cmd结束日期->setCaption(f.to);
            w.Chk到达->setChecked(f.arrived);
            w.SmartNetXpButton查询_Click();
            EXPECT_EQ(column(w.MSFlexGrid1, 4), f.customers);
            EXPECT_EQ(w.statusBar()->panelText(2), f.reservations);
            EXPECT_EQ(w.statusBar()->panelText(4), f.tables);
        }
        // 清空 empties the boxes but lists what it listed.
        w.Text1->setText("李");
        w.DBCombo1->setText(kDept);
        w.SmartNetXpButton清空_Click();
        EXPECT_EQ(w.Text1->text(), "");
        EXPECT_EQ(w.DBCombo1->text(), "");
        EXPECT_TRUE(column(w.MSFlexGrid1, 4).isEmpty());
        // Esc on the grid closes the window. Without it OpenWindow would not return.
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow("Frm咨客预订查询", "预订查询"));
    EXPECT_TRUE(shown);
    // A dialog that opened with no driver waiting for it would be listed here.
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(ReservationWindowTest, EditOpensTheCurrentReservationAndDeleteAsksFirst) {
    // Stands at 预 so that the last check can tell whether deleting reservations also frees the
    // table.
    const qint64 t8 = addTable("8", "预");
    std::vector<qint64> ids;
    for (const char* name : {"甲", "乙", "丙"})
        ids.push_back(addReservation({.day = today_, .customer = name}));
    // Built directly and shown without a modal loop, so the test can act on it line by line.
    // Form_Load therefore has to be called by hand.
    Frm咨客预订查询 w;
    w.Form_Load();
    w.show();
    w.MSFlexGrid1->setRow(2);
    // Moving the grid's row must move the data row with it, because editing and deleting act on
    // the current data row.
    ASSERT_EQ(w.Dat预订->field("编号").toLongLong(), ids[1]);

    // The editor gets the current row's number; the list is read again after it.
    qint64 handed = 0;
    // The editor opens from inside the query, so its driver must be waiting before 编辑 is clicked.
    ui::OnModal("Frm咨客预订编辑", [&](QDialog* d) {
        handed = ReservationId;
        auto& e = *static_cast<Frm咨客预订编辑*>(d);
        e.Text1->setText("乙改");
        e.SmartNetXpButton确认_Click();
    });
    w.SmartNetXpButton编辑_Click();
    EXPECT_EQ(handed, ids[1]);
    // Reading the list again would put the selection back to the top if the row were not restored.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, 4), "乙改");

    // No keeps the row; Yes deletes it only, and the row after it becomes current.
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除_Click();
    ASSERT_FALSE(ui::ShownMessages().empty());
    // A reference into the list of shown messages, so it is used up before the next question adds
    // to that list.
    const ui::ShownMessage& q = ui::ShownMessages().back();
    EXPECT_EQ(q.text, "是否确定删除<乙改>的预订?");
    EXPECT_EQ(q.title, "预订删除确认");
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(q.icon, ui::Icon::Question);
    EXPECT_EQ(q.answer, ui::Answer::No);  // the default
    EXPECT_EQ(column(w.MSFlexGrid1, 4), QStringList({"甲", "乙改", "丙"}));
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    EXPECT_EQ(column(w.MSFlexGrid1, 4), QStringList({"甲", "丙"}));
    // Row 2 of three was deleted, so the third reservation has moved up into row 2 and is now the
    // current one.
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    // The last row deleted: the new last row is current.
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    // The deleted row was the last, so there is nothing left at its place and the selection steps
    // back to row 1.
    EXPECT_EQ(w.MSFlexGrid1->row(), 1);
    EXPECT_EQ(w.Dat预订->field("编号").toLongLong(), ids[0]);
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除_Click();
    // Only the heading row is left, and the counter in the status bar has followed.
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.statusBar()->panelText(2), "0");
    ui::ClearShownMessages();
    w.SmartNetXpButton删除_Click();  // an empty list: nothing asked
    w.SmartNetXpButton编辑_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(state(t8), "预");  // no table changes with a reservation deleted
    w.hide();
}

TEST_F(ReservationWindowTest, WidthsChangedByHandSurviveClosingAndReopening) {
    addReservation({.day = today_, .customer = "甲"});
    {
        // The inner scope destroys this window before the second one is built, so the widths found
        // there must come from storage and not from a living grid.
        Frm咨客预订查询 w;
        w.Form_Load();
        w.MSFlexGrid1->setColWidthTwips(10, 1500);
        w.MSFlexGrid1->setColWidthTwips(4, 2000);
        // Leaving through 返回 is the step after which the widths must be stored.
        w.SmartNetXpButton返回_Click();
    }
    Frm咨客预订查询 w;
    w.Form_Load();
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(10), 1500);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(4), 2000);
    EXPECT_EQ(CashWidths["代码"], 0);  // a slot the window does not use keeps its stored value
    // The total width follows the widths; the grid never exceeds the window's width minus 400.
    int total = 500;
    // Starts from a fixed 500 and adds columns 1 to 14. The hidden first column adds nothing, and
    // the columns after 14 are not part of the sum.
    for (int c = 1; c <= 14; ++c) total += w.MSFlexGrid1->colWidthTwips(c);
    EXPECT_EQ(w.TotalWidth, total);
    w.show();
    w.resize(ui::TwipsToPixelsX(8000), w.height());
    // The window asked for 8000 twips and was widened to about 12000. Sizes are whole pixels, so
    // converting back can lose a few twips, hence 11990 here and 390 instead of 400 below.
    EXPECT_GE(ui::PixelsToTwipsX(w.width()), 11990);
    EXPECT_LE(ui::PixelsToTwipsX(w.MSFlexGrid1->width()), ui::PixelsToTwipsX(w.width()) - 390);
    w.hide();
}
