/*
 * Watches the department's ordered lines on a three-second timer and, once started, prints one
 * ticket per room and marks its lines as printed. A tick reads the pending lines into the grid,
 * then takes the rooms that have lines one after another: draw, send to the printer, mark, redraw
 * as a preview. Drawing and marking communicate through members (text_, doc_, TicketNo, drawn_),
 * so those steps must run in that order. The Printing flag decides whether a drawing is a real
 * ticket or only a preview. Failures go to the status bar instead of a dialog, which lets the
 * timer carry on unattended.
 */
#include "frontdesk/FrmKTV出品控制.h"

#include "common/Counters.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "common/dialogs/Frm打印参数.h"
#include "frontdesk/OrderLines.h"
#include "common/SlipWindow.h"
#include "platform/print/SlipPreview.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <algorithm>

namespace {

// Lengths are in twips; kInterval is in milliseconds.
constexpr int kMinWidth = 12000;
constexpr int kInterval = 3000;
constexpr int kGridTop = 120, kFrameHeight = 700, kPreviewWidth = 5500;
const QString kCounter = QStringLiteral("菜单编号");
const QString kStart = QStringLiteral("开始(&S)"), kStop = QStringLiteral("停止(&S)");

// Grid column k shows the k-th column of an ordered line.
constexpr int kColName = 2, kColQty = 3, kColPrice = 4, kColUnit = 5, kColClass = 6, kColDate = 7, kColTime = 8,
              kColTableNo = 10, kColRemark = 20;
// The columns that keep their saved width, and the ones SaveWidth stores.
const std::pair<int, const char*> kShown[] = {{kColName, "名称"},  {kColQty, "份数"},     {kColUnit, "单位"},
                                              {kColClass, "分类"}, {kColTableNo, "台号"}, {kColRemark, "备注"}};
const std::pair<int, const char*> kSaved[] = {{kColName, "名称"},  {kColQty, "份数"},     {kColPrice, "单价"},
                                              {kColUnit, "单位"},  {kColClass, "分类"},   {kColTableNo, "台号"},
                                              {kColRemark, "备注"}};

// Panel numbers count from 1 and must match the order of the panels list in Form_Load.
constexpr int kPanelTime = 5, kPanelStatus = 6;

QString now() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

void FrmKTV出品控制::Run() { ui::RunLoaded<FrmKTV出品控制>(); }

FrmKTV出品控制::FrmKTV出品控制()
    : ui::LaidOutWindow("FrmKTV出品控制", QStringLiteral("KTV出品控制"), true), printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setGeometry(ui::TwipsRect(200, kGridTop, 6000, 6000));
    VSPrinter1 = print::AddSlipPreview(this, printer_, [this] { return document(); });
    VSPrinter1->setGeometry(ui::TwipsRect(6700, kGridTop, kPreviewWidth, 6000));

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(ui::TwipsRect(60, 6200, kMinWidth - 130, kFrameHeight));
    const std::tuple<ui::XpButton**, const char*, const char*, int> buttons[] = {
        {&SmartNetXpButton开始, "SmartNetXpButton开始", "开始(&S)", 1300},
        {&SmartNetXpButton设置, "SmartNetXpButton设置", "设置(&S)", 1300},
        {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", 1300},
        {&SmartNetXpButton1, "SmartNetXpButton1", "打印历史记录(&S)", 2100},
    };
    // Buttons sit side by side with a gap of 60: with widths of 1300 they start at 100, 1460, 2820
    // and 4180.
    int x = 100;
    for (const auto& [member, name, caption, w] : buttons) {
        *member = new ui::XpButton(QString::fromUtf8(name), QString::fromUtf8(caption), Frame1);
        (*member)->setGeometry(ui::TwipsRect(x, 140, w, 420));
        x += w + 60;
    }

    statusBar()->setObjectName("StatusBar1");
    Timer1 = new ui::Timer("Timer1", this);
    // Form_Load sets the working interval and enables the timer as its last step, when columns,
    // widths, layout and printer are in place.
    Timer1->setInterval(0);
    Timer1->onTimer = [this] { Timer1_Timer(); };

    SmartNetXpButton开始->onClick = [this] { SmartNetXpButton开始_Click(); };
    SmartNetXpButton设置->onClick = [this] { SmartNetXpButton设置_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton1->onClick = [this] { SmartNetXpButton1_Click(); };
}

void FrmKTV出品控制::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1});
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);

    statusBar()->setPanelCount(6);
    const std::pair<QString, int> panels[] = {{QStringLiteral("当前部门"), 900}, {CurDept, 1000},
                                              {QStringLiteral("当前路径"), 900}, {DataRoot, 4000},
                                              {now(), 1000},                     {QString(), 3000}};
    int n = 0;
    for (const auto& [text, twips] : panels) {
        statusBar()->setPanelText(++n, text);
        statusBar()->setPanelWidth(n, ui::TwipsToPixelsX(twips));
    }

    // The grid has its columns before any read, so the widths have somewhere to go.
    BindRecordsAtOnce(MSFlexGrid1, Dat已点表, following_, OrderedLineColumns());
    // The result is not checked: after a failed read the window still opens, and the timer reads
    // again.
    readPending();
    SetShow();
    // The window opens stopped: ticks refresh the grid, but nothing prints until the start button
    // is pressed.
    Started = false;
    Printing = false;
    SmartNetXpButton开始->setCaption(kStart);
    try {
        LoadCashPrintWidth(kKtvLayout);
    } catch (const std::exception& e) {
        showFailure(db::ErrorText(e));  // the settings in memory stay
    }
    // Must follow the load above and precede SetPrinterDevice and SlipWidth, which both read
    // layout_.
    layout_ = KtvLayoutInMemory();
    SetPrinterDevice();
    SlipWidth = std::int16_t(layout_.slipWidth());
    Form_Resize();
    Timer1->setInterval(kInterval);
    Timer1->setEnabled(true);
}

// ---- the poll

bool FrmKTV出品控制::readPending() {
    try {
        // Both reads go into locals first, so if the second one throws, the rooms and lines of the
        // previous read stay together.
        QStringList rooms = KtvOccupiedRooms(CurDept);
        db::Recordset lines = KtvPendingRecords(db::Connection::open(MenuDbPath()), CurDept);
        Dat收银表 = std::move(rooms);
        // The same lines as three seconds ago: the grid stays, with its row and scroll.
        const bool same = Dat已点表 && Dat已点表->rows() == lines.rows();
        // The comparison has to be made before this move, which replaces the old lines.
        Dat已点表 = std::move(lines);
        if (!same) BindRecordsAtOnce(MSFlexGrid1, Dat已点表, following_, OrderedLineColumns());
    } catch (const std::exception& e) {
        showFailure(db::ErrorText(e));
        return false;
    }
    centreColumns({kColName, kColUnit, kColDate, kColTime});
    return true;
}

void FrmKTV出品控制::Timer1_Timer() {
    // Both lists cover a single tick; they are cleared ahead of the early returns, so an idle tick
    // leaves them empty too.
    sent_.clear();
    belowZeroNotes_.clear();
    // A data root that cannot be reached: nothing this tick, the next one tries again.
    if (!FileExists(MenuDbPath())) return;
    statusBar()->setPanelText(kPanelTime, now());
    if (!readPending()) return;
    if (!Dat已点表 || Dat已点表->recordCount() == 0) return;
    if (!Started) return;

    // Printing can take longer than the interval; with the timer off, no second tick can start on
    // lines that are still being printed.
    Timer1->setEnabled(false);
    bool ok = true;
    for (const QString& room : KtvRoomsWithLines(Dat收银表, *Dat已点表)) {
        // The rooms share one printer: after a failure the rest wait for the next tick.
        if (!printRoom(room)) {
            ok = false;
            break;
        }
    }
    // Written only after a round without a failed room, so that a failure's text stays readable.
    // Without notes the joined text is empty and clears an older message.
    if (ok) statusBar()->setPanelText(kPanelStatus, belowZeroNotes_.join(QStringLiteral("  ")));
    Timer1->setEnabled(true);
    // Reads again at once, so the grid reflects the marking without waiting for the next tick.
    readPending();
}

bool FrmKTV出品控制::printRoom(const QString& room) {
    bool drawn = false;
    try {
        // The flag lasts only for this block, even when drawing throws; the second Pop打印_Click
        // below relies on it being off to draw a preview.
        const ScopedFlag printing(Printing);
        drawn = Pop打印_Click(room);
    } catch (const std::exception& e) {
        showFailure(room.trimmed() + QStringLiteral("出品单打印失败: ") + db::ErrorText(e));
        return false;
    }
    if (!drawn) return true;  // printed by another station meanwhile

    // Text and line ids are copied now because the preview drawing further down clears text_.
    SentTicket t{room, TicketNo, {}, text_, drawn_, {}};
    bool ok = true;
    try {
        // Paper comes before marking: a print::Error skips SetPrintTrue and the lines stay
        // pending. The inner try keeps a failed marking from being reported as a failed print.
        t.file = print::printTo(doc_, device_);
        try {
            SetPrintTrue(room);
            t.marked = marked_;
            for (const NamedLine& l : belowZero_) t.belowZero.push_back(l.lineId);
            // Out on paper and served, so confirmed; the stock it had not is told.
            if (!belowZero_.empty()) belowZeroNotes_ << room.trimmed() + QStringLiteral(": ") + BelowZeroMessage(belowZero_);
        } catch (const std::exception& e) {
            // Out on paper but not marked: the room's lines print again, never lost.
            showFailure(room.trimmed() + QStringLiteral("出品单已打印, 标记失败: ") + db::ErrorText(e));
            ok = false;
        }
        // Recorded even when marking failed, since the ticket is out; its marked list is then left
        // unfilled.
        sent_.push_back(std::move(t));
    } catch (const print::Error& e) {
        // Nothing came out: nothing is marked.
        showFailure(room.trimmed() + QStringLiteral("出品单打印失败: ") + e.message());
        ok = false;
    }
    // The preview: the head with the next number, and what of the room still waits.
    try {
        // A failure here is shown but does not change the result, as the ticket itself has already
        // been dealt with.
        Pop打印_Click(room);
    } catch (const std::exception& e) {
        showFailure(db::ErrorText(e));
    }
    return ok;
}

void FrmKTV出品控制::showFailure(const QString& text) { statusBar()->setPanelText(kPanelStatus, text); }

// ---- the ticket

bool FrmKTV出品控制::Pop打印_Click(const QString& room) {
    // The lines are read afresh, not taken from the grid, since another station may have printed
    // them since the poll. An empty room ends a real print before a number is reserved; a preview
    // goes on and draws with no lines.
    const std::vector<KtvLine> lines = KtvRoomLines(CurDept, room);
    if (Printing && lines.empty()) return false;
    QString number;
    if (Printing) {
        number = ReserveCashNo(kCounter);
        TicketNo = number;
        drawn_.clear();
        // Keeps the ids that are on this ticket. Marking goes by them, so a line ordered after
        // this read is not marked without having been printed.
        for (const KtvLine& l : lines) drawn_.push_back(l.id);
    } else {
        // A preview leaves TicketNo and drawn_ as the last real ticket set them.
        number = NextCashNo(kCounter);
    }
    text_.clear();
    for (const QString& s : KtvTicketHead(layout_, VenueName, room, number, QDateTime::currentDateTime())) PrinterText(s);
    PrintTool(lines);
    doc_ = DrawKtvTicket(text_, SlipParam);
    hasDoc_ = true;
    if (!Printing) print::ShowSlipPreview(VSPrinter1);
    return true;
}

void FrmKTV出品控制::PrintTool(const std::vector<KtvLine>& lines) {
    // The department is asked only when the room itself has no lines, because || stops at the
    // first true operand.
    const bool heading = !lines.empty() || KtvAnyPending(CurDept);
    for (const QString& s : KtvTicketBody(layout_, heading, lines)) PrinterText(s);
}

void FrmKTV出品控制::PrinterText(const QString& text) { text_ << text; }

void FrmKTV出品控制::SetPrintTrue(const QString&) {
    // Cleared first so that, if marking throws, no results of the previous ticket remain. The
    // lines to mark come from drawn_, not from the room.
    marked_.clear();
    belowZero_.clear();
    marked_ = MarkKtvPrinted(drawn_, TicketNo, &belowZero_);
}

void FrmKTV出品控制::SetPrinterDevice() { device_ = ChoosePrinter(layout_.printer, device_); }

// ---- buttons

void FrmKTV出品控制::SmartNetXpButton开始_Click() {
    // Only the flag changes and the timer keeps running. The flag is checked before a round
    // begins, so stopping does not cut short a round already under way.
    Started = !Started;
    SmartNetXpButton开始->setCaption(Started ? kStop : kStart);
}

void FrmKTV出品控制::SmartNetXpButton设置_Click() {
    PrintKey = kKtvLayout;
    try {
        Frm打印参数::Run();
    } catch (const std::exception& e) {
        showFailure(db::ErrorText(e));
    }
    // Only the printer takes effect now; changed widths and 左眉 at the next opening.
    layout_.printer = CashPrintWidths.打印机;
    SlipWidth = std::int16_t(layout_.slipWidth());
    SetPrinterDevice();
    // The old drawing is dropped before the preview is refreshed; the next Pop打印_Click supplies a
    // new one.
    hasDoc_ = false;
    doc_ = print::Document();
    VSPrinter1->updatePreview();
}

void FrmKTV出品控制::SmartNetXpButton返回_Click() {
    SaveWidth();
    // Stopped before the window closes, so that no further tick prints from it.
    Timer1->setEnabled(false);
    hide();
    accept();
}

// ---- widths and layout

void FrmKTV出品控制::centreColumns(std::initializer_list<int> cols) {
    for (int c : cols) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
}

void FrmKTV出品控制::SetShow() {
    LoadCashWidthOrKeep(kKtvWidths);
    // Zeroing all columns first hides the ones that get no width below, price among them.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (auto [c, slot] : kShown) MSFlexGrid1->setColWidthTwips(c, CashWidths[slot]);
    // Date and time columns get the width of eleven hyphens in the window's font: a hyphen of 4
    // pixels at 15 twips each gives 660 twips.
    const int dateWidth = 11 * ui::PixelsToTwipsX(fontMetrics().horizontalAdvance(u'-'));
    MSFlexGrid1->setColWidthTwips(kColDate, dateWidth);
    MSFlexGrid1->setColWidthTwips(kColTime, dateWidth);
    // The sum leaves out column 0 and adds 500 spare twips; placeControls takes it as the width
    // the grid wants.
    GridWidth = 500;
    for (int c = 1; c < MSFlexGrid1->cols(); ++c) GridWidth += MSFlexGrid1->colWidthTwips(c);
    centreColumns({kColName, kColUnit, kColTime});
}

void FrmKTV出品控制::SaveWidth() {
    try {
        SaveShownCashWidths(kKtvWidths, *MSFlexGrid1, kSaved);
    } catch (const std::exception& e) {
        showFailure(db::ErrorText(e));
    }
}

void FrmKTV出品控制::placeControls() {
    // Wide enough for the grid and the whole preview where the screen has room; where it has
    // not, the grid gives way (it scrolls) and the preview stays whole.
    const int W = ui::WidenTo(this, std::max(kMinWidth, GridWidth + kPreviewWidth + 700));
    const int H = ui::PixelsToTwipsY(height());
    // With H = 8400 the grid is 7080 high and the button frame ends at 7960, leaving 440 twips for
    // the status bar.
    const int gridHeight = std::max(0, H - kGridTop - 500 - kFrameHeight);
    // The 700 is the 500 gap plus 100 at each side. For GridWidth 8000 and W = 12000 the preview
    // narrows to 3300 and the grid keeps 8000; at W = 10000 the preview stops at its minimum of
    // 3000 and the grid drops to 6300.
    const int previewWidth = std::max(3000, std::min(kPreviewWidth, W - GridWidth - 700));
    const int gridWidth = std::max(0, std::min(GridWidth, W - previewWidth - 700));
    const int left = std::max(0, (W - gridWidth - 500 - previewWidth) / 2);
    MSFlexGrid1->setGeometry(ui::TwipsRect(left, kGridTop, gridWidth, gridHeight));
    VSPrinter1->setGeometry(ui::TwipsRect(left + gridWidth + 500, kGridTop, previewWidth, gridHeight));
    Frame1->setGeometry(ui::TwipsRect(60, kGridTop + gridHeight + 60, std::max(0, W - 130), kFrameHeight));
}

// A double click on the window's own surface keeps the dragged widths and lays the grid out by them.
void FrmKTV出品控制::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    // A double click that a child control passed up to the window also arrives here; it is
    // ignored.
    if (childAt(e->position().toPoint())) return;
    Form_DblClick();
}

void FrmKTV出品控制::Form_DblClick() {
    // Saving must come first, since SetShow overwrites the dragged widths with the loaded ones;
    // the layout comes last because it needs the new GridWidth.
    SaveWidth();
    SetShow();
    Form_Resize();
}
