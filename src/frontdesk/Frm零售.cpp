/*
 * Runs a counter sale from choosing dishes to handing the bill to settlement. Form_Load opens the
 * menu, reads the sale's lines, obtains the occupancy and then fills the categories and dishes.
 * Changes to lines go through the services, after which readLines, ValuePrice and ShowColor
 * rebuild the grid, totals and marks from the stored lines. Table, session and bill amounts live
 * in shared variables, so OccupancyCheck must have run before a line is added. The flags loading_
 * and following_ keep selections made by code from acting as the user's choice.
 */
#include "frontdesk/Frm零售.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/RetailSale.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QString kWidths = QStringLiteral("零售");

const char* kHelpLines = "空格:切换到点菜窗口     回车:修改数量     Del:删除     F1:帮助";
const char* kHelpDishesPinyin = "空格:切换到已点菜单    F2:切换到输入拼音     回车:选中     F1:帮助";
const char* kHelpDishesCode = "空格:切换到已点菜单    ESC:切换到输入编码     回车:选中     F1:帮助";

// One reading of the clock gives both the business date and the time, so the two cannot come from
// different moments.
LineStamp stampNow(const QString& enteredBy) {
    const QDateTime now = QDateTime::currentDateTime();
    return {enteredBy, BusinessDateAt(now), now};
}

// Built from the shared variables at each call, so a line goes to the occupancy that
// OccupancyCheck set last.
OrderTable saleTable() { return {TableId, TableNo, SessionId, WorkDept}; }

}  // namespace

void Frm零售::Run() {
    Frm零售 w;
    if (!w.Form_Load()) return;
    w.Layout();
    ui::ShowModal(&w);
}

Frm零售::Frm零售() : DishWindow("Frm零售", QStringLiteral("零售"), kWidths) {
    buildDishWindow({
        {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", {}},
        {&SmartNetXpButton份数, "SmartNetXpButton份数", "份数(&N)", {}},
        {&SmartNetXpButton银箱, "SmartNetXpButton银箱", "银箱(&E)", {}},
        {&SmartNetXpButton结帐, "SmartNetXpButton结帐", "结帐(&C)", {}},
        {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", {}},
    });
    setHelpLine(Text1, QStringLiteral("回车:切换窗口     F1:帮助"), 3);
    setHelpLine(Text2, QStringLiteral("回车:切换窗口"), 3);

    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    MSFlexGrid2->onFocusIn = [this] { MSFlexGrid2_GotFocus(); };
    MSFlexGrid2->onFocusOut = [this] { MSFlexGrid2_LostFocus(); };
    // The list counts from 0 and ChooseCategory from 1. Without the flags, selecting a row in code
    // would start a second query and move the focus. A cleared list reports row -1, which becomes
    // 0 and is refused there.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!loading_ && !following_) ChooseCategory(row + 1);
    });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString&) { Text1_Change(); });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString&) { Text2_Change(); });
    // The options only show the input mode the window opened with.
    for (QRadioButton* o : {Opt交互, Opt拼音, Opt编码})
        connect(o, &QRadioButton::clicked, this, [this] { ShowInputMode(column_); });
    SmartNetXpButton结帐->onClick = [this] { SmartNetXpButton结帐_Click(); };
}

bool Frm零售::Form_Load() {
    {
        // Holds until the inner block closes, so selecting the first category below does not run
        // ChooseCategory; the focus is set after that.
        const ScopedFlag loading(loading_);
        // Set first, because the lines, the occupancy and the dishes are all read for WorkDept.
        WorkDept = CurDept;
        applyGridLook();
        ShowInputMode(column_);
        statusBar()->setPanelCount(4);
        const std::pair<int, int> panels[] = {{1, 1100}, {2, 1200}, {3, 8000}};
        for (auto [panel, twips] : panels) statusBar()->setPanelWidth(panel, ui::TwipsToPixelsX(twips));
        statusBar()->setPanelText(1, QStringLiteral("已点菜小计"));

        // Dishes are looked up by key when needed; 菜单表 is never read whole.
        if (!openMenu()) return false;
        // Needs the menu connection: before openMenu has succeeded, readLines returns without
        // reading.
        readLines();
        SetColor();
        // Without its pseudo-table and occupancy the counter cannot sell.
        try {
            OccupancyCheck();
        } catch (const std::exception& e) {
            ShowDbError(e);
            return false;
        }

        listCategories();
        if (List1->count() > 0) {
            List1->setCurrentRow(0);
            // Takes the first column of the first record as the category name, whereas
            // ChooseCategory reads it by field name; the query behind the list must keep that
            // column first.
            const QVariant name = Dat菜单类型->rows()[0][0];
            showDishes([&] {
                const QString sql = DishSelect() + QStringLiteral("WHERE 分类 = ? AND 部门 = ? ORDER BY 编号");
                return db::Recordset::query(menu_, sql, {name, WorkDept});
            });
        } else {
            // A department without categories gets all its dishes at once, so that it can still
            // sell.
            showDishes([&] {
                return db::Recordset::query(menu_, DishSelect() + QStringLiteral("WHERE 部门 = ? ORDER BY 编号"),
                                            {WorkDept});
            });
        }
        SetShow();  // once both grids have their columns
        SetXSD();
        ValuePrice();
        ShowColor();
        MSFlexGrid1_RowColChange();
        MSFlexGrid2_RowColChange();
        MSFlexGrid2->setColAlignmentCode(kDishColUnit, 3);
    }
    switch (DishInputMode) {
    case 1: Text1->setFocus(); break;
    case 2: Text2->setFocus(); break;
    default: MSFlexGrid2->setFocus(); break;
    }
    return true;
}

void Frm零售::readLines() {
    if (!menu_) return;
    // The grid is bound again after each read, then the record position is brought to the grid's
    // row, since the line handlers work on the current record.
    LoadRecords(Dat已点酒水, [this] { return SaleLines(menu_, WorkDept); });
    BindRecords(MSFlexGrid1, Dat已点酒水, following_);
    FollowGridRow(MSFlexGrid1, Dat已点酒水);
}

// If read throws, Dat菜单 has not been assigned and the grid is not bound again, so rows and records
// still match. Callers format the prices afterwards with SetXSD.
void Frm零售::showDishes(const std::function<db::Recordset()>& read) {
    if (!menu_) return;
    try {
        Dat菜单 = read();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    BindRecordsAtOnce(MSFlexGrid2, Dat菜单, following_, DishGridColumns());
    MSFlexGrid2->setColAlignmentCode(kDishColUnit, 3);
    MSFlexGrid2_RowColChange();
}

// The shared variables are assigned only after the service has answered, so an exception leaves
// the earlier table and session in place. Callers catch it: Form_Load gives up, while afterSale
// reports it and carries on. The ids must fit in 32 bits.
void Frm零售::OccupancyCheck() {
    const RetailTable t = CheckRetailOccupancy(WorkDept);
    TableNo = t.tableNo;
    TableId = std::int32_t(t.tableId);
    SessionId = std::int32_t(t.sessionId);
    statusBar()->setPanelText(4, QString::number(t.sessionId));
}

// ---- focus and keys

void Frm零售::MSFlexGrid1_GotFocus() {
    // Delete and quantity act on a sale line, so they come on with the line grid. Losing the focus
    // does not turn them off, or clicking either button would disable it first; only entering the
    // dish grid does.
    SmartNetXpButton删除->setEnabled(true);
    SmartNetXpButton份数->setEnabled(true);
    statusBar()->setPanelText(3, QString::fromUtf8(kHelpLines));
}

void Frm零售::MSFlexGrid1_LostFocus() { statusBar()->setPanelText(3, {}); }

void Frm零售::MSFlexGrid2_GotFocus() {
    SmartNetXpButton删除->setEnabled(false);
    SmartNetXpButton份数->setEnabled(false);
    // Modes 0 and 1 share one help text; a mode outside 0 to 2 leaves the panel as it is.
    if (DishInputMode == 0 || DishInputMode == 1) statusBar()->setPanelText(3, QString::fromUtf8(kHelpDishesPinyin));
    else if (DishInputMode == 2) statusBar()->setPanelText(3, QString::fromUtf8(kHelpDishesCode));
}

void Frm零售::MSFlexGrid2_LostFocus() { statusBar()->setPanelText(3, {}); }

// ---- categories and searches

void Frm零售::ChooseCategory(int k) {
    // chooseLetter turns A into 1 and C into 3, so with two categories the letter C is ignored
    // here.
    if (!Dat菜单类型 || k < 1 || k > List1->count() || k > Dat菜单类型->recordCount()) return;
    // True when the choice came from a key and not from the list; following_ then keeps the list's
    // signal from calling back into this method.
    if (List1->currentRow() != k - 1) {
        const ScopedFlag following(following_);
        List1->setCurrentRow(k - 1);
    }
    Dat菜单类型->move(k - 1);
    const QVariant name = Dat菜单类型->field(QStringLiteral("分类"));
    showDishes([&] {
        return db::Recordset::query(menu_, DishSelect() + QStringLiteral("WHERE 分类 = ? AND 部门 = ? ORDER BY 编号"),
                                    {name, WorkDept});
    });
    SetXSD();
    MSFlexGrid2->setFocus();
}

// Searches again at each change of the text. No category is passed, so the search covers the whole
// department whatever the list has selected.
void Frm零售::Text1_Change() {
    showDishes([this] { return SearchDishes(menu_, QStringLiteral("拼音"), Text1->text(), WorkDept); });
    SetXSD();
}

void Frm零售::Text2_Change() {
    showDishes([this] { return SearchDishes(menu_, QStringLiteral("编号"), Text2->text(), WorkDept); });
    SetXSD();
}

void Frm零售::SearchBox_Enter() {
    if (!Dat菜单 || Dat菜单->recordCount() == 0) return;
    // A single hit is entered straight away, from grid row 1 below the heading. Several hits move
    // the focus to the grid for choosing, and none leaves it in the search field.
    if (Dat菜单->recordCount() == 1) {
        MSFlexGrid2->setRow(1);
        SetReturn();
        return;
    }
    MSFlexGrid2->setFocus();
}

// ---- line entry

void Frm零售::SetReturn() {
    if (!FollowGridRow(MSFlexGrid2, Dat菜单)) return;
    const std::optional<double> qty = AskDishQuantity(*Dat菜单);
    // No quantity means nothing is written and the screen stays as it is.
    if (!qty) return;
    try {
        AddSaleLine(*Dat菜单, saleTable(), *qty, SaleEntry::QuantityDialog, QtyHandler, QtyRemark, stampNow({}),
                    GiftChosen());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Runs after a failed write too, so the grid shows what is stored and not what was attempted.
    readLines();
    ValuePrice();
    ShowColor();
    SetSelect();
    MSFlexGrid1_RowColChange();
}

void Frm零售::QuickKey(int key) {
    // Stays empty when the lookup fails or the key has no dish, and then no line is added. The
    // dish comes from its own query, so it need not be among those shown in the grid.
    std::optional<db::Recordset> dish;
    try {
        dish = QuickKeyDish(menu_, key, WorkDept);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (dish) AddQuickLine(*dish);
    FollowGridRow(MSFlexGrid2, Dat菜单);
}

// Sold as typed: neither the dish's 有效 nor its stock is checked here.
void Frm零售::AddQuickLine(const db::Recordset& dish) {
    // The input dialog takes its default, prompt and title from these shared variables, so they
    // must be set before it runs.
    InputDefault = QStringLiteral("1");
    InputPrompt = dish.text(QStringLiteral("名称"));
    InputTitle = windowTitle();
    Frm输入::Run();
    const std::optional<double> qty = EnteredQuantity();
    if (!qty) return;
    try {
        // Unlike SetReturn, this stamps the line with ShopName as the one who entered it and
        // passes no gift choice.
        AddSaleLine(dish, saleTable(), *qty, SaleEntry::QuickKey, QtyHandler, QtyRemark, stampNow(ShopName));
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    readLines();
    ValuePrice();
    ShowColor();
}

// A sale has no fixed part or discount here, so lines adding up to 36.5 make BillSubtotal,
// BillTotal and BillDue all 36.5. Lines not yet read count as 0.
void Frm零售::ValuePrice() {
    const double total = Dat已点酒水 ? SaleTotal(*Dat已点酒水) : 0;
    statusBar()->setPanelText(2, FormatMask(total, QStringLiteral("####.#0")));
    BillSubtotal = total;
    BillFixedSubtotal = 0;
    BillDiscount = 0;
    BillTotal = total;
    BillDue = BillTotal;
}

void Frm零售::ShowColor() {
    if (Dat已点酒水) DrawLineMarks(MSFlexGrid1, *Dat已点酒水, column_);
}

void Frm零售::SetXSD() { FormatDishPrices(MSFlexGrid2, true); }

// ---- quantity change, delete, checkout

// Zero and returns are taken as typed; a line stays editable until the sale is settled.
void Frm零售::SmartNetXpButton份数_Click() {
    // GiftChosen() and QtyHandler are read when the change is written, so they hold what is set by
    // then and not at the press of the button.
    changeLineQuantity([](qint64 id, double qty) { ChangeLine(id, qty, GiftChosen(), QtyHandler, LineState::Any); },
                       [this] { afterLineChange(); });
}

void Frm零售::SmartNetXpButton删除_Click() {
    deleteLine([](qint64 id) { DeleteLine(id, LineState::Any); }, [this] { afterLineChange(); });
}

void Frm零售::afterLineChange() {
    // Must come first: the marks and the total are both worked out from Dat已点酒水.
    readLines();
    ShowColor();
    ValuePrice();
}

void Frm零售::SmartNetXpButton结帐_Click() {
    // A sale without lines is not checked out; the focus goes back to the dishes.
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) {
        MSFlexGrid2->setFocus();
        return;
    }
    if (ui::Msg(QStringLiteral("是否确定结帐 ?"), QStringLiteral("请确认"), ui::Icon::Question, ui::Buttons::YesNo,
                ui::Answer::Yes) != ui::Answer::Yes) {
        MSFlexGrid2->setFocus();
        return;
    }
    // Declared outside the try so that its result can be tested below; after an exception it is
    // still as constructed, and checkedOut must then be false.
    RetailCheckout sale;
    try {
        sale = CheckOutSale(WorkDept);
    } catch (const std::exception& e) {
        // Nothing was written: the sale stays as it was, to be checked out again.
        ShowDbError(e);
    }
    if (sale.checkedOut) {
        // The settlement has to find the sale just checked out, so table and session come from the
        // checkout's result until afterSale asks for the occupancy again.
        TableNo = sale.table.tableNo;
        TableId = std::int32_t(sale.table.tableId);
        SessionId = std::int32_t(sale.table.sessionId);
        readLines();
        ShowColor();
        // The settlement takes what the checkout stamped.
        BillSubtotal = BillTotal = BillDue = sale.total;
        BillFixedSubtotal = 0;
        BillDiscount = 0;
        // ValuePrice does not touch BillFree, BillPrepaid, BillReceived or BillMinCharge, so
        // values left by another bill would otherwise reach the settlement.
        BillFree = false;
        BillPrepaid = 0;
        BillReceived = 0;  // a sale has no amount received nor minimum: its price is its total
        BillMinCharge = 0;
        // The checkout already stands at this point; failing to open the dialog is only reported,
        // and the counter still goes on to afterSale.
        try {
            OpenWindow(QStringLiteral("Frm收银结帐确认"), QStringLiteral("结帐确认"));
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    // Also reached when the checkout failed, so the screen is read again in either case.
    afterSale();
}

void Frm零售::afterSale() {
    readLines();
    try {
        // A failure is reported without leaving the method, so total, marks and focus are still
        // renewed.
        OccupancyCheck();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Overwrites the bill amounts with those of the lines now open, so it must not run before the
    // settlement has taken them.
    ValuePrice();
    ShowColor();
    MSFlexGrid2->setFocus();
}
