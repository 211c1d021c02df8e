/*
 * Fills a grid with the 菜单表 dishes of one department and hands the chosen one back through the
 * shared DishId and DataChanged. Form_Load prepares the window and department box, then SetSQL
 * runs the query; later edits of the department text run SetSQL again. Each query rebuilds ids_
 * alongside the grid rows, and confirming turns the current grid row back into an id through that
 * list. Callers read DishId only when DataChanged is true.
 */
#include "setup/Frm系统设置选择菜单.h"

#include "common/GridFont.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QResizeEvent>
#include <algorithm>

// The order is relied on elsewhere: SetSQL reads the id from position 0, and the grid has one
// extra column in front, so a name at index i sits in grid column i + 1. 单价 at index 4 is grid
// column 5, for example. Moving a name means changing the column numbers in SetShow and SetSQL
// too.
const QStringList& Frm系统设置选择菜单::DishColumns() {
    static const QStringList columns{"自动编号", "名称", "编号", "单位", "单价", "分类代码", "分类", "折扣", "出品",
                                     "部门", "快键", "拼音", "有效", "时价", "提成", "库存索引", "成本", "统计分类"};
    return columns;
}

Frm系统设置选择菜单& Frm系统设置选择菜单::Instance() { return ui::KeptWindow([] { return new Frm系统设置选择菜单(); }); }

void Frm系统设置选择菜单::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置选择菜单::Frm系统设置选择菜单() : ui::Window("Frm系统设置选择菜单", QStringLiteral("选择菜单"), true) {
    // Qt delays the resize event of a hidden widget until it is shown, so resizeEvent does not run
    // here while MSFlexGrid1 is still unset.
    resize(ui::TwipsToPixelsX(8685), ui::TwipsToPixelsY(8205));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 8655, 500));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame2, ui::TwipsRect(120, 100, 1050, 300));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(1320, 100, 1050, 300));
    Label2 = ui::NewLabel("Label2", "部门", Frame2, ui::TwipsRect(6720, 130, 480, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame2);
    DBCombo1->setGeometry(ui::TwipsRect(7200, 90, 1215, 320));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(240, 720, 8055, 6855));
    MSFlexGrid1->setSelectByRow(true);

    setTabOrder(MSFlexGrid1, DBCombo1);

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onDblClick = [this] { SmartNetXpButton确认_Click(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { SmartNetXpButton确认_Click(); }, [this] { SmartNetXpButton返回_Click(); });
    // Typing or choosing a department lists its dishes at once.
    connect(DBCombo1, &QComboBox::currentTextChanged, this, [this](const QString&) {
        if (!loading_) SetSQL();
    });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

void Frm系统设置选择菜单::SetColor() {
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

// Collapses the whole grid to zero width, then reopens the five columns a user picks by; the rest
// stay bound but unseen. The widths are loaded first, so a failed read throws before a column has
// been touched.
void Frm系统设置选择菜单::SetShow() {
    LoadCashWidth(QStringLiteral("选择菜单"));
    const int n = int(DishColumns().size()) + 1;
    // Form_Load comes here before the first bind, when the grid may have too few columns: 18 names
    // plus the leading one need 19.
    if (MSFlexGrid1->cols() < n) MSFlexGrid1->setCols(n);
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    MSFlexGrid1->setColWidthTwips(2, CashWidths["名称"]);
    MSFlexGrid1->setColWidthTwips(4, CashWidths["单位"]);
    MSFlexGrid1->setColWidthTwips(5, CashWidths["单价"]);
    MSFlexGrid1->setColWidthTwips(7, CashWidths["分类"]);
    MSFlexGrid1->setColWidthTwips(10, CashWidths["部门"]);
}

void Frm系统设置选择菜单::Form_Load() {
    {
        // Filling the box and setting its text both can fire currentTextChanged. The flag keeps
        // those from querying, and the block ends before the single SetSQL call below.
        const ScopedFlag loading(loading_);
        DataChanged = false;  // any way out but 确认 reports no pick
        ui::SetBackColor(this, FormBackColor);
        resize(ui::TwipsToPixelsX(8685), ui::TwipsToPixelsY(8205));
        if (MainWindowState == 2) {
            resize(width(), ui::TwipsToPixelsY(std::max(0, MainHeight - 100)));
            move(x(), 0);
        }
        fitGrid();  // a hidden dialog gets its resize event only when shown
        SetColor();
        UseGridFont(this, {MSFlexGrid1});
        MSFlexGrid1->setBackColor(GridColor);
        MSFlexGrid1->setBackColorBkg(GridColor);
        try {
            SetShow();
        } catch (const std::exception& e) {
            // Without the width row the columns keep the widths they had.
            qCWarning(lcSetup, "Frm系统设置选择菜单: widths not read: %s", e.what());
        }

        QStringList depts;
        try {
            depts = lookup::Departments();
        } catch (const std::exception& e) {
            // An unreadable department list leaves the field to typing.
            qCWarning(lcSetup, "Frm系统设置选择菜单: departments not read: %s", e.what());
        }
        DBCombo1->fill(depts);
        DBCombo1->setText(CurDept);
    }
    SetSQL();
    MSFlexGrid1->setFocus();
    MSFlexGrid1_RowColChange();
}

// Matches the whole department text, ignoring the case of ASCII letters only. An empty box lists
// the dishes whose 部门 is null or empty.
void Frm系统设置选择菜单::SetSQL() {
    // Cleared before the query, so after a failed read confirming cannot return a dish from the
    // previous list.
    ids_.clear();
    std::vector<std::vector<QVariant>> rows;
    try {
        auto menu = db::Connection::open(MenuDbPath());
        QStringList quoted;
        for (const QString& c : DishColumns()) quoted << c;
        // Valid or not, market-priced or not: every dish of the department, in stored order.
        const db::Rows found = menu->query(
            QStringLiteral("SELECT %1 FROM 菜单表 WHERE IFNULL(部门, '') = ? COLLATE NOCASE ORDER BY rowid")
                .arg(quoted.join(',')),
            {DBCombo1->text()});
        rows = found.rows;
    } catch (const std::exception& e) {
        // An empty list would look like a department without dishes.
        ShowDbError(e);
        rows.clear();
    }
    for (const auto& r : rows) ids_.push_back(r[0].toLongLong());
    MSFlexGrid1->bind(DishColumns(), rows);
    SetShow();
    for (int c : {4, 5, 7, 10}) MSFlexGrid1->setColAlignment(c, Qt::AlignCenter);
    MSFlexGrid1_RowColChange();
}

void Frm系统设置选择菜单::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 13);
}

void Frm系统设置选择菜单::MSFlexGrid1_RowColChange() {
    if (ids_.empty()) return;
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Adjst();
}

// Also reached by double click and Enter in the grid. Row 0 is the header, so grid row 3 gives
// ids_[2]; with no dish on the row the dialog stays open and DataChanged is left alone.
void Frm系统设置选择菜单::SmartNetXpButton确认_Click() {
    const int i = MSFlexGrid1->row() - 1;
    if (ids_.empty() || i < 0 || i >= int(ids_.size())) return;
    DishId = std::int32_t(ids_[std::size_t(i)]);
    DataChanged = true;
    hide();
    accept();
}

void Frm系统设置选择菜单::SmartNetXpButton返回_Click() {
    DataChanged = false;
    hide();
    reject();
}

void Frm系统设置选择菜单::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    fitGrid();
}

// At 15 twips to the pixel the default height is 547, the grid starts at 48 and the margin is 40,
// which leaves 459 pixels. A window too short for both gives 0 instead of a negative height.
void Frm系统设置选择菜单::fitGrid() {
    const int h = height() - MSFlexGrid1->y() - ui::TwipsToPixelsY(600);
    MSFlexGrid1->resize(MSFlexGrid1->width(), std::max(0, h));
}
