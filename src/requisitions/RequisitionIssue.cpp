// The goods issue of a requisition, its reverse and its delete: each one unit of work that
// reads the header, the lines and their stock rows again and posts through goods::StockPosting,
// each line on the stock row it was picked from (库编号), at that row's cost; the reverse puts back
// the value the issue took out (成本金额 on the line).
#include "requisitions/Requisitions.h"

#include "common/Convert.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "goods/StockPosting.h"
#include "platform/db/JetText.h"

#include <algorithm>

namespace requisitions {

namespace {

const QString kGoneMessage = QStringLiteral("该领料单已被删除!");
const QString kIssuedMeanwhileMessage = QStringLiteral("该领料单已被其他工作站出库!");
const QString kReversedMeanwhileMessage = QStringLiteral("该领料单已被其他工作站反出库!");

struct Line {
    qint64 id = 0, stockId = 0;
    QString code, name, unit;
    double qty = 0, price = 0, taxPrice = 0;  // 数量, 单价, 含税单价
    bool issued = false;
    std::optional<double> taken;  // 成本金额: the value its issue took out of stock
};

struct Doc {
    QString number, warehouse, type, department;
    bool issued = false;
    std::vector<Line> lines;
};

std::optional<Doc> readDoc(db::Connection& c, qint64 docId) {
    const db::Rows h = c.query(
        QStringLiteral("SELECT 销售单号, 仓库, 类型, 客户名称, coalesce(出库,0) FROM 出库表 WHERE 编号=?"), {docId});
    if (h.empty()) return std::nullopt;
    const auto& v = h.rows[0];
    Doc d{ValueText(v[0]).trimmed(), ValueText(v[1]).trimmed(), ValueText(v[2]).trimmed(), ValueText(v[3]).trimmed(),
          StoredYes(v[4]), {}};
    for (const auto& l : c.query(QStringLiteral("SELECT 编号, coalesce(库编号,0), 编码, 名称, 单位, coalesce(数量,0), 审核, "
                                                "成本金额, coalesce(单价,0), coalesce(含税单价,0) FROM 出库明细 "
                                                "WHERE 总单编号=? ORDER BY 编号"),
                                 {docId})
                             .rows)
        d.lines.push_back({l[0].toLongLong(), l[1].toLongLong(), ValueText(l[2]).trimmed(), ValueText(l[3]).trimmed(),
                           ValueText(l[4]).trimmed(), l[5].toDouble(), l[8].toDouble(), l[9].toDouble(), StoredYes(l[6]),
                           l[7].isNull() ? std::nullopt : std::optional<double>(l[7].toDouble())});
    return d;
}

// A line's goods out of its stock row at the row's cost, or back into it with the value they took
// out (at today's cost for a line issued before that was kept); never cut.
goods::Movement movementOf(const Line& l, bool reverse) {
    goods::Movement m{.lineId = l.id,
                      .code = l.code,
                      .name = l.name,
                      .unit = l.unit,
                      .qty = -l.qty,
                      .rule = goods::MoveRule::AtCost,
                      .reverse = reverse,
                      .cutToStock = false,
                      .stockId = l.stockId};
    if (reverse) m.takenValue = l.taken;
    return m;
}

const IssueAnswer* answerFor(const IssueAnswers& answers, qint64 lineId) {
    for (const auto& [id, a] : answers)
        if (id == lineId) return &a;
    return nullptr;
}

QString heldMessage(const QString& name, const QString& why) { return u'\'' + name + why; }
QString notPositive(const Line& l) { return heldMessage(l.name, QStringLiteral("'出库数量必须大于0,不能出库!")); }
QString noRow(const Line& l) { return heldMessage(l.name, QStringLiteral("'没有库存记录,不能出库!")); }
QString noStock(const Line& l, double stock) {
    return heldMessage(l.name, QStringLiteral("当前库存只有") + NumberText(stock) + l.unit + QStringLiteral(",不能出库!"));
}

QString noRowToReverse(const QString& name) { return u'<' + name + QStringLiteral(">没有库存记录,不能进行反出库功能!"); }

// The checks both directions make first; Done when the change may go on.
IssueStatus precheck(const std::optional<Doc>& d, bool reverse, IssueResult& r) {
    if (!d) {
        r.messages << kGoneMessage;
        return IssueStatus::Gone;
    }
    r.issued = d->issued;
    if (d->lines.empty()) {
        r.messages << kNoGoodsMessage;
        return IssueStatus::NoGoods;
    }
    if (!reverse && d->issued) {
        r.messages << kIssuedMeanwhileMessage;
        return IssueStatus::AlreadyIssued;
    }
    if (reverse && !d->issued) {
        r.messages << kReversedMeanwhileMessage;
        return IssueStatus::NotIssued;
    }
    if (!reverse && d->warehouse.isEmpty()) {
        r.messages << kNoWarehouseMessage;
        return IssueStatus::NoWarehouse;
    }
    // A line to go out that came by another road than its dialog (an import, a copy, the file)
    // is held to the dialog's bounds: the whole requisition waits until it is corrected.
    if (!reverse)
        for (std::size_t i = 0; i < d->lines.size(); ++i) {
            const Line& l = d->lines[i];
            if (l.issued) continue;
            if (auto refused = LineFiguresRefusal(int(i) + 1, l.code, l.name,
                                                  {{QStringLiteral("数量"), l.qty, QuantityBounds(1)},
                                                   {QStringLiteral("销售价"), l.price, kPriceBounds},
                                                   {QStringLiteral("含税单价"), l.taxPrice, kPriceBounds}})) {
                r.messages << *refused;
                return IssueStatus::OutOfBounds;
            }
        }
    return IssueStatus::Done;
}

struct Work {
    IssueResult result;
    std::optional<Doc> doc;
    goods::PostingPlan plan;
};

// The issue as it stands on the rows `c` reads: the plan, the lines held back, the next question.
Work planIssue(db::Connection& c, qint64 docId, const IssueAnswers& answers) {
    Work w;
    w.doc = readDoc(c, docId);
    w.result.status = precheck(w.doc, false, w.result);
    if (w.result.status != IssueStatus::Done) return w;
    const bool mayGoNegative = SysChoice[9];
    std::vector<goods::Movement> run;
    std::vector<std::pair<std::size_t, QString>> held;  // line index, message
    std::vector<std::size_t> lineOf;                    // the line of each movement
    for (std::size_t i = 0; i < w.doc->lines.size(); ++i) {
        const Line& l = w.doc->lines[i];
        if (l.issued) continue;
        // A quantity of 0 would move nothing: it never goes out.
        if (CompareNumbers(l.qty, 0) <= 0) {
            held.emplace_back(i, notPositive(l));
            continue;
        }
        if (l.stockId == 0) {
            held.emplace_back(i, noRow(l));
            continue;
        }
        goods::Movement m = movementOf(l, false);
        m.mayGoNegative = mayGoNegative;
        m.holdWhenShort = !mayGoNegative;
        const IssueAnswer* a = answerFor(answers, l.id);
        if (m.holdWhenShort && a && a->yes && NumbersEqual(a->qty, l.qty)) m.agreedStock = a->stock;
        run.push_back(m);
        lineOf.push_back(i);
    }
    w.plan = goods::StockPosting::Plan(c, run);
    for (std::size_t k = 0; k < w.plan.moves.size(); ++k) {
        const goods::PlannedMove& m = w.plan.moves[k];
        const Line& l = w.doc->lines[lineOf[k]];
        if (m.stockId == 0) {
            held.emplace_back(lineOf[k], noRow(l));
            continue;
        }
        if (!m.held) continue;
        const double stock = m.readQty;
        if (CompareNumbers(stock, 0) <= 0) {
            held.emplace_back(lineOf[k], noStock(l, stock));
            continue;
        }
        const IssueAnswer* a = answerFor(answers, l.id);
        const bool fits = a && NumbersEqual(a->qty, l.qty) && NumbersEqual(a->stock, stock);
        if (fits && !a->yes) continue;  // held back as the operator said
        if (!w.result.ask) w.result.ask = ShortLine{l.id, l.name, l.unit, l.qty, stock};
    }
    if (w.result.ask) w.result.status = IssueStatus::Question;
    std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, message] : held) w.result.messages << message;
    return w;
}

// The reverse issue's plan and checks: settled, an issued line without its stock row, a row
// that would stay below 0.
Work planReverse(db::Connection& c, qint64 docId) {
    Work w;
    w.doc = readDoc(c, docId);
    IssueResult& r = w.result;
    r.status = precheck(w.doc, true, r);
    if (r.status != IssueStatus::Done) return w;
    if (c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM 出库结帐单 WHERE 出库编号=?)"), {docId}).toBool()) {
        r.status = IssueStatus::Settled;
        r.messages << u'<' + w.doc->number + QStringLiteral(">已结帐,不能进行反出库功能!");
        return w;
    }
    std::vector<goods::Movement> run;
    for (const Line& l : w.doc->lines) {
        if (!l.issued) continue;
        // Goods out that cannot come back are refused, never dropped.
        if (l.stockId == 0) {
            r.status = IssueStatus::NoStockRow;
            r.messages << noRowToReverse(l.name);
            return w;
        }
        run.push_back(movementOf(l, true));
    }
    w.plan = goods::StockPosting::Plan(c, run);
    for (const goods::PlannedMove& m : w.plan.moves) {
        if (m.done()) continue;
        r.status = IssueStatus::NoStockRow;
        r.messages << noRowToReverse(m.move.name);
        return w;
    }
    if (w.plan.shortage) {
        r.status = IssueStatus::ShortStock;
        r.messages << *w.plan.shortage;
    }
    return w;
}

// The header's 出库 as the result says and its totals from the lines, committed with the rest.
void finish(db::UnitOfWork& u, qint64 docId, const Work& w) {
    u.db().exec(QStringLiteral("UPDATE 出库表 SET 出库=? WHERE 编号=?"), {w.result.issued ? 1 : 0, docId});
    ValueDate(u.db(), docId);
    u.commit();
    for (const goods::PlannedMove& m : w.plan.moves)
        if (m.done())
            WriteStockLog(w.doc->type, w.doc->department, m.move.code, w.doc->warehouse, qint32(RoundHalfEven(-m.qty)));
}

}  // namespace

QString ShortLine::question() const {
    return u'\'' + name + QStringLiteral("当前库存只有") + NumberText(stock) + unit +
           QStringLiteral(",是否确认以当前库存数量出库?");
}

IssueResult PlanIssue(qint64 docId, const IssueAnswers& answers) {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction read(*c, false);
    return planIssue(*c, docId, answers).result;
}

IssueResult Issue(qint64 docId, const IssueAnswers& answers) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    Work w = planIssue(c, docId, answers);
    IssueResult& r = w.result;
    if (r.status != IssueStatus::Done) return r;
    goods::StockPosting::Write(c, w.plan);
    for (const goods::PlannedMove& m : w.plan.moves) {
        if (!m.done()) continue;
        // What left the row, kept so that the reverse issue puts back exactly that.
        const double taken = CentAmount(m.readValue - m.newValue);
        if (m.cut)
            c.exec(QStringLiteral("UPDATE 出库明细 SET 数量=?, 审核=1, 成本金额=? WHERE 编号=?"), {-m.qty, taken, m.move.lineId});
        else
            c.exec(QStringLiteral("UPDATE 出库明细 SET 审核=1, 成本金额=? WHERE 编号=?"), {taken, m.move.lineId});
    }
    // Issued only once every line is out.
    r.issued = !c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM 出库明细 WHERE 总单编号=? AND coalesce(审核,0)=0)"),
                         {docId})
                    .toBool();
    finish(u, docId, w);
    return r;
}

IssueResult CheckReverse(qint64 docId) {
    auto c = db::Connection::open(CarDbPath());
    db::Transaction read(*c, false);
    return planReverse(*c, docId).result;
}

IssueResult Reverse(qint64 docId) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    Work w = planReverse(c, docId);
    IssueResult& r = w.result;
    if (r.status != IssueStatus::Done) return r;
    goods::StockPosting::Write(c, w.plan);
    for (const goods::PlannedMove& m : w.plan.moves) {
        c.exec(QStringLiteral("UPDATE 出库明细 SET 审核=0, 成本金额=NULL WHERE 编号=?"), {m.move.lineId});
    }
    r.issued = false;
    finish(u, docId, w);
    return r;
}

IssueResult Delete(qint64 docId) {
    IssueResult r;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(
        QStringLiteral("SELECT 销售单号, coalesce(出库,0), EXISTS (SELECT 1 FROM 出库明细 WHERE 总单编号=? AND "
                       "coalesce(审核,0)<>0) FROM 出库表 WHERE 编号=?"),
        {docId, docId});
    if (h.empty()) {
        r.status = IssueStatus::Gone;
        return r;
    }
    // Goods out of stock stay accounted for: such a requisition is reversed before it goes.
    if (StoredYes(h.rows[0][1]) || h.rows[0][2].toBool()) {
        r.status = IssueStatus::HasIssuedLines;
        r.issued = StoredYes(h.rows[0][1]);
        r.messages << u'<' + ValueText(h.rows[0][0]).trimmed() + QStringLiteral(">已有商品出库,不能删除!");
        return r;
    }
    c.exec(QStringLiteral("DELETE FROM 出库明细 WHERE 总单编号=?"), {docId});
    c.exec(QStringLiteral("DELETE FROM 出库表 WHERE 编号=?"), {docId});
    u.commit();
    return r;
}

QString ConfirmHeading(const QString& type, bool issued) {
    return (issued ? QStringLiteral("取消") : QString()) + type + QStringLiteral("出库");
}

}  // namespace requisitions
