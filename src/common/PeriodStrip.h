#pragma once
// The strip over a document list: "开始日期" and "结束日期" with their pickers (Label3,
// DTPicker开始, Label2, DTPicker结束) centred in its frame, and three options of the
// documents' state (done, not done, all) at its right. A date changed or an option
// clicked tells the window, which lists again.
#include "platform/ui/Controls.h"

#include <QLabel>
#include <QRadioButton>
#include <array>
#include <functional>

struct StripOption {
    const char* name;
    const char* caption;
    int widthTwips;
};

class PeriodStrip {
public:
    PeriodStrip(QWidget* frame, const std::array<StripOption, 3>& options, std::function<void()> changed);
    // Dates centred in a frame this wide (twips), not left of 3000; the options right-aligned.
    void layout(int frameWidth);
    int chosen() const;     // 1, 2 or 3: the option selected
    void choose(int n);     // 1, 2; anything else the third

    QLabel *Label3, *Label2;
    ui::DatePicker *DTPicker开始, *DTPicker结束;
    std::array<QRadioButton*, 3> options;
};
