#pragma once
// Stocktaking sheets (盘点表 headers, 盘点明细 lines, car.mdb): the sheet list, a
// sheet's lines joined to their stock rows, adding a sheet and its lines, a line's
// counted quantity and the header by the record-save rule, deleting an unconfirmed
// sheet with its lines, and confirming a sheet into the goods stock. Every change is
// one db::UnitOfWork that reads again what it depends on, so it lands whole or not at
// all. No widgets: the windows show the messages the results name.
#include "common/DocumentStore.h"
#include "common/ReportQuery.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace stock {

inline const QString kNoGoodsMessage = QStringLiteral("当前没有商品!");
inline const QString kNoWarehouseMessage = QStringLiteral("没定义仓库");
inline const QString kConfirmedMessage = QStringLiteral("已经盘点完成!");
inline const QString kConfirmQuestion = QStringLiteral("是否确认当前的盘点?");
inline const QString kConfirmTitle = QStringLiteral("盘点确认?");
inline const QString kSheetGoneMessage = QStringLiteral("该盘点表已被删除!");
inline const QString kOtherWarehouseMessage = QStringLiteral("盘点表只能加入本仓库的商品!");
// "是否确定删除当前'7' 盘点表?"
QString DeleteSheetQuestion(const QString& number);
// The question before confirming: kConfirmQuestion, or, when `moved` lines find their stock row
// moved since they read it, how many and that their differences add to what it holds now.
QString ConfirmQuestion(int moved);

// The sheet list's filter: 日期 from..to (both inclusive), 仓库 exactly when not empty.
struct SheetQuery {
    QDate from, to;
    QString warehouse;
};

// The outcome of a change on a sheet or one of its lines.
enum class SheetStatus {
    Done,
    Gone,          // the sheet (or line) is no longer there
    Confirmed,     // the sheet is confirmed: kConfirmedMessage, nothing written
    NoGoods,       // no line names an existing stock row: kNoGoodsMessage
    NoWarehouse,   // the sheet's 仓库 is empty: kNoWarehouseMessage
    NoStock,       // the stock row picked is gone
    ChangedMeanwhile,  // another workstation changed the fields meanwhile: nothing written
    OutOfBounds,   // a line's count its dialog refuses: the refusal names the line, nothing written
    OtherWarehouse,  // the stock row picked is of another warehouse than the sheet's: kOtherWarehouseMessage
};

// A stored count's figures.
struct Count {
    SheetStatus status = SheetStatus::Done;
    double counted = 0, difference = 0, value = 0;  // 盘存数量, 盈亏数量, 盈亏金额
};

// The stocktaking query's filter: the counted lines of the sheets dated from..to, confirmed or
// not, by goods name (contained), code (prefix), the sheet's warehouse and staff (equal) and, in
// the line mode, the category subtree of the goods.
struct CountedQuery {
    bool summary = false;  // one row per goods item (统计表), else one per line (明细表)
    QDate from, to;
    QString name, code, warehouse, staff, category;
};

// What the listed rows add up to: the exact quantity and the amounts as shown.
struct CountedTotals {
    double quantity = 0, amount = 0;
};

// The 明细表 as a whole: how many lines it lists, their totals and the 编号 of its first and last line.
struct CountedListing {
    qint64 count = 0;
    CountedTotals totals;
    qint64 firstLine = 0, lastLine = 0;
    void add(const db::Rows& month);  // one month of ReadDetailListing
};

class Stocktaking {
public:
    // The columns of 盘点表 in table order (sheet grid column k shows column k).
    static const QStringList& SheetColumns();
    // The sheets of the filter, by 编号.
    static db::Rows Sheets(db::Connection& car, const SheetQuery& q);
    // One sheet (SheetColumns), none when gone.
    static std::optional<db::FieldValues> Sheet(db::Connection& car, qint64 sheetId);

    // A sheet's lines whose stock row exists, in 盘点明细.编号 order: 编码, 型号, 名称, 规格,
    // 产地, 品牌, 单位, 价格 (成本 in the amount format), 库存数量, 盘存数量, 盈亏数量, 盈亏价格
    // (the line's 盈亏金额 in the amount format), 库存编号 and 明细编号 (the line's 编号).
    static const QStringList& LineColumns();
    static QString LinesQuery();  // one "?": the sheet's 编号
    static db::Rows Lines(db::Connection& car, qint64 sheetId);

    // A new sheet dated `day` in `warehouse`; its 盘点单号 is its own 编号. Returns the 编号.
    static qint64 AddSheet(const QString& warehouse, const QDate& day = QDate::currentDate());
    // The sheet with its lines; refused while confirmed.
    static SheetStatus DeleteSheet(qint64 sheetId);
    // The header's edited fields by the record-save rule: Done, Gone, ChangedMeanwhile, or Confirmed,
    // nothing written, while a confirmation is midway (part of the differences moved under the date
    // and warehouse stored) and, on a confirmed sheet, for a change of its 日期 or 仓库 (its staff
    // and note may still change).
    static SheetStatus SaveHeader(qint64 sheetId, const db::FieldValues& read, const db::FieldValues& values);
    // A confirmation stopped midway: some lines moved their stock rows, the sheet not yet confirmed.
    static bool Midway(db::Connection& car, qint64 sheetId);

    // A line of stock row `stockId`, its 库存数量 the row's 数量 now; lineId gets its 编号. A row of
    // another warehouse than the sheet's (once it names one) is refused: OtherWarehouse.
    static SheetStatus AddLine(qint64 sheetId, qint64 stockId, qint64* lineId = nullptr);
    static SheetStatus DeleteLine(qint64 lineId);
    // The sheet's 盈亏金额 as the editor stores it: the sum of its lines' values at the decimals
    // setting, a line whose stock row is gone aside.
    static double SheetValue(db::Connection& car, qint64 sheetId);
    // The editor's document store, its statuses those of a line (Posted: the sheet is confirmed).
    static const DocumentStore& Store();
    // One line: 盘点表编号, 库存编号, 库存数量 and the three count columns; none when gone.
    static std::optional<db::FieldValues> Line(db::Connection& car, qint64 lineId);
    // The three count columns as stored now (盘存数量, 盈亏数量, 盈亏金额), none when gone.
    static const QStringList& CountColumns();
    static std::optional<db::FieldValues> CountAsRead(db::Connection& car, qint64 lineId);
    // The counted quantity: 盘存数量, its difference from 库存数量 and that difference at the
    // stock row's present 成本 in the amount format, by the record-save rule over `asRead`; both
    // quantities at four decimals. A count below 0 is std::invalid_argument, one beyond
    // 99999999.99 a ConversionError("溢出"): the dialog refuses them.
    static Count StoreCount(qint64 lineId, double counted, const db::FieldValues& asRead);

    // Why the sheet cannot be confirmed (NoGoods, NoWarehouse, Confirmed, Gone), or Done. With
    // `moved`, how many lines find their stock row at another quantity than their 库存数量 when
    // their turn comes (an earlier line of the same row counts as a movement).
    // A line whose 盘存数量 the count dialog refuses (below 0, beyond 99999999.99) or whose 库存数量 is
    // beyond it: OutOfBounds, `refusal` naming the first such line (LineFiguresRefusal).
    static SheetStatus CheckConfirm(db::Connection& car, qint64 sheetId, int* moved = nullptr,
                                    QString* refusal = nullptr);
    // Every line's difference (盘存数量 - 库存数量) moves its stock row (goods::MoveStockAtCost, in
    // 编号 order), the line keeps that difference and the value it moved as 盈亏数量 and
    // 盈亏金额, and the sheet takes its 确认; the checks and lines read again. A long sheet moves
    // in several short units of work, each keeping how far it got (盘点确认): a sheet part moved
    // takes no edits, and confirming it again goes on where it stopped.
    // Refused whole as CheckConfirm refuses a line out of bounds.
    static SheetStatus Confirm(qint64 sheetId, QString* refusal = nullptr);

    // ---- the stocktaking query
    // 明细表: 盘点单号, 仓库, 日期, 经办人 of the sheet, the seven goods fields, 价格, 库存数量,
    // 盘存数量, 盈亏数量, 盈亏价格, then 明细编号 (the line's 编号), in 盘点明细.编号 order.
    static const QStringList& DetailColumns();
    // 统计表: the seven goods fields, 盈亏总数量 and 盈亏总金额 (in the amount format).
    static const QStringList& SummaryColumns();
    // The statement of one month slice: the 明细表's rows, or for the summary 库存编号 with its
    // sums unformatted, its closed months read from their month sums.
    static ReportQuery CountedLines(const CountedQuery& q);
    // The rows, read a month at a time and merged as one statement would list them.
    static db::Rows RunCounted(db::Connection& car, const CountedQuery& q);
    // The 明细表's count and totals, one aggregate a month at a time (DetailSums: count, the two
    // totals and the first and last line of each month).
    static CountedListing DetailListing(db::Connection& car, const CountedQuery& q);
    // The same month by month, each month's row (count, quantity, amount, first and last line)
    // handed on as it is read, each giving way to a writer; false when progress stopped it.
    static bool ReadDetailListing(db::Connection& car, const CountedQuery& q, const SliceRows& take,
                                  const SliceProgress& progress = {});
    // The first and last line of the range's sheets (count 0: not counted), each sheet's found at
    // the ends of its lines' index entries: the first page, read before the listing, seeks between.
    static CountedListing DetailBounds(db::Connection& car, const CountedQuery& q);
    // The statements of the listing's months, in their order.
    static std::vector<ReportQuery> DetailSums(const CountedQuery& q);
    // The 明细表 for a page at a time (KeysetPager) by DetailKey, along the lines' 编号 from the
    // listing's first line to its last.
    static ReportQuery DetailPages(const CountedQuery& q, const CountedListing& listing);
    static QString DetailKey();  // the key, 明细编号 of DetailColumns
    static CountedTotals Totals(const db::Rows& rows, bool summary);
};

// The message a refusal names; empty for Done.
QString MessageOf(SheetStatus status);
// A sheet's status as a line status (the document store's) and back.
LineStatus LineStatusOf(SheetStatus status);
SheetStatus SheetStatusOf(LineStatus status);

}  // namespace stock
