#pragma once
// What a window hands to a frame for each of its buttons and menu items.
#include <QAction>
#include <functional>

namespace ui {
class XpButton;
}

// A button: where the window keeps it, its name, caption and what a click does.
struct FrameButton {
    ui::XpButton** slot;
    const char* name;
    const char* caption;
    std::function<void()> click;
};

// An item of a pop-up menu, alike.
struct FrameMenuItem {
    QAction** slot;
    const char* name;
    const char* caption;
    std::function<void()> click;
};
