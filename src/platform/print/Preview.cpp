/*
 * Shows a document in a dialog with a toolbar for paging, zooming and printing. The preview widget
 * asks for its pages through paintRequested, which is answered with Document::render on a
 * PDF-format printer. Printing does not reuse those pages: it hands the document itself to printTo
 * or printToPdf. The dialog is accepted only once that call has returned without an error.
 */
#include "platform/print/Preview.h"

#include "platform/print/Printers.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace print {

namespace {

class PreviewDialog : public QDialog {
public:
    PreviewDialog(const Document& doc, const QString& title, const QString& printerName)
        : doc_(doc), printerName_(printerName), printer_(QPrinter::HighResolution) {
        setWindowTitle(title);
        resize(900, 1000);
        // The preview only needs page geometry, never a real printer.
        printer_.setOutputFormat(QPrinter::PdfFormat);
        preview_ = new QPrintPreviewWidget(&printer_, this);
        preview_->setObjectName("preview");
        // Connected before updatePreview below, which emits this signal to get the pages.
        // Rendering also sets the document's paper on the printer it is given.
        connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { doc_.render(*p); });

        auto* bar = new QToolBar(this);
        // An empty key sequence leaves the action without a shortcut.
        auto add = [&](const QString& text, const QKeySequence& key, auto fn) {
            QAction* a = bar->addAction(text);
            a->setShortcut(key);
            connect(a, &QAction::triggered, this, fn);
            return a;
        };
        add("上一页", QKeySequence(Qt::Key_PageUp), [this] { turn(-1); });
        pageLabel_ = new QLabel(bar);
        bar->addWidget(pageLabel_);
        add("下一页", QKeySequence(Qt::Key_PageDown), [this] { turn(1); });
        bar->addSeparator();
        add("放大", QKeySequence::ZoomIn, [this] { preview_->zoomIn(); });
        add("缩小", QKeySequence::ZoomOut, [this] { preview_->zoomOut(); });
        add("100%", QKeySequence(), [this] { preview_->setZoomFactor(1.0); });
        add("整页", QKeySequence(), [this] { preview_->fitInView(); });
        add("页宽", QKeySequence(), [this] { preview_->fitToWidth(); });
        bar->addSeparator();
        add("打印(&P)", QKeySequence::Print, [this] { print(); });
        add("关闭(&Q)", QKeySequence(Qt::Key_Escape), [this] { reject(); });

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addWidget(preview_, 1);
        // The page count is known only after the pages have been painted, so the label is filled
        // in from here.
        connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { showPage(); });
        preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview_->setZoomFactor(1.0);
        preview_->updatePreview();
    }

private:
    void turn(int by) {
        // The inner max keeps the upper bound at 1 or more while there are no pages, as std::clamp
        // needs bounds in order. On page 3 of 3, a step forward stays on 3.
        preview_->setCurrentPage(std::clamp(preview_->currentPage() + by, 1, std::max(1, preview_->pageCount())));
        showPage();
    }
    void showPage() {
        pageLabel_->setText(QString(" %1 / %2 ").arg(preview_->currentPage()).arg(preview_->pageCount()));
    }
    void print() {
        QString name = printerName_;
        // Past this block the name may still be empty, but only when a print folder is set.
        if (name.isEmpty() && printFolder().isEmpty()) {
            QPrinter choice(QPrinter::HighResolution);
            QPrintDialog dlg(&choice, this);
            // Cancelling the choice returns to the open preview.
            if (dlg.exec() != QDialog::Accepted) return;
            name = choice.printerName();
            // A PDF file chosen in the dialog has no queue to send to, so it is written directly.
            // Otherwise only the printer's name is taken from the dialog.
            if (choice.outputFormat() == QPrinter::PdfFormat && !choice.outputFileName().isEmpty()) {
                try {
                    printToPdf(doc_, choice.outputFileName());
                    accept();
                } catch (const Error& e) {
                    QMessageBox::warning(this, windowTitle(), e.message());
                }
                return;
            }
        }
        try {
            printTo(doc_, name);
            accept();
        } catch (const Error& e) {
            QMessageBox::warning(this, windowTitle(), e.message());
        }
    }

    // A copy, so the caller's document may change or go away while the window is open.
    Document doc_;
    QString printerName_;
    QPrinter printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

}  // namespace

// The dialog has no parent widget, so the returned pointer is its only owner.
std::unique_ptr<QDialog> previewDialog(const Document& doc, const QString& title, const QString& printerName) {
    return std::make_unique<PreviewDialog>(doc, title, printerName);
}

void showPreview(const Document& doc, const QString& title, const QString& printerName) {
    // The temporary pointer lives until the end of the statement, so the dialog is destroyed only
    // after exec returns.
    previewDialog(doc, title, printerName)->exec();
}

}  // namespace print
