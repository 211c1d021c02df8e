#include "purchasing/PostedMarks.h"

#include "platform/ui/FlexGrid.h"

namespace purchasing {

const QPixmap& PostedMark(bool posted) {
    static const QPixmap tick = ui::YesNoMark(true), cross = ui::YesNoMark(false);
    return posted ? tick : cross;
}

bool FlagSet(const QVariant& flag) {
    if (flag.isNull()) return false;
    const QString t = flag.toString().trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0;
}

}  // namespace purchasing
