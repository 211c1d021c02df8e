#include "frontdesk/OrderTickets.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"

#include <QLocale>
#include <algorithm>

namespace {

constexpr int kRollWidth = 4535;      // 80 mm
constexpr int kDrawingHeight = 144000;  // tall enough that a ticket never breaks over pages

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

int width(const char* column) { return CashPrintWidths.widths[column]; }

std::int16_t slipWidth(TicketKind kind) {
    const int sum = width("名称") + width("单价") + width("数量") + width("单位") + width("金额");
    return ToInt16(kind == TicketKind::Network ? sum + 8 : sum);
}

int margin(std::int16_t v) { return std::max<int>(0, v); }

// A rule across the ticket.
void rule(print::Document& doc, int slip) {
    doc.line(doc.x(), doc.y(), doc.x() + slip, doc.y());
    doc.moveDown(2);
}

void title(print::Document& doc, const QString& station, const QDateTime& at, int slip) {
    print::Font f = doc.font();
    f.size = PrintPage.标题大小 > 0 ? PrintPage.标题大小 : f.size;
    f.bold = true;
    doc.setFont(f);
    print::Table t;
    t.columns = {{slip, print::Align::Center}};
    t.rows = {{VenueName + ":" + station + " " + PrintedDate(at.date())}};
    t.rowHeight = doc.textHeight() + 50;
    doc.table(t);
}

void header(print::Document& doc, const TicketHeader& h, int slip) {
    const int w1 = doc.textWidth(QStringLiteral("开机时间")) + 100;
    const int w4 = doc.textWidth(QStringLiteral("开机时间时间")) + 100;
    const int w2 = std::max(0, slip - 2 * w1 - w4);
    print::Table t;
    t.columns = {{w1, print::Align::Center}, {w2, print::Align::Left}, {w1, print::Align::Center},
                 {w4, print::Align::Left}};
    t.rows = {{QStringLiteral("部    门"), h.dept, QStringLiteral("编    号"), h.number},
              {QStringLiteral("台    号"), h.tableNo, QStringLiteral("时    间"), h.at.time().toString("HH:mm:ss")}};
    t.rowHeight = doc.textHeight() + 50;
    doc.table(t);
}

void body(print::Document& doc, const StationTicket& ticket, TicketKind kind) {
    auto col = [](const char* name, print::Align a) { return print::Column{std::max(0, width(name)), a}; };
    print::Table t;
    t.columns = {col("名称", print::Align::Left), col("单价", print::Align::Center), col("数量", print::Align::Center),
                 col("单位", print::Align::Center), col("金额", print::Align::Right)};
    t.header = {QStringLiteral("名称"), QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("单位"),
                QStringLiteral("金额")};
    for (const TicketDish& d : ticket.body) {
        const QString amount = kind == TicketKind::Local ? FormatAmount(d.amount) : NumberText(d.amount);
        t.rows.push_back({d.name, NumberText(d.price), NumberText(d.qty), d.unit, amount});
    }
    t.rowHeight = doc.textHeight() + 30;
    doc.table(t);
}

// The roll is as long as the longest page drawn, with the top margin's space below it.
void fitPaper(print::Document& doc, int slip) {
    int bottom = 0;
    for (const auto& page : doc.pages())
        for (const print::Item& it : page) bottom = std::max(bottom, it.y + std::max(0, it.h));
    doc.setPaper(std::max(kRollWidth, 2 * doc.leftMargin() + slip), bottom + std::max(doc.topMargin(), 200));
}

// ASCII letters folded, as the database compares these texts.
QString key(const QString& s) {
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

void ReadStationTicket(const OrderTable& table, StationTicket& ticket) {
    ticket.body.clear();
    ticket.lineIds.clear();
    auto menu = db::Connection::open(MenuDbPath());
    // One read: the body is summed from exactly the lines whose ids are kept.
    const db::Rows rows = menu->query(
        QStringLiteral("SELECT 自动编号, 名称, 单价, 份数, 单位 FROM 已点菜单表 "
                       "WHERE 台号=? AND 部门=? AND coalesce(确认,0)=0 AND 出品=? ORDER BY 名称, 单价, 单位, 自动编号"),
        {table.tableNo, table.dept, ticket.station});
    for (const auto& r : rows.rows) {
        const QString name = text(r[1]), unit = text(r[4]);
        const double price = r[2].toDouble(), qty = r[3].toDouble();
        ticket.lineIds.push_back(r[0].toLongLong());
        if (ticket.body.empty() || key(ticket.body.back().name) != key(name) || ticket.body.back().price != price ||
            key(ticket.body.back().unit) != key(unit))
            ticket.body.push_back({name, price, 0, unit, 0});
        ticket.body.back().qty += qty;
        ticket.body.back().amount += price * qty;
    }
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
    print::Document doc;
    doc.setTitle(QStringLiteral("出品单"));
    doc.setPaper(std::max(kRollWidth, 2 * margin(PrintPage.左眉) + std::max<int>(0, SlipWidth)), kDrawingHeight);
    doc.setMargins(margin(PrintPage.左眉), margin(PrintPage.上眉), 0, 0);
    return doc;
}

void DrawTicket(print::Document& doc, const StationTicket& ticket, const TicketHeader& h, TicketKind kind) {
    const int slip = std::max<int>(0, slipWidth(kind));
    SlipWidth = std::int16_t(slip);
    doc.setPaper(doc.pageWidth(), kDrawingHeight);
    if (!doc.isEmpty()) doc.newPage();
    doc.setX(doc.leftMargin());
    doc.setY(doc.topMargin());

    print::Font f = doc.font();
    const double size = PrintPage.字大小 > 0 ? PrintPage.字大小 : 10;
    title(doc, ticket.station, h.at, slip);
    f.bold = false;
    f.size = size;
    doc.setFont(f);
    rule(doc, slip);
    doc.moveDown(100);
    header(doc, h, slip);
    rule(doc, slip);
    doc.moveDown(100);
    body(doc, ticket, kind);
    doc.moveDown(50);
    rule(doc, slip);
    doc.moveDown(50);
    fitPaper(doc, slip);
}

NetworkPrintResult PrintNetworkTickets(const OrderTable& table) {
    NetworkPrintResult out;
    std::vector<StationTicket> stations = TicketStations();
    if (stations.empty()) return out;
    LoadCashPrintWidth(kOrderTicketLayout);
    const QString tableNo = TicketTableNo(table);
    for (StationTicket& t : stations) {
        if (t.printer.trimmed().isEmpty()) continue;
        ReadStationTicket(table, t);
        if (t.empty()) continue;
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
            out.failures << t.station + QStringLiteral("出品单打印失败: ") + e.message();
            continue;
        }
        const std::vector<qint64> stamped =
            ConfirmLines(t.lineIds, ConfirmStamp{BusinessDateAt(now), now, QString(), number}, Stock::Leave);
        out.printed.insert(out.printed.end(), stamped.begin(), stamped.end());
        out.tickets.push_back({t.station, t.printer, number, file, t.lineIds, stamped});
    }
    return out;
}
