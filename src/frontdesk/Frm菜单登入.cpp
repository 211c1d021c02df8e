/*
 * Runs order entry for the current table: dishes found by category, search or quick key are stored
 * as order lines, which are then confirmed or sent to the network printers. Dat菜单 holds the dishes
 * on offer and Dat已点酒水 the open lines; after a line is added, changed or deleted, readOrder
 * fetches the lines again and ValuePrice refreshes the total. Form_Load has to succeed before
 * Layout and showing, because the queries need the opened menu_. When the service reports that the
 * table has been closed, tableClosed tells it and ends the window. Table, session, department and
 * input mode come from shared variables.
 */
#include "frontdesk/Frm菜单登入.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入.h"
#include "frontdesk/OrderTickets.h"
#include "platform/Log.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <set>

namespace {


const char* kHelpOrdered = "空格:切换到点菜窗口     回车:修改数量     Del:删除";
const char* kHelpMenuPinyin = "Space:切换到已点菜单    F2:切换到输入拼音     Ctr+快键:快速点单     回车:选中";
const char* kHelpMenuCode = "Space:切换到已点菜单    F2:切换到输入编码     Ctr+快键:快速点单     回车:选中";
const char* kHelpSearch = "回车:切换窗口";

// Relies on Qt's letter key codes being contiguous from A to Z, as ChooseCategoryByLetter does
// too.
bool isLetter(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

// Enter on the numeric keypad carries KeypadModifier; without removing it, that key would count as
// a modified one.
Qt::KeyboardModifiers plain(Qt::KeyboardModifiers m) { return m & ~Qt::KeypadModifier; }

// The clock is read once, so the business date and the time stored with a line cannot fall on
// different sides of a day change.
LineStamp lineStampNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return {OperatorName, BusinessDateAt(now), now};
}

// One clock reading serves both the business date and the time, as in lineStampNow.
ConfirmStamp confirmStampNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return {BusinessDateAt(now), now, OperatorName, {}};
}

}  // namespace

const QStringList& Frm菜单登入::MenuColumns() { return DishGridColumns(); }

void Frm菜单登入::Run() {
    Frm菜单登入 w;
    if (!w.Form_Load()) return;
    w.Layout();
    ui::ShowModal(&w);
}

Frm菜单登入::Frm菜单登入() : DishWindow("Frm菜单登入", QStringLiteral("菜单登入"), QStringLiteral("登入")) {
    // Takes the addresses of the button pointers, so the call must come before the lines below
    // that use the buttons, grids and boxes.
    buildDishWindow({
        {&SmartNetXpButton份数, "SmartNetXpButton份数", "修改(&N)", {}},
        {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", {}},
        {&SmartNetXpButton确认, "SmartNetXpButton确认", "落单(&R)", {}},
        {&SmartNetXpButton打印, "SmartNetXpButton打印", "本地打印(&P)", {}},
        {&SmartNetXpButton网络打印, "SmartNetXpButton网络打印", "网络打印(&W)", {}},
        {&SmartNetXpButton银箱, "SmartNetXpButton银箱", "银箱(&E)", {}},
        {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", {}},
    });
    setHelpLine(Text1, QString::fromUtf8(kHelpSearch), 3);
    setHelpLine(Text2, QString::fromUtf8(kHelpSearch), 3);

    MSFlexGrid2->onDblClick = [this] {
        if (Dat菜单 && Dat菜单->recordCount() > 0) SetReturn();
    };
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1->onFocusOut = [this] { MSFlexGrid1_LostFocus(); };
    MSFlexGrid2->onFocusIn = [this] { MSFlexGrid2_GotFocus(); };
    MSFlexGrid2->onFocusOut = [this] { MSFlexGrid2_LostFocus(); };
    // This signal also fires when code changes the row, not just on a click; loading_ keeps
    // List1_Click quiet while the window loads.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int) { List1_Click(); });
    // The list's keys must reach eventFilter first, since a Qt list takes typed letters for its
    // own item search.
    List1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString&) { Text1_Change(); });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString&) { Text2_Change(); });
    // Connected to clicked, which setChecked does not emit, so marking an option from code neither
    // changes DishInputMode nor moves the focus.
    connect(Opt交互, &QRadioButton::clicked, this, [this] { Opt交互_Click(); });
    connect(Opt拼音, &QRadioButton::clicked, this, [this] { Opt拼音_Click(); });
    connect(Opt编码, &QRadioButton::clicked, this, [this] { Opt编码_Click(); });
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton打印->onClick = [this] { SmartNetXpButton打印_Click(); };
    SmartNetXpButton网络打印->onClick = [this] { SmartNetXpButton网络打印_Click(); };
}

bool Frm菜单登入::Form_Load() {
    {
        // While the flag is set List1_Click returns at once. Otherwise choosing the first category
        // below would query it twice and move the focus before the window is ready.
        const ScopedFlag loading(loading_);
        selectMode();
        applyGridLook();
        statusBar()->setPanelCount(3);
        statusBar()->setPanelText(1, QStringLiteral("已点菜小计"));
        statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(1100));
        statusBar()->setPanelText(2, {});
        statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(1200));
        statusBar()->setPanelText(3, {});
        statusBar()->setPanelWidth(3, ui::TwipsToPixelsX(8000));

        // Changing and deleting act on an ordered line, so both buttons start disabled and are
        // enabled when the order grid gets the focus.
        SmartNetXpButton份数->setEnabled(false);
        SmartNetXpButton删除->setEnabled(false);

        // Dishes and stock are looked up by key when needed: neither table is read whole.
        if (!openMenu()) return false;
        // Has to follow openMenu: without menu_, readOrder returns without reading anything.
        readOrder();
        SetColor();

        listCategories();
        try {
            if (List1->count() > 0) {
                List1->setCurrentRow(0);
                queryCategory(0);
            } else {
                // With no categories to choose from, all dishes of the department are listed.
                queryMenu(DishSelect() + QStringLiteral("WHERE 部门 = ? ORDER BY 编号"), {WorkDept});
            }
        } catch (const std::exception& e) {
            ShowDbError(e);
            // The empty query clears Dat菜单 but still binds the grid with its columns, so the
            // window opens with an empty dish list.
            queryMenu({}, {});
        }
        SetShow();
        SetXSD();
        ValuePrice();
        ShowColor();
        MSFlexGrid1_RowColChange();
        MSFlexGrid2_RowColChange();
    }
    SetSelect();
    // Outside the modes 0 to 2 the dish grid takes the focus.
    if (DishInputMode < 0 || DishInputMode > 2) MSFlexGrid2->setFocus();
    selectMode();
    return true;
}

// Built from the shared variables at each call, so every service call gets the table and session
// as they are at that moment.
OrderTable Frm菜单登入::table() const { return {TableId, TableNo, SessionId, WorkDept}; }

// Binds the lines afresh, then draws the marks on the new cells and moves the record to the grid's
// row. It does not touch the total, so callers run ValuePrice when they need it.
void Frm菜单登入::readOrder() {
    if (!menu_) return;
    LoadRecords(Dat已点酒水, [this] { return OpenOrder(menu_, TableId, SessionId); });
    BindRecords(MSFlexGrid1, Dat已点酒水, following_);
    ShowColor();
    FollowGridRow(MSFlexGrid1, Dat已点酒水);
}

// An empty sql lists nothing, keeping the columns.
void Frm菜单登入::queryMenu(const QString& sql, const db::Params& params) {
    // If the query throws, the assignment and showDishes are both skipped, so the dishes shown
    // before stay in place. The category handlers rely on this.
    if (sql.isEmpty() || !menu_) Dat菜单.reset();
    else Dat菜单 = db::Recordset::query(menu_, sql, params);
    showDishes();
}

void Frm菜单登入::showDishes() {
    BindRecordsAtOnce(MSFlexGrid2, Dat菜单, following_, DishGridColumns());
    MSFlexGrid2->setColAlignment(kDishColUnit, Qt::AlignCenter);
    MSFlexGrid2_RowColChange();
}

// The list and Dat菜单类型 share the same order, so a list row is also a record index. A row of -1,
// Qt's value for no selection, changes nothing.
void Frm菜单登入::queryCategory(int index) {
    if (!Dat菜单类型 || index < 0 || index >= Dat菜单类型->recordCount()) return;
    const QVariant name = Dat菜单类型->rows()[std::size_t(index)][0];
    queryMenu(DishSelect() + QStringLiteral("WHERE 分类 = ? AND 部门 = ? ORDER BY 编号"), {name, WorkDept});
}

// Runs at every change of the search text. On an error it returns before showDishes, leaving the
// previous dishes listed.
void Frm菜单登入::search(const QString& column, const QString& text) {
    if (!menu_) return;
    try {
        Dat菜单 = SearchDishes(menu_, column, text, WorkDept);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    showDishes();
    SetXSD();
}

void Frm菜单登入::selectMode() { ShowInputMode(column_); }

// Gives the ids as last read, so confirming covers just the lines listed here and not one added
// elsewhere since.
std::vector<qint64> Frm菜单登入::listedIds() const {
    std::vector<qint64> ids;
    if (!Dat已点酒水) return ids;
    const int k = Dat已点酒水->fieldIndex(QStringLiteral("自动编号"));
    for (const auto& row : Dat已点酒水->rows()) ids.push_back(row[std::size_t(k)].toLongLong());
    return ids;
}

// ---- focus and keys

void Frm菜单登入::MSFlexGrid1_GotFocus() {
    statusBar()->setPanelText(3, QString::fromUtf8(kHelpOrdered));
    SmartNetXpButton份数->setEnabled(true);
    SmartNetXpButton删除->setEnabled(true);
}

void Frm菜单登入::MSFlexGrid1_LostFocus() {
    statusBar()->setPanelText(3, {});
    SmartNetXpButton份数->setEnabled(false);
    SmartNetXpButton删除->setEnabled(false);
}

void Frm菜单登入::MSFlexGrid2_GotFocus() {
    // Modes 0 and 1 offer the switch to 拼音 and mode 2 the switch to 编码; another value leaves the
    // panel as it is.
    if (DishInputMode == 0 || DishInputMode == 1) statusBar()->setPanelText(3, QString::fromUtf8(kHelpMenuPinyin));
    else if (DishInputMode == 2) statusBar()->setPanelText(3, QString::fromUtf8(kHelpMenuCode));
}

void Frm菜单登入::MSFlexGrid2_LostFocus() { statusBar()->setPanelText(3, {}); }

bool Frm菜单登入::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // In the category list, Enter or an unmodified letter orders the current dish. The key is
        // consumed even when no dish is listed; with Ctrl, Alt or Shift it goes on to the base
        // class.
        if (o == List1 && plain(k->modifiers()) == Qt::NoModifier && (enter || isLetter(k->key()))) {
            if (Dat菜单 && Dat菜单->recordCount() > 0) SetReturn();
            return true;
        }
    }
    return DishWindow::eventFilter(o, e);
}

void Frm菜单登入::Opt交互_Click() {
    // DishInputMode is shared and so outlasts this window; the next opening starts in the mode
    // last chosen.
    DishInputMode = 0;
    MSFlexGrid2->setFocus();
}

void Frm菜单登入::Opt拼音_Click() {
    DishInputMode = 1;
    Text1->setFocus();
}

void Frm菜单登入::Opt编码_Click() {
    DishInputMode = 2;
    Text2->setFocus();
}

// ---- categories and searches

void Frm菜单登入::List1_Click() {
    if (loading_) return;
    try {
        queryCategory(List1->currentRow());
        SetXSD();
        MSFlexGrid2->setFocus();
    } catch (const std::exception& e) {
        // A category that cannot be read leaves the dishes shown.
        qCWarning(lcFrontdesk, "Frm菜单登入: dish category not read: %s", e.what());
    }
}

void Frm菜单登入::ChooseCategoryByLetter(int key) {
    // A stands for the first category: C gives 3 and selects row 2. With five categories, F gives
    // 6 and is ignored.
    const int n = key - Qt::Key_A + 1;
    if (n < 1 || n > List1->count()) return;
    // Setting the row that is already current emits no signal, so the query below is what brings a
    // category's dishes back after a search.
    if (List1->currentRow() != n - 1) List1->setCurrentRow(n - 1);
    try {
        queryCategory(n - 1);
        SetXSD();
    } catch (const std::exception& e) {
        // As a choice from the list: the dishes shown stay.
        qCWarning(lcFrontdesk, "Frm菜单登入: dish category not read: %s", e.what());
    }
}

void Frm菜单登入::Text1_Change() { search(QStringLiteral("拼音"), Text1->text()); }

void Frm菜单登入::Text2_Change() { search(QStringLiteral("编号"), Text2->text()); }

void Frm菜单登入::SearchBox_Enter() {
    // Enter does nothing without a match, orders a single match at once, and with several moves to
    // the grid at row 1, the first below the heading.
    if (!Dat菜单 || Dat菜单->recordCount() == 0) return;
    if (Dat菜单->recordCount() == 1) {
        SetReturn();
        return;
    }
    MSFlexGrid2->setFocus();
    MSFlexGrid2->setRow(1);
    MSFlexGrid2_RowColChange();
}

// ---- line entry

void Frm菜单登入::SetReturn() {
    // Moves the dish record to the selected grid row, since the quantity question and the new line
    // both take their dish from the record. Without a usable row nothing is asked.
    if (!FollowGridRow(MSFlexGrid2, Dat菜单)) return;
    const std::optional<double> qty = AskDishQuantity(*Dat菜单);
    // No quantity means the entry was given up, and nothing is stored.
    if (!qty) return;
    try {
        if (!AddDishLine(*Dat菜单, table(), *qty, GiftChosen(), QtyHandler, QtyRemark, lineStampNow()))
            return tableClosed();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Reached after an error as well, so the grid shows what is really stored.
    readOrder();
    ValuePrice();
    SetSelect();
    MSFlexGrid1_RowColChange();
}

void Frm菜单登入::QuickKey(int key) {
    std::optional<db::Recordset> dish;
    try {
        dish = QuickKeyDish(menu_, key, WorkDept);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    // A key without a dish is ignored. The line below then puts the dish record back on the grid's
    // row.
    if (dish) QuickOrder(*dish);
    FollowGridRow(MSFlexGrid2, Dat菜单);
}

// Orders a dish that need not be in the grid, so the dish is passed in. The quantity starts at 1
// and travels through the shared input variables; the line is stored with the gift argument false,
// whatever is chosen in the window.
void Frm菜单登入::QuickOrder(const db::Recordset& dish) {
    InputDefault = QStringLiteral("1");
    InputTitle = dish.text(QStringLiteral("名称"));
    InputPrompt = QStringLiteral("请输入份数:");
    Frm输入::Run();
    const std::optional<double> qty = EnteredQuantity();
    if (!qty) return;
    try {
        if (!AddDishLine(dish, table(), *qty, false, QtyHandler, QtyRemark, lineStampNow())) return tableClosed();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    readOrder();
    ValuePrice();
}

// Without an order the total is 0. The record is left on the first line, whatever row the grid has
// selected, so code that needs the selected line must follow the grid row again.
void Frm菜单登入::ValuePrice() {
    double total = 0;
    if (Dat已点酒水) {
        total = LinesAtPrice(*Dat已点酒水);
        if (Dat已点酒水->recordCount() > 0) Dat已点酒水->moveFirst();
    }
    statusBar()->setPanelText(2, FormatMask(total, QStringLiteral("####.#0")));
}

void Frm菜单登入::ShowColor() {
    if (Dat已点酒水) DrawLineMarks(MSFlexGrid1, *Dat已点酒水, column_);
}

void Frm菜单登入::SetXSD() { FormatDishPrices(MSFlexGrid2); }

// ---- line changes and confirmation

void Frm菜单登入::SmartNetXpButton份数_Click() {
    // The base class runs the dialogue and gets two steps from here: the write for the chosen
    // line, and the reload after it. GiftChosen and QtyHandler are read when the write runs, not
    // when the button is pressed.
    changeLineQuantity([](qint64 id, double qty) { ChangeLine(id, qty, GiftChosen(), QtyHandler); },
                       [this] {
                           readOrder();
                           ValuePrice();
                       });
}

void Frm菜单登入::SmartNetXpButton删除_Click() {
    deleteLine([](qint64 id) { DeleteLine(id); },
               [this] {
                   readOrder();
                   ValuePrice();
               });
}

void Frm菜单登入::SmartNetXpButton确认_Click() {
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) return;
    if (ui::Msg(QStringLiteral("是否确认当前菜单 ? "), {}, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes) !=
        ui::Answer::Yes) {
        MSFlexGrid2->setFocus();
        return;
    }
    std::optional<ConfirmedLines> done;
    try {
        // Only the listed ids are confirmed, and their stock is taken in the same call.
        done = ConfirmOrderLines(table(), listedIds(), confirmStampNow(), Stock::Take);
    } catch (const std::exception& e) {
        // Nothing was confirmed: the order stays open here to be changed or confirmed again.
        TellConfirmFailure(e);
        readOrder();
        ValuePrice();
        return;
    }
    // An empty result means the table is no longer open; it is distinct from a result that holds
    // refused lines.
    if (!done) return tableClosed();
    TellConfirmed(*done);
    readOrder();
    // One refused line is enough to keep the window open.
    if (!done->refused.empty()) return ValuePrice();  // the refused lines stay listed, to be changed or deleted
    MSFlexGrid2->setFocus();
    SmartNetXpButton返回_Click();
}

// An empty order keeps the window open with the focus on the dishes; otherwise order entry ends
// after the ticket window.
void Frm菜单登入::SmartNetXpButton打印_Click() {
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) {
        MSFlexGrid2->setFocus();
        return;
    }
    try {
        OpenWindow(QStringLiteral("Frm打印ORDER单"), QStringLiteral("本地打印"));
    } catch (const std::exception& e) {
        // The ticket window tells its own failures; order entry closes either way.
        qCWarning(lcFrontdesk, "Frm菜单登入: Frm打印ORDER单 failed: %s", e.what());
    }
    closeWindow(false);
}

void Frm菜单登入::SmartNetXpButton网络打印_Click() {
    if (!Dat已点酒水 || Dat已点酒水->recordCount() == 0) {
        MSFlexGrid2->setFocus();
        return;
    }
    if (ui::Msg(QStringLiteral("是否确认当前点单送网络打印机? "), {}, ui::Icon::Question, ui::Buttons::YesNo,
                ui::Answer::Yes) != ui::Answer::Yes) {
        MSFlexGrid2->setFocus();
        return;
    }
    // Fixed before printing, because the lines left to confirm are worked out from this list once
    // the tickets have gone out.
    const std::vector<qint64> listed = listedIds();
    ConfirmedLines told;
    NetworkPrintResult printed;
    try {
        // No ticket carries a line its stock cannot serve: those are refused and stay open; each
        // printed ticket's lines are confirmed with their stock taken as it is stamped.
        told.refused = ShortLines(listed);
        // The short lines go to the printing call as ids, so that it can leave them off the
        // tickets.
        std::set<qint64> refused;
        for (const NamedLine& l : told.refused) refused.insert(l.lineId);
        printed = PrintNetworkTickets(table(), OperatorName, refused);
    } catch (const std::exception& e) {
        // No ticket went out as a whole: the lines stay open, to be printed or confirmed again.
        TellConfirmFailure(e);
        readOrder();
        ValuePrice();
        return;
    }
    // Each failure is told on its own, and the work goes on with the lines that are left.
    for (const QString& failure : printed.failures) ui::Msg(failure, QStringLiteral("提示"), ui::Icon::Information);
    told.belowZero = printed.belowZero;
    if (printed.closed) {
        TellConfirmed({{}, {}, told.belowZero});  // what went out before stays served
        return tableClosed();
    }
    // The lines no ticket holds (a station without a printer) are confirmed here; a failed station's stay open.
    // A refused line belongs to no ticket and is not confirmed here either, so its kitchen never misses it.
    std::set<qint64> handled(printed.heldBack.begin(), printed.heldBack.end());
    for (const PrintedTicket& t : printed.tickets) handled.insert(t.held.begin(), t.held.end());
    for (const NamedLine& l : told.refused) handled.insert(l.lineId);
    std::vector<qint64> ids;
    for (qint64 id : listed)
        if (!handled.count(id)) ids.push_back(id);
    try {
        if (!ids.empty()) {
            const std::optional<ConfirmedLines> done = ConfirmOrderLines(table(), ids, confirmStampNow(), Stock::Take);
            if (!done) {
                // The tickets are already out, so their outcome is told before the window closes.
                TellConfirmed(told);
                return tableClosed();
            }
            // Added to the printing results, so the cashier gets one report covering both steps.
            told.refused.insert(told.refused.end(), done->refused.begin(), done->refused.end());
            told.belowZero.insert(told.belowZero.end(), done->belowZero.begin(), done->belowZero.end());
        }
    } catch (const std::exception& e) {
        // What the tickets achieved is reported first, then the failure, which concerns only the
        // remaining lines.
        TellConfirmed(told);
        TellConfirmFailure(e);
        readOrder();
        ValuePrice();
        return;
    }
    TellConfirmed(told);
    if (!told.refused.empty()) {
        readOrder();
        return ValuePrice();  // the refused lines stay listed, to be changed or deleted
    }
    MSFlexGrid2->setFocus();
    closeWindow(false);
}

// The table was closed or cleared at another workstation: told, and order entry closes, nothing stored.
void Frm菜单登入::tableClosed() {
    ui::Msg(ClosedTableMessage(TableNo), QStringLiteral("提示"), ui::Icon::Information);
    closeWindow(false);
}

// The false path hides the window directly, without going through the 返回 handler.
void Frm菜单登入::closeWindow(bool storeWidths) {
    if (storeWidths) return SmartNetXpButton返回_Click();
    hide();
    accept();
}
