/*
 * Reads one-column lists for combo boxes and hands them back as plain texts. The named lists only
 * choose a file and a statement for ReadList, which opens the file by its path at each call;
 * FillOrTell takes such a reader as a function, so that its errors arise inside the try.
 */
#include "common/Lookups.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"

namespace lookup {

namespace {

QString orderBy(Order order) { return order == Order::ByNumber ? QStringLiteral("编号") : QStringLiteral("rowid"); }

}  // namespace

QStringList ReadList(const QString& path, const QString& sql) {
    const db::Rows r = db::Connection::open(path)->query(sql);
    QStringList out;
    // A Null still adds an entry, so the list has as many entries as the query has rows.
    for (const auto& row : r.rows) out << (row.empty() || row[0].isNull() ? QString() : row[0].toString());
    return out;
}

QStringList StaffNames(Staff which) {
    // The comparison with '' leaves out Null names as well, since in SQL it is not true for them.
    return ReadList(CarDbPath(), which == Staff::Named
                                     ? QStringLiteral("SELECT 姓名 FROM 员工档案 WHERE 姓名 <> '' ORDER BY rowid")
                                     : QStringLiteral("SELECT 姓名 FROM 员工档案 ORDER BY rowid"));
}

QStringList Departments() { return ReadList(CashDbPath(), QStringLiteral("SELECT 部门 FROM 部门表 ORDER BY rowid")); }

QStringList Warehouses(Order order) {
    return ReadList(CarDbPath(), QStringLiteral("SELECT 仓库 FROM 仓库表 ORDER BY ") + orderBy(order));
}

QStringList PaymentTypes(Order order) {
    return ReadList(CarDbPath(), QStringLiteral("SELECT 付款方式 FROM 付款方式 ORDER BY ") + orderBy(order));
}

QStringList ColumnTexts(const std::optional<db::Recordset>& rs, const QString& name) {
    QStringList out;
    if (!rs) return out;
    const int k = rs->fieldIndex(name);
    // The index must be checked before the cast below, where a negative one would become a huge
    // position.
    if (k < 0) return out;
    for (const auto& row : rs->rows()) out << row[std::size_t(k)].toString();
    return out;
}

void FillOrTell(ui::DataCombo* combo, const std::function<QStringList()>& read) {
    try {
        combo->fill(read());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

}  // namespace lookup
