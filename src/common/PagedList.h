#pragma once
// The frame of a paged list window: a button bar over the query frames, the
// grid of the listed rows (a column of trees may stand left of it) and,
// optionally, a second grid of the chosen row's lines under it; the row mark,
// the edit and delete sequences that come back to the row, the minimum width
// and the layout. A window creates its own controls, hands them in and keeps
// its query, captions, keys and messages.
#include "common/FrameControls.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <functional>
#include <optional>
#include <vector>

// What one list window has of the frame; measures in twips.
struct PagedListParams {
    int minWidth = 12000;          // a narrower window is widened on resize
    int gridTop = 1500;            // the top of the grid and of the tree column
    int treeWidth = 0;             // the tree column left of the grid
    int gridRightMargin = 600;     // the grid ends this far before the window's width
    int areaMargin = 450;          // the query frames are the window's width less this
    int lastMarked = -1;           // the last column the row mark covers; -1: every column
    int idColumn = 1;              // the grid column that holds the row's id
    bool focusedSelection = false;  // a row change shows the selection in its focused colour
    int linesHeight = 2400;        // the lines grid's height, when there is one
};

class PagedListWindow : public ui::Window {
public:
    PagedListWindow(const QString& objectName, const QString& caption, PagedListParams params);

    void Adjst();              // the current row marked
    void Grid_RowColChange();  // the mark, and the lines grid, follow the row
    void Form_Resize();        // the layout step, then the window's Layout
    // The bar takes MenuColor, the query frames AreaColor, with the buttons in them.
    void SetColor();

    int listed() const { return listed_; }
    qint64 currentId() const;  // the current row's id; 0 when it lists none
    const PagedListParams& frame() const { return params_; }

    ui::FlexGrid* MSFlexGrid1 = nullptr;
    ui::FlexGrid* linesGrid() const { return lines_; }

protected:
    // The window's steps.
    // The list read again with its query unchanged, its grid hidden meanwhile; sets listed.
    virtual void Relist() = 0;
    // The 0-based place of row id in the list shown; -1 when it does not list it.
    virtual int positionOf(qint64 id) = 0;
    // The editor on row id (listedRow: one of the list's rows); the row to come back to
    // when it stored or deleted something, nothing when it changed nothing.
    virtual std::optional<qint64> openEditor(qint64 id, bool listedRow) = 0;
    // An edited row the list no longer shows: by default the same row number again.
    virtual void rowLeftList(int row);
    // The window's own layout after the frame's (trees, buttons, remembered nodes, the query).
    virtual void Layout(int width, int height, int gridHeight) {}
    // The lines of row id into the lines grid (0: no row chosen).
    virtual void showLines(qint64 id) {}
    // A double-click on the window's own background, not on one of its controls.
    virtual void Form_DblClick() {}

    // Pieces a window hands to the frame, made where the window makes its controls.
    ui::FlexGrid* makeGrid();
    QFrame* makeButtonBar(const char* name, std::vector<FrameButton> buttons);
    QGroupBox* makeQueryFrame(const char* name, const QString& title, int height);
    // A frame of the query area: the area colour, widened with the window.
    void useAreaFrame(QWidget* frame) { areas_.push_back(frame); }
    QMenu* makeMenu(const char* name, const QString& title, std::vector<FrameMenuItem> items);
    // Enter and Esc in the grid (with no modifier but the keypad's); F2 to the field `f2` and F3 to
    // the control `f3`, when given.
    void useGridKeys(std::function<void()> enter, std::function<void()> escape, QWidget* f2 = nullptr,
                     QWidget* f3 = nullptr);
    // The second grid, of the chosen row's lines, under the rows grid.
    ui::FlexGrid* makeLinesGrid(const char* name);
    // Status bar panels from 1 on: text and width (twips), of `count` panels in all.
    void usePanels(int count, const std::vector<std::pair<QString, int>>& panels);
    // Window colour, maximised when asked, grid font and colours, SetColor.
    void LoadLooks(bool maximized);
    void setListed(int n) { listed_ = n; }
    // The list read and bound to the rows grid, its row change off meanwhile: `readFirst` gives the
    // count and fills the one page it read with it (number `firstPage`), shown as read the first time;
    // `readPage` reads any other page and `mark` marks each page shown. A failed first read is told and
    // lists nothing.
    using PageRows = std::vector<std::vector<QVariant>>;
    void bindList(const QStringList& columns, int pageRows,
                  const std::function<int(PageRows& page, int& firstPage)>& readFirst,
                  std::function<PageRows(int page)> readPage,
                  std::function<void(int firstRow, PageRows& rows)> mark, int current = 1);

    // The current row `row` (1-based, within the list), `above` rows above the grid's bottom.
    void showRow(int row, int above = 4);
    // Back on row and top row as they were, within the rows now listed.
    void keepPlace(int row, int top);
    // The editor on row id; then the list again and the row edited, when something changed.
    void editRow(qint64 id, bool listedRow = true);
    // The current row deleted: `ask` asks (false: kept), `remove` deletes it; the list again,
    // on the same row number.
    void deleteCurrent(const std::function<bool(int row)>& ask, const std::function<void(qint64 id)>& remove);
    // The grid focused with its current row marked.
    void backToGrid();
    // The chosen row's lines as `read` reads them; none when the read fails, its error told.
    static db::Rows readLines(const std::function<db::Rows()>& read);
    // The period's pickers: the end today, the start as remembered under `key` (today when none).
    static void showPeriod(ui::DatePicker* start, ui::DatePicker* end, const QString& key);
    // The start remembered under `key` for the next visit.
    static void keepPeriodStart(const ui::DatePicker* start, const QString& key);
    // Space in the list: the lines grid focused on its row followed; with no line to go to (or no
    // row listed), the list focused and its row followed again.
    void toLines(bool anyLine);
    // The goods of a line in every warehouse (库存分布); then the lines grid on its row again, focused.
    void showStockSpread(const QString& code, const QString& name);
    // A lookup window opened over the list; a window that keeps its widths around one says so.
    virtual void openLookup(const QString& className, const QString& function);
    // The bar's buttons sharing a window this wide (twips), each 700 to 1160 wide.
    void spreadBarButtons(int width);

    void onEscape() override {}  // Esc leaves from the grid only
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    PagedListParams params_;
    QFrame* bar_ = nullptr;
    std::vector<QWidget*> areas_;
    ui::FlexGrid* lines_ = nullptr;
    int listed_ = 0;
    bool laying_ = false;
};
