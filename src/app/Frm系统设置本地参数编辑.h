#pragma once
// The workstation's own settings: fifteen rows of 参数表 in local.mdb, among
// them the operation mode and the network data path. Confirming checks every
// row, writes them all in one transaction and puts the values into the shared
// variables at once.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class Frm系统设置本地参数编辑 : public ui::Window {
public:
    static Frm系统设置本地参数编辑& Instance();
    static void Run();

    void Form_Load();
    void SetColor();
    void Command1_Click();  // browse for the network path
    void ColourButton_Click(QLineEdit* box);
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();
    void SmartNetXpButton帮助_Click();

    ui::DataCombo *DBCombo1, *DBCombo2;  // department, warehouse
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text11, *Text12;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5;
    QCheckBox* ChkVOD点播用户;
    QRadioButton *Opt单机版本, *Opt网络版本;
    QGroupBox *Frame1, *Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消, *SmartNetXpButton帮助;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Frm系统设置本地参数编辑();
    void showColour(QLineEdit* box, std::uint32_t colour);
};
