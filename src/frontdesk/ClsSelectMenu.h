#pragma once
// A list for touch screens that needs no grid: a heading line and one page of the rows
// of a record source drawn as text straight onto a window in large type, the current
// row highlighted by a filled rectangle, paged forward and back, and a touched point
// mapped to its row. Lengths are twips, the window's unit. The paging and the hit test
// are plain functions below, apart from any window; the class only reads its record
// source and moves its cursor.
#include "common/SharedVars.h"
#include "platform/db/Recordset.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

// The page of a touch list: the records shown first and highlighted, both counted from 1.
struct TouchPage {
    int first = 1;
    int current = 1;
    bool operator==(const TouchPage&) const = default;
};

// Back by a page of `rows`, stopping at record 1; none when there is no record or the
// first is current already.
std::optional<TouchPage> TouchPageBack(TouchPage page, int rows, int count);
// Forward by one row less than a page (the old last row becomes the first), the last page
// kept full, stopping at the last record; none when there is no record or the last is current.
std::optional<TouchPage> TouchPageForward(TouchPage page, int rows, int count);

// What the hit test measures, in twips.
struct TouchBox {
    int sx = 0, sy = 0;  // the left edge of the lines and the top of the heading
    int pitch = 0;       // one line's height and the spacing
    int rows = 0;        // rows per page
    int width = 0;       // the current row's text
};
// The record (from 1) of the row under (x, y): 0 on the heading, off the box or without
// records; the empty part of a short last page gives the last record.
int TouchHitRecord(const TouchBox& box, int first, int count, int x, int y);

// The highlight: a filled rectangle on the window that shows its row's text over the
// fill. Touches pass through it to the window.
class TouchShape : public QWidget {
public:
    TouchShape(const QString& objectName, QWidget* parent);
    void setFill(Colour fill);
    // Placed in twips with the text drawn over it; an empty rectangle hides it.
    void place(int x, int y, const QSize& pixels, const QString& text, const QFont& font, Colour fore);
    void hideRect() { place(0, 0, {}, {}, font(), fore_); }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Colour fill_ = 0xFFFFFF, fore_ = 0;
    QString text_;
};

class ClsSelectMenu {
public:
    std::optional<db::Recordset>* OKData = nullptr;  // the rows; none or empty: nothing to show
    QWidget* OKForm = nullptr;                       // drawn on; its paint event calls Paint
    int OKSX = 0, OKSY = 0;
    int OKRows = 0;
    int OKFirst = 1;
    int OKCurIndex = 1;
    int OKFontSize = 0;
    Colour OKForeColor = 0;
    TouchShape* OKShape = nullptr;
    int OKDType = 0;  // 3 dishes, 5 ordered lines
    int OKDLineSpec = 0;
    long OKDateNo = 0;

    // Origin, first page, first record current; the record source read again and counted.
    // A failing read is thrown.
    void OKSelect_Initial(int sx, int sy);
    QString GetStrNameTitle() const;
    QString GetStrName();  // the current record's line, with the widths stored now
    void OKShow();
    void OKActive();
    void OKUnActive();
    void OKControl(int keytype);  // 33 or 37 page back, 34 or 39 page forward
    int InBox(int X, int Y);

    // What OKShow drew last, painted by the window's paint event.
    void Paint(QPainter& painter) const;
    struct Line {
        int x = 0, y = 0;  // twips: the line's left edge and top
        QString text;
    };
    const std::vector<Line>& drawn() const { return drawn_; }

    QFont listFont() const;
    int LinePitch() const;                   // twips
    int TextWidth(const QString& t) const;   // twips

private:
    bool empty() const { return !OKData || !*OKData || (*OKData)->recordCount() == 0; }
    void loadWidths();
    QString rowText() const;  // the current record's line with the widths in memory
    void moveToCurrent();

    std::vector<Line> drawn_;
};
