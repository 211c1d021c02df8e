/*
 * Draws a department's tables for a chosen day and starts reservations from the selected one.
 * WorkDept and the date on Cmd日期 steer it: SetSQL counts the department's tables, then DrawNomal
 * reads them with the day's reservations into tables_ and shown_ and pairs them with the buttons
 * by position. A change of department therefore needs SetSQL before DrawNomal, while a change of
 * date or caption needs DrawNomal alone. A click stores its index in CurIndex, and 预订 and 编辑 act
 * on that entry of tables_. The reservation editor is told its record through the shared
 * ReservationId.
 */
#include "reception/Frm咨客导航.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lists.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "common/Windows.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QResizeEvent>

namespace {

// Status bar panels count from 1: a click writes the table number to panel 4 and the banquet text
// to panel 5, so Form_Load has to create all five.
constexpr int kPanelTable = 4, kPanelBanquet = 5;
constexpr Colour kWindowBackground = 0x80000005u;  // the system's window background
const QString kEditor = QStringLiteral("Frm咨客预订编辑");
const QString kQuery = QStringLiteral("Frm咨客预订查询");

// Radio buttons under one parent exclude each other in Qt, so giving the three options the same
// frame is what keeps a single caption choice checked.
QRadioButton* option(const char* name, const char* caption, QWidget* parent, const QRect& place) {
    auto* o = new QRadioButton(QString::fromUtf8(caption), parent);
    o->setObjectName(name);
    o->setGeometry(place);
    return o;
}

}  // namespace

Frm咨客导航& Frm咨客导航::Instance() { return ui::KeptWindow([] { return new Frm咨客导航(); }); }

void Frm咨客导航::Run() { ui::ShowLoaded(Instance()); }

Frm咨客导航::Frm咨客导航() : ui::Window("Frm咨客导航", QStringLiteral("咨客导航"), true) {
    // Wide enough for the legend grid at the top right.
    resize(ui::TwipsToPixelsX(12480), ui::TwipsToPixelsY(7770));

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(0, 0, 12135, 500));
    SmartNetXpButton预订查询 = new ui::XpButton("SmartNetXpButton预订查询", QStringLiteral("查询(&S)"), Frame1);
    SmartNetXpButton预订 = new ui::XpButton("SmartNetXpButton预订", QStringLiteral("预订(&Y)"), Frame1);
    SmartNetXpButton编辑 = new ui::XpButton("SmartNetXpButton编辑", QStringLiteral("编辑(&E)"), Frame1);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame1);
    ui::PlaceInRow({SmartNetXpButton预订查询, SmartNetXpButton预订, SmartNetXpButton编辑, SmartNetXpButton返回},
                   {120, 120, 1050, 300, 1080});

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(240, 600, 5655, 495));
    Opt客户名称 = option("Opt客户名称", "客户名称", Frame3, ui::TwipsRect(240, 160, 1095, 255));
    Opt业务员 = option("Opt业务员", "业务员", Frame3, ui::TwipsRect(1440, 160, 855, 255));
    Opt时间 = option("Opt时间", "预订时间", Frame3, ui::TwipsRect(2520, 160, 1095, 255));
    Label2 = ui::NewLabel("Label2", "日期", Frame3, ui::TwipsRect(3840, 195, 360, 180));
    Cmd日期 = new QPushButton(Frame3);
    Cmd日期->setObjectName("Cmd日期");
    Cmd日期->setAutoDefault(false);
    Cmd日期->setGeometry(ui::TwipsRect(4320, 120, 1100, 300));

    const DeptSwitch dept = BuildDeptSwitch(this, true);
    Frame4 = dept.frame;
    Label4 = dept.label;
    DBCombo1 = dept.combo;
    SmartNetXpButton查询 = dept.button;
    Frame4->setAutoFillBackground(true);

    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setGeometry(ui::TwipsRect(9360, 675, 3015, 375));
    MSFlexGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(240, 1320, 10695, 5775));
    Cmd台面 = MakeTableButtons(Frame2);
    SmartNetXpButton辅助 = MakeLandmarks(Frame2);
    // Each lambda copies its index, which is also the position in tables_. Focus counts as a
    // click, so moving over the map by keyboard selects tables just as the mouse does.
    for (int i = 0; i < kMapTables; ++i) {
        connect(Cmd台面[i], &QPushButton::clicked, this, [this, i] { Cmd台面_Click(i); });
        Cmd台面[i]->onFocusIn = [this, i] { Cmd台面_Click(i); };
    }

    statusBar()->setObjectName("StatusBar1");

    SmartNetXpButton预订查询->onClick = [this] { SmartNetXpButton预订查询_Click(); };
    SmartNetXpButton预订->onClick = [this] { SmartNetXpButton预订_Click(); };
    SmartNetXpButton编辑->onClick = [this] { SmartNetXpButton编辑_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    connect(Cmd日期, &QPushButton::clicked, this, [this] { Cmd日期_Click(); });
    for (QRadioButton* o : {Opt客户名称, Opt业务员, Opt时间})
        connect(o, &QRadioButton::clicked, this, [this] { Opt_Click(); });
}

// Department and date must be in place before SetSQL and DrawNomal, which read them from WorkDept
// and from the caption of Cmd日期. Checking an option in code emits no clicked signal, so Opt_Click
// does not draw the map early.
void Frm咨客导航::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    SetColor();

    lookup::FillOrTell(DBCombo1, [] { return lookup::Departments(); });

    CurIndex = 0;
    Opt客户名称->setChecked(true);
    SmartNetXpButton预订->setEnabled(true);
    SmartNetXpButton编辑->setEnabled(true);
    // The caption is the only store of the chosen day, and its text is compared with
    // BusinessDate() as it stands, so the format matters. The map opens on the calendar day; where
    // the business date differs, face() ignores the stored table states.
    Cmd日期->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    DBCombo1->setText(CurDept);
    WorkDept = CurDept;
    SetSQL();
    DrawNomal();

    const int widths[] = {900, 900, 1200, 1200, 5000};
    const QString texts[] = {QStringLiteral("部门"), CurDept, QStringLiteral("当前台房号"), QString(), QString()};
    statusBar()->setPanelCount(5);
    for (int p = 1; p <= 5; ++p) {
        statusBar()->setPanelText(p, texts[p - 1]);
        statusBar()->setPanelWidth(p, ui::TwipsToPixelsX(widths[p - 1]));
    }
    DrawColorTitle();
}

// The count is zeroed first, so a failed read leaves 0. DrawNomal then reads nothing and hides the
// table buttons instead of showing the previous department.
void Frm咨客导航::SetSQL() {
    TableCount = 0;
    try {
        auto cash = db::Connection::open(CashDbPath());
        TableCount = int(reception::MapTables(*cash, WorkDept).size());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// The table's own reservation comes first, then a banquet of another table that holds it, and last
// the plain state. A customer Li is drawn as "Li*" when the reservation has a banquet list, as
// "Li^" when it belongs to a main table, and as "Li" otherwise.
std::pair<QString, QString> Frm咨客导航::face(const reception::MapTable& t) const {
    QString third;  // null: no third line
    // A stored state describes the business date. On another day a table starts as free and can
    // only become reserved.
    QString state = chosenDate() == BusinessDate() ? t.state.trimmed() : tablestate::Free();
    if (shown_.empty()) return {third, state};
    if (const reception::Reservation* r = shown_.find(WorkDept, t.tableNo)) {
        state = tablestate::Reserved();
        if (Opt业务员->isChecked()) {
            third = r->salesman;
        } else if (Opt时间->isChecked()) {
            const QString colon = QStringLiteral(":");
            // The first two parts of the time are joined again, so 18:30:00 is drawn as 18:30.
            third = GetField(r->time, 1, colon) + colon + GetField(r->time, 2, colon);
        } else {
            third = r->customer;
            if (!r->banquetList.isEmpty()) third += u'*';
            else if (r->mainTableId > 0) third += u'^';
        }
    } else if (const reception::Reservation* b = shown_.banquetHolding(WorkDept, t.tableNo)) {
        // The table has no reservation of its own here, so the holder's customer is drawn
        // whichever caption option is checked.
        state = tablestate::Reserved();
        third = b->customer + u'^';
    }
    return {third, state};
}

// Both stores are emptied before the read, so after an error no click can act on tables or
// reservations of an earlier drawing.
void Frm咨客导航::DrawNomal() {
    tables_.clear();
    shown_ = {};
    if (TableCount > 0) {
        try {
            reception::FloorMapData data = reception::ReadFloorMap(WorkDept, chosenDate(), BusinessDate());
            // The map still draws when its marking pass could not write.
            if (!data.markError.isEmpty()) ShowDbError(db::Error(data.markError));
            tables_ = std::move(data.tables);
            shown_ = std::move(data.shown);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    // A department beyond the map's buttons shows its first tables only.
    if (tables_.size() > std::size_t(kMapTables)) tables_.resize(kMapTables);
    // After the table loop i is the first button without a table, and the last loop hides from
    // there on. With 30 tables, buttons 0 to 29 are drawn and hiding starts at 30.
    int i = 0;
    for (const reception::MapTable& t : tables_) {
        MapButton* b = Cmd台面[i++];
        const auto [third, state] = face(t);
        b->setText(TableCaption(t.tableNo, t.type, third));
        b->setPlaceTwips(QRect(t.xx, t.yy, t.ww, t.hh));
        ui::SetBackColor(b, TableStateColor(state).value_or(0));
        // The retail entry is hidden, not skipped: skipping it would shift the later buttons
        // against tables_, and a click would then select the wrong table.
        b->setVisible(t.tableNo != kRetailTableNo);
    }
    // Landmarks have a try block of their own, so an error in reading them is told while the
    // tables stay drawn and the unused buttons are still hidden.
    try {
        PlaceLandmarks(SmartNetXpButton辅助, ReadLandmarkPlaces());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    for (; i < kMapTables; ++i) Cmd台面[i]->hide();
}

void Frm咨客导航::DrawColorTitle() {
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setCols(6);
    MSFlexGrid2->setFixedRows(0);
    MSFlexGrid2->setFixedCols(0);
    for (int c = 0; c < 6; ++c) MSFlexGrid2->setColWidthTwips(c, 600);
    const QString words[] = {tablestate::Free(), tablestate::Occupied(), tablestate::Closed(), tablestate::OutOfOrder(),
                             tablestate::Reserved()};
    for (int c = 0; c < 5; ++c) {
        const QString& w = words[c];
        MSFlexGrid2->setTextMatrix(0, c, w);
        MSFlexGrid2->setColAlignmentCode(c, 4);
        // Free gets the system's window background in the legend; the other four words take the
        // colour the map uses for them.
        MSFlexGrid2->setCellBackColor(0, c, c == 0 ? kWindowBackground : TableStateColor(w).value_or(0));
    }
}

// Controls take the colour of the frame they stand on: AreaColor for the options and the
// department switch, MenuColor for the button bar and the map.
void Frm咨客导航::SetColor() {
    ui::SetBackColor(Frame3, AreaColor);
    for (QRadioButton* o : {Opt客户名称, Opt业务员, Opt时间}) ui::SetBackColor(o, AreaColor);
    ui::SetBackColor(Cmd日期, AreaColor);
    ui::SetBackColor(Frame4, AreaColor);
    SmartNetXpButton查询->setFaceColor(AreaColor);
    ui::SetBackColor(Frame1, MenuColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton预订查询, SmartNetXpButton预订, SmartNetXpButton编辑, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

// A resize can arrive before any table is read. The click then ends at hasTable, having changed no
// more than CurIndex and perhaps the focus.
void Frm咨客导航::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    if (!FitMapWindow(this, Frame1, Frame2)) return;
    // Every size change selects the second table.
    Cmd台面_Click(1);
}

// The number of tables depends on the department alone, so a new date needs no SetSQL; DrawNomal
// reads that day's reservations.
void Frm咨客导航::Cmd日期_Click() {
    PickDate(Cmd日期);
    DrawNomal();
}

void Frm咨客导航::Opt_Click() { DrawNomal(); }

void Frm咨客导航::SmartNetXpButton查询_Click() {
    WorkDept = DBCombo1->text();
    SetSQL();
    DrawNomal();
}

void Frm咨客导航::SmartNetXpButton返回_Click() { accept(); }

// Both limits are needed. TableCount may say 10 while tables_ is empty after a failed read, and
// tables_ is cut to the number of buttons when a department has more.
bool Frm咨客导航::hasTable(int index) const {
    return index >= 0 && index < TableCount && index < int(tables_.size());
}

void Frm咨客导航::focusTable(int index) {
    if (index < 0 || index >= kMapTables || !Cmd台面[index]->isVisible() || Cmd台面[index]->hasFocus()) return;
    // setFocus calls onFocusIn, which leads back into Cmd台面_Click. The flag makes that inner call
    // return at once, so the table is not judged twice.
    const ScopedFlag clicking(clicking_);
    Cmd台面[index]->setFocus();
}

// The index is stored even when no table belongs to it, so whatever uses CurIndex later has to ask
// hasTable first.
void Frm咨客导航::Cmd台面_Click(int index) {
    if (clicking_) return;  // the focus that the click itself gives
    CurIndex = index;
    focusTable(index);
    if (!hasTable(index)) return;
    statusBar()->setPanelText(kPanelTable, CaptionTableNo(Cmd台面[index]->text()));
    const reception::TableChoice c = reception::JudgeTable(tables_[index], WorkDept, shown_, BusinessDate());
    SmartNetXpButton预订->setEnabled(c.reserveOn);
    SmartNetXpButton编辑->setEnabled(c.editOn);
    statusBar()->setPanelText(kPanelBanquet, c.banquetText);
    // A reserved table of the business date names its reservation for the editor (0 when none).
    if (chosenDate() == BusinessDate() && tables_[index].state.trimmed() == tablestate::Reserved())
        ReservationId = std::int32_t(c.reservationId);
}

// The reservation is stored before the editor opens, because the editor is handed an id and not a
// table. If storing fails, the method ends without opening it.
void Frm咨客导航::SmartNetXpButton预订_Click() {
    if (!hasTable(CurIndex)) return;
    const QString tableNo = tables_[CurIndex].tableNo;
    if (ui::Msg(QStringLiteral("是否确认") + tableNo + DeptSuffix + QStringLiteral("为预订?"), QStringLiteral("确认"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes) {
        focusTable(CurIndex);
        return;
    }
    try {
        ReservationId = std::int32_t(reception::AddReservation(WorkDept, tableNo, chosenDate(), clock()));
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    OpenWindow(kEditor, QStringLiteral("预订编辑"));
    try {
        // The marking waits until the editor has returned. An error here is told, and the map is
        // still redrawn because the reservation already exists.
        reception::MarkNewReservation(ReservationId, BusinessDate());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    DrawNomal();
    focusTable(CurIndex);
    // focusTable suppresses the click that focus would cause, so this explicit call brings the
    // buttons and panels in line with the table as just redrawn.
    Cmd台面_Click(CurIndex);
}

// The reservation is looked up by department, table and chosen day instead of taken from the
// click, which sets ReservationId for the business date alone.
void Frm咨客导航::SmartNetXpButton编辑_Click() {
    if (!hasTable(CurIndex)) return;
    std::optional<reception::Reservation> r;
    try {
        r = reception::FindReservation(WorkDept, tables_[CurIndex].tableNo, chosenDate());
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // The editor works on a stored reservation: without one there is nothing to edit.
    if (!r) return;
    ReservationId = std::int32_t(r->id);
    // The flag is shared between windows. Cleared here, it tells after the editor returns whether
    // the map must be read again; a leftover true would force a needless redraw.
    DataChanged = false;
    OpenWindow(kEditor, QStringLiteral("预订编辑"));
    if (DataChanged) DrawNomal();
    focusTable(CurIndex);
}

// The query window can edit and delete reservations itself, so the map is redrawn without asking
// DataChanged.
void Frm咨客导航::SmartNetXpButton预订查询_Click() {
    OpenWindow(kQuery, QStringLiteral("预订查询"));
    DrawNomal();
}
