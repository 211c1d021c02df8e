#include "common/MonthSums.h"

#include "common/Formats.h"
#include "common/ReportQuery.h"
#include "platform/db/WriteHook.h"

#include <atomic>
#include <vector>

namespace monthsums {

namespace {

const QString kValid = QStringLiteral("月汇总");
const QString kDateForm = QStringLiteral("yyyy-MM-dd");

// The line kind as the stores keep it: 3 for a gift and 0 for any other 折扣 (Null stays
// Null), the sign of 份数; every kind filter compares them as it compares the lines.
const QString kGift = QStringLiteral("CASE WHEN t.折扣 = 3 THEN 3 WHEN t.折扣 IS NULL THEN NULL ELSE 0 END");
const QString kSign = QStringLiteral("CASE WHEN t.份数 > 0 THEN 1 WHEN t.份数 < 0 THEN -1 WHEN t.份数 = 0 THEN 0 END");

// How a store is filled: INSERT INTO <table> (月份, <columns>) SELECT <month>, <select>
// FROM <from> WHERE <date> in the month [AND <join>] GROUP BY <groupBy>. <from> names
// its tables with %1, the schema.
struct Store {
    QString table, columns, select, from, join, date, groupBy;
    QString bill;  // the column that names the bill a settlement closes
};

const std::vector<Store>& stores() {
    static const std::vector<Store> s = {
        {kDishes, QStringLiteral("部门, 名称, 单位, 单价, 分类代码, 折扣, 份数, 数量, 小计, 毛利"),
         QStringLiteral("t.部门, t.名称, t.单位, t.单价, t.分类代码, %1, %2, sum(t.份数), sum(t.价格), "
                        "sum(t.价格 - t.成本 * t.份数)")
             .arg(kGift, kSign),
         QStringLiteral("%1.tdrink t"), {}, QStringLiteral("t.统计日期"),
         QStringLiteral("t.部门, t.名称, t.单位, t.单价, t.分类代码, 7, 8"), QStringLiteral("t.库编号")},
        {kCategories, QStringLiteral("部门, 分类, 分类代码, 折扣, 份数, 数量, 金额, 毛利"),
         QStringLiteral("t.部门, t.分类, t.分类代码, %1, %2, sum(t.份数), sum(t.价格), sum(t.价格 - t.成本 * t.份数)")
             .arg(kGift, kSign),
         QStringLiteral("%1.tdrink t"), {}, QStringLiteral("t.统计日期"), QStringLiteral("t.部门, t.分类, t.分类代码, 5, 6"),
         QStringLiteral("t.库编号")},
        {kWaiters, QStringLiteral("部门, 经办人, 金额, 提成额"),
         QStringLiteral("t.部门, t.经办人, sum(t.价格), sum(t.价格 * t.提成 / 100.0)"), QStringLiteral("%1.tdrink t"), {},
         QStringLiteral("t.统计日期"), QStringLiteral("t.部门, t.经办人"), QStringLiteral("t.库编号")},
        {kBills, QStringLiteral("部门, 收银员, 业务员, 价格, 营业总额, 优惠总额, 计时总额, 已收订金, 免单总额"),
         QStringLiteral("b.部门, b.收银员, b.业务员, sum(b.价格), "
                        "sum(CASE WHEN b.实收>0 AND typeof(b.实收)<>'text' THEN b.价格 END), sum(b.优惠值), "
                        "sum(b.房费值), sum(b.订金), sum(CASE WHEN b.实收=0 THEN b.价格 END)"),
         QStringLiteral("%1.libtab b"), {}, QStringLiteral("b.统计日期"), QStringLiteral("b.部门, b.收银员, b.业务员"),
         QStringLiteral("b.编号")},
        {kPayments, QStringLiteral("部门, 结帐方式, 金额"), QStringLiteral("b.部门, p.结帐方式, sum(p.金额)"),
         QStringLiteral("%1.libtab b, %1.帐单表 p"), QStringLiteral("b.编号 = p.库编号"), QStringLiteral("b.统计日期"),
         QStringLiteral("b.部门, p.结帐方式"), QStringLiteral("b.编号")},
    };
    return s;
}

const Store& storeOf(const QString& name) {
    for (const Store& s : stores())
        if (s.table == name) return s;
    throw db::Error(QStringLiteral("没有月汇总%1。").arg(name));
}

QString monthText(const QDate& month) { return QDate(month.year(), month.month(), 1).toString(kDateForm); }
QString lastDayText(const QDate& month) {
    return QDate(month.year(), month.month(), 1).addMonths(1).addDays(-1).toString(kDateForm);
}

// The month's rows of the store's first source table, over the date.
db::Rows monthRows(db::Connection& c, const Store& s, const QString& what, const QDate& month,
                   const QString& limit = {}) {
    const QString table = s.from.section(u',', 0, 0).arg(QStringLiteral("main"));
    return c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ?%4").arg(what, table, s.date, limit),
                   {monthText(month), lastDayText(month)});
}

// Whether the month has any row the store sums.
bool hasRows(db::Connection& c, const Store& s, const QDate& month) {
    return !monthRows(c, s, QStringLiteral("1"), month, QStringLiteral(" LIMIT 1")).empty();
}

// What tells whether the month's rows changed: their number and amount, read along the date's index.
QString fingerprint(db::Connection& c, const Store& s, const QDate& month) {
    const QString alias = s.date.section(u'.', 0, 0);
    const db::Rows r = monthRows(c, s, QStringLiteral("count(*), total(%1.价格)").arg(alias), month);
    return r.rows[0][0].toString() + u'/' + QString::number(r.rows[0][1].toDouble(), 'g', 17);
}

bool isValid(db::Connection& c, const QString& store, const QString& month) {
    return !c.query(QStringLiteral("SELECT 1 FROM main.%1 WHERE 汇总=? AND 月份=?").arg(kValid), {store, month}).empty();
}

QStringList tables() {
    QStringList out;
    for (const Store& s : stores()) out << s.table;
    out << kValid;
    return out;
}

std::atomic<bool> enabled{true};

}  // namespace

void SetEnabled(bool on) { enabled = on; }
bool Enabled() { return enabled; }

QDate FirstOpenMonth() {
    const QDate today = QDate::fromString(BusinessDate(), kDateForm);
    return QDate(today.year(), today.month(), 1);
}

bool RecomputeMonth(db::Connection& lib, const QString& store, const QDate& month) {
    const Store& s = storeOf(store);
    const QString m = monthText(month);
    // The sums are read first, into a table of this connection only: a writer waits on that no
    // longer than on a month's slice of a report. The write lock is then held only to copy them
    // over, and only when the month's rows are as they were read.
    lib.exec(QStringLiteral("DROP TABLE IF EXISTS temp.月汇总新"));
    qint64 version = 0;
    QString rows;
    lib.exec(QStringLiteral("BEGIN"));
    try {
        lib.exec(QStringLiteral("CREATE TEMP TABLE 月汇总新 AS SELECT ? AS 月份, %1 FROM %2 WHERE %3 >= ? AND %3 <= ?%4 "
                                "GROUP BY %5")
                     .arg(s.select, s.from.arg(QStringLiteral("main")), s.date,
                          s.join.isEmpty() ? QString() : QStringLiteral(" AND ") + s.join, s.groupBy),
                 {m, m, lastDayText(month)});
        version = lib.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
        rows = fingerprint(lib, s, month);
        lib.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        lib.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    bool done = false;
    {
        db::Transaction t(lib);
        // Another workstation may have summed the month while this one read it.
        done = isValid(lib, store, m);
        // Settlements into other months change the file, not this month's rows.
        if (!done && (lib.scalar(QStringLiteral("PRAGMA data_version")).toLongLong() == version ||
                      fingerprint(lib, s, month) == rows)) {
            lib.exec(QStringLiteral("DELETE FROM main.%1 WHERE 月份=?").arg(s.table), {m});
            lib.exec(QStringLiteral("INSERT INTO main.%1 (月份, %2) SELECT * FROM temp.月汇总新").arg(s.table, s.columns));
            lib.exec(QStringLiteral("INSERT INTO main.%1 (汇总, 月份) VALUES (?, ?)").arg(kValid), {store, m});
            done = true;
        }
        t.commit();
    }
    lib.exec(QStringLiteral("DROP TABLE temp.月汇总新"));
    return done;
}

std::optional<db::Rows> ReadMonth(db::Connection& lib, const QString& store, const ReportQuery& sums,
                                  const QDate& month) {
    if (lib.inTransaction() || !lib.hasTable(kValid) || !lib.hasTable(store)) return std::nullopt;
    const Store& s = storeOf(store);
    const QString m = monthText(month);
    // The month may go stale between its recomputation and the read: a few rounds, then the lines.
    for (int round = 0; round < 3; ++round) {
        std::optional<db::Rows> rows;
        // One read: the month found valid and its sums are of one moment. A month without
        // lines has no sums either, valid or not.
        lib.exec(QStringLiteral("BEGIN"));
        try {
            if (isValid(lib, store, m) || !hasRows(lib, s, month)) rows = sums.over(month, month).run(lib);
            lib.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            lib.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        if (rows) return rows;
        try {
            RecomputeMonth(lib, store, month);  // not done when the file changed meanwhile: the next round tries again
        } catch (const db::Error&) {
            return std::nullopt;  // a file this workstation cannot write now: the lines serve
        }
    }
    return std::nullopt;
}

void AddSettledBill(db::Connection& c, const QString& lib, qint64 sessionId, int& writes) {
    if (!c.hasTable(kValid, lib)) return;
    for (const Store& s : stores()) {
        // Into the valid months only: a missing or stale month is recomputed from its lines anyway.
        c.exec(QStringLiteral("INSERT INTO %1.%2 (月份, %3) SELECT v.月份, %4 FROM %5, %1.%6 v WHERE v.汇总=? AND "
                              "%7 >= v.月份 AND %7 <= date(v.月份, '+1 month', '-1 day') AND %8 = ?%9 "
                              "GROUP BY v.月份, %10")
                   .arg(lib, s.table, s.columns, s.select, s.from.arg(lib), kValid, s.date, s.bill,
                        s.join.isEmpty() ? QString() : QStringLiteral(" AND ") + s.join, s.groupBy),
               {s.table, sessionId});
        if (c.changes() > 0) db::NoteWrite(writes);
    }
}

void MarkStale(db::Connection& c, const QString& lib, const QString& from, const QString& to, int& writes) {
    if (!c.hasTable(kValid, lib)) return;
    for (const QString& table : tables()) {
        c.exec(QStringLiteral("DELETE FROM %1.%2 WHERE 月份 >= substr(?, 1, 7) || '-01' AND 月份 <= ?").arg(lib, table),
               {from, to});
        if (c.changes() > 0) db::NoteWrite(writes);
    }
}

void Clear(db::Connection& c, const QString& lib) {
    if (!c.hasTable(kValid, lib)) return;
    for (const QString& table : tables()) c.exec(QStringLiteral("DELETE FROM %1.%2").arg(lib, table));
}

}  // namespace monthsums
