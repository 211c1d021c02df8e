#pragma once
// The preview of a drawn slip (an order ticket, a bill, a printout) at full size.
#include "platform/print/Document.h"

#include <functional>

class QPrinter;
class QPrintPreviewWidget;
class QWidget;

namespace print {

// A preview VSPrinter1 on `printer` (its page geometry only) that paints what `doc`
// returns; nothing while that is null.
QPrintPreviewWidget* AddSlipPreview(QWidget* parent, QPrinter& printer, std::function<const Document*()> doc);
// Paints the document anew at 100 %.
void ShowSlipPreview(QPrintPreviewWidget* preview);

}  // namespace print
