/*
 * Lists the purchase lines of one goods item in a period and shows their totals in the status bar.
 * Form_Load sets up the panels and column widths, takes over the item the opener handed on, fills
 * the two choice boxes and runs the first query. Later queries go through SetSQL too: it builds
 * the filter, reads into rows_, binds the grid and has ValueTotal format the prices and write the
 * sums. Grid row r shows rows_[r - 1], and the document button relies on that to find the document
 * of the current line.
 */
#include "purchasing/Frm汽配进货流水帐.h"

#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/LookedUpItem.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedChange.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// In twips. Frame1 ends at 1080 + 780 = 1860, so the grid starts 40 below it.
constexpr int kGridTop = 1900;
// Grid columns count from 1 because column 0 is the grid's own narrow one. The value of column c
// is therefore row[c - 1] in rows_.
constexpr int kColDate = 1, kColType = 2, kColStore = 3, kColNo = 4, kColClerk = 5, kColQty = 6, kColPrice = 7,
              kColTaxPrice = 8, kColId = 9;
// The alignment numbers of the classic FlexGrid: 4 centres a cell both ways, 7 sets it right and
// centres it vertically.
constexpr int kAlignCentre = 4, kAlignRight = 7;

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("商品采购流水帐开始日期"),
            .minimumWidth = false,
            .mainWindowState = false,
            .bottomMargin = 800,
            .helpPanel = 7};
}

}  // namespace

void Frm汽配进货流水帐::Run() { ui::RunLoaded<Frm汽配进货流水帐>(); }

Frm汽配进货流水帐::Frm汽配进货流水帐()
    : BackOfficeReport("Frm汽配进货流水帐", QStringLiteral("商品采购流水帐"), frameParams()) {
    // As wide as the windows it opens over itself (单据, 库存).
    resize(ui::TwipsToPixelsX(kReportMinWidth), ui::TwipsToPixelsY(7600));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 9500, 500));
    NewButtons(Frame2, QRect(60, 50, 1300, 400), {1400, 0},
               {{&SmartNetXpButton采购单表, "SmartNetXpButton采购单表", "单据(&D)", [this] { SmartNetXpButton采购单表_Click(); }},
                {&SmartNetXpButton库存, "SmartNetXpButton库存", "库存(&K)", [this] { SmartNetXpButton库存_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame11 = ui::NewGroup(this, "Frame11", "", ui::TwipsRect(120, 540, 9300, 500));
    Label1 = ui::NewLabel("Label1", "商品编码", Frame11, ui::TwipsRect(100, 150, 800, 300));
    Text1 = ui::NewField("Text1", 0, Frame11, ui::TwipsRect(900, 110, 1800, 330));
    Label4 = ui::NewLabel("Label4", "商品型号", Frame11, ui::TwipsRect(2800, 150, 800, 300));
    Text2 = ui::NewField("Text2", 0, Frame11, ui::TwipsRect(3600, 110, 1800, 330));
    Label14 = ui::NewLabel("Label14", "商品名称", Frame11, ui::TwipsRect(5500, 150, 800, 300));
    Text3 = ui::NewField("Text3", 0, Frame11, ui::TwipsRect(6300, 110, 2900, 330));
    // These boxes only show the item. The query uses code_ and name_, so text typed here would
    // have no effect on the list.
    for (QLineEdit* t : {Text1, Text2, Text3}) t->setReadOnly(true);

    Frame1 = ui::NewGroup(this, "Frame1", "选择条件", ui::TwipsRect(120, 1080, 9300, 780));
    makePeriod(Frame1, "Label2", "Label3",
               {{100, 320, 800, 300}, {880, 240, 1300, 400}, {2250, 320, 800, 300}, {3030, 240, 1300, 400}});
    SmartNetXpButton所有日期 = makeAllDatesButton("SmartNetXpButton所有日期", Frame1, {4350, 240, 300, 400}, [this] { SmartNetXpButton所有日期_Click(); });
    ui::NewLabel("Label5", "采购类型", Frame1, ui::TwipsRect(4750, 320, 800, 300));
    Combo1 = new ui::DataCombo("Combo1", false, Frame1);
    Combo1->setGeometry(ui::TwipsRect(5530, 260, 1100, 330));
    ui::NewLabel("Label6", "采购仓库", Frame1, ui::TwipsRect(6700, 320, 800, 300));
    Combo2 = new ui::DataCombo("Combo2", false, Frame1);
    Combo2->setGeometry(ui::TwipsRect(7480, 260, 1100, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询", Frame1, ui::TwipsRect(8620, 130, 600, 300));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空", Frame1, ui::TwipsRect(8620, 440, 600, 300));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setRows(1);
    // One more than the journal's columns, for column 0.
    grid->setCols(purchasing::JournalColumns().size() + 1);
    grid->setGeometry(ui::TwipsRect(120, kGridTop, 9300, 4600));
    useReportGrid(grid, kColTaxPrice, Combo1, QStringLiteral("回车:查询编辑     ESC:返回"));
    useFrames({Frame2}, {Frame1, Frame11});
    useAllDates(CarDbPath, QStringLiteral("进库表"), QStringLiteral("日期"));

    const auto toGrid = [this] { MSFlexGrid1->setFocus(); };
    setHelpLine(Combo1, QStringLiteral("回车:下一项     F2:切换窗口    F4:下拉菜单"), 7);
    setHelpLine(Combo2, QStringLiteral("回车:搜索确认     F2:切换窗口    F3:上一项     F4:下拉菜单"), 7);
    // Enter leads from the type to the warehouse and there runs the query. F3 steps back, and F2
    // goes to the grid from either box.
    setFieldKey(Combo1, Qt::Key_Return, [this] { Combo2->setFocus(); });
    setFieldKey(Combo1, Qt::Key_F2, toGrid);
    setFieldKey(Combo2, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(Combo2, Qt::Key_F3, [this] { Combo1->setFocus(); });
    setFieldKey(Combo2, Qt::Key_F2, toGrid);
}

void Frm汽配进货流水帐::Form_Load() {
    LoadLooks();
    // Its height only follows a maximised main window.
    if (MainWindowState == 2 && MainHeight > 100) resize(width(), ui::TwipsToPixelsY(MainHeight - 100));
    statusBar()->setPanels(7, {{QStringLiteral("总数量"), 800},
                               {QString(), 600},
                               {QStringLiteral("总金额"), 800},
                               {QString(), 1000},
                               {QStringLiteral("含税总额"), 900},
                               {QString(), 1000},
                               {QString(), 4000}});
    const int w = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('0'));
    // One width per column, 0 to kColId. Column 0 and the document id get no width, so the id
    // stays hidden but is still bound with the row. The tax price is hidden the same way when
    // SysChoice[4] is off. A column added to the journal needs a width here as well.
    const int widths[] = {0, 11 * w, 9 * w, 1100, 1000, NameChars * w, QtyChars * w, MoneyChars * w,
                          SysChoice[4] ? MoneyChars * w : 0, 0};
    for (int c = 0; c <= kColId; ++c) MSFlexGrid1->setColWidthTwips(c, widths[c]);
    // The dates, the item and the blank choices must all be in place before SetSQL below, because
    // filter() reads them.
    LoadDates();
    findItem();
    lookup::FillOrTell(Combo2, [] { return lookup::Warehouses(); });
    // Orders (订货) are left out of the choices. A type stored as NULL would make the comparison
    // NULL and drop the row; coalesce turns it into an empty text, which passes the test.
    lookup::FillOrTell(Combo1, [] {
        return lookup::ReadList(CarDbPath(), QStringLiteral("SELECT 类型 FROM 进货类型 WHERE coalesce(类型, '') <> '订货' "
                                                            "ORDER BY rowid"));
    });
    // The first query runs with both boxes blank, the state 清空 also returns to.
    Combo1->setText({});
    Combo2->setText({});
    SetSQL();
    // The captions set in the constructor are placeholders; the configured ones replace them here.
    Label1->setText(ItemCaptions[1]);
    Label4->setText(ItemCaptions[2]);
    Label14->setText(ItemCaptions[3]);
}

// Forgets the previous item first, so that without a handed-over item hasItem_ stays false and
// SetSQL lists nothing.
void Frm汽配进货流水帐::findItem() {
    hasItem_ = false;
    code_.clear();
    name_.clear();
    if (const std::optional<LookedUpItem> item = HandedItem()) {
        hasItem_ = true;
        code_ = item->code;
        name_ = item->name;
        Text1->setText(code_);
        Text2->setText(item->model);
        Text3->setText(name_);
    }
}

// Takes the period and both choices as they stand on the screen now, while code and name come from
// findItem and not from the text boxes.
purchasing::JournalFilter Frm汽配进货流水帐::filter() const {
    return {.from = startDate(),
            .to = endDate(),
            .code = code_,
            .name = name_,
            .type = Combo1->text(),
            .warehouse = Combo2->text()};
}

// Empties rows_ first, so that a missing item, an invalid date or a failed read ends in an empty
// grid and not in the previous result. The grid is bound and totalled in those cases too, which
// also resets the sums in the status bar.
void Frm汽配进货流水帐::SetSQL() {
    rows_.clear();
    // Without a stock row of the item there is nothing to list.
    const purchasing::JournalFilter f = filter();
    // An invalid start or end date gives an empty list without a message.
    if (hasItem_ && f.from.isValid() && f.to.isValid()) {
        try {
            auto c = db::Connection::open(CarDbPath());
            // One item's lines: a short read by its code, read to the end at once.
            rows_ = purchasing::JournalQuery(f).run(*c).rows;
        } catch (const std::exception& e) {
            rows_.clear();
            ShowDbError(e);
        }
    }
    {
        // Binding can move the current row. With the handler off, nothing reacts to a half-filled
        // grid; Grid_RowColChange is called once below, when the rows and totals are ready.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(purchasing::JournalColumns(), rows_);
    }
    // Must follow the bind, because it writes formatted text over the cells just bound.
    ValueTotal();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    // During Form_Load the window is not visible yet and the focus is left alone.
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Replaces the bound prices with formatted text but leaves rows_ as read, so the sums come from
// the stored values and not from the shown texts. Grid row 1, column 7, for example, is written
// from rows_[0][6].
void Frm汽配进货流水帐::ValueTotal() {
    for (int r = 1; r <= int(rows_.size()); ++r) {
        const auto& row = rows_[std::size_t(r - 1)];
        MSFlexGrid1->setTextMatrix(r, kColPrice, FormatAmount(row[kColPrice - 1].toDouble()));
        MSFlexGrid1->setTextMatrix(r, kColTaxPrice, FormatAmount(row[kColTaxPrice - 1].toDouble()));
    }
    const purchasing::JournalSums s = purchasing::JournalTotals(rows_);
    statusBar()->setPanelText(2, PanelNumber(s.quantity));
    statusBar()->setPanelText(4, FormatAmount(s.amount));
    // Follows the same option as the width of the tax price column. With it off, caption and
    // figure are both blanked, since Form_Load has set the caption.
    if (SysChoice[4]) {
        statusBar()->setPanelText(5, QStringLiteral("含税总额"));
        statusBar()->setPanelText(6, FormatAmount(s.taxed));
    } else {
        statusBar()->setPanelText(5, QString());
        statusBar()->setPanelText(6, QString());
    }
    MSFlexGrid1->setColAlignmentCode(kColPrice, kAlignRight);
    for (int c : {kColType, kColStore, kColClerk, kColQty}) MSFlexGrid1->setColAlignmentCode(c, kAlignCentre);
}

void Frm汽配进货流水帐::Adjst() {
    if (rows_.empty()) return;
    // Marks the current row up to the last column that can be visible; the hidden id stays
    // outside.
    MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kColTaxPrice);
}

// Only rows with a document line count. Row 0 is the heading, and an empty list refuses every row.
bool Frm汽配进货流水帐::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(rows_.size()); }

void Frm汽配进货流水帐::SmartNetXpButton清空_Click() {
    Combo2->setText({});
    Combo1->setText({});
    SetSQL();
}

void Frm汽配进货流水帐::SmartNetXpButton所有日期_Click() { QueryFrame::SmartNetXpButton所有日期_Click(); }

void Frm汽配进货流水帐::SmartNetXpButton采购单表_Click() {
    // Without a current line there is no document to open, so the focus goes to the first choice
    // box instead.
    if (rows_.empty() || !moveToRow(MSFlexGrid1->row())) {
        Combo1->setFocus();
        return;
    }
    // The shared DocId tells the next window which document to show. With the third grid row
    // current, the id is rows_[2][8].
    DocId = std::int32_t(rows_[std::size_t(MSFlexGrid1->row() - 1)][kColId - 1].toLongLong());
    ui::CoverNextWindow(this);
    // The view reads the mode; the windows behind this one keep theirs.
    {
        const ui::ScopedValue mode(DocMode, 2);
        OpenWindow(QStringLiteral("Frm汽配进货单明细"), QStringLiteral("单据明细"));
    }
    // Marks the line again and returns the keyboard to the grid once the window has closed, so the
    // user goes on from the same line.
    Adjst();
    MSFlexGrid1->setFocus();
}

void Frm汽配进货流水帐::SmartNetXpButton库存_Click() {
    // LookupCode and LookupName still name the item the opener handed over.
    ui::CoverNextWindow(this);
    OpenWindow(QStringLiteral("Frm汽配库存"), QStringLiteral("库存"));
    Adjst();
    MSFlexGrid1->setFocus();
}

// Stretches the frames and the grid with the window's width. At 10000 twips the grid becomes 9700
// wide and, starting at 120, leaves 180 free on the right. The lower bound of 0 keeps a very
// narrow window from asking for a negative width.
void Frm汽配进货流水帐::Layout() {
    const int w = ui::PixelsToTwipsX(width());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, w - 100)), Frame2->height());
    for (QWidget* f : {static_cast<QWidget*>(Frame11), static_cast<QWidget*>(Frame1)})
        f->resize(ui::TwipsToPixelsX(std::max(0, w - 300)), f->height());
    const int h = gridHeight(ui::PixelsToTwipsY(MSFlexGrid1->y()));
    // When no height is left below the grid's top, the grid keeps the height it has.
    MSFlexGrid1->resize(ui::TwipsToPixelsX(std::max(0, w - 300)), h > 0 ? ui::TwipsToPixelsY(h) : MSFlexGrid1->height());
}
