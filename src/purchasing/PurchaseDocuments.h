#pragma once
// The purchase-side stock documents (进库表 headers, 进货明细 lines, car.mdb): the
// list of a mode and period, numbering, adding and deleting, the order import,
// the totals, and posting or reversing a document or chosen lines through
// goods::StockPosting. Every change is one db::UnitOfWork that reads again what
// it depends on, so it lands whole or not at all. No widgets: the windows show
// the messages the results carry.
#include "common/DocumentStore.h"
#include "goods/InboundDocuments.h"
#include "goods/StockPosting.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"
#include "purchasing/DocumentKinds.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace purchasing {

using goods::DocumentColumns;
// How a line of this 类型 moves its stock row (an unknown kind: the quantity only).
goods::MoveRule MoveRuleOf(const QString& type);

// ---- the list ----
enum class PostedFilter { Posted = 1, Unposted = 2, All = 3 };  // Opt入库, Opt未入库, Opt所有

struct ListQuery {
    int mode = 2;
    QDate from, to;  // both inclusive
    PostedFilter posted = PostedFilter::All;  // not applied in mode 1
};

// The filter of the order picker: open orders (pickMode 0) or posted receipts (1).
struct PickQuery {
    int pickMode = 0;
    qint64 partnerId = 0;  // not 0: only this 供应商编号, the other conditions ignored
    QDate from, to;
    QString supplier{};    // a part of 供应商
    QString buyer{};       // 业务员, exactly
    QString warehouse{};   // 仓库, exactly
};

// Messages of the documents.
using goods::kAuditedLineMessage;
using goods::kNoGoodsMessage;
using goods::kNoWarehouseMessage;
inline const QString kNoTargetMessage = QStringLiteral("采购单必须填入调入仓库名称!");
using goods::kNoPostRightMessage;
inline const QString kNoReverseRightMessage = QStringLiteral("您没有<作废功能>的权限!");
inline const QString kNoSettleRightMessage = QStringLiteral("您没有<商品结帐>的权限!");
// "<50>已入库,不能重复导入!" (an order picked that a receipt was made from meanwhile)
QString OrderReceivedMessage(const QString& number);
// "'苹果汁'库存只有 4" (the import's cut of a return line)
QString ImportCutMessage(const QString& name, double stock);

// A line a posting moves, held to its dialog's bounds: 数量 of the kind's sign (LineSign), 进货价
// and 含税单价 not below 0, each within 99999999.99; the refusal names the line (LineFiguresRefusal).
std::optional<QString> LineRefusal(const QString& type, int row, const QString& code, const QString& name,
                                   double qty, double price, double taxPrice);

// Messages of the editor's lines and header.
inline const QString kNoDocWarehouseMessage = QStringLiteral("采购单必须填入仓库名称!");
using goods::kDocumentGoneMessage;
// "'苹果汁'已审核入库,不能删除!"
QString AuditedLineMessage(const QString& name);

// The editor's lines: the goods picked for a document of the mode, its type field's text.
using NewLine = ::NewLine;
using LineStatus = ::LineStatus;
using AddedLine = ::AddedLine;

// The document figures ValueDate writes.
struct DocumentTotals {
    int lines = 0;
    double quantity = 0;
    double net = 0;    // Σ 数量 × 进货价
    double gross = 0;  // Σ 数量 × 含税单价
};

// The confirmation dialog's figures of a document's lines: 金额 "###,##0.#0", 数量, 项数.
struct ConfirmFigures {
    QString amount, quantity, lines;
};

// The outcome of a posting or a reversal.
enum class PostStatus {
    Done,       // written
    Gone,       // no such document
    NoGoods,    // no lines: kNoGoodsMessage
    NoWarehouse,  // 仓库 empty: kNoWarehouseMessage
    NoTarget,   // a transfer without a receiving warehouse: kNoTargetMessage
    AlreadyPosted,  // a posting of a posted document / a reversal of an unposted one: nothing written
    IsOrder,    // an order is never posted
    Paid,       // reversal of a paid document: PaidMessage
    ShortStock, // reversal: a stock row would fall below 0, nothing written
    OutOfBounds,  // a line's figure its dialog refuses: LineRefusal, nothing written
};

struct PostResult {
    PostStatus status = PostStatus::Done;
    QStringList messages;     // in order: the refusal, or the cuts and missing rows of the run
    goods::PostingPlan plan;  // the plan applied (Done)
    bool documentPosted = false;  // the header's 入库 afterwards
    bool replanned = false;       // the stock moved after the plan shown: planned anew
    bool done() const { return status == PostStatus::Done; }
};

class PurchaseDocuments {
public:
    // The list of a mode: its count and pages for ui::FlexGrid::bindPaged, in 编号 order.
    static int Count(db::Connection& car, const ListQuery& q);
    static db::Rows Page(db::Connection& car, const ListQuery& q, int page, int pageSize,
                         const QStringList& columns = DocumentColumns());
    // The place (from 0) of document id in the list; -1 when it does not list it.
    static int PositionOf(db::Connection& car, const ListQuery& q, qint64 id);
    // The header of one document (DocumentColumns), nullopt when gone.
    static std::optional<db::Rows> Header(db::Connection& car, qint64 id);
    // The lines of one document in 编号 order (default: DocumentLineColumns).
    static db::Rows Lines(db::Connection& car, qint64 docId, const QStringList& columns = {});
    // The order picker's documents (whole rows, table order).
    static db::Rows Pickable(db::Connection& car, const PickQuery& q);

    // ---- numbering and adding ----
    // The next document number of the mode's counter on the caller's transaction.
    static QString ReserveNumber(db::Connection& car, int mode = 2, const QString& schema = QStringLiteral("main"));
    using Added = goods::AddedDocument;
    // A new document of the mode (its starting 类型, the number in 订货单号 for orders, else in
    // 采购单号), dated `day`, in `warehouse`; the number and the header land together.
    static Added Add(int mode, const QString& warehouse, const QDate& day = QDate::currentDate());
    // A new document of this 类型, its number from counter row `counterRow` in 采购单号 (订货单号
    // empty), dated `day`, in `warehouse`; the number and the header land together.
    static Added AddOfType(const QString& type, int counterRow, const QString& warehouse,
                           const QDate& day = QDate::currentDate());

    // ---- deleting ----
    using DeleteOutcome = goods::DeleteOutcome;
    // The header with its lines; refused for a posted document and for one holding an audited
    // line (kAuditedLineMessage). The order a deleted receipt was made from is open again.
    static DeleteOutcome Delete(qint64 docId);

    // ---- the editor's lines and header ----
    // One line of the goods picked, at the stock row's cost (0 for a 赠进 document), 税率 17 and the
    // start quantity of its mode and type; goods without a row in the document's warehouse get one,
    // a copy of the code's first row with 数量 and 金额 0. Row and line land together.
    static AddedLine AddLine(const NewLine& line);
    // The line, unless it or its document is posted.
    static LineStatus DeleteLine(qint64 lineId, QString* name = nullptr);
    // A line just added whose quantity dialog was left: deleted as DeleteLine does, with the stock
    // row made for it while it holds nothing and no line names it, in one unit of work.
    static LineStatus WithdrawLine(const AddedLine& added);
    // The editor's header columns and its document store.
    static const QStringList& EditorHeaderColumns();
    static const DocumentStore& Store();
    // The header's or a line's edited fields by the record-save rule; a line's 数量 at four decimals
    // and its figures within 99999999.99 (goods::StoredLineFigures).
    static db::SaveOutcome SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values);
    static db::SaveOutcome SaveLine(qint64 lineId, const db::FieldValues& read, const db::FieldValues& values);
    // The editor's lines: 28 columns, 金额 and 价税合计 in the amount format, in 编号 order.
    static const QStringList& EditorLineColumns();
    static QString EditorLinesQuery();  // one "?": the document's 编号

    // ---- the order import ----
    struct Imported {
        qint64 id = 0;          // the new document; 0 when nothing was picked
        QString number;
        QStringList messages;   // the cut return lines' messages, in order
    };
    // A receipt (mode 2) from order pickedId or a purchase return (mode 3) from receipt
    // pickedId: number, header, lines (a return's cut to the stock) and totals together. The
    // order is marked received by the new receipt and leaves the picker; an order already
    // received makes nothing (OrderReceivedMessage).
    static Imported Import(int mode, qint64 pickedId, const QString& pickedNo, const QString& warehouse,
                           const QDate& day = QDate::currentDate());
    // The order a receipt of this 类型 was made from (its 订货单号) marked received with the
    // receipt's number, on the caller's transaction. An order stays received while a receipt
    // made from it exists: deleting that receipt opens it again.
    static void MarkOrderReceived(db::Connection& car, const QString& type, const QString& orderNo,
                                  const QString& number);

    // ---- totals ----
    static DocumentTotals Totals(db::Connection& car, qint64 docId, const QString& schema = QStringLiteral("main"));
    // Writes 总项数, 总数量, 小计 (gross when prices include tax, else net) and 金额 (= 小计, or
    // 小计 × 折扣 / 100 while 折扣 is set) on the caller's transaction.
    static DocumentTotals ValueDate(db::Connection& car, qint64 docId, bool pricesWithTax,
                                    const QString& schema = QStringLiteral("main"));
    static DocumentTotals ValueDate(qint64 docId);  // on car.mdb, with SysChoice row 4
    static ConfirmFigures Confirmation(db::Connection& car, qint64 docId);

    // ---- posting and reversal ----
    // The run a posting of the document (or of the chosen lines) would apply, for showing.
    static PostResult PlanPost(qint64 docId, const std::vector<qint64>& lineIds = {});
    // Posts every unposted line (or the chosen ones) of the document; the header is marked
    // posted when no line is left unposted, and a receipt's order received. `shown`: the plan
    // the operator saw, when any.
    static PostResult Post(qint64 docId, const goods::PostingPlan* shown = nullptr);
    static PostResult PostLines(qint64 docId, const std::vector<qint64>& lineIds,
                                const goods::PostingPlan* shown = nullptr);
    // Takes every posted line (or the chosen ones) back out of stock; refused whole when the
    // document is paid or a stock row would fall below 0. The header becomes unposted; a
    // receipt's order stays received by it.
    static PostResult Reverse(qint64 docId);
    static PostResult ReverseLines(qint64 docId, const std::vector<qint64>& lineIds);
};

}  // namespace purchasing
