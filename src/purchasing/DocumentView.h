#pragma once
// One purchase-side stock document as the viewers show it, read-only: its header
// row of 进库表, its lines of 进货明细 and the three amounts of its header.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace purchasing {

// The first 25 columns of 进货明细 in table order: grids of a document's lines place
// their columns by these positions (编码 3 ... 备注 23).
const QStringList& DocumentLineColumns();

struct DocumentView {
    QStringList columns;              // the header's columns
    std::vector<QVariant> header;     // empty: no such document
    db::Rows lines;                   // DocumentLineColumns, in 编号 order

    bool found() const { return !header.empty(); }
    QVariant field(const QString& column) const;  // null when absent
    QString text(const QString& column) const;    // as a box shows the stored value

    bool isOrder() const;             // 类型 订货: numbered by its 订货单号
    bool isTransfer() const;          // 类型 调拨: 供应商 holds the receiving warehouse
    QString numberCaption() const;    // "订货单号" or "采购单号"
    QString number() const;           // that number; empty when it has none

    // Through the amount format: 应付 (小计), 实付 (金额), and 优惠, which is 实付 less
    // 应付 as the two are shown, so the three boxes always agree.
    QString due() const;
    QString paid() const;
    QString discount() const;
};

// Header and lines in one read transaction, so a document another workstation posts,
// reverses or deletes meanwhile is read whole or not at all.
DocumentView ReadDocumentView(db::Connection& car, std::int32_t docId);
DocumentView ReadDocumentView(std::int32_t docId);  // on car.mdb

}  // namespace purchasing
