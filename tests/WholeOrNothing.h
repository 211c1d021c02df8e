#pragma once
// The failure test of a change that spans rows or files: the change failed after each of
// its counted writes in turn (db::SetWriteHook), each time on rows made afresh.
#include "platform/db/WriteHook.h"

#include <gtest/gtest.h>

#include <functional>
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
