/*
 * Reads the orders of the handed query again in LoadRows and lays them out as a table in
 * ShowImage. The SELECT, the columns and the totals are matched by position, so a change to one of
 * them has to be made in all three.
 */
#include "purchasing/Frm汽配进货订单查询打印.h"

#include "purchasing/Frm汽配进货单查询打印.h"

namespace {
const QString kLayout = QStringLiteral("采购订单");
}

void Frm汽配进货订单查询打印::Run(const OrderQueryPrint& list) { purchasing::RunPrintout<Frm汽配进货订单查询打印>(list); }

Frm汽配进货订单查询打印::Frm汽配进货订单查询打印()
    : PrintoutWindow("Frm汽配进货订单查询打印", QStringLiteral("汽配进货订单查询打印"), PrintoutParams{.layoutKey = kLayout}) {
    statusBar()->setObjectName("StatusBar1");
}

void Frm汽配进货订单查询打印::Form_Load(const OrderQueryPrint& list) {
    list_ = list;
    PrintoutWindow::Form_Load();
}

void Frm汽配进货订单查询打印::LoadRows() {
    // The amount column is passed apart from the SELECT, which keeps %1 as its place and names the
    // result 价格 either way.
    rows_ = purchasing::ReadPrintRows(
        list_.list,
        QStringLiteral("SELECT 订货单号, 采购单号, 供应商, 日期, 仓库, %1 AS 价格, 总项数, 总数量, 业务员 FROM 进库表"),
        QStringLiteral("金额"));
}

void Frm汽配进货订单查询打印::ShowImage() {
    using print::Align;
    ListPrintoutShape shape;
    shape.title = QStringLiteral("采购订单查询表");
    shape.layoutKey = kLayout;
    shape.gap = 300;
    // The date has a fixed width of 1200 and no layout key; the other columns name a key and give
    // 0.
    shape.columns = {{QStringLiteral("订货单号"), "单号", 0, Align::Center}, {QStringLiteral("采购单号"), "单号", 0, Align::Center},
                     {QStringLiteral("供应商"), "客户名称", 0, Align::Left}, {QStringLiteral("日期"), nullptr, 1200, Align::Center},
                     {QStringLiteral("仓库"), "仓库", 0, Align::Center},     {QStringLiteral("价格"), "金额", 0, Align::Right},
                     {QStringLiteral("总项数"), "数量", 0, Align::Center},   {QStringLiteral("总数量"), "数量", 0, Align::Center},
                     {QStringLiteral("业务员"), "姓名", 0, Align::Center}};
    // Nine places for nine columns: the amount stands at place 5 under 价格, the quantity at place 7
    // under 总数量.
    showList(shape, {rows_, list_.first, list_.last, {{}, {}, {}, {}, {}, list_.amount, {}, list_.quantity, {}}});
}
