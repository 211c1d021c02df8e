/*
 * Loads one settled bill by its occupancy number, the header from libtab first and its lines from
 * tdrink only when a header exists. The two column lists serve both as select lists and as the
 * names of an empty result. Both reads share one transaction on the same connection.
 */
#include "members/SettledBill.h"

#include "common/Paths.h"

namespace members {

const QStringList& SettledBillColumns() {
    static const QStringList c = {
        "编号", "台号", "部门", "类型", "人数", "开房日期", "开房时间", "结束日期", "结束时间",
        "折扣", "房费", "酒水费", "房费值", "价格", "优惠值", "实收", "订金", "收银员", "业务员",
        "客户", "台卡号", "会员卡号", "结清", "退回", "统计日期"};
    return c;
}

const QStringList& SettledLineColumns() {
    static const QStringList c = {
        "编号", "名称", "份数", "单价", "单位", "分类", "日期", "时间", "输入员", "台号", "确认",
        "分类代码", "出品", "折扣", "部门", "成本", "统计日期", "价格", "经办人", "备注", "提成", "库编号"};
    return c;
}

QVariant SettledBill::field(const QString& column) const {
    const int i = header.columnIndex(column);
    // An unknown column gives -1, which must not reach the index below.
    if (header.empty() || i < 0) return {};
    return header.rows.front()[std::size_t(i)];
}

SettledBill ReadSettledBill(const QString& sessionId) {
    auto lib = db::Connection::open(LibDbPath());
    return ReadSettledBill(*lib, sessionId);
}

SettledBill ReadSettledBill(db::Connection& lib, const QString& sessionId) {
    SettledBill bill;
    // Named before the number is checked, so the early returns still carry columns.
    bill.header.columns = SettledBillColumns();
    bill.lines.columns = SettledLineColumns();
    const QString id = sessionId.trimmed();
    bool number = false;
    const qint64 key = id.toLongLong(&number);
    if (!number) return bill;

    // One read transaction, so the header and its lines come from the same moment.
    db::Transaction read(lib, false);
    bill.header = lib.query(
        QStringLiteral("SELECT %1 FROM libtab WHERE 编号=?").arg(SettledBillColumns().join(',')),
        {key});
    // Leaving here without a commit lets the Transaction destructor roll back, which loses nothing
    // as only reads ran.
    if (bill.header.empty()) return bill;
    // The lines carry the occupancy as text: "41" is not "410".
    bill.lines = lib.query(
        QStringLiteral("SELECT %1 FROM tdrink WHERE 编号=? ORDER BY rowid").arg(SettledLineColumns().join(',')),
        {id});
    read.commit();
    return bill;
}

}  // namespace members
