/*
 * Lists the stock in pages, narrowed by the query boxes and the category tree, and starts editing,
 * deleting, printing and the bulk jobs from that list. filter() reads the screen into a
 * StockFilter, SetSQL hands it to readList, and readList binds the grid and keeps the filter in
 * listed_. Finding a row, printing and the jobs on listed rows use listed_, so text typed since
 * the last listing does not affect them. Editor and print window get their input through shared
 * variables, which must be set before OpenWindow. Sort, tree node and column widths are stored by
 * 返回.
 */
#include "goods/Frm库存查询.h"

#include "common/CodeTree.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Sounds.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "common/WidthDialog.h"
#include "goods/StockBulk.h"
#include "goods/StockPages.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <vector>

namespace {
const QString kSortKey = QStringLiteral("库存管理排序");
const QString kNodeKey = QStringLiteral("库存管理分类索引");
const QString kWidthRow = QStringLiteral("库存管理");
constexpr int kGridTop = 1500, kTreeWidth = 2300;
constexpr int kPageRows = 200;
constexpr int kLastMarked = 17;
// Grid columns, which must agree with listColumns(): 编码 is column 1, 数量 8 and 编号 18.
constexpr int kColCode = 1, kColQty = 8, kColId = 18;
const QString kGridHelp =
    QStringLiteral("回车:编辑   F1:帮助     F2:切换到查询     F3:切换到商品分类     ESC:返回");

// Grid columns 1 to 19: the query's columns in this order.
const QStringList& listColumns() {
    // Element n fills grid column n + 1, as column 0 carries no data: 编号 is element 17 and column
    // 18. Moving a name here means changing the column numbers in the width, caption and alignment
    // tables, in the constants above and in SetShow.
    static const QStringList c{"编码", "型号", "名称", "规格", "品牌", "产地", "车型", "数量", "单位", "代码",
                               "颜色", "仓库", "平均价格", "分类", "下限", "上限", "库位", "编号", "分类代码"};
    return c;
}

// Columns whose width is the operator's (GoodsWidths), and where it is kept.
struct SavedWidth {
    int col;
    const char* field;
};
// 数量, 平均价格, 下限 and 上限 are missing because SetShow works out their widths from the font, and 编号 and
// 分类代码 because they stay hidden. Column 12 shows 仓库 but keeps its width under 明细仓库.
constexpr SavedWidth kSavedWidths[] = {{1, "编码"}, {2, "型号"},     {3, "名称"},  {4, "规格"}, {5, "品牌"},
                                       {6, "产地"}, {7, "车型"},     {9, "单位"},  {10, "代码"}, {11, "颜色"},
                                       {12, "明细仓库"}, {14, "分类"}, {17, "库位"}};

// Headers from the renamable captions: column and ItemCaptions element.
constexpr std::pair<int, int> kCaptioned[] = {{1, 1}, {2, 2}, {3, 3},  {4, 4},   {5, 5},  {6, 8},
                                              {7, 6}, {9, 7}, {10, 11}, {11, 12}, {12, 9}, {14, 10}};

// Alignment codes: 4 centred, 7 right, 9 general.
constexpr int kAlign[20] = {9, 4, 9, 9, 9, 4, 4, 4, 4, 4, 4, 4, 4, 7, 4, 9, 9, 9, 9, 9};

QString selectList() {
    QStringList cols = listColumns();
    // Element 12 is 平均价格, which is computed from 成本. The alias gives the expression the name that
    // listColumns() announces to the grid, so both lists stay in step.
    cols[12] = SqlFormatAmount(QStringLiteral("成本")) + QStringLiteral(" AS 平均价格");
    return cols.join(QStringLiteral(", "));
}
}  // namespace

void Frm库存查询::Run() { ui::RunLoaded<Frm库存查询>(); }

Frm库存查询::Frm库存查询()
    : PagedListWindow("Frm库存查询", QStringLiteral("库存查询"),
                      {.gridTop = kGridTop,
                       .treeWidth = kTreeWidth,
                       .gridRightMargin = 760,
                       .areaMargin = 400,
                       .lastMarked = kLastMarked,
                       .idColumn = kColId}) {
    auto button = [](const char* name, const char* caption, QWidget* parent) {
        return new ui::XpButton(QString::fromUtf8(name), QString::fromUtf8(caption), parent);
    };
    Frame3 = makeButtonBar(
        "Frame3",
        {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
         {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
         {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
         {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&S)", [this] { SmartNetXpButton排序_Click(); }},
         {&SmartNetXpButton初试, "SmartNetXpButton初试", "初始(&I)", [this] { SmartNetXpButton初试_Click(); }},
         {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
         {&SmartNetXpButton选择, "SmartNetXpButton选择", "表栏(&W)", [this] { SmartNetXpButton选择_Click(); }},
         {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame1 = makeQueryFrame("Frame1", QStringLiteral("查询条件"), 760);
    int left = 120;
    // Places a label and its field, then moves left on for the next pair: 代码 starts at 120 and is
    // 1000 wide, so 编码 starts at 120 + 520 + 1000 + 120 = 1760. The calls below therefore have to
    // stay in screen order.
    auto box = [&](const char* name, const QString& caption, int width) {
        auto* l = new QLabel(caption, Frame1);
        l->setGeometry(ui::TwipsRect(left, 320, 500, 300));
        auto* t = new QLineEdit(Frame1);
        t->setObjectName(QString::fromUtf8(name));
        t->setGeometry(ui::TwipsRect(left + 520, 280, width, 360));
        left += 520 + width + 120;
        return t;
    };
    Text2 = box("Text2", QStringLiteral("代码"), 1000);
    Text1 = box("Text1", QStringLiteral("编码"), 1200);
    Text3 = box("Text3", QStringLiteral("名称"), 1500);
    Text4 = box("Text4", QStringLiteral("型号"), 1000);
    auto* l = new QLabel(QStringLiteral("仓库"), Frame1);
    l->setGeometry(ui::TwipsRect(left, 320, 500, 300));
    DBCombo4 = new ui::DataCombo("DBCombo4", true, Frame1);
    DBCombo4->setGeometry(ui::TwipsRect(left + 520, 280, 1300, 360));
    // These two buttons get no place here; Layout sets it, because they keep to the right edge of
    // the frame.
    SmartNetXpButton查询 = button("SmartNetXpButton查询", "查询(&S)", Frame1);
    SmartNetXpButton清空 = button("SmartNetXpButton清空", "清空(&C)", Frame1);

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(60, kGridTop, kTreeWidth, 6000));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter see the arrow keys being released in the tree.
    TreeView1->installEventFilter(this);
    makeGrid()->setCols(20);

    pop排序 = makeMenu("pop排序", QStringLiteral("排序"),
                       {{&pop编码, "pop编码", "编码", [this] { pop编码_Click(); }},
                        {&pop名称, "pop名称", "名称", [this] { pop名称_Click(); }},
                        {&pop大类, "pop大类", "分类", [this] { pop大类_Click(); }},
                        {&pop输入次序, "pop输入次序", "输入次序", [this] { pop输入次序_Click(); }}});
    pop初始化 = makeMenu("pop初始化", QStringLiteral("初始化"),
                         {{&pop分仓删除, "pop分仓删除", "分仓删除", [this] { pop分仓删除_Click(); }},
                          {&pop全部数量清零, "pop全部数量清零", "全部数量清零", [this] { pop全部数量清零_Click(); }},
                          {&pop警戒值清零, "pop警戒值清零", "警戒值清零", [this] { pop警戒值清零_Click(); }},
                          {&pop重新设置代码, "pop重新设置代码", "重新设置代码", [this] { pop重新设置代码_Click(); }}});

    // Keys of the boxes: Enter and Down onwards, Up and F3 back, F2 to the grid.
    auto to = [](QWidget* w) { return [w] { focusField(w); }; };
    const auto grid = [this] { MSFlexGrid1->setFocus(); };
    // In screen order, since the loop below takes a box's neighbours from its place in this list.
    const std::vector<QWidget*> boxes{Text2, Text1, Text3, Text4, DBCombo4};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool last = i + 1 == boxes.size();
        if (!last)
            for (int k : {Qt::Key_Return, Qt::Key_Down}) setFieldKey(boxes[i], k, to(boxes[i + 1]));
        // The combo gets neither Up nor Down from this loop, so both keep their own meaning in it;
        // F3 is its way back. The first box has nothing before it and gets neither Up nor F3.
        if (i > 0 && !last) setFieldKey(boxes[i], Qt::Key_Up, to(boxes[i - 1]));
        if (i > 0) setFieldKey(boxes[i], Qt::Key_F3, to(boxes[i - 1]));
        setFieldKey(boxes[i], Qt::Key_F2, grid);
    }
    // The last box has no next one, so Enter runs the query here.
    setFieldKey(DBCombo4, Qt::Key_Return, [this] { 查询(); });
    setFieldKey(DBCombo4, Qt::Key_Delete, [this] { DBCombo4->setText({}); });
    // Enter acts on a node without children; on a branch it does nothing. F3 below lists whichever
    // node is selected.
    setFieldKey(TreeView1, Qt::Key_Return, [this] {
        QTreeWidgetItem* n = TreeView1->currentItem();
        if (!n || n->childCount() > 0) return;
        SetSQL();
        SetCurRow();
        MSFlexGrid1->setFocus();
    });
    setFieldKey(TreeView1, Qt::Key_F3, [this] {
        SetSQL();
        MSFlexGrid1->setFocus();
    });
    setHelpLine(Text2, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项"), 3);
    setHelpLine(Text1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"), 3);
    setHelpLine(Text3, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口   F3:上一项"), 3);
    setHelpLine(Text4, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口   F3:上一项"), 3);
    setHelpLine(DBCombo4, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单"), 3);
    setHelpLine(TreeView1, QStringLiteral("F1:帮助     F3:切换窗口 "), 3);
    setHelpLine(MSFlexGrid1, kGridHelp, 3);

    useGridKeys([this] { SmartNetXpButton编辑_Click(); }, [this] { SmartNetXpButton返回_Click(); }, Text2, TreeView1);
    MSFlexGrid1->onDblClick = [this] { SmartNetXpButton编辑_Click(); };
    // Later pages can be fetched after SetSQL and its try block have been left, so their errors
    // need a handler of their own.
    MSFlexGrid1->onPageError = [](const std::exception& e) { ShowDbError(e); };
    // Each keystroke in the 代码 box lists again; the other boxes wait for 查询.
    QObject::connect(Text2, &QLineEdit::textEdited, this, [this] { SetSQL(); });
    // The signal comes from a user's click, not from selectIndex, so selecting a node in code does
    // not list by itself.
    QObject::connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { 查询(); });
    SmartNetXpButton查询->onClick = [this] { 查询(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
}

void Frm库存查询::Form_Load() {
    UseGridFont(this, {});
    LoadLooks(MainWindowState == 2);
    usePanels(4, {{QStringLiteral("总记录"), 800}, {QString(), 800}, {QString(), 10000}, {QString(), 10000}});

    // Without a connection the window still opens, with an empty warehouse list and tree; readList
    // tries to open the database again.
    car_ = OpenOrTell(CarDbPath());
    if (car_) {
        try {
            QStringList stores;
            for (const auto& r : car_->query(QStringLiteral("SELECT 仓库 FROM 仓库表 ORDER BY 编号")).rows)
                stores << r[0].toString();
            DBCombo4->fill(stores);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    DBCombo4->setText({});
    SetShow();
    SetTreeShow();
    // Must be in place before the first listing, because filter() copies sort_. Form_Load lists
    // nothing itself; Layout does, through 查询.
    sort_ = GetStateInt(kSortKey);
}

void Frm库存查询::SetShow() {
    // Reads the stored widths again, so widths dragged in the grid are lost unless SaveCanSu ran
    // before.
    LoadGoodsWidth(kWidthRow);
    // The width of one dash in twips is the unit for the figure columns, which thus follow the
    // font.
    const int w = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance('-'));
    MSFlexGrid1->setColWidthTwips(0, 0);
    for (const SavedWidth& s : kSavedWidths) MSFlexGrid1->setColWidthTwips(s.col, GoodsWidths[s.field]);
    // Has to follow the loop, which has just given column 7 its stored width.
    MSFlexGrid1->setColWidthTwips(7, 0);  // 车型 never shows
    MSFlexGrid1->setColWidthTwips(kColQty, QtyChars * w);
    // Without the right the cost column gets width 0 instead of being left out, so the numbers of
    // the columns after it stay the same.
    MSFlexGrid1->setColWidthTwips(13, HasRight(QStringLiteral("汽配采购")) ? MoneyChars * w : 0);
    MSFlexGrid1->setColWidthTwips(15, 5 * w);
    MSFlexGrid1->setColWidthTwips(16, 5 * w);
    // Hidden but needed: this is the idColumn given to the base class in the constructor.
    MSFlexGrid1->setColWidthTwips(kColId, 0);
    MSFlexGrid1->setColWidthTwips(19, 0);
    MSFlexGrid1->setFocus();
}

void Frm库存查询::SaveCanSu() {
    // The widths are kept as 16-bit numbers, so a value beyond the range is cut to its end before
    // the cast: 40000 becomes 32767.
    for (const SavedWidth& s : kSavedWidths)
        GoodsWidths[s.field] = std::int16_t(std::clamp(MSFlexGrid1->colWidthTwips(s.col), 0, 32767));
    SaveGoodsWidth(kWidthRow);
}

// SetSQL calls this after binding the grid, also when the list stayed empty, so the header row
// shows the operator's captions and not the column names.
void Frm库存查询::SetItemShow() {
    for (auto [col, caption] : kCaptioned) MSFlexGrid1->setTextMatrix(0, col, ItemCaptions[std::size_t(caption)]);
}

void Frm库存查询::SetTreeShow() {
    TreeView1->clearNodes();
    if (car_) {
        try {
            codetree::FillTree(TreeView1, codetree::Load(*car_, QStringLiteral("商品分类"), codetree::Order::ByKey), 200);
        } catch (const std::exception& e) {
            ShowDbError(e);  // the list still opens, for every category
        }
    }
    // Nodes count from 1. Node 1 sets no category in filter(), so a newly filled tree starts with
    // the whole stock.
    TreeView1->selectIndex(1);
}

// Reads the screen and changes nothing. A selected index of 0 or 1 leaves categoryKey empty; from
// 2 on the node's key narrows the list.
goods::StockFilter Frm库存查询::filter() const {
    goods::StockFilter f;
    // The box numbers do not follow the screen: Text1 is 编码, while Text2, the first box, is 代码 and
    // goes to abbr.
    f.code = Text1->text();
    f.name = Text3->text();
    f.abbr = Text2->text();
    f.model = Text4->text();
    f.warehouse = DBCombo4->text();
    // The first node stands for every category.
    if (TreeView1->selectedIndex() > 1) f.categoryKey = TreeView1->selectedKey();
    f.sort = sort_;
    return f;
}

// Reports failure by throwing, not by returning false; SetSQL catches it. When the first page
// cannot be read, listed_ and the shared filters below still hold the previous list's values.
bool Frm库存查询::readList(const goods::StockFilter& f) {
    // Makes up for a connection that could not be opened in Form_Load.
    if (!car_) car_ = db::Connection::open(CarDbPath());
    const goods::ItemFilter where = f.itemFilter();
    // The first page read at once (a bad column list fails here); only a full one needs the count.
    const goods::StockPages pages(car_, selectList(), where, kPageRows);
    setListed(pages.count());
    listed_ = f;
    // The grid keeps the function from fetch() for the pages to come; the pages object itself ends
    // with this method.
    MSFlexGrid1->bindPaged(listColumns(), pages.count(), kPageRows, pages.fetch());
    goods::ListWhere = where;
    goods::StockListWhere = f;
    return true;
}

bool Frm库存查询::SetSQL() {
    MSFlexGrid1->setVisible(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    // At most two tries. The first takes the boxes as they are; if it throws, they are emptied and
    // filter() is read again for the second. The first error stays silent, the second is told.
    for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
        try {
            ok = readList(filter());
        } catch (const std::exception& e) {
            if (attempt == 1) {
                ShowDbError(e);
                break;
            }
            // The 清空 command: the boxes emptied, the tree and the sort kept, once more.
            for (QLineEdit* t : {Text1, Text2, Text3, Text4}) t->clear();
            DBCombo4->setText({});
        }
    }
    // After two failures the count must be 0 as well as the grid empty, because 编辑 and 重新设置代码 test
    // listed() before they touch a row.
    if (!ok) {
        setListed(0);
        MSFlexGrid1->bind(listColumns(), {});
    }
    SetItemShow();
    MSFlexGrid1->setVisible(true);
    QApplication::restoreOverrideCursor();
    ValueTotal();
    return ok;
}

void Frm库存查询::ValueTotal() {
    statusBar()->setPanelText(2, JetFormat(listed(), QStringLiteral("####")));
    // Bounded by the 20 entries of kAlign as well as by the grid's own columns. SetSQL comes
    // through here after each binding, so the alignment is set anew for each list.
    for (int c = 0; c < 20 && c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColAlignmentCode(c, kAlign[c]);
}

// Lists, restores the current row and moves to the grid. SetSQL alone leaves out the last two
// steps, which is why typing in the 代码 box calls that one: the focus must stay in the box.
void Frm库存查询::查询() {
    SetSQL();
    SetCurRow();
    MSFlexGrid1->setFocus();
}

void Frm库存查询::SmartNetXpButton清空_Click() {
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) t->clear();
    DBCombo4->setText({});
    查询();
    // Comes last because 查询 has put the focus into the grid.
    focusField(Text1);
}

void Frm库存查询::sortBy(int sort) {
    sort_ = sort;
    查询();
}

void Frm库存查询::SmartNetXpButton排序_Click() { pop排序->popup(QCursor::pos()); }
void Frm库存查询::SmartNetXpButton初试_Click() { pop初始化->popup(QCursor::pos()); }

// Gives the item's place in the list counted from 0, or -1 when it is not there or the read
// failed. It reads the ids of the whole list, because the item may lie on a page the grid has not
// fetched. It follows listed_, so after a change SetSQL has to run first.
int Frm库存查询::positionOf(qint64 id) {
    try {
        const std::vector<qint64> ids = goods::ItemIds(listed_.itemFilter());
        const auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : int(it - ids.begin());
    } catch (const std::exception& e) {
        ShowDbError(e);
        return -1;
    }
}

void Frm库存查询::openOn(qint64 id, const QString& code) {
    StockCode = code;
    StockId = std::int32_t(id);
    // Cleared before the editor opens, so that true afterwards can come from this visit alone; the
    // callers test it as soon as openOn returns.
    StockChanged = false;
    goods::ListWhere = listed_.itemFilter();
    OpenWindow(QStringLiteral("Frm库存编辑"), QStringLiteral("库存编辑"));
}

std::optional<qint64> Frm库存查询::openEditor(qint64 id, bool) {
    openOn(id, MSFlexGrid1->textMatrix(MSFlexGrid1->row(), kColCode));
    // An empty result means that the editor changed nothing. Otherwise StockId is read back, as it
    // may differ from the id that went in.
    if (!StockChanged) return std::nullopt;
    return StockId;  // the row the editor showed last
}

void Frm库存查询::SmartNetXpButton编辑_Click() {
    if (listed() > 0) editRow(currentId());
}

void Frm库存查询::SmartNetXpButton添加_Click() {
    // Taken from the screen, not from listed_: SetSQL below reads the same boxes, so the new item
    // is looked for in the list it was added to.
    const goods::StockFilter f = filter();
    goods::AddedItem added;
    try {
        // The key is empty for the first node, and then no node is looked up and the category name
        // stays empty.
        const QString catName = f.categoryKey.isEmpty() ? QString() : TreeView1->node(f.categoryKey)->text(0);
        added = goods::AddListedItem(f, catName, CurWarehouse);
    } catch (const std::exception& e) {
        ShowDbError(e);
        MSFlexGrid1->setFocus();
        return;
    }
    MarkNewRow(QStringLiteral("库存表"), added.id);
    SetSQL();
    const int pos = positionOf(added.id);
    if (pos < 0) {
        // Another workstation's change keeps it off the list: the editor opens on it all the same.
        openOn(added.id, added.code);
        if (StockChanged) SetSQL();
        backToGrid();
        return;
    }
    // Row 0 holds the headers, so position 0 is grid row 1.
    showRow(pos + 1, 0);
    editRow(currentId());
}

void Frm库存查询::SmartNetXpButton删除_Click() {
    const auto hasStock = [](const QString& name) {
        ui::Msg(QStringLiteral("'") + name + QStringLiteral("' 必须数量为零才能删除!"), QStringLiteral("提示"),
                ui::Icon::Information);
    };
    // Shared by both lambdas: the check fills it from the grid, and the deletion uses it for the
    // log and the message.
    QString name;
    deleteCurrent(
        [&](int row) {
            name = MSFlexGrid1->textMatrix(row, 3);
            // A first check on the figure shown in the grid. It may have changed in the database
            // since, so DeleteItem can still answer HasStock, and the same message follows.
            if (MSFlexGrid1->number(row, kColQty) != 0) {
                hasStock(name);
                return false;
            }
            return AskDelete(QStringLiteral("是否确定删除'") + name + QStringLiteral("'"));
        },
        [&](qint64 id) {
            WriteActionLog(QStringLiteral("删除库存") + name);
            try {
                if (goods::DeleteItem(id) == goods::DeleteResult::HasStock) hasStock(name);
            } catch (const std::exception& e) {
                ShowDbError(e);
            }
        });
}

// Also runs after a failed job, so that the grid shows what the database now holds.
void Frm库存查询::afterBulk() {
    SetSQL();
    backToGrid();
}

// On No the focus is already back in the grid, so a caller can simply return.
bool Frm库存查询::confirmBulk(const QString& question) {
    if (ui::Msg(question, QStringLiteral("删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) ==
        ui::Answer::Yes)
        return true;
    MSFlexGrid1->setFocus();
    return false;
}

// The change may throw: the error is told here and the list is read again either way.
void Frm库存查询::runBulk(const QString& log, const std::function<void()>& change) {
    WriteActionLog(log);
    try {
        change();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    afterBulk();
}

void Frm库存查询::pop分仓删除_Click() {
    const QString store = DBCombo4->text().trimmed();
    if (DBCombo4->text().isEmpty()) {
        ui::Msg(QStringLiteral("请在查询条件中选定仓库分类!"), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    if (!confirmBulk(QStringLiteral("确定删除'") + DBCombo4->text() + QStringLiteral("'中的库存记录?"))) return;
    // The job gets the warehouse name alone. The other boxes and the tree node do not narrow it,
    // so rows of that warehouse outside the current list are deleted too.
    runBulk(QStringLiteral("删除") + DBCombo4->text() + QStringLiteral("库存所有记录"),
            [&store] { goods::DeleteWarehouseRows(store); });
}

void Frm库存查询::pop全部数量清零_Click() {
    if (!confirmBulk(QStringLiteral("确定所有库存数量为零? 清零后不能再恢复!"))) return;
    WriteActionLog(QStringLiteral("库存所有数量清零"));
    MSFlexGrid1->setVisible(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The text is kept until the cursor is restored and the grid is visible again, so the message
    // does not appear under the hourglass.
    QString failure;
    try {
        // Takes no filter: the figures of the whole stock are zeroed, whatever the list shows.
        goods::ZeroAllStockFigures();
    } catch (const std::exception& e) {
        failure = db::ErrorText(e);
    }
    QApplication::restoreOverrideCursor();
    MSFlexGrid1->setVisible(true);
    if (!failure.isEmpty()) ShowDbError(std::runtime_error(failure.toStdString()));
    afterBulk();
}

void Frm库存查询::pop警戒值清零_Click() {
    if (!confirmBulk(QStringLiteral("确定所有库存警戒数为零? 清零后不能再恢复!"))) return;
    // Works with the filter of the last listing, whatever has been typed in the boxes since.
    runBulk(QStringLiteral("库存所有警戒数清零"), [this] { goods::ZeroListedLimits(listed_); });
}

void Frm库存查询::pop重新设置代码_Click() {
    if (ui::Msg(QStringLiteral("是否确定重新生成拼音?"), QStringLiteral("商品代码确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes) {
        SetCurRow();
        MSFlexGrid1->setFocus();
        return;
    }
    if (listed() == 0) return;
    try {
        // The callback reports progress: name, new code and running number appear in panel 4.
        goods::RegenerateCodes(listed_, [this](const goods::CodeChange& c, int n) {
            statusBar()->setPanelText(4, c.name + QStringLiteral("  ") + c.code + QStringLiteral("   ") +
                                             QString::number(n));
        });
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    afterBulk();
}

void Frm库存查询::SmartNetXpButton打印_Click() {
    // Button and window stay disabled until OpenWindow returns, so a second click cannot start
    // another print.
    SmartNetXpButton打印->setEnabled(false);
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set again from listed_ just before the print window opens, so that it works on the list
    // shown here and not on a filter left by another window.
    goods::StockListWhere = listed_;
    goods::ListWhere = listed_.itemFilter();
    OpenWindow(QStringLiteral("Frm库存查询打印"), QStringLiteral("库存查询打印"));
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    SmartNetXpButton打印->setEnabled(true);
    MSFlexGrid1->setFocus();
}

void Frm库存查询::SmartNetXpButton选择_Click() {
    // Must come before the dialog: widths dragged in the grid are stored first, and SetShow then
    // reads the stored row again.
    SaveCanSu();
    if (EditGoodsWidths(kWidthRow)) SetShow();
    SetCurRow();
    MSFlexGrid1->setFocus();
}

void Frm库存查询::SmartNetXpButton返回_Click() {
    SaveCanSu();
    SetStateInt(kSortKey, std::int16_t(sort_));
    SetStateInt(kNodeKey, std::int16_t(TreeView1->selectedIndex()));
    hide();
    accept();
}

void Frm库存查询::Layout(int W, int, int gh) {
    // The width of the query frame, from which both buttons are placed: with W = 12000 it is
    // 11600, 清空 starts at 10400 and 查询 at 9240, which leaves a gap of 60 between them.
    const int fw = std::max(0, W - 400);
    SmartNetXpButton清空->setGeometry(ui::TwipsRect(std::max(0, fw - 1200), 260, 1100, 400));
    SmartNetXpButton查询->setGeometry(ui::TwipsRect(std::max(0, fw - 2360), 260, 1100, 400));
    TreeView1->setGeometry(ui::TwipsRect(60, kGridTop, kTreeWidth, gh));
    // Every resize goes back to the remembered node and lists again.
    const int remembered = GetStateInt(kNodeKey);
    // The tree may have fewer nodes than when the index was stored; an index outside it leaves the
    // selection as it is.
    if (remembered >= 1 && remembered <= TreeView1->nodeCount()) TreeView1->selectIndex(remembered);
    TreeView1->setFocus();
    SetShow();
    查询();
}

bool Frm库存查询::eventFilter(QObject* watched, QEvent* e) {
    // The list follows the tree as the arrows pass its nodes.
    if (watched == TreeView1 && e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // On release the tree has already moved to the new node, which is not yet so on the press.
        // Releases made by auto-repeat are passed over, so holding an arrow key lists once, at the
        // node where it stops.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
            查询();
            // 查询 moves the focus to the grid; without this the next arrow key would move there and
            // not in the tree.
            TreeView1->setFocus();
        }
    }
    return ui::Window::eventFilter(watched, e);
}
