#pragma once
// The branch editor: branches added, changed and deleted in stored order, a
// branch's folder chosen with the folder chooser and refused when no cashier
// database lies under it. Saving the head-office row reloads the program's settings.
#include "common/ListEditorFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm分店编辑 : public ListEditorFrame {
public:
    Frm分店编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton删除_Click();  // the head office is refused first
    void Command1_Click();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();

    QGroupBox* Frame2;
    ui::XpButton* SmartNetXpButton返回 = nullptr;
    QGroupBox* Frame1;  // "编辑"
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *Text1, *Text2, *Text3;
    ui::XpButton* Command1;

    std::optional<db::Recordset> Dat分店;

protected:
    void onEscape() override {}  // Esc closes from the grid only

    void refresh() override;
    qint64 addNew() override;
    void showRow() override;
    void showNoRow() override;
    bool checkFields() override;
    void writeFields(db::Recordset& rs) override;
    void afterConfirm(int row, bool stored) override;
    void editRow() override { ui::Window::focusField(Text1); }
    QString deleteQuestion() override;

private:
    void editColours(Colour c);  // the edit frame and 确认

    // What the last save wrote into which row.
    struct Typed {
        qint64 id = -1;
        QString name, path, remote;
    } typed_;
};
