/*
 * Lets the user find one customer by name, abbreviation, type and trade, and hands the choice to
 * the opener through shared variables. Form_Load fills the two trees, but the first query runs
 * only when the window is shown: showEvent calls Form_Resize, which restores the tree selection
 * and then calls SetSQL. listed_, the row count of the last query, decides whether row changes and
 * a confirm have any effect. Both 确认 and 取消 store the tree positions that Form_Resize reads back.
 */
#include "customers/Frm选择客户名称.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "customers/PartnerViews.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <algorithm>

namespace {
const char* kTypeKey = "客户选择性质索引";
const char* kTradeKey = "客户选择行业索引";
constexpr int kGridTop = 1000, kTreeWidth = 2400, kWidth = 11000;
// Grid columns, counted from 1 because column 0 lies before the data. They follow the order of
// pickColumns: 编号 is its entry 0 and grid column 1, 客户性质代码 its entry 5 and column 6. Change both
// together.
enum { kId = 1, kName, kAbbrev, kType, kTrade, kTypeCode };

const QStringList& pickColumns() {
    static const QStringList cols{"编号", "客户名称", "缩写", "客户性质", "行业类别", "客户性质代码"};
    return cols;
}
}  // namespace

void Frm选择客户名称::Run() { ui::RunLoaded<Frm选择客户名称>(); }

Frm选择客户名称::Frm选择客户名称() : ui::Window("Frm选择客户名称", QStringLiteral("选择客户名称")) {
    resize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(8000));
    Frame1 = ui::NewGroup(this, "Frame1", "查询条件", ui::TwipsRect(60, 60, 8400, 860));
    auto label = [this](const char* text, int left) {
        auto* l = new QLabel(QString::fromUtf8(text), Frame1);
        l->setGeometry(ui::TwipsRect(left, 380, 800, 300));
    };
    label("客户名称", 120);
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(960, 330, 2600, 360));
    label("客户缩写", 3700);
    Text2 = ui::NewField("Text2", 0, Frame1, ui::TwipsRect(4540, 330, 1300, 360));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "搜索(&F)", Frame1, ui::TwipsRect(6000, 300, 1100, 420));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(7180, 300, 1100, 420));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(8560, 60, 2300, 860));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame2, ui::TwipsRect(80, 220, 1000, 420));
    SmartNetXpButton取消 = ui::NewButton("SmartNetXpButton取消", "取消(&Q)", Frame2, ui::TwipsRect(1160, 220, 1000, 420));

    TreeView性质 = new ui::TreeView("TreeView性质", this);
    TreeView性质->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView行业 = new ui::TreeView("TreeView行业", this);
    TreeView行业->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    // Only the header row until the first query; Adjst marks nothing while there is no second row.
    MSFlexGrid1->setRows(1);
    statusBar()->setObjectName("StatusBar1");
    setTabOrder(MSFlexGrid1, Text1);
    setTabOrder(Text1, Text2);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { SmartNetXpButton确认_Click(); }, [this] { SmartNetXpButton取消_Click(); });
    MSFlexGrid1->onDblClick = [this] { SmartNetXpButton确认_Click(); };
    QObject::connect(TreeView性质, &QTreeWidget::itemClicked, this, [this] { TreeView性质_Click(); });
    QObject::connect(TreeView行业, &QTreeWidget::itemClicked, this, [this] { TreeView行业_Click(); });
    // Enter in either box runs the query, as 搜索 does.
    setFieldKey(Text1, Qt::Key_Return, [this] { SetSQL(); });
    setFieldKey(Text2, Qt::Key_Return, [this] { SetSQL(); });
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm选择客户名称::Form_Load() {
    // Cleared on opening, as only 确认 sets it; 取消 relies on this and leaves it alone.
    PartnerOK = false;
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    if (GridFontSize > 0) MSFlexGrid1->setGridFontSize(GridFontSize);
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    db_ = OpenOrTell(CustomerDbPath());
    statusBar()->setPanelCount(2);
    statusBar()->setPanelText(1, QStringLiteral("F1:帮助     回车;确认     ESC:返回"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(6000));
    // The trees must be filled before the window is shown, since Form_Resize selects their nodes
    // by number.
    SetShowTree();
    SetShow();
    MSFlexGrid1->setFocus();
}

void Frm选择客户名称::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton查询->setFaceColor(AreaColor);
    SmartNetXpButton清空->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

void Frm选择客户名称::SetShowTree() {
    try {
        customers::FillTypeTree(TreeView性质, db_.get(), 100);
        customers::FillTradeTree(TreeView行业, db_.get(), 100);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Width 0 hides column 0, the id and the type code, which 确认 still reads from the grid. SetSQL
// calls this again after each binding.
void Frm选择客户名称::SetShow() {
    const int widths[] = {0, 0, 3500, 800, 1000, 1000, 0};
    for (int c = 0; c < int(std::size(widths)) && c < MSFlexGrid1->cols(); ++c)
        MSFlexGrid1->setColWidthTwips(c, widths[c]);
}

customers::ListFilter Frm选择客户名称::filter() const {
    customers::ListFilter f;
    f.criteria[customers::crit::Name] = Text1->text();
    f.criteria[customers::crit::Abbrev] = Text2->text();
    f.typeKey = customers::SelectedTypeKey(TreeView性质);
    f.trade = customers::SelectedTrade(TreeView行业);
    return f;
}

void Frm选择客户名称::SetSQL() {
    // Zero while the grid is being bound, so row changes raised meanwhile are ignored; it also
    // stays 0 if the query fails, which keeps 确认 from taking a row.
    listed_ = 0;
    try {
        listed_ = customers::BindPartners(MSFlexGrid1, db_, filter(), pickColumns());
    } catch (const std::exception& e) {
        ShowDbError(e);
        // After an error the grid is bound again with no connection and an empty filter, but with
        // the same columns, so that SetShow still finds its layout.
        customers::BindPartners(MSFlexGrid1, nullptr, {}, pickColumns());
    }
    SetShow();
    if (listed_ > 0) MSFlexGrid1->setRow(1);
    // Called directly, because setting row 1 need not report a change when the grid already stands
    // there.
    MSFlexGrid1_RowColChange();
}

void Frm选择客户名称::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kTypeCode);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
}

void Frm选择客户名称::MSFlexGrid1_RowColChange() {
    if (listed_ == 0) return;
    Adjst();
}

// Lays out the window, restores the tree selection and runs the query. With a MainHeight of 9000
// the window gets 8400 twips, the grid 6400 and each tree 3100; the second tree starts at 4300 and
// ends at 7400, level with the grid.
void Frm选择客户名称::Form_Resize() {
    if (laying_) return;  // its own resizing below
    // The resize below raises resizeEvent, which would call this method again and query once more.
    const ScopedFlag laying(laying_);
    const int H = MainHeight > 0 ? MainHeight - 600 : ui::PixelsToTwipsY(height());
    try {
        resize(width(), ui::TwipsToPixelsY(std::max(4000, H)));
        const int gh = std::max(0, ui::PixelsToTwipsY(height()) - kGridTop - 1000);
        const int th = std::max(0, gh / 2 - 100);
        TreeView性质->setGeometry(ui::TwipsRect(60, kGridTop, kTreeWidth, th));
        TreeView行业->setGeometry(ui::TwipsRect(60, kGridTop + th + 200, kTreeWidth, th));
        MSFlexGrid1->setGeometry(
            ui::TwipsRect(kTreeWidth + 120, kGridTop, std::max(0, ui::PixelsToTwipsX(width()) - kTreeWidth - 240), gh));
    } catch (const std::exception& e) {
        qCWarning(lcCustomers, "Frm选择客户名称: layout failed: %s", e.what());
    }
    // A remembered number with no node selects nothing; the tree then takes its first node.
    for (auto [tree, key] : {std::pair{TreeView性质, kTypeKey}, std::pair{TreeView行业, kTradeKey}}) {
        const int n = GetCustStateInt(QString::fromUtf8(key));
        // The old selection is dropped first; otherwise a number without a node would leave it
        // standing, and the test for 0 below would not notice.
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
        tree->selectIndex(n);
        if (tree->selectedIndex() == 0) tree->selectIndex(1);
    }
    // Comes after the trees, because filter() reads their selection.
    SetSQL();
    MSFlexGrid1->setFocus();
}

void Frm选择客户名称::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    if (shown_ && isVisible()) Form_Resize();
}

void Frm选择客户名称::showEvent(QShowEvent* e) {
    ui::Window::showEvent(e);
    if (shown_) return;
    // Set before the layout and never reset here: resizes before the first show are ignored, and
    // showing the window again does not repeat the query.
    shown_ = true;
    Form_Resize();
}

void Frm选择客户名称::SmartNetXpButton清空_Click() {
    // The emptied boxes count from the next query on.
    Text1->clear();
    Text2->clear();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm选择客户名称::storeTrees() {
    SetCustStateInt(QString::fromUtf8(kTypeKey), std::int16_t(TreeView性质->selectedIndex()));
    SetCustStateInt(QString::fromUtf8(kTradeKey), std::int16_t(TreeView行业->selectedIndex()));
}

void Frm选择客户名称::SmartNetXpButton确认_Click() {
    const int r = MSFlexGrid1->row();
    // Accepts rows 1 to listed_ only; with 5 customers listed these are 1 to 5. On the header or
    // an empty list the window stays open and nothing is changed.
    if (listed_ == 0 || r < 1 || r > listed_) return;
    storeTrees();
    CustId = PartnerId = MSFlexGrid1->textMatrix(r, kId).toInt();
    PartnerName = MSFlexGrid1->textMatrix(r, kName);
    PartnerTypeCode = MSFlexGrid1->textMatrix(r, kTypeCode);
    DataChanged = true;
    PartnerOK = true;
    hide();
    accept();
}

void Frm选择客户名称::SmartNetXpButton取消_Click() {
    storeTrees();
    DataChanged = false;
    hide();
    reject();
}
