/*
 * Describes the requisition query window for DocQueryWindow: a grid of documents from 出库表 above a
 * grid of their lines from 出库明细. The grids refer to the selected columns by position, so column
 * lists and grid definitions have to be changed together. Requisitions reuse the columns of a
 * sales document, and the captions given here restore their meaning, such as 领料部门 for 客户名称.
 */
#include "stock/Frm库存领料单查询.h"

#include "platform/ui/Modal.h"

#include <algorithm>

using namespace stock;

DocQuery Frm库存领料单查询::Descriptor() {
    DocQuery d;
    d.objectName = "Frm库存领料单查询";
    d.caption = QStringLiteral("领料单查询");
    d.client = {11880, 9255};
    // The requisition goods query takes the same source, so a change to RequisitionSource affects
    // both windows.
    d.source = RequisitionSource();
    // 出库表 as the table defines it; position 12 shows each document's 小计.
    d.docColumns = Qualified("出库表", {"编号", "日期", "时间", "类型", "订货单号", "销售单号", "仓库", "客户名称", "小计",
                                        "总项数", "总数量"});
    // Eleven columns come before this one, which puts it at position 12, counted from 1. 小计 is
    // already selected at position 9, and the alias keeps the two result fields apart by name.
    d.docColumns << QStringLiteral("出库表.小计 AS 金额");
    d.docColumns << Qualified("出库表", {"客户编号", "客户代码", "业务员", "出库", "结清", "仓管员", "折扣", "调入仓库",
                                         "摘要", "备注", "联系电话", "送货地址", "机位名称"});
    d.lineColumns = Qualified("出库明细", {"编号", "总单编号", "编码", "型号", "名称", "规格", "品牌", "车型", "发动机",
                                           "产地", "数量", "单位", "单价", "分类", "仓库", "代码", "税率", "含税单价",
                                           "库编号", "代销库编号", "审核", "单价成本", "毛利", "颜色", "备注",
                                           "尺码定义", "分类代码", "数量提成额", "营业额提成率", "毛利提成率"});
    // The first argument is the position in docColumns: 6 is 销售单号, 8 is 客户名称, 15 is 业务员 and 22 is
    // 备注. A caption given here replaces the usual one.
    d.docGrid = {DashColumn(2, 11, Align::Centre),
                 SlotColumn(4, "单据类型", Align::Centre),
                 SlotColumn(6, "单据编号", Align::CentreShown, QStringLiteral("领料单号")),
                 SlotColumn(7, "单据仓库", Align::CentreShown, {}, -1, false),
                 SlotColumn(8, "客户名称", Align::CentreShown, QStringLiteral("领料部门")),
                 DashColumn(10, QtyChars, Align::Centre),
                 DashColumn(11, QtyChars, Align::Centre),
                 DashColumn(12, MoneyChars, Align::Right, {}, true),
                 DashColumn(14, 7, Align::Centre),
                 DashColumn(15, 7, Align::Centre, QStringLiteral("经办人")),
                 SlotColumn(21, "摘要"),
                 SlotColumn(22, "备注")};
    d.lineGrid = InLineGrid();
    // The columns from 13 on in the shared line grid do not fit this column list, so they are
    // dropped and the needed ones set anew below. remove_if only moves the kept columns forward;
    // erase then cuts off the rest.
    d.lineGrid.erase(std::remove_if(d.lineGrid.begin(), d.lineGrid.end(), [](const Column& c) { return c.pos >= 13; }),
                     d.lineGrid.end());
    SetColumn(d.lineGrid, DashColumn(11, QtyChars, Align::Centre));
    // The stored price as the database gives it.
    SetColumn(d.lineGrid, DashColumn(13, MoneyChars));
    // In lineColumns 分类 is 14th, 颜色 24th and 备注 25th.
    SetColumn(d.lineGrid, SlotColumn(14, "分类", Align::CentreShown, {}, 10));
    SetColumn(d.lineGrid, SlotColumn(24, "颜色", Align::CentreShown));
    SetColumn(d.lineGrid, SlotColumn(25, "明细备注"));
    d.docLast = 22;
    d.lineLast = 30;
    d.startKey = QStringLiteral("库存领料单查询开始日期");
    d.gridName = QStringLiteral("库存领料单查询");
    d.frame2 = {50, 0, 11820, 500};
    d.goodsButton = {"SmartNetXpButton领料商品查询统计", "领料商品查询统计(&R)", {120, 120, 2130, 300}};
    d.goodsWindow = QStringLiteral("Frm库存领料商品查询");
    d.goodsCaption = QStringLiteral("领料商品查询");
    d.dates = {{8880, 600, 2535, 975}, {120, 260, 720, 180}, {960, 180, 1095, 300},
               {120, 650, 720, 180}, {960, 550, 1095, 300}, {2120, 240, 300, 450}};
    d.frame1 = {240, 600, 8475, 975};
    // The department is matched by any part of its name, the requisition number from its start,
    // and the warehouse and both staff boxes as a whole.
    d.filters = {
        {"Text1", "Label5", "领料单号", {240, 320, 720, 180}, {1080, 240, 1215, 270}, QStringLiteral("出库表.销售单号"),
         Match::Prefix, Lookup::None, kHelpNext, true},
        {"DBCombo1", "Label6", "领料部门", {240, 660, 720, 180}, {1080, 555, 1215, 330}, QStringLiteral("出库表.客户名称"),
         Match::Contains, Lookup::Departments, kHelpCombo},
        {"DBCombo2", "Label4", "领料仓库", {2520, 300, 720, 180}, {3360, 195, 1335, 330}, QStringLiteral("出库表.仓库"),
         Match::Equals, Lookup::Warehouses, kHelpCombo},
        {"DBCombo4", "Label7", "仓 管 员", {2520, 660, 720, 180}, {3360, 555, 1335, 330}, QStringLiteral("出库表.仓管员"),
         Match::Equals, Lookup::Staff, kHelpCombo},
        {"DBCombo3", "Label8", "经 办 人", {4920, 300, 720, 180}, {5760, 240, 1215, 330}, QStringLiteral("出库表.业务员"),
         Match::Equals, Lookup::Staff, kHelpLast},
    };
    d.queryAt = {7200, 225, 1050, 300};
    d.clearAt = {7200, 600, 1050, 300};
    d.docGridAt = {240, 1680, 11355, 3495};
    d.lineGridAt = {240, 5400, 11415, 2295};
    d.frame2LessDates = false;
    d.widenCriteria = false;
    d.datesAtRight = false;
    d.linesBottom = 900;
    d.rowChangeAfterGoods = false;
    return d;
}

Frm库存领料单查询::Frm库存领料单查询() : DocQueryWindow(Descriptor()) {}

void Frm库存领料单查询::Run() { ui::RunLoaded<Frm库存领料单查询>(); }


