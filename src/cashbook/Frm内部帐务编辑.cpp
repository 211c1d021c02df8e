/*
 * Edits one cash entry in a modal form. The entry's id comes in through the shared CashEntryId,
 * and the answer goes out through the shared DataChanged, which 确认 sets once the save has run
 * without an error. SetShow puts the entry into the fields and keeps its values as read;
 * confirming gathers the fields into a new entry and gives it to SaveEntry together with those
 * values. The summary picker answers through the same DataChanged, so its answer is cleared before
 * the form goes on.
 */
#include "cashbook/Frm内部帐务编辑.h"

#include "cashbook/CashBook.h"
#include "cashbook/Frm内部帐务摘要选择.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QEvent>

namespace {
const char* kNextHelp = "回车:下一项     F1:帮助";
const char* kComboHelp = "回车:下一项   F1:帮助     F3:上一项   F4:下拉选择";

// The number in its plain text form, no fixed decimals: 12.5, 1000, -30.
QString plainNumber(double v) { return QString::number(v, 'g', 15); }
}  // namespace

void Frm内部帐务编辑::Run() {
    Frm内部帐务编辑 w;
    // Cleared before the form opens, so closing it without either button counts as no change.
    DataChanged = false;
    w.Form_Load();
    ui::ShowModal(&w);
}

Frm内部帐务编辑::Frm内部帐务编辑() : ui::Window("Frm内部帐务编辑", QStringLiteral("现金帐编辑")) {
    setFixedSize(ui::TwipsToPixelsX(6400), ui::TwipsToPixelsY(6600));
    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(120, 120, 6160, 4800));

    const char* captions[] = {"登入日期", "单据编号", "摘    要", "付款方式", "票据号码",
                              "金    额", "经 办 人", "备    注"};
    // Captions and fields share rows 540 twips apart: row 2 has its caption at 220 + 1080 = 1300
    // and its field at 200 + 1080 = 1280. The captions' order must therefore match the row numbers
    // given to place below.
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i]), Frame1);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setGeometry(ui::TwipsRect(200, 220 + i * 540, 1000, 360));
    }
    auto place = [](QWidget* w, int row, int width = 4400) {
        w->setGeometry(ui::TwipsRect(1300, 200 + row * 540, width, 380));
    };
    auto line = [this](const char* name) {
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame1);
    place(DTPicker1, 0, 2000);
    Text1 = line("Text1");
    place(Text1, 1);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    place(DBCombo1, 2, 3900);
    Command1 = new QPushButton(QStringLiteral("..."), Frame1);
    Command1->setObjectName("Command1");
    // Shares row 2 with DBCombo1, which is narrower for it: the combo ends at 1300 + 3900 = 5200
    // and the button starts at 5260.
    Command1->setGeometry(ui::TwipsRect(5260, 200 + 2 * 540, 440, 380));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    place(DBCombo2, 3);
    Text2 = line("Text2");
    place(Text2, 4);
    Text3 = line("Text3");
    place(Text3, 5, 2000);
    DBCombo3 = new ui::DataCombo("DBCombo3", true, Frame1);
    place(DBCombo3, 6);
    Text4 = line("Text4");
    place(Text4, 7);
    Text5 = line("Text5");  // the summary code: kept, never shown
    Text5->hide();

    Frame4 = ui::NewFrame(this, "Frame4", ui::TwipsRect(120, 5040, 6160, 700));
    SmartNetXpButton确认明细 = new ui::XpButton("SmartNetXpButton确认明细", QStringLiteral("确认(&R)"), Frame4);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame4);
    SmartNetXpButton确认明细->setGeometry(ui::TwipsRect(2400, 140, 1455, 420));
    SmartNetXpButton取消->setGeometry(ui::TwipsRect(4200, 140, 1455, 420));
    statusBar()->setObjectName("StatusBar1");

    // Enter moves on, F3 goes back, F4 opens a list; 备注 last, where Enter confirms.
    chainFields({DTPicker1, Text1, DBCombo1, DBCombo2, Text2, Text3, DBCombo3, Text4});
    // Up goes one field back: Text1 to the date, Text2 to DBCombo2, Text3 to Text2. The casts give
    // the nested conditional one common type.
    for (QLineEdit* e : {Text1, Text2, Text3})
        setFieldKey(e, Qt::Key_Up, [this, e] {
            focusField(e == Text1 ? static_cast<QWidget*>(DTPicker1) : e == Text2 ? static_cast<QWidget*>(DBCombo2)
                                                                                   : static_cast<QWidget*>(Text2));
        });
    // Delete empties the whole text of these two combos, not a single character.
    for (ui::DataCombo* c : {DBCombo1, DBCombo2}) setFieldKey(c, Qt::Key_Delete, [c] { c->setEditText({}); });
    keepEntryText({Text1, DBCombo1, DBCombo2, Text2, Text3, DBCombo3, Text4});
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text3}) setHelpLine(w, QString::fromUtf8(kNextHelp), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{DBCombo1, DBCombo2, DBCombo3})
        setHelpLine(w, QString::fromUtf8(kComboHelp), 1);
    setHelpLine(Text4, QStringLiteral("回车:确认     F1:帮助"), 1);

    // Tab reaches the button, but a mouse click does not move the focus to it, so the field being
    // edited keeps it.
    Command1->setFocusPolicy(Qt::TabFocus);
    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    SmartNetXpButton确认明细->onClick = [this] { SmartNetXpButton确认明细_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm内部帐务编辑::onConfirm() { SmartNetXpButton确认明细_Click(); }

void Frm内部帐务编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, {});
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(5000));
    // Copied once. Loading and saving both use id_, so a later change of the shared id cannot turn
    // the save to another entry.
    id_ = CashEntryId;
    // A failed lookup is told and the form still goes on to load the entry; the combos may then
    // lack their lists.
    try {
        DBCombo2->fill(lookup::PaymentTypes(lookup::Order::ByNumber));
        DBCombo3->fill(lookup::StaffNames(lookup::Staff::Named));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    UseGridFont(this, {});
    SetShow();
    DTPicker1->setFocus();
}

void Frm内部帐务编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Command1, AreaColor);
    ui::SetBackColor(Frame4, MenuColor);
    SmartNetXpButton确认明细->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

void Frm内部帐务编辑::SetShow() {
    std::optional<cashbook::Entry> e;
    try {
        auto c = db::Connection::open(CarDbPath());
        e = cashbook::LoadEntry(*c, id_);
    } catch (const std::exception& ex) {
        ShowDbError(ex);
    }
    // An entry that is gone or could not be read shows as a blank one, with today as its date and
    // the amount left empty instead of a number.
    const cashbook::Entry shown = e.value_or(cashbook::Entry{});
    read_ = shown.asRead;
    DTPicker1->setValue(shown.date.isValid() ? shown.date : QDate::currentDate());
    Text1->setText(shown.docNo);
    DBCombo1->setText(shown.summary);
    DBCombo2->setText(shown.payMethod);
    Text2->setText(shown.voucher);
    Text3->setText(e ? plainNumber(shown.amount) : QString());
    DBCombo3->setText(shown.handler);
    Text4->setText(shown.note);
    Text5->setText(shown.code);
}

void Frm内部帐务编辑::Command1_Click() {
    // Cleared first, so a value left from before cannot pass for a pick. When something was
    // picked, the name and the hidden code are replaced together, as the two describe one summary.
    DataChanged = false;
    Frm内部帐务摘要选择::Run();
    if (!DataChanged) return;
    DBCombo1->setText(PickedSummaryName);
    Text5->setText(PickedSummaryCode);
    DataChanged = false;  // the picker's answer is not the editor's
}

void Frm内部帐务编辑::SmartNetXpButton确认明细_Click() {
    bool tooLarge = false;
    const std::optional<double> amount = cashbook::EntryAmount(Text3->text(), &tooLarge);
    // Checked before the database is opened, so a refused amount writes nothing. tooLarge just
    // chooses the wording; the form stays open with the focus in the amount.
    if (!amount) {
        ui::Msg(AmountRefusal(QStringLiteral("金额"), tooLarge), QStringLiteral("提示"), ui::Icon::Information);
        focusField(Text3);
        return;
    }
    // Built anew from the controls, the hidden code included. asRead holds the values from
    // loading, not the ones typed, and has to belong to the same entry as id_.
    cashbook::Entry e;
    e.id = id_;
    e.date = DTPicker1->value();
    e.docNo = Text1->text();
    e.summary = DBCombo1->text();
    e.payMethod = DBCombo2->text();
    e.voucher = Text2->text();
    e.amount = *amount;
    e.handler = DBCombo3->text();
    e.note = Text4->text();
    e.code = Text5->text();
    e.asRead = read_;
    bool found = false;
    try {
        auto c = db::Connection::open(CarDbPath());
        found = cashbook::SaveEntry(*c, e);
    } catch (const std::exception& ex) {
        // The form stays open with the typed texts and DataChanged still false, so the user can
        // confirm again.
        ShowDbError(ex);
        return;
    }
    if (!found)
        ui::Msg(QStringLiteral("这笔帐已被其他工作站删除,没有存盘"), QStringLiteral("提示"), ui::Icon::Warning);
    DataChanged = true;  // the list reads again either way: the row changed or is gone
    hide();
    accept();
}

void Frm内部帐务编辑::SmartNetXpButton取消_Click() {
    DataChanged = false;
    hide();
    reject();
}
