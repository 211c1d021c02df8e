#pragma once
// The output stations (kitchen, bar, counter) with the printer of each; dishes
// name their station, the order tickets print on its printer.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>

class Frm系统设置出品定义 : public ui::Window {
public:
    static Frm系统设置出品定义& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    void Text1_GotFocus();

    void Adjst();
    void SetColor();

    QFrame* Frame2;     // the button bar
    QGroupBox* Frame1;  // "编辑"
    QLabel *Label1, *Label2, *Label3;
    QLineEdit* Text1;
    ui::DataCombo* Combo1;
    ui::FlexGrid* MSFlexGrid1;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton返回, *SmartNetXpButton确认;

    // The workstation's printers, in the print layer's order; tests replace it.
    std::function<QStringList()> printerList;

protected:
    void onEscape() override {}  // only Esc in the grid closes the window

private:
    Frm系统设置出品定义();
    void requery();  // re-reads Dat出品 into the grid
    void focusGrid();

    std::shared_ptr<db::Connection> menu_;
    std::optional<db::Recordset> Dat出品;
    QString focusText_;  // Text1's text when it got the focus
    bool following_ = false;
};
