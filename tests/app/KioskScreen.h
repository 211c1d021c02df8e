#pragma once
// A kiosk's 1024x768 screen without a window manager, for the tests of what a
// window shows there.
#include <QSize>

constexpr QSize kKiosk{1024, 768};

// True on the kiosk's screen. Elsewhere runs the current test again in a child on a
// 1024x768 offscreen screen without window frames, fails with the child's output
// when it fails, and returns false.
bool OnKioskScreen();
