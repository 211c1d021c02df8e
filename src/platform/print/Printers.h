#pragma once
// Sending a drawn document to an installed printer or a PDF file. A printer
// name that is not installed is an error and prints nothing: the document must
// never end up on some other printer.
#include "platform/print/Document.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <stdexcept>

namespace print {

// A printing error, with a message fit for the operator.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

QStringList installedPrinters();
QString defaultPrinterName();  // empty when none is set

// While a print folder is set, printTo writes a numbered PDF file there
// ("厨房-0001.pdf") instead of printing. SetPrintFolder({}) falls back to the
// environment variable MOREVA_PRINT_FOLDER; neither set means real printing.
void SetPrintFolder(const QString& path);
QString printFolder();

// How long printTo watches a job for an early failure, such as a device that
// cannot be reached; a job still queued or printing after that counts as
// printed. SetPrintWait with a negative value restores the default (6 s).
void SetPrintWait(std::chrono::milliseconds wait);
std::chrono::milliseconds printWait();

// Prints on the named printer, "" meaning the default printer. Returns the file
// written in print-folder mode, else "". Returns only when the job is printed or
// safely on its way; otherwise throws Error and nothing comes out:
// "打印机不存在: <name>" for a printer that is not installed, NoDefaultPrinterText,
// and "打印机 <name> 无法打印: <reason>" when the queue is stopped or refuses
// jobs or the job fails within the print wait.
QString printTo(const Document& doc, const QString& printerName = {});

// "没有默认打印机: ...": what a job for the default printer is told when the workstation has none,
// with where a printer is chosen.
QString NoDefaultPrinterText();

// Writes the document as a PDF file; throws Error when the file cannot be written.
void printToPdf(const Document& doc, const QString& path);

}  // namespace print
