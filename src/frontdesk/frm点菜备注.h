#pragma once
// The standard order remarks (点菜备注 of 菜单表.mdb) that the quantity dialog
// offers: listed in stored order, added blank, edited in place and deleted.
// Every change is stored at once. A fresh window at every opening.
#include "common/OneColumnListEditor.h"

#include <optional>

class frm点菜备注 : public OneColumnListEditor {
public:
    frm点菜备注();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SaveRemark() { SmartNetXpButton确认_Click(); }  // Enter in the field: there is no button

    void Text1_Escape();
    void SmartNetXpButton取消_Click();

    ui::XpButton* SmartNetXpButton取消;

    std::optional<db::Recordset> Dat备注;

protected:
    void onEscape() override {}  // Esc closes from the grid only

    void refresh() override;  // re-reads the whole table into the record source and the grid
    void editRow() override { ui::Window::focusField(Text1); }
};
