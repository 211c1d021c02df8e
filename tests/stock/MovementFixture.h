/*
 * Inserts stock documents straight into the database behind car(), bypassing the program's own
 * posting, so a test decides every figure itself. A header is added first, and the id it returns
 * ties its lines to it through 总单编号.
 */
#pragma once
// Documents of the stock movement queries in car.mdb of a fresh program folder.
#include "goods/GoodsFixture.h"

namespace movement_test {

// The totals of a header are whatever the caller passes; they are not summed from its lines, and
// adding a line does not update them.
class MovementTest : public goods_test::GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        ItemCaptions[1] = "编码";
        ItemCaptions[3] = "名称";
    }
    // A purchase-side header (进库表); supplier: a transfer's target warehouse or a partner.
    qint64 inDoc(const QString& type, const QString& number, const QString& date, double qty, double amount,
                 const QString& supplier = {}, bool posted = true, const QString& warehouse = "总仓",
                 const QString& clerk = {}) {
        auto c = car();
        c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 总数量, 小计, 入库, 业务员) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {type, number, supplier, date, warehouse, qty, amount, posted, clerk});
        return c->lastInsertId();
    }
    // An empty code falls back to the name, so inLine(doc, "A", "B", 1, 2) stores B as 编码 too. The
    // warehouse is the line's own and is not taken from the header.
    qint64 inLine(qint64 doc, const QString& category, const QString& name, double qty, double price,
                  const QString& code = {}, const QString& lookup = {}, const QString& warehouse = "总仓") {
        auto c = car();
        c->exec("INSERT INTO 进货明细 (总单编号, 分类代码, 名称, 数量, 进货价, 编码, 代码, 仓库, 单位) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '个')",
                {doc, category, name, qty, price, code.isEmpty() ? name : code, lookup, warehouse});
        return c->lastInsertId();
    }
    // A requisition header (出库表) and its lines.
    qint64 outDoc(const QString& number, const QString& date, double qty, double amount, const QString& dept = {},
                  const QString& handler = {}, bool issued = true, const QString& type = "领用",
                  const QString& warehouse = "总仓") {
        auto c = car();
        c->exec("INSERT INTO 出库表 (类型, 销售单号, 日期, 仓库, 客户名称, 业务员, 总数量, 小计, 出库) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {type, number, date, warehouse, dept, handler, qty, amount, issued});
        return c->lastInsertId();
    }
    // The name is always stored as 编码 as well.
    qint64 outLine(qint64 doc, const QString& category, const QString& name, double qty, double price) {
        auto c = car();
        c->exec("INSERT INTO 出库明细 (总单编号, 分类代码, 名称, 编码, 数量, 单价, 单位) VALUES (?, ?, ?, ?, ?, ?, '个')",
                {doc, category, name, name, qty, price});
        return c->lastInsertId();
    }
};

}  // namespace movement_test
