#pragma once
#include <vector>
// What the list-editing windows share: a grid over one record set, the rows
// added, edited and deleted in place, database errors told to the operator.
#include "common/SharedVars.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Selection of a list's grid with and without the focus (red 128/192, green 128/192, blue 255).
constexpr Colour ListSelFocused = 0xFF8080;
constexpr Colour ListSelIdle = 0xFFC0C0;

// GridColor with the focus, GridIdleColor without, the selection as above;
// the grid shows GridColor until it first gains or loses the focus.
void UseListColours(ui::FlexGrid* grid);

// Enter (either key) and Esc in the grid, with no modifier but the keypad's;
// other keys are left to the grid.
void OnGridEnterEscape(ui::FlexGrid* grid, std::function<void()> enter, std::function<void()> escape);

// A notice, told in the one information box every window gives; an empty text tells nothing.
void Tell(const QString& text);

// The database error, told in the one warning every window gives.
void ShowDbError(const std::exception& e);
// The step run, its database error (any exception) told rather than thrown; false when told.
bool RunOrTell(const std::function<void()>& step);
// Tests: sees the text of every database error told, before it is shown; empty for none.
void SetDbErrorHook(std::function<void(const QString& text)> hook);

// A page of a paged grid that fails to read shows empty; its error is told in the warning
// once the grid has drawn, since a message box may not open inside a paint.
void TellPageErrors(ui::FlexGrid* grid);

// The delete question in the window's own words ("是否确定删除<name>?"); true for Yes.
bool AskDelete(const QString& question, const QString& title = QStringLiteral("删除确认"),
               ui::Answer preset = ui::Answer::No);

// The file opened, or null after telling why: the window still opens, on empty lists.
std::shared_ptr<db::Connection> OpenOrTell(const QString& path);

// rs becomes what open() reads; on an error it is reset and the error told.
bool LoadRecords(std::optional<db::Recordset>& rs, const std::function<db::Recordset()>& open);
// The whole table; without a connection rs stays as it is.
bool LoadTable(std::optional<db::Recordset>& rs, const std::shared_ptr<db::Connection>& c, const QString& table);

// Shows the record set's rows (the columns named when there is none) and puts
// it on its first row; following is held while the grid binds, so the window's
// row-change handler ignores the moves binding makes.
void BindRecords(ui::FlexGrid* grid, std::optional<db::Recordset>& rs, bool& following,
                 const QStringList& columnsWhenNone = {});

// The same for a read-only list bound again at every keystroke: the rows go into the grid's
// paged model as one page held, with no widget item made per cell.
void BindRecordsAtOnce(ui::FlexGrid* grid, std::optional<db::Recordset>& rs, bool& following,
                       const QStringList& columnsWhenNone = {});

// The same for rows read without a record set: the grid shows them as they are, with no copy
// of its own (null rows: the columns named, no row).
void BindRowsAtOnce(ui::FlexGrid* grid, const std::shared_ptr<const db::Rows>& rows, bool& following,
                    const QStringList& columnsWhenNone = {});

// Puts rs on the record shown in the grid's current row (grid row n is record
// n - 1); false, leaving rs as it is, when that row shows none.
bool FollowGridRow(const ui::FlexGrid* grid, std::optional<db::Recordset>& rs);

// After a re-query: the same row number again, within the rows now listed.
void ReselectRow(ui::FlexGrid* grid, int row);
// After a delete: the same row number, or the new last row; nothing when none is left.
void StayOnRow(ui::FlexGrid* grid, int row);

// Adds a row whose `column` is the empty text to `table` and returns its row id.
qint64 AddEmptyRow(const std::shared_ptr<db::Connection>& c, const QString& table, const QString& column);
// Selects the grid row of row id `id` in `rs` (bound to the grid); the last row when another
// workstation's change has taken it away.
void SelectRowById(ui::FlexGrid* grid, const db::Recordset& rs, qint64 id);

// An editor that walks its opener's rows: the place of row `id`. A row outside the list
// (one just added that the opener's criteria do not show) is walked as the list's last,
// so every save still goes to the row shown.
int WalkPlace(std::vector<qint64>& ids, qint64 id);
