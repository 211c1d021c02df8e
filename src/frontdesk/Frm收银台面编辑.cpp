/*
 * Edits one row of 台面表 in a modal window that is built once and loaded again at each opening.
 * Loading fills the fields and keeps a copy of their texts; saving compares against that copy,
 * checks rights, card and numbers, then writes the differences in one transaction. The banquet
 * buttons bypass that path: they act on the stored tables at once, and the window then re-reads
 * its row. Both paths carry session_, the occupancy number read at load, so that an action meant
 * for one occupancy is not applied to the next. The row is selected by the shared TableId, which
 * must be set before the load.
 */
#include "frontdesk/Frm收银台面编辑.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "frontdesk/Banquets.h"
#include "frontdesk/Frm选择台号.h"
#include "frontdesk/LineMarks.h"
#include "frontdesk/MemberCardUse.h"
#include "members/MemberCards.h"
#include "platform/db/Database.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

// The hint texts are UTF-8 bytes in plain char pointers, so they go through QString::fromUtf8
// before they reach the status bar.
const char* kHelpFirst = "回车:确认     下光标:编辑下一项     F1:帮助";
const char* kHelpGuests = "回车:下一项      F1:帮助";
const char* kHelpNext = "回车:下一项     F1:帮助";
const char* kHelpCombo = "回车:下一项     F1:帮助     F3:前一项     F4:下拉菜单";
const char* kHelpLast = "确认:下一项     F1:帮助";
// Used as the frame's title at construction, for a table that is not joined to another, and again
// after a split.
const QString kBanquetCaption = QStringLiteral("台面合并表");

// What the platform says of a row another workstation changed meanwhile.
const QString kChangedElsewhere = QStringLiteral("数据已被其他工作站修改,请重新读取后再试!");

// The number of guests is a count: the leading number made whole, never negative.
qint64 guests(double typed) {
    // Halves go to the even neighbour: 2.5 guests become 2 and 3.5 become 4.
    const double n = RoundHalfEven(typed);
    // Written as a negated comparison so that a value that is not a number also ends as 0, along
    // with zero and negatives such as -3.
    if (!(n > 0)) return 0;
    // The limit is tested while the value is still a double, because converting a double too large
    // for the integer type is undefined. Anything at or above 2147483647 is stored as 2147483647.
    return n >= double(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                  : qint64(n);
}

}  // namespace

// The same window object serves every opening, so whatever the last use left in fields and members
// lasts until Form_Load replaces it.
Frm收银台面编辑& Frm收银台面编辑::Instance() { return ui::KeptWindow([] { return new Frm收银台面编辑(); }); }

void Frm收银台面编辑::Run() {
    Frm收银台面编辑& w = Instance();
    // When loading fails the user has already been told, so no window appears.
    if (!w.Form_Load()) return;
    ui::ShowModal(&w);
}

// Builds the widgets, the layout and the key handling once. No table data is touched here;
// Form_Load supplies it at each opening.
Frm收银台面编辑::Frm收银台面编辑() : ui::Window("Frm收银台面编辑", QStringLiteral("收银台面编辑"), true) {
    auto line = [](const char* name, QWidget* parent, int typed = 0) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        // The default of 0 means that no typing limit is set, which is how the display-only fields
        // are made.
        if (typed > 0) LimitTyping(e, typed);
        return e;
    };
    // Read-only stops typing but not setText. Text11 depends on this: the cashier cannot type a
    // discount, yet the card lookup can replace it.
    auto shown = [&](const char* name, QWidget* parent) {
        QLineEdit* e = line(name, parent);
        e->setReadOnly(true);
        return e;
    };

    Frame1 = ui::NewStrip(this, "Frame1", 560);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame1);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame1);
    ui::LayInStrip(Frame1, {SmartNetXpButton确认, SmartNetXpButton取消});

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Text1 = shown("Text1", Frame2);
    Text7 = shown("Text7", Frame2);
    Text9 = shown("Text9", Frame2);
    Text10 = shown("Text10", Frame2);
    Text2 = line("Text2", Frame2, 10);
    Text3 = line("Text3", Frame2, 10);
    Text11 = shown("Text11", Frame2);
    Text4 = line("Text4", Frame2, 20);
    Text5 = line("Text5", Frame2, 20);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame2);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame2);
    Text6 = line("Text6", Frame2, 20);
    Text13 = line("Text13", Frame2, 20);
    Text14 = line("Text14", Frame2, 20);
    Text12 = shown("Text12", Frame2);
    Chk免单 = new QCheckBox(QStringLiteral("免单"), Frame2);
    Chk免单->setObjectName("Chk免单");
    Chk免单->setAutoFillBackground(true);

    auto* g = new QGridLayout(Frame2);
    const std::pair<const char*, QWidget*> left[] = {{"台    号", Text1}, {"部    门", Text7}, {"开机日期", Text9},
                                                     {"开机时间", Text10}, {"台卡号码", Text2}, {"人    数", Text3},
                                                     {"折 扣", Text11},   {"会员卡号", Text4}};
    const std::pair<const char*, QWidget*> right[] = {{"客户姓名", Text5}, {"收 银 员", DBCombo2}, {"业 务 员", DBCombo1},
                                                      {"备    注", Text6}, {"最底消费", Text13},  {"计时单价", Text14},
                                                      {"预收订金", Text12}};
    // r is the grid row and is advanced as each field is placed. The left list has eight entries
    // and fills rows 0 to 7.
    int r = 0;
    for (const auto& [caption, w] : left) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), Frame2), r, 0);
        g->addWidget(w, r++, 1);
    }
    r = 0;
    for (const auto& [caption, w] : right) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), Frame2), r, 2);
        // The hourly price shares its cell with a unit label, so the two go in as a nested layout
        // instead of a single widget.
        if (w == Text14) {
            auto* price = new QHBoxLayout;
            price->addWidget(Text14);
            price->addWidget(new QLabel(QStringLiteral("/每小时"), Frame2));
            g->addLayout(price, r++, 3);
        } else {
            g->addWidget(w, r++, 3);
        }
    }
    // The right list has seven entries, so r is 7 here and the check box lands beside the card
    // number, the last row on the left.
    g->addWidget(Chk免单, r, 3);

    Frame3 = new QGroupBox(kBanquetCaption, this);
    Frame3->setObjectName("Frame3");
    Frame3->setAutoFillBackground(true);
    Text8 = new QPlainTextEdit(Frame3);
    Text8->setObjectName("Text8");
    Text8->setReadOnly(true);
    SmartNetXpButton增台 = new ui::XpButton("SmartNetXpButton增台", QStringLiteral("增台(&A)"), Frame3);
    SmartNetXpButton增台->setToolTip(QStringLiteral("合并空台面"));
    SmartNetXpButton并台 = new ui::XpButton("SmartNetXpButton并台", QStringLiteral("并台(&B)"), Frame3);
    SmartNetXpButton并台->setToolTip(QStringLiteral("合并已开机的台房"));
    SmartNetXpButton拆并 = new ui::XpButton("SmartNetXpButton拆并", QStringLiteral("拆并(&D)"), Frame3);
    auto* banquet = new QHBoxLayout(Frame3);
    banquet->addWidget(Text8, 1);
    auto* buttons = new QVBoxLayout;
    for (ui::XpButton* b : {SmartNetXpButton增台, SmartNetXpButton并台, SmartNetXpButton拆并}) buttons->addWidget(b);
    buttons->addStretch();
    banquet->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Frame1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 4);
    body->addWidget(Frame2);
    body->addWidget(Frame3);
    outer->addLayout(body);
    setFixedSize(ui::TwipsToPixelsX(8400), ui::TwipsToPixelsY(7800));

    statusBar()->setPanelCount(1);
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));

    // Keys: each field's Enter, Down, Up and F3 as the cashier moves through them.
    fields_ = {Text2, Text3, Text4, Text5, DBCombo2, DBCombo1, Text6, Text13, Text14};
    // The returned handler holds its own copy of the target pointer, so it stays usable after the
    // constructor's locals are gone.
    const auto go = [this](QWidget* to) { return [to] { focusField(to); }; };
    setFieldKey(Text2, Qt::Key_Return, go(Text3));
    setFieldKey(Text2, Qt::Key_Down, go(Text3));
    setFieldKey(Text2, Qt::Key_Escape, [this] { SmartNetXpButton取消_Click(); });
    setFieldKey(Text3, Qt::Key_Return, go(Text4));
    setFieldKey(Text3, Qt::Key_Down, go(Text4));
    setFieldKey(Text3, Qt::Key_Up, go(Text2));
    // Leaving the card field by Enter or Down goes through the lookup, which decides where the
    // focus lands: on the customer, or back here when the card is refused. Up skips the lookup.
    setFieldKey(Text4, Qt::Key_Return, [this] { Text4_Lookup(); });
    setFieldKey(Text4, Qt::Key_Down, [this] { Text4_Lookup(); });
    setFieldKey(Text4, Qt::Key_Up, go(Text3));
    setFieldKey(Text5, Qt::Key_Return, go(DBCombo2));
    setFieldKey(Text5, Qt::Key_Down, go(DBCombo2));
    setFieldKey(Text5, Qt::Key_Up, go(Text4));
    setFieldKey(DBCombo2, Qt::Key_Return, go(DBCombo1));
    // The combo boxes step back with F3 where the text fields use Up. No Up or Down handler is set
    // for them here.
    setFieldKey(DBCombo2, Qt::Key_F3, go(Text5));
    setFieldKey(DBCombo1, Qt::Key_Return, go(Text6));
    setFieldKey(DBCombo1, Qt::Key_F3, go(DBCombo2));
    for (ui::DataCombo* c : {DBCombo2, DBCombo1}) setFieldKey(c, Qt::Key_F4, [c] { ui::OpenDropDown(c); });
    setFieldKey(Text6, Qt::Key_Return, go(Text13));
    setFieldKey(Text6, Qt::Key_Down, go(Text13));
    setFieldKey(Text6, Qt::Key_Up, go(DBCombo1));
    setFieldKey(Text13, Qt::Key_Return, go(Text14));
    setFieldKey(Text13, Qt::Key_Down, go(Text14));
    setFieldKey(Text13, Qt::Key_Up, go(Text6));
    // Enter or Down in the last field saves, just as the button does. The save handler therefore
    // has to check for itself whether saving is allowed.
    setFieldKey(Text14, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text14, Qt::Key_Down, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text14, Qt::Key_Up, go(Text13));
    // Esc means undo in these fields, while in Text2 it closes the window. The loop variable is
    // captured by value so that each handler restores its own field.
    for (QWidget* f : fields_)
        if (f != Text2) setFieldKey(f, Qt::Key_Escape, [this, f] { restore(f); });

    setHelpLine(Text2, QString::fromUtf8(kHelpFirst), 1);
    setHelpLine(Text3, QString::fromUtf8(kHelpGuests), 1);
    for (QWidget* f : {static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text6),
                       static_cast<QWidget*>(Text13)})
        setHelpLine(f, QString::fromUtf8(kHelpNext), 1);
    setHelpLine(DBCombo2, QString::fromUtf8(kHelpCombo), 1);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpCombo), 1);
    setHelpLine(Text14, QString::fromUtf8(kHelpLast), 1);

    // Tab follows the same path as Enter and adds the check box at the end. Ten widgets make nine
    // neighbouring pairs, hence the i + 1 bound.
    QWidget* order[] = {Text2, Text3, Text4, Text5, DBCombo2, DBCombo1, Text6, Text13, Text14, Chk免单};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    // The snapshot is taken at every entry, so Esc returns to the text the field had when it was
    // last entered, which may already differ from the loaded one.
    onFieldEntered(fields_, [this](QWidget* field) { remember(field); });

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
    SmartNetXpButton增台->onClick = [this] { SmartNetXpButton增台_Click(); };
    SmartNetXpButton并台->onClick = [this] { SmartNetXpButton并台_Click(); };
    SmartNetXpButton拆并->onClick = [this] { SmartNetXpButton拆并_Click(); };
}

// ---- loading

bool Frm收银台面编辑::Form_Load() {
    DataChanged = false;
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    statusBar()->setPanelText(1, {});
    // The old recordset is dropped before its connection is replaced. If opening then fails, the
    // empty optional also makes the save handler return at once.
    Dat收银.reset();
    cash_ = OpenOrTell(CashDbPath());
    if (!cash_) return false;
    if (!LoadRecords(Dat收银, [this] {
            return db::Recordset::query(cash_, QStringLiteral("SELECT rowid AS rowid, * FROM 台面表 WHERE 编号=?"),
                                        {TableId}, QStringLiteral("台面表"));
        }))
        return false;
    // A table that is gone opens with empty fields and nothing to save or join.
    const bool found = Dat收银->recordCount() > 0;
    SmartNetXpButton确认->setEnabled(found);

    // Both staff boxes list the staff names; a name typed or stored that is not among them is kept as it is.
    QStringList staff;
    // A failed staff read does not stop the load: the error is shown, both lists are filled empty,
    // and the stored names are still put into the boxes below.
    try {
        staff = lookup::StaffNames(lookup::Staff::Named);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    DBCombo2->fill(staff);
    DBCombo1->fill(staff);

    const db::Recordset& t = *Dat收银;
    // Without a row nothing may be read from the recordset, so these helpers return an empty
    // variant or string. The conversions below turn that into 0, blank or unchecked.
    const auto value = [&](const char* column) { return found ? t.field(QString::fromUtf8(column)) : QVariant(); };
    const auto text = [&](const char* column) { return found ? t.text(QString::fromUtf8(column)) : QString(); };
    // A null 库编号 becomes 0 here, which matches the coalesce(库编号,0) in the save's check. Both sides
    // must keep the same rule, or a table without an occupancy could not be saved.
    session_ = value("库编号").toLongLong();
    Text1->setText(text("台号"));
    Text7->setText(text("部门"));
    Text9->setText(text("开房日期"));
    Text10->setText(text("开房时间"));
    Text2->setText(text("台卡号"));
    Text3->setText(ValueText(value("人数")));
    Text11->setText(ValueText(value("折扣")));
    Text4->setText(text("会员卡号"));
    Text5->setText(text("客户"));
    DBCombo2->setText(text("收银员"));
    DBCombo1->setText(text("业务员"));
    Text6->setText(text("备注"));
    Text13->setText(FormatAmount(value("最底消费").toDouble()));
    Text14->setText(FormatAmount(value("房间单价").toDouble()));
    Text12->setText(ValueText(value("预付金额")));
    Text8->setPlainText(text("宴席台面表"));

    // A non-zero 主台面编号 marks a table joined under a main one. Such a table can only be split off
    // and its card field is locked; other tables can only take in further ones. A missing row
    // gives 0, and found then keeps all three buttons disabled.
    const bool sub = value("主台面编号").toLongLong() != 0;
    Frame3->setTitle(sub ? SubTableCaption(text("主台面")) : kBanquetCaption);
    SmartNetXpButton增台->setEnabled(found && !sub);
    SmartNetXpButton并台->setEnabled(found && !sub);
    SmartNetXpButton拆并->setEnabled(found && sub);
    Text4->setReadOnly(sub);
    Chk免单->setChecked(StoredTrue(value("免单")));

    shown_.clear();
    // Text11 is not in fields_ because the cashier does not step through it, but the card lookup
    // can change it, so its loaded text is kept separately.
    shown_[Text11] = Text11->text();
    // The texts are read back from the controls after filling, so display formatting does not
    // count as a change: an amount is compared with its own formatted form, not with the stored
    // number.
    for (QWidget* f : fields_) shown_[f] = ui::FieldText(f);
    shownFree_ = Chk免单->isChecked();
    focusText_.clear();
    Text2->setFocus();
    // Called directly because setting the focus on a window that is still hidden, or on a field
    // that already has it, need not raise an entry event. Without it Esc and the selection would
    // have no starting point.
    remember(Text2);
    DataChanged = false;
    return true;
}

// Runs at every load, so the kept window picks up the shared colours as they stand at that
// opening.
void Frm收银台面编辑::SetColor() {
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Chk免单)})
        ui::SetBackColor(w, AreaColor);
    for (ui::XpButton* b : {SmartNetXpButton增台, SmartNetXpButton并台, SmartNetXpButton拆并}) b->setFaceColor(AreaColor);
    ui::SetBackColor(Frame1, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

// Takes the text that Esc will bring back and selects the content, so the next typing replaces it.
// A combo box has a line edit to select in only when it is editable, hence the null test.
void Frm收银台面编辑::remember(QWidget* field) {
    focusText_[field] = ui::FieldText(field);
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(field); c && c->lineEdit()) c->lineEdit()->selectAll();
}

void Frm收银台面编辑::restore(QWidget* field) {
    // The text goes back before the focus moves, since entering a field takes a new snapshot and
    // would otherwise record the text being undone.
    ui::SetFieldText(field, focusText_.value(field));
    focusField(field);
    // Covers the usual case where the field already had the focus and no entry event follows. A
    // second Esc then changes nothing.
    remember(field);
}

// ---- the member card

void Frm收银台面编辑::Text4_Lookup() {
    const QString cardNo = Text4->text();
    // An empty number asks nothing of the card file and simply moves on to the customer.
    if (!cardNo.isEmpty()) {
        std::optional<members::Card> card;
        // A failed read leaves name and discount untouched, because it says nothing about the
        // card. Only a card that was read and refused clears them.
        try {
            card = members::ReadCard(cardNo);
        } catch (const std::exception& e) {
            ShowDbError(e);
            focusField(Text4);
            return;
        }
        // A card lost, cancelled or past its date gives no discount, as an unknown number gives none.
        if (!CardUsableOrTold(card)) {
            Text5->clear();
            // Writing "0" can itself be a change. If the table was loaded with a discount of 10,
            // the texts now differ and saving asks for the discount right.
            Text11->setText(QStringLiteral("0"));
            focusField(Text4);
            // The refused number stays in the field but is selected, so the next card number typed
            // replaces it.
            remember(Text4);
            return;
        }
        Text5->setText(card->name);
        Text11->setText(NumberText(card->discount));
    }
    focusField(Text5);
}

// ---- saving

void Frm收银台面编辑::SmartNetXpButton确认_Click() {
    // The key handlers call this without going through the button, so its enabled state is tested
    // here along with a failed load and a missing row.
    if (!Dat收银 || !cash_ || Dat收银->recordCount() == 0 || !SmartNetXpButton确认->isEnabled()) return;
    db::Recordset& t = *Dat收银;
    // Only what the cashier changed is written, so a column another workstation changed
    // meanwhile is not overwritten with what this dialog showed; 宴席台面表 is the banquet
    // steps' alone.
    const auto changed = [this](QWidget* f) { return ui::FieldText(f) != shown_.value(f); };
    // What makes the bill smaller or free needs the discount right: the free bill, the discount a
    // card brought, the minimum charge and the hourly price. Told before anything is read or held.
    QWidget* reduction = nullptr;
    // The chain stops at the first difference, which is enough because all four need the same
    // right. The widget it picks only decides where the focus goes after a refusal.
    if (Chk免单->isChecked() != shownFree_) reduction = Chk免单;
    else if (changed(Text11)) reduction = Text4;  // the card lookup set it
    else if (changed(Text13)) reduction = Text13;
    else if (changed(Text14)) reduction = Text14;
    if (reduction && !HasRight(QStringLiteral("折扣操作"))) {
        ui::Msg(RefusalText(QStringLiteral("折扣操作")), QStringLiteral("提示"), ui::Icon::Information);
        focusField(reduction);
        return;
    }
    // A card typed and saved without its lookup, or refused by it, is tested as stored now: no table
    // carries a card it may not use.
    if (changed(Text4) && !Text4->text().isEmpty()) {
        // A card number still equal to the loaded text is not tested again, so other details can
        // be saved without a card check.
        try {
            if (!UsableCardOrTold(Text4->text())) {
                focusField(Text4);
                remember(Text4);
                return;
            }
        } catch (const std::exception& e) {
            ShowDbError(e);
            focusField(Text4);
            return;
        }
    }
    // Read before the row is opened: a refused box is told with nothing held open, and stores nothing.
    std::optional<double> guestCount, discount, minimum, hourly;
    // Each of these assigns inside the condition: a changed field that yields no number ends the
    // save. Afterwards an empty optional can only mean that the field was not changed, and the
    // writes below rely on that.
    if (changed(Text3) && !(guestCount = LeadingFieldNumber(Text3, QStringLiteral("人数")))) return;
    if (changed(Text11) && !(discount = NumberFieldValue(Text11, QStringLiteral("折扣"), {.required = false}))) return;
    if (changed(Text13) &&
        !(minimum = AmountFieldValue(Text13, QStringLiteral("最底消费"), {.leading = true, .required = false})))
        return;
    if (changed(Text14) &&
        !(hourly = AmountFieldValue(Text14, QStringLiteral("计时单价"), {.leading = true, .required = false})))
        return;
    try {
        // The occupancy check and the write share this transaction, and an exception leaves it
        // before the commit.
        db::Transaction tx(*cash_);
        // The table still holds the occupancy this dialog shows.
        if (cash_->query(QStringLiteral("SELECT 1 FROM 台面表 WHERE 编号=? AND coalesce(库编号,0)=?"), {TableId, session_})
                .empty())
            throw db::Error(kChangedElsewhere, cash_->path());
        t.edit();
        if (changed(Text2)) t.setField(QStringLiteral("台卡号"), Text2->text());
        // The optional holds a value only for a changed and readable field. The count is rounded
        // and limited on its way into the row.
        if (guestCount) t.setField(QStringLiteral("人数"), guests(*guestCount));
        if (changed(Text4)) t.setField(QStringLiteral("会员卡号"), Text4->text());
        if (changed(Text5)) t.setField(QStringLiteral("客户"), Text5->text());
        if (discount) t.setField(QStringLiteral("折扣"), *discount);
        if (changed(DBCombo1)) t.setField(QStringLiteral("业务员"), DBCombo1->text());
        if (changed(DBCombo2)) t.setField(QStringLiteral("收银员"), DBCombo2->text());
        if (changed(Text6)) t.setField(QStringLiteral("备注"), Text6->text());
        if (minimum) t.setField(QStringLiteral("最底消费"), *minimum);
        if (hourly) t.setField(QStringLiteral("房间单价"), *hourly);
        if (Chk免单->isChecked() != shownFree_) t.setField(QStringLiteral("免单"), Chk免单->isChecked());
        t.update();
        tx.commit();
    } catch (const std::exception& e) {
        // The occupancy check can fail before edit() was called, so the pending edit is cancelled
        // only if there is one. The window stays open with the typed values for another try.
        if (t.editing()) t.cancelUpdate();
        ShowDbError(e);
        return;
    }
    // Reached only after the commit, so the window does not report success for values that were
    // not stored.
    closeWith(true);
}

void Frm收银台面编辑::SmartNetXpButton取消_Click() { closeWith(false); }

void Frm收银台面编辑::closeWith(bool changed) {
    DataChanged = changed;
    hide();
    if (changed)
        accept();
    else
        reject();
}

// ---- banquets

bool Frm收银台面编辑::reread() {
    // The result is false both for a failed read, which is told, and for a row that is gone, which
    // is silent. The caller cannot tell the two apart.
    try {
        Dat收银->requery();
        return Dat收银->recordCount() > 0;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
}

void Frm收银台面编辑::showBanquet() {
    // If the row cannot be read again, the old list and deposit stay on screen.
    if (!Dat收银 || !reread()) return;
    // Only the list and the deposit are refreshed, so unsaved typing in the other fields survives
    // a banquet step. Neither is compared at saving, so the refresh does not count as an edit.
    Text8->setPlainText(Dat收银->text(QStringLiteral("宴席台面表")));
    Text12->setText(ValueText(Dat收银->field(QStringLiteral("预付金额"))));
}

void Frm收银台面编辑::SmartNetXpButton增台_Click() {
    if (!SmartNetXpButton增台->isEnabled()) return;
    // The chooser gives its answer through the same shared DataChanged, so the value from before
    // is kept here and put back on both ways out. A choice that was abandoned then does not alter
    // what an earlier step had recorded.
    const bool before = DataChanged;
    // The mode must be set before the chooser runs: 1 here to add empty tables, 2 in the merge
    // handler for tables already in use.
    TableChooseMode = 1;
    Frm选择台号::Run();
    if (!DataChanged) {
        DataChanged = before;
        return;
    }
    DataChanged = before;
    Set增台();
}

void Frm收银台面编辑::SmartNetXpButton并台_Click() {
    if (!SmartNetXpButton并台->isEnabled()) return;
    const bool before = DataChanged;
    TableChooseMode = 2;
    Frm选择台号::Run();
    if (!DataChanged) {
        DataChanged = before;
        return;
    }
    // Put back before the merge starts, so that Set并台 alone decides whether this step raises the
    // flag.
    DataChanged = before;
    Set并台();
}

void Frm收银台面编辑::Set增台() {
    try {
        // session_ goes along with the table so the service knows which occupancy is meant. When
        // done is false the user is told and the flag is left as it was.
        const JoinOutcome r = AddBanquetTables({TableId, Text1->text(), session_}, WorkDept, ChosenTables);
        if (!r.done) ui::Msg(kChangedElsewhere, QStringLiteral("提示"), ui::Icon::Warning);
        else DataChanged = true;
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after success, refusal and error alike, so the window shows the stored state and not
    // what the step was expected to give.
    showBanquet();
}

// Follows the same steps as Set增台, but hands the chosen tables to the merge call.
void Frm收银台面编辑::Set并台() {
    try {
        const JoinOutcome r = MergeBanquetTables({TableId, Text1->text(), session_}, WorkDept, ChosenTables);
        if (!r.done) ui::Msg(kChangedElsewhere, QStringLiteral("提示"), ui::Icon::Warning);
        else DataChanged = true;
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    showBanquet();
}

void Frm收银台面编辑::SmartNetXpButton拆并_Click() {
    if (!SmartNetXpButton拆并->isEnabled()) return;
    // No is the preset answer, and anything other than Yes leaves before a flag or a table is
    // touched.
    if (ui::Msg(SplitQuestion(Text1->text()), QStringLiteral("拆并确认"), ui::Icon::Question, ui::Buttons::YesNo,
                ui::Answer::No) != ui::Answer::Yes)
        return;
    // Raised before the attempt, unlike in the two joining steps, so it remains set here even when
    // the split is refused or fails.
    DataChanged = true;
    try {
        const SplitOutcome r = SplitBanquetTable(TableId, session_);
        if (!r.done) {
            ui::Msg(kChangedElsewhere, QStringLiteral("提示"), ui::Icon::Warning);
            return;
        }
        // The table has a new occupancy number from here on, and the save's check must look for
        // that one. If 41 was loaded and the split returns 57, keeping 41 would make the next save
        // fail as changed elsewhere. The shared SessionId follows, narrowed to 32 bits.
        session_ = r.sessionId;
        SessionId = std::int32_t(r.sessionId);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // 确认 still saves into this table's row; 增台 and 并台 wait for the next opening.
    reread();
    Frame3->setTitle(kBanquetCaption);
    // The button's handler tests this state first, so a second split cannot start before the next
    // load.
    SmartNetXpButton拆并->setEnabled(false);
}
