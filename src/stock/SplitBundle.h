#pragma once
// Split and bundle documents (进库表 headers of 类型 拆分 and 捆绑, their component lines in
// 进货明细, car.mdb): the two kinds, the list of a kind and period, adding through the
// documents' counter, deleting, the editor's header and lines, and the posting:
// the composite (the header's 供应商编号) and each component (a line's 库编号, in 编号 order,
// a line with 审核 skipped); the rows it takes from must hold what they give and give it at
// their own cost, and that value enters the rows it puts into, at the cent. Planned first and
// applied with 入库 in one unit of work that reads everything again. No widgets.
#include "goods/InboundDocuments.h"
#include "goods/StockPosting.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace stock {

// One kind: 拆分 takes the composite apart into its components, 捆绑 makes it from them.
struct SplitBundleKind {
    QString type;             // 类型
    double compositeSign = -1;  // the composite's 数量 moves by this × 总数量, each component by the opposite
    QString word;             // "拆分": captions and messages
    int counterRow = 7;       // 基本参数 row of its numbers, shared with every purchase-side document

    QString documentWord() const { return word + QStringLiteral("单"); }        // 拆分单
    QString numberCaption() const { return word + QStringLiteral("单号"); }      // 拆分单号
    QString codeCaption() const { return word + QStringLiteral("商品编码"); }    // 拆分商品编码
    QString nameCaption() const { return word + QStringLiteral("商品名称"); }    // 拆分商品名称
    QString quantityCaption() const { return word + QStringLiteral("商品数量"); }  // 拆分商品数量
    QString frameCaption() const { return word + QStringLiteral("单编辑"); }     // 拆分单编辑
    QString postButton() const { return word + QStringLiteral("(&R)"); }         // 拆分(&R)
    QString question() const { return QStringLiteral("是否确认当前的") + word + '?'; }
    QString questionTitle() const { return word + QStringLiteral("确认?"); }
    // "是否确定删除当前'126' 拆分单?"
    QString deleteQuestion(const QString& number) const;
};
const SplitBundleKind& KindOf(bool bundle);
// The kind of a stored 类型 (blanks around ignored); nullptr for any other.
const SplitBundleKind* FindSplitBundleKind(const QString& type);

inline const QString kNoLineWarehouseMessage = QStringLiteral("必须填入仓库名!");

// The list: the documents of the kind dated from..to (both inclusive), posted or not, by 编号.
struct SplitQuery {
    bool bundle = false;
    QDate from, to;
};

enum class SplitStatus {
    Done,
    Gone,           // no such document, or not a split or bundle
    NoGoods,        // no line: goods::kNoGoodsMessage
    NoWarehouse,    // 仓库 empty: goods::kNoWarehouseMessage
    AlreadyPosted,  // 入库 already true: nothing written
    MissingRow,     // the composite's or a component's stock row is gone: its message, nothing written
    ShortStock,     // a row it takes from holds less than it gives: its message, nothing written
    OutOfBounds,    // a figure its field refuses (总数量, a line's 数量 or 进货价): the message names it
};

// One stock row's movement of a posting.
struct SplitMove {
    qint64 stockId = 0;
    qint64 lineId = 0;  // 0: the composite
    double qty = 0;     // signed
    double value = 0;   // what its 金额 moves by, signed
};

struct SplitPlan {
    SplitStatus status = SplitStatus::Done;
    QString message;  // the refusal's, for the operator
    bool bundle = false;
    // The rows taken from first, then the rows put into: a split's composite and then its lines in
    // 编号 order, a bundle's lines and then its composite.
    std::vector<SplitMove> moves;
    goods::PostingPlan posting;  // what Post writes
    bool done() const { return status == SplitStatus::Done; }
};

// The editor's header save: what was stored.
struct HeaderSaved {
    db::SaveOutcome outcome = db::SaveOutcome::Saved;
    double subtotal = 0;  // 小计 as stored now
    bool posted = false;  // the composite fields, 仓库 and 日期 were kept as stored
};

class SplitBundle {
public:
    // The columns of 进货明细 in the order the lines grids show them (grid column k shows k).
    static const QStringList& LineColumns();
    // The header columns the editor reads and saves.
    static const QStringList& HeaderColumns();

    static db::Rows Documents(db::Connection& car, const SplitQuery& q);  // goods::DocumentColumns
    static db::Rows Lines(db::Connection& car, qint64 docId);             // LineColumns, by 编号

    // A new document of the kind in `warehouse`, dated `day`: the number taken before the header,
    // both in one unit of work.
    static goods::AddedDocument Add(bool bundle, const QString& warehouse,
                                  const QDate& day = QDate::currentDate());
    // The unposted document with its lines.
    static goods::DeleteOutcome Delete(qint64 docId);

    // ---- the editor ----
    static std::optional<db::FieldValues> Header(db::Connection& car, qint64 docId);
    // `values` over `read` by the record-save rule, with 小计 = 总数量 × the composite's 成本 in the
    // decimals setting; a posted document keeps its composite, 总数量, 小计, 供应商编号, 仓库 and 日期. 总数量 is
    // stored at four decimals, and one beyond 99999999.99 is a ConversionError("溢出").
    static HeaderSaved SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values);
    // A line of stock row `stockId`: its goods fields, 数量 1, 税率 17, 进货价 its 成本 at the cent.
    static AddedLine AddLine(qint64 docId, qint64 stockId);
    static LineStatus DeleteLine(qint64 lineId, QString* name = nullptr);
    static const DocumentStore& Store();  // the editor's
    // "[主仓]中<螺丝>库存数为 12 ;  [主仓]中<套件>库存数为-3": the line's stock row, then the
    // composite's; empty when the line's row is gone.
    static QString StockLine(db::Connection& car, qint64 lineStockId, qint64 compositeId,
                             const QString& headerWarehouse, const QString& headerName);

    // ---- the posting ----
    // What posting the document would do, on the rows as `car` reads them; writes nothing.
    static SplitPlan Plan(db::Connection& car, qint64 docId);
    // Plans again and applies in one unit of work: every row moved and 入库 true, or nothing.
    static SplitPlan Post(qint64 docId);
};

}  // namespace stock
