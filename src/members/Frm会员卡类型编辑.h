#pragma once
// The member card types (会员类型 of 会员卡.mdb) the card editor and the charge
// windows offer: listed in stored order, added blank, renamed in place and
// deleted (cards of a deleted type keep the name they carry). Every change is
// stored at once. A fresh window at every opening.
#include "common/OneColumnListEditor.h"

#include <optional>

class Frm会员卡类型编辑 : public OneColumnListEditor {
public:
    Frm会员卡类型编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();

    void Text1_Escape();
    void SmartNetXpButton返回_Click();

    ui::XpButton* SmartNetXpButton返回;

    std::optional<db::Recordset> Dat类型;

protected:
    void onEscape() override {}  // Esc closes from the list only

    void refresh() override;  // re-reads the whole table into the record source and the list
    void editRow() override { enterName(); }
    void lastRowDeleted() override { SetShow(); }

private:
    void enterName();  // the focus to the name box, its text remembered for Esc

    QString entered_;  // Text1 as it was when it last gained the focus
};
