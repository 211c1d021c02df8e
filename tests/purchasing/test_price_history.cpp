// The purchase price history of one goods item on the back-office query frame: the posted
// receipt lines of the code, their count and average, the item's fields, the remembered start
// date and the kept widths.
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货商品历史价格.h"
#include "purchasing/PriceHistory.h"

#include <QLineEdit>

namespace {

// Adds a receipt header whose kind, date and posted flag decide whether its lines belong in the
// history. The returned id ties addLine's rows to it.
qint64 addDoc(const QString& type, const QString& date, bool posted, const QString& supplier = "东方配件") {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 日期, 供应商, 业务员, 入库) VALUES (?, ?, ?, '王五', ?)", {type, date, supplier, posted});
    return c->lastInsertId();
}
// Name, model and specification are the same on each line, so the item fields expected in the
// window do not depend on which line they are read from.
void addLine(qint64 doc, const QString& code, double qty, double price) {
    car()->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 型号, 规格, 数量, 进货价) VALUES (?, ?, '机油', '5W', '4L', ?, ?)",
                {doc, code, qty, price});
}

class PriceHistoryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        MoneyChars = 10;
    }
    // Reports a modal left unanswered before the base class tears down.
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    // The form takes its goods code from the shared PurHistCode, not from a parameter, so the code
    // must be set before Form_Load reads it.
    static std::unique_ptr<Frm汽配进货商品历史价格> open(const QString& code) {
        PurHistCode = code;
        auto w = std::make_unique<Frm汽配进货商品历史价格>();
        w->Form_Load();
        return w;
    }
};

TEST_F(PriceHistoryTest, EveryPostedReceiptLineCountsOnceWhateverItsQuantity) {
    // The later receipt goes in first, so the rows expected below prove the ordering by date.
    // Quantities 9 and 1 set the two averages apart: (20 + 10) / 2 is 15, while weighting gives (9
    // × 20 + 1 × 10) / 10.
    addLine(addDoc("进货", "2026-03-02", true, "乙"), "A1", 9, 20);
    addLine(addDoc("进货", "2026-03-01", true, "甲"), "A1", 1, 10);
    // Not listed: another kind, an unposted receipt, another code.
    for (const char* t : {"订货", "进货退货", "赠进", "借入", "报溢"}) addLine(addDoc(t, "2026-03-03", true), "A1", 1, 99);
    // The price of 99 would betray a line let in by mistake: one of them alone would lift the
    // average from 15 to 43.
    addLine(addDoc("进货", "2026-03-04", false), "A1", 1, 99);
    addLine(addDoc("进货", "2026-03-04", true), "A2", 1, 99);
    auto w = open("A1");
    // The heading row and two lines.
    ASSERT_EQ(w->MSFlexGrid1->rows(), 3);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 1), "2026-03-01");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 3), "甲");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 4), "王五");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 5), "10.00");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(2, 5), "20.00");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 5), "价格");
    EXPECT_EQ(w->statusBar()->panelText(1), "记录数量");
    EXPECT_EQ(w->statusBar()->panelText(2), "2");
    EXPECT_EQ(w->statusBar()->panelText(3), "平均价格");
    EXPECT_EQ(w->statusBar()->panelText(4), "15.00");  // not the quantity-weighted 19
    EXPECT_EQ(w->Text4->text(), "A1");
    EXPECT_EQ(w->Text1->text(), "机油");
    EXPECT_EQ(w->Text2->text(), "5W");
    EXPECT_EQ(w->Text3->text(), "4L");
    EXPECT_TRUE(w->Text1->isReadOnly());
    EXPECT_EQ(w->MSFlexGrid1->colAlignmentCode(5), 6);
    EXPECT_EQ(w->MSFlexGrid1->colAlignmentCode(1), 3);
    EXPECT_LE(w->width(), 1024);
    EXPECT_LE(w->height(), 768);
}

TEST_F(PriceHistoryTest, PricesAreAveragedAsShownAndAnUnknownCodeShowsNothing) {
    // Replaces the two decimals from SetUp and must come before the window loads; 10.4 is then
    // listed as 10, and the average shows 10 too.
    Decimals = 0;
    addLine(addDoc("进货", "2026-03-01", true), "A1", 1, 10.4);
    addLine(addDoc("进货", "2026-03-02", true), "A1", 1, 10.4);
    auto w = open("A1");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 5), "10");
    EXPECT_EQ(w->statusBar()->panelText(4), "10");
    // No lines means a count and an average of 0, with no division by the empty count. The code
    // box stays empty as well, so it is filled from the lines found and not from the code asked
    // for.
    auto none = open("ZZ");
    EXPECT_EQ(none->MSFlexGrid1->rows(), 1);
    EXPECT_EQ(none->statusBar()->panelText(2), "0");
    EXPECT_EQ(none->statusBar()->panelText(4), "0");
    EXPECT_TRUE(none->Text4->text().isEmpty());
}

TEST_F(PriceHistoryTest, TheStartDateIsRememberedAndTheWidthsKept) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    addLine(addDoc("进货", "2026-03-01", true), "A1", 1, 10);
    auto w = open("A1");
    // The line of 2026-03-01 is listed even though both captions stand at today, so the dates do
    // not narrow this list.
    EXPECT_EQ(w->Cmd开始日期->caption(), today);  // nothing remembered yet
    EXPECT_EQ(w->Cmd结束日期->caption(), today);
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(3), 1800);  // 客户名称 of its width row
    EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(0), 0);
    // A later start date than the end changes the caption only: the list stays.
    w->Cmd开始日期->setCaption("2030-01-02");
    w->SetSQL();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 2);
    w->MSFlexGrid1->setColWidthTwips(3, 2400);
    // Leaving the window is what saves: the start date goes to 状态表 and the column widths to 显示宽度表,
    // both in the local database and not in the one that holds the receipts.
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(local()->scalar("SELECT 内容 FROM 状态表 WHERE 说明='采购商品历史价格开始日期'").toString(), "2030-01-02");
    EXPECT_EQ(local()->scalar("SELECT 客户名称 FROM 显示宽度表 WHERE 内容='商品采购历史价格'").toInt(), 2400);
    // A second window proves that both values are read back at load, in place of today and the
    // width of 1800 seen at first.
    auto again = open("A1");
    EXPECT_EQ(again->Cmd开始日期->caption(), "2030-01-02");
    EXPECT_EQ(again->MSFlexGrid1->colWidthTwips(3), 2400);
}

}  // namespace
