#include "Fixture.h"
#include "RealPrinting.h"
#include "platform/print/Document.h"
#include "platform/print/Preview.h"
#include "platform/print/Printers.h"
#include "platform/print/Ticket.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include <chrono>
#include <cups/cups.h>

#include <iostream>
#include <pwd.h>
#include <set>
#include <unistd.h>

using namespace print;

namespace {

QString pageText(int p, int n) { return QString("第%1页 共%2页").arg(p).arg(n); }

// A page with room for exactly eleven rows of 500 twips between its margins.
Document elevenRowPage() {
    Document d;
    d.setPaper(Document::A4Width, 1440 * 2 + 500 * 11);
    d.setMargins(720, 1440, 720, 1440);
    return d;
}

bool startsWithPdf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
}

class PrintFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetPrintFolder(dir.path());
    }
    void TearDown() override { SetPrintFolder({}); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    QTemporaryDir dir;
};

}  // namespace

TEST(PrintDocument, TableBreaksOverPagesRepeatingItsHeaderWithNumberedFooters) {
    Document d = elevenRowPage();
    Font titleFont;
    titleFont.size = 14;
    titleFont.bold = true;
    d.setHeader([](int, int) { return QString("菜单表:中餐厅"); }, titleFont);
    d.setFooter(pageText, titleFont);
    Table t;
    t.columns = {{3000, Align::Left}, {2000, Align::Right}};
    t.header = {"名称", "价格"};
    for (int i = 1; i <= 15; ++i) t.rows.push_back({QString("菜%1").arg(i), QString::number(i * 2.5, 'f', 2)});
    t.rowHeight = 500;
    t.borders = Borders::Grid;
    d.table(t);

    ASSERT_EQ(d.pageCount(), 2);
    const QStringList p1 = d.textsOnPage(1), p2 = d.textsOnPage(2);
    EXPECT_EQ(p1.first(), "菜单表:中餐厅");
    EXPECT_EQ(p1.mid(1, 4), QStringList({"名称", "价格", "菜1", "2.50"}));
    EXPECT_TRUE(p1.contains("菜10"));
    EXPECT_FALSE(p1.contains("菜11"));
    EXPECT_EQ(p1.last(), "第1页 共2页");
    EXPECT_EQ(p2.mid(1, 3), QStringList({"名称", "价格", "菜11"}));
    EXPECT_TRUE(p2.contains("菜15"));
    EXPECT_EQ(p2.last(), "第2页 共2页");
    EXPECT_EQ(d.y(), 1440 + 6 * 500);  // below the header and five rows of page 2

    // Rows sit on the row grid, the price column right-aligned inside its cell, footer in the bottom margin.
    for (const Item& it : d.itemsOnPage(2)) {
        if (it.text == "菜11") {
            EXPECT_EQ(it.y, 1440 + 500 + (500 - it.h) / 2);
            EXPECT_EQ(it.x, 720 + 50);
        }
        if (it.text == "27.50") {
            EXPECT_EQ(it.x + it.w, 720 + 5000 - 50);
        }
        if (it.kind == Item::Footer) {
            EXPECT_GE(it.y, d.pageHeight() - 1440);
        }
        if (it.kind == Item::Header) {
            EXPECT_LE(it.y + it.h, 1440);
        }
        if (it.kind == Item::Text) {
            EXPECT_DOUBLE_EQ(it.font.size, 10);
        }
    }
    int lines = 0;
    for (const Item& it : d.itemsOnPage(2)) lines += it.kind == Item::Line;
    EXPECT_EQ(lines, 1 + 6 * (1 + 3));  // top rule, then per row a bottom rule and three verticals
}

TEST(PrintDocument, ParagraphWrapsWithinMarginsAndMeasuresInTwips) {
    Document d;
    d.setMargins(1000, 1000, 1000, 1000);
    d.setFontSize(12);
    EXPECT_EQ(d.font().family, defaultFamily());
    const int w = d.textWidth("汉");
    EXPECT_NEAR(w, 240, 2);  // a CJK character is one em: 12 points = 240 twips
    EXPECT_NEAR(d.textWidth("汉汉汉汉"), 4 * w, 2);

    const QString s = QString("宫保鸡丁").repeated(30);
    d.paragraph(s, Align::Center);
    const auto items = d.itemsOnPage(1);
    ASSERT_GT(items.size(), 1u);
    QString joined;
    for (const Item& it : items) {
        EXPECT_GE(it.x, 1000);
        EXPECT_LE(it.x + it.w, d.pageWidth() - 1000);
        joined += it.text;
    }
    EXPECT_EQ(joined, s);
    EXPECT_EQ(d.y(), 1000 + int(items.size()) * d.textHeight());
}

TEST(PrintTicket, DisplayWidthCountsGbkDoubleByteCharactersTwice) {
    EXPECT_EQ(displayWidth("可乐2"), 5);
    EXPECT_EQ(displayWidth("ＡＢ，"), 6);  // full-width signs
    EXPECT_EQ(displayWidth("Coke 1"), 6);
    EXPECT_EQ(padToWidth("可乐", 6), "可乐  ");
    EXPECT_EQ(padToWidth("12", 5, Align::Right), "   12");
    EXPECT_EQ(padToWidth("ABCDEF", 4), "ABCDEF");  // never cut

    // In the ticket font a double-width character is exactly two columns.
    Document d;
    d.setFont(ticketFont(10));
    EXPECT_EQ(d.font().family, monoFamily());
    const QString a = padToWidth("宫保鸡丁", 10) + "2", b = padToWidth("Cola", 10) + "2";
    EXPECT_NEAR(d.textWidth(a), d.textWidth(b), 2);
    EXPECT_NEAR(d.textWidth("汉"), 2 * d.textWidth("1"), 1);
}

TEST_F(PrintFolderTest, PrintWritesNumberedPdfFilesIntoTheFolder) {
    Document d;
    d.text(1440, 1440, "厨房出品单");
    const QString first = printTo(d);
    const QString second = printTo(d);
    const QString name = defaultPrinterName().isEmpty() ? QString("默认打印机") : defaultPrinterName();
    EXPECT_EQ(QFileInfo(first).fileName(), name + "-0001.pdf");
    EXPECT_EQ(QFileInfo(second).fileName(), name + "-0002.pdf");
    EXPECT_TRUE(startsWithPdf(first));
    EXPECT_GT(QFileInfo(first).size(), 1000);

    const QString pdf = dir.filePath("单独.pdf");
    printToPdf(d, pdf);
    EXPECT_TRUE(startsWithPdf(pdf));
}

TEST_F(PrintFolderTest, UnknownPrinterIsRefusedAndNothingIsWritten) {
    Document d;
    d.text(0, 0, "x");
    for (int real = 0; real < 2; ++real) {
        std::optional<RealPrinting> realPrinting;
        if (real) realPrinting.emplace();
        try {
            printTo(d, "没有这台打印机");
            ADD_FAILURE() << "printed on an unknown printer";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "打印机不存在: 没有这台打印机");
        }
        if (real) SetPrintFolder(dir.path());
    }
    EXPECT_TRUE(files().isEmpty());
}

TEST(PrintPreview, PreviewShowsEveryPageOfTheDocument) {
    Document d = elevenRowPage();
    Table t;
    t.columns = {{3000, Align::Left}};
    for (int i = 0; i < 25; ++i) t.rows.push_back({QString::number(i)});
    t.rowHeight = 500;
    d.table(t);
    ASSERT_EQ(d.pageCount(), 3);
    auto dlg = previewDialog(d, "预览");
    auto* preview = dlg->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 3);
    EXPECT_EQ(dlg->windowTitle(), "预览");
}

namespace {

bool cupsRunning() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (http) httpClose(http);
    return http != nullptr;
}

// A print wait for the duration of a test.
class PrintWait {
public:
    explicit PrintWait(std::chrono::milliseconds wait) { SetPrintWait(wait); }
    ~PrintWait() { SetPrintWait(std::chrono::milliseconds(-1)); }
};

// Where cups-pdf puts a job of this user: its "Out" setting, or the anonymous folder.
QStringList cupsPdfFolders() {
    const QString home = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir);
    QStringList out{home + "/PDF", "/var/spool/cups-pdf/ANONYMOUS"};
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray& l : conf.readAll().split('\n')) {
            const QList<QByteArray> f = l.simplified().split(' ');
            if (f.size() == 2 && f[0] == "Out") out.prepend(QString(f[1]).replace("${HOME}", home));
            if (f.size() == 2 && f[0] == "AnonDirName") out.append(QString(f[1]));
        }
    }
    out.removeDuplicates();
    return out;
}

std::set<QString> pdfFiles(const QStringList& folders) {
    std::set<QString> s;
    for (const QString& f : folders)
        for (QDirIterator it(f, {"*.pdf"}, QDir::Files); it.hasNext();) s.insert(it.next());
    return s;
}

// Prints the document on a cups-pdf queue under a title of its own and returns the PDF
// cups-pdf wrote for it ("" after 30 s without one).
QString printedByCupsPdf(Document& d, const QString& queue) {
    const QStringList folders = cupsPdfFolders();
    const auto before = pdfFiles(folders);
    d.setTitle("moreva-" + QUuid::createUuid().toString(QUuid::Id128).left(8));
    EXPECT_EQ(printTo(d, queue), "");
    for (int i = 0; i < 150; ++i) {
        QThread::msleep(200);
        for (const QString& f : pdfFiles(folders))
            if (!before.count(f) && f.contains(d.title()) && QFileInfo(f).size() > 0 && startsWithPdf(f)) return f;
    }
    ADD_FAILURE() << "no cups-pdf output within 30 s in " << folders.join(", ").toStdString();
    return {};
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return program + " failed: " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Page size:" and "Page rot:" of the PDF's first page, as pdfinfo reads them.
QString pageGeometry(const QString& pdf) {
    QStringList out;
    for (const QString& l : run("pdfinfo", {pdf}).split('\n'))
        if (l.startsWith("Page size:") || l.startsWith("Page rot:")) out << l.section(':', 1).simplified();
    return out.join(", ");
}

}  // namespace

TEST(PrintCups, JobOnTheKitchenPdfQueueCompletes) {
    if (!cupsRunning()) GTEST_SKIP() << "no CUPS scheduler reachable";
    ASSERT_TRUE(installedPrinters().contains("厨房")) << "no queue 厨房: run tools/cups-setup as root";
    RealPrinting real;
    Document d;
    d.setFont(ticketFont(12));
    d.text(720, 720, padToWidth("宫保鸡丁", 12) + "2 份");
    const QString made = printedByCupsPdf(d, "厨房");
    EXPECT_FALSE(made.isEmpty());
    QFile::remove(made);
}

// A ticket comes out on paper of its own size, upright, its lines from the top down: a roll
// 80 mm wide, shorter than wide or long, is neither turned, nor scaled, nor centred on A4. A
// landscape A4 page still goes on A4, turned. (cups-pdf sets the text again in fonts of its
// own, so the lines are read by their place.)
TEST(PrintCups, JobComesOutOnTheDocumentsPaperUpright) {
    if (!cupsRunning()) GTEST_SKIP() << "no CUPS scheduler reachable";
    ASSERT_TRUE(installedPrinters().contains("厨房")) << "no queue 厨房: run tools/cups-setup as root";
    RealPrinting real;
    const struct {
        int width, height;
        Orientation orientation;
        const char* geometry;  // pdfinfo's page size and rotation
    } cases[] = {
        {4535, 2600, Orientation::Portrait, "226.75 x 130 pts, 0"},
        {4535, 9000, Orientation::Portrait, "226.75 x 450 pts, 0"},
        {Document::A4Width, Document::A4Height, Orientation::Landscape, "595 x 842 pts (A4), 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometry);
        Document d;
        d.setPaper(c.width, c.height);
        d.setOrientation(c.orientation);
        d.setFont(ticketFont(12));
        for (int i = 0; i < 3; ++i) d.text(100, 200 + i * 600, QString("宫保鸡丁 %1 份").arg(i + 1));
        const QString made = printedByCupsPdf(d, "厨房");
        if (made.isEmpty()) continue;
        EXPECT_EQ(pageGeometry(made).toStdString(), c.geometry);
        if (c.orientation == Orientation::Landscape) {
            QFile::remove(made);
            continue;
        }
        // Each line's box in points from the top-left corner as read: three, at the left edge, 30 points apart.
        const QRegularExpression box(R"re(<line xMin="([\d.]+)" yMin="([\d.]+)")re");
        std::vector<std::pair<double, double>> lines;
        for (auto m = box.globalMatch(run("pdftotext", {"-bbox-layout", made, "-"})); m.hasNext();) {
            const auto b = m.next();
            lines.push_back({b.captured(1).toDouble(), b.captured(2).toDouble()});
        }
        ASSERT_EQ(lines.size(), 3u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LT(lines[i].first, 20);
            EXPECT_NEAR(lines[i].second - lines[0].second, 30.0 * double(i), 1);
        }
        EXPECT_LT(lines[0].second, 15);
        QFile::remove(made);
    }
}

// The failing queues of tools/cups-setup: the operator learns which printer and why, and the
// call does not return as if the ticket were printed.
TEST(PrintCups, JobThatCannotPrintIsAnErrorNamingThePrinterAndTheReason) {
    if (!cupsRunning()) GTEST_SKIP() << "no CUPS scheduler reachable";
    RealPrinting real;
    PrintWait wait(std::chrono::seconds(10));  // only the dead device uses it, up to its abort
    const struct {
        QString queue, failure, reason;  // reason: CUPS's text, "" where it comes in the job's language
    } cases[] = {
        {"停用", "已停用", "测试: 队列已停用"},
        {"拒收", "不接受打印任务", "测试: 队列拒收任务"},
        {"断线", "打印任务已中止", ""},
    };
    Document d;
    d.setTitle("moreva-failing");
    d.text(720, 720, "宫保鸡丁 2 份");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        ASSERT_TRUE(installedPrinters().contains(c.queue)) << "run tools/cups-setup as root";
        try {
            printTo(d, c.queue);
            ADD_FAILURE() << "reported as printed";
        } catch (const Error& e) {
            const QString head = QString("打印机 %1 无法打印: %2 (").arg(c.queue, c.failure);
            EXPECT_TRUE(e.message().startsWith(head) && e.message().endsWith(")") &&
                        e.message().size() > head.size() + 1)
                << e.message().toStdString();
            if (!c.reason.isEmpty()) { EXPECT_EQ(e.message(), head + c.reason + ")"); }
        }
    }
}

namespace {

const bool printOffRegistered = [] {
    // args: queue. Prints a line there with a short wait; writes the error, exits 0 only on one.
    RegisterWorker("print-off", [](const QStringList& args) {
        qunsetenv("MOREVA_PRINT_FOLDER");
        SetPrintWait(std::chrono::milliseconds(2500));
        Document d;
        d.text(720, 720, "宫保鸡丁 2 份");
        try {
            printTo(d, args.value(0));
        } catch (const Error& e) {
            std::cout << e.message().toStdString();
            return 0;
        }
        return 1;
    });
    return true;
}();

}  // namespace

// A network printer that is off: the socket backend keeps the job "processing" and keeps trying
// the device. At the end of the wait that is an error, and the job is cancelled, never to come
// out later; on a Chinese desktop too, where CUPS tells a job in Chinese.
TEST(PrintCups, JobOnAPrinterThatIsOffFailsAtTheEndOfTheWaitAndIsCancelled) {
    ASSERT_TRUE(printOffRegistered);
    if (!cupsRunning()) GTEST_SKIP() << "no CUPS scheduler reachable";
    PrinterOff off;
    if (off.name().isEmpty()) GTEST_SKIP() << "no queue could be set up (lpadmin needs root or sudo)";
    for (const char* lang : {"C.UTF-8", "zh_CN.UTF-8"}) {
        SCOPED_TRACE(lang);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", lang);
        child.setProcessEnvironment(env);
        child.start(TestExecutable(), {"--worker", "print-off", off.name()});
        ASSERT_TRUE(child.waitForFinished(30000));
        const QString told = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << "reported as printed";
        EXPECT_TRUE(told.startsWith(QString("打印机 %1 无法打印: 打印机无法使用 (").arg(off.name()))) << told.toStdString();
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs(&jobs, off.name().toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        EXPECT_EQ(n, 0);
        cupsFreeJobs(n, jobs);
    }
}
