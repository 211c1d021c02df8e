#pragma once
// Touch ordering for one table: the dishes of a category of the working department
// at the right, the table's unconfirmed lines at the left, both drawn as touch lists;
// eleven category buttons across the top, the function buttons across the bottom.
// Lines are added, deleted and confirmed through the ordered lines' service only; the
// screen prints nothing and opens no table. A fresh window at every opening.
#include "frontdesk/ClsSelectMenu.h"
#include "frontdesk/OrderLines.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>
#include <optional>

class Frm触摸点菜 : public ui::Window {
public:
    Frm触摸点菜();
    static void Run();  // for TableId, TableNo and WorkDept: load, show modally, unload

    // False, after telling why, when the menu file cannot be read: the window stays closed.
    bool Form_Load();
    void Form_Activate();  // both lists drawn again
    void Form_MouseDown(int x, int y);  // a touch on the window's surface, in twips

    // The window's routines.
    void SetSQL(const QString& category);
    void SetShowMenu();
    void SetShowAls();
    void SetShow();
    void SetReturn();
    void SetColor();
    void DrawLists();

    // Handlers.
    void SmartNetXpButton开机_Click(int index);
    void SmartNetXpButton上页_Click();
    void SmartNetXpButton下页_Click();
    void SmartNetXpButton上_Click();
    void SmartNetXpButton下_Click();
    void SmartNetXpButton选中_Click() { SetReturn(); }
    void SmartNetXpButton删除_Click();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton打单_Click() {}
    void SmartNetXpButton返回_Click();

    QGroupBox* Frame1;  // the category buttons
    std::array<ui::XpButton*, 11> SmartNetXpButton开机;
    QGroupBox* Frame2;  // the function buttons
    ui::XpButton *SmartNetXpButton上页, *SmartNetXpButton下页, *SmartNetXpButton上, *SmartNetXpButton下,
        *SmartNetXpButton选中, *SmartNetXpButton删除, *SmartNetXpButton确认, *SmartNetXpButton打单,
        *SmartNetXpButton返回;
    QLabel* Label3;  // above the ordered lines
    QLabel* Label1;  // above the dishes
    QLineEdit* Text1;
    TouchShape *Shape1, *Shape3;

    std::optional<db::Recordset> Dat菜单类型, Dat菜单, Dat已点酒水;
    ClsSelectMenu MenuList;     // the dishes
    ClsSelectMenu OrderedList;  // the ordered lines

    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

protected:
    void onEscape() override {}  // the screen has no keyboard commands
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    OrderTable table() const;  // with the occupancy the table's row holds now
    std::vector<qint64> listedIds() const;
    void setUp(ClsSelectMenu& list, std::optional<db::Recordset>& rs, int x, int font, int kind, Colour fore);
    void closeWindow();
    void tableClosed();

    std::shared_ptr<db::Connection> menu_;
    std::array<QString, 11> categories_;  // the names on the buttons
    bool loaded_ = false;
};
