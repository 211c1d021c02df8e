/*
 * Builds the button frame of a slip window and colours it from the shared variables. The frame
 * from AddSlipFrame goes into AddSlipButtons, and both results go into ColourSlipWindow, which
 * needs the colours and MainWindowState set beforehand.
 */
#include "common/SlipWindow.h"

#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

#include <QFrame>

QFrame* AddSlipFrame(QWidget* window) {
    auto* frame = new QFrame(window);
    frame->setObjectName("Frame1");
    frame->setAutoFillBackground(true);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

SlipButtons AddSlipButtons(QFrame* frame) {
    auto button = [frame](const char* name, const char* caption, int x) {
        auto* b = new ui::XpButton(QString::fromUtf8(name), QString::fromUtf8(caption), frame);
        // In twips: a 1050 wide button plus a gap of 120 gives the step of 1170, hence 120, 1290
        // and 2460.
        b->setGeometry(ui::TwipsRect(x, 100, 1050, 300));
        return b;
    };
    SlipButtons out;
    out.print = button("SmartNetXpButton打印", "打印(&P)", 120);
    out.setup = button("SmartNetXpButton设置", "设置(&S)", 1290);
    out.cancel = button("SmartNetXpButton取消", "取消(&Q)", 2460);
    return out;
}

void ColourSlipWindow(QWidget* window, QFrame* frame, const SlipButtons& buttons) {
    ui::SetBackColor(window, FormBackColor);
    // State 2 maximizes; the OR keeps the window's other state flags.
    if (MainWindowState == 2) window->setWindowState(window->windowState() | Qt::WindowMaximized);
    ui::SetBackColor(frame, MenuColor);
    for (ui::XpButton* b : {buttons.print, buttons.cancel, buttons.setup}) b->setFaceColor(MenuColor);
}
