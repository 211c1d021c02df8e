#pragma once
// The size, place and shape of a floor-map table button, behind 修改宽高 of the
// layout editor. It starts empty each time and reports only whether it was
// confirmed (DataChanged); its values are applied nowhere.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

class Frm咨客导航编辑 : public ui::Window {
public:
    static Frm咨客导航编辑& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();
    void SetColor();

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton返回;
    QGroupBox* Frame1;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QRadioButton *Opt矩形, *Opt圆形;

    // What the last 确认 read: the four numbers and the shape code (0 rectangle, 1 circle).
    double 宽度 = 0, 高度 = 0, X = 0, Y = 0;
    int shape = 0;

protected:
    void onEscape() override {}

private:
    Frm咨客导航编辑();
};
