#pragma once
// Moving the guests of an occupied table to a free table of the same department.
// No widgets: the board asks and finds the target in its list, this writes.
//
// The move keeps the occupancy: its number, its libtab row (which takes the
// target's 台号), its lines, part payments and deposit stay one bill. It is one
// unit of work over 收银表.mdb, 菜单表.mdb and lib.mdb, the bill counter included,
// and tests both rows again inside it: a source closed or a target opened by
// another workstation meanwhile is not moved onto.
#include <QString>

enum class TransferResult {
    Done,
    SourceGone,     // the source no longer holds that occupancy occupied (满)
    TargetGone,     // no such table in the source's department
    TargetNotFree,  // the target is not 空 (any more)
};

struct TransferOutcome {
    TransferResult result = TransferResult::SourceGone;
    qint64 targetId = 0;
    QString targetNo;
    QString billNo;    // the target's new bill number; empty when the counter table holds no row
    QString roomPath;  // the target's 路径, for the room start file; empty for none
};

// Moves occupancy `sessionId` of table `sourceId` to table `targetId` for `cashier`.
// The target takes the source's opening date and time, room fee, discount, amount
// received, minimum charge and room price (those two from its own type when the
// type table has it), deposit, free-of-charge mark, member card, guests, remarks,
// salesman, customer, table card and banquet links, and a new bill number; the
// source becomes a free table. The source's own lines follow (台号, 收银表序号).
// A moved sub-table is renamed in its main table's list; a moved main table's
// sub-tables name the target as their main table.
TransferOutcome TransferTable(qint64 sourceId, qint64 sessionId, qint64 targetId, const QString& cashier);
TransferOutcome TransferTable(qint64 sourceId, qint64 sessionId, qint64 targetId);  // for OperatorName

// The transfer's texts; seatWord is the department's word for a seat (台, 房).
QString TransferQuestion(const QString& tableNo, const QString& seatWord);  // 3是否确认换台?
QString NoSuchTableMessage(const QString& typed);                         // 99房号错错误!
QString NotFreeMessage(const QString& typed);                             // 3不是空台!
