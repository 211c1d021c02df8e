/*
 * Lists purchase documents under a period and filters, with totals, sorting, a viewer and a
 * printout. PurchaseListQuery holds the shared frame and flow; the derived window supplies the
 * query, date bounds, headings and totals display. A change of filter, order or period ends in
 * SetSQL, which runs query(): totals first, then the first page, with later pages read when the
 * grid asks. The result is kept in listed_ and totals_, which the printout and the row checks use.
 * loadList must run before other use, and makeMenu before the sort button is pressed.
 */
#include "purchasing/Frm汽配进货单查询.h"

#include "common/DateRange.h"
#include "common/GridWidths.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货单查询打印.h"

#include <QFontMetrics>

// ---- the frame of the purchasing list queries ----

namespace {
// Distance in twips from one button of the strip to the next; the buttons are 1300 wide, which
// leaves a gap of 100.
constexpr int kStripStep = 1400;
// The date frame as designed, and beside the settlement frame on a wide window.
struct DatePlaces {
    QRect frame, startLabel, start, endLabel, end, all;
};
const DatePlaces kDesigned{{0, 0, 4760, 500},        {60, 130, 800, 300},  {860, 50, 1400, 400},
                           {2320, 130, 800, 300},     {3100, 50, 1300, 400}, {4420, 50, 300, 400}};
// The rectangles in this file are kept in twips; this turns one into pixels just before it goes to
// a widget.
QRect at(const QRect& twips) { return ui::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()); }
// The reverse of at(): reads a widget's present place back in twips. Pixel rounding can make it
// differ slightly from the designed numbers.
QRect twipsOf(const QWidget* w) {
    const QRect g = w->geometry();
    return {ui::PixelsToTwipsX(g.x()), ui::PixelsToTwipsY(g.y()), ui::PixelsToTwipsX(g.width()), ui::PixelsToTwipsY(g.height())};
}
}  // namespace

PurchaseListQuery::PurchaseListQuery(const QString& objectName, const QString& caption, PurchaseListParams params)
    : BackOfficeReport(objectName, caption, params.frame), params_(std::move(params)) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    // At least four slots, because 明细, 排序 and 打印 take the first three and 返回 the last. With four
    // the strip is 60 + 4 * 1400 = 5660 wide.
    const int n = std::max(params_.stripButtons, 4);
    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 60 + n * kStripStep, 500));
    NewButtons(Frame2, QRect(60, 50, 1300, 400), {kStripStep, 0},
               {{&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", {}},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { pop排序->popup(QCursor::pos()); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", {}}});
    // The closing button goes into the last slot, not the next free one. With stripButtons at 5 it
    // stands at 60 + 4 * 1400 = 5660 and the fourth slot stays free for a derived window.
    NewButtons(Frame2, QRect(60 + (n - 1) * kStripStep, 50, 1300, 400), {0, 0},
               {{&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    // Placed by the window (placeDates, Layout); made over the strip, so it stands in front of it.
    Frame5 = ui::NewFrame(this, "Frame5", ui::TwipsRect(7200, 0, 4760, 500));
    startLabel_ = ui::NewLabel("Label5", "开始日期", Frame5, at(kDesigned.startLabel));
    makeDateButton("Cmd开始日期", Frame5)->setGeometry(at(kDesigned.start));
    endLabel_ = ui::NewLabel("Label6", "结束日期", Frame5, at(kDesigned.endLabel));
    makeDateButton("Cmd结束日期", Frame5)->setGeometry(at(kDesigned.end));
    SmartNetXpButton显示所有日期 = ui::NewButton("SmartNetXpButton显示所有日期", "&A", Frame5, at(kDesigned.all));
    SmartNetXpButton显示所有日期->setToolTip(QStringLiteral("所有日期"));
    SmartNetXpButton显示所有日期->onClick = [this] { SmartNetXpButton显示所有日期_Click(); };

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(120, 600, 6915, 975));
    ui::NewLabel("Label1", params_.numberLabel, Frame1, ui::TwipsRect(100, 260, 800, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(900, 220, 1500, 330));
    ui::NewLabel("Label2", params_.supplierLabel, Frame1, ui::TwipsRect(2500, 260, 800, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(3300, 220, 1800, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(5120, 220, 300, 330));
    Command1->onClick = [this] { Command1_Click(); };
    ui::NewLabel("Label3", params_.warehouseLabel, Frame1, ui::TwipsRect(100, 620, 800, 300));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(900, 580, 1500, 330));
    ui::NewLabel("Label4", "业务员", Frame1, ui::TwipsRect(2500, 620, 800, 300));
    DBCombo4 = new ui::DataCombo("DBCombo4", true, Frame1);
    DBCombo4->setGeometry(ui::TwipsRect(3300, 580, 1800, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(5550, 200, 1250, 340));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(5550, 570, 1250, 340));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    // One row for the headings, so the grid counts as empty until a query binds its documents.
    grid->setRows(1);
    grid->setCols(purchasing::QueryColumns().size() + 1);
    useGrid(grid, 20, [this] { Text1->setFocus(); });
    selectOnFocus(Text1);
    selectOnFocus(Text2);
}

// The order matters: the first query reads the dates and the filter fields, so LoadDates and the
// window's own defaults must come before SetSQL. The panels must exist before ValuePrice writes to
// them at the end of that query.
void PurchaseListQuery::loadList(const std::vector<std::pair<QString, int>>& panels, const std::function<void()>& own) {
    LoadLooks();
    statusBar()->setPanels(int(panels.size()), panels);
    SetShow();
    lookup::FillOrTell(DBCombo2, [] { return lookup::Warehouses(); });
    lookup::FillOrTell(DBCombo4, [] { return lookup::StaffNames(); });
    LoadDates();
    if (own) own();
    order_.clear();
    SetSQL();
}

// The menu is made by the derived window, since its items differ; until then pop排序 is null.
void PurchaseListQuery::makeMenu(std::vector<FrameMenuItem> items) {
    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"), std::move(items));
}

// Return walks number, supplier, warehouse and clerk, and in the last field it runs the query. F2
// jumps to the grid from each of the four fields.
void PurchaseListQuery::useFieldKeys(QWidget* clerkBack) {
    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    const auto toGrid = [this] { MSFlexGrid1->setFocus(); };
    setHelpLine(MSFlexGrid1, params_.gridHelp, 7);
    setHelpLine(Text1, params_.numberHelp, 7);
    setHelpLine(Text2, params_.supplierHelp, 7);
    setHelpLine(DBCombo2, params_.warehouseHelp, 7);
    setHelpLine(DBCombo4, params_.clerkHelp, 7);
    setFieldKey(Text1, Qt::Key_Return, to(Text2));
    setFieldKey(Text1, Qt::Key_F2, toGrid);
    setFieldKey(Text2, Qt::Key_Return, to(DBCombo2));
    setFieldKey(Text2, Qt::Key_F12, [this] {
        // The picker may have put a new name into the field; selecting it lets the next keystroke
        // replace it.
        Command1_Click();
        Text2->selectAll();
    });
    setFieldKey(Text2, Qt::Key_F3, to(Text1));
    setFieldKey(Text2, Qt::Key_F2, toGrid);
    setFieldKey(DBCombo2, Qt::Key_Return, to(DBCombo4));
    setFieldKey(DBCombo2, Qt::Key_Delete, [this] { DBCombo2->setText({}); });
    setFieldKey(DBCombo2, Qt::Key_F3, to(Text2));
    setFieldKey(DBCombo2, Qt::Key_F2, toGrid);
    setFieldKey(DBCombo4, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(DBCombo4, Qt::Key_Delete, [this] { DBCombo4->setText({}); });
    setFieldKey(DBCombo4, Qt::Key_F3, to(clerkBack));
    setFieldKey(DBCombo4, Qt::Key_F2, toGrid);
}

// Puts the date controls in one row at their designed place, or in two rows beside the given
// frame. It sets each control again on both paths, so a window can be widened and narrowed
// repeatedly.
void PurchaseListQuery::placeDates(bool beside, QWidget* frame) {
    QWidget *startLabel = startLabel_, *endLabel = endLabel_;
    if (!beside || !frame) {
        Frame5->setGeometry(ui::TwipsRect(7200, 0, kDesigned.frame.width(), kDesigned.frame.height()));
        startLabel->setGeometry(at(kDesigned.startLabel));
        Cmd开始日期->setGeometry(at(kDesigned.start));
        endLabel->setGeometry(at(kDesigned.endLabel));
        Cmd结束日期->setGeometry(at(kDesigned.end));
        SmartNetXpButton显示所有日期->setGeometry(at(kDesigned.all));
        return;
    }
    // Beside `frame`, as high as it: the start above the end, the all-dates button to their right;
    // the buttons and labels a little lower than designed, so both rows fit its height.
    const QRect f = twipsOf(frame);
    constexpr int kButtonHeight = 330, kLabelHeight = 270;
    // The start row runs from 200 to 530. The end row begins 50 below it, at 580, and ends at 910,
    // which fits a neighbour 975 high.
    const QRect s(kDesigned.start.left(), 200, kDesigned.start.width(), kButtonHeight);
    startLabel->setGeometry(ui::TwipsRect(kDesigned.startLabel.left(), s.top() + 100, kDesigned.startLabel.width(), kLabelHeight));
    Cmd开始日期->setGeometry(at(s));
    const int endTop = s.top() + s.height() + 50;
    endLabel->setGeometry(ui::TwipsRect(kDesigned.startLabel.left(), endTop + 100, kDesigned.endLabel.width(), kLabelHeight));
    Cmd结束日期->setGeometry(ui::TwipsRect(s.left(), endTop, kDesigned.end.width(), kButtonHeight));
    // Centred roughly on the two rows: its top is at 400 and its left edge at 860 + 1400 + 100 =
    // 2360.
    const QRect all(s.left() + s.width() + 100, s.top() + 200, 300, 405);
    SmartNetXpButton显示所有日期->setGeometry(at(all));
    // The frame is just wide enough for the all-dates button: 2360 + 300 + 100 = 2760.
    Frame5->setGeometry(ui::TwipsRect(f.left() + f.width() + 50, f.top(), all.left() + all.width() + 100, f.height()));
}

// Returns false with the reason in error_ and leaves the grid, listed_ and totals_ untouched,
// because they are set only after the reads in the try block have succeeded. The caller decides
// whether to retry or to tell the user.
bool PurchaseListQuery::query() {
    purchasing::ListTotals t;
    std::shared_ptr<db::Connection> c;
    // Shared with the page reader below, which outlives this call.
    auto first = std::make_shared<std::vector<std::vector<QVariant>>>();
    ListRead read;
    try {
        // Thrown inside the try block so that a bad date takes the same path as a failed read.
        // Clearing the typed filters does not alter the dates, so the retry in SetSQL fails as
        // well and the user is told.
        if (!startDate().isValid() || !endDate().isValid()) throw db::Error(QStringLiteral("日期错误"));
        read = listQuery();
        c = db::Connection::open(CarDbPath());
        t = read.totals(*c);
        // The first page is read here, not by the grid, so that an error in the list's SQL is
        // caught above and can lead to the retry. With a count of 0 there is nothing to read.
        if (t.count > 0) *first = ReportQuery(read.list).limit(kPageRows).run(*c).rows;
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
        return false;
    }
    listed_ = read.list;
    totals_ = t;
    const ReportQuery list = read.list;
    const auto mark = params_.markPage;
    ui::FlexGrid* grid = MSFlexGrid1;
    {
        // Binding can move the current row; the handler is held off until the block ends, and
        // SetSQL calls Grid_RowColChange itself once the row is settled.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        // The reader captures copies, not the window's members, so a later change of filters
        // cannot mix two lists. The captured connection stays open as long as the grid keeps the
        // reader.
        MSFlexGrid1->bindPaged(purchasing::QueryColumns(), int(t.count), kPageRows, [c, list, mark, grid, first](int p) {
            std::vector<std::vector<QVariant>> rows;
            // The page read in advance is handed out once: the swap empties it, so a second
            // request for page 0 goes to the database. Page 2 starts at offset 2 * 200 = 400.
            if (p == 0 && !first->empty()) rows.swap(*first);
            else rows = ReportQuery(list).limit(kPageRows).offset(p * kPageRows).run(*c).rows;
            // Grid row 0 is the heading, so page 0 begins at row 1 and page 2 at row 401. The
            // marks are made before the rows are returned because markPage may change the cells.
            mark(grid, 1 + p * kPageRows, rows);
            return rows;
        });
    }
    afterList();
    ValuePrice();
    return true;
}

// Resets the stored list along with the grid: openViewer and handOver test totals_.count, so they
// refuse until a query succeeds again.
void PurchaseListQuery::showEmpty() {
    totals_ = {};
    listed_ = ReportQuery();
    {
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(purchasing::QueryColumns(), {});
    }
    afterList();
    ValuePrice();
}

// The common end of each filter, sort and date action. It leaves the window with either a fresh
// list or an empty one, never the rows of an earlier query.
void PurchaseListQuery::SetSQL() {
    if (!query()) {
        // Once more without the typed filters; failing again, the list is told empty.
        clearFilters();
        // error_ now holds the second failure, which is the one shown.
        if (!query()) {
            ShowDbError(db::Error(error_, CarDbPath()));
            showEmpty();
        }
    }
    // Row 1 is the first document; with the heading alone there is no row to select.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    // The first query runs during the load, when the window may not be visible yet; the focus is
    // then left as it is.
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Empties the four typed or chosen fields only. The period, the order and the derived window's
// check boxes stay, and no query is run, so the caller has to follow with SetSQL.
void PurchaseListQuery::clearFilters() {
    DBCombo2->setText({});
    Text1->clear();
    Text2->clear();
    DBCombo4->setText({});
}

void PurchaseListQuery::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

void PurchaseListQuery::SmartNetXpButton显示所有日期_Click() {
    order_ = params_.sort(QStringLiteral("所有日期"));
    // Cleared before dateBounds, which works under the filters as they stand; otherwise a leftover
    // supplier would narrow the period found.
    clearFilters();
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto c = db::Connection::open(CarDbPath());
        bounds = dateBounds(*c);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // With no bounds, either because nothing matches or because the read failed, the period
    // becomes today alone. The captions must be set before SetSQL reads the period.
    Cmd开始日期->setCaption(bounds ? bounds->first.toString(Qt::ISODate) : today);
    Cmd结束日期->setCaption(bounds ? bounds->second.toString(Qt::ISODate) : today);
    SetSQL();
}

void PurchaseListQuery::Sort_Click(const QString& item) {
    // The order is kept in order_ and so also applies to later queries, until another item or the
    // all-dates button replaces it.
    order_ = params_.sort(item);
    SetSQL();
}

void PurchaseListQuery::Command1_Click() {
    PartnerKind = 1;
    // The picker answers through shared variables. The flag is reset first, so an answer left from
    // an earlier use is not taken as a new choice and Text2 keeps its text.
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (PartnerOK) Text2->setText(PartnerName);
}

// The id travels through the shared DocId, which the viewer reads while it loads, so it must be
// set before the window is opened. Row 0 is the heading and is refused.
bool PurchaseListQuery::openViewer() {
    if (totals_.count == 0 || MSFlexGrid1->row() < 1) return false;
    DocId = MSFlexGrid1->textMatrix(MSFlexGrid1->row(), kColId).toInt();
    OpenWindow(QStringLiteral("Frm汽配进货单明细"), QStringLiteral("单据明细"));
    return true;
}

void PurchaseListQuery::handOver(const std::function<void()>& print) {
    if (totals_.count == 0) return;
    SaveWidth();
    setEnabled(false);
    print();
    // Disabling the window takes the focus from its controls, so the row state is refreshed and
    // the grid gets the focus back afterwards.
    setEnabled(true);
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

// Accepts rows that hold a document: with 3 documents rows 1 to 3 pass, while 0, the heading, and
// 4 do not.
bool PurchaseListQuery::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= totals_.count; }

// ---- the document query ----

namespace {

// Positions in the grid, where QueryColumns starts after column 0. They must be changed together
// with the order of those columns.
constexpr int kColType = 2, kColOrderNo = 3, kColNo = 4, kColSupplier = 5, kColDate = 6, kColStore = 7, kColPaid = 8,
              kColItems = 9, kColQty = 10, kColPayable = 11, kColClerk = 14, kColSettled = 16, kColSummary = 19,
              kColNote = 20;
constexpr int kAlignCentre = 4;
constexpr int kWideWindow = 15000;  // wider: the date frame beside the settlement frame

PurchaseListParams documentParams() {
    PurchaseListParams p;
    p.frame.startKey = QStringLiteral("采购入库单查询开始日期");
    p.frame.gridName = QStringLiteral("采购单查询");
    p.numberLabel = "采购单号";
    p.supplierLabel = "供 应 商";
    p.warehouseLabel = "仓  库";
    p.gridHelp = QStringLiteral("回车:查询编辑     F1:帮助     ESC:返回");
    p.numberHelp = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口");
    p.supplierHelp = QStringLiteral("回车:下一项     F1:帮助     F12:选择供应商     F2:切换窗口     F3:上一项");
    p.warehouseHelp = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
    p.clerkHelp = QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
    p.stripButtons = 4;
    p.sort = [](const QString& item) { return purchasing::DocumentSort(item); };
    // Passes the settlement column and the two money columns to the marker, which works on one
    // page at a time, so a long list is not marked in advance.
    p.markPage = [](ui::FlexGrid* grid, int firstRow, std::vector<std::vector<QVariant>>& rows) {
        goods::MarkPage(grid, firstRow, rows, kColSettled, {kColPaid, kColPayable});
    };
    return p;
}

}  // namespace

void Frm汽配进货单查询::Run() { ui::RunLoaded<Frm汽配进货单查询>(); }

Frm汽配进货单查询::Frm汽配进货单查询()
    : PurchaseListQuery("Frm汽配进货单查询", QStringLiteral("商品采购入库单查询"), documentParams()) {
    SmartNetXpButton明细->onClick = [this] { SmartNetXpButton明细_Click(); };
    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(7200, 600, 1000, 975));
    Chk进货 = new QCheckBox(QStringLiteral("进货"), Frame3);
    Chk进货->setObjectName("Chk进货");
    Chk进货->setGeometry(ui::TwipsRect(120, 200, 800, 300));
    Chk退货 = new QCheckBox(QStringLiteral("退货"), Frame3);
    Chk退货->setObjectName("Chk退货");
    Chk退货->setGeometry(ui::TwipsRect(120, 560, 800, 300));
    // clicked is sent for the user's action and not for setChecked, so the defaults set in
    // Form_Load do not each start a query.
    for (QCheckBox* b : {Chk进货, Chk退货}) QObject::connect(b, &QCheckBox::clicked, this, [this] { SetSQL(); });

    Frame4 = ui::NewGroup(this, "Frame4", "", ui::TwipsRect(8280, 600, 1100, 975));
    Opt结清 = ui::NewOption("Opt结清", "结清", Frame4, ui::TwipsRect(120, 120, 900, 270));
    Opt未结清 = ui::NewOption("Opt未结清", "未结清", Frame4, ui::TwipsRect(120, 390, 900, 270));
    Opt全部 = ui::NewOption("Opt全部", "全部", Frame4, ui::TwipsRect(120, 660, 900, 270));
    for (QRadioButton* o : {Opt结清, Opt未结清, Opt全部})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });

    makeMenu({{&pop类型, "pop类型", "类型", [this] { Sort_Click("类型"); }},
              {&pop进货单号, "pop进货单号", "采购入库单号", [this] { Sort_Click("采购入库单号"); }},
              {&pop供应商, "pop供应商", "供应商", [this] { Sort_Click("供应商"); }},
              {&pop日期, "pop日期", "日期", [this] { Sort_Click("日期"); }},
              {&pop仓库, "pop仓库", "仓库", [this] { Sort_Click("仓库"); }},
              {&pop仓管员, "pop仓管员", "仓管员", [this] { Sort_Click("仓管员"); }},
              {&pop业务员, "pop业务员", "业务员", [this] { Sort_Click("业务员"); }}});

    // Covers the columns that SetShow below does not size; together the two deal with columns 0 to
    // 20. The second list repeats the six that have a width name, so a column gaining or losing a
    // name must be changed in both.
    useWidths({{0, nullptr},
               {kColId, nullptr},
               {kColType, "单据类型"},
               {kColOrderNo, nullptr},
               {kColNo, "单据编号"},
               {kColSupplier, "客户名称"},
               {kColStore, "单据仓库"},
               {12, nullptr},
               {13, nullptr},
               {15, nullptr},
               {17, nullptr},
               {18, nullptr},
               {kColSummary, "摘要"},
               {kColNote, "备注"}},
              {{kColType, "单据类型"},
               {kColNo, "单据编号"},
               {kColSupplier, "客户名称"},
               {kColStore, "单据仓库"},
               {kColSummary, "摘要"},
               {kColNote, "备注"}},
              true);
    useFrames({Frame2}, {Frame1, Frame3, Frame4, Frame5});

    useFieldKeys(Text2);
    setFieldKey(Text1, Qt::Key_Down, [this] { Text2->setFocus(); });
    setFieldKey(Text2, Qt::Key_Up, [this] { Text1->setFocus(); });
}

void Frm汽配进货单查询::Form_Load() {
    // Captions and values alternate: panels 1, 3 and 5 carry the words, 2, 4 and 6 the figures
    // written by ValuePrice, and 7 the help line. Moving a panel means changing those numbers too.
    loadList({{QStringLiteral("总数量"), 800},
              {QString(), 600},
              {QStringLiteral("应付金额"), 900},
              {QString(), 1200},
              {QStringLiteral("实付金额"), 900},
              {QString(), 1200},
              {QString(), 9000}},
             [this] {
                 // Set before the first query, which thus shows both kinds of document, settled or
                 // not.
                 Chk进货->setChecked(true);
                 Chk退货->setChecked(true);
                 Opt全部->setChecked(true);
             });
}

// The base applies the widths given to useWidths; the fixed columns are then set in character
// widths, so they follow the grid's font. At 100 twips a character the date column gets 11 * 100 =
// 1100.
void Frm汽配进货单查询::SetShow() {
    BackOfficeReport::SetShow();
    // A character is a digit's width: a "-" is too narrow for a whole date.
    const int w = GridCharTwips(*MSFlexGrid1);
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    MSFlexGrid1->setColWidthTwips(kColPaid, MoneyChars * w);
    for (int c : {kColItems, kColQty}) {
        MSFlexGrid1->setWidestFigure(c, QString::fromLatin1(kWidestQuantity));
        MSFlexGrid1->setColWidthTwips(c, QtyChars * w);
    }
    MSFlexGrid1->setColWidthTwips(kColPayable, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColClerk, NameChars * w);
    MSFlexGrid1->setColWidthTwips(kColSettled, 5 * w);
}

// The one place where the controls become conditions. The list, its totals and the date bounds all
// start from it, so they describe the same documents.
purchasing::DocumentFilter Frm汽配进货单查询::filter() const {
    purchasing::DocumentFilter f;
    f.from = startDate();
    f.to = endDate();
    f.receipts = Chk进货->isChecked();
    f.returns = Chk退货->isChecked();
    // With neither of the two narrower options chosen the result is All, which also covers the
    // state before a default is set.
    f.settlement = Opt未结清->isChecked() ? purchasing::Settlement::Unsettled
                   : Opt结清->isChecked() ? purchasing::Settlement::Settled
                                         : purchasing::Settlement::All;
    f.warehouse = DBCombo2->text();
    f.number = Text1->text();
    f.supplier = Text2->text();
    f.clerk = DBCombo4->text();
    return f;
}

PurchaseListQuery::ListRead Frm汽配进货单查询::listQuery() const {
    const purchasing::DocumentFilter f = filter();
    // The totals function holds its own copy of the filter, so it counts under the conditions the
    // list was built with even if a field changes in between.
    return {purchasing::DocumentList(f, order_), [f](db::Connection& c) { return purchasing::DocumentListTotals(c, f); }};
}

std::optional<std::pair<QDate, QDate>> Frm汽配进货单查询::dateBounds(db::Connection& car) const {
    return purchasing::DocumentDateBounds(car, filter());
}

// Runs after each binding, including that of an empty list, so these headings and alignments are
// put on top of what the binding has set.
void Frm汽配进货单查询::afterList() {
    MSFlexGrid1->setTextMatrix(0, kColPayable, QStringLiteral("应付金额"));
    MSFlexGrid1->setTextMatrix(0, kColPaid, QStringLiteral("实付金额"));
    for (int col : {kColType, kColDate, kColStore, kColItems, kColQty, kColClerk})
        MSFlexGrid1->setColAlignmentCode(col, kAlignCentre);
}

void Frm汽配进货单查询::ValuePrice() {
    // The exact sum, shown as numbers show: two documents of 1.5 give 3.
    statusBar()->setPanelText(2, NumberText(totals().quantity));
    statusBar()->setPanelText(4, FormatAmount(totals().payable));
    statusBar()->setPanelText(6, FormatAmount(totals().paid));
}

void Frm汽配进货单查询::SmartNetXpButton明细_Click() {
    if (!openViewer()) return;
    // The widths are applied again once the viewer has returned.
    SetShow();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货单查询::SmartNetXpButton打印_Click() {
    handOver([this] {
        // listed() has no page limit, so the printout covers the whole list and not just the pages
        // the grid has read. Quantity and payable sum are taken as the texts on the status bar, so
        // paper and screen show the same figures.
        Frm汽配进货单查询打印::Run({listed(), Cmd开始日期->caption(), Cmd结束日期->caption(), statusBar()->panelText(2),
                                    statusBar()->panelText(4)});
    });
}

// Works in twips like the designed places. The lower bounds of 0 keep a very small window from
// giving negative sizes.
void Frm汽配进货单查询::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int bar = ui::PixelsToTwipsY(statusBar()->height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    // The grid is no wider than its columns need and no wider than the window less 400: at W =
    // 12000 it gets at most 11600.
    const int listW = std::min(fittedWidth(), std::max(0, W - 400));
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, kGridTop, listW, std::max(0, H - kGridTop - bar - 100)));
    // Frame4 is the rightmost filter group, so the date frame has free space beside it once the
    // window is wider than 15000.
    placeDates(W > kWideWindow, Frame4);
}
