/*
 * Describes query grids as lists of Column records and carries them to and from a FlexGrid.
 * Functions such as InLineGrid build a list, ApplyColumns turns it into widths, headings and
 * alignments, and ReadBackColumns takes the widths back into the shared GoodsWidths. Positions
 * count grid columns, with the first field at 1, while row values start at 0, hence the pos - 1 in
 * Headings and FormatAmounts.
 */
#include "stock/QueryColumns.h"

#include "common/Formats.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"

#include <algorithm>
#include <cmath>

namespace stock {

void ApplyColumns(ui::FlexGrid* grid, const std::vector<Column>& columns, int dash) {
    if (!grid) return;
    // Starts from width 0 everywhere, so a column that no record mentions stays hidden.
    for (int c = 0; c < grid->cols(); ++c) grid->setColWidthTwips(c, 0);
    for (const Column& col : columns) {
        // A list may name more columns than the grid has at the moment; those are passed over.
        if (col.pos >= grid->cols()) continue;
        int w = 0;
        switch (col.width) {
        case Width::Hidden: w = 0; break;
        case Width::Slot: w = std::max<int>(0, GoodsWidths[col.slot]); break;
        // Dashes may be fractional and the product is rounded: 5.5 dashes of 75 twips are 412.5,
        // which becomes 413.
        case Width::Dashes: w = int(std::lround(col.dashes * dash)); break;
        case Width::Default: w = 1000; break;
        }
        // Comes after the switch, so it overrides whatever width the record asked for.
        if (col.taxed && !SysChoice[4]) w = 0;
        grid->setColWidthTwips(col.pos, w);
        // A caption number wins over the record's own heading. With neither, the heading already
        // in the grid stays.
        if (col.caption > 0) grid->setTextMatrix(0, col.pos, ItemCaptions[std::size_t(col.caption)]);
        else if (!col.heading.isEmpty()) grid->setTextMatrix(0, col.pos, col.heading);
        const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop;
        switch (col.align) {
        case Align::General: grid->setColAlignment(col.pos, {}); break;
        case Align::Centre: grid->setColAlignment(col.pos, centre); break;
        // Decided on the final w, so a column hidden by its saved width or by the tax setting gets
        // no alignment.
        case Align::CentreShown: grid->setColAlignment(col.pos, w != 0 ? centre : Qt::Alignment{}); break;
        case Align::Right: grid->setColAlignment(col.pos, Qt::AlignRight | Qt::AlignTop); break;
        }
    }
}

void ReadBackColumns(const ui::FlexGrid* grid, const std::vector<Column>& columns) {
    if (!grid) return;
    // Columns marked not to be stored, or without a slot, are skipped. The clamp makes the width
    // fit 16 bits: 40000 is kept as 32767.
    for (const Column& col : columns)
        if (col.store && col.slot && col.pos < grid->cols())
            GoodsWidths[col.slot] = std::int16_t(std::clamp(grid->colWidthTwips(col.pos), 0, 32767));
}

// Takes the name after the last " AS ", or else after the last dot: "a.x AS 数量" gives 数量 and
// "a.编码" gives 编码. With no dot lastIndexOf returns -1, so mid(0) keeps the whole text.
QStringList Headings(const QStringList& selected, const std::vector<Column>& columns) {
    QStringList h;
    for (const QString& s : selected) {
        const qsizetype as = s.lastIndexOf(QStringLiteral(" AS "));
        h << (as >= 0 ? s.mid(as + 4) : s.mid(s.lastIndexOf(u'.') + 1));
    }
    // A record's heading replaces the derived name. Positions outside the select list are ignored,
    // and caption numbers are left to ApplyColumns.
    for (const Column& col : columns)
        if (!col.heading.isEmpty() && col.pos >= 1 && col.pos <= h.size()) h[col.pos - 1] = col.heading;
    return h;
}

void FormatAmounts(std::vector<std::vector<QVariant>>& rows, const std::vector<Column>& columns) {
    for (const Column& col : columns) {
        if (!col.amount) continue;
        const std::size_t i = std::size_t(col.pos - 1);
        for (auto& row : rows)
            if (i < row.size() && !row[i].isNull() && !row[i].toString().isEmpty())
                row[i] = FormatAmount(row[i].toDouble());
    }
}

// Keeps one record per position. The new record replaces the old one whole, so flags such as taxed
// or store are not carried over; an unknown position is appended.
void SetColumn(std::vector<Column>& columns, Column c) {
    for (Column& old : columns)
        if (old.pos == c.pos) {
            old = std::move(c);
            return;
        }
    columns.push_back(std::move(c));
}

Column SlotColumn(int pos, const char* slot, Align a, QString heading, int caption, bool store) {
    return {.pos = pos, .heading = std::move(heading), .width = Width::Slot, .slot = slot, .align = a,
            .caption = caption, .store = store};
}
Column DashColumn(int pos, double n, Align a, QString heading, bool amount) {
    return {.pos = pos, .heading = std::move(heading), .width = Width::Dashes, .dashes = n, .align = a,
            .amount = amount};
}

Column HiddenColumn(int pos, Align a) { return {.pos = pos, .align = a}; }

// The gaps in the numbering are deliberate to the display: columns 1, 3, 8, 12 and 14 to 18 have
// no record, so ApplyColumns leaves them hidden.
std::vector<Column> InDocumentGrid() {
    Column note;
    note.pos = 20;
    note.width = Width::Default;
    return {SlotColumn(2, "单据类型", Align::Centre),
            SlotColumn(4, "单据编号", Align::General, QStringLiteral("调拨单号")),
            SlotColumn(5, "客户名称", Align::Centre, QStringLiteral("调入仓库")),
            DashColumn(6, 11, Align::Centre),
            SlotColumn(7, "单据仓库", Align::Centre, QStringLiteral("调出仓库")),
            DashColumn(9, QtyChars, Align::Centre),
            DashColumn(10, QtyChars, Align::Centre),
            DashColumn(11, MoneyChars + 1, Align::General, QStringLiteral("金额"), true),
            DashColumn(13, 10, Align::Centre),
            SlotColumn(19, "摘要"),
            note};
}

std::vector<Column> InLineGrid() {
    Column tax = DashColumn(17, 5), taxed = DashColumn(18, MoneyChars);
    // Both columns get a width just when SysChoice[4] is set.
    tax.taxed = taxed.taxed = true;
    return {SlotColumn(3, "编码", Align::General, {}, 1),
            SlotColumn(4, "型号", Align::General, {}, 2),
            SlotColumn(5, "名称", Align::General, {}, 3),
            SlotColumn(6, "规格", Align::General, {}, 4),
            SlotColumn(7, "品牌", Align::CentreShown, {}, 5),
            SlotColumn(8, "车型", Align::CentreShown, {}, 6),
            SlotColumn(10, "产地", Align::CentreShown, {}, 8),
            DashColumn(11, QtyChars),
            SlotColumn(12, "单位", Align::CentreShown, {}, 7),
            DashColumn(13, MoneyChars, Align::General, {}, true),
            SlotColumn(14, "分类", Align::CentreShown, {}, 10),
            tax,
            taxed,
            SlotColumn(22, "颜色", Align::CentreShown, {}, -1, false),
            SlotColumn(23, "明细备注", Align::General, {}, -1, false)};
}

// Starts from the InLineGrid list and changes it by position: 17, 18, 22 and 23 replace existing
// records, while 21 is new and goes to the end. The order in the list does not matter, as each
// record carries its position.
std::vector<Column> ShelfLifeLineGrid() {
    std::vector<Column> g = InLineGrid();
    SetColumn(g, HiddenColumn(17));
    SetColumn(g, HiddenColumn(18));
    SetColumn(g, SlotColumn(21, "保质期"));
    SetColumn(g, SlotColumn(22, "颜色", Align::CentreShown));
    SetColumn(g, SlotColumn(23, "明细备注"));
    return g;
}

// Column 18, the last one here, is marked as an amount, so FormatAmounts formats it; its position
// must stay in step with the select list the window supplies.
std::vector<Column> GoodsDetailGrid() {
    Column type;
    type.pos = 2;
    type.align = Align::Centre;
    return {type,
            SlotColumn(3, "单据编号", Align::Centre, QStringLiteral("调拨单号")),
            DashColumn(4, 11, Align::Centre, QStringLiteral("调拨日期")),
            SlotColumn(5, "单据仓库", Align::Centre, QStringLiteral("调出仓库")),
            SlotColumn(6, "客户名称", Align::Centre, QStringLiteral("调入仓库")),
            DashColumn(7, 8, Align::Centre, QStringLiteral("仓管员")),
            SlotColumn(9, "编码", Align::General, {}, 1),
            SlotColumn(10, "型号", Align::General, {}, 2),
            SlotColumn(11, "名称", Align::General, {}, 3),
            SlotColumn(12, "规格", Align::General, {}, 4),
            SlotColumn(13, "品牌", Align::General, {}, 5),
            SlotColumn(14, "产地", Align::General, QStringLiteral("产地")),
            DashColumn(15, QtyChars, Align::Centre, QStringLiteral("数量")),
            SlotColumn(16, "单位", Align::CentreShown, {}, 7),
            SlotColumn(17, "分类", Align::CentreShown, {}, 10),
            DashColumn(18, MoneyChars, Align::Right, QStringLiteral("单价"), true)};
}

// Positions 1 to 7 match kTotalsHeadings in the goods query window. 总金额 is not marked as an
// amount, because that window formats the value itself while adding up the total.
std::vector<Column> GoodsTotalsGrid() {
    return {SlotColumn(1, "编码", Align::General, {}, 1),
            SlotColumn(2, "型号", Align::General, {}, 2),
            SlotColumn(3, "名称", Align::General, {}, 3),
            SlotColumn(4, "规格", Align::General, {}, 4),
            DashColumn(5, QtyChars, Align::Centre, QStringLiteral("总数量")),
            SlotColumn(6, "单位", Align::CentreShown, {}, 7),
            DashColumn(7, MoneyChars, Align::Right, QStringLiteral("总金额"))};
}

}  // namespace stock
