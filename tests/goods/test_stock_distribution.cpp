/*
 * Opens the stock distribution window on seeded 库存表 rows and checks its total, its rows and
 * fields, and which money columns the employee's rights reveal. open() passes the search through
 * the shared LookupCode and LookupName, which have to be set before Form_Load runs; column() then
 * reads the loaded grid back as one string. The rights test also sets CurEmployeeId and
 * SysChoice[6] before it opens a window.
 */
#include "GoodsFixture.h"

#include "common/Formats.h"
#include "goods/Frm汽配库存.h"
#include "goods/StockDistribution.h"

namespace {

using goods_test::GoodsTest;

class DistributionTest : public GoodsTest {
protected:
    // Both lookup globals are overwritten on each call, so a search by name does not inherit the
    // code of the window opened before it.
    std::unique_ptr<Frm汽配库存> open(const QString& code, const QString& name = {}) {
        LookupCode = code;
        LookupName = name;
        auto w = std::make_unique<Frm汽配库存>();
        w->Form_Load();
        return w;
    }
    // Row 0 holds the headings, so the data starts at row 1 and an empty grid gives an empty
    // string.
    static QString column(Frm汽配库存& w, int c) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid3->rows(); ++r) out << w.MSFlexGrid3->textMatrix(r, c);
        return out.join('|');
    }
    qint64 staff(const QStringList& rights) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名) VALUES ('甲')");
        const qint64 id = c->lastInsertId();
        // A column name cannot be bound as a parameter, so the right goes into the statement text
        // while the id is bound.
        for (const QString& r : rights) c->exec(QStringLiteral("UPDATE 员工档案 SET %1=1 WHERE 编号=?").arg(r), {id});
        return id;
    }
};

TEST_F(DistributionTest, TheTotalIsTheExactSumShownAsTheQuantitiesAre) {
    // 0.1 + 0.2 in binary doubles is 0.30000000000000004, so "0.3" fails if the raw sum is
    // printed. {5, 0, -2} shows that zero and negative rows are listed and counted in.
    struct Case {
        std::vector<double> qty;
        QString total;
    } cases[] = {{{5, 0, -2}, "3"}, {{0.5, 0.5}, "1"}, {{1.5, 1}, "2.5"}, {{0.1, 0.2}, "0.3"}, {{}, "0"}};
    for (const Case& c : cases) {
        car()->exec("DELETE FROM 库存表");
        int n = 0;
        for (double q : c.qty) item("A1", "机油", QStringLiteral("仓%1").arg(++n), q);
        item("A10", "机油", "总仓", 7);  // another code
        auto w = open("A1 ");
        EXPECT_EQ(w->MSFlexGrid3->rows() - 1, int(c.qty.size()));
        EXPECT_EQ(w->statusBar()->panelText(3), c.total);
        EXPECT_EQ(w->Text1->text(), c.qty.empty() ? "" : "A1");
    }
}

TEST_F(DistributionTest, ListsTheItemsRowsWithItsFieldsAndFormattedAmounts) {
    item("O'K", "机油", "总仓", 2, {{"成本", 12.5}, {"另售价", 20}, {"金额", 25}, {"品牌", "壳牌"}, {"型号", "5W"}, {"规格", "4L"}, {"颜色", "黄"}});
    item("O'K", "机油", "二仓", 1.5, {{"成本", 12.5}});
    auto w = open("o'k");  // letter case ignored, the quote taken literally
    EXPECT_EQ(column(*w, 1), "总仓|二仓");
    EXPECT_EQ(column(*w, 2), "2|1.5");  // quantities as stored
    EXPECT_EQ(column(*w, 3), FormatAmount(12.5) + "|" + FormatAmount(12.5));
    EXPECT_EQ(w->MSFlexGrid3->textMatrix(0, 3), "库存均价");
    EXPECT_EQ(w->MSFlexGrid3->textMatrix(1, 7), "25.00");
    QStringList fields;
    for (QLineEdit* t : {w->Text1, w->Text3, w->Text5, w->Text2, w->Text4, w->Text6}) fields << t->text();
    EXPECT_EQ(fields.join('|'), "O'K|机油|壳牌|5W|4L|黄");
    EXPECT_EQ(w->Label14->text(), ItemCaptions[3]);

    item("B", "机油", "三仓", 4);
    auto byName = open("", " 机油");  // without a code: every row of that name
    EXPECT_EQ(column(*byName, 1), "总仓|二仓|三仓");
    EXPECT_EQ(byName->statusBar()->panelText(3), "7.5");
}

TEST_F(DistributionTest, CostAndPriceColumnsFollowTheRightsAndTheSwitch) {
    item("A1", "机油", "总仓", 2);
    struct Case {
        QStringList rights;
        bool showCost;
        bool cost, prices;
    } cases[] = {
        {{}, true, false, false},
        {{"汽配采购"}, false, false, false},
        {{"汽配采购"}, true, true, false},
        {{"汽配销售"}, true, false, true},
        {{"汽配采购", "汽配销售"}, true, true, true},
    };
    for (const Case& c : cases) {
        CurEmployeeId = std::int32_t(staff(c.rights));
        // The cost columns need both 汽配采购 and this switch: the second case has the right with the
        // switch off, and hides them.
        SysChoice[6] = c.showCost;
        auto w = open("A1");
        EXPECT_GT(w->MSFlexGrid3->colWidthTwips(2), 0);
        for (int col : {3, 7}) EXPECT_EQ(w->MSFlexGrid3->colWidthTwips(col) > 0, c.cost) << col;
        for (int col : {4, 5, 6}) EXPECT_EQ(w->MSFlexGrid3->colWidthTwips(col) > 0, c.prices) << col;
    }
    CurEmployeeId = 0;
}

}  // namespace
