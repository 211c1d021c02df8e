// Stocktaking sheets over car.mdb of a fresh program folder: the count's figures, the
// confirmation into stock (each line's difference moving its row as it stands) and its
// refusals, adding and deleting; every change whole or not at all, also with a workstation
// killed inside a confirmation and two workstations at once, one of them posting receipts.
#include "Fixture.h"
#include "TestRows.h"
#include "WholeOrNothing.h"

#include "common/DbFiles.h"
#include "common/Formats.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/StockPosting.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/db/Schema.h"
#include "platform/db/WriteHook.h"
#include "stock/Stocktaking.h"

#include <QFile>
#include <QThread>
#include <iostream>

namespace {

using stock::SheetStatus;
using stock::Stocktaking;

qint64 stockRow(double qty, double value, double cost, const QString& name = "大米", const QString& code = "A1") {
    return AddStockRow({{"编码", code}, {"名称", name}, {"仓库", "总仓"}, {"数量", qty}, {"金额", value}, {"成本", cost}});
}

// "数量 / 金额" of a stock row.
QString figures(qint64 id) {
    const db::Rows r = car()->query("SELECT 数量, 金额 FROM 库存表 WHERE 编号=?", {id});
    return r.empty() ? "gone" : ValueText(r.rows[0][0]) + " / " + ValueText(r.rows[0][1]);
}
// "盘存数量 盈亏数量 盈亏金额" of a line.
QString lineFigures(qint64 line) {
    const db::Rows r = car()->query("SELECT 盘存数量, 盈亏数量, 盈亏金额 FROM 盘点明细 WHERE 编号=?", {line});
    return r.empty() ? "gone" : ValueText(r.rows[0][0]) + " " + ValueText(r.rows[0][1]) + " " + ValueText(r.rows[0][2]);
}

qint64 addLine(qint64 sheet, qint64 stock) {
    qint64 line = 0;
    EXPECT_EQ(Stocktaking::AddLine(sheet, stock, &line), SheetStatus::Done);
    return line;
}

stock::Count count(qint64 line, double counted) {
    auto c = car();
    return Stocktaking::StoreCount(line, counted, *Stocktaking::CountAsRead(*c, line));
}

void receive(qint64 id, double qty, double price) {
    db::UnitOfWork u(CarDbPath());
    goods::ReceiveStock(u.db(), id, qty, price);
    u.commit();
}

void issue(qint64 id, double qty) {
    db::UnitOfWork u(CarDbPath());
    goods::MoveStockAtCost(u.db(), id, -qty);
    u.commit();
}

// A receipt of `qty` at `price` of the goods `code` in 总仓, posted as a receipt document posts it.
void postReceipt(const QString& code, double qty, double price) {
    goods::Movement m;
    m.code = code;
    m.warehouse = "总仓";
    m.qty = qty;
    m.price = price;
    m.rule = goods::MoveRule::Receipt;
    db::UnitOfWork u(CarDbPath());
    const goods::PostingPlan p = goods::StockPosting::Apply(u.db(), {m}, nullptr);
    if (p.missing != 0) throw std::runtime_error("no stock row for the receipt");
    u.commit();
}

int movedLines(qint64 sheet) {
    int moved = -1;
    auto c = car();
    EXPECT_EQ(Stocktaking::CheckConfirm(*c, sheet, &moved), SheetStatus::Done);
    return moved;
}

class StocktakingTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        Decimals = 2;
    }
    void TearDown() override {
        db::SetWriteHook({});
        Decimals = 0;
        ProgramFolderTest::TearDown();
    }
};

TEST_F(StocktakingTest, ANewSheetIsNumberedByItsOwnIdAndListedInIdOrder) {
    const qint64 a = Stocktaking::AddSheet("总仓", QDate(2026, 12, 3));
    const qint64 b = Stocktaking::AddSheet("", QDate(2026, 12, 1));
    EXPECT_EQ(cell("SELECT 盘点单号 FROM 盘点表 WHERE 编号=?", {b}).toString(), QString::number(b));
    EXPECT_EQ(cell("SELECT coalesce(确认,0) FROM 盘点表 WHERE 编号=?", {a}).toInt(), 0);
    auto c = car();
    db::Rows r = Stocktaking::Sheets(*c, {QDate(2026, 12, 1), QDate(2026, 12, 3), {}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toLongLong(), a);
    EXPECT_EQ(r.columns, Stocktaking::SheetColumns());
    r = Stocktaking::Sheets(*c, {QDate(2026, 12, 1), QDate(2026, 12, 3), "总仓"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(Stocktaking::Sheets(*c, {QDate(2026, 12, 4), QDate(2026, 12, 3), {}}).empty());
}

// The count and the confirmation, each case on rows made afresh: the row as it stands at
// confirming takes the line's difference, its value moving at the cost then, and the line keeps
// the difference and the value moved.
TEST_F(StocktakingTest, TheConfirmationAddsEachLinesDifferenceToTheRowAsItStandsAtItsCost) {
    struct Case {
        const char* what;
        double qty, value, cost;              // the stock row when the line is added
        std::optional<double> counted;        // none: never counted
        std::function<void(qint64 stock)> meanwhile;  // between count and confirmation
        const char* line;                     // the line after the count
        int moved;                            // lines the question counts as moved
        const char* after;                    // the row after confirming
        const char* lineAfter;                // the line after confirming
    };
    const auto newCost = [](qint64 s) { car()->exec("UPDATE 库存表 SET 成本=12 WHERE 编号=?", {s}); };
    const Case cases[] = {
        {"counted short", 10, 100, 10, 8, {}, "8 -2 -20", 0, "8 / 80", "8 -2 -20"},
        {"received since", 8, 80, 10, 6, [](qint64 s) { receive(s, 2, 10); }, "6 -2 -20", 1, "8 / 80", "6 -2 -20"},
        {"issued since", 10, 100, 10, 12, [](qint64 s) { issue(s, 4); }, "12 2 20", 1, "8 / 80", "12 2 20"},
        {"issued below the loss", 10, 100, 10, 2, [](qint64 s) { issue(s, 9); }, "2 -8 -80", 1, "-7 / -70",
         "2 -8 -80"},
        {"the cost changed since", 10, 100, 10, 8, newCost, "8 -2 -20", 0, "8 / 76", "8 -2 -24"},
        {"a third of a cent", 10, 100, 3.333, 9, {}, "9 -1 -3.33", 0, "9 / 96.67", "9 -1 -3.33"},
        {"never counted", 10, 100, 10, std::nullopt, {}, "0 0 0", 0, "0 / 0", "0 -10 -100"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const qint64 s = stockRow(k.qty, k.value, k.cost);
        const qint64 sheet = Stocktaking::AddSheet("总仓");
        const qint64 line = addLine(sheet, s);
        EXPECT_EQ(lineFigures(line), "0 0 0");
        if (k.counted) {
            EXPECT_EQ(count(line, *k.counted).status, SheetStatus::Done);
        }
        EXPECT_EQ(lineFigures(line), k.line);
        if (k.meanwhile) k.meanwhile(s);
        EXPECT_EQ(movedLines(sheet), k.moved);
        EXPECT_EQ(Stocktaking::Confirm(sheet), SheetStatus::Done);
        EXPECT_EQ(figures(s), k.after);
        EXPECT_EQ(lineFigures(line), k.lineAfter);
        EXPECT_EQ(cell("SELECT 确认 FROM 盘点表 WHERE 编号=?", {sheet}).toInt(), 1);
    }
}

// The question names the lines whose row moved, and keeps its text when none did.
TEST_F(StocktakingTest, TheQuestionCountsTheLinesWhoseRowMovedSinceTheyReadIt) {
    EXPECT_EQ(stock::ConfirmQuestion(0), "是否确认当前的盘点?");
    EXPECT_EQ(stock::ConfirmQuestion(3),
              "有3行商品的库存在加入盘点后已有变动,确认时这些行的盈亏数量将加在变动后的库存上。\n是否确认当前的盘点?");
    const qint64 a = stockRow(10, 100, 10), b = stockRow(5, 50, 10, "面粉", "B1"), c = stockRow(3, 30, 10, "盐", "C1");
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    for (qint64 s : {a, b, c}) count(addLine(sheet, s), 4);
    EXPECT_EQ(movedLines(sheet), 0);
    receive(a, 1, 10);
    issue(b, 1);
    EXPECT_EQ(movedLines(sheet), 2);
    issue(b, -1);  // back where the line read it
    EXPECT_EQ(movedLines(sheet), 1);
    EXPECT_EQ(Stocktaking::Confirm(sheet), SheetStatus::Done);
    EXPECT_EQ(figures(a), "5 / 50");
    EXPECT_EQ(figures(b), "4 / 40");
    EXPECT_EQ(figures(c), "4 / 40");
}

// Two lines of one row: each difference moves it, the later one finding it moved by the
// earlier; a line whose row is gone is passed over.
TEST_F(StocktakingTest, TwoLinesOfOneRowEachMoveItAndAMissingRowIsPassedOver) {
    const qint64 s = stockRow(10, 100, 10);
    const qint64 gone = stockRow(5, 50, 10, "面粉", "B1");
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    count(addLine(sheet, s), 8);
    count(addLine(sheet, gone), 1);
    count(addLine(sheet, s), 9);
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
    auto c = car();
    EXPECT_EQ(Stocktaking::Lines(*c, sheet).size(), 2u);
    EXPECT_EQ(movedLines(sheet), 1);
    EXPECT_EQ(Stocktaking::Confirm(sheet), SheetStatus::Done);
    EXPECT_EQ(figures(s), "7 / 70");
    EXPECT_EQ(cell("SELECT total(盈亏数量) FROM 盘点明细 WHERE 盘点表编号=? AND 库存编号=?", {sheet, s}).toDouble(), -3);
}

TEST_F(StocktakingTest, AConfirmationIsRefusedWithoutGoodsWarehouseOrWhenDone) {
    const qint64 s = stockRow(10, 100, 10);
    const qint64 empty = Stocktaking::AddSheet("总仓");
    const qint64 deleted = Stocktaking::AddSheet("总仓");
    const qint64 gone = stockRow(1, 1, 1, "面粉", "B1");
    addLine(deleted, gone);
    car()->exec("DELETE FROM 库存表 WHERE 编号=?", {gone});
    const qint64 nowhere = Stocktaking::AddSheet("");
    addLine(nowhere, s);
    const qint64 done = Stocktaking::AddSheet("总仓");
    count(addLine(done, s), 7);
    ASSERT_EQ(Stocktaking::Confirm(done), SheetStatus::Done);
    const std::pair<qint64, SheetStatus> refusals[] = {{empty, SheetStatus::NoGoods},
                                                       {deleted, SheetStatus::NoGoods},
                                                       {nowhere, SheetStatus::NoWarehouse},
                                                       {done, SheetStatus::Confirmed},
                                                       {9999, SheetStatus::Gone}};
    auto c = car();
    for (auto [sheet, status] : refusals) {
        SCOPED_TRACE(sheet);
        EXPECT_EQ(Stocktaking::CheckConfirm(*c, sheet), status);
        EXPECT_EQ(Stocktaking::Confirm(sheet), status);
    }
    EXPECT_EQ(figures(s), "7 / 70");
    EXPECT_EQ(stock::MessageOf(SheetStatus::NoGoods), "当前没有商品!");
    EXPECT_EQ(stock::MessageOf(SheetStatus::NoWarehouse), "没定义仓库");
    EXPECT_EQ(stock::MessageOf(SheetStatus::Confirmed), "已经盘点完成!");
    EXPECT_EQ(stock::DeleteSheetQuestion("7"), "是否确定删除当前'7' 盘点表?");

    // A confirmed sheet keeps its rows and lines.
    const int lines = cell("SELECT count(*) FROM 盘点明细 WHERE 盘点表编号=?", {done}).toInt();
    EXPECT_EQ(Stocktaking::DeleteSheet(done), SheetStatus::Confirmed);
    EXPECT_EQ(Stocktaking::AddLine(done, s), SheetStatus::Confirmed);
    EXPECT_EQ(count(cell("SELECT min(编号) FROM 盘点明细 WHERE 盘点表编号=?", {done}).toLongLong(), 1).status,
              SheetStatus::Confirmed);
    EXPECT_EQ(Stocktaking::DeleteLine(cell("SELECT min(编号) FROM 盘点明细 WHERE 盘点表编号=?", {done}).toLongLong()),
              SheetStatus::Confirmed);
    EXPECT_EQ(cell("SELECT count(*) FROM 盘点明细 WHERE 盘点表编号=?", {done}).toInt(), lines);
    EXPECT_EQ(Stocktaking::AddLine(empty, 9999), SheetStatus::NoStock);
}

// The stock moved under a confirmed sheet's date and warehouse: those stay, whoever saves the
// header, and only its staff and note change.
TEST_F(StocktakingTest, AConfirmedSheetKeepsTheDateAndWarehouseItsStockMovedUnder) {
    const qint64 s = stockRow(10, 100, 10);
    const qint64 sheet = Stocktaking::AddSheet("总仓", QDate(2026, 12, 3));
    count(addLine(sheet, s), 7);
    ASSERT_EQ(Stocktaking::Confirm(sheet), SheetStatus::Done);
    const auto header = [&] {
        return cell("SELECT 日期 || ' ' || 仓库 || ' ' || coalesce(经办人,'') || ' ' || coalesce(备注,'') FROM 盘点表 WHERE 编号=?",
                    {sheet}).toString();
    };
    const struct {
        const char* what;
        db::FieldValues values;
        SheetStatus status;
        const char* stored;
    } cases[] = {
        {"another date", {{"日期", QDate(2020, 1, 2)}, {"备注", "复核"}}, SheetStatus::Confirmed, "2026-12-03 总仓  "},
        {"another warehouse", {{"仓库", "分仓"}}, SheetStatus::Confirmed, "2026-12-03 总仓  "},
        {"both as read, the staff", {{"日期", QDate(2026, 12, 3)}, {"仓库", "总仓"}, {"经办人", "张三"}}, SheetStatus::Done,
         "2026-12-03 总仓 张三 "},
        {"the note", {{"备注", "复核"}}, SheetStatus::Done, "2026-12-03 总仓 张三 复核"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const db::FieldValues read = *Stocktaking::Sheet(*car(), sheet);
        EXPECT_EQ(Stocktaking::SaveHeader(sheet, read, k.values), k.status);
        EXPECT_EQ(header(), k.stored);
    }
    EXPECT_EQ(stock::MessageOf(SheetStatus::Confirmed), "已经盘点完成!");
    EXPECT_EQ(figures(s), "7 / 70");
}

// A sheet counts the rows of its own warehouse, from the picker or any other caller.
TEST_F(StocktakingTest, ALineOfAnotherWarehousesRowIsRefused) {
    const qint64 here = stockRow(10, 100, 10);
    const qint64 there = AddStockRow({{"编码", "A1"}, {"名称", "大米"}, {"仓库", "分仓"}, {"数量", 4}});
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    qint64 line = 0;
    EXPECT_EQ(Stocktaking::AddLine(sheet, there, &line), SheetStatus::OtherWarehouse);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(cell("SELECT count(*) FROM 盘点明细").toInt(), 0);
    EXPECT_EQ(stock::MessageOf(SheetStatus::OtherWarehouse), "盘点表只能加入本仓库的商品!");
    // Through the editor's store the refusal keeps its words.
    NewLine picked;
    picked.docId = sheet;
    picked.stockId = there;
    const AddedLine added = Stocktaking::Store().AddLine(picked);
    EXPECT_EQ(stock::MessageOf(stock::SheetStatusOf(added.status)), "盘点表只能加入本仓库的商品!");
    addLine(sheet, here);
    EXPECT_EQ(cell("SELECT group_concat(库存编号) FROM 盘点明细").toLongLong(), here);
}

TEST_F(StocktakingTest, ACountAnotherWorkstationStoredMeanwhileIsRefused) {
    const qint64 s = stockRow(8, 80, 10);
    const qint64 line = addLine(Stocktaking::AddSheet("总仓"), s);
    auto c = car();
    const db::FieldValues read = *Stocktaking::CountAsRead(*c, line);
    EXPECT_EQ(count(line, 12).status, SheetStatus::Done);
    const stock::Count late = Stocktaking::StoreCount(line, 3, read);
    EXPECT_EQ(late.status, SheetStatus::ChangedMeanwhile);
    EXPECT_EQ(lineFigures(line), "12 4 40");
    // Decimals 0: the value at a whole number.
    Decimals = 0;
    car()->exec("UPDATE 库存表 SET 成本=3.4 WHERE 编号=?", {s});
    EXPECT_EQ(count(line, 7).value, -3);
}

TEST_F(StocktakingTest, DeletingASheetTakesItsLinesOnly) {
    const qint64 s = stockRow(8, 80, 10);
    const qint64 a = Stocktaking::AddSheet("总仓"), b = Stocktaking::AddSheet("总仓");
    addLine(a, s);
    addLine(a, s);
    addLine(b, s);
    EXPECT_EQ(Stocktaking::DeleteSheet(a), SheetStatus::Done);
    EXPECT_EQ(cell("SELECT count(*) FROM 盘点明细").toInt(), 1);
    EXPECT_EQ(cell("SELECT count(*) FROM 盘点表").toInt(), 1);
    EXPECT_EQ(Stocktaking::DeleteSheet(a), SheetStatus::Gone);
}

// Every row of the tables a sheet change touches, as text.
std::string snapshot() {
    QStringList out;
    auto c = car();
    for (const char* t : {"库存表", "盘点表", "盘点明细"}) {
        const db::Rows r = c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(t)));
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << cells.join('|');
        }
    }
    return out.join('\n').toStdString();
}

TEST_F(StocktakingTest, AFailureAfterAnyWriteLeavesTheSheetAndTheStockAsBeforeOrAllDone) {
    qint64 sheet = 0;
    const auto arrange = [&] {
        for (const char* t : {"库存表", "盘点表", "盘点明细", "sqlite_sequence"})
            car()->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        sheet = Stocktaking::AddSheet("总仓");
        for (int i = 0; i < 4; ++i) count(addLine(sheet, stockRow(10 + i, 100, 10, "米", QString("K%1").arg(i))), i);
        // One row moved since its line read it, one at another cost: both lines' figures change.
        receive(1, 2, 10);
        car()->exec("UPDATE 库存表 SET 成本=12 WHERE 编号=2");
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        int writes;
    };
    // Confirming: the four rows moved, the one line whose kept figures change, the sheet.
    const Case cases[] = {{"confirming", [&] { Stocktaking::Confirm(sheet); }, 6},
                          {"deleting", [&] { Stocktaking::DeleteSheet(sheet); }, 2},
                          {"adding", [&] { Stocktaking::AddSheet("总仓"); }, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(ExpectWholeOrNothing(arrange, k.change, snapshot), k.writes);
    }
}

// ---- several workstations ----

const bool registered = [] {
    // args: program folder, go file, sheet. Prints what the confirmation said.
    RegisterWorker("stocktaking-confirm", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            const SheetStatus s = Stocktaking::Confirm(args.value(2).toLongLong());
            std::cout << (s == SheetStatus::Done ? QStringLiteral("confirmed") : stock::MessageOf(s)).toStdString()
                      << std::endl;
        });
    });
    // args: program folder, go file, receipts, then the codes of 总仓 to receive 1 at 10 of in turn.
    RegisterWorker("stocktaking-receipts", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        const QStringList codes = args.mid(3);
        return RunWorkerSteps([&] {
            for (int i = 0; i < args.value(2).toInt(); ++i) {
                postReceipt(codes[i % codes.size()], 1, 10);
                std::cout << "received" << std::endl;
            }
        });
    });
    // args: program folder, go file, then the sheets to confirm in turn, each asked as the
    // window asks (the moved lines read first, outside the confirmation).
    RegisterWorker("stocktaking-confirm-sheets", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            for (const QString& sheet : args.mid(2)) {
                int moved = 0;
                Stocktaking::CheckConfirm(*car(), sheet.toLongLong(), &moved);
                const SheetStatus s = Stocktaking::Confirm(sheet.toLongLong());
                std::cout << (s == SheetStatus::Done ? "confirmed " : "refused ") << moved << std::endl;
            }
        });
    });
    // args: program folder, sheet. Slow writes, so a kill lands inside the confirmation.
    RegisterWorker("stocktaking-confirm-slow", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        db::SetWriteHook([](int) { QThread::usleep(2000); });
        std::cout << "ready" << std::endl;
        return RunWorkerSteps([&] { Stocktaking::Confirm(args.value(1).toLongLong()); });
    });
    return true;
}();

// A count that came another way than its dialog (a copy, the file) is held to the dialog's
// bounds: the whole sheet is refused with the line named, and no line moves.
TEST_F(StocktakingTest, ALineOutOfTheCountsBoundsRefusesTheWholeConfirmation) {
    struct Case {
        const char* what;
        double read, counted;
        QString refusal;
    } cases[] = {
        {"a count below 0", 5, -1, "第2行'面粉'(B1)的盘点数量不能为负数!"},
        {"a count beyond the field", 5, 100000000, "第2行'面粉'(B1)的盘点数量不能超过99999999.99!"},
        {"a stock read beyond the field", -100000000, 3, "第2行'面粉'(B1)的库存数量不能超过99999999.99!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        car()->exec("DELETE FROM 库存表");
        const qint64 a = stockRow(10, 100, 10), b = stockRow(5, 50, 10, "面粉", "B1");
        const qint64 sheet = Stocktaking::AddSheet("总仓");
        count(addLine(sheet, a), 7);
        const qint64 bad = addLine(sheet, b);
        car()->exec("UPDATE 盘点明细 SET 库存数量=?, 盘存数量=? WHERE 编号=?", {k.read, k.counted, bad});
        const std::string before = snapshot();
        QString refusal;
        auto c = car();
        EXPECT_EQ(Stocktaking::CheckConfirm(*c, sheet, nullptr, &refusal), SheetStatus::OutOfBounds);
        EXPECT_EQ(refusal, k.refusal);
        refusal.clear();
        EXPECT_EQ(Stocktaking::Confirm(sheet, &refusal), SheetStatus::OutOfBounds);
        EXPECT_EQ(refusal, k.refusal);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(figures(a), "10 / 100");
        // Corrected, it confirms whole.
        car()->exec("UPDATE 盘点明细 SET 库存数量=5, 盘存数量=5 WHERE 编号=?", {bad});
        EXPECT_EQ(Stocktaking::Confirm(sheet), SheetStatus::Done);
        EXPECT_EQ(figures(a), "7 / 70");
    }
}

TEST_F(StocktakingTest, TwoWorkstationsConfirmOneSheetOnce) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    const qint64 s = stockRow(10, 100, 10);
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    count(addLine(sheet, s), 8);
    auto out = RunWorkersTogether(go, {{"stocktaking-confirm", home(), go, QString::number(sheet)},
                                       {"stocktaking-confirm", home(), go, QString::number(sheet)}});
    const QByteArray both = out[0] + out[1];
    EXPECT_EQ(both.count("confirmed"), 1);
    EXPECT_EQ(both.count(QStringLiteral("已经盘点完成!").toUtf8()), 1);
    EXPECT_EQ(figures(s), "8 / 80");
}

// ---- a long sheet, confirmed unit of work by unit

// 6,000 lines over 12 stock rows of 1,000 at 10, row r's lines each counting it (r % 3) - 1 off:
// several units of work whatever the machine, and every row ends at a figure of its own.
constexpr int kLongLines = 6000, kLongRows = 12;
struct LongSheet {
    qint64 sheet = 0;
    std::vector<qint64> rows;
};
LongSheet longSheet() {
    LongSheet l;
    l.sheet = Stocktaking::AddSheet("总仓");
    auto c = car();
    db::Transaction t(*c);
    for (int r = 0; r < kLongRows; ++r)
        l.rows.push_back(AddStockRow(*c, {{"编码", QString("L%1").arg(r)}, {"名称", "米"}, {"仓库", "总仓"},
                                          {"数量", 1000}, {"金额", 10000}, {"成本", 10}}));
    for (int n = 0; n < kLongLines; ++n)
        InsertRow(*c, "盘点明细", {{"盘点表编号", l.sheet}, {"库存编号", l.rows[std::size_t(n % kLongRows)]},
                                   {"库存数量", 1000}, {"盘存数量", 1000 + n % 3 - 1}});
    t.commit();
    return l;
}
// Every row moved by each of its lines once, the lines saying so, the sheet confirmed.
void expectLongSheetConfirmed(const LongSheet& l) {
    for (int r = 0; r < kLongRows; ++r) {
        const double qty = 1000 + (kLongLines / kLongRows) * (r % 3 - 1);
        EXPECT_EQ(figures(l.rows[std::size_t(r)]), NumberText(qty) + " / " + NumberText(qty * 10)) << r;
    }
    EXPECT_EQ(cell("SELECT count(*) FROM 盘点明细 WHERE 盘点表编号=? AND 盈亏数量=盘存数量-库存数量 AND 盈亏金额=10*盈亏数量",
                   {l.sheet}).toInt(), kLongLines);
    EXPECT_EQ(cell("SELECT 确认 FROM 盘点表 WHERE 编号=?", {l.sheet}).toInt(), 1);
    EXPECT_EQ(cell("SELECT count(*) FROM 盘点确认").toInt(), 0);
}

TEST_F(StocktakingTest, ALongSheetStoppedInALaterUnitKeepsWhatMovedTakesNoEditsAndConfirmingAgainMovesTheRestOnce) {
    const LongSheet l = longSheet();
    int units = 0;
    db::SetWriteHook([&](int writes) {
        if (writes == 1 && ++units == 2) throw std::runtime_error("injected");
    });
    EXPECT_THROW(Stocktaking::Confirm(l.sheet), std::runtime_error);
    db::SetWriteHook({});
    ASSERT_EQ(units, 2);
    // The first unit stands: its lines moved their rows and say so, none after them did.
    const qint64 mark = cell("SELECT 明细编号 FROM 盘点确认 WHERE 盘点表编号=?", {l.sheet}).toLongLong();
    ASSERT_GT(mark, 0);
    EXPECT_EQ(cell("SELECT coalesce(确认,0) FROM 盘点表 WHERE 编号=?", {l.sheet}).toInt(), 0);
    EXPECT_EQ(cell("SELECT count(*) FROM 盘点明细 WHERE 盘点表编号=? AND 编号>? AND 盈亏数量<>0", {l.sheet, mark}).toInt(), 0);
    EXPECT_DOUBLE_EQ(cell("SELECT total(数量-1000) FROM 库存表").toDouble(),
                     cell("SELECT total(盈亏数量) FROM 盘点明细 WHERE 编号<=?", {mark}).toDouble());
    EXPECT_EQ(Stocktaking::AddLine(l.sheet, l.rows[0]), SheetStatus::Confirmed);
    EXPECT_EQ(Stocktaking::DeleteSheet(l.sheet), SheetStatus::Confirmed);
    // Nor its header: the differences moved so far stand under its date and warehouse.
    const db::FieldValues read = *Stocktaking::Sheet(*car(), l.sheet);
    const auto header = [&] { return cell("SELECT 日期 || ' ' || 仓库 || ' ' || coalesce(经办人,'') FROM 盘点表 WHERE 编号=?", {l.sheet}).toString(); };
    const QString before = header();
    const db::FieldValues moved{{"日期", QDate(2020, 1, 2)}, {"仓库", "分仓"}, {"经办人", "张三"}};
    EXPECT_TRUE(Stocktaking::Midway(*car(), l.sheet));
    EXPECT_EQ(Stocktaking::SaveHeader(l.sheet, read, moved), SheetStatus::Confirmed);
    EXPECT_EQ(header(), before);
    EXPECT_EQ(Stocktaking::CheckConfirm(*car(), l.sheet), SheetStatus::Done);
    EXPECT_EQ(Stocktaking::Confirm(l.sheet), SheetStatus::Done);
    expectLongSheetConfirmed(l);
    EXPECT_EQ(Stocktaking::Confirm(l.sheet), SheetStatus::Confirmed);
    // Confirmed, its header takes edits again.
    EXPECT_FALSE(Stocktaking::Midway(*car(), l.sheet));
    EXPECT_EQ(Stocktaking::SaveHeader(l.sheet, read, {{"经办人", "张三"}}), SheetStatus::Done);
    EXPECT_EQ(header(), before + "张三");
}

TEST_F(StocktakingTest, TwoWorkstationsConfirmingALongSheetTogetherMoveEachLineOnce) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    const LongSheet l = longSheet();
    const auto out = RunWorkersTogether(go, {{"stocktaking-confirm", home(), go, QString::number(l.sheet)},
                                             {"stocktaking-confirm", home(), go, QString::number(l.sheet)}});
    // Each either confirmed the sheet (alone or unit by unit beside the other) or found it done.
    const QByteArray both = out[0] + out[1];
    EXPECT_EQ(both.count("confirmed") + both.count(QStringLiteral("已经盘点完成!").toUtf8()), 2);
    EXPECT_GE(both.count("confirmed"), 1);
    expectLongSheetConfirmed(l);
}

// Receipts posted on one workstation while another confirms sheets counted on the same rows
// before: every receipt and every difference lands, whichever came first, in quantity and value.
TEST_F(StocktakingTest, ReceiptsBesideConfirmationsEndAtOpeningPlusReceiptsPlusDifferences) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    const int receipts = 20, sheets = 10;
    const QStringList codes{"A1", "B1"};
    const std::vector<qint64> rows{stockRow(100, 1000, 10, "大米", codes[0]), stockRow(50, 500, 10, "面粉", codes[1])};
    // Sheet k counts the first row k short and the second k over, as the rows stood before.
    QStringList confirmArgs{home(), go};
    std::vector<double> difference(rows.size(), 0);
    for (int k = 1; k <= sheets; ++k) {
        const qint64 sheet = Stocktaking::AddSheet("总仓");
        count(addLine(sheet, rows[0]), 100 - k);
        count(addLine(sheet, rows[1]), 50 + k);
        difference[0] -= k;
        difference[1] += k;
        confirmArgs << QString::number(sheet);
    }
    const auto out = RunWorkersTogether(
        go, {QStringList{"stocktaking-receipts", home(), go, QString::number(receipts)} + codes,
             QStringList{"stocktaking-confirm-sheets"} + confirmArgs});
    EXPECT_EQ(out[0].count("received"), receipts);
    EXPECT_EQ(out[1].count("confirmed"), sheets);
    const double opening[] = {100, 50};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const double qty = opening[i] + receipts / 2 + difference[i];
        EXPECT_EQ(figures(rows[i]), NumberText(qty) + " / " + NumberText(qty * 10));
        // The lines say where the difference went, in quantity and value.
        EXPECT_EQ(cell("SELECT total(盈亏数量) FROM 盘点明细 WHERE 库存编号=?", {rows[i]}).toDouble(), difference[i]);
        EXPECT_EQ(cell("SELECT total(盈亏金额) FROM 盘点明细 WHERE 库存编号=?", {rows[i]}).toDouble(), difference[i] * 10);
    }
}

// A workstation killed inside a confirmation (MOREVA_KILLS times, 12 unless told): the sheet
// is confirmed with every stock row counted, or nothing of it is.
TEST_F(StocktakingTest, AConfirmationKilledAnywhereLeavesAllOrNothing) {
    ASSERT_TRUE(registered);
    std::vector<qint64> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(stockRow(100, 1000, 10, "米", QString("K%1").arg(i)));
    int done = 0;
    qint64 sheet = 0;
    std::string before;
    KillAnywhere(
        KillsToRun(12) + 1,
        [&](int run) {
            sheet = Stocktaking::AddSheet("总仓");
            for (std::size_t i = 0; i < rows.size(); ++i) count(addLine(sheet, rows[i]), double(run * 10 + int(i)));
            before = snapshot();
            return QStringList{"stocktaking-confirm-slow", home(), QString::number(sheet)};
        },
        [&](int run) {
            const bool confirmed = cell("SELECT 确认 FROM 盘点表 WHERE 编号=?", {sheet}).toInt() == 1;
            done += confirmed;
            if (!confirmed) {
                EXPECT_EQ(snapshot(), before);
                return;
            }
            for (std::size_t i = 0; i < rows.size(); ++i)
                EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 库存表 WHERE 编号=?", {rows[i]}).toDouble(), double(run * 10 + int(i)));
        });
    EXPECT_GE(done, 1);
}

// ---- the stocktaking query over the month sums

QDate takingMonth(int back) { return monthsums::FirstOpenMonth().addMonths(-back); }
QDate takingToday() { return QDate::fromString(BusinessDate(), "yyyy-MM-dd"); }

// Sheets over the closed months (three unless told) and the open one, in two warehouses and by
// two staff, their lines counted; one goods item stands in both warehouses.
std::vector<qint64> takingHistory(int closedMonths = 3) {
    std::vector<qint64> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(stockRow(10 + i, 100 + i, 10 + i * 0.5, i % 2 ? "大米" : "面粉", QString("A%1").arg(i)));
    auto c = car();
    c->exec("UPDATE 库存表 SET 仓库='分仓' WHERE 编号=?", {rows[3]});
    c->exec("UPDATE 库存表 SET 编码='A1', 名称='大米' WHERE 编号=?", {rows[3]});
    // A sheet counts the rows of its warehouse: 分仓 holds 大米 (A1) and its own rows of the two 面粉.
    const qint64 flour0 = stockRow(5, 50, 10, "面粉", "A0"), flour2 = stockRow(6, 66, 11, "面粉", "A2");
    c->exec("UPDATE 库存表 SET 仓库='分仓' WHERE 编号 IN (?, ?)", {flour0, flour2});
    const auto rowIn = [&](const QString& warehouse, int i) {
        if (warehouse == "总仓") return rows[std::size_t(i == 3 ? 1 : i)];
        return i == 0 ? flour0 : i == 2 ? flour2 : rows[3];
    };
    std::vector<qint64> sheets;
    std::vector<QDate> days;
    for (int back = closedMonths; back >= 1; --back)
        for (int day : {2, 20}) days.push_back(takingMonth(back).addDays(day - 1));
    days.push_back(takingMonth(0));
    int n = 0;
    for (const QDate& day : days) {
        ++n;
        const QString warehouse = n % 3 ? "总仓" : "分仓";
        const qint64 sheet = Stocktaking::AddSheet(warehouse, day);
        c->exec("UPDATE 盘点表 SET 经办人=? WHERE 编号=?", {n % 2 ? "甲" : "乙", sheet});
        for (int i = 0; i < 4; ++i)
            if ((n + i) % 4 != 0) count(addLine(sheet, rowIn(warehouse, i)), 7 + (n * i) % 9 + 0.5 * (i % 2));
        sheets.push_back(sheet);
    }
    return sheets;
}

QStringList takingFigures(const QDate& from, const QDate& to) {
    QStringList out;
    auto c = car();
    const stock::CountedQuery queries[] = {{true, from, to, {}, {}, {}, {}, {}}, {true, from, to, "米", {}, {}, {}, {}},
                                           {true, from, to, {}, "A1", {}, {}, {}}, {true, from, to, {}, {}, "分仓", {}, {}},
                                           {true, from, to, {}, {}, {}, "甲", {}}};
    for (const auto& q : queries) {
        const db::Rows r = Stocktaking::RunCounted(*c, q);
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << cells.join('|');
        }
        const stock::CountedTotals t = Stocktaking::Totals(r, true);
        out << NumberText(t.quantity) + " / " + FormatAmount(t.amount);
    }
    return out;
}

QStringList takingLinesOnly(const QDate& from, const QDate& to) {
    monthsums::SetEnabled(false);
    const QStringList out = takingFigures(from, to);
    monthsums::SetEnabled(true);
    return out;
}

void expectTakingAsTheLines(const std::string& when) {
    const std::pair<QDate, QDate> ranges[] = {{takingMonth(3), takingToday()},
                                              {takingMonth(2), takingMonth(1).addDays(-1)},
                                              {takingMonth(3).addDays(10), takingToday()}};
    for (const auto& [from, to] : ranges) {
        SCOPED_TRACE(when + ": " + from.toString(Qt::ISODate).toStdString() + " to " + to.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(takingFigures(from, to), takingLinesOnly(from, to));
    }
}

// Every change read at once: the months recomputed as often as they go stale.
struct NoRecomputePause {
    NoRecomputePause() { monthsums::SetRecomputePause(0); }
    ~NoRecomputePause() { monthsums::SetRecomputePause(2000); }
};

QStringList takingValidMonths() {
    QStringList out;
    for (const auto& r : car()->query("SELECT 月份 FROM 月汇总 WHERE 汇总=? AND 有效=1 ORDER BY 月份", {monthsums::kStocktaking}).rows)
        out << r[0].toString();
    return out;
}

TEST_F(StocktakingTest, TheQueryFromMonthSumsShowsWhatTheLinesShowAcrossChanges) {
    const NoRecomputePause recomputeAtOnce;
    const std::vector<qint64> sheets = takingHistory();
    expectTakingAsTheLines("first read");
    const QStringList closed{takingMonth(3).toString(Qt::ISODate), takingMonth(2).toString(Qt::ISODate),
                             takingMonth(1).toString(Qt::ISODate)};
    EXPECT_EQ(takingValidMonths(), closed);
    // One row for the item standing in both warehouses.
    const db::Rows all = Stocktaking::RunCounted(*car(), {true, takingMonth(3), takingToday(), {}, {}, {}, {}, {}});
    EXPECT_EQ(all.size(), 3u);
    const QStringList before = takingFigures(takingMonth(3), takingToday());

    // A count stored on a closed month's sheet between two reads: that month only is stale.
    const qint64 line = car()->scalar("SELECT min(编号) FROM 盘点明细 WHERE 盘点表编号=?", {sheets[2]}).toLongLong();
    EXPECT_TRUE(count(line, 99).status == SheetStatus::Done);
    EXPECT_EQ(takingValidMonths(), (QStringList{closed[0], closed[2]}));
    expectTakingAsTheLines("after a late count");
    EXPECT_NE(takingFigures(takingMonth(3), takingToday()), before);
    EXPECT_EQ(Stocktaking::DeleteLine(line), SheetStatus::Done);
    expectTakingAsTheLines("after a line deleted");
    EXPECT_EQ(Stocktaking::Confirm(sheets[0]), SheetStatus::Done);
    expectTakingAsTheLines("after a confirmation");
    EXPECT_EQ(Stocktaking::DeleteSheet(sheets[4]), SheetStatus::Done);
    expectTakingAsTheLines("after a sheet deleted");
    car()->exec("UPDATE 盘点表 SET 日期=?, 仓库='分仓' WHERE 编号=?", {takingMonth(1).addDays(3), sheets[1]});
    expectTakingAsTheLines("after a sheet moved");
    car()->exec("UPDATE 库存表 SET 名称='香米' WHERE 编号=(SELECT min(编号) FROM 库存表)");
    expectTakingAsTheLines("after an item renamed");
}

// Whether the run of months of `table` kept under 月份 `month` is valid.
bool validRun(const char* table, const QDate& month) {
    return car()->scalar("SELECT count(*) FROM 月汇总 WHERE 汇总=? AND 月份=? AND 有效=1",
                         {QString::fromUtf8(table), month.toString(Qt::ISODate)}).toInt() == 1;
}

// Spans of a history of 27 months: a day, a month, across a year boundary, a whole year, from
// inside a year to today, the whole history.
std::vector<std::pair<QDate, QDate>> takingSpans() {
    const int year = takingMonth(1).year() - 1;  // the last whole closed year
    const QDate day = takingMonth(14).addDays(19);
    return {{day, day},
            {takingMonth(14), takingMonth(13).addDays(-1)},
            {QDate(year - 1, 11, 1), QDate(year, 2, 28)},
            {QDate(year, 1, 1), QDate(year, 12, 31)},
            {QDate(year, 3, 1), takingToday()},
            {takingMonth(27), takingToday()}};
}

void expectSpansAsTheLines(const std::string& when) {
    for (const auto& [from, to] : takingSpans()) {
        SCOPED_TRACE(when + ": " + from.toString(Qt::ISODate).toStdString() + " to " + to.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(takingFigures(from, to), takingLinesOnly(from, to));
    }
}

TEST_F(StocktakingTest, SpansOfYearsReadFromTheYearsRunsShowWhatTheLinesShowAcrossAnOldConfirmation) {
    const NoRecomputePause recomputeAtOnce;
    takingHistory(27);
    const int year = takingMonth(1).year() - 1;
    expectSpansAsTheLines("first read");
    // The whole year and the runs on either side of a year boundary are kept.
    EXPECT_TRUE(validRun("年初汇总盘点", QDate(year, 12, 1)));
    EXPECT_TRUE(validRun("年末汇总盘点", QDate(year - 1, 11, 1)));
    EXPECT_GT(car()->scalar("SELECT count(*) FROM 年初汇总盘点 WHERE 月份=?", {QDate(year, 12, 1).toString(Qt::ISODate)})
                  .toInt(),
              0);
    expectSpansAsTheLines("read again from the runs");

    // A sheet of May of that year confirmed at other costs: its differences are valued again, the
    // runs holding May go stale, the other runs stay.
    car()->exec("UPDATE 库存表 SET 成本=成本+1.25");
    const qint64 may = car()->scalar("SELECT min(编号) FROM 盘点表 WHERE 日期 >= ? AND 日期 <= ?",
                                     {QDate(year, 5, 1).toString(Qt::ISODate), QDate(year, 5, 31).toString(Qt::ISODate)})
                           .toLongLong();
    ASSERT_GT(may, 0);
    const QStringList before = takingFigures(QDate(year, 1, 1), QDate(year, 12, 31));
    EXPECT_EQ(Stocktaking::Confirm(may), SheetStatus::Done);
    EXPECT_FALSE(validRun("年初汇总盘点", QDate(year, 12, 1)));
    EXPECT_FALSE(validRun("年末汇总盘点", QDate(year, 3, 1)));
    EXPECT_TRUE(validRun("年末汇总盘点", QDate(year - 1, 11, 1)));
    EXPECT_NE(takingFigures(QDate(year, 1, 1), QDate(year, 12, 31)), before);
    EXPECT_TRUE(validRun("年初汇总盘点", QDate(year, 12, 1)));
    expectSpansAsTheLines("after an old sheet confirmed");
}

// A car.mdb of the generation before the runs of the stocktaking sums gains them when the program
// folder is brought up to date, and reads the same summary from them.
TEST_F(StocktakingTest, AnOlderCarFileGainsTheRunsOnUpgradeAndReadsTheSameSummary) {
    const NoRecomputePause recomputeAtOnce;
    takingHistory(27);
    std::vector<QStringList> before;
    for (const auto& [from, to] : takingSpans()) before.push_back(takingFigures(from, to));
    {
        auto c = car();
        c->exec("DROP TABLE 年初汇总盘点");
        c->exec("DROP TABLE 年末汇总盘点");
        c->exec("DELETE FROM 月汇总 WHERE 汇总 IN ('年初汇总盘点', '年末汇总盘点')");
        c->exec("PRAGMA user_version=1");
    }
    // Without the runs the summary still reads its months.
    EXPECT_EQ(takingFigures(takingMonth(27), takingToday()), before.back());
    EnsureProgramFolder();
    auto c = car();
    EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), db::ScriptGeneration(SchemaScript(*DbFileNamed("car.mdb"))));
    EXPECT_TRUE(c->hasTable("年初汇总盘点"));
    EXPECT_TRUE(c->hasTable("年末汇总盘点"));
    std::size_t i = 0;
    for (const auto& [from, to] : takingSpans()) EXPECT_EQ(takingFigures(from, to), before[i++]);
    EXPECT_TRUE(validRun("年初汇总盘点", QDate(takingMonth(1).year() - 1, 12, 1)));
    expectSpansAsTheLines("upgraded");
}

// The goods totals as one statement grouped by the seven goods fields lists them.
QStringList groupedStatement(const QDate& from, const QDate& to) {
    QStringList out;
    const db::Rows r = car()->query(
        "SELECT s.编码, s.型号, s.名称, s.规格, s.产地, s.品牌, s.单位, total(l.盈亏数量), total(l.盈亏金额) FROM 盘点明细 l "
        "JOIN 盘点表 h ON h.编号=l.盘点表编号 JOIN 库存表 s ON s.编号=l.库存编号 WHERE h.日期 >= ? AND h.日期 <= ? "
        "GROUP BY s.编码, s.型号, s.名称, s.规格, s.产地, s.品牌, s.单位",
        {from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    for (const auto& row : r.rows) {
        QStringList cells;
        for (int c = 0; c < 7; ++c) cells << (row[std::size_t(c)].isNull() ? "<null>" : row[std::size_t(c)].toString());
        out << cells.join('|') + '|' + NumberText(row[7].toDouble()) + '|' + FormatAmount(row[8].toDouble());
    }
    return out;
}

QStringList summaryRows(const QDate& from, const QDate& to) {
    QStringList out;
    for (const auto& row : Stocktaking::RunCounted(*car(), {true, from, to, {}, {}, {}, {}, {}}).rows) {
        QStringList cells;
        for (int c = 0; c < 7; ++c) cells << (row[std::size_t(c)].isNull() ? "<null>" : row[std::size_t(c)].toString());
        out << cells.join('|') + '|' + NumberText(row[7].toDouble()) + '|' + row[8].toString();
    }
    return out;
}

TEST_F(StocktakingTest, TheSummaryOrdersFoldsAndSumsItsGoodsAsOneGroupedStatement) {
    const NoRecomputePause recomputeAtOnce;
    // 编码 and 型号 apart by letter case only, Null against empty, '_' between the capitals and the
    // small letters, a full-width letter against a character beyond U+FFFF.
    const std::vector<std::pair<QVariant, QVariant>> goods{
        {"a1", "X"}, {"A1", "x"}, {"A1", QVariant()}, {"A1", ""}, {"_b", "X"}, {"B0", "X"}, {"b0", "Y"},
        {"Ｚ", "X"}, {QString::fromUtf8("\xF0\xA0\x80\x80"), "X"}, {"中", "X"}, {QVariant(), "X"}};
    std::vector<qint64> rows;
    const auto goodsRow = [](const RowFields& own, const QString& warehouse) {
        RowFields f = own;
        f.insert(f.end(), {{"名称", "货"}, {"单位", "个"}, {"仓库", warehouse}, {"数量", 10}, {"金额", 33.33}, {"成本", 3.333}});
        return AddStockRow(f);
    };
    for (const auto& [code, model] : goods) rows.push_back(goodsRow({{"编码", code}, {"型号", model}}, "总仓"));
    // A third row of the first group, its number far beyond the others.
    rows.push_back(goodsRow({{"编号", 5000000}, {"编码", "A1"}, {"型号", "X"}}, "分仓"));
    const qint64 closed = Stocktaking::AddSheet("总仓", takingMonth(2).addDays(4)),
                 open = Stocktaking::AddSheet("总仓", takingMonth(0)),
                 branch = Stocktaking::AddSheet("分仓", takingMonth(2).addDays(9));
    for (std::size_t i = 0; i < rows.size(); ++i)
        count(addLine(i + 1 < rows.size() ? closed : branch, rows[i]), 7 + 0.5 * double(i));
    for (std::size_t i : {1u, 4u, 8u}) count(addLine(open, rows[i]), 12.5);
    const QDate from = takingMonth(2), to = takingToday();
    const QStringList expected = groupedStatement(from, to);
    ASSERT_EQ(expected.size(), 10);
    EXPECT_TRUE(expected[0].startsWith("<null>|X|"));
    EXPECT_TRUE(expected[4].startsWith("a1|X|")) << expected.join("\n").toStdString();
    EXPECT_EQ(summaryRows(from, to), expected);  // the closed month from its sums
    EXPECT_EQ(takingValidMonths(), QStringList{takingMonth(2).toString(Qt::ISODate)});
    EXPECT_EQ(summaryRows(from, to), expected);
    monthsums::SetEnabled(false);
    EXPECT_EQ(summaryRows(from, to), expected);
    monthsums::SetEnabled(true);
}

TEST_F(StocktakingTest, ASheetDeleteFailingAfterAnyWriteLeavesSumsAndLinesAgreeing) {
    const NoRecomputePause recomputeAtOnce;
    qint64 sheet = 0;
    const auto arrange = [&] {
        for (const char* t : {"库存表", "盘点表", "盘点明细"}) car()->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        sheet = takingHistory()[3];
        takingFigures(takingMonth(3), takingToday());  // the closed months summed
    };
    const auto sumsSnapshot = [] {
        const QStringList shown = takingFigures(takingMonth(3), takingToday());
        EXPECT_EQ(shown, takingLinesOnly(takingMonth(3), takingToday()));
        return shown.join('\n').toStdString();
    };
    EXPECT_EQ(ExpectWholeOrNothing(arrange, [&] { Stocktaking::DeleteSheet(sheet); }, sumsSnapshot), 2);
}

}  // namespace
