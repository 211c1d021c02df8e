/*
 * Prints the completion lines from a value that is parked between two windows. Hand stores it, the
 * opening by name leads to RunHanded, which takes it and passes it to Run, and ShowImage lays it
 * out, so Hand has to come first.
 */
#include "purchasing/Frm汽配进货订单完成明细查询打印.h"

#include "purchasing/Frm汽配进货单查询打印.h"

namespace {
const QString kLayout = QStringLiteral("进货订单完成明细查询");
}  // namespace

void Frm汽配进货订单完成明细查询打印::Run(const OrderCompletionPrint& report) { purchasing::RunPrintout<Frm汽配进货订单完成明细查询打印>(report); }

void Frm汽配进货订单完成明细查询打印::Hand(OrderCompletionPrint report) { purchasing::Handed<OrderCompletionPrint>() = std::move(report); }

void Frm汽配进货订单完成明细查询打印::RunHanded() { Run(purchasing::TakeHanded<OrderCompletionPrint>()); }

Frm汽配进货订单完成明细查询打印::Frm汽配进货订单完成明细查询打印()
    : PrintoutWindow("Frm汽配进货订单完成明细查询打印", QStringLiteral("订单完成明细查询打印"),
                     PrintoutParams{.layoutKey = kLayout}) {
    statusBar()->setObjectName("StatusBar1");
}

void Frm汽配进货订单完成明细查询打印::Form_Load(const OrderCompletionPrint& report) {
    report_ = report;
    PrintoutWindow::Form_Load();
}

void Frm汽配进货订单完成明细查询打印::ShowImage() {
    using print::Align;
    // The number columns share 单号, the quantities 数量: a layout without one drops them all.
    static const char* const widths[12] = {"单号", "日期", "客户名称", "编码", "型号", "名称",
                                           "规格", "单位", "数量", "单号", "数量", "数量"};
    ListPrintoutShape shape;
    shape.title = QStringLiteral("采购订单完成报表");
    shape.layoutKey = kLayout;
    shape.drawEmpty = true;  // the copied grid, its headings and totals, as the query shows them
    // value(c) gives an empty heading when the list is shorter than twelve, where indexing would
    // be out of range. Supplier and goods name are set left, the other columns centred.
    for (int c = 0; c < 12; ++c)
        shape.columns.push_back({report_.headings.value(c), widths[c], 0, c == 2 || c == 5 ? Align::Left : Align::Center});
    // Twelve empty texts, one per column, so each total lands under its own quantity: place 8 is
    // grid column 9.
    QStringList totals(12);
    totals[8] = report_.ordered;
    totals[10] = report_.received;
    totals[11] = report_.outstanding;
    showList(shape, {report_.rows, report_.first, report_.last, totals});
}
