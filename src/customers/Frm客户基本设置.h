#pragma once
// The ten lookup lists of 客户库.mdb (levels, stages, sources, states, trades,
// contact types and subjects, service ways and subjects, expense items): one
// list at a time in the grid, one entry edited at a time. Every change is
// stored at once. A fresh window at every opening, on 客户级别.
#include "common/ListEditorFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>
#include <vector>

class Frm客户基本设置 : public ListEditorFrame {
public:
    // One list: its button, the button's caption, the frame grouping it and the
    // table (whose entry column and title bear the same name).
    struct List {
        const char* button;
        const char* caption;
        const char* frame;
        const char* table;
    };
    static const std::vector<List>& Lists();  // in button order; 客户级别 first

    Frm客户基本设置();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetMSFlexgrid();
    void SetColor();

    void choose(const List& list);  // as the list's button
    void SmartNetXpButton修改_Click();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton帮助_Click();

    QString table() const;  // the list shown: the title's text

    QLabel *Label1, *Label2;  // the title above the grid, the caption beside the entry
    QLineEdit* Text1;
    std::vector<QGroupBox*> Frames;  // 客户参数, 客户联系, 客户服务, 其它, then the action buttons
    std::vector<ui::XpButton*> ListButtons;  // as Lists()
    ui::XpButton *SmartNetXpButton修改, *SmartNetXpButton返回, *SmartNetXpButton帮助;

    std::optional<db::Recordset> Data1;

protected:
    void onEscape() override {}  // Esc closes from the grid only

    void refresh() override;  // re-reads the shown list into the record source and the grid
    qint64 addNew() override { return AddEmptyRow(file_, table(), table()); }
    void showRow() override;
    void showNoRow() override { Text1->clear(); }
    void writeFields(db::Recordset& rs) override;
    void editRow() override { SmartNetXpButton修改_Click(); }
    QString deleteQuestion() override;
};
