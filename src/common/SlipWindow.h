#pragma once
// What the preview windows of slips and printouts share around their preview: the frame
// with the buttons 打印, 设置 and 取消, and their colours.
#include "platform/ui/Controls.h"

class QFrame;
class QWidget;

// The frame Frame1 that holds the buttons; the window places it.
QFrame* AddSlipFrame(QWidget* window);

struct SlipButtons {
    ui::XpButton *print, *setup, *cancel;
};
// The three buttons along the frame's top.
SlipButtons AddSlipButtons(QFrame* frame);

// The window's background (row 18) and state, the frame's and buttons' colour (row 25).
void ColourSlipWindow(QWidget* window, QFrame* frame, const SlipButtons& buttons);
