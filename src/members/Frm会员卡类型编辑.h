#pragma once
// The member card types (会员类型 of 会员卡.mdb) the card editor and the charge
// windows offer: listed in stored order, added blank, renamed in place and
// deleted. Every change is stored at once. A fresh window at every opening.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm会员卡类型编辑 : public ui::Window {
public:
    Frm会员卡类型编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void Adjst();
    void SetColor();

    void MSFlexGrid1_RowColChange();
    void Text1_Escape();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton返回_Click();

    ui::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame1;  // "编辑"
    QLabel* Label1;
    QLineEdit* Text1;
    QGroupBox* Frame2;  // the buttons
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton返回;

    std::optional<db::Recordset> Dat类型;

protected:
    void onEscape() override {}  // Esc closes from the list only

private:
    void enterName();  // the focus to the name box, its text remembered for Esc
    void refresh();  // re-reads the whole table into the record source and the list
    bool hasRows() const { return Dat类型 && Dat类型->recordCount() > 0; }

    std::shared_ptr<db::Connection> card_;
    bool following_ = false;
    QString entered_;  // Text1 as it was when it last gained the focus
};
