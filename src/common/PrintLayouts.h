#pragma once
// Print layouts: one row per printout, keyed by its name. Loading one replaces
// the shared page settings PrintPage.
#include <QString>
#include <exception>

void LoadCashPrintWidth(const QString& layout);  // 菜单表.mdb 餐饮打印宽度 -> CashPrintWidths, PrintPage
void LoadPrintWidth(const QString& layout);      // local.mdb 打印宽度 -> PrintWidths, PrintPage
bool TryLoadPrintWidth(const QString& layout);   // the same; false when the layout has no row (nothing loaded)

// What a failed printout tells the operator: the print layer's or the database's message.
QString FailureText(const std::exception& e);

namespace print {
class Document;
}
// A failed printout (or a print layout that could not be read) told, never lost quietly.
void TellFailure(const std::exception& e);
// The page to the named printer (the default one when empty); a failure told.
void PrintOrTell(const print::Document& doc, const QString& printer = {});
