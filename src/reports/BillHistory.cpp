#include "reports/BillHistory.h"

namespace reports {

namespace {

const QString kFrom = QStringLiteral(" FROM libtab INNER JOIN 帐单表 ON 帐单表.库编号 = libtab.编号");

ReportQuery withFilter(ReportQuery q, const HistoryFilter& f) {
    q.dateRange(QStringLiteral("libtab.统计日期"), f.from, f.to)
        .equals(QStringLiteral("libtab.台号"), f.tableNo)
        .equals(QStringLiteral("libtab.台卡号"), f.tableCard)
        .department(QStringLiteral("libtab.部门"), f.dept)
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
    // One row per listed bill first, so a bill paid in parts counts its amounts once.
    const QString head = QStringLiteral("SELECT libtab.编号 AS k, Val(%1) AS a, Val(%2) AS d, count(*) AS n")
                             .arg(Amount(QStringLiteral("libtab.价格")), Amount(QStringLiteral("libtab.优惠值")));
    ReportQuery q = withFilter(ReportQuery(head + kFrom), f);
    q.groupBy(QStringLiteral("libtab.编号"))
        .inside(QStringLiteral("SELECT sum(n), sum(a), sum(d), min(k), max(k) FROM ("), QStringLiteral(")"));
    return q;
}

void HistoryTotals::add(const db::Rows& slice) {
    if (slice.empty() || slice.rows[0][0].isNull()) return;
    const auto& r = slice.rows[0];
    const qint64 first = r[3].toLongLong(), last = r[4].toLongLong();
    firstId = rows == 0 ? first : std::min(firstId, first);
    lastId = rows == 0 ? last : std::max(lastId, last);
    rows += r[0].toLongLong();
    amount += r[1].toDouble();
    discount += r[2].toDouble();
}

HistoryTotals ReadHistoryTotals(db::Connection& c, const HistoryFilter& f) {
    HistoryTotals t;
    HistoryTotalsQuery(f).runSliced(c, [&](const db::Rows& r) { t.add(r); });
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
