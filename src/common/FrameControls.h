#pragma once
// What a window hands to a frame for each of its buttons and menu items.
#include <QAction>
#include <QMenu>
#include <QRect>
#include <functional>
#include <tuple>
#include <vector>

class QLabel;
namespace ui {
class DatePicker;
class XpButton;
}  // namespace ui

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

// Where a period's controls stand (twips): the label 开始日期, the start, the label 结束日期, the end.
struct PeriodPlaces {
    QRect startLabel, start, endLabel, end;
};
// The period as the date pickers DTPicker开始 and DTPicker结束 on parent, each after its label
// (named startLabel and endLabel).
std::tuple<QLabel*, ui::DatePicker*, QLabel*, ui::DatePicker*> NewPeriodPickers(QWidget* parent, const char* startLabel,
                                                                               const char* endLabel,
                                                                               const PeriodPlaces& twips);
