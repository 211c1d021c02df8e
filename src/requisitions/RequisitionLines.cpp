// The editor's changes to a requisition's lines: each one unit of work that reads again
// what it depends on, so no quantity or price ever changes on an issued line.
#include "requisitions/Requisitions.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/TaxPrice.h"
#include "goods/LineStock.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"

namespace requisitions {

namespace {

// One figure feeds both 税率 and PriceWithTax in AddLine, so a new line's 含税单价 agrees with the rate
// stored beside it.
constexpr double kNewLineRate = 17;

// Columns a new line copies from its stock row under the same names.
const QStringList kCopied{"编码",   "型号",     "名称",       "规格",         "品牌",      "车型",
                          "发动机", "仓库",     "单位",       "产地",         "代码",      "分类",
                          "分类代码", "数量提成额", "营业额提成率", "毛利提成率"};

// The line's issued state and its requisition's, read in the caller's transaction.
LineStatus LineState(db::Connection& c, qint64 lineId, QString* name) {
    // The LEFT JOIN still returns a line whose header row is missing, so Gone means that the line
    // itself no longer exists.
    const db::Rows r = c.query(QStringLiteral("SELECT l.名称, l.审核, h.出库 FROM 出库明细 l LEFT JOIN 出库表 h ON "
                                              "h.编号=l.总单编号 WHERE l.编号=?"),
                               {lineId});
    if (r.empty()) return LineStatus::Gone;
    // Filled before the issued test, so a caller refused with Issued can still name the line in
    // its message.
    if (name) *name = ValueText(r.rows[0][0]).trimmed();
    // Either mark is enough. While a requisition is only partly issued its header 出库 stays 0, yet
    // a line with 审核 set must already count as Issued.
    return StoredYes(r.rows[0][1]) || StoredYes(r.rows[0][2]) ? LineStatus::Issued : LineStatus::Done;
}

}  // namespace

QString IssuedLineMessage(const QString& name, const QString& what) {
    return u'\'' + name + QStringLiteral("'已出库,不能") + what + u'!';
}

// The header and the stock row are read in the same unit of work that inserts the line, and each
// refusal returns before anything is written. The order of the checks decides which status is
// reported when several apply.
AddedLine AddLine(qint64 docId, qint64 stockId) {
    AddedLine a;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(QStringLiteral("SELECT 仓库, 出库 FROM 出库表 WHERE 编号=?"), {docId});
    if (h.empty()) {
        a.status = LineStatus::Gone;
        return a;
    }
    if (StoredYes(h.rows[0][1])) {
        a.status = LineStatus::Issued;
        return a;
    }
    if (ValueText(h.rows[0][0]).trimmed().isEmpty()) {
        a.status = LineStatus::NoWarehouse;
        return a;
    }
    const std::optional<goods::StockRow> stock = goods::FindItem(c, stockId);
    if (!stock) {
        a.status = LineStatus::NoStock;
        return a;
    }
    // Valued at cost, at the cent as its mask shows it; never at a selling or special price.
    const double cost = MaskRounded(stock->number(QStringLiteral("成本")), 2);
    // Names and values grow in step and are matched by position in the INSERT, so a column added
    // to one list needs its value at the same place in the other.
    QStringList names{"总单编号"};
    db::Params values{docId};
    for (const QString& column : kCopied) {
        names << column;
        values.push_back(stock->field(column));
    }
    // These stand apart from kCopied because their values are computed or come from a stock field
    // with another name: 尺码定义 takes the stock row's 定义编号.
    names << QStringLiteral("尺码定义") << QStringLiteral("税率") << QStringLiteral("数量") << QStringLiteral("单价成本")
          << QStringLiteral("单价") << QStringLiteral("含税单价") << QStringLiteral("库编号");
    values.push_back(stock->field(QStringLiteral("定义编号")));
    values.push_back(kNewLineRate);
    values.push_back(1.0);
    values.push_back(cost);
    values.push_back(cost);
    values.push_back(PriceWithTax(cost, kNewLineRate));
    // The issue later posts the line on this stock row; a line with 库编号 0 is held back there.
    values.push_back(stock->id());
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    c.exec(QStringLiteral("INSERT INTO 出库明细 (%1) VALUES (%2)").arg(db::QuotedNames(names), marks.join(',')), values);
    a.lineId = c.lastInsertId();
    u.commit();
    return a;
}

LineStatus SaveLine(qint64 lineId, const db::FieldValues& read, const db::FieldValues& values) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const LineStatus state = LineState(c, lineId, nullptr);
    if (state != LineStatus::Done) return state;
    // Only the difference between the figures as read and as now entered goes to SaveRecord. Every
    // outcome but Saved returns before the commit.
    switch (db::SaveRecord(c, {QStringLiteral("出库明细"), QStringLiteral("编号"), lineId},
                           db::EditsOf(read, goods::StoredLineFigures(values)))) {
    case db::SaveOutcome::Saved: break;
    case db::SaveOutcome::Gone: return LineStatus::Gone;
    case db::SaveOutcome::ChangedMeanwhile: return LineStatus::ChangedMeanwhile;
    }
    u.commit();
    return LineStatus::Done;
}

// The issued check and the DELETE share one unit of work. The header's totals are left as they
// were; ValueDate derives them again from the remaining lines.
LineStatus DeleteLine(qint64 lineId, QString* name) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const LineStatus state = LineState(c, lineId, name);
    if (state != LineStatus::Done) return state;
    c.exec(QStringLiteral("DELETE FROM 出库明细 WHERE 编号=?"), {lineId});
    u.commit();
    return LineStatus::Done;
}

}  // namespace requisitions
