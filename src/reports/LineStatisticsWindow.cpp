/*
 * Builds the controls the line statistics windows share and decides when their query has to run
 * again. A filter click ends in SetSQL() and so in run(), which notes the filter key of a run that
 * succeeded. refreshIfChanged() compares that key with the present filters and either runs again
 * or only redraws the chart from the rows already in the grid. A derived window supplies
 * runQuery() and reads its rows through readStatistics(), which turns an exception into a false
 * result.
 */
#include "reports/LineStatisticsWindow.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

namespace reports {

namespace {

// Twips: the button band, the filter band and the options beside it.
constexpr int kBandTop = 600, kBandHeight = 900;

// tip may be null, which leaves the button without a tooltip.
ui::XpButton* button(QWidget* parent, const char* name, const char* caption, const char* tip, QRect at) {
    ui::XpButton* b = ui::NewButton(name, caption, parent, at);
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

// The boxes start checked, so a first run covers sales, returns and gifts alike.
QCheckBox* box(QWidget* parent, const char* name, const char* caption, int x) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    c->setChecked(true);
    c->setGeometry(ui::TwipsRect(x, 500, 750, 330));
    return c;
}

// Radio buttons exclude one another within one parent, so the options of Frame2 and Frame5 are two
// independent choices. Row i lies 270 twips below the one before: i = 2 starts at 60 + 540 = 600
// and ends at 870, inside the 900 of the band.
QRadioButton* option(QWidget* parent, const char* name, const char* caption, int i, bool on) {
    QRadioButton* o = ui::NewOption(name, caption, parent, ui::TwipsRect(120, 60 + i * 270, 1100, 270));
    o->setChecked(on);
    return o;
}

}  // namespace

// valueColumns must be in the order of Measure, because drawChart() uses the enum value as its
// index.
LineStatisticsWindow::LineStatisticsWindow(const QString& objectName, const QString& caption, FrameParams params,
                                           int lastCol, std::array<int, 3> valueColumns)
    : ReportWindow(objectName, caption, std::move(params)), valueColumns_(valueColumns) {
    resize(ui::TwipsToPixelsX(kReportMinWidth), ui::TwipsToPixelsY(8400));

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(60, 0, kReportMinWidth - 130, 560));
    Frame4 = ui::NewFrame(this, "Frame4", ui::TwipsRect(60, kBandTop, 7700, kBandHeight));
    Label1 = ui::NewLabel("Label1", "开始日期", Frame4, ui::TwipsRect(100, 130, 800, 255));
    makeDateButton("Cmd开始日期", Frame4)->setGeometry(ui::TwipsRect(900, 80, 1300, 340));
    Label2 = ui::NewLabel("Label2", "结束日期", Frame4, ui::TwipsRect(2350, 130, 800, 255));
    makeDateButton("Cmd结束日期", Frame4)->setGeometry(ui::TwipsRect(3150, 80, 1300, 340));
    SmartNetXpButton所有日期 = button(Frame4, "SmartNetXpButton所有日期", "&A", "所有日期", ui::TwipsRect(4550, 80, 500, 340));
    Label4 = ui::NewLabel("Label4", "部门", Frame4, ui::TwipsRect(100, 540, 800, 255));
    DBCombo1 = new ui::DataCombo("DBCombo1", false, Frame4);
    DBCombo1->setGeometry(ui::TwipsRect(900, 490, 1500, 340));
    SmartNetXpButton清空 = button(Frame4, "SmartNetXpButton清空", "所有部门(&C)", "清空", ui::TwipsRect(2500, 470, 1300, 380));
    SmartNetXpButton查询 = button(Frame4, "SmartNetXpButton查询", "切换部门(&F)", "搜索", ui::TwipsRect(3900, 470, 1300, 380));
    Chk销售 = box(Frame4, "Chk销售", "销售", 5350);
    Chk退货 = box(Frame4, "Chk退货", "退货", 6100);
    Chk赠送 = box(Frame4, "Chk赠送", "赠送", 6850);

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(7800, kBandTop, 1300, kBandHeight));
    Opt表格 = option(Frame2, "Opt表格", "表格", 0, true);
    Opt饼图 = option(Frame2, "Opt饼图", "饼  图", 1, false);
    Opt直方图 = option(Frame2, "Opt直方图", "直方图", 2, false);
    Frame5 = ui::NewFrame(this, "Frame5", ui::TwipsRect(9150, kBandTop, 1300, kBandHeight));
    Opt数量 = option(Frame5, "Opt数量", "数量", 0, true);
    Opt金额 = option(Frame5, "Opt金额", "金额", 1, false);
    Opt毛利 = option(Frame5, "Opt毛利", "毛利", 2, false);

    // 600 + 900 + 100 = 1600 twips, where tree, grid and chart all begin. Grid and chart have the
    // same rectangle; the chart starts hidden to agree with 表格 being the checked option.
    const int top = kBandTop + kBandHeight + 100;
    makeTree(this)->setGeometry(ui::TwipsRect(60, top, 2500, 5000));
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setGeometry(ui::TwipsRect(2660, top, 6000, 5000));
    MSFlexGrid2->setSelectByRow(true);
    useGrid(MSFlexGrid2, lastCol);
    // The grid keeps GridColor whether or not it has the focus.
    MSFlexGrid2->setFocusColours(GridColor, GridColor, ListSelFocused, ListSelFocused);
    MSChart1 = new ui::Chart("MSChart1", this);
    MSChart1->setGeometry(ui::TwipsRect(2660, top, 6000, 5000));
    MSChart1->hide();

    statusBar()->setObjectName("StatusBar1");
    useFrames({Frame1}, {Frame4, Frame2, Frame5});
    // The business dates the statistics select by: a bill settled after the day change stays in.
    useAllDates(QStringLiteral("tdrink"), QStringLiteral("统计日期"));

    // A run after a date pick tells no failure: the dialog's handler ignores its errors.
    Cmd开始日期->onClick = [this] {
        // SetSQL() takes no argument, so this member carries the wish for silence to run(), for
        // the length of the handler only.
        const ScopedFlag quietRun(quietRun_);
        Cmd开始日期_Click();
    };
    Cmd结束日期->onClick = [this] {
        const ScopedFlag quietRun(quietRun_);
        Cmd结束日期_Click();
    };
    SmartNetXpButton所有日期->onClick = [this] { SmartNetXpButton所有日期_Click(); };
    SmartNetXpButton清空->onClick = [this] { DepartmentsAll_Click(); };
    SmartNetXpButton查询->onClick = [this] { DepartmentApply_Click(); };
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    // Connected to clicked, which setChecked() does not emit, so setting a box from code starts no
    // query.
    for (QCheckBox* c : {Chk销售, Chk退货, Chk赠送}) QObject::connect(c, &QCheckBox::clicked, this, [this] { SetSQL(); });
    for (QRadioButton* o : {Opt表格, Opt饼图, Opt直方图, Opt数量, Opt金额, Opt毛利})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { Relayout(); });
}

// The grid's colours are set after LoadLooks(), so that the ones given here have the last word.
void LineStatisticsWindow::LoadLooksAndPanels() {
    LoadLooks();
    MSFlexGrid2->setFocusColours(GridColor, GridColor, ListSelFocused, ListSelFocused);
    // Panel numbers start at 1 and this array at 0, so CurDept at index 5 lands in panel 6, the
    // one ShowDepartment() rewrites. The count of 6 below has to follow the length of the array.
    const std::pair<QString, int> panels[] = {{QStringLiteral("菜单统计"), 900}, {QString(), 1000},
                                              {QStringLiteral("毛利统计"), 900}, {QString(), 1000},
                                              {QStringLiteral("部门"), 800},     {CurDept, 1000}};
    statusBar()->setPanelCount(6);
    for (int i = 0; i < 6; ++i) {
        statusBar()->setPanelText(i + 1, panels[i].first);
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }
}

// An empty WorkDept stands for all departments, and is shown as such rather than as a blank panel.
void LineStatisticsWindow::ShowDepartment() {
    statusBar()->setPanelText(6, WorkDept.isEmpty() ? QStringLiteral("所有部门") : WorkDept);
}

LineKinds LineStatisticsWindow::kinds() const {
    return {Chk销售->checkState() == Qt::Checked, Chk退货->checkState() == Qt::Checked,
            Chk赠送->checkState() == Qt::Checked};
}

LineStatisticsWindow::Presentation LineStatisticsWindow::presentation() const {
    return Opt饼图->isChecked() ? Presentation::Pie : Opt直方图->isChecked() ? Presentation::Bar : Presentation::Table;
}

LineStatisticsWindow::Measure LineStatisticsWindow::measure() const {
    return Opt金额->isChecked() ? Measure::Amount : Opt毛利->isChecked() ? Measure::Margin : Measure::Quantity;
}

// The three boxes become one number from 0 to 7: sales and gifts without returns give 4 + 0 + 1 =
// 5. The separator keeps neighbouring texts apart, or department "A1" with category "2" would
// equal "A" with "12". The department is WorkDept, not the text of the box. An override has to add
// whatever else its query depends on, or refreshIfChanged() would miss the change.
QString LineStatisticsWindow::filterKey() const {
    const LineKinds k = kinds();
    return QStringList{startDate().toString(Qt::ISODate), endDate().toString(Qt::ISODate), WorkDept,
                       selectedCategory(), QString::number(k.sales * 4 + k.returns * 2 + k.gifts)}
        .join(QChar(0x1f));
}

// The key is taken before the query, so it describes the filters the run started with. A failed or
// cancelled run still counts in queries_ but clears ran_, which makes the next refreshIfChanged()
// run again even over the same filters.
void LineStatisticsWindow::run(bool quiet) {
    const QString key = filterKey();
    ShowDepartment();
    ++queries_;
    if (runQuery(quiet)) {
        lastKey_ = key;
        ran_ = true;
    } else {
        ran_ = false;
    }
}

void LineStatisticsWindow::SetSQL() { run(quietRun_); }

void LineStatisticsWindow::refreshIfChanged() {
    if (!ran_ || filterKey() != lastKey_) {
        run(true);
        return;
    }
    // The bar chart of an empty grid has no row to mark, so marking and focus are skipped.
    if (drawChart()) markAndFocus();
}

// A maximized or full-screen window keeps its size; any other is widened to the minimum first, its
// height unchanged, so that Layout() works from the final width.
void LineStatisticsWindow::Relayout() {
    if (frame().minimumWidth && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        ui::PixelsToTwipsX(width()) < kReportMinWidth)
        resize(ui::TwipsToPixelsX(kReportMinWidth), height());
    Layout();
}

// Only Pie is told apart here: for Table the chart is filled as bars too, and an empty grid gives
// false as it does for Bar.
bool LineStatisticsWindow::drawChart() {
    const int column = valueColumns_[std::size_t(measure())];
    ChartRows rows = GridChartRows(*MSFlexGrid2, 1, {column}, true);
    const bool pie = presentation() == Presentation::Pie;
    // An empty pie gets no slice; an empty bar chart its one bar of 0.
    if (pie && rows.dataRows == 0) {
        rows.labels.clear();
        rows.series.assign(1, {});
    }
    DrawChart(MSChart1, rows, pie ? ui::Chart::Kind::Pie : ui::Chart::Kind::Bar);
    return pie || rows.dataRows > 0;
}

// The focus goes to the grid if it shows, else to the tree. With neither visible the grid is asked
// all the same, as Qt lets a hidden widget take the focus once it is shown.
void LineStatisticsWindow::markAndFocus() {
    GridRow = MSFlexGrid2->row();
    if (moveToRow(GridRow)) {
        MSFlexGrid2->setSelectionColours(ListSelFocused);
        Adjst();
    }
    if (MSFlexGrid2->isVisible()) MSFlexGrid2->setFocus();
    else if (TreeView1->isVisible()) TreeView1->setFocus();
    else MSFlexGrid2->setFocus();
}

// Node indexes start at 1; the count is checked first because an empty tree has no node to select.
void LineStatisticsWindow::focusTree() {
    if (TreeView1->selectedKey().isEmpty() && TreeView1->nodeCount() > 0) TreeView1->selectIndex(1);
    TreeView1->setFocus();
}

bool LineStatisticsWindow::readStatistics(bool quiet, const QDate& from, const QDate& to,
                                          const std::function<bool()>& read) {
    try {
        // Thrown inside the try, so that an invalid date takes the same path as a database error:
        // told unless quiet, and read is not called.
        if (!from.isValid() || !to.isValid()) throw db::Error(QStringLiteral("日期无效。"));
        return read();
    } catch (const std::exception& e) {
        if (!quiet) ShowDbError(e);
        return false;
    }
}

// The connection lives in a local, so the window holds none between queries. Errors from opening
// or reading pass up to the catch in readStatistics().
bool LineStatisticsWindow::sliceLibrary(const ReportQuery& q, const SliceRows& take) {
    auto lib = db::Connection::open(LibDbPath());
    return runSliced(*lib, q, take);
}

}  // namespace reports
