#pragma once
// A purchase-side document as a change reads it inside its unit of work: the list's posting
// and reversal (PurchaseDocuments) and the receiving audit (ReceivingAudit) read it here, so
// both hold one rule for a line's 审核. A line is posted when its 审核 is set; an empty 审核
// (a line written by another road than a posting) was never posted and reads as not posted:
// both postings post it, no reversal takes it back, and it keeps its document unposted.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace purchasing {

struct DocumentLine {
    qint64 id = 0;
    QString code;  // 编码, surrounding blanks removed
    QString name, unit;
    double qty = 0, price = 0, taxPrice = 0;  // 数量, 进货价, 含税单价
    bool posted = false;                      // 审核
    std::vector<QVariant> extra;              // NewRowColumns(), for a stock row made from the line
};

struct PostingDocument {
    qint64 id = 0;
    QString type;  // 类型, surrounding blanks removed
    QString warehouse, number, partner;  // 仓库, 采购单号, 供应商
    QString orderNo;                     // 订货单号, surrounding blanks removed
    bool posted = false;                 // 入库
    std::vector<DocumentLine> lines;     // in 编号 order
};

// The line columns a stock row made from a line takes over, in the order the row is filled.
const QStringList& NewRowColumns();

// The header and its lines; none when the document is gone.
std::optional<PostingDocument> ReadPostingDocument(db::Connection& car, qint64 docId);

// A line of the document is not posted (its 审核 clear or empty).
bool AnyUnpostedLine(db::Connection& car, qint64 docId);

}  // namespace purchasing
