/*
 * Lists reservations by date span, department, customer and arrival, and lets the current one be
 * edited or deleted. SetSQL turns the filter controls into a query, present binds the result to
 * the grid, and follow moves the record to the grid's row. The buttons act on that record through
 * currentId, so grid and record must stay in step. The flag following_ holds back the row handler
 * while code moves the row. Column widths are read by SetShow, summed for the layout, and stored
 * on a double click or on leaving.
 */
#include "reception/Frm咨客预订查询.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/Log.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "reception/Frm咨客预订编辑.h"
#include "reception/Reservations.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kMinWidth = 12000;
constexpr int kBarHeight = 600, kFilterTop = 700, kFilterWidth = 9600, kFilterHeight = 1100;
// In twips: 700 + 1100 + 100 puts the grid at 1900, just under the filter box. placeControls uses
// the same value for the grid's height.
constexpr int kGridTop = kFilterTop + kFilterHeight + 100;
// Grid columns run one ahead of the query's fields, because column 0 stands before the first
// field. 订金 is field 10 and grid column 11. A field added in the middle shifts these numbers and
// the stored width positions.
constexpr int kColDeposit = 11, kColArrived = 12, kColBanquet = 15, kLastShown = 14;
const char* const kWidthKey = "预订查询";
// The columns of 预订表 in its order, for a list that could not be read.
const QStringList kColumns = {"编号", "预订日期", "预订时间", "客户名称", "联系电话", "备注", "业务员", "人数", "部门",
                              "台号", "订金", "到达", "登记日期", "登记时间", "宴席台面表", "主台面编号", "主台面号"};

// The positions whose widths are stored, and the slot each takes.
const std::pair<int, const char*> kStored[] = {{2, "日期"}, {3, "时间"},  {4, "会员名称"}, {5, "编码"},
                                              {6, "名称"}, {7, "单位"},  {8, "份数"},     {9, "部门"},
                                              {10, "台号"}, {11, "单价"}, {14, "分类"}};

// The caption is read as a date and written out in one fixed form for the filter; text that is no
// date gives an empty string.
QString dayOf(const QString& caption) {
    const QDate d = ReadDateText(caption);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QLabel* label(const char* name, const char* caption, QWidget* parent, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    l->setGeometry(ui::TwipsRect(x, y, 800, 300));
    return l;
}

}  // namespace

void Frm咨客预订查询::Run() { ui::RunLoaded<Frm咨客预订查询>(); }

Frm咨客预订查询::Frm咨客预订查询() : ui::LaidOutWindow("Frm咨客预订查询", QStringLiteral("预订查询"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(60, 0, kMinWidth - 130, kBarHeight));
    SmartNetXpButton编辑 = new ui::XpButton("SmartNetXpButton编辑", QStringLiteral("编辑(&E)"), Frame1);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame1);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame1);
    ui::PlaceInRow({SmartNetXpButton编辑, SmartNetXpButton删除, SmartNetXpButton返回}, {100, 100, 1200, 400, 1300});

    Frame2 = ui::NewGroup(this, "Frame2", "查询", ui::TwipsRect(1200, kFilterTop, kFilterWidth, kFilterHeight));
    Label1 = label("Label1", "客户名称", Frame2, 120, 300);
    Text1 = ui::NewField("Text1", 0, Frame2, ui::TwipsRect(960, 270, 1800, 330));
    Label3 = label("Label3", "部    门", Frame2, 120, 700);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame2);
    DBCombo1->setGeometry(ui::TwipsRect(960, 670, 1800, 330));
    Label5 = label("Label5", "开始日期", Frame2, 3000, 300);
    Cmd开始日期 = new ui::XpButton("Cmd开始日期", QString(), Frame2);
    Cmd开始日期->setGeometry(ui::TwipsRect(3840, 240, 1500, 380));
    Label6 = label("Label6", "结束日期", Frame2, 3000, 700);
    Cmd结束日期 = new ui::XpButton("Cmd结束日期", QString(), Frame2);
    Cmd结束日期->setGeometry(ui::TwipsRect(3840, 640, 1500, 380));
    Chk到达 = new QCheckBox(QStringLiteral("到达"), Frame2);
    Chk到达->setObjectName("Chk到达");
    Chk到达->setAutoFillBackground(true);
    Chk到达->setGeometry(ui::TwipsRect(5700, 480, 900, 300));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame2, ui::TwipsRect(7900, 220, 1400, 380));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame2, ui::TwipsRect(7900, 640, 1400, 380));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setGeometry(ui::TwipsRect(100, kGridTop, kMinWidth - 400, 5000));

    statusBar()->setObjectName("StatusBar1");

    // The grid first in the tab order.
    ui::SetTabChain({MSFlexGrid1, Text1, DBCombo1, Cmd开始日期, Cmd结束日期, Chk到达, SmartNetXpButton查询, SmartNetXpButton清空});

    // Enter on the grid does nothing; Escape leaves through 返回, so the widths are stored on that
    // way out too.
    OnGridEnterEscape(MSFlexGrid1, [] {}, [this] { SmartNetXpButton返回_Click(); });
    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    SmartNetXpButton编辑->onClick = [this] { SmartNetXpButton编辑_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    Cmd开始日期->onClick = [this] { Cmd开始日期_Click(); };
    Cmd结束日期->onClick = [this] { Cmd结束日期_Click(); };
    connect(Chk到达, &QCheckBox::clicked, this, [this] { Chk到达_Click(); });
}

// Order matters: the captions of both dates must be set before SetSQL reads them, and SetShow must
// sum TotalWidth before the layout fits the grid to it.
void Frm咨客预订查询::Form_Load() {
    SetColor();
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1});
    UseListColours(MSFlexGrid1);

    // The department box takes any typed text; the departments are offered as choices.
    QStringList depts;
    // If the database cannot be opened or read, the error is told and the list stays empty. The
    // window still works, as a department can be typed.
    if (auto cash = OpenOrTell(CashDbPath())) {
        try {
            depts = lookup::Departments();
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    DBCombo1->fill(depts);
    DBCombo1->setText({});

    // Both ends of the span start at today, so the first list covers a single day.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    Cmd开始日期->setCaption(today);
    Cmd结束日期->setCaption(today);

    const std::pair<const char*, int> panels[] = {{"预订数量", 900}, {"", 800}, {"预订台房数", 1200}, {"", 800}};
    statusBar()->setPanelCount(4);
    // Panels count from 1. Panels 1 and 3 hold fixed words; ShowColor writes the numbers into 2
    // and 4.
    for (int i = 0; i < 4; ++i) {
        statusBar()->setPanelText(i + 1, QString::fromUtf8(panels[i].first));
        statusBar()->setPanelWidth(i + 1, ui::TwipsToPixelsX(panels[i].second));
    }

    // The grid has its columns before any query, so the widths have somewhere to go.
    BindRecords(MSFlexGrid1, Dat预订, following_, kColumns);
    SetShow();
    SetSQL();
    Form_Resize();
    MSFlexGrid1->setFocus();
    follow();
}

void Frm咨客预订查询::SetColor() {
    ui::SetBackColor(Frame2, AreaColor);
    ui::SetBackColor(Chk到达, AreaColor);
    for (ui::XpButton* b : {Cmd开始日期, Cmd结束日期, SmartNetXpButton查询, SmartNetXpButton清空})
        b->setFaceColor(AreaColor);
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton编辑, SmartNetXpButton删除, SmartNetXpButton返回}) b->setFaceColor(MenuColor);
}

// ---- the query

void Frm咨客预订查询::SetSQL() {
    // The filter is built afresh from the controls on each call, so a list read again after an
    // edit or deletion also takes in text typed since the last query.
    reception::ReservationFilter f;
    f.from = dayOf(Cmd开始日期->caption());
    f.to = dayOf(Cmd结束日期->caption());
    f.dept = DBCombo1->text();
    f.customerPrefix = Text1->text();
    f.arrived = Chk到达->isChecked();
    LoadRecords(Dat预订, [&] { return reception::ReservationList(f); });
    present();
    follow();
}

// Binds the new records and selects the first row, but leaves the record behind it to the caller:
// follow has to run afterwards.
void Frm咨客预订查询::present() {
    BindRecords(MSFlexGrid1, Dat预订, following_, kColumns);
    ShowColor();
    if (MSFlexGrid1->rows() > 1) {
        // Setting the row fires the row handler. The flag silences it, so the record is matched
        // once, by the follow that comes after.
        const ScopedFlag following(following_);
        MSFlexGrid1->setRow(1);
    }
    MSFlexGrid1->setFocus();
    for (int c : {8, 9, 10, 13}) MSFlexGrid1->setColAlignmentCode(c, 3);
}

// Besides the counts in the status bar this fills the cells that need more than plain text: a mark
// for 到达 and a formatted 订金.
void Frm咨客预订查询::ShowColor() {
    // The zeros are written before leaving, otherwise the counts of the previous query would stay
    // beside an empty list.
    if (!Dat预订 || Dat预订->recordCount() == 0) {
        statusBar()->setPanelText(2, QStringLiteral("0"));
        statusBar()->setPanelText(4, QStringLiteral("0"));
        return;
    }
    // The grid is hidden while its cells change, so it is not repainted for each one. A hidden
    // widget loses the focus, which present gives back.
    MSFlexGrid1->setVisible(false);
    const QPixmap tick = ui::YesNoMark(true), cross = ui::YesNoMark(false);
    const int deposit = Dat预订->fieldIndex(QStringLiteral("订金"));
    const int arrived = Dat预订->fieldIndex(QStringLiteral("到达"));
    const int banquet = Dat预订->fieldIndex(QStringLiteral("宴席台面表"));
    // Row 0 is the heading, so records start at grid row 1. Reservations and tables are counted
    // apart because a banquet can take several tables: one single table and one banquet of four
    // give 2 and 5.
    int reservations = 0, tables = 0, r = 1;
    for (const auto& row : Dat预订->rows()) {
        // The bound text is removed so that the picture stands alone in the cell.
        MSFlexGrid1->setTextMatrix(r, kColArrived, {});
        MSFlexGrid1->setCellPicture(r, kColArrived, row[std::size_t(arrived)].toLongLong() != 0 ? tick : cross);
        MSFlexGrid1->setTextMatrix(r, kColDeposit, FormatAmount(row[std::size_t(deposit)].toDouble()));
        ++reservations;
        const QVariant list = row[std::size_t(banquet)];
        tables += reception::ReservedTableCount(list.isNull() ? QString() : list.toString());
        ++r;
    }
    // Back to the first record, matching row 1, which present selects next.
    Dat预订->moveFirst();
    MSFlexGrid1->setVisible(true);
    statusBar()->setPanelText(2, QString::number(reservations));
    statusBar()->setPanelText(4, QString::number(tables));
}

// Moves the record to the grid's current row and then marks that row. When FollowGridRow reports
// false, the marking is left as it is.
void Frm咨客预订查询::follow() {
    if (!FollowGridRow(MSFlexGrid1, Dat预订)) return;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

// Marks up to the last visible column; the banquet columns behind it have no width. With the
// heading alone there is no row to mark.
void Frm咨客预订查询::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastShown);
}

void Frm咨客预订查询::MSFlexGrid1_RowColChange() {
    if (following_) return;
    follow();
}

// 0 means that no record is current. 编辑 and 删除 both stop on it, so an empty list needs no check of
// its own there.
qint64 Frm咨客预订查询::currentId() const {
    if (!Dat预订 || !Dat预订->hasCurrent()) return 0;
    return Dat预订->field(QStringLiteral("编号")).toLongLong();
}

// ---- widths and layout

void Frm咨客预订查询::SetShow() {
    LoadCashWidthOrKeep(QString::fromUtf8(kWidthKey));
    // Widths without a stored slot are measured in dashes of the window's font. With a dash of 90
    // twips, 到达 gets 450 and 登记日期 630.
    const int dash = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(QStringLiteral("-")));
    // These columns, the record id and the banquet links among them, stay bound but get no width.
    for (int c : {0, 1, kColBanquet, kColBanquet + 1, kColBanquet + 2}) MSFlexGrid1->setColWidthTwips(c, 0);
    // Slot names are storage keys and need not match the headings: column 5 shows 联系电话 and is
    // stored under 编码. Renaming a slot would lose its saved width.
    for (auto [c, slot] : kStored) MSFlexGrid1->setColWidthTwips(c, CashWidths[slot]);
    MSFlexGrid1->setColWidthTwips(kColArrived, 5 * dash);
    MSFlexGrid1->setColWidthTwips(13, 7 * dash);
    // 500 twips are added to the columns' sum. Columns adding up to 9500 give 10000, the widest
    // the grid becomes however wide the window is.
    TotalWidth = 500;
    for (int c = 1; c <= kLastShown; ++c) TotalWidth += MSFlexGrid1->colWidthTwips(c);
}

void Frm咨客预订查询::SaveWidth() {
    try {
        SaveShownCashWidths(QString::fromUtf8(kWidthKey), *MSFlexGrid1, kStored);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm咨客预订查询::placeControls() {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && ui::PixelsToTwipsX(width()) < kMinWidth)
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    // Measured after the possible resize above, so the layout uses the corrected width.
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame1->height());
    // Centres the filter box: at a width of 12000 its left edge is 6000 - 4800 = 1200, the place
    // the constructor gave it.
    Frame2->move(ui::TwipsToPixelsX(std::max(0, W / 2 - kFilterWidth / 2)), Frame2->y());
    // The grid is as wide as its columns but leaves 400 twips of the window. At 12000, a total of
    // 10000 gives a grid of 10000 starting at 1000, and a total of 15000 gives 11600 starting at
    // 200.
    const int gridWidth = std::min(TotalWidth, W - 400);
    const int gridHeight = std::max(0, H - kGridTop - 500 - kBarHeight);
    const int gridLeft = W / 2 - gridWidth / 2 < 0 ? 100 : W / 2 - gridWidth / 2;
    MSFlexGrid1->setGeometry(ui::TwipsRect(gridLeft, kGridTop, std::max(0, gridWidth), gridHeight));
}

// A double click on a child control is ignored; only the bare window surface counts.
void Frm咨客预订查询::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    if (childAt(e->position().toPoint())) return;
    Form_DblClick();
}

// Stores the widths as they now stand in the grid before SetShow loads them again. The other way
// round, widths the user had dragged would be overwritten.
void Frm咨客预订查询::Form_DblClick() {
    SaveWidth();
    SetShow();
    Form_Resize();
}

// ---- buttons

void Frm咨客预订查询::SmartNetXpButton查询_Click() { SetSQL(); }

void Frm咨客预订查询::Chk到达_Click() { SetSQL(); }

// The list is read again as soon as the picker returns, whereas the customer and department boxes
// wait for the next query.
void Frm咨客预订查询::Cmd开始日期_Click() {
    PickDate(Cmd开始日期);
    SetSQL();
}

void Frm咨客预订查询::Cmd结束日期_Click() {
    PickDate(Cmd结束日期);
    SetSQL();
}

// Dates and 到达 keep their values, and the list stays as it is until the next query.
void Frm咨客预订查询::SmartNetXpButton清空_Click() {
    Text1->clear();
    DBCombo1->setText({});
}

void Frm咨客预订查询::SmartNetXpButton编辑_Click() {
    const qint64 id = currentId();
    if (id == 0) return;
    // SetSQL puts the selection back on row 1, so the row and the scroll position are remembered
    // first. They are positions, not ids: if the edit changes the order, another reservation may
    // be current.
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    // The editor learns which reservation to open from this shared id, so it must be set before
    // Run.
    ReservationId = std::int32_t(id);
    Frm咨客预订编辑::Run();
    SetSQL();
    // The same place again; a row the edit moved out of the span leaves the first row current.
    if (row < MSFlexGrid1->rows()) {
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setTopRow(top);
    }
    MSFlexGrid1->setFocus();
    follow();
}

// The name is read for the question while the record is still current, and No is the preset
// answer. An error in deleting is told, after which the list is read again all the same and shows
// what is really stored.
void Frm咨客预订查询::SmartNetXpButton删除_Click() {
    const qint64 id = currentId();
    if (id == 0) return;
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    const QString customer = Dat预订->text(QStringLiteral("客户名称"));
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除<") + customer + QStringLiteral(">的预订?"),
                                 QStringLiteral("预订删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    MSFlexGrid1->setFocus();
    if (a != ui::Answer::Yes) return;
    try {
        reception::DeleteReservation(id);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    SetSQL();
    StayOnRow(MSFlexGrid1, row);
    // The list may now be one row shorter. If the top was row 5 and the heading and four records
    // remain, min(5, 4) scrolls to row 4, the last one.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setTopRow(std::min(top, MSFlexGrid1->rows() - 1));
    MSFlexGrid1->setFocus();
    follow();
}

// Widths are taken from the grid before the window closes; SaveWidth reports its own errors, so a
// failed write does not keep the window open.
void Frm咨客预订查询::SmartNetXpButton返回_Click() {
    SaveWidth();
    hide();
    accept();
}
