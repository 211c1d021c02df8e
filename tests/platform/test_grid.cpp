#include "platform/ui/Chart.h"
#include "Interleaving.h"
#include "platform/ui/FlexGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QtCharts/QChart>
#include <functional>
#include <gtest/gtest.h>

using ui::Chart;
using ui::FlexGrid;

namespace {

void bindStaff(FlexGrid& g) {
    g.bind({"编号", "姓名", "折扣限制", "出生"},
           {{1, "张三", 85.5, QDate(1990, 3, 5)},
            {2, QVariant(), 100, QVariant()},
            {3, "李四", 0, QDate(2001, 12, 31)}});
}

std::vector<int> selectedColumns(const FlexGrid& g, int row) {
    std::vector<int> cols;
    for (const QModelIndex& i : g.selectionModel()->selectedIndexes()) {
        EXPECT_EQ(i.row(), row);
        cols.push_back(i.column());
    }
    std::sort(cols.begin(), cols.end());
    return cols;
}

}  // namespace

TEST(FlexGrid, BindPutsNamesInRowZeroAndValuesFromRowOneColumnOne) {
    FlexGrid g("MSFlexGrid1");
    bindStaff(g);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cols(), 5);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 1);
    EXPECT_EQ(g.textMatrix(0, 0), "");
    EXPECT_EQ(g.textMatrix(0, 2), "姓名");
    EXPECT_EQ(g.textMatrix(1, 1), "1");
    EXPECT_EQ(g.textMatrix(1, 2), "张三");
    EXPECT_EQ(g.textMatrix(1, 3), "85.5");
    EXPECT_EQ(g.textMatrix(1, 4), "1990-03-05");
    EXPECT_EQ(g.textMatrix(2, 2), "");  // Null
    EXPECT_EQ(g.textMatrix(2, 3), "100");
    EXPECT_EQ(g.textMatrix(3, 0), "");
    EXPECT_EQ(g.textMatrix(9, 9), "");  // outside reads empty
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.dataRow(1), 0);
    EXPECT_EQ(g.dataRow(3), 2);
    EXPECT_EQ(g.dataRow(0), -1);
    EXPECT_EQ(g.dataRow(4), -1);

    // An empty table leaves the heading row alone.
    g.bind({"编号", "姓名"}, {});
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.textMatrix(0, 1), "编号");
    EXPECT_EQ(g.dataRow(g.row()), -1);
}

// Rebinding a list read again looks exactly as binding it afresh, and refills only the rows that changed
// or that the window wrote on since.
TEST(FlexGrid, RebindLooksAsBindAndRefillsOnlyChangedOrWrittenRows) {
    using Rows = std::vector<std::vector<QVariant>>;
    const QStringList names{"台号", "类型", "金额"};
    const Rows first{{"01", "大", 10.5}, {"02", QVariant(), 0}, {"03", "小", 7}};
    const auto looks = [](const FlexGrid& g) {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                out << QStringLiteral("%1/%2").arg(g.textMatrix(r, c)).arg(g.cellBackColorSet(r, c) ? g.cellBackColor(r, c) : 0);
        return out << QString::number(g.row()) << QString::number(g.col());
    };
    struct Case {
        const char* what;
        Rows next;
        std::function<void(FlexGrid&)> written;  // by the window between the two reads
        std::vector<bool> kept;                  // per data row of the next read: its items stayed
    };
    const Case cases[] = {
        {"nothing changed", first, {}, {true, true, true}},
        {"a value changed", {{"01", "大", 10.5}, {"02", "中", 0}, {"03", "小", 7}}, {}, {true, false, true}},
        {"a mark written", first, [](FlexGrid& g) { g.setTextMatrix(3, 1, "03*"); }, {true, true, false}},
        {"a cell coloured", first, [](FlexGrid& g) { g.setCellBackColor(1, 2, 0xC0C0FF); }, {false, true, true}},
        {"a row added", {{"01", "大", 10.5}, {"02", QVariant(), 0}, {"03", "小", 7}, {"04", "大", 1}}, {},
         {true, true, true, false}},
        {"a row removed", {{"01", "大", 10.5}, {"03", "小", 7}}, {}, {true, false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FlexGrid g("MSFlexGrid1"), fresh("MSFlexGrid2");
        g.rebind(names, first);
        g.setRow(2);
        if (k.written) k.written(g);
        // A kept item still carries the tag put on it before; a refilled row has new items (a new
        // item may take a deleted one's address, so addresses tell nothing).
        constexpr int kTag = Qt::UserRole + 77;
        for (int r = 1; r < g.rows(); ++r) g.item(r, 1)->setData(kTag, r);
        g.rebind(names, k.next);
        fresh.bind(names, k.next);
        EXPECT_EQ(looks(g), looks(fresh));
        for (int i = 0; i < int(k.kept.size()); ++i)
            EXPECT_EQ(g.item(i + 1, 1)->data(kTag) == QVariant(i + 1), k.kept[i]) << "row " << i + 1;
    }

    // Other columns, or a sort between the reads: bound afresh.
    FlexGrid g("MSFlexGrid1");
    g.rebind(names, first);
    g.sort(1, false);
    g.rebind(names, first);
    EXPECT_EQ(g.textMatrix(1, 1), "01");
    g.rebind({"台号", "状态"}, {{"09", "空"}});
    EXPECT_EQ(g.cols(), 3);
    EXPECT_EQ(g.textMatrix(0, 2), "状态");
    EXPECT_EQ(g.textMatrix(1, 2), "空");
}

// One row read again refills that row alone, as a rebind of the whole list would show it, and leaves the
// current cell where it was; a grid not filled by rebind takes no row.
TEST(FlexGrid, RebindRowRefillsThatRowAloneAndKeepsTheCurrentCell) {
    using Rows = std::vector<std::vector<QVariant>>;
    using R = FlexGrid::RowRebind;
    const QStringList names{"台号", "状态"};
    const Rows first{{"01", "空"}, {"02", "满"}, {"03", "空"}};
    FlexGrid g("MSFlexGrid1"), fresh("MSFlexGrid2");
    g.rebind(names, first);
    g.setRow(3);
    g.setCol(2);
    g.setTextMatrix(1, 1, "01*");
    constexpr int kTag = Qt::UserRole + 77;
    for (int r = 1; r < g.rows(); ++r) g.item(r, 1)->setData(kTag, r);
    EXPECT_EQ(g.rebindRow(2, {"02", "满"}), R::Same);
    EXPECT_EQ(g.rebindRow(2, {"02", "结帐"}), R::Filled);
    EXPECT_EQ(g.rebindRow(1, {"01", "空"}), R::Filled);  // written on since: filled again
    EXPECT_EQ(g.rebindRow(4, {"04", "空"}), R::NotBound);
    fresh.bind(names, {{"01", "空"}, {"02", "结帐"}, {"03", "空"}});
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) EXPECT_EQ(g.textMatrix(r, c), fresh.textMatrix(r, c)) << r << "," << c;
    EXPECT_EQ(g.item(3, 1)->data(kTag), QVariant(3));
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 2);
    g.bind(names, first);
    EXPECT_EQ(g.rebindRow(2, {"02", "空"}), R::NotBound);
    EXPECT_EQ(g.textMatrix(2, 2), "满");
}

TEST(FlexGrid, WidthsInTwipsRoundTripAndZeroHides) {
    FlexGrid g("g");
    g.setCols(4);
    g.setRows(3);
    g.setColWidthTwips(1, 1000);  // not a whole number of pixels
    g.setColWidthTwips(2, 0);
    g.setColWidthTwips(3, 1500);
    EXPECT_EQ(g.colWidthTwips(1), 1000);
    EXPECT_EQ(g.columnWidth(1), 67);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_EQ(g.colWidthTwips(2), 0);
    EXPECT_EQ(g.columnWidth(3), 100);
    g.setColWidthTwips(2, 750);
    EXPECT_FALSE(g.isColumnHidden(2));
    EXPECT_EQ(g.colWidthTwips(2), 750);
    // A width changed in pixels since reads in whole pixels.
    g.setColumnWidth(1, 80);
    EXPECT_EQ(g.colWidthTwips(1), 1200);
}

TEST(FlexGrid, AColumnNarrowedAfterItsCellsChangedIsWidenedExactlyWhenItNowHoldsAFigure) {
    // Each case: a column of names narrowed (no figure, so it stays narrow), then a change, then
    // narrowed again: widened to the widest figure exactly when the change brought one.
    struct Case {
        const char* name;
        bool paged, shown;
        std::function<void(FlexGrid&)> change;
        bool figure;
    };
    const Case cases[] = {
        {"cell written", false, true, [](FlexGrid& g) { g.setTextMatrix(2, 1, "1,234.50"); }, true},
        {"paged cell written, hidden", true, false, [](FlexGrid& g) { g.setTextMatrix(2, 1, "12.5"); }, true},
        {"paged cell written, shown", true, true, [](FlexGrid& g) { g.setTextMatrix(1, 1, "7"); }, true},
        {"bound again with figures", false, true, [](FlexGrid& g) { g.bind({"名称"}, {{"甲"}, {12.5}}); }, true},
        {"paged again with figures", true, false,
         [](FlexGrid& g) {
             g.bindPaged({"名称"}, std::make_shared<const FlexGrid::Values>(FlexGrid::Values{{3}, {"乙"}}));
         },
         true},
        {"bound again without", false, true, [](FlexGrid& g) { g.bind({"名称"}, {{"丙"}, {"2025-01-05"}}); }, false},
        {"row added with a name", false, true,
         [](FlexGrid& g) {
             g.setRows(g.rows() + 1);
             g.setTextMatrix(g.rows() - 1, 1, "丁");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        FlexGrid g("g", &window);
        const FlexGrid::Values names{{"甲"}, {"乙"}, {QVariant()}};
        if (c.paged) g.bindPaged({"名称"}, std::make_shared<const FlexGrid::Values>(names));
        else g.bind({"名称"}, names);
        if (c.shown) window.show();
        g.setFiguresWhole(true);
        g.setColWidthTwips(1, 300);
        const int narrow = g.columnWidth(1);
        ASSERT_LT(narrow, g.figureWidth());
        c.change(g);
        g.setColWidthTwips(1, 300);
        EXPECT_EQ(g.columnWidth(1), c.figure ? g.figureWidth() : narrow);
    }
}

TEST(FlexGrid, ANarrowColumnOfFiguresWidensToTheWidestFigureAndOneOfTextsStays) {
    const struct {
        QVariant value;
        bool widened;
    } cases[] = {{"1,234.50", true}, {" -3", true}, {".5", true}, {"+7", true}, {"12 ", true},
                 {"名称", false},    {"abc", false}, {"", false},  {"-", false}, {"1a", false}};
    for (const auto& c : cases) {
        FlexGrid g("g");
        g.bindPaged({"x"}, std::make_shared<const FlexGrid::Values>(FlexGrid::Values{{c.value}, {c.value}}));
        g.setColWidthTwips(1, 150);
        const int narrow = g.columnWidth(1);
        g.setFiguresWhole(true);
        EXPECT_EQ(g.columnWidth(1), c.widened ? g.figureWidth() : narrow) << c.value.toString().toStdString();
    }
}

TEST(FlexGrid, MarkRowSelectsEveryCellButTheFixedOnes) {
    FlexGrid g("g");
    bindStaff(g);
    g.markRow(2);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(selectedColumns(g, 2), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(g.selectionModel()->isSelected(g.model()->index(2, 0)));
    g.markRow(3, 0, 2);
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(selectedColumns(g, 3), (std::vector<int>{1, 2}));
}

TEST(FlexGrid, FixedRowsAndColumnsAreNeverSelected) {
    FlexGrid g("g");
    bindStaff(g);
    g.selectAll();
    const auto selected = g.selectionModel()->selectedIndexes();
    EXPECT_EQ(selected.size(), 3 * 4);
    for (const QModelIndex& i : selected) {
        EXPECT_GE(i.row(), 1);
        EXPECT_GE(i.column(), 1);
    }
    g.markRow(0);
    EXPECT_TRUE(g.selectionModel()->selectedIndexes().isEmpty());

    // The cursor keys stop at the first scrollable row.
    g.setFocus();
    g.setRow(1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &up);
    EXPECT_EQ(g.row(), 1);
}

TEST(FlexGrid, SortComparesNumbersAsNumbersAndKeepsRowsTogether) {
    FlexGrid g("g");
    g.bind({"名称", "金额"}, {{"乙", "10"}, {"甲", "9"}, {"丙", "100"}, {"丁", QVariant()}});
    g.setCellBackColor(1, 1, 0x0000FF);  // travels with its row
    g.sort(2, true);
    EXPECT_EQ(g.textMatrix(0, 2), "金额");
    EXPECT_EQ(g.textMatrix(1, 2), "");
    EXPECT_EQ(g.textMatrix(2, 2), "9");
    EXPECT_EQ(g.textMatrix(3, 2), "10");
    EXPECT_EQ(g.textMatrix(4, 2), "100");
    EXPECT_EQ(g.textMatrix(3, 1), "乙");
    EXPECT_EQ(g.cellBackColor(3, 1), 0x0000FFu);
    g.sort(2, false);
    EXPECT_EQ(g.textMatrix(1, 2), "100");
    EXPECT_EQ(g.textMatrix(4, 2), "");

    // Text compares as text: "10" < "9" when the column holds words too.
    FlexGrid t("t");
    t.bind({"a"}, {{"b"}, {"10"}, {"a"}, {"9"}});
    t.sort(1, true);
    EXPECT_EQ(t.textMatrix(1, 1), "9");   // numbers before words
    EXPECT_EQ(t.textMatrix(2, 1), "10");
    EXPECT_EQ(t.textMatrix(3, 1), "a");
    EXPECT_EQ(t.textMatrix(4, 1), "b");
}

TEST(FlexGrid, CellColoursFromColourNumbers) {
    FlexGrid g("g");
    g.setRows(3);
    g.setCols(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setCellBackColor(1, 1, 0x0000FF);
    g.setCellForeColor(1, 2, 0xFF0000);
    EXPECT_EQ(g.item(1, 1)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(g.item(1, 2)->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(g.cellBackColor(1, 1), 0x0000FFu);
    g.setBackColor(0xC0FFC0);
    EXPECT_EQ(g.cellBackColor(2, 2), 0xC0FFC0u);
    QPixmap tick(7, 7);
    tick.fill(Qt::darkGray);
    g.setCellPicture(2, 1, tick);
    EXPECT_EQ(g.cellPicture(2, 1).size(), QSize(7, 7));
    g.setCellPicture(2, 1, QPixmap());
    EXPECT_TRUE(g.cellPicture(2, 1).isNull());
}

TEST(FlexGrid, TopRowCountsBelowThePinnedHeadingAndBindIsQuick) {
    FlexGrid g("g");
    std::vector<std::vector<QVariant>> data;
    for (int i = 0; i < 3000; ++i) data.push_back({i, QString("名字%1").arg(i), i * 1.5, QVariant(), "x", "y"});
    QElapsedTimer timer;
    timer.start();
    g.bind({"a", "b", "c", "d", "e", "f"}, data);
    // Only a bind that made every cell's text at once comes near this (the timed figure is the benchmarks').
    EXPECT_LT(timer.elapsed(), 2000 * TestTimeFactor());
    g.resize(400, 300);
    g.show();
    g.setTopRow(100);
    EXPECT_EQ(g.topRow(), 100);
    g.setRow(100);
    g.markRow(100);
    EXPECT_EQ(g.topRow(), 100);
    // Moving up from the top row scrolls one row, not under the pinned heading.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &up);
    EXPECT_EQ(g.row(), 99);
    EXPECT_EQ(g.topRow(), 99);
    // The heading row is drawn over the scrolled cells.
    const QImage shot = g.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(g.columnViewportPosition(1) + g.columnWidth(1) / 2, 2), g.fixedBackQColor());
    g.setTopRow(1);
    EXPECT_EQ(g.topRow(), 1);
}

TEST(FlexGrid, PagedRowsAreReadAsTheyComeIntoViewAndRowNStaysRecordN) {
    FlexGrid g("g");
    std::vector<int> reads;
    const int count = 10000, size = 50;
    g.bindPaged({"编号", "名称"}, count, size, [&](int page) {
        reads.push_back(page);
        std::vector<std::vector<QVariant>> rows;
        for (int i = page * size; i < std::min(count, (page + 1) * size); ++i) rows.push_back({i, QString("第%1").arg(i)});
        return rows;
    });
    EXPECT_TRUE(g.paged());
    EXPECT_EQ(g.rows(), count + 1);
    EXPECT_EQ(reads, std::vector<int>{0});  // the first screen only
    EXPECT_EQ(g.textMatrix(0, 2), "名称");
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.textMatrix(1, 1), "0");
    EXPECT_FALSE(g.rowLoaded(7777));
    EXPECT_EQ(g.textMatrix(7777, 2), "第7776");  // reading a cell reads its page
    EXPECT_EQ(reads.back(), 7776 / size);
    EXPECT_TRUE(g.rowLoaded(7777));

    // The window's own row after the records.
    g.setRows(g.rows() + 1);
    g.setTextMatrix(count + 1, 2, "合计");
    EXPECT_EQ(g.textMatrix(count + 1, 2), "合计");

    // Scrolled into view: the pages on screen are read, once.
    g.resize(300, 200);
    g.show();
    g.setTopRow(5001);
    EXPECT_TRUE(g.rowLoaded(5001));
    EXPECT_TRUE(g.rowLoaded(5001 + 200 / g.rowHeight(1) - 1));
    EXPECT_EQ(g.textMatrix(5001, 1), "5000");
    const int before = g.pageReads();
    g.viewport()->grab();
    EXPECT_EQ(g.pageReads(), before);

    // Only so many pages are kept; a dropped one is read again and shows the same rows.
    for (int p = 0; p < FlexGrid::kKeptPages + 10; ++p) g.textMatrix(1 + p * size, 1);
    EXPECT_FALSE(g.rowLoaded(5001));
    EXPECT_EQ(g.textMatrix(5001, 2), "第5000");

    // A failing page shows empty and is told.
    QString told;
    g.onPageError = [&](const std::exception& e) { told = QString::fromUtf8(e.what()); };
    g.bindPaged({"a"}, 10, 5, [](int page) -> std::vector<std::vector<QVariant>> {
        if (page == 1) throw std::runtime_error("gone");
        return {{1}, {2}, {3}, {4}, {5}};
    });
    EXPECT_EQ(g.textMatrix(7, 1), "");
    EXPECT_EQ(told, "gone");
    EXPECT_EQ(g.textMatrix(5, 1), "5");

    // Binding rows leaves paged mode.
    g.bind({"a"}, {{1}});
    EXPECT_FALSE(g.paged());
    EXPECT_EQ(g.rows(), 2);
}

// Bound again while scrolled far down: the new list is read from its first page, once.
TEST(FlexGrid, APagedGridBoundAgainWhileScrolledDownReadsItsFirstPageOnce) {
    FlexGrid g("g");
    g.resize(300, 200);
    g.show();
    std::vector<int> reads;
    const auto fetch = [&](int page) {
        reads.push_back(page);
        std::vector<std::vector<QVariant>> rows;
        for (int i = page * 50; i < (page + 1) * 50; ++i) rows.push_back({i});
        return rows;
    };
    g.bindPaged({"编号"}, 1000, 50, fetch);
    g.setRow(1000);
    g.setTopRow(990);
    g.viewport()->grab();
    reads.clear();
    g.bindPaged({"编号"}, 1000, 50, fetch);
    g.viewport()->grab();
    EXPECT_EQ(reads, std::vector<int>{0});
    EXPECT_EQ(g.pageReads(), 1);
    EXPECT_EQ(g.topRow(), 1);
    EXPECT_EQ(g.textMatrix(1, 1), "0");
}

// Rows bound at once are kept as read; a cell's text is made when it is read, by its column's
// format when it has one.
TEST(FlexGrid, RowsBoundAtOnceShowTheirValuesByTheColumnFormatsOfTheirBinding) {
    FlexGrid g("g");
    g.setCols(6);
    const auto price = [](const QVariant& v) { return v.isNull() ? QString("-") : "¥" + FlexGrid::valueText(v); };
    g.setColumnFormat(2, price);
    const auto rows = std::make_shared<const FlexGrid::Values>(FlexGrid::Values{
        {1, 2.5, "甲", QVariant(), "多"}, {2, QVariant(), "乙", true, "多"}});
    g.bindPaged({"编号", "价", "名", "标"}, rows);
    EXPECT_TRUE(g.paged());
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.row(), 1);
    const struct {
        int r, c;
        const char* text;
    } cells[] = {{0, 2, "价"}, {1, 1, "1"}, {1, 2, "¥2.5"}, {2, 2, "-"}, {1, 3, "甲"},
                 {1, 4, ""},   {2, 4, "True"}, {2, 0, ""}};
    for (const auto& k : cells) EXPECT_EQ(g.textMatrix(k.r, k.c), k.text) << k.r << "," << k.c;
    EXPECT_EQ(g.heldCells(), std::size_t(2 * 5 + 4));  // the page and the column names
    EXPECT_EQ(g.pageReads(), 1);

    // A cell written keeps its text; a format set now is for the next binding.
    g.setTextMatrix(2, 3, "丙");
    g.setColumnFormat(3, [](const QVariant& v) { return "<" + v.toString() + ">"; });
    EXPECT_EQ(g.textMatrix(2, 3), "丙");
    EXPECT_EQ(g.textMatrix(1, 3), "甲");
    // A value beyond the columns bound stays unshown when the grid grows.
    g.setCols(6);
    g.setCols(7);
    EXPECT_EQ(g.textMatrix(1, 5), "");
    g.bindPaged({"编号", "价", "名", "标"}, rows);
    EXPECT_EQ(g.textMatrix(2, 3), "<乙>");
    EXPECT_EQ(g.textMatrix(2, 2), "-");

    // bind() shows the values by the same formats; an empty format gives valueText back.
    g.setColumnFormat(3, nullptr);
    g.bind({"编号", "价", "名"}, {{1, 2.5, "甲"}, {2, QVariant(), "乙"}});
    EXPECT_EQ(g.textMatrix(1, 2), "¥2.5");
    EXPECT_EQ(g.textMatrix(2, 2), "-");
    EXPECT_EQ(g.textMatrix(2, 3), "乙");
    g.bindPaged({"a"}, nullptr);
    EXPECT_EQ(g.rows(), 1);
}

// A figure reads back as the value the grid was given, not as its shown text: bound (at once,
// sorted, paged) or set with its value; written text holds none.
TEST(FlexGrid, AFigureReadsBackAsItsValueNotAsItsShownText) {
    FlexGrid g("g");
    const auto cents = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };
    g.setColumnFormat(2, cents);
    g.bind({"编号", "价"}, {{1, 2.3456}, {2, 0.005}, {3, QVariant()}});
    EXPECT_EQ(g.textMatrix(1, 2), "2.35");
    EXPECT_DOUBLE_EQ(g.number(1, 2), 2.3456);
    EXPECT_DOUBLE_EQ(g.number(2, 2), 0.005);
    EXPECT_FALSE(g.value(3, 2).isValid() && !g.value(3, 2).isNull());
    EXPECT_EQ(g.number(3, 2), 0);
    EXPECT_EQ(g.value(0, 2).isValid(), false);  // the heading holds no figure
    g.sort(2, false);  // values travel with their rows
    EXPECT_DOUBLE_EQ(g.number(1, 2), 2.3456);
    EXPECT_EQ(g.textMatrix(1, 1), "1");
    g.setTextMatrix(1, 2, "9.99");
    EXPECT_FALSE(g.value(1, 2).isValid());
    g.setValue(1, 2, 7.125, "7.13");
    EXPECT_EQ(g.textMatrix(1, 2), "7.13");
    EXPECT_DOUBLE_EQ(g.number(1, 2), 7.125);
    g.bind({"a", "b"}, {{"x", " 4.5 "}});
    EXPECT_DOUBLE_EQ(g.number(1, 2), 4.5);  // a numeric text reads as its number
    EXPECT_EQ(g.number(1, 1), 0);

    const auto rows = std::make_shared<const FlexGrid::Values>(FlexGrid::Values{{1, 1.23456}, {2, 3.0}});
    g.bindPaged({"编号", "价"}, rows);
    EXPECT_EQ(g.textMatrix(1, 2), "1.23");
    EXPECT_DOUBLE_EQ(g.number(1, 2), 1.23456);
    g.setTextMatrix(2, 2, "x");
    EXPECT_FALSE(g.value(2, 2).isValid());
}

// Cells written while the grid is hidden or not updating are painted once it shows or updates again.
TEST(FlexGrid, APagedGridWrittenWhileNotUpdatingPaintsTheCellsOnceItUpdates) {
    struct Paints : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } paints;
    FlexGrid g("g");
    g.resize(300, 200);
    g.bindPaged({"a", "b"}, std::make_shared<const FlexGrid::Values>(FlexGrid::Values{{1, 2}, {3, 4}}));
    g.setTextMatrix(1, 2, "未显示");
    g.show();
    g.viewport()->installEventFilter(&paints);
    QCoreApplication::processEvents();
    EXPECT_GT(paints.n, 0);
    EXPECT_EQ(g.textMatrix(1, 2), "未显示");
    paints.n = 0;
    g.setUpdatesEnabled(false);
    g.setTextMatrix(2, 2, "改");
    g.setCellBackColor(2, 1, 0x00FF00);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.n, 0);
    g.setUpdatesEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_GT(paints.n, 0);
    // A change on a grid shown and updating is painted at once.
    paints.n = 0;
    g.setTextMatrix(1, 1, "9");
    QCoreApplication::processEvents();
    EXPECT_GT(paints.n, 0);
    const QImage shot = g.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(g.columnViewportPosition(1) + 1, g.rowViewportPosition(2) + 1), QColor(0, 255, 0));
}

static void click(FlexGrid& g, int r, int c, QEvent::Type type = QEvent::MouseButtonPress) {
    const QPointF at(g.columnViewportPosition(c) + 3, g.rowViewportPosition(r) + 3);
    QMouseEvent e(type, at, g.viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &e);
}

TEST(FlexGrid, PagedCellsAreHeldOnlyForThePagesReadAndTheWindowsOwnRows) {
    FlexGrid g("g");
    const int count = 1'000'000, size = 100, nc = 23;
    QStringList names;
    for (int c = 1; c <= nc; ++c) names << QString("列%1").arg(c);
    g.setCols(nc + 1);
    g.setColWidthTwips(0, 0);
    g.setColWidthTwips(2, 1500);
    int changes = 0;
    g.onRowColChange = [&] { ++changes; };
    g.bindPaged(names, count, size, [&](int page) {
        std::vector<std::vector<QVariant>> rows;
        for (int i = page * size; i < (page + 1) * size; ++i) rows.push_back({i, QString("第%1").arg(i)});
        return rows;
    });
    const std::size_t page = std::size_t(size) * (nc + 1);
    EXPECT_EQ(g.rows(), count + 1);
    EXPECT_EQ(g.model()->rowCount(), count + 1);
    EXPECT_EQ(g.heldCells(), page + nc);  // page 0 and the column names
    EXPECT_EQ(g.textMatrix(0, 23), "列23");
    EXPECT_EQ(g.textMatrix(777'777, 2), "第777776");
    EXPECT_EQ(g.heldCells(), 2 * page + nc);
    // Column widths and the hidden column stay through binding.
    EXPECT_EQ(g.colWidthTwips(0), 0);
    EXPECT_EQ(g.colWidthTwips(2), 1500);
    g.setColWidthTwips(4, 900);

    // The total row after the records is the window's own and reads no page.
    const int reads = g.pageReads();
    g.setRows(g.rows() + 1);
    const int total = count + 1;
    g.setTextMatrix(total, 2, "合计");
    g.setTextMatrix(total, 5, "12.50");
    EXPECT_EQ(g.textMatrix(total, 2), "合计");
    EXPECT_EQ(g.textMatrix(total, 5), "12.50");
    EXPECT_EQ(g.textMatrix(total, 6), "");
    EXPECT_EQ(g.pageReads(), reads);
    EXPECT_EQ(g.heldCells(), 2 * page + nc + 2);
    g.setColAlignmentCode(5, 3);
    EXPECT_EQ(g.cellAlignment(total, 5), Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_EQ(g.cellAlignment(1, 1), Qt::AlignRight | Qt::AlignVCenter);  // general: a number goes right

    // Current row, marking, colours and the cursor keys on the paged model.
    changes = 0;
    g.setRow(total);
    EXPECT_EQ(g.row(), total);
    EXPECT_EQ(changes, 1);
    g.markRow(777'777, 0, 23);
    EXPECT_EQ(g.row(), 777'777);
    EXPECT_EQ(selectedColumns(g, 777'777).size(), 23u);  // the fixed column is not selectable
    g.setCellBackColor(total, 2, 0x00FF00);
    EXPECT_EQ(g.cellBackColor(total, 2), 0x00FF00u);
    EXPECT_EQ(g.cellBackColor(total, 3), g.backColor());
    g.setRow(1);
    g.setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &down);
    EXPECT_EQ(g.row(), 2);

    // Clicks and paints go through the paged model; the screen's page is read, once.
    g.resize(400, 200);
    g.show();
    g.setTopRow(500'001);
    EXPECT_EQ(g.topRow(), 500'001);
    EXPECT_TRUE(g.rowLoaded(500'002));
    click(g, 500'002, 3);
    click(g, 500'002, 3, QEvent::MouseButtonRelease);
    EXPECT_EQ(g.row(), 500'002);
    EXPECT_EQ(g.col(), 3);
    const QImage shot = g.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(g.columnViewportPosition(3) + 2, g.rowViewportPosition(500'002) + 2), g.selBackQColor());

    // Binding rows brings the widget's own cells back, with the widths and the row change.
    bindStaff(g);
    EXPECT_FALSE(g.paged());
    EXPECT_EQ(g.heldCells(), std::size_t(4 * 5));
    EXPECT_EQ(g.colWidthTwips(2), 1500);
    EXPECT_EQ(g.colWidthTwips(4), 900);
    EXPECT_EQ(g.textMatrix(3, 2), "李四");
    changes = 0;
    int pressed = 0;
    QObject::connect(&g, &QTableWidget::cellPressed, [&] { ++pressed; });
    click(g, 2, 3);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pressed, 1);
}

TEST(FlexGrid, FocusColoursComeWithFocusOnceInstalled) {
    FlexGrid g("g");
    bindStaff(g);
    g.setBackColor(0x111111);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&g, &out);
    EXPECT_EQ(g.backColor(), 0x111111u);  // nothing installed: focus leaves the colours alone

    g.setFocusColours(0xC0FFC0, 0xE0E0E0, 0xFF8080, 0xFFC0C0);
    int handled = 0;
    g.onFocusIn = [&] { ++handled; };
    QCoreApplication::sendEvent(&g, &in);
    EXPECT_EQ(g.backColor(), 0xC0FFC0u);
    EXPECT_EQ(g.selBackQColor(), QColor(128, 128, 255));
    EXPECT_EQ(handled, 1);
    QCoreApplication::sendEvent(&g, &out);
    EXPECT_EQ(g.backColor(), 0xE0E0E0u);
    EXPECT_EQ(g.selBackQColor(), QColor(192, 192, 255));
    g.applyFocusColours(true);
    EXPECT_EQ(g.backColor(), 0xC0FFC0u);
}

TEST(FlexGrid, KeysAndResizeReachTheWindow) {
    FlexGrid g("g");
    bindStaff(g);
    int enter = 0;
    g.onKeyDown = [&](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return) return false;
        ++enter;
        return true;
    };
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &ret);
    EXPECT_EQ(enter, 1);

    g.setColWidthTwips(0, 0);
    g.setColWidthTwips(1, 1500);
    g.resize(400, 200);
    g.show();
    int resized = -1;
    g.onColResized = [&](int c) { resized = c; };
    const int border = g.columnViewportPosition(1) + g.columnWidth(1);
    const int y = g.rowViewportPosition(0) + 2;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(border, y), g.viewport()->mapToGlobal(QPointF(border, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(border + 20, y), g.viewport()->mapToGlobal(QPointF(border + 20, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(border + 20, y),
                        g.viewport()->mapToGlobal(QPointF(border + 20, y)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &press);
    QCoreApplication::sendEvent(g.viewport(), &move);
    QCoreApplication::sendEvent(g.viewport(), &release);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(g.colWidthTwips(1), 1500 + 20 * 15);
    EXPECT_EQ(g.row(), 1);  // the drag did not move the current cell
}

// A row handler held aside while the grid is refilled is back when the refill fails, and a
// nested hold gives it back only when the outer one ends.
TEST(FlexGrid, ARowHandlerHeldAsideIsBackAfterAThrowAndAfterTheOutermostOfNestedHolds) {
    FlexGrid g("g");
    bindStaff(g);
    int changes = 0;
    g.onRowColChange = [&] { ++changes; };
    const auto refill = [&] {
        const ui::HandlerOff off(g.onRowColChange);
        bindStaff(g);
        g.setRow(3);
        throw std::runtime_error("the rows could not be read");
    };
    EXPECT_THROW(refill(), std::runtime_error);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(g.onRowColChange);
    g.setRow(2);
    EXPECT_EQ(changes, 1);

    {
        const ui::HandlerOff outer(g.onRowColChange);
        {
            const ui::HandlerOff inner(g.onRowColChange);
            g.setRow(1);
        }
        EXPECT_FALSE(g.onRowColChange);
        g.setRow(3);
    }
    EXPECT_EQ(changes, 1);
    g.setRow(1);
    EXPECT_EQ(changes, 2);
}

// A value set for one scope is the old one again after it, a throw included.
TEST(FlexGrid, AValueSetForOneScopeIsTheOldOneAfterAThrow) {
    std::int16_t mode = 2;
    try {
        const ui::ScopedValue set(mode, 5);
        EXPECT_EQ(mode, 5);
        {
            const ui::ScopedValue again(mode, 1);
            EXPECT_EQ(mode, 1);
        }
        EXPECT_EQ(mode, 5);
        throw std::runtime_error("the dialog failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(mode, 2);
}

TEST(FlexGrid, AlignmentCodesReadBackForPrinting) {
    FlexGrid g("g");
    g.setCols(4);
    EXPECT_EQ(g.colAlignmentCode(1), 9);
    g.setColAlignment(1, Qt::AlignHCenter);
    g.setColAlignmentCode(2, 7);
    g.setColAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(g.colAlignmentCode(1), 3);
    EXPECT_EQ(g.colAlignment(2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.colAlignmentCode(3), 4);
}

TEST(FlexGrid, TextWiderThanItsCellIsCutWithAnEllipsisNumbersKeepingTheirLastDigits) {
    const QString phone = "13800138000", address = QStringLiteral("北京市朝阳区建国路八十八号"), code = "12345678901234";
    FlexGrid g("g");
    g.bind({QStringLiteral("电话号码与备用电话"), QStringLiteral("地址"), QStringLiteral("编码")}, {{phone, address, code}});
    g.setColAlignmentCode(3, 1);  // a number shown left still keeps its last digits
    const QFontMetrics fm(g.font());
    const QString ellipsis(QChar(0x2026));
    struct Case {
        int row, col;
        QString text;
        bool cutAtLeft;
    };
    for (const Case& k : {Case{1, 1, phone, true}, Case{1, 2, address, false}, Case{1, 3, code, true},
                          Case{0, 1, QStringLiteral("电话号码与备用电话"), false}}) {
        SCOPED_TRACE(k.text.toStdString());
        ASSERT_EQ(g.textMatrix(k.row, k.col), k.text);
        g.setColumnWidth(k.col, fm.horizontalAdvance(k.text) + 2 * FlexGrid::kCellPadding);
        EXPECT_EQ(g.shownText(k.row, k.col), k.text);  // fits exactly: shown whole
        const int width = fm.horizontalAdvance(k.text) / 2;
        g.setColumnWidth(k.col, width + 2 * FlexGrid::kCellPadding);
        const QString shown = g.shownText(k.row, k.col);
        EXPECT_LE(fm.horizontalAdvance(shown), width);
        ASSERT_GT(shown.size(), 1);
        if (k.cutAtLeft) {
            EXPECT_TRUE(shown.startsWith(ellipsis)) << shown.toStdString();
            EXPECT_TRUE(k.text.endsWith(shown.mid(1))) << shown.toStdString();
        } else {
            EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
            EXPECT_TRUE(k.text.startsWith(shown.chopped(1))) << shown.toStdString();
        }
    }
    g.setColumnWidth(1, fm.horizontalAdvance(phone) * 2 / 3);
    EXPECT_TRUE(g.shownText(1, 1).startsWith(ellipsis));
    EXPECT_TRUE(g.shownText(1, 1).endsWith("000"));
}

TEST(Chart, PieAndBarWithTwoSeriesRenderOffscreen) {
    Chart c("MSChart1");
    c.setTitle("营业分析");
    c.setCategories({"一月", "二月", "三月"});
    c.addSeries("金额", {120, 80.5, 200});
    c.setKind(Chart::Kind::Pie);
    c.setValueLabelsVisible(true);
    QPixmap pie = c.render(QSize(400, 300));
    ASSERT_FALSE(pie.isNull());
    EXPECT_EQ(pie.size(), QSize(400, 300));

    c.addSeries("份数", {3, 5, 7});
    c.setKind(Chart::Kind::Bar);
    c.setAxisTitles("月份", "金额");
    EXPECT_EQ(c.seriesCount(), 2);
    QPixmap bar = c.render(QSize(400, 300));
    ASSERT_FALSE(bar.isNull());
    // Something besides the white page was drawn.
    const QImage img = bar.toImage();
    int coloured = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4) {
            const QColor px = img.pixelColor(x, y);
            if (px.saturation() > 60) ++coloured;
        }
    EXPECT_GT(coloured, 50);
    EXPECT_TRUE(QFontMetrics(c.chart()->titleFont()).inFont(QChar(0x8425)));  // 营

    c.setKind(Chart::Kind::Line);
    EXPECT_FALSE(c.render(QSize(200, 150)).isNull());
    c.clear();
    EXPECT_EQ(c.seriesCount(), 0);
    EXPECT_FALSE(c.render(QSize(200, 150)).isNull());
}

// A grid keeps each cell text's layout: a cell whose text, width, alignment or font changed since it
// was painted shows as a grid that never showed anything else shows it.
TEST(FlexGrid, ACellPaintedAgainShowsItsTextAsItIsNow) {
    struct Look {
        QString name;
        double price;
        int nameTwips, numberCode;
        double points;
    };
    const auto show = [](FlexGrid& g, const Look& l) {
        g.bind({"编号", "名称", "单价", "备注"},
               {{1, l.name, l.price, "备注"}, {2, "乙", 3, "甲\n乙"}, {3, "长长长长长长长长长长", 100, ""}});
        g.resize(400, 200);
        g.setGridFontSize(l.points);
        g.setColWidthTwips(1, 500);
        g.setColWidthTwips(2, l.nameTwips);
        g.setColWidthTwips(3, 700);
        g.setColWidthTwips(4, 1200);
        g.setColAlignmentCode(1, l.numberCode);
        g.setCellPicture(2, 1, ui::YesNoMark(true));
        g.show();
        return g.viewport()->grab().toImage();
    };
    const Look looks[] = {
        {"菜一", 12.5, 1500, 9, 9},
        {"菜二号", 12345.75, 1500, 9, 9},  // texts
        {"菜二号", 12345.75, 700, 9, 9},   // a narrower column: its long text cut shorter
        {"菜二号", 12345.75, 700, 6, 9},   // numbers at the top
        {"菜二号", 12345.75, 700, 6, 11},  // a larger font
    };
    FlexGrid painted("painted");
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name.toStdString() + " " + std::to_string(l.nameTwips) + " " + std::to_string(l.numberCode) +
                     " " + std::to_string(l.points));
        FlexGrid fresh("fresh");
        EXPECT_TRUE(show(painted, l) == show(fresh, l));
    }
    EXPECT_TRUE(painted.shownText(3, 2).endsWith(QChar(0x2026)));
}
