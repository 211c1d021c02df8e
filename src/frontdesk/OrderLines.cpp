#include "frontdesk/OrderLines.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/StockRule.h"
#include "common/TableStateWords.h"
#include "frontdesk/TableStates.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"

#include <QDate>

#include <map>

namespace {

QTime wholeSeconds(const QTime& t) { return QTime(t.hour(), t.minute(), t.second()); }

QDate dateOf(const QString& businessDate) { return QDate::fromString(businessDate, QStringLiteral("yyyy-MM-dd")); }

// Lines and the stock they take change together.
db::UnitOfWork linesAndStock() { return db::UnitOfWork(MenuDbPath(), {{QStringLiteral("car"), CarDbPath()}}); }

struct StoredLine {
    bool confirmed = false;
    double qty = 0;
    qint64 stockRow = 0;  // the stock row the line took from; 0 while it took none
    double taken = 0;
    qint64 dishStock = 0;  // 库存索引 of the line's dish now; 0 for none
    QString name;
    bool printed = false;  // 打印确认
    bool served = false;   // a station printed it: it carries a 打印编号
};

std::optional<StoredLine> readLine(db::Connection& c, qint64 id) {
    const db::Rows r = c.query(
        QStringLiteral("SELECT coalesce(l.确认,0), coalesce(l.份数,0), coalesce(l.库存行,0), coalesce(l.库存数量,0), "
                       "coalesce(m.库存索引,0), l.名称, coalesce(l.打印确认,0), "
                       "trim(coalesce(l.打印编号,''))<>'' FROM 已点菜单表 l LEFT JOIN 菜单表 m "
                       "ON m.自动编号=l.菜单编号 AND coalesce(l.菜单编号,0)<>0 WHERE l.自动编号=?"),
        {id});
    if (r.empty()) return std::nullopt;
    const auto& v = r.rows[0];
    return StoredLine{v[0].toLongLong() != 0, v[1].toDouble(), v[2].toLongLong(), v[3].toDouble(),
                      v[4].toLongLong(),      v[5].toString(), v[6].toLongLong() != 0, v[7].toLongLong() != 0};
}

// What confirming a line takes now: the growth since it took (the board turned it back
// meanwhile), or all of it from its dish's row; row 0 for nothing.
struct Take {
    qint64 row = 0;
    double qty = 0;
};
Take toTake(const StoredLine& l) {
    if (l.stockRow != 0) return {l.stockRow, l.qty - l.taken};
    if (l.dishStock != 0) return {l.dishStock, l.qty};
    return {};
}

// 数量 of a stock row; none when the row is gone (nothing is taken from it, nothing limits).
std::optional<double> inStock(db::Connection& c, qint64 row, const QString& schema) {
    const db::Rows r = c.query(QStringLiteral("SELECT coalesce(数量,0) FROM %1.库存表 WHERE 编号=?").arg(schema), {row});
    if (r.empty()) return std::nullopt;
    return r.rows[0][0].toDouble();
}

// The line's stock taken inside the caller's unit: its record (库存行, 库存数量) afterwards;
// none, nothing written, when the take falls short of what the row holds now, unless the
// line was served: then it is taken all the same and `belowZero` says so.
std::optional<std::pair<qint64, double>> takeStock(db::Connection& c, const StoredLine& line, bool served,
                                                   bool* belowZero = nullptr) {
    if (belowZero) *belowZero = false;
    const Take t = toTake(line);
    if (t.row == 0) return std::pair{line.stockRow, line.taken};
    const std::optional<double> held = inStock(c, t.row, QStringLiteral("car"));
    if (held && StockFallsShort(t.qty, *held)) {
        if (!served) return std::nullopt;
        if (belowZero) *belowZero = true;
    }
    if (line.stockRow != 0) {
        if (!NumbersEqual(t.qty, 0)) {
            goods::ChangeStockQuantity(c, t.row, t.qty, QStringLiteral("car"));
        }
        return std::pair{line.stockRow, line.qty};
    }
    if (!held) return std::pair{qint64(0), 0.0};  // the dish's goods item is gone: nothing taken
    goods::ChangeStockQuantity(c, t.row, t.qty, QStringLiteral("car"));
    return std::pair{t.row, line.qty};
}

// Lines, stock and the table's row: order entry reads the row again in the unit that writes.
db::UnitOfWork orderAndStock() {
    return db::UnitOfWork(MenuDbPath(), {{QStringLiteral("car"), CarDbPath()}, {QStringLiteral("cash"), CashDbPath()}});
}

// New lines and the table's row.
db::UnitOfWork orderOnTable() { return db::UnitOfWork(MenuDbPath(), {{QStringLiteral("cash"), CashDbPath()}}); }

// The table still holds the occupancy and is open for orders. A banquet's sub-table holds its
// main table's occupancy and state.
bool takesOrders(db::Connection& c, const OrderTable& t) {
    return !c.query(QStringLiteral("SELECT 1 FROM cash.台面表 WHERE 编号=? AND coalesce(库编号,0)=? AND "
                                   "trim(coalesce(状态,''))=?"),
                    {t.tableId, t.sessionId, tablestate::Occupied()})
                .empty();
}

}  // namespace

const QStringList& OrderedLineColumns() {
    static const QStringList columns{"自动编号", "名称",   "份数",   "单价",     "单位",     "分类",     "日期",
                                     "时间",     "输入员", "台号",   "确认",     "分类代码", "出品",     "折扣",
                                     "统计日期", "部门",   "编号",   "成本",     "经办人",   "备注",     "菜单编号",
                                     "提成",     "打印确认", "打印编号", "收银表序号", "库编号"};
    return columns;
}

const QString& OrderedLinesSelect() {
    static const QString select = QStringLiteral("SELECT %1 FROM 已点菜单表").arg(OrderedLineColumns().join(u','));
    return select;
}

db::Recordset OpenOrder(std::shared_ptr<db::Connection> menu, qint64 tableId, qint64 sessionId) {
    return db::Recordset::query(std::move(menu),
                                OrderedLinesSelect() +
                                    QStringLiteral(" WHERE 收银表序号=? AND coalesce(库编号,0) IN (0,?) "
                                                   "AND NOT coalesce(确认,0) ORDER BY 自动编号"),
                                {tableId, sessionId});
}

QString ClosedTableMessage(const QString& tableNo) { return tableNo + QStringLiteral("已结帐或已清台,不能点菜!"); }

qint64 AddDishLine(const db::Recordset& dish, const OrderTable& table, double qty, bool gift, const QString& handler,
                   const QString& remark, const LineStamp& stamp) {
    db::UnitOfWork u = orderOnTable();
    db::Connection* c = &u.db();
    if (!takesOrders(*c, table)) return 0;  // closed or cleared meanwhile: nothing is stored
    c->exec(QStringLiteral("INSERT INTO 已点菜单表 (名称, 单价, 分类, 分类代码, 单位, 成本, 出品, 提成, 折扣, 菜单编号, 份数, "
                           "日期, 时间, 统计日期, 输入员, 台号, 部门, 收银表序号, 库编号, 确认, 打印确认, 经办人, 备注) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,1,?,?)"),
            {dish.field(QStringLiteral("名称")), dish.field(QStringLiteral("单价")).toDouble(),
             dish.field(QStringLiteral("分类")), dish.field(QStringLiteral("分类代码")),
             dish.field(QStringLiteral("单位")), dish.field(QStringLiteral("成本")).toDouble(),
             dish.field(QStringLiteral("出品")), dish.field(QStringLiteral("提成")).toLongLong(),
             gift ? 3 : dish.field(QStringLiteral("折扣")).toLongLong(), dish.field(QStringLiteral("自动编号")),
             qty, stamp.at.date(), wholeSeconds(stamp.at.time()), dateOf(stamp.businessDate), stamp.operatorName,
             table.tableNo, table.dept, table.tableId, table.sessionId, handler, remark});
    const qint64 id = c->lastInsertId();
    u.commit();
    return id;
}

qint64 AddSaleLine(const db::Recordset& dish, const OrderTable& table, double qty, SaleEntry entry,
                   const QString& handler, const QString& remark, const LineStamp& stamp, bool gift) {
    const bool dialog = entry != SaleEntry::QuickKey;
    QStringList columns{"名称", "份数", "单价", "分类", "单位", "日期", "时间", "输入员", "台号", "确认", "统计日期", "折扣",
                        "部门", "菜单编号", "经办人", "备注", "打印确认", "收银表序号", "库编号"};
    db::Params values{dish.field(QStringLiteral("名称")), qty, dish.field(QStringLiteral("单价")).toDouble(),
                      dish.field(QStringLiteral("分类")), dish.field(QStringLiteral("单位")), stamp.at.date(),
                      wholeSeconds(stamp.at.time()), stamp.operatorName, table.tableNo, !dialog,
                      dateOf(stamp.businessDate), gift ? QVariant(3) : dish.field(QStringLiteral("折扣")), table.dept,
                      dish.field(QStringLiteral("自动编号")), handler, remark, true, table.tableId, table.sessionId};
    if (dialog) {
        columns << QStringLiteral("成本");
        values.push_back(dish.field(QStringLiteral("成本")).toDouble());
    }
    if (entry == SaleEntry::Touch) {
        columns << QStringLiteral("提成");
        values.push_back(dish.field(QStringLiteral("提成")));
    }
    // The retail counter's pseudo-table takes lines in any state; a touch table only while open.
    db::UnitOfWork u = orderOnTable();
    db::Connection& c = u.db();
    if (entry == SaleEntry::Touch && !takesOrders(c, table)) return 0;
    c.exec(QStringLiteral("INSERT INTO 已点菜单表 (%1) VALUES (%2)")
               .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
           values);
    const qint64 id = c.lastInsertId();
    u.commit();
    return id;
}

namespace {

// One confirmation inside the caller's unit of work: a line refused for want of stock is
// left as it is and the others go on.
void confirmOn(db::Connection& c, const std::vector<qint64>& ids, const ConfirmStamp& stamp, Stock stock,
               ConfirmedLines& out) {
    const bool ticket = !stamp.ticketNo.isEmpty();
    QString set = QStringLiteral("确认=1, 统计日期=?, 日期=?, 时间=?, 库存行=?, 库存数量=?");
    if (!stamp.operatorName.isEmpty()) set += QStringLiteral(", 输入员=?");
    if (ticket) set += QStringLiteral(", 打印编号=?");
    const QString update = QStringLiteral("UPDATE 已点菜单表 SET ") + set + QStringLiteral(" WHERE 自动编号=?");
    for (const qint64 id : ids) {
        const auto line = readLine(c, id);
        if (!line || (ticket && line->confirmed)) continue;
        std::pair<qint64, double> record{line->stockRow, line->taken};
        if (stock == Stock::Take) {
            bool belowZero = false;
            // A ticket stamped now is out on paper: its lines are served like those printed before.
            const auto taken = takeStock(c, *line, ticket || line->served, &belowZero);
            if (!taken) {
                out.refused.push_back({id, line->name});
                continue;
            }
            if (belowZero) out.belowZero.push_back({id, line->name});
            record = *taken;
        }
        db::Params params{dateOf(stamp.businessDate), stamp.at.date(), wholeSeconds(stamp.at.time()), record.first,
                          record.second};
        if (!stamp.operatorName.isEmpty()) params.push_back(stamp.operatorName);
        if (ticket) params.push_back(stamp.ticketNo);
        params.push_back(id);
        c.exec(update, params);
        out.ids.push_back(id);
    }
}

QString namesOf(const std::vector<NamedLine>& lines) {
    QStringList names;
    for (const NamedLine& l : lines)
        if (!names.contains(l.name)) names << l.name;
    return names.join(QStringLiteral("、"));
}

}  // namespace

QString RefusedLinesMessage(const std::vector<NamedLine>& lines) {
    return lines.empty() ? StockShortMessage() : namesOf(lines) + QStringLiteral(" ") + StockShortMessage();
}

QString BelowZeroMessage(const std::vector<NamedLine>& lines) {
    return lines.empty() ? QString() : namesOf(lines) + QStringLiteral(" 已出品, 库存余量已低于零!");
}

StockShortError::StockShortError(std::vector<NamedLine> shortLines)
    : db::Error(StockShortMessage()), lines(std::move(shortLines)) {
    if (!lines.empty()) {
        lineId = lines.front().lineId;
        lineName = lines.front().name;
    }
}

std::vector<NamedLine> ShortLines(const std::vector<qint64>& ids) {
    auto c = db::Connection::open(MenuDbPath());
    c->attach(CarDbPath(), QStringLiteral("car"));
    std::vector<NamedLine> out;
    std::map<qint64, double> takenBefore;  // by the lines of these before the one judged
    for (const qint64 id : ids) {
        const auto line = readLine(*c, id);
        if (!line) continue;
        const Take t = toTake(*line);
        if (t.row == 0) continue;
        const std::optional<double> held = inStock(*c, t.row, QStringLiteral("car"));
        if (!held) continue;
        if (!line->served && StockFallsShort(t.qty, *held - takenBefore[t.row])) {
            out.push_back({id, line->name});
            continue;  // refused, it takes nothing
        }
        takenBefore[t.row] += t.qty;
    }
    return out;
}

void CheckLinesStock(const std::vector<qint64>& ids) {
    std::vector<NamedLine> lines = ShortLines(ids);
    if (!lines.empty()) throw StockShortError(std::move(lines));
}

std::vector<qint64> ConfirmLines(const std::vector<qint64>& ids, const ConfirmStamp& stamp, Stock stock) {
    ConfirmedLines done;
    db::UnitOfWork u = linesAndStock();
    confirmOn(u.db(), ids, stamp, stock, done);
    if (!done.refused.empty()) throw StockShortError(std::move(done.refused));  // the unit rolls back
    u.commit();
    return done.ids;
}

std::optional<ConfirmedLines> ConfirmOrderLines(const OrderTable& table, const std::vector<qint64>& ids,
                                                const ConfirmStamp& stamp, Stock stock) {
    db::UnitOfWork u = orderAndStock();
    db::Connection& c = u.db();
    if (!takesOrders(c, table)) return std::nullopt;
    // Only lines of this occupancy (or of none yet): a line left on a settled bill is not the next guests'.
    std::vector<qint64> own;
    for (const qint64 id : ids) {
        const qint64 session =
            c.scalar(QStringLiteral("SELECT coalesce(库编号,0) FROM 已点菜单表 WHERE 自动编号=?"), {id}).toLongLong();
        if (session == 0 || session == table.sessionId) own.push_back(id);
    }
    ConfirmedLines done;
    confirmOn(c, own, stamp, stock, done);
    u.commit();
    return done;
}

void ConfirmLines(db::Connection& c, const std::vector<qint64>& ids, const QString& schema) {
    const QString update =
        QStringLiteral("UPDATE %1.已点菜单表 SET 确认=1 WHERE 自动编号=? AND NOT coalesce(确认,0)").arg(schema);
    for (const qint64 id : ids) {
        c.exec(update, {id});
    }
}

ConfirmedLines StampTickets(const std::vector<TicketLines>& tickets, const QString& businessDate,
                            const QDateTime& at) {
    ConfirmedLines done;
    db::UnitOfWork u = linesAndStock();
    for (const TicketLines& t : tickets)
        confirmOn(u.db(), t.ids, ConfirmStamp{businessDate, at, QString(), t.ticketNo}, Stock::Take, done);
    u.commit();
    return done;
}

std::vector<qint64> MarkKtvPrinted(const std::vector<qint64>& ids, const QString& ticketNo,
                                   std::vector<NamedLine>* belowZero) {
    std::vector<qint64> done;
    std::vector<NamedLine> below;
    db::UnitOfWork u = linesAndStock();
    db::Connection& c = u.db();
    for (const qint64 id : ids) {
        const auto line = readLine(c, id);
        if (!line || line->printed) continue;
        // Out on paper, so served. Confirmed before: only what it has not taken yet (nothing, as a rule).
        bool fellShort = false;
        const auto taken = takeStock(c, *line, true, &fellShort);
        if (fellShort) below.push_back({id, line->name});
        c.exec(QStringLiteral("UPDATE 已点菜单表 SET 打印确认=1, 确认=1, 打印编号=?, 库存行=?, 库存数量=? "
                              "WHERE 自动编号=?"),
               {ticketNo, taken->first, taken->second, id});
        done.push_back(id);
    }
    u.commit();
    if (belowZero) *belowZero = std::move(below);
    return done;
}

bool ChangeLine(qint64 lineId, double qty, bool gift, const QString& handler, LineState which) {
    db::UnitOfWork u = linesAndStock();
    db::Connection& c = u.db();
    const auto line = readLine(c, lineId);
    if (!line || (line->confirmed && which == LineState::Unconfirmed)) return false;
    c.exec(QStringLiteral("UPDATE 已点菜单表 SET 份数=?, 经办人=?%1%2 WHERE 自动编号=?")
               .arg(gift ? QStringLiteral(", 折扣=3") : QString())
               .arg(line->stockRow != 0 ? QStringLiteral(", 库存数量=?") : QString()),
           line->stockRow != 0 ? db::Params{qty, handler, qty, lineId} : db::Params{qty, handler, lineId});
    // Stock the line took before follows its new quantity.
    if (line->stockRow != 0 && !NumbersEqual(qty, line->taken)) {
        goods::ChangeStockQuantity(c, line->stockRow, qty - line->taken, QStringLiteral("car"));
    }
    u.commit();
    return true;
}

bool DeleteLine(qint64 lineId, LineState which) {
    db::UnitOfWork u = linesAndStock();
    db::Connection& c = u.db();
    const auto line = readLine(c, lineId);
    if (!line || (line->confirmed && which == LineState::Unconfirmed)) return false;
    c.exec(QStringLiteral("DELETE FROM 已点菜单表 WHERE 自动编号=?"), {lineId});
    if (line->stockRow != 0 && !NumbersEqual(line->taken, 0)) {
        goods::ChangeStockQuantity(c, line->stockRow, -line->taken, QStringLiteral("car"));
    }
    u.commit();
    return true;
}

namespace {

// The discount code of a line's own dish; 0 when the dish is gone.
const QString kDishCode = QStringLiteral(
    "coalesce((SELECT m.折扣 FROM 菜单表 m WHERE m.自动编号=已点菜单表.菜单编号 AND coalesce(已点菜单表.菜单编号,0)<>0), 0)");

}  // namespace

bool SetLineGift(qint64 lineId, bool gift) {
    auto c = db::Connection::open(MenuDbPath());
    c->exec(QStringLiteral("UPDATE 已点菜单表 SET 折扣=%1 WHERE 自动编号=?").arg(gift ? QStringLiteral("3") : kDishCode),
            {lineId});
    return c->changes() > 0;
}

GiftResult GiveAwayPortions(qint64 lineId, double portions) {
    if (!(portions > 0)) throw db::Error(QStringLiteral("份数必须大于0,请重新输入!"));
    db::UnitOfWork u(MenuDbPath());
    db::Connection& c = u.db();
    const db::Rows r = c.query(QStringLiteral("SELECT coalesce(份数,0), coalesce(库存数量,0) FROM 已点菜单表 WHERE 自动编号=?"),
                               {lineId});
    if (r.empty()) return GiftResult::Gone;
    const double qty = r.rows[0][0].toDouble(), taken = r.rows[0][1].toDouble();
    if (CompareNumbers(portions, qty) >= 0) {
        c.exec(QStringLiteral("UPDATE 已点菜单表 SET 折扣=CASE WHEN 折扣 IN (0,1,3) THEN 3 ELSE %1 END WHERE 自动编号=?")
                   .arg(kDishCode),
               {lineId});
        u.commit();
        return GiftResult::WholeLine;
    }
    // The gift takes its share of the stock the line took, so neither gives back or takes it twice.
    const double giftTaken = qty != 0 ? taken * portions / qty : 0;
    c.exec(QStringLiteral("UPDATE 已点菜单表 SET 份数=份数-?, 库存数量=coalesce(库存数量,0)-? WHERE 自动编号=?"),
           {portions, giftTaken, lineId});
    c.exec(QStringLiteral("INSERT INTO 已点菜单表 (名称, 单价, 单位, 分类, 分类代码, 日期, 时间, 输入员, 台号, 统计日期, 部门, "
                          "成本, 编号, 菜单编号, 收银表序号, 库编号, 确认, 出品, 打印确认, 折扣, 份数, 库存行, 库存数量) "
                          "SELECT 名称, 单价, 单位, 分类, 分类代码, 日期, 时间, 输入员, 台号, 统计日期, 部门, 成本, 编号, "
                          "菜单编号, 收银表序号, 库编号, 确认, 出品, 打印确认, 3, ?, 库存行, ? FROM 已点菜单表 WHERE 自动编号=?"),
           {portions, giftTaken, lineId});
    u.commit();
    return GiftResult::Split;
}

bool ToggleLineConfirmed(qint64 lineId, bool shownConfirmed) {
    auto c = db::Connection::open(MenuDbPath());
    db::Transaction t(*c);
    const db::Rows r = c->query(QStringLiteral("SELECT coalesce(确认,0) FROM 已点菜单表 WHERE 自动编号=?"), {lineId});
    if (r.empty()) return false;
    const bool wanted = !shownConfirmed;
    if ((r.rows[0][0].toLongLong() != 0) != wanted) {
        c->exec(QStringLiteral("UPDATE 已点菜单表 SET 确认=? WHERE 自动编号=?"), {wanted, lineId});
    }
    t.commit();
    return true;
}
