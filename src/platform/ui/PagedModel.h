#pragma once
// The cells of a paged grid: texts only for the pages read and for the rows
// outside the records (the headings and the window's own rows after them), so
// a list of millions of records costs what its loaded pages hold. A page keeps
// the values it was read with and makes a cell's text when the cell is first
// shown or read.
#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ui {

class PagedModel : public QAbstractTableModel {
public:
    using FixedCell = std::function<bool(int r, int c)>;
    using Values = std::vector<std::vector<QVariant>>;
    // The text of a value read for column c.
    using ValueText = std::function<QString(int c, const QVariant& value)>;
    // Whether a changed cell is to be told to the view now: a view hidden or not updating
    // paints every cell once it shows or updates again.
    using Live = std::function<bool()>;
    PagedModel(FixedCell fixed, ValueText valueText, Live live, QObject* parent)
        : QAbstractTableModel(parent), fixed_(std::move(fixed)), valueText_(std::move(valueText)), live_(std::move(live)) {}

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
    // A page's rows as read: row i's value k shows in column firstCol + k, for the columns the
    // grid has now; the page's rows beyond the values, and other cells, stay empty.
    void setPage(int page, std::shared_ptr<const Values> values, int firstCol);
    void dropPage(int page);

    QString text(int r, int c) const;
    void setText(int r, int c, const QString& text);  // a record row's page must be held
    QVariant value(int r, int c) const;  // a record cell's value as read, while its text was not set
    QVariant look(int r, int c, int role) const;
    void setLook(int r, int c, int role, const QVariant& value);  // an invalid value clears it

    // Cells with storage: the pages held, each to its full size, and the texts and looks set outside them.
    std::size_t heldCells() const;

private:
    static std::int64_t key(int r, int c) { return (std::int64_t(r) << 20) | std::int64_t(c); }
    int pageRows(int page) const;
    void changed(int r, int c);

    struct Page {
        std::shared_ptr<const Values> values;
        int firstCol = 0, valueCols = 0;  // values fill columns firstCol to valueCols - 1
        mutable std::vector<QString> texts;  // rows x cols
        mutable std::vector<bool> made;      // per cell: texts holds its text, made or set
        std::vector<bool> set;               // per cell: its text was set, its value shows no more
    };
    QString& cellText(const Page& p, int row, int c) const;  // row within the page; made when first needed

    FixedCell fixed_;
    ValueText valueText_;
    Live live_;
    int rows_ = 0, cols_ = 0, first_ = 0, count_ = 0, pageSize_ = 1;
    std::unordered_map<int, Page> pages_;
    std::unordered_map<std::int64_t, QString> others_;  // cells outside the records
    std::map<std::tuple<int, int, int>, QVariant> looks_;  // (row, col, role)
};

}  // namespace ui
