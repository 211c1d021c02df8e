#pragma once
// The payment types (付款方式 of car.mdb) that settlement, the cash book and
// supplier payments offer; no row has a special meaning here.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm系统设置控制收款类型 : public ui::Window {
public:
    static Frm系统设置控制收款类型& Instance();
    static void Run();

    void Form_Load();
    void Adjst();
    void SetColor();

    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame1;  // the labelled field
    QGroupBox* Frame2;  // the four buttons
    QLabel* Label1;
    QLineEdit* Text1;
    ui::FlexGrid* MSFlexGrid1;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton确认, *SmartNetXpButton删除, *SmartNetXpButton返回;

protected:
    // Esc closes only from the grid.
    void onEscape() override {}

private:
    Frm系统设置控制收款类型();
    void refresh();  // re-reads 付款方式 into the record source and the grid
    void bindGrid();
    void focusGrid();

    std::shared_ptr<db::Connection> car_;
    std::optional<db::Recordset> Dat收款类型;
    bool following_ = false;
};
