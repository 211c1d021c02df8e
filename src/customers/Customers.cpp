/*
 * Reads, filters, pages and writes the rows of 客户表, the customer table. A ListFilter becomes one
 * WHERE clause with its parameters, and lists, pages, counts and positions are all built on it, so
 * they agree on which rows belong. Single rows travel as a Partner, a map from column to value
 * that also serves as the "as read" state when saving, so a change made by someone else in between
 * is noticed. Writes check their column names first and bring dates to ISO text. The type tree is
 * passed on to codetree under kTypes.
 */
#include "customers/Customers.h"

#include "platform/db/RecordSave.h"

#include "common/Paths.h"

#include <stdexcept>

namespace customers {

namespace {
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Turns 编号 and 缩写 into "编号", "缩写". The names are not escaped, so they must be plain column names.
QString quotedList(const QStringList& columns) {
    return QStringLiteral("\"%1\"").arg(columns.join(QStringLiteral("\", \"")));
}

QString orderBy(Sort s) {
    // 编号 last, so rows of equal keys keep their order of entry and pages never overlap.
    switch (s) {
    case Sort::EntryDate: return QStringLiteral(" ORDER BY 登入日期, 编号");
    case Sort::Name: return QStringLiteral(" ORDER BY 客户名称, 编号");
    case Sort::Type: return QStringLiteral(" ORDER BY 客户性质, 登入日期, 编号");
    case Sort::Trade: return QStringLiteral(" ORDER BY 行业类别, 登入日期, 编号");
    case Sort::Input: break;
    }
    return QStringLiteral(" ORDER BY 编号");
}

// Dates are stored as ISO text such as 2024-03-05, which also sorts by date; an invalid date
// becomes null. Other values pass unchanged.
QVariant stored(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    return v;
}

// Throws before any SQL runs if a name is unknown or is 编号, the row's key, which callers may not
// set. Case is ignored in both tests.
void checkColumns(const Columns& columns) {
    const QStringList& known = PartnerColumns();
    for (const auto& [name, value] : columns) {
        if (name.compare(QStringLiteral("编号"), Qt::CaseInsensitive) == 0 || !known.contains(name, Qt::CaseInsensitive))
            throw std::invalid_argument(("客户表 has no writable column " + name).toStdString());
    }
}
}  // namespace

std::shared_ptr<db::Connection> Open() { return db::Connection::open(CustomerDbPath()); }

const QStringList& PartnerColumns() {
    static const QStringList cols{
        "编号",     "登入日期", "客户名称", "缩写",     "客户性质",     "客户阶段", "客户状态", "客户级别", "客户来源",
        "行业类别", "电话",     "传真",     "省地区",   "区县市",       "地区市场", "详细地址", "邮编",     "网址",
        "税号",     "开户行",   "银行帐号", "主联系人", "职务",         "手机号码", "电子邮箱", "业务员",   "客户性质代码",
        "备注",     "允许透支", "会员卡编号", "折扣",   "期初金额",     "会员卡类型", "金额"};
    return cols;
}

// The order is fixed by the crit:: indexes: ListWhere uses the same number to pick the typed
// criterion and the column it is compared with, so reordering one side alone would filter the
// wrong column.
const std::array<QString, 13>& CriteriaColumns() {
    static const std::array<QString, 13> cols{"客户名称", "缩写",   "客户性质", "客户阶段", "客户状态",
                                              "客户级别", "客户来源", "行业类别", "省地区",   "区县市",
                                              "地区市场", "主联系人", "业务员"};
    return cols;
}

ListFilter ListFilter::Row(qint64 id) {
    ListFilter f;
    f.onlyId = id;
    return f;
}

Clause ListWhere(const ListFilter& f) {
    Clause c;
    // Rows with a 编号 of 0 or below are left out of every list, and this first condition lets all
    // the others simply be added with AND.
    c.sql = QStringLiteral(" WHERE 编号 > 0");
    auto add = [&](const QString& condition, const QVariant& value) {
        c.sql += QStringLiteral(" AND ") + condition;
        // Values must be added in the order of their question marks, so each condition and its
        // value go in together.
        c.params.push_back(value);
    };
    if (f.onlyId != 0) add(QStringLiteral("编号 = ?"), f.onlyId);
    const auto& cols = CriteriaColumns();
    const auto& k = f.criteria;
    // Typed texts are matched literally: pattern characters in them are escaped.
    if (!k[crit::Name].isEmpty()) add(QStringLiteral("客户名称 LIKE ? ESCAPE '\\'"), db::ContainsPattern(k[crit::Name]));
    // mid(1) drops the leading wildcard, so the abbreviation must begin with the typed text: AB
    // matches as AB% instead of %AB%. The contact below works the same way.
    if (!k[crit::Abbrev].isEmpty()) add(QStringLiteral("缩写 LIKE ? ESCAPE '\\'"), db::ContainsPattern(k[crit::Abbrev]).mid(1));
    if (!k[crit::Contact].isEmpty())
        add(QStringLiteral("主联系人 LIKE ? ESCAPE '\\'"), db::ContainsPattern(k[crit::Contact]).mid(1));
    // These criteria must equal the stored value exactly; an empty one sets no condition.
    for (int i : {crit::TypeName, crit::Stage, crit::State, crit::Level, crit::Source, crit::Trade, crit::Region,
                  crit::District, crit::Market, crit::Salesman})
        if (!k[i].isEmpty()) add(cols[i] + QStringLiteral(" = ?"), k[i]);
    if (!f.typeKey.isEmpty()) {
        // Selecting a type also takes in the types below it. The condition may bring several
        // parameters, all appended at this point to keep their order.
        const codetree::SubtreeCondition sub = codetree::SubtreeWhere(QStringLiteral("客户性质代码"), f.typeKey);
        c.sql += QStringLiteral(" AND ") + sub.sql;
        c.params.insert(c.params.end(), sub.params.begin(), sub.params.end());
    }
    if (!f.trade.isEmpty()) add(QStringLiteral("行业类别 = ?"), f.trade);
    return c;
}

Clause ListWhereAndOrder(const ListFilter& f) {
    Clause c = ListWhere(f);
    c.sql += orderBy(f.sort);
    return c;
}

db::Rows ListRows(db::Connection& c, const ListFilter& f, const QStringList& columns) {
    const Clause w = ListWhereAndOrder(f);
    return c.query(QStringLiteral("SELECT %1 FROM 客户表").arg(quotedList(columns)) + w.sql, w.params);
}

// Pages count from 0: page 2 with 50 rows a page skips 100. The product is computed in 64 bits so
// that a large page number cannot overflow int.
db::Rows ListPage(db::Connection& c, const ListFilter& f, int page, int pageSize, const QStringList& columns) {
    Clause w = ListWhereAndOrder(f);
    w.sql += QStringLiteral(" LIMIT ? OFFSET ?");
    w.params.push_back(pageSize);
    w.params.push_back(qint64(page) * pageSize);
    return c.query(QStringLiteral("SELECT %1 FROM 客户表").arg(quotedList(columns)) + w.sql, w.params);
}

// Needs no ORDER BY, but shares ListWhere with ListPage, so the total fits the pages.
int CountRows(db::Connection& c, const ListFilter& f) {
    const Clause w = ListWhere(f);
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM 客户表") + w.sql, w.params).toInt();
}

std::vector<qint64> ListIds(db::Connection& c, const ListFilter& f) {
    std::vector<qint64> ids;
    const db::Rows r = ListRows(c, f, {QStringLiteral("编号")});
    ids.reserve(r.size());
    for (const auto& row : r.rows) ids.push_back(row[0].toLongLong());
    return ids;
}

// Gives the zero-based place of the row in the sorted list, or -1 if the filter leaves it out. It
// reads all matching ids, so its cost grows with the list. Position 120 at 50 rows a page lies on
// page 2.
int PositionOf(db::Connection& c, const ListFilter& f, qint64 id) {
    const std::vector<qint64> ids = ListIds(c, f);
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return int(i);
    return -1;
}

// Hands over the row set left in EditorRows once and clears it, so a later call without a new set
// gets just the one customer. The copy is taken before the reset destroys the original.
ListFilter TakeEditorRows(qint64 custId) {
    if (!EditorRows) return ListFilter::Row(custId);
    ListFilter f = *EditorRows;
    EditorRows.reset();
    return f;
}

// The qualifier is needed because this member hides the free function of the same name; null reads
// as empty text.
QString Partner::text(const QString& column) const { return customers::text(values.value(column)); }

double Partner::number(const QString& column) const {
    const QVariant v = values.value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

QDate Partner::date(const QString& column) const {
    // Only the first ten characters count, so a stored time of day is ignored; null or malformed
    // text gives an invalid date.
    return QDate::fromString(text(column).left(10), Qt::ISODate);
}

std::optional<Partner> ReadPartner(db::Connection& c, qint64 id) {
    const db::Rows r =
        c.query(QStringLiteral("SELECT %1 FROM 客户表 WHERE 编号 = ?").arg(quotedList(PartnerColumns())), {id});
    if (r.empty()) return std::nullopt;
    Partner p;
    // Matches values to names by position, which holds because the SELECT lists PartnerColumns()
    // in that same order.
    for (int i = 0; i < r.columns.size(); ++i) p.values.insert(PartnerColumns()[i], r.rows[0][i]);
    return p;
}

qint64 AddPartner(db::Connection& c, const Columns& columns) {
    checkColumns(columns);
    // A new row gets 金额 0 unless the caller gives one; that value then replaces the default, since
    // naming the column twice would make the INSERT fail.
    Columns all{{QStringLiteral("金额"), 0.0}};
    for (const auto& kv : columns) {
        if (kv.first == QStringLiteral("金额")) all.front().second = kv.second;
        else all.push_back(kv);
    }
    QStringList names, marks;
    db::Params values;
    for (const auto& [name, value] : all) {
        names << name;
        marks << QStringLiteral("?");
        values.push_back(stored(value));
    }
    c.exec(QStringLiteral("INSERT INTO 客户表 (%1) VALUES (%2)").arg(quotedList(names), marks.join(", ")), values);
    return c.lastInsertId();
}

qint64 AddListPartner(db::Connection& c, const QDate& today, const QString& typeName, const QString& typeKey,
                      const QString& trade) {
    Columns cols{{QStringLiteral("登入日期"), today}};
    // Type name and code are stored together or not at all: without a key the name is ignored as
    // well.
    if (!typeKey.isEmpty()) {
        cols.push_back({QStringLiteral("客户性质"), typeName});
        cols.push_back({QStringLiteral("客户性质代码"), typeKey});
    }
    if (!trade.isEmpty()) cols.push_back({QStringLiteral("行业类别"), trade});
    return AddPartner(c, cols);
}

// Writes the differences between asRead and the given columns. If the row was changed by others
// meanwhile it throws; any other outcome than Saved returns false.
bool SavePartner(db::Connection& c, Partner& asRead, const Columns& columns) {
    checkColumns(columns);
    db::FieldValues read, values;
    for (const auto& [name, value] : columns) {
        read.emplace_back(name, asRead.field(name));
        values.emplace_back(name, stored(value));
    }
    const std::vector<db::FieldEdit> edits = db::EditsOf(read, values);
    const db::SaveOutcome out = db::SaveRecord(c, {QStringLiteral("客户表"), QStringLiteral("编号"), asRead.id()}, edits);
    if (out == db::SaveOutcome::ChangedMeanwhile) throw db::Error(db::ChangedMeanwhileMessage(), c.path());
    if (out != db::SaveOutcome::Saved) return false;
    // Brings asRead up to what is now stored, so a second save from the same editor does not
    // mistake its own first save for someone else's change.
    for (const auto& [name, value] : db::StoredAfter(edits)) asRead.values.insert(name, value);
    return true;
}

// Reads the row just before saving, so only changes made between that read and the write are
// noticed, not ones since the caller last looked. A missing row gives false.
bool SavePartner(db::Connection& c, qint64 id, const Columns& columns) {
    std::optional<Partner> now = ReadPartner(c, id);
    return now && SavePartner(c, *now, columns);
}

bool DeletePartner(db::Connection& c, qint64 id) {
    c.exec(QStringLiteral("DELETE FROM 客户表 WHERE 编号 = ?"), {id});
    // False means no row had this id.
    return c.changes() == 1;
}

// The match is on the full name; among namesakes the lowest 编号 wins, so the answer is repeatable.
std::optional<qint64> FindPartnerByName(db::Connection& c, const QString& name) {
    const QVariant id = c.scalar(
        QStringLiteral("SELECT 编号 FROM 客户表 WHERE 编号 > 0 AND 客户名称 = ? ORDER BY 编号 LIMIT 1"), {name});
    if (id.isNull()) return std::nullopt;
    return id.toLongLong();
}

std::vector<codetree::Node> LoadTypes(db::Connection& c, codetree::Order order) {
    return codetree::Load(c, kTypes, order);
}

void StoreTypes(db::Connection& c, const std::vector<codetree::Node>& rows) { codetree::Store(c, kTypes, rows); }

QStringList ListEntries(db::Connection& c, const QString& table) {
    // These list tables name their single text column after themselves, except 会员类型, whose column
    // is 类型.
    const QString column = table == QStringLiteral("会员类型") ? QStringLiteral("类型") : table;
    QStringList out;
    for (const auto& r : c.query(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY rowid").arg(column, table)).rows)
        out << text(r[0]);
    return out;
}

}  // namespace customers
