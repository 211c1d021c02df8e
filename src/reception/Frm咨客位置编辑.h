#pragma once
// The floor-map layout editor: one department's tables and the three landmarks
// at their stored places, dragged with the mouse (tables with the left button,
// landmarks with the right), laid out anew in a grid, and stored by 返回.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "reception/MapButtons.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <optional>

class Frm咨客位置编辑 : public ui::Window {
public:
    static Frm咨客位置编辑& Instance();
    static void Run();

    void Form_Load();
    void SetSQL();
    void DrawNomal();
    void SetColor();

    void Cmd台面_MouseMove(int index, Qt::MouseButtons held, QPoint twips);
    void SmartNetXpButton辅助_MouseMove(int index, Qt::MouseButtons held, QPoint twips);
    void SmartNetXpButton位置初试化_Click();
    void SmartNetXpButton修改_Click();
    void SmartNetXpButton帮助_Click();
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton返回_Click();

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton位置初试化, *SmartNetXpButton修改, *SmartNetXpButton帮助, *SmartNetXpButton返回;
    QGroupBox* Frame4;
    QLabel* Label4;
    ui::DataCombo* DBCombo1;
    ui::XpButton* SmartNetXpButton查询;
    QFrame* Frame2;  // the map
    TableButtons Cmd台面;
    Landmarks SmartNetXpButton辅助;

    std::optional<db::Recordset> Dat收银, Dat部门;

protected:
    void onEscape() override {}
    void resizeEvent(QResizeEvent* e) override;

private:
    Frm咨客位置编辑();
    int drawn_ = 0;  // table rows paired with buttons at the last drawing
};
