#pragma once
// An editor's fields against the record as it read them: whether any of them would store
// something new, and the record as it stands once a save of them went through.
#include "platform/db/RecordSave.h"

#include <QVariant>
#include <algorithm>

// The value of one column among a record's fields; null when it holds none.
inline QVariant ValueOf(const db::FieldValues& values, const QString& column) {
    for (const auto& [c, v] : values)
        if (c == column) return v;
    return {};
}

inline bool AnyEdited(const db::FieldValues& read, const db::FieldValues& values) {
    const auto edits = db::EditsOf(read, values);
    return std::any_of(edits.begin(), edits.end(), [](const db::FieldEdit& e) { return !db::SameStoredValue(e.value, e.read); });
}

// The saved edits into the record as read, so the next save starts from what is stored.
inline void KeepStored(db::FieldValues& read, const std::vector<db::FieldEdit>& edits) {
    for (const auto& [column, value] : db::StoredAfter(edits))
        for (auto& kv : read)
            if (kv.first == column) kv.second = value;
}
