#pragma once
// The back-office reports on the query frame: what is theirs alone. The start
// date remembered in 状态表 (GetStateDate / SetState), the end date today, the
// widths kept in 显示宽度表 by grid key (LoadGoodsWidth / SaveGoodsWidth, the
// slots of GoodsWidths). A window creates the controls it has, hands them to the
// frame and keeps its own query, captions, keys and layout; reports that need
// more (a goods tree, further steps) derive from this frame or add a mode here.
#include "common/QueryFrame.h"
#include "platform/ui/Chart.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <map>

// What one back-office report has of the frame.
struct BackOfficeParams {
    QString startKey{};              // 状态表 key of the start date; empty: start today
    QString gridName{};              // 显示宽度表 key of the widths; empty: none kept
    bool storeWidthsOnClose = true;  // the close button stores the widths
    bool minimumWidth = true;        // widened to kReportMinWidth on resize
    bool mainWindowState = true;     // takes MainWindowState at load (else as designed)
    // The window's row of the departures: the tree node kept under a key, the
    // grid's bottom margin, a fixed idle background, the help panel.
    QString treeKey{};                   // 状态表 key of the tree node's index; empty: none
    bool storeTreeOnClose = true;        // closing keeps the node's index under treeKey
    int bottomMargin = 0;                // twips below the grid (gridHeight)
    std::optional<Colour> gridIdle{};    // the grid's background without the focus; none: GridIdleColor
    int helpPanel = 0;                   // status-bar panel (from 1) of the help lines; 0: none
};

// A filter field of a report and its keys: Enter to the next field (the last one
// runs the query), F3 back, F2 to the grid, Down / Up as Enter / F3 where given,
// F12 the picker where there is one. A combo empties on Delete.
struct ReportField {
    QWidget* field = nullptr;
    QString help{};
    bool down = false, up = false;
    std::function<void()> pick{};
};

// The date frame of a report as designed: the frame, the labels of the two date
// buttons and the all-dates button (the date buttons are the frame's own).
struct DateFrameParts {
    QWidget* frame = nullptr;
    QWidget* startLabel = nullptr;
    QWidget* endLabel = nullptr;
    QWidget* allDates = nullptr;
};
// A window wider than this (twips) stacks its dates beside a filter frame.
constexpr int kWideDatesWidth = 15000;

// A report's chart views: table, pie or bar of the quantity or amount.
enum class ChartView { Table, Pie, Bar };
struct ChartOptions {
    QRadioButton *table = nullptr, *pie = nullptr, *bar = nullptr;
    QRadioButton *quantity = nullptr, *amount = nullptr;
    QWidget* measureFrame = nullptr;        // enabled in the chart views only
    std::vector<QWidget*> tableButtons{};  // enabled in the table view only
};

class BackOfficeReport : public QueryFrame {
public:
    BackOfficeReport(const QString& objectName, const QString& caption, BackOfficeParams params);

    const BackOfficeParams& frame() const { return params_; }

    // The goods category tree (商品分类 of car.mdb, by key) in TreeView1, for the
    // reports that have one (makeTree). Its first node stands for all goods.
    void SetTreeShow();
    // The selected category's key; "" while the first node (or none) is selected.
    QString goodsCategory() const;

    // ---- the shared steps of the reports

    // The 进货/退货 boxes in a frame of their own (twips); a click runs the query.
    QGroupBox* makeKindBoxes(QWidget* parent, QRect at, QCheckBox** receipts, QCheckBox** returns);
    // The date buttons with their labels "开始日期" and "结束日期", one above the other in frame.
    void makeDatePair(QWidget* frame, const char* startLabel, const char* endLabel);
    // An option button of a report's view or measure frame, filled in its frame's colour.
    static QRadioButton* makeOption(const char* name, const char* caption, QWidget* parent, QRect at);

    // The filter fields in their order, with help lines and keys (see ReportField).
    void useFilters(std::vector<ReportField> fields);
    // Every filter field and combo emptied (the dates, boxes and tree stay).
    void clearFilters();
    // The run; when it fails, the filters are cleared and it runs once more; a
    // second failure is told. False when it failed twice.
    bool runOrRetry(const std::function<void()>& run);

    // The pickers: the goods picker in mode 2 and the supplier picker; the box
    // takes the picked name, a cancelled pick leaves it. True when picked.
    bool pickGoods(QLineEdit* box);
    bool pickSupplier(QLineEdit* box, int kind = 1);

    // The grid with the frame's keys: Enter to the filter area, Esc closes, F3 to
    // the tree; its help line and focus colours (gridIdle without the focus).
    void useReportGrid(ui::FlexGrid* grid, int lastCol, QWidget* enterTo, const QString& help);
    // The tree's events: a click runs the query (QueryFrame), Enter on a leaf and
    // F3 on any node run it and go to the grid, the arrows run it on release.
    void useTreeEvents(const QString& help = QStringLiteral("F1:帮助     F3:切换窗口 "));
    // The node remembered under treeKey selected (an index naming no node
    // selects nothing) and the tree focused: each layout ends with it.
    void restoreTreeNode();

    // The grid sorted on one column with its totals row taken out; totals() adds it back.
    void sortWithTotals(int col, bool ascending, const std::function<void()>& totals);
    // A totals row appended: column -> text.
    void addTotalsRow(const std::map<int, QString>& cells);
    // The exact sum of a column's cells read as numbers over the data rows (less a totals row).
    double columnSum(int col, bool totalsRow) const;

    // The chart views; clicking an option lays the window out, which runs the query.
    void useChartViews(ChartOptions options, ui::Chart* chart);
    ChartView chartView() const;
    bool chartsAmount() const;
    // The views shown: the grid or the chart, the measure and table buttons enabled to match.
    void showChartView();
    // The chart drawn from the grid rows (less a totals row): label column and the
    // measure's column; chartedOnly leaves out rows whose two figures are 0. A bar
    // chart without rows has one bar of 0; a pie has no slice.
    void fillChart(int labelCol, int quantityCol, int amountCol, bool totalsRow, bool chartedOnly = false);
    ui::Chart* chart() const { return chart_; }

    // A printout opened modally while the window waits disabled (widths kept
    // first where the window keeps them); the grid focused after, on its kept row when restoreRow.
    void handOver(const std::function<void()>& open, bool restoreRow = false);
    // The column dialog on the grid key: widths kept first, applied again after a change.
    void widthDialog(bool layout = false);
    // The date captions set to the first and last date; none: both today.
    void setDateCaptions(const std::optional<std::pair<QDate, QDate>>& bounds);
    // The grid's height by the window's bottom margin, from its top (twips).
    int gridHeight(int gridTop) const;

    // The wide date layout. useWideDates takes the parts where they stand now
    // as the design; placeWideDates, the last step of each layout, stacks the
    // dates beside `beside` once the window is wider than kWideDatesWidth and
    // keeps them so when it is narrowed again; the date frame stays whole in
    // the window and in front of what widens under it. True while stacked.
    void useWideDates(DateFrameParts parts);
    bool placeWideDates(QWidget* beside);
    bool wideDates() const { return wideDates_; }
    // A date button of the frame (Cmd开始日期 / Cmd结束日期) made in a frame of the window's.
    ui::XpButton* makeDateButtonIn(const char* name, QWidget* parent) { return makeDateButton(name, parent); }

protected:
    QString startCaption() override;  // remembered, or today
    void keepOnClose() override;      // the start date and tree node remembered (existing keys only)
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void focusGrid();

    BackOfficeParams params_;
    std::vector<QWidget*> filters_;
    ChartOptions views_;
    ui::Chart* chart_ = nullptr;
    DateFrameParts dateParts_{};
    QRect dateDesign_[6]{};  // twips: frame, start label, start, end label, end, all dates
    bool wideDates_ = false;
};
