#pragma once
// The automatic order lines: the rows of 自动点菜表 that opening a table adds
// by itself, each made from a picked dish; only the quantity, the table type
// and the per-guest flag of a row are edited here.
#include "common/ListEditorFrame.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <functional>
#include <optional>

class Frm系统设置自动赠送编辑 : public ListEditorFrame {
public:
    static Frm系统设置自动赠送编辑& Instance();
    static void Run();  // Form_Load, then modal

    // 自动点菜表's columns in the grid's order (grid column n shows entry n - 1).
    static const QStringList& LineColumns();

    void Form_Load();
    void SetShow();
    void ShowColor();
    void SetColor();
    void SmartNetXpButton添加_Click() override;  // a line made from the dish picked
    void SmartNetXpButton返回_Click();

    QFrame* Frame2;     // button bar
    QGroupBox* Frame1;  // "编辑"
    ui::XpButton* SmartNetXpButton返回;
    QLabel *Label2, *Label3;
    QLineEdit* Text1;         // quantity
    ui::DataCombo* DBCombo1;  // table type
    QCheckBox* Check1;
    QPixmap Picture1, Picture2;  // tick (yes), cross (no)

    // The dish picker; tests replace it.
    std::function<void()> openDishPicker;

protected:
    void onEscape() override {}  // Esc is the grid's and the fields' own key

    void refresh() override;  // Dat增送 again, into the grid, its marks drawn
    qint64 addNew() override;
    void showRow() override;  // the current row into the edit fields
    bool checkFields() override;
    void writeFields(db::Recordset& rs) override;
    void editRow() override { focusField(Text1); }
    QString deleteQuestion() override;

private:
    Frm系统设置自动赠送编辑();
    void readLines();
    void remember(QWidget* field);
    void restore(QWidget* field);

    std::optional<db::Recordset> Dat增送;
    QString focusText1_, focusCombo_;
    double qty_ = 0;  // the quantity as checked
};
