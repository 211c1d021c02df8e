#pragma once
// Fixed-width text tickets: columns are counted in display width, where a
// character that GBK encodes in two bytes (every Chinese character and
// full-width sign) takes two columns, and the ticket is drawn in a monospaced
// CJK font so that two columns are exactly one such character.
#include "platform/print/Document.h"

#include <QString>

namespace print {

int displayWidth(const QString& s);

// Blanks added (after, before or around s) up to width; a text not narrower is returned whole.
QString padToWidth(const QString& s, int width, Align align = Align::Left);

// "Noto Sans Mono CJK SC" when installed, else the default CJK family.
QString monoFamily();
Font ticketFont(double points, bool bold = false);

}  // namespace print
