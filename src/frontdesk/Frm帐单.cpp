/*
 * Draws the current bill, previews it and prints it, leaving the printed bill's number in BillNo
 * for the opener. Opening, printing and a saved layout change all go through draw(), which
 * replaces bill_ and refreshes the preview. The window object is kept between openings, so
 * Form_Load has to clear what the last one left behind. BillNo stays empty until a print job has
 * gone through.
 */
#include "frontdesk/Frm帐单.h"

#include "common/SharedVars.h"
#include "common/dialogs/Frm打印参数.h"
#include "common/SlipWindow.h"
#include "platform/print/SlipPreview.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QPrintPreviewWidget>
#include <algorithm>

namespace {
constexpr int kWidth = 7000, kHeight = 9000;

void tell(const QString& text) { ui::Msg(text, QStringLiteral("提示"), ui::Icon::Warning); }
}  // namespace

Frm帐单& Frm帐单::Instance() { return ui::KeptWindow([] { return new Frm帐单(); }); }

void Frm帐单::Run() { ui::ShowLoaded(Instance()); }

Frm帐单::Frm帐单() : ui::Window("Frm帐单", QStringLiteral("帐单")), printer_(QPrinter::HighResolution) {
    // No resize event reaches a window that is still hidden, so resizeEvent cannot run here before
    // VSPrinter1 and Frame1 exist.
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));

    // Hands out the address of the member's document, so assigning a new bill_ changes what is
    // shown without another pointer. It gives null until a draw has succeeded.
    VSPrinter1 = print::AddSlipPreview(this, printer_, [this] { return drawn_ ? &bill_.doc : nullptr; });
    VSPrinter1->setFocusPolicy(Qt::StrongFocus);
    Frame1 = AddSlipFrame(this);
    const SlipButtons buttons = AddSlipButtons(Frame1);
    SmartNetXpButton打印 = buttons.print;
    SmartNetXpButton设置 = buttons.setup;
    SmartNetXpButton取消 = buttons.cancel;
    // The preview comes first, so it has the focus when the window opens.
    QWidget::setTabOrder(VSPrinter1, SmartNetXpButton打印);
    QWidget::setTabOrder(SmartNetXpButton打印, SmartNetXpButton设置);
    QWidget::setTabOrder(SmartNetXpButton设置, SmartNetXpButton取消);
    Form_Resize();

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
    SmartNetXpButton设置->onClick = [this] { SmartNetXpButton设置_Click(); };
}

void Frm帐单::Form_Load() {
    ColourSlipWindow(this, Frame1, {SmartNetXpButton打印, SmartNetXpButton设置, SmartNetXpButton取消});
    Form_Resize();  // a hidden window gets its resize event only when shown
    BillNo.clear();
    // With drawn_ false, a failing first draw leaves the preview without a document instead of
    // showing the bill of the last opening.
    drawn_ = false;
    bill_ = BillPrintout();
    ShowImage();
}

bool Frm帐单::draw() {
    try {
        // If DrawBill throws, the assignment is never reached: bill_ and drawn_ stay as they were,
        // so a bill drawn earlier remains in the preview.
        bill_ = DrawBill();
        drawn_ = true;
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
        return false;
    }
    print::ShowSlipPreview(VSPrinter1);
    return true;
}

void Frm帐单::ShowImage() { draw(); }

void Frm帐单::SmartNetXpButton打印_Click() {
    // What stands now is printed, not what the preview showed.
    if (!draw()) return;
    try {
        print::printTo(bill_.doc, bill_.printer);
    } catch (const print::Error& e) {
        // Nothing came out: the opener must not take the number as printed.
        tell(e.message());
        return;
    }
    // Taken before the next draw, which replaces bill_ and with it the number. That draw only
    // refreshes the preview; if it fails, the message appears but BillNo stands. A later print
    // that fails also leaves the number of the earlier one.
    BillNo = bill_.number;
    draw();
}

void Frm帐单::SmartNetXpButton取消_Click() {
    hide();
    // The result is a rejection even after a successful print, so an opener learns from BillNo,
    // not from the dialog's result, whether a bill came out.
    reject();
}

void Frm帐单::SmartNetXpButton设置_Click() {
    PrintKey = kBillLayout;
    // The flag is shared and may still be true from elsewhere, so it is cleared right before the
    // dialog opens. It is tested even after an exception, so a layout saved before the failure
    // still redraws.
    DataChanged = false;  // only a saved layout redraws
    try {
        Frm打印参数::Run();
    } catch (const std::exception& e) {
        tell(db::ErrorText(e));
    }
    if (DataChanged) ShowImage();  // the layout and its printer are read anew
}

void Frm帐单::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

void Frm帐单::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    // The window is kept, so without this it could reopen with the focus on the button used last.
    VSPrinter1->setFocus();
}

void Frm帐单::Form_Resize() {
    const int w = width(), h = height();
    // In twips, a height of 9000 gives a preview of 8400 and a button frame from 8450 to 8950, so
    // 50 stay free above and below the frame. The limits at 0 keep a very small window from
    // producing negative sizes.
    VSPrinter1->setGeometry(0, 0, std::max(0, w - ui::TwipsToPixelsX(200)),
                            std::max(0, h - ui::TwipsToPixelsY(600)));
    Frame1->setGeometry(0, std::max(0, h - ui::TwipsToPixelsY(550)), std::max(0, w - ui::TwipsToPixelsX(100)),
                        ui::TwipsToPixelsY(500));
}
