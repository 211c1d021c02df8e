#pragma once
// The grid of the windows: rows and columns counted with the fixed (heading)
// rows and columns, which are real cells of the grid drawn grey, so that row 0
// and column 0 keep the indices the windows use. Widths are in twips; colours
// are colour numbers (0x00BBGGRR). A new grid has 2 rows and 2 columns, one
// of each fixed.
#include "platform/ui/ScopedChange.h"  // HandlerOff: a handler held aside while the grid is refilled

#include <QFontMetrics>
#include <QPixmap>
#include <QTableWidget>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class PagedModel;

class FlexGrid : public QTableWidget {
public:
    explicit FlexGrid(const QString& objectName, QWidget* parent = nullptr);
    // Drops its own handlers first: ~QTableWidget resets the model and moves the current cell
    // after this part of the grid is gone.
    ~FlexGrid() override;

    // Sizes, fixed rows and columns included.
    int rows() const { return rowCount(); }
    // The view's model, the widget's own or the paged one: QTableWidget's versions read only its own.
    int rowCount() const;
    int columnCount() const;
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrentCell(int r, int c);
    void setCurrentCell(int r, int c, QItemSelectionModel::SelectionFlags command);
    void setRows(int n);
    int cols() const { return columnCount(); }
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    // Cell text; out-of-range cells read as "" and are not written.
    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    // A figure filled in with its value (setValue) or bound (bind, rebind, bindPaged) is read back as
    // that value, never from the text it shows: a price of 2.3456 shown as "2.35" reads 2.3456. A cell
    // whose text was written since (setTextMatrix), or never held a value, reads an invalid value;
    // so does a record cell of a paged grid given a value by setValue (its figures are the pages read).
    QVariant value(int r, int c) const;
    double number(int r, int c) const;  // value as a number: numeric texts read as numbers, else 0
    void setValue(int r, int c, const QVariant& value, const QString& text);
    QString text() const { return textMatrix(row(), col()); }  // the current cell
    void setText(const QString& text) { setTextMatrix(row(), col(), text); }

    // Current cell and the first visible scrollable row.
    int row() const;
    void setRow(int r);
    int col() const;
    void setCol(int c);
    int topRow() const;
    void setTopRow(int r);
    // Cell under the mouse at the last mouse event (-1 outside the cells).
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }

    // Column widths in twips: 0 hides the column; a width set is read back
    // exactly until the column is resized again.
    int colWidthTwips(int c) const;
    void setColWidthTwips(int c, int twips);
    int rowHeightTwips(int r) const;
    // With figuresWhole, a figure (a scrollable cell that reads as a number) is never cut: a
    // shown column that holds one is widened, when narrower, to the widest figure the lists
    // show (kWidestFigure) in the grid's font. A width the operator dragged is left as dragged.
    static constexpr const char* kWidestFigure = "99,999,999.99";
    void setFiguresWhole(bool on);
    bool figuresWhole() const { return figuresWhole_; }
    int figureWidth() const;  // pixels
    // A column whose figures stay narrower (counts, quantities) widens to its own widest figure; a
    // figure written into any column that is wider still widens it to show whole.
    void setWidestFigure(int c, const QString& widest);
    int figureWidth(int c) const;  // pixels
    // The width (pixels) that shows every column whole beside a vertical scroll bar.
    int widthForColumns() const;

    // Alignment of a column's scrollable cells. Without one, numbers go right
    // and text left. The code form uses the grid's alignment numbers
    // (0-2 left, 3-5 centre, 6-8 right for top/centre/bottom, 9 general).
    void setColAlignment(int c, Qt::Alignment alignment);
    Qt::Alignment colAlignment(int c) const;  // 0 when general
    void setColAlignmentCode(int c, int code);
    int colAlignmentCode(int c) const;

    // The operator drags column borders in the fixed rows; onColResized reports
    // the column after the drag.
    void setAllowUserResizing(bool on) { allowResize_ = on; }
    bool allowUserResizing() const { return allowResize_; }
    // Clicks select the whole row instead of one cell.
    void setSelectByRow(bool on);

    // Marks row r from firstCol to lastCol (-1: the last column) as the
    // selection and makes it the current row.
    void markRow(int r, int firstCol = 0, int lastCol = -1);
    void setSelectionColours(std::uint32_t back);
    void setSelectionForeColour(std::uint32_t fore);
    // Background and selection colours the grid takes itself on focus in and
    // out, from the call on; applyFocusColours shows one set now.
    void setFocusColours(std::uint32_t focusBack, std::uint32_t idleBack, std::uint32_t selFocused,
                         std::uint32_t selIdle);
    void applyFocusColours(bool focused);

    // Per-cell looks. The picture is drawn centred in the cell.
    void setCellBackColor(int r, int c, std::uint32_t colour);
    void setCellForeColor(int r, int c, std::uint32_t colour);
    std::uint32_t cellBackColor(int r, int c) const;  // the grid's colour when unset
    bool cellBackColorSet(int r, int c) const;
    void clearCellBackColor(int r, int c);  // the cell shows the grid's colour again
    std::uint32_t cellForeColor(int r, int c) const;
    void setCellPicture(int r, int c, const QPixmap& picture);  // a null pixmap clears it
    QPixmap cellPicture(int r, int c) const;
    void setCellFontBold(int r, int c, bool bold);

    // Grid-wide colours: the cells, the area beside them, text, fixed cells, lines.
    void setBackColor(std::uint32_t colour);
    std::uint32_t backColor() const { return back_; }
    void setBackColorBkg(std::uint32_t colour);
    void setForeColor(std::uint32_t colour);
    void setBackColorFixed(std::uint32_t colour);
    void setGridLineColor(std::uint32_t colour);

    // Sorts the scrollable rows by one column: numbers compare as numbers,
    // text as text, empty cells first; stable for equal keys.
    void sort(int col, bool ascending);

    void setGridFontSize(double points);

    // Fills the grid from a table: row 0 the column names, column 0 an empty
    // fixed column, values from row 1 / column 1 on (Null as ""). Existing
    // column widths stay; the current cell becomes (1, 1) when there are rows.
    void bind(const QStringList& columnNames, const std::vector<std::vector<QVariant>>& rows);
    // bind's result, for a list read again: when the grid was last filled by rebind with the same
    // columns, only the rows whose values differ, and those whose cells were written or coloured
    // since, are filled again; the rest keep their cells. The grid keeps the rows to compare
    // with (bind, sorting or a change of size or fixed rows drops them).
    void rebind(const QStringList& columnNames, std::vector<std::vector<QVariant>> rows);
    // One row of a list filled by rebind, read again: filled again (Filled) when its values differ
    // from what rebind last gave it or its cells were written since, else Same; the current cell,
    // the selection and the scroll stay. NotBound, changing nothing, when the grid was not last
    // filled by rebind or has no such row.
    enum class RowRebind { NotBound, Same, Filled };
    RowRebind rebindRow(int gridRow, std::vector<QVariant> values);
    // Paged mode, for long lists: the grid has a row for each of `count` records
    // at once but reads them a page at a time through fetch (page p holds the
    // records from p * pageSize on, each page one read to its end) as they come
    // into view or their cells are read, so grid row n is always record n.
    // A bounded number of pages is kept; a page dropped is read again when
    // needed. Rows appended after the records are the window's own; bind()
    // leaves paged mode. Sorting does nothing in paged mode.
    using PageFetch = std::function<std::vector<std::vector<QVariant>>(int page)>;
    // `current` (a record number, held within the records) is the current row as the binding
    // ends and the page read at once: a list shown at its end or kept at its place reads no page
    // it does not show.
    void bindPaged(const QStringList& columnNames, int count, int pageSize, PageFetch fetch, int current = 1);
    // The same for rows already read: one page holding them all, kept as they are (no copy),
    // each value made text when its cell is first shown or read.
    using Values = std::vector<std::vector<QVariant>>;
    void bindPaged(const QStringList& columnNames, std::shared_ptr<const Values> rows);
    // Column c's bound values shown through format instead of valueText, from the next
    // binding on (bind, rebind and paged); an empty format gives valueText back.
    using ValueFormat = std::function<QString(const QVariant& value)>;
    void setColumnFormat(int c, ValueFormat format);
    bool paged() const { return paging_.has_value(); }
    int pagedCount() const { return paging_ ? paging_->count : 0; }
    bool rowLoaded(int gridRow) const;
    int pageReads() const { return paging_ ? paging_->reads : 0; }  // fetch calls since bindPaged
    static constexpr int kKeptPages = 64;
    // A fetch that failed: its page shows empty (and is not read again until bound afresh).
    std::function<void(const std::exception& e)> onPageError;
    // Cells the grid keeps storage for: every cell of rows x cols when not paged; in paged mode
    // the cells of the pages held and the cells set outside them.
    std::size_t heldCells() const;

    // Position of the record shown in a grid row (row 1 -> 0); -1 for fixed or absent rows.
    int dataRow(int gridRow) const;
    // A value as the grid shows it.
    static QString valueText(const QVariant& value);

    // Events the windows handle.
    std::function<void()> onRowColChange;
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    // Any button pressed over the grid, after the grid's own handling; row and col as mouseRow/mouseCol.
    std::function<void(Qt::MouseButton button, int row, int col)> onMouseDown;
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKeyDown;  // true: handled
    std::function<void()> onFocusIn;
    std::function<void()> onFocusOut;
    // Forgets every handler: a closing window's grids reach its controls no more.
    void dropHandlers();
    std::function<void(int col)> onColResized;

    // Used by the cell painter.
    bool isFixedCell(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }
    QColor fixedBackQColor() const;
    QColor gridLineQColor() const;
    QColor backQColor() const;
    QColor foreQColor() const;
    QColor selBackQColor() const;
    QColor selForeQColor() const;
    Qt::Alignment displayAlignment(int c, const QString& text) const;
    Qt::Alignment cellAlignment(int r, int c) const;  // fixed cells: left
    // Text wider than the cell is cut with an ellipsis: numbers and
    // right-aligned text lose their first characters, other text its last, and
    // the ellipsis shows where; a cell too narrow for any shows the ellipsis.
    static QString elidedCellText(const QFontMetrics& fm, const QString& text, Qt::Alignment a, int width);
    // Where a cell's text goes: the cell less its padding, and of a cell the
    // viewport shows in part (the last column cut by the grid's edge) the part shown.
    QRect textArea(const QRect& cell) const;
    // The text cell (r, c) draws at its column's current width and place.
    QString shownText(int r, int c) const;
    static constexpr int kCellPadding = 2;  // pixels of space either side of a cell's text

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void keepCurrentColumnVisible();
    // Column c widened to figureWidth() when it is shown, narrower, not dragged, and holds a figure:
    // the text given, else (no text) one of its first held rows.
    void fitFigure(int c, const QString* text = nullptr);
    void fitFigures();
    void fillRow(int r, const std::vector<QVariant>& values, int nc);  // row r's items from the values
    void startPaged(const QStringList& columnNames, int count, int pageSize, PageFetch fetch, int current,
                    std::shared_ptr<const Values> rows);
    // A bound value as column c shows it, by the formats given.
    static QString boundText(const std::vector<ValueFormat>& formats, int c, const QVariant& value);
    bool holdCellPaints();
    // The cells filled while it lives tell the view nothing one by one: their paints are held
    // (holdCellPaints) and they repaint together when the fill ends.
    class QuietCells {
    public:
        explicit QuietCells(FlexGrid* grid);
        ~QuietCells();

    private:
        FlexGrid* grid_;
        QSignalBlocker blocker_;
    };
    void endFill(int nr, int nc, bool updates);
    void touch(int r) {
        if (rebound_ && r >= 0 && r < int(rebound_->touched.size())) rebound_->touched[r] = true;
    }
    void loadRows(int firstGridRow, int lastGridRow) const;  // the pages holding them
    void loadPage(int page);
    void dropPage(int page);
    void loadVisibleRows() const;
    // The paged model replaces the widget's own in the view while paged; the column widths stay.
    void showPagedModel();
    void showOwnModel();
    struct ColumnLook {
        int width;
        bool hidden;
    };
    std::vector<ColumnLook> columnLooks() const;
    void restoreColumnLooks(const std::vector<ColumnLook>& looks);
    QVariant cellData(int r, int c, int role) const;
    QTableWidgetItem* cell(int r, int c);  // creates the item on demand
    bool valid(int r, int c) const { return r >= 0 && c >= 0 && r < rowCount() && c < columnCount(); }
    void refreshFixedFlags();
    void applyFlags(int r, int c);
    int frozenHeight() const;  // height of the fixed rows pinned at the top when scrolled
    bool scrolledDown() const;
    int rowAtY(int y) const;
    int resizeBorderAt(const QPoint& pos) const;  // column whose right border is under pos, or -1
    void applyPalette();

    int fixedRows_ = 0;
    int fixedCols_ = 0;
    // Defaults are system colours (top bit set), as a new grid has them.
    std::uint32_t back_ = 0x80000005;
    std::uint32_t backBkg_ = 0x808080;
    std::uint32_t fore_ = 0x80000008;
    std::uint32_t backFixed_ = 0x8000000F;
    std::uint32_t gridLine_ = 0xC0C0C0;
    std::uint32_t selBack_ = 0x8000000D;
    std::uint32_t selFore_ = 0x8000000E;
    struct FocusColours {
        std::uint32_t focusBack, idleBack, selFocused, selIdle;
    };
    std::optional<FocusColours> focusColours_;
    std::vector<int> alignCodes_;          // per column; 9 is general
    std::vector<int> setTwips_, setPixels_;  // last width set per column, for exact read-back
    std::vector<bool> dragged_;              // per column: the operator's width, since it was set
    std::vector<QString> widestFigures_;     // per column; empty: kWidestFigure
    bool fitting_ = false, figuresWhole_ = false;
    // figureWidth() as last measured, and in which font: every cell of a list asks for it.
    mutable QFont figureFont_;
    mutable int figureWidth_ = -1;
    // Per column, whether its first held rows hold a figure (-1: not looked yet), kept while no
    // cell, row or column changes: the widths of a window are set column by column, each asking.
    std::vector<signed char> holdsFigure_;
    bool holdsFigure(int c);
    void forgetFigures() { holdsFigure_.clear(); }
    void forgetFiguresOnChanges(QAbstractItemModel* m);
    bool allowResize_ = true;
    int dragCol_ = -1;
    int dragStartX_ = 0;
    int dragStartWidth_ = 0;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    struct Paging {
        int count = 0, pageSize = 200;
        PageFetch fetch;
        std::shared_ptr<const Values> rows;  // all records at once, instead of fetch
        std::vector<ValueFormat> formats;    // the column formats when bound
        std::vector<std::uint64_t> used;  // per page: 0 not loaded, else the tick of its last use
        std::uint64_t tick = 0;
        int loaded = 0, reads = 0;
        bool loading = false;
    };
    struct Rebound {
        QStringList columns;
        std::vector<std::vector<QVariant>> rows;
        std::vector<bool> touched;  // per grid row: a cell written since it was filled
    };
    std::optional<Rebound> rebound_;  // what rebind last filled the grid with
    std::vector<ValueFormat> formats_;  // per column, for the next binding
    std::optional<Paging> paging_;  // set exactly while the view shows pagedModel_
    PagedModel* pagedModel_ = nullptr;
    QAbstractItemModel* ownModel_ = nullptr;
    QItemSelectionModel* ownSelection_ = nullptr;
    std::vector<QMetaObject::Connection> ownHandlers_;  // the lambdas on this grid's part, dropped first
};

// A yes/no cell's picture, 7 by 7 pixels on light grey: a dark tick for yes, a red cross for no.
QPixmap YesNoMark(bool yes);

}  // namespace ui
