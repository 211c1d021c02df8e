#pragma once
// Fault injection for the changes of the table services: each change reports its
// writes to SetTableWriteHook.
#include "frontdesk/TableStates.h"
#include "platform/db/WriteHook.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

// Runs the change failing after each of its first `writes` writes in turn: every
// failure must throw and leave what `snapshot` reads as it was before.
inline void ExpectEachWriteUndone(const std::string& change, int writes, const std::function<void()>& run,
                                  const std::function<QStringList()>& snapshot) {
    const QStringList before = snapshot();
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(change + " failing after write " + std::to_string(n));
        db::SetWriteHook([n](int written) {
            if (written == n) throw std::runtime_error("disk gone");
        });
        EXPECT_THROW(run(), std::runtime_error);
        EXPECT_EQ(snapshot(), before);
    }
    db::SetWriteHook({});
}

// Runs the change to its end and returns how many writes it made.
inline int CountedWrites(const std::function<void()>& run) {
    int written = 0;
    db::SetWriteHook([&](int n) { written = n; });
    run();
    db::SetWriteHook({});
    return written;
}
