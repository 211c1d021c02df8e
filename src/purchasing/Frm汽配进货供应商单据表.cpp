/*
 * Lists purchasing documents by supplier for a period, with payable, due, paid and owing totals in
 * the status bar, and opens payment or details for the current row. SetSQL is the centre: it takes
 * the controls through filter(), has query() read the totals and first page and bind the grid,
 * then restores widths, alignments, totals and the current row. Form_Load, the settlement options,
 * the clear button, Enter in the last field and a payment that changed data all come back to it.
 * Later pages are read when the grid asks for them, with the filter captured at binding. totals_
 * and read_ carry the outcome of the last read to the commands and the status bar.
 */
#include "purchasing/Frm汽配进货供应商单据表.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

// kPageRows is the query limit, the offset step and the grid's page size at once, so all three
// must keep using it. The other values on this line are twips.
constexpr int kPageRows = 200, kGridLeft = 120, kGridTop = 1700, kDateWidth = 5100;
// Grid columns, counted with column 0 in front of the data: a value at index n of a shownPage row
// lands in column n + 1, so the id at index 12 is column 13.
constexpr int kColSupplier = 1, kColNumber = 4, kColType = 5, kColStore = 6, kColSettled = 12, kColId = 13;
constexpr int kCentreTop = 3, kRightTop = 6;

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("进货供应商单据表开始日期"), .gridName = QStringLiteral("进货供应商单据表")};
}

// A page as the grid shows it: the amounts formatted, the settled picture drawn in its cell.
std::vector<std::vector<QVariant>> shownPage(ui::FlexGrid* grid, int firstRow, const db::Rows& rows) {
    std::vector<std::vector<QVariant>> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows.rows[i];
        // The stored flag is needed twice: the figures depend on it, and it picks the picture. It
        // is never shown as text.
        const bool settled = StoredYes(r[10]);
        const purchasing::DocumentFigures f =
            purchasing::FiguresOfDocument(r[7].toDouble(), r[8].toDouble(), r[9].toDouble(), settled, r[12]);
        // The order here must match SupplierDocumentColumns, the kCol constants and the column
        // numbers in SetShow and SetSQL. The empty QVariant keeps column 12 free for the picture;
        // leaving it out would move the id, paid and owing one column to the left.
        out.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], f.payable, f.due, f.discount, f.allowance, QVariant(),
                       r[11], f.paid, f.owing});
        // Pictures are set by absolute grid row, not by place in the page, hence firstRow: the
        // third record of a page that starts at row 201 is drawn in row 203.
        grid->setCellPicture(firstRow + int(i), kColSettled, goods::PostedMark(settled));
    }
    return out;
}

}  // namespace

void Frm汽配进货供应商单据表::Run() { ui::RunLoaded<Frm汽配进货供应商单据表>(); }

// Builds the controls and hands the period, grid, widths and frames to the base class. No list is
// read here; that waits for Form_Load, once the dates and lookups are filled.
Frm汽配进货供应商单据表::Frm汽配进货供应商单据表()
    : BackOfficeReport("Frm汽配进货供应商单据表", QStringLiteral("供应商单据表"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, 500));
    NewButtons(Frame2, QRect(60, 60, 1100, 380), {1200, 0},
               {{&SmartNetXpButton付款, "SmartNetXpButton付款", "付款(&F)", [this] { SmartNetXpButton付款_Click(); }},
                {&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});
    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(11870 - kDateWidth, 0, kDateWidth, 500));
    makePeriod(Frame3, "Label5", "Label6",
               {{60, 130, 800, 300}, {860, 60, 1300, 380}, {2260, 130, 800, 300}, {3060, 60, 1300, 380}});
    SmartNetXpButton所有日期 = makeAllDatesButton("SmartNetXpButton所有日期", Frame3, {4460, 60, 500, 380}, [this] { QueryFrame::SmartNetXpButton所有日期_Click(); });
    // Gives the all-dates button its database, table, date column and condition, so its period is
    // meant for posted receipts and returns rather than the whole table.
    useAllDates(CarDbPath, QStringLiteral("进库表"), QStringLiteral("日期"), purchasing::PostedReceiptsAndReturns());

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(120, 560, 7600, 1050));
    ui::NewLabel("Label1", "供 应 商", Frame1, ui::TwipsRect(100, 290, 800, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(900, 250, 1800, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(2720, 250, 300, 330));
    Command1->onClick = [this] { Command1_Click(); };
    ui::NewLabel("Label2", "单据编号", Frame1, ui::TwipsRect(3150, 290, 800, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(3950, 250, 1500, 330));
    ui::NewLabel("Label3", "业 务 员", Frame1, ui::TwipsRect(100, 650, 800, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(900, 610, 2120, 330));
    ui::NewLabel("Label4", "仓    库", Frame1, ui::TwipsRect(3150, 650, 800, 300));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(3950, 610, 1500, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(5650, 230, 1100, 360));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(5650, 600, 1100, 360));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(7800, 560, 1100, 1050));
    Opt结清 = ui::NewOption("Opt结清", "结清", Frame4, ui::TwipsRect(120, 150, 900, 270));
    Opt未结清 = ui::NewOption("Opt未结清", "未结清", Frame4, ui::TwipsRect(120, 430, 900, 270));
    Opt全部 = ui::NewOption("Opt全部", "全部", Frame4, ui::TwipsRect(120, 710, 900, 270));
    // clicked answers the user only, not setChecked, so Form_Load can preset an option without
    // starting a read of its own.
    for (QRadioButton* o : {Opt结清, Opt未结清, Opt全部})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    grid->setCols(16);
    // From here on the code uses MSFlexGrid1, so the help lines and keys for the grid have to come
    // after this call. The grid's own action is payment, the same handler as the button.
    useGrid(grid, 15, [this] { SmartNetXpButton付款_Click(); });
    useWidths({{kColSupplier, "客户名称"}, {2, nullptr}, {kColNumber, "单据编号"}, {kColType, "单据类型"},
               {kColStore, "单据仓库"}, {kColId, nullptr}},
              {{kColSupplier, "客户名称"}, {kColNumber, "单据编号"}, {kColType, "单据类型"}, {kColStore, "单据仓库"}});
    useFrames({Frame2}, {Frame1, Frame3, Frame4});
    selectOnFocus(Text1);
    selectOnFocus(Text2);

    // to() copies the widget pointer when the key is bound, so its target must already exist;
    // toGrid looks the member up when the key is pressed.
    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    const auto toGrid = [this] { MSFlexGrid1->setFocus(); };
    setHelpLine(Text1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F12:选择供应商 "), 11);
    setHelpLine(Text2, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口      F3:上一项"), 11);
    setHelpLine(DBCombo1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项    F4:下拉菜单"), 11);
    setHelpLine(DBCombo2, QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项    F4:下拉菜单"), 11);
    setHelpLine(MSFlexGrid1, QStringLiteral("回车:付款     F1:帮助     F2:切换到查询     ESC:返回"), 11);
    // Enter walks supplier, number, clerk, warehouse, and F3 walks back. F2 goes from a field to
    // the grid, and from the grid always to the supplier field.
    setFieldKey(Text1, Qt::Key_Return, to(Text2));
    setFieldKey(Text1, Qt::Key_F12, [this] { Command1_Click(); });
    setFieldKey(Text1, Qt::Key_F2, toGrid);
    setFieldKey(Text2, Qt::Key_Return, to(DBCombo1));
    setFieldKey(Text2, Qt::Key_F3, to(Text1));
    setFieldKey(Text2, Qt::Key_Up, to(Text1));
    setFieldKey(Text2, Qt::Key_F2, toGrid);
    setFieldKey(DBCombo1, Qt::Key_Return, to(DBCombo2));
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    setFieldKey(DBCombo1, Qt::Key_F3, to(Text2));
    setFieldKey(DBCombo1, Qt::Key_F2, toGrid);
    // The last field of the chain runs the query instead of moving on.
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(DBCombo2, Qt::Key_Delete, [this] { DBCombo2->setText({}); });
    setFieldKey(DBCombo2, Qt::Key_F3, to(DBCombo1));
    setFieldKey(DBCombo2, Qt::Key_F2, toGrid);
    setFieldKey(MSFlexGrid1, Qt::Key_F2, to(Text1));
}

// SetSQL comes last because it depends on the rest: filter() reads the dates, combos and options,
// and ShowColor writes into the panels created here.
void Frm汽配进货供应商单据表::Form_Load() {
    LoadLooks();
    // Panels are numbered from 1: captions stand at 3, 5, 7 and 9, the amounts ShowColor writes at
    // 4, 6, 8 and 10, and the help lines at 11. Adding a panel in between means changing those
    // numbers too.
    statusBar()->setPanels(11, {{QString(), 10},
                                {QString(), 10},
                                {QStringLiteral("应付金额"), 900},
                                {QString(), 1200},
                                {QStringLiteral("实付金额"), 900},
                                {QString(), 1200},
                                {QStringLiteral("已付金额"), 900},
                                {QString(), 1200},
                                {QStringLiteral("欠付金额"), 900},
                                {QString(), 1200},
                                {QString(), 9000}});
    lookup::FillOrTell(DBCombo1, [] { return lookup::StaffNames(); });
    lookup::FillOrTell(DBCombo2, [] { return lookup::Warehouses(); });
    LoadDates();
    Opt全部->setChecked(true);
    SetSQL();
}

// Sets the nine columns that useWidths does not name, after the base class has done its part.
// Widths are counted in dashes of the current font and so follow it: with a dash of 90 twips,
// column 3 gets 12 * 90 = 1080.
void Frm汽配进货供应商单据表::SetShow() {
    BackOfficeReport::SetShow();
    const int u = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    const std::pair<int, int> widths[] = {{3, 12}, {7, 8},         {8, MoneyChars},  {9, MoneyChars}, {10, 5},
                                          {11, MoneyChars}, {12, 5}, {14, MoneyChars}, {15, MoneyChars}};
    for (const auto& [col, chars] : widths) MSFlexGrid1->setColWidthTwips(col, chars * u);
}

// Takes the controls as they stand, the texts untrimmed. Dates are not checked here but in
// query(), and with neither 结清 nor 未结清 chosen the filter covers all documents.
purchasing::DocumentFilter Frm汽配进货供应商单据表::filter() const {
    purchasing::DocumentFilter f;
    f.from = startDate();
    f.to = endDate();
    f.settlement = Opt未结清->isChecked() ? purchasing::Settlement::Unsettled
                   : Opt结清->isChecked() ? purchasing::Settlement::Settled
                                         : purchasing::Settlement::All;
    f.supplier = Text1->text();
    f.number = Text2->text();
    f.clerk = DBCombo1->text();
    f.warehouse = DBCombo2->text();
    return f;
}

// Reads first and touches the window afterwards: on failure it tells the error and returns false
// with totals_ and the grid as they were, leaving SetSQL to empty them.
bool Frm汽配进货供应商单据表::query(const purchasing::DocumentFilter& f) {
    purchasing::SupplierDocumentTotals t;
    std::shared_ptr<db::Connection> c;
    auto first = std::make_shared<db::Rows>();
    try {
        // Thrown inside the try so that a bad date is told the same way as a database error,
        // before a connection is opened.
        if (!f.from.isValid() || !f.to.isValid()) throw db::Error(QStringLiteral("日期错误"));
        c = db::Connection::open(CarDbPath());
        db::Transaction read(*c, false);  // the first screen and its totals from one state
        t = purchasing::SupplierDocumentTotal(*c, f);
        if (t.count > 0) *first = purchasing::SupplierDocumentList(f).limit(kPageRows).run(*c);
        read.commit();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    totals_ = t;
    ui::FlexGrid* grid = MSFlexGrid1;
    {
        // Binding may move the current row; the row handler stays off for this block, and SetSQL
        // calls it once when the list is complete.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        // The callback outlives this method, so it holds its own copies of the connection and
        // filter: scrolling goes on with the listed query even if the controls have been changed
        // since.
        MSFlexGrid1->bindPaged(purchasing::SupplierDocumentColumns(), int(t.count), kPageRows, [c, f, grid, first](int p) {
            db::Rows rows;
            // The page read with the totals is handed over once. The swap empties it, so a later
            // request for page 0 goes to the database like any other page; page 2, for example,
            // reads from offset 400 and starts at row 401.
            if (p == 0 && !first->empty()) std::swap(rows, *first);
            else if (c) rows = purchasing::SupplierDocumentList(f).limit(kPageRows).offset(p * kPageRows).run(*c);
            return shownPage(grid, 1 + p * kPageRows, rows);
        });
        // Later pages are read after the try above has ended, so their errors need this way of
        // being told.
        TellPageErrors(MSFlexGrid1);
    }
    return true;
}

void Frm汽配进货供应商单据表::SetSQL() {
    read_ = query(filter());
    // A failed read leaves an empty grid and a zero count, which also stops the payment and detail
    // commands from using an old row.
    if (!read_) {
        totals_ = {};
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(purchasing::SupplierDocumentColumns(), {});
    }
    // Column count, widths and alignments are set again after each binding, whether it was the
    // paged list or the empty one.
    MSFlexGrid1->setCols(16);
    SetShow();
    for (int c : {3, 4, 5, 6, 7, 10, 12}) MSFlexGrid1->setColAlignmentCode(c, kCentreTop);
    for (int c : {8, 9, 11, 14, 15}) MSFlexGrid1->setColAlignmentCode(c, kRightTop);
    ShowColor();
    // Row 0 is the heading, so the first document is chosen only when there is one. The row change
    // is then run by hand, also for an empty list.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    // Form_Load gets here too, possibly before the window is shown; focus is moved only in a
    // visible window.
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm汽配进货供应商单据表::ShowColor() {
    // Totals of the shown amounts; a failed read shows none.
    const auto shown = [this](double v) { return read_ ? FormatAmount(v) : QString(); };
    statusBar()->setPanelText(4, shown(totals_.payable));
    statusBar()->setPanelText(6, shown(totals_.due));
    statusBar()->setPanelText(8, shown(totals_.paid));
    statusBar()->setPanelText(10, shown(totals_.owing));
}

// Clears the four text conditions and lists again; the dates and the settlement option stay as
// they are.
void Frm汽配进货供应商单据表::SmartNetXpButton清空_Click() {
    Text1->clear();
    Text2->clear();
    DBCombo1->setText({});
    DBCombo2->setText({});
    SetSQL();
}

// Pays the current document, then tries to return to the same place in the list. With an empty
// list it only runs the row change and focuses the grid.
void Frm汽配进货供应商单据表::SmartNetXpButton付款_Click() {
    if (totals_.count > 0) {
        // Kept before the window opens, because SetSQL goes back to row 1.
        const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
        DocId = MSFlexGrid1->textMatrix(row, kColId).toInt();
        OpenWindow(QStringLiteral("Frm汽配进货单结帐"), QStringLiteral("采购付款"));
        if (DataChanged) SetSQL();
        // The new list can be shorter. If the fifth of five unsettled documents is paid and drops
        // out, the count is 4, row 5 is not restored and row 1 stays current.
        if (row >= 1 && row <= totals_.count) {
            MSFlexGrid1->setRow(row);
            MSFlexGrid1->setTopRow(top);
        }
    }
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货供应商单据表::SmartNetXpButton明细_Click() {
    const int row = MSFlexGrid1->row();
    // Turns away the heading row and an empty list. Unlike after a payment, nothing is read again
    // when the detail window closes.
    if (row < 1 || row > totals_.count) return;
    DocId = MSFlexGrid1->textMatrix(row, kColId).toInt();  // DocMode stays as the last window left it
    OpenWindow(QStringLiteral("Frm汽配进货单明细"), QStringLiteral("单据明细"));
    MSFlexGrid1->setFocus();
}

void Frm汽配进货供应商单据表::Command1_Click() {
    PartnerKind = 1;
    // Cleared first so that an earlier choice cannot count as this one: without a new choice the
    // supplier text stays. A choice fills the field but does not run the query.
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (PartnerOK) Text1->setText(PartnerName);
}

// Works in twips throughout. The max(0, ...) limits keep a very small window from giving negative
// sizes.
void Frm汽配进货供应商单据表::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    MSFlexGrid1->setGeometry(ui::TwipsRect(kGridLeft, kGridTop, std::max(0, W - 2 * (kGridLeft + 100)),
                                           std::max(0, H - kGridTop - 1000)));
    // A wide window puts the dates beside the options, one date above the other.
    if (W > 15000) {
        // Starts 50 twips right of the options group, which ends at 7800 + 1100. Each branch
        // places all the date controls, since resizing can cross the 15000 limit in either
        // direction.
        Frame3->setGeometry(ui::TwipsRect(7800 + 1100 + 50, 560, 3000, 1050));
        Cmd开始日期->setGeometry(ui::TwipsRect(900, 200, 1300, 340));
        Cmd结束日期->setGeometry(ui::TwipsRect(900, 590, 1300, 340));
        SmartNetXpButton所有日期->setGeometry(ui::TwipsRect(2300, 400, 300, 405));
        Frame3->findChild<QLabel*>("Label5")->move(ui::TwipsToPixelsX(60), ui::TwipsToPixelsY(300));
        Frame3->findChild<QLabel*>("Label6")->move(ui::TwipsToPixelsX(60), ui::TwipsToPixelsY(690));
    } else {
        // Right-aligned over the button bar: a width of 12000 gives 12000 - 130 - 5100 = 6770, the
        // place the constructor uses.
        Frame3->setGeometry(ui::TwipsRect(std::max(0, W - 130 - kDateWidth), 0, kDateWidth, 500));
        Cmd开始日期->setGeometry(ui::TwipsRect(860, 60, 1300, 380));
        Cmd结束日期->setGeometry(ui::TwipsRect(3060, 60, 1300, 380));
        SmartNetXpButton所有日期->setGeometry(ui::TwipsRect(4460, 60, 500, 380));
        Frame3->findChild<QLabel*>("Label5")->move(ui::TwipsToPixelsX(60), ui::TwipsToPixelsY(130));
        Frame3->findChild<QLabel*>("Label6")->move(ui::TwipsToPixelsX(2260), ui::TwipsToPixelsY(130));
    }
    // In a narrow window the button bar spans the same strip, so the dates must lie on top of it
    // to stay visible.
    Frame3->raise();
}
