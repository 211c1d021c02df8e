/*
 * Keeps a department's retail sale on one pseudo-table row with a current occupancy, lists and
 * totals its lines, and checks it out. The occupancy check and the checkout both go through
 * currentOccupancy inside their own unit of work, so either can create what is absent. The
 * checkout then stamps, totals and confirms the lines and closes the row, in that order and with
 * one commit.
 */
#include "frontdesk/RetailSale.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/TableStateWords.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/TableOpening.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"

namespace {

const QString kLib = QStringLiteral("lib");
constexpr int kGiftCode = 3;  // 折扣 of a line given away

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Inside a unit of work on 收银表.mdb with lib.mdb attached as "lib".
RetailTable currentOccupancy(db::Connection& c, const QString& dept) {
    // With more than one matching row the lowest 编号 is taken, so each call settles on the same
    // one.
    const db::Rows found = c.query(
        QStringLiteral("SELECT 编号, 台号, coalesce(库编号,0) FROM 台面表 WHERE 部门=? AND 台号=? ORDER BY 编号 LIMIT 1"),
        {dept, kRetailTableNo});
    if (found.empty()) {
        const qint64 session = NewOccupancy(c, kRetailTableNo, dept, kLib);
        c.exec(QStringLiteral("INSERT INTO 台面表 (台号, 类型, 部门, 库编号) VALUES (?, '', ?, ?)"),
               {kRetailTableNo, dept, session});
        // Read straight after the insert, before another insert on this connection can replace it.
        const qint64 id = c.lastInsertId();
        return {id, kRetailTableNo, session};
    }
    const auto& row = found.rows[0];
    RetailTable t{row[0].toLongLong(), text(row[1]), row[2].toLongLong()};
    // An occupancy whose libtab row is there stays current, settled or not.
    const bool known =
        t.sessionId != 0 &&
        c.scalar(QStringLiteral("SELECT count(*) FROM %1.libtab WHERE 编号=?").arg(kLib), {t.sessionId}).toInt() > 0;
    if (!known) {
        t.sessionId = NewOccupancy(c, kRetailTableNo, dept, kLib);
        c.exec(QStringLiteral("UPDATE 台面表 SET 库编号=? WHERE 编号=?"), {t.sessionId, t.tableId});
    }
    return t;
}

}  // namespace

RetailTable CheckRetailOccupancy(const QString& dept) {
    db::UnitOfWork u(CashDbPath(), {{kLib, LibDbPath()}});
    const RetailTable t = currentOccupancy(u.db(), dept);
    u.commit();
    return t;
}

db::Recordset SaleLines(std::shared_ptr<db::Connection> menu, const QString& dept) {
    return db::Recordset::query(std::move(menu),
                                OrderedLinesSelect() + QStringLiteral(" WHERE 部门=? AND 台号=? ORDER BY 自动编号"),
                                {dept, kRetailTableNo});
}

// A listed 2 × 15, a gift of 1 × 8 and a return of -1 × 15 come to 15. A record without 折扣 is
// accepted and has no gifts, but 份数 and 单价 must be present.
double SaleTotal(const db::Recordset& lines) {
    double total = 0;
    const int q = lines.fieldIndex(QStringLiteral("份数")), p = lines.fieldIndex(QStringLiteral("单价")),
              d = lines.fieldIndex(QStringLiteral("折扣"));
    for (const auto& row : lines.rows()) {
        if (d >= 0 && !row[std::size_t(d)].isNull() && row[std::size_t(d)].toInt() == kGiftCode) continue;
        total += row[std::size_t(p)].toDouble() * row[std::size_t(q)].toDouble();
    }
    return total;
}

// A null 折扣 has to become 0 here, since NULL <> 3 is not true in SQL and the line would drop out
// of the sum. No lines give 0.
double StoredSaleTotal(db::Connection& c, const QString& menu, qint64 sessionId) {
    return c.scalar(QStringLiteral("SELECT coalesce(sum(coalesce(单价,0)*coalesce(份数,0)),0) FROM %1.已点菜单表 "
                                   "WHERE 库编号=? AND coalesce(折扣,0)<>?")
                        .arg(menu),
                    {sessionId, kGiftCode})
        .toDouble();
}

RetailCheckout CheckOutSale(const QString& dept) {
    RetailCheckout out;
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()}, {kLib, LibDbPath()}});
    db::Connection& c = u.db();
    out.table = currentOccupancy(c, dept);
    const db::Rows lines = c.query(
        QStringLiteral("SELECT 自动编号 FROM menu.已点菜单表 WHERE 部门=? AND 台号=? ORDER BY 自动编号"),
        {dept, kRetailTableNo});
    // Leaves without a commit, so an occupancy just created above is not kept; out.table may still
    // name it, so callers go by checkedOut.
    if (lines.empty()) return out;  // settled elsewhere meanwhile: the occupancy check runs next anyway

    // Must precede the total, which selects by occupancy: a line entered under an older or empty
    // 库编号 would otherwise be missing from it.
    c.exec(QStringLiteral("UPDATE menu.已点菜单表 SET 库编号=? WHERE 部门=? AND 台号=? AND coalesce(库编号,0)<>?"),
           {out.table.sessionId, dept, kRetailTableNo, out.table.sessionId});
    std::vector<qint64> ids;
    for (const auto& line : lines.rows) ids.push_back(line[0].toLongLong());
    // Totalled as the settlement will charge it: every line now stamped with the occupancy.
    out.total = StoredSaleTotal(c, QStringLiteral("menu"), out.table.sessionId);
    ConfirmLines(c, ids, QStringLiteral("menu"));
    // A sale of returns totalling -15 stores 价格 0, while out.total stays -15 for the caller.
    c.exec(QStringLiteral("UPDATE 台面表 SET 价格=?, 房费值=0, 状态=? WHERE 编号=?"),
           {CompareNumbers(out.total, 0) < 0 ? 0.0 : out.total, tablestate::Closed(), out.table.tableId});
    u.commit();
    out.checkedOut = true;
    out.lines = int(ids.size());
    return out;
}
