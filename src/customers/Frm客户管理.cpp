/*
 * Shows the customers as a list narrowed by a type tree, a trade tree and the query fields, and
 * opens the windows that edit, print or search them. Tree nodes, the shared CustFilter texts and
 * sort_ are gathered by filter(); requery binds its rows to the grid, and SetSQL wraps that with
 * the cursor, the first row and the focus. Other windows are reached through shared variables
 * (CustId, EditorRows, LastListFilter, DataChanged), which must be set before OpenWindow and read
 * right after it. Column widths travel between the grid, CustomerWidths and the stored 客户宽度.
 * Form_Load fills the trees, and Layout selects their nodes before it queries.
 */
#include "customers/Frm客户管理.h"

#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "customers/PartnerViews.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <algorithm>

namespace {
const char* kTypeKey = "客户管理性质索引";
const char* kTradeKey = "客户管理行业索引";
constexpr int kMinWidth = 12000;
constexpr int kGridTop = 1900, kTreeWidth = 2400;
constexpr int kColId = 1, kColName = 3;  // grid columns follow the fixed column 0
constexpr int kLastMarked = 31;

// The 客户宽度 row (1-based) whose width each grid column takes; 0: always hidden.
int widthRowOf(int gridCol) {
    if (gridCol == 2) return 26;                    // 登入日期
    // Columns 3 to 26 take rows 1 to 24: the name in column 3 reads row 1, column 26 reads row 24.
    if (gridCol >= 3 && gridCol <= 26) return gridCol - 2;
    switch (gridCol) {
    case 28: return 25;  // 备注
    case 30: return 27;  // 会员卡编号
    case 31: return 28;  // 折扣
    case 33: return 29;  // 会员卡类型
    // Columns 0, 1, 27, 29, 32 and those from 34 on end here. The id in column 1 is therefore
    // never visible, yet it stays in the grid as the list's idColumn.
    default: return 0;
    }
}

}  // namespace

void Frm客户管理::Run() { ui::RunLoaded<Frm客户管理>(); }

Frm客户管理::Frm客户管理()
    : PagedListWindow("Frm客户管理", QStringLiteral("客户管理"),
                      {.gridTop = kGridTop,
                       .treeWidth = kTreeWidth,
                       .areaMargin = 450,
                       .lastMarked = kLastMarked,
                       .idColumn = kColId,
                       .focusedSelection = true}) {
    Frame2 = makeButtonBar(
        "Frame2",
        {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
         {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
         {&SmartNetXpButton编辑, "SmartNetXpButton编辑", "编辑(&E)", [this] { SmartNetXpButton编辑_Click(); }},
         {&SmartNetXpButton打印, "SmartNetXpButton打印", "打印(&P)", [this] { SmartNetXpButton打印_Click(); }},
         {&SmartNetXpButton排序, "SmartNetXpButton排序", "排序(&R)", [this] { SmartNetXpButton排序_Click(); }},
         {&SmartNetXpButton设置, "SmartNetXpButton设置", "表栏(&Z)", [this] { SmartNetXpButton设置_Click(); }},
         {&SmartNetXpButton组合搜索, "SmartNetXpButton组合搜索", "组合(&C)",
          [this] { SmartNetXpButton组合搜索_Click(); }},
         {&SmartNetXpButton退出, "SmartNetXpButton退出", "返回(&Q)", [this] { SmartNetXpButton退出_Click(); }}});

    Frame1 = makeQueryFrame("Frame1", QStringLiteral("查询"), 700);
    // Needs Frame1 to exist already, as it becomes the parent that owns and shows the label.
    auto label = [this](const char* text, int left) {
        auto* l = new QLabel(QString::fromUtf8(text), Frame1);
        l->setGeometry(ui::TwipsRect(left, 300, 800, 300));
    };
    label("客户名称", 120);
    Text1 = ui::NewField("Text1", 0, Frame1, ui::TwipsRect(920, 260, 1800, 360));
    label("客户来源", 2820);
    DBCombo6 = new ui::DataCombo("DBCombo6", true, Frame1);
    DBCombo6->setGeometry(ui::TwipsRect(3620, 260, 1300, 360));
    label("业务员", 5020);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame1);
    DBCombo1->setGeometry(ui::TwipsRect(5700, 260, 1300, 360));
    label("客户状态", 7100);
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(7900, 260, 1300, 360));
    SmartNetXpButton查询 = ui::NewButton("SmartNetXpButton查询", "查询(&S)", Frame1, ui::TwipsRect(9300, 230, 1000, 400));
    SmartNetXpButton清空 = ui::NewButton("SmartNetXpButton清空", "清空(&C)", Frame1, ui::TwipsRect(10360, 230, 1000, 400));

    Frame3 = ui::NewFrame(this, "Frame3", ui::TwipsRect(60, 1380, kMinWidth - 450, 480));
    useAreaFrame(Frame3);
    SmartNetXpButton联系人 = ui::NewButton("SmartNetXpButton联系人", "联系人(&L)", Frame3, ui::TwipsRect(100, 40, 1200, 400));

    TreeView性质 = new ui::TreeView("TreeView性质", this);
    TreeView性质->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView行业 = new ui::TreeView("TreeView行业", this);
    TreeView行业->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Placed before the tab order and the key handlers below, which all take MSFlexGrid1.
    makeGrid();

    pop排序 = makeMenu("pop排序", QStringLiteral("排序"),
                       {{&pop登入日期, "pop登入日期", "登入日期", [this] { pop登入日期_Click(); }},
                        {&pop客户名称, "pop客户名称", "客户名称", [this] { pop客户名称_Click(); }},
                        {&pop客户性质, "pop客户性质", "客户性质", [this] { pop客户性质_Click(); }},
                        {&pop行业类别, "pop行业类别", "行业类别", [this] { pop行业类别_Click(); }},
                        {&pop输入次序, "pop输入次序", "输入次序", [this] { pop输入次序_Click(); }}});

    setTabOrder(MSFlexGrid1, SmartNetXpButton添加);

    useGridKeys([this] { SmartNetXpButton编辑_Click(); }, [this] { SmartNetXpButton退出_Click(); });
    setFieldKey(MSFlexGrid1, Qt::Key_F2, [this] { focusField(Text1); });
    setHelpLine(MSFlexGrid1, QStringLiteral("回车:修改     F2:切换查询"), 3);
    setHelpLine(Text1, QStringLiteral("回车:下一项"), 3);
    setHelpLine(DBCombo6, QStringLiteral("回车:下一项    F3:上一项     F4:下拉菜单"), 3);
    setHelpLine(DBCombo1, QStringLiteral("回车:确认    F3:上一项     F4:下拉菜单"), 3);
    // Enter walks from Text1 to DBCombo6 to DBCombo1 and there runs the query; F3 walks the same
    // way back.
    setFieldKey(Text1, Qt::Key_Return, [this] { focusField(DBCombo6); });
    setFieldKey(Text1, Qt::Key_Down, [this] { focusField(DBCombo6); });
    setFieldKey(DBCombo6, Qt::Key_Return, [this] { focusField(DBCombo1); });
    setFieldKey(DBCombo6, Qt::Key_F3, [this] { focusField(Text1); });
    setFieldKey(DBCombo6, Qt::Key_F4, [this] { DBCombo6->showPopup(); });
    setFieldKey(DBCombo1, Qt::Key_Return, [this] { SmartNetXpButton查询_Click(); });
    setFieldKey(DBCombo1, Qt::Key_F3, [this] { focusField(DBCombo6); });
    setFieldKey(DBCombo1, Qt::Key_F4, [this] { DBCombo1->showPopup(); });
    // Esc puts back the text the field had when it was entered. One entered_ serves all three
    // fields, because only the focused one can need it.
    for (QWidget* f : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(DBCombo6), static_cast<QWidget*>(DBCombo1)})
        setFieldKey(f, Qt::Key_Escape, [this, f] { restore(f); });
    onFieldEntered({Text1, DBCombo6, DBCombo1}, [this](QWidget* f) { remember(f); });

    // itemClicked comes from the user's mouse only. Nodes selected by code, as in Layout, do not
    // raise it, so such code has to start the query itself.
    QObject::connect(TreeView性质, &QTreeWidget::itemClicked, this, [this] { TreeView性质_Click(); });
    QObject::connect(TreeView行业, &QTreeWidget::itemClicked, this, [this] { TreeView行业_Click(); });
    SmartNetXpButton联系人->onClick = [this] { SmartNetXpButton联系人_Click(); };
    SmartNetXpButton查询->onClick = [this] { SmartNetXpButton查询_Click(); };
    SmartNetXpButton清空->onClick = [this] { SmartNetXpButton清空_Click(); };
}

// The window opens even without the file: db_ is then null, the two file lists stay unfilled, and
// the later steps test or pass on the null pointer. The order counts, since the trees must have
// their nodes before Layout can select any.
void Frm客户管理::Form_Load() {
    LoadLooks(true);
    usePanels(4, {{QStringLiteral("客户总数"), 1000}, {QString(), 1000}, {QString(), 5000}});

    db_ = OpenOrTell(CustomerDbPath());
    // Both lists share one try, so an error in the first also skips the second; the user gets one
    // message and the window goes on loading.
    if (db_) {
        try {
            DBCombo6->fill(customers::ListEntries(*db_, QStringLiteral("客户来源")));
            DBCombo2->fill(customers::ListEntries(*db_, QStringLiteral("客户状态")));
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    lookup::FillOrTell(DBCombo1, [] { return lookup::StaffNames(); });
    for (ui::DataCombo* c : {DBCombo6, DBCombo1, DBCombo2}) c->setText({});
    SetShowTree();
    SetShow();
    sort_ = customers::Sort::Input;
    MSFlexGrid1_RowColChange();
}

// The trees receive a plain pointer that is null when the file did not open. An error in the type
// tree leaves the trade tree unfilled as well.
void Frm客户管理::SetShowTree() {
    try {
        customers::FillTypeTree(TreeView性质, db_.get(), 100);
        customers::FillTradeTree(TreeView行业, db_.get(), 100);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Rows count from 1 and the array from 0: grid column 5 has row 3 and takes CustomerWidths[2].
void Frm客户管理::applyWidths() {
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) {
        const int row = widthRowOf(c);
        // A negative width (a column the chooser does not offer) hides its column as 0 does.
        const int w = row > 0 ? CustomerWidths[std::size_t(row - 1)] : 0;
        MSFlexGrid1->setColWidthTwips(c, std::max(0, w));
    }
}

// A failed load is reported, and the widths already in CustomerWidths are applied all the same.
void Frm客户管理::SetShow() {
    try {
        LoadCustomerWidth();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    applyWidths();
}

// Takes the widths as the grid shows them now, dragged ones included, and stores them. A column at
// 1500 dragged to 1800 becomes 1800, while one at -1500 that shows as 0 stays -1500, so it is
// still marked as not offered. Columns without a width row are passed over.
void Frm客户管理::SaveWidth() {
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) {
        const int row = widthRowOf(c);
        if (row == 0) continue;
        auto& w = CustomerWidths[std::size_t(row - 1)];
        const int shown = MSFlexGrid1->colWidthTwips(c);
        // A column not offered keeps its negative width while the grid shows it hidden.
        if (!(w < 0 && shown == 0)) w = shown;
    }
    try {
        SaveCustomerWidth();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Built anew from the current state at each call. Code that needs one and the same list over
// several steps, such as adding a row, must keep the returned copy.
customers::ListFilter Frm客户管理::filter() const {
    customers::ListFilter f;
    f.criteria = CustFilter;
    f.typeKey = customers::SelectedTypeKey(TreeView性质);
    f.trade = customers::SelectedTrade(TreeView行业);
    f.sort = sort_;
    return f;
}

int Frm客户管理::requery() {
    const customers::ListFilter f = filter();
    customers::LastListFilter = f;
    // Zeroed before the read, so a failure leaves a count of 0 and not that of the previous list.
    setListed(0);
    const int cols = MSFlexGrid1->cols();
    try {
        setListed(customers::BindPartners(MSFlexGrid1, db_, f, customers::PartnerColumns()));
    } catch (const std::exception& e) {
        ShowDbError(e);
        // Binds again without a connection, so nothing more is read from the file after the error.
        customers::BindPartners(MSFlexGrid1, nullptr, f, customers::PartnerColumns());
    }
    if (MSFlexGrid1->cols() != cols) applyWidths();  // binding keeps the widths of existing columns
    // The count follows every query, an add or a delete included.
    statusBar()->setPanelText(2, QString::number(listed()));
    return listed();
}

// Unlike SetSQL, this neither picks a row nor moves the focus; that is left to the caller.
void Frm客户管理::Relist() {
    MSFlexGrid1->hide();
    requery();
    MSFlexGrid1->show();
}

// Counts from 0 in the list as filtered now; -1 when the row is not in it or the file is not open.
// Grid rows are one higher.
int Frm客户管理::positionOf(qint64 id) { return db_ ? customers::PositionOf(*db_, filter(), id) : -1; }

void Frm客户管理::SetSQL() {
    // No event is handled while the query runs, so the grid needs no hiding meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // requery catches its database errors itself, so the cursor is restored after a failed query
    // too. Override cursors stack, and each one set needs its own restore.
    requery();
    QApplication::restoreOverrideCursor();
    if (listed() > 0) MSFlexGrid1->setRow(1);
    // Called for an empty list too, where no row was set.
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

// Sorting is done by the query, not in the grid, so the whole list is read again and the selection
// returns to the first row.
void Frm客户管理::sortBy(customers::Sort s) {
    sort_ = s;
    SetSQL();
}

void Frm客户管理::SmartNetXpButton排序_Click() { pop排序->popup(QCursor::pos()); }

// The fields replace the whole set of criteria: it is cleared first, so that none from an earlier
// combined search stays in force unseen. The tree nodes and the sort order still apply.
void Frm客户管理::SmartNetXpButton查询_Click() {
    ClearCustomerFilter();
    CustFilter[customers::crit::Name] = Text1->text();
    CustFilter[customers::crit::Source] = DBCombo6->text();
    CustFilter[customers::crit::Salesman] = DBCombo1->text();
    CustFilter[customers::crit::State] = DBCombo2->text();
    SetSQL();
}

// Drops the criteria only; the selected type and trade go on narrowing the list.
void Frm客户管理::SmartNetXpButton清空_Click() {
    ClearCustomerFilter();
    for (ui::DataCombo* c : {DBCombo6, DBCombo1, DBCombo2}) c->setText({});
    SetSQL();
}

// Returns the id when the editor reported a change through DataChanged, otherwise nothing. The
// flag is shared by several windows, so it is cleared just before opening. The id must fit 32
// bits, the width of CustId.
std::optional<qint64> Frm客户管理::openEditor(qint64 id, bool listedRow) {
    CustId = std::int32_t(id);
    // The editor steps through the list's rows; a row the list does not show is edited alone.
    customers::EditorRows = listedRow ? filter() : customers::ListFilter::Row(id);
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm客户编辑"), QStringLiteral("客户编辑"));
    // Cleared here as well, so that a list the editor did not take cannot reach the next opener.
    customers::EditorRows.reset();
    if (!DataChanged) return std::nullopt;
    return id;
}

void Frm客户管理::SmartNetXpButton编辑_Click() {
    // An empty list has no current row to take an id from.
    if (listed() == 0) return;
    editRow(currentId());
}

void Frm客户管理::SmartNetXpButton添加_Click() {
    // Kept for the whole method: the new row gets the type and trade of this filter and is then
    // looked up in the same list.
    const customers::ListFilter f = filter();
    qint64 id = 0;
    try {
        // Thrown so that a closed file takes the same path as a failed insert: message, then
        // return. Past the catch db_ is therefore set and can be used directly.
        if (!db_) throw db::Error(QStringLiteral("无法打开客户库。"), CustomerDbPath());
        // An empty key means all types, and the new row then gets no type name.
        const QTreeWidgetItem* type = f.typeKey.isEmpty() ? nullptr : TreeView性质->node(f.typeKey);
        id = customers::AddListPartner(*db_, QDate::currentDate(), type ? type->text(0) : QString(), f.typeKey,
                                       f.trade);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    requery();
    const int p = customers::PositionOf(*db_, f, id);
    // Row 0 is the header, so position 4 in the list is grid row 5.
    if (p >= 0) showRow(p + 1);
    // The editor opens on the new row even when the list's criteria do not show it.
    editRow(id, p >= 0);
}

// The first function asks, naming the customer from the grid's name column; the second deletes by
// id. A database error is shown there and does not leave the handler.
void Frm客户管理::SmartNetXpButton删除_Click() {
    deleteCurrent(
        [this](int row) {
            return AskDelete(QStringLiteral("是否确定删除<") + MSFlexGrid1->textMatrix(row, kColName) +
                             QStringLiteral(">?"));
        },
        [this](qint64 id) {
            try {
                if (db_) customers::DeletePartner(*db_, id);
            } catch (const std::exception& e) {
                ShowDbError(e);
            }
        });
}

void Frm客户管理::SmartNetXpButton打印_Click() {
    SaveWidth();
    // Set afresh so that the printout follows the filter as it stands now.
    customers::LastListFilter = filter();
    OpenWindow(QStringLiteral("Frm客户管理打印"), QStringLiteral("客户管理打印"));
    MSFlexGrid1->setFocus();
}

void Frm客户管理::SmartNetXpButton设置_Click() {
    try {
        SaveCustomerWidth();  // as last loaded or saved, not as the grid stands now
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm客户管理项目选择"), QStringLiteral("项目选择"));
    // Only a reported change reloads the widths. Without one the grid keeps its present widths,
    // including dragged ones not yet saved.
    if (DataChanged) {
        SetShow();
        Form_Resize();
    }
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm客户管理::SmartNetXpButton组合搜索_Click() {
    DataChanged = false;
    OpenWindow(QStringLiteral("Frm客户组合查询"), QStringLiteral("组合查询"));
    // The criteria arrive through CustFilter, which filter() reads. After a cancelled search the
    // list stays as it was.
    if (DataChanged) SetSQL();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm客户管理::SmartNetXpButton联系人_Click() {
    if (listed() == 0) return;
    CustId = std::int32_t(currentId());
    OpenWindow(QStringLiteral("Frm客户管理联系人编辑"), QStringLiteral("联系人编辑"));
    MSFlexGrid1->setFocus();
}

void Frm客户管理::SmartNetXpButton退出_Click() {
    SaveWidth();
    // Selected nodes are kept by their number, in 16 bits, and Layout reads them back under the
    // same two keys.
    SetCustStateInt(QString::fromUtf8(kTypeKey), std::int16_t(TreeView性质->selectedIndex()));
    SetCustStateInt(QString::fromUtf8(kTradeKey), std::int16_t(TreeView行业->selectedIndex()));
    hide();
    accept();
}

void Frm客户管理::remember(QWidget* field) {
    entered_ = ui::FieldText(field);
    // The cast gives null for a combo, so only a line edit has its text selected; the text is
    // remembered for both.
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
}

// The field usually has the focus already and reports no new entry, so remember is called directly
// to select the text again.
void Frm客户管理::restore(QWidget* field) {
    ui::SetFieldText(field, entered_);
    focusField(field);
    remember(field);
}

void Frm客户管理::Layout(int, int, int gh) {
    // The trees share the height with a gap of 200: gh = 5000 gives 2400 each, and 2400 + 200 +
    // 2400 fills it. The lower bound keeps a very small window from giving a negative height.
    const int th = std::max(0, gh / 2 - 100);
    TreeView性质->setGeometry(ui::TwipsRect(60, kGridTop, kTreeWidth, th));
    TreeView行业->setGeometry(ui::TwipsRect(60, kGridTop + th + 200, kTreeWidth, th));
    // Both trees back on their remembered nodes; a number naming no node leaves the tree as it is.
    TreeView性质->selectIndex(GetCustStateInt(QString::fromUtf8(kTypeKey)));
    TreeView行业->selectIndex(GetCustStateInt(QString::fromUtf8(kTradeKey)));
    // Nodes count from 1 and 0 means none is selected; the first node is then taken.
    for (ui::TreeView* t : {TreeView性质, TreeView行业})
        if (t->selectedIndex() == 0) t->selectIndex(1);
    // Must follow the selection above, because filter() reads type and trade from the selected
    // nodes.
    SetSQL();
}

// Saving comes before loading: SetShow reads the stored widths, and would otherwise undo columns
// just dragged.
void Frm客户管理::Form_DblClick() {
    SaveWidth();
    SetShow();
    Form_Resize();
}

