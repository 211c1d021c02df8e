// The document editor's changes: its lines added and deleted, its header and a line's
// quantity and prices saved.
#include "purchasing/PurchaseDocuments.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "goods/LineStock.h"
#include "goods/StockRecords.h"
#include "platform/db/JetText.h"

namespace purchasing {

namespace {

// Columns a new line copies from its stock row, in the order the line is filled.
const QStringList kCopied{"名称", "编码", "型号", "规格", "品牌", "车型", "发动机", "单位", "产地", "颜色", "代码"};

// The edits are worked out from the values as read together with the new ones, so read must be
// what the editor loaded. SaveRecord's outcome reaches the caller unchanged.
db::SaveOutcome save(const QString& table, qint64 id, const db::FieldValues& read, const db::FieldValues& values) {
    auto c = db::Connection::open(CarDbPath());
    return db::SaveRecord(*c, {table, QStringLiteral("编号"), id}, db::EditsOf(read, values));
}

// The goods' row in the warehouse: a copy of the code's first row, 数量 and 金额 at their defaults (0).
qint64 copyStockRow(db::Connection& c, const goods::StockRow& first, const QString& warehouse) {
    goods::ItemColumns columns;
    for (const QString& column : goods::ItemColumnNames()) {
        // A column absent from the first row is left out of the new one rather than written as
        // null.
        if (!first.values.contains(column)) continue;
        columns.emplace_back(column, column == QStringLiteral("仓库") ? QVariant(warehouse) : first.field(column));
    }
    return goods::AddItem(c, columns).id;
}

}  // namespace

QString AuditedLineMessage(const QString& name) { return '\'' + name + QStringLiteral("'已审核入库,不能删除!"); }

// Checks the header, finds or makes the stock row and inserts the line, all in one unit of work;
// the refusals return before u.commit(). The starting quantity follows the mode and type the
// caller passes, whereas the zero price of a gift follows the 类型 stored in the header.
AddedLine PurchaseDocuments::AddLine(const NewLine& line) {
    AddedLine a;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows h = c.query(QStringLiteral("SELECT 类型, 仓库, 入库 FROM 进库表 WHERE 编号=?"), {line.docId});
    if (h.empty()) {
        a.status = LineStatus::Gone;
        return a;
    }
    const QString storedType = ValueText(h.rows[0][0]).trimmed();
    const QString warehouse = ValueText(h.rows[0][1]);
    if (StoredYes(h.rows[0][2])) {
        a.status = LineStatus::Posted;
        return a;
    }
    // The warehouse is needed below to look up a stock row by code and to fill the line's own 仓库.
    if (warehouse.trimmed().isEmpty()) {
        a.status = LineStatus::NoWarehouse;
        return a;
    }
    const LineStart start = LineStartOf(line.mode, line.type);
    std::optional<goods::StockRow> stock;
    if (start.pickMode == 1) {
        stock = goods::FindItem(c, line.stockId);
    } else if (const auto first = goods::FindFirstItem(c, line.code.trimmed())) {
        // Found and made in this one transaction: two workstations never make the row twice.
        const QString code = first->text(QStringLiteral("编码"));
        // Searched by the code as stored in the first row, not as the caller passed it.
        stock = goods::FindItem(c, code, warehouse);
        if (!stock) {
            const qint64 id = copyStockRow(c, *first, warehouse);
            // Read back so that the line copies what the database now holds, defaults included,
            // and takes the new row's id.
            stock = goods::FindItem(c, id);
            a.stockAdded = true;
        }
    }
    // Reached by an unknown stockId in pick mode 1 and by an unknown code in pick mode 2.
    if (!stock) {
        a.status = LineStatus::NoStock;
        return a;
    }
    // names and values grow side by side and are bound by position, so an entry added to one needs
    // its partner at the same place in the other. With a starting quantity there are 20 columns
    // (1, 1, 11 copied and 7 more), without it 19.
    QStringList names{"总单编号"};
    db::Params values{line.docId};
    if (start.quantity) {
        names << QStringLiteral("数量");
        values.push_back(*start.quantity);
    }
    for (const QString& column : kCopied) {
        names << column;
        values.push_back(stock->field(column));
    }
    names << QStringLiteral("进货价") << QStringLiteral("分类") << QStringLiteral("分类代码") << QStringLiteral("仓库")
          << QStringLiteral("库编号") << QStringLiteral("税率") << QStringLiteral("尺码定义");
    // This value and the six after it answer to the seven names above, in order. 进货价 starts at the
    // stock row's 成本, or at 0 for a gift, and 尺码定义 comes from the stock column 定义编号.
    values.push_back(storedType == QStringLiteral("赠进") ? 0.0 : stock->number(QStringLiteral("成本")));
    values.push_back(stock->field(QStringLiteral("分类")));
    values.push_back(stock->field(QStringLiteral("分类代码")));
    values.push_back(warehouse);
    values.push_back(stock->id());
    values.push_back(17.0);
    values.push_back(stock->field(QStringLiteral("定义编号")));
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    c.exec(QStringLiteral("INSERT INTO 进货明细 (%1) VALUES (%2)").arg(db::QuotedNames(names), marks.join(',')), values);
    // Taken before anything else is inserted on this connection, as it reports the latest insert.
    a.lineId = c.lastInsertId();
    a.stockId = stock->id();
    u.commit();
    return a;
}

LineStatus PurchaseDocuments::DeleteLine(qint64 lineId, QString* name) { return goods::DeleteLine(lineId, name); }

// Takes back a line that AddLine has made. The left join keeps a line whose header is missing, so
// Gone means that the line itself no longer exists. An audited line in a posted document reports
// Audited, because that test comes first.
LineStatus PurchaseDocuments::WithdrawLine(const AddedLine& added) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows r = c.query(QStringLiteral("SELECT l.审核, h.入库 FROM 进货明细 l LEFT JOIN 进库表 h ON h.编号=l.总单编号 "
                                              "WHERE l.编号=?"),
                               {added.lineId});
    if (r.empty()) return LineStatus::Gone;
    if (StoredYes(r.rows[0][0])) return LineStatus::Audited;
    if (StoredYes(r.rows[0][1])) return LineStatus::Posted;
    // The line goes before its stock row, so it never points at a row already deleted.
    c.exec(QStringLiteral("DELETE FROM 进货明细 WHERE 编号=?"), {added.lineId});
    // The row made for it goes too, unless something was booked into it or another line took it meanwhile.
    if (added.stockAdded) goods::DeleteUnusedItem(c, added.stockId);
    u.commit();
    return LineStatus::Done;
}

db::SaveOutcome PurchaseDocuments::SaveHeader(qint64 docId, const db::FieldValues& read, const db::FieldValues& values) {
    return save(QStringLiteral("进库表"), docId, read, values);
}

db::SaveOutcome PurchaseDocuments::SaveLine(qint64 lineId, const db::FieldValues& read, const db::FieldValues& values) {
    // Only the new values pass through StoredLineFigures; read stays as it was loaded.
    return save(QStringLiteral("进货明细"), lineId, read, goods::StoredLineFigures(values));
}

const QStringList& PurchaseDocuments::EditorLineColumns() {
    // EditorLinesQuery selects in this order, so a place in this list is a place in the result. 代码
    // is listed twice, at 17 and 26; dropping either moves the columns after it.
    static const QStringList c{"编号", "总单编号", "编码", "型号", "名称", "规格", "品牌", "车型", "发动机", "产地",
                               "数量", "单位", "进货价", "金额", "分类", "仓库", "代码", "税率", "含税单价", "价税合计",
                               "库编号", "审核", "保质期", "颜色", "备注", "代码", "尺码定义", "分类代码"};
    return c;
}

QString PurchaseDocuments::EditorLinesQuery() {
    // Without a known decimals setting the amounts come unformatted.
    const auto amount = [](const QString& expr) {
        const QString f = SqlFormatAmount(expr);
        return f.isEmpty() ? expr : f;
    };
    QStringList select;
    for (const QString& col : EditorLineColumns()) {
        // 金额 and 价税合计 are worked out in the query as price times quantity, not read from the
        // table: 进货价 2.5 and 数量 4 give 10 before formatting.
        if (col == QStringLiteral("金额")) select << amount(QStringLiteral("进货价*数量")) + QStringLiteral(" AS 金额");
        else if (col == QStringLiteral("价税合计"))
            select << amount(QStringLiteral("含税单价*数量")) + QStringLiteral(" AS 价税合计");
        else select << db::QuotedName(col);
    }
    return QStringLiteral("SELECT %1 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号").arg(select.join(','));
}

}  // namespace purchasing
