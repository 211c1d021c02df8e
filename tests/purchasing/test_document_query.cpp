// The purchase document query window over car.mdb of a fresh program folder: the kind
// boxes and settlement options as a person clicks them, the totals in the status bar,
// all dates, sorting, the viewer and the printout only with a list, and its size.
#include "Fixture.h"
#include "Interleaving.h"
#include "TestRows.h"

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

#include "goods/StockPosting.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <iostream>

namespace {

// Checks the purchase document list, its printout and the line detail window on rows seeded
// straight into car.mdb. addDoc gives each document the same subtotal of 10 and amount of 9, so
// expected totals are plain multiples of the row count. Documents are added before open(), which
// loads the list at once, and choices pass to other windows through the globals DocId and LineId.
// The later part runs a reader and a poster as separate workers on one database, started together
// by a go file and ended by a stop file, to show that a report sees whole documents only.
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
        // The window takes its first date from this saved state when it loads, so it must be set
        // before open(). Documents from 2020 then fall outside the list.
        SetState("采购入库单查询开始日期", "2026-03-01");
    }
    void TearDown() override {
        // A dialog that no test answered is only recorded, so it is turned into a failure here for
        // each test of this fixture.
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
        // Row 0 holds the headings, so data starts at 1 and a grid with rows() == 1 is an empty
        // list.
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
    // The split S1 and the order O1 are left out at the start; purchases and returns are listed.
    EXPECT_EQ(column(*w, 4), (QStringList{"1201", "1202", "T1"}));
    // 1.5 + 1.5 - 1 = 2. The amounts are summed as stored, so the return adds its 10 and 9 like
    // the others: 30 and 27.
    EXPECT_EQ(w->statusBar()->panelText(2), "2");
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(30));
    EXPECT_EQ(w->statusBar()->panelText(6), FormatAmount(27));
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 11), "应付金额");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 8), FormatAmount(9));
    // Settlement is drawn as a picture, and the cell's text stays empty.
    EXPECT_FALSE(w->MSFlexGrid1->cellPicture(1, 16).isNull());
    EXPECT_TRUE(w->MSFlexGrid1->textMatrix(1, 16).isEmpty());

    w->Chk退货->click();
    EXPECT_EQ(column(*w, 4), (QStringList{"1201", "1202"}));
    EXPECT_EQ(w->statusBar()->panelText(2), "3");  // the exact sum of 1.5 and 1.5
    // With returns already off, switching purchases off as well leaves the split document as the
    // only row.
    w->Chk进货->click();
    EXPECT_EQ(column(*w, 4), (QStringList{"S1"}));
    w->Chk进货->click();
    w->Opt未结清->click();
    EXPECT_EQ(column(*w, 4), (QStringList{"1202"}));
    w->Opt全部->click();
    w->Text1->setText("12");
    // The apostrophe would end a quoted SQL string if it were pasted into the statement. The
    // search must run and find nothing, leaving the heading row.
    w->Text2->setText("O'B");
    w->SmartNetXpButton查询_Click();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    w->SmartNetXpButton清空_Click();
    // Clearing empties the search texts but not the kind boxes: returns are still off, so the rows
    // are the heading, 1201 and 1202.
    EXPECT_EQ(w->MSFlexGrid1->rows(), 3);
    w->Sort_Click("采购入库单号");
    // Ticking the box reloads the list, which must still come in number order after the sort.
    w->Chk退货->click();
    EXPECT_EQ(column(*w, 4), (QStringList{"1201", "1202", "T1"}));
}

TEST_F(DocumentQueryTest, AnEmptyPeriodShowsZeroAndPrintAndDetailDoNothing) {
    addDoc("进货", "1", "2020-01-01");
    auto w = open();
    EXPECT_EQ(w->MSFlexGrid1->rows(), 1);
    // A sum over no rows must show as zero, not as an empty panel.
    EXPECT_EQ(w->statusBar()->panelText(2), "0");
    EXPECT_EQ(w->statusBar()->panelText(4), FormatAmount(0));
    EXPECT_EQ(w->statusBar()->panelText(6), FormatAmount(0));
    // No answer is registered for any dialog, so one opened by either button would appear among
    // the unhandled ones.
    w->SmartNetXpButton明细_Click();
    w->SmartNetXpButton打印_Click();
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

TEST_F(DocumentQueryTest, AllDatesSpanTheDocumentsWhateverTheYear) {
    // The later document is inserted first, so the expected order 1, 2 cannot come from insertion
    // order. The order from 1990 is of a kind not listed and must not stretch the range.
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
    // Row 2 is the second document, since the headings take row 0.
    w->MSFlexGrid1->setRow(2);
    // Static, so the lambda can count without capturing anything.
    static int opened = 0;
    RegisterWindow("Frm汽配进货单明细", [] { ++opened; });
    w->SmartNetXpButton明细_Click();
    // Removed right after the click, so later tests do not meet this counting entry.
    UnregisterWindow("Frm汽配进货单明细");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(DocId, second);
    w->Cmd开始日期->setCaption("2026-02-01");
    // Closing saves the start date then shown, which is read back from the state below.
    w->SmartNetXpButton退出_Click();
    EXPECT_EQ(GetStateDate("采购入库单查询开始日期"), "2026-02-01");
}

TEST_F(DocumentQueryTest, FitsTheCashierScreen) {
    auto w = open();
    w->resize(1024, 768);
    KeepShot(*w, "Frm汽配进货单查询");
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // Only direct children are measured: geometry is relative to the parent, so a nested
        // control's position cannot be compared with the window's edge.
        if (!c->isVisibleTo(w.get()) || c->parentWidget() != w.get()) continue;
        EXPECT_LE(c->geometry().right(), 1024) << c->objectName().toStdString();
        EXPECT_LE(c->geometry().bottom(), 768) << c->objectName().toStdString();
    }
}

// Returns the first text item with exactly this text, or null. The pointer goes into the given
// vector and is valid only while that vector lives.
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
    // The updates build on each other, as the widths stay in the database: a width of 0 removes a
    // column, so the total moves from the first to the second and then to the third heading.
    struct Case {
        const char* update;
        const char* under;
    } cases[] = {
        {"UPDATE 打印宽度 SET 类型=900, 单号=1300 WHERE 内容='采购单查询'", "类型"},
        {"UPDATE 打印宽度 SET 类型=0 WHERE 内容='采购单查询'", "采购单号"},
        {"UPDATE 打印宽度 SET 类型=0, 单号=0 WHERE 内容='采购单查询'", "供应商"},
    };
    for (const Case& c : cases) {
        // Column widths are kept in the local database, not in car.mdb, and are changed before the
        // print button is clicked.
        db::Connection::open(LocalDbPath())->exec(c.update);
        int seen = 0;
        ui::OnModal("Frm汽配进货单查询打印", [&](QDialog* d) {
            auto& p = *static_cast<Frm汽配进货单查询打印*>(d);
            ++seen;
            // An ASSERT in here leaves only the lambda, not the test.
            ASSERT_EQ(p.rows().size(), 2u);
            EXPECT_EQ(p.rows()[0][1], "P1");
            EXPECT_EQ(p.rows()[0][5], "10.00");
            // Kept in a local because the pointers found below refer into it.
            const auto items = p.document().itemsOnPage(1);
            const print::Item* total = find(items, "合计");
            const print::Item* heading = find(items, c.under);
            ASSERT_TRUE(total && heading) << c.under;
            // Centres are compared because the total and the heading differ in text width.
            EXPECT_NEAR(total->x + total->w / 2, heading->x + heading->w / 2, 400) << c.under;  // in that column
            EXPECT_TRUE(find(items, "3"));  // the window's total quantity
            // The title may be printed as one item or in pieces, so the joined page text is
            // accepted too.
            EXPECT_TRUE(find(items, QStringLiteral("采购单查询表")) || p.document().textsOnPage(1).join("").contains("采购单查询表"));
            p.SmartNetXpButton退出_Click();
        });
        w->SmartNetXpButton打印_Click();
        EXPECT_EQ(seen, 1);
        // The query window must be usable again once the print dialog has closed.
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(DocumentQueryTest, TheDateFrameMovesBesideTheSettlementFrameOnAWideWindow) {
    auto w = open();
    w->show();  // laid out at each resize
    // Converts pixel geometry to twips, the unit of the expected layout figures. Rounding to whole
    // pixels loses up to a pixel, 15 twips at 96 dpi, hence the tolerance of 20.
    const auto twips = [](QWidget* c) {
        const QRect g = c->geometry();
        return QRect(ui::PixelsToTwipsX(g.x()), ui::PixelsToTwipsY(g.y()), ui::PixelsToTwipsX(g.width()),
                     ui::PixelsToTwipsY(g.height()));
    };
    w->resize(ui::TwipsToPixelsX(15360), ui::TwipsToPixelsY(9000));
    const QRect f4 = twips(w->Frame4), f5 = twips(w->Frame5);
    EXPECT_NEAR(f5.left(), f4.left() + f4.width() + 50, 20);
    EXPECT_NEAR(f5.top(), f4.top(), 20);
    EXPECT_NEAR(f5.height(), f4.height(), 20);
    const QRect start = twips(w->Cmd开始日期), end = twips(w->Cmd结束日期), all = twips(w->SmartNetXpButton显示所有日期);
    EXPECT_NEAR(start.top(), 200, 20);
    EXPECT_NEAR(end.top(), start.top() + start.height() + 50, 20);
    EXPECT_EQ(end.left(), start.left());
    EXPECT_NEAR(all.left(), start.left() + start.width() + 100, 20);
    EXPECT_NEAR(all.top(), start.top() + 200, 20);
    EXPECT_NEAR(all.width(), 300, 20);
    EXPECT_NEAR(all.height(), 405, 20);
    EXPECT_NEAR(f5.width(), all.left() + all.width() + 100, 20);
    KeepShot(*w, "Frm汽配进货单查询-wide");

    // Shrinking the same window must undo the wide layout, not just leave it where it was.
    w->resize(ui::TwipsToPixelsX(15000), ui::TwipsToPixelsY(9000));  // not wider: as designed
    EXPECT_NEAR(twips(w->Frame5).left(), 7200, 20);
    EXPECT_NEAR(twips(w->Frame5).top(), 0, 20);
    EXPECT_NEAR(twips(w->Cmd开始日期).top(), 50, 20);
}

// ---- two workstations: the two-year turnover read while receipts are posted ----

constexpr int kLinesPerReceipt = 3;  // each line 1 x 1: a month holding whole documents sums to a multiple of 3

// Posts one receipt in a single unit of work: header, lines, stock movement, then the posted mark.
// A reader on another connection must see all of it or nothing.
void postReceipt(int n) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    // Spreads receipts over the 24 months from January 2025: n = 1000 gives 1000 % 24 = 16, which
    // is May 2026. The 15th exists in every month.
    const QString date = QDate(2025, 1, 15).addMonths(n % 24).toString(Qt::ISODate);
    c.exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 入库, 总项数, 总数量, 小计, 金额) "
           "VALUES ('进货', ?, '东方配件', ?, '总仓', 0, ?, ?, ?, ?)",
           {QStringLiteral("W%1").arg(n), date, kLinesPerReceipt, kLinesPerReceipt, kLinesPerReceipt, kLinesPerReceipt});
    // Taken before the lines are inserted, since each of those inserts changes the last id.
    const qint64 doc = c.lastInsertId();
    std::vector<goods::Movement> run;
    for (int i = 0; i < kLinesPerReceipt; ++i) {
        c.exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 仓库, 数量, 进货价, 审核) VALUES (?, 'A1', '机油', '总仓', 1, 1, 1)", {doc});
        run.push_back({.lineId = c.lastInsertId(), .code = "A1", .name = "机油", .unit = "桶", .warehouse = "总仓", .target = {}, .qty = 1, .price = 1});
    }
    goods::StockPosting::Apply(c, run, nullptr);
    // The header starts with 入库 at 0 and is marked only after the stock has been moved.
    c.exec("UPDATE 进库表 SET 入库=1 WHERE 编号=?", {doc});
    u.commit();
}

// Runs during static initialisation, so both worker names are registered before any test starts.
// The value itself only gives the initialiser something to fill.
const bool twoWorkstations = [] {
    RegisterWorker("turnover-loop", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const QString stop = args.value(1);
        WaitForGo(args.value(2));
        return RunWorkerSteps([&] {
            auto c = db::Connection::open(CarDbPath());
            const purchasing::TurnoverFilter f{.from = QDate(2025, 1, 1), .to = QDate(2026, 12, 31)};
            int runs = 0;
            ReaderRuns seen(args.value(0));
            // Reads at least once even if the poster has already finished and left the stop file.
            while (runs == 0 || !QFile::exists(stop)) {
                seen.begin(*c);
                for (const auto& row : RunPeriodSums(*c, purchasing::TurnoverQuery(Period::Month, f)).rows)
                    if (std::fmod(row[1].toDouble(), kLinesPerReceipt) != 0)
                        throw std::runtime_error("month " + row[0].toString().toStdString() + " holds part of a document");
                seen.end(*c);
                ++runs;
            }
            // The run count goes on the first line, where the test reads it; the recorded runs
            // follow.
            std::cout << runs << '\n' << seen.text() << std::endl;
        });
    });
    RegisterWorker("post-receipts", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int n = args.value(1).toInt();
        WaitForGo(args.value(3));
        const int rc = RunWorkerSteps([&] {
            for (int i = 0; i < n; ++i) {
                QElapsedTimer t;
                t.start();
                // Numbers from 1000 keep these receipts apart from the seeded W0 to W239. The
                // timer covers the whole posting, including any wait for a lock.
                postReceipt(1000 + i);
                std::cout << t.elapsed() << std::endl;
                NoteCommit(args.value(0));
            }
        });
        // Created whatever the result of the steps, because the reader loops until this file
        // exists.
        QFile(args.value(2)).open(QIODevice::WriteOnly);  // the reader may stop
        return rc;
    });
    return true;
}();

TEST_F(DocumentQueryTest, ReceiptsPostedBesideTheTwoYearTurnoverCommitPromptlyAndMonthsHoldWholeDocuments) {
    ASSERT_TRUE(twoWorkstations);
    // Stock starts at zero, so the final quantity is exactly what the receipts brought in.
    AddStockRow({{"编码", "A1"}, {"名称", "机油"}, {"仓库", "总仓"}, {"单位", "桶"}, {"数量", 0}, {"金额", 0}, {"成本", 0}});
    for (int i = 0; i < 240; ++i) postReceipt(i);  // ten documents a month for two years
    const QString go = home() + "/go", stop = home() + "/stop";
    const int posts = 60;
    // The argument order differs between the workers: the poster has its count before the stop and
    // go paths.
    const std::vector<QByteArray> out = RunWorkersTogether(
        go, {{"turnover-loop", home(), stop, go}, {"post-receipts", home(), QString::number(posts), stop, go}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GE(out[0].trimmed().split('\n').first().toInt(), 1);
    EXPECT_TRUE(CommitsLandedInsideRuns(out[0])) << out[0].toStdString();
    const QList<QByteArray> times = out[1].trimmed().split('\n');
    // The poster prints one time per receipt, so a missing line means a posting did not finish.
    ASSERT_EQ(times.size(), posts);
    for (const QByteArray& ms : times) EXPECT_LT(ms.toInt(), BlockBoundMs()) << "a posting took " << ms.toStdString() << " ms";
    // (240 + 60) x 3 = 900: no posting lost its stock movement beside the reader.
    EXPECT_DOUBLE_EQ(car()->scalar("SELECT 数量 FROM 库存表 WHERE 编码='A1'").toDouble(), (240 + posts) * kLinesPerReceipt);
}

class LineDetailTest : public WindowTest {};

TEST_F(LineDetailTest, ShowsTheLineAsStoredAndNothingForAnUnknownLine) {
    ItemCaptions[1] = "货号";
    auto c = car();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 型号, 名称, 分类, 代码, 仓库, 车型, 数量, 进货价, 另售价) "
            "VALUES (1, 'A1', '5W', '机油', '油品', 'JY', '总仓', '轿车', 2.5, 12.3, 99)");
    // The window is given no argument; it looks up the line by this global when it loads.
    LineId = std::int32_t(c->lastInsertId());
    Frm汽配进货配件明细表 w;
    w.Form_Load();
    EXPECT_EQ(w.Label[1]->text(), "货号");
    EXPECT_EQ(w.Text[1]->text(), "A1");
    EXPECT_EQ(w.Text[3]->text(), "机油");
    EXPECT_EQ(w.Text[11]->text(), "JY");
    EXPECT_EQ(w.Text[12]->text(), "2.5");
    EXPECT_EQ(w.Text[13]->text(), "12.3");
    // The line has 99 stored as 另售价, but this field must stay empty.
    EXPECT_TRUE(w.Text[14]->text().isEmpty());
    EXPECT_TRUE(w.Text[6]->isHidden());
    EXPECT_TRUE(w.Text[1]->isReadOnly());
    LineId = 9999;
    // A second window is loaded, so empty fields cannot be the result of clearing the first one.
    Frm汽配进货配件明细表 none;
    none.Form_Load();
    for (QLineEdit* t : none.Text) {
        // The array has entries without a control, and those are skipped.
        if (t) { EXPECT_TRUE(t->text().isEmpty()); }
    }
    EXPECT_NEAR(ui::PixelsToTwipsY(none.height()), 3935, 15);  // to the pixel
    KeepShot(none, "Frm汽配进货配件明细表");
}

}  // namespace
