#pragma once
// Two years of a venue's purchasing, shared by the purchasing benchmarks: 100,000
// stock documents (10 % purchase orders, the rest receipts, returns and the other
// stock kinds), 2 million document lines, 500 suppliers, 20,000 goods items in 300
// categories of 3 levels and 60,000 supplier payments. Document kBigDocument has
// kBigLines lines; every other document has 1 to 39.
#include "BoardData.h"
#include "common/ReportQuery.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bench {

constexpr int kPurDocuments = 100000, kSuppliers = 500, kPurGoods = 20000;
constexpr int kPurPayments = 60000;
constexpr int kBigDocument = 50000, kBigLines = 500;
constexpr int kPurDays = 730;

inline QString PurSupplier(int i) { return QStringLiteral("供应商%1").arg(i % kSuppliers, 3, 10, QChar('0')); }
inline QString PurGoodsCode(int i, int goods = kPurGoods) { return QStringLiteral("P%1").arg(i % goods, 5, 10, QChar('0')); }
// The document's kind by its number: every tenth an order, then receipts, returns and the rest.
inline QString PurDocType(int id) {
    static const char* other[] = {"进货退货", "调拨", "报损", "报溢", "赠进", "借入", "借出", "赠出"};
    if (id % 10 == 0) return QStringLiteral("订货");
    if (id % 10 != 9) return QStringLiteral("进货");
    return QString::fromUtf8(other[(id / 10) % 8]);
}
// Documents are numbered in date order over the two years (or `days`) ending on `last`.
inline QString PurDocDate(int id, const QDate& last, int days = kPurDays, int documents = kPurDocuments) {
    return last.addDays(-days + 1 + qint64(id - 1) * days / documents).toString("yyyy-MM-dd");
}
// Lines per document: kBigLines for the big one, else 1 to 39, 20 on average.
inline int PurLineCount(int id) { return id == kBigDocument ? kBigLines : 1 + (id * 7) % 39; }
inline int PurLineTotal(int documents = kPurDocuments) {
    int n = 0;
    for (int id = 1; id <= documents; ++id) n += PurLineCount(id);
    return n;
}

// How much purchasing a filled file holds: the defaults above, or a venue's years of it.
struct PurchaseVolume {
    int documents = kPurDocuments, goods = kPurGoods, payments = kPurPayments;
};
// A busy venue's `years` up to `last`: 100 documents of 20 lines on average a week, 5,000 goods
// items, three payments to every five documents; the days it spans in `days`.
inline PurchaseVolume BusyVenueYears(int years, const QDate& last, int& days) {
    days = int(last.addYears(-years).daysTo(last));
    const int documents = int(qint64(days) * 100 / 7);
    return {documents, 5000, documents * 3 / 5};
}
// A benchmark's `--years N` (`fallback` without it).
inline int YearsOption(int argc, char** argv, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--years") == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

// FillGoodsCategories' 300 categories and the 20,000 (or `goods`) goods items in 总仓, car.mdb's
// stock, documents and payments emptied first; returns the leaf categories the items lie in.
inline QStringList FillPurGoods(int goods = kPurGoods) {
    QStringList leaves;
    {
        auto car = db::Connection::open(CarDbPath());
        db::Transaction t(*car);
        leaves = FillGoodsCategories(*car);
        for (const char* table : {"库存表", "进库表", "进货明细", "进货结帐单"})
            car->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        t.commit();
    }
    bulk(CarDbPath(),
         "INSERT INTO 库存表 (编码, 型号, 名称, 规格, 品牌, 产地, 单位, 分类, 分类代码, 仓库, 数量, 进货价) "
         "VALUES (?, ?, ?, ?, '品牌', '产地', '个', ?, ?, '总仓', 100, ?)",
         goods, [&](sqlite3_stmt* st, int i) {
             const QString leaf = leaves[i % leaves.size()];
             text(st, 1, PurGoodsCode(i, goods));
             text(st, 2, QStringLiteral("型%1").arg(i % 97));
             text(st, 3, QStringLiteral("配件%1").arg(i));
             text(st, 4, QStringLiteral("规%1").arg(i % 13));
             text(st, 5, QStringLiteral("类") + leaf);
             text(st, 6, leaf);
             sqlite3_bind_double(st, 7, 5 + i % 200);
         });
    return leaves;
}

// Fills car.mdb and 客户库.mdb of the current program folder; `last` is the newest day, the
// documents spread over `days` up to it; `v` how many there are.
inline void FillPurchasing(const QDate& last, int days = kPurDays, const PurchaseVolume& v = {}) {
    const QStringList leaves = FillPurGoods(v.goods);
    bulk(CustomerDbPath(), "INSERT INTO 客户表 (客户名称, 客户性质, 期初金额) VALUES (?, '供应商', ?)", kSuppliers,
         [](sqlite3_stmt* st, int i) {
             text(st, 1, PurSupplier(i));
             sqlite3_bind_double(st, 2, -double(i % 50) * 100);
         });
    bulk(CarDbPath(),
         "INSERT INTO 进库表 (编号, 类型, 订货单号, 采购单号, 供应商, 供应商编号, 日期, 仓库, 金额, 总项数, 总数量, 小计, "
         "折扣, 业务员, 仓管员, 入库, 结清, 摘要) VALUES (?, ?, ?, ?, ?, ?, ?, '总仓', ?, ?, ?, ?, 100, ?, '仓管', ?, ?, '')",
         v.documents, [&](sqlite3_stmt* st, int i) {
             const int id = i + 1, lines = PurLineCount(id);
             const QString type = PurDocType(id);
             const bool order = type == QStringLiteral("订货"), back = type == QStringLiteral("进货退货");
             // a line is 2 x (5 + k % 200) at its price: the sums of its lines, signed like them
             double qty = 0, sum = 0;
             for (int k = 0; k < lines; ++k) {
                 qty += 2;
                 sum += 2 * (5 + (id + k) % 200);
             }
             if (back) qty = -qty, sum = -sum;
             sqlite3_bind_int(st, 1, id);
             text(st, 2, type);
             text(st, 3, order || id % 3 == 0 ? QStringLiteral("DH%1").arg(id, 6, 10, QChar('0')) : QString());
             text(st, 4, order ? QString() : QStringLiteral("JH%1").arg(id, 6, 10, QChar('0')));
             text(st, 5, PurSupplier(id));
             sqlite3_bind_int(st, 6, 1 + id % kSuppliers);
             text(st, 7, PurDocDate(id, last, days, v.documents));
             sqlite3_bind_double(st, 8, sum);
             sqlite3_bind_int(st, 9, lines);
             sqlite3_bind_double(st, 10, qty);
             sqlite3_bind_double(st, 11, sum);
             text(st, 12, QStringLiteral("业务员%1").arg(id % 10));
             sqlite3_bind_int(st, 13, order ? 0 : 1);
             sqlite3_bind_int(st, 14, !order && id % 4 != 0 ? 1 : 0);
         });
    int doc = 1, k = 0;
    bulk(CarDbPath(),
         "INSERT INTO 进货明细 (总单编号, 编码, 型号, 名称, 规格, 品牌, 产地, 数量, 单位, 进货价, 分类, 分类代码, 税率, "
         "含税单价, 保质期, 颜色, 备注, 仓库) VALUES (?, ?, ?, ?, ?, '品牌', '产地', ?, '个', ?, ?, ?, 0, ?, '', '', '', '总仓')",
         PurLineTotal(v.documents), [&](sqlite3_stmt* st, int) {
             if (k == PurLineCount(doc)) ++doc, k = 0;
             const int g = (doc * 31 + k * 7) % v.goods;
             const QString leaf = leaves[g % leaves.size()];
             const double price = 5 + (doc + k) % 200;
             sqlite3_bind_int(st, 1, doc);
             text(st, 2, PurGoodsCode(g, v.goods));
             text(st, 3, QStringLiteral("型%1").arg(g % 97));
             text(st, 4, QStringLiteral("配件%1").arg(g));
             text(st, 5, QStringLiteral("规%1").arg(g % 13));
             sqlite3_bind_double(st, 6, PurDocType(doc) == QStringLiteral("进货退货") ? -2 : 2);
             sqlite3_bind_double(st, 7, price);
             text(st, 8, QStringLiteral("类") + leaf);
             text(st, 9, leaf);
             sqlite3_bind_double(st, 10, price);
             ++k;
         });
    bulk(CarDbPath(),
         "INSERT INTO 进货结帐单 (日期, 进货单编号, 采购单号, 供应商, 供应商编号, 本次付款, 付款方式, 经手人, 结清, 标志) "
         "VALUES (?, ?, ?, ?, ?, ?, '现金', '出纳', ?, 0)",
         v.payments, [&](sqlite3_stmt* st, int i) {
             // a payment for a receipt, now and then one for a supplier as a whole (document 0)
             const int id = 1 + int(qint64(i) * 5 / 3 % v.documents);
             const bool whole = i % 10 == 0;
             text(st, 1, PurDocDate(id, last, days, v.documents));
             sqlite3_bind_int(st, 2, whole ? 0 : id);
             text(st, 3, whole ? QString() : QStringLiteral("JH%1").arg(id, 6, 10, QChar('0')));
             text(st, 4, PurSupplier(id));
             sqlite3_bind_int(st, 5, 1 + id % kSuppliers);
             sqlite3_bind_double(st, 6, 50 + i % 500);
             sqlite3_bind_int(st, 7, !whole && id % 4 != 0 ? 1 : 0);
         });
}

// The stock of the 20,000 goods items in two more warehouses, so they stand in three:
// FillPurchasing's 总仓 and these.
inline const QStringList& PurWarehouses() {
    static const QStringList w{QStringLiteral("总仓"), QStringLiteral("分仓一"), QStringLiteral("分仓二")};
    return w;
}
inline void FillPurWarehouses() {
    for (int w = 1; w < PurWarehouses().size(); ++w)
        bulk(CarDbPath(),
             "INSERT INTO 库存表 (编码, 型号, 名称, 规格, 品牌, 产地, 单位, 分类, 分类代码, 仓库, 数量, 金额, 成本, 进货价) "
             "SELECT 编码, 型号, 名称, 规格, 品牌, 产地, 单位, 分类, 分类代码, ?, 数量, 数量 * 进货价, 进货价, 进货价 "
             "FROM 库存表 WHERE 仓库='总仓' ORDER BY 编号",
             1, [&](sqlite3_stmt* st, int) { text(st, 1, PurWarehouses()[w]); });
}

// Bare SQLite on car.mdb, the file opened as a unit of work opens it (AsTheProgramOpens).
struct BareCar {
    sqlite3* db = nullptr;
    BareCar() {
        db = OpenBare(CarDbPath());
        sqlite3_busy_timeout(db, 5000);
    }
    ~BareCar() { sqlite3_close(db); }
    BareCar(const BareCar&) = delete;
    BareCar& operator=(const BareCar&) = delete;
};

// A purchasing benchmark's start: the two years filled (their time told) and car.mdb
// opened for bare SQLite; close() at the end.
struct PurchaseBench {
    sqlite3* raw = nullptr;
    bool ok = true;
    explicit PurchaseBench(const QDate& last, int days = kPurDays, const PurchaseVolume& v = {}) {
        QElapsedTimer fillTime;
        fillTime.start();
        FillPurchasing(last, days, v);
        std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);
        raw = OpenBare(CarDbPath());
        sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);
    }
    // Bare SQLite running a report's statement with its values.
    void bare(const ReportQuery& q) const {
        const QByteArray sql = q.sql().toUtf8();
        bareQuery(raw, sql.constData(), q.params());
    }
    // Bare SQLite running the statements the report runs in its slices: the lines of the open and
    // partial months, the same stored sums ours reads for the closed ones.
    void bareSliced(db::Connection& car, const ReportQuery& q) const {
        for (const ReportQuery& s : q.slicedStatements(car)) bare(s);
    }
    // The figure printed; ok stays while every figure meets its target and ratio (0: none).
    void judge(const char* figure, double ours, double bareMs, double target, double ratio) {
        print(figure, ours, bareMs, target, ratio);
        ok = ok && Within(ours, bareMs, target, ratio);
    }
    int close() {
        sqlite3_close(raw);
        return ok ? 0 : 1;
    }
};

// `sheets` unconfirmed stocktaking sheets (编号 1 up) of 总仓 dated `day`, `lines` lines each over
// the goods, each counting one more or one less than the `held` every stock row is set to first.
inline void FillStocktakingSheets(const QDate& day, int sheets, int lines, double held) {
    db::Connection::open(CarDbPath())->exec("UPDATE 库存表 SET 数量=?, 成本=进货价, 金额=?*进货价", {held, held});
    bulk(CarDbPath(), "INSERT INTO 盘点表 (编号, 盘点单号, 日期, 仓库, 经办人) VALUES (?, ?, ?, '总仓', '员工')", sheets,
         [&](sqlite3_stmt* st, int i) {
             sqlite3_bind_int(st, 1, i + 1);
             text(st, 2, QString::number(i + 1));
             text(st, 3, day.toString(Qt::ISODate));
         });
    bulk(CarDbPath(),
         "INSERT INTO 盘点明细 (盘点表编号, 库存编号, 库存数量, 盘存数量, 盈亏数量, 盈亏金额) VALUES (?, ?, ?, ?, ?, 0)",
         sheets * lines, [&](sqlite3_stmt* st, int i) {
             const double counted = held + (i % 2 ? 1 : -1);
             sqlite3_bind_int(st, 1, 1 + i / lines);
             sqlite3_bind_int(st, 2, 1 + (i * 7) % kPurGoods);
             sqlite3_bind_double(st, 3, held);
             sqlite3_bind_double(st, 4, counted);
             sqlite3_bind_double(st, 5, counted - held);
         });
}

}  // namespace bench
