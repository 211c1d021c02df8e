/*
 * Runs the common life of a document window: reading the header, saving it, adding, changing and
 * deleting lines, and closing. The derived window supplies the fields, the dialogs and a store
 * that does the database work; the parameters choose how strictly confirming and closing treat a
 * failed save. read_ holds the header last known from the file and is what edits are measured
 * against, gone_ blocks header saves and new lines, and stored_ records that something was
 * written. DataChanged carries the result out to the caller. readHeader comes first, then the
 * fields are shown, then keepOpened takes its snapshot.
 */
#include "common/DocumentEditorFrame.h"

#include "common/EditedRecord.h"
#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>

#include <algorithm>

// The base is built before the members, so params.list is read before params is moved into
// params_.
DocumentEditorFrame::DocumentEditorFrame(const QString& objectName, const QString& caption,
                                         DocumentEditorParams params, const DocumentStore& store,
                                         DocumentMessages messages)
    : ListEditorFrame(objectName, caption, params.list), store_(store), messages_(std::move(messages)),
      params_(std::move(params)) {}

// Call it once the buttons exist, since they are dereferenced here. makeLineButtons makes the add,
// delete and quantity buttons; the window itself must have made 确认, 取消, 库存数量 and 选择. The recordset
// stays the window's and must outlive the use made of lines_.
void DocumentEditorFrame::useLines(std::optional<db::Recordset>* lines, std::function<void()> close) {
    lines_ = lines;
    // The base's add and delete buttons are pointed at the line buttons before useList is called.
    SmartNetXpButton添加 = SmartNetXpButton添加明细;
    SmartNetXpButton删除 = SmartNetXpButton明细删除;
    useList(lines, std::move(close));
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
    SmartNetXpButton数量->onClick = [this] { SmartNetXpButton数量_Click(); };
    SmartNetXpButton库存数量->onClick = [this] { SmartNetXpButton库存数量_Click(); };
    SmartNetXpButton选择->onClick = [this] { SmartNetXpButton选择_Click(); };
}

QGroupBox* DocumentEditorFrame::makeCommandBar(int width, int height) {
    statusBar()->setObjectName("StatusBar1");
    // barButton places its buttons inside this group, so the bar has to be made first.
    bar_ = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(10, 0, width - 130, height));
    return bar_;
}

ui::XpButton* DocumentEditorFrame::barButton(const char* name, const char* caption) {
    ui::XpButton* b = ui::NewButton(name, caption, bar_, ui::TwipsRect(barLeft_, 150, 1100, 400));
    // Each button is 1100 twips wide, which leaves a gap of 60 before the next.
    barLeft_ += 1160;
    return b;
}

void DocumentEditorFrame::makeLineButtons(const std::function<ui::XpButton*(const char*, const char*)>& make) {
    SmartNetXpButton添加明细 = make("SmartNetXpButton添加明细", "添加(&A)");
    SmartNetXpButton明细删除 = make("SmartNetXpButton明细删除", "删除(&D)");
    SmartNetXpButton数量 = make("SmartNetXpButton数量", "数量(&E)");
}

// An empty document starts in its header, one with lines in the grid. Nothing happens while the
// window is hidden.
void DocumentEditorFrame::focusShown(QWidget* header) {
    if (!isVisible()) return;
    if (lineCount() == 0) {
        focusField(header);
    } else {
        MSFlexGrid1_RowColChange();
        MSFlexGrid1->setFocus();
    }
}

void DocumentEditorFrame::alignMoneyColumns(const std::vector<int>& money, int rate,
                                            std::initializer_list<int> taxMoney) {
    for (int c : money) MSFlexGrid1->setColAlignmentCode(c, 6);
    // Without this option the rate and tax columns are left alone, so their indexes are not used.
    if (!SysChoice[4]) return;
    MSFlexGrid1->setColAlignmentCode(rate, 3);
    for (int c : taxMoney) MSFlexGrid1->setColAlignmentCode(c, 6);
}

void DocumentEditorFrame::colourFrames(std::initializer_list<QWidget*> header,
                                       std::initializer_list<ui::XpButton*> headerButtons, QWidget* bar) {
    for (QWidget* f : header) ui::SetBackColor(f, AreaColor);
    for (ui::XpButton* b : headerButtons) b->setFaceColor(AreaColor);
    ui::SetBackColor(bar, MenuColor);
    for (ui::XpButton* b : bar->findChildren<ui::XpButton*>()) b->setFaceColor(MenuColor);
}

void DocumentEditorFrame::resizeEvent(QResizeEvent* e) {
    ListEditorFrame::resizeEvent(e);
    Form_Resize();
}

void DocumentEditorFrame::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click that a child did not handle can reach the window too; only one on bare
    // background counts.
    if (childAt(e->pos()) == nullptr) Form_DblClick();
    ListEditorFrame::mouseDoubleClickEvent(e);
}

bool DocumentEditorFrame::readHeader(qint64 docId, std::initializer_list<QWidget*> editing,
                                     const QString& goneMessage) {
    const auto header = ReadEditedHeader(
        file_, [this, docId](db::Connection& c) { return store_.Header(c, docId); },
        goneMessage.isEmpty() ? messages_.gone : goneMessage, editing);
    // After a failed read docId_ is 0 and gone_ stays set, so the save, add and close steps leave
    // the document alone.
    gone_ = !header;
    docId_ = header ? docId : 0;
    if (header) read_ = *header;
    return header.has_value();
}

// Call it after readHeader and after the fields are filled: the values on screen now are what
// closing compares with to tell whether anything was typed.
void DocumentEditorFrame::keepOpened(const QString& table) { new_.opened(table, docId_, typedValues()); }

// ---- the header ----

DocumentEditorFrame::HeaderSave DocumentEditorFrame::saveHeader() {
    // Refused means the save was turned down by a check, a rule or another workstation's change;
    // Failed means an exception. Only Stored sets stored_ and calls headerSaved.
    if (gone_) return HeaderSave::Refused;
    try {
        db::FieldValues values;
        if (!valuesToSave(values)) return HeaderSave::Refused;
        // Taken against read_ as it was before the save; KeepStored needs these edits once the
        // store has accepted them.
        const auto edits = db::EditsOf(read_, values);
        LineStatus refused = LineStatus::Done;
        const db::SaveOutcome saved = store_.SaveOpenHeader(docId_, read_, values, refused);
        // A refusal by the store is looked at first, because the outcome in saved says nothing
        // useful when the rule stopped the save.
        if (refused != LineStatus::Done) {
            Tell(messages_.headerRefused ? messages_.headerRefused(refused) : QString());
            return HeaderSave::Refused;
        }
        switch (saved) {
        case db::SaveOutcome::Saved: break;
        case db::SaveOutcome::Gone: Tell(messages_.gone); return HeaderSave::Refused;
        case db::SaveOutcome::ChangedMeanwhile:
            Tell(db::ChangedMeanwhileMessage());
            // The fields stay as typed; read again, the next save writes over what the other
            // workstation stored.
            if (const auto again = store_.Header(*file_, docId_)) read_ = *again;
            return HeaderSave::Refused;
        }
        KeepStored(read_, edits);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return HeaderSave::Failed;
    }
    stored_ = true;
    headerSaved();
    return HeaderSave::Stored;
}

void DocumentEditorFrame::SmartNetXpButton确认_Click() {
    if (gone_) return;
    const HeaderSave s = saveHeader();
    // With Never, even an exception goes on to confirmed(). With NotStored, both Failed and
    // Refused keep the window open. With any other setting Failed stops, but Refused goes on.
    if (s == HeaderSave::Failed && params_.confirmStops != ConfirmStops::Never) return;
    if (s == HeaderSave::Refused && params_.confirmStops == ConfirmStops::NotStored) return;
    DataChanged = true;
    confirmed();
}

void DocumentEditorFrame::SmartNetXpButton取消_Click() {
    keepWidths();
    // An untouched new document is deleted before any save is considered; once removed, the saving
    // below is skipped, as there is no header left to write.
    const bool removed = !gone_ && new_.removed(lineCount(), typedValues(), [this] { store_.Delete(docId_); });
    if (!removed && !gone_) {
        switch (params_.closeSave) {
        case CloseSave::WhenEdited:
            // A save that did not succeed keeps the window open, so what was typed is not lost.
            if (headerEdited() && saveHeader() != HeaderSave::Stored) return;
            break;
        case CloseSave::WhenEditedOrStored:
            if ((stored_ || headerEdited()) && saveHeader() != HeaderSave::Stored) return;
            break;
        // The outcome of confirming is not looked at here: the window closes whatever it was.
        case CloseSave::Always: SmartNetXpButton确认_Click(); break;
        case CloseSave::Never: break;
        }
    }
    // Assigned, not added to: a pick that was broken off has set DataChanged on the way, yet
    // closing resets it to false if nothing was stored or removed. With Never it stays as the
    // earlier steps left it.
    if (params_.closeSave == CloseSave::Always) DataChanged = true;
    else if (params_.closeSave != CloseSave::Never) DataChanged = removed || stored_;
    hide();
    if (params_.closeAccepts) accept();
    else reject();
}

// ---- the lines ----

void DocumentEditorFrame::refresh() {
    // Without an opened file there is nothing to read, and the grid keeps what it shows.
    if (!file_) return;
    LoadRecords(*lines_, [this] { return store_.Lines(file_, docId_); });
    bindListAtOnce(store_.LineColumns());
    linesShown();
}

// Brings whatever depends on the current row up to date and returns the keyboard to the grid; most
// ways out of adding a line end here.
void DocumentEditorFrame::follow() {
    MSFlexGrid1_RowColChange();
    focusGrid();
}

QString DocumentEditorFrame::lineText(const QString& column) const {
    // Empty both before the lines were loaded and when no line is current.
    return *lines_ && (*lines_)->hasCurrent() ? (*lines_)->text(column) : QString();
}

void DocumentEditorFrame::openPicker() { OpenWindow(QStringLiteral("Frm选择库存名称"), params_.pickerCaption); }

void DocumentEditorFrame::showStockSpread(const QString& function) {
    // The stock window gets its item through these shared variables, so they are set before it
    // opens.
    LookupCode = lineText(QStringLiteral("编码"));
    LookupName = lineText(QStringLiteral("名称"));
    OpenWindow(QStringLiteral("Frm汽配库存"), function);
    follow();
}

// StockId and StockCode are read at the moment of the call, which the add step makes only after
// the picker reported a choice.
NewLine DocumentEditorFrame::newLine() const { return {docId_, 2, QString(), StockId, StockCode}; }

void DocumentEditorFrame::SmartNetXpButton添加_Click() {
    if (gone_ || locked()) return;
    // The line takes the warehouse of the header as stored: the header shown is stored first.
    if (storeBeforeLine() &&
        !HeaderStoredForLine(headerEdited(), [this] { return saveHeader() == HeaderSave::Stored; })) {
        follow();
        return;
    }
    QString warehouse;
    try {
        // Read afresh from the file, not taken from read_ or the screen, so a document deleted
        // elsewhere is noticed before the picker opens.
        const auto h = store_.Header(*file_, docId_);
        if (!h) {
            Tell(messages_.gone);
            return;
        }
        warehouse = ValueText(ValueOf(*h, QStringLiteral("仓库")));
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    if (warehouse.trimmed().isEmpty()) {
        tellNoWarehouse();
        follow();
        return;
    }
    if (!mayPick()) return;
    DataChanged = true;
    PickMode = std::int16_t(pickMode());
    PickWarehouse = warehouse;
    // Cleared before the picker opens, or closing it without a choice would pass for the previous
    // pick.
    PickOK = false;
    openPicker();
    if (!PickOK) {
        follow();
        return;
    }
    AddedLine added;
    try {
        added = store_.AddLine(newLine());
    } catch (const std::exception& e) {
        ShowDbError(e);
        follow();
        return;
    }
    if (added.status != LineStatus::Done) {
        // A window's own addRefused replaces the two standard messages; without it, any other
        // status ends the add silently.
        if (messages_.addRefused) Tell(messages_.addRefused(added.status));
        else if (added.status == LineStatus::NoWarehouse) Tell(messages_.noWarehouse);
        else if (added.status == LineStatus::Gone) Tell(messages_.gone);
        follow();
        return;
    }
    DataChanged = true;
    stored_ = true;
    refresh();
    // Ours is the last row unless another workstation added one meanwhile.
    int row = std::max(1, lineCount());
    // If the id column is not found, idAt is -1, the search is skipped and the last row is
    // selected.
    const int idAt = *lines_ ? (*lines_)->fieldIndex(params_.lineIdColumn) : -1;
    for (int i = 0; idAt >= 0 && i < lineCount(); ++i) {
        // The id is counted from the end of the row: with 5 fields, 6 values and idAt 2 it is at 6
        // - 5 + 2 = 3, past the leading row id.
        const db::Recordset::Row& r = (*lines_)->rows()[std::size_t(i)];
        // A row may hold its row id first.
        if (r[r.size() - std::size_t((*lines_)->fields().size()) + std::size_t(idAt)].toLongLong() == added.lineId)
            row = i + 1;
    }
    MSFlexGrid1->setRow(row);
    // The eight lines before it in sight.
    MSFlexGrid1->setTopRow(std::max(1, row - 8));
    MSFlexGrid1_RowColChange();
    // The line to withdraw is given by added, not by the selected row. The list is read again even
    // if the withdrawal failed, so it shows what the file holds.
    if (params_.dialogOnAdd)
        KeepAddedLine([this] { editLine(); }, [this, &added] {
            try {
                store_.WithdrawLine(added);
            } catch (const std::exception& e) {
                ShowDbError(e);
            }
            refresh();
            BackOnRow(MSFlexGrid1, MSFlexGrid1->rows() - 1, MSFlexGrid1->topRow());
        });
    follow();
}

void DocumentEditorFrame::editLine() {
    if (!openLineDialog()) return;
    stored_ = true;
    // Row and scroll position are noted before refresh rebinds the grid, then restored within the
    // new number of lines.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    refresh();
    lineEdited();
    BackOnRow(MSFlexGrid1, row, top);
    follow();
}

void DocumentEditorFrame::deleteRecord(db::Recordset& rs) {
    QString name;
    const LineStatus s = store_.DeleteLine(rs.field(params_.lineIdColumn).toLongLong(), &name);
    // Set even when the delete was refused; stored_ follows only a delete that was carried out,
    // and name serves the refusal message.
    DataChanged = true;
    if (s == LineStatus::Done) stored_ = true;
    else if (messages_.deleteRefused) Tell(messages_.deleteRefused(s, name));
}

// Each box has either a text field or a combo; where text is null, combo must be set.
void DocumentEditorFrame::showStored(std::initializer_list<HeaderBox> boxes) {
    for (const HeaderBox& b : boxes) {
        if (b.text) b.text->setText(storedText(b.column));
        else b.combo->setText(storedText(b.column));
    }
}

// Appends without clearing, so a window can add values of its own before or after these.
void DocumentEditorFrame::addTyped(db::FieldValues& values, std::initializer_list<HeaderBox> boxes) {
    for (const HeaderBox& b : boxes)
        values.emplace_back(QString::fromUtf8(b.column), b.text ? b.text->text() : b.combo->text());
}
