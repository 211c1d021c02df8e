#pragma once
// Sums of closed months kept beside the history in lib.mdb, so a report over
// years reads one row per month and group for the whole months inside its
// range and only the lines of the open parts at either end.
//
// A month is closed once the business date has passed its end. A store's month
// is valid while its row is in 月汇总; it then equals the sums of its lines.
// Every change of the history keeps that true in its own unit of work: a
// settlement adds its rows to the valid months they fall in, a history delete
// marks its months stale (their rows go). A stale or missing month with lines
// is recomputed from them when a report needs it, one month of one store per
// short transaction.
//
// Beside most stores, runs of closed months within one year are kept the same way
// (年初汇总<store>: January up to a month, the whole year at December; 年末汇总<store>: a
// month up to December of a closed year), so a span of years reads a few stored periods: a
// leading run, whole years, a trailing run. A run equals the sum of its months; a month going
// stale takes its runs along (a trigger beside 月汇总 in each file), a settlement adds to the
// valid runs it falls in as to its month, and a stale run is summed again from its months.
//
// car.mdb keeps stores of its own the same way: the purchase lines and documents and
// the stocktaking lines. There the file itself marks a month stale: triggers beside
// the lines (schema/car.sql) drop its 月汇总 row in the transaction of every change,
// whichever writer makes it, so no posting, reversal or delete can forget.
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ReportQuery;

namespace monthsums {

// The stores; each is its table in lib.mdb and its rows' name in 月汇总.
inline const QString kDishes = QStringLiteral("月汇总菜品");      // per department, dish, category key and line kind
inline const QString kCategories = QStringLiteral("月汇总分类");  // per department, category and line kind
inline const QString kWaiters = QStringLiteral("月汇总经办人");   // per department and waiter
inline const QString kBills = QStringLiteral("月汇总帐单");       // per department, cashier and salesman
inline const QString kPayments = QStringLiteral("月汇总结帐");    // per department and payment type

// The stores of car.mdb.
// Posted receipts' and returns' lines per goods item, type, line warehouse and category key.
inline const QString kPurchaseGoods = QStringLiteral("月汇总进货商品");
// The same lines per category key, type and document warehouse.
inline const QString kPurchaseCategories = QStringLiteral("月汇总进货分类");
// Receipts, returns and orders per type, posted or not, and purchaser.
inline const QString kPurchaseDocuments = QStringLiteral("月汇总进货单据");
// Stocktaking lines per stock row, sheet warehouse and staff.
inline const QString kStocktaking = QStringLiteral("月汇总盘点");
// Issued requisitions' lines per goods item and category key.
inline const QString kRequisitionGoods = QStringLiteral("月汇总领料商品");
// Posted receipts and returns per supplier, as spelt: their 金额, and that of the ones not settled.
inline const QString kSupplierDocuments = QStringLiteral("月汇总供应商单据");
// Supplier payments per supplier, as spelt, a payment split over documents once (标志 false).
inline const QString kSupplierPayments = QStringLiteral("月汇总供应商付款");

// Off, every report reads its lines only (the benchmarks compare both).
void SetEnabled(bool on);
bool Enabled();

// A month of car.mdb that goes stale again within this many milliseconds of its last
// recomputation here is read from its lines meanwhile: a month another workstation keeps
// posting into is not summed again and again under its feet (2000 unless set).
void SetRecomputePause(int ms);

// The first day of the business date's month: the months before it are closed.
QDate FirstOpenMonth();

// The store's sums of one closed month (its first day) read by `sums` (a query
// over the store with its range on 月份) in one short read, after recomputing
// the month when it has lines and is not valid. None when the store cannot
// serve now (a file without the store, a transaction open on lib, the month
// going stale again and again): the caller then reads the lines.
std::optional<db::Rows> ReadMonth(db::Connection& lib, const QString& store, const ReportQuery& sums,
                                  const QDate& month);

// The store's sums of the closed months first .. last (their first days) read by `sums` over
// their whole range in one short read, after recomputing the months that have lines and are
// not valid. None when the store cannot serve now, as for ReadMonth.
std::optional<db::Rows> ReadMonths(db::Connection& c, const QString& store, const ReportQuery& sums, const QDate& first,
                                   const QDate& last);

// The months first .. last (their first days) of every store in `stores` made valid, the ones
// with rows recomputed, then `read` run once in one read transaction in which they all are: the
// sums of several stores and the rows outside their months read in one moment. False when the
// stores cannot serve now, as for ReadMonths, or when more months want summing than `budget` (when
// given) has left: it counts down by the months summed, the rest left to later calls; `read` has
// then not run.
bool ReadValidMonths(db::Connection& c, const QStringList& stores, const QDate& first, const QDate& last,
                     const std::function<void()>& read, int* budget = nullptr);

// As ReadValidMonths over each span (first .. last, first days of closed months), except that
// every part of it as ReadSpan reads it is made valid, the runs kept within each year and the
// months between: `read` then reads them by SpanQueries in one moment, a few rows per store however
// many years. A run counts nothing against `budget`, its months do.
bool ReadValidSpans(db::Connection& c, const QStringList& stores, const std::vector<std::pair<QDate, QDate>>& spans,
                    const std::function<void()>& read, int* budget = nullptr);

// Whether the store keeps runs of months within a year in this file.
bool KeepsYears(db::Connection& c, const QString& store);

// The store's sums of the closed months first .. last (their first days) read by `sums` in a few
// parts: the runs kept within each year and the months between them, each part in one short
// read, after recomputing it when it is not valid. One result per part, in date order. None
// when the store keeps no runs here or cannot serve now: the caller then reads month by month.
std::optional<std::vector<db::Rows>> ReadSpan(db::Connection& c, const QString& store, const ReportQuery& sums,
                                              const QDate& first, const QDate& last);
// The statements ReadSpan runs, once the parts are valid (a bare reading of the same store).
std::vector<ReportQuery> SpanQueries(db::Connection& c, const QString& store, const ReportQuery& sums,
                                     const QDate& first, const QDate& last);

// Brings the year's closed months of the store up to date and the run from January to its
// last closed month (the whole year once it is closed), each in short transactions of its own.
// False when another workstation changed the file in between.
bool RecomputeYear(db::Connection& c, const QString& store, int year);

// Recomputes one month of one store from its lines: read first, then written in a short
// transaction per few thousand rows, the month valid with the last. False when another
// workstation changed the file in between or took the month over; rows a copy stopped midway
// left are not valid, and the month's next recomputation replaces them.
bool RecomputeMonth(db::Connection& lib, const QString& store, const QDate& month);

// The closed months of `store` from .. to (first days; from the first month with lines or sums
// and to the last closed month when not given) that a report would recompute before reading
// them: with lines or sums and not valid. Newest first; none when the file has no such store.
std::vector<QDate> MonthsToSum(db::Connection& c, const QString& store, QDate from = {}, QDate to = {});

// Within a settlement's unit of work: the bill's lines, its row and its payments
// added to the valid months their business dates fall in (lib: the schema of lib.mdb).
void AddSettledBill(db::Connection& c, const QString& lib, qint64 sessionId);

// Within a history delete's unit of work: every month that overlaps the
// business dates from .. to (texts as the delete compares them) is stale.
void MarkStale(db::Connection& c, const QString& lib, const QString& from, const QString& to);
// Every month stale: the history emptied.
void Clear(db::Connection& c, const QString& lib);

}  // namespace monthsums
