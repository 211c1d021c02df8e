#include "requisitions/Frm汽配销售单明细.h"

#include "common/GridWidths.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "requisitions/IssueLineGrid.h"
#include "requisitions/Requisitions.h"

#include <memory>

namespace {
const QString kWidthKey = QStringLiteral("销售单明细");

// The header: label, caption, box, field, row and slot (four rows of five), span, alignment.
struct HeaderBox {
    int label;
    const char* caption;
    int text;
    const char* field;  // nullptr: Text1, filled by the load
    int row, slot, span;
    Qt::Alignment align;
};
constexpr Qt::Alignment C = Qt::AlignHCenter, L = Qt::AlignLeft, R = Qt::AlignRight;
constexpr std::array<HeaderBox, 14> kHeader{{
    {1, "销售单号", 1, nullptr, 0, 0, 1, C},
    {9, "仓  库", 4, "仓库", 0, 1, 1, C},
    {13, "总 项 数", 7, "总项数", 0, 2, 1, C},
    {23, "业务员", 9, "业务员", 0, 3, 1, C},
    {19, "出库金额", 10, "小计", 0, 4, 1, R},
    {5, "类    型", 3, "类型", 1, 0, 1, C},
    {3, "日  期", 5, "日期", 1, 1, 1, C},
    {15, "总 数 量", 8, "总数量", 1, 2, 1, C},
    {2, "仓管员", 6, "仓管员", 1, 3, 1, C},
    {17, "折    扣", 11, "折扣", 1, 4, 1, C},
    {7, "客户名称", 2, "客户名称", 2, 0, 2, L},
    {8, "备    注", 14, "备注", 2, 2, 2, L},
    {11, "实际金额", 12, "金额", 2, 4, 1, R},
    {6, "摘    要", 13, "摘要", 3, 0, 5, L},
}};
constexpr int kAmountCols[] = {requisitions::kLinePrice, requisitions::kLineTaxPrice, requisitions::kLineCost,
                               requisitions::kLineProfit};
}  // namespace

void Frm汽配销售单明细::Run() { ui::RunLoaded<Frm汽配销售单明细>(); }

Frm汽配销售单明细::Frm汽配销售单明细()
    : DocumentViewFrame("Frm汽配销售单明细", QStringLiteral("销售单明细"), "销售单", kWidthKey,
                        int(requisitions::LineColumns().size()), requisitions::kLineLastMarked) {
    for (const HeaderBox& b : kHeader) {
        addHeaderBox(b.label, b.caption, b.text, {b.row, b.slot, b.span}, b.align);
        // 摘要 and 备注 can be selected and scrolled; the others are shown only.
        Text[std::size_t(b.text)]->setEnabled(b.text == 13 || b.text == 14);
    }
}

void Frm汽配销售单明细::Form_Load() {
    LoadLooks();

    doc_ = {};
    try {
        auto car = db::Connection::open(CarDbPath());
        doc_ = requisitions::ReadSaleDocument(*car, SaleDocId);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // A document deleted meanwhile shows no line, never another document's.
    if (!doc_.found()) ui::Msg(requisitions::kDocumentGoneMessage, QStringLiteral("提示"), ui::Icon::Information);
    // The lines as one held page, formatted before they are shown: no item per cell.
    auto rows = std::make_shared<ui::FlexGrid::Values>(std::move(doc_.lines.rows));
    for (auto& row : *rows)
        for (int c : kAmountCols) row[std::size_t(c - 1)] = requisitions::AmountCell(row[std::size_t(c - 1)]);
    MSFlexGrid1->bindPaged(requisitions::LineColumns(), std::move(rows));
    SetShow();

    // The number and the customer's caption by the opener's mode, then by the type.
    const bool order = DocMode == 1, transfer = DocMode == 3;
    Label[1]->setText(order ? QStringLiteral("订货单号") : transfer ? QStringLiteral("调拨单号") : QStringLiteral("销售单号"));
    if (transfer) Label[7]->setText(QStringLiteral("入库仓库"));
    for (const HeaderBox& b : kHeader)
        Text[std::size_t(b.text)]->setText(
            doc_.text(b.field ? QString::fromUtf8(b.field) : order ? QStringLiteral("订货单号") : QStringLiteral("销售单号")));
    requisitions::CentreIssueLines(*MSFlexGrid1);
    ShowItemName();
    if (Text[3]->text() == requisitions::kType) Label[7]->setText(QStringLiteral("领用部门"));
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm汽配销售单明细::ShowItemName() { requisitions::CaptionIssueLines(*MSFlexGrid1, false); }

void Frm汽配销售单明细::SetShow() {
    const int w = LoadGoodsGridWidths(kWidthKey, *MSFlexGrid1);
    requisitions::ShowIssueLineWidths(*MSFlexGrid1, {.tax = SysChoice[5], .cost = SysChoice[6] && HasRight("汽配采购")}, w);
}

void Frm汽配销售单明细::SaveWidth() {
    requisitions::KeepIssueLineWidths(*MSFlexGrid1);
    SaveGoodsGridWidths(kWidthKey);
}
