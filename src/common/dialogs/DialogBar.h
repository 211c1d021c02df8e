#pragma once
// The bar along the top of the width dialogs: a filled panel with 确认 and the way back,
// wired to their handlers, in the menu colour. Included by those dialogs only.
#include "platform/ui/Controls.h"

#include <QWidget>
#include <functional>

struct DialogBar {
    QWidget* bar;
    ui::XpButton *confirm, *back;
};

// The bar (width x height twips at the top left) named `name`, 确认 at its left and the
// way back (captioned `backCaption`) at `back` (twips).
DialogBar NewDialogBar(QWidget* parent, const char* name, int width, int height, QRect back, const char* backCaption,
                       std::function<void()> onConfirm, std::function<void()> onBack);
// The bar and its buttons (face and caption) in the menu colour.
void PaintDialogBar(const DialogBar& bar);
