#pragma once
// The frame of a record editor that walks its opener's rows: the rows by id in
// the opener's order, the row shown and its place, 前面/后面 that store the row
// first, add, delete (and what comes after a row is gone), confirm and cancel,
// the button row, and the fields that put back on Esc what they held when they
// got the focus. A window creates its fields, hands them in and keeps its
// reading, checks, saving and messages.
#include "common/FrameControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

// What one editor has of the frame.
struct RecordEditorParams {
    bool walksFromNone = false;  // 前面/后面 with no row shown go to the list's ends (else they do nothing)
    bool addKeepsShown = true;   // after an add the row shown before stays among the rows walked
};

class RecordEditorWindow : public ui::Window {
public:
    RecordEditorWindow(const QString& objectName, const QString& caption, RecordEditorParams params);

    // The rows walked, in the opener's order, and the place of the shown row (-1: none).
    const std::vector<qint64>& rowIds() const { return ids_; }
    int rowPosition() const { return pos_; }
    qint64 shownId() const { return pos_ < 0 ? 0 : ids_[std::size_t(pos_)]; }

    virtual void SetShow() = 0;  // the row as read into the fields
    void SetColor();             // the frames AreaColor, the buttons MenuColor

protected:
    // The window's steps.
    virtual std::vector<qint64> openerRows() = 0;  // the opener's rows; a database error throws
    virtual bool readRow(qint64 id) = 0;           // row id read and kept; false when it is gone
    virtual void forgetRow() = 0;                  // the kept row dropped: it is gone
    // The shown row checked and stored before a move; false: it stays for correcting.
    virtual bool saveFirst() = 0;
    // Whether the window may be left without storing (取消).
    virtual bool mayLeave() { return true; }
    virtual qint64 addRow() = 0;  // a new row; its id, 0 when none was added (told)
    // The shown row asked about and deleted; true when it is gone (here or elsewhere).
    virtual bool deleteRow(qint64 id) = 0;
    virtual void noRowLeft() = 0;  // the last row went
    // The row a move goes to could not be shown: by default it is gone, on to its neighbour.
    virtual void stepMissed(qint64 id, int at) { rowGone(id, at); }

    // Pieces a window hands to the frame.
    // A group of fields (the area colour); rect in pixels.
    QGroupBox* makeArea(const char* name, const char* title, const QRect& rect);
    // A caption, a text box and a list box at (x, y), w wide, in a group; twips.
    static QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, int w);
    static QLineEdit* makeText(QWidget* parent, const char* name, int x, int y, int w);
    static ui::DataCombo* makeList(QWidget* parent, const char* name, int x, int y, int w);
    // The buttons in a row from (left, top), each width wide, step apart; twips.
    void makeButtons(std::vector<FrameButton> buttons, int left, int top, int width, int step);
    // Further widgets of the area colour, after the groups.
    void useAreas(std::vector<QWidget*> areas) { areas_.insert(areas_.end(), areas.begin(), areas.end()); }
    // The fields in their tab order; each remembers what it held on entry (again on every
    // entry from outside it, or also from its own parts: onEveryEntry) and puts it back on Esc;
    // Esc with nothing to put back leaves the window (leaveByEscape).
    void useFields(std::vector<QWidget*> fields, bool onEveryEntry = false);
    // Enter and Down on to the next field, Up (F3 in lists and dates) back, F4 the drop-down.
    void linkFields(const QString& textHelp, const QString& listHelp);  // help lines in panel 1
    const std::vector<QWidget*>& fields() const { return fields_; }
    QWidget* fieldOf(QWidget* w) const;  // the field w belongs to, or null

    // The sequences, for the window's handlers.
    // The opener's rows again, the shown row kept in them (keepShown); false after telling an error.
    bool readIds(bool keepShown = true);
    bool showId(qint64 id);  // row id read, made current and shown; false when it could not be
    bool step(int by);       // stored first, then the row `by` away; true when a row is shown after
    bool add();              // stored first, then a new row shown; true when one was added
    bool deleteShown();      // the shown row deleted; true when it went
    void confirm();          // stored, then closed as done
    void cancel();           // closed unstored
    // Row gone (at place at) is no more: on to its neighbour, passing over others gone; else noRowLeft.
    void rowGone(qint64 gone, int at);
    void remember(QWidget* field);
    void restore(QWidget* field);
    // Esc in a field that still holds what it held on entry: the way out unstored (取消).
    virtual void leaveByEscape() { cancel(); }

    void onEscape() override {}  // Esc off the fields leaves the window open

private:
    RecordEditorParams params_;
    std::vector<qint64> ids_;
    int pos_ = -1;
    qint64 held_ = 0;  // the row shown, kept in ids_ when the opener's rows no longer hold it
    std::vector<ui::XpButton*> buttons_;
    std::vector<QWidget*> areas_, fields_;
    QString entered_;
    QDate enteredDate_;
};
