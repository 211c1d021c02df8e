/*
 * Keeps one flag for the whole process, off at the start.
 */
#include "platform/ui/TestMode.h"

namespace ui {
namespace {
bool g_testMode = false;
}

void SetTestMode(bool on) { g_testMode = on; }
bool TestMode() { return g_testMode; }

}  // namespace ui
