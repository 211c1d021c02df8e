/*
 * Describes the query over requisitioned goods for GoodsQueryWindow, with a grid of single lines
 * and a grid of totals per goods item. It starts from the shared goods grid and replaces the
 * columns whose captions or formats differ for requisitions. None of the filter boxes applies to
 * the totals, so their figures do not change when a box is filled in.
 */
#include "stock/Frm库存领料商品查询.h"

#include "platform/ui/Modal.h"

using namespace stock;

GoodsQuery Frm库存领料商品查询::Descriptor() {
    GoodsQuery d;
    d.objectName = "Frm库存领料商品查询";
    d.caption = QStringLiteral("领料商品查询");
    d.client = {11865, 10545};
    d.source = RequisitionSource();
    // Seven document columns come first, so the line columns start at position 8. That puts 产地 at
    // 14 and 单价 at 18, the positions used in the SetColumn calls below.
    d.detailColumns = Qualified("出库表", {"编号", "类型", "销售单号", "日期", "仓库", "客户名称", "业务员"});
    d.detailColumns << Qualified("出库明细", {"编号", "编码", "型号", "名称", "规格", "品牌", "产地", "数量", "单位", "分类",
                                              "单价"});
    d.detailGrid = GoodsDetailGrid();
    SetColumn(d.detailGrid, SlotColumn(3, "单据编号", Align::Centre, QStringLiteral("领料单号")));
    SetColumn(d.detailGrid, DashColumn(4, 11, Align::Centre, QStringLiteral("领料日期")));
    SetColumn(d.detailGrid, SlotColumn(5, "单据仓库", Align::Centre, QStringLiteral("领料仓库")));
    // The department of a requisition is stored in 客户名称, which is why the column is renamed here
    // and the 领料部门 filter below searches it.
    SetColumn(d.detailGrid, SlotColumn(6, "客户名称", Align::Centre, QStringLiteral("领料部门")));
    SetColumn(d.detailGrid, DashColumn(7, 8, Align::Centre, QStringLiteral("经办人")));
    SetColumn(d.detailGrid, SlotColumn(14, "产地", Align::General, {}, 8));
    SetColumn(d.detailGrid, DashColumn(18, MoneyChars, Align::Right, QStringLiteral("价格"), true));
    d.totalsGrid = GoodsTotalsGrid();
    d.startKey = QStringLiteral("库存领料商品查询开始日期");
    d.gridName = QStringLiteral("库存领料商品查询");
    d.storeTotalsWidths = true;
    d.loadTotalsWidths = false;
    d.frame2 = {0, 0, 11835, 521};
    d.frame1 = {120, 600, 7680, 1005};
    FilterBox name{"Text1", "Label11", "商品名称", {120, 300, 720, 180}, {960, 240, 2520, 270},
                   QStringLiteral("出库明细.名称"), Match::Contains, Lookup::None, kHelpGoods, true, false,
                   Picker::Goods, "Command2", {3550, 240, 255, 255}};
    // This has to be set before name is copied into d.filters; a later change to the local
    // variable would not reach the list.
    name.inTotals = false;
    name.labelCaption = 3;
    // The per-goods totals take the dates and the category only.
    d.filters = {
        name,
        {"DBCombo1", "Label5", "仓 管 员", {120, 700, 720, 180}, {960, 600, 1095, 330}, QStringLiteral("出库表.仓管员"),
         Match::Equals, Lookup::Staff, kHelpCombo},
        {"DBCombo4", "Label6", "经办人", {2280, 705, 540, 180}, {2880, 600, 975, 330}, QStringLiteral("出库表.业务员"),
         Match::Equals, Lookup::Staff, kHelpCombo},
        {"DBCombo2", "Label4", "仓    库", {4200, 320, 720, 180}, {5040, 195, 1335, 330}, QStringLiteral("出库表.仓库"),
         Match::Equals, Lookup::Warehouses, kHelpCombo},
        {"DBCombo3", "Label3", "领料部门", {4200, 705, 720, 180}, {5040, 600, 1335, 330}, QStringLiteral("出库表.客户名称"),
         Match::Equals, Lookup::Departments, kHelpLast},
    };
    // The loop starts at 1 because entry 0 is the copy of name, which already has inTotals false.
    // A filter appended to the list is left out of the totals as well.
    for (std::size_t i = 1; i < d.filters.size(); ++i) d.filters[i].inTotals = false;
    d.queryAt = {6480, 240, 1050, 300};
    d.clearAt = {6480, 600, 1050, 300};
    d.frame4 = {7860, 600, 1185, 1005};
    return d;
}

Frm库存领料商品查询::Frm库存领料商品查询() : GoodsQueryWindow(Descriptor()) {}

void Frm库存领料商品查询::Run() { ui::RunLoaded<Frm库存领料商品查询>(); }
