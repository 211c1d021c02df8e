/*
 * Converts lengths between twips and pixels at the primary screen's logical DPI, asked anew on
 * each call and 96 without a screen. Results are rounded, so a round trip can differ: at 96 dpi
 * 1000 twips give 67 pixels, which give 1005 twips.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace ui {
namespace {

constexpr double kTwipsPerInch = 1440.0;

double DpiX() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
double DpiY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

}  // namespace

int TwipsToPixelsX(int twips) { return qRound(twips * DpiX() / kTwipsPerInch); }
int TwipsToPixelsY(int twips) { return qRound(twips * DpiY() / kTwipsPerInch); }
int PixelsToTwipsX(int px) { return qRound(px * kTwipsPerInch / DpiX()); }
int PixelsToTwipsY(int px) { return qRound(px * kTwipsPerInch / DpiY()); }

QRect TwipsRect(int x, int y, int w, int h) {
    return {TwipsToPixelsX(x), TwipsToPixelsY(y), TwipsToPixelsX(w), TwipsToPixelsY(h)};
}

}  // namespace ui
