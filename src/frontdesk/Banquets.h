#pragma once
// Banquets: tables of one department served and billed as one under the main
// table's occupancy. Joining free tables (增台), merging open tables with their
// lines (并台) and taking a sub-table out again (拆并). No widgets: the table
// details dialog and its chooser ask, this writes.
//
// Each operation is one unit of work over the files it changes and reads every
// row afresh inside it: a main table that no longer holds the occupancy stores
// nothing, and a chosen table that another workstation opened, merged or joined
// after the chooser listed it is skipped. The banquet list is always extended
// or shortened on the stored row, never written back from a window's copy.
#include <QDateTime>
#include <QString>
#include <QStringList>

// The table whose banquet is built: the dialog's table and the occupancy it holds.
struct BanquetMain {
    qint64 id = 0;         // 台面表.编号 (TableId)
    QString tableNo;       // 台号 (TableNo), written as the joined tables' 主台面
    qint64 sessionId = 0;  // 库编号 (SessionId)
};

struct JoinOutcome {
    bool done = false;     // false: the main table is gone, is a sub-table or holds another occupancy
    QStringList joined;    // the 台号 joined, as stored, in the order chosen
    QStringList skipped;   // the chosen numbers not joined: no such table, or not fit any more
    QString banquetList;   // the main table's 宴席台面表 as stored afterwards
};

// 增台: each free (空) table of `dept` named in `chosen` (comma-separated) becomes 满
// under the main table's occupancy, opened at `now` by `cashier`, and is appended to
// the main table's list. No occupancy row and no lines are added.
JoinOutcome AddBanquetTables(const BanquetMain& main, const QString& dept, const QString& chosen,
                             const QString& cashier, const QDateTime& now);
JoinOutcome AddBanquetTables(const BanquetMain& main, const QString& dept, const QString& chosen);  // OperatorName, now

// 并台: each open (满) table of `dept` named in `chosen` that is neither the main table,
// a main table nor a sub-table joins the main table's occupancy with its lines; its
// former occupancy row goes, its deposit and part payments move onto the main table's
// bill, and it is appended to the main table's list.
JoinOutcome MergeBanquetTables(const BanquetMain& main, const QString& dept, const QString& chosen);

struct SplitOutcome {
    bool done = false;     // false: the table is gone, no longer a sub-table or holds another occupancy
    qint64 sessionId = 0;  // the table's new occupancy number
    QString tableNo;
    qint64 mainTableId = 0;
    QString mainList;      // the main table's 宴席台面表 as stored afterwards
};

// 拆并: sub-table `tableId`, holding the banquet's occupancy `sessionId`, gets an
// occupancy of its own (a libtab row with its 台号 and 部门) and takes the lines
// ordered on it along; its main table's list no longer names it.
SplitOutcome SplitBanquetTable(qint64 tableId, qint64 sessionId);

// The details dialog's texts.
QString SplitQuestion(const QString& tableNo);  // 是否确认当前台面A2取消合并?
QString SubTableCaption(const QString& mainTableNo);  // 当前是副台,其主台面号是<8>
