// The four windows that read a whole span from its lines, over `--years N` (10 by default) of a busy
// venue: the bill history and the sold dishes (HistoryData.h: 1,500 bill lines a day), the
// stocktaking 明细表 (PurchaseData.h's 20,000 goods in 3 warehouses, 250,000 counted lines a year)
// and the member statistics (5,000 cards, 75,000 charges a year). Each window shows its first
// screen while the rest is read month by month beside it. Printed for each: the time to the first
// screen, through the window's handler with its paint (target 300 ms), beside bare SQLite reading
// the first screen's rows (no ratio: ours opens its file and binds its grid besides); the time to
// the whole (every month in, the count and totals shown),
// beside bare SQLite reading the same months; and the longest a writer of another connection
// waited while the window read the whole, beside the same writer alone for 5 s before.
#include "BareFile.h"
#include "HistoryData.h"
#include "PurchaseData.h"

#include "common/DateRange.h"
#include "common/QueryFrame.h"
#include "common/SharedVars.h"
#include "members/Frm会员统计.h"
#include "members/MemberStatistics.h"
#include "reports/BillHistory.h"
#include "reports/Frm收银历史记录.h"
#include "reports/Frm收银销售菜单查询.h"
#include "reports/SoldDishes.h"
#include "stock/Frm库存盘点商品查询.h"
#include "stock/Stocktaking.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <cstring>
#include <thread>
#include <unistd.h>

using namespace bench;

namespace {

constexpr double kFirstScreenMs = 300;
constexpr int kRunsEach = 3;
constexpr int kSheetsAYear = 1000, kLinesAYear = 250000, kCardCount = 5000, kChargesAYear = 75000;

QString day(const QDate& d) { return d.toString(Qt::ISODate); }

// Stocktaking sheets spread over the days, their lines over the 60,000 stock rows.
void fillStocktaking(const QDate& first, int days, int years) {
    FillPurGoods();
    FillPurWarehouses();
    const int sheets = kSheetsAYear * years, lines = kLinesAYear * years;
    bulk(CarDbPath(), "INSERT INTO 盘点表 (编号, 盘点单号, 日期, 仓库, 经办人, 确认) VALUES (?, ?, ?, ?, ?, 1)", sheets,
         [&](sqlite3_stmt* st, int i) {
             sqlite3_bind_int(st, 1, i + 1);
             text(st, 2, QString::number(i + 1));
             text(st, 3, day(first.addDays(qint64(i) * days / sheets)));
             text(st, 4, PurWarehouses()[i % 3]);
             text(st, 5, QStringLiteral("员工%1").arg(i % 7));
         });
    const int stockRows = 3 * kPurGoods;
    bulk(CarDbPath(),
         "INSERT INTO 盘点明细 (盘点表编号, 库存编号, 库存数量, 盘存数量, 盈亏数量, 盈亏金额) VALUES (?, ?, 100, ?, ?, ?)",
         lines, [&](sqlite3_stmt* st, int i) {
             const double counted = 90 + i % 21;
             sqlite3_bind_int(st, 1, 1 + int(qint64(i) * sheets / lines));
             sqlite3_bind_int(st, 2, 1 + int((qint64(i) * 7919) % stockRows));
             sqlite3_bind_double(st, 3, counted);
             sqlite3_bind_double(st, 4, counted - 100);
             sqlite3_bind_double(st, 5, (counted - 100) * 5);
         });
}

// Cards of five types and their charges, at an even rate over the days.
void fillCharges(const QDate& first, int days, int years) {
    bulk(CardDbPath(),
         "INSERT INTO 会员表 (卡号, 性质, 姓名, 单位, 登记日期, 有效日期, 类型, 金额) "
         "VALUES (?, '有效', ?, '', ?, '3010-01-01', ?, 500)",
         kCardCount, [&](sqlite3_stmt* st, int i) {
             text(st, 1, QStringLiteral("C%1").arg(i, 6, 10, QChar('0')));
             text(st, 2, QStringLiteral("会员%1").arg(i));
             text(st, 3, day(first));
             text(st, 4, QStringLiteral("类型%1").arg(i % 5));
         });
    const int charges = kChargesAYear * years;
    bulk(CardDbPath(), "INSERT INTO 消费表 (会员卡号, 消费日期, 部门, 台面, 金额, 台卡号, 库编号) VALUES (?, ?, ?, '1', ?, '', ?)",
         charges, [&](sqlite3_stmt* st, int i) {
             text(st, 1, QStringLiteral("C%1").arg(int((qint64(i) * 7919) % kCardCount), 6, 10, QChar('0')));
             text(st, 2, day(first.addDays(qint64(i) * days / charges)));
             text(st, 3, HistoryDept(i % kHistoryDepts));
             sqlite3_bind_double(st, 4, 20 + i % 300);
             sqlite3_bind_int64(st, 5, i + 1);
         });
}

// A writer of another connection beside the window, as a cashier settling: one short unit of work
// every 500 ms on the file the window reads; the longest it waited.
class WriterBeside {
public:
    WriterBeside(const QString& path, const QString& table) {
        since_.start();
        thread_ = std::thread([this, path, table] {
            auto c = db::Connection::open(path);
            const QString sql = QStringLiteral("UPDATE %1 SET rowid = rowid WHERE rowid = 1").arg(table);
            while (!stop_) {
                QElapsedTimer t;
                t.start();
                try {
                    db::Transaction tx(*c);
                    c->exec(sql);
                    tx.commit();
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "writer beside: %s\n", e.what());
                }
                const double waited = double(t.nsecsElapsed()) / 1e6;
                if (waited > 100)
                    std::fprintf(stderr, "writer beside: waited %.0f ms, %lld ms in\n", waited, qlonglong(since_.elapsed()));
                longest_ = std::max(longest_.load(), waited);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    }
    ~WriterBeside() {
        stop_ = true;
        thread_.join();
    }
    double longest() const { return longest_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<double> longest_{0};
    QElapsedTimer since_;
    std::thread thread_;
};

struct Timed {
    double first = 0, whole = 0, writer = 0, writerAlone = 0;
};

// The window's query from its handler to its first screen painted, and on to its whole; `shown`
// tells that the first screen is in.
template <class W>
Timed timeWindow(W& w, RowsAsTheyCome& reading, const QString& path, const QString& table,
                 const std::function<void()>& query, const std::function<bool()>& shown) {
    // The same writer first with nothing read beside it (a first write after the rows were made
    // included), for as long as the window's runs take at most.
    double alone = 0;
    {
        const WriterBeside other(path, table);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        alone = other.longest();
    }
    std::vector<double> first, whole, writer;
    for (int run = 0; run < kRunsEach; ++run) {
        const WriterBeside other(path, table);
        QElapsedTimer t;
        t.start();
        query();
        while (!shown() && reading.reading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        w.repaint();
        first.push_back(double(t.nsecsElapsed()) / 1e6);
        reading.waitForEnd();
        w.repaint();
        whole.push_back(double(t.nsecsElapsed()) / 1e6);
        writer.push_back(other.longest());
    }
    return {medianOfTimes(first), medianOfTimes(whole), *std::max_element(writer.begin(), writer.end()), alone};
}

void report(const char* name, const Timed& t, double bareFirst, double bareWhole) {
    print(QByteArray(name).append("_first_screen").constData(), t.first, bareFirst, kFirstScreenMs, 0);
    std::printf("INFO %s_whole ours_ms=%.2f bare_ms=%.2f\n", name, t.whole, bareWhole);
    std::printf("INFO %s_longest_writer_wait ours_ms=%.2f alone_ms=%.2f\n", name, t.writer, t.writerAlone);
}

// The statements bare, each step to its end, on a connection kept open; dates bound as the
// texts they are stored as.
double bareRun(sqlite3* db, const std::vector<ReportQuery>& queries, int runs = kRunsEach) {
    std::vector<std::pair<QByteArray, db::Params>> statements;
    for (const ReportQuery& q : queries) {
        db::Params p = q.params();
        for (QVariant& v : p)
            if (v.typeId() == QMetaType::QDate) v = v.toDate().toString(Qt::ISODate);
        statements.emplace_back(q.sql().toUtf8(), std::move(p));
    }
    return medianMs(
        [&] {
            for (const auto& [sql, params] : statements) bareQuery(db, sql.constData(), params);
        },
        runs);
}

// The window loaded and shown, then its query over the span timed (timeWindow).
template <class W>
Timed overSpan(W& w, const QDate& from, const QDate& to, const QString& path, const QString& table,
               const std::function<bool()>& shown) {
    w.Form_Load();
    w.show();
    w.Cmd开始日期->setCaption(day(from));
    w.Cmd结束日期->setCaption(day(to));
    return timeWindow(w, w.rowsAsTheyCome(), path, table, [&] { w.SetSQL(); }, shown);
}

// Ours beside bare on db: the first screen's statement alone, the months' and then it for the whole.
void reportBeside(const QByteArray& name, const Timed& t, sqlite3* db, const ReportQuery& page,
                  std::vector<ReportQuery> months) {
    const double first = bareRun(db, {page});
    months.push_back(page);
    report(name.constData(), t, first, bareRun(db, months));
}

}  // namespace

int main(int argc, char** argv) {
    int years = 10;
    QByteArray only;  // `--window bill_history` (sold_dishes, stocktaking_detail, member_statistics): that one alone
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--years") == 0) years = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--window") == 0) only = argv[i + 1];
    }
    const auto wanted = [&](const char* window) { return only.isEmpty() || only == window; };
    BenchRun run(argc, argv);
    Decimals = 2;
    CurDept.clear();
    QtyChars = 7;
    MoneyChars = 10;
    const HistoryShape shape = YearsOfHistory(years);
    const QDate last = shape.firstDay.addDays(shape.days - 1);
    QElapsedTimer gen;
    gen.start();
    if (wanted("bill_history") || wanted("sold_dishes")) FillHistory(shape);
    if (wanted("stocktaking_detail")) fillStocktaking(shape.firstDay, shape.days, years);
    if (wanted("member_statistics")) fillCharges(shape.firstDay, shape.days, years);
    ::sync();  // the rows on the disk: a writer's first sync then waits for its own pages alone
    std::printf("%d years (%s to %s) of %s generated in %.1f s\n", years, qPrintable(day(shape.firstDay)),
                qPrintable(day(last)), only.isEmpty() ? "every window's rows" : only.constData(),
                double(gen.elapsed()) / 1000);
    std::fflush(stdout);
    const QString years_ = QStringLiteral("_%1_years").arg(years);
    const auto name = [&](const char* window) { return QByteArray(window).append(years_.toUtf8()); };

    const BareFile lib(LibDbPath()), car(CarDbPath()), card(CardDbPath());

    // The bill history over the whole span.
    if (wanted("bill_history")) {
        Frm收银历史记录 w;
        const Timed t = overSpan(w, shape.firstDay, last, LibDbPath(), QStringLiteral("帐单表"),
                                 [&] { return !w.MSFlexGrid1->textMatrix(1, 1).isEmpty(); });
        const reports::HistoryFilter f{shape.firstDay, last};
        // Bare is given the first and last bill the window finds first.
        const reports::HistoryTotals bounds = reports::HistoryBounds(*lib.owner, f);
        ReportQuery page = reports::HistoryList(f);
        page.where(QStringLiteral("libtab.编号 >= ? AND libtab.编号 <= ?"), {bounds.firstId, bounds.lastId})
            .orderBy(QStringLiteral("libtab.编号, 帐单表.rowid"))
            .limit(200);
        reportBeside(name("bill_history"), t, lib, page, reports::HistoryTotalsQuery(f).slicedStatements(*lib.owner));
    }

    // The sold dishes over the whole span.
    if (wanted("sold_dishes")) {
        Frm收银销售菜单查询 w;
        const Timed t = overSpan(w, shape.firstDay, last, LibDbPath(), QStringLiteral("帐单表"),
                                 [&] { return !w.MSFlexGrid1->textMatrix(1, 1).isEmpty(); });
        if (w.totals().rows != qint64(shape.bills) * shape.linesPerBill)
            std::fprintf(stderr, "sold dishes: %lld lines counted\n", qlonglong(w.totals().rows));
        const reports::SoldDishFilter f{shape.firstDay, last, {}, {}, {}, {}};
        ReportQuery page = reports::SoldDishList(f);
        page.orderBy(QStringLiteral("日期, rowid")).limit(200);
        reportBeside(name("sold_dishes"), t, lib, page, reports::SoldDishTotalsQuery(f).slicedStatements(*lib.owner));
    }

    // The stocktaking 明细表 over the whole span.
    if (wanted("stocktaking_detail")) {
        Frm库存盘点商品查询 w;  // 明细表 as it opens
        const Timed t = overSpan(w, shape.firstDay, last, CarDbPath(), QStringLiteral("盘点表"), [&] { return w.listed() > 0; });
        if (w.listed() != kLinesAYear * years) std::fprintf(stderr, "stocktaking: %d lines listed\n", w.listed());
        const stock::CountedQuery q{false, shape.firstDay, last, {}, {}, {}, {}, {}};
        // Bare is given the first and last line the window finds first.
        ReportQuery page = stock::Stocktaking::DetailPages(q, stock::Stocktaking::DetailBounds(*car.owner, q));
        page.orderBy(stock::Stocktaking::DetailKey()).limit(200);
        // Bare: each month's count, totals and first and last line.
        std::vector<ReportQuery> whole;
        for (const DateSlice& m : MonthSlices(shape.firstDay, last)) {
            ReportQuery month(QStringLiteral("SELECT count(*), total(l.盈亏数量), total(l.盈亏金额), min(l.编号), max(l.编号) "
                                             "FROM 盘点明细 l JOIN 盘点表 h ON h.编号=l.盘点表编号 "
                                             "JOIN 库存表 s ON s.编号=l.库存编号"));
            whole.push_back(month.dateRange(QStringLiteral("h.日期"), m.from, m.to));
        }
        reportBeside(name("stocktaking_detail"), t, car, page, whole);
    }

    // The member statistics over the whole span.
    if (wanted("member_statistics")) {
        Frm会员统计 w;
        const Timed t = overSpan(w, shape.firstDay, last, CardDbPath(), QStringLiteral("消费表"),
                                 [&] { return !w.Dat签单统计.rows.empty(); });
        if (w.Dat签单统计.rows.size() != 5) std::fprintf(stderr, "member statistics: %zu types\n", w.Dat签单统计.rows.size());
        const members::ChargeFilter f{.from = shape.firstDay, .to = last};
        std::vector<ReportQuery> whole;
        for (const DateSlice& m : MonthSlices(shape.firstDay, last)) {
            db::Params args;
            const QString sql = members::TypeTotalsSql(f, m.from, m.to, args);
            whole.push_back(ReportQuery(sql, args));
        }
        const ReportQuery first = whole.front();
        whole.erase(whole.begin());
        reportBeside(name("member_statistics"), t, card, first, whole);
    }
    return 0;
}
