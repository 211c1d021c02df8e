#pragma once
// The standard order remarks (点菜备注 of 菜单表.mdb) that the quantity dialog
// offers: listed in stored order, added blank, edited in place and deleted.
// Every change is stored at once. A fresh window at every opening.
#include "common/ListEditorFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class frm点菜备注 : public ListEditorFrame {
public:
    frm点菜备注();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetColor();
    void SaveRemark() { SmartNetXpButton确认_Click(); }  // Enter in the field: there is no button

    void Text1_Escape();
    void SmartNetXpButton取消_Click();

    QGroupBox* Frame1;  // "编辑"
    QLabel* Label1;
    QLineEdit* Text1;
    QGroupBox* Frame2;  // the buttons
    ui::XpButton* SmartNetXpButton取消;

    std::optional<db::Recordset> Dat备注;

protected:
    void onEscape() override {}  // Esc closes from the grid only

    void refresh() override;  // re-reads the whole table into the record source and the grid
    qint64 addNew() override;
    void showRow() override { SetShow(); }
    void writeFields(db::Recordset& rs) override;
    void editRow() override { ui::Window::focusField(Text1); }
    QString deleteQuestion() override;
};
