/*
 * Lists purchase order lines beside what was received for them, and keeps the rows, the grid and
 * three status bar totals in step. SetSQL is the centre: the buttons and the loading of the window
 * lead to it, it reads the filter fields, fills rows_, binds the grid and then has the headings
 * and totals renewed. Printing reads the grid and the status panels back, so it depends on a
 * finished SetSQL. The looks, the status panels and the dates have to be set up before the first
 * run.
 */
#include "purchasing/Frm汽配进货订单完成明细查询.h"

#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货订单完成明细查询打印.h"

#include <QFontMetrics>

namespace {

// In twips. The filter frame ends at 560 + 1050 = 1610, so the grid starts 90 below it; a taller
// frame needs a larger value here.
constexpr int kGridTop = 1700;
// Grid columns, counted from 1 for the first data field. The cells of rows_ count from 0, so grid
// column 9 is cell 8.
constexpr int kColNo = 1, kColDate = 2, kColSupplier = 3, kColUnit = 8, kColOrdered = 9, kColReceipt = 10,
              kColReceived = 11, kColOpen = 12;
constexpr int kAlignCentre = 4;

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("采购订单完成明细查询开始日期"),
            .gridName = QStringLiteral("采购订单完成查询"),
            .bottomMargin = 1000,
            .helpPanel = 9};
}

}  // namespace

void Frm汽配进货订单完成明细查询::Run() { ui::RunLoaded<Frm汽配进货订单完成明细查询>(); }

Frm汽配进货订单完成明细查询::Frm汽配进货订单完成明细查询()
    : BackOfficeReport("Frm汽配进货订单完成明细查询", QStringLiteral("订单完成明细查询"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, 500));
    NewButtons(Frame2, QRect(60, 50, 1300, 400), {1400, 0},
               {{&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "选择(&W)", [this] { SmartNetXpButton宽度_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(120, 560, 11720, 1050));
    ui::NewLabel("Label4", "商品名称", Frame1, ui::TwipsRect(100, 280, 800, 300));
    Text4 = ui::NewField("Text4", 0, Frame1, ui::TwipsRect(900, 240, 1700, 330));
    Command2 = ui::NewButton("Command2", "?", Frame1, ui::TwipsRect(2620, 240, 300, 330));
    Command2->onClick = [this] { Command2_Click(); };
    ui::NewLabel("Label2", "供 应 商", Frame1, ui::TwipsRect(3050, 280, 800, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(3850, 240, 1700, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(5570, 240, 300, 330));
    Command1->onClick = [this] { Command1_Click(); };
    ui::NewLabel("Label3", "商品编码", Frame1, ui::TwipsRect(100, 660, 800, 300));
    Text3 = ui::NewField("Text3", 0, Frame1, ui::TwipsRect(900, 620, 1700, 330));
    ui::NewLabel("Label1", "订货单号", Frame1, ui::TwipsRect(3050, 660, 800, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(3850, 620, 1700, 330));
    makePeriod(Frame1, "Label5", "Label6",
               {{6050, 280, 800, 300}, {6850, 200, 1400, 400}, {6050, 660, 800, 300}, {6850, 600, 1400, 400}});
    SmartNetXpButton所有日期 = makeAllDatesButton("SmartNetXpButton所有日期", Frame1, {8300, 200, 300, 400}, [this] { SmartNetXpButton所有日期_Click(); });
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(8800, 200, 1250, 400));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(8800, 600, 1250, 400));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    grid->setCols(13);
    useReportGrid(grid, kColOpen, Text4, QStringLiteral("回车:查询编辑     F1:帮助     ESC:返回"));
    // The receipt number in column 10 borrows the 单据编号 width of column 1 but is left out of the
    // second list, so that key has a single column behind it there. The date and the three
    // quantities are in neither list; SetShow sizes them.
    useWidths({{0, nullptr},
               {kColNo, "单据编号"},
               {kColSupplier, "客户名称"},
               {4, "编码"},
               {5, "型号"},
               {6, "名称"},
               {7, "规格"},
               {kColUnit, "单位"},
               {kColReceipt, "单据编号"}},
              {{kColNo, "单据编号"}, {kColSupplier, "客户名称"}, {4, "编码"}, {5, "型号"}, {6, "名称"}, {7, "规格"},
               {kColUnit, "单位"}});
    useFrames({Frame2}, {Frame1});
    // The order of the entries is the order the help texts promise: goods name, supplier, goods
    // code, order number, with the search confirmed in the last one.
    useFilters({{Text4, QStringLiteral("回车:下一项     F1:帮助     F12:选择名称     F2:切换窗口"), false, false,
                 [this] { Command2_Click(); }},
                {Text2, QStringLiteral("回车:下一项     F1:帮助     F12:选择供应商     F2:切换窗口     F3:上一项"), false,
                 false, [this] { Command1_Click(); }},
                {Text3, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项")},
                {Text1, QStringLiteral("回车:搜索确认     F1:帮助     F2:切换窗口     F3:上一项")}});
}

// The panels must exist before SetSQL writes its totals into them, and the dates must be loaded
// before it reads the period. Panels count from 1, so 4, 6 and 8 are the blank ones after the
// three captions.
void Frm汽配进货订单完成明细查询::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(9, {{QStringLiteral("翎岫软件"), 900},
                               {QString(), 10},
                               {QStringLiteral("订货总数量"), 1200},
                               {QString(), 600},
                               {QStringLiteral("入库总数量"), 1200},
                               {QString(), 600},
                               {QStringLiteral("未入库总数"), 1200},
                               {QString(), 600},
                               {QString(), 5000}});
    SetShow();
    LoadDates();
    byDate_ = false;
    SetSQL();
}

// Sizes the columns that have no kept width, as multiples of the width of a "0" in the grid's
// present font: with a digit of 120 twips the date column gets 1320. Layout comes last because it
// adds up the column widths.
void Frm汽配进货订单完成明细查询::SetShow() {
    BackOfficeReport::SetShow();
    const int w = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('0'));
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    for (int c : {kColOrdered, kColReceived, kColOpen}) MSFlexGrid1->setColWidthTwips(c, QtyChars * w);
    Layout();
}

// Reads the fields afresh at each call and checks nothing; SetSQL rejects an invalid date itself.
purchasing::CompletionFilter Frm汽配进货订单完成明细查询::filter() const {
    return {.from = startDate(),
            .to = endDate(),
            .number = Text1->text(),
            .supplier = Text2->text(),
            .goodsName = Text4->text(),
            .goodsCode = Text3->text(),
            .byDate = byDate_};
}

void Frm汽配进货订单完成明细查询::SetSQL() {
    // A failure once more without the typed filters; failing again it is told, the list empty.
    if (!runOrRetry([this] {
            // The filter is built inside the attempt, so a second attempt works with the fields as
            // they stand by then and not with a copy of the failed ones.
            const purchasing::CompletionFilter f = filter();
            // Thrown before the database is opened, so a bad date takes the same path as a failed
            // query.
            if (!f.from.isValid() || !f.to.isValid()) throw std::runtime_error("日期错误");
            auto c = db::Connection::open(CarDbPath());
            rows_ = purchasing::CompletionQuery(f).run(*c).rows;
        }))
        rows_.clear();
    {
        // Binding can move the current cell. With the handler off, no row change is handled while
        // the grid is half filled; the block ends right after the bind so that the handler is back
        // for the row selection below.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(purchasing::CompletionColumns(), rows_);
    }
    // The captions and alignments follow the bind, so they hold whatever heading or layout the
    // bind itself has set.
    ShowItenNam();
    ValuePrice();
    for (int c : {kColUnit, kColOrdered, kColReceived, kColOpen}) MSFlexGrid1->setColAlignmentCode(c, kAlignCentre);
    // Row 0 is the heading, so a grid of one row is an empty list and has no line to select.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    // Called directly so that the row display is also renewed when the list is empty and no row
    // was selected.
    Grid_RowColChange();
    // The first run can come before the window is shown, when there is nothing to focus yet.
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Captions 1 to 4 go to columns 4 to 7, so column 6 gets caption 3. The unit in column 8 breaks
// the run and takes caption 7.
void Frm汽配进货订单完成明细查询::ShowItenNam() {
    for (int i = 0; i < 4; ++i) MSFlexGrid1->setTextMatrix(0, 4 + i, ItemCaptions[std::size_t(1 + i)]);
    MSFlexGrid1->setTextMatrix(0, kColUnit, ItemCaptions[7]);
}

void Frm汽配进货订单完成明细查询::ValuePrice() {
    // Exact sums, without the leading blank of the other reports.
    double ordered = 0, received = 0, open = 0;
    // Cells 8, 10 and 11 are grid columns 9, 11 and 12. A null quantity counts as 0, and an empty
    // list writes three zeros over the totals of the list before.
    for (const auto& r : rows_) {
        ordered += r[8].toDouble();
        received += r[10].toDouble();
        open += r[11].toDouble();
    }
    statusBar()->setPanelText(4, NumberText(ordered));
    statusBar()->setPanelText(6, NumberText(received));
    statusBar()->setPanelText(8, NumberText(open));
}

// SetSQL leaves the focus in the grid, so the move to the first filter has to come after it.
// byDate_ is not reset: a list already put in date order stays that way.
void Frm汽配进货订单完成明细查询::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
    Text4->setFocus();
}

void Frm汽配进货订单完成明细查询::SmartNetXpButton所有日期_Click() {
    // Every order's date, whatever the year, then the list in date order from now on.
    byDate_ = true;
    clearFilters();
    // Stays empty when the read fails. The error is told, the captions are set from the empty
    // value and the list is still run.
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto c = db::Connection::open(CarDbPath());
        bounds = purchasing::OrderDateBounds(*c, {});
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    setDateCaptions(bounds);
    SetSQL();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货订单完成明细查询::SmartNetXpButton打印_Click() {
    if (rows_.empty()) return;
    OrderCompletionPrint p;
    // Heading and cells start at grid column 1, so place 0 of each list is column 1 and place 8
    // the ordered quantity. The texts are copied as displayed, so the printout needs no query of
    // its own.
    for (int c = 1; c <= kColOpen; ++c) p.headings << MSFlexGrid1->textMatrix(0, c);
    for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= kColOpen; ++c) cells << MSFlexGrid1->textMatrix(r, c);
        p.rows.push_back(cells);
    }
    p.ordered = statusBar()->panelText(4);
    p.received = statusBar()->panelText(6);
    p.outstanding = statusBar()->panelText(8);
    p.first = Cmd开始日期->caption();
    p.last = Cmd结束日期->caption();
    // The value has to be in place before the window opens, since opening by name passes no data
    // along.
    Frm汽配进货订单完成明细查询打印::Hand(std::move(p));
    // Disabled, not hidden: hiding a modal window would end it.
    handOver([] { OpenWindow(QStringLiteral("Frm汽配进货订单完成明细查询打印"), QStringLiteral("订单完成明细查询打印")); });
}

void Frm汽配进货订单完成明细查询::SmartNetXpButton宽度_Click() { widthDialog(); }

void Frm汽配进货订单完成明细查询::Command2_Click() { pickGoods(Text4); }

void Frm汽配进货订单完成明细查询::Command1_Click() { pickSupplier(Text2, 3); }

// Moves nothing; it only tells whether the grid row holds a line. With three lines, rows 1 to 3
// pass, while the heading and row 4 are refused.
bool Frm汽配进货订单完成明细查询::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(rows_.size()); }

// Works in twips and converts at the end. At a width of 12000 the button frame gets 11870 and the
// filter frame, which starts at 120, gets 12000 - 280 = 11720.
void Frm汽配进货订单完成明细查询::Layout() {
    const int W = ui::PixelsToTwipsX(width());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    const int left = ui::PixelsToTwipsX(Frame1->x());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 2 * (left + 20))), Frame1->height());
    // 500 is added to the column widths. The grid is capped at the window's width and centred
    // below that: a total of 9000 in 12000 starts at 1500.
    int total = 500;
    for (int c = 1; c <= kColOpen; ++c) total += MSFlexGrid1->colWidthTwips(c);
    total = std::min(total, W);
    MSFlexGrid1->setGeometry(ui::TwipsRect(std::max(0, (W - total) / 2), kGridTop, total, gridHeight(kGridTop)));
}
