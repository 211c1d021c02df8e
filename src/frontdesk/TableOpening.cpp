/*
 * Opens a table, and with a reserved banquet its listed tables, inside one unit of work, and
 * separately tells the room computer. OpenTable finds the row, takes one occupancy number and
 * passes it on in an Opening, so the tables stamped by setOpenRoom share that number while each
 * gets its own bill number. An exception on the way leaves before the commit, so nothing is kept.
 * StartRoom belongs after a successful OpenTable, with the roomPath of a table in the result,
 * because a file written to a share cannot be rolled back.
 */
#include "frontdesk/TableOpening.h"

#include "common/Counters.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QDir>

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

struct TableRow {
    qint64 id = 0;
    QString no, dept, type, state, banquet, path;
};

const QString kTableColumns = QStringLiteral("编号, 台号, 部门, 类型, 状态, 宴席台面表, 路径");

// Reads by position: the order here must match kTableColumns. A null text becomes empty.
TableRow tableRow(const std::vector<QVariant>& r) {
    return {r[0].toLongLong(), text(r[1]), text(r[2]), text(r[3]), text(r[4]), text(r[5]), text(r[6])};
}

bool openable(const QString& state) { return state == tablestate::Free() || state == tablestate::Reserved(); }

// What one opening writes, shared by every table it opens.
struct Opening {
    // Borrowed references: an Opening must not outlive the OpenTable call whose connection and
    // arguments it holds.
    db::Connection& c;
    qint64 sessionId;
    const QString& cashier;
    const QString& businessDate;
    const QDateTime& now;
};

// The opening stamp of one table, with its own bill number.
void setOpenRoom(Opening& o, const TableRow& t, OpeningResult& result) {
    // A type without a row in 类型表 opens at room price 0 and minimum charge 0; among several rows
    // the lowest 编号 counts.
    const db::Rows type = o.c.query(
        QStringLiteral("SELECT 房费单价, 最底消费 FROM 类型表 WHERE 类型=? ORDER BY 编号 LIMIT 1"), {t.type});
    const double price = type.empty() ? 0 : type.rows[0][0].toDouble();
    const double minimum = type.empty() ? 0 : type.rows[0][1].toDouble();
    const QString billNo = ReserveCashNo(o.c, QStringLiteral("帐单编号"), QStringLiteral("menu"));
    o.c.exec(QStringLiteral("UPDATE 台面表 SET 状态=?, 开房日期=?, 开房时间=?, 收银员=?, 房间单价=?, 最底消费=?, "
                            "库编号=?, 帐单编号=? WHERE 编号=? AND 状态 IN (?,?)"),
             {tablestate::Occupied(), o.now.date(),
              QTime(o.now.time().hour(), o.now.time().minute(), o.now.time().second()), o.cashier, price, minimum, o.sessionId, billNo, t.id, tablestate::Free(), tablestate::Reserved()});
    // The UPDATE tests the state again as it writes. No row changed means the table is no longer
    // free or reserved, and throwing also gives up the occupancy row and the bill number just
    // taken.
    if (o.c.changes() == 0) throw db::Error(QStringLiteral("台面<%1>已不是空台").arg(t.no));
    result.tables.push_back({t.id, t.no, billNo, t.path});
}

// The automatic lines of the table's type, born confirmed and printed.
int setAutoMenu(Opening& o, const TableRow& t, const QString& dept) {
    const QTime time(o.now.time().hour(), o.now.time().minute(), o.now.time().second());
    // A template line without 台面类型 goes to every table; one with a type needs both that type and
    // the department to match. A line for type A in department X is therefore not added to a type
    // A table of department Y.
    o.c.exec(QStringLiteral(
                 "INSERT INTO menu.已点菜单表 (台号, 名称, 份数, 单价, 单位, 分类, 分类代码, 出品, 折扣, 部门, 成本, 编号, "
                 "菜单编号, 确认, 打印确认, 经办人, 备注, 收银表序号, 库编号, 日期, 时间, 统计日期) "
                 "SELECT ?, 名称, 份数, 单价, 单位, 分类, 分类代码, 出品, 折扣, 部门, 成本, 编号, 菜单编号, ?, ?, '', '', "
                 "?, ?, ?, ?, ? FROM menu.自动点菜表 WHERE coalesce(台面类型,'')='' OR (台面类型=? AND 部门=?) "
                 "ORDER BY rowid"),
             {t.no, true, true, t.id, o.sessionId, o.now.date(), time,
              QDate::fromString(o.businessDate, QStringLiteral("yyyy-MM-dd")), t.type, dept});
    const int n = o.c.changes();
    return n;
}

}  // namespace

qint64 NewOccupancy(db::Connection& c, const QString& tableNo, const QString& dept, const QString& schema) {
    c.exec(QStringLiteral("INSERT INTO %1.libtab (台号, 部门) VALUES (?,?)").arg(schema), {tableNo, dept});
    return c.lastInsertId();
}

OpeningResult OpenTable(qint64 tableId, const QString& dept) {
    return OpenTable(tableId, dept, OperatorName, BusinessDate(), QDateTime::currentDateTime());
}

OpeningResult OpenTable(qint64 tableId, const QString& dept, const QString& cashier, const QString& businessDate,
                        const QDateTime& now) {
    OpeningResult result;
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()}, {QStringLiteral("lib"), LibDbPath()}});
    db::Connection& c = u.db();
    const db::Rows found = c.query(
        QStringLiteral("SELECT %1 FROM 台面表 WHERE 编号=? AND 部门=? AND 台号<>?").arg(kTableColumns),
        {tableId, dept, kRetailTableNo});
    if (found.empty()) return result;
    const TableRow main = tableRow(found.rows[0]);
    if (!openable(main.state)) {
        result.state = main.state;
        return result;
    }
    result.sessionId = NewOccupancy(c, main.no, main.dept, QStringLiteral("lib"));
    Opening o{c, result.sessionId, cashier, businessDate, now};
    const bool reserved = main.state == tablestate::Reserved();
    // The result is not needed: a table in the reserved state opens even when no reservation of
    // that day is found.
    if (reserved) MarkReservationArrived(c, dept, main.no, businessDate);
    setOpenRoom(o, main, result);
    if (reserved && !main.banquet.isEmpty()) {
        result.banquet = true;
        for (const QString& entry : main.banquet.split(u',')) {
            if (entry.isEmpty() || entry == kRetailTableNo) continue;
            // The state is read after the main table was stamped, so a list that names the main
            // table finds it occupied and skips it.
            const db::Rows sub = c.query(
                QStringLiteral("SELECT %1 FROM 台面表 WHERE 部门=? AND 台号=? ORDER BY 台号, 编号 LIMIT 1")
                    .arg(kTableColumns),
                {dept, entry});
            if (sub.empty()) continue;
            const TableRow t = tableRow(sub.rows[0]);
            if (openable(t.state)) setOpenRoom(o, t, result);  // one occupied meanwhile keeps its own bill
        }
    } else {
        result.autoLines = setAutoMenu(o, main, dept);
    }
    u.commit();
    result.opened = true;
    return result;
}

QString RoomSharePath(const QString& path) {
    // With the default folder \\pc8\d\ktv splits into pc8, d and ktv and becomes
    // /mnt/rooms/pc8/d/ktv. A trailing backslash leaves an empty last part, which gives an empty
    // result.
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.startsWith(QStringLiteral("//"))) {
        // host, share and the folders below it; nothing that could climb out of the room-share folder.
        const QStringList parts = p.mid(2).split(u'/');
        if (parts.size() < 2) return {};
        for (const QString& part : parts)
            if (part.isEmpty() || part == QStringLiteral(".") || part == QStringLiteral("..")) return {};
        QString folder = GetInstallSetting(QStringLiteral("包房共享目录")).trimmed();
        if (folder.isEmpty()) folder = QStringLiteral("/mnt/rooms");
        return QDir::cleanPath(folder + u'/' + parts.join(u'/'));
    }
    if (p.startsWith(u'/')) return p;
    return {};
}

RoomStart StartRoom(const QString& path) {
    if (path.isEmpty()) return RoomStart::NoRoom;
    const QString share = RoomSharePath(path);
    // The marker is looked for before anything is written, so a folder without it, such as the
    // bare mount point of a share that is not mounted, gets no start file.
    if (share.isEmpty() || FileExists(share + QStringLiteral("/mdb/收银路径.mdb")) != 1) return RoomStart::Unreachable;
    return WriteStartFile(share) ? RoomStart::Started : RoomStart::Unreachable;
}

QString RoomStartMessage(const QString& tableNo, RoomStart start) {
    switch (start) {
    case RoomStart::NoRoom: return {};
    case RoomStart::Started: return tableNo + QStringLiteral("开房成功!");
    case RoomStart::Unreachable: break;
    }
    return tableNo + QStringLiteral("包房网络断开,不能控制对应包房操作!");
}
