#pragma once
// A window whose controls follow its size: laid out again on every resize and
// when it is shown. One layout runs at a time, so the resize a layout makes
// itself (a minimum width) is not laid out again inside it.
#include "platform/ui/Window.h"

namespace ui {

class LaidOutWindow : public Window {
public:
    using Window::Window;

protected:
    // The window's own layout.
    virtual void placeControls() = 0;
    // placeControls, unless a layout is already under way.
    void layOut();

    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool laying_ = false;
};

}  // namespace ui
