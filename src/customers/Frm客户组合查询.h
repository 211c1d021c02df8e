#pragma once
// The combined customer query "组合查询": the thirteen criteria of CustFilter
// in one dialog. It edits a copy; only 确认 writes the copy back (DataChanged
// True), so 取消 leaves the criteria as they were, also after 全清 or a type pick.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>

class Frm客户组合查询 : public ui::Window {
public:
    Frm客户组合查询();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();  // the criteria being edited into the fields
    void SetColor();

    void SmartNetXpButton确认_Click();
    void SmartNetXpButton全清_Click();
    void SmartNetXpButton取消_Click();
    void Command1_Click();  // the type picker

    // The field of criterion i (customers::crit order).
    QWidget* field(int i) const { return fields_[std::size_t(i)]; }
    static QString fieldText(const QWidget* w) { return ui::FieldText(w); }

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton全清, *SmartNetXpButton取消;
    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text4, *Text3;
    ui::DataCombo *DBCombo3, *DBCombo4, *DBCombo5, *DBCombo6, *DBCombo7, *DBCombo8, *DBCombo9, *DBCombo10,
        *DBCombo1;
    QPushButton* Command1;

protected:
    void onEscape() override;  // in a field: the text it had when it got the focus
    void onConfirm() override { SmartNetXpButton确认_Click(); }

private:
    void readFields();  // the fields' texts into the copy

    std::array<QString, 13> criteria_{};
    std::array<QWidget*, 13> fields_{};
    QWidget* entered_ = nullptr;
    QString enteredText_;
};
