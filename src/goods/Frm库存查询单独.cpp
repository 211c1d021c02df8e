/*
 * Looks up goods in stock: the typed texts and the tree node become a LookupFilter, runQuery reads
 * the whole result into rows_, and the grid draws its pages from that copy. Grid row n stands for
 * rows_ entry n - 1, and the price fields and the distribution window rely on this, so grid and
 * rows_ have to change together. Form_Load prepares widths, tree and headings; Form_Resize, run
 * when the window is shown, restores the remembered node and makes the first full query. Leaving
 * by 返回 stores the column widths and the node.
 */
#include "goods/Frm库存查询单独.h"

#include "common/CodeTree.h"
#include "common/Formats.h"
#include "common/FrameControls.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "common/WidthDialog.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <algorithm>

namespace {
const QString kWidthKey = QStringLiteral("库存查询");
const QString kNodeKey = QStringLiteral("库存品种查询分类索引");
constexpr int kMinWidth = 12000;
constexpr int kGridTop = 1750, kTreeLeft = 100, kTreeWidth = 2400;
// Rows per grid page: page p covers rows_ from p * 200, so page 2 begins at index 400.
constexpr int kPageSize = 200;
// The last column Adjst marks: 11 is 库位. Columns 12 and 13 behind it hold prices and are given no
// width.
constexpr int kLastMarked = 11;
constexpr int kAlignCentreTop = 3;
// Grid column n shows result column n - 1 (column 0 is the fixed one).
constexpr int gridCol(goods::lookup::Col c) { return int(c) + 1; }

// n is used as an index without a check, so it has to be a valid field number of ItemCaptions; an
// empty caption gives the fallback.
QString caption(int n, const char* fallback) {
    const QString c = ItemCaptions[std::size_t(n)];
    return c.isEmpty() ? QString::fromUtf8(fallback) : c;
}
}  // namespace

void Frm库存查询单独::Run() { ui::RunLoaded<Frm库存查询单独>(); }

// Builds and wires the controls without reading data. Configured captions, colours and the tree
// follow in Form_Load, sizes that depend on the window in Form_Resize.
Frm库存查询单独::Frm库存查询单独() : ui::Window("Frm库存查询单独", QStringLiteral("库存品种查询"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));
    auto field = [](const char* name, QWidget* parent, int x, int y) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QString::fromUtf8(name));
        t->setGeometry(ui::TwipsRect(x, y, 1500, 340));
        return t;
    };
    auto label = [](const char* name, const QString& text, QWidget* parent, int x, int y) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(ui::TwipsRect(x, y, 800, 300));
        return l;
    };

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(100, 0, kMinWidth - 400, 800));
    Label4 = label("Label4", QStringLiteral("代码"), Frame1, 150, 340);
    Text2 = field("Text2", Frame1, 950, 310);
    Label1 = label("Label1", QStringLiteral("编码"), Frame1, 2600, 340);
    Text1 = field("Text1", Frame1, 3400, 310);
    Label3 = label("Label3", QStringLiteral("名称"), Frame1, 5050, 340);
    Text3 = field("Text3", Frame1, 5850, 310);
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "搜索(&F)", Frame1, ui::TwipsRect(7600, 280, 1100, 400));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(8800, 280, 1100, 400));

    Frame3 = ui::NewGroup(this, "Frame3", "", ui::TwipsRect(100, 850, kMinWidth - 230, 800));
    Label2 = label("Label2", QStringLiteral("零售价"), Frame3, 150, 260);
    Text4 = field("Text4", Frame3, 850, 230);
    Label6 = label("Label6", QStringLiteral("批发价"), Frame3, 2450, 260);
    Text5 = field("Text5", Frame3, 3150, 230);
    Label7 = label("Label7", QStringLiteral("代理价"), Frame3, 4750, 260);
    Text6 = field("Text6", Frame3, 5450, 230);
    for (QLineEdit* t : {Text4, Text5, Text6}) {
        t->setReadOnly(true);
        t->setFixedWidth(ui::TwipsToPixelsX(1200));
    }
    NewButtons(Frame3, QRect(7000, 200, 1050, 400), {1120, 0},
               {{&SmartNetXpButton分部, "SmartNetXpButton分部", "分布(&B)", [this] { SmartNetXpButton分部_Click(); }},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { SmartNetXpButton排序_Click(); }},
                {&SmartNetXpButton宽度, "SmartNetXpButton宽度", "表栏(&W)", [this] { SmartNetXpButton宽度_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, 5600));
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setAllowUserResizing(true);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setGeometry(ui::TwipsRect(kTreeLeft + kTreeWidth + 100, kGridTop, 9000, 5600));

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                     {{&pop编码, "pop编码", "编码", [this] { pop编码_Click(); }},
                      {&pop名称, "pop名称", "名称", [this] { pop名称_Click(); }},
                      {&pop分类, "pop分类", "分类", [this] { pop分类_Click(); }}});

    statusBar()->setObjectName("StatusBar1");
    setTabOrder(Text2, Text1);
    setTabOrder(Text1, Text3);

    // Keys of the filter fields, the grid and the tree.
    auto keys = [this](QLineEdit* f, std::initializer_list<int> ks, std::function<void()> action) {
        for (int k : ks) setFieldKey(f, k, action);
    };
    // Enter and Down walk the fields as they stand on screen, 代码 (Text2), 编码 (Text1), 名称 (Text3),
    // and from the last one they search.
    keys(Text2, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}, [this] { focusField(Text1); });
    keys(Text2, {Qt::Key_F2}, [this] { MSFlexGrid1->setFocus(); });
    keys(Text1, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}, [this] { focusField(Text3); });
    keys(Text1, {Qt::Key_Up, Qt::Key_F3}, [this] { focusField(Text2); });
    keys(Text1, {Qt::Key_F2}, [this] { MSFlexGrid1->setFocus(); });
    keys(Text3, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}, [this] { SmartNetXpButton查询_Click(); });
    keys(Text3, {Qt::Key_Up, Qt::Key_F3}, [this] { focusField(Text1); });
    keys(Text3, {Qt::Key_F2}, [this] { MSFlexGrid1->setFocus(); });
    setHelpLine(Text2, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项"));
    setHelpLine(Text1, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口"));
    setHelpLine(Text3, QStringLiteral("回车:下一项     F1:帮助     F2:切换窗口     F3:上一项"));
    setHelpLine(MSFlexGrid1, QStringLiteral("F1:帮助     F3:切换到分类选择     回车:切换到查询窗口     空格:库存分布"));
    setHelpLine(TreeView1, QStringLiteral("F1:帮助     F3:切换窗口 "));
    // The signal covers the whole application, hence the comparison with the three fields.
    // Selecting the text lets the next typed character replace it.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QLineEdit* f : {Text1, Text2, Text3})
            if (now == f) f->selectAll();
    });
    // The list follows the abbreviation while it is typed. This has to be the ClickTool form:
    // SmartNetXpButton查询_Click would move the focus to the grid after the first character.
    QObject::connect(Text2, &QLineEdit::textChanged, this, [this] { SmartNetXpButton查询_ClickTool(); });

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers m) {
        // Qt reports the keypad's Enter with KeypadModifier, so that one is masked out; with
        // Shift, Ctrl or Alt held the key is not handled here.
        if (m & ~Qt::KeypadModifier) return false;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: focusField(Text2); return true;
        case Qt::Key_Escape: SmartNetXpButton返回_Click(); return true;
        case Qt::Key_Space: SmartNetXpButton分部_Click(); return true;
        case Qt::Key_F3: TreeView1->setFocus(); return true;
        default: return false;
        }
    };
    for (int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F3})
        setFieldKey(TreeView1, k, [this, k] { TreeView1_KeyDown(k); });
    QObject::connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1_Click(); });
    // The signal also comes when code moves the selection. laying_ keeps out Form_Resize, which
    // queries by itself afterwards. Key_Down stands for both directions, since TreeView1_KeyUp
    // treats them alike.
    QObject::connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] {
        // Up and Down in the tree: the list follows the node passed.
        if (!laying_ && TreeView1->hasFocus()) TreeView1_KeyUp(Qt::Key_Down);
    });

    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
}

void Frm库存查询单独::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    // The height in twips is 600 less than the main window's, but at least 3000: a MainHeight of
    // 9000 gives 8400, one of 3200 gives 3000. With no main height known, 8400 is used.
    const int h = std::max(3000, MainHeight - 600);
    resize(width(), ui::TwipsToPixelsY(MainHeight > 0 ? h : 8400));
    if (MainWidth > 0) move(std::max(0, ui::TwipsToPixelsX(MainWidth) - width()) / 2, 0);
    // The font has to be set before SetShow, which measures a character of the grid's font for the
    // quantity and cost columns.
    UseGridFont(this, {MSFlexGrid1});
    UseListColours(MSFlexGrid1);
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, QStringLiteral("翎岫软件"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(900));
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(7000));
    SetShow();
    SetTreeShow();
    sort_ = goods::LookupSort::Code;
    Label4->setText(caption(11, "代码"));
    Label1->setText(caption(1, "编码"));
    Label3->setText(caption(3, "名称"));
    // The grid heading before the first query.
    MSFlexGrid1->bind({"编码", "型号", "名称", "规格", "代码", "个数", "单位", "另售价", "库存均价", "分类", "库位",
                       "批发价", "代理价"},
                      {});
    // bind writes the plain column names as heading, so the configured captions have to be put
    // over them afterwards, here as after each query.
    ShowItemName();
}

void Frm库存查询单独::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton查询->setFaceColor(AreaColor);
    SmartNetXpButton清空->setFaceColor(AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton分部, SmartNetXpButton返回, SmartNetXpButton排序, SmartNetXpButton宽度})
        b->setFaceColor(MenuColor);
}

void Frm库存查询单独::SetShow() {
    try {
        LoadGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // QtyChars and MoneyChars count characters; one dash in the grid's font is the unit. With a
    // dash of 90 twips, 8 characters make 720.
    const int dash = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-'));
    auto w = [](const char* name) { return std::max<int>(0, GoodsWidths[QString::fromUtf8(name)]); };
    // The index is the grid column, 0 being the fixed one. 代码, 另售价, 批发价 and 代理价 get no width but
    // stay in the rows, from which showPrices reads the three prices. 库存均价 needs the right 汽配采购.
    const int widths[14] = {0,      w("编码"), w("型号"), w("名称"), w("规格"), 0,
                            QtyChars * dash, w("单位"), 0, HasRight(QStringLiteral("汽配采购")) ? MoneyChars * dash : 0,
                            w("分类"), w("库位"), 0, 0};
    if (MSFlexGrid1->cols() < 14) MSFlexGrid1->setCols(14);
    // The grid width the columns ask for, with 500 twips to spare: widths adding up to 8000 give
    // 8500. Form_Resize caps it to the window.
    contentWidth_ = 500;
    for (int c = 0; c < 14; ++c) {
        MSFlexGrid1->setColWidthTwips(c, widths[c]);
        if (c >= 1 && c <= 12) contentWidth_ += widths[c];
    }
    const bool prices = HasRight(QStringLiteral("汽配销售"));
    for (QWidget* f : {static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text6),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7)})
        f->setVisible(prices);
}

void Frm库存查询单独::SetTreeShow() {
    TreeView1->clearNodes();
    try {
        auto c = db::Connection::open(CarDbPath());
        codetree::FillTree(TreeView1, codetree::Load(*c, QStringLiteral("商品分类"), codetree::Order::ByKey), 200);
    } catch (const std::exception& e) {
        ShowDbError(e);  // the lookup still opens, over every category
    }
    // Node indexes start at 1, and filter() reads the first node as no category at all.
    TreeView1->selectIndex(1);
}

// Built afresh from the controls at each query, so the sort order is the one part of the filter
// kept in a field of its own.
goods::LookupFilter Frm库存查询单独::filter() const {
    goods::LookupFilter f;
    f.codePrefix = Text1->text();
    f.abbrPrefix = Text2->text();
    f.nameContains = Text3->text();
    // The first node stands for all goods.
    if (TreeView1->selectedIndex() > 1) f.categoryKey = TreeView1->selectedKey();
    f.sort = sort_;
    return f;
}

// Reads the whole result at once and binds the grid to it. After an error it binds an empty list
// and returns false, so the grid is never left paging over rows that are gone.
bool Frm库存查询单独::runQuery(const goods::LookupFilter& f) {
    rows_ = db::Rows{};
    QStringList names;
    bool ok = true;
    try {
        auto c = db::Connection::open(CarDbPath());
        rows_ = goods::LookupLines(*c, f);
        names = rows_.columns;
    } catch (const std::exception& e) {
        qCWarning(lcGoods, "Frm库存查询单独: stock lines of car.mdb not read: %s", e.what());
        rows_ = db::Rows{};
        ok = false;
    }
    // After a failed read there are no column names; these keep the heading and the column count
    // as they are after a good one.
    if (names.isEmpty())
        names = QStringList{"编码", "型号", "名称", "规格", "代码", "个数", "单位", "另售价", "库存均价", "分类", "库位",
                            "批发价", "代理价"};
    // The grid calls this for a page when it needs one, and it reads rows_ as it is then, so a
    // change of rows_ needs a new binding. With 450 rows page 2 is 400 to 449, and page 3 would
    // begin at 600 and comes back empty.
    MSFlexGrid1->bindPaged(names, listed(), kPageSize, [this](int p) {
        const std::size_t from = std::size_t(p) * kPageSize;
        const std::size_t to = std::min(rows_.rows.size(), from + kPageSize);
        if (from >= to) return std::vector<std::vector<QVariant>>{};
        // A copy, so that the formatting below leaves the values in rows_ as they were read.
        std::vector<std::vector<QVariant>> page(rows_.rows.begin() + std::ptrdiff_t(from),
                                                rows_.rows.begin() + std::ptrdiff_t(to));
        // 库存均价 as the decimals setting shows amounts, a page at a time; an empty cost stays empty.
        for (auto& r : page) {
            QVariant& cost = r[goods::lookup::库存均价];
            if (!cost.isNull()) cost = FormatAmount(cost.toDouble());
        }
        return page;
    });
    return ok;
}

// The query without a change of focus or price fields, for callers that stay where they are, such
// as typing in Text2. The retry keeps the category and the sort order.
void Frm库存查询单独::SmartNetXpButton查询_ClickTool() {
    if (!runQuery(filter())) {
        // A text the database refuses as a pattern: the filters go, the query runs once more.
        {
            // Clearing Text2 would otherwise start this method again through textChanged, in the
            // middle of the retry.
            const QSignalBlocker b1(Text1), b2(Text2), b3(Text3);
            Text1->clear();
            Text2->clear();
            Text3->clear();
        }
        // With the texts already empty the cause lies elsewhere, so there is no further try; the
        // list stays empty.
        if (!runQuery(filter())) statusBar()->setPanelText(2, QStringLiteral("查询失败"));
    }
    ShowItemName();
    for (auto c : {goods::lookup::个数, goods::lookup::单位, goods::lookup::分类})
        MSFlexGrid1->setColAlignmentCode(gridCol(c), kAlignCentreTop);
}

// The full search: query, then marking and prices of the current line, then the focus to the grid.
void Frm库存查询单独::SmartNetXpButton查询_Click() {
    SmartNetXpButton查询_ClickTool();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm库存查询单独::ShowItemName() {
    using namespace goods::lookup;
    // Pairs a result column with its number in ItemCaptions, and the two orders differ: 代码 has
    // caption 11 but stands in grid column 5. The fallback texts are indexed by the caption
    // number, so their entry 0 is a filler.
    const std::pair<Col, int> heads[] = {{编码, 1}, {型号, 2}, {名称, 3}, {规格, 4}, {代码, 11}, {单位, 7}, {分类, 10}};
    const char* fallback[] = {"", "编码", "型号", "名称", "规格", "品牌", "车型", "单位", "产地", "仓库", "分类", "代码"};
    for (auto [col, n] : heads) MSFlexGrid1->setTextMatrix(0, gridCol(col), caption(n, fallback[n]));
}

// Takes over the widths as the user has dragged them. It has to run before anything that loads or
// applies widths again, or the dragged ones would be lost; the width dialog, the double click and
// 返回 all begin with it.
void Frm库存查询单独::SaveWidth() {
    using namespace goods::lookup;
    const std::pair<Col, const char*> cols[] = {{编码, "编码"}, {型号, "型号"}, {名称, "名称"}, {规格, "规格"},
                                                {代码, "代码"}, {单位, "单位"}, {分类, "分类"}, {库位, "库位"}};
    for (auto [col, name] : cols)
        GoodsWidths[QString::fromUtf8(name)] = std::int16_t(MSFlexGrid1->colWidthTwips(gridCol(col)));
    try {
        SaveGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm库存查询单独::Adjst() {
    if (listed() > 0) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kLastMarked);
}

// line is an index into rows_, one less than the grid row. A negative one empties the fields; the
// upper end is for the caller to check.
void Frm库存查询单独::showPrices(int line) {
    auto text = [&](goods::lookup::Col c) {
        return line < 0 ? QString() : ui::FlexGrid::valueText(rows_.rows[std::size_t(line)][c]);
    };
    Text4->setText(text(goods::lookup::另售价));
    Text5->setText(text(goods::lookup::批发价));
    Text6->setText(text(goods::lookup::代理价));
}

void Frm库存查询单独::MSFlexGrid1_RowColChange() {
    if (listed() == 0) {
        showPrices(-1);
        return;
    }
    const int r = MSFlexGrid1->row();
    // Row 0 is the heading and has no entry in rows_.
    if (r < 1 || r > listed()) return;
    showPrices(r - 1);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

void Frm库存查询单独::SmartNetXpButton清空_Click() {
    {
        // Text2 is the one field whose change starts a query. Blocked, it leaves a single query
        // for the end, over the category still selected in the tree.
        const QSignalBlocker b(Text2);
        Text1->clear();
        Text2->clear();
        Text3->clear();
    }
    SmartNetXpButton查询_Click();
}

void Frm库存查询单独::SmartNetXpButton分部_Click() {
    if (listed() == 0) return;
    // The row may be the heading, so it is brought into 1 to listed(). The clamp needs at least
    // one line, which the return above makes sure of.
    const int r = std::clamp(MSFlexGrid1->row(), 1, listed());
    const auto& line = rows_.rows[std::size_t(r - 1)];
    LookupCode = line[goods::lookup::编码].toString();
    // With the name as well: a line without a code shows its own item, never the last one looked up.
    LookupName = line[goods::lookup::名称].toString();
    OpenWindow(QStringLiteral("Frm汽配库存"), QStringLiteral("商品库存分布"));
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// Sorting means querying again, with the texts and the node as they are at that moment.
void Frm库存查询单独::sortBy(goods::LookupSort s) {
    sort_ = s;
    SmartNetXpButton查询_ClickTool();
}

void Frm库存查询单独::SmartNetXpButton排序_Click() { pop排序->popup(QCursor::pos()); }

void Frm库存查询单独::SmartNetXpButton宽度_Click() {
    // Stored first, so that the dialog starts from the widths now on screen.
    SaveWidth();
    if (EditGoodsWidths(kWidthKey)) SetShow();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// A failure to store widths or node is told but does not keep the window open.
void Frm库存查询单独::SmartNetXpButton返回_Click() {
    SaveWidth();
    try {
        SetStateInt(kNodeKey, std::int16_t(TreeView1->selectedIndex()));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    hide();
    accept();
}

void Frm库存查询单独::TreeView1_KeyDown(int key) {
    if (key == Qt::Key_F3) {
        SmartNetXpButton查询_ClickTool();
        MSFlexGrid1->setFocus();
        return;
    }
    // Enter on a node with children does nothing here; on a leaf, or when no node is found for the
    // key, it lists and goes to the grid. F3 above goes on from any node.
    QTreeWidgetItem* node = TreeView1->node(TreeView1->selectedKey());
    if (node && node->childCount() > 0) return;
    SmartNetXpButton查询_ClickTool();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm库存查询单独::TreeView1_KeyUp(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return;
    SmartNetXpButton查询_Click();
    // The search has moved the focus to the grid; without this the next arrow key would move there
    // instead of in the tree.
    TreeView1->setFocus();
}

void Frm库存查询单独::Form_Resize() {
    // KeepMinimumWidth can resize the window and so bring resizeEvent back here; the flag ends
    // that second call at once. It also silences the tree's handler while the node is selected
    // below.
    if (laying_) return;
    const ScopedFlag laying(laying_);
    ui::KeepMinimumWidth(this, kMinWidth);
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Frame3->resize(ui::TwipsToPixelsX(std::max(0, W - 100 - 130)), Frame3->height());
    Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 2 * (100 + 100))), Frame1->height());
    // At a width of 12000 twips the grid gets at most 12000 - 2400 - 500 = 9100. The capped value
    // replaces the wanted one, so SetShow has to run before this for the columns' full width to
    // count again.
    contentWidth_ = std::min(contentWidth_, W - kTreeWidth - 500);
    const int gh = std::max(0, H - kGridTop - 1000);
    MSFlexGrid1->setGeometry(ui::TwipsRect(kTreeLeft + kTreeWidth + 100, kGridTop, std::max(0, contentWidth_), gh));
    TreeView1->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, gh));
    int remembered = 0;
    try {
        remembered = GetStateInt(kNodeKey);
    } catch (const std::exception& e) {
        qCWarning(lcGoods, "Frm库存查询单独: remembered node not read: %s", e.what());
        remembered = 0;  // no remembered node: the selection stays
    }
    // The number of categories may have changed since the index was stored; one outside the tree
    // leaves the selection alone.
    if (remembered >= 1 && remembered <= TreeView1->nodeCount()) TreeView1->selectIndex(remembered);
    TreeView1->setFocus();
    SmartNetXpButton查询_Click();
}

void Frm库存查询单独::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    // Sizes set before the window is shown need no layout, since showEvent makes one.
    if (isVisible()) Form_Resize();
}

void Frm库存查询单独::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    // On the window's background: the widths kept, then applied and laid out afresh.
    SaveWidth();
    SetShow();
    Form_Resize();
}

void Frm库存查询单独::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    Form_Resize();
}
