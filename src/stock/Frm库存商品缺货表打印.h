#pragma once
// The shortage list on paper: the rows of the list's last query, read once when
// the window opens, under the layout "缺货表".
#include "common/PrintoutWindow.h"
#include "stock/StockReports.h"

class Frm库存商品缺货表打印 : public PrintoutWindow {
public:
    explicit Frm库存商品缺货表打印(stock::LimitFilter filter);
    static void Run(const stock::LimitFilter& filter);

    void ShowImage() override;

    // What the drawing is made of: the statement's column names and its rows as text.
    static ListPrintoutShape Shape(const QStringList& headings);
    const QStringList& headings() const { return headings_; }
    const std::vector<QStringList>& rows() const { return rows_; }

protected:
    void LoadRows() override;

private:
    stock::LimitFilter filter_;
    QStringList headings_;
    std::vector<QStringList> rows_;
};
