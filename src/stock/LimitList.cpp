/*
 * Lists stock beyond a limit in one window class that serves both kinds, with their differences
 * held in kLists. LimitListOf hands out an entry, the constructor copies it into kind_, and the
 * caption, print button, last sort item and query kind come from it. SetSQL reads the boxes,
 * fetches the rows whole and rebinds the grid; the sort menu then reorders those rows without a
 * new query. Form_Load must follow construction, as it fills the warehouse list and runs the first
 * query.
 */
#include "stock/LimitList.h"

#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/ui/Twips.h"

#include <QCursor>
#include <QFontMetrics>

namespace {

// In twips. At the design height the grid gets 7800 - 1440 - 800 = 5560.
constexpr int kGridTop = 1440, kGridLeft = 60, kBottom = 800, kDesignHeight = 7800;
// Equals the number of names in columnsOf; the grid itself has one column more, for column 0.
constexpr int kLastCol = 9;

// The grid's columns 1 to 6 and the saved widths they take.
const std::vector<WidthSlot> kSlots{{1, "编码"}, {2, "型号"}, {3, "名称"}, {4, "规格"}, {5, "明细仓库"}, {6, "单位"}};
// The goods item captions heading them (ItemCaptions: 编码 1, 型号 2, 名称 3, 规格 4, 单位 7, 仓库 9).
constexpr std::pair<int, int> kCaptioned[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 9}, {6, 7}};

// kind, class, caption, widths key, last sort item and its caption, printing, design width, widths first
const LimitListKind kLists[] = {
    {stock::LimitKind::Shortage, "Frm库存商品缺货表", "商品缺货表", "短缺表", "pop短缺数", "短缺数", true, 10905, true},
    {stock::LimitKind::Overstock, "Frm库存商品超储表", "商品超储表", "超储表", "pop超储数", "超储数", false, 11910, false},
};

// Called while the base class is being constructed, before kind_ exists, so it must work from its
// argument alone.
BackOfficeParams frameParams(const LimitListKind& k) {
    BackOfficeParams p;
    p.gridName = QString::fromUtf8(k.widthKey);
    p.minimumWidth = false;
    p.mainWindowState = false;
    p.bottomMargin = kBottom;
    // Panel 2 is the wide blank one that Form_Load lays out.
    p.helpPanel = 2;
    return p;
}

// Must follow the column order of LimitRows. Entry n heads grid column n + 1, so 库存数 at index 6
// lands in column 7.
QStringList columnsOf(stock::LimitKind kind) {
    const bool shortage = kind == stock::LimitKind::Shortage;
    return {QStringLiteral("编码"), QStringLiteral("型号"), QStringLiteral("名称"),
            QStringLiteral("规格"), QStringLiteral("仓库"), QStringLiteral("单位"),
            QStringLiteral("库存数"), shortage ? QStringLiteral("下限") : QStringLiteral("上限"),
            shortage ? QStringLiteral("短缺数") : QStringLiteral("超储数")};
}

}  // namespace

const LimitListKind& LimitListOf(stock::LimitKind kind) {
    // The reference points into a table with static lifetime, so callers may keep it.
    return kLists[kind == stock::LimitKind::Shortage ? 0 : 1];
}

LimitListWindow::LimitListWindow(const LimitListKind& kind)
    : BackOfficeReport(QString::fromUtf8(kind.objectName), QString::fromUtf8(kind.caption), frameParams(kind)),
      kind_(kind) {
    const int W = kind.designWidth;
    resize(ui::TwipsToPixelsX(W), ui::TwipsToPixelsY(kDesignHeight));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, W, 560));
    std::vector<FrameButton> bar{{&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&S)", [this] { SmartNetXpButton排序_Click(); }}};
    // Without printing, SmartNetXpButton打印 stays null, so code that uses it must check first. The
    // later buttons also move up one place: 表栏 is then second in the bar and not third.
    if (kind.printing)
        bar.push_back({&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { printList(); }});
    bar.push_back({&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }});
    bar.push_back({&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }});
    NewButtons(Frame2, QRect(60, 80, 1100, 400), {1200, 0}, std::move(bar));

    Frame1 = ui::NewGroup(this, "Frame1", "查询", ui::TwipsRect(60, 620, W - 120, 760));
    Label1 = ui::NewLabel("Label1", "名称", Frame1, ui::TwipsRect(120, 330, 500, 300));
    Text6 = ui::NewField("Text6", 50, Frame1, ui::TwipsRect(620, 290, 1800, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(2440, 290, 300, 330));
    Label2 = ui::NewLabel("Label2", "编码", Frame1, ui::TwipsRect(2860, 330, 500, 300));
    Text3 = ui::NewField("Text3", 20, Frame1, ui::TwipsRect(3360, 290, 1500, 330));
    Label3 = ui::NewLabel("Label3", "仓库", Frame1, ui::TwipsRect(4980, 330, 500, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(5480, 290, 1800, 330));
    Command1->onClick = [this] { Command1_Click(); };
    NewButtons(Frame1, QRect(7420, 250, 1100, 400), {1200, 0},
               {{&SmartNetXpButton查询, "SmartNetXpButton查询", "查询(&S)", [this] { SmartNetXpButton查询_Click(); }},
                {&SmartNetXpButton清空, "SmartNetXpButton清空", "清空(&C)", [this] { SmartNetXpButton清空_Click(); }}});

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                    {{&pop编码, "pop编码", "编码", [this] { pop编码_Click(); }},
                     {&pop名称, "pop名称", "名称", [this] { pop名称_Click(); }},
                     {&pop仓库, "pop仓库", "仓库", [this] { pop仓库_Click(); }},
                     {&popLast, kind.lastItem, kind.lastCaption, [this] { popLast_Click(); }}});

    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setRows(1);
    grid->setCols(kLastCol + 1);
    grid->setGeometry(ui::TwipsRect(kGridLeft, kGridTop, W - 120, kDesignHeight - kGridTop - kBottom));
    useReportGrid(grid, kLastCol, Text6, QStringLiteral("回车:查询编辑     F1:帮助     ESC:返回"));
    useWidths(kSlots, kSlots);
    useFrames({Frame2}, {Frame1});
    useFilters({{Text6, QStringLiteral("回车:下一项     F1:帮助     F12:选择名称     F2:切换窗口"), true, false,
                 [this] { Command1_Click(); }},
                {Text3, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项"), true, true},
                {DBCombo1, QStringLiteral("回车:确认搜索     F1:帮助     F2:切换窗口     F4:下拉菜单     Delete:清除")}});
}

void LimitListWindow::Form_Load() {
    LoadLooks();
    // As high as the main window less 600, at the top, centred across it.
    const int H = MainHeight - 600;
    // Applied just when the grid keeps more than 1000 twips. A main window 9000 high gives 8400,
    // well over 1440 + 800 + 1000 = 3240; a very low one leaves the design height.
    if (H > kGridTop + kBottom + 1000) resize(width(), ui::TwipsToPixelsY(H));
    move(std::max(0, ui::TwipsToPixelsX(MainWidth / 2) - width() / 2), 0);
    statusBar()->setPanels(2, {{QStringLiteral("翎岫软件"), 1000}, {QString(), 6000}});
    lookup::FillOrTell(DBCombo1, [] { return lookup::Warehouses(); });
    // Emptied after the fill, so that no warehouse narrows the first query.
    DBCombo1->setText({});
    if (kind_.widthsFirst) SetShow();
    SetSQL();
    if (!kind_.widthsFirst) SetShow();
    Grid_RowColChange();
    setTabOrder(MSFlexGrid1, Text6);
}

void LimitListWindow::SetShow() {
    BackOfficeReport::SetShow();
    // Columns 7 to 9 hold numbers and have no saved width, so theirs is measured in dashes of the
    // window's font. With a dash of 90 twips each becomes QtyChars * 90.
    const int dash = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    for (int c = 7; c <= kLastCol; ++c) MSFlexGrid1->setColWidthTwips(c, QtyChars * dash);
}

void LimitListWindow::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

void LimitListWindow::SetSQL() {
    // Read once, so the query and listed_ hold the same values.
    const stock::LimitFilter f{Text6->text(), Text3->text(), DBCombo1->text()};
    db::Rows rows;
    try {
        // Opened on first use and kept; after a failure the pointer is null and the next query
        // comes through here again.
        if (!car_) car_ = db::Connection::open(CarDbPath());
        rows = stock::LimitRows(*car_, kind_.kind, f);
    } catch (const std::exception& e) {
        car_.reset();  // opened afresh by the next query
        // A failed query shows an empty list instead of rows that no longer match the boxes.
        rows = {};
        ShowDbError(e);
    }
    {
        // Keeps the row handler quiet while the rows are replaced; Grid_RowColChange is called by
        // hand further down, once the grid is whole.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->rebind(columnsOf(kind_.kind), std::move(rows.rows));
    }
    // Must follow rebind, which puts the fixed names of columnsOf into the heading row.
    ShowItemName();
    listed_ = f;
    Grid_RowColChange();
    if (isVisible()) MSFlexGrid1->setFocus();
}

void LimitListWindow::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

void LimitListWindow::SmartNetXpButton排序_Click() { pop排序->popup(QCursor::pos()); }

// Sorts the rows already in the grid. The menu passes true for 编码, 名称 and 仓库 and false for the
// excess, so the largest excess comes first.
void LimitListWindow::sortOn(int col, bool ascending) {
    // More than 2 rows means at least two below the heading; with fewer there is nothing to
    // reorder.
    if (MSFlexGrid1->rows() > 2) {
        MSFlexGrid1->setCol(col);
        MSFlexGrid1->sort(col, ascending);
    }
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void LimitListWindow::printList() {
    // openPrintout is an empty virtual here, so the printout itself has to come from a derived
    // class.
    handOver([this] { openPrintout(); }, true);
    Grid_RowColChange();
}

// Changes the height alone and runs no query, so the rows and their sorted order survive a resize.
void LimitListWindow::Layout() {
    const QRect g = MSFlexGrid1->geometry();
    MSFlexGrid1->resize(g.width(), ui::TwipsToPixelsY(gridHeight(kGridTop)));
}

void LimitListWindow::showEvent(QShowEvent* e) {
    BackOfficeReport::showEvent(e);
    // SetSQL skips the focus while the window is hidden, so it is set here once the window shows.
    MSFlexGrid1->setFocus();
}
