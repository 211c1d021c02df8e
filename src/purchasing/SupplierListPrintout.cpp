#include "purchasing/SupplierListPrintout.h"

SupplierListPrintout::SupplierListPrintout(const QString& objectName, const QString& caption, QString title, int gap)
    : PrintoutWindow(objectName, caption, PrintoutParams{}), title_(std::move(title)), gap_(gap) {
    statusBar()->setObjectName("StatusBar1");
}

void SupplierListPrintout::Form_Load(const SupplierListPrint& list) {
    list_ = list;
    PrintoutWindow::Form_Load();
}

void SupplierListPrintout::ShowImage() {
    using print::Align;
    ListPrintoutShape shape;
    shape.title = title_;
    shape.gap = gap_;
    shape.drawEmpty = true;
    const int widths[] = {4000, 1500, 1500, 1500};
    for (int c = 0; c < 4; ++c)
        shape.columns.push_back({list_.grid.headings.value(c), nullptr, widths[c], c == 0 ? Align::Center : Align::Right});
    showList(shape, {list_.grid.rows, list_.first, list_.last, {}});
}
