#pragma once
// The floors of each department: added, renamed and deleted one row at a
// time, each change stored at once.
#include "common/ListEditorFrame.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm系统设置楼面名称 : public ListEditorFrame {
public:
    static Frm系统设置楼面名称& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton切换_Click();
    void MSFlexGrid1_GotFocus();  // the grid's help line as well
    void SmartNetXpButton取消_Click();

    void SetColor();

    QGroupBox* Frame2;  // "部门选择"
    QLabel* Label2;
    ui::DataCombo* DBCombo1;
    ui::XpButton* SmartNetXpButton切换;
    QGroupBox* Frame1;  // "编辑"
    QLabel* Label1;
    QLineEdit* Text1;
    QFrame* Frame3;
    ui::XpButton* SmartNetXpButton取消;

    std::optional<db::Recordset> Dat部门;
    std::optional<db::Recordset> Dat楼面;
    // The department whose floors the list shows.
    QString shownDept() const { return shownDept_; }

protected:
    // Esc counts only in the floor list.
    void onEscape() override {}
    bool eventFilter(QObject* o, QEvent* e) override;

    void refresh() override { openFloors(shownDept_); }
    qint64 addNew() override;
    void showRow() override;
    void writeFields(db::Recordset& rs) override;
    void editRow() override { ui::Window::focusField(Text1); }
    QString deleteQuestion() override;
    void lastRowDeleted() override { Text1->clear(); }  // no floor left to show

private:
    Frm系统设置楼面名称();
    bool openFloors(const QString& dept);  // false (told) on a database error
    void bindGrid();

    QString shownDept_;
};
