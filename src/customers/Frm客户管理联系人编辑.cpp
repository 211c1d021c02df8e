/*
 * Edits the contact persons of one customer: a grid lists the rows, and the fields below hold the
 * texts of the row the grid is on. The recordset Dat联系人 ties the two together. refresh() reads it
 * and binds it to the grid, MSFlexGrid1_RowColChange() moves it to the grid's row and copies that
 * record into the fields, and 确认 and 删除 work on its current record. Each change goes to the
 * database first; the list is then read again and the grid put back on a row, so a row number or
 * scroll position needed afterwards has to be taken before refresh() runs.
 */
#include "customers/Frm客户管理联系人编辑.h"

#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "customers/Customers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

namespace {
const char* kTable = "客户联系人";
const char* kHelpGrid = "回车:编辑     ESC:返回";
const char* kHelpNext = "回车:下一项";
const char* kHelpList = "回车:下一项    F3:上一项     F4:下拉菜单";
const char* kHelpNote = "回车:  确认";
constexpr Colour kIdleBack = 0xE0E0E0;
// Widths of the shown columns (姓名 on) in hyphens of the window's font.
constexpr int kHyphens[] = {11, 10, 16, 12, 12, 20, 20};
// The widths in kHyphens start at this column: its seven entries cover columns 3 to 9, 姓名 to 手机,
// in the order refresh() binds them. A column added there needs an entry here and a new last
// column in Adjst().
constexpr int kFirstShown = 3;  // after the row header, 编号 and 客户编号
}  // namespace

void Frm客户管理联系人编辑::Run() { ui::RunLoaded<Frm客户管理联系人编辑>(); }

Frm客户管理联系人编辑::Frm客户管理联系人编辑()
    : ui::Window("Frm客户管理联系人编辑", QStringLiteral("联系人编辑")) {
    setFixedSize(ui::TwipsToPixelsX(9600), ui::TwipsToPixelsY(6800));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 120, 9360, 3000));
    MSFlexGrid1->setRows(1);

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(120, 3200, 7600, 2700));
    // A caption starts 40 twips below the top of its field, so both are given the same y.
    auto label = [this](const char* text, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(text), Frame1);
        l->setGeometry(ui::TwipsRect(x, y + 40, 900, 300));
    };
    auto edit = [this](const char* name, int x, int y, int w) {
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(name);
        e->setGeometry(ui::TwipsRect(x, y, w, 340));
        return e;
    };
    auto combo = [this](const char* name, int x, int y) {
        auto* c = new ui::DataCombo(name, true, Frame1);
        c->setGeometry(ui::TwipsRect(x, y, 2500, 340));
        return c;
    };
    label("姓名", 150, 300);
    Text1 = edit("Text1", 1000, 300, 2500);
    label("电话", 3800, 300);
    Text2 = edit("Text2", 4650, 300, 2700);
    label("电子邮箱", 150, 750);
    Text3 = edit("Text3", 1000, 750, 6350);
    label("部门", 150, 1200);
    DBCombo1 = combo("DBCombo1", 1000, 1200);
    label("职务", 3800, 1200);
    DBCombo2 = combo("DBCombo2", 4650, 1200);
    label("备    注", 150, 1650);
    Text4 = edit("Text4", 1000, 1650, 6350);

    SmartNetXpButton确认 = ui::NewButton("SmartNetXpButton确认", "确认(&R)", Frame1, ui::TwipsRect(6150, 2150, 1200, 420));

    Frame2 = ui::NewGroup(this, "Frame2", "", ui::TwipsRect(7850, 3200, 1630, 2700));
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame2);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    SmartNetXpButton退出 = new ui::XpButton("SmartNetXpButton退出", QStringLiteral("返回(&Q)"), Frame2);
    int y = 250;
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton退出}) {
        b->setGeometry(ui::TwipsRect(150, y, 1300, 450));
        y += 700;
    }
    statusBar()->setObjectName("StatusBar1");

    ui::SetTabChain({MSFlexGrid1, Text1, Text2, Text3, DBCombo1, DBCombo2, Text4});

    // Entering a field, by key or by mouse, remembers its text for Esc and shows its help.
    keepEntryText({Text1, Text2, Text3, DBCombo1, DBCombo2, Text4});
    // A combo's focus can sit on a child widget inside it, hence the test of the parent as well.
    // The signal comes from the application, but with this window as the receiver the connection
    // ends when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* f : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text3),
                           static_cast<QWidget*>(DBCombo1), static_cast<QWidget*>(DBCombo2),
                           static_cast<QWidget*>(Text4)})
            if (now == f || (now && now->parentWidget() == f)) showHelp(f);
    });

    chainFields({Text1, Text2, Text3, DBCombo1, DBCombo2, Text4});
    // The inner lambda copies the field's pointer, so the key handlers stay valid after the
    // constructor has returned.
    auto go = [](QWidget* f) { return [f] { ui::Window::focusField(f); }; };
    setFieldKey(Text1, Qt::Key_Down, go(Text2));
    setFieldKey(Text2, Qt::Key_Down, go(Text3));
    setFieldKey(Text2, Qt::Key_Up, go(Text1));
    setFieldKey(Text3, Qt::Key_Down, go(DBCombo1));
    setFieldKey(Text3, Qt::Key_Up, go(Text2));
    // Return and Down in the last field both store the contact; there is no further field to go
    // to. The two combos get no Up or Down handler here.
    setFieldKey(Text4, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text4, Qt::Key_Down, [this] { SmartNetXpButton确认_Click(); });
    setFieldKey(Text4, Qt::Key_Up, go(DBCombo2));

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    MSFlexGrid1->onFocusIn = [this] { statusBar()->setPanelText(1, QString::fromUtf8(kHelpGrid)); };
    // Enter leads from the grid to the first field and Esc leaves the window. With onEscape()
    // empty, this is where Esc closes it.
    OnGridEnterEscape(MSFlexGrid1, [this] { ui::Window::focusField(Text1); },
                      [this] { SmartNetXpButton退出_Click(); });

    SmartNetXpButton添加->onClick = [this] { SmartNetXpButton添加_Click(); };
    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton退出->onClick = [this] { SmartNetXpButton退出_Click(); };
}

void Frm客户管理联系人编辑::showHelp(QWidget* field) {
    const bool list = field == DBCombo1 || field == DBCombo2;
    statusBar()->setPanelText(1, QString::fromUtf8(field == Text4 ? kHelpNote : list ? kHelpList : kHelpNext));
}

void Frm客户管理联系人编辑::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    if (GridFontSize > 0) MSFlexGrid1->setGridFontSize(GridFontSize);
    // Not the lists' idle colour: a fixed light grey without the focus.
    MSFlexGrid1->setFocusColours(GridColor, kIdleBack, ListSelFocused, ListSelIdle);
    MSFlexGrid1->setBackColor(GridColor);
    MSFlexGrid1->setBackColorBkg(GridColor);
    SetColor();
    statusBar()->setPanelText(1, {});
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(8000));

    custId_ = CustId;
    cust_ = OpenOrTell(CustomerDbPath());
    // Without a connection cust_ stays null: the lists stay unfilled, refresh() skips the query
    // and 添加 returns at once. A failure while filling the lists is only reported, and the contacts
    // are still read.
    if (cust_) {
        try {
            DBCombo1->fill(customers::ListEntries(*cust_, QStringLiteral("部门")));
            DBCombo2->fill(customers::ListEntries(*cust_, QStringLiteral("职务")));
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    refresh();
    focusGrid();
    // Called directly, so the fields show the first contact without waiting for a move in the
    // grid.
    MSFlexGrid1_RowColChange();
}

void Frm客户管理联系人编辑::refresh() {
    if (cust_)
        LoadRecords(Dat联系人, [this] {
            // rowid is selected by name beside the table's own columns and also gives the order of
            // the list. The customer's number is passed as a parameter, not written into the SQL
            // text.
            return db::Recordset::query(
                cust_, QStringLiteral("SELECT rowid AS rowid, * FROM 客户联系人 WHERE 客户编号=? ORDER BY rowid"),
                {custId_}, QString::fromUtf8(kTable));
        });
    // following_ goes along with the binding; while it is set, MSFlexGrid1_RowColChange() returns
    // at once.
    BindRecords(MSFlexGrid1, Dat联系人, following_,
                {"编号", "客户编号", "姓名", "电话", "电子邮箱", "部门", "职务", "备注", "手机"});
    // Font metrics are in pixels and the grid takes twips, so one hyphen is converted first. If it
    // came to 75 twips, 姓名 would be 11 * 75 = 825 wide. Measuring the font keeps the columns in
    // proportion to it.
    const int hyphen = ui::PixelsToTwipsX(QFontMetrics(font()).horizontalAdvance(QLatin1Char('-')));
    for (int c = 0; c < kFirstShown; ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    for (int i = 0; i < int(std::size(kHyphens)); ++i)
        MSFlexGrid1->setColWidthTwips(kFirstShown + i, kHyphens[i] * hyphen);
}

// Copies the current record into the six fields. 手机 is shown in the grid but has no field here,
// and 确认 does not write it.
void Frm客户管理联系人编辑::SetShow() {
    if (!Dat联系人 || !Dat联系人->hasCurrent()) return;
    Text1->setText(Dat联系人->text("姓名"));
    Text2->setText(Dat联系人->text("电话"));
    Text3->setText(Dat联系人->text("电子邮箱"));
    DBCombo1->setText(Dat联系人->text("部门"));
    DBCombo2->setText(Dat联系人->text("职务"));
    Text4->setText(Dat联系人->text("备注"));
}

void Frm客户管理联系人编辑::Adjst() {
    // Row 0 is the header, so a grid of one row has no contact to mark. 9 is the index of the last
    // column, 手机.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 9);
}

void Frm客户管理联系人编辑::SetColor() {
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton确认->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton退出}) b->setFaceColor(MenuColor);
}

void Frm客户管理联系人编辑::MSFlexGrid1_RowColChange() {
    // Without contacts the fields keep their texts.
    if (following_ || !hasRows() || !FollowGridRow(MSFlexGrid1, Dat联系人)) return;
    // Set only after the checks above, so that grid events raised while the row is marked and
    // shown end at the first test instead of entering this method again. The flag is released on
    // return.
    const ScopedFlag following(following_);
    Adjst();
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    SetShow();
}

void Frm客户管理联系人编辑::focusGrid() { MSFlexGrid1->setFocus(); }

void Frm客户管理联系人编辑::SmartNetXpButton添加_Click() {
    if (!cust_) return;
    qint64 id = 0;
    try {
        // The new row holds nothing but the customer's number; the names and numbers follow
        // through the fields and 确认. On failure the method returns before refresh(), leaving list
        // and fields as they were.
        db::Recordset rs = db::Recordset::table(cust_, QString::fromUtf8(kTable));
        rs.addNew();
        rs.setField("客户编号", qint64(CustId));
        rs.update();
        id = rs.lastAddedId();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    refresh();
    if (!hasRows()) return;
    // The row is found by the id noted at the insert, because refresh() has replaced the recordset
    // and the grid's rows.
    SelectRowById(MSFlexGrid1, *Dat联系人, id);
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm客户管理联系人编辑::SmartNetXpButton确认_Click() {
    // The recordset is moved to the grid's row first, so the texts go into the contact that is
    // marked.
    if (!hasRows() || !FollowGridRow(MSFlexGrid1, Dat联系人)) return;
    const int row = MSFlexGrid1->row();
    const int top = MSFlexGrid1->topRow();
    try {
        Dat联系人->edit();
        // As typed: nothing trimmed or checked.
        Dat联系人->setField("姓名", Text1->text());
        Dat联系人->setField("电话", Text2->text());
        Dat联系人->setField("电子邮箱", Text3->text());
        Dat联系人->setField("部门", DBCombo1->text());
        Dat联系人->setField("职务", DBCombo2->text());
        Dat联系人->setField("备注", Text4->text());
        Dat联系人->update();
    } catch (const std::exception& e) {
        // Ends the pending edit before the list is read again. backOnRow() then runs after success
        // and failure alike.
        Dat联系人->cancelUpdate();
        ShowDbError(e);
    }
    backOnRow(ReselectRow, row, top);
}

void Frm客户管理联系人编辑::SmartNetXpButton删除_Click() {
    if (!hasRows() || !FollowGridRow(MSFlexGrid1, Dat联系人)) return;
    // Named by the stored name: that is the row deleted, whatever the field holds now.
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除<") + Dat联系人->text("姓名") + QStringLiteral(">?"),
                                 QStringLiteral("删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    // No is the preset answer. Declining shows the stored record in the fields again, so texts
    // typed but not confirmed are dropped.
    if (a != ui::Answer::Yes) {
        MSFlexGrid1_RowColChange();
        focusGrid();
        return;
    }
    const int top = MSFlexGrid1->topRow();
    const int row = MSFlexGrid1->row();
    try {
        Dat联系人->deleteCurrent();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    backOnRow(StayOnRow, row, top);
}

void Frm客户管理联系人编辑::backOnRow(void (*place)(ui::FlexGrid*, int), int row, int top) {
    refresh();
    place(MSFlexGrid1, row);
    // After a deletion the old top row may be past the end: with top 8 and rows() now 6, the clamp
    // gives 5. The test keeps std::clamp from getting an upper bound of 0 below its lower bound of
    // 1 when only the header is left.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setTopRow(std::clamp(top, 1, MSFlexGrid1->rows() - 1));
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm客户管理联系人编辑::SmartNetXpButton退出_Click() {
    hide();
    reject();
}
