/*
 * Reads ordered lines from the menu database and lays them out as tickets: new ones for the KTV
 * station, reprints for the output history. For the station, waiting lines are matched with
 * occupied rooms, then one room's lines become head and body strings, which DrawKtvTicket puts on
 * paper. For the history, a ticket number is read into a header and summed rows, which the slip
 * helpers draw. The code only reads; MarkKtvPrinted in OrderLines stamps lines as printed. Widths
 * come from shared variables, so the matching layout must be loaded first.
 */
#include "frontdesk/KtvOutput.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/SlipDrawing.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/print/Ticket.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// ASCII letters folded, as the database compares these texts.
QString key(const QString& s) {
    QString k = s;
    // Only code units below 128 are folded: "a1" and "A1" get one key, while Chinese text and
    // full-width letters stay as stored.
    for (QChar& c : k)
        if (c.unicode() < 128) c = c.toLower();
    return k;
}

QString padded(QString s, int width) { return PadRight(s, width); }

}  // namespace

// ---- the KTV station

QString KtvStationOffText() {
    return QStringLiteral("本工作站没有开启KTV出品控制。请安装人员在程序关闭时,把本机 mdb 文件夹中 local.mdb 的"
                          "参数表第27行(KTV出品)设为1,再启动程序(见帮助“设置一个营业场所”)。");
}

QStringList KtvOccupiedRooms(const QString& dept) {
    auto cash = db::Connection::open(CashDbPath());
    QStringList out;
    for (const auto& r :
         cash->query(QStringLiteral("SELECT 台号 FROM 台面表 WHERE 部门=? AND 状态=? ORDER BY rowid"),
                     {dept, tablestate::Occupied()})
             .rows)
        out << text(r[0]);
    return out;
}

// A Null 打印确认 counts as waiting here, in KtvRoomLines and in KtvAnyPending. Keep the three tests
// alike, or a room could be picked whose ticket has no lines.
db::Recordset KtvPendingRecords(std::shared_ptr<db::Connection> menu, const QString& dept) {
    return db::Recordset::query(std::move(menu),
                                // Read straight through: the department's index holds nearly every open line.
                                QStringLiteral("SELECT %1 FROM 已点菜单表 NOT INDEXED WHERE 部门=? AND "
                                               "coalesce(打印确认,0)=0 ORDER BY 自动编号")
                                    .arg(OrderedLineColumns().join(u',')),
                                {dept});
}

QStringList KtvRoomsWithLines(const QStringList& rooms, const db::Recordset& pending) {
    const int k = pending.fieldIndex(QStringLiteral("台号"));
    std::set<QString> waiting;
    // Without a 台号 column no room counts as waiting.
    if (k >= 0)
        for (const auto& row : pending.rows()) waiting.insert(key(text(row[std::size_t(k)])));
    QStringList out;
    for (const QString& room : rooms)
        if (waiting.count(key(room))) out << room;
    return out;
}

std::vector<KtvLine> KtvRoomLines(const QString& dept, const QString& roomNo) {
    auto menu = db::Connection::open(MenuDbPath());
    std::vector<KtvLine> out;
    // By the department's index on 台号; a room without a number takes the lines without one.
    const QString room = roomNo.isEmpty() ? QStringLiteral("coalesce(台号,'')=?") : QStringLiteral("台号=?");
    for (const auto& r : menu->query(QStringLiteral("SELECT 自动编号, 名称, 份数, 单位 FROM 已点菜单表 "
                                                    "WHERE 部门=? AND %1 AND coalesce(打印确认,0)=0 ORDER BY 自动编号")
                                         .arg(room),
                                     {dept, roomNo})
                             .rows)
        out.push_back({r[0].toLongLong(), text(r[1]), r[2].toDouble(), text(r[3])});
    return out;
}

bool KtvAnyPending(const QString& dept) {
    auto menu = db::Connection::open(MenuDbPath());
    // From the newest line back: lines waiting for a ticket are the last ordered.
    return !menu->query(QStringLiteral("SELECT 1 FROM 已点菜单表 NOT INDEXED WHERE 部门=? AND coalesce(打印确认,0)=0 "
                                       "ORDER BY 自动编号 DESC LIMIT 1"),
                        {dept})
                .empty();
}

KtvLayout KtvLayoutInMemory() {
    // Filled by position: the first four fields are all int, so a changed field order in KtvLayout
    // would swap columns without a compile error.
    return {PrintPage.左眉, CashPrintWidths.widths["名称"], CashPrintWidths.widths["数量"], CashPrintWidths.widths["单位"],
            CashPrintWidths.打印机};
}

QStringList KtvTicketHead(const KtvLayout& layout, const QString& venue, const QString& roomNo, const QString& number,
                          const QDateTime& at) {
    const int slip = layout.slipWidth();
    // Dividing by 2.0 keeps the half for the rounding. Widths 16, 6 and 4 make a slip of 32; a
    // venue of 11 columns leaves 10.5, so 10 blanks go before it.
    const int centre = int(RoundHalfEven((slip - DisplayLen(venue)) / 2.0));
    return {QString(std::max(0, layout.left), u' ') + padded(QString(), centre) + venue,
            QString(std::max(0, slip), u' '),
            padded(QStringLiteral("台    号: ") + roomNo.trimmed(), 22) + QStringLiteral("编    号: ") + number,
            padded(QStringLiteral("打印日期: ") + PrintedDate(at.date()), 22) + QStringLiteral("打印时间: ") +
                at.time().toString(QStringLiteral("HH:mm:ss")),
            QString()};
}

QStringList KtvTicketBody(const KtvLayout& layout, bool heading, const std::vector<KtvLine>& lines) {
    if (!heading) return {};
    // Running ends, not column widths, since each pad covers the whole line so far. With widths 16
    // and 6 the quantity starts after 18 columns and the unit after 26, two blanks following each
    // column.
    const int nameEnd = layout.name + 2, qtyEnd = layout.name + layout.qty + 4;
    QStringList out{padded(padded(QStringLiteral("名称"), nameEnd) + QStringLiteral("数量"), qtyEnd) +
                        QStringLiteral("单位"),
                    QString()};
    for (const KtvLine& l : lines) out << padded(padded(l.name, nameEnd) + NumberText(l.qty), qtyEnd) + l.unit;
    return out;
}

print::Document DrawKtvTicket(const QStringList& lines, double points) {
    constexpr int kLeft = 100, kTop = 200, kStep = 200, kRollWidth = 4535;
    print::Document doc;
    doc.setTitle(QStringLiteral("KTV出品单"));
    doc.setMargins(0, 0, 0, 0);
    // Set before measuring, so that textWidth uses the font the ticket prints in. A size of zero
    // or less becomes 10.
    doc.setFont(print::ticketFont(points > 0 ? points : 10));
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, doc.textWidth(l));
    // The paper grows with the text: 8 lines need 200 + 1600 + 200 = 2000, and a widest line of
    // 4400 needs 4600, more than the roll's 4535.
    doc.setPaper(std::max(kRollWidth, 2 * kLeft + widest), kTop + kStep * int(lines.size()) + kTop);
    int y = kTop;
    for (const QString& l : lines) {
        doc.text(kLeft, y, l);
        y += kStep;
    }
    return doc;
}

QString ChoosePrinter(const QString& wanted, const QString& current) {
    if (wanted.isEmpty()) return current;
    return print::installedPrinters().contains(wanted) ? wanted : current;
}

// ---- the output history

db::Rows PrintedTicketList(db::Connection& menu, const QString& dept) {
    // There is no ORDER BY: with NOT INDEXED, SQLite scans in rowid order and DISTINCT lets each
    // first occurrence through, which gives the stored order. A ticket number stamped at two
    // different times shows as two rows.
    return menu.query(
        QStringLiteral("SELECT DISTINCT 日期, 时间, 台号, 打印编号 FROM 已点菜单表 NOT INDEXED "
                       "WHERE 部门=? AND coalesce(打印确认,0)<>0 AND coalesce(打印编号,'')<>''"),
        {dept});
}

HistoryTicket ReadHistoryTicket(const QString& number) {
    HistoryTicket t;
    t.number = number;
    auto menu = db::Connection::open(MenuDbPath());
    // One read of the ticket's lines (打印编号 has no index): the header is its first
    // line, the rows its lines summed per dish as a GROUP BY 名称, 单价, 单位 would.
    const db::Rows lines = menu->query(QStringLiteral("SELECT 部门, 台号, 日期, 时间, 出品, 名称, 单价, 份数, 单位 "
                                                      "FROM 已点菜单表 WHERE 打印编号=? ORDER BY 自动编号"),
                                       {number});
    // An unknown number gives a ticket with only its number set, for which empty() is true.
    if (lines.empty()) return t;
    const auto& h = lines.rows[0];
    t.dept = text(h[0]);
    t.tableNo = text(h[1]);
    t.date = text(h[2]);
    t.time = text(h[3]);
    t.output = text(h[4]);
    struct Dish {
        QString name, unit;
        QVariant price;
        double qty = 0, amount = 0;
    };
    std::vector<Dish> dishes;
    // Holds positions in `dishes`, not pointers, because the vector may move its elements as it
    // grows.
    std::map<std::tuple<QString, double, QString>, std::size_t> at;  // 名称, 单价, 单位 as the database compares them
    for (const auto& r : lines.rows) {
        const double price = r[6].toDouble(), qty = r[7].toDouble();
        const auto k = std::make_tuple(key(text(r[5])), price, key(text(r[8])));
        auto it = at.find(k);
        if (it == at.end()) {
            // dishes.size() is the position the next push_back fills, so this entry must be made
            // first.
            it = at.emplace(k, dishes.size()).first;
            // Spellings that differ in ASCII case share a row, printed as on the first line.
            // Quantity and amount start at 0 and are added below.
            dishes.push_back({text(r[5]), text(r[8]), r[6]});
        }
        dishes[it->second].qty += qty;
        // Summed unrounded and formatted once at the end: 2 and 1 portions at 12.5 give quantity 3
        // and amount 37.5.
        dishes[it->second].amount += price * qty;
    }
    for (const auto& [k, i] : at) {  // sorted by 名称, then 单价 and 单位
        const Dish& d = dishes[i];
        t.rows.push_back({d.name, ValueText(d.price), NumberText(d.qty), d.unit, FormatAmount(d.amount)});
    }
    return t;
}

OutputStation FindOutputStation(const QString& name) {
    auto menu = db::Connection::open(MenuDbPath());
    const db::Rows r =
        menu->query(QStringLiteral("SELECT 出品地点, 打印机 FROM 出品表 WHERE 出品地点=? ORDER BY rowid LIMIT 1"), {name});
    if (r.empty()) return {};
    return {true, text(r.rows[0][0]), text(r.rows[0][1])};
}

int HistorySlipWidth() { return SlipColumnsWidth({"名称", "单价", "数量", "单位", "金额"}) + 8; }

print::Document DrawHistoryTicket(const HistoryTicket& t, const QString& station) {
    // Uses the width already in SlipWidth; HistorySlipWidth is not called here, so SlipWidth must
    // be set beforehand.
    const int slip = std::max<int>(0, SlipWidth);
    print::Document doc = NewSlipDocument(QStringLiteral("出品单"), slip);
    StartSlip(doc);
    SetSlipTitleFont(doc);
    SlipBanner(doc, station + u' ' + t.date, slip);
    SetSlipBodyFont(doc);
    SlipRule(doc, slip);
    doc.moveDown(100);
    SlipHeader(doc, slip, 100,
               {{QStringLiteral("部    门"), t.dept, QStringLiteral("编    号"), t.number},
                {QStringLiteral("台    号"), t.tableNo, QStringLiteral("时    间"), t.time}});
    SlipRule(doc, slip);
    doc.moveDown(100);
    PricedSlipLines(doc, t.rows);
    CloseSlipLines(doc, slip);
    // Runs after the rows, since they decide how long the slip is.
    FitSlipPaper(doc, slip);
    return doc;
}
