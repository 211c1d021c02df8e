#pragma once
// The list of customers and suppliers: every column of 客户表 in a paged grid,
// narrowed by the type and trade trees, the quick search and the combined
// search (CustFilter), sorted by a menu; rows are added, edited, deleted, and
// their contacts, columns and printout reached from here.
#include "common/PagedList.h"
#include "customers/Customers.h"

#include <QLineEdit>
#include <memory>

class Frm客户管理 : public PagedListWindow {
public:
    Frm客户管理();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShowTree();
    void SetShow();      // widths reloaded and applied
    void SaveWidth();
    void SetSQL();

    void MSFlexGrid1_RowColChange() { Grid_RowColChange(); }
    void TreeView性质_Click() { SetSQL(); }
    void TreeView行业_Click() { SetSQL(); }
    void SmartNetXpButton查询_Click();
    void SmartNetXpButton清空_Click();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton编辑_Click();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton排序_Click();
    void SmartNetXpButton设置_Click();
    void SmartNetXpButton组合搜索_Click();
    void SmartNetXpButton联系人_Click();
    void SmartNetXpButton退出_Click();
    void pop登入日期_Click() { sortBy(customers::Sort::EntryDate); }
    void pop客户名称_Click() { sortBy(customers::Sort::Name); }
    void pop客户性质_Click() { sortBy(customers::Sort::Type); }
    void pop行业类别_Click() { sortBy(customers::Sort::Trade); }
    void pop输入次序_Click() { sortBy(customers::Sort::Input); }
    void Form_DblClick() override;  // on the window's own background

    customers::ListFilter filter() const;  // CustFilter, the trees' nodes and the sort

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton删除, *SmartNetXpButton编辑, *SmartNetXpButton打印,
        *SmartNetXpButton排序, *SmartNetXpButton设置, *SmartNetXpButton组合搜索, *SmartNetXpButton退出;
    QGroupBox* Frame1;
    QLineEdit* Text1;
    ui::DataCombo *DBCombo6, *DBCombo1, *DBCombo2;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;
    QFrame* Frame3;
    ui::XpButton* SmartNetXpButton联系人;
    ui::TreeView *TreeView性质, *TreeView行业;
    QMenu* pop排序;
    QAction *pop登入日期, *pop客户名称, *pop客户性质, *pop行业类别, *pop输入次序;

protected:
    void Relist() override;
    int positionOf(qint64 id) override;
    std::optional<qint64> openEditor(qint64 id, bool listedRow) override;
    void rowLeftList(int) override { SetSQL(); }  // the list from its first row again
    void Layout(int width, int height, int gridHeight) override;  // trees, remembered nodes, query

private:
    void sortBy(customers::Sort s);
    int requery();  // the list read again with the unchanged query; returns the count
    void applyWidths();
    void remember(QWidget* field);
    void restore(QWidget* field);

    std::shared_ptr<db::Connection> db_;
    customers::Sort sort_ = customers::Sort::Input;
    QString entered_;
};
