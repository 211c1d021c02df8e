#pragma once
// Included by: FlexGrid.h (so every window that refills a grid has it), the windows that set
// a shared value for one opening, and the database layer (the file an ATTACH is opening).
//
// A change that lasts one scope, in the manner of QSignalBlocker: the value held before is put
// back when the scope ends, by a throw too, so a failing step never leaves a grid deaf to its row
// changes or a shared mode changed for the windows that come after.
#include <type_traits>
#include <utility>

namespace ui {

// target = value for the scope; what target held before, back at its end. Whatever was set
// meanwhile gives way to it.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& target, std::type_identity_t<T> value) : target_(target), kept_(std::exchange(target, std::move(value))) {}
    ~ScopedValue() { target_ = std::move(kept_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T kept_;
};

// A handler (a grid's onRowColChange ...) held aside for the scope: nothing runs it meanwhile.
// Nested ones over the same handler put it back when the outermost ends.
template <class Handler>
class HandlerOff : public ScopedValue<Handler> {
public:
    explicit HandlerOff(Handler& handler) : ScopedValue<Handler>(handler, Handler{}) {}
};

}  // namespace ui
