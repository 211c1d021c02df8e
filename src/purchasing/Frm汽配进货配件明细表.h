#pragma once
// One purchase document line (LineId) read-only: its goods fields, warehouse,
// quantity and purchase price, labelled with the goods captions.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <array>

class Frm汽配进货配件明细表 : public ui::Window {
public:
    Frm汽配进货配件明细表();
    static void Run();

    void Form_Load();
    void SmartNetXpButton退出_Click() { close(); }

    QFrame *Frame1, *Frame2;
    ui::XpButton* SmartNetXpButton退出;
    // Text1 ... Text16 (Text7 is none) and Label1 ... Label16 (Label7 is none), by number.
    std::array<QLineEdit*, 17> Text{};
    std::array<QLabel*, 17> Label{};
};
