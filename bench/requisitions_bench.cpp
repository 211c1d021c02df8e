// The requisition list over two years of requisitions (bench/RequisitionData.h): the list
// of a 31-day range and of two years as the window opens it (count, the screen it opens
// on with its marks, the current requisition's lines), the row change to a 200-line
// requisition and its totals stored, each beside bare SQLite running the same
// statements on the same rows; the editor opened on the 200-line requisition, a line added
// to it from the goods picker (withdrawn as its dialog closes unstored) and one stored from the
// line dialog, each with the grid read again;
// the issue and the reverse issue of a 200-line requisition against the 60,000 stock rows, and
// its delete. Then the requisition goods query's per-goods totals through its window on 1, 5 and 10
// years (`--years N`, 2 unless told) of 10,000 requisitions a year: the whole span, a day, a month
// and a year.
#include "RequisitionData.h"
#include "YearSteps.h"

#include "common/Convert.h"
#include "common/DateRange.h"
#include "common/MonthSums.h"
#include "common/Windows.h"
#include "common/SharedVars.h"
#include "requisitions/Frm汽配销售出库.h"
#include "requisitions/Frm汽配销售单编辑.h"
#include "requisitions/Requisitions.h"
#include "stock/Frm库存领料商品查询.h"
#include "stock/StockQueries.h"

#include <array>

using namespace bench;

namespace {

constexpr double kTargetRatio = 2;
constexpr int kPage = 200;

// The list's statements, bare: the count and 编号 range month by month, the last page, and
// the current requisition's header, lines and first line's stock row.
void bareList(sqlite3* db, const QDate& from, const QDate& to) {
    qint64 first = 0, last = 0;
    for (const DateSlice& s : MonthSlices(from, to)) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT count(*), min(编号), max(编号) FROM 出库表 WHERE 类型 = ? AND 日期 >= ? AND 日期 <= ?",
                           -1, &st, nullptr);
        const QByteArray type = QStringLiteral("领用").toUtf8(), a = s.from.toString(Qt::ISODate).toUtf8(),
                         b = s.to.toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, 1, type.constData(), type.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, a.constData(), a.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, b.constData(), b.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) > 0) {
            const qint64 lo = sqlite3_column_int64(st, 1), hi = sqlite3_column_int64(st, 2);
            first = first == 0 ? lo : std::min(first, lo);
            last = std::max(last, hi);
        }
        sqlite3_finalize(st);
    }
    const QString cols = db::QuotedNames(requisitions::HeaderColumns());
    const QByteArray page = QStringLiteral("SELECT %1 FROM 出库表 NOT INDEXED WHERE 类型 = ? AND 日期 >= ? AND 日期 <= ? AND 编号 >= ? "
                                           "AND 编号 <= ? ORDER BY 编号 DESC LIMIT %2")
                                .arg(cols)
                                .arg(kPage)
                                .toUtf8();
    bareQuery(db, page.constData(),
              {QStringLiteral("领用"), from.toString(Qt::ISODate), to.toString(Qt::ISODate), first, last});
    const QByteArray header = QStringLiteral("SELECT %1 FROM 出库表 WHERE 编号=?").arg(cols).toUtf8();
    bareQuery(db, header.constData(), {last});
    const QByteArray lines = QStringLiteral("SELECT %1 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号")
                                 .arg(db::QuotedNames(requisitions::LineColumns()))
                                 .toUtf8();
    bareQuery(db, lines.constData(), {last});
    bareQuery(db, "SELECT * FROM 库存表 WHERE 编号=?", {1});
}

void bareRowChange(sqlite3* db, qint64 id) {
    const QByteArray header =
        QStringLiteral("SELECT %1 FROM 出库表 WHERE 编号=?").arg(db::QuotedNames(requisitions::HeaderColumns())).toUtf8();
    bareQuery(db, header.constData(), {id});
    const QByteArray lines = QStringLiteral("SELECT %1 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号")
                                 .arg(db::QuotedNames(requisitions::LineColumns()))
                                 .toUtf8();
    bareQuery(db, lines.constData(), {id});
    bareQuery(db, "SELECT * FROM 库存表 WHERE 编号=?", {1});
}

// As a unit of work does it: on a connection set up as every connection is and kept open
// between units, as the program keeps its connections, one immediate transaction, committed.
sqlite3* bareUnitOfWork() {
    static sqlite3* db = [] {
        sqlite3* d = OpenBare(CarDbPath());
        sqlite3_busy_timeout(d, db::kBusyTimeoutMs);
        sqlite3_exec(d, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
        return d;
    }();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    return db;
}
void bareCommit(sqlite3* db) { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }

// A requisition's totals read from its lines and written.
void bareTotals(sqlite3* db, qint64 id) {
    bareQuery(db,
              "SELECT count(*), total(数量), total(数量*coalesce(单价,0)), (SELECT coalesce(折扣,0) FROM 出库表 WHERE 编号=?) "
              "FROM 出库明细 WHERE 总单编号=?",
              {id, id});
    bareQuery(db, "UPDATE 出库表 SET 总项数=?, 总数量=?, 小计=?, 金额=? WHERE 编号=?", {kBigReqLines, 400, 1.0, 1.0, id});
}

// The totals read and written as a unit of work does it.
void bareValueDate(qint64 id) {
    sqlite3* db = bareUnitOfWork();
    bareTotals(db, id);
    bareCommit(db);
}

// The editor's reads, bare: the header, its four lists and the lines with their products.
void bareEditor(sqlite3* db, qint64 id) {
    const QByteArray header =
        QStringLiteral("SELECT %1 FROM 出库表 WHERE 编号=?").arg(db::QuotedNames(requisitions::EditorHeaderColumns())).toUtf8();
    bareQuery(db, header.constData(), {id});
    for (const char* list : {"SELECT 类型 FROM 出库类型 ORDER BY rowid", "SELECT 仓库 FROM 仓库表 ORDER BY rowid",
                             "SELECT 姓名 FROM 员工档案 ORDER BY rowid", "SELECT 部门 FROM 部门 ORDER BY rowid"})
        bareQuery(db, list, {});
    QStringList select;
    for (const QString& c : requisitions::EditorLineColumns())
        select << (c == QStringLiteral("金额")       ? QStringLiteral("数量*单价")
                   : c == QStringLiteral("价税金额") ? QStringLiteral("数量*含税单价")
                                                     : db::QuotedName(c));
    const QByteArray lines =
        QStringLiteral("SELECT %1 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号").arg(select.join(',')).toUtf8();
    bareQuery(db, lines.constData(), {id});
}

// A line added from its stock row, or one line's quantity stored, then the lines read again.
// The line added goes again, as the editor withdraws it when its dialog closes without
// storing, and the lines are read once more.
void bareLineChange(sqlite3* db, qint64 doc, qint64 stockId, bool add) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bareQuery(db, "SELECT 仓库, 出库 FROM 出库表 WHERE 编号=?", {doc});
    if (add) {
        bareQuery(db, "SELECT * FROM 库存表 WHERE 编号=?", {stockId});
        bareQuery(db, "INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单价, 库编号) VALUES (?, 'x', 'x', 1, 1, ?)",
                  {doc, stockId});
    } else {
        bareQuery(db, "SELECT 数量 FROM 出库明细 WHERE 编号=(SELECT max(编号) FROM 出库明细 WHERE 总单编号=?)", {doc});
        bareQuery(db, "UPDATE 出库明细 SET 数量=数量+1 WHERE 编号=(SELECT max(编号) FROM 出库明细 WHERE 总单编号=?)",
                  {doc});
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    QStringList select;
    for (const QString& c : requisitions::EditorLineColumns())
        select << (c.contains(QStringLiteral("金额")) ? QStringLiteral("数量*单价") : db::QuotedName(c));
    const QByteArray lines =
        QStringLiteral("SELECT %1 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号").arg(select.join(',')).toUtf8();
    bareQuery(db, lines.constData(), {doc});
    if (!add) return;
    const qint64 added = sqlite3_last_insert_rowid(db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bareQuery(db, "SELECT l.名称, l.审核, h.出库 FROM 出库明细 l LEFT JOIN 出库表 h ON h.编号=l.总单编号 WHERE l.编号=?",
              {added});
    bareQuery(db, "DELETE FROM 出库明细 WHERE 编号=?", {added});
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    bareQuery(db, lines.constData(), {doc});
}

// A copy of the 200-line requisition, not issued: its header and its first 200 lines.
qint64 copyRequisition() {
    auto car = db::Connection::open(CarDbPath());
    db::Transaction t(*car);
    car->exec("INSERT INTO 出库表 (日期, 时间, 类型, 订货单号, 销售单号, 仓库, 客户名称, 业务员, 出库, 仓管员, 折扣) "
              "SELECT 日期, 时间, 类型, 订货单号, 销售单号, 仓库, 客户名称, 业务员, 0, 仓管员, 折扣 FROM 出库表 WHERE 编号=?",
              {kBigRequisition});
    const qint64 id = car->lastInsertId();
    car->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单位, 单价, 含税单价, 库编号, 审核) SELECT ?, 编码, 名称, "
              "数量, 单位, 单价, 含税单价, 库编号, 0 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号 LIMIT 200",
              {id, kBigRequisition});
    t.commit();
    return id;
}

// The issue's statements, bare, in one immediate transaction as a unit of work opens it: the
// header, the lines and each line's stock row read; each stock row and line written; the
// header's flag and totals.
void bareIssue(qint64 id, bool reverse) {
    sqlite3* db = bareUnitOfWork();
    bareQuery(db, "SELECT 销售单号, 仓库, 类型, 客户名称, coalesce(出库,0) FROM 出库表 WHERE 编号=?", {id});
    if (reverse) bareQuery(db, "SELECT EXISTS (SELECT 1 FROM 出库结帐单 WHERE 出库编号=?)", {id});
    struct L {
        qint64 id, stock;
        double qty;
    };
    std::vector<L> lines;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT 编号, coalesce(库编号,0), 编码, 名称, 单位, coalesce(数量,0), 审核 FROM 出库明细 "
                       "WHERE 总单编号=? ORDER BY 编号",
                       -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, id);
    while (sqlite3_step(st) == SQLITE_ROW)
        lines.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_double(st, 5)});
    sqlite3_finalize(st);
    std::vector<std::array<double, 3>> rows;
    for (const L& l : lines) {
        sqlite3_prepare_v2(db, "SELECT coalesce(数量,0), coalesce(金额,0), coalesce(成本,0) FROM 库存表 WHERE 编号=?", -1,
                           &st, nullptr);
        sqlite3_bind_int64(st, 1, l.stock);
        std::array<double, 3> r{};
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c) r[std::size_t(c)] = sqlite3_column_double(st, c);
        sqlite3_finalize(st);
        rows.push_back(r);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double d = reverse ? lines[i].qty : -lines[i].qty;
        bareQuery(db, "UPDATE 库存表 SET 数量=?, 金额=? WHERE 编号=?",
                  {rows[i][0] + d, CentAmount(rows[i][1] + d * rows[i][2]), lines[i].stock});
    }
    for (const L& l : lines) bareQuery(db, "UPDATE 出库明细 SET 审核=? WHERE 编号=?", {reverse ? 0 : 1, l.id});
    if (!reverse)
        bareQuery(db, "SELECT EXISTS (SELECT 1 FROM 出库明细 WHERE 总单编号=? AND coalesce(审核,0)=0)", {id});
    bareQuery(db, "UPDATE 出库表 SET 出库=? WHERE 编号=?", {reverse ? 0 : 1, id});
    bareTotals(db, id);
    bareCommit(db);
}

// The delete's statements, bare.
void bareDelete(qint64 id) {
    sqlite3* db = bareUnitOfWork();
    bareQuery(db,
              "SELECT 销售单号, coalesce(出库,0), EXISTS (SELECT 1 FROM 出库明细 WHERE 总单编号=? AND coalesce(审核,0)<>0) "
              "FROM 出库表 WHERE 编号=?",
              {id, id});
    bareQuery(db, "DELETE FROM 出库明细 WHERE 总单编号=?", {id});
    bareQuery(db, "DELETE FROM 出库表 WHERE 编号=?", {id});
    bareCommit(db);
}

// The totals on years of requisitions through the window, each span after its first run (which
// sums the closed months it reads) is checked against the lines alone.
void goodsTotalsOnYears(int argc, char** argv, sqlite3* raw, const QDate& last) {
    YearFigures growth;
    auto car = db::Connection::open(CarDbPath());
    const stock::MovementSource source = Frm库存领料商品查询::Descriptor().source;
    OnYearSteps(argc, argv, "requisitions", [&](int years) { return FillRequisitionYears(years, last); }, [&](int years) {
        Frm库存领料商品查询 w;
        w.Form_Load();
        w.Opt统计表->setChecked(true);
        const QDate open(last.year(), last.month(), 1), lastClosed = open.addMonths(-1);
        const QDate day = lastClosed.addDays(14);
        const std::pair<const char*, std::pair<QDate, QDate>> spans[] = {
            {"requisition_goods_totals_whole", {open.addMonths(-12 * years + 1), last}},
            {"requisition_goods_totals_day", {day, day}},
            {"requisition_goods_totals_month", {lastClosed, open.addDays(-1)}},
            {"requisition_goods_totals_year", {last.addDays(-364), last}}};
        for (const auto& [name, span] : spans) {
            stock::Criteria c;
            c.from = span.first;
            c.to = span.second;
            FirstRunAndSame(std::string(name) + " on " + std::to_string(years) + " years",
                            [&] { return stock::GoodsTotals(*car, source, c).rows; },
                            [](const auto& a, const auto& z) { return a == z; });
            w.Cmd开始日期->setCaption(c.from.toString(Qt::ISODate));
            w.Cmd结束日期->setCaption(c.to.toString(Qt::ISODate));
            const auto [ours, bareMs] = medianPair(
                [&] { w.SetSQL(); },
                [&] { BareStoredSlices(raw, *car, source.goodsStore, stock::GoodsTotalsQuery(source, c)); }, 5);
            std::printf("# %s on %d years: %d goods, %zu statements\n", name, years, w.MSFlexGrid1->rows() - 1,
                        stock::GoodsTotalsQuery(source, c).slicedStatements(*car).size());
            growth.add(name, years, ours, bareMs, std::strcmp(name, "requisition_goods_totals_whole") == 0 ? 1000 : 200, 2);
        }
    });
    growth.growth("requisition_goods_totals_whole", true);
    for (const char* name : {"requisition_goods_totals_day", "requisition_goods_totals_month", "requisition_goods_totals_year"})
        growth.growth(name, false);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QElapsedTimer fillTime;
    fillTime.start();
    const QDate last = QDate::currentDate();
    FillRequisitions(last);
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);
    QtyChars = 7;
    MoneyChars = 10;
    Decimals = 2;

    bool ok = true;
    auto judge = [&](const char* figure, double ours, double bareMs, double target) {
        print(figure, ours, bareMs, target, kTargetRatio);
        ok = ok && ours < target && ours <= kTargetRatio * bareMs;
    };
    sqlite3* raw = OpenBare(CarDbPath());
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    Frm汽配销售出库 w;
    w.Form_Load();
    auto listFigure = [&](const char* figure, const QDate& from, double target) {
        w.DTPicker开始->setValue(from);
        w.DTPicker结束->setValue(last);
        const auto [ours, bareMs] = medianPair([&] { w.SetSQL(); }, [&] { bareList(raw, from, last); });
        std::printf("# %s: %d requisitions, current %lld with %zu lines\n", figure, w.listed(),
                    static_cast<long long>(w.currentId()), w.lines().size());
        judge(figure, ours, bareMs, target);
    };
    listFigure("list_31_days", last.addDays(-30), 30);
    listFigure("list_2_years", last.addDays(-kReqDays + 1), 100);

    {  // the row change to the 200-line requisition, from the row below it and back
        const int big = w.listed() - (kRequisitions - kBigRequisition);
        // The grid's own row change, as a key moves it there from the next row.
        const auto [ours, bareMs] = medianPairAfter([&] { w.MSFlexGrid1->setRow(big + 1); },
                                                    [&] { w.MSFlexGrid1->setRow(big); },
                                                    [&] { bareRowChange(raw, kBigRequisition); });
        w.MSFlexGrid1->setRow(big);  // back on it where the setup before a bare run left the row below
        std::printf("# row_change: %zu lines shown\n", w.lines().size());
        judge("row_change_200_lines", ours, bareMs, 5);
    }
    {
        // Each side in its own series: bare stores placeholder totals and ours the real ones, so in
        // turns every store would change the row, where alone each rewrites the values it stored.
        const double ours = medianMs([&] { requisitions::ValueDate(kBigRequisition); });
        const double bareMs = medianMs([&] { bareValueDate(kBigRequisition); });
        judge("value_date_200_lines", ours, bareMs, 10);
    }
    {  // the editor opened on the 200-line requisition, not issued: header, lists, lines and their totals
        auto car = db::Connection::open(CarDbPath());
        car->exec("UPDATE 出库表 SET 出库=0 WHERE 编号=?", {kBigRequisition});
        car->exec("UPDATE 出库明细 SET 审核=0 WHERE 总单编号=?", {kBigRequisition});
        SaleDocId = kBigRequisition;
        std::unique_ptr<Frm汽配销售单编辑> e;
        bool opened = true;  // a fresh editor for each of ours' runs, made untimed
        const auto [ours, bareMs] = medianPairAfter(
            [&] {
                if (!opened) return;
                e = std::make_unique<Frm汽配销售单编辑>();
                opened = false;
            },
            [&] {
                e->Form_Load();
                opened = true;
            },
            [&] { bareEditor(raw, kBigRequisition); });
        if (!opened) e->Form_Load();  // one made before a bare run, opened for the figures below
        std::printf("# editor: %d lines, %s\n", e->lineCount(), qPrintable(e->statusBar()->panelText(6)));
        judge("editor_open_200_lines", ours, bareMs, 30);

        // 添加 with the picker answering a stock row among the 60,000 and the line dialog closed
        // at once; then the line dialog storing a quantity, as EditMX runs it.
        const qint64 stockId = 40000;
        RegisterWindow("Frm选择库存名称", [] {
            PickOK = true;
            StockId = 40000;
        });
        bool store = false;
        RegisterWindow("Frm汽配销售单编辑数量", [&] {
            DataChanged = false;
            if (!store) return;
            const QVariant q =
                db::Connection::open(CarDbPath())->scalar("SELECT 数量 FROM 出库明细 WHERE 编号=?", {SaleLineId});
            DataChanged = requisitions::SaveLine(SaleLineId, {{QStringLiteral("数量"), q}},
                                                 {{QStringLiteral("数量"), q.toDouble() + 1}}) == requisitions::LineStatus::Done;
        });
        const auto [add, bareAdd] = medianPair([&] { e->SmartNetXpButton添加明细_Click(); },
                                               [&] { bareLineChange(raw, kBigRequisition, stockId, true); });
        judge("line_add_200_lines", add, bareAdd, 10);
        store = true;
        const auto [stored, bareStored] =
            medianPair([&] { e->EditMX(); }, [&] { bareLineChange(raw, kBigRequisition, stockId, false); });
        std::printf("# line store: %d lines\n", e->lineCount());
        judge("line_store_200_lines", stored, bareStored, 10);
    }
    {  // the issue and the reverse issue of a 200-line requisition, by turns; deleting one
        const qint64 id = copyRequisition();
        const auto [issue, bareIn, reverse, bareBack] = cyclesInTurns(
            [&] { requisitions::Issue(id); }, [&] { requisitions::Reverse(id); }, [&] { bareIssue(id, false); },
            [&] { bareIssue(id, true); }, [] {}, [] {});
        std::printf("# issue: %d lines issued\n",
                    db::Connection::open(CarDbPath())
                        ->scalar("SELECT count(*) FROM 出库明细 WHERE 总单编号=?", {id})
                        .toInt());
        judge("issue_200_lines", issue, bareIn, 50);
        judge("reverse_200_lines", reverse, bareBack, 50);
        qint64 doomed = 0;
        const auto [ours, bareMs] = medianPairAfter([&] { doomed = copyRequisition(); },
                                                    [&] { requisitions::Delete(doomed); }, [&] { bareDelete(doomed); });
        judge("delete_200_lines", ours, bareMs, 10);
    }
    goodsTotalsOnYears(argc, argv, raw, last);
    sqlite3_close(raw);
    std::printf("# %s\n", ok ? "all within their targets" : "some figures outside their targets");
    return 0;
}
