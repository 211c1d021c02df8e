/*
 * Shows for each supplier the purchase total, the amount paid and the amount owed, as a table with
 * a totals row or as a chart. Searching, clearing and changing the view all lead to SetSQL, which
 * reads the figures, fills the grid, draws the chart and only then appends the totals. That order
 * keeps the totals row out of the chart. read_ records whether the last read succeeded, and
 * sorting depends on it because a failed read leaves no totals row.
 */
#include "purchasing/Frm汽配进货应付款.h"

#include "common/Convert.h"
#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/ui/Help.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货应付款打印.h"
#include "purchasing/SupplierAccounts.h"
#include "purchasing/SupplierLists.h"

#include <QFontMetrics>

namespace {

constexpr int kGridTop = 1440, kGridWidth = 7305, kPaidWidth = 1100;
// The amount columns to be totalled. The sums come back in this order, so sums[2] belongs to
// column 4, the amount owed; changing the list means changing that index in ValueTotal and sortBy.
const std::vector<int> kSummed{2, 3, 4};

BackOfficeParams frameParams() {
    BackOfficeParams p;  // no start date, no widths: the window writes nothing
    p.storeWidthsOnClose = false;
    p.minimumWidth = false;
    p.mainWindowState = false;
    return p;
}

}  // namespace

void Frm汽配进货应付款::Run() { ui::RunLoaded<Frm汽配进货应付款>(); }

// Builds the controls and connects them without reading any figures; the first read comes from
// Form_Load.
Frm汽配进货应付款::Frm汽配进货应付款()
    : BackOfficeReport("Frm汽配进货应付款", QStringLiteral("商品进货应付款"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11880, 500));
    NewButtons(Frame2, QRect(60, 60, 1100, 380), {1200, 0},
               {{&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
                {&SmartNetXpButton付款查询, "SmartNetXpButton付款查询", "付款(&K)",
                 [this] { SmartNetXpButton付款查询_Click(); }},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { pop排序->popup(QCursor::pos()); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton帮助, "SmartNetXpButton帮助", "帮助(&H)", [this] { SmartNetXpButton帮助_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(120, 600, 6000, 700));
    ui::NewLabel("Label6", "供应商", Frame1, ui::TwipsRect(100, 230, 700, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(800, 190, 2500, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(3320, 190, 300, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "搜索(&F)", Frame1, ui::TwipsRect(3750, 170, 1000, 360));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(4850, 170, 1000, 360));
    Command1->onClick = [this] { Command1_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    Frame4 = ui::NewFrame(this, "Frame4", ui::TwipsRect(6240, 600, 3600, 700));
    Opt表格 = ui::NewOption("Opt表格", "表格", Frame4, ui::TwipsRect(120, 200, 1000, 300));
    Opt饼图 = ui::NewOption("Opt饼图", "饼  图", Frame4, ui::TwipsRect(1260, 200, 1000, 300));
    Opt直方图 = ui::NewOption("Opt直方图", "直方图", Frame4, ui::TwipsRect(2400, 200, 1100, 300));
    // The clicked signal comes from the user's action and not from setChecked, so choosing the
    // table view in Form_Load does not start an extra read.
    for (QRadioButton* o : {Opt表格, Opt饼图, Opt直方图})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { View_Click(); });

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                    {{&pop供应商, "pop供应商", "供应商名称", [this] { pop供应商_Click(); }},
                     {&pop供应商进货额, "pop供应商进货额", "进货总额", [this] { pop供应商进货额_Click(); }},
                     {&pop欠付供应商金额, "pop欠付供应商金额", "应付金额", [this] { pop欠付供应商金额_Click(); }}});

    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->hide();
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setRows(1);
    // Column 0 is kept at no width; 1 is the supplier, 2 the purchase total, 3 the amount paid and
    // 4 the amount owed.
    grid->setCols(5);
    grid->setGeometry(ui::TwipsRect(120, kGridTop, kGridWidth, 5000));
    useGrid(grid, 4, [this] { Text2->setFocus(); });
    useFrames({Frame2}, {Frame1, Frame4});
    selectOnFocus(Text2);

    const auto toGrid = [this] { MSFlexGrid1->setFocus(); };
    setHelpLine(Text2, QStringLiteral("回车:搜索确认     F1:帮助     F2:切换窗口     F12:交互选择     ESC:切换窗口"), 3);
    setHelpLine(MSFlexGrid1, QStringLiteral("回车:查询编辑     F1:帮助     ESC:返回"), 3);
    setFieldKey(Text2, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(Text2, Qt::Key_F12, [this] { Command1_Click(); });
    setFieldKey(Text2, Qt::Key_F2, toGrid);
    setFieldKey(Text2, Qt::Key_Escape, toGrid);
    setHelpTopic(480);
}

void Frm汽配进货应付款::Form_Load() {
    setWindowState(windowState() | Qt::WindowMaximized);  // whatever the main window's state
    LoadLooks();
    statusBar()->setPanels(3, {{QStringLiteral("应付总额"), 900}, {QString(), 1200}, {QString(), 7000}});
    const int w = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-'));
    const int money = (MoneyChars + 2) * w;
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 3500);
    for (int c = 2; c <= 4; ++c) {
        MSFlexGrid1->setColWidthTwips(c, money);
        MSFlexGrid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    MSFlexGrid1->setTextMatrix(0, 3, QStringLiteral("已付总额"));
    MSFlexGrid1->setTextMatrix(0, 4, QStringLiteral("应付总额"));
    MSFlexGrid1->setFiguresWhole(true);
    // Has to be set before the two calls below: Layout takes from it whether grid or chart is
    // shown.
    Opt表格->setChecked(true);
    Layout();
    SetSQL();
}

// Opens both databases anew for each read and narrows the suppliers by the text in Text2. An
// exception is told, and the method goes on with an empty list, so old figures do not stay on
// screen.
void Frm汽配进货应付款::SetSQL() {
    std::vector<purchasing::SupplierPayable> payables;
    bool read = true;
    try {
        auto car = db::Connection::open(CarDbPath());
        auto customers = db::Connection::open(CustomerDbPath());
        payables = purchasing::OpenPayables(*car, *customers, Text2->text());
    } catch (const std::exception& e) {
        read = false;
        ShowDbError(e);
    }
    // Only supplier and total are bound; the paid and owed columns are filled by hand further
    // down.
    std::vector<std::vector<QVariant>> cells;
    cells.reserve(payables.size());
    for (const auto& p : payables) cells.push_back({p.supplier, p.amount});
    MSFlexGrid1->setColumnFormat(2, AmountText);
    {
        // Binding and narrowing the grid move its current cell: no row change meanwhile.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind({QStringLiteral("供应商"), QStringLiteral("总金额")}, cells);
        // Binding two fields leaves the grid too narrow for the paid and owed columns, so all five
        // are restored before their headings and values are written.
        MSFlexGrid1->setCols(5);
    }
    MSFlexGrid1->setTextMatrix(0, 3, QStringLiteral("已付总额"));
    MSFlexGrid1->setTextMatrix(0, 4, QStringLiteral("应付总额"));
    for (int c = 2; c <= 4; ++c) MSFlexGrid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    MSFlexGrid1->setColWidthTwips(3, kPaidWidth);
    MSFlexGrid1->setColWidthTwips(4, kPaidWidth);
    // The owed amount is the difference of the two amounts as shown.
    for (std::size_t i = 0; i < payables.size(); ++i) {
        const int r = int(i) + 1;
        // If amounts are shown to two places, a total of 10.006 and a payment of 4.004 appear as
        // 10.01 and 4.00 and the debt as 6.01. Subtracting the raw values would give 6.002, shown
        // as 6.00, and the row would not add up for the reader.
        const double paid = payables[i].paid, owed = ShownAmount(payables[i].amount) - ShownAmount(paid);
        MSFlexGrid1->setValue(r, 3, paid, FormatAmount(paid));
        MSFlexGrid1->setValue(r, 4, owed, FormatAmount(owed));
    }
    Layout();  // the columns may have widened for their figures
    read_ = read;
    if (!read) {
        // A failed read shows no figures: no totals row, no total, no chart.
        MSChart1->clear();
        statusBar()->setPanelText(2, QString());
        afterStep();
        return;
    }
    // Must stay ahead of ValueTotal, or the totals row would be drawn as if it were one more
    // supplier.
    purchasing::DrawSupplierChart(MSChart1, *MSFlexGrid1, 4, Opt饼图->isChecked(), false);
    Grid_RowColChange();
    ValueTotal();
    // During loading the window may not be on screen yet, so the focus is moved only once it is
    // visible.
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Adds the totals row and repeats the amount owed in the status bar. Call it once for each filling
// of the grid, as it appends a row.
void Frm汽配进货应付款::ValueTotal() {
    const std::vector<double> sums = purchasing::AppendTotalsRow(MSFlexGrid1, kSummed);
    statusBar()->setPanelText(2, FormatAmount(sums[2]));
}

void Frm汽配进货应付款::afterStep() {
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm汽配进货应付款::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 120)), Frame2->height());
    // As designed, or wider to show every column whole, within the window.
    const int wide = std::max(ui::TwipsToPixelsX(kGridWidth), MSFlexGrid1->widthForColumns());
    MSFlexGrid1->resize(std::min(wide, std::max(0, width() - ui::TwipsToPixelsX(240))),
                        ui::TwipsToPixelsY(std::max(0, H - kGridTop - 800)));
    purchasing::ShowGridOrChart(this, MSFlexGrid1, MSChart1, !Opt表格->isChecked(), true);
}

void Frm汽配进货应付款::SmartNetXpButton查询_Click() {
    SetSQL();
    afterStep();
}

void Frm汽配进货应付款::SmartNetXpButton清空_Click() {
    // An empty field is searched like any other text, so clearing also refreshes the list.
    Text2->clear();
    SmartNetXpButton查询_Click();
}

void Frm汽配进货应付款::Command1_Click() {
    PartnerKind = 1;
    // Reset before the selection window opens, so an earlier choice cannot pass for a new one; if
    // nothing is chosen the field keeps its text. The search itself is left to the user.
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (PartnerOK) Text2->setText(PartnerName);
}

// Layout switches between grid and chart, and SetSQL then reads again and redraws the chart in the
// chosen form.
void Frm汽配进货应付款::View_Click() {
    Layout();
    SetSQL();
}

void Frm汽配进货应付款::SmartNetXpButton明细_Click() {
    if (MSFlexGrid1->rows() <= 1) return;
    // The shared filter is emptied first, so that conditions from an earlier use do not narrow the
    // detail list as well.
    PurListFilter = {};
    PurListFilter.supplier = MSFlexGrid1->textMatrix(MSFlexGrid1->row(), 1);
    PurListFilter.settled = 2;
    OpenWindow(QStringLiteral("Frm汽配进货明细清单"), QStringLiteral("进货明细清单"));
    afterStep();
}

void Frm汽配进货应付款::SmartNetXpButton付款查询_Click() {
    OpenWindow(QStringLiteral("Frm汽配进货结帐查询"), QStringLiteral("付款查询"));
    afterStep();
}

void Frm汽配进货应付款::SmartNetXpButton打印_Click() {
    // The row is noted before printing and put back only if it still exists. The window is
    // disabled while the print window runs, so the grid being copied cannot be operated meanwhile.
    const int row = MSFlexGrid1->row();
    setEnabled(false);
    Frm汽配进货应付款打印::Run({purchasing::CopyGrid(*MSFlexGrid1, 1, 4), {}, {}});
    setEnabled(true);
    if (row >= 1 && row < MSFlexGrid1->rows()) MSFlexGrid1->setRow(row);
    afterStep();
}

void Frm汽配进货应付款::SmartNetXpButton帮助_Click() { ui::ShowHelp(480); }

// Sorts the rows already in the grid without a new read, keeping the totals row apart from the
// suppliers. After a failed read there is no such row, so nothing is sorted.
void Frm汽配进货应付款::sortBy(int col, bool ascending) {
    if (!read_) return;
    const std::vector<double> sums = purchasing::SortKeepingTotals(MSFlexGrid1, col, ascending, kSummed);
    statusBar()->setPanelText(2, FormatAmount(sums[2]));
    afterStep();
}

// Names sort upwards, while both amounts sort downwards to bring the largest suppliers and debts
// to the top.
void Frm汽配进货应付款::pop供应商_Click() { sortBy(1, true); }
void Frm汽配进货应付款::pop供应商进货额_Click() { sortBy(2, false); }
void Frm汽配进货应付款::pop欠付供应商金额_Click() { sortBy(4, false); }
