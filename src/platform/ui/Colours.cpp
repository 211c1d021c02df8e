/*
 * Converts between stored colour numbers and QColor, and gives a widget such a number as its
 * background or text colour. Both setters resolve the number with ToQColor, pick the palette roles
 * by the kind of widget and change them in a copy of the widget's palette. A system colour is
 * resolved at the moment of the call, so a widget takes up a later palette change only when its
 * setter is called again.
 */
#include "platform/ui/Colours.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {
namespace {

QPalette::ColorRole SystemRole(std::uint32_t index) {
    switch (index) {
    case 4: return QPalette::Button;           // menu bar
    case 5: return QPalette::Base;             // window background (input boxes)
    case 7: return QPalette::WindowText;       // menu text
    case 8: return QPalette::Text;             // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;          // 3-D face
    case 16: return QPalette::Dark;            // 3-D shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;           // 3-D highlight
    case 21: return QPalette::Shadow;          // 3-D dark shadow
    case 22: return QPalette::Midlight;        // 3-D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

bool PaintsBase(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QAbstractItemView*>(w))
        return true;
    // A combo box counts as an input box only while it can be typed in; otherwise the setters
    // treat it like a button.
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
}

}  // namespace

QColor ToQColor(std::uint32_t n) {
    // 0x80000005 has the top bit set, so its index 5 gives the palette's Base. 0x00FF8000 is a
    // plain colour: red 0, green 128, blue 255.
    if (n & kSystemColour) {
        const QPalette pal = QApplication::palette();
        return pal.color(QPalette::Active, SystemRole(n & 0xFFFFu));
    }
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

std::uint32_t FromQColor(QColor c) {
    const QColor rgb = c.toRgb();
    return std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8) |
           (std::uint32_t(rgb.blue()) << 16);
}

void SetBackColor(QWidget* w, std::uint32_t n) {
    if (!w) return;
    const QColor c = ToQColor(n);
    QPalette pal = w->palette();
    if (PaintsBase(w)) {
        pal.setColor(QPalette::Base, c);
        // The items are drawn on the viewport, a child widget, which has to fill its own
        // background for the colour to show.
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) v->viewport()->setAutoFillBackground(true);
    } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
        pal.setColor(QPalette::Button, c);
        pal.setColor(QPalette::Window, c);
    } else {
        pal.setColor(QPalette::Window, c);
        // A plain child widget lets its parent show through unless it is told to fill its
        // background.
        w->setAutoFillBackground(true);
    }
    w->setPalette(pal);
}

void SetForeColor(QWidget* w, std::uint32_t n) {
    if (!w) return;
    const QColor c = ToQColor(n);
    QPalette pal = w->palette();
    if (PaintsBase(w)) {
        pal.setColor(QPalette::Text, c);
    } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
        pal.setColor(QPalette::ButtonText, c);
        pal.setColor(QPalette::WindowText, c);
    } else {
        pal.setColor(QPalette::WindowText, c);
    }
    w->setPalette(pal);
}

}  // namespace ui
