/*
 * Runs the add, confirm and delete sequences of a list window, calling the window's virtual steps
 * at fixed points. useList must come first: it stores the pointer to the record set and wires the
 * grid and buttons. openList then opens the file, reads the list and fills the fields. After a row
 * is added, confirmed or deleted, refresh() reads the list again and MSFlexGrid1_RowColChange
 * fills the fields from the new records. following_ keeps row changes made by binding or by that
 * handler from re-entering it.
 */
#include "common/ListEditorFrame.h"

#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <vector>

ListEditorFrame::ListEditorFrame(const QString& objectName, const QString& caption, ListFrameParams params,
                                 bool closeBox)
    : ui::Window(objectName, caption, closeBox), params_(params) {}

void ListEditorFrame::useList(std::optional<db::Recordset>* records, std::function<void()> close) {
    // The address is kept, not the records, so refresh() may replace the set behind it; the window
    // must keep that optional alive.
    records_ = records;
    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { editRow(); }, std::move(close));
    // Buttons are wired only if they exist by now, so makeButtonBar has to run earlier.
    if (SmartNetXpButton添加) SmartNetXpButton添加->onClick = [this] { SmartNetXpButton添加_Click(); };
    if (SmartNetXpButton确认) SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    if (SmartNetXpButton删除) SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
}

void ListEditorFrame::selectOnFocus(std::initializer_list<QLineEdit*> fields) {
    // The fields are copied into a vector because the initializer list's array ends with the call;
    // with this as context Qt drops the connection when the window goes.
    connect(qApp, &QApplication::focusChanged, this, [list = std::vector<QLineEdit*>(fields)](QWidget*, QWidget* now) {
        for (QLineEdit* t : list)
            if (now == t) t->selectAll();
    });
}

void ListEditorFrame::openList(const QString& path) {
    records_->reset();
    file_.reset();
    file_ = OpenOrTell(path);
    refresh();
    // Row changes during bindList are ignored, so the fields are filled by an explicit call.
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void ListEditorFrame::bindList(const QStringList& columnsWhenNone) {
    BindRecords(MSFlexGrid1, *records_, following_, columnsWhenNone);
}

void ListEditorFrame::bindListAtOnce(const QStringList& columnsWhenNone) {
    BindRecordsAtOnce(MSFlexGrid1, *records_, following_, columnsWhenNone);
}

void ListEditorFrame::focusGrid() {
    if (!params_.focusWhenShown || isVisible()) MSFlexGrid1->setFocus();
}

bool ListEditorFrame::hasRecords() const { return *records_ && (*records_)->recordCount() > 0; }

void ListEditorFrame::reread(int row, int top, bool keepTop) {
    refresh();
    // The same row number, or the new last row; nothing when none is left.
    StayOnRow(MSFlexGrid1, row);
    // With clampTop a top row of 8 becomes 5 when five records are left, since rows() is then 6.
    if (keepTop && !params_.clampTop)
        MSFlexGrid1->setTopRow(top);
    else if (keepTop && MSFlexGrid1->rows() > 1)
        MSFlexGrid1->setTopRow(std::clamp(top, 1, MSFlexGrid1->rows() - 1));
    // Needed even when no row is left: StayOnRow then does nothing, and this call reaches
    // showNoRow().
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void ListEditorFrame::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, params_.lastCol);
}

void ListEditorFrame::MSFlexGrid1_RowColChange() {
    if (following_) return;
    if (!listShown() || !FollowGridRow(MSFlexGrid1, *records_)) {
        showNoRow();
        return;
    }
    // Held while the fields and the row mark are set, so a row change they cause returns at the
    // first test.
    const ScopedFlag following(following_);
    if (params_.markFocused) MSFlexGrid1->setSelectionColours(ListSelFocused);
    showRow();
    Adjst();
}

// The grid takes these colours itself on focus in and out.
void ListEditorFrame::MSFlexGrid1_GotFocus() { MSFlexGrid1->applyFocusColours(true); }
void ListEditorFrame::MSFlexGrid1_LostFocus() { MSFlexGrid1->applyFocusColours(false); }

void ListEditorFrame::SmartNetXpButton添加_Click() {
    if (!file_ || !listShown()) return;
    qint64 id = 0;
    try {
        // Stored at once, so what is typed goes into a row that exists.
        id = addNew();
    } catch (const std::exception& e) {
        ShowDbError(e);
        if (!params_.addErrorRereads) return;
        refresh();
        MSFlexGrid1_RowColChange();
        focusGrid();
        return;
    }
    refresh();
    if (!hasRecords()) return;
    // Ours is the last row unless another workstation added one meanwhile.
    SelectRowById(MSFlexGrid1, **records_, id);
    // A new row 12 with rowsAboveNew 3 puts row 9 on top; row 2 would give -1 and is raised to 1.
    if (params_.rowsAboveNew >= 0) MSFlexGrid1->setTopRow(std::max(1, MSFlexGrid1->row() - params_.rowsAboveNew));
    MSFlexGrid1_RowColChange();
    editRow();
}

void ListEditorFrame::SmartNetXpButton确认_Click() {
    std::optional<db::Recordset>& rs = *records_;
    if (!listShown() || !FollowGridRow(MSFlexGrid1, rs)) return;
    const int row = MSFlexGrid1->row();
    const int top = MSFlexGrid1->topRow();
    if (!checkFields()) return;
    bool stored = false;
    try {
        rs->edit();
        writeFields(*rs);
        rs->update();
        stored = true;
    } catch (const std::exception& e) {
        // Drops the pending edit; the re-read below then puts the stored values into the fields in
        // place of the typed ones.
        rs->cancelUpdate();
        ShowDbError(e);
    }
    afterSave();
    reread(row, top, params_.keepTopOnConfirm);
    afterConfirm(row, stored);
}

void ListEditorFrame::SmartNetXpButton删除_Click() {
    std::optional<db::Recordset>& rs = *records_;
    // Puts the record set on the shown row first, since the question is named by the current
    // record.
    if (!listShown() || !FollowGridRow(MSFlexGrid1, rs)) return;
    const int row = MSFlexGrid1->row();
    const int top = MSFlexGrid1->topRow();
    if (!mayDelete()) {
        focusGrid();
        return;
    }
    beforeDeleteQuestion();
    if (!AskDelete(deleteQuestion(), QString::fromUtf8(params_.deleteTitle))) {
        if (params_.noShowsStored) MSFlexGrid1_RowColChange();
        focusGrid();
        return;
    }
    try {
        deleteRecord(*rs);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after a failed delete too, so the list shows what the file still holds.
    reread(row, top, params_.keepTopOnDelete);
    if (!hasRecords()) lastRowDeleted();
}

QGroupBox* ListEditorFrame::makeButtonBar(QRect bar, ui::XpButton*& back, QRect first, int step) {
    QGroupBox* group = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(bar.x(), bar.y(), bar.width(), bar.height()));
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), group);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), group);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), group);
    back = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), group);
    int x = first.x();
    // With first x 120 and step 1100 the buttons stand at 120, 1220, 2320 and 3420.
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton确认, SmartNetXpButton删除, back}) {
        b->setGeometry(ui::TwipsRect(x, first.y(), first.width(), first.height()));
        x += step;
    }
    return group;
}

void ListEditorFrame::colourButtonBar(QWidget* bar, ui::XpButton* back) {
    ui::SetBackColor(bar, MenuColor);
    // Needs all three buttons and back created; none is tested for null.
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton确认, SmartNetXpButton删除, back}) {
        b->setFaceColor(MenuColor);
        b->setCaptionColor(MenuColor);
    }
}
