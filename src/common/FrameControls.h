#pragma once
// What a window hands to a frame for each of its buttons and menu items.
#include <QAction>
#include <QMenu>
#include <functional>
#include <vector>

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

// A pop-up menu of the owner: named, each item named, placed in its slot and connected.
QMenu* NewMenu(QWidget* owner, const char* name, const QString& title, std::vector<FrameMenuItem> items);

// Buttons on parent, the first at `first`, each next one `step` further (twips; right, down or both):
// each named, placed in its slot and clicking as given (a frame may give the click later).
void NewButtons(QWidget* parent, QRect first, QPoint step, std::vector<FrameButton> buttons);
