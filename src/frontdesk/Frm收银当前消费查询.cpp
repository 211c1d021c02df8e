/*
 * Lists the lines ordered and not yet settled, narrowed by four fields and a category tree. SetSQL
 * turns the fields into a ConsumptionFilter through filter(), reads the count and totals once, and
 * binds the grid to a callback that fetches lines a page at a time from the pager. Form_Load fills
 * the choices, columns and tree but runs no query; the first Layout does, and each later completed
 * Layout queries again. The connection menu_, the totals and the pager are members because pages
 * are still read after SetSQL has returned. following_ keeps the row handler quiet during binding,
 * and laying_ stops Layout from entering itself.
 */
#include "frontdesk/Frm收银当前消费查询.h"

#include "common/CodeTree.h"
#include "common/Formats.h"
#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Window.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "setup/MenuCategories.h"

#include <QMouseEvent>
#include <algorithm>

namespace {

// Grid columns: grid column k shows the k-th column of an ordered line.
constexpr int kColName = 2, kColQty = 3, kColPrice = 4, kColUnit = 5, kColClass = 6, kColDate = 7, kColTime = 8,
              kColClerk = 9, kColTableNo = 10, kColHandler = 19;
// Twips. The constructor lays the controls out for this width, and Layout widens a narrower window
// to it.
constexpr int kMinWidth = 12000;
// The pager and the grid both get this number. They have to agree, or page n of the grid would not
// be page n of the pager.
constexpr int kPageRows = 200;
constexpr int kTreeLeft = 200, kTreeWidth = 2400, kGridTop = 1560;
const char* const kWidthKey = "当前销售菜单查询";

const char* kHelpGrid = "回车:查询编辑     ESC:返回";
const char* kHelpText = "回车:下一项     F2:切换窗口";
const char* kHelpDept = "回车:下一项     F2:切换窗口     F3:上一项     F4:下拉菜单";
const char* kHelpHandler = "回车:确认     F2:切换窗口     F3:上一项     F4:下拉菜单";

// The shown columns and the width slot each takes; 输入员 and 经办人 share one.
const std::pair<int, const char*> kShown[] = {
    {kColName, "名称"}, {kColQty, "份数"}, {kColPrice, "单价"},     {kColUnit, "单位"},       {kColClass, "分类"},
    {kColDate, "日期"}, {kColTime, "时间"}, {kColClerk, "经办人"}, {kColTableNo, "台号"}, {kColHandler, "经办人"}};

QLabel* label(const char* name, const char* caption, QWidget* parent, int x) {
    // Position and size are the same for the labels except for the left edge. 经办人 is longer than
    // the other captions, so the constructor widens Label4 afterwards.
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    l->setGeometry(ui::TwipsRect(x, 270, 600, 300));
    return l;
}

}  // namespace

void Frm收银当前消费查询::Run() { ui::RunLoaded<Frm收银当前消费查询>(); }

Frm收银当前消费查询::Frm收银当前消费查询()
    : ui::Window("Frm收银当前消费查询", QStringLiteral("当前消费项目查询(未结帐)"), true) {
    resize(ui::TwipsToPixelsX(kMinWidth), ui::TwipsToPixelsY(8400));

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(ui::TwipsRect(60, 0, kMinWidth - 130, 700));
    SmartNetXpButton退出 = ui::NewButton("SmartNetXpButton退出", "返回(&Q)", Frame2, ui::TwipsRect(100, 160, 1300, 420));

    Frame1 = new QGroupBox(QStringLiteral("查询条件"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(ui::TwipsRect(kTreeLeft, 760, kMinWidth - 400, 720));
    Label1 = label("Label1", "名称", Frame1, 120);
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(720, 240, 1600, 330));
    Label2 = label("Label2", "台号", Frame1, 2440);
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(3040, 240, 1000, 330));
    Label3 = label("Label3", "部门", Frame1, 4160);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(4760, 240, 1500, 330));
    Label4 = label("Label4", "经办人", Frame1, 6380);
    Label4->resize(ui::TwipsToPixelsX(800), Label4->height());
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(7200, 240, 1500, 330));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(8900, 200, 1200, 400));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(10200, 200, 1200, 400));

    TreeView1 = new ui::TreeView("TreeView1", this);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setHeaderHidden(true);
    TreeView1->setGeometry(ui::TwipsRect(kTreeLeft, kGridTop, kTreeWidth, 5000));
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid1->setGeometry(ui::TwipsRect(kTreeLeft + kTreeWidth + 200, kGridTop, 8000, 5000));

    statusBar()->setObjectName("StatusBar1");
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid), 9);
    setHelpLine(Text1, QString::fromUtf8(kHelpText), 9);
    setHelpLine(Text2, QString::fromUtf8(kHelpText), 9);
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpDept), 9);
    setHelpLine(DBCombo2, QString::fromUtf8(kHelpHandler), 9);

    ui::SetTabChain({MSFlexGrid1, Text1, Text2, DBCombo1, DBCombo2, SmartNetXpButton查询, SmartNetXpButton清空, TreeView1,
                  SmartNetXpButton退出});

    // Keys of the filter fields; Up and F3 in the name box are the operator's to press for nothing.
    auto toGrid = [this] { MSFlexGrid1->setFocus(); };
    // Makes a handler that moves the focus to one field. The inner function copies the pointer, so
    // it stays valid after the constructor has returned.
    auto to = [](QWidget* w) { return [w] { ui::Window::focusField(w); }; };
    auto nothing = [] {};
    setFieldKey(Text1, Qt::Key_Return, to(Text2));
    setFieldKey(Text1, Qt::Key_Down, to(Text2));
    setFieldKey(Text1, Qt::Key_Up, nothing);
    setFieldKey(Text1, Qt::Key_F3, nothing);
    setFieldKey(Text1, Qt::Key_F2, toGrid);
    setFieldKey(Text2, Qt::Key_Return, to(DBCombo1));
    setFieldKey(Text2, Qt::Key_Down, to(DBCombo1));
    setFieldKey(Text2, Qt::Key_Up, to(Text1));
    setFieldKey(Text2, Qt::Key_F3, to(Text1));
    setFieldKey(Text2, Qt::Key_F2, toGrid);
    setFieldKey(DBCombo1, Qt::Key_Return, to(DBCombo2));
    setFieldKey(DBCombo1, Qt::Key_F3, to(Text2));
    setFieldKey(DBCombo1, Qt::Key_F2, toGrid);
    setFieldKey(DBCombo1, Qt::Key_Delete, [this] { DBCombo1->setText({}); });
    // Enter in the last field starts the query, and SetSQL then puts the focus into the grid.
    // Entering the four fields with Enter alone thus ends on the result.
    setFieldKey(DBCombo2, Qt::Key_Return, [this] { SmartNetXpButton查询_Click(); });
    setFieldKey(DBCombo2, Qt::Key_F3, to(DBCombo1));
    setFieldKey(DBCombo2, Qt::Key_F2, toGrid);
    setFieldKey(DBCombo2, Qt::Key_Delete, [this] { DBCombo2->setText({}); });
    OnGridEnterEscape(MSFlexGrid1, to(Text1), [this] { SmartNetXpButton退出_Click(); });
    // The two text boxes are watched so that eventFilter can select their text when the focus
    // arrives.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    // Pages are read by the grid's callback, also after the try block in SetSQL has ended, so
    // their errors need a way of their own to the operator.
    TellPageErrors(MSFlexGrid1);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { TreeView1_Click(); });
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm收银当前消费查询::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(windowState() | Qt::WindowMaximized);
    UseGridFont(this, {MSFlexGrid1});
    // The odd panels up to 7 hold captions, and ValuePrice writes the figures into panels 2, 4, 6
    // and 8. The ninth and widest starts empty.
    statusBar()->setPanelCount(9);
    const std::pair<const char*, int> panels[] = {{"记录总数", 1200}, {"", 800},  {"总金额", 1200},
                                                  {"", 1000},         {"总成本", 1200}, {"", 1000},
                                                  {"总提成", 1200},   {"", 1000}, {"", 5000}};
    int n = 0;
    for (auto [text, twips] : panels) {
        statusBar()->setPanelText(++n, QString::fromUtf8(text));
        statusBar()->setPanelWidth(n, ui::TwipsToPixelsX(twips));
    }
    SetColor();
    UseListColours(MSFlexGrid1);

    if (auto cash = OpenOrTell(CashDbPath())) LoadTable(Dat部门, cash, QStringLiteral("部门表"));
    DBCombo1->fill(lookup::ColumnTexts(Dat部门, QStringLiteral("部门")));
    // The list starts with the current department as its filter. Emptying the box, by Delete or
    // the 清空 button, leaves the department in the filter empty.
    DBCombo1->setText(CurDept);
    WorkDept = CurDept;

    // Kept for the life of the window, since both the totals and the later pages are read over it.
    // If it is not there, SetSQL shows zero totals and no lines, and the tree stays empty.
    menu_ = OpenOrTell(MenuDbPath());
    if (auto car = OpenOrTell(CarDbPath()))
        LoadRecords(Dat经办人,
                    [&] { return db::Recordset::query(car, QStringLiteral("SELECT 姓名 FROM 员工档案 ORDER BY rowid")); });
    DBCombo2->fill(lookup::ColumnTexts(Dat经办人, QStringLiteral("姓名")));
    DBCombo2->setText({});

    // The grid has its columns before any query, so the widths have somewhere to go.
    MSFlexGrid1->bind(OrderedLineColumns(), {});
    SetShow();
    // The tree is filled and its first node selected before the first Layout, because filter()
    // reads the selection when the query runs.
    SetTreeShow();
    MSFlexGrid1->setFocus();
}

// ---- the query

ConsumptionFilter Frm收银当前消费查询::filter() const {
    ConsumptionFilter f;
    f.name = Text1->text();
    f.tableNo = Text2->text();
    f.dept = DBCombo1->text();
    f.handler = DBCombo2->text();
    // The first node stands for every category, whatever it holds.
    if (TreeView1->selectedIndex() > 1) f.categoryKey = TreeView1->selectedKey();
    return f;
}

void Frm收银当前消费查询::SetSQL() {
    // Both results are built in locals and handed to the members together. After an error the
    // totals are zero and the pager is gone, so no old lines stand beside new totals.
    ConsumptionTotals totals;
    std::unique_ptr<KeysetPager> pager;
    if (menu_) {
        try {
            const ConsumptionFilter f = filter();
            // The totals come first because the pager is built from them as well as from the
            // filter.
            totals = ReadConsumptionTotals(*menu_, f);
            pager = std::make_unique<KeysetPager>(ConsumptionPager(f, totals, kPageRows));
        } catch (const std::exception& e) {
            totals = {};
            pager.reset();
            ShowDbError(e);
        }
    }
    totals_ = totals;
    Dat菜单 = std::move(pager);
    {
        // Binding moves the grid's row. The flag makes MSFlexGrid1_RowColChange return meanwhile,
        // and the handler is called by hand once the columns are aligned.
        const ScopedFlag following(following_);
        MSFlexGrid1->bindPaged(OrderedLineColumns(), totals_.count, kPageRows, [this](int page) {
            std::vector<std::vector<QVariant>> rows;
            if (Dat菜单 && menu_) rows = Dat菜单->page(*menu_, page).rows;
            // Grid column k is element k - 1 of a row, so the price in column 4 is r[3]. It is
            // formatted here because only the pages asked for are read.
            for (auto& r : rows) r[kColPrice - 1] = FormatAmount(r[kColPrice - 1].toDouble());
            return rows;
        });
    }
    ValuePrice();
    for (int c : {kColQty, kColUnit, kColClass, kColDate, kColTime, kColClerk, kColTableNo, kColHandler})
        MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
    MSFlexGrid1->setColAlignment(kColPrice, Qt::AlignRight | Qt::AlignVCenter);
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// The totals as the query gave them; the 单价 cells are formatted as their pages are read.
void Frm收银当前消费查询::ValuePrice() {
    statusBar()->setPanelText(2, QString::number(totals_.count));
    statusBar()->setPanelText(4, FormatAmount(totals_.amount));
    statusBar()->setPanelText(6, FormatAmount(totals_.cost));
    statusBar()->setPanelText(8, FormatAmount(totals_.commission));
}

// ---- the category tree

void Frm收银当前消费查询::SetTreeShow() {
    TreeView1->clearNodes();
    if (!menu_) return;
    std::vector<menucat::Category> rows;
    try {
        // The tree was emptied above, so a failed read leaves it without nodes and filter()
        // without a category.
        rows = menucat::LoadCategories(*menu_);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    codetree::FillTree(TreeView1, rows, 200);
    // Selecting by program sends no itemClicked, so filling the tree starts no query of its own.
    TreeView1->selectIndex(1);
}

void Frm收银当前消费查询::TreeView1_Click() { SetSQL(); }

// ---- widths and layout

void Frm收银当前消费查询::SetShow() {
    LoadCashWidthOrKeep(QString::fromUtf8(kWidthKey));
    // Columns are first set to 0, so those missing from kShown stay invisible although the query
    // delivers them.
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (auto [c, slot] : kShown) MSFlexGrid1->setColWidthTwips(c, CashWidths[slot]);
}

void Frm收银当前消费查询::SaveWidth() {
    try {
        // 经办人 last: the shared slot keeps the 经办人 column's width, not 输入员's.
        SaveShownCashWidths(QString::fromUtf8(kWidthKey), *MSFlexGrid1, kShown);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm收银当前消费查询::Layout() {
    // The resize below can send another resize event, which calls Layout again. That inner call
    // ends here, and the outer one finishes with the new size.
    if (laying_) return;
    {
        const ScopedFlag laying(laying_);
        // Set at the first layout, so that showEvent does not lay out and query a second time when
        // a resize event came before it.
        laidOut_ = true;
        if (ui::PixelsToTwipsX(width()) < kMinWidth) resize(ui::TwipsToPixelsX(kMinWidth), height());
        const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
        auto twips = [](int px, bool x) { return x ? ui::PixelsToTwipsX(px) : ui::PixelsToTwipsY(px); };
        Frame2->resize(ui::TwipsToPixelsX(std::max(0, W - 130)), Frame2->height());
        Frame1->resize(ui::TwipsToPixelsX(std::max(0, W - 400)), Frame1->height());
        const int treeLeft = twips(TreeView1->x(), true), treeWidth = twips(TreeView1->width(), true);
        const int gridTop = twips(MSFlexGrid1->y(), false);
        // The space under the grid is 500 twips and the height of the filter frame. With H = 8400,
        // a grid top of 1560 and a frame of 720 the height is 5620, rounding to pixels aside.
        const int gridHeight = std::max(0, H - gridTop - 500 - twips(Frame1->height(), false));
        MSFlexGrid1->setGeometry(ui::TwipsRect(treeLeft + treeWidth + 200, gridTop, std::max(0, W - treeWidth - 800),
                                               gridHeight));
        TreeView1->resize(TreeView1->width(), ui::TwipsToPixelsY(gridHeight));
        TreeView1->setFocus();
    }
    // This runs after laying_ has been released and moves the focus from the tree to the grid. A
    // change of the window's size therefore also reads the totals and lines anew.
    SetSQL();
}

void Frm收银当前消费查询::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Layout();
}

void Frm收银当前消费查询::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    if (!laidOut_) Layout();
}

// A double click on the window's own surface keeps the dragged widths and queries again.
void Frm收银当前消费查询::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    if (childAt(e->position().toPoint())) return;
    Form_DblClick();
}

void Frm收银当前消费查询::Form_DblClick() {
    // Dragged widths are stored before SetShow loads the stored row again; the other way round
    // they would be lost.
    SaveWidth();
    SetShow();
    Layout();
}

// A box that gains the focus, by key, click or Tab, has all its text selected.
bool Frm收银当前消费查询::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && (o == Text1 || o == Text2)) static_cast<QLineEdit*>(o)->selectAll();
    return ui::Window::eventFilter(o, e);
}

// ---- rows

void Frm收银当前消费查询::Adjst() {
    if (totals_.count > 0) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kColHandler);
}

void Frm收银当前消费查询::MSFlexGrid1_RowColChange() {
    // Row 0 is the heading, and rows past the count hold no line. In both cases, and while the
    // grid is being bound, nothing is marked.
    if (following_ || MSFlexGrid1->row() < 1 || MSFlexGrid1->row() > totals_.count) return;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

void Frm收银当前消费查询::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton查询->setFaceColor(AreaColor);
    SmartNetXpButton清空->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton退出->setFaceColor(MenuColor);
}

// ---- buttons

void Frm收银当前消费查询::SmartNetXpButton查询_Click() { SetSQL(); }

void Frm收银当前消费查询::SmartNetXpButton清空_Click() {
    // The four fields are emptied but the tree keeps its selection, so a chosen category still
    // narrows the list that is read next.
    Text1->clear();
    Text2->clear();
    DBCombo1->setText({});
    DBCombo2->setText({});
    SetSQL();
}

void Frm收银当前消费查询::SmartNetXpButton退出_Click() { closeWindow(); }

void Frm收银当前消费查询::closeWindow() {
    // The widths are read from the grid before the window goes. SaveWidth reports its own errors,
    // so the window closes even if they could not be stored.
    SaveWidth();
    hide();
    accept();
}
