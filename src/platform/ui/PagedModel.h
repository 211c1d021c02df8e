#pragma once
// The cells of a paged grid: texts only for the pages read and for the rows
// outside the records (the headings and the window's own rows after them), so
// a list of millions of records costs what its loaded pages hold.
#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ui {

class PagedModel : public QAbstractTableModel {
public:
    using FixedCell = std::function<bool(int r, int c)>;
    PagedModel(FixedCell fixed, QObject* parent) : QAbstractTableModel(parent), fixed_(std::move(fixed)) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Empties every cell: rows, of which `count` records from grid row `first` on, read by pages of pageSize.
    void reset(int rows, int cols, int first, int count, int pageSize);
    void setRows(int n);  // rows added or cut at the end
    void setCols(int n);  // columns added or cut at the end

    bool isRecordRow(int r) const { return r >= first_ && r < first_ + count_; }
    int pageOf(int r) const { return (r - first_) / pageSize_; }
    bool pageHeld(int page) const { return pages_.count(page) != 0; }
    // A page's texts, row by row, cols() to a row; the page's rows outside texts stay empty.
    void setPage(int page, std::vector<QString> texts);
    void dropPage(int page);

    QString text(int r, int c) const;
    void setText(int r, int c, const QString& text);  // a record row's page must be held
    QVariant look(int r, int c, int role) const;
    void setLook(int r, int c, int role, const QVariant& value);  // an invalid value clears it

    // Cells with storage: the pages held, each to its full size, and the texts and looks set outside them.
    std::size_t heldCells() const;

private:
    static std::int64_t key(int r, int c) { return (std::int64_t(r) << 20) | std::int64_t(c); }
    int pageRows(int page) const;
    void changed(int r, int c);

    FixedCell fixed_;
    int rows_ = 0, cols_ = 0, first_ = 0, count_ = 0, pageSize_ = 1;
    std::unordered_map<int, std::vector<QString>> pages_;
    std::unordered_map<std::int64_t, QString> others_;  // cells outside the records
    std::map<std::tuple<int, int, int>, QVariant> looks_;  // (row, col, role)
};

}  // namespace ui
