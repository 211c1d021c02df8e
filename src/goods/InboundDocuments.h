#pragma once
// Included by: the services of the documents kept in 进库表 and 进货明细 (purchasing's documents,
// stock's split/bundle) and the windows that list them; nothing below goods/.
//
// The store those two tables are: the header columns the lists show, a new header under its
// counter's number, deleting an unposted document with its lines, deleting a line, and the
// messages their refusals carry. Every change is one db::UnitOfWork that reads again what it
// depends on. No widgets.
#include "common/DocumentStore.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace goods {

// The 20 columns of 进库表 in table order (grid column k shows column k).
const QStringList& DocumentColumns();
// The same columns in the query grids' positions (14 业务员, 15 入库, 16 结清), whatever order the
// file stores them in.
const QStringList& QueryColumns();

inline const QString kNoGoodsMessage = QStringLiteral("当前没有商品!");
inline const QString kNoWarehouseMessage = QStringLiteral("没定义仓库");
inline const QString kNoPostRightMessage = QStringLiteral("您没有<审核出入库>的权限!");
inline const QString kDocumentGoneMessage = QStringLiteral("该单据已被删除!");
inline const QString kAuditedLineMessage = QStringLiteral("当前单据已有审核入库的商品,请先反入库!");

// The document discount, the one home of 金额 = 小计 × 折扣 / 100 (进库表 and 出库表 alike): a
// percentage as stored is 0 < p < 100, else 0 (none); 金额 of 小计 under it, at the cent.
double DiscountPercent(double p);
double DiscountedAmount(double subtotal, double percent);

struct AddedDocument {
    qint64 id = 0;
    QString number;
};
// A new header of this 类型, its number from counter row `counterRow` in 订货单号 (`order`) or in
// 采购单号, dated `day`, in `warehouse`; the number and the header land together.
AddedDocument AddDocument(const QString& type, int counterRow, bool order, const QString& warehouse,
                          const QDate& day);

enum class DeleteOutcome { Deleted, Gone, Posted, AuditedLine };
// The header with its lines; refused for a posted document and for one holding an audited line
// (kAuditedLineMessage). The order a deleted receipt was made from is open again.
DeleteOutcome DeleteDocument(qint64 docId);

// The line, unless it or its document is posted; its 名称 into name.
LineStatus DeleteLine(qint64 lineId, QString* name = nullptr);

}  // namespace goods
