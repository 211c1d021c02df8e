/*
 * Shows the purchase price history of the item whose code is in the shared PurHistCode, which must
 * be set before the window loads. SetSQL reads the rows, ValuePrice sums up those held in rows_,
 * and SetShow and Layout arrange the grid around them, while the common work is left to
 * PriceHistoryWindow.
 */
#include "purchasing/Frm汽配进货商品历史价格.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/PriceHistory.h"

namespace {

constexpr int kWidth = 9600, kHeight = 7200, kGridTop = 1500;
// These positions must agree with the order of purchasing::PriceHistoryColumns(), which also gives
// the grid its column count.
constexpr int kColDate = 1, kColType = 2, kColSupplier = 3, kColBuyer = 4, kColPrice = 5;

}  // namespace

void Frm汽配进货商品历史价格::Run() { ui::RunLoaded<Frm汽配进货商品历史价格>(); }

Frm汽配进货商品历史价格::Frm汽配进货商品历史价格()
    : PriceHistoryWindow("Frm汽配进货商品历史价格", QStringLiteral("商品采购历史价格"),
                         QStringLiteral("采购商品历史价格开始日期"), QStringLiteral("商品采购历史价格"), kWidth, kHeight) {
    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(60, 0, 1500, 600));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame1, ui::TwipsRect(100, 100, 1300, 400));
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };

    // Frame1 ends at 1560, so starting at 1620 leaves a gap of 60; the width of 9600 - 1740 = 7860
    // ends at 9480.
    Frame3 = makeDates("Frame3", 1620, kWidth - 1740, "Label5", "Label6", Label5, Label6);

    Frame2 = makeGoods("Frame2", kWidth,
                       {{"Label1", "编码", "Text4", 120, 1500, Label1, Text4},
                        {"Label2", "名称", "Text1", 2260, 2200, Label2, Text1},
                        {"Label3", "型号", "Text2", 5100, 1400, Label3, Text2},
                        {"Label4", "规格", "Text3", 7140, 1600, Label4, Text3}});

    makeGrid(int(purchasing::PriceHistoryColumns().size()), kColPrice, kColType, kColSupplier);
    useFrames({Frame1}, {Frame3, Frame2});
    ui::SetTabChain({MSFlexGrid1, SmartNetXpButton退出, Cmd开始日期, Cmd结束日期});
}

void Frm汽配进货商品历史价格::Form_Load() {
    loadHistory(Text4, Text1, Text2, Text3, QStringLiteral("进货明细"), PurHistCode);
    MSFlexGrid1->setFocus();
}

void Frm汽配进货商品历史价格::SetShow() {
    // The base call comes first so that the widths set below are the ones that remain.
    BackOfficeReport::SetShow();
    const int w = digitWidth();
    MSFlexGrid1->setColWidthTwips(kColDate, 12 * w);
    MSFlexGrid1->setColWidthTwips(kColBuyer, 10 * w);
    MSFlexGrid1->setColWidthTwips(kColPrice, MoneyChars * w);
}

void Frm汽配进货商品历史价格::SetSQL() {
    // The two dates take no part: the history is every posted receipt of the item.
    readHistory(purchasing::PriceHistoryColumns(),
                [](db::Connection& car) { return purchasing::PriceHistory(car, PurHistCode); },
                {kColDate, kColType, kColBuyer}, kColPrice);
}

void Frm汽配进货商品历史价格::ValuePrice() {
    showSummary(purchasing::SummarisePrices(rows_));
}

// 1740 is the same allowance the constructor takes off Frame3's width; change the two together.
void Frm汽配进货商品历史价格::Layout() { layoutHistory(Frame3, 1740, Frame2, kGridTop); }
