#pragma once
// The failure test of a change that spans rows or files: the change failed after each of
// its counted writes in turn (db::SetWriteHook), each time on rows made afresh.
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

// Every failure must leave `snapshot` as it was before, the whole change as it is after.
// Returns the number of writes the change counts.
inline int ExpectWholeOrNothing(const std::function<void()>& arrange, const std::function<void()>& change,
                                const std::function<std::string()>& snapshot) {
    arrange();
    const std::string before = snapshot();
    change();
    const std::string after = snapshot();
    EXPECT_NE(after, before);
    int failAt = 1;
    for (;; ++failAt) {
        arrange();
        EXPECT_EQ(snapshot(), before);
        bool failed = false;
        db::SetWriteHook([&](int writes) {
            if (writes == failAt) {
                failed = true;
                throw std::runtime_error("injected");
            }
        });
        try {
            change();
        } catch (const std::runtime_error&) {
        }
        db::SetWriteHook({});
        if (!failed) break;
        SCOPED_TRACE(failAt);
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(snapshot(), after);
    return failAt - 1;
}

// Every row of the tables of one file in rowid order, as text: equal before and after means untouched.
inline std::string TablesSnapshot(const QString& path, std::initializer_list<const char*> tables) {
    QStringList out;
    auto c = db::Connection::open(path);
    for (const char* t : tables) {
        const db::Rows r = c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(t)));
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << cells.join('|');
        }
    }
    return out.join('\n').toStdString();
}
