#include "frontdesk/Banquets.h"

#include "common/Lists.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "frontdesk/TableOpening.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"

#include <QTime>

namespace {

const QString kComma = QStringLiteral(",");

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }


// The chosen numbers in order, without empty fields.
QStringList chosenNumbers(const QString& chosen) {
    QStringList out;
    if (chosen.isEmpty()) return out;
    const int n = CountFields(chosen, kComma);
    for (int i = 1; i <= n; ++i) {
        const QString no = GetField(chosen, i, kComma).trimmed();
        if (!no.isEmpty()) out << no;
    }
    return out;
}

bool listHolds(const QString& list, const QString& no) {
    if (list.isEmpty()) return false;
    const int n = CountFields(list, kComma);
    for (int i = 1; i <= n; ++i)
        if (GetField(list, i, kComma).compare(no, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The main table's stored list, unless it no longer holds the banquet's occupancy as a main table.
std::optional<QString> mainList(db::Connection& c, const BanquetMain& main) {
    const db::Rows r = c.query(QStringLiteral("SELECT 宴席台面表 FROM 台面表 WHERE 编号=? AND coalesce(库编号,0)=? "
                                              "AND coalesce(主台面编号,0)=0"),
                               {main.id, main.sessionId});
    if (r.empty()) return std::nullopt;
    return text(r.rows[0][0]);
}

// Appends the joined tables to the stored list, each once.
void extendList(db::Connection& c, const BanquetMain& main, const QString& stored, JoinOutcome& out) {
    QString list = stored;
    for (const QString& no : out.joined) {
        if (listHolds(list, no)) continue;
        list = list.isEmpty() ? no : list + kComma + no;
    }
    if (list != stored) {
        c.exec(QStringLiteral("UPDATE 台面表 SET 宴席台面表=? WHERE 编号=?"), {list, main.id});
    }
    out.banquetList = list;
}

// A table of the department by its number, the retail counter's row never.
db::Rows findTable(db::Connection& c, const QString& columns, const QString& dept, const QString& no) {
    return c.query(QStringLiteral("SELECT %1 FROM 台面表 WHERE 部门=? AND 台号=? AND 台号<>? ORDER BY 台号, 编号 LIMIT 1")
                       .arg(columns),
                   {dept, no, kRetailTableNo});
}

}  // namespace

JoinOutcome AddBanquetTables(const BanquetMain& main, const QString& dept, const QString& chosen) {
    return AddBanquetTables(main, dept, chosen, OperatorName, QDateTime::currentDateTime());
}

JoinOutcome AddBanquetTables(const BanquetMain& main, const QString& dept, const QString& chosen,
                             const QString& cashier, const QDateTime& now) {
    JoinOutcome out;
    db::UnitOfWork u(CashDbPath());
    db::Connection& c = u.db();
    const auto stored = mainList(c, main);
    if (!stored) return out;
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    for (const QString& no : chosenNumbers(chosen)) {
        const db::Rows t = findTable(c, QStringLiteral("编号, 台号"), dept, no);
        if (t.empty() || t.rows[0][0].toLongLong() == main.id) {
            out.skipped << no;
            continue;
        }
        // Only a table still free: one opened or joined meanwhile keeps its own guests.
        c.exec(QStringLiteral("UPDATE 台面表 SET 状态=?, 开房日期=?, 开房时间=?, 收银员=?, 库编号=?, 主台面=?, "
                              "主台面编号=? WHERE 编号=? AND 状态=?"),
               {tablestate::Occupied(), now.date(), time, cashier, main.sessionId, main.tableNo, main.id, t.rows[0][0],
                tablestate::Free()});
        if (c.changes() == 0) {
            out.skipped << no;
            continue;
        }
        out.joined << text(t.rows[0][1]);
    }
    extendList(c, main, *stored, out);
    u.commit();
    out.done = true;
    return out;
}

JoinOutcome MergeBanquetTables(const BanquetMain& main, const QString& dept, const QString& chosen) {
    JoinOutcome out;
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()},
                                    {QStringLiteral("lib"), LibDbPath()},
                                    {QStringLiteral("card"), CardDbPath()}});
    db::Connection& c = u.db();
    const auto stored = mainList(c, main);
    if (!stored) return out;
    for (const QString& no : chosenNumbers(chosen)) {
        // Only a table still open on an occupancy of its own, neither in a banquet nor heading one.
        const db::Rows t = findTable(c,
                                     QStringLiteral("编号, 台号, 状态, coalesce(主台面编号,0), coalesce(宴席台面表,''), "
                                                    "coalesce(库编号,0), coalesce(预付金额,0)"),
                                     dept, no);
        if (t.empty()) {
            out.skipped << no;
            continue;
        }
        const auto& r = t.rows[0];
        const qint64 id = r[0].toLongLong(), former = r[5].toLongLong();
        const double deposit = r[6].toDouble();
        if (id == main.id || text(r[2]).trimmed() != tablestate::Occupied() || r[3].toLongLong() != 0 ||
            !text(r[4]).trimmed().isEmpty() || (former != 0 && former == main.sessionId)) {
            out.skipped << no;
            continue;
        }
        const QString storedNo = text(r[1]);
        c.exec(QStringLiteral("UPDATE 台面表 SET 库编号=?, 主台面=?, 主台面编号=?, 预付金额=0 WHERE 编号=?"),
               {main.sessionId, main.tableNo, main.id, id});
        // The deposit stays on the one bill the banquet pays.
        if (deposit != 0) {
            c.exec(QStringLiteral("UPDATE 台面表 SET 预付金额=coalesce(预付金额,0)+? WHERE 编号=?"), {deposit, main.id});
        }
        // The table's lines, and the lines of its occupancy that name no table (they were its own).
        c.exec(QStringLiteral("UPDATE menu.已点菜单表 SET 库编号=?, "
                              "台号=CASE WHEN coalesce(收银表序号,0)=0 THEN ? ELSE 台号 END, "
                              "收银表序号=CASE WHEN coalesce(收银表序号,0)=0 THEN ? ELSE 收银表序号 END "
                              "WHERE (收银表序号=? AND coalesce(库编号,0) IN (0,?)) OR (?<>0 AND 库编号=?)"),
               {main.sessionId, storedNo, id, id, former, former, former});
        if (former != 0) {
            // Part payments taken on the merged table count on the banquet's bill.
            c.exec(QStringLiteral("UPDATE lib.帐单表 SET 库编号=? WHERE 库编号=?"), {main.sessionId, former});
            // ...and so do card charges made by them, so a card's ledger finds its bill.
            c.exec(QStringLiteral("UPDATE card.消费表 SET 库编号=? WHERE 库编号=?"), {main.sessionId, former});
            c.exec(QStringLiteral("DELETE FROM lib.libtab WHERE 编号=?"), {former});
        }
        out.joined << storedNo;
    }
    extendList(c, main, *stored, out);
    u.commit();
    out.done = true;
    return out;
}

SplitOutcome SplitBanquetTable(qint64 tableId, qint64 sessionId) {
    SplitOutcome out;
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()}, {QStringLiteral("lib"), LibDbPath()}});
    db::Connection& c = u.db();
    const db::Rows t = c.query(QStringLiteral("SELECT 台号, 部门, coalesce(主台面编号,0) FROM 台面表 WHERE 编号=? "
                                              "AND coalesce(库编号,0)=? AND coalesce(主台面编号,0)<>0"),
                               {tableId, sessionId});
    if (t.empty()) return out;
    out.tableNo = text(t.rows[0][0]);
    out.mainTableId = t.rows[0][2].toLongLong();

    out.sessionId = NewOccupancy(c, out.tableNo, text(t.rows[0][1]), QStringLiteral("lib"));
    c.exec(QStringLiteral("UPDATE 台面表 SET 库编号=?, 主台面='', 主台面编号=0 WHERE 编号=?"), {out.sessionId, tableId});
    // The lines ordered on this table go with it; those of the main table stay on the banquet's bill.
    c.exec(QStringLiteral("UPDATE menu.已点菜单表 SET 库编号=? WHERE 收银表序号=? AND coalesce(库编号,0) IN (0,?)"),
           {out.sessionId, tableId, sessionId});

    const db::Rows main = c.query(QStringLiteral("SELECT 宴席台面表 FROM 台面表 WHERE 编号=?"), {out.mainTableId});
    if (!main.empty()) {
        const QString list = text(main.rows[0][0]);
        out.mainList = list;
        if (!list.isEmpty()) {
            // The entry as the list spells it: table numbers compare without regard to case.
            QString entry = out.tableNo;
            const int n = CountFields(list, kComma);
            for (int i = 1; i <= n; ++i)
                if (GetField(list, i, kComma).compare(out.tableNo, Qt::CaseInsensitive) == 0) {
                    entry = GetField(list, i, kComma);
                    break;
                }
            const QString shorter = RemoveListItem(list, entry, kComma);
            if (shorter != list) {
                c.exec(QStringLiteral("UPDATE 台面表 SET 宴席台面表=? WHERE 编号=?"), {shorter, out.mainTableId});
                out.mainList = shorter;
            }
        }
    }
    u.commit();
    out.done = true;
    return out;
}

QString SplitQuestion(const QString& tableNo) {
    return QStringLiteral("是否确认当前台面") + tableNo + QStringLiteral("取消合并?");
}

QString SubTableCaption(const QString& mainTableNo) {
    return QStringLiteral("当前是副台,其主台面号是<") + mainTableNo + u'>';
}
