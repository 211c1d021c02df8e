/*
 * Carries the steps list windows repeat: open a file, read a record set, bind it to a grid, and
 * keep grid row and record in step. The opening and loading steps catch exceptions and turn them
 * into a message plus a null or false result, while AddEmptyRow lets them through to its caller.
 * Binding raises the window's following flag, so the row changes it sets off can be ignored. Grid
 * row n stands for record n - 1, row 0 being the heading.
 */
#include "common/ListEditing.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ScopedFlag.h"

#include <QTimer>

#include <algorithm>

void UseListColours(ui::FlexGrid* grid) {
    grid->setFocusColours(GridColor, GridIdleColor, ListSelFocused, ListSelIdle);
    grid->setBackColor(GridColor);
    grid->setBackColorBkg(GridColor);
}

void TellPageErrors(ui::FlexGrid* grid) {
    // Shared by the handler and its timer, and non-empty while a warning is queued. Later failures
    // replace the text, so the box shows the last one.
    auto pending = std::make_shared<QString>();
    grid->onPageError = [grid, pending](const std::exception& e) {
        const bool queued = !pending->isEmpty();
        *pending = db::ErrorText(e);
        if (queued) return;  // one warning for the pages of one paint
        QTimer::singleShot(0, grid, [pending] {
            const QString text = *pending;
            // Emptied before the box opens, so a page failing while it is up can queue a warning
            // of its own.
            pending->clear();
            ui::Msg(text, QStringLiteral("提示"), ui::Icon::Warning);
        });
    };
}

void OnGridEnterEscape(ui::FlexGrid* grid, std::function<void()> enter, std::function<void()> escape) {
    grid->onKeyDown = [enter = std::move(enter), escape = std::move(escape)](int key, Qt::KeyboardModifiers mods) {
        // Qt sets KeypadModifier on the keypad's Enter, so that one modifier must pass.
        if (mods & ~Qt::KeypadModifier) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enter();
            return true;
        }
        if (key == Qt::Key_Escape) {
            escape();
            return true;
        }
        return false;
    };
}

namespace {

std::function<void(const QString&)>& dbErrorHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

}  // namespace

void SetDbErrorHook(std::function<void(const QString&)> hook) { dbErrorHook() = std::move(hook); }

void Tell(const QString& text) {
    if (!text.isEmpty()) ui::Msg(text, QStringLiteral("提示"), ui::Icon::Information);
}

void ShowDbError(const std::exception& e) {
    const QString text = db::ErrorText(e);
    if (dbErrorHook()) dbErrorHook()(text);
    ui::Msg(text, QStringLiteral("提示"), ui::Icon::Warning);
}

bool RunOrTell(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
}

bool AskDelete(const QString& question, const QString& title, ui::Answer preset) {
    return ui::Msg(question, title, ui::Icon::Question, ui::Buttons::YesNo, preset) == ui::Answer::Yes;
}

std::shared_ptr<db::Connection> OpenOrTell(const QString& path) {
    try {
        return db::Connection::open(path);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return nullptr;
    }
}

bool LoadRecords(std::optional<db::Recordset>& rs, const std::function<db::Recordset()>& open) {
    try {
        rs = open();
        return true;
    } catch (const std::exception& e) {
        // Drops the earlier rows, so a bind after the failure shows an empty list rather than
        // stale records.
        rs.reset();
        ShowDbError(e);
        return false;
    }
}

bool LoadTable(std::optional<db::Recordset>& rs, const std::shared_ptr<db::Connection>& c, const QString& table) {
    // OpenOrTell has told its error when it gives null, so a missing connection is not a second
    // failure.
    if (!c) return true;
    return LoadRecords(rs, [&] { return db::Recordset::table(c, table); });
}

namespace {

void bindRecords(ui::FlexGrid* grid, std::optional<db::Recordset>& rs, bool& following,
                 const QStringList& columnsWhenNone, bool atOnce) {
    QStringList columns = columnsWhenNone;
    if (rs) {
        columns = rs->fields();
        rs->moveFirst();
    }
    if (atOnce) {
        // The grid keeps its own copy: the record set is read again under it.
        BindRowsAtOnce(grid, rs ? std::make_shared<const db::Rows>(db::Rows{columns, rs->rows()}) : nullptr, following,
                       columns);
        return;
    }
    const ScopedFlag binding(following);
    grid->bind(columns, rs ? rs->rows() : ui::FlexGrid::Values{});
}

}  // namespace

void BindRowsAtOnce(ui::FlexGrid* grid, const std::shared_ptr<const db::Rows>& rows, bool& following,
                    const QStringList& columnsWhenNone) {
    const ScopedFlag binding(following);
    // The aliasing pointer addresses only the rows but shares ownership of the whole Rows object,
    // which stays alive as long as the grid keeps it.
    if (rows)
        grid->bindPaged(rows->columns, std::shared_ptr<const ui::FlexGrid::Values>(rows, &rows->rows));
    else
        grid->bindPaged(columnsWhenNone, std::make_shared<const ui::FlexGrid::Values>());
}

void BindRecords(ui::FlexGrid* grid, std::optional<db::Recordset>& rs, bool& following,
                 const QStringList& columnsWhenNone) {
    bindRecords(grid, rs, following, columnsWhenNone, false);
}

void BindRecordsAtOnce(ui::FlexGrid* grid, std::optional<db::Recordset>& rs, bool& following,
                       const QStringList& columnsWhenNone) {
    bindRecords(grid, rs, following, columnsWhenNone, true);
}

bool FollowGridRow(const ui::FlexGrid* grid, std::optional<db::Recordset>& rs) {
    if (!rs || rs->recordCount() == 0) return false;
    const int n = grid->row();
    // Row 3 becomes moveFirst() and move(2); row 0 or a row past the last record leaves rs where
    // it was.
    if (n < 1 || n > rs->recordCount()) return false;
    rs->moveFirst();
    rs->move(n - 1);
    return true;
}

void ReselectRow(ui::FlexGrid* grid, int row) {
    // rows() counts the heading: after deleting row 5 of 5 it is 5, so the clamp to 1..4 gives row
    // 4. With only the heading left the upper bound would fall below the lower, which std::clamp
    // does not allow.
    if (grid->rows() > 1) grid->setRow(std::clamp(row, 1, grid->rows() - 1));
}

void StayOnRow(ui::FlexGrid* grid, int row) {
    if (row >= 1) ReselectRow(grid, row);
}

qint64 AddEmptyRow(const std::shared_ptr<db::Connection>& c, const QString& table, const QString& column) {
    db::Recordset rs = db::Recordset::table(c, table);
    rs.addNew();
    rs.setField(column, QString(""));
    rs.update();
    return rs.lastAddedId();
}

void SelectRowById(ui::FlexGrid* grid, const db::Recordset& rs, qint64 id) {
    const int found = rs.positionOf(id);
    // positionOf counts from 0, so position 4 is grid row 5; an id not found among 7 records gives
    // row 7.
    grid->setRow((found >= 0 ? found : rs.recordCount() - 1) + 1);
}

int WalkPlace(std::vector<qint64>& ids, qint64 id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    // Grows the caller's list: 7 looked up in {4, 9} makes it {4, 9, 7} and returns 2.
    if (it == ids.end()) it = ids.insert(ids.end(), id);
    return int(it - ids.begin());
}
