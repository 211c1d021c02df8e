#pragma once
// The contact persons of one customer (客户联系人 rows whose 客户编号 is
// CustId, read at load): a grid above the edit fields; 添加, 确认 and 删除
// store at once. The note is the row's 备注.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm客户管理联系人编辑 : public ui::Window {
public:
    Frm客户管理联系人编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void Adjst();
    void SetColor();

    void MSFlexGrid1_RowColChange();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton退出_Click();

    ui::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame1;  // "编辑"
    QGroupBox* Frame2;  // the buttons
    QLineEdit *Text1, *Text2, *Text3, *Text4;  // 姓名, 电话, 电子邮箱, 备注
    ui::DataCombo *DBCombo1, *DBCombo2;        // 部门, 职务
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton确认, *SmartNetXpButton删除, *SmartNetXpButton退出;

    std::optional<db::Recordset> Dat联系人;

protected:
    void onEscape() override {}  // Esc closes from the grid only

private:
    void refresh();
    bool hasRows() const { return Dat联系人 && Dat联系人->recordCount() > 0; }
    void focusGrid();
    // The list read again, the grid put on row by `place`, the same top row kept; then back to the grid.
    void backOnRow(void (*place)(ui::FlexGrid*, int), int row, int top);
    void showHelp(QWidget* field);  // the help line of an edit field entered

    std::shared_ptr<db::Connection> cust_;
    qint64 custId_ = 0;
    bool following_ = false;
};
