#include "stock/Frm库存调拨商品查询.h"

#include "platform/ui/Modal.h"

using namespace stock;

GoodsQuery Frm库存调拨商品查询::Descriptor() {
    GoodsQuery d;
    d.objectName = "Frm库存调拨商品查询";
    d.caption = QStringLiteral("调拨商品查询");
    d.client = {11880, 10125};
    d.source = InSource(QStringLiteral("进库表.类型 = ?"), {QStringLiteral("调拨")});
    d.detailColumns = {"进库表.编号", "进库表.类型", "进库表.采购单号", "进库表.日期", "进库表.仓库", "进库表.供应商",
                       "进库表.仓管员", "进货明细.编号", "进货明细.编码", "进货明细.型号", "进货明细.名称",
                       "进货明细.规格", "进货明细.品牌", "进货明细.产地", "进货明细.数量", "进货明细.单位",
                       "进货明细.分类", "进货明细.进货价"};
    d.detailGrid = GoodsDetailGrid();
    d.totalsGrid = GoodsTotalsGrid();
    d.startKey = QStringLiteral("库存调拨商品查询开始日期");
    d.gridName = QStringLiteral("库存调拨商品查询");
    d.frame2 = {0, 0, 11835, 521};
    d.frame1 = {120, 600, 7680, 1005};
    FilterBox name{"Text1", "Label11", "商品名称", {120, 300, 720, 180}, {960, 240, 2460, 270},
                   QStringLiteral("进货明细.名称"), Match::Contains, Lookup::None,
                   kHelpGoods, true, false,
                   Picker::Goods, "Command2", {3480, 240, 255, 255}};
    d.filters = {
        name,
        // The storekeeper box narrows by 仓管员.
        {"DBCombo1", "Label5", "仓 管 员", {120, 700, 720, 180}, {960, 600, 2415, 330}, QStringLiteral("进库表.仓管员"),
         Match::Equals, Lookup::Staff, kHelpCombo},
        {"DBCombo2", "Label4", "调出仓库", {4080, 300, 720, 180}, {4920, 195, 1335, 330}, QStringLiteral("进库表.仓库"),
         Match::Equals, Lookup::Warehouses, kHelpCombo},
        {"DBCombo3", "Label3", "调入仓库", {4080, 705, 720, 180}, {4920, 600, 1335, 330}, QStringLiteral("进库表.供应商"),
         Match::Equals, Lookup::Warehouses, kHelpLast},
    };
    d.queryAt = {6390, 240, 1050, 300};
    d.clearAt = {6390, 600, 1050, 300};
    d.frame4 = {7860, 600, 1185, 1005};
    return d;
}

Frm库存调拨商品查询::Frm库存调拨商品查询() : GoodsQueryWindow(Descriptor()) {}

void Frm库存调拨商品查询::Run() { ui::RunLoaded<Frm库存调拨商品查询>(); }
