/*
 * Reads a purchase document, header first and then lines, into one struct over the caller's
 * connection, so a posting or reversal decides on what its own transaction sees. NewRowColumns
 * drives both the SELECT and the order of each line's extra values.
 */
#include "purchasing/PostingDocument.h"

#include "common/Convert.h"
#include "platform/db/JetText.h"

namespace purchasing {

namespace {

bool numeric(const QString& column) {
    static const QStringList n{"另售价", "批发价", "代理价", "上限", "下限"};
    return n.contains(column);
}

}  // namespace

// The position in this list is the index into DocumentLine::extra, so inserting or moving a name
// shifts the values for whoever reads extra by index.
const QStringList& NewRowColumns() {
    static const QStringList c{"型号", "名称", "规格", "品牌", "车型", "发动机", "另售价", "批发价", "代理价",
                               "产地", "分类", "单位", "代码", "上限", "下限"};
    return c;
}

std::optional<PostingDocument> ReadPostingDocument(db::Connection& c, qint64 docId) {
    const db::Rows h = c.query(
        QStringLiteral("SELECT 类型, 仓库, 订货单号, 采购单号, 供应商, 入库 FROM 进库表 WHERE 编号=?"), {docId});
    if (h.empty()) return std::nullopt;
    const auto& r = h.rows[0];
    PostingDocument d;
    d.id = docId;
    d.type = ValueText(r[0]).trimmed();
    d.warehouse = ValueText(r[1]);
    d.orderNo = ValueText(r[2]).trimmed();
    d.number = ValueText(r[3]);
    d.partner = ValueText(r[4]);
    d.posted = StoredYes(r[5]);
    QStringList extra;
    // An empty number is read as 0, while an empty text column stays Null in extra.
    for (const QString& col : NewRowColumns())
        extra << (numeric(col) ? QStringLiteral("coalesce(%1,0)").arg(db::QuotedName(col)) : db::QuotedName(col));
    const db::Rows lines = c.query(QStringLiteral("SELECT 编号, 编码, 名称, 单位, coalesce(数量,0), coalesce(进货价,0), 审核, "
                                                  "coalesce(含税单价,0), %1 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号")
                                       .arg(extra.join(',')),
                                   {docId});
    for (const auto& v : lines.rows) {
        DocumentLine l;
        l.id = v[0].toLongLong();
        l.code = ValueText(v[1]).trimmed();
        l.name = ValueText(v[2]);
        l.unit = ValueText(v[3]);
        l.qty = v[4].toDouble();
        l.price = v[5].toDouble();
        l.posted = StoredYes(v[6]);
        l.taxPrice = v[7].toDouble();
        // The eight fixed columns of the SELECT come first; a column added before %1 must raise
        // this 8 and the indexes above.
        l.extra.assign(v.begin() + 8, v.end());
        d.lines.push_back(std::move(l));
    }
    return d;
}

// An empty 审核 counts as 0 here, and a document without lines gives false.
bool AnyUnpostedLine(db::Connection& c, qint64 docId) {
    return c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM 进货明细 WHERE 总单编号=? AND coalesce(审核,0)=0)"), {docId})
        .toBool();
}

}  // namespace purchasing
