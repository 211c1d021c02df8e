/*
 * Lets the operator pick one purchase document from a filtered list and hands it back through
 * shared variables. Form_Load fills the filter boxes, sets the column widths and calls SetSQL,
 * which gathers the filter, keeps the documents found in docs_ and binds them to the upper grid. A
 * change of the current row leads to MSFlexGrid1_RowColChange, which reads that document's lines
 * into the lower grid. currentId turns the current row into a document id for both the lines and
 * 确认. OrderPickMode and OrderPartnerId are inputs and must be set before the window runs.
 */
#include "purchasing/Frm选择汽配采购订单.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/FrameControls.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/WidthDialog.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "customers/Customers.h"
#include "purchasing/DocumentView.h"
#include "purchasing/PurchaseDocuments.h"

#include <QLabel>
#include <algorithm>

namespace {
const QString kStartKey = QStringLiteral("选择汽配采购订单开始日期");
const QString kWidthKey = QStringLiteral("选择采购订单");
constexpr int kWidth = 11400, kHeight = 7800, kLinesHeight = 2200, kGridTop = 1400;
constexpr int kLastMarked = 20;
constexpr int kColId = 1, kColOrderNo = 3, kColDocNo = 4, kColSubtotal = 11;
constexpr int kLinePrice = 13, kLineTaxPrice = 18;

// Columns whose width is the operator's, and its entry of GoodsWidths.
struct Saved {
    int col;
    const char* entry;
};
// The entry names are the keys by which SetShow reads a width and SaveWidth keeps it, so one table
// serves both directions.
constexpr Saved kOrderSaved[] = {{2, "单据类型"}, {5, "客户名称"}, {19, "摘要"}, {20, "备注"}};
constexpr Saved kLineSaved[] = {{3, "编码"}, {4, "型号"}, {5, "名称"}, {6, "规格"}, {7, "品牌"}, {8, "车型"}, {12, "单位"}};
// Line columns headed by the goods captions: column and ItemCaptions element.
constexpr std::pair<int, int> kCaptioned[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {12, 7}};

}  // namespace

void Frm选择汽配采购订单::Run() { ui::RunLoaded<Frm选择汽配采购订单>(); }

Frm选择汽配采购订单::Frm选择汽配采购订单()
    : ui::Window("Frm选择汽配采购订单", QStringLiteral("选择采购订单"), true) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(60, 60, 6000, 600));
    std::tie(std::ignore, DTPicker开始, std::ignore, DTPicker结束) =
        NewPeriodPickers(Frame2, "Label1", "Label2",
                         {{120, 220, 800, 300}, {940, 180, 1600, 360}, {2740, 220, 800, 300}, {3560, 180, 1600, 360}});

    Frame1 = ui::NewFrame(this, "Frame1", ui::TwipsRect(6180, 60, 5100, 600));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(120, 100, 1500, 400));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "取消(&Q)", Frame1, ui::TwipsRect(1780, 100, 1500, 400));
    SmartNetXpButton选择 = ui::NewButton("SmartNetXpButton选择", "表栏(&W)", Frame1, ui::TwipsRect(3440, 100, 1500, 400));

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(60, 720, kWidth - 180, 600));
    ui::NewLabel("Label3", "订货单位", Frame3, ui::TwipsRect(120, 220, 800, 300));
    Text1 = ui::NewField("Text1", 50, Frame3, ui::TwipsRect(940, 180, 1900, 360));
    Command1 = ui::NewButton("Command1", "?", Frame3, ui::TwipsRect(2860, 180, 360, 360));
    ui::NewLabel("Label4", "业务员", Frame3, ui::TwipsRect(3380, 220, 640, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame3);
    DBCombo1->setGeometry(ui::TwipsRect(4040, 180, 1500, 360));
    ui::NewLabel("Label5", "仓  库", Frame3, ui::TwipsRect(5700, 220, 640, 300));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame3);
    DBCombo2->setGeometry(ui::TwipsRect(6360, 180, 1500, 360));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame3, ui::TwipsRect(8100, 160, 1300, 400));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame3, ui::TwipsRect(9560, 160, 1300, 400));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setAllowUserResizing(true);
    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setAllowUserResizing(true);
    // Only the height set here lasts: resizeEvent keeps it and works out the place and width anew.
    MSFlexGrid2->setGeometry(ui::TwipsRect(60, kHeight - kLinesHeight - 900, kWidth - 180, kLinesHeight));

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton选择->onClick = [this] { SmartNetXpButton选择_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onDblClick = [this] { SmartNetXpButton确认_Click(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { SmartNetXpButton确认_Click(); }, [this] { SmartNetXpButton返回_Click(); });

    const auto to = [](QWidget* w) { return [w] { focusField(w); }; };
    const auto grid = [this] { MSFlexGrid1->setFocus(); };
    setFieldKey(MSFlexGrid1, Qt::Key_F2, to(DTPicker开始));
    setFieldKey(DTPicker开始, Qt::Key_Return, to(DTPicker结束));
    setFieldKey(DTPicker开始, Qt::Key_F2, grid);
    setFieldKey(DTPicker结束, Qt::Key_Return, to(Text1));
    setFieldKey(DTPicker结束, Qt::Key_F2, grid);
    setFieldKey(DTPicker结束, Qt::Key_F3, to(DTPicker开始));
    setFieldKey(Text1, Qt::Key_Return, to(DBCombo1));
    setFieldKey(Text1, Qt::Key_Down, to(DBCombo1));
    setFieldKey(Text1, Qt::Key_F2, grid);
    setFieldKey(Text1, Qt::Key_F3, to(DTPicker结束));
    setFieldKey(Text1, Qt::Key_F12, [this] { Command1_Click(); });
    setFieldKey(DBCombo1, Qt::Key_Return, to(DBCombo2));
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    setFieldKey(DBCombo1, Qt::Key_F2, grid);
    setFieldKey(DBCombo1, Qt::Key_F3, to(Text1));
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(DBCombo2, Qt::Key_Delete, [this] { DBCombo2->setText({}); });
    setFieldKey(DBCombo2, Qt::Key_F2, grid);
    setFieldKey(DBCombo2, Qt::Key_F3, to(DBCombo1));
    setHelpLine(MSFlexGrid1, QStringLiteral("F1:帮助     F2:切换到查询条件     回车:确认     ESC:返回"), 1);
    const QString dates = QStringLiteral("回车:下一项    F1:帮助     F2: 切换窗口     F3: 上一项     F4:下拉菜单");
    setHelpLine(DTPicker开始, dates, 1);
    setHelpLine(DTPicker结束, dates, 1);
    setHelpLine(Text1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F12:交互选择"), 1);
    setHelpLine(DBCombo1, QStringLiteral("回车:下一项     F2:切换窗口     F3:上一项     F4:下拉菜单     Del:清除"), 1);
    setHelpLine(DBCombo2, QStringLiteral("回车:查询确认     F2:切换窗口     F3:上一项     F4:下拉菜单     Del:清除"), 1);
    setTabOrder(MSFlexGrid1, DTPicker开始);
}

void Frm选择汽配采购订单::Form_Load() {
    PickedOrderId = 0;  // only 确认 hands a document back
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2 && MainHeight > 0)
        resize(width(), std::min(ui::TwipsToPixelsY(MainHeight - 300), ui::ScreenRoom(this).height()));
    statusBar()->setPanels(2, {{QString(), 8000}});
    SetColor();
    UseGridFont(this, {MSFlexGrid1, MSFlexGrid2});
    UseListColours(MSFlexGrid1);
    MSFlexGrid2->setBackColor(GridColor);
    MSFlexGrid2->setBackColorBkg(GridColor);

    // Where car_ is null, SetSQL and MSFlexGrid1_RowColChange skip their reads and show empty
    // grids.
    car_ = OpenOrTell(CarDbPath());
    try {
        DBCombo1->fill(lookup::StaffNames());
        DBCombo2->fill(lookup::Warehouses());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    DBCombo1->setText({});
    DBCombo2->setText({});
    // The start date comes from the state that 返回 stores. A text that is no date gives today, so
    // the period then covers today alone.
    const QDate start = ReadDateText(GetStateDate(kStartKey));
    DTPicker开始->setValue(start.isValid() ? start : QDate::currentDate());
    DTPicker结束->setValue(QDate::currentDate());

    SetShow();
    SetSQL();
    // Starts on the last document. Row 0 holds the headings, so the last of 25 documents is row 25
    // and row 15 comes to the top; with 6 documents the top row is 1 instead of -4.
    if (listed() > 0) {
        MSFlexGrid1->setRow(listed());
        MSFlexGrid1->setTopRow(std::max(1, listed() - 10));
    }
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm选择汽配采购订单::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton确认, SmartNetXpButton返回, SmartNetXpButton选择}) b->setFaceColor(MenuColor);
    for (QWidget* f : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3)}) ui::SetBackColor(f, AreaColor);
    for (ui::XpButton* b : {SmartNetXpButton查询, SmartNetXpButton清空, Command1}) b->setFaceColor(AreaColor);
}

// Sets up the columns of both grids: all widths go to 0 first, which hides the columns, and only
// those to be shown get a width again.
void Frm选择汽配采购订单::SetShow() {
    try {
        LoadGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // A character is a digit's width: in this font a "-" is too narrow for a whole date or a heading.
    const int dash = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('0'));
    // One column more than the list has: the bound columns count from 1, as kColId does, and
    // column 0 is the grid's own.
    MSFlexGrid1->setCols(int(purchasing::DocumentColumns().size()) + 1);
    MSFlexGrid1->setColumnFormat(kColSubtotal, AmountText);
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (const Saved& s : kOrderSaved) MSFlexGrid1->setColWidthTwips(s.col, ShownGoodsWidth(s.entry));
    // Only one of the two number columns is shown, kColDocNo in mode 1 and kColOrderNo otherwise;
    // the other stays at 0. SaveWidth and 确认 make the same choice, so the three must change
    // together.
    MSFlexGrid1->setColWidthTwips(OrderPickMode == 1 ? kColDocNo : kColOrderNo, ShownGoodsWidth("单据编号"));
    MSFlexGrid1->setColWidthTwips(6, 11 * dash);
    MSFlexGrid1->setColWidthTwips(7, ShownGoodsWidth("单据仓库"));
    MSFlexGrid1->setColWidthTwips(9, QtyChars * dash);
    MSFlexGrid1->setColWidthTwips(10, QtyChars * dash);
    MSFlexGrid1->setColWidthTwips(kColSubtotal, MoneyChars * dash);

    MSFlexGrid2->setCols(int(purchasing::DocumentLineColumns().size()) + 1);
    for (int c : {kLinePrice, kLineTaxPrice}) MSFlexGrid2->setColumnFormat(c, AmountText);
    for (int c = 0; c < MSFlexGrid2->cols(); ++c) MSFlexGrid2->setColWidthTwips(c, 0);
    for (const Saved& s : kLineSaved) MSFlexGrid2->setColWidthTwips(s.col, ShownGoodsWidth(s.entry));
    MSFlexGrid2->setColWidthTwips(8, 0);  // 车型 never shows
    MSFlexGrid2->setColWidthTwips(11, QtyChars * dash);
    MSFlexGrid2->setColWidthTwips(kLinePrice, MoneyChars * dash);
    MSFlexGrid2->setColWidthTwips(kLineTaxPrice, SysChoice[4] ? MoneyChars * dash : 0);
}

// Takes the widths as they now stand in the grids, dragged ones included, and stores them under
// kWidthKey. It runs on 确认, on 返回 and before the width dialog; a failed save is reported and does
// not stop them.
void Frm选择汽配采购订单::SaveWidth() {
    for (const Saved& s : kOrderSaved) KeepGoodsWidth(s.entry, MSFlexGrid1->colWidthTwips(s.col));
    KeepGoodsWidth("单据编号", MSFlexGrid1->colWidthTwips(OrderPickMode == 1 ? kColDocNo : kColOrderNo));
    for (const Saved& s : kLineSaved) KeepGoodsWidth(s.entry, MSFlexGrid2->colWidthTwips(s.col));
    try {
        SaveGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm选择汽配采购订单::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid2->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

// Marks columns 0 to kLastMarked of the current row. With no documents only the heading row is
// left, and that must stay unmarked.
void Frm选择汽配采购订单::Adjst() {
    if (listed() > 0) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastMarked);
}

void Frm选择汽配采购订单::SetSQL() {
    purchasing::PickQuery f;
    f.pickMode = OrderPickMode;
    f.partnerId = OrderPartnerId;
    f.from = DTPicker开始->value();
    f.to = DTPicker结束->value();
    f.supplier = Text1->text();
    f.buyer = DBCombo1->text();
    f.warehouse = DBCombo2->text();
    // A partner id puts that partner's name into the box, or empties it if the partner is not
    // found. f.supplier was taken before this, so the name written here enters the filter text
    // only on the next query.
    if (f.partnerId != 0) {
        try {
            const auto partner = customers::ReadPartner(*db::Connection::open(CustomerDbPath()), f.partnerId);
            Text1->setText(partner ? partner->text(QStringLiteral("客户名称")) : QString());
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    if (f.partnerId == 0) Text1->clear();  // a typed name filters this one query
    setWindowTitle(OrderPickMode == 1 ? QStringLiteral("选择采购单") : QStringLiteral("选择采购订单"));
    // Emptied first, so that a failed query or a null car_ leaves no documents of the previous
    // filter for listed() and 确认 to work with.
    docs_ = {};
    if (car_) {
        try {
            docs_ = purchasing::PurchaseDocuments::Pickable(*car_, f);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    {
        // The handler is off while the grid is refilled, since a row change on the way would read
        // the lines of a passing row; the direct call below then reads them once.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(purchasing::DocumentColumns(), docs_.rows);
    }
    for (int c : {7, 9, 10}) MSFlexGrid1->setColAlignmentCode(c, 3);
    MSFlexGrid1_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Gives 0 for no document: on the heading row, on a row past the list, or where the cell holds no
// number. With 3 documents, rows 1 to 3 count, while rows 0 and 4 give 0. Callers must test for 0
// before using the id.
std::int32_t Frm选择汽配采购订单::currentId() const {
    const int r = MSFlexGrid1->row();
    if (r < 1 || r > listed()) return 0;
    return std::int32_t(MSFlexGrid1->textMatrix(r, kColId).toLongLong());
}

void Frm选择汽配采购订单::MSFlexGrid1_RowColChange() {
    // Stays empty when no document is current or the read fails, so the bind below clears the
    // lower grid instead of leaving another document's lines there.
    db::Rows lines;
    const std::int32_t id = currentId();
    if (id != 0 && car_) {
        try {
            lines = purchasing::PurchaseDocuments::Lines(*car_, id, purchasing::DocumentLineColumns());
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    MSFlexGrid2->bind(purchasing::DocumentLineColumns(), lines.rows);
    ShowItemName();
    if (id == 0) return;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    for (int c : {7, 8, 11, 12}) MSFlexGrid2->setColAlignmentCode(c, 3);
    Adjst();
}

void Frm选择汽配采购订单::SmartNetXpButton确认_Click() {
    SaveWidth();
    // PickedOrderNo is set only together with a real document. When PickedOrderId is 0 it keeps
    // its former value, so a caller has to test the id first.
    if (const std::int32_t id = currentId(); listed() == 0 || id == 0) {
        PickedOrderId = 0;
    } else {
        PickedOrderId = id;
        PickedOrderNo = MSFlexGrid1->textMatrix(MSFlexGrid1->row(), OrderPickMode == 1 ? kColDocNo : kColOrderNo);
    }
    hide();
    accept();
}

void Frm选择汽配采购订单::SmartNetXpButton返回_Click() {
    SetState(kStartKey, DTPicker开始->value().toString(Qt::ISODate));
    SaveWidth();
    PickedOrderId = 0;
    hide();
    reject();
}

void Frm选择汽配采购订单::SmartNetXpButton选择_Click() {
    // The widths in the grids must be kept first: when the dialog returns true, SetShow applies
    // the kept set again and would undo what was dragged.
    SaveWidth();
    if (EditGoodsWidths(kWidthKey)) SetShow();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm选择汽配采购订单::SmartNetXpButton清空_Click() {
    Text1->clear();
    DBCombo2->setText({});
    DBCombo1->setText({});
    // Must be 0 before SetSQL, which would otherwise look the partner up and write the name back
    // into Text1. The dates stay as they are.
    OrderPartnerId = 0;
    SetSQL();
}

void Frm选择汽配采购订单::Command1_Click() {
    // Reset first because the dialog answers through shared variables: if it closes without a
    // choice, a true from an earlier run must not count.
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (!PartnerOK) return;
    Text1->setText(PartnerName);
    // The id is what makes the choice last, since SetSQL clears Text1 whenever it is 0.
    OrderPartnerId = PartnerId;
    SetSQL();
}

// Keeps the lower grid's height at the bottom and gives the upper one the rest. At a height of
// 7800 twips with lines of 2200, the lines start at 4700 and the documents take 7800 - 2200 - 1400
// - 1100 = 3100, ending 200 above them. In a very small window the max calls keep sizes from going
// negative and the lines from rising above kGridTop.
void Frm选择汽配采购订单::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int linesH = ui::PixelsToTwipsY(MSFlexGrid2->height());
    const int linesTop = std::max(kGridTop, H - linesH - 900);
    MSFlexGrid2->setGeometry(ui::TwipsRect(60, linesTop, std::max(0, W - 180), linesH));
    MSFlexGrid1->setGeometry(ui::TwipsRect(60, kGridTop, std::max(0, W - 180), std::max(0, H - linesH - kGridTop - 1100)));
}
