#pragma once
// The output stations (kitchen, bar, counter) with the printer of each; dishes
// name their station, the order tickets print on its printer.
#include "common/ListEditorFrame.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>

class Frm系统设置出品定义 : public ListEditorFrame {
public:
    static Frm系统设置出品定义& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton返回_Click();
    void Text1_GotFocus();

    void SetColor();

    QFrame* Frame2;     // the button bar
    QGroupBox* Frame1;  // "编辑"
    QLabel *Label1, *Label2, *Label3;
    QLineEdit* Text1;
    ui::DataCombo* Combo1;
    ui::XpButton* SmartNetXpButton返回;

    // The workstation's printers, in the print layer's order; tests replace it.
    std::function<QStringList()> printerList;

protected:
    void onEscape() override {}  // only Esc in the grid closes the window

    void refresh() override;  // re-reads Dat出品 into the grid
    qint64 addNew() override;
    void showRow() override;
    void showNoRow() override { Text1->clear(); }
    void writeFields(db::Recordset& rs) override;
    void afterSave() override;
    void editRow() override { Text1->setFocus(); }
    QString deleteQuestion() override;

private:
    Frm系统设置出品定义();

    std::optional<db::Recordset> Dat出品;
    QString focusText_;  // Text1's text when it got the focus
};
