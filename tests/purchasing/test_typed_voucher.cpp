// A voucher typed in a payment window: stored back into the voucher counter only when it is a
// number the counter can count on from; a bank reference never stands in for the counter.
#include "Fixture.h"
#include "PaymentData.h"
#include "PaymentWindowTest.h"

#include "common/Counters.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货单结帐.h"
#include "purchasing/Frm汽配进货结帐.h"
#include "purchasing/SupplierPayments.h"

namespace {

using namespace purchasing;
using namespace paydata;

class TypedVoucherTest : public PaymentWindowTest {
protected:
    // A posted open receipt of supplier 7 甲.
    static qint64 addDoc(double amount) {
        auto c = car();
        c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 仓库, 小计, 金额, 入库, 结清) "
                "VALUES ('进货', 'J1', '甲', 7, '2026-12-01', '总仓', ?, ?, 1, 0)",
                {amount, amount});
        return c->lastInsertId();
    }
    static void setCounter(const QString& v) {
        car()->exec("UPDATE 基本参数 SET 内容=? WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 28)",
                    {v});
    }
    static QString counter() {
        return cell("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 28").toString();
    }
};

TEST_F(TypedVoucherTest, OnlyANumberTheCounterCanCountOnFromIsStoredBack) {
    const struct {
        QString before, typed, after, proposed;
    } cases[] = {
        {"abc", "99", "99", "100"},  // no number in the counter: on after the highest voucher
        {"0041", "0050", "0050", "0051"},
        {"41", "123456789012345", "123456789012345", "123456789012346"},
        {"41", " 45 ", "45", "46"},
        {"41", "41", "41", "42"},
        // Going back would hand out the numbers after it again.
        {"41", "30", "41", "42"},
        {"41", "BANK-REF-77", "41", "42"},
        {"41", "77-A", "41", "42"},
        {"41", "-50", "41", "42"},
        {"41", "1e3", "41", "42"},
        {"41", "４５", "41", "42"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        setCounter(k.before);
        Payment p = payment(10);
        p.voucher = k.typed;
        const PayResult r = SupplierPayments::PayDocument(addDoc(10), 10, p);
        ASSERT_TRUE(r.done());
        EXPECT_EQ(r.voucher, k.typed);  // the row keeps what was typed
        EXPECT_EQ(counter(), k.after);
        EXPECT_EQ(NextDocNo("采购凭证"), k.proposed);
    }
}

// Through the window: a bank reference typed once, then payments with the voucher as proposed.
TEST_F(TypedVoucherTest, OneBankReferenceNeverGivesLaterPaymentsOneVoucher) {
    QStringList proposed;
    for (int i = 0; i < 3; ++i) {
        DocId = std::int32_t(addDoc(100));
        auto w = loaded<Frm汽配进货单结帐>();
        proposed << w->Text14->text();
        if (i == 0) w->Text14->setText("BANK-REF-77");
        answerConfirmation(true, [](Frm汽配进货结帐确认单&) {});
        w->SmartNetXpButton结帐_Click();
    }
    EXPECT_EQ(proposed, (QStringList{"1", "1", "2"}));
    EXPECT_EQ(cell("SELECT group_concat(帐单凭证, ',') FROM (SELECT 帐单凭证 FROM 进货结帐单 ORDER BY 编号)").toString(),
              "BANK-REF-77,1,2");
    EXPECT_EQ(counter(), "2");
}

// Both payment windows: the voucher box takes by typing at most the 15 characters of a voucher.
TEST_F(TypedVoucherTest, TheVoucherBoxesTakeAtMostFifteenCharacters) {
    const QString typed = "12345678901234567890";
    DocId = std::int32_t(addDoc(100));
    auto one = loaded<Frm汽配进货单结帐>();
    one->Text14->clear();
    ui::TypeText(one->Text14, typed);
    EXPECT_EQ(one->Text14->text(), typed.left(15));
    auto all = loaded<Frm汽配进货结帐>();
    all->Text3->clear();
    ui::TypeText(all->Text3, typed);
    EXPECT_EQ(all->Text3->text(), typed.left(15));
}

}  // namespace
