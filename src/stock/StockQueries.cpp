#include "stock/StockQueries.h"

#include "common/Formats.h"
#include "common/SharedVars.h"
#include "purchasing/PurchaseQuery.h"

#include <algorithm>
#include <cmath>

namespace stock {

namespace {

QString placeholders(qsizetype n) {
    QStringList q;
    for (qsizetype i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(u',');
}

// The conditions every statement of the family shares; the category only where lines are read.
void addCriteria(ReportQuery& q, const MovementSource& s, const Criteria& c, bool lines) {
    q.where(s.h(s.posted.toUtf8().constData()) + QStringLiteral(" = 1"));
    q.where(s.fixed, s.fixedParams);
    if (c.from.isValid() || c.to.isValid()) q.dateRange(s.h("日期"), c.from, c.to);
    for (const Condition& f : c.conditions) {
        if (f.value.isEmpty() || f.column.isEmpty()) continue;
        switch (f.match) {
        case Match::Equals: q.equals(f.column, f.value); break;
        case Match::Prefix: q.prefix(f.column, f.value); break;
        case Match::Contains:
            q.where(f.column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {u'%' + EscapeLike(f.value) + u'%'});
            break;
        }
    }
    const QString type = s.h("类型");
    if (!c.kinds.isEmpty()) {
        db::Params p;
        QStringList alternatives;
        for (const QString& k : c.kinds) {
            alternatives << type + QStringLiteral(" = ?");
            p.push_back(k);
        }
        q.where(alternatives.join(QStringLiteral(" OR ")), p);
    }
    for (const QString& k : c.excluded) q.where(type + QStringLiteral(" <> ?"), {k});
    if (lines) q.subtree(s.l("分类代码"), c.categoryKey);
}

QString join(const MovementSource& s) {
    return QStringLiteral(" FROM %1 JOIN %2 ON %3 = %4").arg(s.header, s.lines, s.h("编号"), s.l("总单编号"));
}

// 数量 × price as the grid shows the price: at the decimals setting.
QString lineAmount(const MovementSource& s) {
    return QStringLiteral("%1 * round(%2, %3)").arg(s.l("数量"), s.l(s.price.toUtf8().constData())).arg(std::clamp<int>(Decimals, 0, 2));
}

}  // namespace

ReportQuery Documents(const MovementSource& s, const QStringList& columns, const Criteria& c) {
    ReportQuery q(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), s.header));
    addCriteria(q, s, c, false);
    return q;
}

DocumentTotals DocumentTotalsOf(db::Connection& car, const MovementSource& s, const Criteria& c) {
    const ReportQuery q = Documents(s, {QStringLiteral("count(*)"), QStringLiteral("total(%1)").arg(s.h("总数量")),
                                        QStringLiteral("total(%1)").arg(s.h("小计"))},
                                    c);
    DocumentTotals t;
    q.runSliced(car, [&t](const db::Rows& r) {
        if (r.rows.empty()) return;
        t.count += r.rows[0][0].toLongLong();
        t.quantity += r.rows[0][1].toDouble();
        t.amount += r.rows[0][2].toDouble();
    });
    return t;
}

db::Rows DocumentLines(db::Connection& car, const MovementSource& s, const QStringList& columns, qint64 docId) {
    return car.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                         .arg(columns.join(QStringLiteral(", ")), s.lines, s.l("总单编号"), s.l("编号")),
                     {docId});
}

ReportQuery GoodsLines(const MovementSource& s, const QStringList& columns, const Criteria& c) {
    ReportQuery q(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + join(s));
    addCriteria(q, s, c, true);
    return q;
}

LineTotals GoodsLineTotals(db::Connection& car, const MovementSource& s, const Criteria& c) {
    const ReportQuery q = GoodsLines(
        s, {QStringLiteral("count(*)"), QStringLiteral("total(%1)").arg(s.l("数量")),
            QStringLiteral("total(%1)").arg(lineAmount(s))},
        c);
    LineTotals t;
    q.runSliced(car, [&t](const db::Rows& r) {
        if (r.rows.empty()) return;
        t.count += r.rows[0][0].toLongLong();
        t.quantity += r.rows[0][1].toDouble();
        t.amount += r.rows[0][2].toDouble();
    });
    return t;
}

db::Rows GoodsTotals(db::Connection& car, const MovementSource& s, const Criteria& c) {
    const QString goods = QStringLiteral("%1, %2, %3, %4").arg(s.l("编码"), s.l("型号"), s.l("名称"), s.l("规格"));
    ReportQuery q = GoodsLines(s,
                               {goods, QStringLiteral("total(%1) AS 总数量").arg(s.l("数量")), s.l("单位"),
                                QStringLiteral("total(%1 * %2) AS 总金额").arg(s.l("数量"), s.l(s.price.toUtf8().constData()))},
                               c);
    q.groupBy(goods + QStringLiteral(", ") + s.l("单位"));
    MergedSums merged({0, 1, 2, 3, 5}, {4, 6});
    q.runSliced(car, [&merged](const db::Rows& r) { merged.add(r); });
    db::Rows out = merged.rows();
    if (out.columns.isEmpty())
        out.columns = QStringList{"编码", "型号", "名称", "规格", "总数量", "单位", "总金额"};
    // A range of several months lists as one grouped statement would.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const auto& a, const auto& b) {
        for (int k : {0, 1, 2, 3, 5}) {
            const QByteArray x = NocaseOrder(a[std::size_t(k)].toString()), y = NocaseOrder(b[std::size_t(k)].toString());
            if (x != y) return x < y;
        }
        return false;
    });
    return out;
}

std::optional<std::pair<QDate, QDate>> KindDates(db::Connection& car, const MovementSource& s, const Criteria& kinds) {
    Criteria only;
    only.kinds = kinds.kinds;
    only.excluded = kinds.excluded;
    const ReportQuery q = Documents(s, {QStringLiteral("1")}, only);
    // The conditions of the query after its head.
    const QString sql = q.sql();
    const int at = int(sql.indexOf(QStringLiteral(" WHERE ")));
    return DateBounds(car, s.header, QStringLiteral("日期"), at < 0 ? QString() : sql.mid(at + 7), q.params());
}

QStringList InHeaderColumns() {
    QStringList c;
    for (const QString& name : purchasing::QueryColumns()) c << QStringLiteral("进库表.") + name;
    return c;
}

QStringList InLineColumns() {
    static const char* names[] = {"编号", "总单编号", "编码", "型号", "名称", "规格", "品牌", "车型", "发动机",
                                  "产地", "数量", "单位", "进货价", "分类", "分类代码", "库编号", "税率", "含税单价",
                                  "代码", "审核", "保质期", "颜色", "备注", "仓库", "尺码定义"};
    QStringList c;
    for (const char* n : names) c << QStringLiteral("进货明细.") + QString::fromUtf8(n);
    return c;
}

}  // namespace stock
