/*
 * Reads one document's header and lines by 编号 and answers the viewers' questions about it from
 * that copy. ReadDocumentView fills the header first and reads the lines only when one was found.
 * The accessors go through field, so an unknown column or an empty header yields a null value
 * instead of a read out of range.
 */
#include "purchasing/DocumentView.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "platform/db/JetText.h"
#include "purchasing/PurchaseDocuments.h"

namespace purchasing {

const QStringList& DocumentLineColumns() {
    static const QStringList c{"编号", "总单编号", "编码", "型号", "名称", "规格", "品牌", "车型", "发动机",
                               "产地", "数量", "单位", "进货价", "库编号", "分类", "分类代码", "税率", "含税单价",
                               "代码", "审核", "保质期", "颜色", "备注", "仓库", "尺码定义"};
    return c;
}

QVariant DocumentView::field(const QString& column) const {
    const int i = columns.indexOf(column);
    return i < 0 || std::size_t(i) >= header.size() ? QVariant() : header[std::size_t(i)];
}

QString DocumentView::text(const QString& column) const { return ValueText(field(column)); }

bool DocumentView::isOrder() const { return text("类型") == QStringLiteral("订货"); }
bool DocumentView::isTransfer() const { return text("类型") == QStringLiteral("调拨"); }

QString DocumentView::numberCaption() const {
    // The caption doubles as the column name that number() looks up, so its spelling must match
    // the table's.
    return isOrder() ? QStringLiteral("订货单号") : QStringLiteral("采购单号");
}

QString DocumentView::number() const { return text(numberCaption()); }

QString DocumentView::due() const { return found() ? FormatAmount(field("小计").toDouble()) : QString(); }
QString DocumentView::paid() const { return found() ? FormatAmount(field("金额").toDouble()) : QString(); }
QString DocumentView::discount() const {
    // Both amounts are rounded as shown before the subtraction. With two decimals, 小计 10.006 and
    // 金额 9.994 show as 10.01 and 9.99, giving -0.02, where the raw difference would show -0.01.
    return found() ? FormatAmount(ShownAmount(field("金额").toDouble()) - ShownAmount(field("小计").toDouble())) : QString();
}

DocumentView ReadDocumentView(db::Connection& car, std::int32_t docId) {
    DocumentView v;
    db::Transaction read(car, false);
    const db::Rows h = car.query("SELECT " + db::QuotedNames(DocumentColumns()) + " FROM 进库表 WHERE 编号=?", {docId});
    v.columns = h.columns;
    if (!h.empty()) {
        v.header = h.rows.front();
        v.lines = car.query("SELECT " + db::QuotedNames(DocumentLineColumns()) + " FROM 进货明细 WHERE 总单编号=? ORDER BY 编号",
                            {docId});
    } else {
        // The lines keep their column names even without a document, so a grid can still be laid
        // out.
        v.lines.columns = DocumentLineColumns();
    }
    read.commit();
    return v;
}

DocumentView ReadDocumentView(std::int32_t docId) {
    auto c = db::Connection::open(CarDbPath());
    return ReadDocumentView(*c, docId);
}

}  // namespace purchasing
