#pragma once
// The floors of each department: added, renamed and deleted one row at a
// time, each change stored at once.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm系统设置楼面名称 : public ui::Window {
public:
    static Frm系统设置楼面名称& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton切换_Click();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton取消_Click();

    void Adjst();
    void SetColor();

    QGroupBox* Frame2;  // "部门选择"
    QLabel* Label2;
    ui::DataCombo* DBCombo1;
    ui::XpButton* SmartNetXpButton切换;
    ui::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame1;  // "编辑"
    QLabel* Label1;
    QLineEdit* Text1;
    ui::XpButton* SmartNetXpButton确认;
    QFrame* Frame3;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton取消;

    std::optional<db::Recordset> Dat部门;
    std::optional<db::Recordset> Dat楼面;
    // The department whose floors the list shows.
    QString shownDept() const { return shownDept_; }

protected:
    // Esc counts only in the floor list.
    void onEscape() override {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Frm系统设置楼面名称();
    bool openFloors(const QString& dept);  // false (told) on a database error
    void bindGrid();
    void focusGrid();

    std::shared_ptr<db::Connection> cash_;
    QString shownDept_;
    bool following_ = false;
};
