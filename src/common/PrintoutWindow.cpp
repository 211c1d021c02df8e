/*
 * Runs a printout window from load through preview to printing. Form_Load lets the derived window
 * read its rows and prepare, then ShowImage draws a document and hands it over through
 * showDocument, which stores it in doc_ and sets drawn_. The preview and the print button both
 * work from that pair. Drawing, printing and layout errors caught here are told to the operator
 * and leave the window open.
 */
#include "common/PrintoutWindow.h"

#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/SlipWindow.h"
#include "common/dialogs/Frm常用数据打印宽度.h"
#include "platform/print/Printers.h"
#include "platform/print/SlipPreview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QPrintPreviewWidget>

namespace {
constexpr int kStripHeight = 500, kButtonTop = 120, kButtonHeight = 300;
}  // namespace

PrintoutWindow::PrintoutWindow(const QString& objectName, const QString& caption, PrintoutParams params)
    : ui::Window(objectName, caption), params_(std::move(params)), printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(9000));
    Frame1 = AddSlipFrame(this);
    Frame1->setGeometry(ui::TwipsRect(0, 0, kMinWidth - params_.stripMargin, kStripHeight));
    const bool layout = !params_.layoutKey.isEmpty();
    SmartNetXpButton打印 =
        ui::NewButton("SmartNetXpButton打印", "打印(&P)", Frame1, ui::TwipsRect(120, kButtonTop, 1095, kButtonHeight));
    if (layout)
        SmartNetXpButton设置宽度 = ui::NewButton("SmartNetXpButton设置宽度", "设置宽度(&W)", Frame1,
                                                 ui::TwipsRect(1320, kButtonTop, 1530, kButtonHeight));
    // Without a layout key there is no 设置宽度 button, so 返回 moves from 3000 to its place at 1320.
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame1,
                                         ui::TwipsRect(layout ? 3000 : 1320, kButtonTop, 1095, kButtonHeight));
    // The preview asks for its document through this callback. It gets null while drawn_ is false,
    // so an emptied doc_ is not offered to it.
    VSPrinter1 = print::AddSlipPreview(this, printer_, [this] { return drawn_ ? &doc_ : nullptr; });
    VSPrinter1->setGeometry(ui::TwipsRect(params_.previewLeft, params_.previewTop, kMinWidth - params_.widthMargin,
                                          9000 - params_.heightMargin));

    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    if (SmartNetXpButton设置宽度) SmartNetXpButton设置宽度->onClick = [this] { SmartNetXpButton设置宽度_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void PrintoutWindow::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : Frame1->findChildren<ui::XpButton*>()) b->setFaceColor(MenuColor);
}

void PrintoutWindow::Form_Load() {
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    if (params_.ownBackground) ui::SetBackColor(this, FormBackColor);
    SetColor();
    // Rows are read once, here; Prepare may run again after a layout change, so it must be
    // repeatable on the same rows. The size is settled before ShowImage draws.
    LoadRows();
    Prepare();
    Form_Resize();  // a hidden window gets its resize event only when shown
    ShowImage();
}

void PrintoutWindow::showDrawn(const std::function<bool(print::Document&)>& draw) {
    try {
        print::Document doc;
        if (draw(doc)) showDocument(std::move(doc));
    } catch (const std::exception& e) {
        TellFailure(e);
    }
}

bool PrintoutWindow::readCar(const std::function<void(db::Connection&)>& read) {
    try {
        auto c = db::Connection::open(CarDbPath());
        read(*c);
        return true;
    } catch (const std::exception& e) {
        TellFailure(e);
        return false;
    }
}

void PrintoutWindow::showDocument(print::Document doc) {
    // Both members are set before the preview is shown, because its callback reads them.
    doc_ = std::move(doc);
    drawn_ = true;
    print::ShowSlipPreview(VSPrinter1);
}

void PrintoutWindow::showList(const ListPrintoutShape& shape, const ListPrintoutData& data) {
    try {
        print::Document doc;
        if (DrawListPrintout(doc, shape, data)) showDocument(std::move(doc));
    } catch (const std::exception& e) {
        TellFailure(e);
    }
}

// Puts the window back to "nothing drawn", so that drawn_ tells afterwards whether the next
// ShowImage handed over a document.
void PrintoutWindow::discardDocument() {
    doc_ = print::Document();
    drawn_ = false;
}

void PrintoutWindow::SmartNetXpButton打印_Click() {
    // The report is drawn afresh for the printer. Without this reset, a ShowImage that draws
    // nothing would leave drawn_ true and the earlier document would be printed.
    discardDocument();
    ShowImage();
    if (!drawn_) return;  // nothing to print, and nothing to preview again
    try {
        print::printTo(doc_);
    } catch (const std::exception& e) {
        TellFailure(e);  // never lost quietly; the preview stays
    }
    ShowImage();
}

void PrintoutWindow::SmartNetXpButton设置宽度_Click() {
    if (params_.layoutKey.isEmpty()) return;
    // PrintKey is shared: it is set before the dialog runs so that the dialog can find which
    // layout is meant.
    PrintKey = params_.layoutKey;
    DataChanged = false;  // only a store in the dialog counts
    try {
        Frm常用数据打印宽度::Run();
    } catch (const std::exception& e) {
        TellFailure(e);
        return;
    }
    if (!DataChanged) return;
    try {
        // A layout that cannot be read is told and leaves the settings in force, so the redraw
        // below goes ahead with those.
        LoadPrintWidth(params_.layoutKey);
    } catch (const std::exception& e) {
        TellFailure(e);
    }
    Prepare();
    ShowImage();
}

void PrintoutWindow::SmartNetXpButton退出_Click() {
    hide();
    reject();
}

void PrintoutWindow::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

void PrintoutWindow::Form_Resize() {
    // Only a window in its normal state is widened to the minimum. The resize can come back into
    // this method through resizeEvent.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
        ui::PixelsToTwipsX(width()) < kMinWidth)
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int w = ui::PixelsToTwipsX(width()), h = ui::PixelsToTwipsY(height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, w - params_.stripMargin)), Frame1->height());
    // Below zero the preview keeps its present height: with a margin of 1200, a window 1000 twips
    // high gives -200. The widths are cut off at 0 instead.
    const int previewHeight = h - params_.heightMargin;
    VSPrinter1->resize(ui::TwipsToPixelsX(std::max(0, w - params_.widthMargin)),
                       previewHeight < 0 ? VSPrinter1->height() : ui::TwipsToPixelsY(previewHeight));
}
