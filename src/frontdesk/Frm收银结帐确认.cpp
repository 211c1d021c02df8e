/*
 * Takes the payment of one bill in a modal window: it shows what is owed, accepts the whole amount
 * or a part of it, and can charge a member card. Form_Load copies the shared bill variables into
 * bill_, SetPrice turns that copy and the stored records into the boxes' figures, and PaymentStep
 * puts its questions before TakePayment stores anything. The outcome then either redraws the
 * figures for another try, closes the window or marks the bill settled. That mark is the disabled
 * state of Text9 and DBCombo2, which the key, focus and button handlers test to close the window.
 */
#include "frontdesk/Frm收银结帐确认.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/MemberCardUse.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <cmath>

namespace {

// Twips of the form.
constexpr int kWidth = 9000, kFrameWidth = kWidth - 120;
// Each top leaves 40 to 60 twips under the frame above, whose height is given where it is built:
// Frame3 runs from 620 to 620 + 1720 = 2340, Frame6 from 2380 to 2960, Frame7 from 3000 to 5280. A
// taller frame needs the tops below it moved too.
constexpr int kFrame3Top = 620, kFrame6Top = 2380, kFrame7Top = 3000, kFrame4Top = 5340;
// A column is caption, box and a gap of 120: 1000 + 1800 + 120 = 2920. Three of them after a left
// margin of 120 end at 8880, exactly kFrameWidth, so widening one part means narrowing another.
constexpr int kRowStep = 380, kBoxHeight = 300, kColumnStep = 2920, kCaptionWidth = 1000, kBoxWidth = 1800;

constexpr Colour kGreyBox = 0xE0E0E0, kRed = 0x0000FF;

// These and the messages below are UTF-8 bytes, so each use goes through QString::fromUtf8.
const char* kHelpAmount = "回车:下一项     F1:帮助     ";
const char* kHelpType = "回车:结帐确认   F1:帮助     F3:上一项   F4:下拉选择";
const char* kHelpTypeCard = "选择<记帐>为会员卡消费";
const char* kHelpDone = "结帐完成! 按ESC返回     F1:帮助      ";

const char* kNoCard = "没有输入会员卡!请到前台管理<编辑>功能中输入会员卡编号!";
const char* kGone = "该帐单已在别处结帐!";
const char* kAmountCaption = "本次收款";
const char* kBelowZero = "本次收款不能小于0,请重新输入!";

// The payments grid: 帐单表's columns in this order, so grid columns 3 to 6 are 金额 to 结帐日期.
const QStringList kPaymentColumns{"库编号", "帐单编号", "金额", "结帐方式", "收银员", "结帐日期"};
// Grid column and its width in characters: a digit's width, so a whole date fits (a "-" is narrower in this font).
const std::pair<int, int> kPaymentWidths[] = {{3, 12}, {4, 12}, {5, 14}, {6, 16}};

// Qt reports the main key as Key_Return and the keypad's as Key_Enter; cashiers may use either.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Makes a box for display only: grey, read-only and outside the tab order. Text9, the one box that
// is typed into, undoes these three settings after its creation.
QLineEdit* box(const char* name, QWidget* parent, int x, int y, int w, bool right = false) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setGeometry(ui::TwipsRect(x, y, w, kBoxHeight));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    ui::SetBackColor(t, kGreyBox);
    if (right) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

// Also makes the card's value labels, which start with an empty text and are filled by
// ShowLibValue.
QLabel* caption(const QString& name, const char* text, QWidget* parent, int x, int y, int w = kCaptionWidth) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setGeometry(ui::TwipsRect(x, y, w, kBoxHeight));
    return l;
}

QGroupBox* frame(const char* name, const QString& title, QWidget* parent, int top, int height) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(name);
    f->setGeometry(ui::TwipsRect(60, top, kFrameWidth, height));
    f->setAutoFillBackground(true);
    return f;
}

}  // namespace

// The window lives only for this call. When loading fails the reason has already been told, and
// the window is never shown.
void Frm收银结帐确认::Run() {
    Frm收银结帐确认 w;
    if (!w.Form_Load()) return;
    ui::ShowModal(&w);
}

Frm收银结帐确认::Frm收银结帐确认() : ui::Window("Frm收银结帐确认", QStringLiteral("结帐确认")) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kFrame4Top + 1500 + 420));

    Frame2 = frame("Frame2", {}, this, 0, 580);
    SmartNetXpButton打印 = new ui::XpButton("SmartNetXpButton打印", QStringLiteral("打印(&P)"), Frame2);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&M)"), Frame2);
    SmartNetXpButton退出 = new ui::XpButton("SmartNetXpButton退出", QStringLiteral("返回(&Q)"), Frame2);
    ui::PlaceInRow({SmartNetXpButton打印, SmartNetXpButton确认, SmartNetXpButton退出}, {120, 120, 1300, 380, 1400});

    // Four rows of three labelled boxes; the middle and right columns hold amounts.
    Frame3 = frame("Frame3", {}, this, kFrame3Top, 1720);
    // box is the address of the member pointer, so the loop below sets the member itself through
    // it.
    struct Cell {
        QLineEdit** box;
        const char *name, *caption;
    };
    const Cell cells[4][3] = {
        {{&Text2, "Text2", "编    号"}, {&Text15, "Text15", "收 银 员"}, {&Text8, "Text8", "预收订金"}},
        {{&Text3, "Text3", "台 卡 号"}, {&Text10, "Text10", "消费金额"}, {&Text14, "Text14", "已收金额"}},
        {{&Text4, "Text4", "客户名称"}, {&Text11, "Text11", "折    扣"}, {&Text12, "Text12", "最底消费"}},
        {{&Text1, "Text1", "会员编号"}, {&Text6, "Text6", "应收总额"}, {&Text7, "Text7", "实际应收"}},
    };
    // The position in the table is the position on the form. For row 3, column 2 the caption
    // starts at 120 + 2 * 2920 = 5960 and the box at 6960, both at 240 + 3 * 380 = 1380. Columns 1
    // and 2 are right-aligned as amounts, except Text15, which holds the operator's name.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const Cell& k = cells[r][c];
            const int left = 120 + c * kColumnStep, top = 240 + r * kRowStep;
            caption(QStringLiteral("Label") + k.name, k.caption, Frame3, left, top);
            // 实际应收 leaves room for the free-bill mark.
            const int w = (r == 3 && c == 2) ? kBoxWidth - 800 : kBoxWidth;
            *k.box = box(k.name, Frame3, left + kCaptionWidth, top, w, c > 0 && k.box != &Text15);
        }
    }
    ui::SetForeColor(Text7, kRed);
    Chk免单 = new QCheckBox(QStringLiteral("免单"), Frame3);
    Chk免单->setObjectName("Chk免单");
    // Fits beside the shortened box on its left, which ends at 6960 + 1000 = 7960: the mark starts
    // at 8000 and ends at 8780, inside the frame's 8880.
    Chk免单->setGeometry(ui::TwipsRect(120 + 2 * kColumnStep + kCaptionWidth + kBoxWidth - 760, 240 + 3 * kRowStep,
                                       780, kBoxHeight));
    Chk免单->setAttribute(Qt::WA_TransparentForMouseEvents);  // it only shows the free-bill flag
    Chk免单->setFocusPolicy(Qt::NoFocus);

    Frame6 = frame("Frame6", {}, this, kFrame6Top, 580);
    caption("LabelText9", "本次收款", Frame6, 120, 160);
    Text9 = box("Text9", Frame6, 120 + kCaptionWidth, 160, kBoxWidth);
    Text9->setReadOnly(false);
    Text9->setFocusPolicy(Qt::StrongFocus);
    ui::SetBackColor(Text9, 0xFFFFFF);
    LimitTyping(Text9, 12);  // 99999999.99 with a sign
    caption("LabelDBCombo2", "收款类型", Frame6, 120 + kColumnStep, 160);
    DBCombo2 = new ui::DataCombo("DBCombo2", false, Frame6);
    DBCombo2->setGeometry(ui::TwipsRect(120 + kColumnStep + kCaptionWidth, 150, kBoxWidth, kBoxHeight + 20));
    caption("LabelText5", "找    零", Frame6, 120 + 2 * kColumnStep, 160);
    Text5 = box("Text5", Frame6, 120 + 2 * kColumnStep + kCaptionWidth, 160, kBoxWidth, true);

    Frame7 = frame("Frame7", QStringLiteral("已收款表"), this, kFrame7Top, kFrame4Top - kFrame7Top - 60);
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", Frame7);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 300, kFrameWidth - 240, kFrame4Top - kFrame7Top - 480));
    MSFlexGrid1->setSelectByRow(true);

    // The card's figures: caption and value label, four to a row.
    Frame4 = frame("Frame4", QStringLiteral("会员卡信息"), this, kFrame4Top, 1500);
    const std::pair<QLabel**, std::pair<const char*, const char*>> values[] = {
        {&Label30, {"Label30", "姓    名"}},   {&Label28, {"Label28", "类    型"}},
        {&Label26, {"Label26", "允许折扣"}},   {&Label14, {"Label14", "单    位"}},
        {&Label13, {"Label13", "有效日期"}},   {&Label16, {"Label16", "透支限额"}},
        {&Label23, {"Label23", "卡内金额"}},   {&Label25, {"Label25", "已消费总额"}},
        {&Label19, {"Label19", "卡内余额"}},   {&Label21, {"Label21", "记帐后余额"}},
    };
    int i = 0;
    // The list's order decides the place, four to a row. The last entry has i = 9, so it stands in
    // column 1 of row 2: left 120 + 2180 = 2300, top 300 + 2 * 380 = 1060. Its label pointer leads
    // back to the member, which is set here.
    for (auto [label, names] : values) {
        const int left = 120 + (i % 4) * 2180, top = 300 + (i / 4) * kRowStep;
        caption(QStringLiteral("Caption") + names.first, names.second, Frame4, left, top, 1060);
        *label = caption(names.first, "", Frame4, left + 1080, top, 1060);
        ++i;
    }

    statusBar()->setObjectName("StatusBar1");
    setTabOrder(Text9, DBCombo2);
    setTabOrder(DBCombo2, MSFlexGrid1);

    setFieldKey(Text9, Qt::Key_Return, [this] { Text9_KeyDown(Qt::Key_Return); });
    for (int key : {Qt::Key_Return, Qt::Key_F3, Qt::Key_F4})
        setFieldKey(DBCombo2, key, [this, key] { DBCombo2_KeyDown(key); });
    // A key held with Shift, Ctrl or Alt is left to the grid. The keypad flag is masked out
    // because it only tells where the key sits.
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers m) {
        return !(m & ~Qt::KeypadModifier) && MSFlexGrid1_KeyDown(key);
    };
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    // activated comes from the user's choice, also when the same entry is chosen again, and not
    // from a text set in code. So SetPrice can put the type back to cash without starting the card
    // check.
    connect(DBCombo2, &QComboBox::activated, this, [this] { DBCombo2_Click(); });
    // One connection serves the focus handlers of both entry fields. Naming this as the context
    // object ends the connection with the window, which matters because qApp outlives it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A message box over the window borrows the focus and gives it back.
        if (now && now->window() != this) return;
        if (old == DBCombo2) DBCombo2_LostFocus();
        if (now == Text9) Text9_GotFocus();
        else if (now == DBCombo2) DBCombo2_GotFocus();
    });
    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

bool Frm收银结帐确认::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    // The order must match the fields of bill_. From here on the window works with this copy, and
    // only a Changed outcome in PaymentStep replaces figures in it.
    bill_ = {TableId, SessionId, WorkDept, BillDue, BillTotal, BillDiscount, BillFree, BillPrepaid, BillReceived,
             BillMinCharge};
    DataChanged = false;
    SetColor();
    statusBar()->setPanelCount(2);
    for (int p = 1; p <= 2; ++p) {
        statusBar()->setPanelText(p, {});
        statusBar()->setPanelWidth(p, ui::TwipsToPixelsX(5000));
    }
    // The payment types are filled in before SetPrice runs, since that sets the box to 现金. Without
    // the list the window does not open.
    try {
        auto car = db::Connection::open(CarDbPath());
        Dat方式 = db::Recordset::query(car, QStringLiteral("SELECT 付款方式 FROM 付款方式 ORDER BY rowid"));
        QStringList types;
        for (const auto& row : Dat方式->rows()) types << (row[0].isNull() ? QString() : row[0].toString());
        DBCombo2->fill(types);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    if (!SetPrice()) return false;
    // Columns 0 to 2 hold the occupancy and bill numbers: only the payment itself is shown.
    const int dash = ui::PixelsToTwipsX(fontMetrics().horizontalAdvance(QLatin1Char('0')));
    // Runs after SetPrice, which has bound the payments to the grid. All columns are closed first,
    // then the four listed ones opened, so a column added to the query stays hidden until it gets
    // a width.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (auto [c, chars] : kPaymentWidths) MSFlexGrid1->setColWidthTwips(c, chars * dash);
    if (!Text1->text().isEmpty()) ShowLibValue();
    ui::Window::focusField(Text9);
    return true;
}

void Frm收银结帐确认::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton打印, SmartNetXpButton确认, SmartNetXpButton退出}) b->setFaceColor(MenuColor);
    // The list's type is spelled out because group boxes and a check box share no deduced pointer
    // type.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame6, Frame7, Chk免单}) ui::SetBackColor(w, AreaColor);
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
}

// ---- the figures

void Frm收银结帐确认::readPayments() {
    auto lib = db::Connection::open(LibDbPath());
    // Reads the payments of this occupancy in the order of their rowid. The same column list makes
    // the query and the binding, so the two cannot drift apart; the fixed column numbers used for
    // widths and alignment still depend on its order.
    Dat帐单表 = db::Recordset::query(
        lib, "SELECT " + kPaymentColumns.join(',') + QStringLiteral(" FROM 帐单表 WHERE 库编号=? ORDER BY rowid"),
        {bill_.sessionId});
    BindRecords(MSFlexGrid1, Dat帐单表, following_, kPaymentColumns);
}

// Fills every figure again and can be called repeatedly. Both reads come before the first box is
// written, so a failed read leaves the boxes as they were. Total, due and discount come from
// bill_, while deposit, received and minimum charge come from view_; a changed bill must therefore
// be put into bill_ before the call.
bool Frm收银结帐确认::SetPrice() {
    try {
        view_ = ReadSettlement(bill_);
        readPayments();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    // A table that no longer holds the occupancy shows the bill's figures only; a payment is refused.
    Text2->setText(view_.found ? QString::number(view_.tableId) : QString());
    Text3->setText(view_.tableCard);
    Text1->setText(view_.memberCard);
    Text4->setText(view_.customer);
    Text15->setText(OperatorName);
    Text10->setText(FormatAmount(bill_.total));
    Text6->setText(FormatAmount(bill_.due));
    Text8->setText(FormatAmount(view_.deposit));
    Text14->setText(FormatAmount(view_.received));
    Text12->setText(FormatAmount(view_.minCharge));
    Text11->setText(FormatAmount(bill_.discount));
    // Never below 0, the minimum charge weighed against the bill before payments and deposit; a bill
    // of returns shows what it pays back.
    Text7->setText(FormatAmount(owed()));
    // Each redraw goes back to cash, so after a part payment by card the card has to be chosen
    // again for the next part.
    DBCombo2->setText(QStringLiteral("现金"));
    Chk免单->setChecked(bill_.free);
    // Overwrites whatever was typed with the whole amount still owed, so a plain Enter in both
    // fields pays the bill in full.
    Text9->setText(FormatAmount(owed()));
    if (Text1->text().isEmpty()) SetNoShowLib();
    return true;
}

// ---- the member card

void Frm收银结帐确认::SetLibBank() {
    for (QLabel* l : {Label30, Label28, Label26, Label14, Label13, Label16, Label23, Label25, Label19, Label21})
        l->clear();
}

// The window keeps its size, so it opens at the same place with its buttons where the
// cashier's hand expects them, card or no card.
void Frm收银结帐确认::SetNoShowLib() { Frame4->hide(); }

void Frm收银结帐确认::ShowLibValue() {
    // Dropped before the read, so an error or an unknown number leaves no card rather than the
    // previous one. There is no result to test: callers look at card_.
    card_.reset();
    try {
        if (!Text1->text().isEmpty()) card_ = members::ReadCard(Text1->text());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (!card_) {
        SetLibBank();
        return;
    }
    Label30->setText(card_->name);
    Label28->setText(card_->type);
    Label26->setText(NumberText(card_->discount));
    Label14->setText(card_->unit);
    Label13->setText(card_->validDate);
    Label16->setText(NumberText(card_->limit));
    Label23->setText(FormatAmount(card_->topUps));
    Label25->setText(FormatAmount(card_->spent));
    Label19->setText(FormatAmount(card_->balance()));
    // The balance after charging is known only once there is an amount; SetLinValue fills it in.
    Label21->setText(FormatAmount(0));
    MSFlexGrid1->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 4; c <= 6; ++c) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
}

void Frm收银结帐确认::tellLimit() {
    // The limit is shown without its sign, so a stored -500 reads as 500; with no card it is 0.
    const double limit = card_ ? std::abs(card_->limit) : 0;
    ui::Msg(QStringLiteral("该卡的透支限额是 ") + NumberText(limit), QStringLiteral("提示"), ui::Icon::Information);
    ui::Window::focusField(DBCombo2);
}

// Says whether the bill's card may be charged, telling the cashier when it may not. SetLinValue
// dereferences card_ after a true answer, so true must go on meaning that a card was read.
bool Frm收银结帐确认::CardChosen() {
    if (Text1->text().isEmpty()) {
        ui::Msg(QString::fromUtf8(kNoCard), QStringLiteral("提示"), ui::Icon::Information);
        return false;
    }
    ShowLibValue();  // the card as stored now: another workstation's charges and reports count
    if (!CardUsableOrTold(card_)) {
        ui::Window::focusField(DBCombo2);
        return false;
    }
    return true;
}

void Frm收银结帐确认::DBCombo2_Click() {
    // The answer is not needed here: picking the card type only warns early, and PaymentStep
    // checks again before it asks or stores anything.
    if (DBCombo2->text() == kCardPayment) CardChosen();
}

// Checks and confirms a charge without making it. The balance after charging is shown first, so it
// is on screen during the limit message or the question: a balance of 100 and an amount of 30 show
// 70. The card is read once more here because time may have passed at the previous question.
bool Frm收银结帐确认::SetLinValue(double amount) {
    if (!CardChosen()) return false;
    Label21->setText(FormatAmount(card_->balance() - amount));
    if (!members::WithinLimit(*card_, amount)) {
        tellLimit();
        return false;
    }
    if (ui::Msg("是否确定记帐到<" + card_->name + ">?", QStringLiteral("记帐确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes) {
        ui::Window::focusField(DBCombo2);
        return false;
    }
    return true;
}

// ---- the payment step

// What 实际应收 shows and 本次收款 proposes: the amount due, or what a bill of returns pays back
// (negative).
double Frm收银结帐确认::owed() const { return view_.refund ? *view_.refund : view_.due; }

// The amount typed into 本次收款 by the entry rule, never below 0, nor below the refund of a bill
// of returns; none, told, when refused.
std::optional<double> Frm收银结帐确认::typedPayment() {
    const std::optional<double> paid = AmountFieldValue(Text9, QString::fromUtf8(kAmountCaption));
    // With 80 owed the lowest entry is 0. With a refund of 25, owed is -25, so -25 is accepted and
    // -30 refused.
    const double lowest = std::min(owed(), 0.0);
    if (paid && CompareNumbers(*paid, lowest) < 0) {
        ui::Msg(lowest < 0 ? QStringLiteral("本次收款不能小于") + FormatAmount(lowest) + QStringLiteral(",请重新输入!")
                           : QString::fromUtf8(kBelowZero),
                QStringLiteral("提示"), ui::Icon::Information);
        ui::Window::focusField(Text9);
        return std::nullopt;
    }
    return paid;
}

// Returns nothing on purpose of its callers' test: a settled bill shows in the two disabled entry
// fields, and any other ending leaves them enabled.
void Frm收银结帐确认::PaymentStep() {
    const std::optional<double> typed = typedPayment();
    if (!typed) return;
    const double due = owed(), paid = *typed;
    const QString type = DBCombo2->text();
    const bool byCard = type == kCardPayment;
    if (byCard && !CardChosen()) return;  // a card it may not be charged to is refused before anything is asked
    // Reaching the amount owed makes the payment final. With 80 owed, 100 is final and leaves 20
    // change, while 50 is a part payment; on a bill owing -25, typing -25 is final with no change.
    const bool final = AtLeast(paid, due);
    // Asked before anything is stored: no transaction is open while the cashier reads.
    if (final) {
        // Shown before the question so that the cashier sees the change while deciding. It is
        // provisional: once the bill is settled, the change returned by TakePayment replaces it.
        Text5->setText(FormatAmount(paid - due));
        if (ui::Msg(QStringLiteral("是否确认结帐?"), QStringLiteral("结帐确认"), ui::Icon::Question, ui::Buttons::YesNo,
                    ui::Answer::Yes) != ui::Answer::Yes)
            return;
    } else if (ui::Msg(QStringLiteral("本次收款额不足，是否确认分批结帐?"), QStringLiteral("结帐确认"), ui::Icon::Question,
                       ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    // A final payment charges the card what it pays of the bill, the change aside.
    if (byCard && !SetLinValue(final ? due : paid)) return;

    PaymentOutcome out;
    try {
        // Passes the bill as this window knows it and the amount as typed, change included. The
        // card checks above do not bind it: it can still answer that the bill or the card has
        // changed since.
        out = TakePayment(bill_,
                          {type, paid, Text15->text(), BusinessDate(), QDateTime::currentDateTime(), DiscountLimit});
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    switch (out.result) {
    case PaymentResult::Changed:
        // Shown again as stored now; the cashier checks the new amount and pays again.
        bill_.due = out.price;
        // These go to ReadSettlement as 0 together with the new price, so the old bill's values
        // are not carried over. Their boxes are filled from view_, not from here.
        bill_.received = bill_.minCharge = 0;
        bill_.total = out.total;
        bill_.discount = out.discount;
        bill_.free = out.free;
        // Redrawn before the message, so the new amounts are already visible behind it.
        SetPrice();
        ui::Msg(BillChangedMessage(), QStringLiteral("提示"), ui::Icon::Information);
        ui::Window::focusField(Text9);
        return;
    case PaymentResult::ReceivedRefused:  // typed again on the board, after 续单
        ui::Msg(out.receivedRefusal, QStringLiteral("提示"), ui::Icon::Information);
        ui::Window::focusField(Text9);
        return;
    // Closes without writing the shared table variables, which only a settled bill does.
    case PaymentResult::Gone:
        ui::Msg(QString::fromUtf8(kGone), QStringLiteral("提示"), ui::Icon::Information);
        close();
        return;
    case PaymentResult::UnknownCard:
        // Reads the card again, which blanks its figures when the number is not found.
        ShowLibValue();
        ui::Msg(members::UnknownCardText(), QStringLiteral("提示"), ui::Icon::Information);
        ui::Window::focusField(DBCombo2);
        return;
    case PaymentResult::UnusableCard:  // reported lost or cancelled meanwhile
        ShowLibValue();
        ui::Msg(out.cardRefusal, QStringLiteral("提示"), ui::Icon::Information);
        ui::Window::focusField(DBCombo2);
        return;
    case PaymentResult::OverLimit:  // charged meanwhile at another workstation
        ShowLibValue();
        tellLimit();
        return;
    case PaymentResult::Partial:
        // Shows the card's balance after this charge. SetPrice then proposes the next amount and
        // resets the type, so byCard had to be taken from the box beforehand.
        if (byCard) ShowLibValue();
        SetPrice();
        ui::Window::focusField(Text9);
        return;
    // The only outcome that goes on below the switch; each of the others returns.
    case PaymentResult::Settled:
        break;
    }
    // Hands the settled table and occupancy back through the shared variables, taken from what
    // ReadSettlement found.
    TableNo = view_.tableNo;
    TableId = std::int32_t(view_.tableId);
    SessionId = std::int32_t(view_.sessionId);
    Text5->setText(FormatAmount(out.change));
    // The payment is already stored, so a failed read is only told and the window still goes on to
    // its settled state.
    try {
        readPayments();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (byCard) ShowLibValue();
    // Text9 is disabled first. Disabling the focused DBCombo2 makes Qt move the focus on, and it
    // must not land in Text9; the grid's focus handler also tests Text9 to show the closing hint.
    Text9->setEnabled(false);
    DBCombo2->setEnabled(false);
}

// ---- handlers

void Frm收银结帐确认::Text9_GotFocus() {
    // With all of it selected, the first digit typed replaces the proposed amount.
    Text9->selectAll();
    statusBar()->setPanelText(1, QString::fromUtf8(kHelpAmount));
    statusBar()->setPanelText(2, {});
}

// Enter moves on to the payment type. A refused amount also returns true, since the key has been
// dealt with and the focus stays for a new entry.
bool Frm收银结帐确认::Text9_KeyDown(int key) {
    if (!isEnter(key)) return false;
    const std::optional<double> paid = typedPayment();
    if (!paid) return true;
    // A preview that stores nothing: with 80 due, 100 shows 20 and 50 shows 0.
    const double change = *paid - view_.due;
    Text5->setText(FormatAmount(CompareNumbers(change, 0) >= 0 ? change : 0));
    ui::Window::focusField(DBCombo2);
    return true;
}

void Frm收银结帐确认::DBCombo2_GotFocus() {
    statusBar()->setPanelText(1, QString::fromUtf8(kHelpType));
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpTypeCard));
}

bool Frm收银结帐确认::DBCombo2_KeyDown(int key) {
    if (key == Qt::Key_F3) {
        ui::Window::focusField(Text9);
        return true;
    }
    if (key == Qt::Key_F4) return ui::OpenDropDown(DBCombo2);
    if (!isEnter(key)) return false;
    PaymentStep();
    // A disabled Text9 means that PaymentStep settled the bill; after a refusal or a part payment
    // the focus stays where that step put it.
    if (!Text9->isEnabled()) {
        MSFlexGrid1->setFocus();
        // Leaving the disabled box closes the window, also where no focus change is reported.
        DBCombo2_LostFocus();
    }
    return true;
}

void Frm收银结帐确认::DBCombo2_LostFocus() {
    statusBar()->setPanelText(2, {});
    // For an enabled box, losing the focus only clears the hint. After settling, this can run
    // twice, from the focus change and from the key handler, and the visibility test keeps the
    // second run from closing again.
    if (!DBCombo2->isEnabled() && isVisible()) close();
}

void Frm收银结帐确认::MSFlexGrid1_GotFocus() {
    // The grid can also be reached by Tab before the bill is settled; the hint then stays as it
    // was.
    if (!Text9->isEnabled()) statusBar()->setPanelText(1, QString::fromUtf8(kHelpDone));
}

bool Frm收银结帐确认::MSFlexGrid1_KeyDown(int key) {
    if (key != Qt::Key_Escape) return false;
    close();
    return true;
}

void Frm收银结帐确认::SmartNetXpButton打印_Click() {}

void Frm收银结帐确认::SmartNetXpButton确认_Click() {
    PaymentStep();
    DataChanged = true;
    // The focus change caused by disabling DBCombo2 may have closed the window already, hence the
    // visibility test. If the focus was on the button, no such change came and the window is
    // closed here.
    if (!DBCombo2->isEnabled() && isVisible()) close();
}

// Leaves without a question; part payments taken earlier in this window stay stored.
void Frm收银结帐确认::SmartNetXpButton退出_Click() { close(); }
