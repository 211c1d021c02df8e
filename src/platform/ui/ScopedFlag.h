#pragma once
// Included by: windows and frames that guard a step against re-entry (a grid following its row,
// a window laying itself out).
//
// A re-entrancy flag set for one scope: cleared when the scope ends, by a throw too, so the
// guarded step never stays shut.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};
