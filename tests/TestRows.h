#pragma once
// Rows a test puts into the program folder's databases: the columns named, their values bound as
// given (an int stays an integer, a double a real, a text a text); a column not named keeps its
// default. Any test may include it.
#include "common/Paths.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

// The database files of the test's program folder, each opened afresh.
inline std::shared_ptr<db::Connection> car() { return db::Connection::open(CarDbPath()); }
inline std::shared_ptr<db::Connection> menu() { return db::Connection::open(MenuDbPath()); }
inline std::shared_ptr<db::Connection> cash() { return db::Connection::open(CashDbPath()); }
inline std::shared_ptr<db::Connection> lib() { return db::Connection::open(LibDbPath()); }
inline std::shared_ptr<db::Connection> local() { return db::Connection::open(LocalDbPath()); }
inline std::shared_ptr<db::Connection> card() { return db::Connection::open(CardDbPath()); }
// One value read from car.mdb.
inline QVariant cell(const QString& sql, const db::Params& p = {}) { return car()->scalar(sql, p); }

// Columns and their values, in the order the statement names them.
using RowFields = std::vector<std::pair<QString, QVariant>>;

// One row of the table with these columns set; its rowid.
inline qint64 InsertRow(db::Connection& c, const QString& table, const RowFields& fields) {
    if (fields.empty()) {
        c.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::QuotedName(table)));
        return c.lastInsertId();
    }
    QStringList names;
    db::Params values;
    for (const auto& [name, value] : fields) {
        names << name;
        values.push_back(value);
    }
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(db::QuotedName(table), db::QuotedNames(names), QStringList(names.size(), "?").join(", ")),
           values);
    return c.lastInsertId();
}

// A 库存表 row (stock of one item in one warehouse); its 编号. Without a connection, in car.mdb.
inline qint64 AddStockRow(db::Connection& c, const RowFields& fields) { return InsertRow(c, "库存表", fields); }
inline qint64 AddStockRow(const RowFields& fields) { return AddStockRow(*car(), fields); }

// Every row of the table in stored order, "table:cell|cell|..." with <null> for an empty cell:
// what a test compares before and after a step that must store nothing.
inline QStringList StoredRows(db::Connection& c, const QString& table) {
    QStringList out;
    for (const auto& row : c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::QuotedName(table))).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << table + u':' + cells.join(u'|');
    }
    return out;
}
