#pragma once
// Month sums in tests: every stale month recomputed as soon as it is read, and a reading
// made from the lines alone to compare with.
#include "common/MonthSums.h"

#include <utility>

namespace monthsums_test {

struct NoRecomputePause {
    NoRecomputePause() { monthsums::SetRecomputePause(0); }
    ~NoRecomputePause() { monthsums::SetRecomputePause(2000); }
    NoRecomputePause(const NoRecomputePause&) = delete;
    NoRecomputePause& operator=(const NoRecomputePause&) = delete;
};

// What `read` gives with the month sums switched off.
template <typename F>
auto FromTheLinesAlone(F&& read) {
    monthsums::SetEnabled(false);
    struct On {
        ~On() { monthsums::SetEnabled(true); }
    } on;
    return std::forward<F>(read)();
}

}  // namespace monthsums_test
