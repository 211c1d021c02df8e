// What is owed to the suppliers over a busy venue's years of purchasing (`--years N`, 5 unless
// told; bench/PurchaseData.h: 100 documents of 20 lines a week, 5,000 goods items, 500 suppliers,
// three payments to five documents). Through the windows a person waits on (their query step:
// the read, the grid, the totals and the chart) and through the services beneath them: the
// payables, the account statement of a year, of a closed month and of a day with its opening
// owed; through the payables window again right after another
// workstation changed a month years back (the month, its year's runs and the running sums summed
// again); and a year's supplier document table (first screen, count and four totals, the service:
// its window adds only a grid of 200 rows). Each beside bare SQLite reading the same kept sums (the
// running sums from the first month, the runs within each year and the months between them) and
// rows on connections kept open. Then the same windows with one month of data left: the figures on
// years are to cost what they cost there.
#include "PurchaseData.h"

#include "common/Convert.h"
#include "common/MonthSums.h"
#include "common/SharedVars.h"
#include "purchasing/Frm汽配进货供应商帐目.h"
#include "purchasing/Frm汽配进货应付款.h"
#include "purchasing/PaymentRecords.h"
#include "purchasing/SupplierAccounts.h"

#include <map>
#include <string>

using namespace bench;
using namespace purchasing;

namespace {

constexpr int kPageRows = 200;
const QDate kLast(2026, 12, 16);

QDate monthOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }
QString day(const QDate& d) { return d.toString(Qt::ISODate); }

// The store's sums by supplier over its closed months first .. last as the program reads them: one
// statement per stored period.
std::vector<ReportQuery> spanStatements(db::Connection& car, const QString& store, const QString& select,
                                        const QDate& first, const QDate& last) {
    ReportQuery q(select + store);
    q.dateRange(QStringLiteral("月份"), first, last);
    q.groupBy(QStringLiteral("供应商"));
    return monthsums::SpanQueries(car, store, q, first, last);
}

// Bare SQLite reading what is owed by supplier from `from` to `to` (either end invalid: open) as
// the program splits the range: the whole closed months from `earliest` on from their kept sums
// (a range from the first month from the running sums, another from the runs within each year and
// the months between), the rows outside them; with `open` the open documents' 金额 and count beside.
void bareRange(PurchaseBench& b, db::Connection& car, const QDate& from, const QDate& to, const QDate& earliest,
               bool open) {
    const auto rows = [&](const QDate& a, const QDate& z) {
        const ReportQuery d = DocumentsBySupplierQuery(a, z, {});
        b.bare(open ? d.withHead(OpenPayablesQuery({}).head()) : d);
        b.bare(PaymentsBySupplierQuery(a, z, {}));
    };
    QDate first = !from.isValid() ? earliest : from.day() == 1 ? from : monthOf(from).addMonths(1);
    first = std::max(first, earliest);
    QDate last = monthsums::FirstOpenMonth().addMonths(-1);
    if (to.isValid()) last = std::min(last, to.addDays(1).day() == 1 ? monthOf(to) : monthOf(to).addMonths(-1));
    if (first > last) {
        rows(from, to);
        return;
    }
    const QDate end = last.addMonths(1).addDays(-1);
    if (!from.isValid() || from < first) rows(from, first.addDays(-1));
    if (!from.isValid()) {
        // From the first month: its running sums up to the last kept month, one row per supplier.
        bareQuery(b.raw,
                  open ? "SELECT 供应商, total(金额), total(未结金额), sum(未结单数), total(付款) FROM 月汇总供应商结余 "
                         "WHERE 月份 = ? GROUP BY 供应商"
                       : "SELECT 供应商, total(金额), total(付款) FROM 月汇总供应商结余 WHERE 月份 = ? GROUP BY 供应商",
                  {day(last)});
    } else {
        for (const ReportQuery& q :
             spanStatements(car, monthsums::kSupplierDocuments,
                            open ? "SELECT 供应商, total(金额), total(未结金额), sum(未结单数) FROM "
                                 : "SELECT 供应商, total(金额) FROM ",
                            first, last))
            b.bare(q);
        for (const ReportQuery& q :
             spanStatements(car, monthsums::kSupplierPayments, "SELECT 供应商, total(付款) FROM ", first, last))
            b.bare(q);
    }
    if (!to.isValid() || end < to) rows(end.addDays(1), to);
}

// The figures' names on years: five_years, ten_years or N_years.
std::string onYears(const char* figure, int years) {
    const char* words[] = {"", "one_year", "two_years", "three_years", "four_years", "five_years",
                           "six_years", "seven_years", "eight_years", "nine_years", "ten_years"};
    return std::string(figure) + '_' + (years <= 10 ? words[years] : std::to_string(years) + "_years");
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    const int years = YearsOption(argc, argv, 5);
    int days = 0;
    const PurchaseVolume volume = BusyVenueYears(years, kLast, days);
    PurchaseBench b(kLast, days, volume);
    std::printf("# %d years: %d documents, %d payments\n", years, volume.documents, volume.payments);
    Decimals = 2;

    auto car = db::Connection::open(CarDbPath());
    auto customers = db::Connection::open(CustomerDbPath());
    sqlite3* rawCustomers = OpenBare(CustomerDbPath());
    const QByteArray opening = OpeningPayablesQuery({}).sql().toUtf8();
    QDate earliest = monthOf(QDate::fromString(PurDocDate(1, kLast, days, volume.documents), Qt::ISODate));

    {
        // As after an upgrade: the first readings sum the closed months a part at a time.
        int readings = 0;
        double slowest = 0;
        QStringList times;
        do {
            QElapsedTimer first;
            first.start();
            OpenPayables(*car, *customers);
            const double ms = double(first.nsecsElapsed()) / 1e6;
            slowest = std::max(slowest, ms);
            times << QString::number(ms, 'f', 0);
        } while (++readings < 40 &&
                 car->scalar("SELECT count(*) FROM 月汇总 WHERE 汇总='月汇总供应商结余' AND 有效=1").toInt() == 0);
        std::printf("# first readings until every closed month was summed: %d, the slowest %.0f ms (%s)\n", readings,
                    slowest, qPrintable(times.join(QStringLiteral(", "))));
    }

    Frm汽配进货应付款 payables;
    payables.Form_Load();
    Frm汽配进货供应商帐目 statement;
    statement.Form_Load();
    // The statement window over a period, as its dates are picked and its query runs.
    const auto showStatement = [&](const QDate& from, const QDate& to) {
        statement.Cmd开始日期->setCaption(day(from));
        statement.Cmd结束日期->setCaption(day(to));
        statement.SetSQL();
    };
    const auto barePayables = [&](const QDate& first) {
        bareRange(b, *car, {}, {}, first, true);
        bareQuery(rawCustomers, opening.constData());
    };
    // A statement: its period and, before it, the opening owed.
    const auto bareStatement = [&](const QDate& from, const QDate& to, const QDate& first) {
        bareRange(b, *car, from, to, first, false);
        bareRange(b, *car, {}, from.addDays(-1), first, false);
        bareQuery(rawCustomers, opening.constData());
    };
    const QDate closedMonth = monthsums::FirstOpenMonth().addMonths(-1);
    // Each figure through its window and through the service beneath it, the service beside bare.
    struct Figure {
        double window, service, bare;
    };
    const auto figures = [&](const QDate& first) {
        std::map<std::string, Figure> out;
        {
            const double window = medianMs([&] { payables.SmartNetXpButton查询_Click(); });
            const auto [service, bare2] = medianPair([&] { OpenPayables(*car, *customers); }, [&] { barePayables(first); });
            std::printf("# payables: %d suppliers\n", payables.MSFlexGrid1->rows() - 2);
            out["payables"] = {window, service, bare2};
        }
        const std::vector<std::tuple<const char*, QDate, QDate>> periods{
            {"statement_year", kLast.addYears(-1).addDays(1), kLast},
            {"statement_month", closedMonth, closedMonth.addMonths(1).addDays(-1)},
            {"statement_day", kLast, kLast}};
        for (const auto& [name, from, to] : periods) {
            const double window = medianMs([&] { showStatement(from, to); });
            const auto [service, bare2] = medianPair([&] { SupplierStatement(*car, *customers, from, to); },
                                                     [&] { bareStatement(from, to, first); });
            std::printf("# %s: %d suppliers\n", name, statement.MSFlexGrid1->rows() - 2);
            out[name] = {window, service, bare2};
        }
        return out;
    };
    // The service within its target and 1.5 x bare; the window, which fills a grid of some 500 rows with
    // their totals and a chart beside the reading (bare fills none), within its target. The targets on
    // years are those on one month.
    const std::vector<std::tuple<const char*, double, double>> targets{
        {"payables", 10, 40}, {"statement_year", 10, 40}, {"statement_month", 10, 40}, {"statement_day", 5, 40}};
    const auto judge = [&](const std::map<std::string, Figure>& on, const std::string& where) {
        for (const auto& [name, service, window] : targets) {
            const Figure& f = on.at(name);
            b.judge((name + ('_' + where)).c_str(), f.service, f.bare, service, 1.5);
            b.judge((std::string(name) + "_window_" + where).c_str(), f.window, f.bare, window, 0);
        }
    };
    const std::map<std::string, Figure> onFile = figures(earliest);
    judge(onFile, onYears("", years).substr(1));

    {
        // Another workstation pays into a month years back, another month each time: the payables read next
        // sum that month, its year's runs and the running sums again. The pause for a month summed again and
        // again is for one posting into it all along; here each change is another's.
        struct NoPause {
            NoPause() { monthsums::SetRecomputePause(0); }
            ~NoPause() { monthsums::SetRecomputePause(2000); }
        } noPause;
        int k = 0;
        const auto change = [&] {
            const QDate m = kLast.addYears(-years + 1).addMonths(k++ % (12 * (years - 1) + 1));
            car->exec("INSERT INTO 进货结帐单 (日期, 进货单编号, 供应商, 本次付款, 标志) VALUES (?, 0, '供应商001', 1, 0)",
                      {day(m)});
        };
        const auto [ours, bareMs] = medianPairAfter(change, [&] { payables.SmartNetXpButton查询_Click(); },
                                                    [&] { barePayables(earliest); });
        b.judge(onYears("payables_after_an_old_change", years).c_str(), ours, bareMs, 100, 0);
        std::printf("# payables after an old change: bare reads the sums as they stand, ours sums the month, its "
                    "year's runs and the running sums again\n");
    }

    {
        DocumentFilter f;
        f.from = kLast.addYears(-1).addDays(1);
        f.to = kLast;
        SupplierDocumentTotals t;
        const ReportQuery totals = SupplierDocumentTotalsQuery(f);
        const auto [ours, bareMs] = medianPair(
            [&] {
                t = SupplierDocumentTotal(*car, f);
                for (const auto& r : SupplierDocumentList(f).limit(kPageRows).run(*car).rows)
                    FiguresOfDocument(r[7].toDouble(), r[8].toDouble(), r[9].toDouble(), StoredYes(r[10]), r[12]);
            },
            [&] {
                b.bare(totals);
                b.bare(SupplierDocumentList(f).limit(kPageRows));
            });
        std::printf("# document table of a year: %lld documents\n", t.count);
        b.judge("document_table_year", ours, bareMs, 150, 1.5);
    }

    {
        // The same windows with the month up to the day alone in the file.
        db::Transaction t(*car);
        for (const char* table : {"进库表", "进货结帐单"})
            car->exec(QStringLiteral("DELETE FROM %1 WHERE 日期 < ?").arg(QString::fromUtf8(table)), {day(monthOf(kLast))});
        t.commit();
        earliest = monthOf(kLast);
        const std::map<std::string, Figure> oneMonth = figures(earliest);
        judge(oneMonth, "one_month");
        for (const auto& [name, service, window] : targets)
            std::printf("# %s: on %d years %.2f ms (window %.2f ms), on one month %.2f ms (window %.2f ms)\n", name,
                        years, onFile.at(name).service, onFile.at(name).window, oneMonth.at(name).service,
                        oneMonth.at(name).window);
    }

    sqlite3_close(rawCustomers);
    return b.close();
}
