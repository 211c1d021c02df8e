/*
 * Sets up a preview that holds no document itself: each paint request asks the callback for the
 * current one and renders it. ShowSlipPreview sets the zoom and then triggers such a request, so
 * it is called after the document has changed.
 */
#include "platform/print/SlipPreview.h"

#include <QPrintPreviewWidget>
#include <QPrinter>

namespace print {

QPrintPreviewWidget* AddSlipPreview(QWidget* parent, QPrinter& printer, std::function<const Document*()> doc) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    auto* preview = new QPrintPreviewWidget(&printer, parent);
    preview->setObjectName("VSPrinter1");
    preview->setStyleSheet(QStringLiteral("background: white"));
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, parent, [doc = std::move(doc)](QPrinter* p) {
        if (const Document* d = doc()) d->render(*p);
    });
    return preview;
}

void ShowSlipPreview(QPrintPreviewWidget* preview) {
    preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview->setZoomFactor(1.0);
    preview->updatePreview();
}

}  // namespace print
