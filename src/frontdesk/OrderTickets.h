#pragma once
// The order tickets of a table: per output station (出品表, in stored order) its open
// lines summed per dish, drawn as one ticket, printed locally after a preview or sent
// to each station's own printer. A ticket's lines are stamped with its number only
// after its job was accepted, exactly the lines it held, in one transaction.
#include "frontdesk/OrderLines.h"

#include <QStringList>
#include <vector>

struct NetworkPrintResult {
    std::vector<qint64> printed;   // lines stamped with the number of a ticket that was printed
    std::vector<qint64> heldBack;  // lines of stations whose ticket failed: they stay unconfirmed
    QStringList failures;          // "<station>出品单打印失败: <why>", one per failed station
};

// Sends each station that has a printer its ticket of the table's open lines, as one
// job each, numbered from the order-ticket counter; stations without a printer are
// passed over. Shows nothing.
NetworkPrintResult PrintNetworkTickets(const OrderTable& table);
