/*
 * Resize and show events go to the base class first, then to placeControls; laying_ turns away
 * calls nested inside a layout.
 */
#include "platform/ui/LaidOutWindow.h"

#include "platform/ui/ScopedFlag.h"

namespace ui {

void LaidOutWindow::layOut() {
    if (laying_) return;
    const ScopedFlag laying(laying_);
    placeControls();
}

void LaidOutWindow::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    layOut();
}

void LaidOutWindow::showEvent(QShowEvent* e) {
    Window::showEvent(e);
    layOut();
}

}  // namespace ui
