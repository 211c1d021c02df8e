#include "customers/Frm客户组合查询.h"

#include "common/ListEditing.h"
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

QString Frm客户组合查询::fieldText(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = dynamic_cast<const ui::DataCombo*>(w)) return c->text();
    return {};
}

namespace {
void setFieldText(QWidget* w, const QString& t) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* c = dynamic_cast<ui::DataCombo*>(w)) c->setText(t);
}
}  // namespace

Frm客户组合查询::Frm客户组合查询() : ui::Window("Frm客户组合查询", QStringLiteral("组合查询")) {
    setFixedSize(ui::TwipsToPixelsX(7290), ui::TwipsToPixelsY(4065));
    Frame2 = new QFrame(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setGeometry(ui::TwipsRect(60, 0, 7170, 500));
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame2);
    SmartNetXpButton全清 = new ui::XpButton("SmartNetXpButton全清", QStringLiteral("全清(&C)"), Frame2);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame2);
    SmartNetXpButton确认->setGeometry(ui::TwipsRect(120, 100, 1050, 300));
    SmartNetXpButton全清->setGeometry(ui::TwipsRect(1290, 100, 1050, 300));
    SmartNetXpButton取消->setGeometry(ui::TwipsRect(2460, 100, 1050, 300));

    Frame1 = ui::NewGroup(this, "Frame1", "查询", ui::TwipsRect(60, 560, 7170, 3440));

    auto row = [](int n) { return 300 + n * 440; };
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, Frame1);
        l->setGeometry(ui::TwipsRect(x, y + 30, 900, 300));
    };
    auto text = [this](const char* name, int x, int y, int w) {
        auto* t = new QLineEdit(Frame1);
        t->setObjectName(name);
        t->setGeometry(ui::TwipsRect(x, y, w, 340));
        return t;
    };
    auto combo = [this](const char* name, int x, int y) {
        auto* c = new ui::DataCombo(name, true, Frame1);
        c->setGeometry(ui::TwipsRect(x, y, 2400, 340));
        return c;
    };
    const int lx = 120, fx = 1080, rx = 3660, rfx = 4620;
    label(QStringLiteral("客户名称"), lx, row(0));
    Text1 = text("Text1", fx, row(0), 2400);
    label(QStringLiteral("缩    写"), lx, row(1));
    Text2 = text("Text2", fx, row(1), 2400);
    label(QStringLiteral("联 系 人"), lx, row(2));
    Text3 = text("Text3", fx, row(2), 2400);
    label(QStringLiteral("省 地 区"), lx, row(3));
    DBCombo8 = combo("DBCombo8", fx, row(3));
    label(QStringLiteral("区 线 市"), lx, row(4));
    DBCombo9 = combo("DBCombo9", fx, row(4));
    label(QStringLiteral("地区市场"), lx, row(5));
    DBCombo10 = combo("DBCombo10", fx, row(5));
    label(QStringLiteral("业 务 员"), lx, row(6));
    DBCombo1 = combo("DBCombo1", fx, row(6));
    label(QStringLiteral("客户性质"), rx, row(0));
    Text4 = text("Text4", rfx, row(0), 2040);
    Command1 = new QPushButton(QStringLiteral("?"), Frame1);
    Command1->setObjectName("Command1");
    Command1->setGeometry(ui::TwipsRect(rfx + 2060, row(0), 340, 340));
    label(QStringLiteral("客户阶段"), rx, row(1));
    DBCombo3 = combo("DBCombo3", rfx, row(1));
    label(QStringLiteral("客户状态"), rx, row(2));
    DBCombo4 = combo("DBCombo4", rfx, row(2));
    label(QStringLiteral("客户级别"), rx, row(3));
    DBCombo5 = combo("DBCombo5", rfx, row(3));
    label(QStringLiteral("客户来源"), rx, row(4));
    DBCombo6 = combo("DBCombo6", rfx, row(4));
    label(QStringLiteral("行业类别"), rx, row(5));
    DBCombo7 = combo("DBCombo7", rfx, row(5));

    fields_[crit::Name] = Text1;
    fields_[crit::Abbrev] = Text2;
    fields_[crit::TypeName] = Text4;
    fields_[crit::Stage] = DBCombo3;
    fields_[crit::State] = DBCombo4;
    fields_[crit::Level] = DBCombo5;
    fields_[crit::Source] = DBCombo6;
    fields_[crit::Trade] = DBCombo7;
    fields_[crit::Region] = DBCombo8;
    fields_[crit::District] = DBCombo9;
    fields_[crit::Market] = DBCombo10;
    fields_[crit::Contact] = Text3;
    fields_[crit::Salesman] = DBCombo1;

    // Tab order and Enter: the left column, then the right one; Enter on the last confirms.
    chainFields({Text1, Text2, Text3, DBCombo8, DBCombo9, DBCombo10, DBCombo1, Text4, DBCombo3, DBCombo4, DBCombo5,
                 DBCombo6, DBCombo7});
    QWidget* prev = Text1;
    for (QWidget* w : {(QWidget*)Text2, (QWidget*)Text3, (QWidget*)DBCombo8, (QWidget*)DBCombo9, (QWidget*)DBCombo10,
                       (QWidget*)DBCombo1, (QWidget*)Text4, (QWidget*)Command1, (QWidget*)DBCombo3,
                       (QWidget*)DBCombo4, (QWidget*)DBCombo5, (QWidget*)DBCombo6, (QWidget*)DBCombo7}) {
        setTabOrder(prev, w);
        prev = w;
    }

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* f : fields_)
            if (now && (now == f || f->isAncestorOf(now))) {
                if (entered_ != f) {
                    entered_ = f;
                    enteredText_ = fieldText(f);
                }
                return;
            }
        entered_ = nullptr;
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton全清->onClick = [this] { SmartNetXpButton全清_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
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
            ShowDbError(e);
        }
    }
    try {
        DBCombo1->fill(customers::StaffNames());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    criteria_ = CustFilter;
    SetShow();
    Text1->setFocus();
}

void Frm客户组合查询::SetShow() {
    for (std::size_t i = 0; i < fields_.size(); ++i) setFieldText(fields_[i], criteria_[i]);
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
    criteria_ = {};
    SetShow();
}

void Frm客户组合查询::SmartNetXpButton取消_Click() {
    DataChanged = false;
    hide();
    reject();
}

void Frm客户组合查询::Command1_Click() {
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm客户类型选择"), QStringLiteral("客户类型选择"));
    if (!DataChanged) return;
    readFields();  // what was typed elsewhere stays
    criteria_[crit::TypeName] = CustTypeName;
    SetShow();
    focusField(Text4);
}

void Frm客户组合查询::onEscape() {
    if (entered_) {
        setFieldText(entered_, enteredText_);
        focusField(entered_);
    }
}
