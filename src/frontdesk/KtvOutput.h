#pragma once
// The kitchen and bar output of the open tables, without widgets: for the KTV
// station, the department's occupied rooms and their lines still waiting for a
// ticket, and the text of one KTV ticket; for the output history, the printed
// tickets of the unsettled tables and one ticket's lines summed per dish.
#include "platform/db/Recordset.h"
#include "platform/print/Document.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// ---- the KTV station

// What the station's button says on a workstation whose KTV output is off (参数表 row 27, KTV出品,
// 0): that it is off and where it is switched on. No window edits that row; the installer does.
QString KtvStationOffText();

inline const QString kKtvLayout = QStringLiteral("KTV出品单");   // the ticket's print layout
inline const QString kKtvWidths = QStringLiteral("KTV出品控制");  // the grid's saved widths

// The 台号 (as text; none reads as "") of the department's rooms in state 满, in stored order.
QStringList KtvOccupiedRooms(const QString& dept);

// The department's lines waiting for a ticket (打印确认 false), every column of an
// ordered line (OrderedLineColumns), in stored order: what the station's grid shows.
db::Recordset KtvPendingRecords(std::shared_ptr<db::Connection> menu, const QString& dept);

// The rooms a tick prints: each of `rooms`, in their order, that has a line among
// `pending` (台号 compared as the database compares texts).
QStringList KtvRoomsWithLines(const QStringList& rooms, const db::Recordset& pending);

// One line of a ticket.
struct KtvLine {
    qint64 id = 0;
    QString name;  // 名称
    double qty = 0;  // 份数
    QString unit;  // 单位
};

// The room's lines of the department waiting for a ticket, in stored order, read at once.
std::vector<KtvLine> KtvRoomLines(const QString& dept, const QString& roomNo);
// Whether the department has any line waiting for a ticket.
bool KtvAnyPending(const QString& dept);

// The ticket's layout, in display characters: 左眉 blanks before the title, and the
// widths of 名称, 数量 and 单位; and its printer ("" for the default printer).
struct KtvLayout {
    int left = 0, name = 0, qty = 0, unit = 0;
    QString printer;
    int slipWidth() const { return name + qty + unit + 6; }
};
// The layout as loaded last (LoadCashPrintWidth(kKtvLayout): CashPrintWidths, PrintPage).
KtvLayout KtvLayoutInMemory();

// Lines 1 to 5 of a ticket: the venue's name centred, a blank line of the slip's
// width, room and number, date and time, an empty line.
QStringList KtvTicketHead(const KtvLayout& layout, const QString& venue, const QString& roomNo, const QString& number,
                          const QDateTime& at);
// The lines table: the heading and an empty line, then one line per ordered line;
// nothing at all when `heading` is false (the department has no line waiting).
QStringList KtvTicketBody(const KtvLayout& layout, bool heading, const std::vector<KtvLine>& lines);

// The ticket as a printout: each text line 100 twips from the left, the first 200
// from the top and each next one 200 below it, in the ticket font of `points`.
print::Document DrawKtvTicket(const QStringList& lines, double points);

// The printer a window selects by name: the installed printer of exactly that name,
// else `current` stays (as for an empty name).
QString ChoosePrinter(const QString& wanted, const QString& current);

// ---- the output history

inline const QString kHistoryLayout = QStringLiteral("本地ORDER单");

// One row per 日期, 时间, 台号 and 打印编号 among the department's printed lines
// (打印确认 true, 打印编号 not empty), those columns in that order, in the order the
// first line of each was stored.
db::Rows PrintedTicketList(db::Connection& menu, const QString& dept);

// A ticket: every line carrying its number, whatever its department, table or date.
struct HistoryTicket {
    QString number;
    // The header, from its first line in stored order.
    QString dept, tableNo, date, time, output;  // 部门, 台号, 日期, 时间, 出品
    // Per 名称, 单价 and 单位, sorted by 名称: 名称, 单价 and the summed 数量 as stored,
    // 单位, and the summed 金额 in the decimals setting.
    std::vector<QStringList> rows;
    bool empty() const { return rows.empty(); }
};
HistoryTicket ReadHistoryTicket(const QString& number);

// The output station of that name (the first 出品表 row), if any.
struct OutputStation {
    bool found = false;
    QString name, printer;  // 出品地点, 打印机
};
OutputStation FindOutputStation(const QString& name);

// The reprint in the layout loaded last (LoadCashPrintWidth(kHistoryLayout)), SlipWidth
// wide: title "<station> <date>", header block, the rows; no total.
print::Document DrawHistoryTicket(const HistoryTicket& ticket, const QString& station);
// The reprint's width: the five columns of the layout plus 2 for each boundary between them.
int HistorySlipWidth();
