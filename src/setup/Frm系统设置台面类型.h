#pragma once
// The table types (类型表 of 收银表.mdb): name, people, hourly room price and
// minimum charge, which the table board copies into a table when it opens.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm系统设置台面类型 : public ui::Window {
public:
    static Frm系统设置台面类型& Instance();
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

    QGroupBox* Frame1;  // "编辑": the four fields and 确认
    QGroupBox* Frame2;  // the button bar
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Text1, *Text2, *Text3, *Text4;  // 类型, 人数, 计时单价, 最低消费
    ui::FlexGrid* MSFlexGrid1;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton确认, *SmartNetXpButton返回;

protected:
    // Esc closes only from the grid.
    void onEscape() override {}

private:
    Frm系统设置台面类型();
    void refresh();  // re-reads 类型表 into the record source and the grid
    void bindGrid();
    void focusGrid();

    std::shared_ptr<db::Connection> cash_;
    std::optional<db::Recordset> Dat台面;
    bool following_ = false;
};
