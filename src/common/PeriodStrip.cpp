/*
 * Creates the date pickers and state options inside a frame the caller owns, and reports changes
 * through one callback. The constructor sets starting positions; layout moves the controls
 * sideways for a given width, leaving their heights and sizes alone.
 */
#include "common/PeriodStrip.h"

#include "platform/ui/Twips.h"

#include <algorithm>

namespace {
constexpr int kLabelWidth = 800, kPickerWidth = 1600, kGap = 150;
}

PeriodStrip::PeriodStrip(QWidget* frame, const std::array<StripOption, 3>& opts, std::function<void()> changed) {
    Label3 = ui::NewLabel("Label3", "开始日期", frame, ui::TwipsRect(3000, 190, kLabelWidth, 300));
    DTPicker开始 = new ui::DatePicker("DTPicker开始", frame);
    DTPicker开始->setGeometry(ui::TwipsRect(3930, 140, kPickerWidth, 360));
    Label2 = ui::NewLabel("Label2", "结束日期", frame, ui::TwipsRect(5730, 190, kLabelWidth, 300));
    DTPicker结束 = new ui::DatePicker("DTPicker结束", frame);
    DTPicker结束->setGeometry(ui::TwipsRect(6660, 140, kPickerWidth, 360));
    int x = 8400;
    for (std::size_t i = 0; i < opts.size(); ++i) {
        options[i] = ui::NewOption(opts[i].name, opts[i].caption, frame, ui::TwipsRect(x, 170, opts[i].widthTwips, 300));
        x += opts[i].widthTwips + kGap;
        QObject::connect(options[i], &QRadioButton::clicked, frame, [changed] { changed(); });
    }
    // Checking from code emits no clicked signal, so `changed` does not run here.
    options[2]->setChecked(true);
    for (ui::DatePicker* d : {DTPicker开始, DTPicker结束})
        QObject::connect(d, &QDateEdit::dateChanged, frame, [changed] { changed(); });
}

void PeriodStrip::layout(int frameWidth) {
    // At 12000 twips this gives 6000 - 150 - 1600 - 800 = 3450, so the start picker ends on the
    // middle at 6000 and Label2 begins at 6150. Below 11100 the floor of 3000 holds.
    const int l3 = std::max(3000, frameWidth / 2 - kGap - kPickerWidth - kLabelWidth);
    const auto place = [](QWidget* w, int left) { w->move(ui::TwipsToPixelsX(left), w->y()); };
    place(Label3, l3);
    place(DTPicker开始, l3 + kLabelWidth + kGap);
    place(Label2, l3 + kLabelWidth + kPickerWidth + 2 * kGap);
    place(DTPicker结束, l3 + 2 * kLabelWidth + kPickerWidth + 3 * kGap);
    int right = frameWidth - kGap;
    // Placed from the right edge inwards, last option first, which keeps their left-to-right
    // order.
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        right -= ui::PixelsToTwipsX((*it)->width());
        place(*it, right);
        right -= kGap;
    }
}

int PeriodStrip::chosen() const {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i]->isChecked()) return int(i) + 1;
    return 3;
}

// Does not run `changed`; a caller that wants the list read again must do so itself.
void PeriodStrip::choose(int n) { options[std::size_t(n == 1 || n == 2 ? n - 1 : 2)]->setChecked(true); }
