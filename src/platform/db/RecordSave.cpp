/*
 * Writes an edited row back only if the columns to be changed still hold what the editor saw, and
 * tells the caller how that went. An editor keeps what ReadRecord returned, EditsOf pairs it with
 * the new values, SaveRecord runs write() inside a transaction or savepoint, and StoredAfter gives
 * the values the next save is compared with. SameStoredValue decides what counts as a change, what
 * counts as a conflict and what the editor holds afterwards, so a change to it shifts all three
 * together.
 */
#include "platform/db/RecordSave.h"
#include "platform/Log.h"
#include "platform/db/Turns.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace db {

namespace {

// "car.库存表" as "car"."库存表".
QString tableIdent(const QString& table) {
    // Split at the first dot: the schema goes in as it stands and the rest is quoted as one name,
    // further dots included.
    const int dot = table.indexOf('.');
    return dot < 0 ? QuotedName(table) : table.left(dot) + '.' + QuotedName(table.mid(dot + 1));
}

QString keyIdent(const QString& key) { return key.compare("rowid", Qt::CaseInsensitive) == 0 ? key : QuotedName(key); }

bool isNumber(const QVariant& v) {
    const StoredAs kind = StorageOf(v);
    return kind == StoredAs::Integer || kind == StoredAs::Real;
}

}  // namespace

QString ChangedMeanwhileMessage() { return QStringLiteral("数据已被其他工作站修改,请重新读取后再试!"); }

// The checks run from strict to loose: Null first, then numbers, then bytes, then number against
// text, and plain text last. Two texts are compared letter by letter, so "1.0" and "1" differ
// although the numbers 1.0 and 1 are the same.
bool SameStoredValue(const QVariant& value, const QVariant& read) {
    if (value.isNull() || read.isNull()) return value.isNull() && read.isNull();
    const QVariant a = BoundValue(value), b = BoundValue(read);
    if (isNumber(a) && isNumber(b)) return a.toDouble() == b.toDouble();
    // Bytes match only bytes; without this they would fall through to the text comparison below.
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.typeId() == b.typeId() && a == b;
    // A number column may hold what a text box gave as text, and the other way round.
    if (isNumber(a) != isNumber(b)) {
        // The text side must parse as a number: "12.50" against 12.5 is the same, while "abc"
        // against 0 differs because ok stays false.
        bool ok = false;
        const double n = (isNumber(a) ? b : a).toString().toDouble(&ok);
        return ok && n == (isNumber(a) ? a : b).toDouble();
    }
    return a.toString() == b.toString();
}

// With no columns asked for, the constant 1 is selected, so the result still tells a row that is
// there (an empty list) from one that is gone (nullopt).
std::optional<FieldValues> ReadRecord(Connection& c, const RecordRef& row, const QStringList& columns) {
    QStringList cols;
    for (const QString& col : columns) cols << QuotedName(col);
    const Rows r = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                               .arg(cols.isEmpty() ? QStringLiteral("1") : cols.join(','), tableIdent(row.table),
                                    keyIdent(row.key)),
                           {row.id});
    if (r.empty()) return std::nullopt;
    FieldValues out;
    for (int i = 0; i < columns.size(); ++i) out.emplace_back(columns[i], r.rows[0][std::size_t(i)]);
    return out;
}

std::vector<FieldEdit> EditsOf(const FieldValues& read, const FieldValues& values) {
    std::vector<FieldEdit> edits;
    for (const auto& [column, value] : values) {
        QVariant was;
        for (const auto& [c, v] : read)
            if (c.compare(column, Qt::CaseInsensitive) == 0) {
                was = v;
                break;
            }
        // An empty box saving the empty text over the Null it showed as empty changes nothing.
        const bool emptyOverNull = was.isNull() && value.typeId() == QMetaType::QString && value.toString().isEmpty();
        // Putting the read Null on both sides makes SameStoredValue true, so write() leaves the
        // column out.
        edits.push_back({column, was, emptyOverNull ? was : value});
    }
    return edits;
}

// Keeping the read value where nothing changed also keeps its type: 5 read and "5" saved leaves
// the number 5. Deltas are not covered here; their result is known only by reading the row again.
FieldValues StoredAfter(const std::vector<FieldEdit>& edits) {
    FieldValues out;
    for (const FieldEdit& e : edits) out.emplace_back(e.column, SameStoredValue(e.value, e.read) ? e.read : e.value);
    return out;
}

namespace {

// Needs the caller's open transaction: the check and the UPDATE are two statements, and another
// writer between them would make the check worthless.
SaveOutcome write(Connection& c, const RecordRef& row, const std::vector<FieldEdit>& edits,
                  const std::vector<FieldDelta>& deltas) {
    std::vector<const FieldEdit*> changed;
    for (const FieldEdit& e : edits)
        if (!SameStoredValue(e.value, e.read)) changed.push_back(&e);
    // The changed fields as stored now, read under the write lock: each must still hold what was read.
    QStringList now{QStringLiteral("1")};
    // The leading 1 keeps the SELECT valid when no field changed, and shifts the fields by one:
    // changed[0] is found in column 1 of the result.
    for (const FieldEdit* e : changed) now << QuotedName(e->column);
    const QString table = tableIdent(row.table), where = keyIdent(row.key) + QStringLiteral("=?");
    const Rows stored = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(now.join(','), table, where), {row.id});
    if (stored.empty()) return SaveOutcome::Gone;
    for (std::size_t i = 0; i < changed.size(); ++i)
        if (!SameStoredValue(stored.rows[0][i + 1], changed[i]->read)) return SaveOutcome::ChangedMeanwhile;
    QStringList sets;
    Params values;
    for (const FieldEdit* e : changed) {
        sets << QuotedName(e->column) + QStringLiteral("=?");
        values.push_back(e->value);
    }
    for (const FieldDelta& d : deltas) {
        if (d.by == 0) continue;
        // A Null counts as 0, so adding 3 to it stores 3. Stored amounts are not compared with
        // anything read, so a delta cannot cause ChangedMeanwhile.
        sets << QStringLiteral("%1=IFNULL(%1,0)+?").arg(QuotedName(d.column));
        values.push_back(d.by);
    }
    if (sets.isEmpty()) return SaveOutcome::Saved;
    // Parameters are bound by position, so the row's key has to come last, after the SET values.
    values.push_back(row.id);
    c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(','), where), values);
    return SaveOutcome::Saved;
}

}  // namespace

SaveOutcome SaveRecord(Connection& c, const RecordRef& row, const std::vector<FieldEdit>& edits,
                       const std::vector<FieldDelta>& deltas) {
    // Inside a caller's transaction (a unit of work) a savepoint, never a second BEGIN.
    const bool nested = c.inTransaction();
    WaitingToWrite waiting(nested ? nullptr : c.handle());  // waiting for the file, it says so (Turns)
    // IMMEDIATE takes the write lock before the first read, so no other workstation can write
    // between the check and the UPDATE.
    c.exec(nested ? QStringLiteral("SAVEPOINT record_save") : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const SaveOutcome out = write(c, row, edits, deltas);
        // Gone and ChangedMeanwhile also end here: they are results, not failures, and nothing was
        // written.
        c.exec(nested ? QStringLiteral("RELEASE record_save") : QStringLiteral("COMMIT"));
        return out;
    } catch (...) {
        qCDebug(lcDb, "record save of %s undone: %s", qUtf8Printable(c.path()), qUtf8Printable(CurrentFailure()));
        try {
            if (nested) {
                c.exec(QStringLiteral("ROLLBACK TO record_save"));
                // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE removes it,
                // and the caller's transaction goes on.
                c.exec(QStringLiteral("RELEASE record_save"));
            } else if (c.inTransaction()) {
                // SQLite ends a transaction by itself on some errors, and a ROLLBACK after that
                // would only fail in turn.
                c.exec(QStringLiteral("ROLLBACK"));
            }
        } catch (const Error& e) {
            // The failure that brought us here is the one to tell.
            qCWarning(lcDb, "rolling back a record save of %s failed: %s", qUtf8Printable(c.path()), e.what());
        }
        throw;
    }
}

void SaveRecordOrThrow(Connection& c, const RecordRef& row, const std::vector<FieldEdit>& edits,
                       const std::vector<FieldDelta>& deltas) {
    // SaveRecord has closed its own transaction or savepoint by now; when nested, the caller's
    // transaction is still open and its fate is the caller's decision.
    switch (SaveRecord(c, row, edits, deltas)) {
    case SaveOutcome::Saved: return;
    case SaveOutcome::Gone: throw Error(QStringLiteral("该记录已被其他工作站删除: %1").arg(row.table), c.path());
    case SaveOutcome::ChangedMeanwhile: throw Error(ChangedMeanwhileMessage(), c.path());
    }
}

}  // namespace db
