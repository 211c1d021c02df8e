/*
 * Lets the user type new prices for the dishes of 菜单表 that have 时价 set to 1, writing each
 * confirmed price to the database straight away. The grid and Dat菜单 run in parallel, grid row r
 * standing for record r - 1, and a row change moves the record and fills the price field.
 * Confirming stores the price, reads the list again and returns to the same row. After every
 * reload the prices must be formatted again, because binding replaces the cells. Column widths are
 * loaded on opening and saved on closing.
 */
#include "setup/Frm系统设置控制时价编辑.h"

#include "common/ListEditing.h"
#include "common/Convert.h"
#include "common/Formats.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/Widths.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
const char* kWidthKey = "时价编辑";
const char* kHelpGridKey = "回车:编辑     ESC:返回";
const char* kHelpGridFocus = "回车:编辑时价     ESC:返回";
const char* kHelpPrice = "回车:确认 ";
// Widths for a workstation whose width row lacks this grid (every slot 0).
constexpr int kDefaultName = 1800, kDefaultPrice = 1000, kDefaultUnit = 600;

const QString& query() {
    // The order does not depend on the price, so a row number noted before a price change finds
    // the same dish after the reload.
    static const QString q = QStringLiteral(
        "SELECT rowid AS rowid, 名称, 单价, 单位 FROM 菜单表 WHERE 时价 = 1 ORDER BY 自动编号");
    return q;
}

}  // namespace

Frm系统设置控制时价编辑& Frm系统设置控制时价编辑::Instance() { return ui::KeptWindow([] { return new Frm系统设置控制时价编辑(); }); }

void Frm系统设置控制时价编辑::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置控制时价编辑::Frm系统设置控制时价编辑()
    : ui::Window("Frm系统设置控制时价编辑", QStringLiteral("时价编辑")) {
    resize(ui::TwipsToPixelsX(7200), ui::TwipsToPixelsY(7200));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 120, 4200, 6280));
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(4);

    Frame1 = ui::NewGroup(this, "Frame1", "编辑价格", ui::TwipsRect(4440, 120, 2640, 1560));
    Label1 = ui::NewLabel("Label1", "时价", Frame1, ui::TwipsRect(120, 390, 600, 300));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1->setGeometry(ui::TwipsRect(720, 360, 1740, 330));
    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(1260, 900, 1200, 420));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(4440, 1800, 2640, 840));
    SmartNetXpButton返回 = ui::NewButton("SmartNetXpButton返回", "返回(&Q)", Frame2, ui::TwipsRect(1260, 210, 1200, 420));

    statusBar()->setObjectName("StatusBar1");
    setHelpLine(Text1, QString::fromUtf8(kHelpPrice));

    ui::SetTabChain({MSFlexGrid1, Text1, SmartNetXpButton确认, SmartNetXpButton返回});

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onFocusIn = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
        statusBar()->setPanelText(2, QString::fromUtf8(kHelpGridKey));
        // The numeric keypad's Enter carries KeypadModifier, which is therefore ignored; with
        // Shift, Ctrl or Alt held the handler declines the key.
        if (mods & ~Qt::KeypadModifier) return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::Window::focusField(Text1);
            return true;
        }
        if (key == Qt::Key_Escape) {
            SmartNetXpButton返回_Click();
            return true;
        }
        return false;
    };
    setFieldKey(Text1, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text1, Qt::Key_F2, [this] { focusGrid(); });

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

bool Frm系统设置控制时价编辑::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 && e->type() == QEvent::FocusIn) {
        // After the click that brought the focus has placed the cursor.
        QTimer::singleShot(0, Text1, [t = Text1] { t->selectAll(); });
        // Selecting at once serves focus that came by keyboard; the queued call repeats it after a
        // mouse press, which would otherwise clear the selection.
        Text1->selectAll();
    }
    return ui::Window::eventFilter(o, e);
}

void Frm系统设置控制时价编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    // MainHeight is in twips: 12000 makes this window 11900 twips high. The test keeps the height
    // above zero.
    if (MainWindowState == 2 && MainHeight > 100) resize(width(), ui::TwipsToPixelsY(MainHeight - 100));
    fitGrid();  // a hidden window gets its resize event only when shown
    SetColor();

    statusBar()->setPanels(2, {{QString(), 1}, {QString(), 5000}});

    // Leftovers of an earlier opening go first, records before connection. If the file then fails
    // to open, reload binds an empty grid instead of old dishes.
    Dat菜单.reset();
    menu_.reset();
    // Without the file nothing can be stored.
    menu_ = OpenOrTell(MenuDbPath());
    reload();

    MSFlexGrid1->setGridFontSize(GridFontSize);
    SetShow();
    // Has to follow reload, which puts the unformatted prices into the cells.
    SetXSD();
    Text1->clear();
    // Fills the field from the current row; with no dishes it returns early and the field stays
    // cleared.
    MSFlexGrid1_RowColChange();
    UseListColours(MSFlexGrid1);
    MSFlexGrid1_GotFocus();
    MSFlexGrid1->setFocus();
}

void Frm系统设置控制时价编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton确认->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    SmartNetXpButton返回->setFaceColor(MenuColor);
}

void Frm系统设置控制时价编辑::SetShow() {
    LoadCashWidth(QString::fromUtf8(kWidthKey));
    int name = CashWidths["名称"], price = CashWidths["单价"], unit = CashWidths["单位"];
    // The defaults apply only when all three widths are missing. Stored widths of 1800, 0 and 600
    // are kept, with the price column hidden, while 0, 0 and 0 become 1800, 1000 and 600.
    if (name <= 0 && price <= 0 && unit <= 0) {
        name = kDefaultName;
        price = kDefaultPrice;
        unit = kDefaultUnit;
    }
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, std::max(0, name));
    MSFlexGrid1->setColWidthTwips(2, std::max(0, price));
    MSFlexGrid1->setColWidthTwips(3, std::max(0, unit));
}

void Frm系统设置控制时价编辑::SaveWidth() {
    // Capped before the cast to 16 bits: a width of 40000 would otherwise turn into -25536, and
    // SetShow would hide the column at the next opening.
    CashWidths["名称"] = std::int16_t(std::min(MSFlexGrid1->colWidthTwips(1), 32767));
    CashWidths["单价"] = std::int16_t(std::min(MSFlexGrid1->colWidthTwips(2), 32767));
    CashWidths["单位"] = std::int16_t(std::min(MSFlexGrid1->colWidthTwips(3), 32767));
    SaveCashWidth(QString::fromUtf8(kWidthKey));
}

void Frm系统设置控制时价编辑::Adjst() {
    // The heading counts as a row, so more than one row means there is a dish to mark.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 3);
}

void Frm系统设置控制时价编辑::SetXSD() {
    const int n = Dat菜单 ? Dat菜单->recordCount() : 0;
    // The loop below moves the current record, which must afterwards match the grid's row again,
    // so its position is noted here and restored at the end.
    const int keep = n ? Dat菜单->absolutePosition() : -1;
    for (int r = 1; r < MSFlexGrid1->rows() && r <= n; ++r) {
        // Row 0 is the heading, so grid row 1 shows record 0.
        Dat菜单->move(r - 1);
        MSFlexGrid1->setTextMatrix(r, 2, FormatAmount(Dat菜单->field(QStringLiteral("单价")).toDouble()));
    }
    if (n) Dat菜单->move(keep);
    MSFlexGrid1->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    MSFlexGrid1->setColAlignment(3, Qt::AlignCenter);
}

void Frm系统设置控制时价编辑::bindGrid() {
    BindRecords(MSFlexGrid1, Dat菜单, following_,
                {QStringLiteral("名称"), QStringLiteral("单价"), QStringLiteral("单位")});
}

bool Frm系统设置控制时价编辑::reload() {
    bool ok = true;
    // Without a connection no query runs and the result stays true; the grid is bound in either
    // case.
    if (menu_)
        ok = LoadRecords(Dat菜单, [&] { return db::Recordset::query(menu_, query(), {}, QStringLiteral("菜单表")); });
    bindGrid();
    return ok;
}

void Frm系统设置控制时价编辑::focusGrid() {
    if (isVisible()) MSFlexGrid1->setFocus();
}

void Frm系统设置控制时价编辑::MSFlexGrid1_RowColChange() {
    if (following_ || !FollowGridRow(MSFlexGrid1, Dat菜单)) return;
    // Set while the row is marked and the field filled, so that a nested row change returns at
    // once instead of starting over.
    const ScopedFlag following(following_);
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Text1->setText(FormatAmount(Dat菜单->field(QStringLiteral("单价")).toDouble()));
    Adjst();
}

void Frm系统设置控制时价编辑::MSFlexGrid1_GotFocus() {
    MSFlexGrid1->applyFocusColours(true);
    statusBar()->setPanelText(2, QString::fromUtf8(kHelpGridFocus));
}

// The grid takes these colours itself on focus out.
void Frm系统设置控制时价编辑::MSFlexGrid1_LostFocus() { MSFlexGrid1->applyFocusColours(false); }

void Frm系统设置控制时价编辑::SmartNetXpButton确认_Click() {
    if (!Dat菜单 || Dat菜单->recordCount() == 0 || !Dat菜单->hasCurrent()) return;
    // Row and scroll position are noted now because the reload binds the grid anew.
    const int row = MSFlexGrid1->row();
    const int top = MSFlexGrid1->topRow();

    const QString typed = Text1->text();
    // "12.5元" is 12.5, while an empty text or a word is refused rather than taken for 0.
    const std::optional<double> price = AmountFieldValue(Text1, Label1, {.leading = true});
    // A refused entry ends here, before the record is touched.
    if (!price) return;

    const QString name = Dat菜单->text(QStringLiteral("名称"));
    try {
        Dat菜单->edit();
        Dat菜单->setField(QStringLiteral("单价"), *price);
        Dat菜单->update();
        // Reached only when the update went through, so a failed write leaves no log entry. The
        // log takes the text as typed: "12.5元" is logged although 12.5 is stored.
        WriteCashLog(QStringLiteral("修改菜单"), name + QStringLiteral(" 改为 ") + typed);
    } catch (const std::exception& e) {
        Dat菜单->cancelUpdate();
        ShowDbError(e);
    }

    // Also done after a failed write, so that the grid shows what the database holds.
    reload();
    SetXSD();
    ReselectRow(MSFlexGrid1, row);
    // Comes after the reselection, which may itself scroll the grid.
    MSFlexGrid1->setTopRow(top);
    // Called directly so that the field shows the stored price in its usual format, even if the
    // row number did not change.
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm系统设置控制时价编辑::SmartNetXpButton返回_Click() {
    // The widths are read from the grid before the window closes.
    SaveWidth();
    Dat菜单.reset();
    menu_.reset();
    reject();
}

void Frm系统设置控制时价编辑::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    fitGrid();
}

void Frm系统设置控制时价编辑::fitGrid() {
    // The grid reaches down to 800 twips above the window's bottom edge. At the initial height of
    // 7200 twips, with the grid starting at 120, that leaves 6280, the height given in the
    // constructor. A window too low for this keeps the old grid height.
    const int h = height() - MSFlexGrid1->y() - ui::TwipsToPixelsY(800);
    if (h > 0) MSFlexGrid1->resize(MSFlexGrid1->width(), h);
}
