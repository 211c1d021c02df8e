/*
 * Renders a document to PDF bytes and delivers them either as a numbered file in a folder or as a
 * CUPS job. printTo checks the printer name first, then the folder setting decides the route; both
 * routes draw through renderPdf, the file route by way of printToPdf. The folder is guarded by a
 * mutex and the wait is an atomic, so another thread may change either while a job is being
 * printed.
 */
#include "platform/print/Printers.h"

#include "platform/Log.h"
#include "platform/print/Cups.h"
#include "platform/print/PdfText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <atomic>
#include <mutex>

namespace print {

namespace {

std::mutex folderMutex;
QString folderSetting;

constexpr std::chrono::milliseconds defaultWait{6000};
std::atomic<std::chrono::milliseconds::rep> waitSetting{defaultWait.count()};

void requireInstalled(const QString& name) {
    if (!name.isEmpty() && !installedPrinters().contains(name)) throw Error("打印机不存在: " + name);
}

// The next free "<name>-NNNN.pdf" in the folder, created empty so that a second
// job, from this process or another, cannot take the same number.
QString claimFile(const QString& folder, const QString& printer) {
    QString base = printer;
    base.replace(QRegularExpression(R"([/\\:*?"<>|\s])"), "_");
    QDir dir(folder);
    if (!dir.mkpath(".")) throw Error("无法创建打印目录: " + folder);
    // The base is escaped because a printer name may hold characters such as "(" or "+" that mean
    // something in a pattern. With 厨房-0001.pdf and 厨房-0007.pdf present, n ends at 7 and the first
    // name tried below is 厨房-0008.pdf.
    const QRegularExpression numbered("^" + QRegularExpression::escape(base) + R"(-(\d+)\.pdf$)");
    int n = 0;
    for (const QString& f : dir.entryList({"*.pdf"}, QDir::Files)) {
        const auto m = numbered.match(f);
        if (m.hasMatch()) n = std::max(n, m.captured(1).toInt());
    }
    for (int tries = 0; tries < 1000; ++tries) {
        const QString path = dir.filePath(QString("%1-%2.pdf").arg(base).arg(++n, 4, 10, QChar('0')));
        QFile f(path);
        // NewOnly makes the open fail when the file exists, so a number taken since the listing
        // only moves the loop on to the next one. The limit on tries ends the loop in a folder
        // that cannot be written at all.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
    }
    throw Error("无法写入文件: " + dir.filePath(base));
}

// One PDF rendering for files and for jobs, so a printed page is the page the file shows;
// its text reads back as drawn. Empty when it cannot be rendered.
QByteArray renderPdf(const Document& doc) {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read, so that the bytes
        // taken below are the finished PDF.
        QPdfWriter pdf(&bytes);
        pdf.setTitle(doc.title());
        pdf.setCreator("Moreva");
        pdf.setResolution(1440);
        if (!doc.render(pdf)) return {};
    }
    QByteArray out = bytes.data();
    FixRadicalsInPdfText(out);
    return out;
}

}  // namespace

Error::Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

QStringList installedPrinters() { return QPrinterInfo::availablePrinterNames(); }

QString defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

void SetPrintFolder(const QString& path) {
    std::lock_guard lock(folderMutex);
    folderSetting = path;
}

QString printFolder() {
    {
        std::lock_guard lock(folderMutex);
        if (!folderSetting.isEmpty()) return folderSetting;
    }
    return qEnvironmentVariable("MOREVA_PRINT_FOLDER");
}

void SetPrintWait(std::chrono::milliseconds wait) {
    waitSetting = wait.count() < 0 ? defaultWait.count() : wait.count();
}

std::chrono::milliseconds printWait() { return std::chrono::milliseconds(waitSetting.load()); }

void printToPdf(const Document& doc, const QString& path) {
    const QByteArray pdf = renderPdf(doc);
    QFile f(path);
    // QFile buffers what it is given, so a full disk may show only at the flush; that is why the
    // flush is checked as well as the byte count.
    if (pdf.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(pdf) != pdf.size() ||
        !f.flush())
        throw Error("无法写入文件: " + path);
}

QString NoDefaultPrinterText() {
    return QStringLiteral("没有默认打印机:请在本工作站的系统打印机设置中设定一台默认打印机(例如 lpoptions -d "
                          "打印机名);前台的单据也可以在其“设置(S)”的打印参数中指定打印机。");
}

QString printTo(const Document& doc, const QString& printerName) {
    requireInstalled(printerName);

    const QString folder = printFolder();
    if (!folder.isEmpty()) {
        QString name = printerName.isEmpty() ? defaultPrinterName() : printerName;
        // In folder mode a workstation without a default printer is no error: the file takes this
        // fixed name instead.
        if (name.isEmpty()) name = "默认打印机";
        const QString path = claimFile(folder, name);
        // claimFile has already created the file, so a failed rendering would leave an empty or
        // partial PDF that counts in the numbering. It is removed before the same exception goes
        // on to the caller.
        try {
            printToPdf(doc, path);
        } catch (...) {
            qCDebug(lcPrint, "print file %s removed: %s", qUtf8Printable(path), qUtf8Printable(CurrentFailure()));
            QFile::remove(path);
            throw;
        }
        return path;
    }

    const QString name = printerName.isEmpty() ? defaultPrinterName() : printerName;
    if (name.isEmpty()) throw Error(NoDefaultPrinterText());
    const QByteArray pdf = renderPdf(doc);
    if (pdf.isEmpty()) throw Error("无法打印到: " + name);
    const QString title = doc.title().isEmpty() ? QString("Moreva") : doc.title();
    cups::printPdf(name, title, pdf, doc.pageLayout(), printWait());
    return {};
}

}  // namespace print
