#pragma once
// Picks one dish of a department. After the modal show DataChanged tells
// whether a dish was picked and DishId holds its 自动编号; nothing is written.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QLabel>
#include <vector>

class Frm系统设置选择菜单 : public ui::Window {
public:
    static Frm系统设置选择菜单& Instance();
    static void Run();  // Form_Load, then modal

    // 菜单表's columns as the grid shows them, in the table's column order.
    static const QStringList& DishColumns();

    void Form_Load();
    void SetShow();
    void SetSQL();
    void Adjst();
    void SetColor();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();
    void MSFlexGrid1_RowColChange();

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton返回;
    QLabel* Label2;
    ui::DataCombo* DBCombo1;  // department
    ui::FlexGrid* MSFlexGrid1;

    // The 自动编号 of each listed dish, grid row n at n - 1.
    const std::vector<qint64>& listIds() const { return ids_; }

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    Frm系统设置选择菜单();
    void fitGrid();  // the grid down to 600 twips above the bottom

    std::vector<qint64> ids_;
    bool loading_ = false;
};
