#pragma once
// The preview window of a printout: page through, zoom, and print.
#include "platform/print/Document.h"

#include <QString>
#include <memory>

class QDialog;

namespace print {

// The print button sends the document to printerName through printTo (so a print
// folder applies); with no name it lets the operator choose the printer, except
// in print-folder mode. A printing error is shown and the window stays open.
std::unique_ptr<QDialog> previewDialog(const Document& doc, const QString& title,
                                       const QString& printerName = {});

// The same window, shown modally at 100 %.
void showPreview(const Document& doc, const QString& title, const QString& printerName = {});

}  // namespace print
