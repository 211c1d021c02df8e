#pragma once
// What is ordered and not yet settled, at every open table of every department:
// narrowed by dish name, table, department, handler and category, with the
// count and the totals of amount, cost and commission. Read only; it stores
// nothing but its column widths. A fresh window at every opening. The lines are
// read a page at a time as they scroll into view; the count and the totals come
// from the query.
#include "frontdesk/ConsumptionQuery.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>

class Frm收银当前消费查询 : public ui::Window {
public:
    Frm收银当前消费查询();
    static void Run();  // load, show modally (the first layout runs the first query), unload

    void Form_Load();
    // The resize steps: the window at least 12000 twips wide, the grid and tree
    // fitted, then the query again.
    void Layout();

    // The window's routines.
    void SetSQL();
    void SetShow();
    void SaveWidth();
    void SetTreeShow();
    void ValuePrice();
    void Adjst();
    void SetColor();
    // The filter fields and the chosen category as the query reads them.
    ConsumptionFilter filter() const;

    // Handlers.
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton退出_Click();
    void TreeView1_Click();
    void MSFlexGrid1_RowColChange();
    void Form_DblClick();

    QGroupBox* Frame1;  // "查询条件"
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Text1, *Text2;          // 名称, 台号
    ui::DataCombo *DBCombo1, *DBCombo2;  // 部门, 经办人
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    QGroupBox* Frame2;
    ui::XpButton* SmartNetXpButton退出;
    ui::TreeView* TreeView1;
    ui::FlexGrid* MSFlexGrid1;

    std::unique_ptr<KeysetPager> Dat菜单;  // the grid's lines, on menu_
    std::optional<db::Recordset> Dat部门, Dat经办人;
    ConsumptionTotals totals() const { return totals_; }

protected:
    void onEscape() override {}  // Esc leaves only from the grid
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void closeWindow();

    std::shared_ptr<db::Connection> menu_;
    ConsumptionTotals totals_;
    bool following_ = false;
    bool laying_ = false;
    bool laidOut_ = false;
};
