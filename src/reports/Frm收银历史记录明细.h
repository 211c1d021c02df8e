#pragma once
// One settled bill: its libtab row in read-only boxes and its tdrink lines in
// a grid. The bill comes in SessionId. Changes no data; the grid's widths are
// stored by a double-click on the window's background only.
#include "members/SettledBill.h"
#include "reports/ReportWindow.h"

#include <QLineEdit>
#include <array>

class Frm收银历史记录明细 : public reports::ReportWindow {
public:
    Frm收银历史记录明细();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL() override;
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    QFrame *Frame2, *Frame1, *Frame3;
    ui::XpButton* SmartNetXpButton返回;
    // Text1 to Text14 at [0] to [13], each with its label.
    std::array<QLineEdit*, 14> Text{};
    std::array<QLabel*, 14> Label{};

    members::SettledBill bill;

protected:
    void Layout() override;
};
