#include "stock/SplitBundle.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "goods/StockPosting.h"
#include "goods/StockRecords.h"
#include "platform/db/ReusedStatements.h"
#include "platform/db/JetText.h"
#include "platform/db/WriteHook.h"

namespace stock {

namespace {

const SplitBundleKind kSplit{QStringLiteral("拆分"), -1, QStringLiteral("拆分")};
const SplitBundleKind kBundle{QStringLiteral("捆绑"), 1, QStringLiteral("捆绑")};

// Columns a new line copies from its stock row.
const QStringList kCopied{"编码", "型号", "名称", "规格", "品牌", "车型", "仓库", "单位", "产地", "代码", "分类", "分类代码"};
// Header columns a posted document keeps.
const QStringList kComposite{"供应商", "订货单号", "总数量", "小计", "供应商编号"};

}  // namespace

QString SplitBundleKind::deleteQuestion(const QString& number) const {
    return QStringLiteral("是否确定删除当前'") + number + QStringLiteral("' ") + documentWord() + '?';
}

const SplitBundleKind& KindOf(bool bundle) { return bundle ? kBundle : kSplit; }

const SplitBundleKind* FindSplitBundleKind(const QString& type) {
    const QString t = type.trimmed();
    if (t == kSplit.type) return &kSplit;
    if (t == kBundle.type) return &kBundle;
    return nullptr;
}

const QStringList& SplitBundle::LineColumns() {
    static const QStringList c{"编号", "总单编号", "编码",   "型号",   "名称",   "规格",   "品牌",
                               "车型", "发动机",   "产地",   "数量",   "单位",   "进货价", "分类",
                               "仓库", "代码",     "税率",   "含税单价", "库编号", "审核", "保质期",
                               "颜色", "备注",     "尺码定义", "分类代码"};
    return c;
}

const QStringList& SplitBundle::HeaderColumns() {
    static const QStringList c{"编号", "类型",   "采购单号", "日期",   "仓库",   "订货单号", "供应商",
                               "供应商编号", "总数量", "小计", "仓管员", "备注", "摘要", "入库"};
    return c;
}

db::Rows SplitBundle::Documents(db::Connection& car, const SplitQuery& q) {
    return car.query(QStringLiteral("SELECT %1 FROM 进库表 WHERE 类型=? AND 日期>=? AND 日期<=? ORDER BY 编号")
                         .arg(db::QuotedNames(purchasing::DocumentColumns())),
                     {KindOf(q.bundle).type, q.from, q.to});
}

db::Rows SplitBundle::Lines(db::Connection& car, qint64 docId) {
    return purchasing::PurchaseDocuments::Lines(car, docId, LineColumns());
}

purchasing::PurchaseDocuments::Added SplitBundle::Add(bool bundle, const QString& warehouse, const QDate& day) {
    const SplitBundleKind& k = KindOf(bundle);
    return purchasing::PurchaseDocuments::AddOfType(k.type, k.counterRow, warehouse, day);
}

purchasing::PurchaseDocuments::DeleteOutcome SplitBundle::Delete(qint64 docId) {
    return purchasing::PurchaseDocuments::Delete(docId);
}

// ---- the editor ----

std::optional<db::FieldValues> SplitBundle::Header(db::Connection& car, qint64 docId) {
    return db::ReadRecord(car, {QStringLiteral("进库表"), QStringLiteral("编号"), docId}, HeaderColumns());
}

HeaderSaved SplitBundle::SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values) {
    HeaderSaved out;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(QStringLiteral("SELECT coalesce(入库,0), coalesce(小计,0) FROM 进库表 WHERE 编号=?"), {docId});
    if (h.empty()) {
        out.outcome = db::SaveOutcome::Gone;
        return out;
    }
    out.posted = StoredYes(h.rows[0][0]);
    out.subtotal = h.rows[0][1].toDouble();
    db::FieldValues kept;
    double qty = 0;
    qint64 composite = 0;
    for (const auto& [column, value] : values) {
        if (column == QStringLiteral("总数量")) qty = value.toDouble();
        if (column == QStringLiteral("供应商编号")) composite = value.toLongLong();
        if (column == QStringLiteral("小计") || (out.posted && kComposite.contains(column))) continue;
        kept.emplace_back(column, value);
    }
    double subtotal = out.subtotal;
    if (!out.posted) {
        const QVariant cost = c.scalar(QStringLiteral("SELECT coalesce(成本,0) FROM 库存表 WHERE 编号=?"), {composite});
        const QString shown = FormatAmount(qty * cost.toDouble());
        subtotal = shown.isEmpty() ? CentAmount(qty * cost.toDouble()) : JetVal(shown);
        kept.emplace_back(QStringLiteral("小计"), subtotal);
    }
    out.outcome = db::SaveRecord(c, {QStringLiteral("进库表"), QStringLiteral("编号"), docId}, db::EditsOf(read, kept));
    if (out.outcome != db::SaveOutcome::Saved) return out;
    u.commit();
    out.subtotal = subtotal;
    return out;
}

purchasing::AddedLine SplitBundle::AddLine(qint64 docId, qint64 stockId) {
    purchasing::AddedLine a;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(QStringLiteral("SELECT 仓库, 入库 FROM 进库表 WHERE 编号=?"), {docId});
    if (h.empty()) {
        a.status = purchasing::LineStatus::Gone;
        return a;
    }
    if (StoredYes(h.rows[0][1])) {
        a.status = purchasing::LineStatus::Posted;
        return a;
    }
    if (ValueText(h.rows[0][0]).trimmed().isEmpty()) {
        a.status = purchasing::LineStatus::NoWarehouse;
        return a;
    }
    // Copied from the stock row in the statement: a row gone meanwhile adds nothing.
    const QString copied = db::QuotedNames(kCopied);
    c.exec(QStringLiteral("INSERT INTO 进货明细 (总单编号, %1, 尺码定义, 税率, 数量, 进货价, 库编号) SELECT ?, %1, 定义编号, 17, 1, "
                          "Val(Format(coalesce(成本,0),'#####.#0')), 编号 FROM 库存表 WHERE 编号=?")
               .arg(copied),
           {docId, stockId});
    if (c.changes() == 0) {
        a.status = purchasing::LineStatus::NoStock;
        return a;
    }
    a.lineId = c.lastInsertId();
    a.stockId = stockId;
    int writes = 0;
    db::NoteWrite(writes);
    u.commit();
    return a;
}

purchasing::LineStatus SplitBundle::DeleteLine(qint64 lineId, QString* name) {
    return purchasing::PurchaseDocuments::DeleteLine(lineId, name);
}

QString SplitBundle::StockLine(db::Connection& car, qint64 lineStockId, qint64 compositeId,
                               const QString& headerWarehouse, const QString& headerName) {
    const auto count = [](double qty) { return qty < 0 ? NumberText(qty) : ' ' + NumberText(qty); };
    const db::Rows line =
        car.query(QStringLiteral("SELECT 仓库, 名称, coalesce(数量,0) FROM 库存表 WHERE 编号=?"), {lineStockId});
    if (line.empty()) return {};
    QString text = '[' + ValueText(line.rows[0][0]) + QStringLiteral("]中<") + ValueText(line.rows[0][1]) +
                   QStringLiteral(">库存数为") + count(line.rows[0][2].toDouble());
    const QVariant composite = car.scalar(QStringLiteral("SELECT coalesce(数量,0) FROM 库存表 WHERE 编号=?"), {compositeId});
    if (composite.isValid())
        text += QStringLiteral(" ;  [") + headerWarehouse + QStringLiteral("]中<") + headerName +
                QStringLiteral(">库存数为") + count(composite.toDouble());
    return text;
}

// ---- the posting ----

SplitPlan SplitBundle::Plan(db::Connection& c, qint64 docId) {
    SplitPlan p;
    const db::Rows h = c.query(QStringLiteral("SELECT 类型, 仓库, 供应商, coalesce(供应商编号,0), coalesce(总数量,0), "
                                              "coalesce(入库,0), (SELECT count(*) FROM 库存表 s WHERE s.编号=进库表.供应商编号) "
                                              "FROM 进库表 WHERE 编号=?"),
                               {docId});
    const SplitBundleKind* kind = h.empty() ? nullptr : FindSplitBundleKind(ValueText(h.rows[0][0]));
    if (!kind) {
        p.status = SplitStatus::Gone;
        return p;
    }
    const auto& r = h.rows[0];
    p.bundle = kind == &KindOf(true);
    const QString warehouse = ValueText(r[1]);
    // The lines with whether their stock row is there, in one read.
    const db::Rows lines = c.query(QStringLiteral("SELECT l.编号, l.库编号, coalesce(l.数量,0), coalesce(l.审核,0), l.名称, "
                                                  "l.仓库, s.编号 FROM 进货明细 l LEFT JOIN 库存表 s ON s.编号=l.库编号 "
                                                  "WHERE l.总单编号=? ORDER BY l.编号"),
                                   {docId});
    const auto refuse = [&](SplitStatus s, const QString& message) {
        p.status = s;
        p.message = message;
        p.moves.clear();
        return p;
    };
    if (lines.empty()) return refuse(SplitStatus::NoGoods, purchasing::kNoGoodsMessage);
    if (warehouse.trimmed().isEmpty()) return refuse(SplitStatus::NoWarehouse, purchasing::kNoWarehouseMessage);
    if (StoredYes(r[5])) return refuse(SplitStatus::AlreadyPosted, {});
    if (r[6].toInt() == 0) return refuse(SplitStatus::MissingRow, goods::MissingRowMessage(ValueText(r[2]), warehouse));
    const double units = r[4].toDouble();
    p.moves.push_back({r[3].toLongLong(), 0, kind->compositeSign * units});
    for (const auto& l : lines.rows) {
        if (StoredYes(l[3])) continue;
        if (l[6].isNull()) {
            const QString where = ValueText(l[5]).trimmed().isEmpty() ? warehouse : ValueText(l[5]);
            return refuse(SplitStatus::MissingRow, goods::MissingRowMessage(ValueText(l[4]), where));
        }
        p.moves.push_back({l[1].toLongLong(), l[0].toLongLong(), -kind->compositeSign * units * l[2].toDouble()});
    }
    return p;
}

SplitPlan SplitBundle::Post(qint64 docId) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    db::ReusedStatements reuse(c);  // one statement for every component
    SplitPlan p = Plan(c, docId);
    if (!p.done()) return p;
    int writes = 0;
    for (const SplitMove& m : p.moves) {
        goods::MoveStockAtCost(c, m.stockId, m.qty);
        db::NoteWrite(writes);
    }
    c.exec(QStringLiteral("UPDATE 进库表 SET 入库=1 WHERE 编号=?"), {docId});
    db::NoteWrite(writes);
    u.commit();
    return p;
}

}  // namespace stock
