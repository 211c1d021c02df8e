#include "common/MonthSums.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ReportQuery.h"
#include "platform/Log.h"
#include "platform/db/Turns.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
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
// its tables with %1, the schema, the one holding <date> first; every column is named with
// its table's alias (t.名称), which is how a month's copy finds the columns it takes.
struct Store {
    QString table, columns, select, from, join, date, groupBy;
    QString bill;      // the column that names the bill a settlement closes
    bool car = false;  // a store of car.mdb, whose triggers mark its months stale
    int keys = 0;      // the leading columns it groups by; the others are sums
    bool years = false;  // runs of months within a year kept too (年初汇总, 年末汇总)
};

// car.mdb's posted receipts and returns with their lines.
const QString kPostedLines = QStringLiteral("l.总单编号 = h.编号 AND h.入库 = 1 AND h.类型 IN ('进货', '进货退货')");

const std::vector<Store>& stores() {
    static const std::vector<Store> s = {
        {kDishes, QStringLiteral("部门, 名称, 单位, 单价, 分类代码, 折扣, 份数, 数量, 小计, 毛利"),
         QStringLiteral("t.部门, t.名称, t.单位, t.单价, t.分类代码, %1, %2, sum(t.份数), sum(t.价格), "
                        "sum(t.价格 - t.成本 * t.份数)")
             .arg(kGift, kSign),
         QStringLiteral("%1.tdrink t"), {}, QStringLiteral("t.统计日期"),
         QStringLiteral("t.部门, t.名称, t.单位, t.单价, t.分类代码, 7, 8"), QStringLiteral("t.库编号"), false, 7, true},
        {kCategories, QStringLiteral("部门, 分类, 分类代码, 折扣, 份数, 数量, 金额, 毛利"),
         QStringLiteral("t.部门, t.分类, t.分类代码, %1, %2, sum(t.份数), sum(t.价格), sum(t.价格 - t.成本 * t.份数)")
             .arg(kGift, kSign),
         QStringLiteral("%1.tdrink t"), {}, QStringLiteral("t.统计日期"), QStringLiteral("t.部门, t.分类, t.分类代码, 5, 6"),
         QStringLiteral("t.库编号"), false, 5, true},
        {kWaiters, QStringLiteral("部门, 经办人, 金额, 提成额"),
         QStringLiteral("t.部门, t.经办人, sum(t.价格), sum(t.价格 * t.提成 / 100.0)"), QStringLiteral("%1.tdrink t"), {},
         QStringLiteral("t.统计日期"), QStringLiteral("t.部门, t.经办人"), QStringLiteral("t.库编号"), false, 2, true},
        {kBills, QStringLiteral("部门, 收银员, 业务员, 价格, 营业总额, 优惠总额, 计时总额, 已收订金, 免单总额"),
         QStringLiteral("b.部门, b.收银员, b.业务员, sum(b.价格), "
                        "sum(CASE WHEN b.实收>0 AND typeof(b.实收)<>'text' THEN b.价格 END), sum(b.优惠值), "
                        "sum(b.房费值), sum(b.订金), sum(CASE WHEN b.实收=0 THEN b.价格 END)"),
         QStringLiteral("%1.libtab b"), {}, QStringLiteral("b.统计日期"), QStringLiteral("b.部门, b.收银员, b.业务员"),
         QStringLiteral("b.编号"), false, 3, true},
        {kPayments, QStringLiteral("部门, 结帐方式, 金额"), QStringLiteral("b.部门, p.结帐方式, sum(p.金额)"),
         QStringLiteral("%1.libtab b, %1.帐单表 p"), QStringLiteral("b.编号 = p.库编号"), QStringLiteral("b.统计日期"),
         QStringLiteral("b.部门, p.结帐方式"), QStringLiteral("b.编号"), false, 2, true},
        // car.mdb: grouped in the order of their indexes, so a month reads in that order; the
        // quantities at four decimals as the lines hold them (Qty).
        {kPurchaseGoods, QStringLiteral("编码, 型号, 名称, 规格, 车型, 单位, 代码, 类型, 仓库, 分类代码, 数量, 金额, 含税金额"),
         QStringLiteral("l.编码, l.型号, l.名称, l.规格, l.车型, l.单位, l.代码, h.类型, l.仓库, l.分类代码, Qty(total(l.数量)), "
                        "total(l.数量 * l.进货价), total(l.数量 * l.含税单价)"),
         QStringLiteral("%1.进库表 h, %1.进货明细 l"), kPostedLines, QStringLiteral("h.日期"),
         QStringLiteral("l.编码, l.型号, l.名称, l.规格, l.车型, l.单位, l.代码, h.类型, l.仓库, l.分类代码"), {}, true, 10, true},
        {kPurchaseCategories, QStringLiteral("分类代码, 类型, 仓库, 数量, 金额, 行数"),
         QStringLiteral("l.分类代码, h.类型, h.仓库, Qty(total(l.数量)), total(l.数量 * l.进货价), count(*)"),
         QStringLiteral("%1.进库表 h, %1.进货明细 l"), kPostedLines, QStringLiteral("h.日期"),
         QStringLiteral("l.分类代码, h.类型, h.仓库"), {}, true, 3, true},
        {kPurchaseDocuments, QStringLiteral("类型, 入库, 业务员, 单数, 小计, 金额, 差额"),
         QStringLiteral("h.类型, coalesce(h.入库, 0) <> 0, h.业务员, count(*), total(h.小计), total(h.金额), "
                        "total(h.金额 - h.小计)"),
         QStringLiteral("%1.进库表 h"), QStringLiteral("h.类型 IN ('进货', '进货退货', '订货')"), QStringLiteral("h.日期"),
         QStringLiteral("h.类型, coalesce(h.入库, 0) <> 0, h.业务员"), {}, true, 3, true},
        {kStocktaking, QStringLiteral("库存编号, 仓库, 经办人, 数量, 金额"),
         QStringLiteral("l.库存编号, h.仓库, h.经办人, Qty(total(l.盈亏数量)), total(l.盈亏金额)"),
         QStringLiteral("%1.盘点表 h, %1.盘点明细 l"), QStringLiteral("l.盘点表编号 = h.编号"), QStringLiteral("h.日期"),
         QStringLiteral("l.库存编号, h.仓库, h.经办人"), {}, true, 3, true},
        {kRequisitionGoods, QStringLiteral("编码, 型号, 名称, 规格, 单位, 分类代码, 数量, 金额"),
         QStringLiteral("l.编码, l.型号, l.名称, l.规格, l.单位, l.分类代码, Qty(total(l.数量)), total(l.数量 * l.单价)"),
         QStringLiteral("%1.出库表 h, %1.出库明细 l"), QStringLiteral("l.总单编号 = h.编号 AND h.出库 = 1 AND h.类型 = '领用'"),
         QStringLiteral("h.日期"), QStringLiteral("l.编码, l.型号, l.名称, l.规格, l.单位, l.分类代码"), {}, true, 6, true},
        // Grouped by the name as spelt, so a filter on it picks the rows it picks among the documents.
        {kSupplierDocuments, QStringLiteral("供应商, 金额, 未结金额, 未结单数"),
         QStringLiteral("h.供应商, total(h.金额), total(CASE WHEN coalesce(h.结清,0)=0 THEN h.金额 END), "
                        "count(CASE WHEN coalesce(h.结清,0)=0 THEN 1 END)"),
         QStringLiteral("%1.进库表 h"), QStringLiteral("coalesce(h.入库,0)<>0 AND h.类型 IN ('进货','进货退货')"),
         QStringLiteral("h.日期"), QStringLiteral("h.供应商 COLLATE BINARY"), {}, true, 1, true},
        {kSupplierPayments, QStringLiteral("供应商, 付款"), QStringLiteral("p.供应商, total(p.本次付款)"),
         QStringLiteral("%1.进货结帐单 p"), QStringLiteral("coalesce(p.标志,0)=0"), QStringLiteral("p.日期"),
         QStringLiteral("p.供应商 COLLATE BINARY"), {}, true, 1, true},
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

// Whether the row of `table` (the store's or one of its runs of months) for 月份 is valid. car.mdb's
// 月汇总 also holds those being recomputed (有效 below 0), which any change drops.
bool validRow(db::Connection& c, const Store& s, const QString& table, const QString& month) {
    return !c.query(QStringLiteral("SELECT 1 FROM main.%1 WHERE 汇总=? AND 月份=?%2")
                        .arg(kValid, s.car ? QStringLiteral(" AND 有效=1") : QString()),
                    {table, month})
                .empty();
}

bool isValid(db::Connection& c, const Store& s, const QString& month) { return validRow(c, s, s.table, month); }

// Whether the store holds rows of the month: a stale month of car.mdb keeps them until recomputed.
bool hasSums(db::Connection& c, const Store& s, const QString& month) {
    return !c.query(QStringLiteral("SELECT 1 FROM main.%1 WHERE 月份=? LIMIT 1").arg(s.table), {month}).empty();
}

// The tables of a store's runs of months within a year: from January up to 月份, and from 月份
// to December.
QString yearStartTable(const Store& s) { return QStringLiteral("年初汇总") + s.table.mid(3); }
QString yearEndTable(const Store& s) { return QStringLiteral("年末汇总") + s.table.mid(3); }

// lib.mdb's tables of the sums.
QStringList tables() {
    QStringList out;
    for (const Store& s : stores()) {
        if (s.car) continue;
        out << s.table;
        if (s.years) out << yearStartTable(s) << yearEndTable(s);
    }
    out << kValid;
    return out;
}

// A month recomputed for a report, its read giving way to a writer that starts waiting meanwhile.
bool recomputeGivingWay(db::Connection& c, const QString& store, const QDate& month) {
    bool done = false;
    db::ReadGivingWay(c, [&] { done = RecomputeMonth(c, store, month); });
    return done;
}

// A table a store reads (its alias in the store's statements) with the columns it reads of it.
struct Source {
    QString table, alias;
    QStringList columns;
};

std::vector<Source> sourcesOf(const Store& s) {
    const QString uses = QStringList{s.select, s.join, s.date, s.groupBy}.join(u' ');
    std::vector<Source> out;
    for (const QString& from : s.from.split(QStringLiteral(", "))) {
        Source t{from.section(u' ', 0, 0).section(u'.', 1), from.section(u' ', 1, 1), {}};
        const QRegularExpression column(QStringLiteral("\\b%1\\.(\\w+)").arg(t.alias),
                                        QRegularExpression::UseUnicodePropertiesOption);
        for (const QRegularExpressionMatch& m : column.globalMatch(uses))
            if (!t.columns.contains(m.captured(1))) t.columns << m.captured(1);
        out.push_back(std::move(t));
    }
    return out;
}

QString copyTable(std::size_t i) { return QStringLiteral("月汇总行%1").arg(i); }

// An empty table of this connection only with the named columns of `table`, each with its
// declared type and collation: keys group in it without regard to letter case as on the file
// (a table made by CREATE TABLE AS would compare them as bytes).
void createCopy(db::Connection& c, const QString& copy, const QString& table, const QStringList& names) {
    QStringList columns;
    for (const db::ColumnInfo& k : c.columns(table))
        if (names.contains(k.name, Qt::CaseInsensitive))
            columns << QStringLiteral("\"%1\" %2 COLLATE %3").arg(k.name, k.type, c.collation(table, k.name));
    c.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(copy, columns.join(QStringLiteral(", "))));
}

void dropCopies(db::Connection& c, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) c.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(copyTable(i)));
}

// The month's sums read into temp.月汇总新. The rows they are summed from are copied first, into
// tables of this connection only, in one read of their own that a writer's wait stops at once
// (it is rolled back and read again); the sorting and summing, which the engine does in one
// long step, then holds no lock on the file.
void readSums(db::Connection& c, const Store& s, const QString& m, const QDate& month,
              const std::function<void()>& alsoRead = {}) {
    const std::vector<Source> sources = sourcesOf(s);
    dropCopies(c, sources.size());
    QStringList copies;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        createCopy(c, copyTable(i), sources[i].table, sources[i].columns);
        copies << QStringLiteral("temp.%1 %2").arg(copyTable(i), sources[i].alias);
    }
    const QString month1 = QStringLiteral("%1 >= ? AND %1 <= ?").arg(s.date);
    const QString where = s.join.isEmpty() ? month1 : month1 + QStringLiteral(" AND ") + s.join;
    const db::Params range{m, lastDayText(month)};
    c.exec(QStringLiteral("BEGIN"));
    try {
        const db::StoppableTransaction stoppable(c);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const Source& t = sources[i];
            const QString columns = t.columns.join(QStringLiteral(", "));
            // The table of the date along its index; another one by the rows it joins in the month.
            if (i == 0)
                c.exec(QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM main.%3 %4 WHERE %5")
                           .arg(copyTable(i), columns, t.table, t.alias, month1),
                       range);
            else
                c.exec(QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM main.%3 WHERE rowid IN "
                                      "(SELECT %4.rowid FROM %5 WHERE %6)")
                           .arg(copyTable(i), columns, t.table, t.alias, s.from.arg(QStringLiteral("main")), where),
                       range);
        }
        if (alsoRead) alsoRead();
        c.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        qCDebug(lcCommon, "month sums: transaction rolled back: %s", qUtf8Printable(CurrentFailure()));
        // A statement stopped inside it may have rolled it back already.
        if (c.inTransaction()) c.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    c.exec(QStringLiteral("CREATE TEMP TABLE 月汇总新 AS SELECT ? AS 月份, %1 FROM %2 WHERE %3 GROUP BY %4")
               .arg(s.select, copies.join(QStringLiteral(", ")), where, s.groupBy),
           {m, m, lastDayText(month)});
    dropCopies(c, sources.size());
}

// Rows of sums copied over per transaction: a commit of a megabyte or so, so a writer
// waiting for the file waits on a copy no longer than on a small unit of work.
constexpr qint64 kRowsPerWrite = 5000;

// The rows of `table` for 月份 m replaced by temp.月汇总新 in parts of kRowsPerWrite rows, each in a
// short transaction of its own that first lets in a writer waiting for the file: the first removes
// what the table held, the last runs `finish`, which makes them valid. A part is written only while
// `mine` holds inside its transaction (told whether it is the first or the last); else nothing more
// is written and it returns false: the rows written so far are not valid, and whoever recomputes
// the month replaces them.
bool replaceInParts(db::Connection& c, const Store& s, const QString& table, const QString& m,
                    const std::function<bool(bool first, bool last)>& mine, const std::function<void()>& finish) {
    const qint64 rows = c.scalar(QStringLiteral("SELECT max(rowid) FROM temp.月汇总新")).toLongLong();
    const QStringList files = db::FilesOf(c);
    for (qint64 from = 0;; from += kRowsPerWrite) {
        const bool last = from + kRowsPerWrite >= rows;
        const db::UnitTurn turn(files);
        db::Transaction t(c);
        if (!mine(from == 0, last)) {
            t.commit();
            return false;
        }
        if (from == 0) c.exec(QStringLiteral("DELETE FROM main.%1 WHERE 月份=?").arg(table), {m});
        c.exec(QStringLiteral("INSERT INTO main.%1 (月份, %2) SELECT * FROM temp.月汇总新 WHERE rowid > ? AND rowid <= ?")
                   .arg(table, s.columns),
               {from, from + kRowsPerWrite});
        if (last) finish();
        t.commit();
        if (last) return true;
    }
}

// lib.mdb's 月汇总 row of a copy in parts under way into `valid` (a store or a run table) for one
// month: the copy's own, so a copy another workstation starts meanwhile takes the month over and
// this one stops, as does a history delete (which takes the row along).
struct PartsMarker {
    db::Connection& c;
    QString prefix, own, m;
    PartsMarker(db::Connection& lib, const QString& valid, const QString& month)
        : c(lib), prefix(QStringLiteral("写入中%1:").arg(valid)),
          own(prefix + QString::number(QRandomGenerator::global()->generate64())), m(month) {}
    // Inside the first part's transaction: the month taken over.
    void take() {
        c.exec(QStringLiteral("DELETE FROM main.%1 WHERE 月份=? AND substr(汇总, 1, ?)=?").arg(kValid),
               {m, prefix.size(), prefix});
        c.exec(QStringLiteral("INSERT INTO main.%1 (汇总, 月份) VALUES (?, ?)").arg(kValid), {own, m});
    }
    bool held() {
        return !c.query(QStringLiteral("SELECT 1 FROM main.%1 WHERE 汇总=? AND 月份=?").arg(kValid), {own, m}).empty();
    }
    void drop() { c.exec(QStringLiteral("DELETE FROM main.%1 WHERE 汇总=? AND 月份=?").arg(kValid), {own, m}); }
    // A copy that stopped takes its row away, in a short transaction of its own.
    void dropAfterStop() {
        db::Transaction t(c);
        drop();
        t.commit();
    }
};

// lib.mdb: the rows of `table` (a store or one of its run tables) for 月份 m replaced in parts under
// the copy's own marker, and valid with the last. Each part goes on only while the row of `table`
// for m is not valid yet and the marker stands, the first and the last only while `asRead` holds
// (the lines or months as read). Whether the row is valid at the end.
bool replaceMarked(db::Connection& c, const Store& s, const QString& table, const QString& m,
                   const std::function<bool()>& asRead) {
    PartsMarker marker(c, table, m);
    const bool done = replaceInParts(
        c, s, table, m,
        [&](bool first, bool last) {
            if (validRow(c, s, table, m)) return false;
            if (first) {
                if (!asRead()) return false;
                marker.take();
                return true;
            }
            return marker.held() && (!last || asRead());
        },
        [&] {
            marker.drop();
            c.exec(QStringLiteral("INSERT INTO main.%1 (汇总, 月份) VALUES (?, ?)").arg(kValid), {table, m});
        });
    if (done) return true;
    marker.dropAfterStop();
    return validRow(c, s, table, m);
}

// A store of car.mdb: the month is marked as being recomputed first; the sums read after
// that are written only while the mark stands, i.e. no change of the month came between.
bool recomputeMarked(db::Connection& car, const Store& s, const QDate& month) {
    const QString m = monthText(month);
    // This recomputation's own mark: one another workstation sets meanwhile replaces it.
    const qint64 mark = -qint64(QRandomGenerator::global()->bounded(1, 0x7fffffff));
    {
        db::Transaction t(car);
        if (isValid(car, s, m)) return true;  // another workstation summed it meanwhile
        car.exec(QStringLiteral("INSERT OR REPLACE INTO main.%1 (汇总, 月份, 有效) VALUES (?, ?, ?)").arg(kValid),
                 {s.table, m, mark});
        t.commit();
    }
    car.exec(QStringLiteral("DROP TABLE IF EXISTS temp.月汇总新"));
    readSums(car, s, m, month);
    const auto marked = [&](bool, bool) {
        return !car.query(QStringLiteral("SELECT 1 FROM main.%1 WHERE 汇总=? AND 月份=? AND 有效=?").arg(kValid),
                          {s.table, m, mark})
                    .empty();
    };
    bool done = replaceInParts(car, s, s.table, m, marked, [&] {
        car.exec(QStringLiteral("UPDATE main.%1 SET 有效=1 WHERE 汇总=? AND 月份=?").arg(kValid), {s.table, m});
    });
    if (!done) done = isValid(car, s, m);
    car.exec(QStringLiteral("DROP TABLE temp.月汇总新"));
    return done;
}

std::atomic<bool> enabled{true};
std::atomic<int> recomputePause{2000};

// When this process last recomputed a month of a store of car.mdb (file, store and month).
std::mutex recomputedMutex;
QHash<QString, qint64> recomputedAt;

// Whether the month (or the run of months of `table` kept under it) may be recomputed now; noted
// as recomputed when so.
bool mayRecompute(const db::Connection& c, const Store& s, const QDate& month, const QString& table = {}) {
    if (!s.car) return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::lock_guard<std::mutex> lock(recomputedMutex);
    qint64& at = recomputedAt[c.path() + u'\n' + (table.isEmpty() ? s.table : table) + u'\n' + monthText(month)];
    if (at != 0 && now - at < recomputePause.load()) return false;
    at = now;
    return true;
}

// ---- runs of months within a year

// A part of a span of closed months: the months from .. to read from the store itself, or a
// run of them kept in `table` (one of the store's run tables) under the row of 月份 `key`.
struct Part {
    QString table;
    QDate key, from, to;  // first days of their months
};

bool keepsYears(db::Connection& c, const Store& s) {
    return s.years && c.hasTable(yearStartTable(s)) && c.hasTable(yearEndTable(s));
}

// The closed months first .. last in the fewest parts: within each year, the months from January
// are one run, those up to December another, a year both; a lone month, or months inside one
// year touching neither end, come from the store. Without runs, every month on its own.
std::vector<Part> partsOf(const Store& s, bool years, const QDate& first, const QDate& last) {
    std::vector<Part> out;
    // Each month on its own: grouped over several months, a key spelt in two letter cases would
    // show in either spelling, where the lines show the first month's.
    const auto months = [&](const QDate& a, const QDate& b) {
        for (QDate m = a; m <= b; m = m.addMonths(1)) out.push_back({s.table, {}, m, m});
    };
    if (!years) {
        months(first, last);
        return out;
    }
    for (int y = first.year(); y <= last.year(); ++y) {
        const QDate a = y == first.year() ? first : QDate(y, 1, 1), b = y == last.year() ? last : QDate(y, 12, 1);
        if (a == b)
            months(a, b);
        else if (a.month() == 1)
            out.push_back({yearStartTable(s), b, a, b});
        else if (b.month() == 12)
            out.push_back({yearEndTable(s), a, a, b});
        else
            months(a, b);
    }
    return out;
}

bool isRun(const Store& s, const Part& p) { return p.table != s.table; }

// Whether every month of from .. to is valid.
bool monthsValid(db::Connection& c, const Store& s, const QDate& from, const QDate& to) {
    for (QDate m = from; m <= to; m = m.addMonths(1))
        if (!isValid(c, s, monthText(m))) return false;
    return true;
}

// Whether the part's sums can be read now: a valid run; months each valid, or with neither lines nor sums.
bool servable(db::Connection& c, const Store& s, const Part& p) {
    if (isRun(s, p)) return validRow(c, s, p.table, monthText(p.key));
    for (QDate m = p.from; m <= p.to; m = m.addMonths(1))
        if (!isValid(c, s, monthText(m)) && (hasRows(c, s, m) || hasSums(c, s, monthText(m)))) return false;
    return true;
}

// The statement that reads the part: `sums` over its months, or over its run's table and row.
ReportQuery partQuery(const Store& s, const ReportQuery& sums, const Part& p) {
    if (!isRun(s, p)) return sums.over(p.from, QDate::fromString(lastDayText(p.to), kDateForm));
    return sums.onTable(s.table, p.table).on(p.key);
}

// The run's sums from its months' rows copied into temp.月汇总月, grouped as the store groups
// them. A key spelt in two letter cases keeps its first month's spelling (the row min() picks),
// as the lines show it.
QString runSums(const Store& s) {
    const QStringList columns = s.columns.split(QStringLiteral(", "));
    const QStringList keys = columns.mid(0, s.keys);
    QStringList select = keys;
    for (const QString& c : columns.mid(s.keys)) select << QStringLiteral("sum(%1) AS %1").arg(c);
    return QStringLiteral("SELECT ? AS 月份, %1 FROM (SELECT %2, min(月份) FROM temp.月汇总月 GROUP BY %3)")
        .arg(s.columns, select.join(QStringLiteral(", ")), keys.join(QStringLiteral(", ")));
}

// What tells whether the months' rows changed in lib.mdb, read along the index on 月份 alone:
// a settlement adds rows, a recomputation writes new ones.
QString runFingerprint(db::Connection& c, const Store& s, const Part& p) {
    const db::Rows r = c.query(QStringLiteral("SELECT count(*), max(rowid) FROM main.%1 WHERE 月份 >= ? AND 月份 <= ?")
                                   .arg(s.table),
                               {monthText(p.from), monthText(p.to)});
    return r.rows[0][0].toString() + u'/' + r.rows[0][1].toString();
}

// The run's months copied into temp.月汇总月 a month per short read, each found valid as it is
// read (a writer waits no longer than on a month's slice of a report), then summed there into
// temp.月汇总新 with no lock on the file. False when a month was not valid.
bool readRun(db::Connection& c, const Store& s, const Part& p) {
    c.exec(QStringLiteral("DROP TABLE IF EXISTS temp.月汇总月"));
    createCopy(c, QStringLiteral("月汇总月"), s.table, (QStringLiteral("月份, ") + s.columns).split(QStringLiteral(", ")));
    for (QDate m = p.from; m <= p.to; m = m.addMonths(1)) {
        bool valid = false;
        c.exec(QStringLiteral("BEGIN"));
        try {
            valid = isValid(c, s, monthText(m));
            if (valid)
                c.exec(QStringLiteral("INSERT INTO temp.月汇总月 (月份, %1) SELECT 月份, %1 FROM main.%2 WHERE 月份 = ?")
                           .arg(s.columns, s.table),
                       {monthText(m)});
            c.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            qCDebug(lcCommon, "month sums: transaction rolled back: %s", qUtf8Printable(CurrentFailure()));
            c.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        if (!valid) return false;
    }
    c.exec(QStringLiteral("CREATE TEMP TABLE 月汇总新 AS ") + runSums(s), {monthText(p.key)});
    c.exec(QStringLiteral("DROP TABLE temp.月汇总月"));
    return true;
}

// Recomputes a run from its months, which are brought up to date first (an empty one too: only
// a month with its row in 月汇总 takes its runs along when it goes stale). Read first, then
// written in a short transaction, only when no month of it changed in between: in car.mdb
// the run's mark stands (a month going stale drops it), in lib.mdb the months' rows are as read.
bool recomputeRun(db::Connection& c, const Store& s, const Part& p) {
    for (QDate m = p.from; m <= p.to; m = m.addMonths(1))
        if (!isValid(c, s, monthText(m)) && !RecomputeMonth(c, s.table, m)) return false;
    const QString k = monthText(p.key);
    c.exec(QStringLiteral("DROP TABLE IF EXISTS temp.月汇总新"));
    bool done = false;
    if (s.car) {
        const qint64 mark = -qint64(QRandomGenerator::global()->bounded(1, 0x7fffffff));
        {
            db::Transaction t(c);
            if (validRow(c, s, p.table, k)) return true;
            if (!monthsValid(c, s, p.from, p.to)) return false;
            c.exec(QStringLiteral("INSERT OR REPLACE INTO main.%1 (汇总, 月份, 有效) VALUES (?, ?, ?)").arg(kValid),
                   {p.table, k, mark});
            t.commit();
        }
        if (!readRun(c, s, p)) return false;
        const auto marked = [&](bool, bool) {
            return !c.query(QStringLiteral("SELECT 1 FROM main.%1 WHERE 汇总=? AND 月份=? AND 有效=?").arg(kValid),
                            {p.table, k, mark})
                        .empty();
        };
        done = replaceInParts(c, s, p.table, k, marked, [&] {
            c.exec(QStringLiteral("UPDATE main.%1 SET 有效=1 WHERE 汇总=? AND 月份=?").arg(kValid), {p.table, k});
        });
        if (!done) done = validRow(c, s, p.table, k);
    } else {
        const qint64 version = c.dataVersion();
        const QString rows = runFingerprint(c, s, p);
        if (!readRun(c, s, p)) return false;
        // The months as read: checked as the copy starts and again as it ends.
        const auto asRead = [&] {
            return monthsValid(c, s, p.from, p.to) && (c.dataVersion() == version || runFingerprint(c, s, p) == rows);
        };
        done = replaceMarked(c, s, p.table, k, asRead);
    }
    c.exec(QStringLiteral("DROP TABLE temp.月汇总新"));
    return done;
}

// Brings a part of a span up to date: its months first, each giving way on its own, then a run
// from them (an empty month too). Not done when the file changed meanwhile: the caller's next
// round finds it so. False when it may not be now: summed moments ago, or more months than
// `budget` (when given) has left, which counts down by the months summed. A run is taken up only
// when the budget holds all its months, so that one left halfway waits no pause.
bool bringPart(db::Connection& c, const Store& s, const Part& p, int* budget = nullptr) {
    const bool run = isRun(s, p);
    if (run) {
        if (budget) {
            int stale = 0;
            for (QDate m = p.from; m <= p.to; m = m.addMonths(1)) stale += isValid(c, s, monthText(m)) ? 0 : 1;
            if (stale > *budget) return false;
        }
        if (!mayRecompute(c, s, p.key, p.table)) return false;
    }
    bool months = true;
    for (QDate m = p.from; m <= p.to && months; m = m.addMonths(1))
        if (!isValid(c, s, monthText(m)) && (run || hasRows(c, s, m) || hasSums(c, s, monthText(m)))) {
            if (budget && *budget <= 0) return false;
            if (!run && !mayRecompute(c, s, m)) return false;
            if (budget) --*budget;
            // Not done when the file changed meanwhile: the next round tries again.
            months = recomputeGivingWay(c, s.table, m) || !run;
        }
    if (run && months) recomputeRun(c, s, p);
    return true;
}

}  // namespace

void SetEnabled(bool on) { enabled = on; }
void SetRecomputePause(int ms) { recomputePause = ms; }
bool Enabled() { return enabled; }

QDate FirstOpenMonth() {
    const QDate today = BusinessDay();
    return QDate(today.year(), today.month(), 1);
}

bool RecomputeMonth(db::Connection& lib, const QString& store, const QDate& month) {
    const Store& s = storeOf(store);
    if (s.car) return recomputeMarked(lib, s, month);
    const QString m = monthText(month);
    // The sums are read first, into a table of this connection only: a writer waits on that no
    // longer than on a month's slice of a report. The write lock is then held only to copy them
    // over, and only when the month's rows are as they were read.
    lib.exec(QStringLiteral("DROP TABLE IF EXISTS temp.月汇总新"));
    qint64 version = 0;
    QString rows;
    readSums(lib, s, m, month, [&] {
        version = lib.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
        rows = fingerprint(lib, s, month);
    });
    // Settlements into other months change the file, not this month's rows: checked as the copy
    // starts and again as it ends.
    const auto asRead = [&] {
        return lib.scalar(QStringLiteral("PRAGMA data_version")).toLongLong() == version ||
               fingerprint(lib, s, month) == rows;
    };
    // Another workstation may sum the month while this one reads it.
    const bool done = replaceMarked(lib, s, s.table, m, asRead);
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
            if (isValid(lib, s, m) || (!hasRows(lib, s, month) && !hasSums(lib, s, m)))
                rows = sums.over(month, month).run(lib);
            lib.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            qCDebug(lcCommon, "month sums: transaction rolled back: %s", qUtf8Printable(CurrentFailure()));
            lib.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        if (rows) return rows;
        if (!mayRecompute(lib, s, month)) return std::nullopt;
        try {
            recomputeGivingWay(lib, store, month);  // not done when the file changed meanwhile: the next round tries again
        } catch (const db::Error& e) {
            if (db::Stopped(e)) throw;  // the read this one is part of gives way
            qCWarning(lcCommon, "month sums of %s not recomputed, the lines serve: %s", qUtf8Printable(store), e.what());
            return std::nullopt;        // a file this workstation cannot write now: the lines serve
        }
    }
    return std::nullopt;
}

std::optional<db::Rows> ReadMonths(db::Connection& c, const QString& store, const ReportQuery& sums, const QDate& first,
                                   const QDate& last) {
    std::optional<db::Rows> rows;
    const QDate lastDay = QDate::fromString(lastDayText(last), kDateForm);
    if (!ReadValidMonths(c, {store}, first, last, [&] { rows = sums.over(first, lastDay).run(c); })) return std::nullopt;
    return rows;
}

namespace {

// What is to be read brought up to date (`bring`: false when it cannot be now), then `read` run in
// one read transaction in which `valid` finds it all still so; a few rounds while another
// workstation's change comes between. False when the rows are to serve.
bool readWhenValid(db::Connection& c, const std::function<bool()>& bring, const std::function<bool()>& valid,
                   const std::function<void()>& read) {
    for (int round = 0; round < 3; ++round) {
        try {
            if (!bring()) return false;
        } catch (const db::Error& e) {
            if (db::Stopped(e)) throw;
            qCWarning(lcCommon, "month sums not recomputed, the rows serve: %s", e.what());
            return false;  // a file this workstation cannot write now: the rows serve
        }
        bool done = false;
        c.exec(QStringLiteral("BEGIN"));
        try {
            done = valid();
            if (done) read();
            c.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            qCDebug(lcCommon, "month sums: transaction rolled back: %s", qUtf8Printable(CurrentFailure()));
            c.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        if (done) return true;
    }
    return false;
}

}  // namespace

bool ReadValidMonths(db::Connection& c, const QStringList& stores, const QDate& first, const QDate& last,
                     const std::function<void()>& read, int* budget) {
    if (c.inTransaction() || !c.hasTable(kValid)) return false;
    for (const QString& store : stores)
        if (!c.hasTable(store)) return false;
    const QString from = monthText(first), to = monthText(last);
    // The months of a store that are not valid and have rows or sums, found from its valid ones.
    const auto stale = [&](const Store& s) {
        QSet<QString> valid;
        for (const auto& r : c.query(QStringLiteral("SELECT 月份 FROM main.%1 WHERE 汇总=? AND 月份 >= ? AND 月份 <= ?%2")
                                         .arg(kValid, s.car ? QStringLiteral(" AND 有效=1") : QString()),
                                     {s.table, from, to})
                 .rows)
            valid.insert(r[0].toString());
        std::vector<QDate> out;
        for (QDate m = first; m <= last; m = m.addMonths(1))
            if (!valid.contains(monthText(m)) && (hasRows(c, s, m) || hasSums(c, s, monthText(m)))) out.push_back(m);
        return out;
    };
    return readWhenValid(
        c,
        [&] {
            for (const QString& store : stores)
                for (const QDate& m : stale(storeOf(store))) {
                    if (budget && *budget <= 0) return false;
                    if (!mayRecompute(c, storeOf(store), m)) return false;
                    if (budget) --*budget;
                    recomputeGivingWay(c, store, m);
                }
            return true;
        },
        [&] {
            bool done = true;
            for (const QString& store : stores) done = done && stale(storeOf(store)).empty();
            return done;
        },
        read);
}

bool ReadValidSpans(db::Connection& c, const QStringList& stores, const std::vector<std::pair<QDate, QDate>>& spans,
                    const std::function<void()>& read, int* budget) {
    if (c.inTransaction() || !c.hasTable(kValid)) return false;
    std::vector<std::pair<const Store*, Part>> parts;
    for (const QString& store : stores) {
        if (!c.hasTable(store)) return false;
        const Store& s = storeOf(store);
        const bool years = keepsYears(c, s);
        for (const auto& [first, last] : spans)
            if (first <= last)
                for (const Part& p : partsOf(s, years, first, last)) parts.emplace_back(&s, p);
    }
    return readWhenValid(
        c,
        [&] {
            for (const auto& [s, p] : parts)
                if (!servable(c, *s, p) && !bringPart(c, *s, p, budget)) return false;
            return true;
        },
        [&] {
            bool done = true;
            for (const auto& [s, p] : parts) done = done && servable(c, *s, p);
            return done;
        },
        read);
}

bool KeepsYears(db::Connection& c, const QString& store) { return keepsYears(c, storeOf(store)); }

std::optional<std::vector<db::Rows>> ReadSpan(db::Connection& c, const QString& store, const ReportQuery& sums,
                                              const QDate& first, const QDate& last) {
    const Store& s = storeOf(store);
    if (c.inTransaction() || !s.years) return std::nullopt;
    // The file holds the store, its runs and 月汇总: one look at its tables.
    const QStringList needed{kValid, s.table, yearStartTable(s), yearEndTable(s)};
    if (c.scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type='table' AND name COLLATE NOCASE "
                                "IN (?, ?, ?, ?)"),
                 {needed[0], needed[1], needed[2], needed[3]})
            .toInt() != needed.size())
        return std::nullopt;
    std::vector<db::Rows> out;
    for (const Part& p : partsOf(s, true, first, last)) {
        std::optional<db::Rows> rows;
        // The part may go stale between its recomputation and the read: a few rounds, then none.
        for (int round = 0; round < 3 && !rows; ++round) {
            // One read: the part found valid and its sums are of one moment.
            c.exec(QStringLiteral("BEGIN"));
            try {
                if (servable(c, s, p)) rows = partQuery(s, sums, p).run(c);
                c.exec(QStringLiteral("COMMIT"));
            } catch (...) {
                qCDebug(lcCommon, "month sums: transaction rolled back: %s", qUtf8Printable(CurrentFailure()));
                c.exec(QStringLiteral("ROLLBACK"));
                throw;
            }
            if (rows) break;
            try {
                if (!bringPart(c, s, p)) return std::nullopt;
            } catch (const db::Error& e) {
                if (db::Stopped(e)) throw;
                qCWarning(lcCommon, "month sums of %s not recomputed, the lines serve: %s", qUtf8Printable(store), e.what());
                return std::nullopt;  // a file this workstation cannot write now: the lines serve
            }
        }
        if (!rows) return std::nullopt;
        out.push_back(std::move(*rows));
    }
    return out;
}

std::vector<ReportQuery> SpanQueries(db::Connection& c, const QString& store, const ReportQuery& sums,
                                     const QDate& first, const QDate& last) {
    const Store& s = storeOf(store);
    std::vector<ReportQuery> out;
    for (const Part& p : partsOf(s, keepsYears(c, s), first, last)) out.push_back(partQuery(s, sums, p));
    return out;
}

bool RecomputeYear(db::Connection& c, const QString& store, int year) {
    const Store& s = storeOf(store);
    const QDate last = std::min(QDate(year, 12, 1), FirstOpenMonth().addMonths(-1));
    if (last.year() != year) return true;  // no closed month in it
    bool done = true;
    for (QDate m(year, 1, 1); m <= last; m = m.addMonths(1))
        if (!isValid(c, s, monthText(m))) done = RecomputeMonth(c, store, m) && done;
    if (!done || !keepsYears(c, s) || last.month() == 1) return done;
    const Part run{yearStartTable(s), last, QDate(year, 1, 1), last};
    return validRow(c, s, run.table, monthText(run.key)) || recomputeRun(c, s, run);
}

std::vector<QDate> MonthsToSum(db::Connection& c, const QString& store, QDate from, QDate to) {
    std::vector<QDate> out;
    if (c.inTransaction() || !c.hasTable(kValid) || !c.hasTable(store)) return out;
    const Store& s = storeOf(store);
    const QDate lastClosed = FirstOpenMonth().addMonths(-1);
    if (!to.isValid() || to > lastClosed) to = lastClosed;
    if (!from.isValid()) {
        const QString table = s.from.section(u',', 0, 0).arg(QStringLiteral("main"));
        for (const QVariant& first : {c.scalar(QStringLiteral("SELECT min(%1) FROM %2").arg(s.date, table)),
                                      c.scalar(QStringLiteral("SELECT min(月份) FROM main.%1").arg(s.table))}) {
            const QDate d = QDate::fromString(first.toString().left(10), kDateForm);
            if (d.isValid() && (!from.isValid() || d < from)) from = d;
        }
        if (!from.isValid()) return out;
    }
    from = QDate(from.year(), from.month(), 1);
    for (QDate m = QDate(to.year(), to.month(), 1); m >= from; m = m.addMonths(-1))
        if (!isValid(c, s, monthText(m)) && (hasRows(c, s, m) || hasSums(c, s, monthText(m)))) out.push_back(m);
    return out;
}

void AddSettledBill(db::Connection& c, const QString& lib, qint64 sessionId) {
    if (!c.hasTable(kValid, lib)) return;
    const QString monthEnd = QStringLiteral("date(v.月份, '+1 month', '-1 day')");
    for (const Store& s : stores()) {
        if (s.car) continue;
        // The table and the first and last day of what its row of 月份 v.月份 holds.
        std::vector<std::array<QString, 3>> into{{s.table, QStringLiteral("v.月份"), monthEnd}};
        if (s.years && c.hasTable(yearStartTable(s), lib) && c.hasTable(yearEndTable(s), lib)) {
            into.push_back({yearStartTable(s), QStringLiteral("substr(v.月份, 1, 4) || '-01-01'"), monthEnd});
            into.push_back({yearEndTable(s), QStringLiteral("v.月份"), QStringLiteral("substr(v.月份, 1, 4) || '-12-31'")});
        }
        // Into the valid months and runs only: a missing or stale one is recomputed anyway.
        for (const auto& [table, first, last] : into) {
            c.exec(QStringLiteral("INSERT INTO %1.%2 (月份, %3) SELECT v.月份, %4 FROM %5, %1.%6 v WHERE v.汇总=? AND "
                                  "%7 >= %11 AND %7 <= %12 AND %8 = ?%9 GROUP BY v.月份, %10")
                       .arg(lib, table, s.columns, s.select, s.from.arg(lib), kValid, s.date, s.bill,
                            s.join.isEmpty() ? QString() : QStringLiteral(" AND ") + s.join, s.groupBy, first, last),
                   {table, sessionId});
        }
    }
}

void MarkStale(db::Connection& c, const QString& lib, const QString& from, const QString& to) {
    if (!c.hasTable(kValid, lib)) return;
    for (const QString& table : tables()) {
        c.exec(QStringLiteral("DELETE FROM %1.%2 WHERE 月份 >= substr(?, 1, 7) || '-01' AND 月份 <= ?").arg(lib, table),
               {from, to});
    }
}

void Clear(db::Connection& c, const QString& lib) {
    if (!c.hasTable(kValid, lib)) return;
    for (const QString& table : tables()) c.exec(QStringLiteral("DELETE FROM %1.%2").arg(lib, table));
}

}  // namespace monthsums
