/*
 * Lists posted purchase lines that match the filter fields, page by page, with count and totals in
 * the status bar. Searching, clearing, sorting, showing the full date range and laying out the
 * window end in SetSQL, which reads the fields through filter() and lets query() bind the grid to
 * a callback that fetches pages. What was listed stays in listed_, sort_ and totals_, and the
 * printout is made from these, not from the fields. Form_Load must set dates and order before the
 * first layout reads the list.
 */
#include "purchasing/Frm汽配进货明细查询.h"

#include "common/FrameControls.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货明细查询打印.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>

namespace {

constexpr int kGridTop = 1680, kTreeWidth = 2500, kPageRows = 200, kHelpPanel = 9;
constexpr int kColType = 2, kColNo = 3, kColDate = 5, kColStore = 6, kColLine = 9, kColCarType = 14, kColBrand = 15,
              kColOrigin = 16, kColQty = 17, kColUnit = 18, kColPrice = 20, kColTaxed = 21, kLastCol = 22;

BackOfficeParams frameParams() {
    return {.startKey = QStringLiteral("采购入库明细查询开始日期"),
            .gridName = QStringLiteral("采购明细查询"),
            .treeKey = QStringLiteral("采购入库明细查询分类索引"),
            .bottomMargin = 1300,
            .helpPanel = kHelpPanel};
}

// Grid column and the goods caption (ItemCaptions) it is headed by.
constexpr std::pair<int, int> kCaptioned[] = {{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 6},
                                              {15, 5}, {16, 8}, {18, 7}, {19, 10}};

}  // namespace

void Frm汽配进货明细查询::Run() { ui::RunLoaded<Frm汽配进货明细查询>(); }

Frm汽配进货明细查询::Frm汽配进货明细查询()
    : BackOfficeReport("Frm汽配进货明细查询", QStringLiteral("采购入库明细查询"), frameParams()) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8000));
    statusBar()->setObjectName("StatusBar1");

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 11870, 500));
    NewButtons(Frame2, QRect(60, 50, 1300, 400), {1400, 0},
               {{&SmartNetXpButton明细, "SmartNetXpButton明细", "明细(&M)", [this] { SmartNetXpButton明细_Click(); }},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { pop排序->popup(QCursor::pos()); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
                {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(120, 600, 7300, 975));
    Label名称 = ui::NewLabel("Label名称", "商品名称", Frame1, ui::TwipsRect(100, 260, 800, 300));
    Txt名称 = ui::NewField("Txt名称", 0, Frame1, ui::TwipsRect(900, 220, 1500, 330));
    Command2 = ui::NewButton("Command2", "?", Frame1, ui::TwipsRect(2420, 220, 300, 330));
    ui::NewLabel("Label2", "供 应 商", Frame1, ui::TwipsRect(2850, 260, 800, 300));
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(3650, 220, 1500, 330));
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(5170, 220, 300, 330));
    Label编码 = ui::NewLabel("Label编码", "编码", Frame1, ui::TwipsRect(100, 620, 800, 300));
    Text3 = ui::NewField("Text3", 0, Frame1, ui::TwipsRect(900, 580, 1200, 330));
    ui::NewLabel("Label1", "代码", Frame1, ui::TwipsRect(2200, 620, 500, 300));
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(2700, 580, 1000, 330));
    ui::NewLabel("Label3", "仓  库", Frame1, ui::TwipsRect(3800, 620, 600, 300));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(4400, 580, 1070, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(5650, 200, 1250, 340));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(5650, 570, 1250, 340));
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };

    Frame3 = makeKindBoxes(this, QRect(7480, 600, 1000, 975), &Chk进货, &Chk退货);

    Frame5 = ui::NewGroup(this, "Frame5", "", ui::TwipsRect(8540, 600, 3330, 975));
    makeDatePair(Frame5, "Label5", "Label6");
    SmartNetXpButton显示所有日期 =
        ui::NewButton("SmartNetXpButton显示所有日期", "所有日期", Frame5, ui::TwipsRect(2360, 160, 900, 720));
    SmartNetXpButton显示所有日期->onClick = [this] { SmartNetXpButton显示所有日期_Click(); };

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                    {{&pop名称, "pop名称", "名称", [this] { Sort_Click("名称"); }},
                     {&pop型号, "pop型号", "型号", [this] { Sort_Click("型号"); }},
                     {&pop单号, "pop单号", "采购单号", [this] { Sort_Click("采购单号"); }},
                     {&pop供应商, "pop供应商", "供应商", [this] { Sort_Click("供应商"); }},
                     {&pop日期, "pop日期", "入库日期", [this] { Sort_Click("入库日期"); }},
                     {&pop仓库, "pop仓库", "仓库", [this] { Sort_Click("仓库"); }}});

    makeTree(this)->setGeometry(ui::TwipsRect(120, kGridTop, kTreeWidth, 5000));
    auto* grid = new ui::FlexGrid("MSFlexGrid1", this);
    grid->setAllowUserResizing(true);
    grid->setRows(1);
    grid->setCols(kLastCol + 1);
    useReportGrid(grid, kLastCol, Txt名称,
                  QStringLiteral("回车:查询编辑     ESC:返回     F1:帮助     F3:切换到商品分类"));
    useWidths({{0, nullptr},      {1, nullptr},   {kColType, "单据类型"}, {kColNo, "单据编号"}, {4, "客户名称"},
               {kColStore, "单据仓库"}, {7, nullptr},   {8, nullptr},   {kColLine, nullptr},  {10, "编码"},
               {11, "型号"},       {12, "名称"},    {13, "规格"},     {kColCarType, "车型"}, {kColBrand, "品牌"},
               {kColOrigin, "产地"}, {kColUnit, "单位"}, {19, "分类"},     {kLastCol, "明细备注"}},
              {{kColType, "单据类型"}, {kColNo, "单据编号"}, {4, "客户名称"}, {kColStore, "单据仓库"}, {10, "编码"},
               {11, "型号"}, {12, "名称"}, {13, "规格"}, {kColCarType, "车型"}, {kColBrand, "品牌"},
               {kColOrigin, "产地"}, {kColUnit, "单位"}, {19, "分类"}});
    useFrames({Frame2}, {Frame1, Frame3, Frame5});
    useTreeEvents();
    useFilters({{Txt名称, QStringLiteral("回车:下一项     F1:帮助     F12:选择名称     F2:切换窗口"), true, false,
                 [this] { Command2_Click(); }},
                {Text2, QStringLiteral("回车:搜索确认     F1:帮助     F12:选择供应商     F2:切换窗口"), false, true,
                 [this] { Command1_Click(); }},
                {Text3, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), true, true},
                {Text1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), false, true},
                {DBCombo2,
                 QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项    F4:下拉菜单     Delete:清空")}});
}

void Frm汽配进货明细查询::Form_Load() {
    LoadLooks();
    // ValueDate writes panels 2, 4, 6 and 8 and the help text has panel 9, so a panel inserted
    // here shifts numbers used elsewhere.
    statusBar()->setPanels(kHelpPanel, {{QStringLiteral("总项数"), 800},
                                        {QString(), 600},
                                        {QStringLiteral("总数量"), 800},
                                        {QString(), 800},
                                        {QStringLiteral("总金额"), 800},
                                        {QString(), 1200},
                                        {QStringLiteral("含税金额"), 900},
                                        {QString(), 1200},
                                        {QString(), 8000}});
    SetShow();
    lookup::FillOrTell(DBCombo2, [] { return lookup::Warehouses(); });
    sort_ = purchasing::DetailSort({});
    LoadDates();
    SetTreeShow();
    ShowItemName();
    // The list comes with the first layout, when the window is shown.
}

// Sets the font-dependent widths after the base step, so that these values win. The unit is the
// width of a dash in twips; the date column gets 11 units, one more than the ten characters of
// 2024-01-31. The taxed price column has width 0 while SysChoice[4] is off.
void Frm汽配进货明细查询::SetShow() {
    BackOfficeReport::SetShow();
    const int u = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    MSFlexGrid1->setColWidthTwips(kColDate, 11 * u);
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * u);
    MSFlexGrid1->setColWidthTwips(kColPrice, MoneyChars * u);
    MSFlexGrid1->setColWidthTwips(kColTaxed, SysChoice[4] ? MoneyChars * u : 0);
}

// Each pair in kCaptioned is a column and a caption number: {14, 6} puts ItemCaptions[6] over
// column 14. An empty caption still goes into the heading, while the two labels keep their text.
// It runs after each binding, so these headings are written last.
void Frm汽配进货明细查询::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
    if (!ItemCaptions[3].isEmpty()) Label名称->setText(ItemCaptions[3]);
    if (!ItemCaptions[1].isEmpty()) Label编码->setText(ItemCaptions[1]);
}

purchasing::LineFilter Frm汽配进货明细查询::filter() const {
    return {.from = startDate(),
            .to = endDate(),
            .receipts = Chk进货->isChecked(),
            .returns = Chk退货->isChecked(),
            .goodsName = Txt名称->text(),
            .supplier = Text2->text(),
            .code = Text3->text(),
            .lookupCode = Text1->text(),
            .warehouse = DBCombo2->text(),
            .categoryKey = goodsCategory()};
}

// Does first what can fail: the date check, the connection, the totals and the first page come
// before listed_, totals_ and the grid are touched. An exception leaves those as they were; SetSQL
// then calls showEmpty if runOrRetry returns false.
void Frm汽配进货明细查询::query(const purchasing::LineFilter& f) {
    if (!f.from.isValid() || !f.to.isValid()) throw std::runtime_error("日期错误");
    std::shared_ptr<db::Connection> c = db::Connection::open(CarDbPath());
    const purchasing::DetailTotals t = purchasing::DetailTotalsOf(*c, f);
    const ReportQuery list = purchasing::DetailList(f, sort_);
    // Prices show with the decimals setting.
    const auto page = [c, list](int p) {
        db::Rows r = ReportQuery(list).limit(kPageRows).offset(p * kPageRows).run(*c);
        // A result row has no cell for grid column 0, so the price in column 20 is row[19]. A null
        // price is formatted as 0.
        for (auto& row : r.rows)
            for (int col : {kColPrice, kColTaxed}) row[std::size_t(col - 1)] = FormatAmount(row[std::size_t(col - 1)].toDouble());
        return std::move(r.rows);
    };
    // Page 0 is read here so that a failing query is noticed while SetSQL can still handle it, not
    // when the grid asks for rows. With a count of 0 nothing is read.
    auto first = std::make_shared<std::vector<std::vector<QVariant>>>();
    if (t.count > 0) *first = page(0);
    listed_ = f;
    totals_ = t;
    {
        // Keeps the row-change handler quiet while the grid is filled; SetSQL calls
        // Grid_RowColChange itself after choosing the row.
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bindPaged(purchasing::DetailColumns(), int(t.count), kPageRows, [page, first](int p) {
            // The page read ahead is handed over once. The swap empties the shared vector, so a
            // later request for page 0 goes to the database.
            if (p == 0 && !first->empty()) {
                std::vector<std::vector<QVariant>> rows;
                rows.swap(*first);
                return rows;
            }
            return page(p);
        });
    }
    ShowItemName();
    ValueDate();
}

// Zeroing totals_ also stops the detail and print handlers and makes moveToRow refuse every row.
// listed_ keeps the last filter that was read, but printing does not reach it while the count is
// 0.
void Frm汽配进货明细查询::showEmpty() {
    totals_ = {};
    {
        const ui::HandlerOff off(MSFlexGrid1->onRowColChange);
        MSFlexGrid1->bind(purchasing::DetailColumns(), {});
    }
    ShowItemName();
    ValueDate();
}

void Frm汽配进货明细查询::SetSQL() {
    if (!runOrRetry([this] { query(filter()); })) showEmpty();
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    Grid_RowColChange();
    if (isVisible() && MSFlexGrid1->isVisible()) MSFlexGrid1->setFocus();
}

// The totals cover the whole list, not just the pages fetched so far. The printout takes its two
// totals from the texts of panels 4 and 6.
void Frm汽配进货明细查询::ValueDate() {
    statusBar()->setPanelText(2, PanelNumber(double(totals_.count)));
    statusBar()->setPanelText(4, PanelNumber(totals_.quantity));
    statusBar()->setPanelText(6, FormatAmount(totals_.amount));
    statusBar()->setPanelText(7, SysChoice[4] ? QStringLiteral("含税金额") : QString());
    statusBar()->setPanelText(8, SysChoice[4] ? FormatAmount(totals_.taxed) : QString());
    for (int col : {kColType, kColNo, kColCarType, kColBrand, kColOrigin})
        if (MSFlexGrid1->colWidthTwips(col) != 0) MSFlexGrid1->setColAlignment(col, Qt::AlignHCenter | Qt::AlignTop);
    for (int col : {kColDate, kColStore, kColQty, kColUnit}) MSFlexGrid1->setColAlignment(col, Qt::AlignHCenter | Qt::AlignTop);
}

void Frm汽配进货明细查询::SmartNetXpButton清空_Click() {
    clearFilters();
    SetSQL();
}

// The filters are cleared before filter() is read for the date bounds, so old field contents do
// not narrow them. If reading the bounds fails, the error is shown, setDateCaptions gets an empty
// value and the list is still read.
void Frm汽配进货明细查询::SmartNetXpButton显示所有日期_Click() {
    sort_ = purchasing::DetailSort(QStringLiteral("所有日期"));
    clearFilters();
    std::optional<std::pair<QDate, QDate>> bounds;
    try {
        auto c = db::Connection::open(CarDbPath());
        bounds = purchasing::DetailDateBounds(*c, filter());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The first and last date of the lines, whatever the year.
    setDateCaptions(bounds);
    SetSQL();
}

// Sorting reads the list again, because the grid is filled by pages and the database has to order
// the whole. The order stays in sort_ for later searches and the printout.
void Frm汽配进货明细查询::Sort_Click(const QString& item) {
    sort_ = purchasing::DetailSort(item);
    SetSQL();
}

// The line number goes into the shared LineId before the window opens, as OpenWindow is given only
// a class name and a title.
void Frm汽配进货明细查询::SmartNetXpButton明细_Click() {
    if (totals_.count == 0) return;
    LineId = MSFlexGrid1->textMatrix(MSFlexGrid1->row(), kColLine).toInt();
    OpenWindow(QStringLiteral("Frm汽配进货配件明细表"), QStringLiteral("商品明细"));
    MSFlexGrid1->setFocus();
}

// Prints the list as last read: listed_ is used instead of filter(), so fields edited since then
// change nothing. Hand must come before OpenWindow, because the printout opened by name takes the
// value left there.
void Frm汽配进货明细查询::SmartNetXpButton打印_Click() {
    if (totals_.count == 0) return;
    handOver([this] {
        Frm汽配进货明细查询打印::Hand({purchasing::DetailPrintQuery(listed_, sort_), Cmd开始日期->caption(),
                                        Cmd结束日期->caption(), statusBar()->panelText(4), statusBar()->panelText(6)});
        OpenWindow(QStringLiteral("Frm汽配进货明细查询打印"), QStringLiteral("打印"));
    });
}

bool Frm汽配进货明细查询::moveToRow(int gridRow) { return gridRow >= 1 && gridRow <= totals_.count; }

// The grid starts at 120 + 2500 + 60 = 2680 twips, and a window 12000 wide gives it 12000 - 2500 -
// 550 = 8950; the bound of 0 prevents negative widths. Each layout reads the list again, after the
// tree node is restored, since filter() takes the goods category.
void Frm汽配进货明细查询::Layout() {
    const int W = ui::PixelsToTwipsX(width());
    Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
    const int h = gridHeight(kGridTop);
    TreeView1->setGeometry(ui::TwipsRect(120, kGridTop, kTreeWidth, h));
    MSFlexGrid1->setGeometry(ui::TwipsRect(120 + kTreeWidth + 60, kGridTop, std::max(0, W - kTreeWidth - 550), h));
    restoreTreeNode();
    SetSQL();
}
