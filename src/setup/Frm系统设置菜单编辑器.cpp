/*
 * Lists the dishes of 菜单表 under the conditions set in the query boxes and the category tree, and
 * starts adding, editing, deleting, printing and the making of pinyin. SetSQL turns the conditions
 * into listed_; readList runs that query and fills the grid and ids_ side by side; ShowColor then
 * replaces raw flags with marks. Changes read the list again from listed_, so conditions typed but
 * not yet queried have no effect on it. The dish dialog and the printout receive the same
 * conditions through DishListWhere. following_ keeps row changes made by the program from being
 * handled as the operator's.
 */
#include "setup/Frm系统设置菜单编辑器.h"

#include "common/CodeTree.h"
#include "common/Convert.h"
#include "common/Formats.h"
#include "common/FrameControls.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/Pinyin.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"
#include "setup/Frm系统设置菜单编辑器打印.h"
#include "setup/MenuCategories.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace {
// The same key loads and saves the column widths; the two have to stay equal or dragged widths are
// not found again.
const char* kWidthKey = "菜单编辑";
const char* kHelpName = "回车:下一项     F2:切换窗口";
const char* kHelpDept = "回车:下一项     F3:上一项     F4:下拉菜单";
const char* kHelpPinyin = "回车:查询确认     F2:切换窗口";
const char* kHelpGrid = "回车:编辑     F2:切换到查询编辑     F3:切换到菜单分类     ESC:返回";
const char* kHelpTree = "F1:帮助     F3:切换窗口 ";
constexpr int kMinWidth = 12000;
constexpr int kTreeWidth = 2400;
constexpr int kListTop = 1500;
// Grid positions of the columns this window reads (菜单表's column order).
constexpr int kColName = 2, kColPrice = 5, kColDiscount = 8, kColValid = 13, kColMarket = 14;
constexpr int kShownCols = 17;  // columns after the row titles that have a place; any later one stays hidden

// Brings a width into the range of a 16-bit slot before the cast: 40000 becomes 32767 and -5
// becomes 0, where a bare cast would turn 40000 negative.
std::int16_t slot(int twipsWidth) { return std::int16_t(std::clamp(twipsWidth, 0, 32767)); }
}  // namespace

Frm系统设置菜单编辑器& Frm系统设置菜单编辑器::Instance() { return ui::KeptWindow([] { return new Frm系统设置菜单编辑器(); }); }

void Frm系统设置菜单编辑器::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置菜单编辑器::Frm系统设置菜单编辑器() : ui::Window("Frm系统设置菜单编辑器", QStringLiteral("菜单编辑")) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));
    Picture1 = ui::YesNoMark(true);
    Picture2 = ui::YesNoMark(false);

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(0, 0, kMinWidth - 130, 500));
    NewButtons(Frame3, QRect(120, 100, 1050, 300), {1150, 0},
               {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
                {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
                {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
                {&SmartNetXpButton拼音生成, "SmartNetXpButton拼音生成", "拼音生成(&Y)", [this] { SmartNetXpButton拼音生成_Click(); }},
                {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
                {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&S)", [this] { SmartNetXpButton排序_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(500, 580, 11000, 780));
    auto label = [this](const char* name, const char* text, int lx) {
        auto* l = new QLabel(QString::fromUtf8(text), Frame1);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(ui::TwipsRect(lx, 330, 480, 300));
        return l;
    };
    Label1 = label("Label1", "名称", 150);
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(650, 300, 2000, 330));
    Label2 = label("Label2", "部门", 2800);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(3300, 300, 1800, 330));
    Label3 = label("Label3", "拼音", 5250);
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(5750, 300, 1200, 330));
    Chk时价 = new QCheckBox(QStringLiteral("时价"), Frame1);
    Chk时价->setObjectName("Chk时价");
    Chk时价->setAutoFillBackground(true);
    Chk时价->setGeometry(ui::TwipsRect(7150, 300, 900, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&F)", Frame1, ui::TwipsRect(8250, 300, 1200, 330));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(9600, 300, 1200, 330));

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setGeometry(ui::TwipsRect(120, kListTop, kTreeWidth, 5900));
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    // A price shows as an amount; a dish without one shows none.
    MSFlexGrid1->setColumnFormat(kColPrice, [](const QVariant& v) {
        return v.isNull() || v.toString().isEmpty() ? QString() : AmountText(v);
    });
    MSFlexGrid1->setGeometry(ui::TwipsRect(120 + kTreeWidth + 200, kListTop, kMinWidth - kTreeWidth - 800, 5900));
    setFirstFocus(MSFlexGrid1);  // the first query, once shown, ends in the grid

    pop排序 = NewMenu(this, "pop排序", QStringLiteral("排序"),
                     {{&pop名称, "pop名称", "名称", [this] { pop名称_Click(); }},
                      {&pop分类, "pop分类", "分类", [this] { pop分类_Click(); }},
                      {&pop次序, "pop次序", "次序", [this] { pop次序_Click(); }}});

    statusBar()->setObjectName("StatusBar1");
    setHelpLine(Text1, QString::fromUtf8(kHelpName), 1);
    setHelpLine(DBCombo2, QString::fromUtf8(kHelpDept), 1);
    setHelpLine(Text2, QString::fromUtf8(kHelpPinyin), 1);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid), 2);
    setHelpLine(TreeView1, QString::fromUtf8(kHelpTree), 2);

    // Keys of the query boxes.
    auto toDept = [this] { ui::Window::focusField(DBCombo2); };
    setFieldKey(Text1, Qt::Key_Return, toDept);
    setFieldKey(Text1, Qt::Key_Down, toDept);
    // Text1 is the first box of the chain Text1, DBCombo2, Text2, so Up has no earlier box to go
    // to and is given an empty action.
    setFieldKey(Text1, Qt::Key_Up, [] {});
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { ui::Window::focusField(Text2); });
    setFieldKey(DBCombo2, Qt::Key_F3, [this] { ui::Window::focusField(Text1); });
    setFieldKey(DBCombo2, Qt::Key_F4, [this] { ui::OpenDropDown(DBCombo2); });
    setFieldKey(DBCombo2, Qt::Key_F2, [this] { focusGrid(); });
    // Text2 ends the chain, so Enter and Down run the query; SetSQL then moves the focus on to the
    // grid.
    setFieldKey(Text2, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(Text2, Qt::Key_Down, [this] { SetSQL(); });
    setFieldKey(Text2, Qt::Key_Up, toDept);
    setFieldKey(Text2, Qt::Key_F2, [this] { focusGrid(); });
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);

    // Keys of the tree: Up and Down list the new node's dishes once the key is released.
    setFieldKey(TreeView1, Qt::Key_Return, [this] {
        QTreeWidgetItem* item = TreeView1->currentItem();
        // Enter works on a category without subcategories only; on a branch it does nothing. F3
        // below goes to the grid from any node.
        if (item && item->childCount() == 0) treeToGrid();
    });
    setFieldKey(TreeView1, Qt::Key_F3, [this] { treeToGrid(); });
    TreeView1->installEventFilter(this);
    QObject::connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { TreeView1_Click(); });

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onDblClick = [this] {
        // Row 0 holds the column titles; a double click there must not open the dish of the
        // current row.
        if (MSFlexGrid1->mouseRow() != 0) SmartNetXpButton编辑_Click();
    };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
        // A key with Ctrl, Alt or Shift is left to others. The keypad flag is masked out because
        // the keypad's Enter arrives with it set and should edit just like Return.
        if (mods & ~Qt::KeypadModifier) return false;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: SmartNetXpButton编辑_Click(); return true;
        case Qt::Key_Escape: SmartNetXpButton返回_Click(); return true;
        case Qt::Key_F2: ui::Window::focusField(Text1); return true;
        case Qt::Key_F3: TreeView1->setFocus(); return true;
        default: return false;
        }
    };

    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
}

bool Frm系统设置菜单编辑器::eventFilter(QObject* o, QEvent* e) {
    if ((o == Text1 || o == Text2) && e->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(o);
        box->selectAll();
        // Again after a click has placed the cursor.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    if (o == TreeView1 && e->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // A held arrow key sends releases marked as repeats; these are skipped. Running down over
        // twenty nodes with the key held costs one query, made for the node where it stops.
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && !k->isAutoRepeat()) {
            SetSQL();
            // SetSQL ends with the focus in the grid. It goes back to the tree so that the next
            // arrow key moves on from the same node.
            TreeView1->setFocus();
        }
    }
    return ui::Window::eventFilter(o, e);
}

// ---- loading and layout

void Frm系统设置菜单编辑器::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1});
    SetColor();
    // These are the colours the grid switches between by itself as it gains and loses the focus.
    MSFlexGrid1->setFocusColours(GridColor, GridIdleColor, ListSelFocused, ListSelIdle);

    statusBar()->setPanelCount(3);
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(1000));
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(7500));
    statusBar()->setPanelWidth(3, ui::TwipsToPixelsX(8000));
    statusBar()->setPanelText(1, QStringLiteral("翎岫软件"));
    statusBar()->setPanelText(2, {});
    statusBar()->setPanelText(3, {});

    // Every opening starts afresh: first department, every category, creation order.
    Text1->clear();
    Text2->clear();
    Chk时价->setChecked(false);
    sort_ = DishListFilter::Sort::ById;
    QStringList depts;
    try {
        depts = lookup::Departments();
    } catch (const std::exception& e) {
        fail(e);
    }
    DBCombo2->fill(depts);
    // If the departments could not be read, the list is empty and so is the box; the window still
    // opens.
    DBCombo2->setText(depts.isEmpty() ? QString() : depts.front());
    // WorkDept is shared with other windows and is set here from the first department. Choosing
    // another one in the box later does not change it within this class.
    WorkDept = DBCombo2->text();

    // The order counts: Form_Resize runs the first query, and filter reads the tree's selection
    // and the department box for it, so both must be filled by then. SetShow comes before it as
    // well, so the grid has its columns and widths when the rows arrive.
    SetTreeShow();
    SetShow();
    Form_Resize();  // a hidden window gets its first resize event only when shown
}

void Frm系统设置菜单编辑器::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    ui::SetBackColor(Chk时价, AreaColor);
    SmartNetXpButton查询->setFaceColor(AreaColor);
    SmartNetXpButton清空->setFaceColor(AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton编辑, SmartNetXpButton拼音生成,
                            SmartNetXpButton打印, SmartNetXpButton排序, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

// Rebuilds the tree and selects its first node, for which filter sets no category. After an error,
// or with no categories at all, the tree stays empty and the list is not limited by category
// either.
void Frm系统设置菜单编辑器::SetTreeShow() {
    TreeView1->clearNodes();
    TreeView1->setIndentation(ui::TwipsToPixelsX(200));
    std::vector<menucat::Category> rows;
    try {
        auto menu = db::Connection::open(MenuDbPath());
        rows = menucat::LoadCategories(*menu);
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    if (rows.empty()) return;
    codetree::FillTree(TreeView1, rows, 200);
    TreeView1->selectIndex(1);
}

void Frm系统设置菜单编辑器::SetShow() {
    try {
        LoadCashWidth(QString::fromUtf8(kWidthKey));
    } catch (const std::exception& e) {
        fail(e);
    }
    const int tw = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(QLatin1Char('-')));
    // On the first opening no query has run yet and the grid may have fewer columns than the width
    // table. It is only ever widened here, as a query may have brought more columns than have a
    // place.
    if (MSFlexGrid1->cols() < kShownCols + 1) MSFlexGrid1->setCols(kShownCols + 1);
    // A negative stored width counts as 0, which hides the column.
    auto saved = [](const char* name) { return std::max<int>(0, CashWidths[name]); };
    // The position in this table is the grid column. Columns 0, 1, 6 and 17 are hidden; the marks
    // and other fixed columns are measured in dashes of the window's font, 5 or 9 of them, and are
    // not saved. The places of the saved ones must match the pairs in SaveWidth, for example 单价 at
    // 5 in both.
    const int widths[kShownCols + 1] = {0,
                                        0,
                                        saved("名称"),
                                        saved("编码"),
                                        saved("单位"),
                                        saved("单价"),
                                        0,
                                        saved("分类"),
                                        5 * tw,
                                        saved("经办人"),
                                        saved("部门"),
                                        5 * tw,
                                        saved("代码"),
                                        5 * tw,
                                        5 * tw,
                                        saved("提成"),
                                        9 * tw,
                                        0};
    for (int c = 0; c < MSFlexGrid1->cols(); ++c)
        MSFlexGrid1->setColWidthTwips(c, c <= kShownCols ? widths[c] : 0);
}

void Frm系统设置菜单编辑器::SaveWidth() {
    try {
        // Reloaded first, so slots this grid does not own keep the stored values.
        LoadCashWidth(QString::fromUtf8(kWidthKey));
        const std::pair<int, const char*> read[] = {{2, "名称"}, {3, "编码"},   {4, "单位"},  {5, "单价"}, {7, "分类"},
                                                    {9, "经办人"}, {10, "部门"}, {12, "代码"}, {15, "提成"}};
        // Only widths the operator can usefully drag are written back; columns 8, 11, 13, 14 and
        // 16 get theirs from the font in SetShow.
        for (const auto& [c, name] : read) CashWidths[name] = slot(MSFlexGrid1->colWidthTwips(c));
        SaveCashWidth(QString::fromUtf8(kWidthKey));
    } catch (const std::exception& e) {
        fail(e);
    }
}

void Frm系统设置菜单编辑器::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    // The resize made inside Form_Resize arrives here again; laying_ stops it from starting a
    // second layout within the first.
    if (!laying_) Form_Resize();
}

// Lays out the window and then runs the list query. Form_Load relies on this for its first list,
// and any later resize reads the list again and puts the grid back on row 1.
void Frm系统设置菜单编辑器::Form_Resize() {
    // The minimum width is not forced on a maximized or full-screen window, whose size is set by
    // the screen.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && width() < ui::TwipsToPixelsX(kMinWidth)) {
        const ScopedFlag laying(laying_);  // its own resize is not laid out again
        resize(ui::TwipsToPixelsX(kMinWidth), height());
    }
    // The button bar stays 130 twips narrower than the window, as it was when created.
    Frame3->resize(std::max(0, width() - ui::TwipsToPixelsX(130)), Frame3->height());
    Frame1->move(std::max(0, (width() - Frame1->width()) / 2), Frame1->y());
    // Keeps 1000 twips free below the grid and the tree; max stops a very low window from giving a
    // negative height.
    const int h = std::max(0, height() - MSFlexGrid1->y() - ui::TwipsToPixelsY(1000));
    const int left = TreeView1->x() + TreeView1->width() + ui::TwipsToPixelsX(200);
    // The 800 twips are 120 left of the tree, 200 between tree and grid and 480 right of the grid.
    // At 12000 twips the grid starts at 2720, is 8800 wide and so ends at 11520.
    const int w = std::max(0, width() - TreeView1->width() - ui::TwipsToPixelsX(800));
    MSFlexGrid1->setGeometry(left, MSFlexGrid1->y(), w, h);
    TreeView1->resize(TreeView1->width(), h);
    focusGrid();
    SetSQL();
    MSFlexGrid1_RowColChange();
}

void Frm系统设置菜单编辑器::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    Form_DblClick();
}

// A double click on the window's free area stores the dragged widths at once, then loads and
// applies them again and lays the window out anew.
void Frm系统设置菜单编辑器::Form_DblClick() {
    SaveWidth();
    SetShow();
    Form_Resize();
}

// ---- the list

DishListFilter Frm系统设置菜单编辑器::filter() const {
    // Collects the conditions as they stand in the boxes now. They count for the list only after
    // SetSQL has copied the result into listed_.
    DishListFilter f;
    f.dept = DBCombo2->text();
    f.namePrefix = Text1->text();
    f.pinyinPrefix = Text2->text();
    f.marketPriceOnly = Chk时价->isChecked();
    // The first node stands for the whole menu.
    if (TreeView1->selectedIndex() > 1) f.categoryKey = TreeView1->selectedKey();
    f.sort = sort_;
    return f;
}

// Returns the 自动编号 of the current row, or 0 when the list is empty or the row lies outside it.
// Grid row 3 is ids_[2], as row 0 holds the titles.
qint64 Frm系统设置菜单编辑器::currentId() const {
    const int n = MSFlexGrid1->row();
    if (ids_.empty() || n < 1 || n > int(ids_.size())) return 0;
    return ids_[std::size_t(n - 1)];
}

// Reads the list again under listed_ and returns false after an error, which has already been
// reported. The marks are not drawn here; ShowColor has to follow.
bool Frm系统设置菜单编辑器::readList() {
    ids_.clear();
    db::Rows found;
    bool ok = true;
    try {
        auto menu = db::Connection::open(MenuDbPath());
        db::Params p;
        // DishListSql fills p with the values for the query it returns. Both are arguments of
        // different calls, so p is complete before query runs.
        found = menu->query(DishListSql(listed_, p, QStringLiteral("*")), p);
    } catch (const std::exception& e) {
        found = {};
        ok = false;
        fail(e);
    }
    // The first column of the row is taken as the dish's key, so this depends on 自动编号 being the
    // first column of 菜单表 under SELECT *. ids_ is filled in the order of the grid's rows, which
    // currentId needs.
    for (const auto& r : found.rows) ids_.push_back(r[0].toLongLong());
    {
        const ScopedFlag following(following_);
        if (ok) {
            // The widths the operator has dragged stay; a column without a place stays hidden.
            MSFlexGrid1->bind(found.columns, found.rows);
            for (int c = kShownCols + 1; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
        } else {
            // Leaves just the title row, in step with the empty ids_; old rows without keys could
            // be seen but not edited.
            MSFlexGrid1->setRows(1);
        }
    }
    return ok;
}

// Makes the current conditions the valid ones and lists their dishes. listed_ has to be set before
// readList, which looks at nothing else.
void Frm系统设置菜单编辑器::SetSQL() {
    MSFlexGrid1->setUpdatesEnabled(false);
    listed_ = filter();
    // The dish dialog and the printout list the same rows in the same order.
    DishListWhere = listed_;
    readList();
    ShowColor();
    MSFlexGrid1->setUpdatesEnabled(true);
    backToGrid();
}

void Frm系统设置菜单编辑器::ShowColor() {
    if (ids_.empty()) return;
    // SetSQL calls this with drawing already switched off. Restoring the state found, instead of
    // simply switching drawing on, leaves it to SetSQL to show the finished list in one step.
    const bool updates = MSFlexGrid1->updatesEnabled();
    MSFlexGrid1->setUpdatesEnabled(false);
    {
        const ScopedFlag following(following_);
        for (int k = 1; k <= int(ids_.size()); ++k) {
            // The marks are chosen from what the cells hold, and the texts are cleared only
            // afterwards, in the last inner loop. That is why this belongs after a fresh readList.
            // A 折扣 of 0 gives the tick, any other value the cross.
            MSFlexGrid1->setCellPicture(k, kColDiscount, MSFlexGrid1->number(k, kColDiscount) == 0 ? Picture1 : Picture2);
            for (int c : {kColValid, kColMarket})
                MSFlexGrid1->setCellPicture(k, c, StoredYes(MSFlexGrid1->value(k, c)) ? Picture1 : Picture2);
            for (int c : {kColDiscount, kColValid, kColMarket}) MSFlexGrid1->setTextMatrix(k, c, {});
        }
        for (int c : {4, 7, 8, 10, 12, 15}) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
        for (int c : {kColDiscount, kColValid, kColMarket}) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
        MSFlexGrid1->setColAlignment(kColPrice, Qt::AlignRight | Qt::AlignVCenter);
        // The list ends on its first row after drawing. Callers that want to keep the operator's
        // place note row and top row beforehand and call restoreRow afterwards.
        MSFlexGrid1->setRow(1);
    }
    MSFlexGrid1->setUpdatesEnabled(updates);
}

void Frm系统设置菜单编辑器::Adjst() {
    // A grid with one row has only its titles and no dish to mark.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 16);
}

void Frm系统设置菜单编辑器::MSFlexGrid1_RowColChange() {
    // Row moves made under following_ are ignored here. The methods that make them call this once
    // themselves when they are done, mostly through backToGrid, so the final row is marked a
    // single time.
    if (following_ || ids_.empty()) return;
    const ScopedFlag following(following_);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

// The grid takes these colours itself on focus in and out.
void Frm系统设置菜单编辑器::MSFlexGrid1_GotFocus() { MSFlexGrid1->applyFocusColours(true); }
void Frm系统设置菜单编辑器::MSFlexGrid1_LostFocus() { MSFlexGrid1->applyFocusColours(false); }

void Frm系统设置菜单编辑器::focusGrid() {
    // Form_Load lays out and lists while the window may still be hidden; the focus for that case
    // is set up by setFirstFocus in the constructor.
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm系统设置菜单编辑器::backToGrid() {
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm系统设置菜单编辑器::treeToGrid() {
    SetSQL();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// Goes back to a noted place after the list was read again, as far as it still exists. If the last
// of 10 dishes was deleted, rows() is 10 with the title row, and the noted row 10 becomes 9. An
// empty list is left alone, since clamp needs a lower bound not above the upper one.
void Frm系统设置菜单编辑器::restoreRow(int row, int top) {
    if (MSFlexGrid1->rows() <= 1) return;
    const ScopedFlag following(following_);
    MSFlexGrid1->setRow(std::clamp(row, 1, MSFlexGrid1->rows() - 1));
    MSFlexGrid1->setTopRow(std::clamp(top, 1, MSFlexGrid1->rows() - 1));
}

void Frm系统设置菜单编辑器::fail(const std::exception& e) {
    ui::Msg(db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning);
}

// ---- buttons

void Frm系统设置菜单编辑器::TreeView1_Click() { SetSQL(); }
void Frm系统设置菜单编辑器::SmartNetXpButton查询_Click() { SetSQL(); }

void Frm系统设置菜单编辑器::SmartNetXpButton清空_Click() {
    // Clears the boxes but neither the tree's selection nor the sort order, so the category still
    // limits the list. The department becomes empty here, whereas Form_Load chooses the first one.
    Text1->clear();
    Text2->clear();
    DBCombo2->setText(QString());
    Chk时价->setChecked(false);
    SetSQL();
}

void Frm系统设置菜单编辑器::SmartNetXpButton排序_Click() { pop排序->popup(QCursor::pos()); }

void Frm系统设置菜单编辑器::pop名称_Click() {
    // The order stays in force for later queries until another is chosen or Form_Load goes back to
    // Sort::ById.
    sort_ = DishListFilter::Sort::ByName;
    SetSQL();
}

void Frm系统设置菜单编辑器::pop分类_Click() {
    sort_ = DishListFilter::Sort::ByCategory;
    SetSQL();
}

void Frm系统设置菜单编辑器::pop次序_Click() {
    sort_ = DishListFilter::Sort::ById;
    SetSQL();
}

void Frm系统设置菜单编辑器::SmartNetXpButton编辑_Click() {
    if (ids_.empty()) {
        backToGrid();
        return;
    }
    editDish(currentId());
}

void Frm系统设置菜单编辑器::editDish(qint64 id) {
    // Noted before the dialog opens, because ShowColor moves the grid to row 1 when the list is
    // read again.
    const int row = MSFlexGrid1->row();
    const int top = MSFlexGrid1->topRow();
    DishId = std::int32_t(id);
    DishListWhere = listed_;
    // Cleared first, so that a change left over from an earlier dialog does not count; true after
    // Run means that this dialog stored something.
    DataChanged = false;
    Frm系统设置菜单编辑表::Run();
    if (DataChanged) {
        // The list is read under the same listed_, so a dish that no longer meets the conditions
        // drops out and another may stand in its row.
        readList();
        ShowColor();
        restoreRow(row, top);
    }
    backToGrid();
}

void Frm系统设置菜单编辑器::SmartNetXpButton添加_Click() {
    readList();
    QString cat, catKey;
    // The new dish takes name and key of the selected category; both are empty when no node is
    // selected.
    if (QTreeWidgetItem* node = TreeView1->node(TreeView1->selectedKey())) {
        cat = node->text(0);
        catKey = TreeView1->keyOf(node);
    }
    qint64 added = 0;
    try {
        auto menu = db::Connection::open(MenuDbPath());
        // The dish is stored before it is edited, with zero amounts, marked valid and in the
        // department now in the box. It has no name until the dialog gives it one.
        menu->exec(QStringLiteral("INSERT INTO 菜单表 (单价, 折扣, 提成, 有效, 时价, 分类, 分类代码, 部门, 库存索引) "
                                  "VALUES (0, 0, 0, 1, 0, ?, ?, ?, 0)"),
                   {cat, catKey, DBCombo2->text()});
        // Must come from the connection that made the insert, before it is used for anything else.
        added = menu->lastInsertId();
    } catch (const std::exception& e) {
        fail(e);
        backToGrid();
        return;
    }
    readList();
    ShowColor();
    const int n = int(ids_.size());
    if (n > 0) {
        const ScopedFlag following(following_);
        MSFlexGrid1->setRow(n);
        // Scrolls the last row into view with up to eight rows above it: for 30 dishes the top row
        // is 22, for 5 the result of -3 is raised to 1.
        MSFlexGrid1->setTopRow(std::max(1, n - 1 - 7));
    }
    // The new dish is edited even where the list's order or conditions do not
    // make it the last row: the dish dialog always shows the dish it opens on.
    const auto at = std::find(ids_.begin(), ids_.end(), added);
    if (at != ids_.end()) {
        const ScopedFlag following(following_);
        MSFlexGrid1->setRow(int(at - ids_.begin()) + 1);
    }
    MSFlexGrid1_RowColChange();
    // Takes the key from the insert and not from currentId, as the new dish may be missing from a
    // list whose conditions it does not meet.
    editDish(added);
}

void Frm系统设置菜单编辑器::SmartNetXpButton删除_Click() {
    if (ids_.empty()) {
        backToGrid();
        return;
    }
    const int row = MSFlexGrid1->row();
    const int top = MSFlexGrid1->topRow();
    // Key, row and name are taken before the question is asked, so the dish named in it is the one
    // deleted. No is the default answer.
    const qint64 id = currentId();
    const QString name = MSFlexGrid1->textMatrix(row, kColName);
    if (ui::Msg(QStringLiteral("是否确定删除") + name + QStringLiteral("?"), QStringLiteral("菜单删除确认"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes) {
        backToGrid();
        return;
    }
    try {
        auto menu = db::Connection::open(MenuDbPath());
        menu->exec(QStringLiteral("DELETE FROM 菜单表 WHERE 自动编号 = ?"), {id});
    } catch (const std::exception& e) {
        fail(e);
    }
    // The list is read again after a failed deletion too, so it shows what is really stored.
    readList();
    ShowColor();
    restoreRow(row, top);
    backToGrid();
}

void Frm系统设置菜单编辑器::SmartNetXpButton拼音生成_Click() {
    if (ui::Msg(QStringLiteral("是否确定重新生成拼音?"), QStringLiteral("菜单删除确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes) {
        backToGrid();
        return;
    }
    if (ids_.empty()) return;
    try {
        // One transaction over both files: the abbreviations and the characters
        // the dictionary learns are kept together or not at all.
        db::UnitOfWork work(MenuDbPath(), {{QStringLiteral("dict"), LocalDbPath()}});
        db::Connection& c = work.db();
        // Covers the dishes in the list as last read, not the whole menu; narrowing the query
        // narrows this as well. An existing 拼音 is overwritten without being looked at.
        for (qint64 id : ids_) {
            // The name is read from the file, since it may have changed since the list was read.
            // The prefix main names the menu file; the second file is attached as dict.
            const db::Rows r = c.query(QStringLiteral("SELECT 名称 FROM main.菜单表 WHERE 自动编号 = ?"), {id});
            if (r.empty()) continue;  // deleted meanwhile at another workstation
            const QString name = r.rows[0][0].toString();
            const QString abbreviation = PinyinAbbreviation(name, c);
            c.exec(QStringLiteral("UPDATE main.菜单表 SET 拼音 = ? WHERE 自动编号 = ?"), {abbreviation, id});
            statusBar()->setPanelText(3, name + QStringLiteral("  ") + abbreviation);
        }
        // Nothing is kept before this point: an error at the last dish also drops the
        // abbreviations of those before it.
        work.commit();
    } catch (const std::exception& e) {
        // The panel names the last dish worked on, which would be misleading once its abbreviation
        // has not been stored.
        statusBar()->setPanelText(3, {});
        fail(e);
    }
    readList();
    ShowColor();
    backToGrid();
}

void Frm系统设置菜单编辑器::SmartNetXpButton打印_Click() {
    SmartNetXpButton打印->setEnabled(false);
    // The window takes no input while the print window is open. It has to be enabled again before
    // focusGrid, because a disabled widget cannot take the focus.
    setEnabled(false);
    DishListWhere = listed_;
    Frm系统设置菜单编辑器打印::Run();
    setEnabled(true);
    SmartNetXpButton打印->setEnabled(true);
    focusGrid();
    MSFlexGrid1_RowColChange();
}

void Frm系统设置菜单编辑器::SmartNetXpButton返回_Click() {
    // Stores the dragged column widths on the way out; the next Form_Load gets them back through
    // SetShow.
    SaveWidth();
    hide();
    reject();
}
