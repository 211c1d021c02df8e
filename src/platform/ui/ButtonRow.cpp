/*
 * Places controls side by side, either at positions reckoned in twips or through a layout in a
 * strip. NewStrip makes the strip without a layout; LayInStrip then gives it one, so it is called
 * once for a strip.
 */
#include "platform/ui/ButtonRow.h"

#include "platform/ui/Twips.h"

#include <QHBoxLayout>

namespace ui {

void PlaceInRow(std::initializer_list<QWidget*> controls, Row row) {
    int x = row.x;
    for (QWidget* c : controls) {
        c->setGeometry(TwipsRect(x, row.y, row.width, row.height));
        x += row.step;
    }
}

QFrame* NewStrip(QWidget* parent, const char* name, int heightTwips) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    f->setFixedHeight(TwipsToPixelsY(heightTwips));
    return f;
}

void LayInStrip(QFrame* strip, std::initializer_list<QWidget*> controls) {
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    for (QWidget* c : controls) row->addWidget(c);
    row->addStretch();
}

}  // namespace ui
