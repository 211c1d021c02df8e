/*
 * Holds a query's whole result in memory behind a movable cursor and writes changes back one row
 * at a time by rowid. load() fills rows_ and, for an updatable set, rowIds_ in the same order, so
 * both must grow and shrink together. A change starts with addNew() or edit(), collects in buffer_
 * through setField() and addToField(), and ends with update() or cancelUpdate(). update() writes
 * and reads the row back in one transaction, and touches the rows in memory only after that has
 * succeeded. The edited row is found through pos_, so the cursor has to stay where it is between
 * edit() and update().
 */
#include "platform/db/Recordset.h"

#include "platform/Log.h"
#include "platform/db/RecordSave.h"

#include "platform/db/JetText.h"
#include "platform/db/Turns.h"

namespace db {

Recordset Recordset::table(std::shared_ptr<Connection> c, const QString& table) {
    Recordset r;
    r.c_ = std::move(c);
    r.table_ = table;
    // The alias fixes the first column's name, which load() checks; SQLite may otherwise report an
    // INTEGER PRIMARY KEY column's own name for rowid.
    r.sql_ = QStringLiteral("SELECT rowid AS rowid, * FROM %1 ORDER BY rowid").arg(QuotedName(table));
    r.hasRowId_ = true;
    r.load();
    return r;
}

Recordset Recordset::table(const QString& path, const QString& table) {
    return Recordset::table(Connection::open(path), table);
}

// A base table makes the set updatable and obliges the SQL to select rowid first; without one the
// set can only be read.
Recordset Recordset::query(std::shared_ptr<Connection> c, const QString& sql, const Params& params,
                           const QString& baseTable) {
    Recordset r;
    r.c_ = std::move(c);
    r.table_ = baseTable;
    r.sql_ = sql;
    r.params_ = params;
    r.hasRowId_ = !baseTable.isEmpty();
    r.load();
    return r;
}

void Recordset::load() {
    Rows res = c_->query(sql_, params_);
    columns_ = res.columns;
    rows_.clear();
    rowIds_.clear();
    if (hasRowId_) {
        if (columns_.isEmpty() || columns_.first().compare("rowid", Qt::CaseInsensitive) != 0) {
            qCWarning(lcDb, "an updatable query must read rowid first: %s", qUtf8Printable(sql_));
            throw Error(Fault::Other, c_->path(), 0, false);
        }
        // The rowid is taken out of the visible columns: a result row (7, "A", 3) becomes 7 in
        // rowIds_ and ("A", 3) in rows_, so field 0 is "A".
        columns_.removeFirst();
        rows_.reserve(res.rows.size());
        rowIds_.reserve(res.rows.size());
        for (auto& row : res.rows) {
            rowIds_.push_back(row[0].toLongLong());
            rows_.emplace_back(std::make_move_iterator(row.begin() + 1), std::make_move_iterator(row.end()));
        }
    } else {
        rows_ = std::move(res.rows);
    }
    pos_ = rows_.empty() ? -1 : 0;
    mode_ = Mode::None;
}

// Runs the same SQL with the same parameters again; the cursor goes back to the first row and a
// pending add or edit is dropped.
void Recordset::requery() { load(); }

// Changes memory only, not the database. The row must have one value for each visible column,
// without the rowid, and no edit may be pending, because update() takes the row in rows_ as the
// values read.
void Recordset::replaceRow(int position, Row row) {
    if (position < 0 || position >= int(rows_.size()) || row.size() != std::size_t(columns_.size()) || mode_ != Mode::None)
        throw Error(QStringLiteral("无法替换记录: %1").arg(position), c_->path());
    rows_[std::size_t(position)] = std::move(row);
}

// pos_ runs from -1 (before the first row) to rows_.size() (after the last); only the positions
// between them are rows.
void Recordset::moveFirst() { pos_ = rows_.empty() ? -1 : 0; }
void Recordset::moveLast() { pos_ = rows_.empty() ? -1 : int(rows_.size()) - 1; }
void Recordset::moveNext() {
    if (pos_ < int(rows_.size())) ++pos_;
}
void Recordset::movePrevious() {
    if (pos_ >= 0) --pos_;
}
// Out-of-range positions are clamped to the two ends: with 3 rows, move(10) gives 3 and move(-5)
// gives -1.
void Recordset::move(int position) {
    if (position < 0) pos_ = -1;
    else if (position >= int(rows_.size())) pos_ = int(rows_.size());
    else pos_ = position;
}

// The cursor itself walks the rows, because the predicate looks at the record set's current row.
// On a match it stays there; otherwise it returns to where it was and noMatch_ is set. The return
// expression clears noMatch_ and yields true in one go.
bool Recordset::findFirst(const Predicate& p) {
    int keep = pos_;
    for (pos_ = 0; pos_ < int(rows_.size()); ++pos_)
        if (p(*this)) return !(noMatch_ = false);
    pos_ = keep;
    noMatch_ = true;
    return false;
}

bool Recordset::findNext(const Predicate& p) {
    int keep = pos_;
    // The search starts behind the current row, so repeated calls go from match to match; from
    // before the first row (-1) it starts at 0.
    for (pos_ = std::max(pos_ + 1, 0); pos_ < int(rows_.size()); ++pos_)
        if (p(*this)) return !(noMatch_ = false);
    pos_ = keep;
    noMatch_ = true;
    return false;
}

bool Recordset::findPrevious(const Predicate& p) {
    int keep = pos_;
    // From after the last row the search starts at the last one: with 3 rows, pos_ 3 gives 2.
    for (pos_ = std::min(pos_ - 1, int(rows_.size()) - 1); pos_ >= 0; --pos_)
        if (p(*this)) return !(noMatch_ = false);
    pos_ = keep;
    noMatch_ = true;
    return false;
}

// Looser than SameStoredValue: letter case is ignored, and a search for Null finds nothing. A text
// and a number are compared as numbers when both convert, so "012" matches 12; otherwise as text,
// so "A12" does not.
bool Recordset::equalValues(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return false;  // Null equals nothing, as in queries
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText && bText) return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    if (!aText && !bText) return a.toDouble() == b.toDouble();
    bool ok1 = false, ok2 = false;
    double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
    if (ok1 && ok2) return x == y;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

// The column is looked up once, before the scan, so an unknown name throws even on an empty set.
// The rows are read directly rather than through field(), which would return the buffer during an
// edit.
bool Recordset::findFirst(const QString& column, const QVariant& value) {
    int i = fieldIndex(column);
    if (i < 0) throw Error(QStringLiteral("找不到字段: %1").arg(column), c_->path());
    return findFirst([&](const Recordset& r) { return equalValues(r.rows_[std::size_t(r.pos_)][std::size_t(i)], value); });
}

bool Recordset::findNext(const QString& column, const QVariant& value) {
    int i = fieldIndex(column);
    if (i < 0) throw Error(QStringLiteral("找不到字段: %1").arg(column), c_->path());
    return findNext([&](const Recordset& r) { return equalValues(r.rows_[std::size_t(r.pos_)][std::size_t(i)], value); });
}

// When a query returns the same name twice, the first column wins.
int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void Recordset::requireCurrent(const char* what) const {
    if (!hasCurrent())
        throw Error(QStringLiteral("没有当前记录 (%1)").arg(QString::fromUtf8(what)), c_ ? c_->path() : QString());
}

QVariant Recordset::field(int index) const {
    if (index < 0 || index >= columns_.size())
        throw Error(QStringLiteral("字段序号超出范围: %1").arg(index), c_->path());
    // During an add or edit the pending values are returned, which also makes a new row readable
    // while there is no current one.
    if (mode_ != Mode::None) return buffer_[std::size_t(index)];
    requireCurrent("读字段");
    return rows_[std::size_t(pos_)][std::size_t(index)];
}

QVariant Recordset::field(const QString& name) const {
    int i = fieldIndex(name);
    if (i < 0) throw Error(QStringLiteral("找不到字段: %1").arg(name), c_->path());
    return field(i);
}

QString Recordset::text(const QString& name) const {
    return ValueText(field(name));
}

void Recordset::setField(int index, const QVariant& value) {
    if (mode_ == Mode::None) throw Error(QStringLiteral("写字段前须先添加或编辑记录"), c_->path());
    if (index < 0 || index >= columns_.size())
        throw Error(QStringLiteral("字段序号超出范围: %1").arg(index), c_->path());
    buffer_[std::size_t(index)] = value;
    // Marked even when the value equals the old one; whether it is a real change is decided in
    // writeCurrent().
    dirty_[std::size_t(index)] = true;
    isDelta_[std::size_t(index)] = false;  // a value set outright replaces any delta
}

// Keeps the amount to add apart from the result. With 10 read, adding 3 and then 2 makes delta_ 5
// and shows 15; if another workstation has stored 20 meanwhile, update() makes it 25.
void Recordset::addToField(const QString& name, double delta) {
    const int i = fieldIndex(name);
    if (i < 0) throw Error(QStringLiteral("找不到字段: %1").arg(name), c_->path());
    if (mode_ == Mode::None) throw Error(QStringLiteral("写字段前须先添加或编辑记录"), c_->path());
    const auto k = std::size_t(i);
    // From here on the field is saved as a plain value: 10 set and 2 added is written as 12, and
    // in an edit it is checked for a conflict like any other value.
    if (mode_ == Mode::Add || (dirty_[k] && !isDelta_[k])) {
        // A new row, or a value already set outright: the delta goes onto that value.
        buffer_[k] = buffer_[k].toDouble() + delta;
        dirty_[k] = true;
        return;
    }
    isDelta_[k] = true;
    dirty_[k] = true;
    delta_[k] += delta;
    // Only for display until update(); a Null read counts as 0, as it does in the UPDATE.
    buffer_[k] = rows_[std::size_t(pos_)][k].toDouble() + delta_[k];
}

void Recordset::setField(const QString& name, const QVariant& value) {
    int i = fieldIndex(name);
    if (i < 0) throw Error(QStringLiteral("找不到字段: %1").arg(name), c_->path());
    setField(i, value);
}

// Fields not set stay unmarked and are left out of the INSERT, so the table's own defaults apply.
// The cursor does not move, so after cancelUpdate() the former row is still current.
void Recordset::addNew() {
    if (table_.isEmpty()) throw Error(QStringLiteral("此记录集不能更新"), c_->path());
    mode_ = Mode::Add;
    buffer_.assign(std::size_t(columns_.size()), QVariant());
    dirty_.assign(std::size_t(columns_.size()), false);
    isDelta_.assign(std::size_t(columns_.size()), false);
    delta_.assign(std::size_t(columns_.size()), 0.0);
}

void Recordset::edit() {
    if (table_.isEmpty()) throw Error(QStringLiteral("此记录集不能更新"), c_->path());
    requireCurrent("编辑");
    mode_ = Mode::Edit;
    // Works on a copy: rows_ keeps the values as read, which the conflict check needs. A second
    // edit() starts over and loses what was set.
    buffer_ = rows_[std::size_t(pos_)];
    dirty_.assign(std::size_t(columns_.size()), false);
    isDelta_.assign(std::size_t(columns_.size()), false);
    delta_.assign(std::size_t(columns_.size()), 0.0);
}

void Recordset::cancelUpdate() {
    mode_ = Mode::None;
    buffer_.clear();
    dirty_.clear();
    isDelta_.clear();
    delta_.clear();
}


// The changed fields as one statement by row id. A field set outright is written only
// where it still holds the value read; a delta is applied to whatever is stored.
void Recordset::writeCurrent(qint64& id) {
    if (mode_ == Mode::Add) {
        QStringList cols;
        Params vals;
        for (int i = 0; i < columns_.size(); ++i)
            if (dirty_[std::size_t(i)]) {
                cols << QuotedName(columns_[i]);
                vals.push_back(buffer_[std::size_t(i)]);
            }
        // SQLite accepts no empty column list, so a row with nothing set needs its own form of
        // INSERT.
        if (cols.isEmpty())
            c_->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuotedName(table_)));
        else
            c_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(QuotedName(table_), cols.join(','), QStringList(cols.size(), "?").join(',')),
                     vals);
        // Has to follow the INSERT directly, since another insert on this connection would replace
        // the id.
        id = c_->lastInsertId();
        lastAdded_ = id;
        return;
    }
    id = rowIds_[std::size_t(pos_)];
    const Row& read = rows_[std::size_t(pos_)];
    std::vector<FieldEdit> edits;
    std::vector<FieldDelta> deltas;
    bool any = false;
    for (int i = 0; i < columns_.size(); ++i) {
        const auto k = std::size_t(i);
        if (!dirty_[k]) continue;
        if (isDelta_[k]) {
            deltas.push_back({columns_[i], delta_[k]});
            any = any || delta_[k] != 0;
        } else {
            edits.push_back({columns_[i], read[k], buffer_[k]});
            any = any || !SameStoredValue(buffer_[k], read[k]);
        }
    }
    // Nothing to save, for example after +3 and -3 on one field: no UPDATE runs and no conflict is
    // raised.
    if (!any) return;
    // update() has already opened a transaction or savepoint, so SaveRecord nests a savepoint of
    // its own in it. A conflict arrives as an exception, and update() rolls back.
    SaveRecordOrThrow(*c_, {table_, QStringLiteral("rowid"), id}, edits, deltas);
}

// The stored row in the record set's own columns; a column the base table lacks
// (an expression of the query) keeps the value shown.
Recordset::Row Recordset::readBack(qint64 id) {
    // Read from the database once and kept for later updates of this record set.
    if (baseColumns_.isEmpty())
        for (const ColumnInfo& col : c_->columns(table_)) baseColumns_ << col.name;
    // Maps the columns read back to their places in the row: with columns A, an expression and B,
    // at is {0, 2}, and the second value goes to place 2.
    std::vector<int> at;
    QStringList cols;
    for (int i = 0; i < columns_.size(); ++i)
        if (baseColumns_.contains(columns_[i], Qt::CaseInsensitive)) {
            at.push_back(i);
            cols << QuotedName(columns_[i]);
        }
    // Starting from the buffer gives the expression columns a value, and serves as the whole
    // answer when the row is not found.
    Row stored = buffer_;
    if (cols.isEmpty()) return stored;
    Rows back = c_->query(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(cols.join(','), QuotedName(table_)), {id});
    if (back.rows.empty()) return stored;
    for (std::size_t j = 0; j < at.size(); ++j) stored[std::size_t(at[j])] = back.rows[0][j];
    return stored;
}

void Recordset::update() {
    if (mode_ == Mode::None) throw Error(QStringLiteral("没有待保存的记录"), c_->path());
    // Inside a caller's transaction (a unit of work) a savepoint, never a second BEGIN.
    const bool nested = c_->inTransaction();
    WaitingToWrite waiting(nested ? nullptr : c_->handle());  // waiting for the file, it says so (Turns)
    // BEGIN IMMEDIATE takes the write lock at the start, so the comparison, the write and the
    // reading back all see the same row.
    c_->exec(nested ? "SAVEPOINT recordset_update" : "BEGIN IMMEDIATE");
    qint64 id = 0;
    Row stored;
    try {
        writeCurrent(id);
        // Read before the COMMIT, while no other workstation can change the row; it brings in
        // defaults, applied deltas and other fields changed elsewhere.
        stored = readBack(id);
        c_->exec(nested ? "RELEASE recordset_update" : "COMMIT");
    } catch (...) {
        qCDebug(lcDb, "record update of %s undone: %s", qUtf8Printable(c_->path()), qUtf8Printable(CurrentFailure()));
        try {
            if (nested) {
                c_->exec("ROLLBACK TO recordset_update");
                // ROLLBACK TO alone would leave the savepoint open inside the caller's
                // transaction.
                c_->exec("RELEASE recordset_update");
            } else if (c_->inTransaction()) {
                // Skipped when SQLite has already ended the transaction because of the error.
                c_->exec("ROLLBACK");
            }
        } catch (const Error& e) {
            // the failure that brought us here is the one to tell
            qCWarning(lcDb, "rolling back a record update of %s failed: %s", qUtf8Printable(c_->path()), e.what());
        }
        // Mode and buffer are still as they were, so the caller can call update() again or give up
        // with cancelUpdate().
        throw;
    }
    if (mode_ == Mode::Add) {
        // A new row goes to the end, whatever the query's order, and becomes the current one;
        // requery() puts it in its sorted place.
        rows_.push_back(std::move(stored));
        rowIds_.push_back(id);
        pos_ = int(rows_.size()) - 1;
    } else {
        rows_[std::size_t(pos_)] = std::move(stored);
    }
    cancelUpdate();
}

void Recordset::deleteCurrent() {
    if (table_.isEmpty()) throw Error(QStringLiteral("此记录集不能更新"), c_->path());
    requireCurrent("删除");
    // Deletes by rowid without comparing values, so changes made elsewhere do not stop it. If it
    // throws, the rows in memory stay untouched.
    c_->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(QuotedName(table_)), {rowIds_[std::size_t(pos_)]});
    rows_.erase(rows_.begin() + pos_);
    rowIds_.erase(rowIds_.begin() + pos_);
    // The current row is now the one that followed (EOF when the last was deleted).
}

// During addNew() this is still the row under the cursor; the new row's id can be read here after
// update().
qint64 Recordset::rowId() const {
    if (!hasRowId_) throw Error(QStringLiteral("此记录集没有行号"), c_->path());
    requireCurrent("行号");
    return rowIds_[std::size_t(pos_)];
}

// The result suits move(), but test for -1 first: move(-1) would go before the first row.
int Recordset::positionOf(qint64 rowId) const {
    if (!hasRowId_) throw Error(QStringLiteral("此记录集没有行号"), c_->path());
    // From the end: a row looked for is most often one just added.
    for (int i = int(rowIds_.size()) - 1; i >= 0; --i)
        if (rowIds_[std::size_t(i)] == rowId) return i;
    return -1;
}

}  // namespace db
