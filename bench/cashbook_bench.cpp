// The cash book on two years of entries: 100,000 entries under 200 summary
// codes (10 top codes of 20 sub-codes each, below the first node C1 that
// stands for all), one in a hundred without a code as the purchase
// settlement writes them. Figures: the list of one month with its total, the
// statistics of a top code with its 20 sub-codes over one year and the
// analysis by day over the two years, each twice: the statements as the
// window runs them (the sums in month slices merged in memory) against bare
// SQLite running the same statements once over the whole range, stepping
// every column; and the window's whole wait with its grid and chart drawn.
#include "BoardData.h"
#include "cashbook/CashBook.h"
#include "cashbook/CashBookSums.h"
#include "cashbook/Frm内部帐务登入.h"
#include "cashbook/Frm内部帐务分析.h"
#include "cashbook/Frm内部帐务统计.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"

#include <sqlite3.h>

#include <QFile>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace bench;

namespace {

constexpr int kEntries = 100000, kDays = 731, kTops = 10, kSubsPerTop = 20;
constexpr int kLongEntries = 250000, kLongDays = 1826;  // five years at the same rate
const QDate kFirstDay(2023, 1, 1), kLongFirstDay(2021, 1, 1);
// The book the figures run on: the two years, or the five years of the list's figure.
int entries = kEntries, days = kDays;
QDate firstDay = kFirstDay;

// Every entry a plain function of its number, so a figure can be checked.
QDate entryDay(int i) { return firstDay.addDays(qint64(i) * days / entries); }
int entryLeaf(int i) { return i % (kTops * kSubsPerTop); }
bool entryCoded(int i) { return i % 100 != 99; }
QString topKey(int t) { return QStringLiteral("C%1").arg(t + 2); }
QString leafKey(int leaf) { return topKey(leaf / kSubsPerTop) + QStringLiteral("-%1").arg(leaf % kSubsPerTop + 1); }
double entryAmount(int i) { return double((i * 37) % 1000) / 10.0 - 20; }

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        sqlite3_free(err);
    }
}

void bindText(sqlite3_stmt* st, int i, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
}

// Written by bare SQLite in one transaction through prepared statements.
void fill() {
    sqlite3* db = nullptr;
    sqlite3_open(CarDbPath().toUtf8().constData(), &db);
    exec(db, "BEGIN");
    exec(db, "DELETE FROM 内部帐务");
    exec(db, "DELETE FROM 内部帐务分类");
    sqlite3_stmt* code = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO 内部帐务分类 (父代号, 代号, 名称) VALUES (?, ?, ?)", -1, &code, nullptr);
    const auto addCode = [&](const QString& parent, const QString& key, const QString& name) {
        bindText(code, 1, parent);
        bindText(code, 2, key);
        bindText(code, 3, name);
        sqlite3_step(code);
        sqlite3_reset(code);
    };
    addCode({}, QStringLiteral("C1"), QStringLiteral("全部"));
    for (int t = 0; t < kTops; ++t) {
        addCode({}, topKey(t), QStringLiteral("大类%1").arg(t + 1));
        for (int s = 0; s < kSubsPerTop; ++s)
            addCode(topKey(t), leafKey(t * kSubsPerTop + s), QStringLiteral("摘要%1-%2").arg(t + 1).arg(s + 1));
    }
    sqlite3_finalize(code);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 内部帐务 (日期, 单据编号, 摘要, 付款方式, 票据号码, 金额, 经办人, 备注, 摘要代码) "
                       "VALUES (?, ?, ?, '现金', ?, ?, ?, '', ?)",
                       -1, &st, nullptr);
    for (int i = 0; i < entries; ++i) {
        bindText(st, 1, entryDay(i).toString(QStringLiteral("yyyy-MM-dd")));
        bindText(st, 2, QStringLiteral("D%1").arg(i, 6, 10, QChar('0')));
        bindText(st, 3, QStringLiteral("摘要%1").arg(entryLeaf(i)));
        bindText(st, 4, QStringLiteral("P%1").arg(i));
        sqlite3_bind_double(st, 5, entryAmount(i));
        bindText(st, 6, QStringLiteral("员工%1").arg(i % 30 + 1));
        if (entryCoded(i))
            bindText(st, 7, leafKey(entryLeaf(i)));
        else
            sqlite3_bind_null(st, 7);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

double bare(const ReportQuery& q) {
    auto c = db::Connection::open(CarDbPath());
    return bareQuery(c->handle(), q.sql().toUtf8().constData(), q.params());
}

// The list over five years, opened as a person opens it: the count and total, the first page
// and the last, where the current row is; beside bare SQLite reading the same rows. Runs first,
// so the peak is the list's own.
bool longList() {
    entries = kLongEntries;
    days = kLongDays;
    firstDay = kLongFirstDay;
    QElapsedTimer gen;
    gen.start();
    fill();
    std::printf("cash book of %d entries over 5 years generated in %.1f s\n", entries, double(gen.elapsed()) / 1000);
    SetState(QStringLiteral("现金帐登入开始日期"), kLongFirstDay.toString(QStringLiteral("yyyy-MM-dd")));
    cashbook::ListFilter f;
    f.from = kLongFirstDay;
    f.to = QDate::currentDate();
    std::unique_ptr<Frm内部帐务登入> shown;
    const double ours = medianOf(5, [&] {
        shown.reset();
        shown = std::make_unique<Frm内部帐务登入>();
        shown->Form_Load();
        shown->show();
        QCoreApplication::processEvents();
    });
    const double peak = PeakMb();
    bool ok = shown->listed() == entries && shown->MSFlexGrid1->row() == entries;
    if (!ok) std::fprintf(stderr, "5-year list: %d rows, row %d\n", shown->listed(), shown->MSFlexGrid1->row());
    const cashbook::Clause where = cashbook::EntryWhere(f);
    const QString columns = u'"' + cashbook::EntryColumns().join(QStringLiteral("\", \"")) + u'"';
    // Along the table's own order from either end: the shortest way to the first and the last rows.
    const QByteArray first = (QStringLiteral("SELECT %1 FROM 内部帐务 NOT INDEXED").arg(columns) + where.sql +
                              QStringLiteral(" ORDER BY 编号 LIMIT 200")).toUtf8();
    const QByteArray last = (QStringLiteral("SELECT %1 FROM 内部帐务 NOT INDEXED").arg(columns) + where.sql +
                             QStringLiteral(" ORDER BY 编号 DESC LIMIT 200")).toUtf8();
    const QByteArray total = (QStringLiteral("SELECT count(*), total(金额) FROM 内部帐务") + where.sql).toUtf8();
    const double b = medianOf(5, [&] {
        auto c = db::Connection::open(CarDbPath());
        bareQuery(c->handle(), total.constData(), where.params);
        bareQuery(c->handle(), first.constData(), where.params);
        bareQuery(c->handle(), last.constData(), where.params);
    });
    print("cashbook_list_5_years_first_screen", ours, b, 300, 0);
    print("cashbook_list_5_years_first_screen_peak_mb", peak, 0, 150, 0);
    shown.reset();
    entries = kEntries;
    days = kDays;
    firstDay = kFirstDay;
    return ok && ours < 300 && peak < 150;
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    Decimals = 2;
    bool ok = longList();

    QElapsedTimer gen;
    gen.start();
    fill();
    std::printf("cash book of %d entries generated in %.1f s\n", kEntries, double(gen.elapsed()) / 1000);

    // The list of June 2024, every code and person, in input order, with its total.
    {
        cashbook::ListFilter f;
        f.from = QDate(2024, 6, 1);
        f.to = QDate(2024, 6, 30);
        int want = 0;
        for (int i = 0; i < kEntries; ++i) want += entryDay(i) >= f.from && entryDay(i) <= f.to;
        Frm内部帐务登入 w;
        w.Form_Load();
        w.show();
        w.DTPicker1->setValue(f.from);
        w.DTPicker2->setValue(f.to);
        const double window = medianMs([&] { w.SetSQL(); });
        if (w.MSFlexGrid1->rows() != want + 1) std::fprintf(stderr, "list: %d rows, not %d\n", w.MSFlexGrid1->rows() - 1, want);
        const cashbook::Clause where = cashbook::WhereAndOrder(f);
        const QString columns = u'"' + cashbook::EntryColumns().join(QStringLiteral("\", \"")) + u'"';
        const QByteArray list = (QStringLiteral("SELECT %1 FROM 内部帐务").arg(columns) + where.sql).toUtf8();
        const QByteArray total =
            (QStringLiteral("SELECT total(金额) FROM 内部帐务") + where.sql.left(where.sql.indexOf(" ORDER BY"))).toUtf8();
        const auto [ours, b] = medianPair(
            [&] {
                auto c = db::Connection::open(CarDbPath());
                cashbook::ListEntries(*c, f);
                cashbook::ListTotal(*c, f);
            },
            [&] {
                auto c = db::Connection::open(CarDbPath());
                bareQuery(c->handle(), list.constData(), where.params);
                bareQuery(c->handle(), total.constData(), where.params);
            });
        print("cashbook_list_month_with_total", ours, b, 100, 1.5);
        print("cashbook_list_month_with_total_window", window, b, 100, 0);
        ok = ok && ours < 100 && ours <= 1.5 * b && window < 100;
    }

    // The statistics of the top code C2 over 2024.
    {
        const QDate from(2024, 1, 1), to(2024, 12, 31);
        double want = 0;
        for (int i = 0; i < kEntries; ++i)
            if (entryCoded(i) && entryLeaf(i) / kSubsPerTop == 0 && entryDay(i) >= from && entryDay(i) <= to)
                want += entryAmount(i);
        Frm内部帐务统计 w;
        w.Form_Load();
        w.show();
        w.TreeView1->selectKey(topKey(0));
        w.DTPicker2->setValue(to);
        w.DTPicker1->setValue(from);
        const double window = medianMs([&] { w.SetSQL(); });
        if (w.MSFlexGrid1->rows() != kSubsPerTop + 1 || std::abs(JetVal(w.Sums.total) - want) > 0.01 * kSubsPerTop)
            std::fprintf(stderr, "statistics: %d rows, total %s, not %.2f\n", w.MSFlexGrid1->rows(),
                         qPrintable(w.Sums.total), want);
        std::vector<cashbook::SubCode> subs;
        for (int s = 0; s < kSubsPerTop; ++s) subs.push_back({leafKey(s), {}});
        const ReportQuery q = cashbook::StatisticsSums(topKey(0), subs, from, to).query();
        const auto [ours, b] = medianPair(
            [&] {
                auto c = db::Connection::open(CarDbPath());
                cashbook::RunStatistics(*c, topKey(0), subs, from, to);
            },
            [&] { bare(q); });
        print("cashbook_statistics_20_codes_1_year", ours, b, 200, 1.5);
        print("cashbook_statistics_20_codes_1_year_window", window, b, 200, 0);
        ok = ok && ours < 200 && ours <= 1.5 * b && window < 200;
    }

    // The analysis by day of every entry over the two years.
    {
        const QDate to = kFirstDay.addDays(kDays - 1);
        Frm内部帐务分析 w;
        w.Form_Load();
        w.show();
        w.Cmd开始日期->setCaption(kFirstDay.toString(QStringLiteral("yyyy-MM-dd")));
        w.Cmd结束日期->setCaption(to.toString(QStringLiteral("yyyy-MM-dd")));
        const double window = medianMs([&] { w.SetSQL(); });
        if (int(w.Rows.size()) != kDays) std::fprintf(stderr, "analysis: %d days\n", int(w.Rows.size()));
        const ReportQuery q = cashbook::AnalysisSums(cashbook::Period::Day, {}, kFirstDay, to).query();
        const auto [ours, b] = medianPair(
            [&] {
                auto c = db::Connection::open(CarDbPath());
                cashbook::RunAnalysis(*c, cashbook::Period::Day, {}, kFirstDay, to);
            },
            [&] { bare(q); });
        print("cashbook_analysis_by_day_2_years", ours, b, 200, 1.5);
        print("cashbook_analysis_by_day_2_years_window", window, b, 200, 0);
        ok = ok && ours < 200 && ours <= 1.5 * b && window < 200;
    }
    return ok ? 0 : 1;
}
