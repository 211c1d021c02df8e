/*
 * Supplies the purchase order side of a list window whose general behaviour lives in
 * PurchaseListQuery. orderParams gives the base its captions, help texts, sorting and page
 * marking; the overrides give it the query, the totals, the date bounds and the layout. One
 * filter, read from the fields, feeds the list, its totals and the bounds. The handlers then pass
 * the result on to the viewer, the printout or the completion query.
 */
#include "purchasing/Frm汽配进货订单查询.h"

#include "common/Formats.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/db/JetText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedChange.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货订单查询打印.h"

#include <QFontMetrics>

namespace {

// Grid columns of the order list. They have to follow the column order of the query, since widths,
// alignments and page marks all go by these numbers.
constexpr int kColType = 2, kColOrderNo = 3, kColNo = 4, kColSupplier = 5, kColDate = 6, kColStore = 7, kColAmount = 8,
              kColItems = 9, kColQty = 10, kColSubtotal = 11, kColClerk = 14, kColPosted = 15, kColSettled = 16,
              kColSummary = 19, kColNote = 20;
constexpr int kAlignCentre = 4;

PurchaseListParams orderParams() {
    PurchaseListParams p;
    p.frame.startKey = QStringLiteral("商品采购订单查询开始日期");
    p.frame.gridName = QStringLiteral("采购订单查询");
    p.numberLabel = "订货单号";
    p.supplierLabel = "供应商";
    p.warehouseLabel = "仓库";
    p.gridHelp = QStringLiteral("回车:切换到查询条件     F1:帮助     ESC:返回");
    p.numberHelp = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口");
    p.supplierHelp = QStringLiteral("回车:下一项     F1:帮助     F12:选择单位     F2:切换窗口     F3:上一项");
    p.warehouseHelp = QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项    F4:下拉菜单");
    p.clerkHelp = QStringLiteral("回车:查询确认     F1:帮助     F2:切换窗口     F3:上一项    F4:下拉菜单");
    p.stripButtons = 5;
    // The menu entries below pass their caption to Sort_Click, and OrderSort gets the chosen word,
    // so a new entry needs a word that OrderSort knows.
    p.sort = [](const QString& item) { return purchasing::OrderSort(item); };
    p.markPage = [](ui::FlexGrid* grid, int firstRow, std::vector<std::vector<QVariant>>& rows) {
        goods::MarkPage(grid, firstRow, rows, kColPosted, {kColAmount});
    };
    return p;
}

}  // namespace

void Frm汽配进货订单查询::Run() { ui::RunLoaded<Frm汽配进货订单查询>(); }

Frm汽配进货订单查询::Frm汽配进货订单查询()
    : PurchaseListQuery("Frm汽配进货订单查询", QStringLiteral("商品采购订单查询"), orderParams()) {
    SmartNetXpButton明细->onClick = [this] { SmartNetXpButton明细_Click(); };
    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    // The button strip steps by 1400, so 60 + 3 * 1400 = 4260 is the fourth place, after the three
    // before it.
    NewButtons(Frame2, QRect(60 + 3 * 1400, 50, 1300, 400), {0, 0},
               {{&SmartNetXpButton订单完成查询, "SmartNetXpButton订单完成查询", "订单完成(&W)",
                 [this] { SmartNetXpButton订单完成查询_Click(); }}});

    makeMenu({{&pop订货单号, "pop订货单号", "订货单号", [this] { Sort_Click("订货单号"); }},
              {&pop供应商, "pop供应商", "供应商", [this] { Sort_Click("供应商"); }},
              {&pop仓库, "pop仓库", "仓库", [this] { Sort_Click("仓库"); }},
              {&pop日期, "pop日期", "日期", [this] { Sort_Click("日期"); }},
              {&pop业务员, "pop业务员", "业务员", [this] { Sort_Click("业务员"); }}});

    // 订货单号 takes the width kept for 采购单号 and keeps none of its own.
    useWidths({{0, nullptr},
               {kColId, nullptr},
               {kColType, nullptr},
               {kColOrderNo, "单据编号"},
               {kColNo, "单据编号"},
               {kColSupplier, "客户名称"},
               {kColStore, "单据仓库"},
               {kColSubtotal, nullptr},
               {12, nullptr},
               {13, nullptr},
               {kColSettled, nullptr},
               {17, nullptr},
               {18, nullptr},
               {kColSummary, "摘要"},
               {kColNote, "备注"}},
              {{kColNo, "单据编号"}, {kColSupplier, "客户名称"}, {kColStore, "单据仓库"}, {kColSummary, "摘要"}, {kColNote, "备注"}});
    useFrames({Frame5, Frame2}, {Frame1});
    useFieldKeys(DBCombo2);
}

void Frm汽配进货订单查询::Form_Load() {
    loadList({{QStringLiteral("翎岫软件"), 900},
              {QString(), 500},
              {QStringLiteral("总数量"), 800},
              {QString(), 600},
              {QStringLiteral("总金额"), 800},
              {QString(), 1000},
              {QString(), 8000}});
}

// Sizes exactly the columns missing from the useWidths lists: date, amount, items, quantity, clerk
// and posted. The unit is the width of a "-" in the present font, so the widths have to be set
// again when the font changes.
void Frm汽配进货订单查询::SetShow() {
    BackOfficeReport::SetShow();
    const int w = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-'));
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    MSFlexGrid1->setColWidthTwips(kColAmount, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColItems, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    MSFlexGrid1->setColWidthTwips(kColClerk, NameChars * w);
    MSFlexGrid1->setColWidthTwips(kColPosted, 5 * w);
}

purchasing::OrderFilter Frm汽配进货订单查询::filter() const {
    return {.from = startDate(),
            .to = endDate(),
            .number = Text1->text(),
            .supplier = Text2->text(),
            .warehouse = DBCombo2->text(),
            .clerk = DBCombo4->text()};
}

PurchaseListQuery::ListRead Frm汽配进货订单查询::listQuery() const {
    // One copy of the filter serves both the list and the totals. The function holds it by value,
    // so the totals match the list even if a field is edited before they are read.
    const purchasing::OrderFilter f = filter();
    return {purchasing::OrderList(f, order_), [f](db::Connection& c) { return purchasing::OrderTotals(c, f); }};
}

std::optional<std::pair<QDate, QDate>> Frm汽配进货订单查询::dateBounds(db::Connection& car) const {
    // Passes the current filter, where the completion query passes an empty one.
    return purchasing::OrderDateBounds(car, filter());
}

void Frm汽配进货订单查询::afterList() {
    for (int col : {kColDate, kColStore, kColItems, kColQty, kColClerk}) MSFlexGrid1->setColAlignmentCode(col, kAlignCentre);
}

// The base decides first, and a refused row leaves the help text alone. The text is written
// afterwards so that it replaces whatever the base put in panel 7.
bool Frm汽配进货订单查询::moveToRow(int gridRow) {
    if (!PurchaseListQuery::moveToRow(gridRow)) return false;
    statusBar()->setPanelText(7, QStringLiteral("回车:编辑查询条件     ESC:返回"));
    return true;
}

// Fills the blank panels after 总数量 and 总金额. The print handler reads both back, so the printout
// carries the same texts.
void Frm汽配进货订单查询::ValuePrice() {
    // The exact sum, shown as numbers show: two orders of 1.5 give 3.
    statusBar()->setPanelText(4, NumberText(totals().quantity));
    statusBar()->setPanelText(6, FormatAmount(totals().paid));
}

void Frm汽配进货订单查询::SmartNetXpButton明细_Click() {
    // The viewer numbers an order by its 订货单号 whatever the mode; the windows behind keep theirs.
    bool opened = false;
    {
        // The mode is 2 just for this block and goes back to its former value at the brace, also
        // when no viewer opens. The focus moves after that, and only if one was opened.
        const ui::ScopedValue mode(DocMode, 2);
        opened = openViewer();
    }
    if (opened) MSFlexGrid1->setFocus();
}

void Frm汽配进货订单查询::SmartNetXpButton打印_Click() {
    // Hands over the list's query and not its rows, so the printout reads the orders again, while
    // the period and totals travel as the texts shown here.
    handOver([this] {
        Frm汽配进货订单查询打印::Run({listed(), Cmd开始日期->caption(), Cmd结束日期->caption(), statusBar()->panelText(4),
                                      statusBar()->panelText(6)});
    });
}

void Frm汽配进货订单查询::SmartNetXpButton订单完成查询_Click() {
    // Both rights are needed, and the first one missing ends the click. The name asked for differs
    // from the word shown: a user with 汽配采购 but without 汽配查询 is refused with 商品查询.
    for (const auto& [right, word] : {std::pair{"汽配采购", "商品采购"}, std::pair{"汽配查询", "商品查询"}}) {
        if (HasRight(QString::fromUtf8(right))) continue;
        PlayAlertSound();
        ui::Msg(RefusalText(QString::fromUtf8(word), true), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    OpenWindow(QStringLiteral("Frm汽配进货订单完成明细查询"), QStringLiteral("订单完成明细查询"));
    MSFlexGrid1->setFocus();
}

void Frm汽配进货订单查询::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int bar = ui::PixelsToTwipsY(statusBar()->height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    // At a width of 12000 this gives 12000 - 440 = 11560, used for the grid and the filter frame
    // alike. The height leaves room for the status bar and 100 more; max keeps a very small window
    // from giving negative sizes.
    const int gridW = std::max(0, W - 2 * (120 + 100));
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, kGridTop, gridW, std::max(0, H - kGridTop - bar - 100)));
    Frame1->resize(ui::TwipsToPixelsX(gridW), Frame1->height());
    // Keeps the frame at the right edge. This line works in pixels, so just the gap of 100 twips
    // is converted.
    Frame5->move(std::max(0, width() - Frame5->width() - ui::TwipsToPixelsX(100)), Frame5->y());
}
