// The cash book service on a fresh program folder: the list filter and its
// query, the first and last entry date, entries added, saved and deleted, the
// amount's entry rule, the summary-code table, and two workstations at once.
#include "Fixture.h"
#include "TestRows.h"

#include "cashbook/CashBook.h"
#include "common/Counters.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <QSet>
#include <iostream>

namespace {

using cashbook::ListFilter;
using cashbook::Sort;

// Inserts a row with plain SQL, so a test can set the amount and any date text without going
// through AddEntry. The number returned is the last insert's on connection c, so both calls must
// stay on that one connection.
qint64 entry(const QString& date, const QString& code, double amount, const QString& summary = "x",
             const QString& handler = "") {
    auto c = car();
    c->exec("INSERT INTO 内部帐务 (日期, 摘要, 金额, 摘要代码, 经办人) VALUES (?, ?, ?, ?, ?)",
            {date, summary, amount, code, handler});
    return c->lastInsertId();
}

// The span is wide enough to hold the dates of the tests that use it. An empty key or handler sets
// no condition.
ListFilter range(const QString& key = {}, const QString& handler = {}, Sort sort = Sort::Input) {
    return {QDate(2020, 1, 1), QDate(2030, 12, 31), key, handler, sort};
}

// Reads one column of the list as text, in list order, so a single comparison checks both which
// rows came and their order.
QStringList listed(const ListFilter& f, int column = cashbook::col::摘要代码) {
    QStringList out;
    for (const auto& r : cashbook::ListEntries(*car(), f).rows) out << r[column].toString();
    return out;
}

class CashBookTest : public ProgramFolderTest {};

TEST_F(CashBookTest, ANodeListsItsSubtreeAndTheFirstNodeEverything) {
    entry("2026-03-01", "C1-1", 1);
    entry("2026-03-02", "C1-10", 2);
    entry("2026-03-03", "C1-1-2", 3);
    entry("2026-03-04", "", 4);
    AddCashBook("采购", "现金", 50, "张三", "某供应商");  // no code; its 50 in 支出, not in 金额

    // C1-10 must stay out although its text begins with C1-1: the subtree is the node itself and
    // codes that go on with a dash. The total is then 1 + 3 = 4.
    EXPECT_EQ(listed(range("C1-1")), QStringList({"C1-1", "C1-1-2"}));
    EXPECT_DOUBLE_EQ(cashbook::ListTotal(*car(), range("C1-1")), 4);
    QStringList all = listed(range(), cashbook::col::摘要);
    EXPECT_EQ(all.size(), 5);
    EXPECT_EQ(all.last(), "某供应商");
    // 1 + 2 + 3 + 4 from the entries plus the payment's 50 gives 60.
    EXPECT_DOUBLE_EQ(cashbook::ListTotal(*car(), range()), 60);  // the payment counts with its 支出
}

// The rows go in with dates and summaries out of order, so each sort gives a different sequence:
// 8, 1, 2 as typed, 1, 2, 8 by date, and 2, 8, 1 by summary, where the two A rows fall back on
// their dates.
TEST_F(CashBookTest, DatesPersonAndSortAreBoundValues) {
    entry("2026-03-05", "C2", 8, "A", "%");
    entry("2026-03-01", "C2", 1, "B", "O'Brien");
    entry("2026-03-03", "C2", 2, "A", "王五");
    entry("2026-02-28", "C2", 4, "A", "王五");  // outside the range below

    ListFilter f{QDate(2026, 3, 1), QDate(2026, 3, 5), {}, {}, Sort::Input};
    EXPECT_EQ(listed(f, cashbook::col::金额), QStringList({"8", "1", "2"}));  // both days included
    f.sort = Sort::DateSummary;
    EXPECT_EQ(listed(f, cashbook::col::金额), QStringList({"1", "2", "8"}));
    f.sort = Sort::SummaryDate;
    EXPECT_EQ(listed(f, cashbook::col::金额), QStringList({"2", "8", "1"}));

    f.sort = Sort::Input;
    f.handler = "O'Brien";
    EXPECT_EQ(listed(f, cashbook::col::摘要), QStringList({"B"}));
    // A handler named % must match only itself. Compared as a pattern it would bring back all
    // three rows.
    f.handler = "%";
    EXPECT_EQ(listed(f, cashbook::col::金额), QStringList({"8"}));

    // The quotes in key and handler would break the statement if pasted into it, so neither may
    // appear in the SQL text. Four filter values give five parameters; the count changes when the
    // clause is built differently.
    const cashbook::Clause w = cashbook::WhereAndOrder({QDate(2026, 3, 1), QDate(2026, 3, 5), "C'1", "a'b", Sort::Input});
    EXPECT_FALSE(w.sql.contains("C'1"));
    EXPECT_FALSE(w.sql.contains("a'b"));
    EXPECT_EQ(w.params.size(), 5u);
}

// Pages of three over months, every order and filter, against the whole list's statement: the
// same rows in the same order, the same count and total, each entry's position.
TEST_F(CashBookTest, PagesCountTotalAndPositionFollowTheList) {
    // NULL, empty, and b beside B are the values where a page's starting condition can disagree
    // with the list's ORDER BY. Each recurs four or five times in the 23 rows, so the summary
    // alone never settles the order.
    const char* summaries[] = {nullptr, "b", "B", "a", ""};
    for (int i = 0; i < 23; ++i) {
        // Steps of 11 days modulo 40 give 23 different dates out of typing order: 30 January, 10
        // February, 21 February, 4 March, then back to 3 February.
        const qint64 id = entry(QDate(2026, 1, 30).addDays((i * 11) % 40).toString("yyyy-MM-dd"),
                                i % 3 ? "C1-1" : "C1-10", i * 1.5, "", i % 2 ? "王五" : "");
        // The helper can only write text, so the summary is set afterwards; an empty QVariant
        // stores NULL, which is a different case from the empty string.
        const char* sum = summaries[i % 5];
        car()->exec("UPDATE 内部帐务 SET 摘要 = ? WHERE 编号 = ?", {sum ? QVariant(sum) : QVariant(), id});
    }
    // Lies before the start of every filter below, so it must count in no total and have no
    // position.
    const qint64 outside = entry("2025-12-31", "C1-1", 100);
    for (const Sort sort : {Sort::Input, Sort::DateSummary, Sort::SummaryDate})
        for (const ListFilter& f : {ListFilter{QDate(2026, 1, 1), QDate(2026, 3, 31), {}, {}, sort},
                                    ListFilter{QDate(2026, 2, 1), QDate(2026, 3, 31), "C1-1", {}, sort},
                                    ListFilter{QDate(2026, 1, 1), QDate(2026, 3, 31), {}, "王五", sort}}) {
            const auto where = [&] { return QString("sort %1 key %2 %3").arg(int(sort)).arg(f.summaryKey, f.handler).toStdString(); };
            auto c = car();
            const db::Rows all = cashbook::ListEntries(*c, f);
            const cashbook::ListTotals t = cashbook::ReadListTotals(*c, f);
            EXPECT_EQ(t.rows, qint64(all.size())) << where();
            EXPECT_DOUBLE_EQ(t.amount, cashbook::ListTotal(*c, f)) << where();
            KeysetPager pager = cashbook::ListPager(f, t, 3);
            // Rounds up to whole pages: 23 rows give 25 / 3 = 8 pages, the last holding two.
            std::vector<QStringList> pages(std::size_t(all.size() + 2) / 3);
            for (int p = int(pages.size()) - 1; p >= 0; --p)  // the last first: each page found on its own
                for (const auto& r : pager.page(*c, p).rows) pages[std::size_t(p)] << r[cashbook::col::编号].toString();
            QStringList paged, bare;
            for (const QStringList& p : pages) paged += p;
            for (const auto& r : all.rows) bare << r[cashbook::col::编号].toString();
            EXPECT_EQ(paged, bare) << where();
            // Positions count from zero in the filtered list, not in the table. Column 0 is the
            // entry's number.
            for (int i = 0; i < int(all.size()); ++i)
                EXPECT_EQ(cashbook::ListPosition(*c, f, all.rows[std::size_t(i)][0].toLongLong()), qint64(i)) << where();
            EXPECT_FALSE(cashbook::ListPosition(*c, f, outside)) << where();
        }
}

// An empty table has no span. The later date is typed first and one row has no date, so the answer
// can come neither from the first and last row nor from a missing date.
TEST_F(CashBookTest, FirstAndLastEntryDate) {
    EXPECT_FALSE(cashbook::EntryDates(*car()));
    entry("2021-03-01", "", 1);
    entry("2019-06-01", "", 1);
    car()->exec("INSERT INTO 内部帐务 (摘要) VALUES ('无日期')");
    const auto span = cashbook::EntryDates(*car());
    ASSERT_TRUE(span);
    EXPECT_EQ(span->first, QDate(2019, 6, 1));
    EXPECT_EQ(span->last, QDate(2021, 3, 1));
}

TEST_F(CashBookTest, AnEntryIsWrittenByItsOwnNumberOnly) {
    const qint64 other = entry("2026-03-01", "C2", 7, "别的");
    const qint64 id = cashbook::AddEntry(*car(), QDate(2026, 3, 2), "房租", "C1-1", "王五");
    auto e = cashbook::LoadEntry(*car(), id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->summary, "房租");
    EXPECT_EQ(e->code, "C1-1");
    EXPECT_EQ(e->handler, "王五");
    EXPECT_EQ(e->date, QDate(2026, 3, 2));
    // A new entry's amount is stored as NULL, not as zero.
    EXPECT_TRUE(car()->scalar("SELECT 金额 FROM 内部帐务 WHERE 编号 = ?", {id}).isNull());

    // The sum is 0.30000000000000004 in binary. The next check compares exactly, because
    // EXPECT_DOUBLE_EQ would accept the unrounded value too.
    e->amount = 0.1 + 0.2;
    EXPECT_TRUE(cashbook::SaveEntry(*car(), *e));
    EXPECT_EQ(cashbook::LoadEntry(*car(), id)->amount, 0.3);  // stored at the cent
    // The same loaded entry is changed and saved again without a reload. Its own earlier save must
    // not count as another workstation's change.
    e->amount = 12.5;
    e->note = "三月";
    e->date = QDate(2026, 3, 3);
    EXPECT_TRUE(cashbook::SaveEntry(*car(), *e));
    EXPECT_DOUBLE_EQ(cashbook::LoadEntry(*car(), id)->amount, 12.5);
    EXPECT_EQ(cashbook::LoadEntry(*car(), id)->date, QDate(2026, 3, 3));

    EXPECT_TRUE(cashbook::DeleteEntry(*car(), id));
    EXPECT_FALSE(cashbook::DeleteEntry(*car(), id));
    EXPECT_FALSE(cashbook::LoadEntry(*car(), id));
    EXPECT_FALSE(cashbook::SaveEntry(*car(), *e));  // gone: nothing written anywhere
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 内部帐务").toInt(), 1);
    EXPECT_EQ(cashbook::LoadEntry(*car(), other)->summary, "别的");
    EXPECT_DOUBLE_EQ(cashbook::LoadEntry(*car(), other)->amount, 7);
}

// Two workstations edit one entry: different fields both stay; the same field, the second
// save is refused and nothing of it is stored.
TEST_F(CashBookTest, TwoWorkstationsEditingOneEntryKeepBothOrRefuseTheSecond) {
    const qint64 id = entry("2026-03-01", "C1", 7, "房租");
    // Both copies are loaded before either is saved, so the second still holds amount 7 when 8 is
    // already stored. Its save must write just the changed note, or the 7 would come back.
    auto first = cashbook::LoadEntry(*car(), id), second = cashbook::LoadEntry(*car(), id);
    first->amount = 8;
    second->note = "三月";
    EXPECT_TRUE(cashbook::SaveEntry(*car(), *first));
    EXPECT_TRUE(cashbook::SaveEntry(*car(), *second));
    EXPECT_DOUBLE_EQ(cashbook::LoadEntry(*car(), id)->amount, 8);
    EXPECT_EQ(cashbook::LoadEntry(*car(), id)->note, "三月");

    auto third = cashbook::LoadEntry(*car(), id), fourth = cashbook::LoadEntry(*car(), id);
    third->amount = 9;
    fourth->amount = 10;
    // The handler alone would not conflict. It is changed to show that a refused save drops all
    // its fields, not just the amount that clashed.
    fourth->handler = "李四";
    EXPECT_TRUE(cashbook::SaveEntry(*car(), *third));
    EXPECT_THROW(cashbook::SaveEntry(*car(), *fourth), db::Error);
    EXPECT_DOUBLE_EQ(cashbook::LoadEntry(*car(), id)->amount, 9);
    EXPECT_NE(cashbook::LoadEntry(*car(), id)->handler, "李四");
}

TEST(CashBookAmount, TheNumberTheTextBeginsWith) {
    // Text after the number is dropped and spaces inside it are skipped, but 1,000 is refused
    // rather than read as 1. Empty text is zero, while text without a leading number gives no
    // value. 0.125 is exact in binary, a true half cent, and goes to 0.12. 99999999.99 is accepted
    // and 99999999.995 is not.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12.5元", 12.5}, {"1 000", 1000}, {"-30", -30}, {" 7 ", 7}, {"", 0},
        {"abc", std::nullopt}, {"元12", std::nullopt}, {"1,000", std::nullopt},
        {"0.125", 0.12}, {"99 999 999.99", 99999999.99}, {"99999999.995", std::nullopt}, {"-1e8", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(cashbook::EntryAmount(QString::fromUtf8(text)), want) << text;
}

TEST_F(CashBookTest, TheCodeTableShipsItsFirstNodeAndOldFilesGainItAtOpen) {
    auto codes = cashbook::LoadCodes(*car());
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].key, "C1");
    EXPECT_EQ(codes[0].parent, "");

    auto indexes = [] {
        QStringList out;
        // SQLite sorts these names by their UTF-8 bytes, which puts 摘 before 日 in the list
        // expected below.
        for (const auto& r : car()->query("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='内部帐务' "
                                          "ORDER BY name").rows)
            out << r[0].toString();
        return out;
    };
    EXPECT_EQ(indexes(), QStringList({"内部帐务_摘要代码", "内部帐务_日期"}));

    // A file from before: no code table, no indexes.
    {
        auto c = car();
        c->exec("DROP TABLE 内部帐务分类");
        c->exec("DROP INDEX 内部帐务_日期");
        c->exec("DROP INDEX 内部帐务_摘要代码");
        // Version 0 marks the file as old, so that the upgrade has its steps to do again.
        c->exec("PRAGMA user_version = 0");
    }
    // Written before the upgrade, to show that existing entries survive it.
    entry("2026-03-01", "C1-1", 5);
    UpgradeSharedFiles(home());
    EXPECT_EQ(indexes().size(), 2);
    EXPECT_EQ(cashbook::LoadCodes(*car()).size(), 1u);
    EXPECT_EQ(listed(range()).size(), 1);
}

// ---- two workstations at once

std::vector<codetree::Node> treeOf(const QString& tag, int n) {
    // One root and n children, all named with the tag, so any stored node tells which worker wrote
    // it.
    std::vector<codetree::Node> rows{{"", "C1", tag}};
    for (int i = 1; i <= n; ++i) rows.push_back({"C1", QString("C1-%1").arg(i), tag});
    return rows;
}

// Runs during static initialization, so the worker is already known when the test program is
// started again as a worker process.
const bool registered = [] {
    RegisterWorker("cashbook", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const QString tag = args.value(1);
        // Both workers wait on the same path, so their loops overlap instead of running one after
        // the other.
        WaitForGo(args.value(2));
        for (int i = 0; i < 200; ++i) {
            auto c = db::Connection::open(CarDbPath());
            std::cout << cashbook::AddEntry(*c, QDate::currentDate(), tag, "C1-1", tag) << '\n';
            // Ten times in 200 rounds each worker replaces the whole tree while the other adds
            // entries or stores its own.
            if (i % 20 == 0) cashbook::StoreCodes(*c, treeOf(tag, 30));
        }
        return 0;
    });
    return true;
}();

TEST_F(CashBookTest, TwoWorkstationsAddingAndStoringAtOnce) {
    ASSERT_TRUE(registered);
    const QString go = home() + "/go";
    const auto outputs = RunWorkersTogether(go, {{"cashbook", home(), "甲", go}, {"cashbook", home(), "乙", go}});
    // The total catches a lost entry, the set a number handed out twice.
    QSet<qint64> ids;
    int total = 0;
    for (const QByteArray& out : outputs)
        for (const QByteArray& line : out.split('\n'))
            if (!line.isEmpty()) {
                ids.insert(line.toLongLong());
                ++total;
            }
    EXPECT_EQ(total, 400);
    EXPECT_EQ(ids.size(), 400);
    EXPECT_EQ(car()->scalar("SELECT count(DISTINCT 编号) FROM 内部帐务").toInt(), 400);

    const auto codes = cashbook::LoadCodes(*car(), codetree::Order::Stored);
    // The root and 30 children of one tree. Trees added together instead of replaced would give
    // more.
    ASSERT_EQ(codes.size(), 31u);
    QSet<QString> tags;
    for (const auto& n : codes) tags.insert(n.name);
    EXPECT_EQ(tags.size(), 1);  // one tree whole, never a mix
}

}  // namespace
