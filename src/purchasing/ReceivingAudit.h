#pragma once
// The receiving audit, line by line (no widgets): the open inbound documents it
// lists, and the posting, reversal and split of the lines the operator marks.
// Each change is one db::UnitOfWork that reads again the document, its lines and
// the stock rows it moves, so two workstations auditing the same lines post them
// once, and a failure midway leaves nothing half done. Stock moves through
// goods::StockPosting; a document counts as paid by PaymentRecords.
#include "platform/db/Database.h"
#include "purchasing/PurchaseDocuments.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace purchasing {

// The kinds the audit lists: 进货, 进货退货, 赠进, 借入 and 调拨入库.
const QStringList& AuditKinds();

// Messages of the audit.
inline const QString kSplitTooLargeMessage = QStringLiteral("输入的数量不能大于原有的数量!");
inline const QString kSplitNotPositiveMessage = QStringLiteral("入库数量必须大于0!");

// The question before a return line takes more than the stock holds:
// "'苹果汁当前库存只有3瓶,是否自动修改单据数量?"
QString ReturnCutQuestion(const QString& name, double stock, const QString& unit);

// A return line that would take the stock below 0, as the audit asks about it.
struct ReturnQuestion {
    qint64 lineId = 0;
    double stock = 0;  // the stock the question names
    QString text;
};
// The operator's answer: Yes cuts the line to the stock named, No leaves it unposted.
struct ReturnAnswer {
    qint64 lineId = 0;
    double stock = 0;
    bool yes = false;
};

enum class AuditStatus {
    Done,
    Gone,           // no such document or line: kDocumentGoneMessage
    NoGoods,        // no lines: kNoGoodsMessage
    NoWarehouse,    // 仓库 empty: kNoWarehouseMessage
    AlreadyPosted,  // the document's 入库 is set: nothing done, nothing said
    Ask,            // a return line needs the operator's answer first: nothing written
    Paid,           // reversal of a paid document: PaidMessage
    ShortStock,     // reversal: an item's stock would fall below 0: ShortForReversalMessage
    TooLarge,       // split: kSplitTooLargeMessage
    NotPositive,    // split: kSplitNotPositiveMessage
    OutOfBounds,    // a marked line's figure its dialog refuses: purchasing::LineRefusal, nothing written
};

struct AuditResult {
    AuditStatus status = AuditStatus::Done;
    QString message;                       // the refusal's words, when it has any
    std::optional<ReturnQuestion> question;  // Ask
    int moved = 0;                         // lines posted or taken back
    int added = 0;                         // stock rows the posting added
    bool documentPosted = false;           // the header's 入库 afterwards
    bool done() const { return status == AuditStatus::Done; }
};

class ReceivingAudit {
public:
    // The unsettled documents of the audit's kinds, posted or not, in 编号 order.
    static int Count(db::Connection& car);
    static db::Rows Page(db::Connection& car, int page, int pageSize, const QStringList& columns = DocumentColumns());
    // The place (from 0) of document id in the list; -1 when it does not list it.
    static int PositionOf(db::Connection& car, qint64 id);

    // Posts the marked lines of the document that are not yet posted, in line order, each
    // into the stock row of its code in the document's warehouse; a code without one gets a
    // row made from the line. The document is posted once no line is left unposted. A return
    // line that would take its stock below 0 is asked about (Ask) unless `answers` holds the
    // answer for the stock it would meet; the caller asks and calls again with the answer.
    static AuditResult Post(qint64 docId, const std::vector<qint64>& marked,
                            const std::vector<ReturnAnswer>& answers = {});
    // Whether the marked posted lines may be taken back: not when the document is paid or
    // when an item's stock, less every marked line of it, would fall below 0. Writes nothing.
    static AuditResult CheckReversal(qint64 docId, const std::vector<qint64>& marked);
    // Takes the marked posted lines back out of stock under the same test, in the same
    // transaction; a line whose stock row is gone stays posted. The document is unposted
    // once one of its lines is.
    static AuditResult Reverse(qint64 docId, const std::vector<qint64>& marked);
    // Splits a line: it keeps `qty` (above 0 and below its quantity) and a new line of the
    // same document, a copy of it, takes the rest; the document's totals follow.
    static AuditResult Split(qint64 lineId, double qty);
};

}  // namespace purchasing
