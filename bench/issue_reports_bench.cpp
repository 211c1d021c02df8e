// The issue reports over two years of requisitions (bench/RequisitionData.h) and 100,000
// issued sales-type documents with 1 million lines beside them: one item's journal over two
// years and its sales price history, the sales-type list of one department over two years
// (count, totals, the screen it opens on and the current document's lines) and the view of a
// 200-line document, each beside bare SQLite running the same statements on the same rows
// (month by month where ours reads so, one statement over the range told beside).
#include "BareFile.h"
#include "RequisitionData.h"

#include "common/DateRange.h"
#include "common/SharedVars.h"
#include "requisitions/Frm汽配销售商品历史价格.h"
#include "requisitions/Frm汽配销售单明细.h"
#include "requisitions/Frm汽配销售明细清单.h"
#include "requisitions/Frm汽配销售流水帐.h"
#include "requisitions/IssueReports.h"
#include "requisitions/Requisitions.h"

#include <map>
#include <memory>

using namespace bench;

namespace {

constexpr double kTargetRatio = 2;
constexpr int kSales = 100000, kPage = 200;

QString SaleType(int id) {
    static const char* t[] = {"零售", "批发", "代理", "销售退货"};
    return QString::fromUtf8(t[id % 4]);
}
int SaleLineCount(int id) { return 1 + (id * 7) % 19; }

// The sales-type documents after the requisitions, numbered in date order over the same two
// years; nine in ten issued, every other one settled.
void FillSales(const QDate& last) {
    bulk(CarDbPath(),
         "INSERT INTO 出库表 (编号, 日期, 时间, 类型, 订货单号, 销售单号, 仓库, 客户名称, 小计, 总项数, 总数量, 金额, "
         "业务员, 出库, 结清, 仓管员, 折扣, 摘要, 备注, 机位名称) VALUES (?, ?, '11:00:00', ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
         "?, '仓管', 0, '', '', '前台')",
         kSales, [&](sqlite3_stmt* st, int i) {
             const int n = i + 1, id = kRequisitions + n, lines = SaleLineCount(n);
             double qty = 0, sum = 0;
             for (int k = 0; k < lines; ++k) {
                 qty += 1 + k % 3;
                 sum += (1 + k % 3) * double(8 + (n + k) % 300);
             }
             sqlite3_bind_int(st, 1, id);
             text(st, 2, ReqDate(n, last));
             text(st, 3, SaleType(n));
             text(st, 4, QStringLiteral("S%1").arg(n));
             text(st, 5, PurWarehouses()[n % 3]);
             text(st, 6, ReqDept(n));
             sqlite3_bind_double(st, 7, sum);
             sqlite3_bind_int(st, 8, lines);
             sqlite3_bind_double(st, 9, qty);
             sqlite3_bind_double(st, 10, sum);
             text(st, 11, QStringLiteral("业务%1").arg(n % 10));
             sqlite3_bind_int(st, 12, n % 10 != 0 ? 1 : 0);
             sqlite3_bind_int(st, 13, n % 2);
         });
    int total = 0;
    for (int n = 1; n <= kSales; ++n) total += SaleLineCount(n);
    int doc = 1, k = 0;
    bulk(CarDbPath(),
         "INSERT INTO 出库明细 (总单编号, 编码, 型号, 名称, 规格, 品牌, 产地, 数量, 单位, 单价, 仓库, 税率, 含税单价, 库编号, "
         "审核, 单价成本, 毛利) VALUES (?, ?, ?, ?, ?, '品牌', '产地', ?, '个', ?, ?, 17, ?, ?, ?, ?, ?)",
         total, [&](sqlite3_stmt* st, int) {
             if (k == SaleLineCount(doc)) ++doc, k = 0;
             const int g = (doc * 37 + k * 11) % kPurGoods, w = doc % 3;
             const double price = 8 + (doc + k) % 300, cost = price * 0.7;
             sqlite3_bind_int(st, 1, kRequisitions + doc);
             text(st, 2, PurGoodsCode(g));
             text(st, 3, QStringLiteral("型%1").arg(g % 97));
             text(st, 4, QStringLiteral("配件%1").arg(g));
             text(st, 5, QStringLiteral("规%1").arg(g % 13));
             sqlite3_bind_double(st, 6, 1 + k % 3);
             sqlite3_bind_double(st, 7, price);
             text(st, 8, PurWarehouses()[w]);
             sqlite3_bind_double(st, 9, price * 1.17);
             sqlite3_bind_int(st, 10, 1 + w * kPurGoods + g);
             sqlite3_bind_int(st, 11, doc % 10 != 0 ? 1 : 0);
             sqlite3_bind_double(st, 12, cost);
             sqlite3_bind_double(st, 13, (price - cost) * (1 + k % 3));
             ++k;
         });
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// A file opened as every connection opens it and kept open across the runs, as the program
// keeps its idle connections.
template <typename F>
void onFile(const QString& path, F&& f) {
    static std::map<QString, std::unique_ptr<BareFile>> kept;
    std::unique_ptr<BareFile>& file = kept[path];
    if (!file) file = std::make_unique<BareFile>(path);
    f(file->db);
}

// The range month by month as ours reads it, or whole.
std::vector<DateSlice> slices(const QDate& from, const QDate& to, bool monthly) {
    return monthly ? MonthSlices(from, to) : std::vector<DateSlice>{{from, to}};
}

// The journal's statements, bare: by the item's code, one per month or one over the range.
void bareJournal(sqlite3* db, const QString& code, const QDate& from, const QDate& to, bool monthly) {
    const QByteArray sql = utf8(
        "SELECT 出库表.日期, 出库表.类型, 出库表.仓库, 出库表.销售单号, 出库表.仓管员, 出库明细.数量, 出库明细.单价, "
        "出库明细.含税单价, 出库明细.单价成本, 出库明细.毛利, 出库表.编号 FROM 出库明细 CROSS JOIN 出库表 ON 出库表.编号 = "
        "出库明细.总单编号 WHERE 出库表.类型 NOT IN ('订货', '调拨') AND 出库表.日期 >= ? AND 出库表.日期 <= ? AND "
        "出库明细.编码 = ? ORDER BY 出库表.编号, 出库明细.编号");
    for (const DateSlice& s : slices(from, to, monthly))
        bareQuery(db, sql.constData(), {s.from.toString(Qt::ISODate), s.to.toString(Qt::ISODate), code});
}

void bareHistory(sqlite3* db, const QString& code) {
    bareQuery(db,
              "SELECT h.日期, h.时间, h.类型, h.客户名称, h.业务员, l.单价 FROM 出库明细 l CROSS JOIN 出库表 h ON h.编号 = "
              "l.总单编号 WHERE l.编码 = ? AND coalesce(h.出库, 0) <> 0 AND h.类型 IN ('零售', '批发', '代理') "
              "ORDER BY h.日期, h.编号, l.编号",
              {code});
}

// The list's statements, bare: count, sums and 编号 range month by month or over the range, the
// last page, the current document's lines and its first line's stock row.
void bareList(sqlite3* db, const QString& dept, const QDate& from, const QDate& to, bool monthly) {
    qint64 first = 0, last = 0;
    const QByteArray totals = utf8(
        "SELECT count(*), total(总项数), total(总数量), total(小计), total(金额), min(编号), max(编号) FROM 出库表 WHERE "
        "coalesce(出库, 0) <> 0 AND 类型 NOT IN ('订货', '领用', '报价') AND 日期 >= ? AND 日期 <= ? AND 客户名称 = ?");
    for (const DateSlice& s : slices(from, to, monthly)) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, totals.constData(), -1, &st, nullptr);
        const QByteArray a = utf8(s.from.toString(Qt::ISODate)), b = utf8(s.to.toString(Qt::ISODate)), d = utf8(dept);
        sqlite3_bind_text(st, 1, a.constData(), a.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), b.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, d.constData(), d.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) > 0) {
            const qint64 lo = sqlite3_column_int64(st, 5), hi = sqlite3_column_int64(st, 6);
            first = first == 0 ? lo : std::min(first, lo);
            last = std::max(last, hi);
        }
        sqlite3_finalize(st);
    }
    const QByteArray page =
        QStringLiteral("SELECT %1 FROM 出库表 NOT INDEXED WHERE coalesce(出库, 0) <> 0 AND 类型 NOT IN ('订货', '领用', "
                       "'报价') AND 日期 >= ? AND 日期 <= ? AND 客户名称 = ? AND 编号 >= ? AND 编号 <= ? ORDER BY 编号 DESC "
                       "LIMIT %2")
            .arg(db::QuotedNames(requisitions::HeaderColumns()))
            .arg(kPage)
            .toUtf8();
    bareQuery(db, page.constData(), {from.toString(Qt::ISODate), to.toString(Qt::ISODate), dept, first, last});
    const QByteArray lines = QStringLiteral("SELECT %1 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号")
                                 .arg(db::QuotedNames(requisitions::LineColumns()))
                                 .toUtf8();
    bareQuery(db, lines.constData(), {last});
    bareQuery(db, "SELECT * FROM 库存表 WHERE 编号=?", {1});
}

void bareDocument(sqlite3* db, qint64 id);

// The view's statements: the document in one read, the operator's right, the saved widths.
void bareView(qint64 id) {
    onFile(CarDbPath(), [&](sqlite3* db) { bareDocument(db, id); });
    onFile(CarDbPath(), [](sqlite3* db) { bareQuery(db, "SELECT \"汽配采购\" FROM 员工档案 WHERE 编号=?", {1}); });
    onFile(LocalDbPath(), [](sqlite3* db) {
        bareQuery(db, "SELECT * FROM 显示宽度表 WHERE 内容=?", {QStringLiteral("销售单明细")});
    });
}

void bareDocument(sqlite3* db, qint64 id) {
    const QByteArray header =
        QStringLiteral("SELECT %1 FROM 出库表 WHERE 编号=?").arg(db::QuotedNames(requisitions::HeaderColumns())).toUtf8();
    const QByteArray lines = QStringLiteral("SELECT %1 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号")
                                 .arg(db::QuotedNames(requisitions::LineColumns()))
                                 .toUtf8();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bareQuery(db, header.constData(), {id});
    bareQuery(db, lines.constData(), {id});
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QElapsedTimer fillTime;
    fillTime.start();
    const QDate last = QDate::currentDate(), first = last.addDays(-kReqDays + 1);
    FillRequisitions(last);
    FillSales(last);
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);
    QtyChars = 7;
    MoneyChars = 10;
    NameChars = 7;
    Decimals = 2;
    SysChoice[4] = SysChoice[5] = SysChoice[6] = true;
    DocMode = 10;

    bool ok = true;
    auto judge = [&](const char* figure, double ours, double bareMs, double target) {
        print(figure, ours, bareMs, target, kTargetRatio);
        ok = ok && ours < target && ours <= kTargetRatio * bareMs;
    };

    const QString code = PurGoodsCode(4321);
    {  // one item's journal over two years, as 查询 runs it
        LookupCode = code;
        LookupName.clear();
        Frm汽配销售流水帐 w;
        w.Form_Load();
        w.Cmd开始日期->setCaption(first.toString(Qt::ISODate));
        w.Cmd结束日期->setCaption(last.toString(Qt::ISODate));
        const auto bare = [&](bool monthly) {
            return [&, monthly] {
                onFile(CarDbPath(), [&](sqlite3* db) { bareJournal(db, code, first, last, monthly); });
            };
        };
        const auto [ours, monthly] = medianPair([&] { w.SmartNetXpButton查询_Click(); }, bare(true));
        std::printf("# journal: %zu lines, total %s\n", w.journal().size(), qPrintable(w.statusBar()->panelText(2)));
        {
            auto car = db::Connection::open(CarDbPath());
            std::printf("# journal: its statements alone %.2f ms\n",
                        medianMs([&] { requisitions::ReadJournal(*car, w.filter()); }));
        }
        const double whole = medianMs(bare(false));
        std::printf("# journal: bare month by month %.2f ms, one statement %.2f ms\n", monthly, whole);
        judge("journal_2_years", ours, monthly, 50);
    }
    {  // its sales price history, as a date button reads it again
        SaleHistCode = code;
        Frm汽配销售商品历史价格 w;
        w.Form_Load();
        const auto [ours, bareMs] = medianPair(
            [&] { w.SetSQL(); }, [&] { onFile(CarDbPath(), [&](sqlite3* db) { bareHistory(db, code); }); });
        std::printf("# history: %zu lines, average %s\n", w.history().size(), qPrintable(w.statusBar()->panelText(4)));
        judge("price_history", ours, bareMs, 50);
    }
    {  // the sales-type list of one department over two years, as its layout pass reads it
        const QString dept = ReqDept(1);
        SaleListFilter = {first.toString(Qt::ISODate), last.toString(Qt::ISODate), QString(), dept, QString(), 0};
        Frm汽配销售明细清单 w;
        w.Form_Load();
        const auto bare = [&](bool monthly) {
            return [&, monthly] { onFile(CarDbPath(), [&](sqlite3* db) { bareList(db, dept, first, last, monthly); }); };
        };
        const auto [ours, monthly] = medianPair([&] { w.SetSQL(); }, bare(true));
        std::printf("# list: %d documents, current %lld with %zu lines, %s\n", w.listed(),
                    static_cast<long long>(w.currentDocument()), w.lines().size(),
                    qPrintable(w.statusBar()->panelText(10)));
        const double whole = medianMs(bare(false));
        std::printf("# list: bare month by month %.2f ms, one statement %.2f ms\n", monthly, whole);
        judge("sales_list_2_years", ours, monthly, 150);
    }
    {  // the view of the 200-line document
        SaleDocId = kBigRequisition;
        DocMode = 2;
        std::unique_ptr<Frm汽配销售单明细> v;
        const double ours = medianAfter([&] { v = std::make_unique<Frm汽配销售单明细>(); }, [&] { v->Form_Load(); });
        std::printf("# view: %d rows\n", v->MSFlexGrid1->rows() - 1);
        // The window (its buttons styled, its grid laid out) is judged by its target; its reads
        // of the document against bare.
        print("view_200_lines", ours, medianMs([&] { bareView(kBigRequisition); }), 20, 0);
        ok = ok && ours < 20;
        const auto [oursDb, bareDb] = medianPair(
            [&] {
                auto car = db::Connection::open(CarDbPath());
                requisitions::ReadSaleDocument(*car, kBigRequisition);
            },
            [&] { onFile(CarDbPath(), [&](sqlite3* db) { bareDocument(db, kBigRequisition); }); });
        judge("view_200_lines_database", oursDb, bareDb, 20);
    }
    std::printf("# %s\n", ok ? "all within their targets" : "some figures outside their targets");
    return 0;
}
