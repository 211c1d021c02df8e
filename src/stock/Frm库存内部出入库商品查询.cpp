/*
 * Builds the GoodsQuery record from which GoodsQueryWindow makes a window with a detail grid and a
 * totals grid of goods. Run loads the window and the constructor passes the record from Descriptor
 * to the base class. The one behaviour added here is SetColor, which lets the base colour the
 * window and then corrects a single button.
 */
#include "stock/Frm库存内部出入库商品查询.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Modal.h"

using namespace stock;

namespace {
constexpr Colour kPickerGrey = 0xE0E0E0;  // the goods picker's own light grey
}  // namespace

GoodsQuery Frm库存内部出入库商品查询::Descriptor() {
    GoodsQuery d;
    d.objectName = "Frm库存内部出入库商品查询";
    d.caption = QStringLiteral("内部出入库商品查询");
    d.client = {11895, 9825};
    d.source = InSource(QStringLiteral("进库表.类型 <> ?"), {QStringLiteral("调拨")});
    // The place in this list is the column number in the detail grid, counted from 1 across both
    // tables. The header fields take 1 to 7, so 类型 is column 2 and 业务员 column 7; the line fields
    // go on from 8, which makes 产地 column 14. A field inserted or moved here shifts the SetColumn
    // numbers below.
    d.detailColumns = Qualified("进库表", {"编号", "类型", "采购单号", "日期", "仓库", "供应商", "业务员"});
    d.detailColumns << Qualified("进货明细", {"编号", "编码", "型号", "名称", "规格", "品牌", "产地", "数量", "单位", "分类",
                                              "进货价"});
    d.detailGrid = GoodsDetailGrid();
    // The kind's width is applied, never read back.
    SetColumn(d.detailGrid, SlotColumn(2, "单据类型", Align::Centre, QStringLiteral("类型"), -1, false));
    SetColumn(d.detailGrid, SlotColumn(3, "单据编号", Align::Centre, QStringLiteral("单据编号")));
    SetColumn(d.detailGrid, DashColumn(4, 11, Align::Centre, QStringLiteral("日期")));
    SetColumn(d.detailGrid, SlotColumn(5, "单据仓库", Align::Centre, QStringLiteral("仓库")));
    SetColumn(d.detailGrid, SlotColumn(6, "客户名称", Align::Centre, QStringLiteral("单位名称")));
    SetColumn(d.detailGrid, DashColumn(7, 8, Align::Centre, QStringLiteral("业务员")));
    SetColumn(d.detailGrid, SlotColumn(14, "产地", Align::General, {}, 8));
    d.totalsGrid = GoodsTotalsGrid();
    d.startKey = QStringLiteral("库存内部出入库商品查询开始日期");
    d.gridName = QStringLiteral("库存内部出入库商品查询");
    d.storeTotalsWidths = true;
    d.requeryAfterDialog = true;
    d.frame2 = {0, 0, 7035, 500};
    d.widthButton.at = {1320, 120, 1050, 300};
    d.closeButton.at = {2520, 120, 1050, 300};
    d.dates = TopRowDates(7080);
    d.frame1 = {120, 600, 6840, 1005};
    // A goods name matches on any part of it, so a fragment is enough, but partner, warehouse and
    // handler must match whole. Text1 and Text2 are also the names the picker buttons' click
    // methods look up, so a renamed field must be renamed there too.
    d.filters = {
        {"Text1", "Label11", "商品名称", {160, 300, 720, 180}, {960, 240, 1960, 270}, QStringLiteral("进货明细.名称"),
         Match::Contains, Lookup::None, kHelpNext, true, false, Picker::Goods, "Command1", {3000, 240, 255, 255}},
        {"Text2", "Label3", "单位名称", {160, 650, 720, 180}, {960, 600, 1960, 270}, QStringLiteral("进库表.供应商"),
         Match::Equals, Lookup::None, kHelpPartner, true, true, Picker::Partner, "Command2", {3000, 620, 255, 255}},
        {"DBCombo2", "Label4", "仓    库", {3405, 300, 720, 180}, {4200, 195, 1215, 330}, QStringLiteral("进库表.仓库"),
         Match::Equals, Lookup::Warehouses, kHelpCombo},
        {"DBCombo4", "Label6", "经 办 人", {3405, 705, 720, 180}, {4200, 600, 1215, 330}, QStringLiteral("进库表.业务员"),
         Match::Equals, Lookup::Staff, kHelpLast},
    };
    d.queryAt = {5560, 240, 1050, 300};
    d.clearAt = {5560, 600, 1050, 300};
    d.frame4 = {7080, 600, 1185, 1005};
    d.kinds.frame = {8400, 600, 2625, 1005};
    // The rectangles go to the boxes by position, three down the left column and then three down
    // the right.
    d.kinds.boxes = InternalKindBoxes({{200, 160, 735, 255}, {200, 430, 735, 255}, {200, 700, 1095, 255},
                                       {1400, 160, 735, 255}, {1400, 430, 735, 255}, {1400, 700, 1095, 255}});
    // The unticked kinds are left out of the detail only.
    d.kinds.excludeUnticked = true;
    d.wideBeside = "Frame3";
    return d;
}

Frm库存内部出入库商品查询::Frm库存内部出入库商品查询() : GoodsQueryWindow(Descriptor()) {}

void Frm库存内部出入库商品查询::Run() { ui::RunLoaded<Frm库存内部出入库商品查询>(); }

void Frm库存内部出入库商品查询::SetColor() {
    // The base must colour first; called afterwards, it would paint over the grey set below.
    GoodsQueryWindow::SetColor();
    // The goods picker's "?" keeps its light grey; only the partner picker follows the area.
    if (auto* b = findChild<ui::XpButton*>("Command1")) b->setFaceColor(kPickerGrey);
}
