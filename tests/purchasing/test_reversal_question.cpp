// The question before a posting is reversed, asked from the lists whose post button turns into
// the reversal (purchase documents 反入库, requisitions 反出库): its own heading and warning, and
// the focus on 取消, so Alt+R pressed again after a posting and then Enter reverses nothing.
// Driven by the keys over car.mdb of a fresh program folder.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货.h"
#include "requisitions/Frm汽配销售出库.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace {

QString Day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }
double StockOf(qint64 id) { return car()->scalar("SELECT 数量 FROM 库存表 WHERE 编号=?", {id}).toDouble(); }

// One list whose post button reverses a posted document.
struct List {
    const char* what;
    QString dialog;                             // the confirmation's objectName
    std::function<std::shared_ptr<QWidget>()> open;
    QString postedCaption;                      // the post button's caption once posted
    QString heading, warning;                   // the reversal's
    QString postHeading, postWarning;           // the posting's, for comparison
    double before, after;                       // the stock row's quantity unposted, posted
    std::function<bool()> posted;
};

class ReversalQuestionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        QtyChars = 7;
        MoneyChars = 10;
        Decimals = 2;
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名, 汽配审核, 汽配作废) VALUES ('王五', 1, 1)");
        CurEmployeeId = std::int32_t(c->lastInsertId());
        stock_ = AddStockRow(*c, {{"编码", "A1"}, {"名称", "大米"}, {"单位", "袋"}, {"仓库", "总仓"}, {"数量", 10},
                                  {"金额", 80}, {"成本", 8}});
        auto local = db::Connection::open(LocalDbPath());
        local->exec("UPDATE 状态表 SET 内容=? WHERE 说明='采购入库开始日期'", {Day(-30)});
        local->exec("UPDATE 状态表 SET 内容='3' WHERE 说明='销售出库标志'");
        local->exec("UPDATE 状态表 SET 内容=? WHERE 说明='销售出库开始日期'", {Day(-30)});
    }

    // A purchase-side document of the type with one line of `qty`, listed in `mode`.
    List purchase(const char* what, const QString& type, int mode, double qty, const QString& heading,
                  const QString& postHeading) {
        auto c = car();
        c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 入库, 结清) VALUES (?, '42', '东方', ?, '总仓', 0, 0)",
                {type, Day(0)});
        const qint64 doc = c->lastInsertId();
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价, 审核, 库编号) VALUES (?, 'A1', '大米', ?, '袋', 8, 0, ?)",
                {doc, qty, stock_});
        return {what,
                "Frm汽配进货确认单",
                [mode] {
                    DocMode = std::int16_t(mode);
                    auto w = std::make_shared<Frm汽配进货>();
                    w->Form_Load();
                    return std::static_pointer_cast<QWidget>(w);
                },
                "反入库(&R)",
                heading,
                "请做好核对工作，确认后本单对库存的更新将被撤回",
                postHeading,
                "请做好核对工作，入库更新库存后将不能修改",
                10,
                10 + qty,
                [doc] { return car()->scalar("SELECT 入库 FROM 进库表 WHERE 编号=?", {doc}).toInt() == 1; }};
    }
    List requisition() {
        auto c = car();
        c->exec("INSERT INTO 出库表 (类型, 销售单号, 日期, 仓库, 出库, 客户名称) VALUES ('领用', '126', ?, '总仓', 0, '厨房')",
                {Day(0)});
        const qint64 doc = c->lastInsertId();
        c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 单位, 数量, 单价, 审核, 库编号) VALUES (?, 'A1', '大米', '袋', 3, 8, 0, ?)",
                {doc, stock_});
        return {"requisition",
                "Frm汽配销售出库确认单",
                [] {
                    DocMode = 10;
                    auto w = std::make_shared<Frm汽配销售出库>();
                    w->Form_Load();
                    return std::static_pointer_cast<QWidget>(w);
                },
                "反出库(&R)",
                "取消领用出库",
                "请做好核对工作，确认后本单出库的商品将退回库存",
                "领用出库",
                "请做好核对工作，更新库存后将不能修改",
                10,
                7,
                [doc] { return car()->scalar("SELECT 出库 FROM 出库表 WHERE 编号=?", {doc}).toInt() == 1; }};
    }

    qint64 stock_ = 0;
};

struct Seen {
    QString heading, warning;
    bool onCancel = false, onKeyField = false;
};

// What the confirmation shows and where its focus rests, then `answer` pressed in it.
void OnConfirmation(const QString& name, Seen* seen, std::function<void(QDialog*)> answer) {
    ui::OnModal(name, [=](QDialog* d) {
        seen->heading = d->findChild<QLabel*>("Label3")->text();
        seen->warning = d->findChild<QLabel*>("Label1")->text();
        seen->onCancel = QApplication::focusWidget() == d->findChild<QWidget*>("SmartNetXpButton取消");
        seen->onKeyField = QApplication::focusWidget() == d->findChild<QLineEdit*>("Text9");
        answer(d);
    });
}

void Enter(QDialog* d) { ui::PressKey(d, Qt::Key_Return); }
void AltR(QWidget* w) { ui::PressKey(w, Qt::Key_R, Qt::AltModifier); }

TEST_F(ReversalQuestionTest, ASecondAltREnterReversesNothing) {
    const std::vector<List> lists{
        purchase("receipt", "进货", 2, 5, "取消进货入库", "进货入库"),
        purchase("purchase return", "进货退货", 3, -4, "取消进货退货出库", "进货退货出库"),
        requisition(),
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.what);
        car()->exec("UPDATE 库存表 SET 数量=10, 金额=80 WHERE 编号=?", {stock_});
        std::shared_ptr<QWidget> w = l.open();
        ASSERT_TRUE(ui::ShowActive(w.get()));

        // Alt+R, Enter: the posting, confirmed on its key field.
        Seen post;
        OnConfirmation(l.dialog, &post, Enter);
        AltR(w.get());
        EXPECT_EQ(post.heading, l.postHeading);
        EXPECT_EQ(post.warning, l.postWarning);
        EXPECT_TRUE(post.onKeyField);
        ASSERT_TRUE(l.posted());
        EXPECT_DOUBLE_EQ(StockOf(stock_), l.after);
        EXPECT_EQ(w->findChild<QWidget*>(l.dialog == "Frm汽配进货确认单" ? "SmartNetXpButton入库" : "SmartNetXpButton出库")
                      ->property("text")
                      .toString(),
                  l.postedCaption);

        // Alt+R, Enter again: the reversal's own question, waiting on 取消; nothing moves.
        Seen reverse;
        OnConfirmation(l.dialog, &reverse, Enter);
        AltR(w.get());
        EXPECT_EQ(reverse.heading, l.heading);
        EXPECT_EQ(reverse.warning, l.warning);
        EXPECT_TRUE(reverse.onCancel);
        EXPECT_FALSE(ConfirmOK);
        EXPECT_TRUE(l.posted());
        EXPECT_DOUBLE_EQ(StockOf(stock_), l.after);

        // Asked for, by its 确认 (Alt+R in the question), the reversal runs.
        OnConfirmation(l.dialog, &reverse, [](QDialog* d) { AltR(d); });
        AltR(w.get());
        EXPECT_TRUE(ConfirmOK);
        EXPECT_FALSE(l.posted());
        EXPECT_DOUBLE_EQ(StockOf(stock_), l.before);
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());
        w->close();
    }
}

}  // namespace
