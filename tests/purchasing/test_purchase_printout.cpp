// The printout of one purchase-side document over car.mdb and the layout "采购单" of a
// fresh program folder: its title and labels by mode and 类型, its lines and totals
// as the pages hold them, the layout's widths, printing, and the list's 打印.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货.h"
#include "purchasing/Frm汽配进货单打印.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The defaults describe a complete receipt, so a test names just the fields that differ. `qty` and
// `amount` are the header's own totals and are not worked out from the lines.
struct Head {
    QString type = "进货", orderNo = QString(), docNo = "CG0042", supplier = "东方配件", warehouse = "总仓";
    double qty = 5, amount = 33;
};

std::int32_t AddDoc(const Head& h) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 订货单号, 采购单号, 供应商, 日期, 仓库, 总数量, 金额, 备注, 业务员, 仓管员) "
            "VALUES (?, ?, ?, ?, '2026-03-05', ?, ?, ?, '月初补货', '李四', '赵六')",
            {h.type, h.orderNo, h.docNo, h.supplier, h.warehouse, h.qty, h.amount});
    return std::int32_t(c->lastInsertId());
}

// Both prices are given freely and need not fit one tax rate; line amounts are not stored, so the
// printout has to calculate them.
void AddLine(std::int32_t doc, const QString& code, double qty, double price, double taxed) {
    car()->exec("INSERT INTO 进货明细 (总单编号, 编码, 型号, 名称, 车型, 数量, 单位, 进货价, 含税单价) "
                "VALUES (?, ?, 'X1', '苹果汁', '轿车', ?, '瓶', ?, ?)",
                {doc, code, qty, price, taxed});
}

// The text items of a page, by text.
const print::Item* Find(const std::vector<print::Item>& items, const QString& text) {
    for (const print::Item& it : items)
        if (it.kind == print::Item::Text && it.text == text) return &it;
    return nullptr;
}

class PurchasePrintoutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(prints_.isValid());
        // Sends print jobs into a temporary folder as files, so a test can count and read them.
        print::SetPrintFolder(prints_.path());
        Decimals = 2;
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
    }
    void TearDown() override {
        // The print folder is reset while the temporary directory still exists, since that is
        // deleted only with the test object. Unhandled dialogs are checked before the drivers are
        // cleared.
        print::SetPrintFolder({});
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    // The printout of document `id` as the list of `mode` hands it over, loaded.
    static std::unique_ptr<Frm汽配进货单打印> open(int mode, std::int32_t id) {
        // As with the editor, the window takes its mode and document from the shared variables, so
        // they are set before Form_Load.
        DocMode = std::int16_t(mode);
        DocId = id;
        auto w = std::make_unique<Frm汽配进货单打印>();
        w->Form_Load();
        return w;
    }
    static QStringList texts(const Frm汽配进货单打印& w, int page = 1) { return w.document().textsOnPage(page); }
    QStringList printed() const { return QDir(prints_.path()).entryList(QDir::Files); }

    QTemporaryDir prints_;
};

TEST_F(PurchasePrintoutTest, TitleAndLabelsFollowTheModeAndType) {
    struct Case {
        int mode;
        Head head;
        QString title, partnerLabel, numberLabel, number, warehouseLabel;
    };
    // The order (mode 1) has only a 订货单号 and must print that one, while the other kinds print the
    // 采购单号. A transfer prints the supplier column as the receiving warehouse and labels its own
    // warehouse 调出仓库.
    const std::vector<Case> cases{
        {5, {.type = "报溢"}, "报溢单", " 供应商名称:", "报溢单号", "CG0042", "仓库"},
        {2, {}, "采购单", " 供应商名称:", "采购单号", "CG0042", "仓库"},
        {1, {.type = "订货", .orderNo = "DH0007", .docNo = ""}, "采购订货单", " 供应商名称:", "订货单号", "DH0007", "仓库"},
        {6, {.type = "调拨", .supplier = "分仓"}, "调拨单", " 调入仓库::", "调拨单号", "CG0042", "调出仓库"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const std::int32_t id = AddDoc(c.head);
        AddLine(id, "A1", 2, 10.5, 12);
        auto w = open(c.mode, id);
        ASSERT_TRUE(w->drawn());
        const QStringList t = texts(*w);
        EXPECT_EQ(t.first(), c.title);  // the page header: an empty ShopName leaves the bare title
        EXPECT_EQ(w->document().title(), c.title);
        for (const QString& s : {c.partnerLabel, c.head.supplier, c.numberLabel, c.number, c.warehouseLabel,
                                 c.head.warehouse, c.head.type})
            EXPECT_TRUE(t.contains(s)) << s.toStdString();
    }
    const std::int32_t plain = AddDoc({});
    AddLine(plain, "A1", 1, 1, 1);
    // The shop name is shared by all tests, so it is cleared again at the end; the cases above
    // rely on it being empty.
    ShopName = "翎岫";  // the name comes first, without a separator
    auto w = open(2, plain);
    EXPECT_EQ(texts(*w).first(), "翎岫采购单");
    ShopName.clear();
}

TEST_F(PurchasePrintoutTest, LinesAndTotalsReadBackFromThePage) {
    struct Case {
        bool taxIncluded;
        std::int16_t decimals;
        QStringList priceTitles, first, second;  // unit price and amount of each line
    };
    // Plain amounts are 2 × 10.5 = 21 and 3 × 4 = 12; with tax they are 2 × 12 = 24 and 3 × 4.6 =
    // 13.80. Without decimals 10.5 shows as 11, yet the amount stays 21 and not 22, because it is
    // calculated from the unrounded price.
    const std::vector<Case> cases{
        {false, 2, {"单价", "小计"}, {"10.50", "21.00"}, {"4.00", "12.00"}},
        {true, 2, {"含税单价", "含税小计"}, {"12.00", "24.00"}, {"4.60", "13.80"}},
        {false, 0, {"单价", "小计"}, {"11", "21"}, {"4", "12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceTitles.first().toStdString() + std::to_string(c.decimals));
        SysChoice[4] = c.taxIncluded;
        Decimals = c.decimals;
        // 33 is the sum of the amounts without tax, 21 + 12. It is expected in the tax case too,
        // where the lines add up to 37.80, because the printed total is read from the header.
        const std::int32_t id = AddDoc({.type = "报溢", .qty = 5, .amount = 33});
        AddLine(id, "A1", 2, 10.5, 12);
        AddLine(id, "B2", 3, 4, 4.6);
        auto w = open(5, id);
        const purchasing::PrintedDocument& d = w->printed();
        ASSERT_EQ(d.lines.size(), 2u);
        EXPECT_EQ(d.lines[0], (QStringList{"A1", "X1", "苹果汁", "", "", "轿车", "", "2", "瓶"} + c.first));
        // The first nine cells do not depend on the case; from index 9 on come the unit price and
        // the amount.
        EXPECT_EQ(d.lines[1].mid(9), c.second);

        const QStringList t = texts(*w);
        for (const QString& s : QStringList{"项1", "项2", "项3", "数量", "项7", "A1", "B2", "苹果汁", "瓶"} +
                                    c.priceTitles + c.first + c.second)
            EXPECT_TRUE(t.contains(s)) << s.toStdString();
        EXPECT_FALSE(t.contains("轿车"));  // 车型 never prints
        // The totals are the header's, in their own formats whatever the decimals setting.
        for (const QString& s : QStringList{"合计", "5", "33.00", "人民币大写", "叁拾叁元整", "入库日期", "2026-03-05", " 备注",
                                 "月初补货", "业务员:", "李四", "仓管员:", "赵六", "类  型:", "制  单:", "第1页"})
            EXPECT_TRUE(t.contains(s)) << s.toStdString();
        EXPECT_LT(t.indexOf("B2"), t.indexOf("合计"));  // lines in entry order, then the totals
    }
    // SysChoice is shared, so the tax setting is switched off again for the tests that follow.
    SysChoice[4] = false;
}

TEST_F(PurchasePrintoutTest, TheLayoutsWidthsPlaceTheColumnsAndALongDocumentRunsOn) {
    // 车型 stored non-zero still takes no room.
    db::Connection::open(LocalDbPath())
        ->exec("UPDATE 打印宽度 SET 编码=1500, 型号=0, 车型=800, 上眉=900 WHERE 内容='采购单'");
    const std::int32_t id = AddDoc({.qty = 80});
    // The numbers are padded to three digits, C001 to C080, so that no code is the beginning of
    // another and the first and last line can be looked up by exact text.
    for (int i = 1; i <= 80; ++i) AddLine(id, QStringLiteral("C%1").arg(i, 3, 10, QChar(u'0')), 1, 1, 1);
    auto w = open(2, id);
    const print::Document& doc = w->document();
    // W: 编码 型号 名称 规格 品牌 车型 产地 数量 单位 and twice 金额, centred on the paper.
    const int W = 1500 + 0 + 2200 + 1200 + 1000 + 0 + 1000 + 900 + 600 + 2 * 1200;
    const int left = (doc.pageWidth() - W) / 2;
    // Kept in a variable because the pointers found below lead into it.
    const auto one = doc.itemsOnPage(1);
    const print::Item* code = Find(one, "项1");
    const print::Item* name = Find(one, "项3");
    const print::Item* model = Find(one, "X1");
    ASSERT_TRUE(code && name);
    // A column title is centred in its column; the tolerance of 1 allows for halving whole
    // numbers.
    EXPECT_NEAR(code->x, left + (1500 - code->w) / 2, 1);
    EXPECT_EQ(name->x, left + 1500 + print::kCellPad);  // 名称 left-aligned after 编码 and the empty 型号
    EXPECT_FALSE(model);                                 // 型号 of width 0 is not printed
    EXPECT_EQ(doc.topMargin(), 900);

    ASSERT_GE(doc.pageCount(), 2);
    const QStringList last = doc.textsOnPage(doc.pageCount());
    EXPECT_TRUE(doc.textsOnPage(1).contains("C001"));
    EXPECT_TRUE(last.contains("C080"));
    EXPECT_TRUE(last.contains("项1"));  // the lines' titles head each page
    EXPECT_TRUE(last.contains(QStringLiteral("第%1页").arg(doc.pageCount())));
    EXPECT_TRUE(last.contains("采购单"));
    for (const QString& s : QStringList{"合计", "80", "人民币大写", "业务员:"}) EXPECT_TRUE(last.contains(s)) << s.toStdString();
    // The rule and the signatures span W.
    int widest = 0;
    // An item of height 0 is a horizontal rule. Each one has to start at the left edge of the
    // table, but some may be shorter, so only the widest is compared with W.
    for (const print::Item& it : doc.itemsOnPage(doc.pageCount()))
        if (it.kind == print::Item::Line && it.h == 0) {
            EXPECT_EQ(it.x, left);
            widest = std::max(widest, it.w);
        }
    EXPECT_EQ(widest, W);
}

TEST_F(PurchasePrintoutTest, PrintPrintsTheDocumentAndADocumentWithoutLinesNothing) {
    const std::int32_t id = AddDoc({.type = "报溢"});
    AddLine(id, "A1", 2, 10.5, 12);
    auto w = open(5, id);
    // Taken before printing, so the comparison after it shows that the print run did not leave the
    // preview changed or empty.
    const QStringList shown = texts(*w);
    w->SmartNetXpButton打印_Click();
    ASSERT_EQ(printed().size(), 1);
    EXPECT_EQ(texts(*w), shown);  // the preview shows the document again
    QProcess p;
    // Reads the text back from the printed PDF with the external program pdftotext, which must be
    // installed; "-" sends its result to standard output.
    p.start("pdftotext", {prints_.path() + "/" + printed().first(), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString paper = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* s : {"报溢单", "报溢单号", "苹果汁", "33.00"})
        EXPECT_TRUE(paper.contains(QString::fromUtf8(s))) << s << paper.toStdString();

    auto empty = open(5, AddDoc({.type = "报溢"}));
    EXPECT_FALSE(empty->drawn());
    empty->SmartNetXpButton打印_Click();
    // Still the one file from before: a document without lines neither prints a blank page nor
    // raises a message.
    EXPECT_EQ(printed().size(), 1);
    EXPECT_TRUE(ui::ShownMessages().empty());
}

TEST_F(PurchasePrintoutTest, TheListsPrintOpensThePrintoutOnItsCurrentDocument) {
    RegisterAreaWindows();
    QtyChars = 7;
    MoneyChars = 10;
    // The list starts at a stored date, and AddDoc writes a fixed one. Moving the start to 30 days
    // ago and the document to today keeps it in the list whenever the test runs.
    db::Connection::open(LocalDbPath())
        ->exec("UPDATE 状态表 SET 内容=? WHERE 说明='采购入库开始日期'",
               {QDate::currentDate().addDays(-30).toString(Qt::ISODate)});
    const std::int32_t id = AddDoc({.type = "报溢"});
    AddLine(id, "A1", 2, 10.5, 12);
    car()->exec("UPDATE 进库表 SET 日期=?", {QDate::currentDate().toString(Qt::ISODate)});
    DocMode = 5;
    auto list = std::make_unique<Frm汽配进货>();
    list->Form_Load();
    ASSERT_EQ(list->listed(), 1);
    // The list was loaded in mode 5. If its print button handed on the shared DocMode as it finds
    // it, the title would be 采购单 instead of 报溢单.
    DocMode = 2;  // as another window may leave it
    QStringList seen;
    ui::OnModal("Frm汽配进货单打印", [&](QDialog* d) {
        auto* p = dynamic_cast<Frm汽配进货单打印*>(d);
        ASSERT_TRUE(p);
        // The texts are copied out while the dialog is open, because the checks run after it has
        // been closed.
        seen = p->document().textsOnPage(1);
        EXPECT_EQ(p->windowTitle(), "商品进货单打印");
        // The driver has to close the dialog itself, or the modal call behind the print button
        // would not return.
        p->SmartNetXpButton退出_Click();
    });
    list->SmartNetXpButton打印_Click();
    EXPECT_EQ(DocId, id);
    ASSERT_FALSE(seen.isEmpty()) << ui::LastMessage().toStdString();
    EXPECT_EQ(seen.first(), "报溢单");
    EXPECT_TRUE(seen.contains("报溢单号"));
}

}  // namespace
