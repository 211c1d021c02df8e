#pragma once
// What the dish statistics and the category statistics windows share on top
// of the report frame: the filter band (dates, all dates, the department box
// with its two buttons under 部门切换, the sales/return/gift boxes), the
// presentation (table, pie or bar) and the measure (数量, 金额, 毛利), the
// category tree, the chart and the status bar's six panels of totals and
// department. The department in force is WorkDept; the box alone changes
// nothing until a department button applies it.
//
// The query runs again on a click of a filter, node, date or department
// button; a resize or an option lays the window out and redraws the chart,
// and runs the query only when a filter has changed since its last run.
#include "reports/ReportWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <array>
#include <vector>

namespace reports {

class LineStatisticsWindow : public ReportWindow {
public:
    enum class Presentation { Table, Pie, Bar };
    enum class Measure { Quantity, Amount, Margin };

    // The filters as a query takes them.
    LineKinds kinds() const;  // a greyed box counts as clear
    Presentation presentation() const;
    Measure measure() const;
    // The query and everything shown from it.
    void SetSQL() override;
    // Runs the query unless the last run was over the same filters.
    void refreshIfChanged();
    // The layout an option click or a resize gives, errors ignored.
    void Relayout();
    int queries() const { return queries_; }  // statements run since opened

    QFrame* Frame1;  // the button band
    QFrame* Frame4;  // dates, department, line kinds
    QFrame* Frame2;  // presentation
    QFrame* Frame5;  // measure
    QLabel *Label1, *Label2, *Label4;
    ui::XpButton *SmartNetXpButton所有日期, *SmartNetXpButton清空, *SmartNetXpButton查询;
    QCheckBox *Chk销售, *Chk退货, *Chk赠送;
    QRadioButton *Opt表格, *Opt饼图, *Opt直方图;
    QRadioButton *Opt数量, *Opt金额, *Opt毛利;
    ui::FlexGrid* MSFlexGrid2;  // the frame's grid under its own name
    ui::Chart* MSChart1;

protected:
    // lastCol: the grid's last column; valueColumns: the grid columns of 数量, 金额 and 毛利.
    LineStatisticsWindow(const QString& objectName, const QString& caption, FrameParams params, int lastCol,
                         std::array<int, 3> valueColumns);

    // Looks and colours (the grid keeps GridColor whatever the focus), and the
    // status bar's panels 1 to 6 from CurDept.
    void LoadLooksAndPanels();
    // Panel 6: the department in force.
    void ShowDepartment();
    // The key of the filters a run depends on; equal keys, equal results.
    virtual QString filterKey() const;
    // Runs the window's statement and shows its rows; false when it failed or was
    // cancelled. quiet: a run the layout started, whose failure shows no message.
    virtual bool runQuery(bool quiet) = 0;
    // A query's reading of [from, to] in `read` (false from it: cancelled, the
    // rows shown stay those of the last run); invalid dates and database errors
    // are told unless quiet. False when nothing new is to be shown.
    bool readStatistics(bool quiet, const QDate& from, const QDate& to, const std::function<bool()>& read);
    // The rows of the statistics of filter f, read in slices over the library
    // file (none read when skipRead), into rows; rows stay as they were when
    // it gives false.
    template <class Statistics, class Filter, class Row>
    bool readRows(bool quiet, const Filter& f, std::vector<Row>& rows, bool skipRead = false) {
        return readStatistics(quiet, f.from, f.to, [&] {
            Statistics s(f);
            if (!skipRead && !sliceLibrary(s.query(), [&](db::Rows&& r) { s.take(std::move(r)); })) return false;
            rows = s.rows();
            return true;
        });
    }
    // The chart from the grid by the presentation and measure; false when it is the bar of an empty grid.
    bool drawChart();
    // Row marking and the focus after a query or a redraw.
    void markAndFocus();
    // The tree gets the focus; a tree with no selected node selects its first.
    void focusTree();

    int queries_ = 0;

private:
    void run(bool quiet);
    bool sliceLibrary(const ReportQuery& q, const SliceRows& take);

    std::array<int, 3> valueColumns_;
    QString lastKey_;
    bool ran_ = false;
    bool quietRun_ = false;
};

}  // namespace reports
