#pragma once
// A record set in the DAO manner: the rows of a table (in stored order, so row
// n is the n-th row stored) or of a query, read at once into memory, with a
// current row, BOF/EOF, find, and add/edit/update/delete of the current row.
// Changes go to the file at Update/Delete. Update writes only the fields that
// changed, by row id, in one immediate transaction (a savepoint inside an open
// one), and refuses, writing nothing, when another workstation changed one of
// those fields since it was read; a field changed by a delta (addToField) is
// changed in the statement, so no workstation's change is lost.
#include "platform/db/Database.h"

#include <functional>

namespace db {

class Recordset {
public:
    using Row = std::vector<QVariant>;
    using Predicate = std::function<bool(const Recordset&)>;

    // The whole table in stored order, updatable.
    static Recordset table(std::shared_ptr<Connection> c, const QString& table);
    static Recordset table(const QString& path, const QString& table);
    // A query; updatable when baseTable is given and the query selects its rowid as "rowid" first.
    static Recordset query(std::shared_ptr<Connection> c, const QString& sql, const Params& params = {},
                           const QString& baseTable = {});

    // Navigation. Position is 0-based; -1 is BOF, recordCount() is EOF.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int position);  // absolute position, clamped to BOF/EOF
    bool bof() const { return pos_ < 0 || rows_.empty(); }
    bool eof() const { return pos_ >= int(rows_.size()) || rows_.empty(); }
    int recordCount() const { return int(rows_.size()); }
    int absolutePosition() const { return pos_; }
    bool hasCurrent() const { return pos_ >= 0 && pos_ < int(rows_.size()); }

    // Finding: from the first row, or from the row after the current one.
    bool findFirst(const Predicate& p);
    bool findNext(const Predicate& p);
    bool findPrevious(const Predicate& p);
    // Convenience: column equals value (texts compare ignoring letter case).
    bool findFirst(const QString& column, const QVariant& value);
    bool findNext(const QString& column, const QVariant& value);
    bool noMatch() const { return noMatch_; }

    // Fields of the current row (or of the edit buffer while editing).
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    QString text(const QString& name) const;  // Null reads as ""
    bool isNull(const QString& name) const { return field(name).isNull(); }
    void setField(const QString& name, const QVariant& value);
    void setField(int index, const QVariant& value);
    // Counts and amounts: adds delta to the stored value at Update (col=col+?, Null
    // counting as 0), whatever others added meanwhile; the field then shows the stored sum.
    void addToField(const QString& name, double delta);
    int fieldIndex(const QString& name) const;  // -1 when absent
    const QStringList& fields() const { return columns_; }
    const std::vector<Row>& rows() const { return rows_; }  // every row, in the record set's order
    // The row at position as read again by a query of the same columns (a row of its rows()): the
    // record set shows that row as stored now, under its row id, its position kept.
    void replaceRow(int position, Row row);

    // Editing.
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    bool editing() const { return mode_ != Mode::None; }
    void requery();

    // Row id of the current row (the automatic number of AUTOINCREMENT keys).
    qint64 rowId() const;
    // Position of the row with that row id, -1 when the record set has none.
    int positionOf(qint64 rowId) const;
    // Automatic number of the last row added through this record set.
    qint64 lastAddedId() const { return lastAdded_; }

    Connection& connection() { return *c_; }

private:
    enum class Mode { None, Add, Edit };
    Recordset() = default;
    void load();
    void requireCurrent(const char* what) const;
    static bool equalValues(const QVariant& a, const QVariant& b);
    void writeCurrent(qint64& id);
    Row readBack(qint64 id);

    std::shared_ptr<Connection> c_;
    QString table_;       // updatable base table, empty for read-only
    QString sql_;
    Params params_;
    bool hasRowId_ = false;  // column 0 of every row is the rowid (hidden)
    QStringList columns_;    // visible columns
    std::vector<Row> rows_;  // with the rowid first when hasRowId_
    std::vector<qint64> rowIds_;
    int pos_ = -1;
    bool noMatch_ = true;
    Mode mode_ = Mode::None;
    Row buffer_;
    std::vector<bool> dirty_;
    std::vector<double> delta_;   // per field while editing; used where isDelta_
    std::vector<bool> isDelta_;
    QStringList baseColumns_;     // the base table's columns, read at the first update
    qint64 lastAdded_ = 0;
};

}  // namespace db
