#pragma once
// The ordered lines of a table (已点菜单表 in 菜单表.mdb) and the stock they take
// (库存表 in car.mdb). The one place lines are added from a dish, confirmed,
// changed, deleted or turned back: order entry, the order tickets, touch ordering,
// the KTV station, the retail counter and the board go through it. No widgets.
//
// A line takes its stock once, whichever confirmation confirms it (落单, a ticket, touch
// ordering, the KTV station): it records the stock row and the quantity it took (库存行,
// 库存数量); confirming it again takes only what its quantity has grown by, and changing
// or deleting it gives back what it no longer takes. No confirmation takes more than a
// stock row holds (the quantity dialog's rule, judged again as it takes), except for a
// line a station has printed: it was served, so it is confirmed and its stock may go below
// zero. Each change is one unit of work over both files: stopped anywhere, lines and stock
// are as before or all done.
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The 26 columns of an ordered line that the windows show and read, in record order. Every grid
// that binds whole lines binds these, never "*": a column the system adds to 已点菜单表 for its
// own bookkeeping (库存行, 库存数量), or any added later, never reaches a grid, and a file whose
// columns were added in another order shifts nothing.
const QStringList& OrderedLineColumns();
// "SELECT <those columns> FROM 已点菜单表", for the caller's WHERE and ORDER BY.
const QString& OrderedLinesSelect();

// The table an order is taken for.
struct OrderTable {
    qint64 tableId = 0;    // 台面表.编号 → 收银表序号
    QString tableNo;       // 台号
    qint64 sessionId = 0;  // 库编号
    QString dept;          // 部门: the department the order is taken in
};

// The table's open order: every column of its unconfirmed lines of the current occupancy
// (收银表序号 = tableId, 库编号 = sessionId or none yet), in stored order; a line left from a
// settled occupancy is never listed. Read only: its lines change through the functions below.
db::Recordset OpenOrder(std::shared_ptr<db::Connection> menu, qint64 tableId, qint64 sessionId);

// Order entry adds and confirms lines only while the table holds its occupancy as 满:
// a table closed or cleared meanwhile at another workstation takes no more lines.
// "<台号>已结帐或已清台,不能点菜!"
QString ClosedTableMessage(const QString& tableNo);

// Who adds a line, and when.
struct LineStamp {
    QString operatorName;  // 输入员
    QString businessDate;  // 统计日期, yyyy-MM-dd
    QDateTime at;          // 日期, 时间
};

// A new unconfirmed line from the current row of a dish record (菜单表, all columns):
// its 名称, 单价, 分类, 分类代码, 单位, 成本, 出品, 提成, 折扣 (3 for a gift) and 菜单编号
// (its 自动编号); 份数 qty, 经办人 and 备注 as given, 打印确认 true. Returns the line's 自动编号;
// 0, storing nothing, when the table no longer holds table.sessionId as 满.
qint64 AddDishLine(const db::Recordset& dish, const OrderTable& table, double qty, bool gift, const QString& handler,
                   const QString& remark, const LineStamp& stamp);

// A retail sale's line from the current row of a dish record: 名称, 单价, 分类, 单位, 折扣
// (as the dish holds it) and 菜单编号; 份数 qty, 经办人 and 备注 as given, 打印确认 true. Entered
// through the quantity dialog it takes the dish's 成本 and waits for the checkout's
// confirmation; by quick key it is born confirmed, without 成本. No 分类代码, 出品 or 提成.
// Touch ordering's line is the quantity dialog's with the dish's 提成 too, and like order
// entry's it is refused (0, nothing stored) once the table no longer holds the occupancy as 满.
// A gift (赠送 chosen in the quantity dialog) gets 折扣 3 instead of the dish's code.
enum class SaleEntry { QuantityDialog, QuickKey, Touch };
qint64 AddSaleLine(const db::Recordset& dish, const OrderTable& table, double qty, SaleEntry entry,
                   const QString& handler, const QString& remark, const LineStamp& stamp, bool gift = false);

// What a confirmation writes on each line.
struct ConfirmStamp {
    QString businessDate;  // 统计日期, yyyy-MM-dd
    QDateTime at;          // 日期, 时间: one moment for every line
    QString operatorName;  // 输入员; empty leaves it (an order ticket does)
    QString ticketNo;      // 打印编号; empty leaves it. A ticket stamps only lines still unconfirmed
};

enum class Stock { Take, Leave };

// A line a confirmation names to the person.
struct NamedLine {
    qint64 lineId = 0;
    QString name;  // 名称
    bool operator==(const NamedLine&) const = default;
};

// What a confirmation did. A line not served yet whose take falls short of its stock row,
// by the quantity dialog's rule (StockFallsShort), is refused: left open, nothing taken.
// A served line (a station printed it: it carries a 打印编号, or the confirmation stamps
// one on it) is confirmed whatever the stock.
struct ConfirmedLines {
    std::vector<qint64> ids;            // the lines confirmed, in the order given
    std::vector<NamedLine> refused;     // short of stock, left open
    std::vector<NamedLine> belowZero;   // served and confirmed: their take left the stock below zero
};

// "<名称>、<名称> 库存中余量不足!" (the quantity dialog's message, naming the lines; bare
// without lines), and "<名称> 已出品, 库存余量已低于零!" (empty without lines); each name once.
QString RefusedLinesMessage(const std::vector<NamedLine>& lines);
QString BelowZeroMessage(const std::vector<NamedLine>& lines);

// A confirmation refused as a whole because lines fall short of stock: nothing of it is
// written. The message is the quantity dialog's own; `lines` names every line short, the
// first of them also in lineId and lineName.
class StockShortError : public db::Error {
public:
    explicit StockShortError(std::vector<NamedLine> shortLines);
    qint64 lineId = 0;
    QString lineName;
    std::vector<NamedLine> lines;
};

// Confirms the lines `ids` (in that order) with the stamp and, with Stock::Take, takes
// each line's stock: 数量 of the 库存表 row its dish names (菜单表.库存索引) falls by what
// the line has not taken yet, each take checked against what the row holds then (lines of
// this confirmation before it included); StockShortError, nothing written, when a line
// would be refused. A line gone meanwhile is skipped; with a ticket number, so is a line
// confirmed meanwhile. Returns the ids stamped. One unit of work.
std::vector<qint64> ConfirmLines(const std::vector<qint64>& ids, const ConfirmStamp& stamp, Stock stock);

// The lines of `ids` that confirming them now would refuse, as the confirmation judges it,
// read without a lock. A print path asks before its paper goes out; the confirmation after
// it judges again in its own unit.
std::vector<NamedLine> ShortLines(const std::vector<qint64>& ids);
// StockShortError naming them when there are any.
void CheckLinesStock(const std::vector<qint64>& ids);

// Order entry's confirmation: the lines of the table's current occupancy only, in the unit
// of work that reads the table again; the lines short of stock are refused, the others
// confirmed (ConfirmedLines). None, nothing written, when the table no longer holds
// table.sessionId as 满.
std::optional<ConfirmedLines> ConfirmOrderLines(const OrderTable& table, const std::vector<qint64>& ids,
                                                const ConfirmStamp& stamp, Stock stock);

// Confirms the lines `ids` with 确认 alone (no stamp, no stock) inside the caller's
// transaction, with 菜单表.mdb under `schema`.
void ConfirmLines(db::Connection& c, const std::vector<qint64>& ids, const QString& schema);

// The tickets of one print job stamped together, each ticket's lines (still unconfirmed)
// with its own number, confirmed and their stock taken: the paper is out, so they are
// served and confirmed whatever the stock. One unit of work.
struct TicketLines {
    QString ticketNo;
    std::vector<qint64> ids;
};
ConfirmedLines StampTickets(const std::vector<TicketLines>& tickets, const QString& businessDate,
                            const QDateTime& at);

// The lines a KTV ticket printed, marked in one unit of work: 打印确认 true and 打印编号
// the ticket's number, and confirmed (确认 true) with their stock taken as ConfirmLines
// takes it; a line confirmed before that took its stock takes nothing more. 日期, 时间
// and 统计日期 stay as ordered. The ticket is out, so every line is served and confirmed
// whatever the stock; those whose take left their stock below zero go into `belowZero`.
// A line gone or printed meanwhile is skipped. Returns the ids marked.
std::vector<qint64> MarkKtvPrinted(const std::vector<qint64>& ids, const QString& ticketNo,
                                   std::vector<NamedLine>* belowZero = nullptr);

// Which lines a change or a delete may touch: the open order's only, or any (the retail
// counter's lines stay editable after their confirmation, until they are settled).
enum class LineState { Unconfirmed, Any };

// Changes a line: 份数, 经办人, and 折扣 3 when gift (else it stays). Stock the line took
// before gives back or takes the difference. False when the line is gone, or confirmed
// while only unconfirmed lines may change.
bool ChangeLine(qint64 lineId, double qty, bool gift, const QString& handler,
                LineState which = LineState::Unconfirmed);

// Deletes a line; stock it took before goes back. False when gone, or confirmed while only
// unconfirmed lines may go.
bool DeleteLine(qint64 lineId, LineState which = LineState::Unconfirmed);

// Gift marking. A line turned whole into a gift gets 折扣 3; taken back, its dish's own
// code (0 when the dish is gone). False when the line is gone.
bool SetLineGift(qint64 lineId, bool gift);

enum class GiftResult { Gone, WholeLine, Split };
// Gives `portions` (above 0) of a line away, judged on the line as stored: below its 份数,
// the line keeps the rest (lowered in the statement) and a gift line of that many portions
// splits off with the line's columns, its 确认, 出品 and 打印确认, and its share of the stock
// the line took; at or above, the whole line becomes a gift (a line that is neither 0 nor 1
// takes its dish's code; a gift stays one). One unit of work.
GiftResult GiveAwayPortions(qint64 lineId, double portions);

// Turns an ordered line to the opposite of the confirmation the person saw (an empty
// one counts as not confirmed); its stock record stays. True when the line now stands
// so, also when another workstation turned it meanwhile; false when the line is gone.
bool ToggleLineConfirmed(qint64 lineId, bool shownConfirmed);
