/*
 * Lists stock rows page by page beside a category tree, with query boxes above, and opens the
 * current row in a separate editor window. Searching, sorting and clearing end in SetSQL, which
 * has filter() turn the boxes, the selected node and sort_ into one query and binds the result to
 * the grid. Form_Load prepares the connection, widths, tree and sort order but lists nothing
 * itself; Layout selects the remembered node and runs the query. The editor is reached through
 * shared variables: StockId names the row going in, and DataChanged tells on return whether to
 * list again.
 */
#include "stock/Frm库存损益表.h"

#include "common/CodeTree.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "common/WidthDialog.h"
#include "goods/StockPages.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace {
const QString kSortKey = QStringLiteral("库存盘存排序");
const QString kNodeKey = QStringLiteral("库存盘存表分类索引");
const QString kWidthRow = QStringLiteral("库存损益表");
// All in twips. The tree covers 60 to 2460 and the list starts at 2400 + 160 = 2560, which leaves
// a gap of 100 between them.
constexpr int kGridTop = 1500, kTreeLeft = 60, kTreeWidth = 2400, kGridLeft = kTreeWidth + 160;
constexpr int kPageRows = 200;
constexpr int kLastMarked = 28;    // Adjst marks columns 0 to 28
constexpr int kWidthsSummed = 28;  // the natural width sums columns 1 to 28
constexpr int kColId = 1, kColQty = 12, kColUnit = 13, kColAmount = 17, kColStore = 18;
// Without the focus the list is light grey, whatever GridIdleColor holds.
constexpr Colour kIdleGrey = 0xE0E0E0;

// Columns whose width is the operator's: list column and GoodsWidths entry.
struct SavedWidth {
    int col;
    const char* entry;
};
// SetShow and SaveWidth both walk this table, so a width is stored from the same column it is
// later put back on. A column that is neither here nor sized in SetShow itself stays at width 0.
constexpr SavedWidth kSavedWidths[] = {{2, "编码"}, {3, "型号"}, {4, "名称"}, {9, "规格"},
                                       {11, "颜色"}, {13, "单位"}, {18, "明细仓库"}};
constexpr int kColBrand = 8;  // 品牌: always hidden, its width still stored

// Headers from the renamable captions: list column and ItemCaptions element.
constexpr std::pair<int, int> kCaptioned[] = {{2, 1}, {3, 2}, {4, 3}, {9, 4}, {kColUnit, 7}, {kColStore, 9}};

const QString kHelpName = QStringLiteral("回车:下一项     F1:帮助     F12:选择名称     F2:切换窗口");
const QString kHelpGrid =
    QStringLiteral("回车:编辑     F1:帮助     F2:切换到查询编辑     F3:切换到商品分类     ESC:返回");
}  // namespace

// The names serve twice, quoted as the field list of the query and again as the column names of
// the bind, so the two must come from this one list. The 44 names fill grid columns 1 to 44;
// inserting one shifts the number of each later column, which the kCol constants and tables above
// would have to follow.
const QStringList& Frm库存损益表::ListColumns() {
    // Named, never the stored order: 编码 at list column 2 ... 数量 at 12, 金额 at 17, 仓库 at 18.
    static const QStringList c{
        "编号",     "编码",     "型号",     "名称",     "代码",     "库位",       "条形码",     "品牌",
        "规格",     "车型",     "颜色",     "数量",     "单位",     "产地",       "分类",       "分类代码",
        "金额",     "仓库",     "成本",     "批发价",   "代理价",   "另售价",     "上限",       "下限",
        "数量提成额", "营业额提成率", "毛利提成率", "是否特价", "特价期限", "特价",     "特价开始日期", "特价结束日期",
        "特价开始时间", "特价结束时间", "进货价", "税率",   "发动机",   "定义编号",   "定义名称",   "实际数量",
        "盘盈数",   "盘盈额",   "盘存日期", "上期结余"};
    return c;
}

void Frm库存损益表::Run() { ui::RunLoaded<Frm库存损益表>(); }

Frm库存损益表::Frm库存损益表()
    : PagedListWindow("Frm库存损益表", QStringLiteral("期初数据"),
                      {.gridTop = kGridTop,
                       .treeWidth = kTreeWidth,
                       .areaMargin = 160,
                       .lastMarked = kLastMarked,
                       .idColumn = kColId,
                       .focusedSelection = true}) {
    Frame3 = makeButtonBar(
        "Frame3",
        {{&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&S)", [this] { SmartNetXpButton排序_Click(); }},
         {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
         {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
         {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame1 = makeQueryFrame("Frame1", QStringLiteral("查询"), 760);
    int left = 120;
    // Places a caption and its box at left and moves left past them. The name box starts at 120 +
    // 520 = 640, is 1500 wide and leaves left at 2260; the "?" button then steps back 100 to 2160,
    // just after the box's end at 2140, and the next caption starts at 2260 + 320 = 2580.
    auto box = [&](const char* label, QLabel*& caption, const char* name, int width) {
        caption = ui::NewLabel(label, "", Frame1, ui::TwipsRect(left, 320, 500, 300));
        left += 520;
        QLineEdit* t = ui::NewField(name, 0, Frame1, ui::TwipsRect(left, 280, width, 360));
        left += width + 120;
        return t;
    };
    Text6 = box("Label5", Label5, "Text6", 1500);
    Command1 = ui::NewButton("Command1", "?", Frame1, ui::TwipsRect(left - 100, 280, 300, 360));
    left += 320;
    Text3 = box("Label4", Label4, "Text3", 1300);
    Text5 = box("Label8", Label8, "Text5", 1000);
    Label3 = ui::NewLabel("Label3", "", Frame1, ui::TwipsRect(left, 320, 500, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(left + 520, 280, 1500, 360));
    left += 2200;
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&F)", Frame1, ui::TwipsRect(left, 260, 1100, 400));
    SmartNetXpButton清空 =
        ui::NewButton("SmartNetXpButton清空", "全清(&C)", Frame1, ui::TwipsRect(left + 1200, 260, 1100, 400));

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, 6000));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->installEventFilter(this);
    // One column more than there are names, because column 0 is the grid's own and the data begins
    // at column 1.
    makeGrid()->setCols(ListColumns().size() + 1);

    pop排序 = makeMenu("pop排序", QStringLiteral("排序"),
                       {{&pop编码, "pop编码", "编码", [this] { pop编码_Click(); }},
                        {&pop名称, "pop名称", "名称", [this] { pop名称_Click(); }},
                        {&pop次序, "pop次序", "次序", [this] { pop次序_Click(); }}});

    auto to = [](QWidget* w) { return [w] { focusField(w); }; };
    const auto grid = [this] { MSFlexGrid1->setFocus(); };
    // Return and Down walk this chain forward. The warehouse box is only ever a target here: it
    // ends the chain, so its own Return, set below, starts the search instead.
    const std::pair<QWidget*, QWidget*> chain[] = {{Text6, Text3}, {Text3, Text5}, {Text5, DBCombo1}};
    for (auto [from, next] : chain) {
        setFieldKey(from, Qt::Key_Return, to(next));
        setFieldKey(from, Qt::Key_Down, to(next));
        setFieldKey(from, Qt::Key_F2, grid);
    }
    for (auto [back, from] : {std::pair<QWidget*, QWidget*>{Text6, Text3}, {Text3, Text5}}) {
        setFieldKey(from, Qt::Key_F3, to(back));
        setFieldKey(from, Qt::Key_Up, to(back));
    }
    setFieldKey(Text6, Qt::Key_F12, [this] {
        picker();
        focusField(Text6);
    });
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { SmartNetXpButton查询_Click(); });
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    setFieldKey(DBCombo1, Qt::Key_F3, to(Text5));
    setFieldKey(DBCombo1, Qt::Key_F2, grid);
    // Return lists only from a node without children; on a branch it does nothing. F3 and a click
    // list from whatever node is selected, branches included.
    setFieldKey(TreeView1, Qt::Key_Return, [this] {
        const QTreeWidgetItem* n = TreeView1->currentItem();
        if (n && n->childCount() == 0) SetSQL();
    });
    setFieldKey(TreeView1, Qt::Key_F3, [this] { SetSQL(); });
    onFieldEntered({Text6, Text3, Text5}, [](QWidget* w) { static_cast<QLineEdit*>(w)->selectAll(); });

    setHelpLine(Text6, kHelpName);
    setHelpLine(Text3, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项"));
    setHelpLine(Text5, QStringLiteral("回车:下一项     F2:切换窗口     F3:上一项"));
    setHelpLine(DBCombo1, QStringLiteral("回车:确认搜索     F1:帮助     F2:切换窗口     F4:下拉菜单     Delete:清除"));
    setHelpLine(TreeView1, QStringLiteral("F1:帮助     F3:切换窗口 "));
    setHelpLine(MSFlexGrid1, kHelpGrid);

    useGridKeys([this] { SmartNetXpButton编辑_Click(); }, [this] { SmartNetXpButton返回_Click(); }, Text6, TreeView1);
    // The grid is handed a fetch function, so a page can be read after SetSQL and its try block
    // are over. An error at that time is told through this handler.
    MSFlexGrid1->onPageError = [](const std::exception& e) { ShowDbError(e); };
    QObject::connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { SetSQL(); });
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
}

// The order matters in two places: the connection comes before the tree, which is read through it,
// and sort_ is restored before Layout runs the query that uses it. If the database did not open,
// car_ stays empty, the tree stays empty too, and SetSQL tries to open it again.
void Frm库存损益表::Form_Load() {
    UseGridFont(this, {});
    LoadLooks(MainWindowState == 2);
    MSFlexGrid1->setFocusColours(GridColor, kIdleGrey, ListSelFocused, ListSelIdle);
    usePanels(2, {{QStringLiteral("翎岫软件"), 1000}, {QString(), 8000}});
    DataChanged = false;
    car_ = OpenOrTell(CarDbPath());
    lookup::FillOrTell(DBCombo1, [] { return lookup::Warehouses(); });
    DBCombo1->setText({});
    SetShow();
    SetTreeShow();
    sort_ = GetStateInt(kSortKey);
    DataChanged = false;
}

// SetSQL calls this after the bind, which is given the stored column names, so that the renamed
// captions are what row 0 ends up with.
void Frm库存损益表::ShowItemName() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
    Label5->setText(ItemCaptions[3]);
    Label4->setText(ItemCaptions[1]);
    Label8->setText(ItemCaptions[11]);
    Label3->setText(ItemCaptions[9]);
}

// Hides every column first and then widens the chosen ones, so a column dropped from the tables
// cannot keep an old width. The quantity and amount columns are sized in characters, measured by
// the width of a dash in the window's font. natural_ starts at 500 as an allowance beyond the
// columns: columns adding up to 9000 give 9500, which fitListWidth may then cut.
void Frm库存损益表::SetShow() {
    LoadGoodsWidth(kWidthRow);
    const int dash = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (const SavedWidth& s : kSavedWidths) MSFlexGrid1->setColWidthTwips(s.col, ShownGoodsWidth(s.entry));
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * dash);
    MSFlexGrid1->setColWidthTwips(kColAmount, MoneyChars * dash);
    natural_ = 500;
    for (int c = 1; c <= kWidthsSummed; ++c) natural_ += MSFlexGrid1->colWidthTwips(c);
    fitListWidth(ui::PixelsToTwipsX(width()));
}

void Frm库存损益表::SaveWidth() {
    for (const SavedWidth& s : kSavedWidths) KeepGoodsWidth(s.entry, MSFlexGrid1->colWidthTwips(s.col));
    KeepGoodsWidth("品牌", MSFlexGrid1->colWidthTwips(kColBrand));
    SaveGoodsWidth(kWidthRow);
}

void Frm库存损益表::SetTreeShow() {
    TreeView1->clearNodes();
    try {
        if (car_) codetree::FillTree(TreeView1, codetree::Load(*car_, QStringLiteral("商品分类"), codetree::Order::ByKey), 200);
    } catch (const std::exception& e) {
        ShowDbError(e);  // the list still opens, over every category
    }
}

// Reads the controls afresh on each call and changes nothing. With the first node or no node
// selected, categoryKey keeps its default.
goods::StockFilter Frm库存损益表::filter() const {
    goods::StockFilter f;
    f.name = Text6->text();
    f.code = Text3->text();
    f.abbr = Text5->text();
    f.warehouse = DBCombo1->text();
    // The first node stands for every category.
    if (TreeView1->selectedIndex() > 1) f.categoryKey = TreeView1->selectedKey();
    f.sort = sort_;
    f.openingStock = true;
    return f;
}

// Runs the query and shows its first page. The list is hidden while it is rebound, and it takes
// the focus at the end, so a caller that wants the focus elsewhere must set it afterwards.
void Frm库存损益表::SetSQL() {
    MSFlexGrid1->setVisible(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const goods::StockFilter f = filter();
    try {
        // A second chance for a connection that Form_Load could not open; once open, it is kept
        // for later queries.
        if (!car_) car_ = db::Connection::open(CarDbPath());
        const goods::StockPages pages(car_, db::QuotedNames(ListColumns()), f.itemFilter(), kPageRows);
        setListed(pages.count());
        MSFlexGrid1->bindPaged(ListColumns(), pages.count(), kPageRows, pages.fetch());
    } catch (const std::exception& e) {
        // After an error the list is emptied, so that rows of an earlier query are not taken for
        // the answer to this one.
        setListed(0);
        MSFlexGrid1->bind(ListColumns(), {});
        // The wait cursor is lifted while the message is up and put back after it, because the
        // common path below restores the cursor once more and each restore needs its own override.
        QApplication::restoreOverrideCursor();
        ShowDbError(e);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    listed_ = f;
    for (int c : {kColQty, kColUnit, kColStore}) MSFlexGrid1->setColAlignmentCode(c, 4);
    ShowItemName();
    MSFlexGrid1->setVisible(true);
    QApplication::restoreOverrideCursor();
    Grid_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm库存损益表::SmartNetXpButton查询_Click() { SetSQL(); }

// Clears the boxes but not the tree, so the new list is still narrowed to the selected category.
void Frm库存损益表::SmartNetXpButton清空_Click() {
    for (QLineEdit* t : {Text3, Text5, Text6}) t->clear();
    DBCombo1->setText({});
    SetSQL();
}

// The choice lives in sort_ and is written to the stored state only when the window is left
// through 返回.
void Frm库存损益表::sortBy(int sort) {
    sort_ = sort;
    SetSQL();
}

void Frm库存损益表::SmartNetXpButton排序_Click() { pop排序->popup(QCursor::pos()); }

int Frm库存损益表::positionOf(qint64) {
    return -1;  // an edit comes back to its row number, never looks its row up
}

std::optional<qint64> Frm库存损益表::openEditor(qint64 id, bool) {
    StockId = std::int32_t(id);
    // Reset before the editor opens: a true left over from another window would cause a needless
    // listing on return.
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm库存损益表编辑"), QStringLiteral("库存盘存表编辑"));
    // Read again with the same query; the frame then puts back the row number and top row noted.
    if (DataChanged) Relist();
    return std::nullopt;
}

void Frm库存损益表::SmartNetXpButton编辑_Click() {
    if (listed() == 0) return;
    editRow(currentId());
}

// PickMode has to be set before the window opens, and the answer comes back in PickOK and
// StockName. A cancelled choice leaves the name box as it was, and no search is started either
// way.
void Frm库存损益表::picker() {
    PickMode = 2;
    OpenWindow(QStringLiteral("Frm选择库存名称"), QStringLiteral("选择库存名称"));
    if (PickOK) Text6->setText(StockName);
}

void Frm库存损益表::Command1_Click() { picker(); }

void Frm库存损益表::SmartNetXpButton宽度_Click() {
    // Stored first, since SetShow loads the widths again from the stored row and would otherwise
    // undo columns the operator has just dragged.
    SaveWidth();
    if (EditGoodsWidths(kWidthRow)) SetShow();
    backToGrid();
}

void Frm库存损益表::SmartNetXpButton返回_Click() {
    SaveWidth();
    // The node is remembered by its position in the tree, not by its key; Layout checks that
    // position against the node count before using it.
    SetStateInt(kNodeKey, std::int16_t(TreeView1->selectedIndex()));
    SetStateInt(kSortKey, std::int16_t(sort_));
    hide();
    accept();
}

// With natural_ at 9500 and a window 10000 wide, 10000 - 2400 = 7600 is too little, so natural_
// becomes 10000 - 500 - 2400 = 7100. In a window 12000 wide, 9600 is enough and nothing changes. A
// very small window gives 0, never a negative width.
void Frm库存损益表::fitListWidth(int windowWidth) {
    // Narrowed with the window; widened again only when the widths are applied anew.
    if (windowWidth - kTreeWidth < natural_) natural_ = std::max(0, windowWidth - 500 - kTreeWidth);
    MSFlexGrid1->resize(ui::TwipsToPixelsX(natural_), MSFlexGrid1->height());
}

// A height of 9000 leaves 9000 - 1500 - 1100 = 6400 for tree and list. fitListWidth must come
// before the list is placed, because it sets the natural_ used there.
void Frm库存损益表::Layout(int W, int H, int) {
    const int listHeight = std::max(0, H - kGridTop - 1100);
    fitListWidth(W);
    MSFlexGrid1->setGeometry(ui::TwipsRect(kGridLeft, kGridTop, natural_, listHeight));
    TreeView1->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, listHeight));
    // Every resize goes back to the node remembered at the last closing, and lists again.
    const int remembered = GetStateInt(kNodeKey);
    // Positions count from 1. A remembered 7 in a tree of 5 nodes, or no usable position at all,
    // falls back to the first node. The node is selected before SetSQL, since filter() reads the
    // selection.
    TreeView1->selectIndex(remembered >= 1 && remembered <= TreeView1->nodeCount() ? remembered : 1);
    TreeView1->setFocus();
    SetSQL();
}

void Frm库存损益表::Form_DblClick() {
    SaveWidth();
    SetShow();
    Form_Resize();
}

// Auto-repeat releases are passed over, so holding an arrow down queries once, when the key is let
// go. SetSQL moves the focus to the list, hence the setFocus after it; without that the next arrow
// would move in the list. The event goes on to the base class in every case.
bool Frm库存损益表::eventFilter(QObject* watched, QEvent* e) {
    // The list follows the tree's arrows, on their release; the focus stays in the tree.
    if (watched == TreeView1 && e->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && !k->isAutoRepeat()) {
            SetSQL();
            TreeView1->setFocus();
        }
    }
    return PagedListWindow::eventFilter(watched, e);
}
