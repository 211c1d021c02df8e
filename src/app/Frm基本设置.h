#pragma once
// The back office's short lookup lists (warehouses, job titles, units, origins,
// departments, brands): one list at a time in the grid, edited row by row.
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
#include <vector>

class Frm基本设置 : public ui::Window {
public:
    // One list: its button, the button's caption, the title, the field label,
    // the table and its name column.
    struct List {
        const char* button;
        const char* caption;
        const char* title;
        const char* label;
        const char* table;
        const char* column;
    };
    static const std::vector<List>& Lists();  // in the order of the lists' table

    static Frm基本设置& Instance();
    static void Run();

    void Form_Load();
    void SmartNetXpButton仓库分类_Click();
    void SmartNetXpButton职务_Click();
    void SmartNetXpButton计量单位_Click();
    void SmartNetXpButton商品产地_Click();
    void SmartNetXpButton部门_Click();
    void SmartNetXpButton常用品牌_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton修改_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();
    void MSFlexGrid1_RowColChange();
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();

    void SetMSFlexgrid();
    void Adjst();
    void SetColor();

    QFrame* Frame3;     // the action buttons
    QGroupBox* Frame1;  // "编辑": the input field
    QFrame* Frame2;     // the list buttons
    QLabel *Label1, *Label2;
    QLineEdit* Text1;
    ui::FlexGrid* MSFlexGrid1;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton修改, *SmartNetXpButton删除, *SmartNetXpButton确认,
        *SmartNetXpButton返回;
    ui::XpButton *SmartNetXpButton仓库分类, *SmartNetXpButton职务, *SmartNetXpButton计量单位,
        *SmartNetXpButton商品产地, *SmartNetXpButton部门, *SmartNetXpButton常用品牌;

    // The signal before the delete question; tests replace it.
    std::function<void()> alertSound;

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }

private:
    Frm基本设置();
    void choose(const List& list);
    const List* shownList() const;  // the list whose title Label1 holds
    bool refresh();                 // re-reads the shown list into the record source and the grid
    void bindGrid();
    void startEditing();
    void focusGrid();

    std::shared_ptr<db::Connection> car_;
    std::optional<db::Recordset> Data1;
    bool following_ = false;
};
