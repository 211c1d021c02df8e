// The purchase document query window over car.mdb of a fresh program folder: the kind
// boxes and settlement options as a person clicks them, the totals in the status bar,
// all dates, sorting, the viewer and the printout only with a list, and its size.
#include "Fixture.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货单查询.h"
#include "purchasing/Frm汽配进货单查询打印.h"
#include "purchasing/Frm汽配进货配件明细表.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

std::shared_ptr<db::Connection> car() { return db::Connection::open(CarDbPath()); }

qint64 addDoc(const QString& type, const QString& number, const QString& date, double qty = 1, bool settled = false,
              const QString& supplier = "东方配件") {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 入库, 结清, 总数量, 小计, 金额) VALUES (?, ?, ?, ?, 1, ?, ?, 10, 9)",
            {type, number, supplier, date, settled, qty});
    return c->lastInsertId();
}

class DocumentQueryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Decimals = 2;
        MoneyChars = 10;
        QtyChars = 7;
        NameChars = 7;
        SetState("采购入库单查询开始日期", "2026-03-01");
    }
    void TearDown() override {
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(',').toStdString();
        WindowTest::TearDown();
    }
    static std::unique_ptr<Frm汽配进货单查询> open() {
        auto w = std::make_unique<Frm汽配进货单查询>();
        w->Form_Load();
        return w;
    }
    static QStringList column(Frm汽配进货单查询& w, int col) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) out << w.MSFlexGrid1->textMatrix(r, col);
        return out;
    }
};

TEST_F(DocumentQueryTest, KindBoxesSettlementAndTotals) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    addDoc("进货", "1201", today, 1.5, true);
    addDoc("进货", "1202", today, 1.5);
    addDoc("进货退货", "T1", today, -1);
    addDoc("拆分", "S1", today);
    addDoc("订货", "O1", today);
    auto w = open();
    EXPECT_EQ(column(*w, 4), (QStringList{"1201", "1202", "T1"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "2");
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(30));
    EXPECT_EQ(w->statusBar()->panelText(6), FormatAmount(27));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 11), "应付金额");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 8), FormatAmount(9));
    EXPECT_FALSE(w->MSFlexGrid1->cellPicture(1, 16).isNull());
    EXPECT_TRUE(w->MSFlexGrid1->textMatrix(1, 16).isEmpty());

    w->Chk退货->click();
    EXPECT_EQ(column(*w, 4), (QStringList{"1201", "1202"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "3");  // the exact sum of 1.5 and 1.5
    w->Chk进货->click();
    EXPECT_EQ(column(*w, 4), (QStringList{"S1"}));
    w->Chk进货->click();
    w->Opt未结清->click();
    EXPECT_EQ(column(*w, 4), (QStringList{"1202"}));
    w->Opt全部->click();
    w->Text1->setText("12");
    w->Text2->setText("O'B");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    w->SmartNetXpButton清空_Click();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 3);
    w->Sort_Click("采购入库单号");
    w->Chk退货->click();
    EXPECT_EQ(column(*w, 4), (QStringList{"1201", "1202", "T1"}));
}

TEST_F(DocumentQueryTest, AnEmptyPeriodShowsZeroAndPrintAndDetailDoNothing) {
    addDoc("进货", "1", "2020-01-01");
    auto w = open();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w->statusBar()->panelText(2), "0");
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(0));
    EXPECT_EQ(w->statusBar()->panelText(6), FormatAmount(0));
    w->SmartNetXpButton明细_Click();
    w->SmartNetXpButton打印_Click();
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(DocumentQueryTest, AllDatesSpanTheDocumentsWhateverTheYear) {
    addDoc("进货", "2", "2031-05-06");
    addDoc("进货", "1", "1999-12-31");
    addDoc("订货", "0", "1990-01-01");
    auto w = open();
    w->SmartNetXpButton显示所有日期_Click();
    EXPECT_EQ(w->Cmd开始日期->caption(), "1999-12-31");
    EXPECT_EQ(w->Cmd结束日期->caption(), "2031-05-06");
    EXPECT_EQ(column(*w, 4), (QStringList{"1", "2"}));
}

TEST_F(DocumentQueryTest, DetailOpensTheChosenDocumentAndCloseRemembersTheStart) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    addDoc("进货", "1", today);
    const qint64 second = addDoc("进货", "2", today);
    auto w = open();
    w->MSFlexGrid1->setRow(2);
    static int opened = 0;
    RegisterWindow("Frm汽配进货单明细", [] { ++opened; });
    w->SmartNetXpButton明细_Click();
    UnregisterWindow("Frm汽配进货单明细");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(DocId, second);
    w->Cmd开始日期->setCaption("2026-02-01");
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetStateDate("采购入库单查询开始日期"), "2026-02-01");
}

TEST_F(DocumentQueryTest, FitsTheCashierScreen) {
    auto w = open();
    w->resize(1024, 768);
    const QImage shot = w->grab().toImage();
    shot.save(QDir::tempPath() + "/Frm汽配进货单查询.png");
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w.get()) || c->parentWidget() != w.get()) continue;
        EXPECT_LE(c->geometry().right(), 1024) << c->objectName().toStdString();
        EXPECT_LE(c->geometry().bottom(), 768) << c->objectName().toStdString();
    }
}

const print::Item* find(const std::vector<print::Item>& items, const QString& text) {
    for (const print::Item& it : items)
        if (it.kind == print::Item::Text && it.text == text) return &it;
    return nullptr;
}

TEST_F(DocumentQueryTest, PrintoutListsTheQueryAndPutsTheTotalUnderTheFirstPrintedColumn) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    addDoc("进货", "P1", today, 1.5);
    addDoc("进货", "P2", today, 1.5);
    addDoc("订货", "O1", today);
    auto w = open();
    struct Case {
        const char* update;
        const char* under;
    } cases[] = {
        {"UPDATE 打印宽度 SET 类型=900, 单号=1300 WHERE 内容='采购单查询'", "类型"},
        {"UPDATE 打印宽度 SET 类型=0 WHERE 内容='采购单查询'", "采购单号"},
        {"UPDATE 打印宽度 SET 类型=0, 单号=0 WHERE 内容='采购单查询'", "供应商"},
    };
    for (const Case& c : cases) {
        db::Connection::open(LocalDbPath())->exec(c.update);
        int seen = 0;
        ui::OnModal("Frm汽配进货单查询打印", [&](QDialog* d) {
            auto& p = *static_cast<Frm汽配进货单查询打印*>(d);
            ++seen;
            ASSERT_EQ(p.rows().size(), 2u);
            EXPECT_EQ(p.rows()[0][1], "P1");
            EXPECT_EQ(p.rows()[0][5], "10.00");
            const auto items = p.document().itemsOnPage(1);
            const print::Item* total = find(items, "合计");
            const print::Item* heading = find(items, c.under);
            ASSERT_TRUE(total && heading) << c.under;
            EXPECT_NEAR(total->x + total->w / 2, heading->x + heading->w / 2, 400) << c.under;  // in that column
            EXPECT_TRUE(find(items, "3"));  // the window's total quantity
            EXPECT_TRUE(find(items, QStringLiteral("采购单查询表")) || p.document().textsOnPage(1).join("").contains("采购单查询表"));
            p.SmartNetXpButton退出_Click();
        });
        w->SmartNetXpButton打印_Click();
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(w->isEnabled());
    }
}

class LineDetailTest : public WindowTest {};

TEST_F(LineDetailTest, ShowsTheLineAsStoredAndNothingForAnUnknownLine) {
    ItemCaptions[1] = "货号";
    auto c = car();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 型号, 名称, 分类, 代码, 仓库, 车型, 数量, 进货价, 另售价) "
            "VALUES (1, 'A1', '5W', '机油', '油品', 'JY', '总仓', '轿车', 2.5, 12.3, 99)");
    LineId = std::int32_t(c->lastInsertId());
    Frm汽配进货配件明细表 w;
    w.Form_Load();
    EXPECT_EQ(w.Label[1]->text(), "货号");
    EXPECT_EQ(w.Text[1]->text(), "A1");
    EXPECT_EQ(w.Text[3]->text(), "机油");
    EXPECT_EQ(w.Text[11]->text(), "JY");
    EXPECT_EQ(w.Text[12]->text(), "2.5");
    EXPECT_EQ(w.Text[13]->text(), "12.3");
    EXPECT_TRUE(w.Text[14]->text().isEmpty());
    EXPECT_TRUE(w.Text[6]->isHidden());
    EXPECT_TRUE(w.Text[1]->isReadOnly());
    LineId = 9999;
    Frm汽配进货配件明细表 none;
    none.Form_Load();
    for (QLineEdit* t : none.Text) {
        if (t) EXPECT_TRUE(t->text().isEmpty());
    }
    EXPECT_NEAR(ui::PixelsToTwipsY(none.height()), 3935, 15);  // to the pixel
    none.grab().save(QDir::tempPath() + "/Frm汽配进货配件明细表.png");
}

}  // namespace
