// The customer windows on a large customer file: 5,000 partners, 200 types in
// three levels and 50 trades. The list's first screen with its count, a click
// on a type node, the picker's opening and its queries. Prints our time beside
// bare SQLite stepping the same statements over the same rows.
#include "BareFile.h"
#include "BoardData.h"
#include "common/SharedVars.h"
#include "customers/Customers.h"
#include "customers/Frm客户管理.h"
#include "customers/Frm选择客户名称.h"
#include "platform/ui/TestMode.h"

using namespace bench;

namespace {

constexpr int kPartners = 5000, kTops = 8, kChildren = 4, kGrandChildren = 5, kTrades = 50;
constexpr double kListTargetMs = 300, kTreeTargetMs = 200, kPickerTargetMs = 100, kTargetRatio = 2;
constexpr int kFirstScreen = 40;  // rows a maximised list shows
// Bare SQLite's LIMIT uses this number, so it has to equal the rows the grid fetches at once, or
// the two sides read different amounts. The 40 rows of a screen fit in one page.
constexpr int kPageRows = 60;     // the grid's page (PartnerViews)

// Fills the type tree, the trades and the partners, and returns a single key, that of the first
// top-level type (C2), for the tree click in main.
std::vector<QString> fill() {
    std::vector<codetree::Node> types{{"", "C1", "所有类型"}};
    std::vector<QString> leaves;
    for (int t = 2; t <= kTops; ++t) {
        const QString top = QStringLiteral("C%1").arg(t);
        types.push_back({"", top, QStringLiteral("类型%1").arg(t)});
        // C2 gets 12 children instead of 4, so its subtree is 1 + 12 * (1 + 5) = 73 types. The
        // other tops have 1 + 4 * 6 = 25.
        for (int c = 1; c <= kChildren + (t == 2 ? 8 : 0); ++c) {
            const QString child = QStringLiteral("%1-%2").arg(top).arg(c, 4, 10, QChar('0'));
            types.push_back({top, child, QStringLiteral("类型%1-%2").arg(t).arg(c)});
            for (int g = 1; g <= kGrandChildren; ++g) {
                const QString leaf = QStringLiteral("%1-%2").arg(child).arg(g, 4, 10, QChar('0'));
                types.push_back({child, leaf, QStringLiteral("类型%1-%2-%3").arg(t).arg(c).arg(g)});
                leaves.push_back(leaf);
            }
        }
    }
    // The loops build 1 + 73 + 6 * 25 = 224 nodes. The cut drops the last 24, all of them below
    // C8, which stays as a type without children, so no parent is lost.
    types.resize(200);
    auto c = customers::Open();
    customers::StoreTypes(*c, types);
    // One transaction holds all 5,050 inserts; otherwise SQLite would commit each row by itself.
    db::Transaction tr(*c);
    for (int i = 1; i <= kTrades; ++i) c->exec("INSERT INTO 行业类别 (行业类别) VALUES (?)", {QStringLiteral("行业%1").arg(i)});
    for (int i = 0; i < kPartners; ++i) {
        // Steps of 7 modulo the prime 199 reach each of the indexes 1 to 199 once in 199 partners,
        // so a type gets 25 or 26 of them. Index 0, the root C1, gets none. The 73 types of C2
        // hold 1,836 partners together.
        const codetree::Node& type = types[std::size_t(1 + (i * 7) % 199)];
        c->exec("INSERT INTO 客户表 (登入日期, 客户名称, 缩写, 客户性质, 客户性质代码, 行业类别, 电话, 详细地址, 业务员, 期初金额) "
                "VALUES (?, ?, ?, ?, ?, ?, '13800000000', ?, '王', 0)",
                {QDate(2024, 1, 1).addDays(i % 700).toString("yyyy-MM-dd"), QStringLiteral("客户%1公司").arg(i),
                 QStringLiteral("KH%1").arg(i), type.name, type.key, QStringLiteral("行业%1").arg(1 + i % kTrades),
                 QStringLiteral("某路%1号").arg(i)});
    }
    tr.commit();
    return {types[1].key};
}

// The values stand in the order of the question marks in the SQL.
struct Statement {
    QByteArray sql;
    db::Params params;
};

// The count and the first page as the grid reads them.
std::vector<Statement> listStatements(const customers::ListFilter& f, const QStringList& columns) {
    // The clauses are appended straight after the table name, so their text has to bring its own
    // leading space. Only the page needs the order; the count takes the bare condition.
    const customers::Clause w = customers::ListWhere(f), wo = customers::ListWhereAndOrder(f);
    Statement count{("SELECT COUNT(*) FROM 客户表" + w.sql).toUtf8(), w.params};
    // The join puts the quotes between the names and the literal adds the outer two: columns a and
    // b give SELECT "a", "b".
    Statement page{QStringLiteral("SELECT \"%1\" FROM 客户表").arg(columns.join("\", \"")).toUtf8() +
                       (wo.sql + " LIMIT ? OFFSET ?").toUtf8(),
                   wo.params};
    // LIMIT and OFFSET are the last placeholders, so their values go in after those of the filter.
    page.params.push_back(kPageRows);
    page.params.push_back(0);
    return {count, page};
}

void runBare(sqlite3* db, const std::vector<Statement>& statements) {
    for (const Statement& s : statements) bareQuery(db, s.sql.constData(), s.params);
}

// Reads the cells of the first screen and drops the texts. Data starts at row 1 and column 1, and
// a list shorter than 40 rows is read only to its end.
void readScreen(const ui::FlexGrid* g, int count) {
    for (int r = 1; r <= std::min(kFirstScreen, count); ++r)
        for (int c = 1; c < g->cols(); ++c) (void)g->textMatrix(r, c);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    const QString topKey = fill().front();

    const BareFile bare(CustomerDbPath());
    bool ok = true;
    // A figure has to meet both limits: 50 ms beside 20 ms of bare time fails at ratio 2 although
    // it is far below 300 ms. One miss keeps ok false to the end.
    auto judge = [&](const char* figure, double ours, double bareTime, double target) {
        print(figure, ours, bareTime, target, kTargetRatio);
        ok = ok && ours < target && ours <= kTargetRatio * bareTime;
    };
    const QStringList pickColumns{"编号", "客户名称", "缩写", "客户性质", "行业类别", "客户性质代码"};
    const std::vector<Statement> treeReads{{"SELECT 父代号, 代号, 名称 FROM 客户性质", {}},
                                           {"SELECT 行业类别 FROM 行业类别", {}}};

    // The list: the query with its count, and the first screen of rows read.
    {
        // Built before the timing starts, so the list figure covers only the query and the
        // reading; the building is timed further down.
        Frm客户管理 w;
        w.Form_Load();
        w.Form_Resize();
        const std::vector<Statement> listed = listStatements({}, customers::PartnerColumns());
        const auto [ours, bareList] = medianPair(
            [&] {
                w.SetSQL();
                readScreen(w.MSFlexGrid1, w.listed());
            },
            [&] { runBare(bare, listed); });
        // A wrong count is only reported on stderr and does not change the exit code.
        if (w.listed() != kPartners) std::fprintf(stderr, "list: %d partners\n", w.listed());
        judge("customer_list_first_screen_and_count", ours, bareList, kListTargetMs);

        // A click on a top-level type: its subtree of 73 types.
        w.TreeView性质->selectKey(topKey);
        // The same condition as the selected node, set by hand for the bare statements.
        customers::ListFilter f;
        f.typeKey = topKey;
        const std::vector<Statement> typeListed = listStatements(f, customers::PartnerColumns());
        const auto [click, bareClick] = medianPair(
            [&] {
                w.TreeView性质_Click();
                readScreen(w.MSFlexGrid1, w.listed());
            },
            [&] { runBare(bare, typeListed); });
        std::fprintf(stderr, "tree click: %d partners\n", w.listed());
        judge("customer_list_type_click", click, bareClick, kTreeTargetMs);

        {
            // Opened outside the timed part, so only the count and the page are measured.
            auto c = customers::Open();
            const double svc = medianMs([&] {
                customers::CountRows(*c, {});
                customers::ListPage(*c, {}, 0, kPageRows);
            });
            std::printf("INFO customer_list_service_count_and_page ours_ms=%.2f (the rest of the figure is the grid)\n", svc);
        }
        // A new window in each run, so its building and its destruction are both in the time.
        const double opening = medianMs([&] {
            Frm客户管理 again;
            again.Form_Load();
            again.Form_Resize();
            readScreen(again.MSFlexGrid1, again.listed());
        });
        std::printf("INFO customer_list_opening ours_ms=%.2f (window built, lists and trees read, first screen)\n",
                    opening);
    }

    // The picker: its opening (trees, remembered nodes, query, first screen) and its queries.
    {
        // Four statements in all: the two tree reads, then the count and the first page with the
        // picker's columns.
        std::vector<Statement> open = treeReads;
        for (const Statement& s : listStatements({}, pickColumns)) open.push_back(s);
        const double opening = medianMs([&] {
            Frm选择客户名称 w;
            w.Form_Load();
            w.Form_Resize();
            readScreen(w.MSFlexGrid1, w.listed());
        });
        // Its reads, as the opening takes the file: the two trees' rows, the count and the first page.
        const auto [openDb, openBare] = medianPair(
            [&] {
                // Here opening the connection is part of our time, while the bare side steps on
                // the file opened once above.
                auto c = db::Connection::open(CustomerDbPath());
                customers::LoadTypes(*c);
                customers::ListEntries(*c, QStringLiteral("行业类别"));
                customers::CountRows(*c, {});
                customers::ListPage(*c, {}, 0, kPageRows, pickColumns);
            },
            [&] { runBare(bare, open); });
        judge("customer_picker_opening_database", openDb, openBare, kPickerTargetMs);
        // The window itself is built, its trees filled and the remembered nodes read, which bare
        // stepping has no part of: no ratio for it.
        print("customer_picker_opening", opening, openBare, kPickerTargetMs, 0);
        // Checked by hand because judge would also apply the ratio.
        ok = ok && opening < kPickerTargetMs;

        Frm选择客户名称 w;
        w.Form_Load();
        w.Form_Resize();
        struct Query {
            const char* figure;
            QString name, abbrev;
            bool type;
        } queries[] = {
            {"customer_picker_query_name", QStringLiteral("12"), {}, false},
            {"customer_picker_query_abbreviation", {}, QStringLiteral("KH49"), false},
            {"customer_picker_query_type", {}, {}, true},
        };
        // Each round sets both texts and the tree node, so no condition of the round before stays
        // behind. In the filled data 199 names contain 12 and 111 abbreviations begin with KH49.
        for (const Query& q : queries) {
            w.Text1->setText(q.name);
            w.Text2->setText(q.abbrev);
            w.TreeView性质->selectIndex(q.type ? 2 : 1);
            // Taken after the controls are set, so that bare SQLite runs with the window's own
            // filter.
            const std::vector<Statement> picked = listStatements(w.filter(), pickColumns);
            const auto [ours, bareSide] = medianPair(
                [&] {
                    w.SetSQL();
                    readScreen(w.MSFlexGrid1, w.listed());
                },
                [&] { runBare(bare, picked); });
            std::fprintf(stderr, "%s: %d partners\n", q.figure, w.listed());
            judge(q.figure, ours, bareSide, kPickerTargetMs);
        }
    }
    return ok ? 0 : 1;
}
