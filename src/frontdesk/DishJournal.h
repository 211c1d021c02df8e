#pragma once
// The dish journal: every settled line (tdrink of lib.mdb) of one dish in one
// unit over a range of business dates, one row per line, without totals. The
// journal window and its benchmark read it through here; no widgets.
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct DishJournalRequest {
    QString dish;  // 名称, compared as typed
    QString unit;  // 单位; the empty text also finds lines stored without a unit
    QDate from, to;  // 统计日期, both included
    QString dept;  // 部门; empty: every department
};

// The columns read, in grid order: 部门, 台号, 名称, 单位, 价格 (单价 in the
// amount format), 份数, 日期, 时间, 输入员, 经办人.
const QStringList& DishJournalColumns();

// One calendar month's statement (the range's slice), with the department
// condition or without; its parameters: dish, unit, first date, last date[, dept].
QString DishJournalSql(const DishJournalRequest& r);

// The lines by 统计日期, 日期, 时间, then stored order. The range is read a
// month at a time, each slice to its end, so a long range never keeps the
// shared file locked against the workstations that settle meanwhile. No rows
// for an empty or invalid range. Throws db::Error (also for a Decimals setting
// that the amount format does not know).
db::Rows ReadDishJournal(db::Connection& lib, const DishJournalRequest& r);
