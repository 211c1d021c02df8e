#pragma once
// The reservations of a span of days, narrowed by department, the beginning of
// the customer's name and the arrival flag, in date and time order; one opens in
// the reservation editor, one is deleted after a question. Changes no other table.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOutWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm咨客预订查询 : public ui::LaidOutWindow {
public:
    Frm咨客预订查询();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize() { layOut(); }
    void Form_DblClick();  // SaveWidth, SetShow, the layout again

    void SetSQL();     // run the query and present the list
    void SetShow();
    void SaveWidth();
    void Adjst();
    void ShowColor();
    void SetColor();

    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton返回_Click();
    void Chk到达_Click();
    void Cmd开始日期_Click();
    void Cmd结束日期_Click();
    void MSFlexGrid1_RowColChange();

    QFrame* Frame1;  // the button bar
    ui::XpButton *SmartNetXpButton编辑, *SmartNetXpButton删除, *SmartNetXpButton返回;
    QGroupBox* Frame2;  // 查询
    QLabel *Label1, *Label3, *Label5, *Label6;
    QLineEdit* Text1;
    ui::DataCombo* DBCombo1;
    ui::XpButton *Cmd开始日期, *Cmd结束日期;
    QCheckBox* Chk到达;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::FlexGrid* MSFlexGrid1;

    std::optional<db::Recordset> Dat预订;
    int TotalWidth = 0;  // positions 1 to 14 and 500 twips

protected:
    void onEscape() override {}  // Esc leaves from the grid only
    void placeControls() override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void present();           // bind, decorate, first row, alignment
    void follow();            // the record of the grid's current row
    qint64 currentId() const;
    bool following_ = false;
};
