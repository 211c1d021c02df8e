#pragma once
// One staff row: personal fields, discount limit, 24 rights, and a new
// password. Caller sets EmployeeId; DataChanged tells whether it was stored.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <vector>

class Frm员工档案编辑 : public ui::Window {
public:
    static Frm员工档案编辑& Instance();
    // Loads the row EmployeeId and shows the window modally; a missing row is reported and nothing opens.
    static void Run();

    bool Form_Load();  // false when no row has EmployeeId
    void SetColor();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    QFrame* Frame1;  // button strip
    QGroupBox *Frame编辑, *Frame使用权限, *Frame后台管理权限;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;
    QLineEdit *Text1, *Text6, *Text7, *Text8, *Text5, *Text2;
    ui::DataCombo *Combo1, *DBCombo1, *DBCombo4;
    ui::DatePicker *DTPicker录用日期, *DTPicker出生日期;
    QCheckBox *Chk系统设置, *Chk收银操作, *Chk折扣操作, *Chk菜单编辑, *Chk查询, *Chk统计, *Chk历史删除,
        *Chk会员管理, *Chk菜单登入, *Chk开机操作, *Chk汇总, *Chk咨客管理, *Chk出品控制, *Chk部门切换,
        *Chk退出系统;
    QCheckBox *Chk库存管理, *Chk汽配采购, *Chk汽配查询, *Chk汽配统计, *Chk汽配作废, *Chk采购结帐, *Chk内部帐务,
        *Chk内部出入库, *Chk汽配审核;
    QLabel* Label备注;

    // The check box of each right column the editor keeps, in display order.
    struct RightBox {
        QCheckBox* box;
        QString column;
    };
    const std::vector<RightBox>& rightBoxes() const { return rights_; }

protected:
    void onEscape() override {}  // Esc restores a field; it never closes the window
    void done(int r) override;

private:
    Frm员工档案编辑();

    std::vector<RightBox> rights_;
    std::vector<QWidget*> fields_;
};
