#include "stock/Frm库存调拨单查询.h"

#include "platform/ui/Modal.h"

using namespace stock;

DocQuery Frm库存调拨单查询::Descriptor() {
    DocQuery d;
    d.objectName = "Frm库存调拨单查询";
    d.caption = QStringLiteral("调拨单查询");
    d.client = {11790, 9360};
    d.source = InSource(QStringLiteral("进库表.类型 = ?"), {QStringLiteral("调拨")});
    d.docColumns = InHeaderColumns();
    d.lineColumns = InLineColumns();
    d.docGrid = InDocumentGrid();
    d.lineGrid = InLineGrid();
    d.startKey = QStringLiteral("库存调拨单查询开始日期");
    d.gridName = QStringLiteral("库存调拨单查询");
    d.sortAfterAllDates = kInByDate;
    d.frame2 = {50, 0, 6900, 500};
    d.goodsButton = {"SmartNetXpButton调拨商品查询统计", "调拨商品查询统计(&R)", {120, 120, 2130, 300}};
    d.widthButton.at = {2280, 120, 1050, 300};
    d.closeButton.at = {3360, 120, 1050, 300};
    d.goodsWindow = QStringLiteral("Frm库存调拨商品查询");
    d.goodsCaption = QStringLiteral("调拨商品查询");
    d.dates = TopRowDates(6960);
    d.frame1 = {120, 600, 11475, 615};
    d.filters = {
        {"Text1", "Label5", "单据号码", {240, 300, 720, 180}, {1080, 240, 1215, 270}, QStringLiteral("进库表.采购单号"),
         Match::Prefix, Lookup::None, kHelpNext, true},
        {"DBCombo1", "Label6", "调入仓库", {2480, 300, 720, 180}, {3280, 195, 1335, 330}, QStringLiteral("进库表.供应商"),
         Match::Equals, Lookup::Warehouses, kHelpCombo},
        {"DBCombo2", "Label4", "调出仓库", {4800, 300, 720, 180}, {5640, 195, 1335, 330}, QStringLiteral("进库表.仓库"),
         Match::Equals, Lookup::Warehouses, kHelpCombo},
        {"DBCombo4", "Label3", "仓管员", {7140, 300, 540, 180}, {7800, 195, 1215, 330}, QStringLiteral("进库表.仓管员"),
         Match::Equals, Lookup::Staff, kHelpLast},
    };
    d.queryAt = {9120, 225, 1050, 300};
    d.clearAt = {10320, 225, 1050, 300};
    d.docGridAt = {240, 1320, 11355, 3855};
    d.lineGridAt = {240, 5400, 11415, 2295};
    return d;
}

Frm库存调拨单查询::Frm库存调拨单查询() : DocQueryWindow(Descriptor()) {}

void Frm库存调拨单查询::Run() { ui::RunLoaded<Frm库存调拨单查询>(); }
