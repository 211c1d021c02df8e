/*
 * Keeps a list of row ids, the id shown and its place in that list in step while an editor moves,
 * adds and deletes. Each move stores the shown row through saveFirst, then goes through showId,
 * which changes the place only once readRow has succeeded. Deleting ends in rowGone, which reads
 * the list again and tries neighbours until one can be shown. Esc in a field relies on a single
 * remembered entry value, refreshed as the focus moves between fields.
 */
#include "common/RecordEditor.h"

#include "common/ListEditing.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>

RecordEditorWindow::RecordEditorWindow(const QString& objectName, const QString& caption, RecordEditorParams params)
    : ui::Window(objectName, caption), params_(params) {}

QGroupBox* RecordEditorWindow::makeArea(const char* name, const char* title, const QRect& rect) {
    auto* f = new QGroupBox(QString::fromUtf8(title), this);
    f->setObjectName(QString::fromUtf8(name));
    f->setAutoFillBackground(true);
    f->setGeometry(rect);
    areas_.push_back(f);
    return f;
}

QLabel* RecordEditorWindow::makeLabel(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, parent);
    // The caption starts 30 twips lower than a box given the same y: y = 100 puts the box at 100
    // and its caption at 130.
    l->setGeometry(ui::TwipsRect(x, y + 30, w, 300));
    return l;
}

QLineEdit* RecordEditorWindow::makeText(QWidget* parent, const char* name, int x, int y, int w) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setGeometry(ui::TwipsRect(x, y, w, 340));
    return t;
}

ui::DataCombo* RecordEditorWindow::makeList(QWidget* parent, const char* name, int x, int y, int w) {
    auto* c = new ui::DataCombo(QString::fromUtf8(name), true, parent);
    c->setGeometry(ui::TwipsRect(x, y, w, 340));
    return c;
}

void RecordEditorWindow::makeButtons(std::vector<FrameButton> buttons, int left, int top, int width, int step) {
    // The slots are noted first because the buttons are moved away into NewButtons; they are read
    // only after that call has filled them.
    std::vector<ui::XpButton**> places;
    for (const FrameButton& b : buttons) places.push_back(b.slot);
    NewButtons(this, QRect(left, top, width, 450), {step, 0}, std::move(buttons));
    for (ui::XpButton** slot : places) buttons_.push_back(*slot);
}

void RecordEditorWindow::SetColor() {
    for (QWidget* w : areas_) ui::SetBackColor(w, AreaColor);
    for (ui::XpButton* b : buttons_) b->setFaceColor(MenuColor);
}

void RecordEditorWindow::useFields(std::vector<QWidget*> fields, bool onEveryEntry) {
    fields_ = std::move(fields);
    // Writing i + 1 < size keeps an empty list from wrapping the unsigned size below zero.
    for (std::size_t i = 0; i + 1 < fields_.size(); ++i) setTabOrder(fields_[i], fields_[i + 1]);
    for (QWidget* f : fields_)
        setFieldKey(f, Qt::Key_Escape, [this, f] {
            auto* d = dynamic_cast<ui::DatePicker*>(f);
            // Dates compare by value, other fields by text; after a restore the two are equal, so
            // a second Esc leaves the window.
            if (d ? d->value() == enteredDate_ : ui::FieldText(f) == entered_) leaveByEscape();
            else restore(f);
        });
    connect(qApp, &QApplication::focusChanged, this, [this, onEveryEntry](QWidget* old, QWidget* now) {
        QWidget* to = fieldOf(now);
        // The signal covers the whole application, so focus landing outside the fields gives null
        // and is ignored. Without onEveryEntry, moving between parts of one field keeps the value
        // from its first entry.
        if (to && (onEveryEntry || to != fieldOf(old))) remember(to);
    });
}

void RecordEditorWindow::linkFields(const QString& textHelp, const QString& listHelp) {
    auto go = [](QWidget* to) { return [to] { focusField(to); }; };
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QWidget* w = fields_[i];
        // The last field wraps to the first: with three fields, index 2 goes to (2 + 1) % 3 = 0.
        // Going back does not wrap.
        QWidget* next = fields_[(i + 1) % fields_.size()];
        QWidget* back = i > 0 ? fields_[i - 1] : nullptr;
        setFieldKey(w, Qt::Key_Return, go(next));
        if (qobject_cast<QLineEdit*>(w)) {
            setFieldKey(w, Qt::Key_Down, go(next));
            setFieldKey(w, Qt::Key_Up, back ? go(back) : std::function<void()>([] {}));
            setHelpLine(w, textHelp, 1);
        } else {
            if (back) setFieldKey(w, Qt::Key_F3, go(back));
            setFieldKey(w, Qt::Key_F4, [w] { ui::OpenDropDown(w); });
            setHelpLine(w, listHelp, 1);
        }
    }
}

QWidget* RecordEditorWindow::fieldOf(QWidget* w) const {
    for (; w && w != this; w = w->parentWidget())
        if (std::find(fields_.begin(), fields_.end(), w) != fields_.end()) return w;
    return nullptr;
}

void RecordEditorWindow::remember(QWidget* field) {
    if (auto* d = dynamic_cast<ui::DatePicker*>(field)) enteredDate_ = d->value();
    else entered_ = ui::FieldText(field);
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
}

void RecordEditorWindow::restore(QWidget* field) {
    if (auto* d = dynamic_cast<ui::DatePicker*>(field)) {
        d->setValue(enteredDate_);  // the date only
        return;
    }
    ui::SetFieldText(field, entered_);
    focusField(field);
    remember(field);
}

bool RecordEditorWindow::readIds(bool keepShown) {
    bool read = true;
    try {
        ids_ = openerRows();
    } catch (const std::exception& e) {
        ids_.clear();
        ShowDbError(e);
        read = false;
    }
    // The shown row keeps its place when the list still holds it, else it is walked as the last.
    const auto kept = std::find(ids_.begin(), ids_.end(), held_);
    // With no row held the place is -1. A held row missing from the new list stays in the walk
    // only with keepShown; otherwise nothing is current until showId succeeds.
    pos_ = !held_ ? -1 : kept != ids_.end() || keepShown ? WalkPlace(ids_, held_) : -1;
    return read;
}

bool RecordEditorWindow::showId(qint64 id) {
    try {
        if (!readRow(id)) return false;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    pos_ = WalkPlace(ids_, id);
    held_ = id;
    SetShow();
    return true;
}

void RecordEditorWindow::rowGone(qint64 gone, int at) {
    forgetRow();
    // Cleared before readIds, which would otherwise put the vanished row back into the walk.
    held_ = 0;
    pos_ = -1;
    readIds();
    ids_.erase(std::remove(ids_.begin(), ids_.end(), gone), ids_.end());
    // The next row, or the previous one when it was the last; one gone meanwhile is passed over.
    while (!ids_.empty()) {
        // After the erase, the old place already points to the following row: from 5, 7, 9 with 7
        // gone at place 1, 9 comes next; with 9 gone at place 2, the clamp gives 7. Each failure
        // removes an id, so the loop ends.
        const qint64 next = ids_[std::size_t(std::clamp(at, 0, int(ids_.size()) - 1))];
        if (showId(next)) return;
        ids_.erase(std::remove(ids_.begin(), ids_.end(), next), ids_.end());
    }
    noRowLeft();
}

bool RecordEditorWindow::step(int by) {
    if (!saveFirst()) return false;
    if (ids_.empty() || (pos_ < 0 && !params_.walksFromNone)) return false;
    // At either end the clamp lands on the same row, which is read again. From no row (-1), a step
    // of 1 gives 0, and a step of -1 is clamped to 0 too.
    const int to = std::clamp(pos_ + by, 0, int(ids_.size()) - 1);
    const qint64 id = ids_[std::size_t(to)];
    if (!showId(id)) stepMissed(id, to);
    // True also when stepMissed ended on a different row than the one aimed at.
    return pos_ >= 0;
}

bool RecordEditorWindow::add() {
    if (!saveFirst()) return false;
    const qint64 id = addRow();
    if (id == 0) return false;
    readIds(params_.addKeepsShown);
    showId(id);  // also when the opener's rows would not hold it
    return true;
}

bool RecordEditorWindow::deleteShown() {
    if (pos_ < 0) return false;
    // Id and place are taken before the deletion, since rowGone resets the place and needs both to
    // find the neighbour.
    const qint64 gone = shownId();
    const int at = pos_;
    if (!deleteRow(gone)) return false;
    rowGone(gone, at);
    return true;
}

void RecordEditorWindow::confirm() {
    if (!saveFirst()) return;  // refused: the window stays for correcting it
    hide();
    accept();
}

void RecordEditorWindow::cancel() {
    if (!mayLeave()) return;
    hide();
    reject();
}
