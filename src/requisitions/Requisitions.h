#pragma once
// The internal requisitions (出库表 headers of 类型 领用, 出库明细 lines, car.mdb),
// without widgets: the list's filter and pages, a new requisition with its number,
// the totals stored from the lines, and the stock text of a line. The windows and
// the later commands (header save, lines, issue, delete) go through here.
#include "common/DocumentStore.h"
#include "common/ReportQuery.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace requisitions {

inline const QString kType = QStringLiteral("领用");
inline const QString kListCaption = QStringLiteral("内部领料");  // the list's heading; the editor's caption starts with it
constexpr int kCounterRow = 8;  // 基本参数: the last requisition number issued

// The 25 columns of 出库表 and the 30 of 出库明细 in record order: grid column k shows
// column k, whatever order a file's columns were added in.
const QStringList& HeaderColumns();
const QStringList& LineColumns();

// ---- the list ----
enum class IssuedFilter { Issued = 1, NotIssued = 2, All = 3 };  // Opt出库, Opt未出库, Opt所有
// The remembered filter as stored (1, 2; anything else is all).
IssuedFilter FilterOf(int remembered);

// What the list shows: the requisitions dated from..to (both days included) in one issued state.
struct ListFilter {
    QDate from, to;
    IssuedFilter issued = IssuedFilter::All;
    bool operator==(const ListFilter&) const = default;
};
// The list's statement under `head` ("SELECT ... FROM 出库表"), its values bound.
ReportQuery ListQuery(const QString& head, const ListFilter& f);

// The count and the 编号 range of the list, month by month.
struct ListTotals {
    qint64 rows = 0;
    qint64 firstId = 0, lastId = 0;
};
ListTotals ReadListTotals(db::Connection& car, const ListFilter& f);
// The list's rows (HeaderColumns) a page at a time in 编号 order.
KeysetPager ListPager(const ListFilter& f, const ListTotals& totals, int pageSize = 200);
// The place (0 the first) of requisition id in the list; none when it does not list it.
std::optional<qint64> PositionOf(db::Connection& car, const ListFilter& f, qint64 id);

// One header (HeaderColumns); none when it is gone.
std::optional<db::Rows> Header(db::Connection& car, qint64 id);
// The lines of a requisition (LineColumns) in 编号 order.
db::Rows Lines(db::Connection& car, qint64 docId);

// ---- a new requisition ----
struct Added {
    qint64 id = 0;
    QString number;  // its 销售单号
};
// The next number of counter row 8 and the header (today, the time, the warehouse, 领用,
// 订货单号 "", the number, the workstation) in one unit of work: both land or neither.
Added Add(const QString& warehouse, const QString& workstation, const QDateTime& now = QDateTime::currentDateTime());

// ---- totals ----
struct Totals {
    int lines = 0;
    qint64 quantity = 0;  // the exact sum of the quantities, made whole once
    double subtotal = 0;  // Σ 数量 × 单价, at the cent
    double amount = 0;    // subtotal, or its 折扣 percent while 折扣 is set
};
// A quantity total as requisitions keep it: the exact sum of the lines' quantities, as its 15
// digits read, made whole once (half to even): 1.5, 1.5 and 1 are 4.
qint64 WholeQuantity(double sum);
// Reads the lines and writes 总项数, 总数量, 小计 and 金额 on the caller's transaction; a
// requisition is priced at 单价 (the cost), whether or not prices include tax. A requisition
// gone writes nothing.
Totals ValueDate(db::Connection& car, qint64 docId, const QString& schema = QStringLiteral("main"));
// The same in one immediate transaction on car.mdb.
Totals ValueDate(qint64 docId);

// ---- the editor ----
// The header as the editor shows it: the eleven columns it stores (EditorHeaderColumns), then
// 订货单号 and 出库; none when the requisition is gone.
const QStringList& EditorHeaderColumns();
std::optional<db::FieldValues> EditorHeader(db::Connection& car, qint64 id);
// The header's edited fields by the record-save rule: only the changed ones, by 编号.
db::SaveOutcome SaveHeader(qint64 id, const db::FieldValues& read, const db::FieldValues& values);
// The editor's 32 line columns, 金额 and 价税金额 the products of 数量 and the price, and their
// statement (one "?": the requisition's 编号), in 编号 order.
const QStringList& EditorLineColumns();
QString EditorLinesQuery();

// ---- lines ----
using LineStatus = ::LineStatus;
using AddedLine = ::AddedLine;
// The editor's document store.
const DocumentStore& Store();
// A line of stock row stockId at its cost (数量 1, 税率 17, 单价 = 单价成本 = 成本 at the cent,
// 含税单价 the cost with tax), in one unit of work that re-reads the header: none on a requisition
// gone, issued or without a warehouse, or for a stock row gone.
AddedLine AddLine(qint64 docId, qint64 stockId);
// The line's edited fields by the record-save rule, unless the line or its requisition is
// issued, checked in the same transaction; 数量 at four decimals and the figures within
// 99999999.99 (goods::StoredLineFigures).
LineStatus SaveLine(qint64 lineId, const db::FieldValues& read, const db::FieldValues& values);
// The line, unless it or its requisition is issued; its 名称 into name.
LineStatus DeleteLine(qint64 lineId, QString* name = nullptr);

// "'<名称>'已出库,不能<what>!"
QString IssuedLineMessage(const QString& name, const QString& what);
inline const QString kLineGoneMessage = QStringLiteral("该领料明细已被删除!");
// "<名称>库存数为<数量>" of stock row stockId; empty when no row has it.
QString StockText(db::Connection& car, qint64 stockId);

// ---- issue, reverse issue and delete (RequisitionIssue.cpp) ----
// Each a short unit of work on car.mdb that reads the header, the lines and their stock rows
// again: the confirmation and the operator's answers come first, then everything lands at
// once (stock rows, lines, the header's 出库 and its totals) or nothing does.
enum class IssueStatus {
    Done,
    Gone,            // the requisition is no longer there
    NoGoods,         // it has no line
    NoWarehouse,     // its 仓库 is empty
    AlreadyIssued,   // an issue of an issued requisition (another workstation's, meanwhile)
    NotIssued,       // a reverse issue of one not issued (reversed meanwhile)
    Settled,         // a reverse issue of a settled one
    NoStockRow,      // a reverse issue while an issued line's stock row is gone
    ShortStock,      // a reverse issue that would leave a stock row below 0
    Question,        // an issue that needs the operator's answer first: nothing written
    HasIssuedLines,  // a delete of a requisition with goods out
    OutOfBounds,     // an issue of a line whose figure its dialog refuses (the message names it): nothing written
};

// A line above its stock, and what the operator is asked about it.
struct ShortLine {
    qint64 lineId = 0;
    QString name, unit;
    double qty = 0, stock = 0;
    // "'食用油当前库存只有5桶,是否确认以当前库存数量出库?"
    QString question() const;
};
// The operator's answer about a short line, with what was asked: it holds while the line and
// the stock still read so; else the line is asked about again.
struct IssueAnswer {
    bool yes = false;
    double qty = 0, stock = 0;
};
using IssueAnswers = std::vector<std::pair<qint64, IssueAnswer>>;  // by line 编号

struct IssueResult {
    IssueStatus status = IssueStatus::Done;
    std::optional<ShortLine> ask;  // Question: the next line to ask about, in line order
    QStringList messages;          // the refusal, or the lines held back, each named
    bool issued = false;           // the header's 出库 afterwards
};

// The issue with these answers, read only: the next question, or what the issue would do.
IssueResult PlanIssue(qint64 docId, const IssueAnswers& answers = {});
// Issues every line not yet out (审核 clear) at its stock row's cost (库编号): a line above
// its stock goes out with the stock on a Yes, stays back on a No; with option switch 9 on,
// nothing is asked and the row may fall below 0. A line of 0 or less, one without a stock row
// and a short one on a stock of 0 or less stay back, named. The header reads issued once every
// line is out. A question not answered, or answered about other figures, writes nothing.
IssueResult Issue(qint64 docId, const IssueAnswers& answers = {});
// The checks of a reverse issue, read only: settled, an issued line's stock row gone, a stock
// row that would stay below 0.
IssueResult CheckReverse(qint64 docId);
// Puts every issued line back into its stock row at the row's cost, clears 审核 and 出库.
IssueResult Reverse(qint64 docId);
// The requisition with its lines, unless it or one of its lines is issued; the counter stays.
IssueResult Delete(qint64 docId);

// The confirmation's figures over every line: 金额 (at 单价, as ValueDate) "###,##0.#0", 数量 and
// 项数 as plain numbers.
struct ConfirmFigures {
    QString amount, quantity, lines;
};
ConfirmFigures Confirmation(db::Connection& car, qint64 docId);
// "领用出库", or "取消领用出库" for a reverse issue.
QString ConfirmHeading(const QString& type, bool issued);

inline const QString kNoGoodsMessage = QStringLiteral("当前没有商品!");
inline const QString kNoWarehouseMessage = QStringLiteral("请先确定出库仓库名称!");
inline const QString kIssueTitle = QStringLiteral("出库确认");

}  // namespace requisitions
