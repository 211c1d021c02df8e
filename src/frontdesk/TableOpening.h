#pragma once
// Opening a table of the front desk: the occupancy row in lib.mdb, the table
// stamped occupied with its room price, minimum charge and bill number, the
// automatic lines of its type, a reservation marked arrived and a reserved
// banquet's tables opened with it. No widgets: the board asks, this writes.
//
// An opening is one unit of work over 收银表.mdb, 菜单表.mdb and lib.mdb, the
// bill counter included: a failure leaves every row and the counter as they
// were. The table's state is tested again inside it, so a table another
// workstation opened meanwhile is not opened twice.
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

// Adds the occupancy row (libtab: 台号, 部门) inside the caller's transaction on `c`,
// with lib.mdb under `schema`, and returns its 编号, the occupancy number.
qint64 NewOccupancy(db::Connection& c, const QString& tableNo, const QString& dept,
                    const QString& schema = QStringLiteral("main"));

struct OpenedTable {
    qint64 id = 0;     // 台面表.编号
    QString tableNo;   // 台号
    QString billNo;    // 帐单编号 taken for it; empty when the counter table holds no row
    QString roomPath;  // 路径: the room computer's share, for the start file; empty for none
};

struct OpeningResult {
    bool opened = false;   // false: the table is gone, of another department, or neither 空 nor 预 now
    QString state;         // the state found when nothing was opened ("" for a missing table)
    qint64 sessionId = 0;  // the occupancy number (库编号)
    bool banquet = false;  // a reserved main table opened with its banquet tables
    int autoLines = 0;     // automatic lines added
    std::vector<OpenedTable> tables;  // the main table first, then the banquet tables opened in list order
};

// Opens the table `tableId` of department `dept` when it is 空 or 预, at `now`, for
// `cashier`, with `businessDate` (yyyy-MM-dd) as the lines' 统计日期. A reserved
// table's reservation of that day turns arrived; one whose 宴席台面表 names tables
// opens those of them that are free or reserved (looked up among all the
// department's tables) under the same occupancy, each with its own bill number,
// and gets no automatic lines. Any other table gets them.
OpeningResult OpenTable(qint64 tableId, const QString& dept, const QString& cashier, const QString& businessDate,
                        const QDateTime& now);
// The same for OperatorName on BusinessDate(), now.
OpeningResult OpenTable(qint64 tableId, const QString& dept);

// Where this workstation reaches a room computer's share (a table's 路径). A Windows
// share \\host\share\sub lies under the room-share folder (local.mdb 安装设置
// "包房共享目录", /mnt/rooms when empty or missing) as host/share/sub; a local absolute
// path is taken as it is. Empty for an empty path, and for one that could lead out of
// the room-share folder or names no share (a part that is empty, "." or ".."; no share
// name; a drive or relative path): such a room cannot be reached.
QString RoomSharePath(const QString& path);

enum class RoomStart {
    NoRoom,       // the table has no 路径
    Started,      // the start file was written
    Unreachable,  // no marker file on the share, or the start file could not be written
};
// Tells the room computer of an opened table that its room is open: the start file
// <share>/mdb/start.txt, written only where the marker <share>/mdb/收银路径.mdb is.
// Run after the opening committed, never inside its unit of work.
RoomStart StartRoom(const QString& path);
// "8开房成功!" or "8包房网络断开,不能控制对应包房操作!"; empty for NoRoom.
QString RoomStartMessage(const QString& tableNo, RoomStart start);
