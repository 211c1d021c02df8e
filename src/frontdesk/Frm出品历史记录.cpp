/*
 * Lists the tickets already printed for CurDept, previews the one on the current row and sends it
 * to a printer again on request. SetSQL reads the list; each move to another row then goes through
 * SelectTicket, which reads that ticket and its station, to ShowImage, which picks the printer and
 * draws doc_. Both print buttons run that same path afresh before doc_ goes to device_. loadLayout
 * has to run before the first SelectTicket, because it fills the shared CashPrintWidths and the
 * layoutPrinter_ that ShowImage works with.
 */
#include "frontdesk/Frm出品历史记录.h"

#include "common/FrameControls.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "common/dialogs/Frm打印参数.h"
#include "common/SlipWindow.h"
#include "platform/Log.h"
#include "platform/print/SlipPreview.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/print/Printers.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QPrintPreviewWidget>
#include <algorithm>

namespace {

constexpr int kMinWidth = 12000;
// In twips, stacked from the top: Frame2 starts 60 below the 700 of Frame1 and ends at 760 + 720 =
// 1480, which leaves 80 before the list at 1560. A change to one height means moving the tops
// below it.
constexpr int kFrame1Height = 700, kFrame2Top = 760, kFrame2Height = 720, kListTop = 1560;
constexpr int kListWidth = 5400, kPreviewWidth = 5500;
// The data columns are 1 to kColumns; column 0 comes on top of these and is given no width. The
// number must match the entries of listColumns().
constexpr int kColumns = 4;  // 日期, 时间, 台号, 打印编号

const char* kHelpText = "回车:下一项     F2:切换窗口";
const char* kHelpDept = "回车:查询确认     F2:切换窗口     F3:上一项     F4:下拉菜单";
const char* kHelpList = "回车:查询编辑     ESC:返回";

const QStringList& listColumns() {
    static const QStringList c{"日期", "时间", "台号", "打印编号"};
    return c;
}

}  // namespace

void Frm出品历史记录::Run() { ui::RunLoaded<Frm出品历史记录>(); }

Frm出品历史记录::Frm出品历史记录()
    : ui::LaidOutWindow("Frm出品历史记录", QStringLiteral("出品单打印记录(未结帐点单)"), true),
      printer_(QPrinter::HighResolution) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(60, 0, kMinWidth - 130, kFrame1Height));
    NewButtons(Frame1, QRect(100, 140, 1500, 420), QPoint(1560, 0), {
        {&SmartNetXpButton开始, "SmartNetXpButton开始", "本地打印(&P)", {}},
        {&SmartNetXpButton网络打印, "SmartNetXpButton网络打印", "网络打印(&N)", {}},
        {&SmartNetXpButton设置, "SmartNetXpButton设置", "设置(&S)", {}},
        {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", {}},
    });

    Frame2 = new QGroupBox(QStringLiteral("查询条件"), this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(ui::TwipsRect(200, kFrame2Top, kMinWidth - 600, kFrame2Height));
    auto label = [this](const char* name, const char* caption, int lx, int w) {
        auto* l = new QLabel(QString::fromUtf8(caption), Frame2);
        l->setObjectName(name);
        l->setGeometry(ui::TwipsRect(lx, 270, w, 300));
        return l;
    };
    Label1 = label("Label1", "台号", 120, 600);
    Text1 = ui::NewField("Text1", 0, Frame2, ui::TwipsRect(720, 240, 1200, 330));
    Label2 = label("Label2", "出品单号", 2040, 1000);
    Text2 = ui::NewField("Text2", 0, Frame2, ui::TwipsRect(3060, 240, 1200, 330));
    Label3 = label("Label3", "部门", 4380, 600);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame2);
    DBCombo1->setGeometry(ui::TwipsRect(4980, 240, 1500, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&F)", Frame2, ui::TwipsRect(6700, 200, 1200, 400));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame2, ui::TwipsRect(8000, 200, 1200, 400));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setGeometry(ui::TwipsRect(200, kListTop, kListWidth, 5000));
    // The lambda asks document() whenever the preview calls it, so a new doc_ needs no new wiring,
    // and null is returned until hasDoc_ is set.
    VSPrinter1 = print::AddSlipPreview(this, printer_, [this] { return document(); });
    VSPrinter1->setGeometry(ui::TwipsRect(kListWidth + 700, kListTop, kPreviewWidth, 5000));

    statusBar()->setObjectName("StatusBar1");
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpList), 1);
    setHelpLine(Text1, QString::fromUtf8(kHelpText), 1);
    setHelpLine(Text2, QString::fromUtf8(kHelpText), 1);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpDept), 1);

    // The list first in the tab order.
    ui::SetTabChain({MSFlexGrid1, Text1, Text2, DBCombo1, SmartNetXpButton查询, SmartNetXpButton清空});

    auto toList = [this] { MSFlexGrid1->setFocus(); };
    // Each handler made here holds its own copy of the target pointer, so it stays valid after the
    // constructor's locals are gone. The targets must exist by now, which is why the keys are
    // wired after all the controls are created.
    auto to = [](QWidget* w) { return [w] { ui::Window::focusField(w); }; };
    for (int k : {Qt::Key_Return, Qt::Key_Down}) setFieldKey(Text1, k, to(Text2));
    for (int k : {Qt::Key_Return, Qt::Key_Down}) setFieldKey(Text2, k, to(DBCombo1));
    setFieldKey(Text2, Qt::Key_Up, to(Text1));
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { SmartNetXpButton查询_Click(); });
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    setFieldKey(DBCombo1, Qt::Key_F3, to(Text2));
    setFieldKey(DBCombo1, Qt::Key_F4, [this] { ui::OpenDropDown(DBCombo1); });
    // F2 leads from each of the three fields to the list, and Enter on the list leads back to
    // Text1. Leaving with Esc is wired to the list alone, since onEscape does nothing.
    for (QWidget* f : std::initializer_list<QWidget*>{Text1, Text2, DBCombo1}) setFieldKey(f, Qt::Key_F2, toList);
    OnGridEnterEscape(MSFlexGrid1, to(Text1), [this] { SmartNetXpButton返回_Click(); });
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    SmartNetXpButton开始->onClick = [this] { SmartNetXpButton开始_Click(); };
    SmartNetXpButton网络打印->onClick = [this] { SmartNetXpButton网络打印_Click(); };
    SmartNetXpButton设置->onClick = [this] { SmartNetXpButton设置_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
}

// The order matters: menu_ must be open before SetSQL reads over it, and both the list and the
// layout must be loaded before SelectTicket draws the first row. UseLayoutPrinter is true at this
// point, so ShowImage leaves the printer that loadLayout read as it is.
void Frm出品历史记录::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1});
    // Kept as a member because every later SetSQL reads through it again. If it could not be
    // opened it is null, and SetSQL then binds a list without rows.
    menu_ = OpenOrTell(MenuDbPath());
    if (auto cash = OpenOrTell(CashDbPath())) LoadTable(Dat部门, cash, QStringLiteral("部门表"));
    DBCombo1->fill(lookup::ColumnTexts(Dat部门, QStringLiteral("部门")));
    DBCombo1->setText({});
    statusBar()->setPanelCount(2);
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(9000));
    statusBar()->setPanelText(1, QString());
    SetColor();
    SetSQL();
    // Column 0 is hidden by its zero width. The four others take 4 x 1200 = 4800 of the list's
    // 5400 twips, which leaves 600 beside them.
    MSFlexGrid1->setColWidthTwips(0, 0);
    for (int c = 1; c <= kColumns; ++c) MSFlexGrid1->setColWidthTwips(c, 1200);
    UseLayoutPrinter = true;
    loadLayout();
    SelectTicket();
    Form_Resize();
    MSFlexGrid1->setFocus();
}

void Frm出品历史记录::loadLayout() {
    try {
        LoadCashPrintWidth(kHistoryLayout);
    } catch (const std::exception& e) {
        ShowDbError(e);  // the settings in memory stay
    }
    // A copy is needed because ShowImage overwrites CashPrintWidths.打印机 with a station's printer
    // when UseLayoutPrinter is false. The copy is what it falls back on for a ticket whose station
    // is not found.
    layoutPrinter_ = CashPrintWidths.打印机;
    // PrintKey and SlipWidth are shared with other windows, so they are set again at each load and
    // not just once at opening.
    PrintKey = kHistoryLayout;
    SlipWidth = std::int16_t(HistorySlipWidth());
}

// ---- the list and the selected ticket

void Frm出品历史记录::SetSQL() {
    // Dropped before the read, so a failed query or a null menu_ leaves an empty list and not the
    // rows of the former one. The rows are const and shared with the grid: a refresh replaces the
    // whole object and never edits it.
    Dat已打印表.reset();
    if (menu_) {
        try {
            Dat已打印表 = std::make_shared<const db::Rows>(PrintedTicketList(*menu_, CurDept));
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    // following_ goes along with the binding, and MSFlexGrid1_RowColChange stays out while it is
    // set. Callers that want the current row's ticket therefore call SelectTicket themselves
    // afterwards.
    BindRowsAtOnce(MSFlexGrid1, Dat已打印表, following_, listColumns());
    for (int c = 1; c <= kColumns; ++c) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
    // A ticket read for a row no longer listed is not the one to print.
    selected_ = false;
}

void Frm出品历史记录::Adjst() {
    // Row 0 holds the headings, so a count above 1 means that at least one ticket is listed. With
    // an empty list there is nothing to mark.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kColumns);
}

void Frm出品历史记录::SelectTicket() {
    // A row that shows no ticket: the preview keeps what it showed.
    const int n = MSFlexGrid1->row();
    // Grid rows count from 1 below the headings, stored rows from 0: grid row 3 is rows[2]. With
    // three tickets n may be 1 to 3; 0, 4 or a list that was never read ends here.
    if (!Dat已打印表 || n < 1 || n > int(Dat已打印表->size())) return;
    const std::vector<QVariant>& ticket = Dat已打印表->rows[std::size_t(n - 1)];
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
    try {
        // The number is found by its column name, so the order of the query's columns does not
        // matter. The ticket must be read first, since its output field is the key for finding the
        // station.
        Dat已点表 = ReadHistoryTicket(ValueText(ticket[std::size_t(Dat已打印表->columnIndex(QStringLiteral("打印编号")))]));
        Dat出品 = FindOutputStation(Dat已点表.output);
    } catch (const std::exception& e) {
        ShowDbError(e);
        // doc_ and hasDoc_ are left alone on a failure, so after a mere row change the preview
        // still holds the former ticket. printTicket clears hasDoc_ beforehand and so cannot take
        // that old drawing for the new one.
        return;
    }
    selected_ = true;
    ShowImage();
}

void Frm出品历史记录::MSFlexGrid1_RowColChange() {
    if (!following_) SelectTicket();
}

void Frm出品历史记录::ShowImage() {
    // A line whose station is not (or no longer) defined prints on the layout's printer.
    if (!UseLayoutPrinter) CashPrintWidths.打印机 = Dat出品.found ? Dat出品.printer : layoutPrinter_;
    SetPrinterDevice();
    // The printer is already chosen by now, even for a ticket without lines. Such a ticket draws
    // nothing and leaves hasDoc_ as it was.
    if (Dat已点表.empty()) return;
    // The heading is the station's name; when the station is not found, the output text stored
    // with the ticket stands in for it.
    doc_ = DrawHistoryTicket(Dat已点表, Dat出品.found ? Dat出品.name : Dat已点表.output);
    hasDoc_ = true;
    print::ShowSlipPreview(VSPrinter1);
}

void Frm出品历史记录::SetPrinterDevice() { device_ = ChoosePrinter(CashPrintWidths.打印机, device_); }

void Frm出品历史记录::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton开始, SmartNetXpButton网络打印, SmartNetXpButton设置, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
    ui::SetBackColor(VSPrinter1, MenuColor);
    ui::SetBackColor(Frame2, AreaColor);
    SmartNetXpButton查询->setFaceColor(AreaColor);
    SmartNetXpButton清空->setFaceColor(AreaColor);
    UseListColours(MSFlexGrid1);
}

// ---- printing

void Frm出品历史记录::printTicket() {
    // Cleared first so that only a drawing made by the SelectTicket below can be printed. Without
    // it, a failed read would send the previously previewed ticket to the printer, because
    // selected_ may still be true from that one. It also means that the preview has no document
    // after such a failure.
    hasDoc_ = false;
    // The highlighted row's ticket as it is stored now, drawn for this mode's printer.
    SelectTicket();
    if (selected_ && hasDoc_ && !Dat已点表.empty()) {
        try {
            // When printTo throws, the assignment does not happen and lastFile_ still names the
            // file of the last reprint that worked.
            lastFile_ = print::printTo(doc_, device_);
        } catch (const print::Error& e) {
            ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Warning);
        }
    }
    MSFlexGrid1->setFocus();
}

void Frm出品历史记录::SmartNetXpButton开始_Click() {
    // Must be set before printTicket, because ShowImage reads it while choosing the printer. It
    // stays false afterwards, so rows selected later also choose their own station's printer until
    // the mode is changed.
    UseLayoutPrinter = false;
    printTicket();
}

void Frm出品历史记录::SmartNetXpButton网络打印_Click() {
    UseLayoutPrinter = true;
    printTicket();
}

void Frm出品历史记录::SmartNetXpButton设置_Click() {
    PrintKey = kHistoryLayout;
    try {
        Frm打印参数::Run();
    } catch (const std::exception& e) {
        // Whatever went wrong there, the layout is read again below.
        qCWarning(lcFrontdesk, "Frm出品历史记录: Frm打印参数 failed: %s", e.what());
    }
    // Runs whether the dialog saved, was left or threw. The ticket is then selected again so that
    // the preview and device_ follow the settings just read.
    loadLayout();
    SelectTicket();
    MSFlexGrid1->applyFocusColours(true);
    statusBar()->setPanelText(1, QString::fromUtf8(kHelpList));
}

void Frm出品历史记录::SmartNetXpButton查询_Click() {
    // SetSQL clears selected_, so the row that is current after the refresh has to be read again
    // by SelectTicket.
    SetSQL();
    SelectTicket();
    MSFlexGrid1->setFocus();
}

void Frm出品历史记录::SmartNetXpButton清空_Click() {
    Text1->clear();
    Text2->clear();
    DBCombo1->setText({});
    // No SelectTicket follows, so the preview keeps the ticket it showed. A print button pressed
    // now still reads the current row itself.
    SetSQL();
}

void Frm出品历史记录::SmartNetXpButton返回_Click() { closeWindow(); }

void Frm出品历史记录::closeWindow() {
    hide();
    accept();
}

// ---- layout

void Frm出品历史记录::placeControls() {
    // A maximized or full-screen window is left alone, because its size belongs to that state. The
    // resize has to come before W is taken, so that everything below is computed from the widened
    // window.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && ui::PixelsToTwipsX(width()) < kMinWidth)
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame1->height());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 400 - ui::PixelsToTwipsX(Frame2->x()))), Frame2->height());
    // With H = 8400 the list and the preview get 8400 - 1560 - 1000 - 700 = 5140 twips. Below 3260
    // the result would be negative and is held at 0.
    const int height = std::max(0, H - kListTop - 1000 - kFrame1Height);
    // Centres the list, a gap of 500 and the preview as one block: at W = 12000 the left margin is
    // (12000 - 5400 - 500 - 5500) / 2 = 300.
    const int left = std::max(0, (W - kListWidth - 500 - kPreviewWidth) / 2);
    MSFlexGrid1->setGeometry(ui::TwipsRect(left, kListTop, kListWidth, height));
    VSPrinter1->setGeometry(ui::TwipsRect(left + kListWidth + 500, kListTop, kPreviewWidth, height));
}

// A box that gains the focus has all its text selected.
bool Frm出品历史记录::eventFilter(QObject* o, QEvent* e) {
    // The cast relies on the test before it, since both boxes are QLineEdits. The event is still
    // passed to the base class, so the normal focus handling takes place as well.
    if (e->type() == QEvent::FocusIn && (o == Text1 || o == Text2)) static_cast<QLineEdit*>(o)->selectAll();
    return ui::Window::eventFilter(o, e);
}
