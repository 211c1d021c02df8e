#pragma once
// A kiosk's 1024x768 screen without a window manager, for the tests of what a
// window shows there.
#include "Fixture.h"

#include <QSize>

constexpr QSize kKiosk{1024, 768};

// True on the kiosk's screen. Elsewhere runs the current test again in a child on a
// 1024x768 offscreen screen without window frames, fails with the child's output
// when it fails, and returns false.
bool OnKioskScreen();

// A fresh program folder with the settings read and every window registered, the main
// window's size the kiosk's whole screen, as the first login leaves it.
class KioskWindowTest : public WindowTest {
protected:
    void SetUp() override;
};
