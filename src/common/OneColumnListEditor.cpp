/*
 * Builds and serves a window that edits one text column through one box above a grid. A derived
 * window calls makeBar, makeEditor and useRows before loadList, because loadList colours the
 * frames, fills the grid and shows the current row through the recordset handed over. After that
 * the frame class drives the overrides for showing, storing, adding and deleting a row.
 */
#include "common/OneColumnListEditor.h"

#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

// The two name pointers are kept, not copied, so they must outlive the window, as string literals
// do.
OneColumnListEditor::OneColumnListEditor(const QString& objectName, const QString& caption, ListFrameParams params,
                                         const char* table, const char* column)
    : ListEditorFrame(objectName, caption, params), table_(table), column_(column) {}

void OneColumnListEditor::makeBar() { Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(0, 0, 4800, 750)); }

void OneColumnListEditor::makeEditor(const char* label, int maxLength, int gridHeight) {
    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(240, 840, 4320, 700));
    Label1 = ui::NewLabel("Label1", label, Frame1, ui::TwipsRect(150, 330, 900, 255));
    Text1 = ui::NewField("Text1", maxLength, Frame1, ui::TwipsRect(1100, 290, 3050, 300));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(240, 1640, 4320, gridHeight));
    MSFlexGrid1->setRows(1);
    statusBar()->setObjectName("StatusBar1");

    // The grid comes first, so it holds the focus when the window is shown.
    setTabOrder(MSFlexGrid1, Text1);
}

// Keeps the address of the caller's optional, so a recordset opened into it later is seen here;
// the optional must outlive its use by this window.
void OneColumnListEditor::useRows(std::optional<db::Recordset>* rows, std::function<void()> close) {
    rows_ = rows;
    useList(rows, std::move(close));
}

void OneColumnListEditor::loadList(const QString& path) {
    ui::SetBackColor(this, FormBackColor);
    UseListColours(MSFlexGrid1);
    openList(path);
    SetColor();
    SetShow();
}

// Without an open recordset or a current row the box is emptied, so no text of an earlier row
// stays in it.
void OneColumnListEditor::SetShow() {
    const auto& rows = *rows_;
    Text1->setText(rows && rows->hasCurrent() ? rows->text(column_) : QString());
}

void OneColumnListEditor::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : Frame2->findChildren<ui::XpButton*>()) b->setFaceColor(MenuColor);
}

void OneColumnListEditor::writeFields(db::Recordset& rs) {
    rs.setField(column_, Text1->text());  // as typed: not trimmed, blanks and repeats included
}

qint64 OneColumnListEditor::addNew() {
    return AddEmptyRow(file_, QString::fromUtf8(table_), QString::fromUtf8(column_));
}

// Reads the current row without a check, so it may be asked only while the recordset is open and
// on a row.
QString OneColumnListEditor::deleteQuestion() {
    return QStringLiteral("是否确定删除<") + (*rows_)->text(column_) + QStringLiteral(">?");
}
