// The member windows on two years of a busy venue: 5,000 cards, 150,000 charges
// and 20,000 top-ups. The card list with its balances as the card list and the
// ledger read it on opening, the consumption query of one month and the
// statistics of one year; then three more years of charges and the consumption
// window over all five, to its first screen, with the process's peak memory.
// Prints our time beside bare SQLite stepping the same statements over the same rows.
#include "BareFile.h"
#include "BoardData.h"
#include "common/DbFiles.h"
#include "common/SharedVars.h"
#include "common/DateRange.h"
#include "members/Frm会员消费查询.h"
#include "members/MemberCards.h"
#include "members/MemberStatistics.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QFile>
#include <functional>

using namespace bench;

namespace {

constexpr int kCards = 5000, kCharges = 150000, kTopUps = 20000, kDays = 730, kTypes = 5, kDeptCount = 4;
constexpr double kListTargetMs = 200, kQueryTargetMs = 150, kTargetRatio = 1.5;
const QDate kFirstDay(2025, 1, 1);

// Bulk rows through one prepared statement in one transaction.
QString cardNo(int i) { return QStringLiteral("%1").arg(i + 1, 6, 10, QChar('0')); }

void fillCharges(const QDate& first, int days, int count, int idBase);

// Settlement charges in the order of the days; a card's charges spread over the two years.
void fillCards() {
    bulk(CardDbPath(),
         "INSERT INTO 会员表 (卡号, 性质, 姓名, 单位, 登记日期, 联系电话, 有效日期, 类型, 金额, 折扣, 透支限额, 备注) "
         "VALUES (?, '有效', ?, ?, '2024-12-01', '13800000000', '3010-01-01', ?, 500, 0, 0, '')",
         kCards, [](sqlite3_stmt* st, int i) {
             text(st, 1, cardNo(i));
             text(st, 2, QStringLiteral("会员%1").arg(i));
             text(st, 3, QStringLiteral("单位%1").arg(i % 300));
             text(st, 4, QStringLiteral("类型%1").arg(i % kTypes));
         });
    fillCharges(kFirstDay, kDays, kCharges, 100000);
    bulk(CardDbPath(), "INSERT INTO 预付款 (卡号, 日期, 金额) VALUES (?, ?, 1000)", kTopUps, [](sqlite3_stmt* st, int i) {
        text(st, 1, cardNo(int((qint64(i) * 104729) % kCards)));
        text(st, 2, kFirstDay.addDays(qint64(i) * kDays / kTopUps).toString("yyyy-MM-dd"));
    });
}

// Charges at the same rate from `first` on for `days` days.
void fillCharges(const QDate& first, int days, int count, int idBase) {
    bulk(CardDbPath(),
         "INSERT INTO 消费表 (会员卡号, 消费日期, 部门, 台面, 金额, 台卡号, 库编号) VALUES (?, ?, ?, ?, ?, '', ?)",
         count, [&](sqlite3_stmt* st, int i) {
             text(st, 1, cardNo(int((qint64(i) * 7919) % kCards)));
             text(st, 2, first.addDays(qint64(i) * days / count).toString("yyyy-MM-dd"));
             text(st, 3, QStringLiteral("部门%1").arg(i % kDeptCount));
             text(st, 4, QString::number(1 + i % 300));
             sqlite3_bind_double(st, 5, 20 + i % 300);
             sqlite3_bind_int64(st, 6, idBase + i);
         });
}

struct Statement {
    QByteArray sql;
    db::Params params;
};

void runBare(sqlite3* db, const std::vector<Statement>& statements) {
    for (const Statement& s : statements) bareQuery(db, s.sql.constData(), s.params);
}
double bareMs(sqlite3* db, const std::vector<Statement>& statements) {
    return medianMs([&] { runBare(db, statements); });
}

// The grouped balances as ListedBalances reads them.
const char* kBalancesSql =
    "SELECT m.卡号, coalesce(p.s,0), coalesce(x.s,0) FROM (SELECT DISTINCT 卡号 FROM 会员表) m "
    "LEFT JOIN (SELECT 卡号, sum(金额) s FROM 预付款 GROUP BY 卡号) p ON p.卡号=m.卡号 "
    "LEFT JOIN (SELECT 会员卡号, sum(金额) s FROM 消费表 GROUP BY 会员卡号) x ON x.会员卡号=m.卡号";

void explain(sqlite3* db, const Statement& s) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + s.sql).constData(), -1, &st, nullptr);
    for (int i = 0; i < int(s.params.size()); ++i) {
        const QByteArray b = s.params[std::size_t(i)].toString().toUtf8();
        sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        std::fprintf(stderr, "  plan: %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    fillCards();
    Decimals = 2;

    const BareFile bare(CardDbPath());
    bool ok = true;
    auto judge = [&](const char* figure, double ours, double bareTime, double target) {
        print(figure, ours, bareTime, target, kTargetRatio);
        ok = ok && ours < target && ours <= kTargetRatio * bareTime;
    };
    const bool plans = argc > 1 && QByteArray(argv[1]) == "--plans";

    // The card list and the ledger's card list with empty filters: the cards, then every card's
    // top-ups and charges in one grouped query.
    const struct {
        const char *figure, *sql;
    } lists[] = {
        {"card_list_5000_cards_with_balances", "SELECT * FROM 会员表 ORDER BY 编号"},
        {"ledger_card_list_5000_cards_with_balances", "SELECT * FROM 会员表 WHERE 卡号 <> ''"},
    };
    for (const auto& l : lists) {
        int cards = 0;
        std::size_t balances = 0;
        const std::vector<Statement> statements{{l.sql, {}}, {kBalancesSql, {}}};
        const auto [ours, bareSide] = medianPair(
            [&] {
                auto c = db::Connection::open(CardDbPath());
                cards = db::Recordset::query(c, QString::fromUtf8(l.sql)).recordCount();
                balances = members::ListedBalances().size();
            },
            [&] { runBare(bare, statements); });
        if (cards != kCards || balances != std::size_t(kCards))
            std::fprintf(stderr, "%s: %d cards, %zu balances\n", l.figure, cards, balances);
        if (plans)
            for (const Statement& s : statements) explain(bare, s);
        judge(l.figure, ours, bareSide, kListTargetMs);
    }

    // The consumption query of one month, every filter empty, as the window runs it.
    {
        const members::ChargeFilter month{.from = QDate(2026, 3, 1), .to = QDate(2026, 3, 31)};
        members::ChargeList list;
        std::vector<Statement> statements;
        for (const auto& [first, last] : MonthSlices(month.from, month.to)) {
            Statement s;
            s.sql = members::ListChargesSql(month, first, last, s.params).toUtf8();
            statements.push_back(std::move(s));
        }
        for (Statement& s : statements)
            for (QVariant& v : s.params) v = v.toDate().toString("yyyy-MM-dd");  // bound as the text they are
        if (plans) explain(bare, statements.front());
        const auto [ours, bareSide] =
            medianPair([&] { list = members::ListCharges(month); }, [&] { runBare(bare, statements); });
        std::fprintf(stderr, "charge_query_one_month: %d charges, total %.0f\n", list.count(), list.total());
        judge("charge_query_one_month", ours, bareSide, kQueryTargetMs);
    }

    // The statistics of one year: twelve monthly grouped reads, merged.
    {
        const QDate from(2025, 1, 1), to(2025, 12, 31);
        members::ChargeStatistics stats;
        std::vector<Statement> statements;
        const members::ChargeFilter f{.from = from, .to = to};
        for (const auto& [first, last] : MonthSlices(from, to)) {
            Statement s;
            s.sql = members::TypeTotalsSql(f, first, last, s.params).toUtf8();
            for (QVariant& v : s.params) v = v.toDate().toString("yyyy-MM-dd");
            statements.push_back(std::move(s));
        }
        if (plans) explain(bare, statements.front());
        const auto [ours, monthly] = medianPair([&] { stats = members::ChargesByCardType(from, to, {}); },
                                                [&] { runBare(bare, statements); });
        if (stats.rows.size() != std::size_t(kTypes)) std::fprintf(stderr, "statistics: %zu types\n", stats.rows.size());
        // Bare on the same twelve monthly reads; one grouped statement over the year told beside.
        Statement whole;
        whole.sql = members::TypeTotalsSql(f, from, to, whole.params).toUtf8();
        for (QVariant& v : whole.params) v = v.toDate().toString("yyyy-MM-dd");
        const double single = bareMs(bare, {whole});
        judge("statistics_one_year", ours, monthly, kQueryTargetMs);
        std::printf("INFO statistics_one_year bare monthly %.2f ms, single statement %.2f ms\n", monthly, single);
    }

    // The window's query of one month, the grid filled too.
    {
        Frm会员消费查询 w;
        w.Form_Load();
        w.Cmd开始日期->setCaption("2026-03-01");
        w.Cmd结束日期->setCaption("2026-03-31");
        const double window = medianMs([&] { w.SmartNetXpButton查询_Click(); });
        std::printf("INFO charge_query_window_one_month ours_ms=%.2f charges=%d (the grid filled too)\n", window,
                    w.chargeCount());
    }

    // Three more years at the same rate, and the window over all five years to its first screen.
    fillCharges(kFirstDay.addDays(kDays), 3 * 365, kCharges * 3 / 2, 100000 + kCharges);
    {
        const QDate from = kFirstDay, to = kFirstDay.addYears(5).addDays(-1);
        Frm会员消费查询 w;
        w.Form_Load();
        w.show();
        w.Cmd开始日期->setCaption(from.toString("yyyy-MM-dd"));
        w.Cmd结束日期->setCaption(to.toString("yyyy-MM-dd"));
        const double ours = medianOf(5, [&] {
            w.SmartNetXpButton查询_Click();
            QApplication::processEvents();
        });
        const double peak = PeakMb();
        const double totalsMs = medianOf(5, [&] {
            auto c = db::Connection::open(CardDbPath());
            members::ReadChargeTotals(*c, w.filter());
        });
        std::printf("INFO charge_query_window_5_years_totals_reads ours_ms=%.2f\n", totalsMs);
        std::fprintf(stderr, "charge_query_window_5_years: %d charges, %d page reads\n", w.chargeCount(),
                     w.MSFlexGrid1->pageReads());
        // Bare: the monthly count and total, and the first page of the list.
        const members::ChargeFilter f{.from = from, .to = to};
        std::vector<Statement> statements;
        for (const auto& [first, last] : MonthSlices(from, to)) {
            Statement s;
            s.sql = members::ChargeTotalsSql(f, first, last, s.params).toUtf8();
            statements.push_back(std::move(s));
        }
        Statement page;
        page.sql = (members::ListChargesSql(f, from, to, page.params) + " LIMIT 200").toUtf8();
        statements.push_back(std::move(page));
        for (Statement& s : statements)
            for (QVariant& v : s.params)
                if (v.typeId() == QMetaType::QDate) v = v.toDate().toString("yyyy-MM-dd");
        print("charge_query_window_5_years_first_screen", ours, bareMs(bare, statements), 300, 0);
        ok = ok && ours < 300;
        print("charge_query_window_5_years_peak_mb", peak, 0, 150, 0);
        ok = ok && peak < 150;
        // The last row, its page read straight after the first: backwards from the list's end.
        const double last = medianOf(5, [&] {
            w.SmartNetXpButton查询_Click();
            w.MSFlexGrid1->textMatrix(w.chargeCount(), 1);
        });
        Statement lastPage;
        lastPage.sql = QString(members::ListChargesSql(f, from, to, lastPage.params) + " DESC LIMIT 200")
                           .replace(QStringLiteral("x.消费日期, x.编号 DESC"), QStringLiteral("x.消费日期 DESC, x.编号 DESC"))
                           .toUtf8();
        for (QVariant& v : lastPage.params)
            if (v.typeId() == QMetaType::QDate) v = v.toDate().toString("yyyy-MM-dd");
        statements.push_back(std::move(lastPage));
        print("charge_query_window_5_years_last_row", last, bareMs(bare, statements), 300, 0);
        ok = ok && last < 300;
    }
    return ok ? 0 : 1;
}
