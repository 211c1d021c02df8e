#pragma once
// The lists that many windows offer in their combo boxes, each read in one place:
// staff names, departments, warehouses and payment types, read to the end at once.
// A database error reaches the caller, which tells it.
#include "platform/db/Recordset.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace ui {
class DataCombo;
}

namespace lookup {

enum class Staff {
    All,    // every row, an empty name included
    Named,  // the rows with a name
};
// 员工档案.姓名 of car.mdb, in stored order.
QStringList StaffNames(Staff which = Staff::All);

// 部门表.部门 of 收银表.mdb, in stored order.
QStringList Departments();

enum class Order {
    Stored,    // rowid
    ByNumber,  // 编号
};
// 仓库表.仓库 of car.mdb.
QStringList Warehouses(Order order = Order::Stored);
// 付款方式.付款方式 of car.mdb.
QStringList PaymentTypes(Order order = Order::Stored);

// The first column of a one-column query over the file, a Null as the empty text.
QStringList ReadList(const QString& path, const QString& sql);

// One column's texts over a set already read, in its order; empty without the set or the column.
QStringList ColumnTexts(const std::optional<db::Recordset>& rs, const QString& name);

// The list `read` gives into combo; a database error is told and leaves the list as it was.
void FillOrTell(ui::DataCombo* combo, const std::function<QStringList()>& read);

}  // namespace lookup
