#pragma once
// A printout being drawn, in twips (1440 per inch) from the paper's top-left
// corner. Everything drawn is recorded per page, so a test or a caller can read
// back what each page holds; the same record is what the preview, the printer
// and the PDF file render.
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace print {

enum class Align { Left, Center, Right };
enum class Orientation { Portrait, Landscape };

struct Font {
    QString family;     // empty: the default CJK family
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
};

// The installed CJK family: "Noto Sans CJK SC" (or the serif one), else the system default.
QString defaultFamily(bool serif = false);

struct Item {
    enum Kind { Text, Line, Header, Footer };
    int page = 1;       // from 1
    Kind kind = Text;
    QString text;
    int x = 0, y = 0;   // text: top-left of its line box; line: start point
    int w = 0, h = 0;   // text: measured size; line: end point minus start point
    Font font;          // text only
    int pen = 0;        // line only: thickness
};

struct Column {
    int width = 0;      // twips; 0 hides the column
    Align align = Align::Left;
};

enum class Borders { None, Grid, Bottom };  // Grid: lines around and between all cells; Bottom: a line under
                                           // the table's last row on each page

// A table cell's text keeps this far off each side of its cell (and its ruling).
inline constexpr int kCellPad = 50;

struct Table {
    std::vector<Column> columns;
    QStringList header;              // repeated at the top of every page the table runs onto
    std::vector<QStringList> rows;
    int rowHeight = 0;               // 0: a line of the current font plus 100
    Borders borders = Borders::None;
    bool boldHeader = false;
};

// Text of a page header or footer from the page number and the page count,
// e.g. [](int p, int n) { return QString("第%1页 共%2页").arg(p).arg(n); }.
using PageText = std::function<QString(int page, int pageCount)>;

class Document {
public:
    static constexpr int A4Width = 11906;
    static constexpr int A4Height = 16838;

    Document();  // A4 portrait, margins of 1440, the default family at 10 points, one empty page

    QString title() const { return title_; }  // the print job's name
    void setTitle(const QString& t) { title_ = t; }

    // Paper as it stands in portrait; receipt printers take a custom size.
    void setPaper(int widthTwips, int heightTwips);
    void setOrientation(Orientation o) { orientation_ = o; }
    Orientation orientation() const { return orientation_; }
    int pageWidth() const;   // after orientation
    int pageHeight() const;

    void setMargins(int left, int top, int right, int bottom);  // also puts the position at the top-left margin
    int leftMargin() const { return left_; }
    int topMargin() const { return top_; }
    int rightMargin() const { return right_; }
    int bottomMargin() const { return bottom_; }

    void setFont(const Font& f);
    Font font() const { return font_; }
    void setFontSize(double points) { font_.size = points; }
    void setBold(bool b) { font_.bold = b; }
    void setItalic(bool i) { font_.italic = i; }

    int x() const { return x_; }
    int y() const { return y_; }
    void setX(int x) { x_ = x; }
    void setY(int y) { y_ = y; }
    void moveDown(int dy) { y_ += dy; }

    // Measurement in the current font.
    int textWidth(const QString& s) const;
    int textHeight() const;  // one line

    // One line at (x, y), the position left as it was.
    void text(int x, int y, const QString& s);
    // From the current position to the right margin, wrapped, breaking pages; y moves below it.
    void paragraph(const QString& s, Align align = Align::Left);
    void line(int x1, int y1, int x2, int y2, int penTwips = 15);
    // At the current position; breaks over pages, repeating the header; y moves below it.
    void table(const Table& t);
    void newPage();  // the position goes to the top-left margin

    // Drawn on every page, in the font given, within the top and bottom margins.
    void setHeader(PageText text, const Font& font, Align align = Align::Center);
    void setFooter(PageText text, const Font& font, Align align = Align::Center);

    int page() const { return page_; }  // the page being drawn
    int pageCount() const { return pageCount_; }
    bool isEmpty() const { return items_.empty(); }  // nothing drawn yet
    std::vector<Item> itemsOnPage(int page) const;    // header and footer included
    std::vector<std::vector<Item>> pages() const;
    QStringList textsOnPage(int page) const;           // the texts of itemsOnPage, in drawing order

    // The paper, its orientation and no margins: what render gives the device and a print job asks for.
    QPageLayout pageLayout() const;
    // Paints every page on a printer or PDF writer, setting its paper to this document's.
    bool render(QPagedPaintDevice& device) const;

private:
    struct Decoration {
        PageText text;
        Font font;
        Align align = Align::Center;
    };
    Item textItem(int x, int y, const QString& s, const Font& f) const;
    Item decorationItem(const Decoration& d, Item::Kind kind, int page) const;
    int bottomLimit() const { return pageHeight() - bottom_; }
    int rowHeightOf(const Table& t, const QStringList& cells, const Font& f) const;
    void tableRow(const Table& t, const QStringList& cells, int height, const Font& f, bool firstOnPage);

    QString title_ = "Moreva";
    int paperW_ = A4Width, paperH_ = A4Height;
    Orientation orientation_ = Orientation::Portrait;
    int left_ = 1440, top_ = 1440, right_ = 1440, bottom_ = 1440;
    Font font_;
    int x_ = 1440, y_ = 1440;
    int page_ = 1, pageCount_ = 1;
    Decoration header_, footer_;
    std::vector<Item> items_;
};

}  // namespace print
