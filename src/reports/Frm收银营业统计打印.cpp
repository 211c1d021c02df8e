/*
 * Lays the figures of the open statistics window out as lines of text, previews them and prints
 * them. Form_Load copies the category grid and calls ShowImage, which builds doc_ anew, one line
 * at a time through PrinterText. The preview asks for doc_ through a callback that yields nothing
 * until drawn_ is set. Totals and payments are read from the opening window at each drawing, so
 * that window must outlive this one.
 */
#include "reports/Frm收银营业统计打印.h"

#include "common/PrintLayouts.h"
#include "common/Formats.h"
#include "common/SharedVars.h"
#include "common/SlipWindow.h"
#include "platform/print/SlipPreview.h"
#include "platform/db/JetText.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银营业统计.h"

#include <QPrintPreviewWidget>

namespace {

constexpr int kLeft = 100, kTop = 200, kLineStep = 200;
// Label and amount columns come to 27, which fits under the rule of 30 characters.
constexpr int kLabelColumns = 20, kAmountWidth = 7;
const QString kRule = QString(30, u'-');

}  // namespace

void Frm收银营业统计打印::Run(const Frm收银营业统计& from) { ui::RunLoaded<Frm收银营业统计打印>(from); }

Frm收银营业统计打印::Frm收银营业统计打印(const Frm收银营业统计& from)
    : ui::Window("Frm收银营业统计打印", QStringLiteral("营业统计打印")), from_(from),
      printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(5355), ui::TwipsToPixelsY(8205));
    Frame1 = AddSlipFrame(this);
    Frame1->setGeometry(ui::TwipsRect(60, 60, 5220, 500));
    SmartNetXpButton打印 = ui::NewButton("SmartNetXpButton打印", "打印(&P)", Frame1, ui::TwipsRect(120, 100, 1095, 300));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame1, ui::TwipsRect(1335, 100, 1095, 300));
    // The preview exists before anything is drawn, so its callback returns null until ShowImage
    // has finished a first document.
    VSPrinter1 = print::AddSlipPreview(this, printer_, [this] { return drawn_ ? &doc_ : nullptr; });
    VSPrinter1->setGeometry(ui::TwipsRect(120, 720, 5175, 7335));
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->hide();

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm收银营业统计打印::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton退出}) b->setFaceColor(MenuColor);
    const ui::FlexGrid* categories = from_.MSFlexGrid1;
    // The rows are made before the cells are written. Row 0, the heading, is not copied, but the
    // last row is, so the 合计 line reaches the paper.
    MSFlexGrid1->setRows(categories->rows());
    MSFlexGrid1->setCols(3);
    for (int r = 1; r < categories->rows(); ++r)
        for (int c = 1; c <= 2; ++c) MSFlexGrid1->setTextMatrix(r, c, categories->textMatrix(r, c));
    ShowImage();
}

void Frm收银营业统计打印::PrinterText(const QString& text) {
    doc_.setX(kLeft);
    // The step down comes before the text, so y is the last line written. After the title at 200
    // the first line lands on 400.
    doc_.moveDown(kLineStep);
    // A long report goes on to a next page rather than off this one.
    if (doc_.y() + kLineStep > kPageHeight) {
        doc_.newPage();
        doc_.setY(kTop);
    }
    doc_.text(doc_.x(), doc_.y(), text);
}

QString Frm收银营业统计打印::amountLine(QString label, const QString& amount) const {
    // The label is passed by value, so the padding changes only this copy.
    PadRight(label, kLabelColumns);
    return label + FormatWidth(JetVal(amount), kAmountWidth);
}

void Frm收银营业统计打印::rule() { PrinterText(kRule); }

void Frm收银营业统计打印::ShowImage() {
    // Starting from an empty document lets ShowImage be called again without adding a second copy
    // of the report.
    doc_ = print::Document();
    doc_.setTitle(QStringLiteral("营业统计"));
    doc_.setPaper(kPageWidth, kPageHeight);
    doc_.setMargins(0, 0, 0, 0);
    doc_.setFontSize(10);

    const int len = int(ShopName.size());
    QString title;
    // Centres the name over the rule if its characters are two columns wide: 4 characters take 8
    // of 30 columns and get 15 - 4 = 11 in front. A name of 15 or more starts at the left edge.
    if (len < 15) PadRight(title, 15 - len);
    doc_.setX(kLeft);
    doc_.setY(kTop);
    // Written directly, as PrinterText would first move a line down from kTop.
    doc_.text(kLeft, kTop, title + ShopName);
    rule();
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        PrinterText(amountLine(MSFlexGrid1->textMatrix(r, 1), MSFlexGrid1->textMatrix(r, 2)));
    rule();
    PrinterText(amountLine(QStringLiteral("优惠总额:"), from_.Text2->text()));
    PrinterText(amountLine(QStringLiteral("免单总额:"), from_.Text8->text()));
    PrinterText(amountLine(QStringLiteral("计时总额:"), from_.Text6->text()));
    rule();
    PrinterText(amountLine(QStringLiteral("营业总额:"), from_.Text1->text()));
    rule();
    const ui::FlexGrid* payments = from_.MSFlexGrid3;
    for (int r = 1; r < payments->rows(); ++r)
        PrinterText(amountLine(payments->textMatrix(r, 1), payments->textMatrix(r, 2)));
    // The deposits and the rule above them are left out when the amount is zero.
    if (JetVal(from_.Text7->text()) != 0) {
        rule();
        PrinterText(amountLine(QStringLiteral("已收订金:"), from_.Text7->text()));
    }
    // Must be set before the preview is shown, or its callback would still hand over no document.
    drawn_ = true;
    print::ShowSlipPreview(VSPrinter1);
}

void Frm收银营业统计打印::SmartNetXpButton打印_Click() {
    // Keeps the preview's callback from handing out doc_ while it is being rebuilt for the
    // printer.
    drawn_ = false;
    ShowImage();
    PrintOrTell(doc_);
    ShowImage();
}

void Frm收银营业统计打印::SmartNetXpButton退出_Click() {
    hide();
    reject();
}
