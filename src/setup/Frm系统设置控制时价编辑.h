#pragma once
// The day's prices of the market-priced dishes: one price typed per dish,
// stored as the dish's 单价 at once.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm系统设置控制时价编辑 : public ui::Window {
public:
    static Frm系统设置控制时价编辑& Instance();
    static void Run();

    void Form_Load();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();

    void SetShow();
    void SaveWidth();
    void Adjst();
    void SetXSD();
    void SetColor();

    ui::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame1;  // "编辑价格"
    QFrame* Frame2;
    QLabel* Label1;
    QLineEdit* Text1;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton返回;

    // The record source of the grid; empty when 菜单表.mdb could not be read.
    std::optional<db::Recordset> Dat菜单;

protected:
    // Esc counts only in the grid.
    void onEscape() override {}
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Frm系统设置控制时价编辑();
    bool reload();  // runs the query again and binds the grid; false (told) on a database error
    void bindGrid();
    void focusGrid();
    void fitGrid();

    std::shared_ptr<db::Connection> menu_;
    bool following_ = false;
};
