#pragma once
// The one base of the list windows: a grid over one record set, the edit fields
// of its current row, and the sequence they all go through. Add stores a new
// row at once and puts the grid on it; confirm writes the fields into the row
// shown (the record set's update(), so only what changed, refused when another
// workstation changed it); delete asks first; each reads the list again and
// keeps the grid on its row. A window creates its controls, hands them to the
// frame and keeps its own steps: what a new row holds, how its fields are
// checked, shown and written, its captions, keys and messages.
#include "common/ListEditing.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QLineEdit;

// What one list window has of the frame.
struct ListFrameParams {
    int lastCol = 1;                // the row mark runs over columns 0 to this one
    bool markFocused = true;        // a row change shows the focused selection colour
    int rowsAboveNew = -1;          // a row just added shows this many rows above it; -1: where it falls
    bool keepTopOnConfirm = false;  // the grid shows the same rows after a confirm
    bool keepTopOnDelete = false;   // ... and after a delete
    bool clampTop = false;          // the kept top row within the rows now listed
    bool noShowsStored = true;      // No to the delete question shows the stored row again
    bool addErrorRereads = true;    // a failed add reads the list again
    bool focusWhenShown = false;    // the grid takes the focus only while the window is shown
    const char* deleteTitle = "删除确认";
};

class ListEditorFrame : public ui::Window {
public:
    ListEditorFrame(const QString& objectName, const QString& caption, ListFrameParams params,
                    bool closeBox = false);

    // Handlers, as a person presses them.
    void MSFlexGrid1_RowColChange();  // the row's record into the fields
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LostFocus();
    virtual void SmartNetXpButton添加_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton删除_Click();

    // The current row marked over columns 0 to the window's last column.
    void Adjst();

    // The frame's controls; a window creates those it has, the others stay null.
    ui::FlexGrid* MSFlexGrid1 = nullptr;
    ui::XpButton* SmartNetXpButton添加 = nullptr;
    ui::XpButton* SmartNetXpButton确认 = nullptr;
    ui::XpButton* SmartNetXpButton删除 = nullptr;

protected:
    // Hands in the record set behind the grid (grid row n is record n - 1) once
    // the controls exist: the grid's row change, its Enter (editRow) and Esc
    // (close), and the three buttons.
    void useList(std::optional<db::Recordset>* records, std::function<void()> close);
    // Entering one of the fields, by key or by mouse, selects its whole text.
    void selectOnFocus(std::initializer_list<QLineEdit*> fields);
    // The list's file opened afresh (without it every action does nothing), the
    // list read and shown on its first row, the grid focused.
    void openList(const QString& path);
    // The grid's columns bound to the record set, following held meanwhile.
    void bindList(const QStringList& columnsWhenNone = {});
    // The same as one page held, no widget item made per cell: for long lists.
    void bindListAtOnce(const QStringList& columnsWhenNone = {});
    void focusGrid();
    // The bar with 添加, 确认, 删除 and the window's 返回 in a row (all in twips): the group at
    // `bar`, the first button at `first`, each next one `step` twips further right.
    QGroupBox* makeButtonBar(QRect bar, ui::XpButton*& back, QRect first, int step);
    // The bar in the menu colour, its buttons' faces and captions alike.
    void colourButtonBar(QWidget* bar, ui::XpButton* back);

    // The window's steps.
    virtual void refresh() = 0;      // reads the list again into the record set and the grid
    virtual qint64 addNew() = 0;     // stores a new row, its row id back; throws on a database error
    virtual void showRow() = 0;      // the current record into the fields
    virtual void showNoRow() {}      // a row change onto no record
    virtual bool checkFields() { return true; }  // false (told): nothing is stored
    virtual void writeFields(db::Recordset& rs) = 0;
    virtual void afterSave() {}      // after a confirm has written or failed, before the list is read again
    virtual void afterConfirm(int row, bool stored) {}  // after the list is read again; row: the grid row confirmed
    virtual void editRow() = 0;      // Enter in the grid and a row just added: into the fields
    virtual QString deleteQuestion() = 0;  // named by the current record
    virtual void beforeDeleteQuestion() {}
    virtual bool mayDelete() { return true; }  // false (told): no question, nothing deleted
    virtual void deleteRecord(db::Recordset& rs) { rs.deleteCurrent(); }
    virtual void lastRowDeleted() {}
    virtual bool listShown() const { return true; }  // false: the buttons do nothing

    std::shared_ptr<db::Connection> file_;
    bool following_ = false;

private:
    // After a confirm or a delete: the list read again, the grid on the same row
    // number within the rows now listed, the same rows shown when keepTop.
    void reread(int row, int top, bool keepTop);
    bool hasRecords() const;

    ListFrameParams params_;
    std::optional<db::Recordset>* records_ = nullptr;
};
