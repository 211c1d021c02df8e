/*
 * Collects the thirteen criteria of the combined customer search. Form_Load() copies CustFilter
 * into criteria_, SetShow() puts that copy into the fields and readFields() takes it back from
 * them. CustFilter itself changes only in 确认, so clearing or cancelling leaves the search in force
 * untouched. The result is told through DataChanged, which the type picker opened from here uses
 * as well.
 */
#include "customers/Frm客户组合查询.h"

#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "customers/Customers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>

namespace crit = customers::crit;

void Frm客户组合查询::Run() { ui::RunLoaded<Frm客户组合查询>(); }

Frm客户组合查询::Frm客户组合查询() : ui::Window("Frm客户组合查询", QStringLiteral("组合查询")) {
    setFixedSize(ui::TwipsToPixelsX(7290), ui::TwipsToPixelsY(4065));
    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(60, 0, 7170, 500));
    NewButtons(Frame2, QRect(120, 100, 1050, 300), {1170, 0},
               {{&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", [this] { SmartNetXpButton确认_Click(); }},
                {&SmartNetXpButton全清, "SmartNetXpButton全清", "全清(&C)", [this] { SmartNetXpButton全清_Click(); }},
                {&SmartNetXpButton取消, "SmartNetXpButton取消", "取消(&Q)", [this] { SmartNetXpButton取消_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "查询", ui::TwipsRect(60, 560, 7170, 3440));

    // Each field has its caption left of it, in the column starting at x, on row n.
    auto label = [this](const char* caption, int x, int n) {
        auto* l = new QLabel(QString::fromUtf8(caption), Frame1);
        l->setGeometry(ui::TwipsRect(x, 330 + n * 440, 900, 300));
    };
    auto text = [this, label](const char* caption, const char* name, int x, int n, int w) {
        label(caption, x, n);
        auto* t = new QLineEdit(Frame1);
        t->setObjectName(name);
        // Row n starts at 300 + n * 440 twips, so row 3 is at 1620; the field begins 960 to the
        // right of its caption.
        t->setGeometry(ui::TwipsRect(x + 960, 300 + n * 440, w, 340));
        return t;
    };
    auto combo = [this, label](const char* caption, const char* name, int x, int n) {
        label(caption, x, n);
        auto* c = new ui::DataCombo(name, true, Frame1);
        c->setGeometry(ui::TwipsRect(x + 960, 300 + n * 440, 2400, 340));
        return c;
    };
    const int lx = 120, rx = 3660;
    Text1 = text("客户名称", "Text1", lx, 0, 2400);
    Text2 = text("缩    写", "Text2", lx, 1, 2400);
    Text3 = text("联 系 人", "Text3", lx, 2, 2400);
    DBCombo8 = combo("省 地 区", "DBCombo8", lx, 3);
    DBCombo9 = combo("区 线 市", "DBCombo9", lx, 4);
    DBCombo10 = combo("地区市场", "DBCombo10", lx, 5);
    DBCombo1 = combo("业 务 员", "DBCombo1", lx, 6);
    Text4 = text("客户性质", "Text4", rx, 0, 2040);
    Command1 = new QPushButton(QStringLiteral("?"), Frame1);
    Command1->setObjectName("Command1");
    Command1->setGeometry(ui::TwipsRect(rx + 960 + 2060, 300, 340, 340));
    DBCombo3 = combo("客户阶段", "DBCombo3", rx, 1);
    DBCombo4 = combo("客户状态", "DBCombo4", rx, 2);
    DBCombo5 = combo("客户级别", "DBCombo5", rx, 3);
    DBCombo6 = combo("客户来源", "DBCombo6", rx, 4);
    DBCombo7 = combo("行业类别", "DBCombo7", rx, 5);

    // In the criteria's order, Name to Salesman.
    fields_ = {Text1,    Text2,    Text4,    DBCombo3,  DBCombo4, DBCombo5, DBCombo6,
               DBCombo7, DBCombo8, DBCombo9, DBCombo10, Text3,    DBCombo1};
    // A field's place in fields_ is the index of its criterion, and SetShow() and readFields()
    // rely on that. The check pins only the first and the last index, so a change in between has
    // to be made in both orders by hand.
    static_assert(crit::Salesman == 12 && crit::Name == 0);

    // Tab order and Enter: the left column, then the right one; Enter on the last confirms.
    chainFields({Text1, Text2, Text3, DBCombo8, DBCombo9, DBCombo10, DBCombo1, Text4, DBCombo3, DBCombo4, DBCombo5,
                 DBCombo6, DBCombo7});
    // Command1 is in the tab order but not in the Enter chain: Enter goes from the type name
    // straight to DBCombo3.
    ui::SetTabChain({Text1, Text2, Text3, DBCombo8, DBCombo9, DBCombo10, DBCombo1, Text4, Command1, DBCombo3, DBCombo4,
                     DBCombo5, DBCombo6, DBCombo7});

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* f : fields_)
            if (now && (now == f || f->isAncestorOf(now))) {
                // The text is taken only when another field is entered, so focus moving about
                // inside one combo does not replace it. Once the focus is outside all fields
                // entered_ is null, and coming back remembers the text afresh.
                if (entered_ != f) {
                    entered_ = f;
                    enteredText_ = fieldText(f);
                }
                return;
            }
        entered_ = nullptr;
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void Frm客户组合查询::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Command1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton全清, SmartNetXpButton取消}) b->setFaceColor(MenuColor);
}

void Frm客户组合查询::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    if (auto cust = OpenOrTell(CustomerDbPath())) {
        try {
            const std::pair<ui::DataCombo*, const char*> lists[] = {
                {DBCombo3, "客户阶段"}, {DBCombo4, "客户状态"}, {DBCombo5, "客户级别"}, {DBCombo6, "客户来源"},
                {DBCombo7, "行业类别"}, {DBCombo8, "省地区"},   {DBCombo9, "区县市"},   {DBCombo10, "市场"}};
            for (const auto& [combo, table] : lists) combo->fill(customers::ListEntries(*cust, QString::fromUtf8(table)));
        } catch (const std::exception& e) {
            // A list that cannot be read is reported and the window goes on; the criteria are
            // still shown below.
            ShowDbError(e);
        }
    }
    lookup::FillOrTell(DBCombo1, [] { return lookup::StaffNames(); });
    criteria_ = CustFilter;
    SetShow();
    Text1->setFocus();
}

void Frm客户组合查询::SetShow() {
    for (std::size_t i = 0; i < fields_.size(); ++i) ui::SetFieldText(fields_[i], criteria_[i]);
}

void Frm客户组合查询::readFields() {
    for (std::size_t i = 0; i < fields_.size(); ++i) criteria_[i] = fieldText(fields_[i]);
}

void Frm客户组合查询::SmartNetXpButton确认_Click() {
    readFields();
    CustFilter = criteria_;
    DataChanged = true;
    hide();
    accept();
}

void Frm客户组合查询::SmartNetXpButton全清_Click() {
    // Empties the working copy and the fields. The list's own filter is emptied only if 确认
    // follows.
    criteria_ = {};
    SetShow();
}

void Frm客户组合查询::SmartNetXpButton取消_Click() {
    DataChanged = false;
    hide();
    reject();
}

void Frm客户组合查询::Command1_Click() {
    // Cleared first, so that true after the picker closes can only mean a type was chosen in
    // between.
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm客户类型选择"), QStringLiteral("客户类型选择"));
    if (!DataChanged) return;
    // SetShow() below rewrites every field from criteria_, so without this step the texts typed
    // since the last reading would be lost.
    readFields();  // what was typed elsewhere stays
    criteria_[crit::TypeName] = CustTypeName;
    SetShow();
    focusField(Text4);
}

// Esc puts back the text the field had when it was entered and stays in it; it does not close the
// window. With the focus outside the fields nothing happens.
void Frm客户组合查询::onEscape() {
    if (entered_) {
        ui::SetFieldText(entered_, enteredText_);
        focusField(entered_);
    }
}
