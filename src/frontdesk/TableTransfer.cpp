/*
 * Moves an occupancy between two rows of 台面表 within a single unit of work. TransferTable reads
 * both rows into Row values and tests them, copies the bill columns to the target, stamps it, and
 * only then frees the source, because the copy selects from the source's stored row. After that it
 * redirects the ordered lines and the banquet links, using the Row values read at the start, since
 * the stored source is already cleared. The commit comes last, so every refusal and every throw
 * leaves before it.
 */
#include "frontdesk/TableTransfer.h"

#include "common/Counters.h"
#include "common/Lists.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// What the bill carries from the source to the target, besides what an opening stamps.
const QString kCarried = QStringLiteral(
    "开房日期, 开房时间, 房费, 折扣, 实收, 最底消费, 房间单价, 宴席台面表, 主台面, 主台面编号, "
    "预付金额, 免单, 会员卡号, 人数, 备注, 业务员, 客户, 台卡号");

// A row as read at the start of the move. A null 主台面编号 or 库编号 reads as 0, so mainTableId 0 means
// the table hangs under no main table.
struct Row {
    qint64 id = 0, mainTableId = 0, session = 0;
    QString no, dept, type, state, banquet, path;
};

std::optional<Row> readRow(db::Connection& c, qint64 id) {
    const db::Rows r = c.query(
        QStringLiteral("SELECT 编号, 台号, 部门, 类型, 状态, 宴席台面表, 路径, coalesce(主台面编号,0), coalesce(库编号,0) "
                       "FROM 台面表 WHERE 编号=?"),
        {id});
    if (r.empty()) return std::nullopt;
    const auto& v = r.rows[0];
    // The initialisers follow the member order of Row, not the column order of the query: the two
    // numbers selected last (v[7], v[8]) come right after 编号. Adding a column or a member means
    // matching both again.
    return Row{v[0].toLongLong(), v[7].toLongLong(), v[8].toLongLong(), text(v[1]), text(v[2]),
               text(v[3]),        text(v[4]).trimmed(), text(v[5]),     text(v[6])};
}


// The main table's list with the moved sub-table's entry renamed; entries are compared whole.
QString renamedEntry(const QString& list, const QString& from, const QString& to) {
    // Fields count from 1. With list "3,5,13", from "3" and to "8", the result is "8,5,13": the 3
    // inside 13 stays because whole entries are compared.
    const int n = CountFields(list, QStringLiteral(","));
    QStringList entries;
    for (int i = 1; i <= n; ++i) {
        const QString e = GetField(list, i, QStringLiteral(","));
        entries << (e == from ? to : e);
    }
    return entries.join(u',');
}

}  // namespace

TransferOutcome TransferTable(qint64 sourceId, qint64 sessionId, qint64 targetId) {
    return TransferTable(sourceId, sessionId, targetId, OperatorName);
}

TransferOutcome TransferTable(qint64 sourceId, qint64 sessionId, qint64 targetId, const QString& cashier) {
    TransferOutcome out;
    db::UnitOfWork u(CashDbPath(), {{QStringLiteral("menu"), MenuDbPath()}, {QStringLiteral("lib"), LibDbPath()}});
    db::Connection& c = u.db();

    const auto source = readRow(c, sourceId);
    // The state alone is not enough: a table closed and opened again meanwhile is 满 too, but under
    // another 库编号.
    if (!source || source->state != tablestate::Occupied() || source->session != sessionId) {
        out.result = TransferResult::SourceGone;
        return out;
    }
    const auto target = readRow(c, targetId);
    if (!target || target->dept != source->dept || target->no == kRetailTableNo) {
        out.result = TransferResult::TargetGone;
        return out;
    }
    // Filled before the state test, so a TargetNotFree outcome still names the table that was
    // refused.
    out.targetId = target->id;
    out.targetNo = target->no;
    // This also stops a move of a table onto itself, as that row was just found 满.
    if (target->state != tablestate::Free()) {
        out.result = TransferResult::TargetNotFree;
        return out;
    }
    const bool subTable = source->mainTableId != 0;

    // The target takes the bill as the source holds it, then the opening's stamp.
    c.exec(QStringLiteral("UPDATE 台面表 SET (%1) = (SELECT %1 FROM 台面表 WHERE 编号=?) WHERE 编号=? AND 状态=?")
               .arg(kCarried),
           {sourceId, targetId, tablestate::Free()});
    // The copy repeats the 空 condition in its WHERE, so zero changed rows means the target was not
    // free at the write. The test must follow directly, before another statement replaces the
    // change count.
    if (c.changes() == 0) {
        out.result = TransferResult::TargetNotFree;
        return out;
    }
    // Drawn on the same connection, so the counter's step is committed or dropped together with
    // the move.
    out.billNo = ReserveCashNo(c, QStringLiteral("帐单编号"), QStringLiteral("menu"));
    // The placeholders are positional: state, cashier, bill number, occupancy, then the two
    // optional prices, and the target's 编号 last. 库编号 receives the unchanged sessionId, which keeps
    // the bill one occupancy.
    QString stamp = QStringLiteral("状态=?, 收银员=?, 帐单编号=?, 库编号=?");
    db::Params params{tablestate::Occupied(), cashier, out.billNo, sessionId};
    const db::Rows type = c.query(
        QStringLiteral("SELECT 房费单价, 最底消费 FROM 类型表 WHERE 类型=? ORDER BY 编号 LIMIT 1"), {target->type});
    // Replaces the two prices copied from the source. With a source 房间单价 of 80 and a type row
    // saying 120, the target ends at 120; without a type row it keeps 80. A null price in the type
    // row becomes 0.
    if (!type.empty()) {
        stamp += QStringLiteral(", 房间单价=?, 最底消费=?");
        params.push_back(type.rows[0][0].toDouble());
        params.push_back(type.rows[0][1].toDouble());
    }
    params.push_back(targetId);
    c.exec(QStringLiteral("UPDATE 台面表 SET ") + stamp + QStringLiteral(" WHERE 编号=?"), params);

    // The target is already written here, so a failed reset has to throw: going on would leave one
    // occupancy on two tables.
    if (!ResetTableRow(c, sourceId, sessionId)) throw db::Error(QStringLiteral("换台失败: 原台面已变"));

    // The source's own lines; lines with no table belong to the occupancy's main table.
    c.exec(QStringLiteral("UPDATE menu.已点菜单表 SET 台号=?, 收银表序号=? WHERE 库编号=? AND ") +
               (subTable ? QStringLiteral("收银表序号=?")
                         : QStringLiteral("(收银表序号=? OR coalesce(收银表序号,0)=0)")),
           {target->no, targetId, sessionId, sourceId});

    if (subTable) {
        // The banquet's occupancy row stays its main table's; the main table's list names the target.
        const db::Rows main = c.query(QStringLiteral("SELECT 宴席台面表 FROM 台面表 WHERE 编号=? AND coalesce(库编号,0)=?"),
                                      {source->mainTableId, sessionId});
        // No row comes back when the main table has since taken another occupancy; its list is
        // then left alone.
        if (!main.empty() && !text(main.rows[0][0]).isEmpty()) {
            const QString list = text(main.rows[0][0]);
            const QString renamed = renamedEntry(list, source->no, target->no);
            if (renamed != list) {
                c.exec(QStringLiteral("UPDATE 台面表 SET 宴席台面表=? WHERE 编号=?"), {renamed, source->mainTableId});
            }
        }
    } else {
        // Only for a table that is not a sub-table: a sub-table shares its main table's libtab
        // row, which must keep the main table's 台号.
        c.exec(QStringLiteral("UPDATE lib.libtab SET 台号=? WHERE 编号=?"), {target->no, sessionId});
        // A moved main table's sub-tables follow it; a listed table that left the banquet keeps its own.
        const int n = source->banquet.isEmpty() ? 0 : CountFields(source->banquet, QStringLiteral(","));
        for (int i = 1; i <= n; ++i) {
            const QString no = GetField(source->banquet, i, QStringLiteral(","));
            if (no.isEmpty() || no == kRetailTableNo) continue;
            // Example: table 3 (编号 7) with list "4,5" moves to table 9 (编号 12). Tables 4 and 5 get
            // 主台面 9 and 主台面编号 12, provided their 主台面编号 is still 7. Should a 台号 occur twice in the
            // department, the inner query settles on the lowest 编号.
            c.exec(QStringLiteral("UPDATE 台面表 SET 主台面=?, 主台面编号=? WHERE 编号=(SELECT 编号 FROM 台面表 "
                                  "WHERE 部门=? AND 台号=? ORDER BY 台号, 编号 LIMIT 1) AND coalesce(主台面编号,0)=?"),
                   {target->no, targetId, source->dept, no, sourceId});
        }
    }
    u.commit();
    out.result = TransferResult::Done;
    out.roomPath = target->path;
    return out;
}

QString TransferQuestion(const QString& tableNo, const QString& seatWord) {
    return tableNo + QStringLiteral("是否确认换") + seatWord + QStringLiteral("? ");
}

QString NoSuchTableMessage(const QString& typed) { return typed + QStringLiteral("房号错错误!"); }

QString NotFreeMessage(const QString& typed) { return typed + QStringLiteral("不是空台!"); }
