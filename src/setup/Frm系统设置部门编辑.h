#pragma once
// The venue's departments (部门表 of 收银表.mdb): a name and the seat word the
// front desk puts into its captions. The grid's current row is the row edited.
#include "common/ListEditorFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm系统设置部门编辑 : public ListEditorFrame {
public:
    static Frm系统设置部门编辑& Instance();
    static void Run();

    void Form_Load();
    void SetColor();
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame1;  // the two labelled fields
    QGroupBox* Frame2;  // the four buttons
    QLabel *Label1, *Label2;
    QLineEdit *Text1, *Text2;
    ui::XpButton* SmartNetXpButton返回;

protected:
    // Esc closes only from the grid.
    void onEscape() override {}

    void refresh() override;  // re-reads 部门表 into the record source and the grid
    qint64 addNew() override;
    void showRow() override;
    void writeFields(db::Recordset& rs) override;
    void editRow() override { ui::Window::focusField(Text1); }
    QString deleteQuestion() override;

private:
    Frm系统设置部门编辑();

    std::optional<db::Recordset> Dat部门;
};
