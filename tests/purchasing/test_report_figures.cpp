// One purchasing history over two years, counted by hand: receipts, returns, a transfer,
// an unposted return, an order, payments and settlements at the amount paid (实付结清).
// The business report, the journal and the category statistics show the hand count, agree
// with each other (the category rows add up to the receipts' 小计), and read the same from
// the month sums as from the lines.
#include "Fixture.h"
#include "MonthSumsTesting.h"
#include "PaymentData.h"

#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货分类统计.h"
#include "purchasing/Frm汽配进货流水帐.h"
#include "purchasing/Frm汽配进货营业统计报告.h"
#include "purchasing/PurchaseQuery.h"
#include "purchasing/PurchaseReports.h"

namespace {

struct Doc {
    QString type = "进货";
    QString number;
    QString date;
    QString supplier = "甲";
    qint64 supplierId = 7;
    bool posted = true;
    QString store = "总仓";
};
struct Item {
    QString code, key;
    double qty = 0, price = 0;
};

// A document and its lines, 小计 and 金额 the lines' total as the purchasing list stores them.
qint64 addDoc(const Doc& d, const std::vector<Item>& lines) {
    auto c = car();
    double total = 0;
    for (const Item& l : lines) total += l.qty * l.price;
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 订货单号, 供应商, 供应商编号, 日期, 仓库, 业务员, 入库, 小计, 金额) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, '张三', ?, ?, ?)",
            {d.type, d.type == "订货" ? QVariant() : QVariant(d.number), d.type == "订货" ? QVariant(d.number) : QVariant(),
             d.supplier, d.supplierId, d.date, d.store, d.posted, total, total});
    const qint64 id = c->lastInsertId();
    for (const Item& l : lines)
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 分类代码, 数量, 进货价, 含税单价, 单位, 仓库) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, '个', ?)",
                {id, l.code, l.code == "A1" ? "机油" : l.code, l.key, l.qty, l.price, l.price, d.store});
    return id;
}

purchasing::Payment paid(double amount, bool atPaid, const QDate& day, const QString& method = "现金") {
    purchasing::Payment p = paydata::payment(amount, atPaid);
    p.date = day;
    p.method = method;
    return p;
}

class ReportFiguresTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        MoneyChars = 10;
        QtyChars = 7;
        NameChars = 7;
        SysChoice[4] = false;
        auto c = car();
        c->exec("DELETE FROM 商品分类");
        for (const auto& [key, parent, name] : std::vector<std::tuple<QString, QString, QString>>{
                 {"C1", "", "油品"}, {"C1-0001", "C1", "滤清器"}, {"C1-0001-0001", "C1-0001", "机滤"},
                 {"C1-0002", "C1", "轮胎"}, {"C2", "", "杂项"}})
            c->exec("INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES (?, ?, ?)", {parent, key, name});
        AddStockRow(*c, {{"编码", "A1"}, {"名称", "机油"}, {"单位", "个"}, {"仓库", "总仓"}});

        // 2024: A1 is filed under 油品 itself, B1 and B2 under 滤清器 and its child, D1 under 轮胎.
        const qint64 r1 = addDoc({.number = "R1", .date = "2024-01-10"}, {{"A1", "C1", 20, 10}, {"B1", "C1-0001", 10, 5}});
        addDoc({.type = "订货", .number = "O1", .date = "2024-02-01"}, {{"A1", "C1", 30, 10}});
        addDoc({.type = "进货退货", .number = "T1", .date = "2024-03-05"}, {{"A1", "C1", -4, 10}});
        addDoc({.type = "调拨", .number = "X1", .date = "2024-04-01", .supplier = "分仓", .supplierId = 0},
               {{"A1", "C1", 7, 10}});
        const qint64 r2 =
            addDoc({.number = "R2", .date = "2024-06-15"}, {{"D1", "C1-0002", 5, 100}, {"B2", "C1-0001-0001", 2, 12.5}});
        addDoc({.type = "进货退货", .number = "T9", .date = "2024-06-20", .posted = false}, {{"D1", "C1-0002", -0.3, 100}});
        // 甲 settles both receipts at 740 of the 775 they owe: 35 written off R2; the return stays open.
        const auto listed = paydata::listed({true, false, true}, 7);
        ASSERT_EQ(listed.size(), 3u);
        ASSERT_EQ(listed[0].id, r1);
        ASSERT_EQ(listed[2].id, r2);
        ASSERT_TRUE(purchasing::SupplierPayments::SettleSupplier(7, listed, paid(740, true, {2024, 7, 1})).done());

        // 2025: 乙's receipt paid 80, then settled at 120 more: 10 written off.
        const qint64 r3 = addDoc({.number = "R3", .date = "2025-01-20", .supplier = "乙", .supplierId = 8},
                                 {{"A1", "C1", 10, 11}, {"D1", "C1-0002", 1, 100}});
        addDoc({.type = "进货退货", .number = "T2", .date = "2025-01-25", .supplier = "乙", .supplierId = 8},
               {{"D1", "C1-0002", -1, 100}});
        ASSERT_TRUE(purchasing::SupplierPayments::PayDocument(r3, 210, paid(80, false, {2025, 2, 1})).done());
        ASSERT_TRUE(purchasing::SupplierPayments::PayDocument(r3, 130, paid(120, true, {2025, 3, 1}, "支票")).done());
    }
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    static QStringList column(const ui::FlexGrid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
        return out;
    }
    monthsums_test::NoRecomputePause recomputeAtOnce_;
};

// 应付 (小计), 折扣, 实付 (金额), 已付, 订单, 退单 as the report's boxes show them.
QStringList businessBoxes(const QString& from, const QString& to) {
    SetState("采购营业统计报告开始日期", from);
    Frm汽配进货营业统计报告 w;
    w.Form_Load();
    w.Cmd结束日期->setCaption(to);
    w.SetSQL();
    return {w.Text1->text(), w.Text2->text(), w.Text3->text(), w.Text4->text(), w.Text6->text(), w.Text7->text()};
}

TEST_F(ReportFiguresTest, TheBusinessReportCountsWriteOffsAsDiscountsAndPostedReturnsOnly) {
    struct {
        const char *from, *to;
        QStringList boxes;
    } cases[] = {
        // 250 - 40 + 525; the written-off 35; 250 - 40 + 490; 740 paid; the order; T1, not the unposted T9.
        {"2024-01-01", "2024-12-31", {"735.00", "-35.00", "700.00", "740.00", "300.00", "-40.00"}},
        // 210 - 100; R3 settled at 200; 80 + 120 paid.
        {"2025-01-01", "2025-12-31", {"110.00", "-10.00", "100.00", "200.00", "0.00", "-100.00"}},
        // Both years: each box the sum of the two.
        {"2024-01-01", "2025-12-31", {"845.00", "-45.00", "800.00", "940.00", "300.00", "-140.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(businessBoxes(c.from, c.to), c.boxes);
        // The same from the lines alone as from the closed months' sums.
        const QDate from = QDate::fromString(c.from, Qt::ISODate), to = QDate::fromString(c.to, Qt::ISODate);
        const auto figures = [&] {
            const purchasing::BusinessSums s = purchasing::BusinessFigures(*car(), from, to);
            return QList<double>{s.subtotal, s.discount, s.amount, s.orders, s.returns};
        };
        EXPECT_EQ(figures(), monthsums_test::FromTheLinesAlone(figures));
    }
    EXPECT_FALSE(car()->query("SELECT 1 FROM 月汇总 WHERE 汇总 = ? AND 有效 = 1", {monthsums::kPurchaseDocuments}).empty());
}

TEST_F(ReportFiguresTest, TheJournalTotalsTheItemsMovementInAndOutOfTheVenue) {
    SetState("商品采购流水帐开始日期", "2024-01-01");
    LookupCode = "A1";
    LookupName = "";
    Frm汽配进货流水帐 w;
    w.Form_Load();
    w.Cmd结束日期->setCaption("2025-12-31");
    w.SetSQL();
    // R1, T1, the transfer and R3 are listed; the order and the unposted documents are not.
    EXPECT_EQ(column(w.MSFlexGrid1, 4), (QStringList{"R1", "T1", "X1", "R3"}));
    EXPECT_EQ(column(w.MSFlexGrid1, 6), (QStringList{"20", "-4", "7", "10"}));
    // 20 - 4 + 10: the transfer only moved 7 from 总仓 to 分仓.
    EXPECT_EQ(w.statusBar()->panelText(2), " 26");
    EXPECT_EQ(w.statusBar()->panelText(4), "270.00");  // 200 - 40 + 110
    // The category statistics count the same lines under 油品 itself.
    const std::vector<purchasing::CategorySum> own =
        purchasing::CategorySums(*car(), {{2024, 1, 1}, {2025, 12, 31}, {}, {}, "C1"});
    ASSERT_EQ(own.size(), 1u);
    EXPECT_DOUBLE_EQ(own[0].quantity, 26);
    EXPECT_DOUBLE_EQ(own[0].amount, 270);

    const struct {
        const char* type;
        QStringList numbers;
        const char* quantity;
    } filters[] = {{"调拨", {"X1"}, " 0"}, {"进货", {"R1", "R3"}, " 30"}, {"进货退货", {"T1"}, "-4"}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.type);
        w.Combo1->setText(f.type);
        w.SmartNetXpButton查询_Click();
        EXPECT_EQ(column(w.MSFlexGrid1, 4), f.numbers);
        EXPECT_EQ(w.statusBar()->panelText(2), f.quantity);
    }
}

TEST_F(ReportFiguresTest, CategoryRowsAddUpToTheCategorysWholeSubtree) {
    auto w = std::make_unique<Frm汽配进货分类统计>();
    SetState("采购分类统计开始日期", "2024-01-01");
    w->Form_Load();
    w->Cmd结束日期->setCaption("2025-12-31");
    w->show();
    const ui::FlexGrid* g = w->MSFlexGrid1;
    const auto shown = [&](const QString& key) {
        w->TreeView1->selectKey(key);
        w->SetSQL();
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, 1) + u'|' + g->textMatrix(r, 3) + u'|' + g->textMatrix(r, 4);
        return out << w->statusBar()->panelText(2) + u'|' + w->statusBar()->panelText(4);
    };
    // 油品's own A1: 20 - 4 + 10 (the transfer never counts); 滤清器 with 机滤 below it: 10 + 2;
    // 轮胎: 5 + 1 - 1. Together the 845.00 the receipts and returns total.
    EXPECT_EQ(shown("C1"), (QStringList{"油品(本类)|26|270.00", "滤清器|12|75.00", "轮胎|5|500.00", " 43|845.00"}));
    EXPECT_EQ(shown("C1-0001"), (QStringList{"滤清器(本类)|10|50.00", "机滤|2|25.00", " 12|75.00"}));
    // A leaf shows what is filed under it; a category with nothing there has no row at all.
    EXPECT_EQ(shown("C1-0001-0001"), (QStringList{"机滤(本类)|2|25.00", " 2|25.00"}));
    EXPECT_EQ(shown("C2"), QStringList{" 0|0.00"});
    w->Cmd开始日期->setCaption("2025-01-01");
    EXPECT_EQ(shown("C1"), (QStringList{"油品(本类)|10|110.00", "滤清器|0|0.00", "轮胎|0|0.00", " 10|110.00"}));

    // The figures from the lines alone equal those read from the closed months' sums.
    const purchasing::CategoryFilter f{{2024, 1, 1}, {2025, 12, 31}, {}, {"C1-0001", "C1-0002"}, "C1"};
    const auto sums = [&] {
        QStringList out;
        for (const purchasing::CategorySum& s : purchasing::CategorySums(*car(), f))
            out << QString("%1|%2|%3").arg(s.quantity).arg(s.amount).arg(s.lines);
        return out;
    };
    EXPECT_EQ(sums(), (QStringList{"12|75|2", "5|500|3", "26|270|3"}));
    EXPECT_EQ(sums(), monthsums_test::FromTheLinesAlone(sums));
    EXPECT_FALSE(car()->query("SELECT 1 FROM 月汇总 WHERE 汇总 = ? AND 有效 = 1", {monthsums::kPurchaseCategories}).empty());
}

}  // namespace
