/*
 * Prints a supplier list as a table: the constructor fixes title, gap and widths, Form_Load
 * supplies the rows, and ShowImage combines both into the shape to draw.
 */
#include "purchasing/SupplierListPrintout.h"

SupplierListPrintout::SupplierListPrintout(const QString& objectName, const QString& caption, QString title, int gap,
                                           std::vector<int> widths)
    : PrintoutWindow(objectName, caption, PrintoutParams{}), title_(std::move(title)), gap_(gap),
      widths_(std::move(widths)) {
    statusBar()->setObjectName("StatusBar1");
}

void SupplierListPrintout::Form_Load(const SupplierListPrint& list) {
    // Stored before the base load, so any drawing that starts there finds the new list.
    list_ = list;
    PrintoutWindow::Form_Load();
}

void SupplierListPrintout::ShowImage() {
    using print::Align;
    ListPrintoutShape shape;
    shape.title = title_;
    shape.gap = gap_;
    shape.drawEmpty = true;
    // Widths set the column count: with three widths and two headings, the third column's heading
    // is empty.
    for (std::size_t c = 0; c < widths_.size(); ++c)
        shape.columns.push_back(
            {list_.grid.headings.value(int(c)), nullptr, widths_[c], c == 0 ? Align::Center : Align::Right});
    showList(shape, {list_.grid.rows, list_.first, list_.last, {}});
}
