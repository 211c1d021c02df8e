#pragma once
// Display width of a text as the Simplified Chinese code page gives it: 2 for a
// character that GBK writes in two bytes, 1 for any other (also one it cannot write).
#include <QString>

int GbkDisplayWidth(const QString& text);
