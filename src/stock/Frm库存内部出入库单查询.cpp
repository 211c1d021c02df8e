/*
 * Describes a query window as data: one DocQuery record names the source, the columns, the two
 * grids, the filters, the kind boxes and the positions on screen. Run loads the window, whose
 * constructor hands the record from Descriptor to DocQueryWindow, and the base class works from
 * it. No query logic stands here, so what the window lists is changed by changing fields of the
 * record.
 */
#include "stock/Frm库存内部出入库单查询.h"

#include "platform/ui/Modal.h"

using namespace stock;

DocQuery Frm库存内部出入库单查询::Descriptor() {
    DocQuery d;
    d.objectName = "Frm库存内部出入库单查询";
    d.caption = QStringLiteral("内部出入库单查询");
    d.client = {11925, 9510};
    // Transfers, kind 调拨, are kept out by the source itself, before the filters narrow it further.
    // The value list needs one entry for each question mark.
    d.source = InSource(QStringLiteral("进库表.类型 <> ?"), {QStringLiteral("调拨")});
    d.docColumns = InHeaderColumns();
    d.lineColumns = InLineColumns();
    d.docGrid = InDocumentGrid();
    // These calls replace single columns of the ready-made grid, so they must follow the
    // assignment above, which would otherwise overwrite them.
    SetColumn(d.docGrid, SlotColumn(4, "单据编号", Align::Centre));
    SetColumn(d.docGrid, SlotColumn(5, "客户名称", Align::Centre, QStringLiteral("单位名称")));
    SetColumn(d.docGrid, SlotColumn(7, "单据仓库", Align::Centre));
    SetColumn(d.docGrid, DashColumn(11, MoneyChars + 1, Align::General, {}, true));
    SetColumn(d.docGrid, SlotColumn(20, "备注"));
    d.lineGrid = ShelfLifeLineGrid();
    SetColumn(d.lineGrid, SlotColumn(6, "规格", Align::CentreShown, {}, 4));
    SetColumn(d.lineGrid, HiddenColumn(14));
    SetColumn(d.lineGrid, SlotColumn(22, "颜色", Align::CentreShown, {}, 12));
    d.startKey = QStringLiteral("库存内部出入库单查询开始日期");
    d.gridName = QStringLiteral("库存内部出入库单查询");
    d.sortAfterAllDates = kInByDate;
    d.frame2 = {50, 0, 7020, 500};
    d.goodsButton = {"SmartNetXpButton内部出入商品查询", "内部出入商品查询(&R)", {120, 120, 2175, 300}};
    d.goodsWindow = QStringLiteral("Frm库存内部出入库商品查询");
    d.goodsCaption = QStringLiteral("内部出入库商品查询");
    d.dates = TopRowDates(7080);
    d.frame1 = {240, 600, 8115, 975};
    // Each entry ties a field to the database column it narrows. The partner must match whole,
    // while a document number matches from its start: 12 finds 1205 but not 3120.
    d.filters = {
        {"Text2", "Label6", "单位名称", {120, 320, 720, 180}, {960, 240, 3255, 270}, QStringLiteral("进库表.供应商"),
         Match::Equals, Lookup::None, kHelpPartner, true, false, Picker::Partner, "Command2", {4300, 240, 255, 255}},
        {"Text1", "Label5", "单据编号", {120, 675, 720, 180}, {960, 600, 1455, 270}, QStringLiteral("进库表.采购单号"),
         Match::Prefix, Lookup::None, kHelpNext, true, true},
        {"DBCombo2", "Label4", "仓  库", {2640, 680, 540, 180}, {3360, 570, 1215, 330}, QStringLiteral("进库表.仓库"),
         Match::Equals, Lookup::Warehouses, kHelpCombo},
        {"DBCombo3", "Label8", "经 办 人", {4800, 300, 720, 180}, {5640, 210, 1215, 330}, QStringLiteral("进库表.业务员"),
         Match::Equals, Lookup::Staff, kHelpCombo},
        {"DBCombo4", "Label7", "仓 管 员", {4800, 660, 720, 180}, {5640, 570, 1215, 330}, QStringLiteral("进库表.仓管员"),
         Match::Equals, Lookup::Staff, kHelpLast},
    };
    d.queryAt = {6960, 225, 1050, 300};
    d.clearAt = {6960, 585, 1050, 300};
    d.docGridAt = {240, 1680, 11355, 3495};
    d.lineGridAt = {240, 5400, 11415, 2295};
    d.kinds.frame = {8400, 600, 2625, 975};
    d.kinds.boxes = InternalKindBoxes({{200, 120, 735, 255}, {200, 400, 735, 255}, {200, 680, 1095, 255},
                                       {1400, 120, 735, 255}, {1400, 400, 735, 255}, {1400, 680, 1095, 255}});
    d.kinds.excludeUnticked = true;
    d.frame2LessDates = false;
    d.widenCriteria = false;
    d.datesAtRight = false;
    d.wideDates = true;
    d.queryOnResize = true;
    d.keepWidthsBeforeDialog = true;
    return d;
}

// Descriptor is static, so it can be evaluated as the base's argument before this object exists.
Frm库存内部出入库单查询::Frm库存内部出入库单查询() : DocQueryWindow(Descriptor()) {}

void Frm库存内部出入库单查询::Run() { ui::RunLoaded<Frm库存内部出入库单查询>(); }
