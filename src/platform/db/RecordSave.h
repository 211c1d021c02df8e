#pragma once
// The one rule by which an edited record is saved: only the fields whose value differs
// from the one the editor read are written, by the row's key, in one immediate
// transaction (a savepoint inside a caller's open one), and nothing is written when a
// field to be written no longer holds the value read, because another workstation
// changed it meanwhile. Two workstations editing different fields of one row keep both;
// the same field, the second is refused. A count or amount changed by a delta is changed
// in the statement (col=col+?), whatever others added.
#include "platform/db/Database.h"

#include <optional>
#include <utility>

namespace db {

using FieldValues = std::vector<std::pair<QString, QVariant>>;

// The row: its table (schema.table for an attached file) and the key column with its value.
struct RecordRef {
    QString table;
    QString key = QStringLiteral("rowid");
    QVariant id;
};

struct FieldEdit {
    QString column;
    QVariant read;   // the value as the editor read it
    QVariant value;  // the value to save
};

struct FieldDelta {
    QString column;
    double by = 0;
};

enum class SaveOutcome { Saved, Gone, ChangedMeanwhile };

// "数据已被其他工作站修改,请重新读取后再试!"
QString ChangedMeanwhileMessage();

// True when saving `value` over `read` stores nothing new: numbers by value, dates and
// times by their stored text, a Null only as a Null.
bool SameStoredValue(const QVariant& value, const QVariant& read);

// The fields' values as stored now: what an editor keeps as read. None when the row is gone.
std::optional<FieldValues> ReadRecord(Connection& c, const RecordRef& row, const QStringList& columns);

// An editor's edits: each value to save with the value read of its column (by name, letter case
// aside; a column not read counts as read Null). The empty text over a Null read is no edit: the
// box showed that Null as empty.
std::vector<FieldEdit> EditsOf(const FieldValues& read, const FieldValues& values);

// What the row holds in the edits' columns once they were saved: the value where it changed,
// else the value read. The next save of the same editor starts from it.
FieldValues StoredAfter(const std::vector<FieldEdit>& edits);

// Saves by the rule. Gone when the row is not there any more; ChangedMeanwhile, nothing written,
// when a changed field was changed elsewhere since it was read.
SaveOutcome SaveRecord(Connection& c, const RecordRef& row, const std::vector<FieldEdit>& edits,
                       const std::vector<FieldDelta>& deltas = {});

// SaveRecord, throwing a db::Error with the rule's message for Gone and ChangedMeanwhile.
void SaveRecordOrThrow(Connection& c, const RecordRef& row, const std::vector<FieldEdit>& edits,
                       const std::vector<FieldDelta>& deltas = {});

}  // namespace db
