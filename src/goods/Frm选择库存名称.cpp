/*
 * Lets the user find a goods item or a stock row and hands the choice back through shared
 * variables. The search boxes, the category tree and the warehouse box are gathered into one
 * filter; runList turns it into a paged list bound to the grid, and the chosen row is read back by
 * column name. Form_Load has to run before the first showing, which lays the window out and runs
 * the first query. The flags loading_, laying_ and clearing_ keep the window's own changes from
 * starting a nested layout or search. Confirming and cancelling both store the column widths and
 * the tree position.
 */
#include "goods/Frm选择库存名称.h"

#include "common/CodeTree.h"
#include "common/FrameControls.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "common/WidthDialog.h"
#include "goods/Frm汽配库存.h"
#include "goods/StockRecords.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/TestMode.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <algorithm>

namespace {

// Loading, saving and the width dialog must use the same key, or widths changed here would not
// come back.
const QString kWidthKey = QStringLiteral("选择库存名称");
const QString kTreeKey = QStringLiteral("选择库存名称分类索引");
// In twips: the design width in the constructor and the lower limit in Form_Resize.
constexpr int kMinWidth = 12000;
// Rows per page. With 450 rows there are pages 0, 1 and 2, the last holding 50.
constexpr int kPageRows = 200;
constexpr int kGridTop = 1300;
constexpr Colour kSelFocused = 0xFF8080, kSelIdle = 0xFFC0C0;

const char* kHelpLoaded = "回车:下一项    F1:帮助     F3: 上一项     F2: 切换窗口";
const char* kHelpGrid = "F1:帮助     F2:切换到查询条件     F3:切换到商品分类     回车:确认     ESC:取消     空格:产品分布 ";
const char* kHelpTree = "F1:帮助     F3:切换窗口 ";

// Grid columns 1 to 10: the width field and the caption index of each.
struct ItemColumn {
    const char* widthField;
    // Index into ItemCaptions; it does not follow the column order.
    int caption;
};
// Entry i describes grid column i + 1. Captions and widths are applied by this position, so the
// order has to agree with the first ten names of goods::PickColumns.
constexpr ItemColumn kItemCols[10] = {{"编码", 1}, {"型号", 2}, {"名称", 3}, {"规格", 4}, {"产地", 8},
                                      {"车型", 6}, {"品牌", 5}, {"分类", 10}, {"颜色", 12}, {"代码", 11}};
// Grid columns, not indexes into kItemCols: 5 is 产地, which is entry 4.
constexpr int kCentred[] = {5, 7, 8, 9, 10};

}  // namespace

void Frm选择库存名称::Run() { ui::RunLoaded<Frm选择库存名称>(); }

// Builds the controls and wires their events. Nothing is read from the database here; that waits
// for Form_Load.
Frm选择库存名称::Frm选择库存名称() : ui::Window("Frm选择库存名称", QStringLiteral("选择库存名称"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8000));

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(60, 560, kMinWidth - 120, 680));
    // Makes a label 500 twips wide with its field of 1500 behind it. The calls step x by 2100
    // (120, 2220, 4320), and the warehouse pair at 6420 continues the step.
    const auto box = [this](QLabel*& label, const char* labelName, const char* caption, QLineEdit*& text,
                            const char* textName, int x) {
        label = new QLabel(QString::fromUtf8(caption), Frame1);
        label->setObjectName(QString::fromUtf8(labelName));
        label->setGeometry(ui::TwipsRect(x, 300, 500, 300));
        text = new QLineEdit(Frame1);
        text->setObjectName(QString::fromUtf8(textName));
        text->setGeometry(ui::TwipsRect(x + 500, 260, 1500, 320));
    };
    box(Label1, "Label1", "代码", Text1, "Text1", 120);
    box(Label2, "Label2", "编码", Text2, "Text2", 2220);
    box(Label7, "Label7", "名称", Text7, "Text7", 4320);
    Label8 = ui::NewLabel("Label8", "仓库", Frame1, ui::TwipsRect(6420, 300, 500, 300));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(6920, 260, 1500, 320));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(8600, 250, 1050, 330));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(9750, 250, 1050, 330));

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setGeometry(ui::TwipsRect(60, kGridTop, 2400, 5600));
    TreeView1->installEventFilter(this);

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(2520, kGridTop, kMinWidth - 2580, 5600));
    MSFlexGrid1->setSelectByRow(true);

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(0, 0, kMinWidth, 500));
    NewButtons(Frame3, QRect(120, 100, 1050, 300), {1170, 0},
               {{&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&S)", [this] { SmartNetXpButton排序_Click(); }},
                {&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", [this] { SmartNetXpButton确认_Click(); }},
                {&SmartNetXpButton选择, "SmartNetXpButton选择", "表栏(&W)", [this] { SmartNetXpButton选择_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "取消(&Q)", [this] { SmartNetXpButton返回_Click(); }},
                {&SmartNetXpButton库存数量, "SmartNetXpButton库存数量", "分布(&B)", [this] { SmartNetXpButton库存数量_Click(); }},
                {&SmartNetXpButton新增, "SmartNetXpButton新增", "新增(&A)", [this] { SmartNetXpButton新增_Click(); }}});

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                     {{&pop编码, "pop编码", "编码", [this] { pop编码_Click(); }},
                      {&pop名称, "pop名称", "名称", [this] { pop名称_Click(); }}});

    statusBar()->setObjectName("StatusBar1");
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid));
    setHelpLine(TreeView1, QString::fromUtf8(kHelpTree));

    // Each search box selects its whole text when it gets the focus (focusField does).
    for (QLineEdit* t : {Text1, Text2, Text7}) t->installEventFilter(this);

    // runList empties this box itself when it retries a failed read; without the clearing_ test
    // that would start a second search inside the first.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString&) {
        if (!loading_ && !clearing_) LiveSearch();
    });
    const auto enterOrDown = [this](QWidget* w, std::function<void()> f) {
        setFieldKey(w, Qt::Key_Return, f);
        setFieldKey(w, Qt::Key_Down, f);
    };
    // Keys shared by the three search boxes. Text1 passes an empty function because no box comes
    // before it, so Up and F3 stay unassigned there.
    const auto common = [this](QWidget* w, std::function<void()> back) {
        setFieldKey(w, Qt::Key_F2, [this] { MSFlexGrid1->setFocus(); });
        setFieldKey(w, Qt::Key_Escape, [this] { SmartNetXpButton返回_Click(); });
        if (back) {
            setFieldKey(w, Qt::Key_Up, back);
            setFieldKey(w, Qt::Key_F3, back);
        }
    };
    // The live search has already run for the typed text, so the grid shows its matches when Enter
    // arrives.
    setFieldKey(Text1, Qt::Key_Return, [this] {
        // rows() includes the heading row, so a single match gives 2 and is confirmed at once.
        if (MSFlexGrid1->rows() == 2 && listCount() == 1) SmartNetXpButton确认_Click();
        // A code that a count names on several rows: the rows, to choose one.
        else if (mode_ == 4 && listCount() > 1) gridFocus();
        else focusField(Text2);
    });
    // Down moves on without confirming, even when a single row matches.
    setFieldKey(Text1, Qt::Key_Down, [this] { focusField(Text2); });
    common(Text1, {});
    enterOrDown(Text2, [this] { focusField(Text7); });
    common(Text2, [this] { focusField(Text1); });
    // The last box runs the query instead of moving on, and the focus ends in the grid.
    enterOrDown(Text7, [this] { SetSQLRefresh(); });
    common(Text7, [this] { focusField(Text2); });

    // Qt sets KeypadModifier for Enter on the numeric pad, so it is masked out; with another
    // modifier the key is left to the grid.
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
        if (mods & ~Qt::KeypadModifier) return false;
        return gridKey(key);
    };
    MSFlexGrid1->onDblClick = [this] { SmartNetXpButton确认_Click(); };
    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onPageError = [](const std::exception&) {};  // a page that fails shows empty
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { TreeView1_Click(); });

    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
}

void Frm选择库存名称::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton查询->setFaceColor(AreaColor);
    SmartNetXpButton清空->setFaceColor(AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton排序, SmartNetXpButton确认, SmartNetXpButton选择, SmartNetXpButton返回,
                            SmartNetXpButton库存数量, SmartNetXpButton新增})
        b->setFaceColor(MenuColor);
}

// Prepares colours, tree and warehouse list, but reads no goods yet. PickMode is copied into
// mode_, so a later change of the shared variable does not switch this window's list.
void Frm选择库存名称::Form_Load() {
    const ScopedFlag loading(loading_);
    mode_ = PickMode;
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    UseGridFont(this, {MSFlexGrid1});
    // SetShow sizes the quantity column from this, so it must be measured before the first layout;
    // until then it is 0.
    dash_ = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(QStringLiteral("-")));
    // A MainHeight of 9000 twips gives a window 8900 high at the top of the screen; at 100 or less
    // the constructor's height stays.
    if (MainHeight > 100) {
        resize(width(), ui::TwipsToPixelsY(MainHeight - 100));
        move(x(), 0);
    }
    statusBar()->setPanelCount(2);
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(20));
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(8000));

    // Without a connection the window still opens: the tree stays empty, and bindList throws, so
    // the goods list ends empty too.
    car_ = OpenOrTell(CarDbPath());
    QStringList warehouses;
    if (car_) {
        try {
            warehouses = lookup::Warehouses(lookup::Order::ByNumber);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    DBCombo2->fill(warehouses);
    SetTreeShow();

    UseListColours(MSFlexGrid1);
    MSFlexGrid1->setSelectionColours(kSelIdle);
    // SysChoice[7] puts the code box before the grid in the tab order; Form_Resize uses the same
    // choice for the starting focus.
    if (SysChoice[7]) setTabOrder(Text1, MSFlexGrid1);
    else setTabOrder(MSFlexGrid1, Text1);
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpLoaded));
    PickOK = false;
}

// More than a layout: each run also selects the stored tree node, resets the warehouse, queries
// again and places the focus.
void Frm选择库存名称::Form_Resize() {
    if (loading_ || laying_) return;
    const ScopedFlag laying(laying_);
    // This resize can raise a resize event that leads back here; laying_ makes that inner call
    // return.
    if (width() < ui::TwipsToPixelsX(kMinWidth)) resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int gridTop = MSFlexGrid1->y();
    // Leaves 1000 twips below the lists: a window 8000 high with the grid at 1300 gives them 5700.
    const int h = std::max(0, height() - gridTop - ui::TwipsToPixelsY(1000));
    MSFlexGrid1->setGeometry(MSFlexGrid1->x(), gridTop, std::max(0, width() - MSFlexGrid1->x() - 4), h);
    TreeView1->resize(TreeView1->width(), h);
    Frame1->resize(width() - Frame1->x() * 2, Frame1->height());
    MSFlexGrid1->applyFocusColours(false);
    MSFlexGrid1->setSelectionColours(kSelIdle);

    // The stored position may select nothing; an empty key then falls back to the first node
    // below.
    TreeView1->selectIndex(GetStateInt(kTreeKey));
    TreeView1->setFocus();
    if (TreeView1->selectedKey().isEmpty() && TreeView1->topLevelItemCount() > 0) TreeView1->selectIndex(1);

    // The warehouse is shown but cannot be chosen here; the opener fixes it through PickWarehouse.
    DBCombo2->setEnabled(false);
    DBCombo2->setText(oneWarehouse() ? PickWarehouse : QString());
    // SetSQL reads the tree and the warehouse box, so both must be set before this call.
    SetSQLRefresh();
    SetShow();
    resync();
    // Comes after the query, because SetSQLRefresh leaves the focus in the grid.
    if (SysChoice[7]) focusField(Text1);
    else MSFlexGrid1->setFocus();
    SmartNetXpButton新增->setEnabled(mode_ == 2);
}

// The first showing runs the layout once. Size changes before it are ignored by resizeEvent, since
// shown_ is still false.
void Frm选择库存名称::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    if (!shown_) {
        shown_ = true;
        Form_Resize();
    }
}

void Frm选择库存名称::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    if (shown_ && isVisible()) Form_Resize();
}

void Frm选择库存名称::closeEvent(QCloseEvent* e) {
    // The close box unloads without storing anything; PickOK stays false from loading.
    ui::Window::closeEvent(e);
}

// Widths are saved first because SetShow loads the stored ones again and would undo columns the
// user has just dragged.
void Frm选择库存名称::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    SaveWidth();
    SetShow();
    Form_Resize();
}

// Handles the tree's keys and the select-on-focus of the search boxes. Enter on a leaf and F3 on a
// leaf or branch query and go to the grid.
bool Frm选择库存名称::eventFilter(QObject* o, QEvent* e) {
    if (o == TreeView1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter || k->key() == Qt::Key_F3) {
            QTreeWidgetItem* item = TreeView1->currentItem();
            if (enter && item && item->childCount() > 0) return true;  // a branch: nothing
            SetSQLRefresh();
            gridFocus();
            return true;
        }
    } else if (o == TreeView1 && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Acts on release, when the tree has already moved its selection. Auto-repeat releases are
        // skipped, so holding an arrow key runs one query at the end.
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && !k->isAutoRepeat()) {
            SetSQLRefresh();
            // The query moved the focus to the grid; it goes back so the user can keep walking the
            // tree.
            TreeView1->setFocus();
        }
    } else if (e->type() == QEvent::FocusIn && (o == Text1 || o == Text2 || o == Text7)) {
        auto* t = static_cast<QLineEdit*>(o);
        // Delayed until the event loop runs again, as the mouse click that gave the focus would
        // otherwise drop the selection when it places the cursor.
        QTimer::singleShot(0, t, [t] { t->selectAll(); });
    }
    return ui::Window::eventFilter(o, e);
}

// True means the key is used up; false leaves it to the grid, as with the arrow keys.
bool Frm选择库存名称::gridKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: SmartNetXpButton确认_Click(); return true;
    case Qt::Key_Escape: SmartNetXpButton返回_Click(); return true;
    case Qt::Key_Space: SmartNetXpButton库存数量_Click(); return true;
    case Qt::Key_F2: focusField(Text1); return true;
    case Qt::Key_F3: TreeView1->setFocus(); return true;
    default: return false;
    }
}

// ---- the tree ----

void Frm选择库存名称::SetTreeShow() {
    // Cleared before the connection is tested, so a missing database leaves no old nodes behind.
    TreeView1->clearNodes();
    if (!car_) return;
    try {
        codetree::FillTree(TreeView1, codetree::Load(*car_, QStringLiteral("商品分类"), codetree::Order::ByKey), 200);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

QString Frm选择库存名称::selectedCategory() const {
    // Positions start at 1. The first node therefore gives an empty category, the same as no
    // selection.
    return TreeView1->selectedIndex() > 1 ? TreeView1->selectedKey() : QString();
}

// Stores the node's position, not its key; Form_Resize reads it back.
void Frm选择库存名称::storeTreePosition() { SetStateInt(kTreeKey, std::int16_t(TreeView1->selectedIndex())); }

void Frm选择库存名称::TreeView1_Click() {
    SetSQLRefresh();
    MSFlexGrid1->setFocus();
}

// ---- the list ----

void Frm选择库存名称::SetSQL() {
    // Starts from a fresh filter, so no condition of the previous search survives. In modes 2 and
    // 3 the warehouse is left unset.
    goods::PickFilter f;
    f.mode = mode_;
    f.inStockOnly = SysChoice[3];
    if (oneWarehouse()) f.warehouse = DBCombo2->text();
    f.abbrev = Text1->text();
    f.code = Text2->text();
    f.name = Text7->text();
    f.category = selectedCategory();
    filter_ = f;
}

// Reads the first page and the count before touching list_ or the grid, so a failed read leaves
// the previous list bound.
void Frm选择库存名称::bindList(const goods::PickList& list) {
    // Turns a missing connection into the same error path as a failed query.
    if (!car_) throw db::Error(QStringLiteral("car.mdb 没有打开"));
    db::Rows first = list.page(*car_, 0);
    const int n = list.count(*car_, &first);
    auto kept = std::make_shared<goods::PickList>(list);
    // The rows are moved out only after count has used the page.
    auto firstRows = std::make_shared<std::vector<std::vector<QVariant>>>(std::move(first.rows));
    auto car = car_;
    list_ = kept;
    // The page function holds shared pointers to the list, the first rows and the connection,
    // which keeps them alive for as long as the grid can ask for pages.
    MSFlexGrid1->bindPaged(goods::PickColumns(mode_), n, list.pageSize(), [kept, firstRows, car](int page) {
        if (page == 0 && !firstRows->empty()) return *firstRows;  // read with the count
        return kept->page(*car, page).rows;
    });
}

// Builds the filter, binds the list and sets the captions. The live search and the sort commands
// pass applyWidths as false and so skip reading the stored widths.
void Frm选择库存名称::runList(goods::PickOrder order, bool applyWidths) {
    SetSQL();
    try {
        bindList(goods::PickList(*filter_, order, kPageRows));
    } catch (const std::exception& e) {
        // Once more without the code boxes; the window shows no message of its own.
        qCWarning(lcGoods, "Frm选择库存名称: goods list not read, read again without the codes: %s", e.what());
        {
            const ScopedFlag clearing(clearing_);
            Text1->clear();
            Text2->clear();
        }
        // filter_ still holds the old codes, so it must be built again from the emptied boxes.
        SetSQL();
        try {
            bindList(goods::PickList(*filter_, order, kPageRows));
        } catch (const std::exception& e) {
            qCWarning(lcGoods, "Frm选择库存名称: goods list not read: %s", e.what());
            // Without list_, listCount gives 0, and confirming, marking and the stock window then
            // do nothing.
            list_.reset();
            MSFlexGrid1->bind(goods::PickColumns(mode_), {});
        }
    }
    // Widths go before captions, because ShowItemName centres just the columns whose width is not
    // 0.
    if (applyWidths) SetShow();
    ShowItemName();
}

// Calls runList directly, as SetSQLRefresh would take the focus out of the box while the user is
// typing.
void Frm选择库存名称::LiveSearch() { runList(goods::PickOrder::Stored, false); }

// Queries in stored order behind a wait cursor with grid painting off. The focus ends in the grid,
// so a caller that wants it elsewhere must set it afterwards.
void Frm选择库存名称::SetSQLRefresh() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MSFlexGrid1->setUpdatesEnabled(false);
    runList(goods::PickOrder::Stored, true);
    MSFlexGrid1->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    MSFlexGrid1->setFocus();
}

int Frm选择库存名称::listCount() const { return list_ ? MSFlexGrid1->pagedCount() : 0; }

QString Frm选择库存名称::current(const QString& column) const {
    const int r = MSFlexGrid1->row();
    // Row 0 is the heading and data rows run from 1 to listCount().
    if (listCount() == 0 || r < 1 || r > listCount()) return {};
    // indexOf counts from 0 and gives -1 for an unknown name: index 2 becomes grid column 3, and
    // an unknown name becomes 0, which returns an empty string.
    const int c = int(goods::PickColumns(mode_).indexOf(column)) + 1;
    return c > 0 ? MSFlexGrid1->textMatrix(r, c) : QString();
}

void Frm选择库存名称::ShowItemName() {
    for (int i = 0; i < 10; ++i) {
        const int c = i + 1;
        // For i = 4, column 5 takes ItemCaptions[8].
        MSFlexGrid1->setTextMatrix(0, c, ItemCaptions[std::size_t(kItemCols[i].caption)]);
    }
    for (int c : kCentred)
        if (MSFlexGrid1->colWidthTwips(c) != 0) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
}

void Frm选择库存名称::SetShow() {
    try {
        LoadGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        // Without the width row the columns keep what they have.
        qCWarning(lcGoods, "Frm选择库存名称: widths %s not read: %s", qUtf8Printable(kWidthKey), e.what());
    }
    MSFlexGrid1->setColWidthTwips(0, 0);
    // A negative stored width becomes 0, which hides the column.
    for (int i = 0; i < 10; ++i)
        MSFlexGrid1->setColWidthTwips(i + 1, std::max<int>(0, GoodsWidths[kItemCols[i].widthField]));
    if (oneWarehouse()) {
        MSFlexGrid1->setColWidthTwips(11, std::max<int>(0, GoodsWidths["明细仓库"]));
        // Room for QtyChars dashes: with a dash of 60 twips and QtyChars at 8, the column is 480
        // wide.
        MSFlexGrid1->setColWidthTwips(12, dash_ * QtyChars);
        for (int c = 13; c <= 18; ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    }
    if (!HasRight(QStringLiteral("汽配销售")))
        Frame3->resize(std::max(0, width() - ui::TwipsToPixelsX(150)), Frame3->height());
}

// Takes the first ten columns from the grid; the warehouse column's width is not read back. A
// hidden column is saved as 0 and stays hidden.
void Frm选择库存名称::SaveWidth() {
    for (int i = 0; i < 10; ++i)
        GoodsWidths[kItemCols[i].widthField] = std::int16_t(MSFlexGrid1->colWidthTwips(i + 1));
    try {
        SaveGoodsWidth(kWidthKey);
    } catch (const std::exception& e) {
        // Widths that cannot be stored are simply not kept.
        qCWarning(lcGoods, "Frm选择库存名称: widths %s not stored: %s", qUtf8Printable(kWidthKey), e.what());
    }
}

void Frm选择库存名称::Adjst() {
    // The mark runs to the last column in use: 10 for the goods items of mode 2, 18 for stock
    // rows.
    if (listCount() > 0) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, mode_ == 2 ? 10 : 18);
}

void Frm选择库存名称::MSFlexGrid1_RowColChange() {
    if (listCount() == 0) return;
    MSFlexGrid1->setSelectionColours(kSelFocused);
    Adjst();
}

void Frm选择库存名称::resync() { MSFlexGrid1_RowColChange(); }

void Frm选择库存名称::gridFocus() {
    resync();
    MSFlexGrid1->setFocus();
}

// ---- buttons ----

void Frm选择库存名称::SmartNetXpButton确认_Click() {
    // Widths and tree position are kept even when the list is empty and the window stays open.
    SaveWidth();
    storeTreePosition();
    if (listCount() == 0) return;
    if (mode_ == 2) {
        PickOK = true;
        // A goods item spans warehouses and has no single stock row, so the id is 0 and the code
        // identifies it.
        StockId = 0;
        StockCode = current(QStringLiteral("编码"));
        StockName = current(QStringLiteral("名称"));
    } else {
        StockName = current(QStringLiteral("名称"));
        PickOK = true;
        StockId = current(QStringLiteral("编号")).toInt();
    }
    hide();
    accept();
}

void Frm选择库存名称::SmartNetXpButton返回_Click() {
    SaveWidth();
    storeTreePosition();
    // StockId, StockCode and StockName are not reset here; the opener has to test PickOK before
    // reading them.
    PickOK = false;
    hide();
    reject();
}

void Frm选择库存名称::SmartNetXpButton查询_Click() { SetSQLRefresh(); }

void Frm选择库存名称::SmartNetXpButton清空_Click() {
    // These two go first, so the search started by clearing Text1 already sees them empty. If
    // Text1 was empty it raises no change, hence the explicit refresh at the end.
    Text2->clear();
    Text7->clear();
    Text1->clear();  // its change runs the live search
    SetSQLRefresh();
}

void Frm选择库存名称::SmartNetXpButton排序_Click() {
    if (ui::TestMode()) return;  // the menu's items are pressed by name in tests
    pop排序->exec(QCursor::pos());
}

// Reads the list again sorted by code. The order is not remembered: the next refresh returns to
// stored order.
void Frm选择库存名称::pop编码_Click() {
    runList(goods::PickOrder::ByCode, false);
    gridFocus();
}

void Frm选择库存名称::pop名称_Click() {
    runList(goods::PickOrder::ByName, false);
    gridFocus();
}

void Frm选择库存名称::SmartNetXpButton选择_Click() {
    // Saved first, so that the dialog starts from the widths now on screen.
    SaveWidth();
    if (EditGoodsWidths(kWidthKey)) SetShow();
    gridFocus();
}

void Frm选择库存名称::SmartNetXpButton库存数量_Click() {
    if (listCount() == 0) return;
    // Both are set because the opened window goes by the name when the code is empty.
    LookupCode = current(QStringLiteral("编码"));
    LookupName = current(QStringLiteral("名称"));
    Frm汽配库存::Run();
    gridFocus();
}

void Frm选择库存名称::SmartNetXpButton新增_Click() {
    if (mode_ != 2) return;
    // Remembered before the refresh binds a new list, to bring back the scroll position and row.
    const int top = MSFlexGrid1->topRow(), row = MSFlexGrid1->row();
    goods::ItemColumns columns{{QStringLiteral("仓库"), CurWarehouse}};
    // With a category selected, the new item gets both its name and its code; on the first node it
    // gets neither.
    if (!selectedCategory().isEmpty()) {
        columns.push_back({QStringLiteral("分类"), TreeView1->node(selectedCategory())->text(0)});
        columns.push_back({QStringLiteral("分类代码"), selectedCategory()});
    }
    try {
        // The new id is left in StockId for the editor. A failed insert returns before the editor
        // opens.
        StockId = std::int32_t(goods::AddItem(columns).id);  // the next item number, reserved in one step
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    goods::ListWhere = {};  // the editor walks every row
    OpenWindow(QStringLiteral("Frm库存编辑"), QStringLiteral("库存编辑"));
    // Shows the new item and what the editor changed.
    SetSQLRefresh();
    MSFlexGrid1->setTopRow(top);
    ReselectRow(MSFlexGrid1, row);
    gridFocus();
}
