/*
 * Describes the goods query over loss and overflow documents, both as single lines and as totals
 * per item; the base window is built from the descriptor. The detail fields join the document
 * header with its lines, and the grid columns, filters and kind boxes are then laid over them.
 */
#include "stock/Frm库存报损商品查询.h"

#include "platform/ui/Modal.h"

using namespace stock;

GoodsQuery Frm库存报损商品查询::Descriptor() {
    GoodsQuery d;
    d.objectName = "Frm库存报损商品查询";
    d.caption = QStringLiteral("报损商品查询");
    d.client = {11940, 9945};
    d.source = InSource();
    // The grid below addresses these fields by position, counted from 1 through both lists: 进库表
    // gives 1 to 6 and 进货明细 gives 7 to 17. A field inserted here shifts the number of each one
    // after it.
    d.detailColumns = Qualified("进库表", {"编号", "类型", "采购单号", "日期", "仓库", "仓管员"});
    d.detailColumns << Qualified("进货明细", {"编号", "编码", "型号", "名称", "规格", "品牌", "产地", "数量", "单位", "分类",
                                              "进货价"});
    // Fields 1 and 7, the two 编号, have no entry here. The last number of a goods column picks its
    // renamable caption and does not follow the column order: 产地 takes 8, 单位 takes 7.
    d.detailGrid = {SlotColumn(2, "单据类型", Align::Centre, QStringLiteral("类型")),
                    SlotColumn(3, "单据编号", Align::Centre, QStringLiteral("采购单号")),
                    DashColumn(4, 11, Align::Centre, QStringLiteral("入库日期")),
                    SlotColumn(5, "单据仓库", Align::Centre, QStringLiteral("仓库")),
                    DashColumn(6, 8, Align::Centre, QStringLiteral("仓管员")),
                    SlotColumn(8, "编码", Align::General, {}, 1),
                    SlotColumn(9, "型号", Align::General, {}, 2),
                    SlotColumn(10, "名称", Align::General, {}, 3),
                    SlotColumn(11, "规格", Align::General, {}, 4),
                    SlotColumn(12, "品牌", Align::General, {}, 5),
                    SlotColumn(13, "产地", Align::General, {}, 8),
                    DashColumn(14, QtyChars, Align::Centre, QStringLiteral("数量")),
                    SlotColumn(15, "单位", Align::CentreShown, {}, 7),
                    SlotColumn(16, "分类", Align::CentreShown, {}, 10),
                    DashColumn(17, MoneyChars, Align::Right, QStringLiteral("单价"), true)};
    // Equal to the number of detail fields, 6 + 11 = 17; it has to move with them.
    d.detailLast = 17;
    d.totalsGrid = GoodsTotalsGrid();
    d.startKey = QStringLiteral("库存报损商品查询开始日期");
    d.gridName = QStringLiteral("库存报损商品查询");
    d.sortAfterAllDates = kInByDate;
    d.storeTotalsWidths = true;
    d.frame2 = {0, 0, 7035, 521};
    d.dates = {{7080, 0, 4815, 521}, {120, 230, 720, 180}, {960, 130, 1095, 300},
               {2190, 230, 720, 180}, {3000, 130, 1095, 300}, {4200, 160, 495, 260}};
    d.frame1 = {120, 600, 7800, 1005};
    // Matches anywhere in the name, while the code box below matches only from the beginning. The
    // boxes are built as variables because some members are set after the braces.
    FilterBox name{"Text1", "Label11", "商品名称", {120, 300, 720, 180}, {960, 240, 2460, 270},
                   QStringLiteral("进货明细.名称"), Match::Contains, Lookup::None, kHelpGoods, true, false,
                   Picker::Goods, "Command2", {3480, 240, 255, 255}};
    // The same caption number as the 名称 column of the detail grid, so label and heading are
    // renamed together.
    name.labelCaption = 3;
    FilterBox code{"Text2", "Label6", "商品代码", {120, 675, 720, 180}, {960, 600, 2445, 270},
                   QStringLiteral("进货明细.代码"), Match::Prefix, Lookup::None, kHelpNext, true, true};
    code.labelCaption = 11;
    // The detail by the document's warehouse, the totals by the line's.
    FilterBox warehouse{"DBCombo2", "Label4", "仓  库", {4080, 300, 540, 180}, {4800, 200, 1335, 330},
                        QStringLiteral("进库表.仓库"), Match::Equals, Lookup::Warehouses, kHelpCombo};
    warehouse.totalsColumn = QStringLiteral("进货明细.仓库");
    d.filters = {name, code, warehouse,
                 // The storekeeper box narrows by 仓管员.
                 {"DBCombo1", "Label5", "仓管员", {4080, 680, 540, 180}, {4800, 580, 1335, 330},
                  QStringLiteral("进库表.仓管员"), Match::Equals, Lookup::Staff, kHelpLast}};
    d.queryAt = {6480, 240, 1050, 300};
    d.clearAt = {6480, 600, 1050, 300};
    // The three frames stand side by side: the criteria end at 120 + 7800 = 7920, this one runs
    // from 8040 to 9225, and frame4 starts at 9360.
    d.kinds.frame = {8040, 600, 1185, 1005};
    d.kinds.boxes = {{"Chk报损", "报损", QStringLiteral("报损"), {240, 230, 735, 255}},
                     {"Chk报溢", "报溢", QStringLiteral("报溢"), {240, 600, 735, 255}}};
    // With neither box ticked, losses and overflows are both included.
    d.kinds.noneMeansAll = true;
    d.frame4 = {9360, 600, 1185, 1005};
    d.wideBeside = "Frame4";
    return d;
}

Frm库存报损商品查询::Frm库存报损商品查询() : GoodsQueryWindow(Descriptor()) {}

void Frm库存报损商品查询::Run() { ui::RunLoaded<Frm库存报损商品查询>(); }
