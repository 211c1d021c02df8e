/*
 * Builds the pop-up menus, button rows and period pickers that a window describes as data. The new
 * controls get the given owner or parent, while the window reaches them through its slot pointers
 * or the returned tuple, so each slot must point to a real variable.
 */
#include "common/FrameControls.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Twips.h"

QMenu* NewMenu(QWidget* owner, const char* name, const QString& title, std::vector<FrameMenuItem> items) {
    auto* menu = new QMenu(title, owner);
    menu->setObjectName(QString::fromUtf8(name));
    for (FrameMenuItem& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromUtf8(item.name));
        // With the owner as context, the connection ends when the owner goes. The click is called
        // unchecked, so a menu item must bring one, unlike a button.
        QObject::connect(a, &QAction::triggered, owner, [fn = std::move(item.click)] { fn(); });
        *item.slot = a;
    }
    return menu;
}

void NewButtons(QWidget* parent, QRect first, QPoint step, std::vector<FrameButton> buttons) {
    QRect at = first;
    for (FrameButton& b : buttons) {
        auto* button = new ui::XpButton(QString::fromUtf8(b.name), QString::fromUtf8(b.caption), parent);
        button->setGeometry(ui::TwipsRect(at.x(), at.y(), at.width(), at.height()));
        if (b.click) button->onClick = std::move(b.click);
        *b.slot = button;
        // The step is added in twips and each place is converted afresh, so pixel rounding does
        // not add up along the row.
        at.translate(step);
    }
}

std::tuple<QLabel*, ui::DatePicker*, QLabel*, ui::DatePicker*> NewPeriodPickers(QWidget* parent, const char* startLabel,
                                                                               const char* endLabel,
                                                                               const PeriodPlaces& twips) {
    // The QRects only carry twips; they become pixels here.
    const auto at = [](QRect r) { return ui::TwipsRect(r.x(), r.y(), r.width(), r.height()); };
    QLabel* startCaption = ui::NewLabel(startLabel, "开始日期", parent, at(twips.startLabel));
    auto* start = new ui::DatePicker(QStringLiteral("DTPicker开始"), parent);
    start->setGeometry(at(twips.start));
    QLabel* endCaption = ui::NewLabel(endLabel, "结束日期", parent, at(twips.endLabel));
    auto* end = new ui::DatePicker(QStringLiteral("DTPicker结束"), parent);
    end->setGeometry(at(twips.end));
    return {startCaption, start, endCaption, end};
}
