/*
 * Lays text, rules and tables out in twips and records them as a flat list of items, each stamped
 * with its page. The drawing calls share one cursor and one page counter: paragraph and table move
 * the cursor and call newPage when the next piece would cross the bottom margin. Headers and
 * footers are not recorded but built by itemsOnPage, so their page count is the one reached when
 * the pages are read. Render and the read-back methods all go through itemsOnPage. Recorded items
 * keep their coordinates, so paper, orientation and margins belong before the first drawing call.
 */
#include "platform/print/Document.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace print {

namespace {


// Fonts are sized in pixels of one twip, so measurement does not depend on any
// device and the painter only has to scale twips to the device.
QFont qfont(const Font& f) {
    QFont q(f.family.isEmpty() ? defaultFamily() : f.family);
    // A point is 20 twips, so 10 points become 200 pixels and 10.5 become 210. The floor of 1 is
    // there because Qt refuses a pixel size of zero or less.
    q.setPixelSize(std::max(1, int(std::lround(f.size * 20))));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

// Rounds a measure up so that text never gets a box narrower than itself; the small allowance
// keeps floating-point noise from adding a twip: 240.0000001 stays 240, 240.2 becomes 241.
int ceilInt(double v) { return int(std::ceil(v - 1e-6)); }

// Lines of s that fit width, broken where Unicode allows (anywhere between CJK characters).
QStringList wrap(const QString& s, const QFont& qf, int width) {
    // An empty paragraph gives one empty line, so the result always has at least one entry and
    // blank lines keep their height. With no width to fit, the paragraph is passed through
    // unbroken.
    QStringList out;
    for (const QString& para : s.split('\n')) {
        if (para.isEmpty() || width <= 0) {
            out << para;
            continue;
        }
        QTextLayout layout(para, qf);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            // Spaces at the break are dropped, otherwise they would count in the measured width
            // and shift centred and right-aligned lines to the left.
            QString piece = para.mid(l.textStart(), l.textLength());
            while (piece.endsWith(' ')) piece.chop(1);
            out << piece;
        }
        layout.endLayout();
    }
    return out;
}

// With left 1440, width 9026 and text 1000 wide, Center gives 5453 and Right 9466. Text wider than
// the space makes the difference negative and starts to the left of `left`.
int alignedX(Align a, int left, int width, int textW) {
    switch (a) {
    case Align::Center: return left + (width - textW) / 2;
    case Align::Right: return left + width - textW;
    case Align::Left: break;
    }
    return left;
}

}  // namespace

QString defaultFamily(bool serif) {
    // The list is read once, on the first call, so fonts installed later are not noticed. The Qt
    // application object has to exist by then, and the Document constructor already calls this.
    static const QStringList installed = QFontDatabase::families();
    const QString want = serif ? "Noto Serif CJK SC" : "Noto Sans CJK SC";
    if (installed.contains(want)) return want;
    return QFont().defaultFamily();
}

Document::Document() { font_.family = defaultFamily(); }

void Document::setPaper(int widthTwips, int heightTwips) {
    paperW_ = widthTwips;
    paperH_ = heightTwips;
}

int Document::pageWidth() const { return orientation_ == Orientation::Portrait ? paperW_ : paperH_; }
int Document::pageHeight() const { return orientation_ == Orientation::Portrait ? paperH_ : paperW_; }

void Document::setMargins(int left, int top, int right, int bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    x_ = left;
    y_ = top;
}

void Document::setFont(const Font& f) {
    font_ = f;
    if (font_.family.isEmpty()) font_.family = defaultFamily();
}

int Document::textWidth(const QString& s) const {
    return ceilInt(QFontMetricsF(qfont(font_)).horizontalAdvance(s));
}

int Document::textHeight() const { return ceilInt(QFontMetricsF(qfont(font_)).height()); }

Item Document::textItem(int x, int y, const QString& s, const Font& f) const {
    const QFontMetricsF fm(qfont(f));
    Item it;
    it.page = page_;
    it.kind = Item::Text;
    it.text = s;
    it.x = x;
    it.y = y;
    it.w = ceilInt(fm.horizontalAdvance(s));
    it.h = ceilInt(fm.height());
    it.font = f;
    return it;
}

void Document::text(int x, int y, const QString& s) { items_.push_back(textItem(x, y, s, font_)); }

void Document::paragraph(const QString& s, Align align) {
    const QFont qf = qfont(font_);
    // Kept aside because newPage puts x_ back at the left margin; an indented paragraph goes on at
    // its own indent after a break.
    const int left = x_;
    const int width = pageWidth() - right_ - left;
    const int lh = textHeight();
    for (const QString& l : wrap(s, qf, width)) {
        // The second condition stops a line taller than the printable height from asking for a new
        // page at the very top, which would leave a blank one; it is drawn there regardless.
        if (y_ + lh > bottomLimit() && y_ > top_) newPage();
        // Blank lines move the position down but leave no item behind.
        if (!l.isEmpty()) {
            Item it = textItem(0, y_, l, font_);
            it.x = alignedX(align, left, width, it.w);
            items_.push_back(it);
        }
        y_ += lh;
    }
    x_ = left;
}

void Document::line(int x1, int y1, int x2, int y2, int penTwips) {
    Item it;
    it.page = page_;
    it.kind = Item::Line;
    it.x = x1;
    it.y = y1;
    it.w = x2 - x1;
    it.h = y2 - y1;
    it.pen = penTwips;
    items_.push_back(it);
}

void Document::newPage() {
    ++pageCount_;
    // Pages are only added at the end, so the page being drawn is the last one.
    page_ = pageCount_;
    x_ = left_;
    y_ = top_;
}

int Document::rowHeightOf(const Table& t, const QStringList& cells, const Font& f) const {
    const QFont qf = qfont(f);
    const int lh = ceilInt(QFontMetricsF(qf).height());
    // Starts at 1 so that a row of empty cells is still one line high. The base height covers the
    // first line and each further line of the tallest cell adds lh: with lh 290 and no fixed
    // height, three lines give 390 + 580 = 970.
    qsizetype lines = 1;
    for (std::size_t c = 0; c < t.columns.size() && qsizetype(c) < cells.size(); ++c) {
        const int w = t.columns[c].width;
        if (w <= 0 || cells[c].isEmpty()) continue;
        lines = std::max(lines, wrap(cells[c], qf, w - 2 * kCellPad).size());
    }
    const int base = t.rowHeight > 0 ? t.rowHeight : lh + 100;
    return base + int(lines - 1) * lh;
}

void Document::tableRow(const Table& t, const QStringList& cells, int height, const Font& f, bool firstOnPage) {
    const QFont qf = qfont(f);
    const int lh = ceilInt(QFontMetricsF(qf).height());
    int cx = x_;
    // A set, because a hidden column ends where it starts: widths 1000, 0, 2000 from x 1440 give
    // edges 1440, 2440 and 4440, and no rule is drawn twice.
    std::set<int> edges{cx};
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const Column& col = t.columns[c];
        if (col.width > 0 && qsizetype(c) < cells.size() && !cells[c].isEmpty()) {
            const QStringList lines = wrap(cells[c], qf, col.width - 2 * kCellPad);
            int ty = y_ + (height - int(lines.size()) * lh) / 2;
            for (const QString& l : lines) {
                Item it = textItem(0, ty, l, f);
                it.x = alignedX(col.align, cx + kCellPad, col.width - 2 * kCellPad, it.w);
                items_.push_back(it);
                ty += lh;
            }
        }
        cx += std::max(0, col.width);
        edges.insert(cx);
    }
    if (t.borders == Borders::Grid) {
        // Only the first row on a page draws its top rule; for later rows the bottom rule of the
        // row above serves.
        if (firstOnPage) line(x_, y_, cx, y_);
        line(x_, y_ + height, cx, y_ + height);
        for (int e : edges) line(e, y_, e, y_ + height);
    }
    y_ += height;
}

void Document::table(const Table& t) {
    Font hf = font_;
    hf.bold = hf.bold || t.boldHeader;
    const bool hasHeader = !t.header.isEmpty();
    const int headerH = hasHeader ? rowHeightOf(t, t.header, hf) : 0;
    const int left = x_;
    bool firstOnPage = true;
    int width = 0;
    for (const Column& c : t.columns) width += std::max(0, c.width);
    const auto closePart = [&] {
        if (t.borders == Borders::Bottom) line(left, y_, left + width, y_);
    };

    // Breaks the page if `need` does not fit, then draws the header if this part of the table has
    // none yet. Drawing the header clears firstOnPage, so the row below it omits its top rule;
    // without a header the flag stays set for that row.
    auto startPageIfNeeded = [&](int need) {
        if (y_ + need > bottomLimit() && y_ > top_) {
            // Has to come before newPage, which changes both the page and y_ that the closing rule
            // uses. If no row has been drawn on this page there is nothing to close.
            if (!firstOnPage) closePart();
            newPage();
            x_ = left;
            firstOnPage = true;
        }
        if (firstOnPage && hasHeader) {
            tableRow(t, t.header, headerH, hf, true);
            firstOnPage = false;
        }
    };

    if (t.rows.empty()) {
        startPageIfNeeded(headerH);
        closePart();
        return;
    }
    for (const QStringList& row : t.rows) {
        const int h = rowHeightOf(t, row, font_);
        // The first row asks for room for the header too, so a header is not left alone at the
        // foot of a page.
        startPageIfNeeded(h + (firstOnPage ? headerH : 0));
        tableRow(t, row, h, font_, firstOnPage);
        firstOnPage = false;
    }
    closePart();
    x_ = left;
}

void Document::setHeader(PageText text, const Font& font, Align align) { header_ = {std::move(text), font, align}; }
void Document::setFooter(PageText text, const Font& font, Align align) { footer_ = {std::move(text), font, align}; }

Item Document::decorationItem(const Decoration& d, Item::Kind kind, int page) const {
    Font f = d.font;
    if (f.family.isEmpty()) f.family = defaultFamily();
    Item it = textItem(0, 0, d.text(page, pageCount_), f);
    it.page = page;
    it.kind = kind;
    const int width = pageWidth() - left_ - right_;
    it.x = alignedX(d.align, left_, width, it.w);
    // Centred in its margin; a margin too narrow for the line puts it against the paper's edge.
    if (kind == Item::Header)
        it.y = std::max(0, (top_ - it.h) / 2);
    else
        it.y = pageHeight() - (bottom_ >= it.h ? bottom_ - (bottom_ - it.h) / 2 : it.h);
    return it;
}

std::vector<Item> Document::itemsOnPage(int page) const {
    std::vector<Item> out;
    // A page outside 1 to pageCount_ gives an empty list, not an error.
    if (page < 1 || page > pageCount_) return out;
    if (header_.text) {
        Item it = decorationItem(header_, Item::Header, page);
        if (!it.text.isEmpty()) out.push_back(it);
    }
    for (const Item& it : items_)
        if (it.page == page) out.push_back(it);
    if (footer_.text) {
        Item it = decorationItem(footer_, Item::Footer, page);
        if (!it.text.isEmpty()) out.push_back(it);
    }
    return out;
}

std::vector<std::vector<Item>> Document::pages() const {
    std::vector<std::vector<Item>> out;
    for (int p = 1; p <= pageCount_; ++p) out.push_back(itemsOnPage(p));
    return out;
}

QStringList Document::textsOnPage(int page) const {
    QStringList out;
    for (const Item& it : itemsOnPage(page))
        if (it.kind != Item::Line) out << it.text;
    return out;
}

QPageLayout Document::pageLayout() const {
    // The size is given as in portrait and the orientation turns it; swapping the sides here as
    // pageWidth does would turn it twice.
    const QSizeF inches(paperW_ / 1440.0, paperH_ / 1440.0);
    QPageLayout layout(QPageSize(inches, QPageSize::Inch),
                       orientation_ == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool Document::render(QPagedPaintDevice& device) const {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
    // Set before the painter begins, since the first page takes the layout in force at that
    // moment.
    device.setPageLayout(pageLayout());

    QPainter p;
    if (!p.begin(&device)) return false;
    // From here on one unit is one twip: at 1200 dpi the factor is 0.8333, and a 200-pixel font
    // comes out 166.7 dots high, which is 10 points.
    p.scale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
    for (int page = 1; page <= pageCount_; ++page) {
        // Beginning to paint already opens the first page, so only the later ones are asked for.
        if (page > 1 && !device.newPage()) return false;
        for (const Item& it : itemsOnPage(page)) {
            if (it.kind == Item::Line) {
                // Qt draws a pen of width 0 one device pixel wide whatever the scale, a hairline
                // on a printer; hence at least one twip.
                QPen pen(Qt::black, std::max(1, it.pen));
                // Square caps run half the pen's width past each end, which fills the corners
                // where grid rules meet.
                pen.setCapStyle(Qt::SquareCap);
                p.setPen(pen);
                p.drawLine(QPointF(it.x, it.y), QPointF(it.x + it.w, it.y + it.h));
            } else {
                const QFont qf = qfont(it.font);
                p.setFont(qf);
                p.setPen(Qt::black);
                // drawText wants the baseline, while an item's y is the top of its line box.
                p.drawText(QPointF(it.x, it.y + QFontMetricsF(qf).ascent()), it.text);
            }
        }
    }
    return p.end();
}

}  // namespace print
