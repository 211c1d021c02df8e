#include "stock/StockMovements.h"

#include "goods/StockFilter.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace stock {

namespace {

const QString kTransfer = QStringLiteral("调拨");
const QString kSplit = QStringLiteral("拆分");
const QString kBundle = QStringLiteral("捆绑");

QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u','); }

db::Params values(const QStringList& texts) {
    db::Params p;
    for (const QString& t : texts) p.push_back(t);
    return p;
}

// The kind rule of a family's boxes: the kinds of the ticked boxes when one is ticked,
// else none of the kinds the family's boxes name.
void addKinds(ReportQuery& q, const QString& column, const JournalFilter& f, int first, int last) {
    QStringList ticked, named;
    for (int b = first; b <= last; ++b) {
        named += KindsOf(b);
        if (f.boxes[std::size_t(b)]) ticked += KindsOf(b);
    }
    if (!ticked.isEmpty()) q.where(QStringLiteral("%1 IN (%2)").arg(column, marks(ticked.size())), values(ticked));
    else q.where(QStringLiteral("%1 NOT IN (%2)").arg(column, marks(named.size())), values(named));
}

bool purchaseBoxTicked(const JournalFilter& f) {
    for (int b = 0; b < kPurchaseBoxes; ++b)
        if (f.boxes[std::size_t(b)]) return true;
    return false;
}

// One item's lines are a short read by its code, read to the end at once; a scan of the
// headers by date goes a month at a time.
void runAll(db::Connection& c, const ReportQuery& q, bool sliced,
            const std::function<void(const std::vector<QVariant>&)>& row) {
    const auto take = [&](const db::Rows& r) {
        for (const auto& v : r.rows) row(v);
    };
    if (sliced) q.runSliced(c, take);
    else take(q.run(c));
}

// The header's columns, first in each of the journal's statements: 编号, 日期, 类型, the
// document number, the partner, 仓库, 业务员.
JournalRow headerRow(const std::vector<QVariant>& v) {
    JournalRow r;
    r.docId = v[0].toLongLong();
    r.date = v[1].toString();
    r.kind = v[2].toString();
    r.number = v[3].toString();
    r.partner = v[4].toString();
    r.warehouse = v[5].toString();
    r.clerk = v[6].toString();
    return r;
}

// A signed movement on the purchase side: in when not negative, out otherwise.
void purchaseDirection(JournalRow& r, double signedQty) {
    if (signedQty >= 0) r.in = signedQty;
    else r.out = -signedQty;
    r.amount = signedQty * r.price;
}

struct Sorted {
    QString date;
    qint64 doc, seq;
    JournalRow row;
};

void sortRows(std::vector<Sorted>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Sorted& a, const Sorted& b) {
        return std::tie(a.date, a.doc, a.seq) < std::tie(b.date, b.doc, b.seq);
    });
}

// ASCII letters folded as the NOCASE columns compare them.
QString nocaseKey(const QString& text) {
    QString k = text;
    for (QChar& ch : k)
        if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + 32);
    return k;
}

void addSearch(ReportQuery& q, const GoodsSearch& s) {
    if (!s.code.isEmpty()) q.where(QStringLiteral("编码 GLOB ?"), {goods::BeginsWithGlob(s.code)});
    if (!s.name.isEmpty()) q.where(QStringLiteral("名称 GLOB ?"), {goods::ContainsGlob(s.name)});
    if (!s.lookupCode.isEmpty()) q.where(QStringLiteral("代码 GLOB ?"), {goods::BeginsWithGlob(s.lookupCode)});
    q.subtree(QStringLiteral("分类代码"), s.categoryKey);
}

}  // namespace

const QStringList& KindsOf(int box) {
    static const std::array<QStringList, kKindBoxes> kinds{
        QStringList{"进货"},
        QStringList{"进货退货"},
        QStringList{"调拨"},
        QStringList{"报损", "报溢"},
        QStringList{"借入归还", "借出", "赠出", "借出归还", "借入", "赠进"},
        QStringList{"零售", "批发", "代理"},
        QStringList{"销售退货"},
        QStringList{"领用"}};
    return kinds[std::size_t(box)];
}

std::vector<JournalRow> Journal(db::Connection& car, const JournalFilter& f) {
    std::vector<Sorted> purchase, sales;
    const bool byWarehouse = !f.warehouse.isEmpty();

    // The item's lines: read by the line's code (the lines first, so its index leads).
    ReportQuery lines(QStringLiteral(
        "SELECT 进库表.编号, 进库表.日期, 进库表.类型, 进库表.采购单号, 进库表.供应商, 进库表.仓库, 进库表.业务员, "
        "进货明细.数量, 进货明细.进货价, 进库表.总数量, 进货明细.编号 "
        "FROM 进货明细 CROSS JOIN 进库表 ON 进库表.编号 = 进货明细.总单编号"));
    lines.where(QStringLiteral("进货明细.编码 = ? AND 进货明细.名称 = ?"), {f.code, f.name});
    lines.where(QStringLiteral("进库表.类型 <> '订货' AND 进库表.入库 = 1"));
    lines.dateRange(QStringLiteral("进库表.日期"), f.from, f.to);
    // A transfer also belongs to its receiving warehouse.
    if (byWarehouse)
        lines.where(QStringLiteral("进库表.仓库 = ? OR (进库表.类型 = '调拨' AND 进库表.供应商 = ?)"),
                    {f.warehouse, f.warehouse});
    addKinds(lines, QStringLiteral("进库表.类型"), f, 0, kPurchaseBoxes - 1);
    // The postings skip a split or bundle line marked 审核: it moved nothing.
    lines.where(QStringLiteral("NOT (进库表.类型 IN ('拆分', '捆绑') AND coalesce(进货明细.审核, 0) <> 0)"));
    runAll(car, lines, false, [&](const std::vector<QVariant>& v) {
        JournalRow r = headerRow(v);
        r.price = v[8].toDouble();
        const double qty = v[7].toDouble();
        const QString kind = r.kind.trimmed();
        if (kind == kTransfer) {
            const QString target = r.partner;
            r.partner = QStringLiteral("[%1]调拨到[%2]").arg(r.warehouse, target);
            const bool out = !byWarehouse || r.warehouse.compare(f.warehouse, Qt::CaseInsensitive) == 0;
            const bool in = !byWarehouse || target.compare(f.warehouse, Qt::CaseInsensitive) == 0;
            if (qty >= 0) {
                if (in) r.in = qty;
                if (out) r.out = qty;
            } else {
                r.out = -qty;
            }
            r.amount = qty * r.price;
        } else if (kind == kSplit || kind == kBundle) {
            // A component: 总数量 units of the composite, each holding the line's 数量.
            const double moved = v[9].toDouble() * qty;
            purchaseDirection(r, kind == kSplit ? moved : -moved);
        } else {
            purchaseDirection(r, qty);
        }
        purchase.push_back({r.date, r.docId, v[10].toLongLong(), r});
    });

    // The composite of a split or bundle, from its header: listed while no purchase box is ticked.
    if (!purchaseBoxTicked(f)) {
        ReportQuery heads(QStringLiteral("SELECT 编号, 日期, 类型, 采购单号, 供应商, 仓库, 业务员, 总数量, 小计 FROM 进库表"));
        heads.where(QStringLiteral("类型 IN ('拆分', '捆绑') AND 入库 = 1"));
        heads.where(QStringLiteral("订货单号 = ? AND 供应商 = ?"), {f.code, f.name});
        heads.dateRange(QStringLiteral("日期"), f.from, f.to);
        heads.equals(QStringLiteral("仓库"), f.warehouse);
        runAll(car, heads, true, [&](const std::vector<QVariant>& v) {
            JournalRow r = headerRow(v);
            const double units = v[7].toDouble();
            // 小计 is the composite's value at its unit cost.
            r.price = units != 0 ? v[8].toDouble() / units : 0;
            purchaseDirection(r, r.kind.trimmed() == kSplit ? -units : units);
            purchase.push_back({r.date, r.docId, 0, r});
        });
    }

    ReportQuery issued(QStringLiteral(
        "SELECT 出库表.编号, 出库表.日期, 出库表.类型, 出库表.销售单号, 出库表.客户名称, 出库表.仓库, 出库表.业务员, "
        "出库明细.数量, 出库明细.单价, 出库明细.编号 "
        "FROM 出库明细 CROSS JOIN 出库表 ON 出库表.编号 = 出库明细.总单编号"));
    issued.where(QStringLiteral("出库明细.编码 = ? AND 出库明细.名称 = ?"), {f.code, f.name});
    issued.where(QStringLiteral("出库表.类型 <> '订货' AND 出库表.出库 = 1"));
    issued.dateRange(QStringLiteral("出库表.日期"), f.from, f.to);
    issued.equals(QStringLiteral("出库表.仓库"), f.warehouse);
    addKinds(issued, QStringLiteral("出库表.类型"), f, kPurchaseBoxes, kKindBoxes - 1);
    runAll(car, issued, false, [&](const std::vector<QVariant>& v) {
        JournalRow r = headerRow(v);
        r.requisition = true;
        r.price = v[8].toDouble();
        const double qty = v[7].toDouble();
        if (qty >= 0) r.out = qty;
        else r.in = -qty;
        r.amount = qty * r.price;
        sales.push_back({r.date, r.docId, v[9].toLongLong(), r});
    });

    sortRows(purchase);
    sortRows(sales);
    std::vector<JournalRow> out;
    out.reserve(purchase.size() + sales.size());
    for (const Sorted& s : purchase) out.push_back(s.row);
    for (const Sorted& s : sales) out.push_back(s.row);
    return out;
}

// ---- the summary

ReportQuery SummaryGoodsQuery(const GoodsSearch& s) {
    ReportQuery q(QStringLiteral("SELECT 编码, 型号, 名称, 规格, 单位, total(数量) FROM 库存表"));
    q.where(QStringLiteral("coalesce(编码, '') <> ''"));
    addSearch(q, s);
    // The index's order: the same groups as by 编码, 规格, 名称, 型号, 单位.
    q.groupBy(QStringLiteral("编码, 型号, 名称, 规格, 单位"));
    return q;
}

namespace {

// A family's posted lines of the period summed per goods code: the kinds of the first figure,
// then those of the second (SQL lists of literals).
ReportQuery codeSums(const char* header, const char* lines, const char* posted, const char* first,
                     const char* second, const QDate& from, const QDate& to) {
    const QString h = QString::fromUtf8(header), l = QString::fromUtf8(lines);
    const QString one = QString::fromUtf8(first), two = QString::fromUtf8(second);
    ReportQuery q(QStringLiteral("SELECT %2.编码, total(CASE WHEN %1.类型 IN (%3) THEN %2.数量 ELSE 0 END), "
                                 "total(CASE WHEN %1.类型 IN (%4) THEN %2.数量 ELSE 0 END) "
                                 "FROM %1 JOIN %2 ON %1.编号 = %2.总单编号")
                      .arg(h, l, one, two));
    q.where(QStringLiteral("%1.类型 IN (%2, %3) AND %1.%4 = 1").arg(h, one, two, QString::fromUtf8(posted)));
    q.dateRange(h + QStringLiteral(".日期"), from, to);
    q.groupBy(l + QStringLiteral(".编码"));
    return q;
}

}  // namespace

ReportQuery ReceiptSumsQuery(const QDate& from, const QDate& to) {
    return codeSums("进库表", "进货明细", "入库", "'进货'", "'进货退货'", from, to);
}

ReportQuery SaleSumsQuery(const QDate& from, const QDate& to) {
    return codeSums("出库表", "出库明细", "出库", "'零售', '批发', '代理'", "'销售退货'", from, to);
}

Summary Summarise(db::Connection& car, const GoodsSearch& s, const QDate& from, const QDate& to) {
    Summary out;
    const db::Rows goodsRows = SummaryGoodsQuery(s).run(car);
    out.goods = !goodsRows.rows.empty();
    if (!out.goods) return out;

    // Per goods code: receipts, returns, sales, sales returns.
    QHash<QString, std::array<double, 4>> figures;
    // Each month's sums added to the code's figures as they come.
    const auto take = [&](const ReportQuery& q, std::size_t first) {
        q.runSliced(car, [&](const db::Rows& r) {
            for (const auto& v : r.rows) {
                auto& f = figures[nocaseKey(v[0].toString())];
                f[first] += v[1].toDouble();
                f[first + 1] += v[2].toDouble();
            }
        });
    };
    take(ReceiptSumsQuery(from, to), 0);
    take(SaleSumsQuery(from, to), 2);

    QSet<QString> totalled;  // the codes whose figures are in the totals
    for (const auto& v : goodsRows.rows) {
        const QString key = nocaseKey(v[0].toString());
        const auto it = figures.constFind(key);
        if (it == figures.constEnd()) continue;
        const std::array<double, 4>& f = *it;
        if (f[0] == 0 && f[1] == 0 && f[2] == 0 && f[3] == 0) continue;
        SummaryRow r;
        r.code = v[0].toString();
        r.model = v[1].toString();
        r.name = v[2].toString();
        r.size = v[3].toString();
        r.unit = v[4].toString();
        r.stock = v[5].toDouble();
        r.receipts = f[0];
        r.returns = std::abs(f[1]);
        r.sales = f[2];
        r.salesReturns = std::abs(f[3]);
        SummaryTotals& t = out.totals;
        t.stock += r.stock;
        if (!totalled.contains(key)) {
            totalled.insert(key);
            t.receipts += r.receipts;
            t.returns += r.returns;
            t.sales += r.sales;
            t.salesReturns += r.salesReturns;
        }
        out.rows.push_back(r);
    }
    return out;
}

// ---- the overview

const QStringList& OverviewColumns() {
    static const QStringList c{"编码", "型号", "名称", "规格", "库存量", "单位", "库存均价", "当前售价", "库存总额", "分类"};
    return c;
}

ReportQuery OverviewQuery(const GoodsSearch& s) {
    ReportQuery q(QStringLiteral("SELECT 编码, 型号, 名称, 规格, sum(数量) AS 库存量, 单位, %1 AS 库存均价, %2 AS 当前售价, "
                                 "%3 AS 库存总额, 分类 FROM 库存表")
                      .arg(Amount(QStringLiteral("成本")), Amount(QStringLiteral("另售价")),
                           Amount(QStringLiteral("sum(金额)"))));
    q.where(QStringLiteral("编号 >= 0"));
    addSearch(q, s);
    q.groupBy(QStringLiteral("编码, 型号, 名称, 规格, 单位, 成本, 另售价, 分类"));
    return q;
}

}  // namespace stock
