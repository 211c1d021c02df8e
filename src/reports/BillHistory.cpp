#include "reports/BillHistory.h"

#include "common/Formats.h"

namespace reports {

namespace {

// libtab leads, so pages in 编号 order walk its key and take each bill's payments from their index in stored order.
const QString kFrom = QStringLiteral(" FROM libtab CROSS JOIN 帐单表 ON 帐单表.库编号 = libtab.编号");

// The conditions on the bill; the cashier is the payment's and goes with 帐单表.
ReportQuery& billFilter(ReportQuery& q, const HistoryFilter& f) {
    q.dateRange(QStringLiteral("libtab.统计日期"), f.from, f.to)
        .equals(QStringLiteral("libtab.台号"), f.tableNo)
        .equals(QStringLiteral("libtab.台卡号"), f.tableCard)
        .department(QStringLiteral("libtab.部门"), f.dept);
    return q;
}

ReportQuery withFilter(ReportQuery q, const HistoryFilter& f) {
    billFilter(q, f)
        .equals(QStringLiteral("帐单表.收银员"), f.cashier)
        .equals(QStringLiteral("libtab.业务员"), f.salesman);
    return q;
}

}  // namespace

const QStringList& HistoryColumns() {
    static const QStringList c = {"编号",   "台号",   "开机日期", "开机时间", "结束日期", "结束时间",
                                  "折扣",   "金额",   "优惠",     "计时费",   "实收金额", "业务员",
                                  "台卡号", "帐单编号", "已收金额", "结帐方式", "收银员",   "订金"};
    return c;
}

ReportQuery HistoryList(const HistoryFilter& f) {
    const QString head =
        QStringLiteral("SELECT libtab.编号, libtab.台号, libtab.开房日期, libtab.开房时间, libtab.结束日期, "
                       "libtab.结束时间, libtab.折扣, %1, %2, %3, %4, libtab.业务员, libtab.台卡号, 帐单表.帐单编号, "
                       "%5, 帐单表.结帐方式, 帐单表.收银员, libtab.订金, 帐单表.rowid")
            .arg(Amount(QStringLiteral("libtab.价格")), Amount(QStringLiteral("libtab.优惠值")),
                 Amount(QStringLiteral("libtab.房费值")), Amount(QStringLiteral("libtab.实收")),
                 Amount(QStringLiteral("帐单表.金额")));
    return withFilter(ReportQuery(head + kFrom), f);
}

ReportQuery HistoryTotalsQuery(const HistoryFilter& f) {
    // Each bill once with the number of its listed payments; then bills of equal amounts together,
    // so each distinct amount is rounded once (HistoryTotals::add) instead of once per bill.
    QString count = QStringLiteral("(SELECT count(*) FROM 帐单表 WHERE 帐单表.库编号 = libtab.编号");
    db::Params head;
    if (!f.cashier.isEmpty()) {
        count += QStringLiteral(" AND 帐单表.收银员 = ?");
        head.push_back(f.cashier);
    }
    count += u')';
    ReportQuery q(QStringLiteral("SELECT libtab.编号 AS k, libtab.价格 AS a, libtab.优惠值 AS d, %1 AS n FROM libtab")
                      .arg(count),
                  head);
    billFilter(q, f);
    q.equals(QStringLiteral("libtab.业务员"), f.salesman)
        .inside(QStringLiteral("SELECT a, d, count(*), sum(n), min(k), max(k) FROM ("),
                QStringLiteral(" LIMIT -1) WHERE n > 0 GROUP BY a, d"));
    return q;
}

void HistoryTotals::add(const db::Rows& slice) {
    for (const auto& r : slice.rows) {
        const qint64 bills = r[2].toLongLong(), first = r[4].toLongLong(), last = r[5].toLongLong();
        if (bills == 0) continue;
        amount += shown(r[0]) * double(bills);
        discount += shown(r[1]) * double(bills);
        firstId = rows == 0 ? first : std::min(firstId, first);
        lastId = rows == 0 ? last : std::max(lastId, last);
        rows += r[3].toLongLong();
    }
}

double HistoryTotals::shown(const QVariant& stored) {
    // As the list shows it: the amount's text read back as a number.
    const double v = ReportNumber(stored);
    auto it = shown_.constFind(v);
    if (it == shown_.constEnd()) it = shown_.insert(v, ReportNumber(FormatAmount(v)));
    return *it;
}

HistoryTotals ReadHistoryTotals(db::Connection& c, const HistoryFilter& f) {
    HistoryTotals t;
    HistoryTotalsQuery(f).runSliced(c, [&](const db::Rows& r) { t.add(r); });
    return t;
}

HistoryTotals HistoryBounds(db::Connection& c, const HistoryFilter& f) {
    // One lookup a day at each end of its index entries, not a walk over every bill of the range.
    const db::Rows r = c.query(
        QStringLiteral("WITH RECURSIVE d(x) AS (SELECT ? UNION ALL SELECT date(x, '+1 day') FROM d WHERE x < ?) "
                       "SELECT min((SELECT min(编号) FROM libtab WHERE 统计日期 = d.x)), "
                       "max((SELECT max(编号) FROM libtab WHERE 统计日期 = d.x)) FROM d"),
        {f.from.toString(Qt::ISODate), f.to.toString(Qt::ISODate)});
    HistoryTotals t;
    if (r.empty() || r.rows[0][0].isNull()) return t;
    t.rows = 1;  // some bill, so the bounds hold
    t.firstId = r.rows[0][0].toLongLong();
    t.lastId = r.rows[0][1].toLongLong();
    return t;
}

KeysetPager HistoryPager(const HistoryFilter& f, const HistoryTotals& totals, int pageSize) {
    ReportQuery q = HistoryList(f);
    if (totals.rows > 0)
        q.where(QStringLiteral("libtab.编号 >= ? AND libtab.编号 <= ?"), {totals.firstId, totals.lastId});
    return KeysetPager(q, {QStringLiteral("libtab.编号"), QStringLiteral("帐单表.rowid")},
                       {0, int(HistoryColumns().size())}, pageSize);
}

}  // namespace reports
