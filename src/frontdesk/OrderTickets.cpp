/*
 * Turns a table's unconfirmed lines into one slip per output station and, for network printing,
 * sends each slip to its station's printer. Lines are summed into body rows while their ids are
 * kept, and after printing those same ids go to ConfirmOrderLines. Drawing depends on shared
 * state: LoadCashPrintWidth must have loaded the layout before a document is made, and SlipWidth
 * is set again for each document and each drawn ticket.
 */
#include "frontdesk/OrderTickets.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "frontdesk/SlipDrawing.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"

#include <QLocale>
#include <algorithm>

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

std::int16_t slipWidth(TicketKind kind) {
    const int sum = SlipColumnsWidth({"名称", "单价", "数量", "单位", "金额"});
    return ToInt16(kind == TicketKind::Network ? sum + 8 : sum);
}

void title(print::Document& doc, const QString& station, const QDateTime& at, int slip) {
    SetSlipTitleFont(doc);
    const QString venue = VenueName.isEmpty() ? QString() : VenueName + ":";  // no bare colon without a name
    SlipBanner(doc, venue + station + " " + PrintedDate(at.date()), slip);
}

void header(print::Document& doc, const TicketHeader& h, int slip) {
    SlipHeader(doc, slip, 100,
               {{QStringLiteral("部    门"), h.dept, QStringLiteral("编    号"), h.number},
                {QStringLiteral("台    号"), h.tableNo, QStringLiteral("时    间"), h.at.time().toString("HH:mm:ss")}});
}

void body(print::Document& doc, const StationTicket& ticket, TicketKind kind) {
    std::vector<QStringList> rows;
    for (const TicketDish& d : ticket.body) {
        const QString amount = kind == TicketKind::Local ? FormatAmount(d.amount) : NumberText(d.amount);
        rows.push_back({d.name, NumberText(d.price), NumberText(d.qty), d.unit, amount});
    }
    PricedSlipLines(doc, rows);
}

// ASCII letters folded, as the database compares these texts.
QString key(const QString& s) {
    // Letters beyond ASCII keep their case: Cola and COLA give one key, É and é two. Folding more
    // than the database does would join rows it treats as different.
    QString k = s;
    for (QChar& c : k)
        if (c.unicode() < 128) c = c.toLower();
    return k;
}

}  // namespace

std::vector<StationTicket> TicketStations() {
    auto menu = db::Connection::open(MenuDbPath());
    std::vector<StationTicket> out;
    for (const auto& r : menu->query(QStringLiteral("SELECT 出品地点, 打印机 FROM 出品表 ORDER BY rowid")).rows)
        out.push_back({text(r[0]), text(r[1]), {}, {}});
    return out;
}

void ReadStationTicket(const OrderTable& table, StationTicket& ticket, const std::set<qint64>& leaveOut) {
    // Emptied first, so reading the same ticket again replaces its lines instead of adding them a
    // second time.
    ticket.body.clear();
    ticket.lineIds.clear();
    auto menu = db::Connection::open(MenuDbPath());
    // One read: the body is summed from exactly the lines whose ids are kept.
    const db::Rows rows = menu->query(
        QStringLiteral("SELECT 自动编号, 名称, 单价, 份数, 单位 FROM 已点菜单表 "
                       "WHERE 台号=? AND 部门=? AND coalesce(确认,0)=0 AND 出品=? ORDER BY 名称, 单价, 单位, 自动编号"),
        {table.tableNo, table.dept, ticket.station});
    for (const auto& r : rows.rows) {
        if (leaveOut.count(r[0].toLongLong())) continue;
        const QString name = text(r[1]), unit = text(r[4]);
        const double price = r[2].toDouble(), qty = r[3].toDouble();
        ticket.lineIds.push_back(r[0].toLongLong());
        // Compares with the last row alone, which works because the query sorts by name, price and
        // unit, so equal lines arrive together. Two portions at 18 and one more at 18 make a row
        // of 3 and 54; a return of -1 brings it to 2 and 36.
        if (ticket.body.empty() || key(ticket.body.back().name) != key(name) || ticket.body.back().price != price ||
            key(ticket.body.back().unit) != key(unit))
            ticket.body.push_back({name, price, 0, unit, 0});
        ticket.body.back().qty += qty;
        ticket.body.back().amount += price * qty;
    }
    // The query delivered the ids by dish name; sorted, they go to the confirmation by ascending
    // line number, and that is the order it takes stock in.
    std::sort(ticket.lineIds.begin(), ticket.lineIds.end());
}

std::vector<StationTicket> ReadStationTickets(const OrderTable& table) {
    std::vector<StationTicket> out;
    for (StationTicket& t : TicketStations()) {
        ReadStationTicket(table, t);
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

QString TicketTableNo(const OrderTable& table) {
    auto cash = db::Connection::open(CashDbPath());
    return text(cash->scalar(QStringLiteral("SELECT 台号 FROM 台面表 WHERE 编号=? AND 部门=? ORDER BY rowid LIMIT 1"),
                             {table.tableId, table.dept}));
}

print::Document NewTicketDocument(TicketKind kind) {
    SlipWidth = slipWidth(kind);
    return NewSlipDocument(QStringLiteral("出品单"), SlipWidth);
}

void DrawTicket(print::Document& doc, const StationTicket& ticket, const TicketHeader& h, TicketKind kind) {
    const int slip = std::max<int>(0, slipWidth(kind));
    SlipWidth = std::int16_t(slip);
    StartSlip(doc);
    title(doc, ticket.station, h.at, slip);
    SetSlipBodyFont(doc);
    SlipRule(doc, slip);
    doc.moveDown(100);
    header(doc, h, slip);
    SlipRule(doc, slip);
    doc.moveDown(100);
    body(doc, ticket, kind);
    CloseSlipLines(doc, slip);
    // Comes last because the paper length follows from how far the page has been drawn.
    FitSlipPaper(doc, slip);
}

NetworkPrintResult PrintNetworkTickets(const OrderTable& table, const QString& operatorName,
                                       const std::set<qint64>& leaveOut) {
    NetworkPrintResult out;
    std::vector<StationTicket> stations = TicketStations();
    if (stations.empty()) return out;
    LoadCashPrintWidth(kOrderTicketLayout);
    const QString tableNo = TicketTableNo(table);
    for (StationTicket& t : stations) {
        // A name of blanks counts as no printer. Such a station's lines stay unconfirmed and
        // appear in no list of the result.
        if (t.printer.trimmed().isEmpty()) continue;
        // Read just before its own print, so a line confirmed elsewhere while earlier stations
        // were printing is no longer picked up.
        ReadStationTicket(table, t, leaveOut);
        if (t.empty()) continue;
        // Reserved after the empty check, so a station without lines uses no number, and before
        // drawing, because the paper shows it. A failed print does not hand it back here; the next
        // attempt reserves another.
        const QString number = ReserveCashNo(QStringLiteral("菜单编号"));
        const QDateTime now = QDateTime::currentDateTime();
        print::Document doc = NewTicketDocument(TicketKind::Network);
        doc.setTitle(t.station + QStringLiteral("出品单"));
        DrawTicket(doc, t, {table.dept, tableNo, number, now}, TicketKind::Network);
        QString file;
        try {
            file = print::printTo(doc, t.printer);
        } catch (const print::Error& e) {
            // Nothing came out: the lines stay pending for the next print.
            out.heldBack.insert(out.heldBack.end(), t.lineIds.begin(), t.lineIds.end());
            out.failures << t.station + QStringLiteral("出品单打印失败: ") + e.message() +
                                QStringLiteral("。未出品的菜品仍待出品,打印机恢复后请再按网络打印。");
            continue;
        }
        // Stamped, confirmed and their stock taken in one unit: a line the kitchen has is never left open
        // or without its stock.
        const std::optional<ConfirmedLines> stamped = ConfirmOrderLines(
            table, t.lineIds, ConfirmStamp{BusinessDateAt(now), now, operatorName, number}, Stock::Take);
        // The table no longer holds this occupancy, so the remaining stations are not printed
        // either. Results of earlier stations stay in the lists.
        if (!stamped) {
            out.closed = true;
            out.heldBack.insert(out.heldBack.end(), t.lineIds.begin(), t.lineIds.end());
            return out;
        }
        out.printed.insert(out.printed.end(), stamped->ids.begin(), stamped->ids.end());
        out.belowZero.insert(out.belowZero.end(), stamped->belowZero.begin(), stamped->belowZero.end());
        out.tickets.push_back({t.station, t.printer, number, file, t.lineIds, stamped->ids});
    }
    return out;
}
