/*
 * Reads the settled lines of one dish over a range of dates, month by month, into a single result.
 * DishJournalSql writes the statement once per request and ReadDishJournal runs it for each slice
 * with new dates. The optional department condition is tested in both, so the placeholders and the
 * parameters must be changed together.
 */
#include "frontdesk/DishJournal.h"

#include "common/Formats.h"

#include <algorithm>

const QStringList& DishJournalColumns() {
    static const QStringList columns{"部门", "台号", "名称", "单位", "价格", "份数", "日期", "时间", "输入员", "经办人"};
    return columns;
}

// The placeholders stand in the order dish, unit, first date, last date and department, and the
// caller binds by position.
QString DishJournalSql(const DishJournalRequest& r) {
    // An unknown Decimals setting leaves the price expression empty: the statement then fails and says so.
    QString sql = QStringLiteral("SELECT 部门, 台号, 名称, 单位, ") + SqlFormatAmount(QStringLiteral("单价")) +
                  QStringLiteral(" AS 价格, 份数, 日期, 时间, 输入员, 经办人 FROM tdrink WHERE 名称 = ? AND ");
    // A dish listed without a unit may have lines that store none at all.
    sql += r.unit.isEmpty() ? QStringLiteral("(单位 = ? OR 单位 IS NULL)") : QStringLiteral("单位 = ?");
    sql += QStringLiteral(" AND 统计日期 >= ? AND 统计日期 <= ?");
    if (!r.dept.isEmpty()) sql += QStringLiteral(" AND 部门 = ?");
    sql += QStringLiteral(" ORDER BY 统计日期, 日期, 时间, rowid");
    return sql;
}

db::Rows ReadDishJournal(db::Connection& lib, const DishJournalRequest& r) {
    db::Rows out;
    out.columns = DishJournalColumns();
    // The column names are set before this return, so an empty result still has its headings.
    if (!r.from.isValid() || !r.to.isValid() || r.from > r.to) return out;
    const QString sql = DishJournalSql(r);
    for (QDate first = r.from; first.isValid() && first <= r.to;) {
        // Each slice ends at the month's last day or the end of the range, whichever is earlier:
        // 15 January to 10 March is read as 15 to 31 January, the whole of February, and 1 to 10
        // March.
        const QDate last = std::min(QDate(first.year(), first.month(), first.daysInMonth()), r.to);
        db::Params p{r.dish, r.unit, first, last};
        if (!r.dept.isEmpty()) p.push_back(r.dept);
        db::Rows slice = lib.query(sql, p);
        // Joining the slices needs no further sort: they run in rising date order and 统计日期 is the
        // first sort key within each.
        out.rows.insert(out.rows.end(), std::make_move_iterator(slice.rows.begin()),
                        std::make_move_iterator(slice.rows.end()));
        first = last.addDays(1);
    }
    return out;
}
