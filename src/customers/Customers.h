#pragma once
// The customer file of 客户库.mdb, without widgets: the partners of 客户表
// (customers and suppliers alike), their type tree 客户性质 and the lookup
// lists. The customer list, the picker, the editor, the printout and the
// purchasing windows go through here.
#include "common/CodeTree.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace customers {

inline const QString kPartners = QStringLiteral("客户表");
inline const QString kTypes = QStringLiteral("客户性质");
constexpr int kTypeWidth = 4;  // type child numbers: C1-0001

// The 客户库.mdb beside car.mdb (CustomerDbPath); db::Error when it cannot be opened.
std::shared_ptr<db::Connection> Open();

// The 34 columns of 客户表 in table order: what the list's grid and the
// printout show by position. Named one by one, so a file whose columns were
// added in another order never shifts a grid.
const QStringList& PartnerColumns();
// The CustFilter fields (1 to 13, stored 0 to 12) and the column each restricts.
const std::array<QString, 13>& CriteriaColumns();
namespace crit {
enum { Name = 0, Abbrev, TypeName, Stage, State, Level, Source, Trade, Region, District, Market, Contact, Salesman };
}

enum class Sort { Input, EntryDate, Name, Type, Trade };

// What a list shows: the rows with 编号 above 0 that meet the criteria (the
// CustFilter texts exactly as typed; an empty one sets nothing), lie in the
// type key's subtree (empty: all types) and carry the trade (empty: all
// trades), in one order. With onlyId set, just that row (when its 编号 is above 0).
struct ListFilter {
    std::array<QString, 13> criteria{};
    QString typeKey;
    QString trade;
    Sort sort = Sort::Input;
    qint64 onlyId = 0;

    static ListFilter Row(qint64 id);
    bool operator==(const ListFilter&) const = default;
};

// " WHERE ..." and " ORDER BY ..." with their bound values, to follow "FROM 客户表".
struct Clause {
    QString sql;
    db::Params params;
};
Clause ListWhere(const ListFilter& f);  // conditions only
Clause ListWhereAndOrder(const ListFilter& f);

// The filter's rows, the given columns (default: all 34) in the filter's order.
db::Rows ListRows(db::Connection& c, const ListFilter& f, const QStringList& columns = PartnerColumns());
// Page p (pageSize rows from p * pageSize on) of the same list.
db::Rows ListPage(db::Connection& c, const ListFilter& f, int page, int pageSize,
                  const QStringList& columns = PartnerColumns());
int CountRows(db::Connection& c, const ListFilter& f);
// The 编号 of the filter's rows in its order.
std::vector<qint64> ListIds(db::Connection& c, const ListFilter& f);
// The position (from 0) of row id in the filter's list; -1 when the list does not hold it.
int PositionOf(db::Connection& c, const ListFilter& f, qint64 id);

// The list that opened the customer editor, taken by the editor when it loads
// (TakeEditorRows), so a list left by another window never applies. Openers
// without a list (the purchase and requisition editors) set none.
inline std::optional<ListFilter> EditorRows;
// The editor's rows: the list handed over (then cleared), else exactly row custId.
ListFilter TakeEditorRows(qint64 custId);

// One row of 客户表, every column by name.
struct Partner {
    QVariantMap values;

    qint64 id() const { return values.value(QStringLiteral("编号")).toLongLong(); }
    QVariant field(const QString& column) const { return values.value(column); }
    QString text(const QString& column) const;    // Null reads as ""
    double number(const QString& column) const;  // Null reads as 0
    QDate date(const QString& column) const;     // invalid when empty
};
// The row of that 编号; none when no row has it.
std::optional<Partner> ReadPartner(db::Connection& c, qint64 id);

// Column values by column name.
using Columns = std::vector<std::pair<QString, QVariant>>;

// A new row: 金额 0, 期初金额 0 and the other defaults, then `columns` (a
// QDate is stored as yyyy-MM-dd). Returns its 编号. Throws
// std::invalid_argument for 编号 or a column the table lacks.
qint64 AddPartner(db::Connection& c, const Columns& columns = {});
// The list's 添加: today, and the type and trade of its selected nodes (empty: none).
qint64 AddListPartner(db::Connection& c, const QDate& today, const QString& typeName, const QString& typeKey,
                      const QString& trade);
// Writes the columns that differ from the row as an editor read it (asRead, from ReadPartner)
// into that row only, by the record-save rule: false, writing nothing, when the row is gone; a
// db::Error with the rule's message, writing nothing, when another workstation changed one of
// them since it was read.
// Saved, asRead holds what the row now holds in those columns.
bool SavePartner(db::Connection& c, Partner& asRead, const Columns& columns);
// The same over the row as it is stored now.
bool SavePartner(db::Connection& c, qint64 id, const Columns& columns);
// Deletes the one row; its contacts and documents stay. False when it was gone.
bool DeletePartner(db::Connection& c, qint64 id);
// The first row (by 编号, above 0) whose 客户名称 is name; none without one.
std::optional<qint64> FindPartnerByName(db::Connection& c, const QString& name);

// ---- the type tree and the lists
std::vector<codetree::Node> LoadTypes(db::Connection& c, codetree::Order order = codetree::Order::Stored);
// Replaces the type tree in one transaction: a failure leaves the old tree.
void StoreTypes(db::Connection& c, const std::vector<codetree::Node>& rows);
// The entries of a lookup list (the column named as the table, or 类型 of
// 会员类型), in stored order, Null as "". The table name is the program's own.
QStringList ListEntries(db::Connection& c, const QString& table);
// The customer list's last query, for its printout.
inline ListFilter LastListFilter;

}  // namespace customers
