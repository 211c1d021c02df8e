// Reprinting settled bills from the history on a fresh program folder: the bill printed
// later, at another time, with another operator logged in, carries the figures and the
// cashier the bill was settled with.
#include "Fixture.h"
#include "TestRows.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "frontdesk/BillFigures.h"
#include "frontdesk/BillPrint.h"
#include "frontdesk/Settlement.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Modal.h"
#include "reports/Frm收银历史记录.h"

#include <tuple>

namespace {

const QString kDay = QStringLiteral("2024-05-10");
const QDateTime kSettledAt(QDate(2024, 5, 10), QTime(22, 15, 30));

struct Line {
    QString name;
    double qty, price;
    int code;  // 折扣: 0 discountable, 1 not, 3 gift
};

// The text drawn after a label (a sum line's amount, a header cell); "<none>" without the label.
std::string after(const QStringList& texts, const QString& label) {
    const qsizetype i = texts.indexOf(label);
    return (i < 0 ? QStringLiteral("<none>") : texts.value(i + 1)).toStdString();
}
// A page's texts as one readable text.
std::string page(const QStringList& texts) { return texts.join(u'|').toStdString(); }

class BillReprintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = {Decimals, BillPrintGifts, CurEmployeeName};
        Decimals = 2;
        BillPrintGifts = 1;
        CurDept.clear();
        // Wide enough that no cell wraps, so each cell reads back as one text.
        menu()->exec("UPDATE 餐饮打印宽度 SET 名称=1600, 单位=600, 单价=700, 数量=600, 金额=900, 经办人=700 "
                     "WHERE 内容='结帐单'");
        RegisterWindow("Frm帐单", [this] { pages_.push_back(DrawBill().doc.textsOnPage(1)); });
    }
    void TearDown() override {
        UnregisterWindow("Frm帐单");
        std::tie(Decimals, BillPrintGifts, CurEmployeeName) = saved_;
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());
        WindowTest::TearDown();
    }

    // The bill as the history reprints it from grid row `row`, another operator logged in.
    QStringList reprint(int row) {
        CurEmployeeName = QStringLiteral("夜班");
        BillCashier = CurEmployeeName;
        Frm收银历史记录 w;
        w.Form_Load();
        w.Cmd开始日期->setCaption(kDay);
        w.Cmd结束日期->setCaption(kDay);
        w.SetSQL();
        w.MSFlexGrid1->setRow(row);
        const std::size_t before = pages_.size();
        w.SmartNetXpButton结帐单_Click();
        return pages_.size() == before + 1 ? pages_.back() : QStringList{"<not opened>"};
    }

    std::vector<QStringList> pages_;
    std::tuple<std::int16_t, std::int16_t, QString> saved_;
};

// Settled through the settlement as the desk does it: a closed table with 折扣 90, a room fee
// of 30 fixed at closing and 150 entered as received; 100 paid by card by one cashier, the
// rest in cash by another. Reprinted later, by another operator, the bill is the one printed
// at settlement, whichever payment row it is reprinted from (but for that row's 结帐方式).
TEST_F(BillReprintTest, ASettledBillReprintsAsItWasPrintedAtSettlement) {
    auto l = lib();
    l->exec("INSERT INTO libtab (台号, 部门) VALUES ('8', '大厅')");
    const qint64 session = l->lastInsertId();
    auto c = cash();
    c->exec("DELETE FROM 台面表");
    c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号, 帐单编号, 开房日期, 开房时间, 房间单价, 房费值, 折扣, 实收, "
            "最底消费, 预付金额) VALUES ('8', '大厅', '结帐', ?, '58', ?, '19:00:00', 60, 30, 90, 150, 0, 0)",
            {session, kDay});
    const qint64 table = c->lastInsertId();
    for (const Line& x : {Line{"红烧肉", 2, 50, 0}, Line{"茅台", 1, 50, 1}, Line{"果盘", 1, 10, 3}})
        menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 折扣, 确认, 库编号, 收银表序号, 台号, 部门) "
                     "VALUES (?, ?, ?, '份', '热菜', ?, 1, ?, ?, '8', '大厅')",
                     {x.name, x.qty, x.price, x.code, session, table});

    // The board's figures and the bill it prints at the closing time.
    db::Recordset t = db::Recordset::query(cash(), "SELECT * FROM 台面表 WHERE 编号=?", {table});
    t.moveFirst();
    db::Recordset lines = db::Recordset::query(menu(), "SELECT * FROM 已点菜单表 WHERE 库编号=?", {session});
    PublishBillFigures(ComputeBillFigures(BillTableOf(t), BillLinesOf(lines), kSettledAt));
    BillMode = "1";
    TableNo = "8";
    TableId = std::int32_t(table);
    SessionId = std::int32_t(session);
    BillCashier = QStringLiteral("收甲");
    BillPayMethod = QStringLiteral("现金");
    const QStringList settled = DrawBill(kSettledAt).doc.textsOnPage(1);
    EXPECT_EQ(after(settled, "合计"), "170.00");
    EXPECT_EQ(after(settled, "实收"), "150.00");

    const BillToSettle bill{table, session, QStringLiteral("大厅"), BillDue, BillTotal, BillDiscount, BillFree,
                            BillPrepaid};
    // Cashiers who may let off the 30 of 180 the amount received takes.
    EXPECT_EQ(TakePayment(bill, {QStringLiteral("刷卡"), 100, QStringLiteral("收乙"), kDay, kSettledAt, 80}).result,
              PaymentResult::Partial);
    EXPECT_EQ(TakePayment(bill, {QStringLiteral("现金"), 60, QStringLiteral("收甲"), kDay, kSettledAt, 80}).result,
              PaymentResult::Settled);

    const QStringList fromCash = reprint(2);
    EXPECT_EQ(page(fromCash), page(settled));
    // The 90 % line is the percentage's own 10; the 30 the amount received let off is the history's 优惠值.
    EXPECT_EQ(lib()->scalar("SELECT 优惠值 FROM libtab WHERE 编号=?", {session}).toDouble(), 30);
    for (auto [label, text] : {std::pair{"小计", "100.00"}, {"折扣:  90%", "-10.00"}, {"不可打折小计", "50.00"},
                               {"计时费", "30.00"}, {"合计", "170.00"}, {"实收", "150.00"}, {"收 银 员", "收甲"},
                               {"编    号", "58"}, {"结帐时间", "22:15:30"}})
        EXPECT_EQ(after(fromCash, label), text) << label;
    EXPECT_EQ(BillCashier.toStdString(), "收甲");

    QStringList fromCard = reprint(1);
    EXPECT_EQ(after(fromCard, "结帐方式"), "刷卡");
    fromCard[fromCard.indexOf("结帐方式") + 1] = "现金";
    EXPECT_EQ(page(fromCard), page(settled));
}

// Bills written as a settlement writes them: 价格 the price by the closing rule, 实收 what was
// collected (0 when free), 优惠值 the bill's discount, 房费值 the fee fixed at closing.
TEST_F(BillReprintTest, TheReprintPrintsTheStoredFigures) {
    const struct Case {
        const char* name;
        std::vector<Line> lines;
        int pct;
        double roomFee, price, received, off, prepaid;
        std::vector<std::pair<const char*, const char*>> printed;  // label, amount; "<none>" for no line
    } cases[] = {
        // Lines of 256 raised to the minimum charge 300, 50 of it paid as deposit.
        {"minimum charge",
         {{"套餐", 2, 128, 0}},
         0, 0, 300, 300, 0, 50,
         {{"小计", "256.00"}, {"实收", "300.00"}, {"已收订金", "50.00"}, {"实际金额", "250.00"}, {"合计", "<none>"},
          {"最底消费", "<none>"}, {"全部免单", "<none>"}, {"计时费", "<none>"}}},
        // 100 entered as received on 95: the discount is -5.
        {"amount received",
         {{"鱼", 1, 80, 0}, {"酒", 1, 15, 1}},
         0, 0, 100, 100, -5, 0,
         {{"小计", "95.00"}, {"合计", "95.00"}, {"实收", "100.00"}, {"已收订金", "<none>"}}},
        // 80% on 200, a room fee of 12.34 and 150 entered as received: the 80 % line is the
        // percentage's own 40, 优惠值 all the 62.34 let off the 212.34.
        {"discount, room fee, amount received",
         {{"蟹", 2, 100, 0}},
         80, 12.34, 150, 150, 62.34, 0,
         {{"小计", "200.00"}, {"折扣:  80%", "-40.00"}, {"计时费", "12.34"}, {"合计", "172.34"}, {"实收", "150.00"}}},
        {"free",
         {{"茶", 4, 30, 0}},
         0, 0, 120, 0, 0, 0,
         {{"小计", "120.00"}, {"全部免单", "0.00"}, {"实收", "<none>"}}},
    };
    int id = 100;
    for (const Case& c : cases) {
        ++id;
        auto l = lib();
        l->exec("DELETE FROM libtab");
        l->exec("DELETE FROM 帐单表");
        l->exec("INSERT INTO libtab (编号, 台号, 部门, 开房日期, 开房时间, 结束日期, 结束时间, 折扣, 房费值, 价格, 实收, "
                "优惠值, 订金, 收银员, 结清, 统计日期) VALUES (?, 'A1', '大厅', ?, '18:00:00', ?, '21:00:00', ?, ?, ?, ?, "
                "?, ?, '收甲', 1, ?)",
                {id, kDay, kDay, c.pct, c.roomFee, c.price, c.received, c.off, c.prepaid, kDay});
        l->exec("INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式, 收银员, 结帐日期) VALUES (?, 'B1', ?, '现金', '收甲', ?)",
                {id, c.received - c.prepaid, kDay});
        for (const Line& x : c.lines)
            l->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 分类, 折扣, 确认, 价格, 库编号) "
                    "VALUES (?, ?, ?, ?, '份', '热菜', ?, 1, ?, ?)",
                    {QString::number(id), x.name, x.qty, x.price, x.code, x.qty * x.price, id});
        BillMinCharge = 300;  // left over from a live bill
        const QStringList texts = reprint(1);
        for (const auto& [label, amount] : c.printed) EXPECT_EQ(after(texts, label), amount) << c.name << " " << label;
        EXPECT_EQ(after(texts, "收 银 员"), "收甲") << c.name;
    }
}

// The figures are the stored amounts, not the history list's texts at today's decimals.
TEST_F(BillReprintTest, FiguresDoNotFollowTodaysDecimals) {
    lib()->exec("INSERT INTO libtab (编号, 台号, 开房日期, 结束日期, 折扣, 房费值, 价格, 实收, 优惠值, 订金, 收银员, 统计日期) "
                "VALUES (9, 'A1', ?, ?, 0, 12.5, 112.5, 112.5, 0, 0.5, '收甲', ?)",
                {kDay, kDay, kDay});
    lib()->exec("INSERT INTO 帐单表 (库编号, 金额, 结帐方式, 收银员) VALUES (9, 112, '现金', '收甲')");
    lib()->exec("INSERT INTO tdrink (编号, 名称, 份数, 单价, 折扣, 确认) VALUES ('9', '菜', 1, 100, 0, 1)");
    Decimals = 0;
    reprint(1);
    EXPECT_DOUBLE_EQ(BillRoomFee, 12.5);
    EXPECT_DOUBLE_EQ(BillReceived, 112.5);
    EXPECT_DOUBLE_EQ(BillPrepaid, 0.5);
    EXPECT_DOUBLE_EQ(BillTotal, 112.5);
    EXPECT_DOUBLE_EQ(BillDue, 112.5);
}

}  // namespace
