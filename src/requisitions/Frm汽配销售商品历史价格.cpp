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
constexpr int kAlignCentreTop = 3, kAlignRightTop = 6;

BackOfficeParams frameParams() {
    BackOfficeParams p;
    p.startKey = QStringLiteral("销售商品历史价格开始日期");
    p.gridName = QStringLiteral("商品历史价格");
    p.minimumWidth = false;     // a small window of its own size
    p.mainWindowState = false;  // centred, as designed
    return p;
}

}  // namespace

void Frm汽配销售商品历史价格::Run() { ui::RunLoaded<Frm汽配销售商品历史价格>(); }

Frm汽配销售商品历史价格::Frm汽配销售商品历史价格()
    : BackOfficeReport("Frm汽配销售商品历史价格", QStringLiteral("商品销售历史价格"), frameParams()) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, 2900, 600));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame2, ui::TwipsRect(100, 100, 1300, 400));
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
    SmartNetXpButton排序 = ui::NewButton("SmartNetXpButton排序", "排序(&R)", Frame2, ui::TwipsRect(1500, 100, 1300, 400));
    SmartNetXpButton排序->onClick = [this] { SmartNetXpButton排序_Click(); };

    Frame6 = ui::NewFrame(this, "Frame6", ui::TwipsRect(3020, 0, kWidth - 3140, 600));
    Label1 = ui::NewLabel("Label1", "开始日期", Frame6, ui::TwipsRect(200, 170, 850, 300));
    makeDateButton("Cmd开始日期", Frame6)->setGeometry(ui::TwipsRect(1080, 100, 1500, 400));
    Label2 = ui::NewLabel("Label2", "结束日期", Frame6, ui::TwipsRect(2800, 170, 850, 300));
    makeDateButton("Cmd结束日期", Frame6)->setGeometry(ui::TwipsRect(3680, 100, 1500, 400));
    SmartNetXpButton所有日期 = ui::NewButton("SmartNetXpButton所有日期", "&A", Frame6, ui::TwipsRect(5300, 100, 400, 400));
    SmartNetXpButton所有日期->onClick = [this] { SmartNetXpButton所有日期_Click(); };

    Frame1 = ui::NewGroup(this, "Frame1", "商品", ui::TwipsRect(60, 660, kWidth - 120, 760));
    const auto box = [this](const char* label, const char* caption, const char* name, int left, int width,
                            QLabel*& l) {
        l = ui::NewLabel(label, caption, Frame1, ui::TwipsRect(left, 330, 500, 300));
        QLineEdit* t = ui::NewField(name, 0, Frame1, ui::TwipsRect(left + 520, 280, width, 360));
        t->setReadOnly(true);
        return t;
    };
    Text4 = box("Label6", "编码", "Text4", 120, 1600, Label6);
    Text1 = box("Label3", "名称", "Text1", 2360, 2400, Label3);
    Text2 = box("Label4", "型号", "Text2", 5400, 1500, Label4);
    Text3 = box("Label5", "规格", "Text3", 7540, 1700, Label5);

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    grid->setCols(int(requisitions::SalesHistoryColumns().size()) + 1);
    useGrid(grid, kColPrice);  // Enter does nothing, Esc closes
    useWidths({{0, nullptr}, {kColType, "单据类型"}, {kColCustomer, "客户名称"}},
              {{kColType, "单据类型"}, {kColCustomer, "客户名称"}});
    useFrames({Frame2}, {Frame6, Frame1});
    ui::SetTabChain({MSFlexGrid1, SmartNetXpButton退出, SmartNetXpButton排序, Cmd开始日期, Cmd结束日期});
}

void Frm汽配销售商品历史价格::Form_Load() {
    LoadLooks();
    ShowHistoryGoods(Text4, Text1, Text2, Text3, QStringLiteral("出库明细"), SaleHistCode);
    LoadDates();
    statusBar()->setPanels(4, {{QStringLiteral("记录数量"), 1000}, {QString(), 1200}, {QStringLiteral("平均价格"), 1000},
                               {QString(), 1200}});
    SetShow();
    SetSQL();
    Label6->setText(ItemCaptions[1]);
    Label3->setText(ItemCaptions[3]);
    Label4->setText(ItemCaptions[2]);
    Label5->setText(ItemCaptions[4]);
}

void Frm汽配销售商品历史价格::SetShow() {
    BackOfficeReport::SetShow();
    // A digit's width: in this font a "-" is too narrow for a whole date or price.
    const int w = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('0'));
    MSFlexGrid1->setColWidthTwips(kColDate, 12 * w);
    MSFlexGrid1->setColWidthTwips(kColTime, 12 * w);
    MSFlexGrid1->setColWidthTwips(kColClerk, 10 * w);
    MSFlexGrid1->setColWidthTwips(kColPrice, 10 * w);
}

void Frm汽配销售商品历史价格::SetSQL() {
    // The two dates take no part: the history is every issued sale of the item.
    rows_ = {};
    try {
        auto car = db::Connection::open(CarDbPath());
        rows_ = requisitions::SalesPriceHistory(*car, SaleHistCode);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    const auto handler = std::exchange(MSFlexGrid1->onRowColChange, nullptr);
    MSFlexGrid1->bind(requisitions::SalesHistoryColumns(), rows_.rows);
    MSFlexGrid1->onRowColChange = handler;
    ValuePrice();
    for (int c : {kColDate, kColTime, kColType, kColClerk}) MSFlexGrid1->setColAlignmentCode(c, kAlignCentreTop);
    MSFlexGrid1->setColAlignmentCode(kColPrice, kAlignRightTop);
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm汽配销售商品历史价格::ValuePrice() {
    const PriceSummary s = SummarisePrices(rows_, kColPrice - 1);
    statusBar()->setPanelText(2, QString::number(s.count));
    statusBar()->setPanelText(4, FormatAmount(s.average));
}

bool Frm汽配销售商品历史价格::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(rows_.size()); }

void Frm汽配销售商品历史价格::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int bar = ui::PixelsToTwipsY(statusBar()->height());
    Frame6->resize(ui::TwipsToPixelsX(std::max(0, W - 3140)), Frame6->height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 120)), Frame1->height());
    MSFlexGrid1->setGeometry(ui::TwipsRect(60, kGridTop, std::max(0, W - 120), std::max(0, H - kGridTop - bar - 60)));
}
