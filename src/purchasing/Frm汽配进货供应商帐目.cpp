/*
 * Works out per supplier what was owed, billed and paid over a period, and shows it as a grid or a
 * chart with totals in the status bar. SetSQL reads the accounts and binds four columns;
 * MoveReport then computes the owed column, sorts and appends the totals row, and the chart is
 * drawn from the finished grid. A new view option or sort order reads the data again, because
 * MoveReport needs a freshly bound grid. Details and printing use the grid as it stands, totals
 * row last.
 */
#include "purchasing/Frm汽配进货供应商帐目.h"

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
#include "purchasing/Frm汽配进货供应商帐目打印.h"
#include "purchasing/SupplierAccounts.h"
#include "purchasing/SupplierLists.h"

#include <QFontMetrics>

namespace {

constexpr int kGridTop = 1440, kDateFrameWidth = 5400, kFrame5Left = 7450, kFrame5Width = 2300;
// The order fixes the indexes used in MoveReport: sums[0] is payable, sums[1] paid, sums[2]
// opening, sums[3] owed.
const std::vector<int> kSummed{2, 3, 4, 5};

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("采购供应商往来帐目表开始日期"),
            .storeWidthsOnClose = false,
            .minimumWidth = false,
            .mainWindowState = false};
}

QRadioButton* option(const char* name, const char* caption, QWidget* parent, int left, int width = 1000) {
    return ui::NewOption(name, caption, parent, ui::TwipsRect(left, 200, width, 300));
}

}  // namespace

void Frm汽配进货供应商帐目::Run() { ui::RunLoaded<Frm汽配进货供应商帐目>(); }

Frm汽配进货供应商帐目::Frm汽配进货供应商帐目()
    : BackOfficeReport("Frm汽配进货供应商帐目", QStringLiteral("供应商往来帐目表"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, 500));
    NewButtons(Frame2, QRect(60, 60, 1100, 380), {1200, 0},
               {{&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { pop排序->popup(QCursor::pos()); }},
                {&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton帮助, "SmartNetXpButton帮助", "帮助(&H)", [this] { SmartNetXpButton帮助_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(6400, 0, kDateFrameWidth, 550));
    makePeriod(Frame3, "Label1", "Label2",
               {{60, 210, 800, 300}, {860, 160, 1300, 340}, {2220, 210, 800, 300}, {3020, 160, 1300, 340}});
    SmartNetXpButton所有日期 = ui::NewButton("SmartNetXpButton所有日期", "所有日期", Frame3, ui::TwipsRect(4380, 160, 950, 340));
    SmartNetXpButton所有日期->onClick = [this] { SmartNetXpButton所有日期_Click(); };

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(120, 600, 4000, 700));
    ui::NewLabel("Label7", "供应商", Frame1, ui::TwipsRect(100, 230, 700, 300));
    Text7 = ui::NewField("Text7", 0, Frame1, ui::TwipsRect(800, 190, 2700, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(3520, 190, 300, 330));
    Command1->onClick = [this] { Command1_Click(); };

    Frame4 = ui::NewFrame(this, "Frame4", ui::TwipsRect(4200, 600, 3200, 700));
    Opt表格 = option("Opt表格", "表格", Frame4, 120);
    Opt直方图 = option("Opt直方图", "直方图", Frame4, 1100, 1000);
    Opt饼图 = option("Opt饼图", "饼  图", Frame4, 2150);
    Frame5 = ui::NewFrame(this, "Frame5", ui::TwipsRect(kFrame5Left, 600, kFrame5Width, 700));
    Opt采购额 = option("Opt采购额", "采购额", Frame5, 120);
    Opt应付额 = option("Opt应付额", "应付额", Frame5, 1150);
    // clicked is not raised by setChecked, so the defaults that Form_Load sets start no query.
    for (QRadioButton* o : {Opt表格, Opt直方图, Opt饼图, Opt采购额, Opt应付额})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { View_Click(); });

    // The numbers are the codes MoveReport tests, not menu positions: 3 sorts by payable (column
    // 2), 2 by owed (column 5).
    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                    {{&pop供应商名称, "pop供应商名称", "供应商名称", [this] { Sort_Click(1); }},
                     {&pop应付金额, "pop应付金额", "应付金额", [this] { Sort_Click(3); }},
                     {&pop欠付金额, "pop欠付金额", "欠付金额", [this] { Sort_Click(2); }}});

    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->hide();
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setRows(1);
    grid->setCols(6);
    grid->setGeometry(ui::TwipsRect(120, kGridTop, 11700, 5000));
    useGrid(grid, 5, [this] { Text7->setFocus(); });
    useFrames({Frame2}, {Frame1, Frame3, Frame4, Frame5});
    selectOnFocus(Text7);
    // In a narrow window the date frame lies on the button bar Frame2; raised, its buttons stay
    // visible and can be clicked.
    Frame3->raise();

    setHelpLine(Text7, QStringLiteral("F1:帮助     回车:查询确认 "), 7);
    setHelpLine(MSFlexGrid1, QStringLiteral("F1:帮助     回车:切换到查询     ESC:返回"), 7);
    setFieldKey(Text7, Qt::Key_Return, [this] {
        SetSQL();
        MSFlexGrid1->setFocus();
    });
    setFieldKey(Text7, Qt::Key_F12, [this] { Command1_Click(); });
    setFieldKey(Text7, Qt::Key_F2, [this] { MSFlexGrid1->setFocus(); });
    setHelpTopic(490);
}

void Frm汽配进货供应商帐目::Form_Load() {
    setWindowState(windowState() | Qt::WindowMaximized);
    LoadLooks();
    statusBar()->setPanels(7, {{QStringLiteral("应付总额"), 950},
                               {QString(), 1300},
                               {QStringLiteral("已付总额"), 950},
                               {QString(), 1300},
                               {QStringLiteral("欠付总额 "), 950},
                               {QString(), 1300},
                               {QString(), 5000}});
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 3500);
    MSFlexGrid1->setColWidthTwips(
        2, (MoneyChars + 2) * ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-')));
    // Layout reads the view option, and SetSQL the dates, options and sort order, so these are set
    // before both calls.
    order_ = 1;
    Opt表格->setChecked(true);
    Opt应付额->setChecked(true);
    LoadDates();
    Layout();
    SetSQL();
}

void Frm汽配进货供应商帐目::SetSQL() {
    std::vector<purchasing::SupplierAccount> accounts;
    const auto read = [&] {
        const QDate from = startDate(), to = endDate();
        if (!from.isValid() || !to.isValid()) throw db::Error(QStringLiteral("日期错误"));
        auto car = db::Connection::open(CarDbPath());
        auto customers = db::Connection::open(CustomerDbPath());
        accounts = purchasing::SupplierStatement(*car, *customers, from, to, Text7->text());
    };
    bool read_ok = true;
    try {
        read();
    } catch (const std::exception&) {
        // Once more without the supplier filter; failing again, it is told.
        Text7->clear();
        // The first error is dropped. If this attempt succeeds, the unfiltered list on view agrees
        // with the emptied Text7.
        try {
            read();
        } catch (const std::exception& e) {
            read_ok = false;
            accounts.clear();
            ShowDbError(e);
        }
    }
    {
        // The rows bound at once, the figures as their values shown as amounts.
        std::vector<std::vector<QVariant>> cells;
        cells.reserve(accounts.size());
        for (const auto& a : accounts) cells.push_back({a.supplier, a.payable, a.paid, a.opening});
        for (int c = 2; c <= 4; ++c) MSFlexGrid1->setColumnFormat(c, AmountText);
        // The row handler stays off while the rows are replaced; afterStep runs it once, when the
        // grid is complete.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind({QStringLiteral("供应商"), QStringLiteral("应付金额"), QString(), QString()}, cells);
        MSFlexGrid1->setCols(6);
    }
    if (!read_ok) {
        MoveReport();
        // MoveReport writes 0 into these panels for an empty grid. They are blanked afterwards so
        // a failed read doesn't pass for a statement with nothing owed.
        for (int p : {2, 4, 6}) statusBar()->setPanelText(p, QString());
        MSChart1->clear();
        afterStep();
        return;
    }
    MoveReport();
    // Must follow MoveReport, which fills column 5. Opt采购额 charts payable (column 2), while Opt应付额
    // charts the owed amount (column 5).
    purchasing::DrawSupplierChart(MSChart1, *MSFlexGrid1, Opt采购额->isChecked() ? 2 : 5, Opt饼图->isChecked(), true);
    afterStep();
}

// Completes a freshly bound grid. Run twice on one binding, it would take the totals row for a
// supplier and append a second totals row.
void Frm汽配进货供应商帐目::MoveReport() {
    const int money = (MoneyChars + 2) * ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-'));
    MSFlexGrid1->setTextMatrix(0, 3, QStringLiteral("已付金额"));
    MSFlexGrid1->setTextMatrix(0, 4, QStringLiteral("期初欠付"));
    MSFlexGrid1->setTextMatrix(0, 5, QStringLiteral("欠付金额"));
    for (int c = 2; c <= 5; ++c) MSFlexGrid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 3; c <= 5; ++c) MSFlexGrid1->setColWidthTwips(c, money);
    const int n = MSFlexGrid1->rows() - 1;
    if (n <= 0) {
        // An empty statement has no totals row; its totals read 0 rather than the last query's.
        for (int p : {2, 4, 6}) statusBar()->setPanelText(p, FormatAmount(0));
        return;
    }
    // Owed = opening owed + payable - paid, of the amounts as shown.
    const auto shown = [this](int r, int c) { return ShownAmount(MSFlexGrid1->number(r, c)); };
    // With 1000.00 opening, 250.00 payable and 400.00 paid, 850.00 is owed. An overpayment comes
    // out negative: 0 + 100.00 - 150.00 = -50.00.
    for (int r = 1; r <= n; ++r) {
        const double owed = shown(r, 4) + shown(r, 2) - shown(r, 3);
        MSFlexGrid1->setValue(r, 5, owed, FormatAmount(owed));
    }
    // Sorted before the totals row is added; later, that row would be sorted in among the
    // suppliers.
    if (n > 1) {
        if (order_ == 2) MSFlexGrid1->sort(5, false);
        else if (order_ == 3) MSFlexGrid1->sort(2, false);
        else MSFlexGrid1->sort(1, true);
    }
    const std::vector<double> sums = purchasing::AppendTotalsRow(MSFlexGrid1, kSummed);
    statusBar()->setPanelText(2, FormatAmount(sums[0]));
    statusBar()->setPanelText(4, FormatAmount(sums[1]));
    statusBar()->setPanelText(6, FormatAmount(sums[3]));
}

// Common end of a query, a detail view and a printout: picks the first row if none is current,
// runs the row handler and returns the focus to the grid, but only once the window is visible.
void Frm汽配进货供应商帐目::afterStep() {
    if (MSFlexGrid1->rows() > 1 && MSFlexGrid1->row() < 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm汽配进货供应商帐目::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const bool chartView = !Opt表格->isChecked();
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, kGridTop, std::max(0, W - 240), std::max(0, H - kGridTop - 800)));
    purchasing::ShowGridOrChart(this, MSFlexGrid1, MSChart1, chartView, false);
    Frame5->setEnabled(chartView);
    // A wide window puts the dates on the line of the options, a narrow one at the top right.
    const bool wide = W > 15000;
    const int top = wide ? 200 : 160;
    // Wide: the left edge is 7450 + 2300 + 50 = 9800, just past Frame5. Narrow: a width of 12000
    // gives 12000 - 200 - 5400 = 6400.
    Frame3->setGeometry(wide ? ui::TwipsRect(kFrame5Left + kFrame5Width + 50, 600, kDateFrameWidth, 650)
                             : ui::TwipsRect(std::max(0, W - 200 - kDateFrameWidth), 0, kDateFrameWidth, 550));
    for (QWidget* b : {static_cast<QWidget*>(Cmd开始日期), static_cast<QWidget*>(Cmd结束日期),
                       static_cast<QWidget*>(SmartNetXpButton所有日期)})
        b->move(b->x(), ui::TwipsToPixelsY(top));
}

void Frm汽配进货供应商帐目::SmartNetXpButton所有日期_Click() {
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto car = db::Connection::open(CarDbPath());
        bounds = DateBounds(*car, QStringLiteral("进库表"), QStringLiteral("日期"), QStringLiteral("类型<>'订货'"));
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    const QDate today = QDate::currentDate();
    Cmd开始日期->setCaption((bounds ? bounds->first : today).toString(Qt::ISODate));
    // Without documents both dates become today. The end is never before today: documents from 1
    // March to 5 June, looked up on 10 June, give 1 March to 10 June; a last document of 12 June
    // gives 12 June.
    Cmd结束日期->setCaption((bounds ? std::max(bounds->second, today) : today).toString(Qt::ISODate));
    SetSQL();
}

// The answer comes back in shared variables. PartnerOK is cleared first so that a true left from
// an earlier choice doesn't count. The name is only filled in; no query is started here.
void Frm汽配进货供应商帐目::Command1_Click() {
    PartnerKind = 3;
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (PartnerOK) Text7->setText(PartnerName);
}

void Frm汽配进货供应商帐目::View_Click() {
    Layout();
    SetSQL();
}

// Queries again instead of sorting in place, since the grid on view already holds its totals row.
void Frm汽配进货供应商帐目::Sort_Click(int order) {
    order_ = order;
    SetSQL();
}

// Three suppliers make five grid rows: the heading, rows 1 to 3 and the totals in row 4. Only rows
// 1 to 3 pass.
void Frm汽配进货供应商帐目::SmartNetXpButton明细_Click() {
    const int row = MSFlexGrid1->row();
    if (!hasSuppliers() || row < 1 || row >= MSFlexGrid1->rows() - 1) return;  // the totals row names no supplier
    // The filter is shared between windows, so it is emptied first to drop conditions left by an
    // earlier use.
    PurListFilter = {};
    PurListFilter.startDate = Cmd开始日期->caption();
    PurListFilter.endDate = Cmd结束日期->caption();
    PurListFilter.supplier = MSFlexGrid1->textMatrix(row, 1);
    PurListFilter.settled = 0;
    OpenWindow(QStringLiteral("Frm汽配进货明细清单"), QStringLiteral("进货明细清单"));
    afterStep();
}

void Frm汽配进货供应商帐目::SmartNetXpButton打印_Click() {
    if (!hasSuppliers()) return;
    const int row = MSFlexGrid1->row();
    // The window is disabled while the printout is open, so the user can't start a query or sort
    // meanwhile.
    setEnabled(false);
    // Columns 1 to 5 are copied as they stand, so the printout keeps the sort order on view
    // without another query.
    Frm汽配进货供应商帐目打印::Run(
        {purchasing::CopyGrid(*MSFlexGrid1, 1, 5), Cmd开始日期->caption(), Cmd结束日期->caption()});
    setEnabled(true);
    if (row >= 1 && row < MSFlexGrid1->rows()) MSFlexGrid1->setRow(row);
    afterStep();
}

void Frm汽配进货供应商帐目::SmartNetXpButton帮助_Click() { ui::ShowHelp(490); }
