/*
 * Prints a small grid through ClsPrintSMflex into a document held in memory, then looks the
 * printed texts up on page 1 and checks their places. The fixture fills the grid first, hands grid
 * and document to the printing class, calls SetInit, and sets margins and font sizes last; each
 * test then calls PrintMSFlex itself. Positions are in the same unit as the column widths, twips.
 */
#include "common/ClsPrintSMflex.h"
#include "platform/print/Document.h"
#include "platform/ui/FlexGrid.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct GridPrint : ::testing::Test {
    ui::FlexGrid grid{"MSFlexGrid1"};
    print::Document doc;
    ClsPrintSMflex cls;
    void SetUp() override {
        grid.setRows(3);
        grid.setCols(5);
        const char* cells[3][5] = {{"", "分类", "数量", "金额", "备注"},
                                   {"1", "凉菜", "12", "360.00", "a"},
                                   {"2", "热菜", "30", "1520.50", "b"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) grid.setTextMatrix(r, c, cells[r][c]);
        grid.setColWidthTwips(1, 1500);
        grid.setColWidthTwips(2, 1000);
        grid.setColWidthTwips(3, 1200);
        grid.setColWidthTwips(4, 0);
        grid.setColAlignmentCode(1, 4);  // centre-centre prints left
        grid.setColAlignmentCode(2, 3);  // centre-top prints centred
        grid.setColAlignmentCode(3, 6);  // right-top prints right
        cls.MSFlex = &grid;
        cls.VSPt = &doc;
        cls.SetInit();
        // Margins and sizes come after SetInit, so it cannot overwrite them. With a left margin of
        // 0, a column's place on the page is just the sum of the widths before it.
        doc.setMargins(0, 800, 0, 800);
        cls.TitleSize = 16;
        cls.MSFontSize = 10;
    }
    // Gives the first item on page 1 whose whole text matches, or nullopt when it was not printed,
    // so callers assert the result before they read it.
    std::optional<print::Item> find(const QString& text) {
        for (const auto& i : doc.itemsOnPage(1))
            if (i.text == text) return i;
        return std::nullopt;
    }
};

TEST_F(GridPrint, TitlesAndCellsWithoutTheRowNumbers) {
    cls.TopTitle = "菜单分类统计";
    cls.NextTitle = "2026-12-01 至 2026-12-16";
    cls.PrintMSFlex();
    const QStringList texts = doc.textsOnPage(1);
    EXPECT_TRUE(texts.contains("菜单分类统计"));
    EXPECT_TRUE(texts.contains("2026-12-01 至 2026-12-16"));
    for (const char* t : {"分类", "数量", "金额", "凉菜", "1520.50"}) EXPECT_TRUE(texts.contains(t)) << t;
    // The list is searched for whole texts, so 12 and 1520.50 do not count as a 1.
    EXPECT_FALSE(texts.contains("1"));  // column 0 is not printed
    EXPECT_FALSE(texts.contains("a"));  // a column of width 0 takes no space
    auto head = find("分类");
    auto cell = find("凉菜");
    ASSERT_TRUE(head && cell);
    EXPECT_EQ(head->x, cell->x);  // left-aligned
    EXPECT_GT(cell->y, head->y);  // heading row first
    auto amount = find("1520.50");
    ASSERT_TRUE(amount);
    EXPECT_NEAR(amount->x + amount->w, 1500 + 1000 + 1200, 60);  // right-aligned at the column end, less the cell padding
}

TEST_F(GridPrint, EmptySubtitleStartsOneTopMarginLower) {
    cls.PrintMSFlex();
    auto head = find("分类");
    ASSERT_TRUE(head);
    // 800 for the top margin itself and 800 more for the missing subtitle: the headings start at
    // 1600 or lower.
    EXPECT_GE(head->y, 800 + 800);
    EXPECT_FALSE(doc.textsOnPage(1).contains("菜单分类统计"));
}

}  // namespace
