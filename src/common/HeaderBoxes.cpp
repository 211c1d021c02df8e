/*
 * Places a caption label and a read-only box on a header's grid of slots, working out both
 * positions in twips.
 */
#include "common/HeaderBoxes.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"

std::pair<QLabel*, QLineEdit*> NewHeaderBox(QWidget* frame, int label, const char* caption, int text, HeaderPlace at,
                                            Qt::Alignment align) {
    constexpr int kSlotWidth = 2200, kLabelWidth = 860, kBoxGap = 900;
    // Slot 1, row 2 gives x 2320 and y 1100; with span 2 the box is 3400 wide and ends 100 short
    // of slot 3.
    const int x = 120 + at.slot * kSlotWidth, y = 300 + at.row * 400;
    QLabel* l = ui::NewLabel(QStringLiteral("Label%1").arg(label).toUtf8().constData(), caption, frame,
                             ui::TwipsRect(x, y + 40, kLabelWidth, 255));
    QLineEdit* t = ui::NewField(QStringLiteral("Text%1").arg(text).toUtf8().constData(), 0, frame,
                                ui::TwipsRect(x + kBoxGap, y, at.span * kSlotWidth - kBoxGap - 100, 300));
    t->setReadOnly(true);
    t->setAlignment(align | Qt::AlignVCenter);
    return {l, t};
}
