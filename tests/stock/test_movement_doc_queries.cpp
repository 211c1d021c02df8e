// The stock movement document queries driven headless over car.mdb of a fresh
// program folder: transfers, requisitions, write-offs and internal in/out
// documents listed, narrowed, totalled and remembered as a person uses them.
#include "goods/GoodsFixture.h"
#include "stock/MovementFixture.h"

#include "common/Formats.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "stock/Frm库存调拨单查询.h"

namespace {

using movement_test::MovementTest;

class TransferDocQueryTest : public MovementTest {
protected:
    std::unique_ptr<Frm库存调拨单查询> open() {
        auto w = std::make_unique<Frm库存调拨单查询>();
        w->Form_Load();
        EXPECT_TRUE(ui::ShowActive(w.get()));
        return w;
    }
    static QStringList listed(stock::DocQueryWindow& w, int col) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, col);
        return out;
    }
};

TEST_F(TransferDocQueryTest, ListsPostedTransfersWithExactTotalsAndThePartsHeadings) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    inDoc("调拨", "T1", today, 2.5, 10.5, "东库");
    inDoc("调拨", "T2", today, 1, 4, "东库");
    inDoc("调拨", "T3", today, 7, 7, "东库", false);  // not posted
    inDoc("进货", "R1", today, 9, 9);
    auto w = open();
    EXPECT_EQ(listed(*w, 4), QStringList({"T1", "T2"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "3.5");
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(14.5));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 11), FormatAmount(10.5));
    QStringList visible;
    for (int c = 1; c < w->MSFlexGrid1->cols(); ++c)
        if (w->MSFlexGrid1->colWidthTwips(c) > 0) visible << w->MSFlexGrid1->textMatrix(0, c);
    EXPECT_EQ(visible, QStringList({"类型", "调拨单号", "调入仓库", "日期", "调出仓库", "总项数", "总数量", "金额", "仓管员",
                                    "摘要", "备注"}));
}

TEST_F(TransferDocQueryTest, NumberBeginsWithAndNamesMatchWhole) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const char* n : {"12", "120", "12A", "312"}) inDoc("调拨", n, today, 1, 1, "东库");
    inDoc("调拨", "9", today, 1, 1, "O'Neil库");
    auto w = open();
    w->text("Text1")->setText("12");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 4), QStringList({"12", "120", "12A"}));
    w->text("Text1")->clear();
    w->combo("DBCombo1")->setText("O'Neil库");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 4), QStringList({"9"}));
    w->combo("DBCombo1")->setText("O'Neil");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->totals().count, 0);
    EXPECT_FALSE(w->MSFlexGrid2->isVisible());
}

TEST_F(TransferDocQueryTest, AllDatesSpanTheTransfersAndSortByDateUntilClosed) {
    inDoc("调拨", "B", "2024-05-02", 1, 1, "东库");
    inDoc("调拨", "A", "2019-12-30", 1, 1, "东库");
    inDoc("进货", "R", "2010-01-01", 1, 1);
    auto w = open();
    w->SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(w->Cmd开始日期->caption(), "2019-12-30");
    EXPECT_EQ(w->Cmd结束日期->caption(), "2024-05-02");
    EXPECT_EQ(listed(*w, 4), QStringList({"A", "B"}));
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(listed(*w, 4), QStringList({"A", "B"}));
}

TEST_F(TransferDocQueryTest, AllDatesWithoutTransfersShowToday) {
    inDoc("进货", "R", "2010-01-01", 1, 1);
    auto w = open();
    w->SmartNetXpButton显示所有日期_Click();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(w->Cmd开始日期->caption(), today);
    EXPECT_EQ(w->Cmd结束日期->caption(), today);
}

TEST_F(TransferDocQueryTest, ReturnStoresTheStartDateTheCloseBoxNothing) {
    {
        auto w = open();
        w->Cmd开始日期->setCaption("2024-01-05");
        w->close();
    }
    EXPECT_TRUE(GetState("库存调拨单查询开始日期").isEmpty());
    auto w = open();
    w->Cmd开始日期->setCaption("2024-01-05");
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetState("库存调拨单查询开始日期"), "2024-01-05");
}

TEST_F(TransferDocQueryTest, TheLinesOfTheCurrentTransferShowBelow) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const qint64 d = inDoc("调拨", "T1", today, 3, 6, "东库");
    inLine(d, "C1", "啤酒", 1, 2);
    inLine(d, "C1", "白酒", 2, 2);
    auto w = open();
    ASSERT_TRUE(w->MSFlexGrid2->isVisible());
    ASSERT_EQ(w->MSFlexGrid2->rows(), 3);
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(1, 5), "啤酒");
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(2, 13), FormatAmount(2));
}

}  // namespace
