/*
 * Lets the operator drag a department's table buttons and the landmarks to new places on the floor
 * map. Loading sets the working department, opens its records and draws them, button i standing
 * for record i. Drags change only the buttons; the return button stores them all together, while
 * the reset writes the grid places to the database at once. Both redrawing and storing depend on
 * the records and buttons staying in the same order, with drawn_ as their common count.
 */
#include "reception/Frm咨客位置编辑.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "frontdesk/TableStates.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reception/Frm咨客导航编辑.h"

#include <QResizeEvent>

namespace {

constexpr int kHelpTopic = 2200;
constexpr int kPanelX = 6, kPanelY = 8;

}  // namespace

Frm咨客位置编辑& Frm咨客位置编辑::Instance() { return ui::KeptWindow([] { return new Frm咨客位置编辑(); }); }

void Frm咨客位置编辑::Run() { ui::ShowLoaded(Instance()); }

Frm咨客位置编辑::Frm咨客位置编辑() : ui::Window("Frm咨客位置编辑", QStringLiteral("台面位置编辑"), true) {
    resize(ui::TwipsToPixelsX(12120), ui::TwipsToPixelsY(7770));

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(0, 0, 12135, 500));
    SmartNetXpButton位置初试化 = new ui::XpButton("SmartNetXpButton位置初试化", QStringLiteral("初试化(&I)"), Frame1);
    SmartNetXpButton修改 = new ui::XpButton("SmartNetXpButton修改", QStringLiteral("修改宽高(&E)"), Frame1);
    SmartNetXpButton帮助 = new ui::XpButton("SmartNetXpButton帮助", QStringLiteral("帮助(&H)"), Frame1);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame1);
    ui::PlaceInRow({SmartNetXpButton位置初试化, SmartNetXpButton修改, SmartNetXpButton帮助, SmartNetXpButton返回},
                   {120, 120, 1050, 300, 1080});

    const DeptSwitch dept = BuildDeptSwitch(this, false);
    Frame4 = dept.frame;
    Label4 = dept.label;
    DBCombo1 = dept.combo;
    SmartNetXpButton查询 = dept.button;

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(240, 1320, 10695, 5775));
    Cmd台面 = MakeTableButtons(Frame2);
    SmartNetXpButton辅助 = MakeLandmarks(Frame2);
    // Each handler captures its own copy of i, which is how the shared method knows the button
    // that moved.
    for (int i = 0; i < kMapTables; ++i)
        Cmd台面[i]->onMouseMove = [this, i](Qt::MouseButtons held, QPoint p) { Cmd台面_MouseMove(i, held, p); };
    for (int i = 0; i < kLandmarks; ++i)
        SmartNetXpButton辅助[i]->onMouseMove = [this, i](Qt::MouseButtons held, QPoint p) {
            SmartNetXpButton辅助_MouseMove(i, held, p);
        };

    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(SmartNetXpButton帮助, kHelpTopic);

    SmartNetXpButton位置初试化->onClick = [this] { SmartNetXpButton位置初试化_Click(); };
    SmartNetXpButton修改->onClick = [this] { SmartNetXpButton修改_Click(); };
    SmartNetXpButton帮助->onClick = [this] { SmartNetXpButton帮助_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm咨客位置编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    SetColor();

    // Dropped first, so a failed load leaves the list of departments empty. The combo still shows
    // the current department, and its tables are drawn all the same.
    Dat部门.reset();
    QStringList depts;
    if (LoadTable(Dat部门, OpenOrTell(CashDbPath()), QStringLiteral("部门表"))) {
        for (Dat部门->moveFirst(); !Dat部门->eof(); Dat部门->moveNext()) depts << Dat部门->text(QStringLiteral("部门"));
        Dat部门->moveFirst();
    }
    DBCombo1->fill(depts);
    DBCombo1->setText(CurDept);

    // Must be set before SetSQL, whose query reads WorkDept and takes no argument.
    WorkDept = CurDept;
    SetSQL();
    DrawNomal();

    const int widths[] = {900, 900, 1200, 1200, 400, 700, 400, 700};
    // Captions and values alternate. The empty texts after X= and Y= are panels 6 and 8, which a
    // table drag fills through kPanelX and kPanelY, so a change of order here must be made there
    // too.
    const QString texts[] = {QStringLiteral("部门"), CurDept, QStringLiteral("当前台房号"), QString(),
                             QStringLiteral("X="), QString(), QStringLiteral("Y="), QString()};
    statusBar()->setPanelCount(8);
    for (int p = 1; p <= 8; ++p) {
        statusBar()->setPanelText(p, texts[p - 1]);
        statusBar()->setPanelWidth(p, ui::TwipsToPixelsX(widths[p - 1]));
    }
}

void Frm咨客位置编辑::SetSQL() {
    LoadRecords(Dat收银, [] { return EveryDepartmentTable(db::Connection::open(CashDbPath()), WorkDept); });
}

// Redraws everything from the database, so moves not yet stored are lost. If the requery fails the
// records are dropped, no table button stays visible and drawn_ becomes 0.
void Frm咨客位置编辑::DrawNomal() {
    if (Dat收银) {
        try {
            Dat收银->requery();
        } catch (const std::exception& e) {
            Dat收银.reset();
            ShowDbError(e);
        }
    }
    int i = 0;
    if (Dat收银) {
        // The field positions are looked up once, before the loop over as many as 100 tables.
        const int no = Dat收银->fieldIndex(QStringLiteral("台号")), type = Dat收银->fieldIndex(QStringLiteral("类型"));
        const int xx = Dat收银->fieldIndex(QStringLiteral("xx")), yy = Dat收银->fieldIndex(QStringLiteral("yy"));
        const int ww = Dat收银->fieldIndex(QStringLiteral("ww")), hh = Dat收银->fieldIndex(QStringLiteral("hh"));
        // A department beyond the map's buttons shows its first tables only.
        for (Dat收银->moveFirst(); !Dat收银->eof() && i < kMapTables; Dat收银->moveNext(), ++i) {
            MapButton* b = Cmd台面[i];
            b->setPlaceTwips(QRect(Dat收银->field(xx).toInt(), Dat收银->field(yy).toInt(), Dat收银->field(ww).toInt(),
                                   Dat收银->field(hh).toInt()));
            const QString tableNo = Dat收银->field(no).toString();
            b->setText(TableCaption(tableNo, Dat收银->field(type).toString()));
            // The retail counter's row is hidden but still uses up a button. Skipping it would
            // shift the later buttons against their records, and places would be stored on the
            // wrong tables.
            b->setVisible(tableNo != kRetailTableNo);
        }
        Dat收银->moveFirst();
    }
    // Counts the hidden retail button too, as the storing loop walks over records and not over
    // visible buttons.
    drawn_ = i;
    // A failure here is shown but doesn't stop the drawing; the landmarks then stay where they
    // are.
    try {
        PlaceLandmarks(SmartNetXpButton辅助, ReadLandmarkPlaces());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Continues from the last button filled, hiding those left over from a larger department.
    for (; i < kMapTables; ++i) Cmd台面[i]->hide();
}

void Frm咨客位置编辑::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton位置初试化, SmartNetXpButton修改, SmartNetXpButton帮助, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

void Frm咨客位置编辑::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    FitMapWindow(this, Frame1, Frame2);
}

void Frm咨客位置编辑::Cmd台面_MouseMove(int index, Qt::MouseButtons held, QPoint twips) {
    // An exact comparison: with a second mouse button held as well, nothing moves.
    if (held != Qt::LeftButton) return;
    MapButton* b = Cmd台面[index];
    b->dragBy(twips);
    // Read back from the button after the move, so the panels show the place that would be stored.
    statusBar()->setPanelText(kPanelX, QString::number(b->placeTwips().x()));
    statusBar()->setPanelText(kPanelY, QString::number(b->placeTwips().y()));
}

void Frm咨客位置编辑::SmartNetXpButton辅助_MouseMove(int index, Qt::MouseButtons held, QPoint twips) {
    // Landmarks move with the right button, tables with the left, and a landmark's position is not
    // shown in the status bar.
    if (held != Qt::RightButton) return;
    SmartNetXpButton辅助[index]->dragBy(twips);
}

void Frm咨客位置编辑::SmartNetXpButton位置初试化_Click() {
    // No is the preselected answer, because the reset is stored right away and leaving the window
    // doesn't undo it.
    if (ui::Msg(QStringLiteral("是否确认重新初试化台面位置"), QStringLiteral("确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    try {
        ResetTablePlaces(WorkDept);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Drawn after a failure too, which returns the map to the stored places. Landmarks moved but
    // not yet stored go back as well.
    DrawNomal();
}

void Frm咨客位置编辑::SmartNetXpButton修改_Click() { Frm咨客导航编辑::Run(); }

void Frm咨客位置编辑::SmartNetXpButton帮助_Click() { ui::ShowHelp(kHelpTopic); }

void Frm咨客位置编辑::SmartNetXpButton查询_Click() {
    // Set before SetSQL so that the new department is queried. The redraw then reuses the same
    // buttons, and moves made in the former department are not kept.
    WorkDept = DBCombo1->text();
    SetSQL();
    DrawNomal();
}

void Frm咨客位置编辑::SmartNetXpButton返回_Click() {
    std::vector<TablePlace> places;
    // Without records the list stays empty and just the landmarks are stored.
    if (Dat收银)
        for (int i = 0; i < drawn_; ++i) {
            // Record i belongs to button i because DrawNomal filled them in this order. The
            // record's id goes along with the place, so the update doesn't depend on the order any
            // more.
            Dat收银->move(i);
            places.push_back({Dat收银->rowId(), Cmd台面[i]->placeTwips()});
        }
    try {
        StoreFloorLayout(places, LandmarkPlacesOf(SmartNetXpButton辅助));
    } catch (const std::exception& e) {
        // Nothing was stored: the window stays open on the places as moved.
        ShowDbError(e);
        return;
    }
    // Reached only after both files were written.
    accept();
}
