#pragma once
// What the document editors (a header over a line grid) share of their look and grid steps.
#include "common/EditedRecord.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/Colours.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

// The window's background, state and font, and its line grid's font and list colours.
inline void UseEditorLook(QWidget* window, ui::FlexGrid* grid) {
    ui::SetBackColor(window, FormBackColor);
    if (MainWindowState == 2) window->setWindowState(Qt::WindowMaximized);
    QFont f = window->font();
    if (GridFontSize > 0) f.setPointSize(GridFontSize);
    window->setFont(f);
    if (GridFontSize > 0) grid->setGridFontSize(GridFontSize);
    UseListColours(grid);
}

// ... and the grid's focus colours.
inline void UseDocumentEditorLook(QWidget* window, ui::FlexGrid* grid) {
    constexpr Colour kIdleGrid = 0xE0E0E0;
    UseEditorLook(window, grid);
    grid->setFocusColours(GridColor, kIdleGrid, ListSelFocused, ListSelIdle);
}

// After the lines were read again: the same row number and the same rows shown, within the lines now listed.
inline void BackOnRow(ui::FlexGrid* grid, int row, int top) {
    ReselectRow(grid, row);
    grid->setTopRow(std::clamp(top, 1, std::max(1, grid->rows() - 1)));
}

// The header an editor opens on, read from its file (opened into `file`). None when the file
// cannot be read or the document was deleted on another workstation meanwhile: told, and the
// editing controls disabled, so nothing is edited or stored. A read that failed is told as its
// error only: the document may well be there.
inline std::optional<db::FieldValues> ReadEditedHeader(
    std::shared_ptr<db::Connection>& file, const std::function<std::optional<db::FieldValues>(db::Connection&)>& read,
    const QString& goneMessage, std::initializer_list<QWidget*> editing) {
    file = OpenOrTell(CarDbPath());
    std::optional<db::FieldValues> header;
    bool failed = false;
    try {
        if (file) header = read(*file);
    } catch (const std::exception& e) {
        ShowDbError(e);
        failed = true;
    }
    if (header) return header;
    if (file && !failed) Tell(goneMessage);
    for (QWidget* w : editing) w->setEnabled(false);
    DataChanged = false;
    return std::nullopt;
}

// ---- a new document and its new lines ----

// What an editor keeps of a document a list has just added: that it is new, and its fields as
// first shown.
class UntouchedNewDocument {
public:
    // At load, once the header is shown.
    void opened(const QString& table, qint64 id, db::FieldValues shown) {
        isNew_ = TakeNewRow(table, id);
        shown_ = std::move(shown);
    }
    // On closing: a new document left with no line and nothing typed goes by `remove` (the list's
    // own delete), so no empty document stays in the list. True when it went.
    bool removed(int lines, const db::FieldValues& shown, const std::function<void()>& remove) const {
        if (!isNew_ || lines > 0 || AnyEdited(shown_, shown)) return false;
        try {
            remove();
        } catch (const std::exception& e) {
            ShowDbError(e);
            return false;
        }
        DataChanged = true;
        return true;
    }

private:
    bool isNew_ = false;
    db::FieldValues shown_;
};

// Before a line is added, a header edited on screen is stored as 确认 stores it, so the line goes
// where the clerk sees it. False when it could not be stored (the save told why): add nothing.
inline bool HeaderStoredForLine(bool edited, const std::function<bool()>& save) { return !edited || save(); }

// The quantity dialog on a line just added: left without storing (取消, Esc), the line goes again by
// the document's own delete, so the document is as it was before the add. True when the line stays.
inline bool KeepAddedLine(const std::function<void()>& dialog, const std::function<void()>& deleteLine) {
    dialog();
    if (DataChanged) return true;
    deleteLine();
    return false;
}
