#pragma once
// Running numbers of bills, order tickets, vouchers, documents and goods items,
// kept as the last number issued in positional counter rows.
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// Peek at the next number without taking it.
QString NextCashNo(const QString& counter);  // 编号参数: "菜单编号" row 2, any other row 1
QString NextDocNo(const QString& counter);   // 基本参数: 销售凭证 28, 采购凭证 29, 库存商品编号 31
// Store a number the caller has used.
void SaveCashNo(const QString& counter, const QString& number);
void SaveDocNo(const QString& counter, const QString& number);

// Take the next number and store it in one step, so two workstations never get
// the same one. "" when the counter table holds no row.
QString ReserveCashNo(const QString& counter);
// The same inside a caller's transaction on `c` (a unit of work holding the
// write lock of 菜单表.mdb), with that file under `schema`; nothing is stored
// until the caller commits, so a failure later in it leaves the counter as it was.
QString ReserveCashNo(db::Connection& c, const QString& counter, const QString& schema = QStringLiteral("main"));
QString ReserveDocNo(const QString& counter);
// The same inside a caller's transaction on `c` holding car.mdb's write lock, under `schema`.
QString ReserveDocNo(db::Connection& c, const QString& counter, const QString& schema = QStringLiteral("main"));
// SaveDocNo inside a caller's transaction on car.mdb (on its own connection it would wait on that lock).
void SaveDocNo(db::Connection& c, const QString& counter, const QString& number,
               const QString& schema = QStringLiteral("main"));
// Rows 7 (purchase-side documents) and 8 (requisitions) of 基本参数: plain digits, the
// stored number made whole before the 1 is added ("12.5" gives 13).
QString ReserveDocumentNo(int row);
// The same inside a caller's transaction on `c` holding car.mdb's write lock, under `schema`.
QString ReserveDocumentNo(db::Connection& c, int row, const QString& schema = QStringLiteral("main"));

// Whether `typed`, a number typed in place of a counter's proposal, is stored as the counter's
// last number: only plain digits the counter can count on from, not below the number it
// stands at (going back would hand out the numbers after it again). Inside a caller's
// transaction on car.mdb, like SaveDocNo. True when stored.
bool SaveTypedDocNo(db::Connection& c, const QString& counter, const QString& typed,
                    const QString& schema = QStringLiteral("main"));

// A counter that holds no number (empty, "abc", "1e400") counts on after the highest plain number
// among the rows it numbers, and is told once: a message naming it, shown once the event loop
// runs again, when the caller's unit of work has ended. A hook takes the text instead (tests);
// setting one forgets which counters were told.
void SetCounterNoticeHook(std::function<void(const QString& text)> hook);
QString CounterNoticeText(const QString& counterName, const QString& stored);

// Counting in digits, so a long number never rounds onto its neighbour.
// The plain whole number a text begins with, in digits without leading zeros ("0099" gives
// "99", "41abc" "41"): blanks wherever they stand and a leading "+" left out; none when it
// goes on as a fraction or an exponent ("12.5", "1e3") or has no digits first ("-4", "A12", "").
std::optional<QString> CountedDigits(const QString& text);
// The digits plus one: "99" gives "100", "0099" "0100".
QString DigitsPlusOne(QString digits);

// A supplier payment (kind "采购") or a sale (kind "销售") entered in the cash book.
void AddCashBook(const QString& kind, const QString& payMethod, double amount, const QString& handler,
                 const QString& memo);
// The same inside a caller's transaction on car.mdb, under `schema`.
void AddCashBook(db::Connection& c, const QString& kind, const QString& payMethod, double amount,
                 const QString& handler, const QString& memo, const QString& schema = QStringLiteral("main"));
