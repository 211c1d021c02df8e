#pragma once
// The settled bill behind a card charge, shown read-only: the header of its
// libtab row and its tdrink lines. The occupancy comes in DetailSessionId.
#include "members/SettledBill.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

class Frm会员消费明细 : public ui::Window {
public:
    Frm会员消费明细();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void FlatBttn退出_Click();

    QGroupBox* Frame1;
    // 台号, 部门, 日期, 时间, 折扣, 价格, 实收 (Text1 to Text7)
    std::array<QLineEdit*, 7> Text{};
    std::array<QLabel*, 7> Label{};
    ui::FlexGrid* MSFlexGrid1;
    QPushButton* FlatBttn退出;

    members::SettledBill bill;

protected:
    void onEscape() override {}  // Esc closes from the grid only
};
