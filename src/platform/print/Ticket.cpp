/*
 * Pads text to a column width and chooses the font for tickets. Padding counts columns through
 * GbkDisplayWidth, not characters, so it lines up only in a font such as the one monoFamily looks
 * for.
 */
#include "platform/print/Ticket.h"

#include "platform/text/GbkWidth.h"

#include <QFontDatabase>

namespace print {

int displayWidth(const QString& s) { return GbkDisplayWidth(s); }

QString padToWidth(const QString& s, int width, Align align) {
    const int missing = width - displayWidth(s);
    if (missing <= 0) return s;
    switch (align) {
    case Align::Right: return QString(missing, ' ') + s;
    // An odd blank goes to the right: 5 missing columns give 2 before and 3 after.
    case Align::Center: return QString(missing / 2, ' ') + s + QString(missing - missing / 2, ' ');
    case Align::Left: break;
    }
    return s + QString(missing, ' ');
}

QString monoFamily() {
    static const bool installed = QFontDatabase::families().contains("Noto Sans Mono CJK SC");
    return installed ? QString("Noto Sans Mono CJK SC") : defaultFamily();
}

Font ticketFont(double points, bool bold) {
    Font f;
    f.family = monoFamily();
    f.size = points;
    f.bold = bold;
    return f;
}

}  // namespace print
