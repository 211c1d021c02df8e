/*
 * Lists settled bills in a grid that fetches 200 rows at a time, and opens the reprint or the
 * detail of the marked one. SetSQL() takes the filter fields, reads the totals and builds the
 * pager; showList() binds the grid to it, and ValuePrice() adds the totals row. The grid's page
 * reader works on lib_ and pager_ as they stand when a page is asked for, so both must stay in
 * place while the list is shown. totals_.rows separates bill rows from the totals row for
 * everything that acts on the marked row.
 */
#include "reports/Frm收银历史记录.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银历史记录明细.h"

#include <algorithm>
#include <tuple>

using namespace reports;

namespace {

// In twips. Frame1 ends at 760 + 1250 = 2010, just above the grid at 2100, so a taller frame needs
// a lower grid.
constexpr int kFrame1Top = 760, kFrame1Height = 1250, kGridTop = 2100, kPageRows = 200;
constexpr int kLastCol = 17;

const char* kHelpGrid = "回车:查询编辑     F1:帮助     ESC:返回";
const char* kHelpText = "回车:下一项     F1:帮助     F2:切换窗口";
const char* kHelpCashier = "回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单";
const char* kHelpDept = "回车:下一项       F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单";
const char* kHelpSalesman = "回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单";

// Alignment codes of columns 1 to 17: centre-top 3, right-top 6; column 18 keeps the grid's own.
constexpr int kAlign[] = {3, 3, 3, 3, 3, 3, 3, 6, 6, 6, 6, 3, 3, 3, 6, 3, 3};

}  // namespace

void Frm收银历史记录::Run() { ui::RunLoaded<Frm收银历史记录>(); }

Frm收银历史记录::Frm收银历史记录()
    : ReportWindow(QStringLiteral("Frm收银历史记录"), QStringLiteral("历史记录"),
                   FrameParams{.gridName = QStringLiteral("历史记录")}) {
    resize(ui::TwipsToPixelsX(kReportMinWidth), ui::TwipsToPixelsY(8400));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, kReportMinWidth - 130, 700));
    SmartNetXpButton结帐单 = ui::NewButton("SmartNetXpButton结帐单", "结帐单(&T)", Frame2, ui::TwipsRect(100, 140, 1300, 420));
    SmartNetXpButton明细 = ui::NewButton("SmartNetXpButton明细", "明细(&M)", Frame2, ui::TwipsRect(1500, 140, 1300, 420));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(2900, 140, 1300, 420));

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(300, kFrame1Top, kReportMinWidth - 600, kFrame1Height));
    // Labels sit 60 twips lower than the field beside them, so both take the same row value: row1
    // = 280 puts a label at 340.
    auto label = [this](const char* name, const char* caption, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(caption), Frame1);
        l->setObjectName(name);
        l->setGeometry(ui::TwipsRect(x, y + 60, 800, 300));
        return l;
    };
    constexpr int row1 = 280, row2 = 760;
    std::tie(Label1, Label2) = makePeriod(Frame1, "Label1", "Label2",
                                          {{150, row1 + 60, 800, 300}, {1000, row1, 1500, 400},
                                           {2700, row1 + 60, 800, 300}, {3550, row1, 1500, 400}});
    Label3 = label("Label3", "台卡", 5300, row1);
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(5900, row1, 1400, 360));
    Label4 = label("Label4", "台号", 7500, row1);
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(8100, row1, 1400, 360));
    Label5 = label("Label5", "收银员", 150, row2);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(1000, row2, 1500, 360));
    Label6 = label("Label6", "部  门", 2700, row2);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(3550, row2, 1500, 360));
    Label7 = label("Label7", "业务员", 5300, row2);
    DBCombo3 = new ui::DataCombo("DBCombo3", true, Frame1);
    DBCombo3->setGeometry(ui::TwipsRect(5900, row2, 1400, 360));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1,
        ui::TwipsRect(8100, row2 - 40, 1200, 420));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1,
        ui::TwipsRect(9400, row2 - 40, 1200, 420));

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setGeometry(ui::TwipsRect(300, kGridTop, kReportMinWidth - 600, 5000));
    useGrid(grid, kLastCol, [this] { focusField(Text2); });
    TellPageErrors(grid);
    useFrames({Frame2}, {Frame1});
    useWidths({{1, "份数"}, {2, "台号"}, {3, "日期"}, {4, "时间"}, {5, "日期"}, {6, "时间"}, {7, "折扣"},
               {8, "单价"}, {9, "单价"}, {10, nullptr}, {11, "单价"}, {12, "经办人"}, {13, "编码"}, {14, "分类"},
               {15, "单价"}, {16, "代码"}, {17, "经办人"}, {18, nullptr}},
              {{1, "份数"}, {2, "台号"}, {3, "日期"}, {4, "时间"}, {7, "折扣"}, {8, "单价"}, {9, "单价"},
               {10, "单价"}, {11, "单价"}, {12, "经办人"}, {13, "编码"}, {14, "分类"}, {15, "单价"},
               {16, "代码"}, {17, "经办人"}});

    selectOnFocus(Text2);
    selectOnFocus(Text1);
    statusBar()->setObjectName("StatusBar1");
    setHelpLine(grid, QString::fromUtf8(kHelpGrid), 5);
    setHelpLine(Text2, QString::fromUtf8(kHelpText), 5);
    setHelpLine(Text1, QString::fromUtf8(kHelpText), 5);
    setHelpLine(DBCombo2, QString::fromUtf8(kHelpCashier), 5);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpDept), 5);
    setHelpLine(DBCombo3, QString::fromUtf8(kHelpSalesman), 5);

    // The filter fields' keys: Enter on, F3 back, F2 to the grid, Delete empties a list box.
    auto to = [](QWidget* w) { return [w] { focusField(w); }; };
    auto toGrid = [grid] { grid->setFocus(); };
    setFieldKey(Text2, Qt::Key_Return, to(Text1));
    // The first field has none before it, so F3 is bound to an empty action.
    setFieldKey(Text2, Qt::Key_F3, [] {});
    setFieldKey(Text1, Qt::Key_Return, to(DBCombo2));
    setFieldKey(Text1, Qt::Key_Down, to(DBCombo2));
    setFieldKey(Text1, Qt::Key_F3, to(Text2));
    setFieldKey(Text1, Qt::Key_Up, to(Text2));
    setFieldKey(DBCombo2, Qt::Key_Return, to(DBCombo1));
    setFieldKey(DBCombo2, Qt::Key_F3, to(Text1));
    setFieldKey(DBCombo1, Qt::Key_Return, to(DBCombo3));
    setFieldKey(DBCombo1, Qt::Key_F3, to(DBCombo2));
    // The last field of the chain: Enter runs the query instead of moving on.
    setFieldKey(DBCombo3, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(DBCombo3, Qt::Key_F3, to(DBCombo1));
    // The list type is spelled out because line edits and combo boxes have different pointer
    // types, from which a plain braced list can't deduce one.
    for (QWidget* f : std::initializer_list<QWidget*>{Text2, Text1, DBCombo2, DBCombo1, DBCombo3})
        setFieldKey(f, Qt::Key_F2, toGrid);
    // box is captured by value: the loop variable is gone by the time the key is pressed.
    for (ui::DataCombo* box : {DBCombo2, DBCombo1, DBCombo3})
        setFieldKey(box, Qt::Key_Delete, [box] { box->setText({}); });

    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    SmartNetXpButton结帐单->onClick = [this] { SmartNetXpButton结帐单_Click(); };
    SmartNetXpButton明细->onClick = [this] { SmartNetXpButton明细_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };

    ui::SetTabChain({grid, Text2, Text1, DBCombo2, DBCombo1, DBCombo3});
}

// Departments and dates are loaded before SetSQL(), which reads both through filter(). The two
// staff boxes are blanked after filling, so the first list isn't narrowed to one cashier or
// salesman.
void Frm收银历史记录::Form_Load() {
    LoadLooks();
    const std::pair<QString, int> panels[] = {{QStringLiteral("部门"), 800},  {CurDept, 900},
                                              {QStringLiteral("累计金额"), 900}, {QString(), 1600},
                                              {QString(), 6000}};
    statusBar()->setPanelCount(5);
    for (int i = 0; i < 5; ++i) {
        statusBar()->setPanelText(i + 1, panels[i].first);
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }
    QStringList staff;
    // A failed lookup is reported and leaves staff empty; the window still opens, with no names to
    // pick in either box.
    try {
        staff = lookup::StaffNames();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    DBCombo2->fill(staff);
    DBCombo3->fill(staff);
    DBCombo2->setText({});
    DBCombo3->setText({});
    LoadDepartments();
    LoadDates();
    SetSQL();
    SetShow();
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

// The values are matched by position, 台号 (Text1) before 台卡 (Text2). Five of them are strings, so
// swapping two would still compile but filter on the wrong field.
HistoryFilter Frm收银历史记录::filter() const {
    return {startDate(), endDate(), Text1->text(), Text2->text(), DBCombo1->text(), DBCombo2->text(), DBCombo3->text()};
}

// Runs the query for the current filter fields. A range of several months gets a quick first page
// and then the full list; a range within one slice goes straight to the totals, and the grid keeps
// its previous list until they are in. The filter is copied into f once, so later edits in the
// fields don't mix into a running query.
void Frm收银历史记录::SetSQL() {
    WorkDept = DBCombo1->text();
    const HistoryFilter f = filter();
    try {
        // Thrown to reach the handler below, so that a bad date ends like a failed query: a
        // message and an empty list.
        if (!f.from.isValid() || !f.to.isValid()) throw db::Error(QStringLiteral("日期无效。"));
        lib_ = db::Connection::open(LibDbPath());
        if (MonthSlices(f.from, f.to).size() > 1) {
            // The first screen shows while the bills are counted and totalled month by month; the
            // rest of the list and its totals once every month is in.
            auto pager = std::make_unique<KeysetPager>(HistoryPager(f, HistoryBounds(*lib_, f), kPageRows));
            std::vector<std::vector<QVariant>> first = pager->page(*lib_, 0).rows;
            totals_ = {};
            // For now the list claims just the rows in hand, at most one page of 200, so the grid
            // has no cause to ask for a second page before the real count is known.
            totals_.rows = qint64(first.size());
            pager_ = std::move(pager);
            showList(false, std::move(first));
            statusBar()->setPanelText(4, ReadingText());
        }
        // Shared by the row callback and the completion callback, so the sums live as long as
        // either does, even after SetSQL() has returned. totals_ is replaced only once they are
        // complete.
        auto totals = std::make_shared<HistoryTotals>();
        readAsItComes(
            LibDbPath(), HistoryTotalsQuery(f), [totals](db::Rows&& r) { totals->add(r); },
            [this, f, totals] {
                totals_ = *totals;
                // Bounded by the first and last bill, each page seeks instead of scanning.
                pager_ = std::make_unique<KeysetPager>(HistoryPager(f, totals_, kPageRows));
                // No first page is handed over here, so page 0 is read again through the new
                // pager.
                showList(true);
            },
            [this](const db::Error& e) { showFailure(e); });
    } catch (const std::exception& e) {
        showFailure(e);
    }
    // While the window is still loading the focus is left alone; Form_Load() sets it at its end.
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Dropping the totals, pager and connection before rebinding makes the page reader return no rows
// and currentBill() return none, so no bill of an earlier query can be acted on.
void Frm收银历史记录::showFailure(const std::exception& e) {
    ShowDbError(e);
    totals_ = {};
    pager_.reset();
    lib_.reset();
    showList(true);
}

void Frm收银历史记录::showList(bool withTotals, std::vector<std::vector<QVariant>> first) {
    // The marked row number is taken before binding and handed back to the grid, with row 1 as the
    // lowest.
    const int current = std::max(1, MSFlexGrid1->row());
    auto kept = std::make_shared<std::vector<std::vector<QVariant>>>(std::move(first));
    MSFlexGrid1->bindPaged(
        HistoryColumns(), int(totals_.rows), kPageRows,
        [this, kept](int page) {
            std::vector<std::vector<QVariant>> rows;
            // The first page is used up by the swap: a later request for page 0 finds kept empty
            // and goes to the pager. Without pager or connection the page stays empty.
            if (page == 0 && !kept->empty()) rows.swap(*kept);
            else if (pager_ && lib_) rows = pager_->page(*lib_, page).rows;
            return rows;
        },
        current);
    // Columns count from 1 and the table from 0: column 8 takes kAlign[7], which is 6, right-top.
    for (int c = 1; c <= kLastCol; ++c) MSFlexGrid1->setColAlignmentCode(c, kAlign[c - 1]);
    if (withTotals) ValuePrice();
    Grid_RowColChange();
}

// Appends one row at the end, so it may run only once after each binding; a second call would add
// a second totals row. If rows() gives 4, the grid grows to 5 and the totals go into row 4.
void Frm收银历史记录::ValuePrice() {
    statusBar()->setPanelText(4, FormatAmount(totals_.amount) + QStringLiteral(" 元"));
    const int r = MSFlexGrid1->rows();
    MSFlexGrid1->setRows(r + 1);
    MSFlexGrid1->setTextMatrix(r, 2, QStringLiteral("合计"));
    MSFlexGrid1->setTextMatrix(r, hist::金额, FormatAmount(totals_.amount));
    MSFlexGrid1->setTextMatrix(r, hist::优惠, FormatAmount(totals_.discount));
}

// Accepts bill rows only: with 3 bills rows 1 to 3 pass, while the heading row 0 and the totals
// row are refused.
bool Frm收银历史记录::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= totals_.rows; }

// Reads the bill's number from the grid text, not from the database, so it needs no query; the
// range check is the same as in moveToRow().
std::optional<Frm收银历史记录::MarkedBill> Frm收银历史记录::currentBill() const {
    const int r = MSFlexGrid1->row();
    if (r < 1 || r > totals_.rows) return std::nullopt;
    return MarkedBill{MSFlexGrid1->textMatrix(r, hist::编号).trimmed(), MSFlexGrid1->textMatrix(r, hist::结帐方式)};
}

// The department box and the dates keep their values; the list is queried again at once with what
// remains.
void Frm收银历史记录::SmartNetXpButton清空_Click() {
    Text1->clear();
    Text2->clear();
    DBCombo2->setText({});
    DBCombo3->setText({});
    SetSQL();
}

// Reprints the marked bill from a fresh read of the history. Whichever way it ends, the focus
// returns to the grid.
void Frm收银历史记录::SmartNetXpButton结帐单_Click() {
    const std::optional<MarkedBill> row = currentBill();
    if (!row) {
        MSFlexGrid1->setFocus();
        return;
    }
    Grid_RowColChange();
    members::SettledBill bill;
    try {
        bill = members::ReadSettledBill(row->id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        MSFlexGrid1->setFocus();
        return;
    }
    if (!bill.found()) {
        // Listed, but no longer in the history: nothing to reprint.
        MSFlexGrid1->setFocus();
        return;
    }
    // The payment method comes from the marked row, since a bill paid in several ways is listed
    // once per payment.
    const ReprintRow settled = ReprintRowOf(bill, row->payMethod);
    // The figures are published before the window opens, because OpenWindow() is given only a name
    // and a title.
    PublishReprint(settled, ReprintFigures(settled, SettledLines(bill)));
    try {
        OpenWindow(QStringLiteral("Frm帐单"), QStringLiteral("结帐单"));
    } catch (const std::exception& e) {
        ShowDbError(e);  // the preview's failure leaves the history as it was
    }
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm收银历史记录::SmartNetXpButton明细_Click() {
    const std::optional<MarkedBill> row = currentBill();
    if (!row) {
        MSFlexGrid1->setFocus();
        return;
    }
    // The detail window takes its bill from SessionId when it loads, so this must be set before
    // Run(). Text that is no number gives 0.
    SessionId = std::int32_t(row->id.toLongLong());
    try {
        Frm收银历史记录明细::Run();
    } catch (const std::exception& e) {
        ShowDbError(e);  // the detail's failure leaves the history as it was
    }
    MSFlexGrid1->setFocus();
    Grid_RowColChange();
}

// The grid's height is what remains below it less a margin of 500 and Frame1's height: a window
// 8400 high leaves about 8400 - 2100 - 500 - 1250 = 4550. The floors at 0 keep a very small window
// from giving negative sizes.
void Frm收银历史记录::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 600)), Frame1->height());
    const int frame1 = ui::PixelsToTwipsY(Frame1->height());
    MSFlexGrid1->setGeometry(ui::TwipsRect(ui::PixelsToTwipsX(MSFlexGrid1->x()), kGridTop, std::max(0, W - 600),
                                           std::max(0, H - kGridTop - 500 - frame1)));
}
