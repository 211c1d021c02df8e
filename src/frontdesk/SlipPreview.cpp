/*
 * Builds the parts the slip preview windows share and shows a drawn document in them. A window
 * takes the frame first, since the buttons are its children, then colours both from the shared
 * colours and adds the preview. The preview keeps no document: it holds a callback that is asked
 * at every paint, so ShowSlipPreview is called after a new drawing to bring its pages up.
 */
#include "frontdesk/SlipPreview.h"

#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QPrintPreviewWidget>
#include <QPrinter>

QFrame* AddSlipFrame(QWidget* window) {
    auto* frame = new QFrame(window);
    frame->setObjectName("Frame1");
    frame->setAutoFillBackground(true);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

SlipButtons AddSlipButtons(QFrame* frame) {
    auto button = [frame](const char* name, const char* caption, int x) {
        auto* b = new ui::XpButton(QString::fromUtf8(name), QString::fromUtf8(caption), frame);
        b->setGeometry(ui::TwipsRect(x, 100, 1050, 300));
        return b;
    };
    SlipButtons out;
    out.print = button("SmartNetXpButton打印", "打印(&P)", 120);
    out.setup = button("SmartNetXpButton设置", "设置(&S)", 1290);
    out.cancel = button("SmartNetXpButton取消", "取消(&Q)", 2460);
    return out;
}

void ColourSlipWindow(QWidget* window, QFrame* frame, const SlipButtons& buttons) {
    ui::SetBackColor(window, FormBackColor);
    // The maximised flag is added to the present state, so other window state flags stay set.
    if (MainWindowState == 2) window->setWindowState(window->windowState() | Qt::WindowMaximized);
    ui::SetBackColor(frame, MenuColor);
    for (ui::XpButton* b : {buttons.print, buttons.cancel, buttons.setup}) b->setFaceColor(MenuColor);
}

QPrintPreviewWidget* AddSlipPreview(QWidget* parent, QPrinter& printer, std::function<const print::Document*()> doc) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    auto* preview = new QPrintPreviewWidget(&printer, parent);
    preview->setObjectName("VSPrinter1");
    preview->setStyleSheet(QStringLiteral("background: white"));
    // With parent as the context object the connection ends when parent is destroyed, so doc is
    // not called after that.
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, parent, [doc = std::move(doc)](QPrinter* p) {
        if (const print::Document* d = doc()) d->render(*p);
    });
    return preview;
}

void ShowSlipPreview(QPrintPreviewWidget* preview) {
    preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview->setZoomFactor(1.0);
    preview->updatePreview();
}
