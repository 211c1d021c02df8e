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
constexpr int kColDate = 1, kColType = 2, kColSupplier = 3, kColBuyer = 4, kColPrice = 5;
constexpr int kAlignCentreTop = 3, kAlignRightTop = 6;

BackOfficeParams frameParams() {
    BackOfficeParams p;
    p.startKey = QStringLiteral("采购商品历史价格开始日期");
    p.gridName = QStringLiteral("商品采购历史价格");
    p.minimumWidth = false;     // a small window of its own size
    p.mainWindowState = false;  // centred, as designed
    return p;
}

}  // namespace

void Frm汽配进货商品历史价格::Run() { ui::RunLoaded<Frm汽配进货商品历史价格>(); }

Frm汽配进货商品历史价格::Frm汽配进货商品历史价格()
    : BackOfficeReport("Frm汽配进货商品历史价格", QStringLiteral("商品采购历史价格"), frameParams()) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    statusBar()->setObjectName("StatusBar1");

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(60, 0, 1500, 600));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame1, ui::TwipsRect(100, 100, 1300, 400));
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(1620, 0, kWidth - 1740, 600));
    Label5 = ui::NewLabel("Label5", "开始日期", Frame3, ui::TwipsRect(200, 170, 850, 300));
    makeDateButton("Cmd开始日期", Frame3)->setGeometry(ui::TwipsRect(1080, 100, 1500, 400));
    Label6 = ui::NewLabel("Label6", "结束日期", Frame3, ui::TwipsRect(2800, 170, 850, 300));
    makeDateButton("Cmd结束日期", Frame3)->setGeometry(ui::TwipsRect(3680, 100, 1500, 400));

    Frame2 = ui::NewGroup(this, "Frame2", "商品", ui::TwipsRect(60, 660, kWidth - 120, 760));
    const auto box = [this](const char* label, const char* caption, const char* name, int left, int width,
                            QLabel*& l) {
        l = ui::NewLabel(label, caption, Frame2, ui::TwipsRect(left, 330, 500, 300));
        QLineEdit* t = ui::NewField(name, 0, Frame2, ui::TwipsRect(left + 520, 280, width, 360));
        t->setReadOnly(true);
        return t;
    };
    Text4 = box("Label1", "编码", "Text4", 120, 1500, Label1);
    Text1 = box("Label2", "名称", "Text1", 2260, 2200, Label2);
    Text2 = box("Label3", "型号", "Text2", 5100, 1400, Label3);
    Text3 = box("Label4", "规格", "Text3", 7140, 1600, Label4);

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    grid->setCols(int(purchasing::PriceHistoryColumns().size()) + 1);
    useGrid(grid, kColPrice);  // Enter does nothing, Esc closes
    useWidths({{0, nullptr}, {kColType, "单据类型"}, {kColSupplier, "客户名称"}},
              {{kColType, "单据类型"}, {kColSupplier, "客户名称"}});
    useFrames({Frame1}, {Frame3, Frame2});
    ui::SetTabChain({MSFlexGrid1, SmartNetXpButton退出, Cmd开始日期, Cmd结束日期});
}

void Frm汽配进货商品历史价格::Form_Load() {
    LoadLooks();
    ShowHistoryGoods(Text4, Text1, Text2, Text3, QStringLiteral("进货明细"), PurHistCode);
    LoadDates();
    statusBar()->setPanels(4, {{QStringLiteral("记录数量"), 1000}, {QString(), 1200}, {QStringLiteral("平均价格"), 1000},
                               {QString(), 1200}});
    SetShow();
    SetSQL();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货商品历史价格::SetShow() {
    BackOfficeReport::SetShow();
    // A digit's width: in this font a "-" is too narrow for a whole date or price.
    const int w = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('0'));
    MSFlexGrid1->setColWidthTwips(kColDate, 12 * w);
    MSFlexGrid1->setColWidthTwips(kColBuyer, 10 * w);
    MSFlexGrid1->setColWidthTwips(kColPrice, MoneyChars * w);
}

void Frm汽配进货商品历史价格::SetSQL() {
    // The two dates take no part: the history is every posted receipt of the item.
    rows_ = {};
    try {
        auto car = db::Connection::open(CarDbPath());
        rows_ = purchasing::PriceHistory(*car, PurHistCode);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    const auto handler = std::exchange(MSFlexGrid1->onRowColChange, nullptr);
    MSFlexGrid1->bind(purchasing::PriceHistoryColumns(), rows_.rows);
    MSFlexGrid1->onRowColChange = handler;
    ValuePrice();
    for (int c : {kColDate, kColType, kColBuyer}) MSFlexGrid1->setColAlignmentCode(c, kAlignCentreTop);
    MSFlexGrid1->setColAlignmentCode(kColPrice, kAlignRightTop);
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm汽配进货商品历史价格::ValuePrice() {
    const PriceSummary s = purchasing::SummarisePrices(rows_);
    statusBar()->setPanelText(2, QString::number(s.count));
    statusBar()->setPanelText(4, FormatAmount(s.average));
}

bool Frm汽配进货商品历史价格::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(rows_.size()); }

void Frm汽配进货商品历史价格::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int bar = ui::PixelsToTwipsY(statusBar()->height());
    Frame3->resize(ui::TwipsToPixelsX(std::max(0, W - 1740)), Frame3->height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 120)), Frame2->height());
    MSFlexGrid1->setGeometry(ui::TwipsRect(60, kGridTop, std::max(0, W - 120), std::max(0, H - kGridTop - bar - 60)));
}
