#include "stock/Stocktaking.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/GroupedOrder.h"
#include "common/MonthSums.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "goods/StockRecords.h"
#include "platform/Log.h"
#include "platform/db/JetText.h"
#include "platform/db/LongRead.h"
#include "platform/db/ReusedStatements.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <limits>
#include <stdexcept>

namespace stock {

namespace {

// An amount column in the decimals setting's format; the bare value when the setting has none.
QString amountColumn(const QString& expr) {
    const QString f = SqlFormatAmount(expr);
    return f.isEmpty() ? expr : f;
}

struct SheetState {
    QString warehouse;
    bool confirmed = false;
};

std::optional<SheetState> readSheet(db::Connection& c, qint64 sheetId) {
    const db::Rows r = c.query(QStringLiteral("SELECT 仓库, 确认 FROM 盘点表 WHERE 编号=?"), {sheetId});
    if (r.empty()) return std::nullopt;
    return SheetState{ValueText(r.rows[0][0]), StoredYes(r.rows[0][1])};
}

// The sheet a line belongs to, none when the line is gone.
std::optional<qint64> sheetOfLine(db::Connection& c, qint64 lineId) {
    const db::Rows r = c.query(QStringLiteral("SELECT 盘点表编号 FROM 盘点明细 WHERE 编号=?"), {lineId});
    if (r.empty()) return std::nullopt;
    return r.rows[0][0].toLongLong();
}

// The lines a confirmation posts, in 编号 order, rows that exist only.
struct PostedLine {
    qint64 line = 0, stock = 0;
    double read = 0, counted = 0;  // 库存数量, 盘存数量
    double held = 0;               // the stock row's 数量 now
    double difference() const { return StoredQuantity(counted - read); }
};

// The lines after line `after`, at most `limit` of them (all when below 0).
std::vector<PostedLine> countedLines(db::Connection& c, qint64 sheetId, qint64 after = 0, int limit = -1) {
    const db::Rows r = c.query(QStringLiteral("SELECT 盘点明细.编号, 盘点明细.库存编号, coalesce(盘点明细.库存数量,0), "
                                              "coalesce(盘点明细.盘存数量,0), coalesce(库存表.数量,0) FROM 盘点明细 "
                                              "JOIN 库存表 ON 库存表.编号=盘点明细.库存编号 WHERE 盘点明细.盘点表编号=? "
                                              "AND 盘点明细.编号>? ORDER BY 盘点明细.编号 LIMIT ?"),
                               {sheetId, after, limit});
    std::vector<PostedLine> out;
    out.reserve(r.size());
    for (const auto& row : r.rows)
        out.push_back({row[0].toLongLong(), row[1].toLongLong(), row[2].toDouble(), row[3].toDouble(), row[4].toDouble()});
    return out;
}

// The lines whose stock row, at their turn, holds another quantity than they read.
int movedLines(const std::vector<PostedLine>& lines) {
    QHash<qint64, double> held;
    int moved = 0;
    for (const PostedLine& l : lines) {
        auto at = held.find(l.stock);
        if (at == held.end()) at = held.insert(l.stock, l.held);
        if (!NumbersEqual(*at, l.read)) ++moved;
        *at += l.difference();
    }
    return moved;
}

// A confirmation moves its lines in one unit of work while nobody else waits to write. When a
// writer on another workstation starts waiting (or a unit has run kUnitMs or its most lines),
// the unit keeps how far it got in 盘点确认, commits and lets that writer in; the next unit
// goes on after the last line moved. Confirming again after a failure, or on another
// workstation at the same time, goes on there likewise, so no line moves twice. A unit takes
// at least kMinLinesPerUnit lines: a short sheet is always confirmed whole.
//
// A commit costs about as much as the lines it writes, and a writer that waits waits for it:
// while writers have come within kBusyForMs (a busy front desk), units stay short.
constexpr int kMinLinesPerUnit = 50, kLinesPerUnit = 5000, kBusyLinesPerUnit = 250;
constexpr qint64 kUnitMs = 250, kBusyForMs = 1000;
std::atomic<qint64> lastGaveWayMs{std::numeric_limits<qint64>::min() / 2};

qint64 clockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The last line of a sheet whose difference has moved its stock row, 0 while none has.
qint64 movedUpTo(db::Connection& c, qint64 sheetId) {
    return c.scalar(QStringLiteral("SELECT coalesce(max(明细编号),0) FROM 盘点确认 WHERE 盘点表编号=?"), {sheetId})
        .toLongLong();
}

// The checks before a confirmation, and the lines it has still to move (at most `limit`).
SheetStatus check(db::Connection& c, qint64 sheetId, std::vector<PostedLine>* lines, int limit = -1) {
    const std::optional<SheetState> s = readSheet(c, sheetId);
    if (!s) return SheetStatus::Gone;
    const qint64 after = movedUpTo(c, sheetId);
    std::vector<PostedLine> read = countedLines(c, sheetId, after, limit);
    // A sheet part moved was checked when it started.
    if (after == 0) {
        if (read.empty()) return SheetStatus::NoGoods;
        if (s->warehouse.trimmed().isEmpty()) return SheetStatus::NoWarehouse;
    }
    if (s->confirmed) return SheetStatus::Confirmed;
    if (lines) *lines = std::move(read);
    return SheetStatus::Done;
}

// The first line a confirmation moves whose figures the count dialog would refuse, as the
// refusal; none once some of the sheet moved (it takes no edits since it was checked).
std::optional<QString> boundsRefusal(db::Connection& c, qint64 sheetId) {
    if (movedUpTo(c, sheetId) > 0) return std::nullopt;
    const db::Rows r = c.query(QStringLiteral("SELECT 库存表.编码, 库存表.名称, coalesce(盘点明细.库存数量,0), "
                                              "coalesce(盘点明细.盘存数量,0) FROM 盘点明细 JOIN 库存表 ON "
                                              "库存表.编号=盘点明细.库存编号 WHERE 盘点明细.盘点表编号=? ORDER BY 盘点明细.编号"),
                               {sheetId});
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const auto& l = r.rows[i];
        if (auto refused = LineFiguresRefusal(int(i) + 1, ValueText(l[0]), ValueText(l[1]),
                                              {{QStringLiteral("库存数量"), l[2].toDouble(), QuantityBounds(0)},
                                               {QStringLiteral("盘点数量"), l[3].toDouble(), QuantityBounds(1)}}))
            return refused;
    }
    return std::nullopt;
}

// OutOfBounds with the refusal told into `refusal`, or Done.
SheetStatus refusedFigures(db::Connection& c, qint64 sheetId, QString* refusal) {
    const std::optional<QString> refused = boundsRefusal(c, sheetId);
    if (!refused) return SheetStatus::Done;
    if (refusal) *refusal = *refused;
    return SheetStatus::OutOfBounds;
}

// An edit that changes the sheet's 日期 or 仓库: where and when its differences moved the stock.
bool movesWhereItCounted(const std::vector<db::FieldEdit>& edits) {
    return std::any_of(edits.begin(), edits.end(), [](const db::FieldEdit& e) {
        return (e.column.compare(QStringLiteral("日期"), Qt::CaseInsensitive) == 0 ||
                e.column.compare(QStringLiteral("仓库"), Qt::CaseInsensitive) == 0) &&
               !db::SameStoredValue(e.value, e.read);
    });
}

// A line may change only while its sheet is there, not confirmed, and none of it moved yet.
SheetStatus openSheet(db::Connection& c, qint64 sheetId) {
    const std::optional<SheetState> s = readSheet(c, sheetId);
    if (!s) return SheetStatus::Gone;
    return s->confirmed || movedUpTo(c, sheetId) > 0 ? SheetStatus::Confirmed : SheetStatus::Done;
}

}  // namespace

QString DeleteSheetQuestion(const QString& number) {
    return QStringLiteral("是否确定删除当前'") + number + QStringLiteral("' 盘点表?");
}

QString ConfirmQuestion(int moved) {
    if (moved <= 0) return kConfirmQuestion;
    return QStringLiteral("有%1行商品的库存在加入盘点后已有变动,确认时这些行的盈亏数量将加在变动后的库存上。\n")
               .arg(moved) +
           kConfirmQuestion;
}

QString MessageOf(SheetStatus status) {
    switch (status) {
    case SheetStatus::Done: return {};
    case SheetStatus::Gone: return kSheetGoneMessage;
    case SheetStatus::Confirmed: return kConfirmedMessage;
    case SheetStatus::NoGoods: return kNoGoodsMessage;
    case SheetStatus::NoWarehouse: return kNoWarehouseMessage;
    case SheetStatus::NoStock:
    case SheetStatus::OutOfBounds: return {};  // the refusal names the line
    case SheetStatus::ChangedMeanwhile: return db::ChangedMeanwhileMessage();
    case SheetStatus::OtherWarehouse: return kOtherWarehouseMessage;
    }
    return {};
}

const QStringList& Stocktaking::SheetColumns() {
    static const QStringList c{"编号", "盘点单号", "日期", "仓库", "盈亏金额", "经办人", "确认", "备注"};
    return c;
}

db::Rows Stocktaking::Sheets(db::Connection& car, const SheetQuery& q) {
    QString sql = QStringLiteral("SELECT ") + db::QuotedNames(SheetColumns()) +
                  QStringLiteral(" FROM 盘点表 WHERE 日期>=? AND 日期<=?");
    db::Params p{q.from, q.to};
    if (!q.warehouse.isEmpty()) {
        sql += QStringLiteral(" AND 仓库=?");
        p.push_back(q.warehouse);
    }
    return car.query(sql + QStringLiteral(" ORDER BY 编号"), p);
}

std::optional<db::FieldValues> Stocktaking::Sheet(db::Connection& car, qint64 sheetId) {
    return db::ReadRecord(car, {QStringLiteral("盘点表"), QStringLiteral("编号"), sheetId}, SheetColumns());
}

const QStringList& Stocktaking::LineColumns() {
    static const QStringList c{"编码",     "型号",     "名称",     "规格",     "产地",     "品牌",     "单位",
                               "价格",     "库存数量", "盘存数量", "盈亏数量", "盈亏价格", "库存编号", "明细编号"};
    return c;
}

QString Stocktaking::LinesQuery() {
    return
        QStringLiteral("SELECT 库存表.编码, 库存表.型号, 库存表.名称, 库存表.规格, 库存表.产地, 库存表.品牌, 库存表.单位, ") +
        amountColumn(QStringLiteral("库存表.成本")) + QStringLiteral(" AS 价格, 盘点明细.库存数量, 盘点明细.盘存数量, 盘点明细.盈亏数量, ") +
        amountColumn(QStringLiteral("盘点明细.盈亏金额")) +
        QStringLiteral(" AS 盈亏价格, 盘点明细.库存编号, 盘点明细.编号 AS 明细编号 FROM 盘点明细 "
                       "JOIN 库存表 ON 库存表.编号=盘点明细.库存编号 WHERE 盘点明细.盘点表编号=? ORDER BY 盘点明细.编号");
}

db::Rows Stocktaking::Lines(db::Connection& car, qint64 sheetId) { return car.query(LinesQuery(), {sheetId}); }

qint64 Stocktaking::AddSheet(const QString& warehouse, const QDate& day) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    c.exec(QStringLiteral("INSERT INTO 盘点表 (日期, 仓库) VALUES (?, ?)"), {day, warehouse});
    const qint64 id = c.lastInsertId();
    c.exec(QStringLiteral("UPDATE 盘点表 SET 盘点单号=? WHERE 编号=?"), {QString::number(id), id});
    u.commit();
    return id;
}

SheetStatus Stocktaking::DeleteSheet(qint64 sheetId) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    if (const SheetStatus s = openSheet(c, sheetId); s != SheetStatus::Done) return s;
    c.exec(QStringLiteral("DELETE FROM 盘点明细 WHERE 盘点表编号=?"), {sheetId});
    c.exec(QStringLiteral("DELETE FROM 盘点表 WHERE 编号=?"), {sheetId});
    u.commit();
    return SheetStatus::Done;
}

SheetStatus Stocktaking::SaveHeader(qint64 sheetId, const db::FieldValues& read, const db::FieldValues& values) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const std::optional<SheetState> s = readSheet(c, sheetId);
    if (!s) return SheetStatus::Gone;
    // The differences moved under the stored date and warehouse: midway, the header waits for the
    // rest; confirmed, its date and warehouse stay, its staff and note may still change.
    if (!s->confirmed && movedUpTo(c, sheetId) > 0) return SheetStatus::Confirmed;
    const std::vector<db::FieldEdit> edits = db::EditsOf(read, values);
    if (s->confirmed && movesWhereItCounted(edits)) return SheetStatus::Confirmed;
    switch (db::SaveRecord(c, {QStringLiteral("盘点表"), QStringLiteral("编号"), sheetId}, edits)) {
    case db::SaveOutcome::Saved: break;
    case db::SaveOutcome::Gone: return SheetStatus::Gone;
    case db::SaveOutcome::ChangedMeanwhile: return SheetStatus::ChangedMeanwhile;
    }
    u.commit();
    return SheetStatus::Done;
}

bool Stocktaking::Midway(db::Connection& car, qint64 sheetId) {
    const std::optional<SheetState> s = readSheet(car, sheetId);
    return s && !s->confirmed && movedUpTo(car, sheetId) > 0;
}

SheetStatus Stocktaking::AddLine(qint64 sheetId, qint64 stockId, qint64* lineId) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    if (const SheetStatus s = openSheet(c, sheetId); s != SheetStatus::Done) return s;
    const db::Rows r = c.query(QStringLiteral("SELECT coalesce(数量,0), 仓库 FROM 库存表 WHERE 编号=?"), {stockId});
    if (r.empty()) return SheetStatus::NoStock;
    // A sheet counts its own warehouse: another's row is refused, whoever hands it in.
    const QString warehouse = readSheet(c, sheetId)->warehouse;
    if (!warehouse.isEmpty() && ValueText(r.rows[0][1]) != warehouse) return SheetStatus::OtherWarehouse;
    c.exec(QStringLiteral("INSERT INTO 盘点明细 (盘点表编号, 库存编号, 库存数量) VALUES (?, ?, ?)"),
           {sheetId, stockId, r.rows[0][0].toDouble()});
    if (lineId) *lineId = c.lastInsertId();
    u.commit();
    return SheetStatus::Done;
}

SheetStatus Stocktaking::DeleteLine(qint64 lineId) {
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const std::optional<qint64> sheet = sheetOfLine(c, lineId);
    if (!sheet) return SheetStatus::Gone;
    if (const SheetStatus s = openSheet(c, *sheet); s == SheetStatus::Confirmed) return s;
    c.exec(QStringLiteral("DELETE FROM 盘点明细 WHERE 编号=?"), {lineId});
    u.commit();
    return SheetStatus::Done;
}

const QStringList& Stocktaking::CountColumns() {
    static const QStringList c{"盘存数量", "盈亏数量", "盈亏金额"};
    return c;
}

std::optional<db::FieldValues> Stocktaking::Line(db::Connection& car, qint64 lineId) {
    return db::ReadRecord(car, {QStringLiteral("盘点明细"), QStringLiteral("编号"), lineId},
                          QStringList{"盘点表编号", "库存编号", "库存数量"} + CountColumns());
}

double Stocktaking::SheetValue(db::Connection& car, qint64 sheetId) {
    const db::Rows r = car.query(QStringLiteral("SELECT l.盈亏金额 FROM 盘点明细 l JOIN 库存表 s ON s.编号=l.库存编号 "
                                                "WHERE l.盘点表编号=?"),
                                 {sheetId});
    double sum = 0;
    for (const auto& row : r.rows) sum += ShownAmount(row[0].toDouble());
    return ShownAmount(sum);
}

std::optional<db::FieldValues> Stocktaking::CountAsRead(db::Connection& car, qint64 lineId) {
    return db::ReadRecord(car, {QStringLiteral("盘点明细"), QStringLiteral("编号"), lineId}, CountColumns());
}

Count Stocktaking::StoreCount(qint64 lineId, double typed, const db::FieldValues& asRead) {
    // A count is never below 0, nor beyond what its field takes: the dialog refuses both.
    if (LimitedFigure(typed) < 0) throw std::invalid_argument("盘点明细: a counted quantity below 0");
    const double counted = StoredQuantity(typed);
    Count out;
    db::UnitOfWork u(CarDbPath());
    db::Connection& c = u.db();
    const db::Rows line = c.query(QStringLiteral("SELECT 盘点表编号, coalesce(库存数量,0), 库存编号 FROM 盘点明细 WHERE 编号=?"),
                                  {lineId});
    if (line.empty()) {
        out.status = SheetStatus::Gone;
        return out;
    }
    if (const SheetStatus s = openSheet(c, line.rows[0][0].toLongLong()); s == SheetStatus::Confirmed) {
        out.status = s;
        return out;
    }
    // The cost now; a line whose stock row is gone counts at 0.
    const QVariant cost = c.scalar(QStringLiteral("SELECT coalesce(成本,0) FROM 库存表 WHERE 编号=?"), {line.rows[0][2]});
    out.counted = counted;
    out.difference = StoredQuantity(counted - line.rows[0][1].toDouble());
    out.value = ShownAmount(out.difference * cost.toDouble());
    const db::FieldValues values{{QStringLiteral("盘存数量"), out.counted},
                                 {QStringLiteral("盈亏数量"), out.difference},
                                 {QStringLiteral("盈亏金额"), out.value}};
    switch (db::SaveRecord(c, {QStringLiteral("盘点明细"), QStringLiteral("编号"), lineId}, db::EditsOf(asRead, values))) {
    case db::SaveOutcome::Saved: break;
    case db::SaveOutcome::Gone: out.status = SheetStatus::Gone; return out;
    case db::SaveOutcome::ChangedMeanwhile: out.status = SheetStatus::ChangedMeanwhile; return out;
    }
    u.commit();
    return out;
}

SheetStatus Stocktaking::CheckConfirm(db::Connection& car, qint64 sheetId, int* moved, QString* refusal) {
    std::vector<PostedLine> lines;
    SheetStatus s = check(car, sheetId, &lines);
    if (s == SheetStatus::Done) s = refusedFigures(car, sheetId, refusal);
    if (moved) *moved = s == SheetStatus::Done ? movedLines(lines) : 0;
    return s;
}

namespace {

// A unit reads its lines' stock rows in its check and again as it moves them: thousands of
// them outgrow SQLite's own 2 MB of pages, which would read them twice. The unit's connection
// keeps more while it runs, and its own size again after.
class PagesKeptForTheUnit {
public:
    explicit PagesKeptForTheUnit(db::Connection& c)
        : c_(c), size_(c.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong()) {
        c_.exec(QStringLiteral("PRAGMA cache_size=-16384"));
    }
    ~PagesKeptForTheUnit() {
        try {
            c_.exec(QStringLiteral("PRAGMA cache_size=%1").arg(size_));
        } catch (const db::Error& e) {
            // never thrown from a destructor: the size only bounds the connection's memory
            qCWarning(lcStock, "cache size of %s not put back: %s", qUtf8Printable(c_.path()), e.what());
        }
    }
    PagesKeptForTheUnit(const PagesKeptForTheUnit&) = delete;
    PagesKeptForTheUnit& operator=(const PagesKeptForTheUnit&) = delete;

private:
    db::Connection& c_;
    qint64 size_;
};

}  // namespace

SheetStatus Stocktaking::Confirm(qint64 sheetId, QString* refusal) {
    for (bool started = false;; started = true) {
        db::UnitOfWork u(CarDbPath());
        db::Connection& c = u.db();
        if (const SheetStatus b = started ? SheetStatus::Done : refusedFigures(c, sheetId, refusal); b != SheetStatus::Done)
            return b;
        const PagesKeptForTheUnit kept(c);
        const std::size_t most = clockMs() - lastGaveWayMs < kBusyForMs ? kBusyLinesPerUnit : kLinesPerUnit;
        // Checked again in every unit: another workstation may have finished it meanwhile.
        std::vector<PostedLine> lines;
        const SheetStatus s = check(c, sheetId, &lines, int(most) + 1);
        if (s == SheetStatus::Confirmed && started) return SheetStatus::Done;
        if (s != SheetStatus::Done) return s;
        db::ReusedStatements reuse(c);  // one statement for every line
        const QStringList files = db::FilesOf(c);
        QElapsedTimer unit;
        unit.start();
        std::size_t moved = 0;
        for (; moved < lines.size() && moved < most; ++moved) {
            if (moved >= std::size_t(kMinLinesPerUnit) && moved % 16 == 0) {
                if (db::WriterWaits(files)) {
                    lastGaveWayMs = clockMs();
                    break;
                }
                if (unit.elapsed() >= kUnitMs) break;
            }
            const PostedLine& l = lines[moved];
            // The difference moves the row as it stands now, so whatever came in or went out since
            // the line was read stays; the line then says what the count moved.
            const double value = CentAmount(goods::MoveStockAtCostInUnit(c, l.stock, l.difference()).value_or(0));
            c.exec(QStringLiteral("UPDATE 盘点明细 SET 盈亏数量=?, 盈亏金额=? WHERE 编号=? AND "
                                  "(coalesce(盈亏数量,0)<>? OR coalesce(盈亏金额,0)<>?)"),
                   {l.difference(), value, l.line, l.difference(), value});
        }
        const bool last = moved == lines.size();
        if (last) {
            c.exec(QStringLiteral("UPDATE 盘点表 SET 确认=1 WHERE 编号=?"), {sheetId});
            c.exec(QStringLiteral("DELETE FROM 盘点确认 WHERE 盘点表编号=?"), {sheetId});
        } else {
            c.exec(QStringLiteral("INSERT OR REPLACE INTO 盘点确认 (盘点表编号, 明细编号) VALUES (?, ?)"),
                   {sheetId, lines[moved - 1].line});
        }
        u.commit();
        if (last) return SheetStatus::Done;
    }
}

// ---- the stocktaking query

namespace {
const QString kGoodsColumns = QStringLiteral("库存表.编码, 库存表.型号, 库存表.名称, 库存表.规格, 库存表.产地, 库存表.品牌, 库存表.单位");
const QString kCountedFrom = QStringLiteral(" FROM 盘点明细 JOIN 盘点表 ON 盘点表.编号=盘点明细.盘点表编号 "
                                            "JOIN 库存表 ON 库存表.编号=盘点明细.库存编号");
constexpr int kDetailQty = 14, kDetailAmount = 15, kDetailId = 16;
constexpr int kSummaryQty = 7, kSummaryAmount = 8;
}  // namespace

const QStringList& Stocktaking::DetailColumns() {
    static const QStringList c{"盘点单号", "仓库",     "日期",     "经办人",   "编码",     "型号",
                               "名称",     "规格",     "产地",     "品牌",     "单位",     "价格",
                               "库存数量", "盘存数量", "盈亏数量", "盈亏价格", "明细编号"};
    return c;
}

const QStringList& Stocktaking::SummaryColumns() {
    static const QStringList c{"编码", "型号", "名称", "规格", "产地", "品牌", "单位", "盈亏总数量", "盈亏总金额"};
    return c;
}

namespace {
constexpr int kGoodsFields = 7;

// A counted stock row's goods fields as GROUP BY compares them: a Null before any text. The
// texts are those of the row read, which outlives it.
struct GroupedGoods {
    GroupedGoods(const std::vector<QVariant>& r, std::deque<QString>& converted)
        : row(&r), id(r[kGoodsFields].toLongLong()) {
        for (std::size_t c = 0; c < kGoodsFields; ++c) {
            const QVariant& v = r[c];
            null[c] = v.isNull();
            if (null[c]) continue;
            text[c] = v.typeId() == QMetaType::QString ? QStringView(*static_cast<const QString*>(v.constData()))
                                                       : QStringView(converted.emplace_back(v.toString()));
        }
    }
    int compare(const GroupedGoods& o) const {
        for (std::size_t c = 0; c < kGoodsFields; ++c) {
            if (null[c] || o.null[c]) {
                if (null[c] != o.null[c]) return null[c] ? -1 : 1;
                continue;
            }
            if (const int d = NocaseCompare(text[c], o.text[c])) return d;
        }
        return 0;
    }
    const std::vector<QVariant>* row;  // the seven fields, then 编号
    qint64 id;
    bool counted = false;
    double quantity = 0, amount = 0;
    std::array<QStringView, kGoodsFields> text{};
    std::array<bool, kGoodsFields> null{};
};

// The goods rows by their stock row's 编号: a table while the numbers lie close together, else a hash.
class GoodsById {
public:
    explicit GoodsById(std::vector<GroupedGoods>& items) : items_(items) {
        qint64 top = 0;
        for (const GroupedGoods& g : items) top = std::max(top, g.id);
        dense_ = top <= 8 * qint64(items.size()) + 65536;
        if (dense_) at_.assign(std::size_t(top + 1), -1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const qint64 id = items[i].id;
            if (dense_ && id >= 0) at_[std::size_t(id)] = int(i);
            else hashed_.insert(id, int(i));
        }
    }
    GroupedGoods* find(qint64 id) {
        int i = -1;
        if (dense_ && id >= 0) i = std::size_t(id) < at_.size() ? at_[std::size_t(id)] : -1;
        else i = hashed_.value(id, -1);
        return i < 0 ? nullptr : &items_[std::size_t(i)];
    }

private:
    std::vector<GroupedGoods>& items_;
    bool dense_ = false;
    std::vector<int> at_;        // 编号 -> item, -1 for none
    QHash<qint64, int> hashed_;  // the same when the numbers lie far apart, and for those below 0
};

// The goods conditions, on 库存表's columns named through prefix.
void goodsConditions(ReportQuery& r, const QString& prefix, const CountedQuery& q) {
    if (!q.name.isEmpty())
        r.where(prefix + QStringLiteral("名称 LIKE ? ESCAPE '\\'"), {QStringLiteral("%") + EscapeLike(q.name) + QStringLiteral("%")});
    r.prefix(prefix + QStringLiteral("编码"), q.code);
}

// The 明细表's columns.
QString detailHead() {
    return QStringLiteral("SELECT 盘点表.盘点单号, 盘点表.仓库, 盘点表.日期, 盘点表.经办人, ") + kGoodsColumns +
           QStringLiteral(", ") + Amount(QStringLiteral("库存表.成本")) +
           QStringLiteral(" AS 价格, 盘点明细.库存数量, 盘点明细.盘存数量, 盘点明细.盈亏数量, ") +
           Amount(QStringLiteral("盘点明细.盈亏金额")) + QStringLiteral(" AS 盈亏价格, 盘点明细.编号 AS 明细编号") +
           kCountedFrom;
}

// The 明细表's lines under another head.
ReportQuery detailLines(const QString& head, const CountedQuery& q) {
    ReportQuery r(head);
    r.dateRange(QStringLiteral("盘点表.日期"), q.from, q.to);
    goodsConditions(r, QStringLiteral("库存表."), q);
    r.equals(QStringLiteral("盘点表.仓库"), q.warehouse);
    r.equals(QStringLiteral("盘点表.经办人"), q.staff);
    r.subtree(QStringLiteral("库存表.分类代码"), q.category);
    return r;
}
}  // namespace

QString Stocktaking::DetailKey() { return QStringLiteral("盘点明细.编号"); }

std::vector<ReportQuery> Stocktaking::DetailSums(const CountedQuery& q) {
    std::vector<ReportQuery> out;
    for (const DateSlice& month : MonthSlices(q.from, q.to)) {
        // The month's lines by stock row first, so the stock rows (a line whose row is gone is
        // not listed) are looked up in their own order; the amounts as the list shows them.
        ReportQuery lines(QStringLiteral("SELECT 盘点明细.库存编号, 盘点明细.盈亏数量, Val(") +
                          Amount(QStringLiteral("盘点明细.盈亏金额")) +
                          QStringLiteral(") AS 盈亏价格, 盘点明细.编号 FROM 盘点明细 JOIN 盘点表 ON 盘点表.编号=盘点明细.盘点表编号"));
        lines.dateRange(QStringLiteral("盘点表.日期"), month.from, month.to);
        lines.equals(QStringLiteral("盘点表.仓库"), q.warehouse);
        lines.equals(QStringLiteral("盘点表.经办人"), q.staff);
        lines.orderBy(QStringLiteral("盘点明细.库存编号"));
        ReportQuery sums(QStringLiteral("SELECT count(*), total(l.盈亏数量), total(l.盈亏价格), min(l.编号), max(l.编号) FROM (") +
                             lines.sql() + QStringLiteral(") l CROSS JOIN 库存表 ON 库存表.编号=l.库存编号"),
                         lines.params());
        goodsConditions(sums, QStringLiteral("库存表."), q);
        sums.subtree(QStringLiteral("库存表.分类代码"), q.category);
        out.push_back(std::move(sums));
    }
    return out;
}

bool Stocktaking::ReadDetailListing(db::Connection& car, const CountedQuery& q, const SliceRows& take,
                                    const SliceProgress& progress) {
    const std::vector<ReportQuery> months = DetailSums(q);
    db::LongRead read(car);
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (progress && !progress(int(i), int(months.size()))) return false;
        db::Rows r;
        read.slice([&] { r = months[i].run(car); });
        take(std::move(r));
    }
    if (progress) progress(int(months.size()), int(months.size()));
    return true;
}

void CountedListing::add(const db::Rows& month) {
    if (month.empty()) return;
    const auto& row = month.rows[0];
    const qint64 n = row[0].toLongLong();
    if (n == 0) return;
    firstLine = count == 0 ? row[3].toLongLong() : std::min(firstLine, row[3].toLongLong());
    lastLine = std::max(lastLine, row[4].toLongLong());
    count += n;
    totals.quantity += row[1].toDouble();
    totals.amount += row[2].toDouble();
}

CountedListing Stocktaking::DetailListing(db::Connection& car, const CountedQuery& q) {
    CountedListing out;
    ReadDetailListing(car, q, [&](db::Rows&& month) { out.add(month); });
    return out;
}

CountedListing Stocktaking::DetailBounds(db::Connection& car, const CountedQuery& q) {
    ReportQuery sheets(QStringLiteral("SELECT min((SELECT min(编号) FROM 盘点明细 WHERE 盘点表编号 = 盘点表.编号)), "
                                      "max((SELECT max(编号) FROM 盘点明细 WHERE 盘点表编号 = 盘点表.编号)) FROM 盘点表"));
    sheets.dateRange(QStringLiteral("盘点表.日期"), q.from, q.to);
    sheets.equals(QStringLiteral("盘点表.仓库"), q.warehouse);
    sheets.equals(QStringLiteral("盘点表.经办人"), q.staff);
    const db::Rows r = sheets.run(car);
    CountedListing out;
    if (r.empty() || r.rows[0][0].isNull()) return out;
    out.firstLine = r.rows[0][0].toLongLong();
    out.lastLine = r.rows[0][1].toLongLong();
    return out;
}

ReportQuery Stocktaking::DetailPages(const CountedQuery& q, const CountedListing& listing) {
    // Bounded by the first and last line, a page reads along the lines' 编号 and stops at its
    // last row, instead of sorting every line of the range for each page.
    ReportQuery r = detailLines(detailHead(), q);
    r.where(DetailKey() + QStringLiteral(" >= ?"), {listing.firstLine});
    r.where(DetailKey() + QStringLiteral(" <= ?"), {listing.lastLine});
    return r;
}

ReportQuery Stocktaking::CountedLines(const CountedQuery& q) {
    if (q.summary) {
        // Per stock row; the goods fields join in once the months are merged, so no month
        // sorts its lines by seven texts.
        ReportQuery r(QStringLiteral("SELECT 盘点明细.库存编号, total(盘点明细.盈亏数量), total(盘点明细.盈亏金额) FROM 盘点明细 "
                                     "JOIN 盘点表 ON 盘点表.编号=盘点明细.盘点表编号"));
        r.dateRange(QStringLiteral("盘点表.日期"), q.from, q.to);
        r.equals(QStringLiteral("盘点表.仓库"), q.warehouse);
        r.equals(QStringLiteral("盘点表.经办人"), q.staff);
        r.groupBy(QStringLiteral("盘点明细.库存编号"));
        // The closed months from their sums as stored, a few runs of months for a span of years; a
        // stock row's parts add up in RunCounted, which costs less than sorting them in a statement.
        ReportQuery sums(QStringLiteral("SELECT 库存编号, 数量, 金额 FROM ") + monthsums::kStocktaking);
        sums.dateRange(QStringLiteral("月份"), q.from, q.to);
        sums.equals(QStringLiteral("仓库"), q.warehouse);
        sums.equals(QStringLiteral("经办人"), q.staff);
        return r.closedMonthsFrom(monthsums::kStocktaking, sums);
    }
    return detailLines(detailHead(), q).orderBy(DetailKey());
}

db::Rows Stocktaking::RunCounted(db::Connection& car, const CountedQuery& q) {
    const ReportQuery r = CountedLines(q);
    if (!q.summary) {
        db::Rows all;
        all.columns = DetailColumns();
        r.runSliced(car, [&](const db::Rows& slice) { all.rows.insert(all.rows.end(), slice.rows.begin(), slice.rows.end()); });
        // The months in date order; the list in line order, as one statement gives it.
        std::stable_sort(all.rows.begin(), all.rows.end(), [](const auto& a, const auto& b) {
            return a[kDetailId].toLongLong() < b[kDetailId].toLongLong();
        });
        return all;
    }
    db::Rows out;
    out.columns = SummaryColumns();
    // The goods fields of the stock rows, as they stand (a row gone counts no more), read first
    // so that the sums add up in them.
    ReportQuery goods(QStringLiteral("SELECT ") + QString(kGoodsColumns).remove(QStringLiteral("库存表.")) +
                      QStringLiteral(", 编号 FROM 库存表"));
    goodsConditions(goods, {}, q);
    const db::Rows stock = goods.run(car);
    std::vector<GroupedGoods> items;
    std::deque<QString> converted;
    items.reserve(stock.size());
    for (const auto& row : stock.rows) items.emplace_back(row, converted);
    GoodsById byId(items);
    r.runSliced(car, [&](const db::Rows& slice) {
        for (const auto& row : slice.rows)
            if (GroupedGoods* g = byId.find(row[0].toLongLong())) {
                g->counted = true;
                g->quantity += ReportNumber(row[1]);
                g->amount += ReportNumber(row[2]);
            }
    });
    // As GROUP BY the seven fields lists and sums them; a group shows its first row's texts.
    std::vector<const GroupedGoods*> order;
    for (const GroupedGoods& g : items)
        if (g.counted) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const GroupedGoods* a, const GroupedGoods* b) { return a->compare(*b) < 0; });
    for (std::size_t i = 0; i < order.size();) {
        const GroupedGoods& first = *order[i];
        double quantity = first.quantity, amount = first.amount;
        std::size_t k = i + 1;
        for (; k < order.size() && order[k]->compare(first) == 0; ++k) {
            quantity += order[k]->quantity;
            amount += order[k]->amount;
        }
        std::vector<QVariant>& row = out.rows.emplace_back(first.row->begin(), first.row->begin() + kGoodsFields);
        row.emplace_back(quantity);
        row.emplace_back(FormatAmount(amount));
        i = k;
    }
    return out;
}

CountedTotals Stocktaking::Totals(const db::Rows& rows, bool summary) {
    CountedTotals t;
    const std::size_t qty = summary ? kSummaryQty : kDetailQty, amount = summary ? kSummaryAmount : kDetailAmount;
    for (const auto& row : rows.rows) {
        t.quantity += ReportNumber(row[qty]);
        t.amount += ReportNumber(row[amount]);  // as the list shows it
    }
    return t;
}

}  // namespace stock
