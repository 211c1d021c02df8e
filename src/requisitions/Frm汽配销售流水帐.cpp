/*
 * Shows the issue lines of one item over a period, with totals in the status bar. Form_Load sets
 * the layout, fills the type and warehouse lists, takes the item from HandedItem and ends with
 * SetSQL. SetSQL gathers the dates, item and choices through filter(), keeps the rows as read in
 * rows_ and binds a formatted copy to the grid. ValueTotal and the document button work from
 * rows_, where grid row r is element r - 1. cost_ decides whether cost and profit appear, both as
 * columns and as a total, and has to be set before the first SetSQL.
 */
#include "requisitions/Frm汽配销售流水帐.h"

#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/LookedUpItem.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <memory>

namespace {

constexpr int kWidth = 10200, kHeight = 7600, kGridTop = 2000, kHelpTopic = 655;
// Positions in JournalColumns counted from 1. Price, taxed price, cost and profit must stay next
// to each other as 7 to 10, because SetSQL formats them as one range.
constexpr int kColType = 2, kColStore = 3, kColClerk = 5, kColQty = 6, kColPrice = 7, kColCost = 9, kColProfit = 10,
              kColId = 11;
constexpr int kAlignCentreTop = 3;
constexpr Colour kShownOnly = 0xE0E0E0;

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("销售流水帐开始日期"),
            .minimumWidth = false,
            .mainWindowState = false,
            .bottomMargin = 900,
            .helpPanel = 9};
}

}  // namespace

void Frm汽配销售流水帐::Run() { ui::RunLoaded<Frm汽配销售流水帐>(); }

Frm汽配销售流水帐::Frm汽配销售流水帐()
    : BackOfficeReport("Frm汽配销售流水帐", QStringLiteral("销售流水帐"), frameParams()) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(kHeight));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, kWidth, 500));
    NewButtons(Frame2, QRect(60, 50, 1300, 400), {1400, 0},
               {{&SmartNetXpButton采购单表, "SmartNetXpButton采购单表", "销售单(&X)", [this] { SmartNetXpButton采购单表_Click(); }},
                {&SmartNetXpButton库存, "SmartNetXpButton库存", "库存分布(&B)", [this] { SmartNetXpButton库存_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame11 = ui::NewGroup(this, "Frame11", "", ui::TwipsRect(120, 540, kWidth - 240, 500));
    // Makes a caption and a disabled field 720 twips to its right, handing the label back through
    // l. Each left edge below is the previous field's end plus 100: the first field runs from 820
    // to 2320, so the next label starts at 2420.
    const auto box = [this](const char* label, const char* name, int left, int width, QLabel*& l) {
        l = ui::NewLabel(label, "", Frame11, ui::TwipsRect(left, 150, 700, 300));
        QLineEdit* t = ui::NewField(name, 0, Frame11, ui::TwipsRect(left + 720, 110, width, 330));
        t->setEnabled(false);
        ui::SetBackColor(t, kShownOnly);
        return t;
    };
    Text1 = box("Label1", "Text1", 100, 1500, Label1);
    Text2 = box("Label12", "Text2", 2420, 1500, Label12);
    Text3 = box("Label14", "Text3", 4740, 2100, Label14);
    Text4 = box("Label16", "Text4", 7660, 1500, Label16);

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(120, 1100, 5300, 800));
    makePeriod(Frame3, "Label2", "Label3",
               {{60, 100, 800, 300}, {60, 380, 1500, 380}, {1660, 100, 800, 300}, {1660, 380, 1500, 380}});
    SmartNetXpButton所有日期 =
        ui::NewButton("SmartNetXpButton所有日期", "所有日期(&A)", Frame3, ui::TwipsRect(3300, 380, 1400, 380));
    SmartNetXpButton所有日期->onClick = [this] { QueryFrame::SmartNetXpButton所有日期_Click(); };

    Frame1 = ui::NewGroup(this, "Frame1", "选择条件", ui::TwipsRect(5500, 1040, kWidth - 5620, 860));
    ui::NewLabel("Label4", "出库类型", Frame1, ui::TwipsRect(100, 260, 800, 300));
    Combo1 = new ui::DataCombo("Combo1", true, Frame1);
    Combo1->setGeometry(ui::TwipsRect(100, 500, 1100, 330));
    ui::NewLabel("Label5", "仓库", Frame1, ui::TwipsRect(1300, 260, 800, 300));
    Combo2 = new ui::DataCombo("Combo2", true, Frame1);
    Combo2->setGeometry(ui::TwipsRect(1300, 500, 1100, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(2500, 160, 1000, 320));
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(2500, 500, 1000, 320));
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setRows(1);
    // One more than the names, as data starts at grid column 1: 11 names make 12 columns.
    MSFlexGrid2->setCols(int(requisitions::JournalColumns().size()) + 1);
    MSFlexGrid2->setGeometry(ui::TwipsRect(120, kGridTop, kWidth - 240, kHeight - kGridTop - 900));
    useReportGrid(MSFlexGrid2, kColProfit, Combo1, QStringLiteral("回车:查询编辑     ESC:返回"));
    useFilters({{Combo1, QStringLiteral("回车:下一项     F2:切换窗口    F4:下拉菜单")},
                {Combo2, QStringLiteral("回车:搜索确认     F2:切换窗口    F3:上一项     F4:下拉菜单")}});
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, MSFlexGrid2}) setHelpTopic(w, kHelpTopic);
    useFrames({Frame2}, {Frame1, Frame3, Frame11});
    useAllDates(CarDbPath, QStringLiteral("出库表"), QStringLiteral("日期"));
}

void Frm汽配销售流水帐::Form_Load() {
    LoadLooks();
    // Below this height the subtraction would leave nothing, so the window keeps the size from the
    // constructor.
    if (MainHeight > 600) {
        resize(width(), ui::TwipsToPixelsY(MainHeight - 600));
        // Centred across the main window's width and set at the top; the lower bound of 0 keeps
        // the left edge on screen when this window is the wider one.
        move(std::max(0, ui::TwipsToPixelsX(MainWidth / 2) - width() / 2), 0);
    }
    // Odd panels 1 to 7 are captions and the even ones after them the figures ValueTotal writes;
    // panel 9 is the help panel named in frameParams.
    statusBar()->setPanels(10, {{QStringLiteral("总数量"), 800},
                                {QString(), 600},
                                {QStringLiteral("总金额"), 800},
                                {QString(), 1100},
                                {QStringLiteral("含税总额"), 900},
                                {QString(), 1100},
                                {QStringLiteral("总毛利"), 800},
                                {QString(), 1100},
                                {QString(), 5000}});
    Label1->setText(ItemCaptions[1]);
    Label12->setText(ItemCaptions[2]);
    Label14->setText(ItemCaptions[3]);
    Label16->setText(ItemCaptions[4]);
    // A character's width: in this font a "-" is too narrow for a whole date or price.
    const int w = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid2->font()).horizontalAdvance('0'));
    // Both the right and the switch are needed. Settled here, ahead of the widths and of SetSQL,
    // since ValueTotal uses it too.
    cost_ = HasRight("汽配采购") && SysChoice[6];
    // One width for each column from 0 to kColId, so a name added to JournalColumns needs an entry
    // here. A width of 0 hides a column; the document number in the last one is hidden yet still
    // used by SmartNetXpButton采购单表_Click.
    const int widths[] = {0, 11 * w, 9 * w, 1000, 1100, NameChars * w, QtyChars * w, MoneyChars * w,
                          SysChoice[4] ? MoneyChars * w : 0, cost_ ? MoneyChars * w : 0, cost_ ? MoneyChars * w : 0, 0};
    for (int c = 0; c <= kColId; ++c) MSFlexGrid2->setColWidthTwips(c, widths[c]);
    lookup::FillOrTell(Combo1, [] {
        // Orders are not offered because JournalQuery leaves them out anyway; coalesce keeps a row
        // whose type is null, which a bare <> would drop.
        return lookup::ReadList(CarDbPath(), QStringLiteral("SELECT 类型 FROM 出库类型 WHERE coalesce(类型, '') <> '订货' "
                                                            "ORDER BY rowid"));
    });
    lookup::FillOrTell(Combo2, [] { return lookup::Warehouses(); });
    Combo1->setText({});
    Combo2->setText({});
    LoadDates();
    // Cleared before the lookup, so that when HandedItem finds nothing the fields stay blank and
    // SetSQL lists no rows.
    hasItem_ = false;
    code_.clear();
    name_.clear();
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) t->clear();
    if (const std::optional<LookedUpItem> item = HandedItem()) {
        hasItem_ = true;
        code_ = item->code;
        name_ = item->name;
        Text1->setText(item->code);
        Text2->setText(item->model);
        Text3->setText(item->name);
        Text4->setText(item->size);
    }
    // Comes after the dates, the combos and the item, all of which filter() reads.
    SetSQL();
    ui::SetTabChain({MSFlexGrid2, Combo1, Combo2, SmartNetXpButton查询, SmartNetXpButton清空});
}

requisitions::JournalFilter Frm汽配销售流水帐::filter() const {
    // Filled by position, so the order here has to follow the fields of JournalFilter.
    return {startDate(), endDate(), code_, name_, Combo1->text(), Combo2->text()};
}

void Frm汽配销售流水帐::SetSQL() {
    rows_ = {};
    rows_.columns = requisitions::JournalColumns();
    // Without a stock row of the item there is nothing to list.
    const requisitions::JournalFilter f = filter();
    // A date that does not parse also gives an empty list, with no query run.
    if (hasItem_ && f.from.isValid() && f.to.isValid()) {
        try {
            auto c = db::Connection::open(CarDbPath());
            rows_ = requisitions::ReadJournal(*c, f);
        } catch (const std::exception& e) {
            // The column names stay and the rows go, so the code below binds an empty grid and
            // shows zero totals.
            rows_.rows.clear();
            ShowDbError(e);
        }
    }
    // The rows as one held page, the amounts formatted: no item per cell.
    auto shown = std::make_shared<ui::FlexGrid::Values>(rows_.rows);
    for (auto& row : *shown)
        for (int c = kColPrice; c <= kColProfit; ++c) row[std::size_t(c - 1)] = requisitions::AmountCell(row[std::size_t(c - 1)]);
    {
        const ui::HandlerOff off(MSFlexGrid2->onRowColChange);
        MSFlexGrid2->bindPaged(requisitions::JournalColumns(), std::move(shown));
    }
    ValueTotal();
    for (int c : {kColType, kColStore, kColClerk, kColQty}) MSFlexGrid2->setColAlignmentCode(c, kAlignCentreTop);
    if (MSFlexGrid2->rows() > 1) MSFlexGrid2->setRow(1);
    // The handler was off during the bind, so it is run here once, also for an empty list.
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid2->setFocus();
}

void Frm汽配销售流水帐::ValueTotal() {
    // Summed over every row read, whichever part of the grid is in view.
    const requisitions::JournalTotals t = requisitions::TotalJournal(rows_);
    const QString mask = QStringLiteral("#,##0.#0");
    statusBar()->setPanelText(2, PanelNumber(double(t.quantity)));
    statusBar()->setPanelText(4, JetFormat(t.amount, mask));
    statusBar()->setPanelText(6, JetFormat(t.taxed, mask));
    // Profit is shown only where its column is.
    statusBar()->setPanelText(7, cost_ ? QStringLiteral("总毛利") : QString());
    statusBar()->setPanelText(8, cost_ ? JetFormat(t.profit, mask) : QString());
}

void Frm汽配销售流水帐::Adjst() {
    // The mark ends at the profit column and leaves out the hidden document number; with the
    // caption row alone it covers just column 0.
    MSFlexGrid2->markRow(MSFlexGrid2->row(), 0, MSFlexGrid2->rows() > 1 ? kColProfit : 0);
}

bool Frm汽配销售流水帐::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= int(rows_.size()); }

void Frm汽配销售流水帐::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

void Frm汽配销售流水帐::SmartNetXpButton采购单表_Click() {
    // Guards the index below: moveToRow accepts rows 1 to the number of lines, so the caption row
    // opens nothing.
    if (rows_.empty() || !moveToRow(MSFlexGrid2->row())) return;
    // Grid row 3, for example, is rows_.rows[2], with the document number in element 10.
    SaleDocId = std::int32_t(rows_.rows[std::size_t(MSFlexGrid2->row() - 1)][kColId - 1].toLongLong());
    // The view reads the mode; the windows behind this one keep theirs.
    {
        const ui::ScopedValue mode(DocMode, 2);
        OpenWindow(QStringLiteral("Frm汽配销售单明细"), QStringLiteral("销售单"));
    }
    MSFlexGrid2->setFocus();
}

void Frm汽配销售流水帐::SmartNetXpButton库存_Click() {
    // LookupCode and LookupName still name the item the opener handed over.
    OpenWindow(QStringLiteral("Frm汽配库存"), QStringLiteral("库存分布"));
    MSFlexGrid2->setFocus();
}

void Frm汽配销售流水帐::Layout() {
    // Only the height follows the window; the space is worked out from the grid's top edge, and
    // the width stays as the constructor set it.
    const int h = gridHeight(ui::PixelsToTwipsY(MSFlexGrid2->y()));
    MSFlexGrid2->resize(MSFlexGrid2->width(), ui::TwipsToPixelsY(h));
}
