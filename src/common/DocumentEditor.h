#pragma once
// What the document editors (a header over a line grid) share of their look and grid steps.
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

// The window's background, state and font, and its line grid's font and focus colours.
inline void UseDocumentEditorLook(QWidget* window, ui::FlexGrid* grid) {
    constexpr Colour kIdleGrid = 0xE0E0E0;
    ui::SetBackColor(window, FormBackColor);
    if (MainWindowState == 2) window->setWindowState(Qt::WindowMaximized);
    QFont f = window->font();
    if (GridFontSize > 0) f.setPointSize(GridFontSize);
    window->setFont(f);
    if (GridFontSize > 0) grid->setGridFontSize(GridFontSize);
    UseListColours(grid);
    grid->setFocusColours(GridColor, kIdleGrid, ListSelFocused, ListSelIdle);
}

// After the lines were read again: the same row number and the same rows shown, within the lines now listed.
inline void BackOnRow(ui::FlexGrid* grid, int row, int top) {
    ReselectRow(grid, row);
    grid->setTopRow(std::clamp(top, 1, std::max(1, grid->rows() - 1)));
}

// The header an editor opens on, read from its file (opened into `file`). None when the file
// cannot be read or the document was deleted on another workstation meanwhile: told, and the
// editing controls disabled, so nothing is edited or stored.
inline std::optional<db::FieldValues> ReadEditedHeader(
    std::shared_ptr<db::Connection>& file, const std::function<std::optional<db::FieldValues>(db::Connection&)>& read,
    const QString& goneMessage, std::initializer_list<QWidget*> editing) {
    file = OpenOrTell(CarDbPath());
    std::optional<db::FieldValues> header;
    try {
        if (file) header = read(*file);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (header) return header;
    if (file) ui::Msg(goneMessage, QStringLiteral("提示"), ui::Icon::Information);
    for (QWidget* w : editing) w->setEnabled(false);
    DataChanged = false;
    return std::nullopt;
}
