#pragma once
// The ten lookup lists of 客户库.mdb (levels, stages, sources, states, trades,
// contact types and subjects, service ways and subjects, expense items): one
// list at a time in the grid, one entry edited at a time. Every change is
// stored at once. A fresh window at every opening, on 客户级别.
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>
#include <vector>

class Frm客户基本设置 : public ui::Window {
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
    void Adjst();
    void SetColor();

    void choose(const List& list);  // as the list's button
    void MSFlexGrid1_RowColChange();
    void SmartNetXpButton添加_Click();
    void SmartNetXpButton修改_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton帮助_Click();

    QString table() const;  // the list shown: the title's text

    ui::FlexGrid* MSFlexGrid1;
    QLabel *Label1, *Label2;  // the title above the grid, the caption beside the entry
    QLineEdit* Text1;
    std::vector<QGroupBox*> Frames;  // 客户参数, 客户联系, 客户服务, 其它, then the action buttons
    std::vector<ui::XpButton*> ListButtons;  // as Lists()
    ui::XpButton *SmartNetXpButton添加, *SmartNetXpButton修改, *SmartNetXpButton确认, *SmartNetXpButton删除,
        *SmartNetXpButton返回, *SmartNetXpButton帮助;

    std::optional<db::Recordset> Data1;

protected:
    void onEscape() override {}  // Esc closes from the grid only

private:
    void refresh();  // re-reads the shown list into the record source and the grid
    bool hasRows() const { return Data1 && Data1->recordCount() > 0; }
    void focusGrid();

    std::shared_ptr<db::Connection> cust_;
    bool following_ = false;
};
