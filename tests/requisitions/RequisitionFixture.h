#pragma once
// Requisitions, their lines and stock rows in car.mdb of a fresh program folder.
#include "Fixture.h"
#include "TestRows.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "requisitions/Frm汽配销售单编辑.h"

#include <QDate>

#include <memory>

namespace requisition_test {

inline QString Day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

// The settings the requisition windows are driven under: two decimals, no option switch.
inline void UseRequisitionSettings() {
    QtyChars = 7;
    MoneyChars = 10;
    Decimals = 2;
    DocMode = 10;
    SysChoice = {};
    for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
}

// The requisition editor opened on requisition `id`, its opening expected to succeed.
inline std::unique_ptr<Frm汽配销售单编辑> OpenEditor(qint64 id) {
    SaleDocId = std::int32_t(id);
    auto w = std::make_unique<Frm汽配销售单编辑>();
    EXPECT_TRUE(w->Form_Load());
    return w;
}

struct Req {
    QString number = "1";
    QString date = Day(0);
    bool issued = false;
    QVariant discount = 0;
    QString warehouse = "总仓";
};

inline qint64 AddReq(const Req& r) {
    auto c = car();
    c->exec("INSERT INTO 出库表 (类型, 销售单号, 日期, 仓库, 出库, 折扣, 客户名称) VALUES ('领用', ?, ?, ?, ?, ?, '厨房')",
            {r.number, r.date, r.warehouse, r.issued, r.discount});
    return c->lastInsertId();
}

inline qint64 AddLine(qint64 doc, double qty, double price, qint64 stockId = 0, bool issued = false,
                      double taxPrice = 0) {
    auto c = car();
    c->exec("INSERT INTO 出库明细 (总单编号, 编码, 名称, 数量, 单位, 单价, 含税单价, 审核, 库编号) "
            "VALUES (?, 'K1', '可乐', ?, '瓶', ?, ?, ?, ?)",
            {doc, qty, price, taxPrice, issued, stockId});
    return c->lastInsertId();
}

inline qint64 AddStock(const QString& name, double qty) {
    return AddStockRow({{"编码", "K1"}, {"名称", name}, {"单位", "瓶"}, {"仓库", "总仓"}, {"数量", qty}});
}

inline void SetCounter(const QString& v) {
    car()->exec("UPDATE 基本参数 SET 内容=? WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 7)", {v});
}
inline QString Counter() {
    return car()->scalar("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1 OFFSET 7").toString();
}

// 总项数, 总数量, 小计, 金额 of a header.
inline std::vector<double> StoredTotals(qint64 id) {
    const db::Rows r = car()->query("SELECT 总项数, 总数量, 小计, 金额 FROM 出库表 WHERE 编号=?", {id});
    if (r.empty()) return {};
    std::vector<double> v;
    for (const QVariant& x : r.rows[0]) v.push_back(x.toDouble());
    return v;
}

// Fails the change at its n-th counted write, for the length of one scope.
struct FailAtWrite {
    explicit FailAtWrite(int n) {
        db::SetWriteHook([n](int writes) {
            if (writes == n) throw std::runtime_error("injected failure");
        });
    }
    ~FailAtWrite() { db::SetWriteHook({}); }
};

}  // namespace requisition_test
