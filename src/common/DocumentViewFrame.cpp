/*
 * Shows a document in a window of fixed size, with read-only header boxes above a grid of lines.
 * The derived window places its boxes through addHeaderBox. Row changes in the grid lead to Adjst,
 * which marks the current row. Both buttons call SaveWidth before they do anything else, and
 * Escape in the grid closes by the same route as the button.
 */
#include "common/DocumentViewFrame.h"

#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/WidthDialog.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

DocumentViewFrame::DocumentViewFrame(const QString& objectName, const QString& caption, const char* frameCaption,
                                     QString widthKey, int lineColumns, int lastMarked)
    : ui::Window(objectName, caption, true), widthKey_(std::move(widthKey)), lastMarked_(lastMarked) {
    setFixedSize(ui::TwipsToPixelsX(11400), ui::TwipsToPixelsY(7200));
    Frame1 = ui::NewGroup(this, "Frame1", frameCaption, ui::TwipsRect(120, 60, 11160, 2000));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 2140, 11160, 4300));
    // The heading row alone: rows() below 2 therefore means no lines, which Adjst and the row
    // handler test for.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(lineColumns + 1);
    MSFlexGrid1->setAllowUserResizing(true);

    SmartNetXpButton选择 = ui::NewButton("SmartNetXpButton选择", "表栏(&W)", this, ui::TwipsRect(8640, 6560, 1200, 400));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", this, ui::TwipsRect(9960, 6560, 1200, 400));
    SmartNetXpButton选择->onClick = [this] { SmartNetXpButton选择_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    OnGridEnterEscape(MSFlexGrid1, [] {}, [this] { SmartNetXpButton退出_Click(); });
    setTabOrder(MSFlexGrid1, SmartNetXpButton退出);
}

// Slots are 2200 twips wide and rows 400 apart. Slot 2, row 1, span 2 puts the label at x 4520 and
// the box at 5420, 3400 wide, ending 100 short of slot 4. The label and text numbers both name the
// controls and index the arrays, so a repeated number replaces the earlier pointer.
void DocumentViewFrame::addHeaderBox(int label, const char* caption, int text, HeaderPlace at, Qt::Alignment align) {
    constexpr int kSlotWidth = 2200, kLabelWidth = 860, kBoxGap = 900;
    const int x = 120 + at.slot * kSlotWidth, y = 300 + at.row * 400;
    Label[std::size_t(label)] = ui::NewLabel(QStringLiteral("Label%1").arg(label).toUtf8().constData(), caption, Frame1,
                                             ui::TwipsRect(x, y + 40, kLabelWidth, 255));
    QLineEdit* t = ui::NewField(QStringLiteral("Text%1").arg(text).toUtf8().constData(), 0, Frame1,
                                ui::TwipsRect(x + kBoxGap, y, at.span * kSlotWidth - kBoxGap - 100, 300));
    t->setReadOnly(true);
    t->setAlignment(align | Qt::AlignVCenter);
    Text[std::size_t(text)] = t;
}

void DocumentViewFrame::LoadLooks() {
    ui::SetBackColor(this, FormBackColor);
    for (ui::XpButton* b : {SmartNetXpButton选择, SmartNetXpButton退出}) b->setFaceColor(FormBackColor);
    ui::SetBackColor(Frame1, AreaColor);
    UseGridFont(this, {MSFlexGrid1});
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
}

void DocumentViewFrame::Adjst() {
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, MSFlexGrid1->rows() < 2 ? 0 : lastMarked_);
}

void DocumentViewFrame::MSFlexGrid1_RowColChange() {
    if (MSFlexGrid1->rows() < 2) return;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

// SetShow runs only when the dialog returns true, but the row is marked again and the grid focused
// either way.
void DocumentViewFrame::SmartNetXpButton选择_Click() {
    SaveWidth();
    if (EditGoodsWidths(widthKey_)) SetShow();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// Closing ends in reject(), so an opener sees the same result by button or Escape.
void DocumentViewFrame::SmartNetXpButton退出_Click() {
    SaveWidth();
    hide();
    reject();
}
