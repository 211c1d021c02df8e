/*
 * Describes the query over transferred goods as data for GoodsQueryWindow, which shows the lines
 * either one by one or totalled per goods item. Descriptor is called while the base class is being
 * constructed, so it is static and uses no object state. It restricts 进库表 to the type 调拨 and adds
 * the filters, grids and control positions.
 */
#include "stock/Frm库存调拨商品查询.h"

#include "platform/ui/Modal.h"

using namespace stock;

namespace {
const QString kCombo = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
const QString kLast = QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
}  // namespace

GoodsQuery Frm库存调拨商品查询::Descriptor() {
    GoodsQuery d;
    d.objectName = "Frm库存调拨商品查询";
    d.caption = QStringLiteral("调拨商品查询");
    d.client = {11880, 10125};
    d.source = {QStringLiteral("进库表"), QStringLiteral("进货明细"), QStringLiteral("入库"), QStringLiteral("进货价"),
                QStringLiteral("进库表.类型 = ?"), {QStringLiteral("调拨")}};
    // The grid addresses these columns by position counted from 1, so their order matters: 采购单号 is
    // 3rd, 供应商 6th, 数量 15th and 进货价 18th. A column inserted in the middle would shift those after
    // it under the wrong captions.
    d.detailColumns = {"进库表.编号", "进库表.类型", "进库表.采购单号", "进库表.日期", "进库表.仓库", "进库表.供应商",
                       "进库表.仓管员", "进货明细.编号", "进货明细.编码", "进货明细.型号", "进货明细.名称",
                       "进货明细.规格", "进货明细.品牌", "进货明细.产地", "进货明细.数量", "进货明细.单位",
                       "进货明细.分类", "进货明细.进货价"};
    d.detailGrid = GoodsDetailGrid();
    d.totalsGrid = GoodsTotalsGrid();
    d.startKey = QStringLiteral("库存调拨商品查询开始日期");
    d.gridName = QStringLiteral("库存调拨商品查询");
    d.frame2 = {0, 0, 11835, 521};
    d.sortButton = {"SmartNetXpButton排序", "排序(&R)", {120, 120, 1050, 300}};
    d.widthButton = {"SmartNetXpButton宽度", "表栏(&W)", {1320, 135, 1050, 300}};
    d.closeButton = {"SmartNetXpButton退出", "返回(&Q)", {2520, 135, 1050, 300}};
    d.dates = {{9120, 600, 2535, 1005}, {120, 300, 720, 180}, {960, 200, 1095, 300},
               {150, 680, 720, 180}, {960, 600, 1095, 300}, {2160, 360, 255, 375}};
    d.frame1 = {120, 600, 7680, 1005};
    // The name matches anywhere in 进货明细.名称, and Command2 opens the goods picker for it. The box
    // ends at 960 + 2460 = 3420, so the button at 3480 stands 60 twips to its right.
    FilterBox name{"Text1", "Label11", "商品名称", {120, 300, 720, 180}, {960, 240, 2460, 270},
                   QStringLiteral("进货明细.名称"), Match::Contains, Lookup::None,
                   QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F12:选择商品"), true, false,
                   Picker::Goods, "Command2", {3480, 240, 255, 255}};
    // The storekeeper and both warehouses must match exactly. As in the transfer document query,
    // 调入仓库 is looked up in 供应商. The last entry carries kLast because Enter there runs the query.
    d.filters = {
        name,
        // The storekeeper box narrows by 仓管员.
        {"DBCombo1", "Label5", "仓 管 员", {120, 700, 720, 180}, {960, 600, 2415, 330}, QStringLiteral("进库表.仓管员"),
         Match::Equals, Lookup::Staff, kCombo},
        {"DBCombo2", "Label4", "调出仓库", {4080, 300, 720, 180}, {4920, 195, 1335, 330}, QStringLiteral("进库表.仓库"),
         Match::Equals, Lookup::Warehouses, kCombo},
        {"DBCombo3", "Label3", "调入仓库", {4080, 705, 720, 180}, {4920, 600, 1335, 330}, QStringLiteral("进库表.供应商"),
         Match::Equals, Lookup::Warehouses, kLast},
    };
    d.queryAt = {6390, 240, 1050, 300};
    d.clearAt = {6390, 600, 1050, 300};
    d.frame4 = {7860, 600, 1185, 1005};
    d.detailOption = {160, 240, 855, 255};
    d.totalsOption = {160, 600, 855, 255};
    // The tree ends at 120 + 1935 = 2055 and the grid starts at 2160 with the same top and height,
    // so widening the tree means moving the grid too.
    d.treeAt = {120, 1800, 1935, 6015};
    d.gridAt = {2160, 1800, 9495, 6015};
    return d;
}

Frm库存调拨商品查询::Frm库存调拨商品查询() : GoodsQueryWindow(Descriptor()) {}

void Frm库存调拨商品查询::Run() { ui::RunLoaded<Frm库存调拨商品查询>(); }
