#pragma once
// Window lengths are given in twips (1440 per inch); the screen's logical DPI
// turns them into pixels (96 dpi: 15 twips per pixel).
#include <QRect>

namespace ui {

int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int px);
int PixelsToTwipsY(int px);
// A widget's geometry given in twips.
QRect TwipsRect(int x, int y, int w, int h);

}  // namespace ui
