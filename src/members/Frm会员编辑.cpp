/*
 * Builds the card dialog, fills it from one row of 会员表 and writes the edits back. Form_Load reads
 * the row named by MemberId into Dat会员, which is kept as the record of what was shown. Confirming
 * checks the card number, parses the two numeric boxes, then renumbers the card and saves the
 * other fields in one unit of work, comparing the boxes with Dat会员. Cancelling tests the number
 * too but stores nothing. MemberId is read again at each of these steps, so it must stay the same
 * while the dialog is open.
 */
#include "members/Frm会员编辑.h"

#include "platform/db/RecordSave.h"

#include "common/DateRange.h"
#include "common/ListEditing.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "members/MemberCards.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <algorithm>
#include <tuple>

namespace {

// In twips, inside Frame1. The eleven rows start at 300 + n * 440, so the last field starts at
// 4700 and ends at 5040, just inside the frame's height of 5100; a twelfth row needs a taller
// frame and window.
constexpr int kRowHeight = 440, kFirstRow = 300;

// Stored as typed; an empty box is the empty text, never Null.
QString typed(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }
QString typed(const QLineEdit* box) { return typed(box->text()); }

QString columnText(const db::Recordset& rs, const char* column) { return rs.text(QString::fromUtf8(column)); }

// A Null is formatted as if 0 were stored, so the box cannot tell an unset number from a zero.
QString numberText(const db::Recordset& rs, const char* column) {
    const QVariant v = rs.field(QString::fromUtf8(column));
    return NumberText(v.isNull() ? 0.0 : v.toDouble());
}

// A table that failed to load or lacks the column gives an empty list, so the combo has no choices
// but the form still opens.
QStringList columnValues(const std::optional<db::Recordset>& rs, const QString& column) {
    QStringList out;
    if (!rs) return out;
    const int k = rs->fieldIndex(column);
    if (k < 0) return out;
    for (const auto& row : rs->rows()) out << ValueText(row[std::size_t(k)]);
    return out;
}

}  // namespace

void Frm会员编辑::Run() { ui::RunLoaded<Frm会员编辑>(); }

Frm会员编辑::Frm会员编辑() : ui::Window("Frm会员编辑", QStringLiteral("会员编辑")) {
    setFixedSize(ui::TwipsToPixelsX(5400), ui::TwipsToPixelsY(6500));

    Frame1 = ui::NewGroup(this, "Frame1", "", ui::TwipsRect(120, 60, 5160, 5100));

    // The lambdas share this counter: label only reads it, place moves it on. Each row's label
    // must therefore be made before its field, or the caption would land 440 twips too low.
    int row = 0;
    auto label = [&](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), Frame1);
        l->setObjectName(name);
        l->setGeometry(ui::TwipsRect(200, kFirstRow + row * kRowHeight + 30, 950, 300));
        return l;
    };
    auto place = [&](QWidget* field) {
        field->setGeometry(ui::TwipsRect(1200, kFirstRow + row * kRowHeight, 3700, 340));
        ++row;
    };
    auto text = [&](const char* name) {
        auto* t = new QLineEdit(Frame1);
        t->setObjectName(name);
        place(t);
        return t;
    };
    // The text rows from the top: label, caption, field.
    const std::tuple<QLabel**, const char*, const char*, QLineEdit**, const char*> textRows[] = {
        {&Label1, "Label1", "卡    号", &Text1, "Text1"}, {&Label2, "Label2", "姓    名", &Text2, "Text2"},
        {&Label3, "Label3", "单    位", &Text3, "Text3"}, {&Label4, "Label4", "电    话", &Text6, "Text6"},
        {&Label5, "Label5", "备    注", &Text4, "Text4"}, {&Label6, "Label6", "折    扣", &Text5, "Text5"},
        {&Label7, "Label7", "透支限额", &Text7, "Text7"},
    };
    for (const auto& [l, labelName, caption, t, textName] : textRows) {
        *l = label(labelName, caption);
        *t = text(textName);
    }
    Label8 = label("Label8", "类    型");
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    place(DBCombo1);
    Label9 = label("Label9", "性    质");
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    place(DBCombo2);
    Label10 = label("Label10", "登记日期");
    DTPicker1 = new ui::DatePicker("DTPicker1", Frame1);
    place(DTPicker1);
    Label11 = label("Label11", "有效日期");
    DTPicker2 = new ui::DatePicker("DTPicker2", Frame1);
    place(DTPicker2);

    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", this, ui::TwipsRect(1300, 5350, 1100, 450));
    SmartNetXpButton取消 = ui::NewButton("SmartNetXpButton取消", "取消(&Q)", this, ui::TwipsRect(3000, 5350, 1100, 450));

    ui::SetTabChain({Text1, Text2, Text3, Text6, Text4, Text5, Text7, DBCombo1, DBCombo2, DTPicker1, DTPicker2,
                  SmartNetXpButton确认, SmartNetXpButton取消});

    // Enter or Down to the next field, Up to the previous one, Esc puts back the text held on entry.
    QLineEdit* texts[] = {Text1, Text2, Text3, Text6, Text4, Text5, Text7};
    // Same order as the rows on screen, which the digits in the names do not follow. It holds one
    // entry more than texts, so fields_[i + 1] is valid for the last box too: Text7 at index 6
    // leads on to DBCombo1 at 7.
    fields_ = {Text1, Text2, Text3, Text6, Text4, Text5, Text7, DBCombo1};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        QWidget* next = fields_[i + 1];
        setFieldKey(texts[i], Qt::Key_Return, [next] { focusField(next); });
        setFieldKey(texts[i], Qt::Key_Down, [next] { focusField(next); });
        // Text1 has no box above it, so it gets no Up handler here.
        if (i > 0) {
            QWidget* prev = texts[i - 1];
            setFieldKey(texts[i], Qt::Key_Up, [prev] { focusField(prev); });
        }
    }
    // Enter on the last entry of fields_ wraps round to the first. DBCombo2 and the date pickers
    // are not in fields_, so they get none of these keys and are reached through the tab chain.
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { focusField(Text1); });
    setFieldKey(DBCombo1, Qt::Key_F3, [this] { focusField(Text4); });
    for (QWidget* f : fields_) setFieldKey(f, Qt::Key_Escape, [this, f] { restore(f); });

    onFieldEntered(fields_, [this](QWidget* field) { remember(field); });

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm会员编辑::Form_Load() {
    // Cleared at the start, so closing the dialog without either button also reports that nothing
    // was stored.
    DataChanged = false;
    ui::SetBackColor(this, FormBackColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton取消}) b->setFaceColor(FormBackColor);

    // If the file does not open, the three recordsets stay empty and the form comes up with blank
    // boxes, empty lists and the default dates.
    if (auto card = OpenOrTell(CardDbPath())) {
        LoadTable(Dat类型, card, QStringLiteral("会员类型"));
        LoadTable(Dat性质, card, QStringLiteral("会员性质"));
        LoadRecords(Dat会员, [&] {
            return db::Recordset::query(card, QStringLiteral("SELECT * FROM 会员表 WHERE 编号=?"), {MemberId});
        });
    }
    DBCombo1->fill(columnValues(Dat类型, QStringLiteral("类型")));
    DBCombo2->fill(columnValues(Dat性质, QStringLiteral("性质")));

    const bool found = Dat会员 && Dat会员->recordCount() > 0;
    if (found) Dat会员->moveFirst();
    // Null when the card was not found; the text, number and date reads below all fall back on
    // that one test. Otherwise it points into Dat会员, which must not be reloaded while r is in use.
    const db::Recordset* r = found ? &*Dat会员 : nullptr;
    auto textOf = [r](const char* column) { return r ? columnText(*r, column) : QString(); };
    Text1->setText(textOf("卡号"));
    Text2->setText(textOf("姓名"));
    Text3->setText(textOf("单位"));
    Text6->setText(textOf("联系电话"));
    Text4->setText(textOf("备注"));
    Text5->setText(r ? numberText(*r, "折扣") : QString());
    Text7->setText(r ? numberText(*r, "透支限额") : QString());
    DBCombo1->setText(textOf("类型"));
    DBCombo2->setText(textOf("性质"));
    // A missing or unreadable date is replaced by today here and by 2020-01-01 for 有效日期 below, so
    // both pickers hold a real date when the card is saved.
    const QDate registered = ReadDateText(textOf("登记日期"));
    DTPicker1->setValue(registered.isValid() ? registered : QDate::currentDate());
    const QDate valid = ReadDateText(textOf("有效日期"));
    DTPicker2->setValue(valid.isValid() ? valid : QDate(2020, 1, 1));

    SetColor();
    // Remembered here as well: a window not yet active reports no focus change.
    Text1->setFocus();
    remember(Text1);
}

void Frm会员编辑::SetColor() { ui::SetBackColor(Frame1, AreaColor); }

// entered_ is one slot for all the fields, overwritten at each entry. Selecting the whole text
// lets typing replace it.
void Frm会员编辑::remember(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) {
        entered_ = e->text();
        e->selectAll();
    } else if (auto* c = dynamic_cast<ui::DataCombo*>(field)) {
        entered_ = c->text();
    }
}

// Correct only for the field entered last, since entered_ holds no other field's text.
void Frm会员编辑::restore(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->setText(entered_);
    else if (auto* c = dynamic_cast<ui::DataCombo*>(field)) c->setText(entered_);
    focusField(field);
}

void Frm会员编辑::refuseNumber() {
    ui::Msg(members::DuplicateCardNoText(Text1->text()), QStringLiteral("选择"), ui::Icon::Question);
    focusField(Text1);
}

// False covers both a taken number and a database error. The user has been told in either case, so
// the caller only has to return, and an error is not reported as a duplicate.
bool Frm会员编辑::numberFree() {
    try {
        if (!members::CardNoTaken(MemberId, Text1->text())) return true;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    refuseNumber();
    return false;
}

void Frm会员编辑::SmartNetXpButton确认_Click() {
    if (!numberFree()) return;
    // Both numbers are parsed before the unit of work opens, so a refused value leaves the dialog
    // open and the database untouched.
    const NumberRule rule{.leading = true, .required = false};
    const std::optional<double> discount = NumberFieldValue(Text5, Label6, rule);
    if (!discount) return;
    const std::optional<double> limit = AmountFieldValue(Text7, Label7, rule);  // 透支限额
    if (!limit) return;

    members::RenumberResult result = members::RenumberResult::UnknownCard;
    try {
        // The number (trimmed, with its top-ups and charges) and the other fields in one transaction.
        db::UnitOfWork u(CardDbPath());
        // An unchanged number also comes back as Done, so the other fields are still saved.
        // Duplicate and UnknownCard return before anything is written, so leaving without a commit
        // loses nothing.
        result = members::RenumberCard(u.db(), MemberId, Text1->text(), QStringLiteral("main"));
        if (result == members::RenumberResult::Done) {
            // Only what was changed here, and only where no other workstation changed it since it was shown.
            const db::FieldValues values{{"姓名", typed(Text2)},      {"单位", typed(Text3)},
                                         {"联系电话", typed(Text6)},  {"备注", typed(Text4)},
                                         {"折扣", *discount},         {"类型", typed(DBCombo1->text())},
                                         {"性质", typed(DBCombo2->text())}, {"透支限额", *limit},
                                         {"登记日期", DTPicker1->value()}, {"有效日期", DTPicker2->value()}};
            // Built by walking values, so both lists name the same columns in the same order. 卡号
            // is not among them because RenumberCard has already written it.
            db::FieldValues read;
            for (const auto& [column, v] : values)
                read.emplace_back(column, Dat会员 && Dat会员->hasCurrent() ? Dat会员->field(column) : QVariant());
            db::SaveRecordOrThrow(u.db(), {QStringLiteral("会员表"), QStringLiteral("编号"), MemberId},
                                  db::EditsOf(read, values));
            u.commit();
        }
    } catch (const std::exception& e) {
        // The dialog stays open with everything typed still in its boxes, so the save can be tried
        // again.
        ShowDbError(e);
        return;
    }
    // Handled after the block that owns the unit of work has ended, so no transaction is held
    // while the message waits for an answer.
    if (result == members::RenumberResult::Duplicate) {
        // Another workstation gave a card this number since the check.
        refuseNumber();
        return;
    }
    // Stored, or the card is gone meanwhile: the list reads again either way.
    DataChanged = true;
    hide();
    accept();
}

void Frm会员编辑::SmartNetXpButton取消_Click() {
    // The check runs here too: a new card must not be left carrying another card's number.
    bool taken = false;
    try {
        taken = members::CardNoTaken(MemberId, Text1->text());
    } catch (const std::exception& e) {
        ShowDbError(e);  // nothing is stored on leaving, so the file's trouble does not keep the dialog open
    }
    // The number in the box counts, not the stored one: with another card's 000012 typed in,
    // cancelling is refused until the box holds a free number.
    if (taken) {
        refuseNumber();
        return;
    }
    DataChanged = false;
    hide();
    reject();
}
