// The payment voucher "付款单" of a payment being confirmed: its figures and amount in words,
// one document's lines with an exact quantity total, a supplier's list of documents with the
// ticked ones' lines; opened from the confirmation's 打印.
#include "Fixture.h"
#include "PaymentData.h"
#include "PaymentWindowTest.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货结帐打印.h"
#include "purchasing/Frm汽配进货结帐确认单.h"

namespace {

using namespace purchasing;

// A posted, open receipt of supplier 7 whose 小计 and 金额 stay at 10 whatever its lines add up to.
// Quantities 2 and 1.5 at price 10 make lines of 35 under a receipt of 10, so a figure taken from
// the wrong place shows up.
qint64 addDoc(const QString& number, const std::vector<double>& quantities) {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 仓库, 小计, 金额, 入库, 结清) "
            "VALUES ('进货', ?, '甲', 7, '2026-12-01', '总仓', 10, 10, 1, 0)",
            {number});
    // Read before the lines go in, because their inserts on this connection move the last id on.
    const qint64 id = c->lastInsertId();
    for (double q : quantities)
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价) VALUES (?, 'B-1', '刹车片', ?, '个', 10)",
                {id, q});
    return id;
}

// The texts that follow `text` on the page, as many as asked.
QStringList after(const QStringList& texts, const QString& text, int n) {
    // Only the first occurrence counts. A missing text gives an empty list and a page that ends
    // early a shorter one, so the comparison fails without reading past the end.
    const qsizetype i = texts.indexOf(text);
    return i < 0 ? QStringList{} : texts.mid(i + 1, n);
}

class SettlementVoucherTest : public PaymentWindowTest {
protected:
    static PaymentSlip slip() {
        // 1300 owed and 1234.5 paid leave 65.50. The amount's text carries blanks around it, as a
        // typed figure might, and printDetails is left at its default.
        return {.number = "A1", .supplier = "甲", .method = "现金", .handler = "张三", .date = "2026-12-05",
                .voucher = "7", .remark = "月结", .warehouse = "总仓", .documentDate = "2026-12-01",
                .figures = {.purchase = 10, .discount = 0, .actual = 1300, .paid = 0, .amount = 1234.5, .owed = 1300},
                .amountText = " 1234.5 "};
    }
};

TEST_F(SettlementVoucherTest, OneDocumentsVoucherWithItsLinesSumsTheQuantityExactly) {
    const qint64 id = addDoc("A1", {0.5, 0.5});
    // Two halves: rounding each quantity before adding would give 0 or 2, the exact sum is 1.
    PaymentSlip s = slip();
    print::Document doc;
    DrawSettlementVoucher(doc, s, id, ReadVoucherLines(VoucherDocuments(s, id)));
    QStringList texts = doc.textsOnPage(1);
    EXPECT_EQ(texts.first(), "付款单");
    EXPECT_EQ(after(texts, "收款单位", 3), (QStringList{"甲", "付款凭证", "7"}));
    EXPECT_EQ(after(texts, "本次付款额", 1), QStringList{"1234.50"});
    EXPECT_EQ(after(texts, "人民币大写", 3), (QStringList{"壹仟贰佰叁拾肆元伍角整", "欠付金额", "65.50"}));
    EXPECT_FALSE(texts.contains("采购单号:"));  // no details asked for

    // The same Document is drawn a second time, and page 1 has to show the new voucher, with the
    // heading that was absent before.
    s.printDetails = true;
    DrawSettlementVoucher(doc, s, id, ReadVoucherLines(VoucherDocuments(s, id)));
    texts = doc.textsOnPage(1);
    EXPECT_EQ(after(texts, "采购单号:", 5), (QStringList{"A1", "入库仓库:", "总仓", "入库日期:", "2026-12-01"}));
    EXPECT_EQ(texts.count("刹车片"), 2);
    // 0.5 + 0.5 = 1 piece, and 0.5 x 10 + 0.5 x 10 = 10.00.
    EXPECT_EQ(after(texts, "合计", 2), (QStringList{"1", "10.00"}));
    KeepPdf(doc, "voucher-one");
}

TEST_F(SettlementVoucherTest, ASuppliersVoucherListsEveryDocumentAndTheTickedOnesLines) {
    const qint64 a = addDoc("A1", {2, 1.5}), b = addDoc("B2", {4});
    PaymentSlip s = slip();
    s.bySupplier = true;
    s.number.clear();
    s.figures.purchase = 20;
    s.figures.actual = 20;
    s.figures.amount = 12;
    s.amountText = "12";
    // Each document's cells below follow these eleven headings by position, so a column added here
    // needs a cell in both rows.
    s.documentHeadings = {"类型", "采购单号", "日期", "小计", "折扣", "金额", "结清", "编号", "已付金额", "余额", "本次付款"};
    s.documents = {{a, true, {"进货", "A1", "2026-12-01", "10.00", "0", "10.00", "0", "1", "0.00", "10.00", "10.00"}},
                   {b, false, {"进货", "B2", "2026-12-01", "10.00", "0", "10.00", "0", "2", "0.00", "10.00", ""}}};
    s.printDetails = true;
    // For a supplier the ids come from the ticked documents; the 0 passed as the single document
    // plays no part.
    EXPECT_EQ(VoucherDocuments(s, 0), std::vector<qint64>{a});
    print::Document doc;
    DrawSettlementVoucher(doc, s, 0, ReadVoucherLines(VoucherDocuments(s, 0)));
    const QStringList texts = doc.textsOnPage(1);
    // 小计 is printed under the heading 入库金额, while the columns 结清 and 编号 are left out.
    EXPECT_EQ(after(texts, "日期", 2), (QStringList{"入库金额", "折扣"}));
    EXPECT_TRUE(texts.contains("付款金额"));
    EXPECT_FALSE(texts.contains("结清") || texts.contains("编号"));
    EXPECT_TRUE(texts.contains("B2"));  // listed, not ticked: no lines
    EXPECT_EQ(after(texts, "采购单号:", 3), (QStringList{"A1", "入库日期:", "2026-12-01"}));
    EXPECT_EQ(texts.count("采购单号:"), 1);
    // The first 合计 closes the list of documents with the slip's own figures: 12.00 is the amount
    // paid, although the 本次付款 cells only hold 10.00.
    EXPECT_EQ(after(texts, "合计", 4), (QStringList{"20.00", "20.00", "0.00", "12.00"}));
    EXPECT_EQ(texts.count("合计"), 2);
    EXPECT_EQ(texts.count("刹车片"), 2);
    EXPECT_EQ(texts.last(), "35.00");  // 2 x 10 + 1.5 x 10
    // The second 合计 closes the lines, and only A1's count: 2 + 1.5 = 3.5. B2's 4 would make it
    // 7.5.
    EXPECT_EQ(texts.at(texts.size() - 2), "3.5");
    KeepPdf(doc, "voucher-supplier");
}

TEST_F(SettlementVoucherTest, TheConfirmationsPrintShowsTheVoucherOfItsPayment) {
    const qint64 id = addDoc("A1", {1});
    DocId = std::int32_t(id);
    // The confirmation takes its payment from this shared slip, so it is filled before Form_Load.
    ShownPayment() = slip();
    Frm汽配进货结帐确认单 d;
    d.Form_Load();
    d.Check2->setChecked(true);
    QStringList texts;
    // Registered before the click, since the print window is modal: its texts must be read and the
    // window closed from inside the handler.
    ui::OnModal("Frm汽配进货结帐打印", [&](QDialog* w) {
        texts = static_cast<Frm汽配进货结帐打印*>(w)->document().textsOnPage(1);
        static_cast<Frm汽配进货结帐打印*>(w)->SmartNetXpButton退出_Click();
    });
    d.SmartNetXpButton打印_Click();
    EXPECT_TRUE(texts.contains("刹车片"));
    EXPECT_TRUE(texts.contains("壹仟贰佰叁拾肆元伍角整"));
    // Printing is not confirming: the payment stays unconfirmed and the window can still be used.
    EXPECT_FALSE(ConfirmOK);
    EXPECT_TRUE(d.isEnabled());
}

}  // namespace
