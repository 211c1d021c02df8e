#include "purchasing/PostedMarks.h"

#include <QPainter>

namespace purchasing {

namespace {
QPixmap Draw(bool posted) {
    QPixmap p(7, 7);
    p.fill(QColor(223, 223, 223));
    QPainter g(&p);
    if (posted) {
        g.setPen(QColor(79, 71, 67));
        g.drawLine(0, 3, 2, 5);
        g.drawLine(2, 5, 6, 1);
        g.drawLine(0, 4, 2, 6);
        g.drawLine(2, 6, 6, 2);
    } else {
        g.setPen(QColor(255, 0, 0));
        g.drawLine(1, 1, 5, 5);
        g.drawLine(1, 5, 5, 1);
    }
    return p;
}
}  // namespace

const QPixmap& PostedMark(bool posted) {
    static const QPixmap tick = Draw(true), cross = Draw(false);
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
