#pragma once
// The goods picker. The opener sets PickMode (1 a stock row in stock, of
// PickWarehouse when it names one; 2 a goods item over all warehouses; 3 any
// stock row; 4 any stock row of PickWarehouse), shows the window modally and,
// when PickOK is true, reads StockId and StockName (modes 1, 3 and 4) or
// StockCode and StockName (mode 2). 新增
// (mode 2) adds an item, leaves its 编号 in StockId and opens the item editor.
#include "goods/GoodsPicking.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <memory>
#include <optional>

class Frm选择库存名称 : public ui::Window {
public:
    static void Run();  // a fresh window for every opening: Form_Load, then modal
    Frm选择库存名称();

    void Form_Load();
    void Form_Resize();  // the layout: also selects the remembered category and runs the first query
    void SetSQL();
    void SetSQLRefresh();
    void ShowItemName();
    void SetTreeShow();
    void SetShow();
    void SaveWidth();
    void Adjst();
    void SetColor();

    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton排序_Click();
    void SmartNetXpButton选择_Click();
    void SmartNetXpButton库存数量_Click();
    void SmartNetXpButton新增_Click();
    void pop编码_Click();
    void pop名称_Click();
    void TreeView1_Click();
    void MSFlexGrid1_RowColChange();

    // The live search of the 代码 box (run by every change of its text).
    void LiveSearch();

    // The list as it stands: rows listed, and a cell of the current row by column name ("" when none).
    int listCount() const;
    QString current(const QString& column) const;
    int mode() const { return mode_; }
    // Modes 1 and 4 list the rows of the warehouse the opener gives, its column in view.
    bool oneWarehouse() const { return mode_ == 1 || mode_ == 4; }

    QGroupBox* Frame1;
    QLabel *Label1, *Label2, *Label7, *Label8;
    QLineEdit *Text1, *Text2, *Text7;  // 代码, 编码, 名称
    ui::DataCombo* DBCombo2;           // 仓库
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    ui::TreeView* TreeView1;
    ui::FlexGrid* MSFlexGrid1;
    QFrame* Frame3;
    ui::XpButton *SmartNetXpButton排序, *SmartNetXpButton确认, *SmartNetXpButton选择, *SmartNetXpButton返回,
        *SmartNetXpButton库存数量, *SmartNetXpButton新增;
    QMenu* pop排序;
    QAction *pop编码, *pop名称;

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void runList(goods::PickOrder order, bool applyWidths);
    void bindList(const goods::PickList& list);
    void resync();           // the current row marked again
    void gridFocus();        // resync and focus to the grid
    void storeTreePosition();
    QString selectedCategory() const;  // the selected node's key; empty for the first node or none
    bool gridKey(int key);

    int mode_ = 3;
    std::optional<goods::PickFilter> filter_;  // built by SetSQL
    std::shared_ptr<goods::PickList> list_;    // the list bound to the grid
    std::shared_ptr<db::Connection> car_;
    int dash_ = 0;  // twips of "-" in the window's font
    bool loading_ = false;
    bool laying_ = false;
    bool shown_ = false;
    bool clearing_ = false;
};
