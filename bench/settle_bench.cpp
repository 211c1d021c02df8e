// Settling on two years of history: 220,000 occupancies, 2.2 million settled lines,
// 250,000 payments, 5,000 member cards with 150,000 charges. The figures of a
// 100-line bill, then its closing paid partly by card and the rest in cash. Prints
// our time beside bare SQLite doing the same statements on the same rows.
#include "BareFile.h"
#include "BoardData.h"
#include "common/DbFiles.h"
#include "common/SharedVars.h"
#include "frontdesk/Frm收银结帐确认.h"
#include "frontdesk/Settlement.h"
#include "members/MemberCards.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TestMode.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace bench;

namespace {

// The counts hang together: tdrink rows are dealt ten to an occupancy, so 2,200,000 lines exactly
// cover 220,000 occupancies, and 150,000 charges over 5,000 cards make 30 a card. Raising
// kSettledLines alone would write 库编号 values that no historical occupancy has.
constexpr int kOccupancies = 220000, kSettledLines = 2200000, kPayments = 250000, kCards = 5000, kCharges = 150000;
const QString kDept = QStringLiteral("中餐");

// Bulk rows through one prepared statement in one transaction.
QString day(int i) { return QDate(2023, 1, 1).addDays(i % 730).toString("yyyy-MM-dd"); }
// Pads to five digits, so 7 gives M00007. Bill n is opened on card n, so the number of bills has
// to stay below kCards.
QString cardNo(int i) { return QStringLiteral("M%1").arg(i, 5, 10, QChar('0')); }

// Occupancies are referred to by computed numbers from 1 up, not by ids read back, so this has to
// run before openBill adds rows to libtab.
void fillHistory() {
    // 300 tables a day: row 299 still falls on 2023-01-01 and row 300 on the next day. The rows
    // span a little over 733 days, so day() wraps the last 1,000 of them onto the first four
    // dates.
    bulk(LibDbPath(), "INSERT INTO libtab (台号, 部门, 价格, 实收, 结清, 统计日期) VALUES (?, '中餐', 300, 300, 1, ?)", kOccupancies,
         [](sqlite3_stmt* st, int i) {
             text(st, 1, QString::number(i % 300));
             text(st, 2, day(i / 300));
         });
    bulk(LibDbPath(),
         "INSERT INTO tdrink (编号, 名称, 份数, 单价, 单位, 确认, 统计日期, 价格, 库编号) VALUES (?, ?, 1, 30, '份', 1, ?, 30, ?)",
         kSettledLines, [](sqlite3_stmt* st, int i) {
             // Rows 0 to 9 go to occupancy 1 and row 2,199,999 to occupancy 220,000. Ten lines at
             // 30 make the 300 that libtab carries as the price.
             const int occ = 1 + i / 10;
             text(st, 1, QString::number(occ));
             text(st, 2, QStringLiteral("菜%1").arg(i % 500));
             text(st, 3, day(occ / 300));
             sqlite3_bind_int64(st, 4, occ);
         });
    bulk(LibDbPath(), "INSERT INTO 帐单表 (库编号, 帐单编号, 金额, 结帐方式, 收银员, 结帐日期) VALUES (?, ?, 300, '现金', '王', ?)",
         kPayments, [](sqlite3_stmt* st, int i) {
             // With more payments than occupancies, the modulo gives the first 30,000 occupancies
             // a second payment.
             sqlite3_bind_int64(st, 1, 1 + i % kOccupancies);
             text(st, 2, QString::number(i));
             text(st, 3, day(i / 340));
         });
    bulk(CardDbPath(), "INSERT INTO 会员表 (卡号, 性质, 姓名, 有效日期, 透支限额) VALUES (?, '有效', '客', '3010-01-01', 100)", kCards,
         [](sqlite3_stmt* st, int i) { text(st, 1, cardNo(i)); });
    // 100,000 prepaid against 30 charges of 50 leaves 98,500 on a card, far more than the 100 a
    // timed payment takes from it.
    bulk(CardDbPath(), "INSERT INTO 预付款 (卡号, 日期, 金额) VALUES (?, '2023-01-01', 100000)", kCards,
         [](sqlite3_stmt* st, int i) { text(st, 1, cardNo(i)); });
    bulk(CardDbPath(), "INSERT INTO 消费表 (会员卡号, 消费日期, 部门, 金额, 库编号) VALUES (?, ?, '中餐', 50, ?)", kCharges,
         [](sqlite3_stmt* st, int i) {
             text(st, 1, cardNo(i % kCards));
             text(st, 2, day(i / 200));
             sqlite3_bind_int64(st, 3, 1 + i % kOccupancies);
         });
}

// A closed table of 100 lines with its occupancy and member card; returns what the board passes.
BillToSettle openBill(int n) {
    auto lib = db::Connection::open(LibDbPath());
    lib->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {QString::number(n), kDept});
    // Read before anything else is inserted on this connection; the id ties the table row, the
    // ordered lines and the later payments to this occupancy.
    const qint64 session = lib->lastInsertId();
    auto cash = db::Connection::open(CashDbPath());
    // The history numbers its payments 0 to 249,999, so bill numbers from 900,000 up cannot
    // coincide with one of them.
    cash->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号, 帐单编号, 会员卡号) VALUES (?, ?, '结帐', ?, ?, ?)",
               {QStringLiteral("B%1").arg(n), kDept, session, QString::number(900000 + n), cardNo(n)});
    const qint64 id = cash->lastInsertId();
    auto menu = db::Connection::open(MenuDbPath());
    // One transaction, so the 100 inserts are committed once instead of one by one.
    db::Transaction t(*menu);
    for (int i = 0; i < 100; ++i)
        menu->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 库编号, 收银表序号, 台号, 部门) VALUES (?, 1, 3, 1, ?, ?, ?, ?)",
                   {QStringLiteral("菜%1").arg(i), session, id, QStringLiteral("B%1").arg(n), kDept});
    t.commit();
    // Filled by position, so the values must follow the order of the struct's members. The 300 is
    // the sum of the 100 lines at 3 and has to change with them.
    return {id, session, kDept, 300, 300, 0, false, 0};
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    Decimals = 2;
    fillHistory();
    std::vector<BillToSettle> bills;
    // Settling uses a bill up: its lines are moved out and its table is freed, so it can be timed
    // once. The three shares of kRuns go to ours, to bare and to the window runs.
    for (int i = 0; i < 3 * kRuns; ++i) bills.push_back(openBill(i));

    const QDateTime now = QDateTime::currentDateTime();
    // 100 by card and 200 in cash make up the 300 due, so the first payment leaves the bill open
    // and the second closes it.
    const Payment byCard{kCardPayment, 100, QStringLiteral("王"), QStringLiteral("2024-12-31"), now};
    const Payment inCash{QStringLiteral("现金"), 200, QStringLiteral("王"), QStringLiteral("2024-12-31"), now};
    // Each side settles bills of its own: ours the first kRuns, bare the rest.
    std::size_t nextOurs = 0, nextBare = kRuns;
    // Bare on one connection kept open with the other three files attached, as ours keeps its connections.
    const BareFile bareCash(CashDbPath());
    sqlite3* const db = bareCash;
    for (auto [file, alias] : {std::pair{MenuDbPath(), "menu"}, {LibDbPath(), "lib"}, {CardDbPath(), "card"}})
        sqlite3_exec(db, QStringLiteral("ATTACH '%1' AS %2").arg(file, alias).toUtf8().constData(), nullptr, nullptr,
                     nullptr);
    // Has to follow the ATTACH loop, because it is given the aliases made there.
    AsTheProgramOpens(db, {"menu", "lib", "card"});
    const auto [ours, bare] = medianPair([&] {
        const BillToSettle& b = bills[nextOurs++];
        const SettlementView v = ReadSettlement(b);
        members::ReadCard(v.memberCard);
        TakePayment(b, byCard);
        if (TakePayment(b, inCash).result != PaymentResult::Settled) std::fprintf(stderr, "not settled\n");
    }, [&] {
        const BillToSettle& b = bills[nextBare++];
        // nextBare has already moved on, hence the -1. Taking off kRuns as well makes the first
        // bare run read card M00000, the card of our first bill, so both sides sum the charges of
        // the same cards.
        const QString card = cardNo(int(nextBare - 1 - kRuns));
        const auto figures = [&] {
            bareQuery(db, "SELECT * FROM 台面表 WHERE 编号=? AND 库编号=?", {b.tableId, b.sessionId});
            bareQuery(db, "SELECT sum(金额) FROM lib.帐单表 WHERE 库编号=?", {b.sessionId});
        };
        const auto cardFigures = [&] {
            bareQuery(db,
                      "SELECT *, (SELECT sum(金额) FROM card.预付款 WHERE 卡号=?), (SELECT sum(金额) FROM card.消费表 WHERE "
                      "会员卡号=?) FROM card.会员表 WHERE 卡号=? LIMIT 1",
                      {card, card, card});
        };
        figures();
        cardFigures();
        // Step 0 is the card payment and step 1 the closing payment, each in a transaction of its
        // own. BEGIN IMMEDIATE takes the write lock before the figures are read again, so no other
        // writer can change them before the COMMIT.
        for (int step = 0; step < 2; ++step) {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            figures();
            if (step == 0) {
                cardFigures();
                bareQuery(db, "INSERT INTO card.消费表 (会员卡号, 消费日期, 部门, 台面, 金额, 台卡号, 库编号) "
                              "VALUES (?, '2024-12-31', '中餐', 'B', 100, '', ?)",
                          {card, b.sessionId});
            } else {
                bareQuery(db, "UPDATE lib.libtab SET 结束日期='2024-12-31', 价格=300, 实收=300, 结清=1 WHERE 编号=?",
                          {b.sessionId});
                // Must come before the DELETE below, which removes the rows this SELECT copies.
                bareQuery(db, "INSERT INTO lib.tdrink (编号, 名称, 份数, 单价, 价格, 库编号) SELECT CAST(? AS TEXT), 名称, 份数, "
                              "单价, 单价*份数, ? FROM menu.已点菜单表 WHERE 库编号=?",
                          {b.sessionId, b.sessionId, b.sessionId});
                bareQuery(db, "DELETE FROM menu.已点菜单表 WHERE 库编号=?", {b.sessionId});
                bareQuery(db, "UPDATE 台面表 SET 状态='空', 库编号=0 WHERE 编号=?", {b.tableId});
            }
            bareQuery(db, "INSERT INTO lib.帐单表 (库编号, 帐单编号, 金额, 结帐方式, 收银员, 结帐日期) VALUES (?, 'x', 100, '现金', "
                          "'王', '2024-12-31')",
                      {b.sessionId});
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    });
    print("settle_100_line_bill_card_and_cash", ours, bare, 50, 2);

    // What the cashier waits on: the settlement window opened on the bill and the whole of it
    // paid in cash, the confirmation answered. No ratio: bare SQLite opens no window; the
    // statements beneath are the figure above.
    std::size_t nextWindow = 2 * kRuns;
    int unsettled = 0;
    const double window = medianMs([&] {
        const BillToSettle& b = bills[nextWindow++];
        // The window is constructed without arguments and gets its bill through these shared
        // variables, so they are set afresh before it is made.
        TableId = b.tableId;
        SessionId = b.sessionId;
        WorkDept = b.dept;
        BillDue = b.due;
        BillTotal = b.total;
        BillDiscount = b.discount;
        BillFree = b.free;
        BillPrepaid = b.prepaid;
        BillReceived = b.received;
        BillMinCharge = b.minCharge;
        Frm收银结帐确认 w;
        if (!w.Form_Load()) ++unsettled;
        // Selecting first makes the typed 300 replace whatever the field holds instead of being
        // added to it.
        w.Text9->selectAll();
        ui::TypeText(w.Text9, QStringLiteral("300"));
        // Queued before the click, since the confirmation is asked while the click handler is
        // still running.
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton确认_Click();
        // Judged by the table's state in the file, not by what the window reports; a state other
        // than 空 adds one. The read is part of the timed run.
        unsettled += db::Connection::open(CashDbPath())->scalar("SELECT 状态 FROM 台面表 WHERE 编号=?", {b.tableId}) != "空";
    });
    if (unsettled > 0) std::fprintf(stderr, "the window left %d bills unsettled\n", unsettled);
    print("settle_100_line_bill_window_cash", window, bare, 100, 0);
    // The limits repeat those given to the two print calls, so change them together.
    return ours < 50 && ours <= 2 * bare && window < 100 && unsettled == 0 ? 0 : 1;
}
