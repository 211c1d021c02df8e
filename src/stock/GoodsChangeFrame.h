#pragma once
// The shape the stock overview and the goods stock change summary share: the function
// strip along the top, the search frame "查询条件" with 代码, 编码 and 名称, the goods
// category tree beside the grid, their keys, the layout of a resize (the tree back on its
// first node, then the query) and the item windows opened for the current row.
#include "common/BackOfficeReport.h"
#include "stock/StockMovements.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace stock {

class GoodsChangeFrame : public BackOfficeReport {
public:
    GoodsChangeFrame(const QString& objectName, const QString& caption, BackOfficeParams params);

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();  // the three fields emptied; the tree and dates stay

    // The fields and the selected category as the query takes them.
    GoodsSearch search() const;

    QFrame* Frame2;
    QGroupBox* Frame1;
    QLabel *Label2, *Label1, *Label3;  // 代码, 编码, 名称
    QLineEdit *Text1, *Text2, *Text3;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空;

protected:
    static constexpr int kTreeWidth = 2500, kGridTop = 1350;
    // The grid of `cols` columns marked to lastCol, with its help line; the tree's events.
    void makeGrid(int cols, int lastCol, const QString& gridHelp);
    // The resize: the strip, the search frame, the tree and grid sized, the first node
    // selected, the tree focused, widths applied, the query run, the current row marked.
    void Layout() override;
    // The window that shows an item, opened for the row's code and name (nothing without a row).
    void openItem(const char* window, const char* function, int codeCol, int nameCol);
    virtual bool hasRow() const = 0;
    // The window's own places in the strip on a resize (twips wide).
    virtual void layoutStrip(int width) {}
};

}  // namespace stock
