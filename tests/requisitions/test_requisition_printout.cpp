// The printout of one requisition over car.mdb and the layout "销售单" of a fresh program
// folder: its pages by the rows per page, the lines with serials and totals, the header
// block and the footer as the pages hold them, and printing.
#include "RealPrinting.h"
#include "RequisitionFixture.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "requisitions/Frm汽配销售单打印.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <set>

using namespace requisition_test;

namespace {

struct Head {
    QString number = "LY0042", dept = "厨房", clerk = "李四", keeper = "赵六", warehouse = "总仓", date = "2026-03-05";
    QVariant subtotal = 41;
};

qint64 AddHead(const Head& h) {
    auto c = car();
    c->exec("INSERT INTO 出库表 (类型, 销售单号, 日期, 仓库, 客户名称, 业务员, 仓管员, 小计, 备注) "
            "VALUES ('领用', ?, ?, ?, ?, ?, ?, ?, '不印的备注')",
            {h.number, h.date, h.warehouse, h.dept, h.clerk, h.keeper, h.subtotal});
    return c->lastInsertId();
}

void AddPrintedLine(qint64 doc, const QString& name, double qty, double price, double taxPrice = 0) {
    car()->exec("INSERT INTO 出库明细 (总单编号, 编码, 型号, 名称, 车型, 产地, 数量, 单位, 单价, 含税单价) "
                "VALUES (?, 'K1', 'X1', ?, '轿车', '本地', ?, '瓶', ?, ?)",
                {doc, name, qty, price, taxPrice});
}

// Every text of the printout, sheet after sheet.
QStringList AllTexts(const print::Document& doc) {
    QStringList out;
    for (int p = 1; p <= doc.pageCount(); ++p) out += doc.textsOnPage(p);
    return out;
}

// The texts on the line of `label` (same page, same top), left to right.
QStringList RowOf(const print::Document& doc, int page, const QString& label) {
    const auto items = doc.itemsOnPage(page);
    const auto at = std::find_if(items.begin(), items.end(), [&](const print::Item& it) {
        return it.kind == print::Item::Text && it.text == label;
    });
    if (at == items.end()) return {};
    std::vector<const print::Item*> row;
    for (const print::Item& it : items)
        if (it.kind == print::Item::Text && std::abs(it.y - at->y) < 20) row.push_back(&it);
    std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->x < b->x; });
    QStringList out;
    for (auto* it : row) out << it->text;
    return out;
}

QString PdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "pdftotext failed: " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class RequisitionPrintoutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(prints_.isValid());
        print::SetPrintFolder(prints_.path());
        UseRequisitionSettings();
        CurEmployeeName = "王五";
    }
    void TearDown() override {
        print::SetPrintFolder({});
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // The printout of requisition `id` as the list hands it over, loaded.
    static std::unique_ptr<Frm汽配销售单打印> open(qint64 id) {
        SaleDocId = std::int32_t(id);
        auto w = std::make_unique<Frm汽配销售单打印>();
        w->Form_Load();
        return w;
    }
    // A requisition of n lines 货1 ... 货n, each 1 at 2.00.
    static qint64 numbered(int n) {
        const qint64 id = AddHead({.subtotal = 2 * n});
        for (int i = 1; i <= n; ++i) AddPrintedLine(id, QStringLiteral("货%1").arg(i), 1, 2);
        return id;
    }
    QStringList printed() const { return QDir(prints_.path()).entryList(QDir::Files); }

    QTemporaryDir prints_;
};

TEST_F(RequisitionPrintoutTest, PagesFollowTheRowsPerPageAndTheTotalsStandWithTheLastLine) {
    const struct {
        int rows, lines, pages;
    } cases[] = {{0, 37, 1}, {10, 25, 3}, {10, 26, 3}, {10, 20, 2}, {10, 3, 1}, {10, 10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.lines << " lines");
        SalesPrintRows = std::int16_t(c.rows);
        auto w = open(numbered(c.lines));
        ASSERT_TRUE(w->drawn());
        const print::Document& doc = w->document();
        const QString total = QString::number(c.lines), amount = QStringLiteral("%1.00").arg(2 * c.lines);
        if (c.rows == 0) {
            // One page of the printout, though the table runs over more than one sheet.
            const QStringList all = AllTexts(doc);
            EXPECT_GE(doc.pageCount(), 2);
            EXPECT_EQ(all.count("第1页/共1页"), 1);
            EXPECT_EQ(all.count("内部领料单"), doc.pageCount());  // the title heads every sheet
            EXPECT_EQ(all.count("领用部门"), 1);
            for (int i = 1; i <= c.lines; ++i) {
                EXPECT_TRUE(all.contains(QString::number(i))) << i;
                EXPECT_TRUE(all.contains(QStringLiteral("货%1").arg(i))) << i;
            }
            EXPECT_TRUE(all.contains(total));
            EXPECT_TRUE(all.contains(amount));
            continue;
        }
        ASSERT_EQ(doc.pageCount(), c.pages);
        for (int p = 1; p <= c.pages; ++p) {
            SCOPED_TRACE(p);
            const QStringList t = doc.textsOnPage(p);
            EXPECT_EQ(t.first(), "内部领料单");
            EXPECT_TRUE(t.contains(QStringLiteral("第%1页/共%2页").arg(p).arg(c.pages)));
            EXPECT_TRUE(t.contains("合计"));
            const int first = (p - 1) * c.rows + 1, last = std::min(c.lines, p * c.rows);
            for (int i = 1; i <= c.lines; ++i)
                EXPECT_EQ(t.contains(QStringLiteral("货%1").arg(i)), i >= first && i <= last) << i;
            for (int k = 1; k <= c.rows; ++k) EXPECT_TRUE(t.contains(QString::number(k))) << k;  // empty rows numbered
            EXPECT_FALSE(t.contains(QString::number(c.rows + 1)));
            EXPECT_EQ(t.contains(amount), p == c.pages);  // the totals on the page of the last line only
            EXPECT_EQ(RowOf(doc, p, "合计").size(), p == c.pages ? 3u : 1u);
        }
        // Page 3 of 25 lines: lines 21 to 25 as rows 1 to 5, rows 6 to 10 empty.
        if (c.lines == 25) {
            EXPECT_EQ(RowOf(doc, 3, "货21").first(), "1");
            EXPECT_EQ(RowOf(doc, 3, "货25").first(), "5");
            EXPECT_EQ(RowOf(doc, 3, "6"), QStringList{"6"});
            EXPECT_EQ(RowOf(doc, 3, "合计"), (QStringList{"合计", "25", "50.00"}));
        }
    }
}

TEST_F(RequisitionPrintoutTest, LinesPricesAndTotalsReadBackWithTheAmountInWords) {
    const qint64 id = AddHead({});
    AddPrintedLine(id, "可乐", 2, 5.5, 6.44);
    AddPrintedLine(id, "雪碧", 3, 10, 11.7);
    auto w = open(id);
    const print::Document& doc = w->document();
    const QStringList t = doc.textsOnPage(1);
    EXPECT_EQ(RowOf(doc, 1, "可乐"), (QStringList{"1", "K1", "X1", "可乐", "本地", "2", "瓶", "5.50", "11.00"}));
    EXPECT_EQ(RowOf(doc, 1, "雪碧"), (QStringList{"2", "K1", "X1", "雪碧", "本地", "3", "瓶", "10.00", "30.00"}));
    EXPECT_EQ(RowOf(doc, 1, "合计"), (QStringList{"合计", "5", "41.00"}));
    EXPECT_EQ(RowOf(doc, 1, "序号"), (QStringList{"序号", "项1", "项2", "项3", "项4", "项5", "产地", "数量", "单位", "价格", "金额"}));
    EXPECT_FALSE(t.contains("轿车"));  // 车型 never prints, nor its heading
    EXPECT_FALSE(t.contains("项6"));
    EXPECT_EQ(RowOf(doc, 1, "人民币大写"), (QStringList{"人民币大写", "肆拾壹元整", "支付方式"}));

    // 价格 as wide as 金额 whatever the layout says of 车型.
    db::Connection::open(LocalDbPath())->exec("UPDATE 打印宽度 SET 金额=1500, 车型=900 WHERE 内容='销售单'");
    LoadPrintWidth("销售单");
    const std::vector<print::Column> columns = requisitions::PrintColumns();
    ASSERT_EQ(columns.size(), 12u);
    EXPECT_EQ(columns[10].width, 1500);
    EXPECT_EQ(columns[11].width, 1500);
    EXPECT_EQ(columns[6].width, 0);

    // At cost also while option switch 4 (prices include tax) is on, as the header's total; the
    // quantity total is the exact sum.
    SysChoice[4] = true;
    const qint64 halves = AddHead({.subtotal = 3.03});
    AddPrintedLine(halves, "可乐", 1.5, 1, 2);
    AddPrintedLine(halves, "雪碧", 1.5, 1.02, 2.02);
    auto h = open(halves);
    EXPECT_EQ(RowOf(h->document(), 1, "雪碧").mid(7), (QStringList{"1.02", "1.53"}));
    EXPECT_EQ(RowOf(h->document(), 1, "合计"), (QStringList{"合计", "3", "3.03"}));
    SysChoice[4] = false;

    // The words are those of the header's 小计; an empty one is 零元整.
    const struct {
        QVariant subtotal;
        const char* words;
    } words[] = {{41, "肆拾壹元整"}, {1000, "壹仟元整"}, {12.05, "壹拾贰元零伍分"}, {QVariant(), "零元整"}, {0.5, "零元伍角整"}};
    for (const auto& c : words) {
        SCOPED_TRACE(c.words);
        const qint64 doc = AddHead({.subtotal = c.subtotal});
        AddPrintedLine(doc, "可乐", 1, 1);
        EXPECT_EQ(RowOf(open(doc)->document(), 1, "人民币大写").value(1), QString::fromUtf8(c.words));
    }
}

TEST_F(RequisitionPrintoutTest, HeaderBlockAndFooterNameTheRequisitionThePrinterAndToday) {
    car()->exec("UPDATE 用户信息表 SET 名称=CASE rowid WHEN 1 THEN '新街口1号' WHEN 2 THEN '025-1234' "
                "WHEN 4 THEN '210000' ELSE '' END");
    const qint64 id = AddHead({});
    AddPrintedLine(id, "可乐", 1, 1);
    auto w = open(id);
    const print::Document& doc = w->document();
    EXPECT_EQ(w->windowTitle(), "销售单打印");
    w->show();  // on the cashier's screen
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_LE(w->frameGeometry().height(), 768);
    w->hide();
    EXPECT_EQ(doc.textsOnPage(1).first(), "内部领料单");
    EXPECT_EQ(RowOf(doc, 1, "领用部门"), (QStringList{"领用部门", "厨房", "领用单号", "LY0042"}));
    EXPECT_EQ(RowOf(doc, 1, "送货地址"), (QStringList{"送货地址", "领用日期", "2026-03-05"}));  // no address printed
    EXPECT_EQ(RowOf(doc, 1, "备    注"), (QStringList{"备    注", "签    收"}));       // the remark is not printed
    EXPECT_EQ(RowOf(doc, 1, "地址"), (QStringList{"地址", "新街口1号", "电话", "025-1234", "传真", "邮编", "210000"}));
    const QStringList staff{"业务员", "李四", "仓管员", "赵六", "仓  库", "总仓", "制  单", "王五", "日  期",
                            PrintedDate(QDate::currentDate())};
    EXPECT_EQ(RowOf(doc, 1, "业务员"), staff);
    const QStringList t = doc.textsOnPage(1);
    EXPECT_EQ(t.last(), "第1页/共1页");
    EXPECT_FALSE(t.contains("不印的备注"));
    // The staff line, the company line and the page text at 9 points whatever the layout's size.
    for (const char* s : {"业务员", "地址", "第1页/共1页"}) {
        const auto items = doc.itemsOnPage(1);
        const auto it = std::find_if(items.begin(), items.end(), [&](auto& i) { return i.text == QString::fromUtf8(s); });
        ASSERT_NE(it, items.end()) << s;
        EXPECT_EQ(it->font.size, 9) << s;
    }

    ShopName = "翎岫";  // the name directly before the title
    EXPECT_EQ(open(id)->document().textsOnPage(1).first(), "翎岫内部领料单");
    ShopName.clear();

    // A requisition without lines draws nothing; printing it prints nothing and says nothing.
    auto empty = open(AddHead({}));
    EXPECT_FALSE(empty->drawn());
    empty->SmartNetXpButton打印_Click();
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(RequisitionPrintoutTest, PrintingPutsEveryPageOnPaperAndAFailureIsTold) {
    SalesPrintRows = 10;
    auto w = open(numbered(12));
    const QStringList shown = w->document().textsOnPage(2);
    w->SmartNetXpButton打印_Click();
    ASSERT_EQ(printed().size(), 1);
    EXPECT_EQ(w->document().textsOnPage(2), shown);  // drawn again for the preview
    const QStringList sheets = PdfText(prints_.path() + "/" + printed().first()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_TRUE(sheets[0].contains("第1页/共2页"));
    EXPECT_TRUE(sheets[1].contains("第2页/共2页"));
    EXPECT_TRUE(sheets[1].contains("24.00"));

    // Without a default printer the operator is told why, and the preview stays.
    if (!print::defaultPrinterName().isEmpty()) GTEST_SKIP() << "a default printer is set here";
    RealPrinting real;
    w->SmartNetXpButton打印_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, print::NoDefaultPrinterText());
    EXPECT_TRUE(print::NoDefaultPrinterText().startsWith("没有默认打印机:请在本工作站的系统打印机设置中设定"));
    EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
    EXPECT_TRUE(w->drawn());
    EXPECT_EQ(w->document().textsOnPage(2), shown);
}

TEST_F(RequisitionPrintoutTest, AMissingLayoutIsToldAndNothingIsDrawn) {
    db::Connection::open(LocalDbPath())->exec("DELETE FROM 打印宽度 WHERE 内容='销售单'");
    auto w = open(numbered(2));
    EXPECT_FALSE(w->drawn());
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_TRUE(ui::ShownMessages()[0].text.contains("销售单"));
}

// The print on the default printer as CUPS has it: a cups-pdf queue made the default for this
// process, the pages of its PDF read back.
TEST_F(RequisitionPrintoutTest, PrintOnTheDefaultCupsPdfQueueCompletes) {
    if (!print::installedPrinters().contains("厨房")) GTEST_SKIP() << "no queue 厨房: run tools/cups-setup as root";
    const QByteArray saved = qgetenv("LPDEST");
    qputenv("LPDEST", "厨房");
    struct Restore {
        QByteArray v;
        ~Restore() {
            if (v.isEmpty()) qunsetenv("LPDEST");
            else qputenv("LPDEST", v);
        }
    } restore{saved};
    if (print::defaultPrinterName() != "厨房") GTEST_SKIP() << "the default queue cannot be chosen here";
    RealPrinting real;
    const QStringList folders{QDir::homePath() + "/PDF", "/var/spool/cups-pdf/ANONYMOUS"};
    auto pdfs = [&] {
        std::set<QString> s;
        for (const QString& f : folders)
            for (QDirIterator it(f, {"*.pdf"}, QDir::Files); it.hasNext();) s.insert(it.next());
        return s;
    };
    const auto before = pdfs();
    SalesPrintRows = 10;
    // cups-pdf names its file by the title cut to 64 characters, and each Chinese character of
    // "内部领料单 " takes 12 of them: a number of four characters is what stays whole.
    const QString number = "Q" + QString::number(QDateTime::currentMSecsSinceEpoch() % 1000).rightJustified(3, u'0');
    const qint64 id = AddHead({.number = number});
    for (int i = 1; i <= 12; ++i) AddPrintedLine(id, QStringLiteral("货%1").arg(i), 1, 2);
    auto w = open(id);
    EXPECT_EQ(w->document().title(), "内部领料单 " + number);
    w->SmartNetXpButton打印_Click();
    EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
    QString made;
    for (int i = 0; i < 150 && made.isEmpty(); ++i) {
        QThread::msleep(200);
        for (const QString& f : pdfs())
            if (!before.count(f) && f.contains(number + "-job_") && QFileInfo(f).size() > 0) made = f;
    }
    ASSERT_FALSE(made.isEmpty()) << "no cups-pdf output within 30 s";
    QProcess info;
    info.start("pdfinfo", {made});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));
    QFile::remove(made);
}

}  // namespace
