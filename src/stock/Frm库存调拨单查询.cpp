/*
 * Describes the transfer query window as data and hands it to DocQueryWindow, which does the work.
 * Descriptor names the tables and the fixed condition, the columns and grids, the filters with
 * their comparisons and the place of each control. It is static because the constructor calls it
 * before the base class exists. Transfers share 进库表 with other document types, so some columns
 * carry a different meaning here.
 */
#include "stock/Frm库存调拨单查询.h"

#include "platform/ui/Modal.h"

using namespace stock;

namespace {
const QString kNext = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口");
const QString kCombo = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
// Enter in the last box starts the query instead of moving on, which is why that box has its own
// help text.
const QString kLast = QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单");
}  // namespace

DocQuery Frm库存调拨单查询::Descriptor() {
    DocQuery d;
    d.objectName = "Frm库存调拨单查询";
    d.caption = QStringLiteral("调拨单查询");
    d.client = {11790, 9360};
    // The condition has one placeholder, filled by the single value 调拨 in the list after it; the
    // two must stay equal in number and order.
    d.source = {QStringLiteral("进库表"), QStringLiteral("进货明细"), QStringLiteral("入库"), QStringLiteral("进货价"),
                QStringLiteral("进库表.类型 = ?"), {QStringLiteral("调拨")}};
    d.docColumns = InHeaderColumns();
    d.lineColumns = InLineColumns();
    d.docGrid = InDocumentGrid();
    d.lineGrid = InLineGrid();
    d.startKey = QStringLiteral("库存调拨单查询开始日期");
    d.gridName = QStringLiteral("库存调拨单查询");
    d.sortAfterAllDates = {QStringLiteral("进库表.日期"), QStringLiteral("进库表.采购单号")};
    d.frame2 = {50, 0, 6900, 500};
    d.goodsButton = {"SmartNetXpButton调拨商品查询统计", "调拨商品查询统计(&R)", {120, 120, 2130, 300}};
    d.widthButton = {"SmartNetXpButton宽度", "表栏(&W)", {2280, 120, 1050, 300}};
    d.closeButton = {"SmartNetXpButton退出", "返回(&Q)", {3360, 120, 1050, 300}};
    d.goodsWindow = QStringLiteral("Frm库存调拨商品查询");
    d.goodsCaption = QStringLiteral("调拨商品查询");
    d.dates = {{6960, 0, 4815, 500}, {120, 180, 720, 180}, {960, 100, 1095, 300},
               {2160, 180, 720, 180}, {3000, 100, 1095, 300}, {4200, 120, 495, 285}};
    d.frame1 = {120, 600, 11475, 615};
    // For a transfer 供应商 holds the target warehouse and 仓库 the source, so both boxes list
    // warehouses. The number is matched from its start, the others as a whole.
    d.filters = {
        {"Text1", "Label5", "单据号码", {240, 300, 720, 180}, {1080, 240, 1215, 270}, QStringLiteral("进库表.采购单号"),
         Match::Prefix, Lookup::None, kNext, true},
        {"DBCombo1", "Label6", "调入仓库", {2480, 300, 720, 180}, {3280, 195, 1335, 330}, QStringLiteral("进库表.供应商"),
         Match::Equals, Lookup::Warehouses, kCombo},
        {"DBCombo2", "Label4", "调出仓库", {4800, 300, 720, 180}, {5640, 195, 1335, 330}, QStringLiteral("进库表.仓库"),
         Match::Equals, Lookup::Warehouses, kCombo},
        {"DBCombo4", "Label3", "仓管员", {7140, 300, 540, 180}, {7800, 195, 1215, 330}, QStringLiteral("进库表.仓管员"),
         Match::Equals, Lookup::Staff, kLast},
    };
    d.queryAt = {9120, 225, 1050, 300};
    d.clearAt = {10320, 225, 1050, 300};
    d.docGridAt = {240, 1320, 11355, 3855};
    d.lineGridAt = {240, 5400, 11415, 2295};
    return d;
}

Frm库存调拨单查询::Frm库存调拨单查询() : DocQueryWindow(Descriptor()) {}

void Frm库存调拨单查询::Run() { ui::RunLoaded<Frm库存调拨单查询>(); }
