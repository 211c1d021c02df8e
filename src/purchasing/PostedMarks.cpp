/*
 * Builds the tick and the cross once, on the first call, and returns references to them.
 */
#include "purchasing/PostedMarks.h"

#include "platform/ui/FlexGrid.h"

namespace purchasing {

const QPixmap& PostedMark(bool posted) {
    static const QPixmap tick = ui::YesNoMark(true), cross = ui::YesNoMark(false);
    return posted ? tick : cross;
}


}  // namespace purchasing
