/*
 * Turns rows of text into a print document: page header and footer, period line, extra lines, a
 * centred table and a totals row. LoadListLayout loads the layout into the shared PrintPage and
 * PrintWidths, and columnWidth reads them afterwards, so it has to run before the columns are
 * built. DrawListPrintout keeps that order and takes the rest from its shape and data, apart from
 * ShopName.
 */
#include "common/ListPrintout.h"

#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace {

struct PagePart {
    QString text;
    print::Align align = print::Align::Left;
};

PagePart pagePart(const QString& parts) {
    const QStringList p = parts.split(u'|');
    const print::Align at[] = {print::Align::Left, print::Align::Center, print::Align::Right};
    PagePart out;
    int filled = 0;
    for (int i = 0; i < std::min<int>(3, int(p.size())); ++i) {
        if (p[i].isEmpty()) continue;
        out.text = filled ? out.text + QStringLiteral("  ") + p[i] : p[i];
        // The first filled part keeps its own place, a second turns the whole to centre: "|x" is
        // centred, "x" is left, and "x||y" prints both, centred.
        out.align = ++filled > 1 ? print::Align::Center : at[i];
    }
    return out;
}

print::PageText pageText(const QString& text) {
    return [text](int page, int) {
        // Works on a copy because replace() changes the string in place and the next page needs %d
        // again.
        QString t = text;
        return t.replace(QStringLiteral("%d"), QString::number(page));
    };
}

int columnWidth(const ListColumn& c) {
    if (!c.width) return std::max(0, c.fixed);
    const QString name = QString::fromUtf8(c.width);
    // The date width is a field of PrintPage; the other widths are looked up by name.
    const int w = name == QStringLiteral("日期") ? PrintPage.日期 : PrintWidths[name];
    return std::max(0, w);
}

}  // namespace

void SetPageHeader(print::Document& doc, const QString& parts, const print::Font& font) {
    const PagePart p = pagePart(parts);
    doc.setHeader(pageText(p.text), font, p.align);
}

void SetPageFooter(print::Document& doc, const QString& parts, const print::Font& font) {
    const PagePart p = pagePart(parts);
    doc.setFooter(pageText(p.text), font, p.align);
}

QString PeriodLine(const QString& first, const QString& last) {
    return QStringLiteral("开始日期:") + first + QStringLiteral("    结束日期:") + last;
}

ListPageSizes LoadListLayout(const QString& layoutKey) {
    ListPageSizes out;
    if (layoutKey.isEmpty()) return out;
    if (!TryLoadPrintWidth(layoutKey))
        throw db::Error(QStringLiteral("打印宽度表中没有<%1>的打印格式").arg(layoutKey));
    out.topMargin = std::max<int>(0, PrintPage.上眉);
    // A size of 0 or less keeps the default 14 or 10, while a top margin of 0 is taken as given.
    if (PrintPage.标题大小 > 0) out.headerSize = PrintPage.标题大小;
    if (PrintPage.字大小 > 0) out.bodySize = PrintPage.字大小;
    return out;
}

bool DrawListPrintout(print::Document& doc, const ListPrintoutShape& shape, const ListPrintoutData& data) {
    if (data.rows.empty() && !shape.drawEmpty) return false;
    const ListPageSizes sizes = LoadListLayout(shape.layoutKey);

    // Only now is doc replaced: a missing layout has thrown above and leaves the caller's document
    // as it was.
    doc = print::Document();
    doc.setTitle(shape.title);
    doc.setMargins(doc.leftMargin(), sizes.topMargin, doc.rightMargin(), doc.bottomMargin());
    print::Font head = doc.font();
    head.size = sizes.headerSize;
    head.bold = true;
    print::Font body = doc.font();
    body.size = sizes.bodySize;
    body.bold = false;
    if (shape.pageFont) head = *shape.pageFont;
    SetPageHeader(doc, QStringLiteral("|") + ShopName + shape.title, head);
    SetPageFooter(doc, QStringLiteral("|第%d页"), shape.footerInBodyFont ? body : head);
    doc.setFont(body);

    if (!data.first.isEmpty() || !data.last.isEmpty()) doc.paragraph(PeriodLine(data.first, data.last), print::Align::Center);
    const int gap = shape.gap >= 0 ? shape.gap : doc.textHeight() + shape.gapPlus;
    doc.moveDown(gap);
    for (const QString& line : shape.lines) {
        doc.paragraph(line, print::Align::Center);
        doc.moveDown(gap);
    }

    print::Table t;
    int tableWidth = 0;
    for (const ListColumn& c : shape.columns) {
        t.columns.push_back({columnWidth(c), c.align});
        t.header << c.heading;
        tableWidth += t.columns.back().width;
    }
    t.rows = data.rows;
    t.rowHeight = shape.rowHeight;
    t.borders = shape.borders;
    // A table 9000 wide on a page width of 11000 starts at 1000; one wider than the page starts at
    // 0.
    const int left = std::max(0, (doc.pageWidth() - tableWidth) / 2);  // centred on the page
    doc.setX(left);
    doc.table(t);

    if (!data.totals.isEmpty()) {
        // A second table with the same columns and left edge, so each total lines up under its
        // column.
        print::Table sum;
        sum.columns = t.columns;
        sum.rowHeight = t.rowHeight;
        sum.borders = t.borders;
        QStringList cells = data.totals;
        while (cells.size() < int(sum.columns.size())) cells << QString();
        // With widths 0, 1200 and 900 the label goes into the second cell, replacing any total
        // there; the padding above keeps that index in range.
        const auto first = std::find_if(sum.columns.begin(), sum.columns.end(), [](const print::Column& c) { return c.width > 0; });
        if (first != sum.columns.end()) cells[int(first - sum.columns.begin())] = QStringLiteral("合计");
        sum.rows = {cells};
        doc.setX(left);
        doc.table(sum);
    }
    return true;
}
