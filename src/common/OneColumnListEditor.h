#pragma once
// A list window over one text column of one table: the bar of buttons on top,
// the column's text in one box under "编辑", the grid below. Rows are added
// blank, the text is stored as typed, a row is deleted by its text. A window
// makes its buttons and keeps its own columns, keys and close.
#include "common/ListEditorFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class OneColumnListEditor : public ListEditorFrame {
public:
    OneColumnListEditor(const QString& objectName, const QString& caption, ListFrameParams params,
                        const char* table, const char* column);

    void SetShow();   // the current row's text into the box
    void SetColor();  // the edit box in the area colour, the bar and its buttons in the menu colour

    QGroupBox* Frame1 = nullptr;  // "编辑"
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QGroupBox* Frame2 = nullptr;  // the buttons

protected:
    // The bar the window puts its buttons in.
    void makeBar();
    // The edit box with its label (a box of maxLength 0 takes any length), and
    // under it the grid gridHeight twips high; the grid is first in the tab order.
    void makeEditor(const char* label, int maxLength, int gridHeight);
    // The rows behind the grid, and how the window closes (Esc in the grid).
    void useRows(std::optional<db::Recordset>* rows, std::function<void()> close);
    // Colours, the list opened from path and its first row shown.
    void loadList(const QString& path);

    void showRow() override { SetShow(); }
    void writeFields(db::Recordset& rs) override;
    qint64 addNew() override;
    QString deleteQuestion() override;

private:
    const char* table_;
    const char* column_;
    std::optional<db::Recordset>* rows_ = nullptr;
};
