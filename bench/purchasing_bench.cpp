// The purchase documents over two years of purchasing (bench/PurchaseData.h, the goods in
// three warehouses): a month of receipts, two years' first screen with the count, posting
// and reversing a 200-line receipt and importing a 200-line order, each beside bare SQLite
// running the same statements on the same rows; then, through the list window, its opening
// on the two years' 20,000 open receipts and posting and reversing from it.
#include "PurchaseData.h"

#include "common/SharedVars.h"
#include "common/Windows.h"
#include "purchasing/DocumentView.h"
#include "purchasing/Frm汽配进货.h"
#include "purchasing/PurchaseDocuments.h"

#include <array>

using namespace bench;
using purchasing::PurchaseDocuments;

namespace {

// kDocLines is both the size of the documents made here and the 总项数 the bare statements write
// back, so the two stay in step when it changes.
constexpr int kDocLines = 200, kPageRows = 60;
constexpr double kTargetRatio = 2;

// A document of `type` with 200 lines of distinct goods in 总仓.
qint64 addDocument(const QString& type, const QString& orderNo) {
    // The document is committed here, on a connection of its own, so that the other connections
    // see it as soon as the id is returned.
    auto c = db::Connection::open(CarDbPath());
    db::Transaction t(*c);
    c->exec("INSERT INTO 进库表 (类型, 订货单号, 采购单号, 供应商, 日期, 仓库, 折扣) VALUES (?, ?, ?, '供应商001', ?, '总仓', 100)",
            {type, orderNo, type == "订货" ? QString() : QStringLiteral("B1"), QDate::currentDate()});
    const qint64 id = c->lastInsertId();
    // Quantities run from 2 to 6 and prices from 5 to 34: k = 31 gives quantity 2 + 1 = 3 at price
    // 5 + 1 = 6. The step of 97 spreads the goods over the catalogue instead of taking neighbours.
    for (int k = 0; k < kDocLines; ++k)
        c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 单位, 数量, 进货价, 含税单价, 仓库) VALUES (?, ?, ?, '个', ?, ?, ?, '总仓')",
                {id, PurGoodsCode(k * 97), QStringLiteral("配件%1").arg(k * 97 % kPurGoods), 2 + k % 5, 5.0 + k % 30,
                 5.0 + k % 30});
    t.commit();
    return id;
}

// Values come in the order of the first three placeholders of kCount and kPage; a page query needs
// its limit and offset appended after them. As yyyy-MM-dd text, dates compare in calendar order.
std::vector<QVariant> listParams(const QString& type, const QDate& from, const QDate& to) {
    return {type, from.toString("yyyy-MM-dd"), to.toString("yyyy-MM-dd")};
}

// A receipt whose 结清 is NULL counts as open, the same as 0.
constexpr const char* kCount =
    "SELECT count(*) FROM 进库表 WHERE 类型 IN (?) AND coalesce(结清,0)=0 AND 日期>=? AND 日期<=?";
// The inner query picks the page's 编号 and the outer one reads the full rows. The outer ORDER BY is
// needed because IN passes on no order.
constexpr const char* kPage =
    "SELECT * FROM 进库表 WHERE 编号 IN (SELECT 编号 FROM 进库表 WHERE 类型 IN (?) AND coalesce(结清,0)=0 AND 日期>=? AND "
    "日期<=? ORDER BY 编号 LIMIT ? OFFSET ?) ORDER BY 编号";

// The posting's statements, bare: the header, the lines, each line's stock row found and moved and
// the line marked, the header marked and totalled.
void barePost(sqlite3* db, qint64 doc, bool reverse) {
    // IMMEDIATE takes the write lock before the first read, so the stock figures read below cannot
    // be changed by another connection before they are written back.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bareQuery(db, "SELECT 类型, 仓库, 订货单号, 采购单号, 供应商, 入库 FROM 进库表 WHERE 编号=?", {doc});
    // The answer is fetched for its cost and not acted on: the caller must pass a document that
    // may be reversed.
    if (reverse) bareQuery(db, "SELECT EXISTS (SELECT 1 FROM 进货结帐单 WHERE 进货单编号=?)", {doc});
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 编号, 编码, 数量, 进货价 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, doc);
    struct Line {
        qint64 id;
        QString code;
        double qty, price;
    };
    // The lines are collected and their statement finalized before the loop, which updates the
    // same 进货明细 rows.
    std::vector<Line> lines;
    while (sqlite3_step(st) == SQLITE_ROW)
        lines.push_back({sqlite3_column_int64(st, 0), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                         sqlite3_column_double(st, 2), sqlite3_column_double(st, 3)});
    sqlite3_finalize(st);
    for (const Line& l : lines) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT 编号, 数量, 金额, 成本 FROM 库存表 WHERE 编码=? AND 仓库='总仓' ORDER BY 编号 LIMIT 1", -1,
                           &s, nullptr);
        const QByteArray code = l.code.toUtf8();
        sqlite3_bind_text(s, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_step(s);
        const qint64 row = sqlite3_column_int64(s, 0);
        const double qty = sqlite3_column_double(s, 1), value = sqlite3_column_double(s, 2);
        sqlite3_finalize(s);
        // Moving average: 10 in stock worth 100 plus 5 received at 16 gives n = 15, v = 180 and a
        // cost of 12. Reversing takes the same 5 and 80 off again and returns to 10, 100 and 10,
        // so a post and its reversal leave the stock as found.
        const double n = reverse ? qty - l.qty : qty + l.qty;
        const double v = reverse ? value - l.qty * l.price : value + l.qty * l.price;
        bareQuery(db, "UPDATE 库存表 SET 数量=?, 金额=?, 成本=?, 批发价=?, 代理价=?, 另售价=? WHERE 编号=?",
             {n, v, v / n, v / n, v / n, v / n, row});
        // A reversal clears 审核 but still writes the stock row's number into 库编号.
        bareQuery(db, "UPDATE 进货明细 SET 审核=?, 库编号=? WHERE 编号=?", {reverse ? 0 : 1, row, l.id});
    }
    bareQuery(db, "UPDATE 进库表 SET 入库=? WHERE 编号=?", {reverse ? 0 : 1, doc});
    bareQuery(db, "SELECT count(*), sum(数量), sum(数量*进货价), sum(数量*含税单价) FROM 进货明细 WHERE 总单编号=?", {doc});
    // The sums were read just above for their cost; fixed values are bound in their place, so
    // after a bare run the header does not hold the lines' real totals.
    bareQuery(db, "UPDATE 进库表 SET 总项数=?, 总数量=?, 小计=?, 金额=? WHERE 编号=?", {kDocLines, 1.0, 1.0, 1.0, doc});
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The import's statements, bare: the counter, the header, the lines copied, the header completed
// and totalled; then the new document removed again (outside the timing).
qint64 bareImport(sqlite3* db, qint64 order) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bareQuery(db, "SELECT 入库 FROM 进库表 WHERE 编号=?", {order});  // an order received once is refused
    // OFFSET 6 reads the seventh row while the update names rowid 7; the two are the same row as
    // long as rowids 1 to 7 have no gap.
    bareQuery(db, "SELECT rowid, 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 6");
    bareQuery(db, "UPDATE 基本参数 SET 内容=内容+1 WHERE rowid=7");
    bareQuery(db, "INSERT INTO 进库表 (日期, 仓库, 订货单号, 采购单号, 类型) VALUES (?, '总仓', '', 'X', '进货')",
         {QDate::currentDate().toString("yyyy-MM-dd")});
    // Must be read before the lines are copied, since the next insert on this connection replaces
    // the value.
    const qint64 id = sqlite3_last_insert_rowid(db);
    bareQuery(db, "SELECT 编号, 数量 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", {order});
    // One statement copies all the lines; the first parameter is the new document and the second
    // the order. ORDER BY inserts them in the order's own sequence.
    bareQuery(db,
         "INSERT INTO 进货明细 (总单编号, 数量, 名称, 编码, 型号, 规格, 品牌, 车型, 发动机, 进货价, 含税单价, 税率, 单位, 产地, "
         "代码, 仓库, 分类, 分类代码, 备注, 库编号, 尺码定义) SELECT ?, 数量, 名称, 编码, 型号, 规格, 品牌, 车型, 发动机, 进货价, "
         "含税单价, 税率, 单位, 产地, 代码, 仓库, 分类, 分类代码, 备注, 库编号, 尺码定义 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号",
         {id, order});
    // Here the order is bound first, as the source of the copied columns, and the new document
    // second, as the row to change.
    bareQuery(db, "UPDATE 进库表 SET (订货单号, 供应商, 仓库, 业务员, 仓管员, 供应商编号, 备注) = (SELECT 订货单号, 供应商, 仓库, "
             "业务员, 仓管员, 供应商编号, 备注 FROM 进库表 WHERE 编号=?) WHERE 编号=?",
         {order, id});
    bareQuery(db, "SELECT count(*), sum(数量), sum(数量*进货价), sum(数量*含税单价) FROM 进货明细 WHERE 总单编号=?", {id});
    bareQuery(db, "UPDATE 进库表 SET 总项数=?, 总数量=?, 小计=?, 金额=? WHERE 编号=?", {kDocLines, 1.0, 1.0, 1.0, id});
    // Marks the order as received under the new document's 采购单号; this is what the caller has to
    // undo before the order can be imported again.
    bareQuery(db, "UPDATE 进库表 SET 入库=1, 采购单号=? WHERE 编号=?", {QStringLiteral("X"), order});
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The id is returned so that the caller can delete the document after the timing.
    return id;
}

// The list's reads, bare, as the window makes them on opening and after a posting: the count,
// the two pages the screen on the last row spans, the current document's header and lines and
// its first line's stock row.
void bareRefresh(sqlite3* db, const QDate& from, const QDate& to, qint64 doc) {
    // The column list is taken from the purchasing code itself, so the bare page reads the columns
    // named there even when that list changes.
    const QByteArray page =
        QStringLiteral("SELECT %1 FROM 进库表 WHERE 编号 IN (SELECT 编号 FROM 进库表 WHERE 类型 IN (?) AND coalesce(结清,0)=0 "
                       "AND 日期>=? AND 日期<=? ORDER BY 编号 LIMIT ? OFFSET ?) ORDER BY 编号")
            .arg(db::QuotedNames(purchasing::DocumentColumns()))
            .toUtf8();
    const auto pageAt = [&](qint64 offset) {
        auto p = listParams("进货", from, to);
        p.push_back(qint64(200));
        p.push_back(offset);
        bareQuery(db, page.constData(), p);
    };
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kCount, -1, &st, nullptr);
    const auto p = listParams("进货", from, to);
    for (int i = 0; i < 3; ++i) {
        const QByteArray b = p[std::size_t(i)].toString().toUtf8();
        sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    sqlite3_step(st);
    const qint64 count = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // Integer division finds the start of the last page of 200: a count of 20,001 gives 20000 /
    // 200 * 200 = 20000, and the page before it starts at 19800. With 200 rows or fewer the second
    // offset is negative, which SQLite treats as 0.
    pageAt((count - 1) / 200 * 200);
    pageAt((count - 1) / 200 * 200 - 200);
    const QByteArray header = QStringLiteral("SELECT %1 FROM 进库表 WHERE 编号=?")
                                  .arg(db::QuotedNames(purchasing::DocumentColumns()))
                                  .toUtf8();
    bareQuery(db, header.constData(), {doc});
    const QByteArray lines = QStringLiteral("SELECT %1 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号")
                                 .arg(db::QuotedNames(purchasing::DocumentLineColumns()))
                                 .toUtf8();
    bareQuery(db, lines.constData(), {doc});
    bareQuery(db, "SELECT * FROM 库存表 WHERE 编号=1");
}

// The posting's plan shown before the confirmation, bare: the header, the lines and each
// line's stock row, in one read transaction.
void barePlan(sqlite3* db, qint64 doc) {
    // A plain BEGIN takes no write lock; the reads that follow share one snapshot, so header,
    // lines and stock agree with each other.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bareQuery(db, "SELECT 类型, 仓库, 订货单号, 采购单号, 供应商, 入库 FROM 进库表 WHERE 编号=?", {doc});
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 编码 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, doc);
    QStringList codes;
    while (sqlite3_step(st) == SQLITE_ROW)
        codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& code : codes)
        bareQuery(db, "SELECT 编号, 数量, 金额, 成本 FROM 库存表 WHERE 编码=? AND 仓库='总仓' ORDER BY 编号 LIMIT 1", {code});
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Lines and header go in one transaction, so no reader sees lines without their header. Stock is
// not touched, so a posted document must be reversed first.
void removeDocument(qint64 id) {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction t(*c);
    c->exec("DELETE FROM 进货明细 WHERE 总单编号=?", {id});
    c->exec("DELETE FROM 进库表 WHERE 编号=?", {id});
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    QElapsedTimer fillTime;
    fillTime.start();
    // A fixed last day keeps the ranges of the first two figures the same whatever day the
    // benchmark runs.
    const QDate last(2026, 12, 16);
    FillPurchasing(last);
    FillPurWarehouses();
    std::printf("# filled in %.1f s\n", double(fillTime.elapsed()) / 1000);

    bool ok = true;
    // A figure passes when it is under its own target and at most twice the bare time: with a
    // target of 50, 30 ms against a bare 14 fails, as 30 > 28. One failure keeps ok false for the
    // rest of the run.
    auto judge = [&](const char* figure, double ours, double bareMs, double target) {
        print(figure, ours, bareMs, target, kTargetRatio);
        ok = ok && ours < target && ours <= kTargetRatio * bareMs;
    };
    auto car = db::Connection::open(CarDbPath());
    sqlite3* raw = OpenBare(CarDbPath());
    // Our code and this connection write the same file in turn; the bare side waits for a lock as
    // long as the db layer's constant says instead of failing at once.
    sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);

    // The receipts of a range: their count and one page of `pageRows` (0: every row), ours and bare.
    auto listFigure = [&](const char* figure, const QDate& from, int pageRows, double target) {
        const purchasing::ListQuery q{2, from, last, purchasing::PostedFilter::All};
        int count = 0;
        // Ours runs first: bare's page is as long as ours counted.
        const auto [ours, bareMs] = medianPair(
            [&] {
                count = PurchaseDocuments::Count(*car, q);
                PurchaseDocuments::Page(*car, q, 0, pageRows > 0 ? pageRows : count);
            },
            [&] {
                bareQuery(raw, kCount, listParams("进货", from, last));
                auto p = listParams("进货", from, last);
                p.push_back(qint64(pageRows > 0 ? pageRows : count));
                p.push_back(qint64(0));
                bareQuery(raw, kPage, p);
            });
        std::printf("# %s: %d documents\n", figure, count);
        judge(figure, ours, bareMs, target);
    };
    // Both ends are included: 2026-11-17 to 2026-12-16, 30 days. The 0 asks for the whole month as
    // one page.
    listFigure("month_of_receipts", last.addMonths(-1).addDays(1), 0, 50);
    // The + 1 makes the range exactly kPurDays days long, as the last day itself counts.
    listFigure("two_years_first_screen", last.addDays(-kPurDays + 1), kPageRows, 200);
    {  // posting and reversing a 200-line receipt, turn about
        // One receipt serves both sides: each posting is undone by the reversal after it, so the
        // next cycle again starts from an unposted document. A refusal would break that chain,
        // hence the printed notes.
        const qint64 doc = addDocument("进货", {});
        const auto [post, barePostMs, back, bareBackMs] = cyclesInTurns(
            [&] {
                if (!PurchaseDocuments::Post(doc).done()) std::printf("# posting refused\n");
            },
            [&] {
                if (!PurchaseDocuments::Reverse(doc).done()) std::printf("# reversal refused\n");
            },
            [&] { barePost(raw, doc, false); }, [&] { barePost(raw, doc, true); }, [] {}, [] {});
        judge("post_200_line_receipt", post, barePostMs, 100);
        judge("reverse_200_line_receipt", back, bareBackMs, 100);
    }
    {  // importing a 200-line order
        const qint64 order = addDocument("订货", QStringLiteral("900001"));
        // Set by our import and by the bare one alike, so that removeMade can clear up after
        // either; 0 means there is no new document.
        qint64 made = 0;
        int refused = 0;
        // An imported order counts as received: each run imports it afresh.
        const auto removeMade = [&] {
            removeDocument(made);
            made = 0;
            db::Connection::open(CarDbPath())->exec("UPDATE 进库表 SET 入库=0, 采购单号=NULL WHERE 编号=?", {order});
        };
        const auto [ours, bareMs] = medianPairAfter(
            removeMade,
            [&] {
                made = PurchaseDocuments::Import(2, order, "900001", "总仓").id;
                refused += made == 0;
            },
            [&] { made = bareImport(raw, order); });
        // Clears what the last run may have left, as a leftover copy would be counted among the
        // receipts in the list window below.
        removeMade();
        if (refused > 0) std::fprintf(stderr, "import_200_line_order: nothing imported %d times\n", refused);
        judge("import_200_line_order", ours, bareMs, 50);
    }
    {  // the list window on the two years' open receipts, the 200-line receipt current, and posting from it
        // These globals are set before the first window is created, so that opening and drawing
        // work with the same settings in each run. DocMode 2 is the mode passed as 2 to ListQuery
        // and Import above.
        Decimals = 2;
        QtyChars = 7;
        MoneyChars = 10;
        GridFontSize = 10;
        DocMode = 2;
        const QDate from = last.addDays(-kPurDays + 1), to = QDate::currentDate();
        // The window takes its start date from this stored setting, so the two-year range has to
        // be written before Form_Load.
        db::Connection::open(LocalDbPath())
            ->exec("UPDATE 状态表 SET 内容=? WHERE 说明='采购入库开始日期'", {from.toString(Qt::ISODate)});
        // The current employee gets both 汽配审核 and 汽配作废, as the button clicked below both posts and
        // reverses.
        car->exec("INSERT INTO 员工档案 (姓名, 汽配审核, 汽配作废) VALUES ('王', 1, 1)");
        CurEmployeeId = std::int32_t(car->lastInsertId());
        // Added last, the receipt has the highest 编号 and so stands on the list's last row, the one
        // bareRefresh reads around.
        const qint64 doc = addDocument("进货", {});
        sqlite3* local = OpenBare(LocalDbPath());
        sqlite3_busy_timeout(local, db::kBusyTimeoutMs);

        int listed = 0, lines = 0;
        // The window is built, loaded, shown and destroyed inside the timed part, so each run is a
        // fresh opening.
        const auto [openMs, bareOpen] = medianPair(
            [&] {
                Frm汽配进货 w;
                w.Form_Load();
                w.show();
                listed = w.listed();
                lines = int(w.lines().size());
            },
            [&] {
                for (const char* key : {"采购入库开始日期", "采购入库入库标志"})
                    bareQuery(local, "SELECT 内容 FROM 状态表 WHERE 说明=? ORDER BY rowid LIMIT 1", {QString::fromUtf8(key)});
                bareRefresh(raw, from, to, doc);
                bareQuery(local, "SELECT * FROM 显示宽度表 WHERE 内容='采购入库' ORDER BY rowid LIMIT 1");
            });
        std::printf("# the list: %d documents, the current one's %d lines\n", listed, lines);
        judge("purchase_list_open", openMs, bareOpen, 60);

        // The confirmation answered at once: what the operator waits for is the list's part.
        RegisterWindow("Frm汽配进货确认单", [] { ConfirmOK = true; });
        // One window stays open through all the cycles, so these figures leave out the cost of
        // opening it.
        Frm汽配进货 w;
        w.Form_Load();
        w.show();
        if (w.currentId() != doc) std::printf("# the receipt is not current\n");
        // Reads the stored 入库 rather than the window's state, so a click that changed nothing in
        // the database is noticed.
        const auto postedNow = [&] { return car->scalar("SELECT 入库 FROM 进库表 WHERE 编号=?", {doc}).toInt() != 0; };
        int refusedPosts = 0, refusedReversals = 0;
        // The same button posts an open receipt and reverses a posted one, so the two identical
        // clicks depend on their order. The last two callbacks check after each step that 入库
        // really changed.
        const auto [post, barePostMs, back, bareBackMs] = cyclesInTurns(
            [&] { w.SmartNetXpButton入库_Click(); },
            [&] { w.SmartNetXpButton入库_Click(); },
            [&] {
                // The bare side repeats the whole click: the plan for the confirmation, the
                // posting, then the list read again.
                barePlan(raw, doc);
                barePost(raw, doc, false);
                bareRefresh(raw, from, to, doc);
            },
            [&] {
                // Asked once here, before the confirmation, and again by barePost inside its
                // transaction.
                bareQuery(raw, "SELECT EXISTS (SELECT 1 FROM 进货结帐单 WHERE 进货单编号=?)", {doc});
                barePost(raw, doc, true);
                bareRefresh(raw, from, to, doc);
            },
            [&] { refusedPosts += !postedNow(); }, [&] { refusedReversals += postedNow(); });
        if (refusedPosts > 0) std::printf("# posting from the list refused %d times\n", refusedPosts);
        if (refusedReversals > 0) std::printf("# reversal from the list refused %d times\n", refusedReversals);
        judge("post_from_the_list", post, barePostMs, 60);
        judge("reverse_from_the_list", back, bareBackMs, 60);
        UnregisterWindow("Frm汽配进货确认单");
        sqlite3_close(local);
    }
    sqlite3_close(raw);
    // The verdict is given in this line alone; the exit code is 0 either way.
    std::printf("# %s\n", ok ? "all within their targets" : "some figures outside their targets");
    return 0;
}
