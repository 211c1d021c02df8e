/*
 * Lays out slips on a print::Document from the shared settings PrintPage and CashPrintWidths,
 * which are read at each call. A caller creates the document, starts each slip, sets a font, draws
 * the header and lines, and fits the paper at the end. The font must be set before a table is
 * drawn, because row heights and header widths are measured in the current one. Fitting comes last
 * because it measures what has been drawn.
 */
#include "frontdesk/SlipDrawing.h"

#include "common/SharedVars.h"

#include <algorithm>

namespace {

// In 1/1440 inch: 80 / 25.4 × 1440 is about 4535.
constexpr int kRollWidth = 4535;        // 80 mm
constexpr int kDrawingHeight = 144000;  // tall enough that a slip never breaks over pages

int margin(std::int16_t v) { return std::max<int>(0, v); }

}  // namespace

int SlipColumnsWidth(std::initializer_list<const char*> columns) {
    int sum = 0;
    for (const char* c : columns) sum += CashPrintWidths.widths[c];
    return sum;
}

print::Column SlipColumn(const char* column, print::Align align) {
    return {std::max<int>(0, CashPrintWidths.widths[column]), align};
}

print::Document NewSlipDocument(const QString& title, int slip) {
    print::Document doc;
    doc.setTitle(title);
    // The left margin counts twice to leave the same space on the right. A margin of 200 and a
    // slip of 4300 need 4700, wider than the roll, so 4700 is used.
    doc.setPaper(std::max(kRollWidth, 2 * margin(PrintPage.左眉) + std::max(0, slip)), kDrawingHeight);
    doc.setMargins(margin(PrintPage.左眉), margin(PrintPage.上眉), 0, 0);
    return doc;
}

void StartSlip(print::Document& doc) {
    // FitSlipPaper may have shortened the paper, so the full height is restored before another
    // slip is drawn.
    doc.setPaper(doc.pageWidth(), kDrawingHeight);
    if (!doc.isEmpty()) doc.newPage();
    doc.setX(doc.leftMargin());
    doc.setY(doc.topMargin());
}

void FitSlipPaper(print::Document& doc, int slip) {
    // The pages share one paper height, so the lowest item on any of them decides it.
    int bottom = 0;
    for (const auto& page : doc.pages())
        for (const print::Item& it : page) bottom = std::max(bottom, it.y + std::max(0, it.h));
    doc.setPaper(std::max(kRollWidth, 2 * doc.leftMargin() + slip), bottom + std::max(doc.topMargin(), 200));
}

void SetSlipTitleFont(print::Document& doc) {
    print::Font f = doc.font();
    f.size = PrintPage.标题大小 > 0 ? PrintPage.标题大小 : f.size;
    f.bold = true;
    doc.setFont(f);
}

void SetSlipBodyFont(print::Document& doc) {
    print::Font f = doc.font();
    // Falls back to a fixed size, not the current one, so a title size set earlier does not carry
    // over into the body.
    f.size = PrintPage.字大小 > 0 ? PrintPage.字大小 : 10;
    f.bold = false;
    doc.setFont(f);
}

void SlipRule(print::Document& doc, int slip) {
    doc.line(doc.x(), doc.y(), doc.x() + slip, doc.y());
    doc.moveDown(2);
}

void SlipBanner(print::Document& doc, const QString& text, int slip) {
    print::Table t;
    t.columns = {{slip, print::Align::Center}};
    t.rows = {{text}};
    t.rowHeight = doc.textHeight() + 50;
    doc.table(t);
}

void SlipHeader(print::Document& doc, int slip, int labelPad, const std::vector<QStringList>& rows, bool fitFirst) {
    int label = doc.textWidth(QStringLiteral("开机时间")) + labelPad;
    int last = doc.textWidth(QStringLiteral("开机时间时间")) + 100;
    int first = std::max(0, slip - 2 * label - last);
    if (fitFirst) {
        // What the widest text of these columns needs, with its cell's padding.
        const auto widest = [&](std::initializer_list<int> columns) {
            int w = 0;
            for (const QStringList& r : rows)
                for (int c : columns) w = std::max(w, doc.textWidth(r.value(c)));
            return w + 2 * print::kCellPad;
        };
        const int need = widest({1});
        // The second column borrows what it lacks, first from the last column, then equally from
        // both labels, none going below its own widest text. If it has 900 and needs 1200, and the
        // last can spare 200, each label gives (100 + 1) / 2 = 50. The total width stays the same.
        const int fromLast = std::clamp(need - first, 0, std::max(0, last - widest({3})));
        last -= fromLast;
        first += fromLast;
        const int fromLabels = std::clamp((need - first + 1) / 2, 0, std::max(0, label - widest({0, 2})));
        label -= fromLabels;
        first += 2 * fromLabels;
    }
    print::Table t;
    t.columns = {{label, print::Align::Center}, {first, print::Align::Left}, {label, print::Align::Center},
                 {last, print::Align::Left}};
    t.rows = rows;
    t.rowHeight = doc.textHeight() + 50;
    doc.table(t);
}

void SlipLines(print::Document& doc, const std::vector<print::Column>& columns, const QStringList& titles,
               const std::vector<QStringList>& rows) {
    print::Table t;
    t.columns = columns;
    t.header = titles;
    t.rows = rows;
    t.rowHeight = doc.textHeight() + 30;
    doc.table(t);
}

void PricedSlipLines(print::Document& doc, const std::vector<QStringList>& rows) {
    SlipLines(doc,
              {SlipColumn("名称", print::Align::Left), SlipColumn("单价", print::Align::Center),
               SlipColumn("数量", print::Align::Center), SlipColumn("单位", print::Align::Center),
               SlipColumn("金额", print::Align::Right)},
              {QStringLiteral("名称"), QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("单位"),
               QStringLiteral("金额")},
              rows);
}

void CloseSlipLines(print::Document& doc, int slip) {
    doc.moveDown(50);
    SlipRule(doc, slip);
    doc.moveDown(50);
}
