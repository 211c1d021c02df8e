#include "frontdesk/TableClosing.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Lists.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/TableStateWords.h"
#include "frontdesk/Settlement.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace {

std::optional<StoredTable> readTable(db::UnitOfWork& u, qint64 tableId, qint64 sessionId) {
    return ReadStoredTable(u.db(), tableId, sessionId);
}

// Gives the banquet's listed sub-tables (the first table of the department with each
// number, whatever floor it stands on) the state; a listed table that has left the
// banquet meanwhile keeps its own.
void followMain(db::Connection& c, qint64 mainId, const StoredTable& main, const QString& state,
                const QString& extraSet) {
    if (main.banquet.isEmpty()) return;
    const int n = CountFields(main.banquet, QStringLiteral(","));
    for (int i = 1; i <= n; ++i) {
        const QString no = GetField(main.banquet, i, QStringLiteral(","));
        if (no == kRetailTableNo) continue;
        c.exec(QStringLiteral("UPDATE 台面表 SET 状态=?") + extraSet +
                   QStringLiteral(" WHERE 编号=(SELECT 编号 FROM 台面表 WHERE 部门=? AND 台号=? ORDER BY 台号, 编号 "
                                  "LIMIT 1) AND 编号<>? AND coalesce(主台面编号,0)=?"),
               {state, main.dept, no, mainId, mainId});
    }
}

db::UnitOfWork cashAndMenu() { return db::UnitOfWork(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()}}); }

// Why a change of a table's bill cannot start from the row as stored now, if it cannot:
// the row is gone or holds another occupancy, is a sub-table, or is not in the state asked.
std::optional<CloseResult> refusal(const std::optional<StoredTable>& t, const QString& state) {
    if (!t) return CloseResult::Gone;
    if (t->mainTableId != 0) return CloseResult::SubTable;
    if (t->state != state) return CloseResult::WrongState;
    return std::nullopt;
}

}  // namespace

std::optional<StoredTable> ReadStoredTable(db::Connection& c, qint64 tableId, qint64 sessionId) {
    // Read through the caller's own connection, inside its unit of work.
    const std::shared_ptr<db::Connection> borrowed(std::shared_ptr<void>(), &c);
    db::Recordset row = db::Recordset::query(
        borrowed, QStringLiteral("SELECT * FROM 台面表 WHERE 编号=? AND coalesce(库编号,0)=?"), {tableId, sessionId});
    if (row.eof()) return std::nullopt;
    StoredTable t;
    t.state = row.text("状态").trimmed();
    t.tableNo = row.text("台号");
    t.dept = row.text("部门");
    t.banquet = row.text("宴席台面表");
    t.mainTableId = row.field("主台面编号").toLongLong();
    t.bill = BillTableOf(row);
    db::Recordset lines = db::Recordset::query(
        borrowed, QStringLiteral("SELECT * FROM menu.已点菜单表 WHERE 库编号=? ORDER BY 自动编号"), {sessionId});
    t.lines = BillLinesOf(lines);
    return t;
}

bool AllLinesConfirmed(const std::vector<BillLine>& lines) {
    for (const BillLine& l : lines)
        if (!l.confirmed) return false;
    return true;
}

CloseResult CloseTableBill(qint64 tableId, qint64 sessionId, int discountLimit, const QDateTime& now,
                           ReceivedRefusal* refused) {
    db::UnitOfWork u = cashAndMenu();
    const auto t = readTable(u, tableId, sessionId);
    if (const auto no = refusal(t, tablestate::Occupied())) return *no;
    if (!AllLinesConfirmed(t->lines)) return CloseResult::Unconfirmed;
    const BillFigures f = ComputeBillFigures(t->bill, t->lines, now);
    if (NumbersEqual(f.total, 0)) return CloseResult::NothingToCharge;

    // The price as the settlement will work it out again: from the room fee as it is frozen.
    BillTable frozen = t->bill;
    frozen.state = tablestate::Closed();
    frozen.frozenRoomFee = QString::number(f.roomFee, 'f', 2).toDouble();
    const BillFigures closed = ComputeBillFigures(frozen, t->lines, now);
    // Lines confirmed since the amount received was typed count: it is held against the bill it closes.
    // It was held against the bill as it was typed: refused now, the bill has grown since.
    if (auto no = RefuseStoredAmountReceived(closed, discountLimit, true)) {
        if (refused) *refused = std::move(*no);
        return CloseResult::ReceivedRefused;
    }
    // With an amount received the reduction is all it let off the bill (negative when more was
    // paid); else the percentage discount, kept only when there is one.
    QString set = QStringLiteral("状态=?, 价格=?, 房费值=?");
    db::Params params{tablestate::Closed(), CentAmount(BillPrice(closed)), frozen.frozenRoomFee};
    if (!NumbersEqual(closed.received, 0) || !NumbersEqual(closed.discount, 0)) {
        set += QStringLiteral(", 优惠值=?");
        params.push_back(CentAmount(-closed.discount) + 0.0);
    }
    params.push_back(tableId);
    params.push_back(sessionId);
    u.db().exec(QStringLiteral("UPDATE 台面表 SET ") + set + QStringLiteral(" WHERE 编号=? AND coalesce(库编号,0)=?"),
                params);
    followMain(u.db(), tableId, *t, tablestate::Closed(), {});
    u.commit();
    return CloseResult::Done;
}

CloseResult ReopenTableBill(qint64 tableId, qint64 sessionId) {
    db::UnitOfWork u = cashAndMenu();
    const auto t = readTable(u, tableId, sessionId);
    if (const auto no = refusal(t, tablestate::Closed())) return *no;
    u.db().exec(QStringLiteral("UPDATE 台面表 SET 状态=?, 结束日期=NULL, 结束时间=NULL, 价格=0, 房费值=0 "
                               "WHERE 编号=? AND coalesce(库编号,0)=?"),
                {tablestate::Occupied(), tableId, sessionId});
    followMain(u.db(), tableId, *t, tablestate::Occupied(), {});
    u.commit();
    return CloseResult::Done;
}

CloseResult ClearWithoutCharge(qint64 tableId, qint64 sessionId, const QString& cashier, const QDateTime& now) {
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()}, {QStringLiteral("lib"), LibDbPath()}});
    const auto t = readTable(u, tableId, sessionId);
    if (const auto no = refusal(t, tablestate::Occupied())) return *no;
    if (!AllLinesConfirmed(t->lines)) return CloseResult::Unconfirmed;
    const BillFigures f = ComputeBillFigures(t->bill, t->lines, now, {.roomFee = true, .receivedStep = false});
    if (!NumbersEqual(f.total, 0)) return CloseResult::Charged;
    // Settled at nothing, as a payment would settle it: gifts and returns stay on record.
    CloseIntoHistory(u.db(), tableId, sessionId, {cashier, QString(), BusinessDateAt(now), now, 0, 0, f.discount});
    u.commit();
    return CloseResult::Done;
}

QString SubTableMessage(const QString& mainTableNo) {
    return QStringLiteral("请到主台面<") + mainTableNo + QStringLiteral(">结帐!");
}

QString UnconfirmedMessage(const QString& tableNo, const QString& seatWord) {
    return tableNo + QStringLiteral("号") + seatWord + QStringLiteral("所点菜还没确认,不能结帐!");
}

QString ClearWithoutChargeQuestion(const QString& tableNo, const QString& seatWord) {
    return tableNo + QStringLiteral("号") + seatWord + QStringLiteral("没有消费，直接清台!");
}

QString CloseQuestion(const QString& tableNo, const QString& seatWord) {
    return QStringLiteral(" 是否确定") + tableNo + QStringLiteral("号") + seatWord +
           QStringLiteral("结帐? 结帐后将不能再点单!");
}

EntryValue ReadAmountReceived(const QString& text) {
    bool tooLarge = false;
    const std::optional<double> v = TypedAmount(text, {.leading = true, .required = false}, &tooLarge);
    if (!v) return {std::nullopt, AmountRefusal(QStringLiteral("实收"), tooLarge), text};
    return {*v > 0 ? *v : 0.0, {}, text};
}

EntryValue ReadDiscount(const QString& text, int discountLimit) {
    const std::optional<double> v = TypedNumber(text, {.leading = true, .required = false});
    if (!v) return {std::nullopt, NotANumberMessage(QStringLiteral("折扣")), text};
    double p = RoundHalfEven(*v);
    if (p > 100 || p < 0) p = 0;
    if (p != 0 && p < discountLimit) {
        return {std::nullopt, DiscountLimitText(discountLimit), QString::number(discountLimit)};
    }
    return {p + 0.0, {}, text};
}

namespace {

bool storeOnOccupied(qint64 tableId, qint64 sessionId, const QString& column, const QVariant& value) {
    auto c = db::Connection::open(CashDbPath());
    db::Transaction t(*c);
    c->exec(QStringLiteral("UPDATE 台面表 SET %1=? WHERE 编号=? AND coalesce(库编号,0)=? AND 状态=?").arg(column),
            {value, tableId, sessionId, tablestate::Occupied()});
    if (c->changes() == 0) return false;
    t.commit();
    return true;
}

}  // namespace

ReceivedOutcome StoreAmountReceived(qint64 tableId, qint64 sessionId, double amount, int discountLimit,
                                    const QDateTime& now) {
    const double stored = amount > 0 ? CentAmount(amount) : 0.0;
    db::UnitOfWork u = cashAndMenu();
    // Held against the bill as stored now: lines confirmed or a minimum changed meanwhile count.
    const auto t = readTable(u, tableId, sessionId);
    if (!t || t->state != tablestate::Occupied()) return {};
    if (const auto no = RefuseAmountReceived(ComputeBillFigures(t->bill, t->lines, now), stored, discountLimit))
        return {ReceivedResult::Refused, no->message, no->offered};
    u.db().exec(QStringLiteral("UPDATE 台面表 SET 实收=? WHERE 编号=? AND coalesce(库编号,0)=? AND 状态=?"),
                {stored, tableId, sessionId, tablestate::Occupied()});
    if (u.db().changes() == 0) return {};
    u.commit();
    return {ReceivedResult::Stored, {}, {}};
}

bool StoreDiscount(qint64 tableId, qint64 sessionId, int percent) {
    return storeOnOccupied(tableId, sessionId, QStringLiteral("折扣"), percent < 0 || percent > 100 ? 0 : percent);
}
