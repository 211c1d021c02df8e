#pragma once
// Colour numbers as the system stores them: 0x00BBGGRR, red in the low byte.
// A number with the top bit set names a system colour (0x80000000 | index in
// the classic system colour table) and follows the current palette.
#include <QColor>
#include <cstdint>

class QWidget;

namespace ui {

constexpr std::uint32_t kSystemColour = 0x80000000u;

QColor ToQColor(std::uint32_t colourNumber);
// Always a plain RGB number (never a system colour).
std::uint32_t FromQColor(QColor c);

// Background / text colour of one widget; the palette role depends on the kind
// of widget (an input box paints its base, a button its face, others the window).
void SetBackColor(QWidget* w, std::uint32_t colourNumber);
void SetForeColor(QWidget* w, std::uint32_t colourNumber);

}  // namespace ui
