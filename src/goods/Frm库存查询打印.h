#pragma once
// The stock list printout "库存表": the rows the stock window lists
// (StockListWhere), one table row per goods item and warehouse, in its order,
// with the print layout "库存", in a preview that prints on request.
#include "goods/StockFilter.h"
#include "platform/print/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QPrinter>
#include <QStringList>
#include <vector>

class QPrintPreviewWidget;

namespace goods {
// The printout's heading and rows for a list: 编码 … 单位, and 价格 (the cost by
// the decimals setting) when withCost. Read to the end at once.
struct StockPrintRows {
    QStringList header;
    std::vector<QStringList> rows;
};
StockPrintRows ReadStockPrintRows(db::Connection& car, const StockFilter& list, bool withCost);
}  // namespace goods

class Frm库存查询打印 : public ui::Window {
public:
    Frm库存查询打印();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void Form_Resize();
    void ShowImage();
    void SetColor();
    void SmartNetXpButton打印_Click();
    void SmartNetXpButton设置宽度_Click();
    void SmartNetXpButton退出_Click();

    const print::Document& document() const { return doc_; }
    bool drawn() const { return drawn_; }  // false: nothing selected, nothing drawn

    QFrame* Frame1;
    ui::XpButton *SmartNetXpButton打印, *SmartNetXpButton设置宽度, *SmartNetXpButton退出;
    QPrintPreviewWidget* VSPrinter1;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QPrinter printer_;  // page geometry for the preview only
    print::Document doc_;
    bool drawn_ = false;
    goods::StockPrintRows rows_;
};
