/*
 * Edits one stored reservation in a dialog and writes it back as a whole. Form_Load reads the row
 * numbered by the shared ReservationId into row_ and takes its number as id_, and SetShow copies
 * row_ into the fields and its banquet list into list_. 确认 builds a new record from the fields,
 * id_ and list_ and hands it to SaveReservation, leaving the result for the caller in the shared
 * DataChanged. 增台 lengthens list_ in memory, so added tables reach the reservation's row only
 * through 确认.
 */
#include "reception/Frm咨客预订编辑.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/dialogs/Frm输入.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reception/Reservations.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

const char* kHelpNext = "回车:下一项";
const char* kHelpBoth = "回车:下一项     F3:上一项";
const char* kHelpDrop = "回车:下一项     F3:上一项     F4:下拉菜单";
const char* kGone = "该预订已不存在!";

// Text that is not a full yyyy-MM-dd date, an empty one included, comes up as today. The
// reservation reader has already cut the text to ten characters, so a time stored behind the date
// does not spoil the match.
QDate storedDate(const QString& text) {
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : QDate::currentDate();
}

// The seconds are part of the expected form; an empty or otherwise unreadable time comes up as the
// present time.
QTime storedTime(const QString& text) {
    const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t : QTime::currentTime();
}

// A whole number of guests from the typed text's leading number.
int guests(double typed) {
    const double v = RoundHalfEven(typed);
    // The clamp must come before the conversion, because turning a double outside the int range
    // into an int is undefined. A typed 3000000000 becomes 2147483647.
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

}  // namespace

void Frm咨客预订编辑::Run() { ui::RunLoaded<Frm咨客预订编辑>(); }

Frm咨客预订编辑::Frm咨客预订编辑() : ui::Window("Frm咨客预订编辑", QStringLiteral("预订编辑")) {
    auto line = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    auto timeEdit = [this](const char* name) {
        auto* t = new QTimeEdit(this);
        t->setObjectName(name);
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return t;
    };

    Frame1 = new QGroupBox(QStringLiteral("编辑"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    Text1 = line("Text1");
    Text2 = line("Text2");
    Text6 = line("Text6");
    // The second argument tells whether typed text is taken: the department can only be picked
    // from the list, while the salesman in DBCombo2 may also be typed.
    DBCombo1 = new ui::DataCombo("DBCombo1", false, this);
    DTPicker登记日期 = new ui::DatePicker("DTPicker登记日期", this);
    DTPicker登记时间 = timeEdit("DTPicker登记时间");
    Text3 = line("Text3");
    DTPicker预订日期 = new ui::DatePicker("DTPicker预订日期", this);
    DTPicker预订时间 = timeEdit("DTPicker预订时间");
    Text7 = line("Text7");
    DBCombo2 = new ui::DataCombo("DBCombo2", true, this);
    Text4 = new QPlainTextEdit(this);
    Text4->setObjectName("Text4");
    // Tab would otherwise be typed into the note as a character instead of leaving it.
    Text4->setTabChangesFocus(true);
    Text8 = line("Text8");
    // Shows list_ or the main table's number. It is output only: what gets stored is list_, never
    // this text.
    Text8->setReadOnly(true);
    Label12 = new QLabel(QStringLiteral("副台面表"), this);
    Label12->setObjectName("Label12");

    // The fields were created as children of the window; adding them to this layout makes them
    // children of Frame1.
    auto* g = new QGridLayout(Frame1);
    auto label = [this](const char* caption) { return new QLabel(QString::fromUtf8(caption), this); };
    const struct {
        int row, col;
        const char* caption;
        QWidget* field;
    } cells[] = {
        {0, 0, "客户名称", Text1},
        {1, 0, "人    数", Text2},          {1, 2, "联系电话", Text6},
        {2, 0, "预订部门", DBCombo1},       {2, 2, "登记日期", DTPicker登记日期}, {2, 4, "登记时间", DTPicker登记时间},
        {3, 0, "预订台号", Text3},          {3, 2, "预订日期", DTPicker预订日期}, {3, 4, "预订时间", DTPicker预订时间},
        {4, 0, "订    金", Text7},          {4, 2, "业 务 员", DBCombo2},
    };
    // Each entry gives the cell of the caption, and the field goes into the next column. The
    // customer's name spans columns 1 to 5, the full width of the three caption and field pairs of
    // the rows below.
    for (const auto& c : cells) {
        g->addWidget(label(c.caption), c.row, c.col);
        g->addWidget(c.field, c.row, c.col + 1, 1, c.field == Text1 ? 5 : 1);
    }
    g->addWidget(label("备    注"), 5, 0, Qt::AlignTop);
    g->addWidget(Text4, 5, 1, 1, 5);
    g->addWidget(Label12, 6, 0);
    g->addWidget(Text8, 6, 1, 1, 5);

    Frame2 = new QFrame(this);
    Frame2->setObjectName("Frame2");
    Frame2->setAutoFillBackground(true);
    Frame2->setFrameShape(QFrame::StyledPanel);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame2);
    SmartNetXpButton增台 = new ui::XpButton("SmartNetXpButton增台", QStringLiteral("增台(&A)"), Frame2);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("取消(&Q)"), Frame2);
    auto* strip = new QHBoxLayout(Frame2);
    strip->addStretch();
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton增台, SmartNetXpButton返回}) {
        b->setMinimumSize(ui::TwipsToPixelsX(1200), ui::TwipsToPixelsY(400));
        strip->addWidget(b);
    }
    strip->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 4);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);
    resize(ui::TwipsToPixelsX(8400), ui::TwipsToPixelsY(5600));

    statusBar()->setObjectName("StatusBar1");
    statusBar()->setPanelCount(2);
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(8000));

    // Enter and F3 along the fields; the salesman's Enter goes on into the note.
    fields_ = {Text1, Text2, Text6, DBCombo1, DTPicker登记日期, DTPicker登记时间,
               DTPicker预订日期, DTPicker预订时间, Text3, Text7, DBCombo2};
    // The keys do not follow the grid: the reservation date and time come before Text3, although
    // it stands to their left. The order must stay the same as in fields_, from which the arrow
    // keys below take their neighbours.
    chainFields({Text1, Text2, Text6, DBCombo1, DTPicker登记日期, DTPicker登记时间, DTPicker预订日期,
                 DTPicker预订时间, Text3, Text7, DBCombo2});
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { focusField(Text4); });
    // The first field has nothing before it, so F3 is given an empty action here, as Up is below.
    setFieldKey(Text1, Qt::Key_F3, [] {});
    // Down and Up move between fields from the plain line edits only; a time field uses these keys
    // to step its value. From Text3, Down goes to Text7 and Up to DTPicker预订时间.
    for (QLineEdit* t : {Text1, Text2, Text6, Text3, Text7}) {
        const auto at = std::find(fields_.begin(), fields_.end(), t);
        // There is always a next field, since fields_ ends with DBCombo2, which is not in this
        // loop. Likewise the step back below is valid because Text1, the first one, is handled
        // apart.
        QWidget* next = *(at + 1);
        setFieldKey(t, Qt::Key_Down, [next] { focusField(next); });
        if (t == Text1) {
            setFieldKey(t, Qt::Key_Up, [] {});
        } else {
            QWidget* prev = *(at - 1);
            setFieldKey(t, Qt::Key_Up, [prev] { focusField(prev); });
        }
    }
    for (QWidget* f : fields_) {
        // Fields that open a list or a calendar get the help line that also names F4.
        const bool drop = f == DBCombo1 || f == DBCombo2 || f == DTPicker登记日期 || f == DTPicker预订日期;
        setHelpLine(f, QString::fromUtf8(f == Text1 ? kHelpNext : drop ? kHelpDrop : kHelpBoth), 1);
    }

    // A field entered (its line edit or its calendar counts as the field) is remembered for Esc.
    keepEntryText(fields_);

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton增台->onClick = [this] { SmartNetXpButton增台_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

bool Frm咨客预订编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    std::optional<reception::Reservation> r;
    QStringList depts, staff;
    // The reservation is read before the two lists. If a list fails, the reservation is still
    // shown and can be saved; if the reservation itself fails, the dialog goes on as for a missing
    // row.
    try {
        auto cash = db::Connection::open(CashDbPath());
        r = reception::ReadReservation(*cash, ReservationId);
        depts = lookup::Departments();
        staff = lookup::StaffNames();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // A number that names no row (deleted on another workstation) shows empty fields and saves nothing.
    row_ = {};
    if (r) row_ = *r;
    // The key for 确认 and 增台. Zero stands for no row, and 确认 then skips the save and reports the
    // reservation as gone.
    id_ = row_.id;
    // A department no longer listed is still the reservation's own: kept, not lost at 确认.
    if (!row_.dept.isEmpty() && !depts.contains(row_.dept, Qt::CaseInsensitive)) depts << row_.dept;
    DBCombo1->fill(depts);
    DBCombo2->fill(staff);

    statusBar()->setPanelText(1, {});
    statusBar()->setPanelText(2, {});
    // Runs after both lists are filled, because it sets the combos to the row's own department and
    // salesman.
    SetShow();
    SetColor();
    focusField(Text1);
    rememberEntry(Text1);
    return id_ != 0;
}

// Fills the fields from row_, which stays as loaded; later changes live in the fields and in
// list_.
void Frm咨客预订编辑::SetShow() {
    const reception::Reservation* r = &row_;
    Text1->setText(r->customer);
    Text2->setText(NumberText(r->guests));
    Text6->setText(r->phone);
    DBCombo1->setText(r->dept);
    DTPicker登记日期->setValue(storedDate(r->registerDate));
    DTPicker登记时间->setTime(storedTime(r->registerTime));
    Text3->setText(r->tableNo);
    DTPicker预订日期->setValue(storedDate(r->date));
    DTPicker预订时间->setTime(storedTime(r->time));
    Text7->setText(NumberText(r->deposit));
    DBCombo2->setText(r->salesman);
    Text4->setPlainText(r->note);
    list_ = r->banquetList;
    Label12->setText(QStringLiteral("副台面表"));
    Text8->setText(list_);
    // A reservation that belongs to another main table shows that table's number in place of the
    // list. Only the display changes: list_ keeps the row's own list, so 确认 stores it unaltered.
    if (r->mainTableId > 0) {
        Label12->setText(QStringLiteral("主台面"));
        Text8->setText(r->mainTableNo);
    }
}

void Frm咨客预订编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton增台, SmartNetXpButton返回}) b->setFaceColor(MenuColor);
}

// Both numbers are checked before anything is built or written, the deposit first. A refused one
// leaves the dialog open with all fields as typed.
void Frm咨客预订编辑::SmartNetXpButton确认_Click() {
    const std::optional<double> deposit =
        AmountFieldValue(Text7, QStringLiteral("订金"), {.leading = true, .required = false});
    if (!deposit) return;  // told; nothing is stored and the dialog stays
    const std::optional<double> guestCount = LeadingFieldNumber(Text2, QStringLiteral("人数"));
    if (!guestCount) return;
    // The arrival flag and the main table's columns are not filled in here. SaveReservation does
    // not write them, so the row keeps its stored values.
    reception::Reservation r;
    r.id = id_;
    r.customer = Text1->text();
    r.guests = guests(*guestCount);
    r.phone = Text6->text();
    r.dept = DBCombo1->text();
    r.tableNo = Text3->text();
    r.note = Text4->toPlainText();
    r.deposit = *deposit;
    r.registerDate = DTPicker登记日期->value().toString(QStringLiteral("yyyy-MM-dd"));
    r.registerTime = DTPicker登记时间->time().toString(QStringLiteral("HH:mm:ss"));
    r.date = DTPicker预订日期->value().toString(QStringLiteral("yyyy-MM-dd"));
    r.time = DTPicker预订时间->time().toString(QStringLiteral("HH:mm:ss"));
    r.salesman = DBCombo2->text();
    // Taken from list_ and not from Text8, which may be showing the main table's number.
    r.banquetList = list_;
    // Stays false both when no row was loaded and when the update found no row, for instance after
    // a deletion on another workstation; the operator gets the same message for both.
    bool saved = false;
    try {
        if (id_ != 0) saved = reception::SaveReservation(r);
    } catch (const std::exception& e) {
        ShowDbError(e);  // nothing written: the operator may try again or cancel
        return;
    }
    if (!saved) {
        ui::Msg(QString::fromUtf8(kGone));
        DataChanged = false;
    } else {
        DataChanged = true;
    }
    hide();
    accept();
}

// Drops the edits and the lengthened list_. A table that 增台 has already marked 预 for the business
// date keeps that state until MarkFloorMap next runs for its department, which frees the 预 tables
// and marks them again from the stored reservations.
void Frm咨客预订编辑::SmartNetXpButton返回_Click() {
    DataChanged = false;
    hide();
    reject();
}

void Frm咨客预订编辑::SmartNetXpButton增台_Click() {
    try {
        // The reservation's own table in its own department, as stored.
        const auto main = reception::ReservationTable(id_);
        // Nothing is asked when the reservation is gone or its table is not found in its
        // department.
        if (!main) return;
        // Frm输入 is driven by shared variables: the prompt, title and default are set before Run,
        // and InputOK and InputResult are read right after it. A cancelled question counts as an
        // empty answer.
        InputPrompt = QStringLiteral("请输入新增的台房号");
        InputTitle.clear();
        InputDefault.clear();
        Frm输入::Run();
        const QString answer = InputOK ? InputResult : QString();
        if (answer.isEmpty()) return;
        // The day comes from the field, so a date that is changed but not yet confirmed is the one
        // checked. list_ goes along because it holds tables added since loading that no stored row
        // names yet.
        const QString day = DTPicker预订日期->value().toString(QStringLiteral("yyyy-MM-dd"));
        const reception::AddTableOutcome o = reception::AddBanquetTable(*main, answer, day, list_, BusinessDate());
        if (o.kind == reception::AddTableOutcome::Refused) {
            ui::Msg(o.message, QStringLiteral("提示"), ui::Icon::Information);
        } else if (o.kind == reception::AddTableOutcome::Added) {
            list_ = o.banquetList;
            // The caption may still read 主台面 from SetShow, while Text8 now shows the list.
            Label12->setText(QStringLiteral("副台面表"));
            Text8->setText(list_);
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}
