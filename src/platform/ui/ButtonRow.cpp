#include "platform/ui/ButtonRow.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"

namespace ui {

void PlaceInRow(std::initializer_list<QWidget*> controls, Row row) {
    int x = row.x;
    for (QWidget* c : controls) {
        c->setGeometry(TwipsRect(x, row.y, row.width, row.height));
        x += row.step;
    }
}

void NewButtonRow(QWidget* bar, std::initializer_list<RowButton> buttons, Row row) {
    int x = row.x;
    for (const auto& [slot, names] : buttons) {
        *slot = new XpButton(names.first, QString::fromUtf8(names.second), bar);
        (*slot)->setGeometry(TwipsRect(x, row.y, row.width, row.height));
        x += row.step;
    }
}

}  // namespace ui
