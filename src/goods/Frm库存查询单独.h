#pragma once
// The stock lookup "库存品种查询": read-only, the goods in stock over all
// warehouses by code, abbreviation, name and category, with the current
// line's prices; 分布 shows the line's item per warehouse.
#include "goods/StockLookup.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

class Frm库存查询单独 : public ui::Window {
public:
    Frm库存查询单独();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize();
    void SmartNetXpButton查询_ClickTool();
    void SmartNetXpButton查询_Click();
    void SaveWidth();
    void ShowItemName();
    void SetShow();
    void SetTreeShow();
    void Adjst();
    void SetColor();
    void MSFlexGrid1_RowColChange();  // the row step: the price fields follow the current line

    void SmartNetXpButton清空_Click();
    void SmartNetXpButton分部_Click();
    void SmartNetXpButton排序_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton返回_Click();
    void pop编码_Click() { sortBy(goods::LookupSort::Code); }
    void pop名称_Click() { sortBy(goods::LookupSort::Name); }
    void pop分类_Click() { sortBy(goods::LookupSort::CategoryName); }
    void TreeView1_KeyDown(int key);  // Enter, F3
    void TreeView1_KeyUp(int key);    // Up, Down: the list follows the node
    void TreeView1_Click() { SmartNetXpButton查询_Click(); }

    goods::LookupFilter filter() const;  // what the controls stand for
    int listed() const { return int(rows_.size()); }
    const db::Rows& lines() const { return rows_; }
    int contentWidth() const { return contentWidth_; }

    QGroupBox *Frame1, *Frame3;
    QLabel *Label1, *Label3, *Label4, *Label2, *Label6, *Label7;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6;
    QFrame* Frame按钮;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *SmartNetXpButton分部, *SmartNetXpButton排序,
        *SmartNetXpButton宽度, *SmartNetXpButton返回;
    ui::TreeView* TreeView1;
    ui::FlexGrid* MSFlexGrid1;
    QMenu* pop排序;
    QAction *pop编码, *pop名称, *pop分类;

protected:
    void onEscape() override {}  // Esc leaves from the grid only
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void sortBy(goods::LookupSort s);
    bool runQuery(const goods::LookupFilter& f);  // false: the database refused it
    void showPrices(int line);                    // -1: none

    goods::LookupSort sort_ = goods::LookupSort::Code;
    db::Rows rows_;
    int contentWidth_ = 0;
    bool laying_ = false;
};
