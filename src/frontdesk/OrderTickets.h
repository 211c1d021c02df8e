#pragma once
// The order tickets of a table: per output station (出品表, in stored order) its open
// lines summed per dish, drawn as one ticket, printed locally after a preview or sent
// to each station's own printer. A ticket's lines are stamped with its number only
// after its job was accepted, exactly the lines it held.
#include "frontdesk/OrderLines.h"
#include "platform/print/Document.h"

#include <QDateTime>
#include <QStringList>
#include <set>
#include <vector>

// The layout row both tickets are drawn with.
inline const QString kOrderTicketLayout = QStringLiteral("本地ORDER单");

// One body row: the open lines of one dish at one price and unit, summed.
struct TicketDish {
    QString name;  // 名称
    double price = 0;  // 单价
    double qty = 0;    // sum of 份数; a return line nets in
    QString unit;      // 单位
    double amount = 0;  // sum of 单价 × 份数
};

// One output station and, once read, its ticket.
struct StationTicket {
    QString station;  // 出品地点
    QString printer;  // 打印机 as stored; empty: no network ticket
    std::vector<TicketDish> body;  // by 名称
    std::vector<qint64> lineIds;   // exactly the lines summed in body, in stored order
    bool empty() const { return lineIds.empty(); }
};

// The output stations in stored order, with their printers; nothing read for them yet.
std::vector<StationTicket> TicketStations();

// Reads the station's ticket: the table's unconfirmed lines (台号, 部门 of the table)
// whose 出品 is the station, but those of `leaveOut`, in one read, so the body and the ids
// always agree.
void ReadStationTicket(const OrderTable& table, StationTicket& ticket, const std::set<qint64>& leaveOut = {});

// Every station in stored order that has open lines of the table, each read.
std::vector<StationTicket> ReadStationTickets(const OrderTable& table);

// The 台号 of the table's 台面表 row (编号 and 部门 of the table); empty when there is none.
QString TicketTableNo(const OrderTable& table);

enum class TicketKind {
    Local,    // amounts in the decimals setting; width the five columns
    Network,  // amounts as plain numbers; 8 twips wider
};

// A document for tickets in the layout loaded last (LoadCashPrintWidth(kOrderTicketLayout)),
// with SlipWidth set from it. Each ticket then goes on a page of its own.
print::Document NewTicketDocument(TicketKind kind);

// What a ticket's header shows besides its station.
struct TicketHeader {
    QString dept;     // 部门
    QString tableNo;  // 台号 of the table's 台面表 row
    QString number;   // 编号: the ticket number
    QDateTime at;     // date of the title, time of the header
};

// Draws one station's ticket: on the document's first page when nothing is drawn yet,
// else on a new page. The paper is a receipt roll as long as the longest page.
void DrawTicket(print::Document& doc, const StationTicket& ticket, const TicketHeader& header, TicketKind kind);

// A ticket whose job was accepted.
struct PrintedTicket {
    QString station, printer, number;
    QString file;                  // the PDF written in print-folder mode, else empty
    std::vector<qint64> held;      // the lines it shows
    std::vector<qint64> stamped;   // those of them it confirmed: not confirmed elsewhere meanwhile
};

struct NetworkPrintResult {
    std::vector<PrintedTicket> tickets;  // in 出品表 order
    std::vector<qint64> printed;   // lines stamped with the number of a ticket that was printed
    std::vector<qint64> heldBack;  // lines of stations whose ticket failed: they stay unconfirmed
    // "<station>出品单打印失败: <why>。未出品的菜品仍待出品,打印机恢复后请再按网络打印。", one per failed station
    QStringList failures;
    bool closed = false;           // the table was closed or cleared meanwhile: nothing more stamped
    std::vector<NamedLine> belowZero;  // printed, so confirmed, though their stock is now below zero
};

// Sends each station that has a printer its ticket of the table's open lines, as one
// job each, numbered from the order-ticket counter; stations without a printer are
// passed over. A printed ticket's lines are stamped with its number, confirmed by the
// operator and take their stock in one unit of work (order entry's confirmation), whatever
// the stock, since the paper is out. The lines of `leaveOut` (refused for want of stock) go on
// no ticket. Shows nothing. A database failure throws; what was printed before it stays stamped.
NetworkPrintResult PrintNetworkTickets(const OrderTable& table, const QString& operatorName,
                                       const std::set<qint64>& leaveOut = {});
