/*
 * Holds three constant tables, one by 类型 and two by mode 1 to 6, and answers questions about a
 * purchase document from the matching row. A 类型 goes through FindKind, which compares it trimmed;
 * a mode number goes through Mode or EditorOf, which share the ValidMode test and fall back to row
 * 2. The tables are built on first use and never change, so the pointers and references handed out
 * stay good for the rest of the run. Captions that depend on both mode and 类型 are put together by
 * the DocumentMode methods.
 */
#include "purchasing/DocumentKinds.h"

#include "goods/DocumentModes.h"

namespace purchasing {

namespace {
using M = StockMove;

const QString kOrder = QStringLiteral("订货");
}  // namespace

// The caption does not follow the sign: 赠出 and 借出 also have -1, yet they get 入库(&R). type is
// compared without trimming, which works for the table's own rows because they carry no blanks.
QString DocumentKind::postCaption() const {
    return type == QStringLiteral("进货退货") || type == QStringLiteral("报损") ? QStringLiteral("出库(&R)")
                                                                                : QStringLiteral("入库(&R)");
}

const std::vector<DocumentKind>& DocumentKindList() {
    static const std::vector<DocumentKind> kinds{
        {kOrder, 1, M::None},
        {QStringLiteral("进货"), 1, M::Receipt},
        {QStringLiteral("进货退货"), -1, M::Receipt},
        {QStringLiteral("赠进"), 1, M::GiftIn},
        {QStringLiteral("借入"), 1, M::Receipt},
        {QStringLiteral("借出归还"), 1, M::AtCost},
        {QStringLiteral("借入归还"), -1, M::AtCost},
        {QStringLiteral("赠出"), -1, M::AtCost},
        {QStringLiteral("借出"), -1, M::AtCost},
        {QStringLiteral("报损"), -1, M::Receipt},
        {QStringLiteral("报溢"), 1, M::Receipt},
        {QStringLiteral("调拨"), 1, M::Transfer},
        {QStringLiteral("调拨入库"), 1, M::Receipt},
    };
    return kinds;
}

const DocumentKind* FindKind(const QString& type) {
    const QString t = type.trimmed();
    for (const DocumentKind& k : DocumentKindList())
        if (k.type == t) return &k;
    return nullptr;
}

int LineSign(const QString& type) {
    const DocumentKind* k = FindKind(type);
    // A 类型 missing from the table counts as +1, so its quantities keep their sign.
    return k ? k->sign : 1;
}

QString DocumentMode::numberColumn() const {
    return mode == 1 ? QStringLiteral("订货单号") : QStringLiteral("采购单号");
}

QString DocumentMode::deleteQuestion(const QString& number, const QString& type) const {
    // Indexed by mode, so mode must lie within 0 to 6; slot 5 is blank because a lossOverflow row
    // returns on the next line. For number A1, mode 2 asks 是否确定删除当前'A1' 采购单?, and a 报损 document
    // asks 是否确定删除当前<A1>报损单?.
    static const char* nouns[] = {"", "订货单", "采购单", "采购退货单", "内部入库单", "", "调拨单"};
    if (lossOverflow) return QStringLiteral("是否确定删除当前<") + number + '>' + type + QStringLiteral("单?");
    return QStringLiteral("是否确定删除当前'") + number + QStringLiteral("' ") + QString::fromUtf8(nouns[mode]) + '?';
}

QString DocumentMode::printTitle(const QString& type) const {
    static const char* titles[] = {"", "采购订货单", "采购单", "采购退货单", "内部入库单", "", "调拨单"};
    return lossOverflow ? type + QStringLiteral("单") : QString::fromUtf8(titles[mode]);
}

QString DocumentMode::printNumberLabel(const QString& type) const {
    static const char* labels[] = {"", "订货单号", "采购单号", "采购单号", "入库单号", "", "调拨单号"};
    return lossOverflow ? type + QStringLiteral("单号") : QString::fromUtf8(labels[mode]);
}

QString DocumentMode::printPartnerLabel() const {
    return mode == 6 ? QStringLiteral(" 调入仓库::") : QStringLiteral(" 供应商名称:");
}

QString DocumentMode::printWarehouseLabel() const {
    return mode == 6 ? QStringLiteral("调出仓库") : QStringLiteral("仓库");
}

bool DocumentMode::lists(const QString& type) const { return types.contains(type.trimmed()); }

bool ValidMode(int mode) { return mode >= 1 && mode <= 6; }

const DocumentMode& Mode(int mode) {
    static const std::vector<DocumentMode> modes = [] {
        const QString in = QStringLiteral("入库"), notIn = QStringLiteral("未入库");
        const QString post = QStringLiteral("入库(&R)");
        const QString docQuery = QStringLiteral("Frm汽配进货单查询");
        // One slot more than there are modes, so a mode number is its own index; slot 0 is never
        // handed out.
        std::vector<DocumentMode> m(7);
        // The values are matched to DocumentMode's fields by position, up to queryWindow. A field
        // put in before that one needs a value in all six rows; counterRow is not listed and keeps
        // its default of 7.
        m[1] = {1, "采购订单", "采购订单", 280, {kOrder}, kOrder, true, false, false, -1, false, in, notIn, post,
                QStringLiteral("Frm汽配进货订单查询")};
        m[2] = {2, "采购入库单", "采购入库单", 350, {"进货"}, "进货", false, true, true, 0, true, in, notIn, post, docQuery};
        m[3] = {3, "采购退货", "采购退货", 370, {"进货退货"}, "进货退货", false, true, true, 1, true,
                QStringLiteral("出库"), QStringLiteral("未出库"), QStringLiteral("出库(&R)"), docQuery};
        m[4] = {4, "内部出入库", "内部出入库", 248, {"赠进", "借入", "借出归还", "借入归还", "赠出", "借出"}, "赠进",
                false, false, false, -1, false, in, notIn, post, QStringLiteral("Frm库存内部出入库单查询")};
        m[5] = {5, "报损报溢", "报损报溢", 242, {"报损", "报溢"}, "报损", false, false, false, -1, false, in, notIn, post,
                QStringLiteral("Frm库存报损单查询")};
        m[6] = {6, "调拨", "商品调拨", 243, {"调拨"}, "调拨", false, false, false, -1, false, in, notIn, post,
                QStringLiteral("Frm库存调拨单查询")};
        // The receipts keep the row the six modes once shared.
        const char* const keys[] = {"", "采购订单", "采购入库", "采购退货", "内部出入库", "报损报溢", "商品调拨"};
        for (int i = 1; i <= 6; ++i) m[std::size_t(i)].widthKey = QString::fromUtf8(keys[i]);
        // Set by name because these fields come after the positional values. Both constants are
        // used as indexes, so they must stay within 0 to 6.
        m[goods::kInternalInOutMode].internalInOut = true;
        m[goods::kLossOverflowMode].lossOverflow = true;
        return m;
    }();
    return modes[std::size_t(ValidMode(mode) ? mode : 2)];
}

const EditorLayout& EditorOf(int mode) {
    static const std::vector<EditorLayout> layouts = [] {
        using F = FirstField;
        std::vector<EditorLayout> l(7);
        // Fields not named keep the defaults in EditorLayout. firstOn and firstOff have none
        // there, so a row that omitted them would start on OrderNo, the enum's first value; a new
        // row should name both.
        l[1] = {.frameCaption = "采购订货单编辑表", .dateLabel = "订货日期", .orderNo = true, .docNo = false,
                .storekeeper = false, .firstOn = F::Warehouse, .firstOff = F::OrderNo};
        l[2] = {.frameCaption = "采购入库单编辑表", .dateLabel = "采购日期", .firstOn = F::Warehouse, .firstOff = F::DocNo};
        // Returns are edited with the receipts' layout; the copy has to come after row 2 is
        // filled.
        l[3] = l[2];
        l[4] = {.frameCaption = "内部出入库单编辑表", .dateLabel = "入库日期", .typeEditable = true,
                .buyerLabel = "经 办 人", .partnerLabel = "单位名称", .typeFilter = "内部", .firstOn = F::Type,
                .firstOff = F::DocNo};
        l[5] = {.docNoLabel = "报损单号", .typeEditable = true, .buyer = false, .partner = false,
                .partnerFrom = PartnerSource::None, .typeFilter = "报损报溢", .firstOn = F::Type, .firstOff = F::Type};
        // The transfer's number box stays disabled: with row 1 off its first focus is the target.
        l[6] = {.frameCaption = "调拨单编辑表", .dateLabel = "调拨日期", .docNoLocked = true, .target = true,
                .warehouseLabel = "调出仓库", .storekeeper = false, .buyer = false, .partner = false,
                .partnerFrom = PartnerSource::Target, .firstOn = F::Target, .firstOff = F::Target};
        return l;
    }();
    return layouts[std::size_t(ValidMode(mode) ? mode : 2)];
}

// The sign is decided here by mode, not by LineSign: in mode 4, 借入 gives pick mode 2 with 1.0 and
// 赠出 gives pick mode 1 with -1.0. AddLine reads pickMode to choose between an existing stock row
// and a goods code, and takes 数量 from quantity.
LineStart LineStartOf(int mode, const QString& type) {
    const QString t = type.trimmed();
    switch (mode) {
    case 4: {
        // Every type but the three inbound ones is taken as going out.
        const bool in = t == QStringLiteral("借入") || t == QStringLiteral("赠进") || t == QStringLiteral("借出归还");
        return in ? LineStart{2, 1.0} : LineStart{1, -1.0};
    }
    case 5:
        if (t == QStringLiteral("报损")) return {1, -1.0};
        if (t == QStringLiteral("报溢")) return {1, 1.0};
        // A 类型 that is neither of the two has no known direction, so no quantity is given and
        // AddLine leaves 数量 out of its insert.
        return {1, std::nullopt};
    case 6: return {1, 1.0};
    case 3: return {2, -1.0};
    default: return {2, 1.0};
    }
}

QString ConfirmHeading(const QString& type, bool posted) {
    // Only the exact text 进货退货 gives 出库; other types, 报损 among them, read 入库. A posted 进货退货
    // becomes 取消进货退货出库.
    const QString verb = type == QStringLiteral("进货退货") ? QStringLiteral("出库") : QStringLiteral("入库");
    return (posted ? QStringLiteral("取消") : QString()) + type + verb;
}

}  // namespace purchasing
