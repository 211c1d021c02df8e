/*
 * Shows one stock document whose id the caller has left in DocId. The constructor builds the
 * header boxes from a table. Form_Load reads header and lines into doc_ in one go, binds the lines
 * to the grid, then sets headings and widths and fills the boxes from the same table. Widths go
 * through a shared goods-width store: SetShow loads them under the window's key and SaveWidth puts
 * them back under it. The grid must be bound and sized before its columns are centred, because the
 * centring looks at the widths.
 */
#include "purchasing/Frm汽配进货单明细.h"

#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>
#include <tuple>

namespace {
// The constructor, SetShow and SaveWidth share this key, so widths are read back from the place
// they were stored.
const QString kWidthKey = QStringLiteral("进货单明细");
constexpr int kLastMarked = 23;

enum class Shown { Field, Number, Due, Discount, Paid };
struct HeaderBox {
    int label;
    const char* caption;
    int text;
    Shown shown;
    const char* column;  // for Shown::Field
    int row, slot, span;  // four rows of five slots
    Qt::Alignment align;
};
constexpr Qt::Alignment C = Qt::AlignHCenter, L = Qt::AlignLeft, R = Qt::AlignRight;
// Drives both the constructor, which places the boxes, and Form_Load, which fills them. The first
// number indexes Label and the third indexes Text, so each must stay unique within its own array.
// Slot plus span must not pass 5: 摘要 starts at slot 0 and spans 5, taking the whole last row.
constexpr std::array<HeaderBox, 14> kHeader{{
    {1, "采购单号", 2, Shown::Number, nullptr, 0, 0, 1, C},
    {9, "仓    库", 4, Shown::Field, "仓库", 0, 1, 1, C},
    {13, "总 项 数", 6, Shown::Field, "总项数", 0, 2, 1, C},
    {23, "业 务 员", 9, Shown::Field, "业务员", 0, 3, 1, C},
    {2, "应付金额", 11, Shown::Due, nullptr, 0, 4, 1, R},
    {5, "类    型", 3, Shown::Field, "类型", 1, 0, 1, C},
    {3, "日    期", 5, Shown::Field, "日期", 1, 1, 1, C},
    {15, "总 数 量", 7, Shown::Field, "总数量", 1, 2, 1, C},
    {17, "仓 管 员", 10, Shown::Field, "仓管员", 1, 3, 1, C},
    {4, "优惠金额", 12, Shown::Discount, nullptr, 1, 4, 1, R},
    {7, "供 应 商", 1, Shown::Field, "供应商", 2, 0, 2, L},
    {8, "备    注", 14, Shown::Field, "备注", 2, 2, 2, L},
    {11, "实付金额", 8, Shown::Paid, nullptr, 2, 4, 1, R},
    {6, "摘    要", 13, Shown::Field, "摘要", 3, 0, 5, L},
}};

// Saved widths of the grid's columns by position; 0 hides the others.
struct SavedColumn {
    int col;
    const char* width;  // entry of GoodsWidths
    int caption;        // element of ItemCaptions; 0: the field's name heads it
};
// SetShow and SaveWidth both walk this table, so a column added here is restored and stored alike.
// The positions must follow the order of DocumentLineColumns.
constexpr std::array<SavedColumn, 11> kSaved{{
    {3, "编码", 1}, {4, "型号", 2}, {5, "名称", 3}, {6, "规格", 4}, {7, "品牌", 5}, {8, "车型", 6},
    {10, "产地", 8}, {12, "单位", 7}, {21, "保质期", 0}, {22, "颜色", 0}, {23, "明细备注", 0},
}};
constexpr int kCentred[] = {7, 8, 10, 12, 22};
constexpr int kPriceCol = 13;

}  // namespace

void Frm汽配进货单明细::Run() { ui::RunLoaded<Frm汽配进货单明细>(); }

Frm汽配进货单明细::Frm汽配进货单明细()
    : DocumentViewFrame("Frm汽配进货单明细", QStringLiteral("商品进货单明细"), "采购单", kWidthKey,
                        int(purchasing::DocumentLineColumns().size()), kLastMarked) {
    // A posted document is changed only by its own windows: the boxes only show it.
    for (const HeaderBox& b : kHeader) addHeaderBox(b.label, b.caption, b.text, {b.row, b.slot, b.span}, b.align);
    SmartNetXpButton尺码颜色 = ui::NewButton("SmartNetXpButton尺码颜色", "尺码颜色", this, ui::TwipsRect(120, 6560, 1200, 400));
    SmartNetXpButton尺码颜色->hide();
}

void Frm汽配进货单明细::Form_Load() {
    LoadLooks();

    try {
        doc_ = purchasing::ReadDocumentView(DocId);
    } catch (const std::exception& e) {
        // After a failed read the window still opens, with an empty document, and the steps below
        // run on it as usual.
        doc_ = {};
        ShowDbError(e);
    }
    MSFlexGrid1->setColumnFormat(kPriceCol, AmountText);
    MSFlexGrid1->bind(purchasing::DocumentLineColumns(), doc_.lines.rows);
    ShowItemName();
    SetShow();

    // The number by the document's own kind: an order has no 采购单号 to show.
    Label[1]->setText(doc_.numberCaption());
    for (const HeaderBox& b : kHeader) {
        QString shown;
        switch (b.shown) {
            case Shown::Field: shown = doc_.text(QString::fromUtf8(b.column)); break;
            case Shown::Number: shown = doc_.number(); break;
            case Shown::Due: shown = doc_.due(); break;
            case Shown::Discount: shown = doc_.discount(); break;
            case Shown::Paid: shown = doc_.paid(); break;
        }
        Text[std::size_t(b.text)]->setText(shown);
    }
    // A column of width 0 is left alone, which is why SetShow has to run first.
    for (int c : kCentred)
        if (MSFlexGrid1->colWidthTwips(c) != 0) MSFlexGrid1->setColAlignment(c, Qt::AlignHCenter);
    // A transfer has two warehouses and no supplier: the supplier's box (label 7) becomes the
    // receiving one, the warehouse's box (label 9) the giving one.
    if (doc_.isTransfer()) {
        Label[7]->setText(QStringLiteral("调入仓库"));
        Label[9]->setText(QStringLiteral("调出仓库"));
    }
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货单明细::ShowItemName() {
    for (const SavedColumn& s : kSaved)
        if (s.caption > 0) MSFlexGrid1->setTextMatrix(0, s.col, ItemCaptions[std::size_t(s.caption)]);
    MSFlexGrid1->setTextMatrix(0, 21, ItemCaption12);
}

void Frm汽配进货单明细::SetShow() {
    try {
        LoadGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The width of one "-" in the grid's font is the unit for the fixed columns, so they grow with
    // the font. At 60 twips a dash, column 17 gets 7 * 60 = 420.
    const int dash = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-'));
    const bool tax = SysChoice[4];
    // All columns start hidden, so one that is not set below stays hidden, including after an
    // earlier call had shown it.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (const SavedColumn& s : kSaved) MSFlexGrid1->setColWidthTwips(s.col, ShownGoodsWidth(s.width));
    MSFlexGrid1->setColWidthTwips(11, QtyChars * dash);
    MSFlexGrid1->setColWidthTwips(13, MoneyChars * dash);
    MSFlexGrid1->setColWidthTwips(17, tax ? 7 * dash : 0);
    MSFlexGrid1->setColWidthTwips(18, tax ? MoneyChars * dash : 0);
}

void Frm汽配进货单明细::SaveWidth() {
    // The widths are first gathered from the grid and then stored together under the key.
    for (const SavedColumn& s : kSaved)
        KeepGoodsWidth(s.width, MSFlexGrid1->colWidthTwips(s.col));
    try {
        SaveGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}
