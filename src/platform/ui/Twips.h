#pragma once
// Window lengths are given in twips (1440 per inch); the screen's logical DPI
// turns them into pixels (96 dpi: 15 twips per pixel).
namespace ui {

int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int px);
int PixelsToTwipsY(int px);

}  // namespace ui
