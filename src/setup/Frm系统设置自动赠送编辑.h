#pragma once
// The automatic order lines: the rows of 自动点菜表 that opening a table adds
// by itself, each made from a picked dish; only the quantity, the table type
// and the per-guest flag of a row are edited here.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <functional>
#include <optional>

class Frm系统设置自动赠送编辑 : public ui::Window {
public:
    static Frm系统设置自动赠送编辑& Instance();
    static void Run();  // Form_Load, then modal

    // 自动点菜表's columns in the grid's order (grid column n shows entry n - 1).
    static const QStringList& LineColumns();

    void Form_Load();
    void SetShow();
    void Adjst();
    void ShowColor();
    void SetColor();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();

    QFrame* Frame2;     // button bar
    QGroupBox* Frame1;  // "编辑"
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton返回, *SmartNetXpButton确认;
    QLabel *Label2, *Label3;
    QLineEdit* Text1;         // quantity
    ui::DataCombo* DBCombo1;  // table type
    QCheckBox* Check1;
    ui::FlexGrid* MSFlexGrid1;
    QPixmap Picture1, Picture2;  // tick (yes), cross (no)

    // The dish picker; tests replace it.
    std::function<void()> openDishPicker;

protected:
    void onEscape() override {}  // Esc is the grid's and the fields' own key

private:
    Frm系统设置自动赠送编辑();
    void readLines();   // Dat增送 again, into the grid
    void showRow();     // the current row into the edit fields
    void focusGrid();
    void remember(QWidget* field);
    void restore(QWidget* field);

    std::shared_ptr<db::Connection> menu_;
    std::optional<db::Recordset> Dat增送;
    QString focusText1_, focusCombo_;
    bool following_ = false;
};
