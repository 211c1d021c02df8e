/*
 * Takes a quantity with its handler, remark and kind (order, return or gift) and hands them back
 * through shared variables. Form_Load resets the kept window from InputTitle, InputDefault,
 * InputPrompt and QtyStockId, and reads the stock figure that later limits the quantity. The
 * option and plus/minus buttons rewrite the number in the box, which is the only place the
 * quantity lives. Confirming reads the box again, checks the gift right and the stock, and only
 * then fills the results; cancelling clears InputResult and InputOK. The event filter routes the
 * keys to these same handlers.
 */
#include "common/Lookups.h"
#include "common/dialogs/Frm输入份数.h"

#include "common/Convert.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/StockRule.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {
const char* kHelpQty = "回车:下一项     ESC:取消    ↓:选择经办人";
const char* kHelpHandler = "回车:输入确认     F4:下拉菜单    ESC:取消";
const char* kHelpRemark = "回车:确认     F4:下拉菜单    ESC:取消";
const char* kGiftRight = "折扣操作";
}  // namespace

Frm输入份数& Frm输入份数::Instance() { return ui::KeptWindow([] { return new Frm输入份数(); }); }

void Frm输入份数::Run() { ui::ShowLoaded(Instance()); }

Frm输入份数::Frm输入份数() : ui::Window("Frm输入份数", QStringLiteral("输入份数")) {
    setFixedSize(ui::TwipsToPixelsX(5685), ui::TwipsToPixelsY(4125));
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    Label2 = label("Label2", {});
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet("color: #0000ff;");
    Label1 = label("Label1", QStringLiteral("输入份数"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    LimitTyping(Text1, 6);  // the buttons may write longer numbers: "1000000", "-123.45"
    Text1->setStyleSheet("background: #ffffe0;");
    Label5 = label("Label5", {});
    SmartNetXpButton加 = new ui::XpButton("SmartNetXpButton加", QStringLiteral("+"), this);
    SmartNetXpButton减 = new ui::XpButton("SmartNetXpButton减", QStringLiteral("-"), this);
    Label3 = label("Label3", QStringLiteral("经 办 人"));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, this);
    DBCombo1->setEditable(true);
    Label4 = label("Label4", QStringLiteral("备    注"));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, this);
    DBCombo2->setEditable(true);
    Opt点单 = new QRadioButton(QStringLiteral("点单"), this);
    Opt点单->setObjectName("Opt点单");
    Opt退单 = new QRadioButton(QStringLiteral("退单"), this);
    Opt退单->setObjectName("Opt退单");
    Opt赠送 = new QRadioButton(QStringLiteral("赠送"), this);
    Opt赠送->setObjectName("Opt赠送");
    Label6 = label("Label6", {});
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setAutoFillBackground(true);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), this);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0, 1, 5);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Label5, 1, 2);
    grid->addWidget(SmartNetXpButton加, 1, 3);
    grid->addWidget(SmartNetXpButton减, 1, 4);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(DBCombo1, 2, 1, 1, 4);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(DBCombo2, 3, 1, 1, 4);
    auto* opts = new QHBoxLayout;
    // The three options share this window as parent, so Qt keeps them mutually exclusive without a
    // button group.
    opts->addWidget(Opt点单);
    opts->addWidget(Opt退单);
    opts->addWidget(Opt赠送);
    grid->addLayout(opts, 4, 0, 1, 5);
    grid->addWidget(Label6, 5, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SmartNetXpButton确认);
    buttons->addWidget(SmartNetXpButton取消);
    buttons->addStretch();
    grid->addLayout(buttons, 6, 0, 1, 5);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();
    statusBar()->setPanelCount(2);
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));

    setHelpLine(Text1, QString::fromUtf8(kHelpQty), 1);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpHandler), 1);
    setHelpLine(DBCombo2, QString::fromUtf8(kHelpRemark), 1);
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(DBCombo1), static_cast<QWidget*>(DBCombo2)})
        w->installEventFilter(this);
    // In an editable combo the typing focus sits in its inner line edit, so that needs the filter
    // too or Enter and F4 would be missed there.
    if (DBCombo1->lineEdit()) DBCombo1->lineEdit()->installEventFilter(this);
    if (DBCombo2->lineEdit()) DBCombo2->lineEdit()->installEventFilter(this);

    QObject::connect(Opt点单, &QRadioButton::clicked, this, [this] { Opt点单_Click(); });
    QObject::connect(Opt退单, &QRadioButton::clicked, this, [this] { Opt退单_Click(); });
    QObject::connect(Opt赠送, &QRadioButton::clicked, this, [this] { Opt赠送_Click(); });
    SmartNetXpButton加->onClick = [this] { SmartNetXpButton加_Click(); };
    SmartNetXpButton减->onClick = [this] { SmartNetXpButton减_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm输入份数::Form_Load() {
    // Cleared first, so a limit from the previous dish cannot apply when this one has no stock
    // row.
    stockLimit.reset();
    // Colours are applied at each load rather than in the constructor, so the window follows the
    // current FormBackColor and MenuColor.
    ui::SetBackColor(this, FormBackColor);
    for (QWidget* w : {static_cast<QWidget*>(Opt点单), static_cast<QWidget*>(Opt退单),
                       static_cast<QWidget*>(Opt赠送)})
        ui::SetBackColor(w, FormBackColor);
    for (ui::XpButton* b : {SmartNetXpButton加, SmartNetXpButton减, SmartNetXpButton确认, SmartNetXpButton取消})
        b->setFaceColor(FormBackColor);
    ui::SetBackColor(Label6, MenuColor);

    // The lists: staff names and the standard remarks, in stored order.
    const QStringList names = lookup::StaffNames();
    QStringList remarks;
    for (auto& r : db::Connection::open(MenuDbPath())->query("SELECT 备注 FROM 点菜备注 ORDER BY rowid").rows)
        remarks << r[0].toString();
    DBCombo1->fill(names);
    DBCombo2->fill(remarks);
    // Handler and remark start blank after the lists are filled, so a dialog confirmed without
    // touching them returns empty texts.
    DBCombo1->setEditText({});
    DBCombo2->setEditText({});

    Label2->setText(InputTitle.trimmed());
    Text1->setText(InputDefault);
    Label5->setText(InputPrompt);
    // setChecked does not emit clicked, so Opt点单_Click does not run and InputDefault keeps the
    // sign it came with.
    Opt点单->setChecked(true);

    // A QtyStockId of 0 means the dish draws on no stock: the label is hidden and no limit is set.
    // With an id but no matching row the label stays visible and empty, and the quantity is again
    // unlimited.
    if (QtyStockId == 0) {
        Label6->hide();
    } else {
        Label6->show();
        Label6->clear();
        db::Rows r = db::Connection::open(CarDbPath())->query("SELECT 仓库, 数量 FROM 库存表 WHERE 编号=?", {QtyStockId});
        if (!r.empty()) {
            const double stock = r.rows[0][1].toDouble();
            stockLimit = stock;
            Label6->setText("<" + r.rows[0][0].toString() + QStringLiteral(">中余量为:") + NumberText(stock));
        }
    }
    Text1->selectAll();
    Text1->setFocus();
}

std::optional<double> Frm输入份数::quantity() { return LeadingFieldNumber(Text1, Label1->text()); }

void Frm输入份数::setQuantity(double q) { Text1->setText(NumberText(q)); }

void Frm输入份数::Opt点单_Click() {
    // The option decides the sign, not the user's typing: -2 becomes 2 here, and Opt退单_Click turns
    // 2 into -2. When the box yields no number, its text is left alone.
    if (const auto q = quantity()) setQuantity(std::fabs(*q));
    Text1->setFocus();
}

void Frm输入份数::Opt退单_Click() {
    // Taking the absolute value first keeps a repeated click from flipping the sign back.
    if (const auto q = quantity()) setQuantity(-std::fabs(*q));
    Text1->setFocus();
}

void Frm输入份数::Opt赠送_Click() {
    // On refusal giftAllowed has already moved the choice back to 点单 and made the quantity
    // positive, so nothing is left to do here.
    if (!giftAllowed()) return;
    if (const auto q = quantity()) setQuantity(std::fabs(*q));
    Text1->setFocus();
}

// A gift takes the line off the bill: the discount right's, as the board's gift button is.
// Without it the choice goes back to 点单 and the dialog stays open.
bool Frm输入份数::giftAllowed() {
    if (HasRight(QString::fromUtf8(kGiftRight))) return true;
    ui::Msg(RefusalText(QString::fromUtf8(kGiftRight)), QStringLiteral("提示"), ui::Icon::Information);
    // Checking the option in code does not fire its click handler, so the handler is called
    // directly to put the sign and the focus right.
    Opt点单->setChecked(true);
    Opt点单_Click();
    return false;
}

void Frm输入份数::SmartNetXpButton加_Click() {
    // Works in single precision and keeps fractions: 2.5 becomes 3.5.
    if (const auto q = quantity()) Text1->setText(SingleText(float(*q) + 1.0f));
    Text1->setFocus();
}

void Frm输入份数::SmartNetXpButton减_Click() {
    if (const auto typed = quantity()) {
        const float q = float(*typed) - 1.0f;
        // The button stops at 1: from 1.5 the result 0.5 is raised to 1, and from 1 it stays at 1.
        Text1->setText(SingleText(q < 1.0f ? 1.0f : q));
    }
    Text1->setFocus();
}

// Runs every check before writing any shared variable, so a refused confirmation leaves the
// results as they were and the dialog open.
void Frm输入份数::SmartNetXpButton确认_Click() {
    const std::optional<double> typed = NumberFieldValue(Text1, Label1, {.leading = true});
    if (!typed) {
        // Puts the quantity help back in the status bar, since the box needs correcting before
        // anything else.
        statusBar()->setPanelText(1, QString::fromUtf8(kHelpQty));
        return;
    }
    // Checked again here: the option may have been set without its click.
    if (Opt赠送->isChecked() && !giftAllowed()) return;
    const double q = *typed;
    // The limit is the stock read at load time and is not queried again here. On a shortfall the
    // number is selected, so typing replaces it.
    if (stockLimit && StockFallsShort(q, *stockLimit)) {
        TellStockShort();
        Text1->selectAll();
        Text1->setFocus();
        statusBar()->setPanelText(1, QString::fromUtf8(kHelpQty));
        return;
    }
    // The caller receives the text of the box; the parsed number served only the stock check.
    InputResult = Text1->text();
    InputOK = true;
    QtyHandler = DBCombo1->currentText();
    QtyRemark = DBCombo2->currentText();
    // The kinds are coded 1 for 点单, 2 for 退单 and 3 for 赠送, with 1 as the fallback.
    QtyKind = Opt退单->isChecked() ? 2 : Opt赠送->isChecked() ? 3 : 1;
    accept();
}

// Leaves QtyHandler, QtyRemark and QtyKind untouched, so they mean something only when InputOK is
// true.
void Frm输入份数::SmartNetXpButton取消_Click() {
    InputResult.clear();
    InputOK = false;
    reject();
}

bool Frm输入份数::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Esc is tested first, so it cancels from any filtered box; onEscape leads to the same
        // handler.
        if (key == Qt::Key_Escape) {
            SmartNetXpButton取消_Click();
            return true;
        }
        // Enter in the quantity only moves on to the handler, while Enter in either combo confirms
        // at once. The remark is therefore optional and is not a stop on the Enter path.
        if (o == Text1 && (enter || key == Qt::Key_Down)) {
            DBCombo1->setFocus();
            return true;
        }
        // Key events may arrive from the combo or from its inner line edit, so both count as being
        // in the combo.
        const bool inCombo = o == DBCombo1 || o == DBCombo2 || o == DBCombo1->lineEdit() || o == DBCombo2->lineEdit();
        if (inCombo && enter) {
            SmartNetXpButton确认_Click();
            return true;
        }
        if (inCombo && key == Qt::Key_F4) {
            (o == DBCombo1 || o == DBCombo1->lineEdit() ? DBCombo1 : DBCombo2)->showPopup();
            return true;
        }
    }
    return ui::Window::eventFilter(o, e);
}
