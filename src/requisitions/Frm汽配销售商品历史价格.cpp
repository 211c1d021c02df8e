/*
 * Shows the past sale prices of the one item whose code is in SaleHistCode. The constructor builds
 * the frames and a grid with one column for each name in SalesHistoryColumns; Form_Load hands the
 * four item fields to loadHistory and captions their labels. SetSQL reads the rows through
 * SalesPriceHistory, and ValuePrice summarises what was read. Grid columns count from 1 and row
 * values from 0, so a column number is lowered by one when it indexes a row.
 */
#include "requisitions/Frm汽配销售商品历史价格.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/PriceHistory.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "requisitions/IssueReports.h"

namespace {

constexpr int kWidth = 10200, kHeight = 7200, kGridTop = 1500;
constexpr int kColDate = 1, kColTime = 2, kColType = 3, kColCustomer = 4, kColClerk = 5, kColPrice = 6;

}  // namespace

void Frm汽配销售商品历史价格::Run() { ui::RunLoaded<Frm汽配销售商品历史价格>(); }

Frm汽配销售商品历史价格::Frm汽配销售商品历史价格()
    : PriceHistoryWindow("Frm汽配销售商品历史价格", QStringLiteral("商品销售历史价格"),
                         QStringLiteral("销售商品历史价格开始日期"), QStringLiteral("商品历史价格"), kWidth, kHeight) {
    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, 2900, 600));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame2, ui::TwipsRect(100, 100, 1300, 400));
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
    SmartNetXpButton排序 = ui::NewButton("SmartNetXpButton排序", "排序(&R)", Frame2, ui::TwipsRect(1500, 100, 1300, 400));
    SmartNetXpButton排序->onClick = [this] { SmartNetXpButton排序_Click(); };

    Frame6 = makeDates("Frame6", 3020, kWidth - 3140, "Label1", "Label2", Label1, Label2);
    SmartNetXpButton所有日期 = ui::NewButton("SmartNetXpButton所有日期", "&A", Frame6, ui::TwipsRect(5300, 100, 400, 400));
    SmartNetXpButton所有日期->onClick = [this] { SmartNetXpButton所有日期_Click(); };

    Frame1 = makeGoods("Frame1", kWidth,
                       {{"Label6", "编码", "Text4", 120, 1600, Label6, Text4},
                        {"Label3", "名称", "Text1", 2360, 2400, Label3, Text1},
                        {"Label4", "型号", "Text2", 5400, 1500, Label4, Text2},
                        {"Label5", "规格", "Text3", 7540, 1700, Label5, Text3}});

    makeGrid(int(requisitions::SalesHistoryColumns().size()), kColPrice, kColType, kColCustomer);
    useFrames({Frame2}, {Frame6, Frame1});
    ui::SetTabChain({MSFlexGrid1, SmartNetXpButton退出, SmartNetXpButton排序, Cmd开始日期, Cmd结束日期});
}

void Frm汽配销售商品历史价格::Form_Load() {
    loadHistory(Text4, Text1, Text2, Text3, QStringLiteral("出库明细"), SaleHistCode);
    // ItemCaptions does not follow the order of the fields on the form: element 2 is the model and
    // 3 the name, so the second label takes element 3 and the third takes element 2.
    Label6->setText(ItemCaptions[1]);
    Label3->setText(ItemCaptions[3]);
    Label4->setText(ItemCaptions[2]);
    Label5->setText(ItemCaptions[4]);
}

void Frm汽配销售商品历史价格::SetShow() {
    // The base goes first, so the four fixed widths below override whatever it set; type and
    // customer are left as the base has them.
    BackOfficeReport::SetShow();
    const int w = digitWidth();
    MSFlexGrid1->setColWidthTwips(kColDate, 12 * w);
    MSFlexGrid1->setColWidthTwips(kColTime, 12 * w);
    MSFlexGrid1->setColWidthTwips(kColClerk, 10 * w);
    MSFlexGrid1->setColWidthTwips(kColPrice, 10 * w);
}

void Frm汽配销售商品历史价格::SetSQL() {
    // The two dates take no part: the history is every issued sale of the item.
    readHistory(requisitions::SalesHistoryColumns(),
                [](db::Connection& car) { return requisitions::SalesPriceHistory(car, SaleHistCode); },
                {kColDate, kColTime, kColType, kColClerk}, kColPrice);
}

void Frm汽配销售商品历史价格::ValuePrice() {
    // The price is grid column 6 and therefore element 5 of a row, which SalesPriceHistory has
    // already passed through FormatAmount.
    showSummary(SummarisePrices(rows_, kColPrice - 1));
}

void Frm汽配销售商品历史价格::Layout() { layoutHistory(Frame6, 3140, Frame1, kGridTop); }
