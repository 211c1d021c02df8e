#pragma once
// Closing a table's bill on the front desk, reopening it (续单) and clearing a
// table that has nothing to charge, with a banquet's sub-tables following their
// main table; and the entry rules of the board's amount received and discount
// boxes. No widgets: the board asks and shows, these decide and write.
//
// Each change is one unit of work over 收银表.mdb and 菜单表.mdb that reads the
// table's row and lines again as it writes: a table changed meanwhile by another
// workstation is refused rather than written from a stale list, and a failure
// leaves every row as it was.
#include "frontdesk/BillFigures.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// A table's row and its occupancy's lines as stored.
struct StoredTable {
    QString state, tableNo, dept, banquet;
    qint64 mainTableId = 0;
    BillTable bill;
    std::vector<BillLine> lines;  // every line of the occupancy (库编号), in stored order
};
// Read through the caller's unit of work: 收银表.mdb as its main file, 菜单表.mdb attached as
// menu. None when the table no longer holds that occupancy.
std::optional<StoredTable> ReadStoredTable(db::Connection& c, qint64 tableId, qint64 sessionId);

// True when no ordered line is unconfirmed; a line whose 确认 is empty counts as
// unconfirmed, so it is never left off the bill unseen.
bool AllLinesConfirmed(const std::vector<BillLine>& lines);

enum class CloseResult {
    Done,           // written
    Gone,           // the table no longer holds that occupancy
    SubTable,       // a banquet's sub-table: its main table does it
    WrongState,     // not (any longer) in the state the change needs
    Unconfirmed,    // an ordered line is not confirmed
    NothingToCharge,  // the total is 0: the direct clear, not a closing
    Charged,        // the total is not 0: no direct clear
    ReceivedRefused,  // the amount received is beyond the operator's range on the bill as it is now
};

struct ReceivedRefusal;

// Closes the occupied (满) table holding occupancy sessionId: its price becomes the
// amount received when one was entered, else the total raised to the minimum
// charge; the room fee at `now` is frozen in 房费值 and the reduction kept in
// 优惠值 (negative); 状态 结帐. The sub-tables its 宴席台面表 lists, among all the
// department's tables, turn 结帐 with it. An amount received is held again against the
// bill as it closes, for the operator of `discountLimit` (RefuseAmountReceived): beyond
// it nothing is written and `refused` says why.
CloseResult CloseTableBill(qint64 tableId, qint64 sessionId, int discountLimit,
                           const QDateTime& now = QDateTime::currentDateTime(), ReceivedRefusal* refused = nullptr);

// Reopens a closed (结帐) table and its sub-tables: 满, its price and frozen room
// fee 0, its end date and time emptied.
CloseResult ReopenTableBill(qint64 tableId, qint64 sessionId);

// Frees an occupied table whose bill comes to 0 at `now`, with its sub-tables, without a
// payment: its lines and bill go to the history as a settlement's do (CloseIntoHistory), with
// price 0, `cashier` and no payment type. One unit of work over 收银表.mdb, 菜单表.mdb and lib.mdb.
CloseResult ClearWithoutCharge(qint64 tableId, qint64 sessionId, const QString& cashier,
                               const QDateTime& now = QDateTime::currentDateTime());

// The close command's messages; seatWord is the department's word for a seat (台, 房).
QString SubTableMessage(const QString& mainTableNo);                                // 请到主台面<8>结帐!
QString UnconfirmedMessage(const QString& tableNo, const QString& seatWord);        // 6号台所点菜还没确认,不能结帐!
QString ClearWithoutChargeQuestion(const QString& tableNo, const QString& seatWord);  // 8号台没有消费，直接清台!
QString CloseQuestion(const QString& tableNo, const QString& seatWord);             //  是否确定6号台结帐? ...

// What an entry box's Enter makes of its text: the value to store, or none with
// the message to show and the text the box then holds.
struct EntryValue {
    std::optional<double> value;
    QString refusal;
    QString boxText;
};

// The amount received: a number, with a unit after it allowed ("189元"); 0 or less
// stores 0; a text that holds no number is refused.
EntryValue ReadAmountReceived(const QString& text);

// The percentage payable, rounded halves to even: outside 0..100 stores 0; 0 is
// always allowed; below the operator's limit it is refused naming the limit, and
// the box offers the limit.
EntryValue ReadDiscount(const QString& text, int discountLimit);

// Writes 实收 of an occupied table while it still holds occupancy sessionId, when the amount is
// one the operator of `discountLimit` may enter on the bill as stored at `now`
// (RefuseAmountReceived); else nothing is written and the refusal says why, with the text the
// box then offers (empty: the box keeps what was typed).
enum class ReceivedResult { Stored, Gone, Refused };
struct ReceivedOutcome {
    ReceivedResult result = ReceivedResult::Gone;
    QString refusal;
    QString boxText;
};
ReceivedOutcome StoreAmountReceived(qint64 tableId, qint64 sessionId, double amount, int discountLimit,
                                    const QDateTime& now = QDateTime::currentDateTime());
// Writes 折扣 of an occupied table while it still holds occupancy sessionId.
bool StoreDiscount(qint64 tableId, qint64 sessionId, int percent);
