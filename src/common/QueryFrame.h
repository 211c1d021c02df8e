#pragma once
// The one base of the query windows (reports, statistics, analyses): what they
// all do alike. Load looks and colours, the date buttons, the tree, saved
// column widths by grid key, grid colours and row marking, Esc in the grid,
// the minimum width, closing, a long query run in slices with its progress
// strip and 取消, and drawing grid rows as a chart. A window creates the
// controls it has, hands them to the frame and keeps its own query, captions,
// keys and layout.
#include "common/FrameControls.h"
#include "common/GridChart.h"
#include "common/ReportQuery.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/db/LongRead.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QLineEdit;
class QProgressBar;

// The rows of a report by tree node: the nodes in tree order and the key of
// their parent ("" for the top level).
struct TreeLevel {
    QString parentKey;
    std::vector<std::pair<QString, QString>> nodes;  // key, name
};

// What a window shows where a count or total is still being read.
inline QString ReadingText() { return QStringLiteral("正在读取..."); }

// A long read shown as it comes: its slices read one after the other in a thread of their own, on
// a connection of their own, each read to its end and giving way to a writer that waits
// (db::LongRead), so no writer of another workstation is held; each slice's rows handed to the
// window in its own thread as they arrive, its event loop running between. A read of one slice is
// read at once, in the handler, its failure thrown to it. Starting again, stop, or the owner going
// drops the run under way: none of its rows reach the window afterwards.
class RowsAsTheyCome {
public:
    // Reads the slices on c, handing each one's rows on in order; false from progress ends it.
    using Read = std::function<bool(db::Connection& c, const SliceRows& take, const SliceProgress& progress)>;
    struct Run {
        QString path;    // the file read
        int slices = 1;  // how many slices the read has
        Read read;
        std::function<void(db::Rows&&)> take;             // a slice's rows, in the window's thread
        std::function<void()> done;                       // after the last slice
        std::function<void(const db::Error& e)> failed;  // a failure ended it in the background
    };
    RowsAsTheyCome() = default;
    ~RowsAsTheyCome() { stop(); }
    RowsAsTheyCome(const RowsAsTheyCome&) = delete;
    RowsAsTheyCome& operator=(const RowsAsTheyCome&) = delete;

    void start(Run run);
    void stop();
    bool reading() const { return reading_; }
    // In the reading thread: the run is asked to end.
    bool stopping() const { return background_.stopping(); }
    // Takes the window's events until the run under way has ended (a whole result wanted at once).
    void waitForEnd();
    // Tests: called in the reading thread after each slice is handed on (1, 2, ...), the file free.
    std::function<void(int slice)> afterSlice;

private:
    std::uint64_t run_ = 0;  // the run whose rows are still wanted
    bool reading_ = false;
    db::Background background_;  // last: stopped before the rest goes
};

// A query window narrower than this (twips) is widened on resize.
constexpr int kReportMinWidth = 12000;

// Where a window's column widths are kept: a table of named slots, read and
// stored by grid key.
struct WidthStore {
    void (*load)(const QString& gridKey) = nullptr;
    void (*save)(const QString& gridKey) = nullptr;
    std::int16_t& (*slot)(const char* name) = nullptr;
};

// What one query window has of the frame.
struct QueryFrameParams {
    QString gridName{};              // key of the widths in the store; empty: none kept
    WidthStore widths{};             // the store; none: no widths kept
    bool storeWidthsOnClose = true;  // the close button stores the widths
    bool minimumWidth = true;        // widened to kReportMinWidth on resize
    bool mainWindowState = true;     // takes MainWindowState at load (else as designed)
    bool endIsToday = false;         // the end date starts at today's calendar date, not the business date
};

// The frame's parameters from a window family's own (gridName, storeWidthsOnClose, minimumWidth,
// mainWindowState), with the family's width store and end date.
template <class P>
QueryFrameParams FrameParamsFrom(const P& p, WidthStore widths, bool endIsToday) {
    return {.gridName = p.gridName,
            .widths = widths,
            .storeWidthsOnClose = p.storeWidthsOnClose,
            .minimumWidth = p.minimumWidth,
            .mainWindowState = p.mainWindowState,
            .endIsToday = endIsToday};
}

// A grid column and the store's slot its width is kept in; no slot: always hidden.
struct WidthSlot {
    int column;
    const char* slot;  // nullptr: width 0
};

class QueryFrame : public ui::Window {
public:
    QueryFrame(const QString& objectName, const QString& caption, QueryFrameParams params);

    // The window's query: builds it from the filters, shows it and what depends on it.
    virtual void SetSQL() = 0;
    // Widths by the window's tables (useWidths): SetShow loads and applies,
    // SaveWidth reads back and stores. Windows with tables of their own override.
    virtual void SetShow();
    virtual void SaveWidth();
    // The menu frames and what they hold take MenuColor, the filter frames AreaColor.
    virtual void SetColor();
    // The current row marked over columns 0 to the window's last column.
    virtual void Adjst();

    // Handlers, as a person presses them.
    void Cmd开始日期_Click();
    void Cmd结束日期_Click();
    void SmartNetXpButton所有日期_Click();
    void CloseButton_Click();      // 返回, and Esc in the grid
    void TreeView1_Click() { SetSQL(); }
    void Grid_RowColChange();      // the row synchronisation
    void Form_DblClick();          // widths stored, applied again, laid out

    // The frame's controls; a window creates those it has, the others stay null.
    ui::XpButton* Cmd开始日期 = nullptr;
    ui::XpButton* Cmd结束日期 = nullptr;
    ui::TreeView* TreeView1 = nullptr;
    ui::FlexGrid* MSFlexGrid1 = nullptr;

    const QueryFrameParams& queryParams() const { return params_; }
    // The filters as the query takes them.
    QDate startDate() const;
    QDate endDate() const;
    QString selectedCategory() const;  // the selected node's key, "" for none
    // The rows of a report by category: the selected node's direct children; a
    // node without children stands among its siblings, so a tree of one level
    // lists every category. No node selected: no rows.
    TreeLevel selectedLevel() const;
    // Grid columns 1 to the last shown, plus 500 (the fitting windows' grid width).
    int fittedWidth() const { return fittedWidth_; }
    // True while a sliced run is going on.
    bool running() const { return running_; }
    QFrame* progressFrame() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The read as it comes: reading() while rows are still to come.
    RowsAsTheyCome& rowsAsTheyCome() { return asTheyCome_; }
    bool reading() const { return asTheyCome_.reading(); }
    // Test hook: called after each slice of runSliced, before 取消 is looked at.
    std::function<void(int done, int total)> onSliceDone;

protected:
    // Load steps, called from the window's load in its own order.
    void LoadLooks();  // background, window state, fonts, grid colours, SetColor
    void LoadDates();  // end: the business date; start: startCaption()
    // The start date's first caption: the business date unless the window remembers one.
    virtual QString startCaption();
    // What the window keeps when it closes, after its widths.
    virtual void keepOnClose() {}

    // Pieces a window hands to the frame.
    ui::XpButton* makeDateButton(const char* name, QWidget* parent);
    // The period in `parent`: the label 开始日期 (named `startLabel`) with Cmd开始日期 and the label
    // 结束日期 (`endLabel`) with Cmd结束日期, each at its place in twips; gives the two labels.
    std::pair<QLabel*, QLabel*> makePeriod(QWidget* parent, const char* startLabel, const char* endLabel,
                                           const PeriodPlaces& twips);
    // The all-dates button "&A", its tool tip 所有日期, at `twips`, doing `click`.
    ui::XpButton* makeAllDatesButton(const char* name, QWidget* parent, QRect twips, std::function<void()> click);
    ui::TreeView* makeTree(QWidget* parent);
    // The grid: its colours, Esc (and Enter when given) and the row synchronisation.
    void useGrid(ui::FlexGrid* grid, int lastCol, std::function<void()> enter = {});
    // Width tables: show gives every column's slot; save lists the columns read back, in order
    // (where two share a slot the later wins). fit: keep the fitted width.
    void useWidths(std::vector<WidthSlot> show, std::vector<WidthSlot> save, bool fit = false);
    void useFrames(std::vector<QWidget*> menuFrames, std::vector<QWidget*> areaFrames);
    // A text box that selects its whole text whenever it gets the focus.
    void selectOnFocus(QLineEdit* box);
    // The file, table and date column that 所有日期 takes its first and last date from;
    // a condition keeps only the rows it names.
    void useAllDates(QString (*file)(), const QString& table, const QString& column, const QString& condition = {});
    // The rows behind the grid for the row synchronisation (grid row n is record n).
    void useRecords(std::optional<db::Recordset>* records) { records_ = records; }
    // Puts the window's record on the grid row; false when the row shows none.
    virtual bool moveToRow(int gridRow);
    // The window's own resize rule, after the minimum width.
    virtual void Layout() {}

    // The query run slice by slice with the progress strip and 取消 showing when
    // there is more than one slice; the rest of the window is disabled meanwhile.
    // False when cancelled.
    bool runSliced(db::Connection& c, const ReportQuery& q, const SliceRows& take);
    // The query's slices read as they come (RowsAsTheyCome) from the file at path, the window
    // answering meanwhile; a new read or closing the window drops the one under way.
    void readAsItComes(const QString& path, const ReportQuery& q, std::function<void(db::Rows&&)> take,
                       std::function<void()> done, std::function<void(const db::Error& e)> failed);
    // The same for a read of its own in `slices` slices.
    void readAsItComes(RowsAsTheyCome::Run run) { asTheyCome_.start(std::move(run)); }
    // Several sliced runs in a row wait as one while it stands: the window is disabled at the
    // first run that shows its progress and enabled again when it goes, and once 取消 is pressed
    // every later run of the row returns false at once.
    class RunsInARow {
    public:
        explicit RunsInARow(QueryFrame& w);
        ~RunsInARow();
        RunsInARow(const RunsInARow&) = delete;
        RunsInARow& operator=(const RunsInARow&) = delete;

    private:
        QueryFrame* w_;  // null when an outer one stands
    };

    void onEscape() override {}  // Esc leaves from the grid only
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void pickDate(ui::XpButton* button);
    void applyMinimum();

    QueryFrameParams params_;
    int lastCol_ = -1;
    std::vector<WidthSlot> show_, save_;
    bool fit_ = false;
    int fittedWidth_ = 500;
    std::vector<QWidget*> menuFrames_, areaFrames_;
    QString (*allFile_)() = nullptr;
    QString allTable_, allColumn_;
    QString allWhere_;
    std::optional<db::Recordset>* records_ = nullptr;
    QFrame* progress_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool running_ = false, cancelled_ = false, laying_ = false;
    bool inARow_ = false;
    std::vector<QPointer<QWidget>> disabled_;  // while running_
    db::Answering answering_;                  // lets the window answer while the slices run
    RowsAsTheyCome asTheyCome_;
};

// Paints a frame and the buttons, option buttons and check boxes in it.
void PaintFrame(QWidget* frame, Colour colour);
