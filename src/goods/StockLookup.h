#pragma once
// The stock lookup's lines: the goods in stock over all warehouses, one line
// per item whose listed columns agree, with the quantities added up. No widgets.
#include "platform/db/Database.h"

#include <QString>

namespace goods {

enum class LookupSort { Code, Name, CategoryName };

struct LookupFilter {
    QString codePrefix;    // 编码 begins with it
    QString abbrPrefix;    // 代码 begins with it
    QString nameContains;  // 名称 contains it
    QString categoryKey;   // 分类代码 is it or lies below it; empty: every category
    LookupSort sort = LookupSort::Code;
};

// Result columns, in order: 编码 型号 名称 规格 代码 个数 单位 另售价 库存均价 分类 库位 批发价 代理价.
namespace lookup {
enum Col { 编码, 型号, 名称, 规格, 代码, 个数, 单位, 另售价, 库存均价, 分类, 库位, 批发价, 代理价 };
}

// The statement of the lines with its bound values.
// Typed "*" and "?" keep their pattern meaning; every other character stands for itself
// (as in the stock window's filter).
struct LookupStatement {
    QString sql;
    db::Params values;
};
LookupStatement LookupSql(const LookupFilter& f);

// Every line at once, read to its end.
db::Rows LookupLines(db::Connection& car, const LookupFilter& f);

}  // namespace goods
