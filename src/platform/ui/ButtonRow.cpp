#include "platform/ui/ButtonRow.h"

#include "platform/ui/Twips.h"

namespace ui {

void PlaceInRow(std::initializer_list<QWidget*> controls, Row row) {
    int x = row.x;
    for (QWidget* c : controls) {
        c->setGeometry(TwipsRect(x, row.y, row.width, row.height));
        x += row.step;
    }
}

}  // namespace ui
