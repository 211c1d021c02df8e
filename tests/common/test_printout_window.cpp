/*
 * Tests the preview window that lays a list out on pages, prints it and lets the user change the
 * column widths. TestPrintout keeps a shape and its rows and hands both to showList whenever
 * ShowImage runs. The fixture sends printing to a temporary folder, and open() builds a window and
 * loads it, which prepares and draws the first preview. Tests then press the buttons through their
 * click methods and compare the document's texts, the shown messages and the printed files, which
 * pdftotext reads back. The last two tests call the drawing functions directly, without a window.
 */
#include "Fixture.h"
#include "common/ListPrintout.h"
#include "common/Paths.h"
#include "common/PrintoutWindow.h"
#include "common/SharedVars.h"
#include "common/dialogs/Frm常用数据打印宽度.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Key of a layout row that the test database already holds; nothing here inserts it.
const QString kKey = QStringLiteral("采购单查询");

// A list printout on the frame: three columns of the layout, a period and totals.
class TestPrintout : public PrintoutWindow {
public:
    explicit TestPrintout(PrintoutParams p) : PrintoutWindow("FrmTestPrintout", QStringLiteral("测试打印"), std::move(p)) {}
    ListPrintoutShape shape;
    ListPrintoutData data;
    // Counts the runs of Prepare: 1 after loading, 2 once a width change is confirmed.
    int prepared = 0;
    void ShowImage() override { showList(shape, data); }

protected:
    void Prepare() override { ++prepared; }
};

// Each column pairs its printed heading with the name the layout knows it by: the column headed
// 采购单号 is the box 单号 in the width dialog.
ListPrintoutShape purchaseShape(const QString& key = kKey) {
    return {QStringLiteral("采购单查询表"),
            key,
            {{QStringLiteral("采购单号"), "单号", 0, print::Align::Left},
             {QStringLiteral("供应商"), "客户名称", 0, print::Align::Left},
             {QStringLiteral("编码"), "编码", 0, print::Align::Left},  // -1 in the layout: not printed
             {QStringLiteral("金额"), "金额", 0, print::Align::Right}}};
}

// Rows are numbered CG0001, CG0002 and so on, at 10.00 each, so the total is 10 times n: 120 rows
// give 1200.00.
ListPrintoutData purchaseRows(int n) {
    ListPrintoutData d;
    for (int i = 1; i <= n; ++i)
        d.rows.push_back({QStringLiteral("CG%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("华东"), QStringLiteral("A1"),
                          QStringLiteral("10.00")});
    d.first = QStringLiteral("2026-01-01");
    d.last = QStringLiteral("2026-01-31");
    d.totals = {QString(), QString(), QString(), QString::number(10 * n) + QStringLiteral(".00")};
    return d;
}

QStringList texts(const print::Document& doc, int page = 1) { return doc.textsOnPage(page); }

// The argument "-" makes pdftotext write to standard output. A failed run returns an error text
// instead of the contents, so a caller should also check for a text that must be there: one that
// is merely absent would be absent from the error too.
QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "pdftotext failed: " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintoutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(prints_.isValid());
        // The print folder outlives the test's own objects, so TearDown has to set it back.
        print::SetPrintFolder(prints_.path());
    }
    void TearDown() override {
        print::SetPrintFolder({});
        // A dialog that opened with no driver to answer it fails the test here, before the drivers
        // are cleared for the next one.
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // Shape and rows must be in place before Form_Load, since loading already draws. The key is
    // read back from the window because p has been moved from by then; an empty key stands for a
    // printout without a layout.
    std::unique_ptr<TestPrintout> open(int rows = 3, PrintoutParams p = {.layoutKey = kKey}) {
        auto w = std::make_unique<TestPrintout>(std::move(p));
        w->shape = purchaseShape(w->printoutParams().layoutKey);
        w->data = purchaseRows(rows);
        w->Form_Load();
        return w;
    }
    // Sorted by name. printedText takes an index into this list, so check its size first.
    QStringList printed() const { return QDir(prints_.path()).entryList(QDir::Files, QDir::Name); }
    QString printedText(int i) const { return pdfText(prints_.path() + "/" + printed().at(i)); }

    QTemporaryDir prints_;
};

// Sizes are in twips. The window is at least 12000 wide, the strip is 100 narrower and the preview
// 500 narrower: 15000 gives 14900 and 14500. The preview height is the window's less heightMargin:
// 9000 - 1200 = 7800. In the last case 900 - 1200 is negative, so the old height must stay.
TEST_F(PrintoutTest, ResizeKeepsTheMinimumWidthAndTheMargins) {
    struct Case {
        int heightMargin, width, height;
        int window, strip, previewWidth, previewHeight;  // -1: the height as it was
    } cases[] = {
        {1200, 9000, 9000, 12000, 11900, 11500, 7800},
        {1300, 9000, 9000, 12000, 11900, 11500, 7700},
        {1200, 15000, 10000, 15000, 14900, 14500, 8800},
        {1200, 12000, 900, 12000, 11900, 11500, -1},  // a negative height leaves the preview as it was
    };
    for (const Case& c : cases) {
        auto w = open(3, {.layoutKey = kKey, .heightMargin = c.heightMargin});
        // Taken before the resize, as the last case compares with it.
        const int before = w->VSPrinter1->height();
        w->resize(ui::TwipsToPixelsX(c.width), ui::TwipsToPixelsY(c.height));
        w->Form_Resize();
        EXPECT_EQ(w->width(), ui::TwipsToPixelsX(c.window)) << c.width;
        EXPECT_EQ(w->Frame1->width(), ui::TwipsToPixelsX(c.strip)) << c.width;
        EXPECT_EQ(w->VSPrinter1->width(), ui::TwipsToPixelsX(c.previewWidth)) << c.width;
        EXPECT_EQ(w->VSPrinter1->height(), c.previewHeight < 0 ? before : ui::TwipsToPixelsY(c.previewHeight))
            << c.height;
        EXPECT_EQ(w->VSPrinter1->pos(), QPoint(0, ui::TwipsToPixelsY(600)));
    }
}

TEST_F(PrintoutTest, TheStripHoldsItsButtonsAndSetWidthOnlyWithALayout) {
    auto with = open();
    auto without = open(3, {.previewLeft = 240, .previewTop = 720, .heightMargin = 1300, .ownBackground = true});
    ASSERT_TRUE(with->SmartNetXpButton设置宽度);
    EXPECT_EQ(with->SmartNetXpButton设置宽度->text(), "设置宽度(&W)");
    EXPECT_EQ(with->SmartNetXpButton设置宽度->geometry(), ui::TwipsRect(1320, 120, 1530, 300));
    EXPECT_EQ(with->SmartNetXpButton退出->geometry(), ui::TwipsRect(3000, 120, 1095, 300));
    EXPECT_EQ(with->SmartNetXpButton打印->geometry(), ui::TwipsRect(120, 120, 1095, 300));
    EXPECT_EQ(with->SmartNetXpButton打印->text(), "打印(&P)");
    EXPECT_EQ(with->SmartNetXpButton退出->text(), "返回(&Q)");
    EXPECT_EQ(with->Frame1->height(), ui::TwipsToPixelsY(500));

    EXPECT_FALSE(without->SmartNetXpButton设置宽度);
    // Not just a null pointer: no hidden button may be left among the window's children either.
    EXPECT_FALSE(without->findChild<QWidget*>("SmartNetXpButton设置宽度"));
    // Without the width button, the exit button moves from 3000 to its place at 1320.
    EXPECT_EQ(without->SmartNetXpButton退出->geometry(), ui::TwipsRect(1320, 120, 1095, 300));
    EXPECT_EQ(without->VSPrinter1->pos(), QPoint(ui::TwipsToPixelsX(240), ui::TwipsToPixelsY(720)));
    // Without a layout: top margin 1000, header 14 bold, body 10.
    ASSERT_TRUE(without->drawn());
    EXPECT_EQ(without->document().topMargin(), 1000);
    for (const print::Item& it : without->document().itemsOnPage(1)) {
        if (it.kind == print::Item::Header) {
            EXPECT_TRUE(it.font.size == 14 && it.font.bold);
        }
        if (it.text == "CG0001") {
            EXPECT_EQ(it.font.size, 10);
        }
    }
}

TEST_F(PrintoutTest, PrintTwicePrintsTwoCopiesAndKeepsThePreview) {
    auto w = open();
    ASSERT_TRUE(w->drawn());
    const QStringList shown = texts(w->document());
    w->SmartNetXpButton打印_Click();
    w->SmartNetXpButton打印_Click();
    // Two files, so the second print did not overwrite the first.
    EXPECT_EQ(printed().size(), 2);
    EXPECT_TRUE(w->drawn());
    EXPECT_EQ(texts(w->document()), shown);
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(PrintoutTest, AFailedPrintIsToldAndThePreviewStays) {
    // A plain file stands where the print path needs a folder, so creating anything below it
    // fails.
    QFile blocker(prints_.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    print::SetPrintFolder(prints_.path() + "/file/sub");  // cannot be made
    auto w = open();
    const QStringList shown = texts(w->document());
    w->SmartNetXpButton打印_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_TRUE(ui::LastMessage().contains("无法创建打印目录")) << ui::LastMessage().toStdString();
    EXPECT_TRUE(w->drawn());
    EXPECT_EQ(texts(w->document()), shown);
}

TEST_F(PrintoutTest, SetWidthReturnChangesNothingConfirmRedrawsWithTheStoredLayout) {
    auto w = open();
    EXPECT_EQ(w->prepared, 1);
    const QStringList shown = texts(w->document());
    ASSERT_TRUE(shown.contains("CG0001"));

    // The driver is registered before the click, because it acts on the dialog while the click is
    // still being handled.
    ui::OnModal("Frm常用数据打印宽度", [](QDialog* d) {
        auto* dlg = dynamic_cast<Frm常用数据打印宽度*>(d);
        EXPECT_EQ(dlg->Label14->text(), kKey);
        dlg->box("单号")->setText("0");
        dlg->SmartNetXpButton返回_Click();
    });
    w->SmartNetXpButton设置宽度_Click();
    // The click leaves the layout key in the shared PrintKey, the same key the dialog showed in
    // Label14.
    EXPECT_EQ(PrintKey, kKey);
    EXPECT_EQ(w->prepared, 1);
    EXPECT_EQ(texts(w->document()), shown);

    ui::OnModal("Frm常用数据打印宽度", [](QDialog* d) {
        auto* dlg = dynamic_cast<Frm常用数据打印宽度*>(d);
        // A width of 0 drops the column. The same entry was made before 返回 above and had no
        // effect; only 确认 brings it into the layout that the redraw reads.
        dlg->box("单号")->setText("0");
        dlg->SmartNetXpButton确认_Click();
    });
    w->SmartNetXpButton设置宽度_Click();
    EXPECT_EQ(w->prepared, 2);  // the preparation runs again before the redraw
    EXPECT_FALSE(texts(w->document()).contains("CG0001"));
    EXPECT_TRUE(texts(w->document()).contains("华东"));

    w->SmartNetXpButton打印_Click();
    ASSERT_EQ(printed().size(), 1);
    const QString paper = printedText(0);
    // This check also proves that the PDF could be read, without which the next one would mean
    // nothing.
    EXPECT_TRUE(paper.contains("华东")) << paper.toStdString();
    EXPECT_FALSE(paper.contains("CG0001"));
}

// 120 rows are enough to need a second page, which separates what repeats, the headings and page
// number, from what stands once, the period on the first page and the totals on the last.
TEST_F(PrintoutTest, ThePageHeaderPeriodTableTotalsAndPageNumbers) {
    auto w = open(120);
    const print::Document& doc = w->document();
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList one = texts(doc, 1), two = texts(doc, 2);
    EXPECT_EQ(one.first(), "采购单查询表");  // empty ShopName: the title alone
    EXPECT_TRUE(one.contains("第1页"));
    EXPECT_TRUE(two.contains("第2页"));
    EXPECT_TRUE(two.contains("采购单号"));  // the headings on every page
    EXPECT_EQ(one.count("开始日期:2026-01-01    结束日期:2026-01-31"), 1);
    EXPECT_FALSE(two.contains("开始日期:2026-01-01    结束日期:2026-01-31"));
    EXPECT_FALSE(one.contains("编码"));  // width -1: not printed
    EXPECT_FALSE(one.contains("A1"));
    const QStringList last = texts(doc, doc.pageCount());
    EXPECT_TRUE(last.contains("合计"));
    EXPECT_TRUE(last.contains("1200.00"));
    EXPECT_EQ(doc.topMargin(), 800);  // 上眉 of the layout

    // ShopName is shared by the whole program. It shows only after a new ShowImage, and it is
    // cleared at the end so that later tests find the title alone again.
    ShopName = "翎岫";
    w->ShowImage();
    EXPECT_EQ(texts(w->document()).first(), "翎岫采购单查询表");
    ShopName.clear();
}

TEST_F(PrintoutTest, AMissingLayoutRowIsToldAndNothingDrawn) {
    auto w = open(3, {.layoutKey = "没有这个格式"});
    EXPECT_FALSE(w->drawn());
    EXPECT_TRUE(w->document().isEmpty());
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_TRUE(ui::LastMessage().contains("没有这个格式"));
    // With nothing drawn, the button must not leave a file behind.
    w->SmartNetXpButton打印_Click();
    EXPECT_TRUE(printed().isEmpty());
}

// DrawListPrintout reports whether it drew. Without rows it returns false and leaves the document
// empty; with drawEmpty it prints the headings, but no totals line.
TEST_F(PrintoutTest, NoRowsDrawNothingUnlessTheGridDrawsEmpty) {
    print::Document doc;
    ListPrintoutShape shape = purchaseShape();
    EXPECT_FALSE(DrawListPrintout(doc, shape, {}));
    EXPECT_TRUE(doc.isEmpty());
    shape.drawEmpty = true;
    EXPECT_TRUE(DrawListPrintout(doc, shape, {}));
    EXPECT_TRUE(doc.textsOnPage(1).contains("采购单号"));
    EXPECT_FALSE(doc.textsOnPage(1).contains("合计"));
}

// Bars split the text into left, centre and right parts, and %d becomes the page number. What is
// left is printed as one item: 甲|乙| becomes both parts with two spaces between them, centred.
TEST(PageTexts, ThreePartsAndThePageNumber) {
    struct Case {
        const char* parts;
        const char* text;
        print::Align align;
    } cases[] = {
        {"|第%d页", "第3页", print::Align::Center},
        {"左边", "左边", print::Align::Left},
        {"||%d/页", "3/页", print::Align::Right},
        {"甲|乙|", "甲  乙", print::Align::Center},
    };
    for (const Case& c : cases) {
        print::Document doc;
        // Two new pages after the first make page 3 the current one, hence the 3 in the expected
        // texts.
        doc.newPage();
        doc.newPage();
        SetPageFooter(doc, QString::fromUtf8(c.parts), doc.font());
        const auto items = doc.itemsOnPage(3);
        ASSERT_FALSE(items.empty()) << c.parts;
        const print::Item& f = items.back();
        EXPECT_EQ(f.kind, print::Item::Footer);
        EXPECT_EQ(f.text, QString::fromUtf8(c.text)) << c.parts;
        // The expected x is worked out between the margins: at the left one, ending at the right
        // one, or with the spare width halved. The tolerance of 1 allows for rounding.
        const int width = doc.pageWidth() - doc.leftMargin() - doc.rightMargin();
        const int x = c.align == print::Align::Left     ? doc.leftMargin()
                      : c.align == print::Align::Right ? doc.leftMargin() + width - f.w
                                                        : doc.leftMargin() + (width - f.w) / 2;
        EXPECT_NEAR(f.x, x, 1) << c.parts;
    }
}

}  // namespace
