// Ten workstations on one data root over two years of purchasing (bench/PurchaseData.h): four
// cashiers each open a table, order 10 dishes one by one, confirm them with their stock, close
// the bill, open the settlement and take the payment in cash, a person's pause between presses;
// beside them a clerk posts and reverses 20-line receipts, a clerk issues and reverses 20-line
// requisitions, a storekeeper confirms 2,000-line stocktaking sheets, a manager reads the
// purchase detail totals over the whole history, an accountant keeps the cash book (an entry
// saved, the month's totals read) and another pays a supplier's receipt bit by bit (each with
// its cash book entry). Each back-office station pauses as a person does between two pieces of
// work. Every process is a program of its own on the same files through the services its
// windows call.
//
// The figure is the share of cashier calls over 100 ms beside the back office against the same
// four cashiers alone for as long, in one run; target: beside no more than twice alone (a share
// alone of no call is taken as one call, so a quiet run may still have one slow call beside).
// No bare SQLite beside it: the figure compares the program with itself, and what the disk's
// syncs cost bare is what --journal compares. The cashiers' throughput (bills a minute) is told.
//
// --seconds N: each half's length (120 unless told); --journal delete|truncate|persist: the
// rollback journal's mode for every process (the program's own unless told).
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "cashbook/CashBook.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/Settlement.h"
#include "frontdesk/TableClosing.h"
#include "frontdesk/TableOpening.h"
#include "platform/db/JetText.h"
#include "platform/db/Recordset.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/PurchaseDocuments.h"
#include "purchasing/PurchaseReports.h"
#include "purchasing/SupplierPayments.h"
#include "requisitions/Requisitions.h"
#include "stock/Stocktaking.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <cstring>
#include <memory>

using namespace bench;

namespace {

const QDate kLast(2026, 12, 16);
constexpr int kCashiers = 4, kTablesEach = 400, kDishes = 500, kLinesPerBill = 10;
constexpr int kSheets = 4, kSheetLines = 2000, kDocLines = 20;
const QString kDept = QStringLiteral("中餐");
constexpr double kSlowMs = 100;

void settings() {
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;
}

double dishPrice(int d) { return 10 + d % 30; }

// A person's pause between two presses, ms.
void pause(int from, int to) { QThread::msleep(from + QRandomGenerator::global()->bounded(to - from)); }

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

std::optional<db::JournalMode> journalOf(const QString& name) {
    for (db::JournalMode m : {db::JournalMode::Delete, db::JournalMode::Truncate, db::JournalMode::Persist})
        if (JournalModeText(m) == name) return m;
    return std::nullopt;
}

// A cashier's calls by what the cashier pressed.
enum class CallKind { Open, Order, Confirm, Close, Settlement, Payment };
constexpr int kCallKinds = 6;
const char* const kCallNames[kCallKinds] = {"opening the table", "ordering a dish", "confirming the order",
                                            "closing the bill", "opening the settlement", "taking the payment"};

// ---- the data root: written once by the benchmark before the processes start

// A document of `type` with kDocLines lines of distinct goods in 总仓.
qint64 addDocument(int first) {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction t(*c);
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 供应商编号, 日期, 仓库, 折扣) VALUES ('进货', 'B1', '供应商001', 1, ?, "
            "'总仓', 100)",
            {kLast});
    const qint64 id = c->lastInsertId();
    for (int k = 0; k < kDocLines; ++k) {
        const int g = (first + k * 97) % kPurGoods;
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 单位, 数量, 进货价, 含税单价, 仓库) VALUES (?, ?, ?, '个', ?, ?, ?, '总仓')",
                {id, PurGoodsCode(g), QStringLiteral("配件%1").arg(g), 2 + k % 5, 5.0 + k % 30, 5.0 + k % 30});
    }
    t.commit();
    return id;
}

qint64 addRequisition(int first) {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction t(*c);
    c->exec("INSERT INTO 出库表 (日期, 时间, 类型, 仓库, 客户名称, 业务员, 出库, 仓管员, 折扣) VALUES (?, '10:00:00', '领用', "
            "'总仓', '厨房', '经办', 0, '仓管', 0)",
            {kLast});
    const qint64 id = c->lastInsertId();
    for (int k = 0; k < kDocLines; ++k) {
        const int g = (first + k * 89) % kPurGoods;
        c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单位, 单价, 含税单价, 仓库, 库编号, 审核) "
                "VALUES (?, ?, ?, ?, '个', 8, 8, '总仓', ?, 0)",
                {id, PurGoodsCode(g), QStringLiteral("配件%1").arg(g), 1 + k % 3,
                 c->scalar("SELECT 编号 FROM 库存表 WHERE 编码=? AND 仓库='总仓'", {PurGoodsCode(g)})});
    }
    t.commit();
    return id;
}

struct Root {
    qint64 receipt = 0, requisition = 0, paid = 0;
};

Root fillRoot() {
    FillPurchasing(kLast);
    {
        auto menu = db::Connection::open(MenuDbPath());
        db::Transaction t(*menu);
        for (int d = 0; d < kDishes; ++d)
            menu->exec("INSERT INTO 菜单表 (名称, 编号, 单价, 单位, 部门, 分类, 库存索引, 折扣, 有效) VALUES (?, ?, ?, '份', ?, "
                       "'热菜', ?, 0, 1)",
                       {QStringLiteral("菜%1").arg(d), QString::number(1000 + d), dishPrice(d), kDept,
                        1 + (d * 37) % kPurGoods});
        t.commit();
    }
    {
        auto cash = db::Connection::open(CashDbPath());
        db::Transaction t(*cash);
        cash->exec("INSERT INTO 部门表 (部门, 后缀) VALUES (?, '台')", {kDept});
        for (int i = 0; i < kCashiers * kTablesEach; ++i)
            cash->exec("INSERT INTO 台面表 (台号, 部门, 楼面名称, 状态, 库编号) VALUES (?, ?, '一楼', '空', 0)",
                       {QStringLiteral("T%1").arg(i, 4, 10, QChar('0')), kDept});
        t.commit();
    }
    FillStocktakingSheets(kLast, kSheets, kSheetLines, 1000000);
    Root r;
    r.receipt = addDocument(1);
    r.requisition = addRequisition(5);
    r.paid = addDocument(11);
    if (!purchasing::PurchaseDocuments::Post(r.paid).done()) std::fprintf(stderr, "the receipt to pay was not posted\n");
    return r;
}

// What each mode's commit costs on this disk, the modes in turns: a 10-line confirmation with its
// stock (a unit of work over 菜单表.mdb and car.mdb, tied by a super-journal) and a cash book entry
// (one file). Told, not judged: it says which mode syncs less here.
void modeCommits() {
    const db::JournalMode modes[] = {db::JournalMode::Delete, db::JournalMode::Truncate, db::JournalMode::Persist};
    std::vector<double> confirm[3], entry[3];
    const ConfirmStamp stamp{kLast.toString(Qt::ISODate), QDateTime(kLast, QTime(19, 30)), QStringLiteral("张三"), {}};
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 3; ++k) {
            const int m = round % 2 ? 2 - k : k;
            db::SetJournalMode(modes[m]);
            std::vector<qint64> ids;
            {
                auto menu = db::Connection::open(MenuDbPath());
                db::Transaction t(*menu);
                for (int i = 0; i < kLinesPerBill; ++i) {
                    menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 菜单编号, 收银表序号, 台号, 部门, 确认) "
                               "VALUES ('菜', 1, 10, ?, 0, '0', ?, 0)",
                               {1 + (round * 31 + i * 7) % kDishes, kDept});
                    ids.push_back(menu->lastInsertId());
                }
                t.commit();
            }
            QElapsedTimer t;
            t.start();
            ConfirmLines(ids, stamp, Stock::Take);
            confirm[m].push_back(msSince(t));
            auto car = db::Connection::open(CarDbPath());
            t.restart();
            cashbook::AddEntry(*car, kLast, QStringLiteral("杂费"), {}, QStringLiteral("会计"));
            entry[m].push_back(msSince(t));
        }
    }
    for (int m = 0; m < 3; ++m)
        std::printf("# commits in mode %s: a 10-line confirmation median %.1f ms, a cash book entry median %.1f ms\n",
                    qPrintable(JournalModeText(modes[m])), medianOfTimes(confirm[m]), medianOfTimes(entry[m]));
}

// ---- a workstation: args --load <folder> <journal> <role> <n> <seconds> <stop file> <ready file> <out file> <ids>

struct Station {
    QString role, stop, ready, out;
    int n = 0, seconds = 0;
    qint64 id = 0;
    bool stopped() const { return QFileInfo::exists(stop); }
};

void markReady(const Station& s) { QFile(s.ready).open(QIODevice::WriteOnly); }

// A cashier: bill after bill on tables of its own until its time is up; every call's time in ms.
int cashier(const Station& s) {
    std::vector<std::pair<int, double>> calls;  // the call's kind, its time
    int bills = 0, refused = 0;
    auto menu = db::Connection::open(MenuDbPath());
    const auto dishes = std::make_shared<db::Recordset>(
        db::Recordset::query(menu, "SELECT * FROM 菜单表 WHERE 部门=? ORDER BY 自动编号", {kDept}));
    std::vector<qint64> tables;
    for (const auto& r : db::Connection::open(CashDbPath())
                             ->query("SELECT 编号 FROM 台面表 WHERE 部门=? ORDER BY 编号 LIMIT ? OFFSET ?",
                                     {kDept, kTablesEach, s.n * kTablesEach})
                             .rows)
        tables.push_back(r[0].toLongLong());
    const QString name = QStringLiteral("收银%1").arg(s.n + 1);
    const auto timed = [&](CallKind kind, auto&& call) {
        pause(20, 80);
        QElapsedTimer t;
        t.start();
        const bool ok = call();
        calls.emplace_back(int(kind), msSince(t));
        if (!ok) ++refused;
        return ok;
    };
    markReady(s);
    QElapsedTimer run;
    run.start();
    for (std::size_t next = 0; run.elapsed() < qint64(s.seconds) * 1000; ++next) {
        const qint64 tableId = tables[next % tables.size()];
        const QString day = kLast.toString(Qt::ISODate);
        OpeningResult opened;
        if (!timed(CallKind::Open, [&] {
                opened = OpenTable(tableId, kDept, name, day, QDateTime::currentDateTime());
                return opened.opened;
            }))
            continue;
        const OrderTable table{tableId, opened.tables.front().tableNo, opened.sessionId, kDept};
        const LineStamp stamp{name, day, QDateTime::currentDateTime()};
        std::vector<qint64> lines;
        double due = 0;
        for (int i = 0; i < kLinesPerBill; ++i) {
            const int d = QRandomGenerator::global()->bounded(kDishes);
            dishes->move(d);
            timed(CallKind::Order, [&] {
                const qint64 id = AddDishLine(*dishes, table, 1, false, {}, {}, stamp);
                if (id != 0) lines.push_back(id);
                return id != 0;
            });
            due += dishPrice(d);
        }
        timed(CallKind::Confirm, [&] {
            return ConfirmLines(lines, {day, QDateTime::currentDateTime(), name, {}}, Stock::Take).size() == lines.size();
        });
        timed(CallKind::Close, [&] { return CloseTableBill(tableId, opened.sessionId, 100) == CloseResult::Done; });
        const BillToSettle bill{tableId, opened.sessionId, kDept, due, due, 0, false, 0, 0, 0};
        timed(CallKind::Settlement, [&] { return ReadSettlement(bill).found; });
        const Payment cash{QStringLiteral("现金"), due, name, day, QDateTime::currentDateTime()};
        if (timed(CallKind::Payment, [&] { return TakePayment(bill, cash).result == PaymentResult::Settled; })) ++bills;
    }
    QFile f(s.out);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    QTextStream o(&f);
    o << "bills " << bills << " refused " << refused << " seconds " << double(run.elapsed()) / 1000 << "\n";
    for (const auto& [kind, ms] : calls) o << kind << ' ' << ms << "\n";
    return 0;
}

// The back office: one kind of work again and again until told to stop; its runs and longest told.
int backOffice(const Station& s) {
    int runs = 0, refused = 0;
    double longest = 0;
    std::vector<double> each;
    const auto timed = [&](auto&& work) {
        QElapsedTimer t;
        t.start();
        if (!work()) ++refused;
        each.push_back(msSince(t));
        longest = std::max(longest, each.back());
        ++runs;
    };
    markReady(s);
    auto car = db::Connection::open(CarDbPath());
    bool posted = false;
    int sheet = 0;
    purchasing::LineFilter history;
    history.from = kLast.addDays(-kPurDays + 1);
    history.to = kLast;
    while (!s.stopped()) {
        if (s.role == "receipts") {
            timed([&] {
                posted = !posted;
                return posted ? purchasing::PurchaseDocuments::Post(s.id).done()
                              : purchasing::PurchaseDocuments::Reverse(s.id).done();
            });
            pause(300, 900);
        } else if (s.role == "issues") {
            timed([&] {
                posted = !posted;
                return (posted ? requisitions::Issue(s.id) : requisitions::Reverse(s.id)).status ==
                       requisitions::IssueStatus::Done;
            });
            pause(300, 900);
        } else if (s.role == "stocktaking") {
            sheet = sheet % kSheets + 1;
            timed([&] { return stock::Stocktaking::Confirm(sheet) == stock::SheetStatus::Done; });
            // Open again for its next round: another short unit, right after.
            db::UnitOfWork u(CarDbPath());
            u.db().exec("UPDATE 盘点表 SET 确认=0 WHERE 编号=?", {sheet});
            u.commit();
            pause(1000, 3000);
        } else if (s.role == "report") {
            timed([&] { return purchasing::DetailTotalsOf(*car, history).count > 0; });
            pause(200, 600);
        } else if (s.role == "cashbook") {
            // An entry added and its amount saved as the cash book's editor does, then the month's list totals.
            timed([&] {
                const qint64 id = cashbook::AddEntry(*car, kLast, QStringLiteral("杂费"), {}, QStringLiteral("会计"));
                std::optional<cashbook::Entry> e = cashbook::LoadEntry(*car, id);
                if (!e) return false;
                e->amount = 12.5;
                const bool saved = cashbook::SaveEntry(*car, *e);
                cashbook::ReadListTotals(*car, {QDate(kLast.year(), kLast.month(), 1), kLast, {}, {}, {}});
                return saved;
            });
            pause(300, 900);
        } else {  // payments
            timed([&] {
                const double owed = CentAmount(car->scalar("SELECT 金额 FROM 进库表 WHERE 编号=?", {s.id}).toDouble() -
                                               purchasing::PaymentRecords::PaidAmount(*car, s.id));
                purchasing::Payment p;
                p.amount = 1;
                p.amountText = QStringLiteral("1");
                p.method = QStringLiteral("现金");
                p.handler = QStringLiteral("会计");
                p.date = kLast;
                return purchasing::SupplierPayments::PayDocument(s.id, owed, p).done();
            });
            pause(300, 900);
        }
    }
    std::sort(each.begin(), each.end());
    std::printf("#   %s: %d runs, median %.0f ms, longest %.0f ms, refused %d\n", qPrintable(s.role), runs,
                each.empty() ? 0 : each[each.size() / 2], longest, refused);
    return refused == 0 ? 0 : 1;
}

int station(const QStringList& args) {
    SetProgramFolder(args.value(2));
    settings();
    if (const auto mode = journalOf(args.value(3))) db::SetJournalMode(*mode);
    Station s{args.value(4), args.value(7), args.value(8), args.value(9), args.value(5).toInt(), args.value(6).toInt(),
              args.value(10).toLongLong()};
    try {
        return s.role == "cashier" ? cashier(s) : backOffice(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s %d: %s\n", qPrintable(s.role), s.n, qPrintable(db::ErrorText(e)));
        return 1;
    }
}

// ---- the run

struct Cashiers {
    std::vector<double> calls;
    std::vector<double> byKind[kCallKinds];
    int bills = 0, refused = 0;
    double seconds = 0;
    int over() const { return int(std::count_if(calls.begin(), calls.end(), [](double ms) { return ms > kSlowMs; })); }
    double share() const { return calls.empty() ? 0 : 100.0 * over() / double(calls.size()); }
    double at(double fraction) const {
        std::vector<double> s = calls;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[std::size_t(fraction * double(s.size() - 1))];
    }
    double billsPerMinute() const { return seconds > 0 ? bills * 60.0 / seconds : 0; }
};

// The four cashiers for `seconds`, beside the back office or alone.
Cashiers run(const QString& folder, const QString& journal, int seconds, bool beside, const Root& root) {
    struct Started {
        std::unique_ptr<QProcess> p;
        QString ready, out;
    };
    std::vector<Started> office, desks;
    const QString stop = folder + "/stop";
    QFile::remove(stop);
    const auto start = [&](std::vector<Started>& into, const QString& role, int n, qint64 id) {
        Started s{std::make_unique<QProcess>(), QStringLiteral("%1/ready-%2-%3").arg(folder, role).arg(n),
                  QStringLiteral("%1/out-%2-%3").arg(folder, role).arg(n)};
        QFile::remove(s.ready);
        QFile::remove(s.out);
        s.p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        s.p->start(QCoreApplication::applicationFilePath(),
                   {"--load", folder, journal, role, QString::number(n), QString::number(seconds), stop, s.ready, s.out,
                    QString::number(id)});
        s.p->waitForStarted();
        into.push_back(std::move(s));
    };
    const auto waitReady = [](const std::vector<Started>& all) {
        for (const Started& s : all)
            while (!QFileInfo::exists(s.ready)) QThread::msleep(5);
    };
    if (beside) {
        start(office, "receipts", 0, root.receipt);
        start(office, "issues", 0, root.requisition);
        start(office, "stocktaking", 0, 0);
        start(office, "report", 0, 0);
        start(office, "cashbook", 0, 0);
        start(office, "payments", 0, root.paid);
        waitReady(office);
    }
    for (int c = 0; c < kCashiers; ++c) start(desks, "cashier", c, 0);
    Cashiers all;
    for (Started& s : desks) {
        s.p->waitForFinished(-1);
        QFile f(s.out);
        if (s.p->exitCode() != 0 || !f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "a cashier failed\n");
            ++all.refused;
            continue;
        }
        QTextStream in(&f);
        QString word;
        int bills = 0, refused = 0;
        double secs = 0;
        in >> word >> bills >> word >> refused >> word >> secs;
        all.bills += bills;
        all.refused += refused;
        all.seconds = std::max(all.seconds, secs);
        while (!in.atEnd()) {
            const QStringList l = in.readLine().trimmed().split(u' ');
            if (l.size() != 2) continue;
            all.calls.push_back(l[1].toDouble());
            all.byKind[std::clamp(l[0].toInt(), 0, kCallKinds - 1)].push_back(l[1].toDouble());
        }
    }
    QFile(stop).open(QIODevice::WriteOnly);
    for (Started& s : office) {
        s.p->waitForFinished(-1);
        std::printf("%s", s.p->readAllStandardOutput().constData());
        if (s.p->exitCode() != 0) std::fprintf(stderr, "a back-office station failed\n");
    }
    std::printf("# cashiers %s: %zu calls, %d over %.0f ms (%.2f %%), median %.1f ms, 95th %.1f, max %.1f; %d bills "
                "(%.1f a minute), refused %d\n",
                beside ? "beside the back office" : "alone", all.calls.size(), all.over(), kSlowMs, all.share(),
                all.at(0.5), all.at(0.95), all.at(1), all.bills, all.billsPerMinute(), all.refused);
    for (int k = 0; k < kCallKinds; ++k) {
        const std::vector<double>& t = all.byKind[k];
        std::printf("#   %s: %zu, %d over %.0f ms, median %.1f ms, max %.1f\n", kCallNames[k], t.size(),
                    int(std::count_if(t.begin(), t.end(), [](double ms) { return ms > kSlowMs; })), kSlowMs,
                    medianOfTimes(t), t.empty() ? 0 : *std::max_element(t.begin(), t.end()));
    }
    std::fflush(stdout);
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--load") == 0) {
        QCoreApplication app(argc, argv);
        return station(app.arguments());
    }
    int seconds = 120;
    QString journal;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(5, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--journal") == 0) journal = QString::fromLatin1(argv[i + 1]);
    }
    if (!journal.isEmpty() && !journalOf(journal)) {
        std::fprintf(stderr, "--journal: delete, truncate or persist\n");
        return 2;
    }
    if (journal.isEmpty()) journal = JournalModeText(db::ProgramJournalMode());
    db::SetJournalMode(*journalOf(journal));
    BenchRun bench(argc, argv);
    settings();
    QElapsedTimer fillTime;
    fillTime.start();
    const Root root = fillRoot();
    std::printf("# filled in %.1f s; journal mode %s, %d s each half\n", double(fillTime.elapsed()) / 1000,
                qPrintable(journal), seconds);
    std::fflush(stdout);
    modeCommits();
    db::SetJournalMode(*journalOf(journal));
    const Cashiers alone = run(bench.folder(), journal, seconds, false, root);
    const Cashiers beside = run(bench.folder(), journal, seconds, true, root);
    // Alone's share, at least one call's: a run with none slow alone lets one beside.
    const double aloneShare = std::max(alone.share(), alone.calls.empty() ? 0 : 100.0 / double(alone.calls.size()));
    std::printf("# bare_pct is the cashiers' share alone (at least one call's), the same run\n");
    std::printf("BENCH ten_workstations_cashier_calls_over_100ms ours_pct=%.2f bare_pct=%.2f target_ratio=2\n",
                beside.share(), aloneShare);
    std::printf("# cashiers' throughput beside the back office %.0f %% of alone's (%.1f against %.1f bills a minute)\n",
                alone.billsPerMinute() > 0 ? 100 * beside.billsPerMinute() / alone.billsPerMinute() : 0,
                beside.billsPerMinute(), alone.billsPerMinute());
    const bool ok = alone.refused == 0 && beside.refused == 0 && beside.share() <= 2 * aloneShare;
    return ok ? 0 : 1;
}
