#pragma once
// What the preview windows of the front-desk slips (order tickets, the bill) share:
// the frame's buttons 打印, 设置 and 取消, their colours, and the preview of a drawn
// document at full size.
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"

#include <functional>

class QFrame;
class QPrinter;
class QPrintPreviewWidget;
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

// A preview VSPrinter1 on `printer` (its page geometry only) that paints what `doc`
// returns; nothing while that is null.
QPrintPreviewWidget* AddSlipPreview(QWidget* parent, QPrinter& printer, std::function<const print::Document*()> doc);
// Paints the document anew at 100 %.
void ShowSlipPreview(QPrintPreviewWidget* preview);
