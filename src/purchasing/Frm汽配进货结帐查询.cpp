/*
 * Lists the payments to suppliers for a period and a filter, one page of rows at a time, with the
 * total paid in the status bar. SetSQL is the central path: it turns the fields into a filter, has
 * query() read the totals and bind the grid, then selects the first row. The filter and totals of
 * the last query are kept as state, and printing and the row checks work from them rather than
 * from the fields. The sort order is kept too, and applies to later queries until another is
 * chosen.
 */
#include "purchasing/Frm汽配进货结帐查询.h"

#include "common/Formats.h"
#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "purchasing/Frm汽配进货结帐查询打印.h"
#include "purchasing/SupplierPayments.h"

#include <QFontMetrics>

namespace {

// Positions are in twips. The condition frame is 1050 high, so it ends at 1600, 80 above the grid.
constexpr int kFrameTop = 550, kGridTop = 1680, kPageRows = 200;
// Grid columns, counted from 1 because column 0 stands before the data. They must follow the order
// of purchasing::PaymentColumns().
constexpr int kColDoc = 1, kColVoucher = 2, kColNumber = 3, kColSupplier = 4, kColDate = 5, kColPaid = 6,
              kColMethod = 7, kColSettled = 8, kColHandler = 9, kColSummary = 10, kColNote = 11, kColFlag = 12,
              kColId = 13;
constexpr int kAlignCentre = 4, kAlignRight = 7;

const QString kGridHelp = QStringLiteral("回车:切换到查询窗口    F1:帮助     ESC:返回");
const QString kSupplierHelp = QStringLiteral("回车:下一项     F1:帮助     F12:选择供应商     F2:切换窗口");
const QString kNumberHelp = QStringLiteral("回车:搜索确认     F1:帮助     F2:切换窗口     F3:上一项");
const QString kHandlerHelp = QStringLiteral("回车:下一项     F3:上一项     F4:下拉菜单");

}  // namespace

void Frm汽配进货结帐查询::Run() { ui::RunLoaded<Frm汽配进货结帐查询>(); }

// The right is checked here and not in Run(), so a caller that needs the check must come this way.
// Without the right it returns false and no window opens.
bool Frm汽配进货结帐查询::RunWithQueryRight() {
    if (!HasRight(QStringLiteral("汽配查询"))) {
        PlayAlertSound();
        ui::Msg(purchasing::kNoQueryRightMessage, QStringLiteral("提示"), ui::Icon::Information);
        return false;
    }
    return OpenWindow(QStringLiteral("Frm汽配进货结帐查询"), QStringLiteral("采购付款单查询"));
}

Frm汽配进货结帐查询::Frm汽配进货结帐查询()
    : BackOfficeReport("Frm汽配进货结帐查询", QStringLiteral("采购付款单查询"),
                       {.startKey = QStringLiteral("采购付款单查询开始日期"), .gridName = QStringLiteral("采购结帐查询")}) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(440);

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11850, 500));
    // pop排序 is created further down; that is fine because the handler reads the member only when
    // the button is clicked.
    NewButtons(Frame2, QRect(60, 50, 1500, 400), {1600, 0},
               {{&SmartNetXpButton明细, "SmartNetXpButton明细", "采购单明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { pop排序->popup(QCursor::pos()); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(120, kFrameTop, 11560, 1050));
    makePeriod(Frame1, "Label1", "Label2",
               {{100, 290, 800, 300}, {900, 240, 1300, 360}, {2300, 290, 800, 300}, {3100, 240, 1300, 360}});
    SmartNetXpButton所有日期 = makeAllDatesButton("SmartNetXpButton所有日期", Frame1, {4420, 240, 300, 360}, [this] { SmartNetXpButton所有日期_Click(); });
    ui::NewLabel("Label3", "供 应 商", Frame1, ui::TwipsRect(4900, 290, 800, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(5700, 250, 1800, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(7520, 250, 300, 330));
    Command1->onClick = [this] { Command1_Click(); };
    ui::NewLabel("Label4", "采购单号", Frame1, ui::TwipsRect(8000, 290, 800, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(8800, 250, 1500, 330));
    ui::NewLabel("Label5", "付款凭证", Frame1, ui::TwipsRect(100, 670, 800, 300));
    Text3 = ui::NewField("Text3", 0, Frame1, ui::TwipsRect(900, 630, 1300, 330));
    ui::NewLabel("Label6", "经 手 人", Frame1, ui::TwipsRect(2300, 670, 800, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(3100, 630, 1620, 330));
    Opt结清 = ui::NewOption("Opt结清", "结清", Frame1, ui::TwipsRect(4900, 660, 800, 270));
    Opt未结清 = ui::NewOption("Opt未结清", "未结清", Frame1, ui::TwipsRect(5750, 660, 1000, 270));
    Opt全部 = ui::NewOption("Opt全部", "全部", Frame1, ui::TwipsRect(6800, 660, 800, 270));
    // Connected to clicked, which setChecked does not emit, so Form_Load can preset an option
    // without starting a query of its own.
    for (QRadioButton* o : {Opt结清, Opt未结清, Opt全部})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { SetSQL(); });
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(10400, 230, 1050, 360));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(10400, 620, 1050, 360));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                    {{&pop按进货单号, "pop按进货单号", "按采购单号", [this] { Sort_Click("按采购单号"); }},
                     {&pop按供应商, "pop按供应商", "按供应商", [this] { Sort_Click("按供应商"); }},
                     {&pop按日期, "pop按日期", "按日期", [this] { Sort_Click("按日期"); }}});

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    // One more than the data columns, for column 0.
    grid->setCols(purchasing::PaymentColumns().size() + 1);
    useGrid(grid, kColNote, [this] { Text1->setFocus(); });
    TellPageErrors(grid);
    // The columns from 日期 to 经手人 are left out of both lists because SetShow computes their widths
    // from the font.
    useWidths({{0, nullptr},
               {kColDoc, nullptr},
               {kColVoucher, "单据仓库"},
               {kColNumber, "单据编号"},
               {kColSupplier, "客户名称"},
               {kColSummary, "摘要"},
               {kColNote, "备注"},
               {kColFlag, nullptr},
               {kColId, nullptr}},
              {{kColVoucher, "单据仓库"},
               {kColNumber, "单据编号"},
               {kColSupplier, "客户名称"},
               {kColSummary, "摘要"},
               {kColNote, "备注"}});
    useFrames({Frame2}, {Frame1});
    useAllDates(CarDbPath, QStringLiteral("进货结帐单"), QStringLiteral("日期"));
    for (QLineEdit* box : {Text1, Text2, Text3}) selectOnFocus(box);

    // Makes a key handler that focuses the given widget. The pointer is captured by value, since
    // the handler runs long after the constructor has returned.
    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    const auto toGrid = [this] { MSFlexGrid1->setFocus(); };
    setHelpLine(MSFlexGrid1, kGridHelp, 3);
    setHelpLine(Text1, kSupplierHelp, 3);
    setHelpLine(Text2, kNumberHelp, 3);
    setHelpLine(Text3, kNumberHelp, 3);
    setHelpLine(DBCombo1, kHandlerHelp, 3);
    setFieldKey(Text1, Qt::Key_Return, to(Text2));
    setFieldKey(Text1, Qt::Key_F2, toGrid);
    setFieldKey(Text1, Qt::Key_F12, [this] {
        Command1_Click();
        Text1->selectAll();
        statusBar()->setPanelText(3, kSupplierHelp);
    });
    setFieldKey(Text2, Qt::Key_Return, to(Text3));
    setFieldKey(Text2, Qt::Key_F2, toGrid);
    setFieldKey(Text2, Qt::Key_Up, to(Text1));
    setFieldKey(Text3, Qt::Key_Return, to(DBCombo1));
    setFieldKey(Text3, Qt::Key_F2, toGrid);
    setFieldKey(Text3, Qt::Key_Up, to(Text2));
    // Return walks from Text1 through Text2 and Text3 to this box, and here it runs the query.
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(DBCombo1, Qt::Key_F3, to(Text3));
    setFieldKey(DBCombo1, Qt::Key_F4, [this] { ui::OpenDropDown(DBCombo1); });
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    setFieldKey(DBCombo1, Qt::Key_Escape, [this] { DBCombo1->setText({}); });
}

// The dates and the settlement option must be in place before SetSQL, because filter() reads them
// from the controls. The status panels come first too, as the query writes its total into one.
void Frm汽配进货结帐查询::Form_Load() {
    LoadLooks();
    statusBar()->setPanels(3, {{QStringLiteral("已付总额"), 1000}, {QString(), 1300}, {QString(), 6000}});
    SetShow();
    LoadDates();
    lookup::FillOrTell(DBCombo1, [] { return lookup::StaffNames(); });
    Opt全部->setChecked(true);
    order_.clear();
    SetSQL();
}

void Frm汽配进货结帐查询::SetShow() {
    BackOfficeReport::SetShow();
    // Widths are counted in hyphens of the current font: at 90 twips each the date column gets 11
    // * 90 = 990.
    const int w = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * w);
    MSFlexGrid1->setColWidthTwips(kColPaid, MoneyChars * w);
    MSFlexGrid1->setColWidthTwips(kColMethod, 9 * w);
    MSFlexGrid1->setColWidthTwips(kColSettled, 5 * w);
    MSFlexGrid1->setColWidthTwips(kColHandler, 8 * w);
}

// Reads the controls as they stand at the call. The period is taken from the captions of the two
// date buttons, and All is the result when neither of the other options is checked.
purchasing::PaymentFilter Frm汽配进货结帐查询::filter() const {
    purchasing::PaymentFilter f;
    f.from = Cmd开始日期->caption();
    f.to = Cmd结束日期->caption();
    f.settlement = Opt结清->isChecked()     ? purchasing::Settlement::Settled
                   : Opt未结清->isChecked() ? purchasing::Settlement::Unsettled
                                            : purchasing::Settlement::All;
    f.supplier = Text1->text();
    f.number = Text2->text();
    f.voucher = Text3->text();
    return f;
}

// Totals and the first page are read before listed_, totals_ or the grid change, so an error in
// either read leaves the previous listing whole. The paging callback holds the connection, keeping
// it open for pages fetched later.
void Frm汽配进货结帐查询::query(const purchasing::PaymentFilter& f) {
    auto c = db::Connection::open(CarDbPath());
    const purchasing::PaymentTotals t = purchasing::PaymentListTotals(*c, f);
    // Reading the first page here lets its errors reach SetSQL. It is shared through a pointer so
    // the callback can hand the rows over and leave it empty.
    auto first = std::make_shared<std::vector<std::vector<QVariant>>>();
    const ReportQuery list = purchasing::PaymentList(f, order_);
    // Each read limits a copy, so `list` stays free of paging for the callback.
    if (t.count > 0) *first = ReportQuery(list).limit(kPageRows).run(*c).rows;
    listed_ = f;
    totals_ = t;
    ui::FlexGrid* grid = MSFlexGrid1;
    {
        // Binding can move the current row; the handler stays off meanwhile, and SetSQL calls it
        // once when the list is complete.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bindPaged(purchasing::PaymentColumns(), int(t.count), kPageRows, [c, list, grid, first](int p) {
            std::vector<std::vector<QVariant>> rows;
            // The rows read ahead are used once; if page 0 is asked for again, it is read from the
            // database. Page 2, for example, skips 400 rows and begins at grid row 401, row 0
            // being the header.
            if (p == 0 && !first->empty()) rows.swap(*first);
            else rows = ReportQuery(list).limit(kPageRows).offset(p * kPageRows).run(*c).rows;
            // ShowColor: the settled mark, the amount as money
            goods::MarkPage(grid, 1 + p * kPageRows, rows, kColSettled, {kColPaid});
            return rows;
        });
    }
    for (int col : {kColVoucher, kColNumber, kColDate, kColMethod, kColSettled})
        MSFlexGrid1->setColAlignmentCode(col, kAlignCentre);
    MSFlexGrid1->setColAlignmentCode(kColPaid, kAlignRight);
    ValueData();
}

// With the count at 0, 明细, 打印 and moveToRow all refuse to act on the empty grid.
void Frm汽配进货结帐查询::showNone() {
    totals_ = {};
    {
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(purchasing::PaymentColumns(), {});
    }
    ValueData();
}

// The first failure is not reported. The retry builds a new filter from the emptied text boxes,
// while the period and the settlement option stay as chosen.
void Frm汽配进货结帐查询::SetSQL() {
    try {
        query(filter());
    } catch (const std::exception&) {
        // 清空 and once more; a second failure leaves the list empty and says why.
        clearTexts();
        try {
            query(filter());
        } catch (const std::exception& e) {
            showNone();
            ShowDbError(e);
        }
    }
    // Row 0 is the header, so more than one row means there is a payment to select. The row change
    // is then called directly, because it must also run when the row number stays the same or the
    // list is empty.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    // Form_Load also comes through here, possibly before the window is shown, when focus should
    // not be moved.
    if (isVisible()) MSFlexGrid1->setFocus();
}

// The sum covers the whole filtered list, not just the pages fetched so far.
void Frm汽配进货结帐查询::ValueData() { statusBar()->setPanelText(2, FormatAmount(totals_.paid)); }

// Empties the three text boxes only; the dates, the options and DBCombo1 keep their values. It
// runs no query, so callers follow it with one.
void Frm汽配进货结帐查询::clearTexts() {
    Text1->clear();
    Text2->clear();
    Text3->clear();
    if (isVisible()) Text1->setFocus();
}

void Frm汽配进货结帐查询::SmartNetXpButton清空_Click() {
    clearTexts();
    SetSQL();
}

void Frm汽配进货结帐查询::SmartNetXpButton所有日期_Click() {
    // Order and texts are set first because the base handler ends with the query, which uses both.
    order_ = purchasing::PaymentSort(QStringLiteral("所有日期"));
    clearTexts();
    // The first to the last payment date, then the query.
    QueryFrame::SmartNetXpButton所有日期_Click();
}

void Frm汽配进货结帐查询::Sort_Click(const QString& item) {
    order_ = purchasing::PaymentSort(item);
    SetSQL();
}

void Frm汽配进货结帐查询::SmartNetXpButton明细_Click() {
    const int row = MSFlexGrid1->row();
    // The button's enabled state records whether the row names a document, so it is tested here as
    // well for calls that do not come from the button.
    if (totals_.count == 0 || row < 1 || !SmartNetXpButton明细->isEnabled()) return;
    // The document is passed through the shared DocId, which must be set before the window opens.
    DocId = MSFlexGrid1->textMatrix(row, kColDoc).toInt();
    OpenWindow(QStringLiteral("Frm汽配进货单明细"), QStringLiteral("单据明细"));
    SetShow();
    MSFlexGrid1->setFocus();
}

// Prints the filter last queried, so text typed since then without a new query does not change the
// printout. The total is the text shown in the status bar.
void Frm汽配进货结帐查询::SmartNetXpButton打印_Click() {
    if (totals_.count == 0) return;
    SaveWidth();
    setEnabled(false);
    Frm汽配进货结帐查询打印::Run({listed_, order_, Cmd开始日期->caption(), Cmd结束日期->caption(),
                                  statusBar()->panelText(2)});
    // Must come before setFocus, as a disabled window's widgets cannot take the focus.
    setEnabled(true);
    MSFlexGrid1->setFocus();
}

void Frm汽配进货结帐查询::Command1_Click() {
    PartnerKind = 1;
    // Reset before the window opens, so a success left from an earlier choice cannot count.
    // Without a choice Text1 keeps its text, and no query runs in either case.
    PartnerOK = false;
    OpenWindow(QStringLiteral("Frm选择客户名称"), QStringLiteral("选择客户名称"));
    if (PartnerOK) Text1->setText(PartnerName);
}

// Returns false for the header and for rows past the count: with 3 payments only rows 1 to 3 pass.
// An empty document cell reads as 0 and so disables 明细.
bool Frm汽配进货结帐查询::moveToRow(int gridRow) {
    if (totals_.count == 0 || gridRow < 1 || gridRow > totals_.count) return false;
    // A summary row, or a full payment over several documents, names no document.
    SmartNetXpButton明细->setEnabled(MSFlexGrid1->textMatrix(gridRow, kColDoc).toLongLong() != 0);
    return true;
}

void Frm汽配进货结帐查询::Layout() {
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    const int bar = ui::PixelsToTwipsY(statusBar()->height());
    // The left margin of 120 and 100 more, on both sides: a window 12000 wide gives 11560, the
    // width the frame is created with.
    const int inner = std::max(0, W - 2 * (120 + 100));
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 150)), Frame2->height());
    Frame1->resize(ui::TwipsToPixelsX(inner), Frame1->height());
    // The grid takes the height left above the status bar: 8000 with a bar of 300 gives 8000 -
    // 1680 - 300 - 100 = 5920. A window too small for that gives 0, not a negative height.
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, kGridTop, inner, std::max(0, H - kGridTop - bar - 100)));
}
