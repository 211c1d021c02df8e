/*
 * Lists the sold dishes that match the conditions, with count and totals in the status bar. SetSQL
 * reads the first page at once and shows it, then has the totals read slice by slice; when these
 * are in, showList binds the full list, whose further pages are fetched through pager_ and lib_. A
 * failure in either stage ends in showFailure, which empties list and totals. Form_Load only
 * prepares the window: the query is queued by Layout, once for a burst of resizes.
 */
#include "reports/Frm收银销售菜单查询.h"

#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QTimer>
#include <algorithm>
#include <tuple>

using namespace reports;

namespace {

// kPageRows is given both to the pager and to bindPaged. The two must agree, or a page number
// would mean different rows to the grid and to the query.
constexpr int kFrame1Left = 300, kFrame1Top = 760, kGridTop = 2200, kTreeWidth = 2400, kPageRows = 200;
constexpr int kLastCol = 21;

const char* kHelpGrid = "回车:查询编辑     ESC:返回";
const char* kHelpText = "回车:下一项     F2:切换窗口";
const char* kHelpDept = "回车:下一项     F2:切换窗口     F3:上一项     F4:下拉菜单";
const char* kHelpStaff = "回车:查询确认     F2:切换窗口     F3:上一项     F4:下拉菜单";

constexpr int kCentreTop = 3, kRightTop = 6;

}  // namespace

void Frm收银销售菜单查询::Run() { ui::RunLoaded<Frm收银销售菜单查询>(); }

Frm收银销售菜单查询::Frm收银销售菜单查询()
    : ReportWindow(QStringLiteral("Frm收银销售菜单查询"), QStringLiteral("消费项目查询(已结帐)"),
                   FrameParams{.startKey = QStringLiteral("历史消费查询开始日期"),
                               .gridName = QStringLiteral("销售菜单查询")}) {
    resize(ui::TwipsToPixelsX(kReportMinWidth), ui::TwipsToPixelsY(8400));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, kReportMinWidth - 130, 700));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame2, ui::TwipsRect(100, 140, 1300, 420));
    SmartNetXpButton排序 = ui::NewButton("SmartNetXpButton排序", "排序(&R)", Frame2, ui::TwipsRect(1500, 140, 1300, 420));

    // The group leaves 2 * (300 + 20) = 640 twips of the window's width free; Layout uses the same
    // sum when the window is resized.
    Frame1 = ui::NewGroup(this, "Frame1", "查询条件",
        ui::TwipsRect(kFrame1Left, kFrame1Top, kReportMinWidth - 2 * (kFrame1Left + 20), 1300));
    auto label = [this](const char* name, const char* caption, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(caption), Frame1);
        l->setObjectName(name);
        l->setGeometry(ui::TwipsRect(x, y + 60, 800, 300));
        return l;
    };
    constexpr int row1 = 280, row2 = 780;
    std::tie(Label1, Label2) = makePeriod(Frame1, "Label1", "Label2",
                                          {{150, row1 + 60, 800, 300}, {1000, row1, 1500, 400},
                                           {2700, row1 + 60, 800, 300}, {3550, row1, 1500, 400}});
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1,
        ui::TwipsRect(5300, row1 - 20, 1200, 420));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1,
        ui::TwipsRect(6600, row1 - 20, 1200, 420));
    // Too narrow for its name, the button shows just its access key and gives the name in the
    // tooltip.
    SmartNetXpButton所有日期 = new ui::XpButton("SmartNetXpButton所有日期", QStringLiteral("(&A)"), Frame1);
    SmartNetXpButton所有日期->setToolTip(QStringLiteral("所有日期"));
    SmartNetXpButton所有日期->setGeometry(ui::TwipsRect(7900, row1 - 20, 600, 420));
    Label3 = label("Label3", "菜单名称", 150, row2);
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(1000, row2, 1500, 360));
    Label4 = label("Label4", "台面名称", 2700, row2);
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(3550, row2, 1500, 360));
    Label5 = label("Label5", "部  门", 5300, row2);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(6100, row2, 1500, 360));
    Label6 = label("Label6", "经办人", 7800, row2);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(8600, row2, 1500, 360));

    makeTree(this)->setGeometry(ui::TwipsRect(300, kGridTop, kTreeWidth, 5000));
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    // The left edge is 300 + 2400 + 100 = 2800 and the width is the window's less 3000, which
    // leaves 200 twips at the right. Layout subtracts the same 3000 as tree width plus 600.
    grid->setGeometry(ui::TwipsRect(300 + kTreeWidth + 100, kGridTop, kReportMinWidth - kTreeWidth - 600, 5000));
    grid->setCols(int(SoldDishColumns().size()) + 1);  // widths are applied before the first query
    useGrid(grid, kLastCol, [this] { focusField(Text1); });
    TellPageErrors(grid);
    useFrames({Frame2}, {Frame1});
    useAllDates(QStringLiteral("tdrink"), QStringLiteral("日期"));
    // These columns have a named width field. Those added to the full list below carry none;
    // together the two cover columns 1 to 22 once each, so a new column needs an entry in one of
    // them.
    const std::vector<WidthSlot> shown = {{1, "编码"},  {2, "名称"},  {3, "份数"},  {4, "单价"},   {5, "单位"},
                                          {6, "分类"},  {7, "日期"},  {8, "时间"},  {10, "台号"},  {15, "部门"},
                                          {16, "代码"}, {18, "备注"}, {19, "经办人"}, {21, "提成"}};
    std::vector<WidthSlot> all = shown;
    for (int c : {9, 11, 12, 13, 14, 17, 20, 22}) all.push_back({c, nullptr});
    useWidths(all, shown);

    selectOnFocus(Text1);
    selectOnFocus(Text2);
    statusBar()->setObjectName("StatusBar1");
    // Panel 9 is the last and widest one that Form_Load sets up, free of the count and totals in
    // panels 1 to 8.
    setHelpLine(grid, QString::fromUtf8(kHelpGrid), 9);
    setHelpLine(Text1, QString::fromUtf8(kHelpText), 9);
    setHelpLine(Text2, QString::fromUtf8(kHelpText), 9);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpDept), 9);
    setHelpLine(DBCombo2, QString::fromUtf8(kHelpStaff), 9);

    // Enter and Down on, F3 and Up back (text boxes), F2 to the grid; Delete empties a list box without a query.
    auto to = [](QWidget* w, bool select) {
        // Widget and flag are captured by value, because the handlers run long after the
        // constructor's locals are gone.
        return [w, select] { select ? focusField(w) : w->setFocus(); };
    };
    auto toGrid = [grid] { grid->setFocus(); };
    setFieldKey(Text1, Qt::Key_Return, to(Text2, true));
    setFieldKey(Text1, Qt::Key_Down, to(Text2, true));
    // Text1 is the first field, so F3 and Up have nothing to go back to.
    setFieldKey(Text1, Qt::Key_F3, [] {});
    setFieldKey(Text1, Qt::Key_Up, [] {});
    setFieldKey(Text2, Qt::Key_Return, to(DBCombo1, false));
    setFieldKey(Text2, Qt::Key_Down, to(DBCombo1, false));
    setFieldKey(Text2, Qt::Key_F3, to(Text1, true));
    setFieldKey(Text2, Qt::Key_Up, to(Text1, true));
    // The list boxes get no handler for Up and Down; only Enter and F3 move between the fields
    // here.
    setFieldKey(DBCombo1, Qt::Key_Return, to(DBCombo2, false));
    setFieldKey(DBCombo1, Qt::Key_F3, to(Text2, true));
    // Enter in the last field runs the query instead of moving on.
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(DBCombo2, Qt::Key_F3, to(DBCombo1, false));
    // The element type is spelled out because the fields are of different widget classes, from
    // which a braced list cannot deduce one common type.
    for (QWidget* f : std::initializer_list<QWidget*>{Text1, Text2, DBCombo1, DBCombo2})
        setFieldKey(f, Qt::Key_F2, toGrid);
    for (ui::DataCombo* box : {DBCombo1, DBCombo2})
        setFieldKey(box, Qt::Key_Delete, [box] { box->setText({}); });

    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    SmartNetXpButton所有日期->onClick = [this] { SmartNetXpButton所有日期_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
    SmartNetXpButton排序->onClick = [] {};

    ui::SetTabChain({grid, Text1, Text2, DBCombo1, DBCombo2});
}

// Makes the window ready but runs no query itself; the one queued in Layout finds the dates and
// lists filled here.
void Frm收银销售菜单查询::Form_Load() {
    LoadLooks();
    // Captions stand in the odd panels, and the even ones after them take the values ValuePrice
    // writes: 2 the count, 4 the amount, 6 the cost, 8 the commission. Panel 9 is for the help
    // line.
    const std::pair<const char*, int> panels[] = {{"记录总数", 1200}, {"", 800},  {"总金额", 1200},
                                                  {"", 1000},         {"总成本", 1200}, {"", 1000},
                                                  {"总提成", 1200},   {"", 1000}, {"", 5000}};
    statusBar()->setPanelCount(9);
    for (int i = 0; i < 9; ++i) {
        // Panels are numbered from 1, the array from 0.
        statusBar()->setPanelText(i + 1, QString::fromUtf8(panels[i].first));
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }
    LoadDepartments();
    QStringList staff;
    try {
        staff = lookup::StaffNames();
    } catch (const std::exception& e) {
        // A failed read is reported and leaves the staff list empty; the window still opens.
        ShowDbError(e);
    }
    DBCombo2->fill(staff);
    DBCombo2->setText({});
    LoadDates();
    SetShow();
    SetTreeShow();
    MSFlexGrid1->setFocus();
}

// Gathers the conditions once, so that the list and the totals of one run are asked with the same
// values. With node 1 selected the category is an empty string, with node 3 it is that node's key.
SoldDishFilter Frm收银销售菜单查询::filter() const {
    // The tree's first node stands for all categories.
    const QString key = TreeView1->selectedIndex() > 1 ? selectedCategory() : QString();
    return {startDate(), endDate(), Text1->text(), DBCombo1->text(), DBCombo2->text(), key};
}

void Frm收银销售菜单查询::SetSQL() {
    ++queries_;
    const SoldDishFilter f = filter();
    try {
        // Thrown rather than returned, so a bad date takes the same way as a database error and
        // leaves no old list on the screen.
        if (!f.from.isValid() || !f.to.isValid()) throw db::Error(QStringLiteral("日期无效。"));
        auto lib = db::Connection::open(LibDbPath());
        // Pager and connection stay local until the first page has been read; only then do they
        // replace the members the paged grid reads from.
        auto pager = std::make_unique<KeysetPager>(SoldDishPager(f, kPageRows));
        std::vector<std::vector<QVariant>> first = pager->page(*lib, 0).rows;
        // The first screen shows while the lines are counted and totalled month by month; the
        // rest of the list, the count and the totals once every month is in.
        FormatSoldDishRows(first);
        totals_ = {};
        // Until the count is known only the first page's rows exist in the grid, and moveToRow
        // accepts no row beyond them.
        totals_.rows = qint64(first.size());
        pager_ = std::move(pager);
        // The connection is kept as a member because later pages are read through it long after
        // SetSQL has returned.
        lib_ = std::move(lib);
        MSFlexGrid1->bind(SoldDishColumns(), first);
        alignColumns();
        // The old totals go at once, since they would not belong to the new list; the count panel
        // shows the reading text until ValuePrice runs.
        for (int panel : {4, 6, 8}) statusBar()->setPanelText(panel, {});
        statusBar()->setPanelText(2, ReadingText());
        Grid_RowColChange();
        if (isVisible()) MSFlexGrid1->setFocus();
        // Both callbacks outlive this function and share the sums through the pointer. They are
        // kept apart from totals_, so half-read sums never appear as results.
        auto totals = std::make_shared<SoldDishTotals>();
        readAsItComes(
            LibDbPath(), SoldDishTotalsQuery(f), [totals](db::Rows&& r) { totals->add(r); },
            [this, totals] {
                // totals_ must be set first: showList takes the number of rows from it and
                // ValuePrice the panel texts.
                totals_ = *totals;
                showList();
                ValuePrice();
                Grid_RowColChange();
            },
            [this](const db::Error& e) { showFailure(e); });
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

// Without a pager showList binds zero rows, and ValuePrice writes zero totals. The message comes
// last, when the window no longer shows figures of a failed run.
void Frm收银销售菜单查询::showFailure(const std::exception& e) {
    totals_ = {};
    pager_.reset();
    showList();
    ValuePrice();
    ShowDbError(e);
}

void Frm收银销售菜单查询::showList() {
    // Binds the whole count but reads rows a page at a time: page 0 holds rows 1 to 200, page 1
    // starts at row 201. Without pager or connection the list is empty.
    MSFlexGrid1->bindPaged(
        SoldDishColumns(), pager_ && lib_ ? int(totals_.rows) : 0, kPageRows,
        [this](int page) {
            std::vector<std::vector<QVariant>> rows;
            // Tested again here because the grid calls this later, when a failure may have dropped
            // the pager; it then gets no rows.
            if (pager_ && lib_) rows = pager_->page(*lib_, page).rows;
            FormatSoldDishRows(rows);
            return rows;
        },
        std::max(1, MSFlexGrid1->row()));
    alignColumns();
}

// Called after both ways of binding, so the first screen and the full list look alike.
void Frm收银销售菜单查询::alignColumns() {
    for (int c : {3, 5, 6, 7, 8, 10, 15, 19, 21}) MSFlexGrid1->setColAlignmentCode(c, kCentreTop);
    for (int c : {4, 16, 18}) MSFlexGrid1->setColAlignmentCode(c, kRightTop);
}

void Frm收银销售菜单查询::ValuePrice() {
    statusBar()->setPanelText(2, QString::number(totals_.rows));
    statusBar()->setPanelText(4, FormatAmount(totals_.amount));
    statusBar()->setPanelText(6, FormatAmount(totals_.cost));
    statusBar()->setPanelText(8, FormatAmount(totals_.commission));
}

// Row 0 is the heading, so data rows run from 1 to the count; with an empty list no row is
// accepted.
bool Frm收银销售菜单查询::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= totals_.rows; }

void Frm收银销售菜单查询::SmartNetXpButton清空_Click() {
    Text1->clear();
    DBCombo1->setText({});
    DBCombo2->setText({});
    // Dates and the tree's category are left as they are, so the new query still keeps to them.
    SetSQL();
}

void Frm收银销售菜单查询::Layout() {
    // Sizes are reckoned in twips like the designed layout and turned back into pixels at each
    // resize. The limits at 0 keep a very small window from giving negative sizes.
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 2 * (ui::PixelsToTwipsX(Frame1->x()) + 20))), Frame1->height());
    // A window 8400 twips high leaves 8400 - 2200 - 1000 = 5200 for grid and tree.
    const int gridH = std::max(0, H - kGridTop - 1000);
    MSFlexGrid1->resize(ui::TwipsToPixelsX(std::max(0, W - ui::PixelsToTwipsX(TreeView1->width()) - 600)),
                        ui::TwipsToPixelsY(gridH));
    TreeView1->resize(TreeView1->width(), ui::TwipsToPixelsY(gridH));
    // A tree that gets the focus with no node selected selects its topmost shown node.
    if (TreeView1->selectedKey().isEmpty() && TreeView1->topLevelItemCount() > 0) {
        QTreeWidgetItem* top = TreeView1->itemAt(0, 0);
        // itemAt gives null when no node lies at that point; the first top-level node is then
        // taken, which the test above guarantees to exist.
        TreeView1->selectKey(TreeView1->keyOf(top ? top : TreeView1->topLevelItem(0)));
    }
    TreeView1->setFocus();
    // A burst of resizes runs the query once, after the last of them.
    if (queryQueued_) return;
    queryQueued_ = true;
    // A zero timer fires once control is back in the event loop. With this window as its context
    // it is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the query runs, so a resize that arrives during SetSQL can queue another.
        queryQueued_ = false;
        SetSQL();
    });
}
