/*
 * Builds the top panel with its two buttons and colours it in a separate call, so a dialog can
 * repaint on each load the widgets it created once.
 */
#include "common/dialogs/DialogBar.h"

#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

// `back` is a rectangle in twips like the other sizes and is converted here. The panel is a child
// of parent and goes with it; the returned pointers own nothing.
DialogBar NewDialogBar(QWidget* parent, const char* name, int width, int height, QRect back, const char* backCaption,
                       std::function<void()> onConfirm, std::function<void()> onBack) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    bar->setAutoFillBackground(true);
    bar->setGeometry(0, 0, ui::TwipsToPixelsX(width), ui::TwipsToPixelsY(height));
    ui::XpButton* confirm = ui::NewButton("SmartNetXpButton确认", "确认(&R)", bar, ui::TwipsRect(120, 100, 1050, 300));
    ui::XpButton* backButton = ui::NewButton("SmartNetXpButton返回", backCaption, bar,
                                             ui::TwipsRect(back.x(), back.y(), back.width(), back.height()));
    confirm->onClick = std::move(onConfirm);
    backButton->onClick = std::move(onBack);
    return {bar, confirm, backButton};
}

void PaintDialogBar(const DialogBar& bar) {
    ui::SetBackColor(bar.bar, MenuColor);
    for (ui::XpButton* b : {bar.confirm, bar.back}) {
        b->setFaceColor(MenuColor);
        b->setCaptionColor(MenuColor);
    }
}
