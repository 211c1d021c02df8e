#pragma once
// The menu editor: the dishes of 菜单表 filtered by department, name, pinyin,
// market price and category subtree; opens the dish dialog on a dish, adds and
// deletes dishes, regenerates the listed dishes' pinyin abbreviations and
// opens the menu printout of the same list.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"
#include "setup/Frm系统设置菜单编辑表.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <vector>

class Frm系统设置菜单编辑器 : public ui::Window {
public:
    static Frm系统设置菜单编辑器& Instance();
    static void Run();  // Form_Load, then modal

    void Form_Load();
    void Form_Resize();    // the layout; ends with the query
    void Form_DblClick();  // SaveWidth, SetShow, the layout

    void SetSQL();  // the query
    void SetShow();
    void SaveWidth();
    void SetTreeShow();
    void Adjst();
    void ShowColor();
    void SetColor();

    void MSFlexGrid1_RowColChange();  // select the current row
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    void TreeView1_Click();

    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton拼音生成_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton排序_Click();
    void SmartNetXpButton返回_Click();
    void pop名称_Click();
    void pop分类_Click();
    void pop次序_Click();

    // The conditions the boxes and the tree hold now, with the sort order.
    DishListFilter filter() const;
    // The current list (自动编号 in list order) and the current dish, 0 when none.
    const std::vector<qint64>& listIds() const { return ids_; }
    qint64 currentId() const;

    ui::TreeView* TreeView1;
    ui::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame1;  // "查询条件"
    QLabel *Label1, *Label2, *Label3;
    QLineEdit* Text1;  // name
    ui::DataCombo* DBCombo2;  // department
    QLineEdit* Text2;  // pinyin
    QCheckBox* Chk时价;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    QFrame* Frame3;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton编辑, *SmartNetXpButton拼音生成,
        *SmartNetXpButton打印, *SmartNetXpButton排序, *SmartNetXpButton返回;
    QMenu* pop排序;
    QAction *pop名称, *pop分类, *pop次序;
    QPixmap Picture1, Picture2;  // tick, cross

protected:
    void onEscape() override {}  // Esc leaves from the grid only
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Frm系统设置菜单编辑器();
    bool readList();  // runs the query of the current filter into the grid; false (told) on failure
    void focusGrid();
    void backToGrid();  // the current row selected, the grid focused
    void editDish(qint64 id);  // the dish dialog on it; the list again when it changed something
    void treeToGrid();  // the query, select the current row, focus to the grid
    void restoreRow(int row, int top);
    void fail(const std::exception& e);

    DishListFilter::Sort sort_ = DishListFilter::Sort::ById;
    DishListFilter listed_;  // the conditions of the current list
    std::vector<qint64> ids_;
    bool following_ = false;
    bool laying_ = false;
};
