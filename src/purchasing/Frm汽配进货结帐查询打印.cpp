/*
 * Prints a list of supplier payments as a table, reading its rows again from the filter and order
 * handed over. Form_Load stores that value before the base class loads, because LoadRows and
 * ShowImage both take their input from it.
 */
#include "purchasing/Frm汽配进货结帐查询打印.h"

#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货单查询打印.h"

namespace {
const QString kLayout = QStringLiteral("进货结帐查询");
}

void Frm汽配进货结帐查询打印::Run(const PaymentQueryPrint& list) {
    Frm汽配进货结帐查询打印 w;
    w.Form_Load(list);
    ui::ShowModal(&w);
}

Frm汽配进货结帐查询打印::Frm汽配进货结帐查询打印()
    : PrintoutWindow("Frm汽配进货结帐查询打印", QStringLiteral("进货结帐查询打印"), PrintoutParams{.layoutKey = kLayout}) {
    statusBar()->setObjectName("StatusBar1");
}

void Frm汽配进货结帐查询打印::Form_Load(const PaymentQueryPrint& list) {
    list_ = list;
    PrintoutWindow::Form_Load();
}

void Frm汽配进货结帐查询打印::LoadRows() {
    // The query's own object again, so the printout lists what the grid lists.
    rows_.clear();
    // When readCar reports failure the rows are emptied again, so a partly read list is not
    // printed.
    if (!readCar([this](db::Connection& c) {
            rows_ = purchasing::PrintCells(purchasing::PaymentPrintList(list_.filter, list_.order).run(c));
        }))
        rows_.clear();
}

void Frm汽配进货结帐查询打印::ShowImage() {
    using print::Align;
    ListPrintoutShape shape;
    shape.title = QStringLiteral("采购付款表");
    shape.layoutKey = kLayout;
    shape.columns = {{QStringLiteral("帐单凭证"), "单号", 0, Align::Center},  {QStringLiteral("采购单号"), "单号", 0, Align::Center},
                     {QStringLiteral("供应商"), "客户名称", 0, Align::Left}, {QStringLiteral("日期"), "日期", 0, Align::Center},
                     {QStringLiteral("付款金额"), "金额", 0, Align::Right},  {QStringLiteral("付款方式"), "类型", 0, Align::Center},
                     {QStringLiteral("备注"), "备注", 0, Align::Left}};
    // The totals row has one entry per column, which puts the total fifth, under 付款金额. It is the
    // text handed over, not a sum of the rows read here.
    showList(shape, {rows_, list_.first, list_.last, {{}, {}, {}, {}, list_.total, {}, {}}});
}
