/*
 * Shows one page of a record source as lines of text on a window, highlights the current row and
 * turns touches and paging keys into record numbers. The paging and hit-test functions work on
 * plain numbers, and the class hands them its fields. OKSelect_Initial comes first because it
 * requeries, counts and resets the page; OKShow then composes the page into drawn_, Paint renders
 * that list whenever the window repaints, and OKActive lays the highlight over the current row.
 * Drawing and highlighting share the record source's cursor, so OKShow puts it back on the current
 * record when done.
 */
#include "frontdesk/ClsSelectMenu.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Widths.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

const QString kWidths = QStringLiteral("交互点菜");

int width(const char* slot) { return CashWidths[slot]; }

QPoint pixels(int x, int y) { return {ui::TwipsToPixelsX(x), ui::TwipsToPixelsY(y)}; }

}  // namespace

// The first row and the current one move back by the same amount, the first stopping at 1. With 5
// rows, {9, 9} becomes {4, 4}, {3, 7} becomes {1, 2}, and from record 4 the step would pass the
// start, giving {1, 1}.
std::optional<TouchPage> TouchPageBack(TouchPage page, int rows, int count) {
    if (count <= 0 || page.current == 1) return std::nullopt;
    if (page.current - rows <= 0) return TouchPage{1, 1};
    return TouchPage{std::max(page.first - rows, 1), page.current - rows};
}

// With 5 rows and 12 records the pages run {1, 1}, {5, 5}, {8, 9}, {8, 12}. The third would start
// at 9 but is pulled back to 8 so that it stays full, while the current record keeps its step.
std::optional<TouchPage> TouchPageForward(TouchPage page, int rows, int count) {
    if (count <= 0 || page.current == count) return std::nullopt;
    if (page.current + rows - 1 < count) {
        TouchPage p{page.first + rows - 1, page.current + rows - 1};
        // Needs no lower bound: this branch is reached only when the count exceeds the rows of a
        // page, so the result is at least 1.
        if (p.first + rows - 1 >= count) p.first = count - rows + 1;
        return p;
    }
    // The bound matters for a list shorter than a page: 3 records with 5 rows would otherwise
    // start at -1.
    return TouchPage{std::max(count - rows + 1, 1), count};
}

// Divides the distance from the heading's top by the pitch, so slot 0 is the heading and slot 1
// the first record. With sy 1000 and pitch 500, y 2100 falls in slot 2 and gives first + 1. The
// lower edge is exclusive, which keeps the slot within the page, and the check on the pitch
// prevents a division by zero.
int TouchHitRecord(const TouchBox& box, int first, int count, int x, int y) {
    if (count <= 0 || box.pitch <= 0) return 0;
    if (x < box.sx || x > box.sx + box.width) return 0;
    if (y < box.sy || y >= box.sy + (box.rows + 1) * box.pitch) return 0;
    const int r = (y - box.sy) / box.pitch;
    if (r == 0) return 0;
    return std::min(first + r - 1, count);
}

// ---- the highlight

TouchShape::TouchShape(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void TouchShape::setFill(Colour fill) {
    fill_ = fill;
    update();
}

// The position is in twips but the size is already in pixels, as it comes straight from font
// metrics. The font is stored on the widget because paintEvent reads it back to find the baseline.
void TouchShape::place(int x, int y, const QSize& size, const QString& text, const QFont& font, Colour fore) {
    text_ = text;
    fore_ = fore;
    setFont(font);
    setGeometry(QRect(pixels(x, y), size));
    update();
}

void TouchShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::ToQColor(fill_));
    p.setPen(ui::ToQColor(fore_));
    // drawText takes the baseline, not the top, so the ascent brings the text's top to the
    // rectangle's upper edge. Paint does the same, which keeps the highlighted text exactly over
    // the plain one.
    p.drawText(QPoint(0, QFontMetrics(font()).ascent()), text_);
}

// ---- the list

QFont ClsSelectMenu::listFont() const {
    // Measuring and painting both go through this font; using another in either place would shift
    // the rows away from their hit areas.
    QFont f = OKForm ? OKForm->font() : QFont();
    if (OKFontSize > 0) f.setPointSize(OKFontSize);
    return f;
}

int ClsSelectMenu::LinePitch() const {
    return ui::PixelsToTwipsY(QFontMetrics(listFont()).height()) + OKDLineSpec;
}

int ClsSelectMenu::TextWidth(const QString& t) const {
    return ui::PixelsToTwipsX(QFontMetrics(listFont()).horizontalAdvance(t));
}

// Also clears OKDLineSpec, so extra line spacing has to be set after this call. With no records
// OKDateNo keeps its earlier value, which InBox does not reach because it tests for an empty
// source first.
void ClsSelectMenu::OKSelect_Initial(int sx, int sy) {
    OKSX = sx;
    OKSY = sy;
    OKFirst = 1;
    OKCurIndex = 1;
    OKDLineSpec = 0;
    if (!OKData || !*OKData) return;
    (*OKData)->requery();
    if ((*OKData)->recordCount() > 0) {
        OKDateNo = (*OKData)->recordCount();
        (*OKData)->moveFirst();
    }
}

void ClsSelectMenu::loadWidths() {
    LoadCashWidthOrKeep(kWidths);
}

// Pads to the cumulative end of the columns so far, not piece by piece: with widths 20 and 6 the
// unit starts at 20 and the price at 26. rowText must pad by the same sums or the rows drift from
// their headings. A type other than 3 or 5 gives an empty line.
QString ClsSelectMenu::GetStrNameTitle() const {
    QString s;
    if (OKDType == 3) {
        s = QStringLiteral("名称");
        PadRight(s, width("名称"));
        s += QStringLiteral("单位");
        PadRight(s, width("名称") + width("单位"));
        s += QStringLiteral("单价");
    } else if (OKDType == 5) {
        s = QStringLiteral("名称");
        PadRight(s, width("名称"));
        s += QStringLiteral("份数");
        PadRight(s, width("名称") + width("份数"));
        s += QStringLiteral("单位");
        PadRight(s, width("名称") + width("份数") + width("单位"));
        s += QStringLiteral("备注");
    }
    return s;
}

QString ClsSelectMenu::rowText() const {
    if (empty() || !(*OKData)->hasCurrent()) return {};
    const db::Recordset& r = **OKData;
    QString s;
    if (OKDType == 3) {
        s = r.text(QStringLiteral("名称"));
        PadRight(s, width("名称"));
        s += r.text(QStringLiteral("单位")).trimmed();
        PadRight(s, width("名称") + width("单位"));
        s += FormatWidth(r.field(QStringLiteral("单价")).toDouble(), 7);
    } else if (OKDType == 5) {
        s = r.text(QStringLiteral("名称"));
        PadRight(s, width("名称"));
        s += ValueText(r.field(QStringLiteral("份数")));
        PadRight(s, width("名称") + width("份数"));
        s += r.text(QStringLiteral("单位")).trimmed();
        PadRight(s, width("名称") + width("份数") + width("单位"));
        s += r.text(QStringLiteral("备注"));
    }
    return s;
}

// Reads the record under the cursor, not OKCurIndex, so the cursor has to be on the current row
// already. The widths are loaded again because CashWidths is shared and other windows fill it with
// their own.
QString ClsSelectMenu::GetStrName() {
    if (empty()) return {};
    loadWidths();
    return rowText();
}

void ClsSelectMenu::moveToCurrent() {
    if (!empty()) (*OKData)->move(OKCurIndex - 1);
}

void ClsSelectMenu::OKShow() {
    drawn_.clear();
    // update() merely queues a paint, so it can come before the list is refilled. Coming before
    // the early return as well, it wipes the old text when there are no records.
    if (OKForm) OKForm->update();
    if (empty()) return;
    loadWidths();
    const int h = LinePitch();
    drawn_.push_back({OKSX, OKSY, GetStrNameTitle()});
    db::Recordset& r = **OKData;
    r.move(OKFirst - 1);
    for (int k = 0; k < OKRows && !r.eof(); ++k) {
        // Slot 0 belongs to the heading, hence k + 1. This must agree with the slot arithmetic in
        // TouchHitRecord and OKActive.
        drawn_.push_back({OKSX, OKSY + (k + 1) * h, rowText()});
        r.moveNext();
    }
    // The loop leaves the cursor behind the page, while InBox and GetStrName expect it on the
    // current record.
    moveToCurrent();
}

void ClsSelectMenu::OKActive() {
    if (!OKShape) return;
    if (empty()) return OKShape->hideRect();
    moveToCurrent();
    const QString t = GetStrName();
    const QFont f = listFont();
    const QFontMetrics m(f);
    // With first 8 and current 9 the row is the second of the page, two pitches below the
    // heading's top.
    const int y = OKSY + (OKCurIndex - OKFirst + 1) * LinePitch();
    OKShape->place(OKSX, y, QSize(m.horizontalAdvance(t), m.height()), t, f, OKForeColor);
}

void ClsSelectMenu::OKUnActive() {
    if (OKShape) OKShape->hideRect();
}

void ClsSelectMenu::OKControl(int keytype) {
    const int count = empty() ? 0 : (*OKData)->recordCount();
    std::optional<TouchPage> page;
    if (keytype == 33 || keytype == 37) page = TouchPageBack({OKFirst, OKCurIndex}, OKRows, count);
    else if (keytype == 34 || keytype == 39) page = TouchPageForward({OKFirst, OKCurIndex}, OKRows, count);
    // No page means another key, no records or the end of the list: the highlight then stays where
    // it is.
    if (!page) return;
    OKUnActive();
    OKFirst = page->first;
    OKCurIndex = page->current;
    OKShow();  // the window is painted afresh with the new page
    OKActive();
}

int ClsSelectMenu::InBox(int X, int Y) {
    if (empty()) return 0;
    const QString t = GetStrName();
    // The width of the touch area is that of the current row's text, so the area changes as the
    // highlight moves between long and short rows.
    return TouchHitRecord({OKSX, OKSY, LinePitch(), OKRows, TextWidth(t)}, OKFirst, int(OKDateNo), X, Y);
}

// Draws from the stored lines and never from the record source, so a repaint at any moment cannot
// move the cursor.
void ClsSelectMenu::Paint(QPainter& painter) const {
    if (drawn_.empty()) return;
    const QFont f = listFont();
    painter.setFont(f);
    painter.setPen(ui::ToQColor(OKForeColor));
    const int ascent = QFontMetrics(f).ascent();
    for (const Line& l : drawn_) {
        const QPoint at = pixels(l.x, l.y);
        painter.drawText(QPoint(at.x(), at.y() + ascent), l.text);
    }
}
