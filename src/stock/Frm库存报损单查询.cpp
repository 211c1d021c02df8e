/*
 * Describes the query window for loss and overflow documents as data; the base window is built
 * from that descriptor. Descriptor starts from the shared inbound columns and grid, replaces the
 * grid columns that differ here, then adds the filters, the kind boxes and the place of each
 * control.
 */
#include "stock/Frm库存报损单查询.h"

#include "platform/ui/Modal.h"

using namespace stock;

DocQuery Frm库存报损单查询::Descriptor() {
    DocQuery d;
    d.objectName = "Frm库存报损单查询";
    d.caption = QStringLiteral("报损溢单查询");
    d.client = {11880, 9645};
    d.source = InSource();
    d.docColumns = InHeaderColumns();
    d.lineColumns = InLineColumns();
    d.docGrid = InDocumentGrid();
    // These calls change single columns of the shared grid, so they must follow the assignment of
    // docGrid, which would overwrite them.
    SetColumn(d.docGrid, SlotColumn(4, "单据编号"));
    SetColumn(d.docGrid, HiddenColumn(5));
    SetColumn(d.docGrid, SlotColumn(7, "单据仓库", Align::Centre));
    SetColumn(d.docGrid, DashColumn(11, MoneyChars + 1, Align::General, QStringLiteral("金    额"), true));
    SetColumn(d.docGrid, HiddenColumn(13));
    SetColumn(d.docGrid, SlotColumn(20, "备注"));
    d.lineGrid = ShelfLifeLineGrid();
    d.startKey = QStringLiteral("库存报损单查询开始日期");
    d.gridName = QStringLiteral("报损溢单查询");
    d.sortAfterAllDates = kInByDate;
    d.frame2 = {50, 0, 6900, 500};
    d.goodsButton = {"SmartNetXpButton报损报溢商品查询", "报损报溢商品查询(&R)", {120, 120, 2205, 300}};
    d.closeButton.at = {3600, 120, 1050, 300};
    d.goodsWindow = QStringLiteral("Frm库存报损商品查询");
    d.goodsCaption = QStringLiteral("报损商品查询");
    d.dates = TopRowDates(6960);
    d.frame1 = {120, 600, 9675, 615};
    // Each box names the field it narrows and how it compares. The document number matches by its
    // beginning, so 12 finds 1201 but not 3012; warehouse and storekeeper must be equal.
    d.filters = {
        {"Text1", "Label5", "单据号码", {240, 300, 720, 180}, {1080, 240, 1575, 270}, QStringLiteral("进库表.采购单号"),
         Match::Prefix, Lookup::None, kHelpNext, true},
        {"DBCombo2", "Label4", "仓  库", {2880, 300, 540, 180}, {3600, 195, 1455, 330}, QStringLiteral("进库表.仓库"),
         Match::Equals, Lookup::Warehouses, kHelpCombo},
        // The storekeeper box narrows by 仓管员.
        {"DBCombo4", "Label3", "仓管员", {5220, 270, 540, 180}, {5880, 195, 1215, 330}, QStringLiteral("进库表.仓管员"),
         Match::Equals, Lookup::Staff, kHelpLast},
    };
    d.queryAt = {7200, 220, 1050, 300};
    d.clearAt = {8400, 220, 1050, 300};
    d.docGridAt = {240, 1440, 11355, 3735};
    d.lineGridAt = {240, 5400, 11415, 2295};
    // The criteria frame ends at 120 + 9675 = 9795, so this one, starting at 9840, just clears it.
    d.kinds.frame = {9840, 600, 1665, 615};
    d.kinds.boxes = {{"Chk报损", "报损", QStringLiteral("报损"), {120, 250, 735, 255}},
                     {"Chk报溢", "报溢", QStringLiteral("报溢"), {840, 250, 735, 255}}};
    // With neither box ticked, both kinds are listed instead of none.
    d.kinds.noneMeansAll = true;
    // The criteria frame keeps its width, so the kind boxes beside it stay clear.
    d.widenCriteria = false;
    return d;
}

Frm库存报损单查询::Frm库存报损单查询() : DocQueryWindow(Descriptor()) {}

void Frm库存报损单查询::Run() { ui::RunLoaded<Frm库存报损单查询>(); }
