#pragma once
// The venue's departments (部门表 of 收银表.mdb): a name and the seat word the
// front desk puts into its captions. The grid's current row is the row edited.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm系统设置部门编辑 : public ui::Window {
public:
    static Frm系统设置部门编辑& Instance();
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

    QGroupBox* Frame1;  // the two labelled fields
    QGroupBox* Frame2;  // the four buttons
    QLabel *Label1, *Label2;
    QLineEdit *Text1, *Text2;
    ui::FlexGrid* MSFlexGrid1;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton确认, *SmartNetXpButton删除, *SmartNetXpButton返回;

protected:
    // Esc closes only from the grid.
    void onEscape() override {}

private:
    Frm系统设置部门编辑();
    void refresh();  // re-reads 部门表 into the record source and the grid
    void bindGrid();
    void focusGrid();

    std::shared_ptr<db::Connection> cash_;
    std::optional<db::Recordset> Dat部门;
    bool following_ = false;
};
