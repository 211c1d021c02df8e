/*
 * Maps loosely typed stored values to mark numbers; ConfirmedMark builds on StoredTrue, while
 * DiscountMark parses its code itself.
 */
#include "frontdesk/LineMarks.h"

bool StoredTrue(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || v.toDouble() != 0;
    return v.toDouble() != 0;
}

int DiscountMark(const QVariant& code) {
    if (code.isNull()) return 2;
    bool ok = false;
    const double d = code.toDouble(&ok);
    if (!ok) return 2;
    if (d == 0) return 1;
    if (d == 3) return 3;
    return 2;
}

int ConfirmedMark(const QVariant& confirmed) { return StoredTrue(confirmed) ? 1 : 2; }
