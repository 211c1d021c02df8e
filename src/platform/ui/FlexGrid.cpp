/*
 * Draws and runs a grid of text cells whose first rows and columns can be fixed, in one of two
 * modes: the widget's own items, or a paged model that reads rows when they are needed. Whether
 * paging_ is set decides the mode, and cell methods branch on it. Binding turns values into texts
 * and sets the current cell. Painting goes through one delegate, which asks the grid for colours
 * and alignment. rebound_ remembers the last bound rows, so a new fill can replace just those that
 * differ. Mouse, key and focus events end in the window's callbacks, run through Dispatch.
 */
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Dispatch.h"

#include "platform/Log.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/PagedModel.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cstring>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <array>
#include <algorithm>

namespace ui {

namespace {

constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kValueRole = Qt::UserRole + 2;  // the value a figure's cell was filled with
constexpr int kGeneral = 9;
constexpr int kBorderGrip = 3;  // pixels either side of a column border that start a drag

// code / 3 picks the horizontal part and code % 3 the vertical one: code 7 gives 7 / 3 = 2, right,
// and 7 % 3 = 1, centred in height. Codes outside 0 to 8, kGeneral among them, give no alignment
// at all.
Qt::Alignment alignmentOfCode(int code) {
    if (code < 0 || code > 8) return {};
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[code / 3] | vertical[code % 3];
}

// Whether the text can still be a number: only letters, digits, '.', blanks and signs (a sign
// first or after an exponent's e). Cells of names, dates and times are told so without the
// parse, which compares every character against the locale's signs.
bool mayBeNumber(const QString& text) {
    // "12-5" fails at its sign, which follows a digit; "1e-5" passes, since the sign follows the
    // e. An empty text passes too and is left for the parse in isNumber to refuse.
    QChar before;  // the last character that is no blank
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool sign = u == u'+' || u == u'-' || u == 0x2212;
        if (sign && !before.isNull() && before != u'e' && before != u'E') return false;
        if (u >= 0x80 && !sign && !ch.isSpace()) return false;
        if (u < 0x80 && !sign && u != u'.' && !(u >= u'0' && u <= u'9') && !(u >= u'a' && u <= u'z') &&
            !(u >= u'A' && u <= u'Z') && !ch.isSpace())
            return false;
        if (!ch.isSpace()) before = ch;
    }
    return true;
}

// A cell text that reads as a number.
bool isNumber(const QString& text) {
    if (!mayBeNumber(text)) return false;
    bool number = false;
    // The check above only rules texts out: letters pass it, so "abc" gets here and fails in the
    // parse. A comma doesn't pass, so "1,234" is no number here, though isFigure, which removes
    // the commas first, takes it.
    text.trimmed().toDouble(&number);
    return number;
}

// A number as the lists show figures, thousands separators allowed.
bool isFigure(const QString& text) { return text.contains(u',') ? isNumber(QString(text).remove(u',')) : isNumber(text); }

int codeOfAlignment(Qt::Alignment a) {
    // The inverse of alignmentOfCode: right and centred in height gives 2 * 3 + 1 = 7. With
    // neither direction given, the column goes back to kGeneral, where each text decides for
    // itself.
    if (!(a & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask))) return kGeneral;
    const int h = (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0;
    // No vertical part means top: the codes the windows use for "centre" and "right" are 3 and 6.
    const int v = (a & Qt::AlignVCenter) ? 1 : (a & Qt::AlignBottom) ? 2 : 0;
    return h * 3 + v;
}

// A cell's text as QPainter::drawText(rect, alignment | Qt::TextSingleLine) lays it out: elided to
// the width, one line, kept with the font it was laid out in. A grid paints the same texts again
// and again (a selection, the next table's lines, a scroll back): each is measured and shaped once.
struct LaidText {
    // The font isn't part of TextKey, so laid() compares this one and lays the text out again when
    // it differs.
    QFont font;
    Qt::Alignment alignment;
    QTextLayout layout;
    qreal advance = 0, height = 0;
};

struct TextKey {
    QString text;
    int width;
    int alignment;  // the column's code, -1 for a fixed cell
    bool operator==(const TextKey&) const = default;
};
size_t qHash(const TextKey& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.width, k.alignment); }

// Draws every cell itself: fixed cells grey, the grid's colours, centred
// pictures and the grid lines, so the cells pinned over a scrolled grid look
// the same as in place.
class CellPainter : public QStyledItemDelegate {
public:
    explicit CellPainter(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The roles the cell shows, read at once: what initStyleOption would read of them.
        std::array<QModelRoleData, 5> data{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::FontRole),
                                           QModelRoleData(Qt::BackgroundRole), QModelRoleData(Qt::ForegroundRole),
                                           QModelRoleData(kPictureRole)};
        index.multiData(data);
        const QRect rect = option.rect;
        const bool fixed = grid_->isFixedCell(index.row(), index.column());
        const bool selected = !fixed && (option.state & QStyle::State_Selected);

        QColor back = fixed ? grid_->fixedBackQColor() : grid_->backQColor();
        QColor fore = fixed ? QColor(Qt::black) : grid_->foreQColor();
        // A colour set on the cell wins over the grid's, and the selection wins over both. Fixed
        // cells never count as selected, so marking a whole row leaves them as they are.
        if (const QVariant& b = data[2].data(); b.isValid()) back = b.value<QBrush>().color();
        if (const QVariant& f = data[3].data(); f.isValid()) fore = f.value<QBrush>().color();
        if (selected) {
            back = grid_->selBackQColor();
            fore = grid_->selForeQColor();
        }
        // A painter without a clip gets back what the cell changes; one with a clip its whole state.
        const bool clipped = painter->hasClipping();
        const QPen pen = painter->pen();
        const QFont font = painter->font();
        // setClipping(false) below would also end a clip the caller had set; only restore() can
        // bring that one back.
        if (clipped) painter->save();
        painter->fillRect(rect, back);
        if (const QVariant& pic = data[4].data(); pic.isValid()) {
            const QPixmap pm = pic.value<QPixmap>();
            const QPoint at(rect.x() + (rect.width() - pm.width()) / 2, rect.y() + (rect.height() - pm.height()) / 2);
            painter->setClipRect(rect);
            painter->drawPixmap(at, pm);
            painter->setClipping(false);
        }
        const QVariant& shown = data[0].data();
        const QString text = !shown.isValid() || shown.isNull() ? QString() : displayText(shown, option.locale);
        if (!text.isEmpty()) {
            const QVariant& f = data[1].data();
            const QFont cellFont = f.isValid() && !f.isNull() ? qvariant_cast<QFont>(f).resolve(option.font) : option.font;
            if (painter->font() != cellFont) painter->setFont(cellFont);
            painter->setPen(fore);
            painter->setClipRect(rect);
            drawText(painter, grid_->textArea(rect), index, text, cellFont);
            painter->setClipping(false);
        }
        // The grid lines, a pixel wide: as drawLine draws them with a one-pixel pen.
        const QColor line = fixed ? QColor(128, 128, 128) : grid_->gridLineQColor();
        // The lines take the cell's own last pixel column and last pixel row, so neighbouring
        // cells don't draw over each other's lines.
        painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
        if (!fixed && (option.state & QStyle::State_HasFocus)) {
            QPen dots(fore);
            dots.setStyle(Qt::DotLine);
            painter->setPen(dots);
            // drawRect reaches one pixel past the width it is given: a cell 64 wide becomes 62
            // here, covers pixels 0 to 62 and leaves pixel 63 to the grid line.
            painter->drawRect(rect.adjusted(0, 0, -2, -2));
        }
        if (clipped) {
            painter->restore();
            return;
        }
        painter->setPen(pen);
        if (painter->font() != font) painter->setFont(font);
    }

private:
    // The text placed in the rectangle as drawText places one line, from its layout kept.
    void drawText(QPainter* painter, const QRect& r, const QModelIndex& index, const QString& text,
                  const QFont& cellFont) const {
        // Line breaks, tabs and the like drawText treats itself (a board cell's lines).
        if (std::any_of(text.begin(), text.end(), [](QChar ch) {
                return ch.unicode() < 0x20 || ch.unicode() == 0x9c || ch == QChar::LineSeparator ||
                       ch == QChar::ParagraphSeparator;
            })) {
            const Qt::Alignment a = grid_->cellAlignment(index.row(), index.column());
            painter->drawText(r, int(a) | Qt::TextSingleLine,
                              FlexGrid::elidedCellText(QFontMetrics(cellFont), text, a, r.width()));
            return;
        }
        const LaidText& t = laid(painter, text, index, r.width(), cellFont);
        const Qt::Alignment a = t.alignment;
        // The layout was made at (0, 0), so it is placed by hand: a text 14 high in a cell 20 high
        // gets y = 3. The colour is the painter's pen at this moment, so one kept layout serves
        // selected and plain cells alike.
        qreal x = 0, y = 0;
        if (a & Qt::AlignBottom) y = r.height() - t.height;
        else if (a & Qt::AlignVCenter) y = (r.height() - t.height) / 2;
        if (a & Qt::AlignRight) x = r.width() - t.advance;
        else if (a & Qt::AlignHCenter) x = (r.width() - t.advance) / 2;
        if (t.layout.lineCount() > 0) t.layout.lineAt(0).draw(painter, QPointF(r.x() + x, r.y() + y));
    }

    // The text's layout in the cell's font, width and alignment (the fixed cells' or its column's).
    const LaidText& laid(QPainter* painter, const QString& text, const QModelIndex& index, int width,
                         const QFont& cellFont) const {
        constexpr qsizetype kKeptTexts = 2000;  // a few screens of cells
        const QFont& font = painter->font();
        const int c = index.column();
        const bool fixed = grid_->isFixedCell(index.row(), c);
        // In a kGeneral column the alignment depends on the text, and since the key holds both
        // code and text, the two settle it. The width belongs in the key because elision depends
        // on it, so a resized column or a partly shown cell gets an entry of its own.
        TextKey key{text, width, fixed ? -1 : grid_->colAlignmentCode(c)};
        if (auto it = texts_.find(key); it != texts_.end() && it.value()->font == font) return *it.value();
        // At the limit the store is emptied whole. A layout returned earlier dies with it, so a
        // caller must use the reference before asking for the next text.
        if (texts_.size() >= kKeptTexts) texts_.clear();
        auto t = std::make_shared<LaidText>();
        t->font = font;
        // As cellAlignment: the fixed cells left, the others by their column and text.
        t->alignment = fixed ? Qt::AlignLeft | Qt::AlignVCenter : grid_->displayAlignment(c, text);
        const QString shown = FlexGrid::elidedCellText(QFontMetrics(cellFont), text, t->alignment, width);
        QTextOption o;
        // Wraps only at line breaks, and drawText() sends texts with breaks another way, so the
        // single line created below holds the whole text.
        o.setWrapMode(QTextOption::ManualWrap);
        o.setTextDirection(painter->layoutDirection());
        t->layout.setText(shown);
        t->layout.setFont(font);
        t->layout.setTextOption(o);
        t->layout.setCacheEnabled(true);
        t->layout.beginLayout();
        QTextLine line = t->layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(std::max(0, width));
            line.setPosition(QPointF(0, 0));
            t->advance = line.horizontalAdvance();
            t->height = line.ascent() + line.descent();
        }
        t->layout.endLayout();
        return *texts_.insert(std::move(key), std::move(t)).value();
    }

    FlexGrid* grid_;
    mutable QHash<TextKey, std::shared_ptr<LaidText>> texts_;
};

}  // namespace

FlexGrid::FlexGrid(const QString& objectName, QWidget* parent) : QTableWidget(parent) {
    setObjectName(objectName);
    // Though hidden, the headers still hold every width and height. Their minimum sizes are
    // lowered so that a column can be dragged down to nothing.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The vertical bar must count rows, not pixels: setTopRow() computes its value in rows, and
    // scrollTo() steps back one row at a time.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setItemDelegate(new CellPainter(this));
    // Without tracking, move events come only while a button is held, and the resize cursor would
    // not show over a column border beforehand.
    viewport()->setMouseTracking(true);
    setGridFontSize(font().pointSizeF() > 0 ? font().pointSizeF() : 9);
    applyPalette();
    // A new grid has two rows and two columns, one of each fixed.
    fixedRows_ = 1;
    fixedCols_ = 1;
    setColumnCount(2);
    setRows(2);
    // Kept so that showOwnModel() can put them back after paging: QTableView::setModel() gives the
    // view a new selection model each time.
    ownModel_ = model();
    ownSelection_ = selectionModel();
    // The paged model calls back to learn which cells are fixed, how a value reads, and whether
    // the grid is visible with updates on. While paged, texts use the formats copied when paging
    // began, not the current formats_.
    pagedModel_ = new PagedModel(
        [this](int r, int c) { return isFixedCell(r, c); },
        [this](int c, const QVariant& v) { return boundText(paging_ ? paging_->formats : formats_, c, v); },
        [this] { return isVisible() && updatesEnabled(); }, this);
    ownHandlers_.push_back(connect(this, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        if (onRowColChange) Dispatch(onRowColChange);
    }));
    forgetFiguresOnChanges(ownModel_);
    forgetFiguresOnChanges(pagedModel_);
}

FlexGrid::~FlexGrid() {
    // Qt would cut these connections only in QObject's destructor. By then this class's members
    // are gone, while the base classes can still send signals during their own teardown, so the
    // handlers are cut first.
    for (const QMetaObject::Connection& c : ownHandlers_) QObject::disconnect(c);
}

void FlexGrid::forgetFiguresOnChanges(QAbstractItemModel* m) {
    // Both models are watched for the grid's whole life, whichever is shown. Where signals are
    // blocked or not sent, as in QuietCells and the page methods, forgetFigures() is called
    // directly.
    const auto forget = [this] { forgetFigures(); };
    for (const auto& c : {connect(m, &QAbstractItemModel::dataChanged, this, forget),
                          connect(m, &QAbstractItemModel::rowsInserted, this, forget),
                          connect(m, &QAbstractItemModel::rowsRemoved, this, forget),
                          connect(m, &QAbstractItemModel::rowsMoved, this, forget),
                          connect(m, &QAbstractItemModel::columnsInserted, this, forget),
                          connect(m, &QAbstractItemModel::columnsRemoved, this, forget),
                          connect(m, &QAbstractItemModel::columnsMoved, this, forget),
                          connect(m, &QAbstractItemModel::layoutChanged, this, forget),
                          connect(m, &QAbstractItemModel::modelReset, this, forget)})
        ownHandlers_.push_back(c);
}

// ---- sizes ------------------------------------------------------------------

int FlexGrid::rowCount() const { return model()->rowCount(); }
int FlexGrid::columnCount() const { return model()->columnCount(); }

// These go through model() rather than through QTableWidget's methods, which know only the
// widget's own model, so they work in both modes.
void FlexGrid::setCurrentCell(int r, int c) { setCurrentIndex(model()->index(r, c)); }

void FlexGrid::setCurrentCell(int r, int c, QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(model()->index(r, c), command);
}

void FlexGrid::setRows(int n) {
    if (n < 0) return;
    // The kept rows no longer match a grid of another size, so the next rebind() has to fill it
    // whole.
    rebound_.reset();
    if (paging_) {
        pagedModel_->setRows(n);
        return;
    }
    setRowCount(n);
    refreshFixedFlags();
}

void FlexGrid::setCols(int n) {
    if (n < 0) return;
    rebound_.reset();
    if (paging_) {
        pagedModel_->setCols(n);
        return;
    }
    setColumnCount(n);
    refreshFixedFlags();
}

void FlexGrid::setFixedRows(int n) {
    if (n < 0) return;
    rebound_.reset();
    const int old = fixedRows_;
    fixedRows_ = n;
    forgetFigures();
    if (paging_) {  // the paged model's flags follow the fixed rows and columns
        viewport()->update();
        return;
    }
    // Rows that stop being fixed get their normal flags back: going from 3 to 1 visits rows 1 and
    // 2. When the count grows, this loop does nothing and refreshFixedFlags() deals with the new
    // ones. fixedRows_ must already hold the new count, because applyFlags() asks isFixedCell().
    for (int r = n; r < std::min(old, rowCount()); ++r)
        for (int c = 0; c < columnCount(); ++c) applyFlags(r, c);
    refreshFixedFlags();
    viewport()->update();
}

void FlexGrid::setFixedCols(int n) {
    if (n < 0) return;
    rebound_.reset();
    const int old = fixedCols_;
    fixedCols_ = n;
    if (paging_) {
        viewport()->update();
        return;
    }
    for (int r = 0; r < rowCount(); ++r)
        for (int c = n; c < std::min(old, columnCount()); ++c) applyFlags(r, c);
    refreshFixedFlags();
    viewport()->update();
}

void FlexGrid::applyFlags(int r, int c) {
    QTableWidgetItem* it = item(r, c);
    if (!it) return;
    // Fixed cells are neither selectable nor enabled, so the cursor keys skip them too.
    it->setFlags(isFixedCell(r, c) ? Qt::NoItemFlags : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
}

void FlexGrid::refreshFixedFlags() {
    if (paging_) return;
    const int nr = rowCount(), nc = columnCount();
    // cell() makes missing items here on purpose: QTableWidget treats a place without an item as
    // enabled and selectable, so an empty fixed cell could otherwise be entered.
    for (int r = 0; r < std::min(fixedRows_, nr); ++r)
        for (int c = 0; c < nc; ++c) cell(r, c)->setFlags(Qt::NoItemFlags);
    for (int r = fixedRows_; r < nr; ++r) {
        for (int c = 0; c < std::min(fixedCols_, nc); ++c) {
            QTableWidgetItem* it = item(r, c);
            if (!it || it->flags() != Qt::NoItemFlags) cell(r, c)->setFlags(Qt::NoItemFlags);
        }
    }
}

// Makes the item on first use. Items belong to the widget's own model, so callers must have ruled
// out paging and checked the position. The flags are set before setItem(), so the table gets a
// finished item.
QTableWidgetItem* FlexGrid::cell(int r, int c) {
    QTableWidgetItem* it = item(r, c);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(isFixedCell(r, c) ? Qt::NoItemFlags : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        setItem(r, c, it);
    }
    return it;
}

// ---- text -------------------------------------------------------------------

QString FlexGrid::textMatrix(int r, int c) const {
    // Asking for a text may run the fetch and push out another page. While a page is being read,
    // loadRows() does nothing and the model answers with what it holds.
    if (!valid(r, c)) return {};
    if (paging_) {
        loadRows(r, r);
        return pagedModel_->text(r, c);
    }
    const QTableWidgetItem* it = item(r, c);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text) {
    if (!valid(r, c)) return;
    if (paging_) {
        loadRows(r, r);  // a record's page must be held to take the text
        pagedModel_->setText(r, c, text);
        forgetFigures();  // a hidden grid's paged model tells no change
        if (r >= fixedRows_) fitFigure(c, &text);
        return;
    }
    if (text.isEmpty() && !item(r, c)) return;
    // Marks the row as changed, so that rebind() refills it even when its new data equals the
    // bound data: the cells no longer show that data.
    touch(r);
    QTableWidgetItem* it = cell(r, c);
    it->setText(text);
    if (it->data(kValueRole).isValid()) it->setData(kValueRole, QVariant());  // written text holds no figure
    if (r >= fixedRows_) fitFigure(c, &text);
}

QVariant FlexGrid::value(int r, int c) const {
    if (!valid(r, c)) return {};
    if (paging_) {
        loadRows(r, r);
        return pagedModel_->value(r, c);
    }
    const QTableWidgetItem* it = item(r, c);
    return it ? it->data(kValueRole) : QVariant();
}

double FlexGrid::number(int r, int c) const {
    const QVariant v = value(r, c);
    bool ok = false;
    // A string value is trimmed and parsed, other types convert themselves. In the item mode a
    // cell written by setTextMatrix() alone holds no value, so it gives 0 here even when its text
    // is "12".
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? d : 0;
}

void FlexGrid::setValue(int r, int c, const QVariant& value, const QString& text) {
    if (!valid(r, c)) return;
    // The text goes first, because setTextMatrix() clears the kept value. An empty text for a
    // place without an item makes none, and then no value is kept either.
    setTextMatrix(r, c, text);
    if (paging_) return;  // a paged grid's cell keeps its text alone: its values are the pages read
    if (QTableWidgetItem* it = item(r, c)) it->setData(kValueRole, value);
}

// ---- position ---------------------------------------------------------------

int FlexGrid::row() const {
    const int r = currentRow();
    if (r >= 0) return r;
    // Without a current cell the first scrollable row stands in, or the last row when all are
    // fixed. In a grid without rows the inner minimum is -1 and the result 0.
    return std::max(0, std::min(fixedRows_, rowCount() - 1));
}

int FlexGrid::col() const {
    const int c = currentColumn();
    if (c >= 0) return c;
    return std::max(0, std::min(fixedCols_, columnCount() - 1));
}

void FlexGrid::setRow(int r) {
    if (r < 0 || r >= rowCount() || columnCount() == 0) return;
    setCurrentCell(r, std::min(col(), columnCount() - 1), QItemSelectionModel::ClearAndSelect);
}

void FlexGrid::setCol(int c) {
    if (c < 0 || c >= columnCount() || rowCount() == 0) return;
    setCurrentCell(std::min(row(), rowCount() - 1), c, QItemSelectionModel::ClearAndSelect);
}

int FlexGrid::frozenHeight() const {
    int h = 0;
    for (int r = 0; r < std::min(fixedRows_, rowCount()); ++r)
        if (!isRowHidden(r)) h += rowHeight(r);
    return h;
}

bool FlexGrid::scrolledDown() const { return fixedRows_ > 0 && verticalScrollBar()->value() > 0; }

int FlexGrid::topRow() const {
    // The fixed rows stay at the top, so the first scrollable row shows just below them.
    const int r = rowAt(frozenHeight());
    if (r >= fixedRows_) return r;
    return std::min(fixedRows_, std::max(0, rowCount() - 1));
}

void FlexGrid::setTopRow(int r) {
    if (r < 0 || r >= rowCount()) return;
    int before = 0;  // visible rows above r: the scroll value counts rows, not pixels
    for (int i = 0; i < r; ++i)
        if (!isRowHidden(i)) ++before;
    int fixedShown = 0;
    for (int i = 0; i < std::min(fixedRows_, rowCount()); ++i)
        if (!isRowHidden(i)) ++fixedShown;
    // With one fixed row and r = 5, before is 5 and fixedShown 1, so the bar goes to 4: row 4 lies
    // under the pinned row and row 5 follows just below it. A fixed r scrolls to the top.
    verticalScrollBar()->setValue(std::max(0, before - fixedShown));
}

int FlexGrid::rowAtY(int y) const {
    // Once scrolled, the pinned rows cover what rowAt() would find. With one fixed row 20 pixels
    // high, y = 10 is row 0, whatever lies beneath it; from y = 20 on, rowAt() answers.
    if (scrolledDown() && y >= 0 && y < frozenHeight()) {
        int top = 0;
        for (int r = 0; r < fixedRows_; ++r) {
            if (isRowHidden(r)) continue;
            if (y < top + rowHeight(r)) return r;
            top += rowHeight(r);
        }
    }
    return rowAt(y);
}

// ---- widths and alignment ---------------------------------------------------

int FlexGrid::colWidthTwips(int c) const {
    if (c < 0 || c >= columnCount()) return 0;
    if (isColumnHidden(c)) return 0;
    const int px = columnWidth(c);
    // While the column still has the pixels it was given, the twips come back exactly as set, with
    // nothing lost to rounding. After a drag or a widening the pixels differ and are converted
    // instead.
    if (c < int(setPixels_.size()) && setPixels_[c] == px && setTwips_[c] > 0) return setTwips_[c];
    return PixelsToTwipsX(px);
}

void FlexGrid::setColWidthTwips(int c, int twips) {
    if (c < 0 || c >= columnCount()) return;
    if (int(setTwips_.size()) <= c) {
        setTwips_.resize(c + 1, -1);
        setPixels_.resize(c + 1, -1);
    }
    if (twips == 0) {
        setColumnHidden(c, true);
        setTwips_[c] = 0;
        setPixels_[c] = -1;
        keepCurrentColumnVisible();
        return;
    }
    setColumnHidden(c, false);
    if (twips < 0) {  // back to the default width
        setColumnWidth(c, horizontalHeader()->defaultSectionSize());
        setTwips_[c] = -1;
        setPixels_[c] = -1;
        return;
    }
    const int px = TwipsToPixelsX(twips);
    setColumnWidth(c, px);
    setTwips_[c] = twips;
    setPixels_[c] = px;
    // A width set by the program ends the hold of an earlier drag, so fitFigure() may widen the
    // column again. If it does, setPixels_ no longer matches and colWidthTwips() reports the real
    // width.
    if (c < int(dragged_.size())) dragged_[c] = false;
    fitFigure(c);
}

int FlexGrid::figureWidth() const {
    const QFont& f = font();
    // Measured once per font, since fitFigure() asks for it with every text it is given.
    // textArea() takes the padding off again when painting, so it has to be added here.
    if (figureWidth_ < 0 || f != figureFont_) {
        figureFont_ = f;
        figureWidth_ = QFontMetrics(f).horizontalAdvance(QString::fromLatin1(kWidestFigure)) + 2 * kCellPadding + 2;
    }
    return figureWidth_;
}

void FlexGrid::setWidestFigure(int c, const QString& widest) {
    if (c < 0) return;
    if (int(widestFigures_.size()) <= c) widestFigures_.resize(std::size_t(c) + 1);
    widestFigures_[std::size_t(c)] = widest;
}

int FlexGrid::figureWidth(int c) const {
    if (c < 0 || c >= int(widestFigures_.size()) || widestFigures_[std::size_t(c)].isEmpty()) return figureWidth();
    return QFontMetrics(font()).horizontalAdvance(widestFigures_[std::size_t(c)]) + 2 * kCellPadding + 2;
}

int FlexGrid::widthForColumns() const {
    int w = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}

void FlexGrid::fitFigure(int c, const QString* text) {
    // Columns are only widened here, never narrowed. fitting_ stops the call from coming back in
    // through the resize, and a column dragged with the mouse keeps the width it was given there.
    if (!figuresWhole_ || fitting_ || c < fixedCols_ || c >= columnCount() || isColumnHidden(c)) return;
    if (c < int(dragged_.size()) && dragged_[c]) return;
    int wide = figureWidth(c);
    const bool given = text && isFigure(*text);
    // Only a figure with at least as many characters as the widest can be wider.
    const int widest = c < int(widestFigures_.size()) && !widestFigures_[std::size_t(c)].isEmpty()
                           ? int(widestFigures_[std::size_t(c)].size())
                           : int(std::strlen(kWidestFigure));
    if (given && text->size() >= widest)
        wide = std::max(wide, QFontMetrics(font()).horizontalAdvance(*text) + 2 * kCellPadding + 2);
    // The cheap width test comes first, since holdsFigure() may have to look through 200 rows. A
    // given text is judged alone, whatever the rest of the column holds.
    if (columnWidth(c) >= wide) return;
    if (!(text ? given : holdsFigure(c))) return;
    const ScopedFlag fitting(fitting_);
    setColumnWidth(c, wide);
}

bool FlexGrid::holdsFigure(int c) {
    // One answer is kept per column: -1 not looked up, 0 no figure, 1 a figure.
    if (c < int(holdsFigure_.size()) && holdsFigure_[std::size_t(c)] >= 0) return holdsFigure_[std::size_t(c)] != 0;
    // Rows already there: the first ones held are enough to tell a column of figures.
    constexpr int kLooked = 200;
    bool figure = false;
    for (int r = fixedRows_; !figure && r < std::min(rowCount(), fixedRows_ + kLooked); ++r) {
        // A row not read yet ends the search, so fitting a column never causes a page read.
        // loadPage() forgets the answer and fits again once more rows are held.
        if (paging_ && !rowLoaded(r)) break;
        const QString t = paging_ ? pagedModel_->text(r, c) : (item(r, c) ? item(r, c)->text() : QString());
        figure = isFigure(t);
    }
    if (int(holdsFigure_.size()) <= c) holdsFigure_.resize(std::size_t(c) + 1, -1);
    holdsFigure_[std::size_t(c)] = figure ? 1 : 0;
    return figure;
}

void FlexGrid::setFiguresWhole(bool on) {
    figuresWhole_ = on;
    fitFigures();
}

void FlexGrid::fitFigures() {
    for (int c = fixedCols_; c < columnCount(); ++c) fitFigure(c);
}

int FlexGrid::rowHeightTwips(int r) const {
    if (r < 0 || r >= rowCount() || isRowHidden(r)) return 0;
    return PixelsToTwipsY(rowHeight(r));
}

void FlexGrid::setColAlignment(int c, Qt::Alignment alignment) { setColAlignmentCode(c, codeOfAlignment(alignment)); }

Qt::Alignment FlexGrid::colAlignment(int c) const { return alignmentOfCode(colAlignmentCode(c)); }

void FlexGrid::setColAlignmentCode(int c, int code) {
    if (c < 0 || c >= columnCount()) return;
    if (int(alignCodes_.size()) <= c) alignCodes_.resize(c + 1, kGeneral);
    code = (code >= 0 && code <= 8) ? code : kGeneral;
    if (alignCodes_[c] == code) return;  // set again as it is: nothing to paint
    alignCodes_[c] = code;
    viewport()->update();
}

int FlexGrid::colAlignmentCode(int c) const {
    return (c >= 0 && c < int(alignCodes_.size())) ? alignCodes_[c] : kGeneral;
}

Qt::Alignment FlexGrid::cellAlignment(int r, int c) const {
    // Fixed cells ignore the column's code. laid() applies the same rule for the painter, and the
    // two must agree, or shownText() would differ from the screen.
    if (isFixedCell(r, c)) return Qt::AlignLeft | Qt::AlignVCenter;
    return displayAlignment(c, textMatrix(r, c));
}

QString FlexGrid::elidedCellText(const QFontMetrics& fm, const QString& text, Qt::Alignment a, int width) {
    if (fm.horizontalAdvance(text) <= width) return text;
    // A number keeps its last digits, whatever its alignment; other text is cut
    // on the side away from its alignment. The ellipsis shows where.
    const Qt::TextElideMode mode = isNumber(text) || (a & Qt::AlignRight) ? Qt::ElideLeft : Qt::ElideRight;
    const QString shown = fm.elidedText(text, mode, std::max(width, 0));
    // Too narrow even for the ellipsis: still the ellipsis, never an empty cell that looks complete.
    return shown.isEmpty() ? QString(QChar(0x2026)) : shown;
}

QRect FlexGrid::textArea(const QRect& cell) const {
    QRect area = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    // A cell the viewport shows in part: its text goes into the part shown.
    if (isVisible()) {
        // Of a cell from x = -30 to 33 only 0 to 33 shows, so its text starts at kCellPadding
        // instead of out of sight. For a hidden grid the viewport is no measure, and the cell's
        // full width counts.
        area.setLeft(std::max(area.left(), kCellPadding));
        area.setRight(std::min(area.right(), viewport()->width() - 1 - kCellPadding));
    }
    return area;
}

QString FlexGrid::shownText(int r, int c) const {
    if (!valid(r, c)) return {};
    const QVariant cellFont = cellData(r, c, Qt::FontRole);
    const QFont f = cellFont.isValid() ? cellFont.value<QFont>() : font();
    const QRect area = textArea(QRect(columnViewportPosition(c), 0, columnWidth(c), 1));
    return elidedCellText(QFontMetrics(f), textMatrix(r, c), cellAlignment(r, c), area.width());
}

Qt::Alignment FlexGrid::displayAlignment(int c, const QString& text) const {
    const int code = colAlignmentCode(c);
    if (code != kGeneral) return alignmentOfCode(code);
    return (isNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void FlexGrid::setSelectByRow(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// ---- marking and colours ----------------------------------------------------

void FlexGrid::markRow(int r, int firstCol, int lastCol) {
    if (r < 0 || r >= rowCount() || columnCount() == 0) return;
    if (lastCol < 0 || lastCol >= columnCount()) lastCol = columnCount() - 1;
    // A negative or too large lastCol has become the last column: with five columns, markRow(3, 1,
    // -1) marks columns 1 to 4. firstCol is clamped second because lastCol is its upper limit.
    firstCol = std::clamp(firstCol, 0, lastCol);
    int c = currentColumn();
    if (c < fixedCols_ || c >= columnCount()) c = std::min(fixedCols_, columnCount() - 1);
    // The current cell moves without selecting, and the range is selected after it. A change of
    // cell runs onRowColChange in between, so the handler doesn't see the new range yet.
    selectionModel()->setCurrentIndex(model()->index(r, c), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(model()->index(r, firstCol), model()->index(r, lastCol)),
                             QItemSelectionModel::ClearAndSelect);
}

// A colour set again as it is repaints nothing: a window that sets it with every selection stays cheap.
void FlexGrid::setSelectionColours(std::uint32_t back) {
    if (selBack_ == back) return;
    selBack_ = back;
    viewport()->update();
}

void FlexGrid::setSelectionForeColour(std::uint32_t fore) {
    if (selFore_ == fore) return;
    selFore_ = fore;
    viewport()->update();
}

void FlexGrid::setFocusColours(std::uint32_t focusBack, std::uint32_t idleBack, std::uint32_t selFocused,
                               std::uint32_t selIdle) {
    focusColours_ = FocusColours{focusBack, idleBack, selFocused, selIdle};
}

void FlexGrid::applyFocusColours(bool focused) {
    if (!focusColours_) return;
    const FocusColours& f = *focusColours_;
    setSelectionColours(focused ? f.selFocused : f.selIdle);
    setBackColor(focused ? f.focusBack : f.idleBack);
    setBackColorBkg(focused ? f.focusBack : f.idleBack);
}

QVariant FlexGrid::cellData(int r, int c, int role) const {
    if (!valid(r, c)) return {};
    if (paging_) return pagedModel_->look(r, c, role);
    const QTableWidgetItem* it = item(r, c);
    return it ? it->data(role) : QVariant();
}

void FlexGrid::setCellBackColor(int r, int c, std::uint32_t colour) {
    if (!valid(r, c)) return;
    touch(r);
    if (paging_)
        pagedModel_->setLook(r, c, Qt::BackgroundRole, QBrush(ToQColor(colour)));
    else
        cell(r, c)->setBackground(QBrush(ToQColor(colour)));
}

bool FlexGrid::cellBackColorSet(int r, int c) const { return cellData(r, c, Qt::BackgroundRole).isValid(); }

void FlexGrid::clearCellBackColor(int r, int c) {
    // A cell without its own colour returns here, so in the item mode the item used below is known
    // to exist.
    if (!cellBackColorSet(r, c)) return;
    touch(r);
    if (paging_)
        pagedModel_->setLook(r, c, Qt::BackgroundRole, QVariant());
    else
        item(r, c)->setData(Qt::BackgroundRole, QVariant());
}

void FlexGrid::setCellForeColor(int r, int c, std::uint32_t colour) {
    if (!valid(r, c)) return;
    touch(r);
    if (paging_)
        pagedModel_->setLook(r, c, Qt::ForegroundRole, QBrush(ToQColor(colour)));
    else
        cell(r, c)->setForeground(QBrush(ToQColor(colour)));
}

std::uint32_t FlexGrid::cellBackColor(int r, int c) const {
    const QVariant v = cellData(r, c, Qt::BackgroundRole);
    if (v.isValid()) return FromQColor(v.value<QBrush>().color());
    return isFixedCell(r, c) ? backFixed_ : back_;
}

std::uint32_t FlexGrid::cellForeColor(int r, int c) const {
    const QVariant v = cellData(r, c, Qt::ForegroundRole);
    if (v.isValid()) return FromQColor(v.value<QBrush>().color());
    return isFixedCell(r, c) ? 0 : fore_;
}

void FlexGrid::setCellPicture(int r, int c, const QPixmap& picture) {
    if (!valid(r, c)) return;
    touch(r);
    if (paging_) {
        pagedModel_->setLook(r, c, kPictureRole, picture.isNull() ? QVariant() : QVariant(picture));
        return;
    }
    if (picture.isNull()) {
        if (item(r, c)) item(r, c)->setData(kPictureRole, QVariant());
        return;
    }
    cell(r, c)->setData(kPictureRole, picture);
}

QPixmap FlexGrid::cellPicture(int r, int c) const { return cellData(r, c, kPictureRole).value<QPixmap>(); }

void FlexGrid::setCellFontBold(int r, int c, bool bold) {
    if (!valid(r, c)) return;
    touch(r);
    // The whole font is stored, not just its weight: a copy of the grid's font as it is now, which
    // replaces any font the cell had before.
    QFont f = font();
    f.setBold(bold);
    if (paging_)
        pagedModel_->setLook(r, c, Qt::FontRole, f);
    else
        cell(r, c)->setFont(f);
}

void FlexGrid::setBackColor(std::uint32_t colour) {
    back_ = colour;
    viewport()->update();
}

void FlexGrid::setBackColorBkg(std::uint32_t colour) {
    backBkg_ = colour;
    applyPalette();
}

void FlexGrid::setForeColor(std::uint32_t colour) {
    fore_ = colour;
    viewport()->update();
}

void FlexGrid::setBackColorFixed(std::uint32_t colour) {
    backFixed_ = colour;
    viewport()->update();
}

void FlexGrid::setGridLineColor(std::uint32_t colour) {
    gridLine_ = colour;
    viewport()->update();
}

void FlexGrid::applyPalette() {
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(backBkg_));
    setPalette(p);
    viewport()->update();
}

QColor FlexGrid::fixedBackQColor() const { return ToQColor(backFixed_); }
QColor FlexGrid::gridLineQColor() const { return ToQColor(gridLine_); }
QColor FlexGrid::backQColor() const { return ToQColor(back_); }
QColor FlexGrid::foreQColor() const { return ToQColor(fore_); }
QColor FlexGrid::selBackQColor() const { return ToQColor(selBack_); }
QColor FlexGrid::selForeQColor() const { return ToQColor(selFore_); }

// ---- sorting, font, binding -------------------------------------------------

void FlexGrid::sort(int column, bool ascending) {
    if (column < 0 || column >= columnCount() || paging_) return;
    rebound_.reset();
    const int first = fixedRows_, n = rowCount() - fixedRows_, nc = columnCount();
    if (n < 2) return;
    struct Key {
        int kind;  // 0 empty, 1 number, 2 text
        double number;
        QString text;
    };
    std::vector<Key> keys(n);
    for (int i = 0; i < n; ++i) {
        QString t = textMatrix(first + i, column);
        bool isNumber = false;
        const double v = t.trimmed().toDouble(&isNumber);
        // The parts of a braced list are evaluated from left to right, so t.isEmpty() is read
        // before t is moved away.
        keys[i] = {t.isEmpty() ? 0 : isNumber ? 1 : 2, v, std::move(t)};
    }
    auto less = [&](int a, int b) {
        const Key& x = keys[a];
        const Key& y = keys[b];
        // Ascending puts empty cells first, then numbers by value, then other texts: "b", "10",
        // "", "9" become "", "9", "10", "b". "1,234" sorts as text, since the parse takes no
        // thousands separators.
        if (x.kind != y.kind) return x.kind < y.kind;
        if (x.kind == 1) return x.number < y.number;
        return x.text.localeAwareCompare(y.text) < 0;
    };
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    // Descending swaps the arguments instead of reversing the result, so rows with equal keys keep
    // their order either way.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });

    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // setItem() deletes an item it replaces, so all items are taken out first and are owned by
    // this list meanwhile. Row i starts at i * nc: with four columns, row 2, column 1 is entry 9.
    std::vector<QTableWidgetItem*> taken(std::size_t(n) * nc);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < nc; ++c) taken[std::size_t(i) * nc + c] = takeItem(first + i, c);
    // order[i] is the old place of the row that now comes i-th. Only the items move; row heights
    // and hidden rows stay at their positions.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < nc; ++c)
            if (QTableWidgetItem* it = taken[std::size_t(order[i]) * nc + c]) setItem(first + i, c, it);
    setUpdatesEnabled(updates);
}

void FlexGrid::setGridFontSize(double points) {
    if (points <= 0) return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    const int h = QFontMetrics(f).height() + 4;
    verticalHeader()->setDefaultSectionSize(h);
    for (int r = 0; r < rowCount(); ++r)
        if (rowHeight(r) != h && !isRowHidden(r)) setRowHeight(r, h);
    fitFigures();
}

QString FlexGrid::valueText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float: return NumberText(v.toDouble());
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            // Midnight counts as no time: the date stands alone then, while half past eight adds
            // 08:30:00 to it.
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        default: return v.toString();
    }
}

void FlexGrid::bind(const QStringList& columnNames, const std::vector<std::vector<QVariant>>& data) {
    rebound_.reset();
    const bool updates = holdCellPaints();
    if (paging_) showOwnModel();
    // One more of each, for the fixed first column and the row of names: three names and ten rows
    // make 4 columns and 11 rows.
    const int nc = int(columnNames.size()) + 1;
    const int nr = int(data.size()) + 1;
    setCurrentItem(nullptr);
    setRowCount(0);  // drops every item at once
    setColumnCount(nc);
    setRowCount(nr);
    fixedRows_ = 1;
    fixedCols_ = 1;
    {
        // The sizes are set before the model goes quiet, because the view learns of rows and
        // columns from its signals. The block ends before endFill(), so the model is heard again
        // by then.
        const QuietCells quiet(this);
        fillRow(0, {columnNames.begin(), columnNames.end()}, nc);
        for (int i = 0; i < int(data.size()); ++i) fillRow(i + 1, data[i], nc);
    }
    endFill(nr, nc, updates);
}

// Blocks the model's signals for a scope, so a fill sends no change for each cell. Those signals
// would also have made the grid forget its figure answers, which is therefore done by hand at both
// ends.
FlexGrid::QuietCells::QuietCells(FlexGrid* grid) : grid_(grid), blocker_(grid->model()) { grid_->forgetFigures(); }
FlexGrid::QuietCells::~QuietCells() { grid_->forgetFigures(); }

// While filling, the cells repaint once, when done; the frame and its scroll bars only where they change
// (a window that fills a grid with every selection repaints no more than the cells).
bool FlexGrid::holdCellPaints() {
    const bool updates = viewport()->updatesEnabled();
    if (updates) viewport()->setUpdatesEnabled(false);
    return updates;
}

// After filling: rows of the default height, scrolled to the top, the current cell (1, 1).
void FlexGrid::endFill(int nr, int nc, bool updates) {
    const int h = verticalHeader()->defaultSectionSize();
    for (int r = 0; r < nr; ++r)
        if (rowHeight(r) != h) setRowHeight(r, h);
    verticalScrollBar()->setValue(0);
    // The callers have cleared the current cell, so this counts as a change, and onRowColChange
    // runs while the cells' painting is still held. With no data rows there is no current cell. If
    // column 1 is hidden, the next call moves on to a shown one.
    if (nr > 1 && nc > 1) setCurrentCell(1, 1);
    keepCurrentColumnVisible();
    if (updates) viewport()->setUpdatesEnabled(true);
}

// Row 0 holds the column names as fixed cells; the other rows an empty fixed cell, then the values.
void FlexGrid::fillRow(int r, const std::vector<QVariant>& values, int nc) {
    auto fixedItem = [](const QString& text) {
        auto* it = new QTableWidgetItem(text);
        it->setFlags(Qt::NoItemFlags);
        return it;
    };
    setItem(r, 0, fixedItem({}));
    // Old items aren't removed here, so the callers empty the row first. Values fewer than the
    // columns leave the last cells without items.
    for (int c = 1; c < nc && c - 1 < int(values.size()); ++c) {
        QString t = r == 0 ? valueText(values[c - 1]) : boundText(formats_, c, values[c - 1]);
        if (r == 0) {
            setItem(r, c, fixedItem(t));
            continue;
        }
        if (t.isEmpty()) continue;
        fitFigure(c, &t);
        auto* it = new QTableWidgetItem(std::move(t));
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setData(kValueRole, values[c - 1]);
        setItem(r, c, it);
    }
}

void FlexGrid::rebind(const QStringList& columnNames, std::vector<std::vector<QVariant>> data) {
    // The short way is open only while the grid is as a bind left it: the same names, one fixed
    // row and column, no hidden row and no paging. Otherwise everything is filled and the data
    // kept for the next comparison.
    bool same = rebound_ && !paging_ && rebound_->columns == columnNames && fixedRows_ == 1 && fixedCols_ == 1;
    for (int r = 0; same && r < rowCount(); ++r) same = !isRowHidden(r);
    if (!same) {
        bind(columnNames, data);
        const std::size_t rows = data.size() + 1;
        // Set only now, because bind() has just dropped rebound_. touched has one entry more than
        // the data, for the names in row 0, and was counted before data is moved away here.
        rebound_ = Rebound{columnNames, std::move(data), std::vector<bool>(rows, false)};
        return;
    }
    const bool updates = holdCellPaints();
    const int nc = int(columnNames.size()) + 1;
    const int nr = int(data.size()) + 1;
    // With five rows before and seven now, kept is 5: the last two are always filled, the first
    // five only when touched or different. The test i >= kept comes first below and keeps the two
    // others inside their lists.
    const int kept = std::min(int(rebound_->rows.size()), int(data.size()));
    setCurrentItem(nullptr);
    clearSelection();
    setRowCount(nr);
    const auto refill = [&](int r, const std::vector<QVariant>& values) {
        // fillRow() makes no item for an empty text, so an old text would stay if the row weren't
        // emptied first. takeItem() gives up ownership, hence the delete.
        for (int c = 0; c < nc; ++c) delete takeItem(r, c);
        fillRow(r, values, nc);
    };
    {
        const QuietCells quiet(this);
        if (rebound_->touched[0]) refill(0, {columnNames.begin(), columnNames.end()});
        for (int i = 0; i < int(data.size()); ++i)
            if (i >= kept || rebound_->touched[i + 1] || data[i] != rebound_->rows[i]) refill(i + 1, data[i]);
    }
    endFill(nr, nc, updates);
    rebound_->rows = std::move(data);
    rebound_->touched.assign(std::size_t(nr), false);
}

FlexGrid::RowRebind FlexGrid::rebindRow(int r, std::vector<QVariant> values) {
    if (!rebound_ || paging_ || r < fixedRows_ || r >= rowCount() || std::size_t(r) > rebound_->rows.size())
        return RowRebind::NotBound;
    // Grid row r shows record r - 1. The offset holds because bind() fixes one row and
    // setFixedRows() drops rebound_.
    std::vector<QVariant>& kept = rebound_->rows[std::size_t(r - 1)];
    if (!rebound_->touched[std::size_t(r)] && kept == values) return RowRebind::Same;
    const int nc = int(rebound_->columns.size()) + 1;
    // Unlike in rebind(), the model's signals stay on, so the row repaints by itself, and neither
    // the current cell nor the scroll position is reset.
    for (int c = 0; c < nc; ++c) delete takeItem(r, c);
    fillRow(r, values, nc);
    kept = std::move(values);
    rebound_->touched[std::size_t(r)] = false;
    return RowRebind::Filled;
}

void FlexGrid::setColumnFormat(int c, ValueFormat format) {
    if (c < 0) return;
    // Cells already filled keep their texts, and a paged grid goes on with the copy that
    // startPaged() took, so a format has to be set before binding.
    if (int(formats_.size()) <= c) formats_.resize(std::size_t(c) + 1);
    formats_[std::size_t(c)] = std::move(format);
}

QString FlexGrid::boundText(const std::vector<ValueFormat>& formats, int c, const QVariant& value) {
    // A format is handed null values too; valueText() is used only for columns without one.
    if (c >= 0 && c < int(formats.size()) && formats[std::size_t(c)]) return formats[std::size_t(c)](value);
    return valueText(value);
}

void FlexGrid::bindPaged(const QStringList& columnNames, int count, int pageSize, PageFetch fetch, int current) {
    startPaged(columnNames, count, pageSize, std::move(fetch), current, nullptr);
}

void FlexGrid::bindPaged(const QStringList& columnNames, std::shared_ptr<const Values> rows) {
    const int n = rows ? int(rows->size()) : 0;
    // All rows form a single page, so there is nothing to fetch. An empty or null list still gets
    // a page size of 1, as startPaged() divides by it.
    startPaged(columnNames, n, std::max(1, n), nullptr, 1, std::move(rows));
}

void FlexGrid::startPaged(const QStringList& columnNames, int count, int pageSize, PageFetch fetch, int current,
                          std::shared_ptr<const Values> rows) {
    rebound_.reset();
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // Taken before the model changes, because the header loses its widths and hidden columns with
    // a new model or a reset.
    const std::vector<ColumnLook> looks = columnLooks();
    if (!paging_) showPagedModel();
    Paging p;
    p.count = std::max(0, count);
    p.pageSize = std::max(1, pageSize);
    p.fetch = std::move(fetch);
    p.rows = std::move(rows);
    p.formats = formats_;
    // Rounded up: 250 records in pages of 100 give (250 + 99) / 100 = 3 pages. An entry of 0 means
    // the page isn't held; otherwise it is the tick of its last use.
    p.used.assign(std::size_t((p.count + p.pageSize - 1) / p.pageSize), 0);
    paging_ = std::move(p);
    fixedRows_ = 1;
    fixedCols_ = 1;
    const int nc = int(columnNames.size()) + 1;
    {
        // Nothing is read while the new list is set up and scrolled back to its top: a grid
        // scrolled down would read the first page on the way, and again below.
        const ScopedFlag loading(paging_->loading);
        pagedModel_->reset(fixedRows_ + paging_->count, nc, fixedRows_, paging_->count, paging_->pageSize);
        for (int c = 1; c < nc; ++c) pagedModel_->setText(0, c, columnNames[c - 1]);
        restoreColumnLooks(looks);
        verticalScrollBar()->setValue(0);
    }
    if (paging_->count > 0 && nc > 1) {
        // current counts records from 1. With pages of 100, record 205 is on page 204 / 100 = 2
        // and in grid row 1 + 205 - 1 = 205. The page is read before the cell becomes current, so
        // onRowColChange finds its values there.
        const int record = std::clamp(current, 1, paging_->count);
        loadPage((record - 1) / paging_->pageSize);
        setCurrentCell(fixedRows_ + record - 1, 1);
        keepCurrentColumnVisible();
    }
    setUpdatesEnabled(updates);
}

std::vector<FlexGrid::ColumnLook> FlexGrid::columnLooks() const {
    std::vector<ColumnLook> looks;
    for (int c = 0; c < columnCount(); ++c) looks.push_back({columnWidth(c), isColumnHidden(c)});
    return looks;
}

void FlexGrid::restoreColumnLooks(const std::vector<ColumnLook>& looks) {
    for (int c = 0; c < std::min(int(looks.size()), columnCount()); ++c) {
        setColumnWidth(c, looks[std::size_t(c)].width);
        setColumnHidden(c, looks[std::size_t(c)].hidden);
    }
}

namespace {
// QTableWidget's own handlers of the view's signals read the widget's model, so they are off while paged.
const char* const kOwnHandlers[][2] = {
    {SIGNAL(pressed(QModelIndex)), SLOT(_q_emitItemPressed(QModelIndex))},
    {SIGNAL(clicked(QModelIndex)), SLOT(_q_emitItemClicked(QModelIndex))},
    {SIGNAL(doubleClicked(QModelIndex)), SLOT(_q_emitItemDoubleClicked(QModelIndex))},
    {SIGNAL(activated(QModelIndex)), SLOT(_q_emitItemActivated(QModelIndex))},
    {SIGNAL(entered(QModelIndex)), SLOT(_q_emitItemEntered(QModelIndex))},
};
}  // namespace

void FlexGrid::showPagedModel() {
    forgetFigures();
    // The widget's own cells go: nothing shows them while paged.
    setCurrentItem(nullptr);
    setRowCount(0);
    for (const auto& h : kOwnHandlers) QObject::disconnect(this, h[0], this, h[1]);
    // The view gets a new selection model here, and the handler connected in the constructor hears
    // only the widget's own one. So the change of the current cell is connected anew below, each
    // time paging starts.
    QTableView::setModel(pagedModel_);
    std::erase_if(ownHandlers_, [](const QMetaObject::Connection& c) { return !c; });  // earlier paged selections' ones
    ownHandlers_.push_back(connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (onRowColChange) Dispatch(onRowColChange);
    }));
}

void FlexGrid::showOwnModel() {
    forgetFigures();
    const std::vector<ColumnLook> looks = columnLooks();
    // This one and the one that setModel() makes below are left over. They are deleted only after
    // ownSelection_ has taken over, when the view no longer uses them.
    QItemSelectionModel* pagedSelection = selectionModel();
    paging_.reset();
    QTableView::setModel(ownModel_);
    // The widget's own selection model carries its current-cell signal.
    QItemSelectionModel* fresh = selectionModel();
    setSelectionModel(ownSelection_);
    delete fresh;
    delete pagedSelection;
    pagedModel_->reset(0, 0, 0, 0, 1);
    for (const auto& h : kOwnHandlers) QObject::connect(this, h[0], this, h[1]);
    setColumnCount(int(looks.size()));
    restoreColumnLooks(looks);
}

std::size_t FlexGrid::heldCells() const {
    if (paging_) return pagedModel_->heldCells();
    return std::size_t(rowCount()) * std::size_t(columnCount());
}

bool FlexGrid::rowLoaded(int gridRow) const {
    if (!paging_) return valid(gridRow, 0);
    const int i = gridRow - fixedRows_;
    if (i < 0 || i >= paging_->count) return valid(gridRow, 0);
    return paging_->used[std::size_t(i / paging_->pageSize)] != 0;
}

void FlexGrid::loadRows(int firstGridRow, int lastGridRow) const {
    if (!paging_ || paging_->loading) return;
    // With one fixed row, 250 records and pages of 100, grid rows 95 to 120 are records 94 to 119,
    // on pages 0 and 1. For fixed rows alone, last is -1 and nothing is read.
    const int first = std::max(0, firstGridRow - fixedRows_), last = std::min(paging_->count - 1, lastGridRow - fixedRows_);
    if (first > last) return;
    auto* self = const_cast<FlexGrid*>(this);
    for (int page = first / paging_->pageSize; page <= last / paging_->pageSize; ++page) {
        // A page already held just gets a new tick, which makes it the last in line to be dropped.
        if (paging_->used[std::size_t(page)] != 0)
            self->paging_->used[std::size_t(page)] = ++self->paging_->tick;
        else
            self->loadPage(page);
    }
}

void FlexGrid::loadPage(int page) {
    Paging& p = *paging_;
    {
        // The fetch may run code that asks the grid for texts; with the flag set, loadRows()
        // returns at once instead of starting another read.
        const ScopedFlag loading(p.loading);
        std::shared_ptr<const Values> data = p.rows;
        try {
            ++p.reads;
            if (!data) data = std::make_shared<const Values>(p.fetch(page));
        } catch (const std::exception& e) {
            // A failed read still leaves a page, without data, which counts as held below. So the
            // error is told once and not at every paint, and the page is tried again only after it
            // was dropped or the list bound anew.
            data.reset();
            if (onPageError) onPageError(e);
            else qCWarning(lcUi, "%s: rows of page %d not read: %s", qUtf8Printable(objectName()), page, e.what());
        }
        // Keep the pages last used; the one longest unused goes first.
        while (p.loaded >= kKeptPages) {
            // Of pages with ticks 5, 2 and 9, the one with 2 goes. Entries of 0 aren't held and
            // are passed over, and the loop ends when there is no other page to drop.
            int oldest = -1;
            for (int k = 0; k < int(p.used.size()); ++k)
                if (p.used[std::size_t(k)] != 0 && k != page &&
                    (oldest < 0 || p.used[std::size_t(k)] < p.used[std::size_t(oldest)]))
                    oldest = k;
            if (oldest < 0) break;
            dropPage(oldest);
        }
        // No change signal: the page is read on the way to painting it, or the view repaints after.
        pagedModel_->setPage(page, std::move(data), fixedCols_);
        forgetFigures();
        viewport()->update();
        // Has to be set before fitFigures() runs, because holdsFigure() looks only at rows whose
        // page has a tick.
        p.used[std::size_t(page)] = ++p.tick;
        ++p.loaded;
    }
    fitFigures();
}

void FlexGrid::dropPage(int page) {
    Paging& p = *paging_;
    pagedModel_->dropPage(page);
    forgetFigures();
    p.used[std::size_t(page)] = 0;
    --p.loaded;
}

void FlexGrid::loadVisibleRows() const {
    if (!paging_ || paging_->count == 0) return;
    // rowAt() gives -1 where no row lies. At the bottom this means the rows end above the
    // viewport's edge, so the last row is taken.
    const int top = rowAt(0), bottom = rowAt(viewport()->height() - 1);
    loadRows(top < 0 ? fixedRows_ : top, bottom < 0 ? rowCount() - 1 : bottom);
}

// The arrow keys move the current cell only while its column shows, so a hidden current
// column moves to the first shown scrollable one.
void FlexGrid::keepCurrentColumnVisible() {
    const int c = currentColumn();
    if (c < 0 || !isColumnHidden(c)) return;
    for (int k = fixedCols_; k < columnCount(); ++k)
        if (!isColumnHidden(k)) {
            // The row is kept unless it is fixed; then the first scrollable row is taken. If there
            // is none, the current cell stays where it is.
            const int r = currentRow() >= fixedRows_ ? currentRow() : (rowCount() > fixedRows_ ? fixedRows_ : -1);
            if (r >= 0) setCurrentCell(r, k);
            return;
        }
}

int FlexGrid::dataRow(int gridRow) const {
    if (gridRow < fixedRows_ || gridRow >= rowCount()) return -1;
    return gridRow - fixedRows_;
}

// ---- painting and scrolling -------------------------------------------------

void FlexGrid::paintEvent(QPaintEvent* event) {
    loadVisibleRows();
    QTableWidget::paintEvent(event);
    if (!scrolledDown()) return;
    // Pin the fixed rows over the top of the scrolled cells.
    QPainter p(viewport());
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const int vw = viewport()->width();
    int y = 0;
    for (int r = 0; r < std::min(fixedRows_, rowCount()); ++r) {
        if (isRowHidden(r)) continue;
        const int h = rowHeight(r);
        for (int c = 0; c < columnCount(); ++c) {
            if (isColumnHidden(c)) continue;
            const int x = columnViewportPosition(c), w = columnWidth(c);
            // Columns outside the viewport are passed over. columnViewportPosition() already
            // includes the horizontal scroll, so the pinned rows move sideways with the others.
            if (w <= 0 || x + w < 0 || x > vw) continue;
            opt.rect = QRect(x, y, w, h);
            itemDelegate()->paint(&p, opt, model()->index(r, c));
        }
        y += h;
    }
}

void FlexGrid::scrollContentsBy(int dx, int dy) {
    QTableWidget::scrollContentsBy(dx, dy);
    // Comes after the base call, since only then does rowAt() answer for the new position.
    if (dy != 0) loadVisibleRows();
    if (dy != 0 && fixedRows_ > 0) viewport()->update();  // the pinned rows must not scroll with the blit
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid() || index.row() < fixedRows_) return;
    // The base call takes a row beneath the pinned band for visible. With a band of 20 pixels and
    // the row at y = 0, the bar steps back row by row until the row starts at 20 or lower, or the
    // bar reaches 0.
    const int band = frozenHeight();
    QScrollBar* bar = verticalScrollBar();
    while (bar->value() > 0 && rowViewportPosition(index.row()) < band) bar->setValue(bar->value() - 1);
}

// ---- input ------------------------------------------------------------------

int FlexGrid::resizeBorderAt(const QPoint& pos) const {
    if (!allowResize_) return -1;
    const int r = rowAtY(pos.y());
    if (r < 0 || r >= fixedRows_) return -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
        const int right = columnViewportPosition(c) + columnWidth(c);
        // A border at x = 64 is met from 61 to 67. Where two borders are that close together, the
        // column with the lower number wins; hidden and zero-width columns can't be gripped.
        if (std::abs(pos.x() - right) <= kBorderGrip) return c;
    }
    return -1;
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    // F1 is the window's: a grid's own keys never hold it back.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->ignore();
        return;
    }
    // The window sees the key first. When it takes the key, or its handler fails with a conversion
    // error, the grid doesn't act on it as well.
    if (onKeyDown && DispatchKey([&] { return onKeyDown(event->key(), event->modifiers()); })) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    mouseRow_ = rowAtY(pos.y());
    mouseCol_ = columnAt(pos.x());
    if (event->button() == Qt::LeftButton) {
        const int c = resizeBorderAt(pos);
        if (c >= 0) {
            // A press on a border only starts a drag: the current cell stays and onMouseDown isn't
            // called.
            dragCol_ = c;
            dragStartX_ = pos.x();
            dragStartWidth_ = columnWidth(c);
            return;
        }
    }
    // Fixed cells keep the current cell.
    if (mouseRow_ < 0 || mouseCol_ < 0 || !isFixedCell(mouseRow_, mouseCol_)) QTableWidget::mousePressEvent(event);
    // Runs after the base class, so for a scrollable cell the handler finds the grid's current
    // cell already moved.
    if (onMouseDown) Dispatch([&] { onMouseDown(event->button(), mouseRow_, mouseCol_); });
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (dragCol_ >= 0) {
        if (int(dragged_.size()) <= dragCol_) dragged_.resize(std::size_t(dragCol_) + 1, false);
        // From now on fitFigure() leaves this column alone, until setColWidthTwips() gives it a
        // positive width.
        dragged_[std::size_t(dragCol_)] = true;
        // Measured from the start of the drag, not from the last move: a column 64 wide gripped at
        // x = 100 is 94 wide at x = 130.
        setColumnWidth(dragCol_, std::max(0, dragStartWidth_ + pos.x() - dragStartX_));
        return;
    }
    mouseRow_ = rowAtY(pos.y());
    mouseCol_ = columnAt(pos.x());
    if (resizeBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    // The base class isn't told of moves over fixed cells, so a selection being dragged doesn't
    // follow the mouse into them.
    if (mouseRow_ >= 0 && mouseCol_ >= 0 && isFixedCell(mouseRow_, mouseCol_)) return;
    QTableWidget::mouseMoveEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (dragCol_ >= 0) {
        const int c = dragCol_;
        // Ended before the handler runs, so that moves arriving during it, for instance from a
        // modal window's loop, don't go on resizing. The handler is called even when the width is
        // the same as before.
        dragCol_ = -1;
        if (onColResized) Dispatch([&] { onColResized(c); });
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onClick) Dispatch(onClick);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    mouseRow_ = rowAtY(pos.y());
    mouseCol_ = columnAt(pos.x());
    // The base class isn't called, so the second press neither sends the view's own signals nor
    // reaches onMouseDown. The release that follows runs onClick once more, after onDblClick.
    if (event->button() == Qt::LeftButton && onDblClick) Dispatch(onDblClick);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // The colours change before the handler runs, so what the handler sets itself stays.
    applyFocusColours(true);
    if (onFocusIn) Dispatch(onFocusIn);
}

void FlexGrid::dropHandlers() {
    // Each use tests its callback first, so events that still arrive afterwards pass without
    // reaching the window.
    onPageError = nullptr;
    onRowColChange = onClick = onDblClick = onFocusIn = onFocusOut = nullptr;
    onMouseDown = nullptr;
    onKeyDown = nullptr;
    onColResized = nullptr;
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    applyFocusColours(false);
    if (onFocusOut) Dispatch(onFocusOut);
}

namespace {

QPixmap drawYesNoMark(bool yes) {
    QPixmap p(7, 7);
    p.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter g(&p);
    if (yes) {
        g.setPen(QColor(0x40, 0x40, 0x40));
        g.drawLine(0, 3, 2, 5);
        g.drawLine(2, 5, 6, 1);
        // The same two strokes one pixel lower make the tick two pixels thick.
        g.drawLine(0, 4, 2, 6);
        g.drawLine(2, 6, 6, 2);
    } else {
        g.setPen(QColor(0xFF, 0, 0));
        g.drawLine(0, 0, 6, 6);
        g.drawLine(0, 6, 6, 0);
    }
    return p;
}

}  // namespace

// Drawn once: a grid shows one mark per line.
QPixmap YesNoMark(bool yes) {
    // Made at the first call rather than at program start, because a pixmap needs the application
    // object to exist.
    static const QPixmap tick = drawYesNoMark(true), cross = drawYesNoMark(false);
    return yes ? tick : cross;
}

}  // namespace ui
