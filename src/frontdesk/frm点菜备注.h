#pragma once
// The standard order remarks (点菜备注 of 菜单表.mdb) that the quantity dialog
// offers: listed in stored order, added blank, edited in place and deleted.
// Every change is stored at once. A fresh window at every opening.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class frm点菜备注 : public ui::Window {
public:
    frm点菜备注();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void Adjst();
    void SetColor();
    void SaveRemark();

    void MSFlexGrid1_RowColChange();
    void Text1_Escape();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton取消_Click();

    ui::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame1;  // "编辑"
    QLabel* Label1;
    QLineEdit* Text1;
    QGroupBox* Frame2;  // the buttons
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton取消;

    std::optional<db::Recordset> Dat备注;

protected:
    void onEscape() override {}  // Esc closes from the grid only

private:
    void refresh();  // re-reads the whole table into the record source and the grid
    bool hasRows() const { return Dat备注 && Dat备注->recordCount() > 0; }

    std::shared_ptr<db::Connection> menu_;
    bool following_ = false;
};
