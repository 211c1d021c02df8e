/*
 * Serves a grid's cells to Qt views from three stores: pages of records, texts of cells outside
 * the records, and looks kept by row, column and role. A view's request enters at data() and goes
 * on to text() or look(); for a record row text() finds the held page and cellText() makes the
 * string on first need. reset() fixes the layout and empties the stores, then setPage() and
 * dropPage() bring pages in and out without telling the view. setText() and setLook() report their
 * one cell through changed().
 */
#include "platform/ui/PagedModel.h"

#include <algorithm>
#include <climits>

namespace ui {

QVariant PagedModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QString t = text(index.row(), index.column());
        // An empty cell answers with an invalid QVariant, the same as a cell whose page is not
        // held.
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    return look(index.row(), index.column(), role);
}

Qt::ItemFlags PagedModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Fixed cells are neither selectable nor enabled, so the cursor keys skip them too.
    return fixed_(index.row(), index.column()) ? Qt::NoItemFlags : (Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void PagedModel::reset(int rows, int cols, int first, int count, int pageSize) {
    beginResetModel();
    rows_ = std::max(0, rows);
    cols_ = std::max(0, cols);
    first_ = first;
    count_ = std::max(0, count);
    // At least 1, because pageOf() divides by it.
    pageSize_ = std::max(1, pageSize);
    pages_.clear();
    others_.clear();
    looks_.clear();
    endResetModel();
}

void PagedModel::setRows(int n) {
    n = std::max(0, n);
    if (n == rows_) return;
    if (n > rows_) {
        beginInsertRows({}, rows_, n - 1);
        rows_ = n;
        endInsertRows();
        return;
    }
    // Qt takes the first and last row inclusive: cutting 10 rows to 7 removes rows 7 to 9.
    beginRemoveRows({}, n, rows_ - 1);
    rows_ = n;
    // The key holds the row above its low 20 bits, so the shift gives the row back.
    for (auto it = others_.begin(); it != others_.end();)
        it = (it->first >> 20) >= n ? others_.erase(it) : std::next(it);
    // looks_ is ordered by row first, so the looks of the cut rows form one stretch at the end of
    // the map.
    looks_.erase(looks_.lower_bound({n, INT_MIN, INT_MIN}), looks_.end());
    endRemoveRows();
}

void PagedModel::setCols(int n) {
    n = std::max(0, n);
    if (n == cols_) return;
    if (n > cols_)
        beginInsertColumns({}, cols_, n - 1);
    else
        beginRemoveColumns({}, n, cols_ - 1);
    const int old = cols_;
    cols_ = n;
    for (auto& [page, p] : pages_) {
        const std::size_t cells = std::size_t(pageRows(page)) * std::size_t(n);
        std::vector<QString> texts(cells);
        std::vector<bool> made(cells, false);
        for (int i = 0; i < pageRows(page); ++i)
            for (int c = 0; c < std::min(old, n); ++c) {
                // Texts lie row after row, so a new column count moves them: going from 3 to 5
                // columns, row 2, column 1 moves from index 7 to 11. Its made flag goes along, so
                // a text already made is not made again.
                const std::size_t from = std::size_t(i) * std::size_t(old) + std::size_t(c),
                                  to = std::size_t(i) * std::size_t(n) + std::size_t(c);
                texts[to] = std::move(p.texts[from]);
                made[to] = p.made[from];
            }
        p.texts = std::move(texts);
        p.made = std::move(made);
        // Columns added show no values: a page is read for the columns the grid had.
        p.valueCols = std::min(p.valueCols, n);
    }
    for (auto it = others_.begin(); it != others_.end();)
        it = (it->first & 0xFFFFF) >= n ? others_.erase(it) : std::next(it);
    // The column is only the second part of the key, so the cut columns are scattered through the
    // map and it is walked from end to end.
    for (auto it = looks_.begin(); it != looks_.end();)
        it = std::get<1>(it->first) >= n ? looks_.erase(it) : std::next(it);
    if (n > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

// The last page may be short and a page past the records has no rows: 250 records by 100 give 100,
// 100, 50 and then 0.
int PagedModel::pageRows(int page) const { return std::clamp(count_ - page * pageSize_, 0, pageSize_); }

void PagedModel::setPage(int page, std::shared_ptr<const Values> values, int firstCol) {
    const std::size_t cells = std::size_t(pageRows(page)) * std::size_t(cols_);
    Page& p = pages_[page];
    p.values = std::move(values);
    p.firstCol = firstCol;
    p.valueCols = cols_;
    // Setting a page again discards the texts made or set in it; the looks of its rows stay.
    p.texts.assign(cells, QString());
    p.made.assign(cells, false);
    p.set.assign(cells, false);
}

QString& PagedModel::cellText(const Page& p, int row, int c) const {
    const std::size_t i = std::size_t(row) * std::size_t(cols_) + std::size_t(c);
    if (!p.made[i]) {
        // Marked before the value is looked for, so a cell without one stays empty and is not
        // tried again.
        p.made[i] = true;
        // Values count from firstCol: with firstCol 1, column 3 shows value 2, and column 0 gives
        // -1, which has no value.
        const int k = c - p.firstCol;
        if (p.values && k >= 0 && c < p.valueCols && std::size_t(row) < p.values->size()) {
            const std::vector<QVariant>& values = (*p.values)[std::size_t(row)];
            if (std::size_t(k) < values.size()) p.texts[i] = valueText_(c, values[std::size_t(k)]);
        }
    }
    return p.texts[i];
}

void PagedModel::dropPage(int page) {
    pages_.erase(page);
    const int r0 = first_ + page * pageSize_;
    // Takes the looks of the page's rows with it. With first_ 1, pages of 100 and 250 records,
    // page 2 starts at row 201 and clears rows 201 to 250.
    looks_.erase(looks_.lower_bound({r0, INT_MIN, INT_MIN}), looks_.lower_bound({r0 + pageRows(page), INT_MIN, INT_MIN}));
}

QString PagedModel::text(int r, int c) const {
    if (r < 0 || c < 0 || r >= rows_ || c >= cols_) return {};
    if (isRecordRow(r)) {
        const auto it = pages_.find(pageOf(r));
        if (it == pages_.end()) return {};
        return cellText(it->second, r - first_ - it->first * pageSize_, c);
    }
    const auto it = others_.find(key(r, c));
    return it == others_.end() ? QString() : it->second;
}

QVariant PagedModel::value(int r, int c) const {
    if (r < 0 || c < 0 || r >= rows_ || c >= cols_ || !isRecordRow(r)) return {};
    const auto it = pages_.find(pageOf(r));
    if (it == pages_.end()) return {};
    const Page& p = it->second;
    const int row = r - first_ - it->first * pageSize_, k = c - p.firstCol;
    if (p.set[std::size_t(row) * std::size_t(cols_) + std::size_t(c)]) return {};
    if (!p.values || k < 0 || c >= p.valueCols || std::size_t(row) >= p.values->size()) return {};
    const std::vector<QVariant>& values = (*p.values)[std::size_t(row)];
    return std::size_t(k) < values.size() ? values[std::size_t(k)] : QVariant();
}

void PagedModel::setText(int r, int c, const QString& text) {
    if (r < 0 || c < 0 || r >= rows_ || c >= cols_) return;
    if (isRecordRow(r)) {
        const auto it = pages_.find(pageOf(r));
        if (it == pages_.end()) return;
        Page& p = it->second;
        const std::size_t i = std::size_t(r - first_ - it->first * pageSize_) * std::size_t(cols_) + std::size_t(c);
        p.texts[i] = text;
        // Keeps cellText() from replacing the set text with the one made from the value.
        p.made[i] = true;
        p.set[i] = true;
    } else if (text.isEmpty()) {
        // An empty text is stored as no entry, so others_ grows only by cells that show something.
        others_.erase(key(r, c));
    } else {
        others_[key(r, c)] = text;
    }
    changed(r, c);
}

QVariant PagedModel::look(int r, int c, int role) const {
    const auto it = looks_.find({r, c, role});
    return it == looks_.end() ? QVariant() : it->second;
}

void PagedModel::setLook(int r, int c, int role, const QVariant& value) {
    if (r < 0 || c < 0 || r >= rows_ || c >= cols_) return;
    if (value.isValid())
        looks_[{r, c, role}] = value;
    else
        looks_.erase({r, c, role});
    changed(r, c);
}

void PagedModel::changed(int r, int c) {
    // Without a live_ function each change is reported.
    if (live_ && !live_()) return;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i);
}

std::size_t PagedModel::heldCells() const {
    std::size_t n = others_.size() + looks_.size();
    // Counts a page's cells whether or not their texts were made yet.
    for (const auto& [page, p] : pages_) n += p.texts.size();
    return n;
}

}  // namespace ui
