// The settlement dialog on a fresh program folder, opened by class name as the board and
// the retail counter open it: its figures, cash and card payments, partial payments that
// number the bill, the card's limit, refusals and answers No that store nothing, a bill
// settled elsewhere meanwhile and a failed store.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "frontdesk/Frm收银结帐确认.h"
#include "frontdesk/Settlement.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>

namespace {

using Dialog = Frm收银结帐确认;
using ui::Answer;

const QString kDept = QStringLiteral("大厅");
const QString kLimit50 = QStringLiteral("该卡的透支限额是 50");

struct Table {
    qint64 id = 0, session = 0;
};

// A closed table with its occupancy and one line, handed to the dialog as the board hands it.
Table closedTable(const QString& no, double due, double deposit = 0, const QString& cardNo = {}) {
    auto l = lib();
    l->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {no, kDept});
    Table t;
    t.session = l->lastInsertId();
    auto c = cash();
    c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号, 预付金额, 会员卡号, 台卡号, 客户, 开房日期, 开房时间) "
            "VALUES (?, ?, '结帐', ?, ?, ?, 'K7', '张', '2024-05-10', '19:00:00')",
            {no, kDept, t.session, deposit, cardNo});
    t.id = c->lastInsertId();
    menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号, 收银表序号, 台号, 部门) VALUES ('菜', 1, ?, 1, ?, ?, ?, ?)",
                 {due, t.session, t.id, no, kDept});
    TableId = std::int32_t(t.id);
    TableNo = no;
    SessionId = std::int32_t(t.session);
    WorkDept = kDept;
    BillDue = BillTotal = due;
    BillDiscount = 0;
    BillFree = false;
    BillPrepaid = deposit;
    BillReceived = 0;
    BillMinCharge = 0;
    return t;
}

void addCard(const QString& no, const QString& name, double topUp, const QVariant& limit) {
    // A card as the card list adds it: valid, to the far date.
    card()->exec("INSERT INTO 会员表 (卡号, 性质, 姓名, 有效日期, 透支限额) VALUES (?, '有效', ?, '3010-01-01', ?)",
                 {no, name, limit});
    card()->exec("INSERT INTO 预付款 (卡号, 日期, 金额) VALUES (?, '2024-01-01', ?)", {no, topUp});
}

QString tableCol(qint64 id, const QString& column) {
    return cash()->scalar(QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=?").arg(column), {id}).toString();
}
QString libCol(qint64 session, const QString& column) {
    return lib()->scalar(QStringLiteral("SELECT %1 FROM libtab WHERE 编号=?").arg(column), {session}).toString();
}
// 帐单编号/金额/结帐方式 of the occupancy's payments.
QStringList payments(qint64 session) {
    QStringList out;
    for (const auto& r : lib()->query("SELECT 帐单编号, 金额, 结帐方式 FROM 帐单表 WHERE 库编号=? ORDER BY rowid", {session}).rows)
        out << r[0].toString() + "/" + QString::number(r[1].toDouble()) + "/" + r[2].toString();
    return out;
}
QStringList charges() {
    QStringList out;
    for (const auto& r : card()->query("SELECT 会员卡号, 金额 FROM 消费表 ORDER BY rowid").rows)
        out << r[0].toString() + "/" + QString::number(r[1].toDouble());
    return out;
}
QString counter() { return menu()->scalar("SELECT 内容 FROM 编号参数 WHERE 名称='帐单编号'").toString(); }

QStringList rowsOf(const std::shared_ptr<db::Connection>& c, const QString& table) {
    QStringList out;
    for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
        out << table + ":" + cells.join(u'|');
    }
    return out;
}
// Every row a payment can touch.
QStringList snapshot() {
    return rowsOf(cash(), "台面表") + rowsOf(menu(), "已点菜单表") + rowsOf(menu(), "编号参数") + rowsOf(lib(), "libtab") +
           rowsOf(lib(), "tdrink") + rowsOf(lib(), "帐单表") + rowsOf(card(), "消费表");
}

QStringList texts() {
    QStringList out;
    for (const auto& m : ui::ShownMessages()) out << m.text;
    return out;
}

class SettleDialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = {Decimals, OperatorName};
        Decimals = 0;
        OperatorName = QStringLiteral("王");
        RegisterAreaWindows();
    }
    void TearDown() override {
        std::tie(Decimals, OperatorName) = saved_;
        WindowTest::TearDown();
    }
    // Opens the dialog by its class name; the driver works it while it is on screen.
    // True when the dialog closed by itself.
    bool open(const std::function<void(Dialog&)>& driver) {
        bool shown = false;
        ui::OnModal("Frm收银结帐确认", [&](QDialog* d) {
            shown = true;
            driver(*static_cast<Dialog*>(d));
        });
        EXPECT_TRUE(OpenWindow("Frm收银结帐确认", "结帐确认"));
        EXPECT_TRUE(shown);
        const bool closed = ui::UnhandledModals().isEmpty();
        ui::ClearModalDrivers();
        return closed;
    }
    // The cashier types the amount, Enter, then Enter in the payment type box.
    static void payByKeys(Dialog& w, const QString& amount) {
        w.Text9->setText(amount);
        ui::PressKey(w.Text9, Qt::Key_Return);
        ui::PressKey(w.DBCombo2, Qt::Key_Return);
    }
    // The same with the payment type chosen and 确认(&M) pressed.
    static void payByButton(Dialog& w, const QString& amount, const QString& type = QStringLiteral("现金")) {
        w.Text9->setText(amount);
        w.DBCombo2->setText(type);
        w.SmartNetXpButton确认->click();
    }
    std::tuple<std::int16_t, QString> saved_;
};

}  // namespace

// BillDue 268 paid with 300 cash: 32 change, a No stores nothing, a Yes stores 268 and
// frees the table; the window closes by itself.
TEST_F(SettleDialogTest, ACashPaymentWithChangeClosesTheBill) {
    const Table t = closedTable("8", 268);
    const QStringList before = snapshot();
    const bool closed = open([&](Dialog& w) {
        EXPECT_EQ(w.windowTitle(), "结帐确认");
        for (auto [box, text] : {std::pair{w.Text2, QString::number(t.id)}, {w.Text15, "王"}, {w.Text3, "K7"},
                                 {w.Text4, "张"}, {w.Text10, "268"}, {w.Text6, "268"}, {w.Text7, "268"},
                                 {w.Text8, "0"}, {w.Text14, "0"}, {w.Text12, "0"}, {w.Text9, "268"}})
            EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
        EXPECT_EQ(w.DBCombo2->text(), "现金");
        EXPECT_EQ(QApplication::focusWidget(), w.Text9);
        EXPECT_EQ(w.statusBar()->panelText(1), "回车:下一项     F1:帮助     ");
        // No card: the card frame is hidden (the window keeps its size).
        EXPECT_TRUE(w.Frame4->isHidden());

        w.Text9->setText("300");
        ui::PressKey(w.Text9, Qt::Key_Return);
        EXPECT_EQ(w.Text5->text(), "32");
        EXPECT_EQ(QApplication::focusWidget(), w.DBCombo2);
        EXPECT_EQ(w.statusBar()->panelText(2), "选择<记帐>为会员卡消费");
        ui::PressKey(w.DBCombo2, Qt::Key_F3);
        EXPECT_EQ(QApplication::focusWidget(), w.Text9);
        ui::PressKey(w.Text9, Qt::Key_Return);

        ui::ScriptAnswers({Answer::No});
        ui::PressKey(w.DBCombo2, Qt::Key_Return);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Text5->text(), "32");

        ui::ScriptAnswers({Answer::Yes});
        ui::PressKey(w.DBCombo2, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Text9->isEnabled());
        EXPECT_FALSE(w.DBCombo2->isEnabled());
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 3), "268");
    });
    EXPECT_TRUE(closed);
    ASSERT_EQ(ui::ShownMessages().size(), 2u);
    const ui::ShownMessage& asked = ui::ShownMessages().back();
    EXPECT_EQ(asked.text, "是否确认结帐?");
    EXPECT_EQ(asked.title, "结帐确认");
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(payments(t.session), (QStringList{"/268/现金"}));
    for (auto [col, v] : {std::pair{"价格", "268"}, {"实收", "268"}, {"类型", "现金"}, {"结清", "1"}, {"收银员", "王"}})
        EXPECT_EQ(libCol(t.session, col), v) << col;
    EXPECT_EQ(tableCol(t.id, "状态"), "空");
    EXPECT_EQ(std::tie(TableNo, TableId, SessionId), std::make_tuple(QString("8"), std::int32_t(t.id), std::int32_t(t.session)));
    EXPECT_FALSE(DataChanged);  // the keys do not mark it, only 确认(&M)
}

// Card or no card, the dialog opens at one place and size with its buttons where they were.
TEST_F(SettleDialogTest, TheButtonsStayPutWhetherTheCardFrameShowsOrNot) {
    addCard("M1", "李", 1000, 0);
    std::vector<std::pair<bool, std::vector<QRect>>> seen;  // card frame shown, the buttons on screen
    for (const QString& cardNo : {QStringLiteral("M1"), QString()}) {
        closedTable("6", 100, 0, cardNo);
        open([&](Dialog& w) {
            std::vector<QRect> at{w.geometry()};
            for (QWidget* b : {w.SmartNetXpButton打印, w.SmartNetXpButton确认, w.SmartNetXpButton退出})
                at.emplace_back(b->mapToGlobal(QPoint(0, 0)), b->size());
            seen.emplace_back(w.Frame4->isVisible(), at);
            w.reject();
        });
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].first);
    EXPECT_FALSE(seen[1].first);
    EXPECT_EQ(seen[0].second, seen[1].second);
}

// BillDue 500, deposit 100, counter 1000: 150 is a partial payment numbering the bill 1002 and
// leaving 250 due; 300 by card then pays the 250 (the card is charged 250, the change aside).
TEST_F(SettleDialogTest, APartialPaymentThenTheCardClosesTheBill) {
    menu()->exec("UPDATE 编号参数 SET 内容='1000' WHERE 名称='帐单编号'");
    const Table t = closedTable("6", 500, 100, "M1");
    addCard("M1", "李", 1000, 0);
    const bool closed = open([&](Dialog& w) {
        EXPECT_FALSE(w.Frame4->isHidden());
        EXPECT_EQ(w.Text1->text(), "M1");
        EXPECT_EQ(w.Text7->text(), "400");
        EXPECT_EQ(w.Label30->text(), "李");
        EXPECT_EQ(w.Label19->text(), "1000");
        EXPECT_EQ(w.MSFlexGrid1->colAlignment(3), Qt::AlignRight | Qt::AlignVCenter);

        ui::ScriptAnswers({Answer::Yes});
        payByButton(w, "150");
        EXPECT_EQ(ui::LastMessage(), "本次收款额不足，是否确认分批结帐?");
        EXPECT_TRUE(DataChanged);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(tableCol(t.id, "帐单编号"), "1002");
        EXPECT_EQ(counter(), "1002");
        EXPECT_EQ(w.Text7->text(), "250");
        EXPECT_EQ(w.Text14->text(), "150");
        EXPECT_EQ(w.Text9->text(), "250");
        EXPECT_EQ(w.DBCombo2->text(), "现金");
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 3), "150");
        EXPECT_EQ(QApplication::focusWidget(), w.Text9);

        ui::ClearShownMessages();
        ui::ScriptAnswers({Answer::Yes, Answer::Yes});
        payByButton(w, "300", kCardPayment);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Text5->text(), "50");
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(texts(), (QStringList{"是否确认结帐?", "是否确定记帐到<李>?"}));
    EXPECT_EQ(ui::ShownMessages().back().title, "记帐确认");
    EXPECT_EQ(payments(t.session), (QStringList{"1002/150/现金", "1002/250/记帐"}));
    EXPECT_EQ(charges(), (QStringList{"M1/250"}));
    EXPECT_EQ(libCol(t.session, "价格"), "500");
    EXPECT_EQ(libCol(t.session, "订金"), "100");
    EXPECT_EQ(libCol(t.session, "类型"), "记帐");
    EXPECT_EQ(counter(), "1002");
    EXPECT_EQ(tableCol(t.id, "状态"), "空");
}

// Balance 100, limit 50: 151 is refused, 150 goes down to −50. Every refusal and No stores
// nothing and keeps the window open.
TEST_F(SettleDialogTest, TheCardIsChargedWithinItsLimit) {
    addCard("M2", "陈", 100, 50);
    addCard("M0", "周", 80, QVariant());  // no limit stored: none allowed
    struct Case {
        QString card, amount;
        std::vector<Answer> answers;
        QStringList messages;
        QString after;  // 记帐后余额 shown when the window refused or asked
    } refused[] = {
        {"M2", "151", {Answer::Yes}, {"本次收款额不足，是否确认分批结帐?", kLimit50}, "-51"},
        {"M0", "81", {Answer::Yes}, {"本次收款额不足，是否确认分批结帐?", "该卡的透支限额是 0"}, "-1"},
        {"M2", "150", {Answer::Yes, Answer::No}, {"本次收款额不足，是否确认分批结帐?", "是否确定记帐到<陈>?"}, "-50"},
        {"M2", "150", {Answer::No}, {"本次收款额不足，是否确认分批结帐?"}, "0"},
        // No card, or a number no card has: refused before anything is asked.
        {"NOPE", "10", {}, {"非法卡号!请重新输入"}, ""},
        {"", "10", {}, {"没有输入会员卡!请到前台管理<编辑>功能中输入会员卡编号!"}, ""},
    };
    for (const Case& k : refused) {
        SCOPED_TRACE((k.card + " " + k.amount).toStdString());
        closedTable("9", 400, 0, k.card);
        const QStringList before = snapshot();
        ui::ClearShownMessages();
        EXPECT_FALSE(open([&](Dialog& w) {
            EXPECT_EQ(w.Frame4->isHidden(), k.card.isEmpty());
            for (Answer a : k.answers) ui::ScriptAnswers({a});
            payByButton(w, k.amount, kCardPayment);
            EXPECT_EQ(w.Label21->text(), k.after);
            if (k.messages.size() > 1 && k.messages.back().startsWith("该卡")) {
                EXPECT_EQ(QApplication::focusWidget(), w.DBCombo2);
            }
        }));
        EXPECT_EQ(texts(), k.messages);
        EXPECT_EQ(snapshot(), before);
    }

    const Table t = closedTable("10", 400, 0, "M2");
    QString afterShown;
    ui::ClearShownMessages();
    open([&](Dialog& w) {
        ui::OnMessage([&](const ui::ShownMessage& m) {
            if (m.title == "记帐确认") afterShown = w.Label21->text();
        });
        ui::ScriptAnswers({Answer::Yes, Answer::Yes});
        payByButton(w, "150", kCardPayment);
        EXPECT_EQ(w.Label19->text(), "-50");
        EXPECT_EQ(w.Text7->text(), "250");
    });
    EXPECT_EQ(afterShown, "-50");
    EXPECT_EQ(charges(), (QStringList{"M2/150"}));
    EXPECT_EQ(payments(t.session).size(), 1);
}

// A card past its date, lost, cancelled or unknown is refused for 记帐 where it is chosen: picked
// from the payment-type list, or paid with by Enter or 确认, before anything is asked or stored,
// naming the card and why; one reported lost while the cashier reads the question stores nothing.
TEST_F(SettleDialogTest, ACardLostCancelledOrPastItsDateIsRefused) {
    const struct Case {
        const char *no, *state, *lastDay, *message;
    } cases[] = {
        {"P1", "有效", "2000-01-01", "会员卡<P1>已过有效日期2000-01-01,不能使用!"},
        {"P2", "挂失", "3010-01-01", "会员卡<P2>已挂失,不能使用!"},
        {"P3", "注销", "3010-01-01", "会员卡<P3>已注销,不能使用!"},
        {"P9", nullptr, nullptr, "非法卡号!请重新输入"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.no);
        if (k.state) {
            addCard(k.no, "陈", 1000, 0);
            card()->exec("UPDATE 会员表 SET 性质=?, 有效日期=? WHERE 卡号=?", {k.state, k.lastDay, k.no});
        }
        closedTable("9", 400, 0, k.no);
        const QStringList before = snapshot();
        const auto refused = [&](Dialog& w) {
            EXPECT_EQ(texts(), QStringList{QString::fromUtf8(k.message)});
            EXPECT_EQ(ui::ShownMessages().back().title, "提示");
            EXPECT_EQ(QApplication::focusWidget(), w.DBCombo2);
            EXPECT_TRUE(w.Text9->isEnabled());
            EXPECT_EQ(snapshot(), before);
            ui::ClearShownMessages();
        };
        ui::ClearShownMessages();
        EXPECT_FALSE(open([&](Dialog& w) {
            const int item = w.DBCombo2->findText(kCardPayment);
            ASSERT_GE(item, 0);
            w.DBCombo2->setCurrentIndex(item);
            emit w.DBCombo2->activated(item);
            refused(w);
            payByButton(w, "400", kCardPayment);
            refused(w);
            w.Text9->setText("100");
            w.DBCombo2->setText(kCardPayment);
            ui::PressKey(w.DBCombo2, Qt::Key_Return);
            refused(w);
        }));
        EXPECT_EQ(snapshot(), before);
    }

    addCard("P4", "周", 1000, 0);
    card()->exec("UPDATE 会员表 SET 性质='有效', 有效日期='3010-01-01' WHERE 卡号='P4'");
    const Table t = closedTable("10", 400, 0, "P4");
    ui::ClearShownMessages();
    open([&](Dialog& w) {
        ui::OnMessage([&](const ui::ShownMessage& m) {
            if (m.title == "记帐确认") card()->exec("UPDATE 会员表 SET 性质='挂失' WHERE 卡号='P4'");
        });
        ui::ScriptAnswers({Answer::Yes, Answer::Yes});
        payByButton(w, "400", kCardPayment);
    });
    EXPECT_EQ(texts().last(), "会员卡<P4>已挂失,不能使用!");
    EXPECT_TRUE(charges().isEmpty());
    EXPECT_TRUE(payments(t.session).isEmpty());
    EXPECT_EQ(tableCol(t.id, "状态"), "结帐");
}

// Another workstation charges the card, or settles the bill, while the cashier reads the
// question: the payment stores nothing and the window says why.
TEST_F(SettleDialogTest, WhatChangedMeanwhileIsToldAndNothingStored) {
    addCard("M2", "陈", 100, 50);
    const Table t = closedTable("9", 400, 0, "M2");
    ui::OnMessage([](const ui::ShownMessage& m) {
        if (m.title == "记帐确认")
            card()->exec("INSERT INTO 消费表 (会员卡号, 金额) VALUES ('M2', 100)");
    });
    EXPECT_FALSE(open([&](Dialog& w) {
        ui::ScriptAnswers({Answer::Yes, Answer::Yes});
        payByButton(w, "100", kCardPayment);
        EXPECT_EQ(ui::LastMessage(), kLimit50);
        EXPECT_EQ(w.Label19->text(), "0");
    }));
    EXPECT_EQ(charges(), (QStringList{"M2/100"}));
    EXPECT_TRUE(payments(t.session).isEmpty());

    ui::ClearShownMessages();
    ui::OnMessage([&](const ui::ShownMessage& m) {
        if (m.text == "是否确认结帐?") {
            BillToSettle b;
            b.tableId = t.id;
            b.sessionId = t.session;
            b.due = 400;
            TakePayment(b, {"现金", 400, "李", "2024-05-10", QDateTime::currentDateTime()});
        }
    });
    EXPECT_TRUE(open([&](Dialog& w) {
        ui::ScriptAnswers({Answer::Yes});
        payByKeys(w, "400");
        EXPECT_FALSE(w.isVisible());
    }));
    EXPECT_EQ(texts(), (QStringList{"是否确认结帐?", "该帐单已在别处结帐!"}));
    EXPECT_EQ(ui::ShownMessages().back().title, "提示");
    EXPECT_EQ(payments(t.session), (QStringList{"/400/现金"}));
}

// BillDue 100 with a minimum charge of 300: 300 due, 100 after a partial 200. A free bill
// proposes 0 and closes on it. A store that fails is told and leaves every file as it was.
TEST_F(SettleDialogTest, TheMinimumChargeAFreeBillAndAFailedStore) {
    ExpectDbErrors();
    const Table t = closedTable("3", 100);
    cash()->exec("UPDATE 台面表 SET 最底消费=300 WHERE 编号=?", {t.id});
    BillMinCharge = 300;  // as the board publishes it for a total below the minimum
    EXPECT_FALSE(open([&](Dialog& w) {
        EXPECT_EQ(w.Text12->text(), "300");
        EXPECT_EQ(w.Text7->text(), "300");
        ui::ScriptAnswers({Answer::Yes});
        payByButton(w, "200");
        EXPECT_EQ(w.Text7->text(), "100");

        // The closing fails after the payment row and the history row.
        const QStringList before = snapshot();
        db::SetWriteHook([](int written) {
            if (written == 3) throw std::runtime_error("磁盘已满");
        });
        ui::ClearShownMessages();
        ui::ScriptAnswers({Answer::Yes});
        payByButton(w, "100");
        db::SetWriteHook({});
        EXPECT_EQ(texts(), (QStringList{"是否确认结帐?", "磁盘已满"}));
        EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Warning);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.Text9->isEnabled());
    }));

    const Table f = closedTable("4", 80);
    cash()->exec("UPDATE 台面表 SET 免单=1 WHERE 编号=?", {f.id});
    BillFree = true;
    EXPECT_TRUE(open([&](Dialog& w) {
        EXPECT_EQ(w.Text7->text(), "0");
        EXPECT_EQ(w.Text9->text(), "0");
        EXPECT_TRUE(w.Chk免单->isChecked());
        ui::ScriptAnswers({Answer::Yes});
        w.SmartNetXpButton确认->click();
    }));
    EXPECT_EQ(libCol(f.session, "实收"), "0");
    EXPECT_EQ(libCol(f.session, "价格"), "80");
    EXPECT_EQ(tableCol(f.id, "状态"), "空");
}

// The payments grid shows 金额 to 结帐日期 at 12, 12, 14 and 16 times a "-"; Esc there closes.
TEST_F(SettleDialogTest, ThePaymentsGridAndItsKeys) {
    const Table t = closedTable("5", 90);
    lib()->exec("INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式, 收银员, 结帐日期) VALUES (?, '77', 30, '现金', '李', '2024-05-10')",
                {t.session});
    cash()->exec("UPDATE 台面表 SET 帐单编号='77' WHERE 编号=?", {t.id});
    EXPECT_TRUE(open([&](Dialog& w) {
        const int digit = ui::PixelsToTwipsX(w.fontMetrics().horizontalAdvance('0'));
        const int widths[] = {0, 0, 0, 12 * digit, 12 * digit, 14 * digit, 16 * digit};
        ASSERT_EQ(w.MSFlexGrid1->cols(), 7);
        for (int c = 0; c < 7; ++c) EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c), widths[c]) << c;
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 3), "金额");
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 6), "2024-05-10");
        EXPECT_EQ(w.Text14->text(), "30");
        EXPECT_EQ(w.Text7->text(), "60");
        w.SmartNetXpButton打印->click();
        EXPECT_TRUE(w.isVisible());
        w.MSFlexGrid1->setFocus();
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }));
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_EQ(tableCol(t.id, "状态"), "结帐");
}

// 本次收款 reads through the money entry rule, by Enter and by 确认 alike: a text that is no
// amount, one below 0 or above 99,999,999.99 is told, stores nothing and leaves the dialog
// open; 100 of a 300 bill is a partial payment of 100.
TEST_F(SettleDialogTest, ThePaymentBoxTakesOnlyAnAmount) {
    const Table t = closedTable("6", 300, 0, "M1");
    addCard("M1", "陈", 1000, 0);
    const QStringList before = snapshot();
    const struct {
        const char* typed;
        const char* told;
    } refused[] = {{"-50", "本次收款不能小于0,请重新输入!"},  {"abc", "本次收款必须是数字,请重新输入!"},
                   {"", "本次收款必须是数字,请重新输入!"},  {"NaN", "本次收款必须是数字,请重新输入!"},
                   {"１２", "本次收款必须是数字,请重新输入!"}, {"1,000", "本次收款必须是数字,请重新输入!"},
                   {"1e400", "本次收款必须是数字,请重新输入!"}, {"100000000", "本次收款不能超过99999999.99,请重新输入!"}};
    EXPECT_FALSE(open([&](Dialog& w) {
        for (const auto& r : refused) {
            SCOPED_TRACE(r.typed);
            for (bool byKeys : {true, false}) {
                ui::ClearShownMessages();
                if (byKeys) payByKeys(w, QString::fromUtf8(r.typed));
                else payByButton(w, QString::fromUtf8(r.typed), kCardPayment);
                ASSERT_FALSE(ui::ShownMessages().empty());
                EXPECT_EQ(ui::ShownMessages().front().text, QString::fromUtf8(r.told));
                EXPECT_EQ(QApplication::focusWidget(), w.Text9);
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(snapshot(), before);
            }
        }
        ui::ScriptAnswers({Answer::Yes});
        payByButton(w, "100");
        EXPECT_EQ(w.Text7->text(), "200");
    }));
    EXPECT_EQ(payments(t.session), (QStringList{QString("%1/100/现金").arg(counter())}));
}
