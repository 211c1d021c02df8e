#include "platform/db/WriteHook.h"

namespace db {

namespace {

std::function<void(int)>& hook() {
    static std::function<void(int)> h;
    return h;
}

}  // namespace

void SetWriteHook(std::function<void(int)> h) { hook() = std::move(h); }

void NoteWrite(int& writes) {
    ++writes;
    if (hook()) hook()(writes);
}

}  // namespace db
