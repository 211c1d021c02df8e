#pragma once
// A report's chart that takes the focus and closes its window on Esc.
#include "platform/ui/Chart.h"

#include <functional>

inline void UseChartFocus(ui::Chart* chart, std::function<void()> close) {
    chart->setFocusPolicy(Qt::StrongFocus);
    chart->onKeyDown = [close = std::move(close)](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Escape) return false;
        close();
        return true;
    };
}
