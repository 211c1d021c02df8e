#include "platform/ui/LaidOutWindow.h"

namespace ui {

void LaidOutWindow::layOut() {
    if (laying_) return;
    laying_ = true;
    placeControls();
    laying_ = false;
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
