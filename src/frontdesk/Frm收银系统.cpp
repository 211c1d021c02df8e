/*
 * Runs the cashier's board: a department's tables as a list or as coloured cells, the selected
 * table's lines and bill, and the actions on it. Selecting a table moves the cursor of Dat收银, sets
 * TableId and SessionId, lets queryLines read the lines, and then SetShow and ValuePrice set the
 * buttons and figures. Most actions stop the timer, check a right, save the grid position with
 * SetRowCol, write, read the list again and end in BackRowCol or ActiveMSFlex, which reload the
 * selection and arm the timer. following_ silences the row handlers while the program moves a
 * grid. The window is kept between openings, so Form_Load has to reset what the last one left.
 */
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/LineMarks.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/NumberField.h"
#include "common/Widths.h"
#include "common/ListEditing.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/States.h"
#include "common/TableStateWords.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入.h"
#include "frontdesk/ServiceCalls.h"
#include "frontdesk/Settlement.h"
#include "frontdesk/TableClosing.h"
#include "frontdesk/TableOpening.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/TableStates.h"
#include "frontdesk/TableTransfer.h"
#include "platform/Log.h"
#include "platform/db/JetText.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Grid columns of the table list and of the detail grid (the tables' column order).
constexpr int kColTableNo = 2, kColState = 6;
constexpr int kColType = 3;  // the table list's 类型 column, where a pending service call shows as "*"
// These belong to the detail grid. Column 14 is the one ShowColor fills with the discount picture
// and SetWidth sizes from the 折扣 slot; 21 is the last column tinted on an unconfirmed line.
constexpr int kColPrice = 4, kColConfirmed = 11, kColClass = 14, kLastMarkedCol = 21;
constexpr Colour kUnconfirmedBack = 0xC0FFFF;
constexpr Colour kSelectedTable = 0xFF8080;
// The 台号 of table k of the list, as its cell shows it; the list's current row stays.
QString tableNoAt(const db::Recordset& tables, int k) {
    // Tables count from 1 as the grid rows do, so table 1 is rows()[0]. The caller must keep k
    // between 1 and the number of tables.
    return ValueText(tables.rows()[k - 1][tables.fieldIndex(QStringLiteral("台号"))]);
}
// Box i starts at 1000 + i * 1435 twips, so the four boxes stand at 1000, 2435, 3870 and 5305.
constexpr int kFloorBoxWidth = 1335, kFirstFloorLeft = 1000, kFloorGap = 100;

const char* kKeysHint = "F2:开台   F3:点单    F4:结帐    F5:清台";

QPixmap markPicture(int kind) {
    QPixmap p(7, 7);
    p.fill(Qt::transparent);
    QPainter g(&p);
    if (kind == 1) {  // tick
        g.setPen(QPen(QColor(0, 0, 64), 1));
        g.drawLine(0, 3, 2, 5);
        g.drawLine(2, 5, 6, 1);
    } else if (kind == 2) {  // cross
        g.setPen(QPen(Qt::red, 1));
        g.drawLine(0, 0, 6, 6);
        g.drawLine(0, 6, 6, 0);
    } else {  // red dot, yellow centre
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::red);
        g.drawEllipse(0, 0, 7, 7);
        g.setBrush(Qt::yellow);
        g.drawEllipse(2, 2, 3, 3);
    }
    return p;
}

std::vector<std::vector<QVariant>> allRows(db::Recordset& rs) {
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(rs.recordCount());
    const int n = int(rs.fields().size());
    // This walks the recordset's own cursor and leaves it behind the last row. queryTables and
    // queryLines therefore move it back to the first row after binding.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        std::vector<QVariant> r(n);
        for (int i = 0; i < n; ++i) r[i] = rs.field(i);
        rows.push_back(std::move(r));
    }
    return rows;
}

QLineEdit* greyBox(const char* name, QWidget* parent) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    // The boxes start read only. openEntryBox unlocks Text9, Text8 or Text2 for typing; the others
    // just show figures.
    t->setReadOnly(true);
    return t;
}

QLabel* label(const char* name, const char* caption, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    return l;
}

// A graphic board cell: the table's number with its banquet mark, its type and its customer.
QString boardCellText(const db::Recordset& table) {
    // The sub-table test comes first: number 12 with a 主台面编号 above 0 shows as 12^, whatever its
    // 宴席台面表 holds. A main table with a list of sub-tables shows as 12*.
    QString no = table.text(QStringLiteral("台号"));
    if (table.field(QStringLiteral("主台面编号")).toLongLong() > 0) no += "^";
    else if (!table.text(QStringLiteral("宴席台面表")).isEmpty()) no += "*";
    return no + "\n" + table.text(QStringLiteral("类型")) + "\n" + table.text(QStringLiteral("客户"));
}
}  // namespace

const QPixmap& BoardMark(int kind) {
    // The pictures are drawn at the first call and then kept. A pixmap needs the running
    // application, so they cannot be made as globals before it starts. Kinds outside 1 to 3 are
    // clamped: 0 gives the tick, 9 the dot.
    static const QPixmap marks[3] = {markPicture(1), markPicture(2), markPicture(3)};
    return marks[std::clamp(kind, 1, 3) - 1];
}

Frm收银系统& Frm收银系统::Instance() { return ui::KeptWindow([] { return new Frm收银系统(); }); }

void Frm收银系统::Run() {
    Frm收银系统& w = Instance();
    // A false result means the databases or the first reads failed, which has been told already,
    // and the board is not shown.
    if (!w.Form_Load()) return;
    w.Layout();
    ui::ShowModal(&w);
    // The window outlives its closing, so its timer would go on ticking and reading behind the
    // other windows if it were not stopped here.
    w.Timer1->setEnabled(false);
    w.Timer1->setInterval(0);
}

Frm收银系统::Frm收银系统() : ui::Window("Frm收银系统", QStringLiteral("收银系统"), true) {
    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(8400));

    Frame4 = new QGroupBox(this);
    Frame4->setObjectName("Frame4");
    Frame4->setGeometry(ui::TwipsRect(120, 7080, 2535, 615));
    Label部门 = label("Label部门", "部门", Frame4);
    Label部门->setGeometry(ui::TwipsRect(60, 220, 420, 300));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame4);
    DBCombo1->setGeometry(ui::TwipsRect(480, 190, 1100, 330));
    SmartNetXpButton切换 = ui::NewButton("SmartNetXpButton切换", "切换(&H)", Frame4, ui::TwipsRect(1620, 160, 860, 390));

    Frame6 = new QGroupBox(QStringLiteral("楼面设置"), this);
    Frame6->setObjectName("Frame6");
    Frame6->setGeometry(ui::TwipsRect(2760, 1440, 6975, 495));
    for (int i = 0; i < 4; ++i) {
        Chk楼面[i] = new QCheckBox(Frame6);
        Chk楼面[i]->setObjectName(QStringLiteral("Chk楼面%1").arg(i));
        Chk楼面[i]->setChecked(true);
        Chk楼面[i]->setGeometry(ui::TwipsRect(kFirstFloorLeft + i * (kFloorBoxWidth + kFloorGap), 170,
                                              kFloorBoxWidth, 300));
        connect(Chk楼面[i], &QCheckBox::clicked, this, [this, i] { Chk楼面_Click(i); });
    }

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(120, 840, 2535, 6015));
    MSFlexGrid1->setSelectByRow(true);
    MSFlexGrid3 = new ui::FlexGrid("MSFlexGrid3", this);
    MSFlexGrid3->setGeometry(ui::TwipsRect(120, 2040, 11655, 4815));
    MSFlexGrid3->hide();
    MSFlexGrid4 = new ui::FlexGrid("MSFlexGrid4", this);
    MSFlexGrid4->setGeometry(ui::TwipsRect(0, 0, 3015, 375));
    // The five state words fit the legend's width; a scroll bar would cover them.
    MSFlexGrid4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid4->hide();

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(ui::TwipsRect(2760, 840, 8895, 525));
    SmartNetXpButton台号 = ui::NewButton("SmartNetXpButton台号", "台号(&T)", Frame1, ui::TwipsRect(60, 100, 1000, 360));
    Text2 = greyBox("Text2", Frame1);
    Text2->setGeometry(ui::TwipsRect(1100, 100, 900, 360));
    Text15 = greyBox("Text15", Frame1);
    Text15->setGeometry(ui::TwipsRect(2060, 100, 4800, 360));

    Frame5 = new QGroupBox(this);
    Frame5->setObjectName("Frame5");
    Frame5->setGeometry(ui::TwipsRect(9720, 1440, 1935, 495));
    Opt明细 = ui::NewOption("Opt明细", "明细", Frame5, ui::TwipsRect(100, 140, 800, 300));
    Opt合并 = ui::NewOption("Opt合并", "合并", Frame5, ui::TwipsRect(1000, 140, 800, 300));
    connect(Opt明细, &QRadioButton::clicked, this, [this] { Opt明细_Click(); });
    connect(Opt合并, &QRadioButton::clicked, this, [this] { Opt合并_Click(); });

    MSFlexGrid2 = new ui::FlexGrid("MSFlexGrid2", this);
    MSFlexGrid2->setGeometry(ui::TwipsRect(2760, 2040, 8895, 4815));
    MSFlexGrid5 = new ui::FlexGrid("MSFlexGrid5", this);
    // The merged grid lies exactly over the detail grid. queryLines fills both, and the two
    // options only swap which one is seen.
    MSFlexGrid5->setGeometry(ui::TwipsRect(2760, 2040, 8895, 4815));
    MSFlexGrid5->hide();

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(ui::TwipsRect(2760, 7080, 8775, 615));
    Label9 = label("Label9", "小计", Frame2);
    Text10 = greyBox("Text10", Frame2);
    Label10 = label("Label10", "元", Frame2);
    Label3 = label("Label3", "计时费", Frame2);
    Text4 = greyBox("Text4", Frame2);
    Label2 = label("Label2", "元", Frame2);
    SmartNetXpButton折扣 = new ui::XpButton("SmartNetXpButton折扣", QStringLiteral("折扣(&Z)"), Frame2);
    Text8 = greyBox("Text8", Frame2);
    Label11 = label("Label11", "%", Frame2);
    Label6 = label("Label6", "合计", Frame2);
    Text6 = greyBox("Text6", Frame2);
    Label12 = label("Label12", "元", Frame2);
    SmartNetXpButton实收 = new ui::XpButton("SmartNetXpButton实收", QStringLiteral("实收(&A)"), Frame2);
    Text9 = greyBox("Text9", Frame2);
    Label13 = label("Label13", "元", Frame2);
    {
        int x = 60;
        const std::vector<std::pair<QWidget*, int>> strip{
            {Label9, 420}, {Text10, 800}, {Label10, 240}, {Label3, 600}, {Text4, 700}, {Label2, 240},
            {SmartNetXpButton折扣, 800}, {Text8, 420}, {Label11, 200}, {Label6, 420}, {Text6, 800},
            {Label12, 240}, {SmartNetXpButton实收, 800}, {Text9, 700}, {Label13, 200}};
        // The strip is laid from left to right with gaps of 20 twips: Label9 at 60, Text10 at 60 +
        // 420 + 20 = 500, Label10 at 1320. A changed width moves what follows it.
        for (auto [w, width] : strip) {
            w->setGeometry(ui::TwipsRect(x, 120, width, 360));
            x += width + 20;
        }
    }
    // This needs the three boxes and their buttons, so it comes after Text2, Text8, Text9 and the
    // buttons 台号, 折扣 and 实收 have been made.
    wireEntryBoxes();

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(ui::TwipsRect(0, 0, 11895, 750));
    const std::vector<std::pair<ui::XpButton**, std::pair<const char*, const char*>>> buttons{
        {&SmartNetXpButton开机, {"SmartNetXpButton开机", "开机(&K)"}},
        {&SmartNetXpButton点菜, {"SmartNetXpButton点菜", "点单(&W)"}},
        {&SmartNetXpButton结帐, {"SmartNetXpButton结帐", "结帐(&C)"}},
        {&SmartNetXpButton清台, {"SmartNetXpButton清台", "清台(&L)"}},
        {&SmartNetXpButton帐单, {"SmartNetXpButton帐单", "帐单(&F)"}},
        {&SmartNetXpButton赠送, {"SmartNetXpButton赠送", "赠送(&S)"}},
        {&SmartNetXpButton换台, {"SmartNetXpButton换台", "换台(&M)"}},
        {&SmartNetXpButton编辑, {"SmartNetXpButton编辑", "编辑(&E)"}},
        {&SmartNetXpButton明细, {"SmartNetXpButton明细", "明细(&X)"}},
        {&SmartNetXpButton导航, {"SmartNetXpButton导航", "导航(&D)"}},
        {&SmartNetXpButton银箱, {"SmartNetXpButton银箱", "银箱(&Y)"}},
        {&SmartNetXpButton返回, {"SmartNetXpButton返回", "返回(&Q)"}},
    };
    int x = 60;
    // The table holds the addresses of the member pointers, so the loop both creates a button and
    // stores it in its member. The buttons are 900 wide at steps of 930: 60, 990, 1920 and so on.
    for (const auto& [member, names] : buttons) {
        *member = new ui::XpButton(names.first, QString::fromUtf8(names.second), Frame3);
        (*member)->setGeometry(ui::TwipsRect(x, 120, 900, 390));
        x += 930;
    }

    Timer1 = new ui::Timer("Timer1", this);
    Timer1->setInterval(0);
    Timer1->onTimer = [this] { Timer1_Timer(); };
    pop选项 = new QMenu(QStringLiteral("选项"), this);
    pop选项->setObjectName("pop选项");
    pop取消服务 = pop选项->addAction(QStringLiteral("取消服务"));
    pop取消服务->setObjectName("pop取消服务");
    connect(pop取消服务, &QAction::triggered, this, [this] { pop取消服务_Click(); });
    // Held as a replaceable function because exec waits until the menu is closed, which would hang
    // a run in test mode with nobody to close it.
    showPopup = [](QMenu* menu, const QPoint& at) {
        if (!ui::TestMode()) menu->exec(at);
    };
    MSFlexGrid1->onMouseDown = [this](Qt::MouseButton b, int r, int c) { MSFlexGrid1_MouseDown(b, r, c); };
    MSFlexGrid3->onMouseDown = [this](Qt::MouseButton b, int r, int c) { MSFlexGrid3_MouseDown(b, r, c); };

    statusBar()->setObjectName("StatusBar1");

    // Row moves made by the program set following_ and load nothing; the code that moved the row
    // loads the table itself when it is ready.
    MSFlexGrid1->onRowColChange = [this] {
        if (!following_) ShowSelectedTable();
    };
    MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_DblClick(); };
    MSFlexGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers) { return MSFlexGrid1_KeyDown(key); };
    // Both views share one key handler. The copy has to be taken after the list's handler was
    // assigned.
    MSFlexGrid3->onKeyDown = MSFlexGrid1->onKeyDown;
    MSFlexGrid3->onRowColChange = [this] {
        if (!following_) MSFlexGrid3_RowColChange();
    };
    SmartNetXpButton导航->onClick = [this] { SmartNetXpButton导航_Click(); };
    MSFlexGrid2->onDblClick = [this] { MSFlexGrid2_DblClick(); };
    SmartNetXpButton切换->onClick = [this] { SmartNetXpButton切换_Click(); };
    SmartNetXpButton开机->onClick = [this] { SmartNetXpButton开机_Click(); };
    SmartNetXpButton点菜->onClick = [this] { SmartNetXpButton点菜_Click(); };
    SmartNetXpButton结帐->onClick = [this] { SmartNetXpButton结帐_Click(); };
    SmartNetXpButton清台->onClick = [this] { SmartNetXpButton清台_Click(); };
    SmartNetXpButton换台->onClick = [this] { SmartNetXpButton换台_Click(); };
    SmartNetXpButton帐单->onClick = [this] { SmartNetXpButton帐单_Click(); };
    SmartNetXpButton赠送->onClick = [this] { SmartNetXpButton赠送_Click(); };
    SmartNetXpButton编辑->onClick = [this] { SmartNetXpButton编辑_Click(); };
    SmartNetXpButton明细->onClick = [this] { SmartNetXpButton明细_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
}

bool Frm收银系统::Form_Load() {
    // The view in which the board was last left, as stored by the 返回 button: 1 stands for the
    // graphic board.
    GraphicView = GetCashStateInt(QStringLiteral("导航标志")) == 1;
    SetColor();
    ui::SetBackColor(this, FormBackColor);
    resetEntryBoxes();
    // The board is opened again and again: a 续单 left by the last closed table shown must not stay.
    SmartNetXpButton结帐->setCaption(QStringLiteral("结帐(&C)"));
    for (ui::FlexGrid* g : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, MSFlexGrid5}) g->setGridFontSize(GridFontSize);
    UseListColours(MSFlexGrid1);
    floors_.clear();
    Opt明细->setChecked(true);
    // setChecked sends no clicked signal, so the handler is called by hand to bring the detail
    // grid to the front.
    Opt明细_Click();
    for (QCheckBox* c : Chk楼面) c->setChecked(true);
    Timer1->setEnabled(false);
    Timer1->setInterval(0);
    Dat收银.reset();
    Dat已点菜单.reset();
    Dat已点菜统计.reset();
    TableCount = 0;

    QStringList depts;
    try {
        cash_ = db::Connection::open(CashDbPath());
        menu_ = db::Connection::open(MenuDbPath());
        // The stamps are emptied and the marks set to -1, so the first reads of this opening are
        // full ones and nothing from the last opening is taken as current.
        service_.reset();
        cashSeen_ = menuSeen_ = serviceSeen_ = {};
        tablesMark_ = -1;
        calls_.reset();
        linesSession_ = -1;
        Dat部门 = db::Recordset::table(cash_, QStringLiteral("部门表"));
        bool found = false;
        for (Dat部门->moveFirst(); !Dat部门->eof(); Dat部门->moveNext()) {
            const QString d = Dat部门->text(QStringLiteral("部门"));
            depts << d;
            if (!found && d == CurDept) found = true;
        }
        // A current department that is not in 部门表 is replaced by the first one there, or by an
        // empty text if the table has no rows. WorkDept follows it before floors and tables are
        // queried.
        if (!found) CurDept = depts.isEmpty() ? QString() : depts.first();
        WorkDept = CurDept;
        Dat楼面 = db::Recordset::query(
            cash_, QStringLiteral("SELECT rowid AS rowid, 部门, 楼面名称 FROM 楼面名称 WHERE 部门 = ? ORDER BY rowid"),
            {WorkDept}, QStringLiteral("楼面名称"));
        DBCombo1->fill(depts);
        DBCombo1->setText(CurDept);

        statusBar()->setPanelCount(4);
        statusBar()->setPanelText(1, QStringLiteral("部门"));
        statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(800));
        statusBar()->setPanelText(2, WorkDept);
        statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(800));
        statusBar()->setPanelText(3, {});
        statusBar()->setPanelWidth(3, ui::TwipsToPixelsX(5000));
        statusBar()->setPanelText(4, QString::fromUtf8(kKeysHint));
        statusBar()->setPanelWidth(4, ui::TwipsToPixelsX(5000));

        // The line grids get their columns before their widths are applied.
        Dat已点菜单 = noLines();
        MSFlexGrid2->bind(Dat已点菜单->fields(), {});
        MSFlexGrid5->bind({QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("单位"), QStringLiteral("金额"),
                           QStringLiteral("分类")},
                          {});
        // SetSQL binds the list, which gives it the columns SetWidth sizes. SetYUTodaty then
        // applies the day's reservations and reads the list again, so their new states are on the
        // board from the start.
        SetSQL();
        SetWidth();
        SetYUTodaty();
        SetCurDepartExt();
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
    // From here a failing step leaves the board open.
    try {
        // Row 1 is the first table, row 0 the heading. In the graphic view Layout draws the board
        // and selects its first cell.
        if (TableCount > 0) MSFlexGrid1->setRow(1);
        ShowSelectedTable();
        Layout();  // the remembered view's controls, shown or not, whatever view the board was left in
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    MSFlexGrid1->setFocus();
    // The floor boxes are named and hidden here, after the list was read without a floor filter,
    // which agrees with the boxes all being ticked.
    ShowFrame();
    SetNetwork();
    ShowButtonTitle();
    return true;
}

void Frm收银系统::queryTables(const QStringList& floors) {
    floors_ = floors;
    // The stamp and the change mark are taken before the tables are read. A write that falls in
    // between then still counts as a change at the next tick; taken afterwards, it would be
    // missed.
    const Seen now = seenNow(cash_, CashDbPath());
    // The mark stays at -1 until the read has succeeded, so after an error readChangedTables reads
    // the whole list.
    tablesMark_ = -1;
    const qint64 mark = TablesChangeMark(*cash_);
    Dat收银 = DepartmentTables(cash_, WorkDept, floors);
    cashSeen_ = now;
    tablesMark_ = mark;
    TableCount = Dat收银->recordCount();
    // Binding walks the cursor to the end and puts the grid on row 1. Callers that want the former
    // row save it with SetRowCol and bring it back with BackRowCol.
    bindTables();
    if (TableCount > 0) Dat收银->moveFirst();
}

// Only the tables marked since the list was read are read again, each into its place. A table that
// comes into the list, leaves it or takes another 台号 (its place may move), a file opened anew or
// many tables marked at once read the whole list again.
Frm收银系统::TablesRead Frm收银系统::readChangedTables() {
    constexpr std::size_t kFewTables = 50;
    const Seen now = seenNow(cash_, CashDbPath());
    // The way out for the cases a partial read cannot cover. The floor filter stays, and the
    // result tells the caller to show the whole list again.
    const auto whole = [&] {
        queryTables(floors_);
        return TablesRead{true, {}};
    };
    // Without a list, without a mark or with another connection there is nothing the new mark
    // could be compared with.
    if (!Dat收银 || tablesMark_ < 0 || now.connection != cashSeen_.connection) return whole();
    const qint64 mark = TablesChangeMark(*cash_);
    if (mark < tablesMark_) return whole();
    TablesRead read;
    if (mark > tablesMark_) {
        // Above 50 changed tables a single full read takes the place of the row by row exchange;
        // exactly 50 are still handled one by one.
        const std::vector<qint64> ids = TablesChangedSince(*cash_, tablesMark_);
        if (ids.size() > kFewTables) return whole();
        db::Recordset changed = DepartmentTables(cash_, WorkDept, floors_, ids);
        if (changed.fields() != Dat收银->fields()) return whole();
        const int noCol = Dat收银->fieldIndex(QStringLiteral("台号"));
        std::vector<std::pair<int, int>> places;  // the list's position, the row read now
        for (const qint64 id : ids) {
            // Two negative positions mean a table outside this department or floor filter. One
            // negative position means a table that has joined or left the list, which shifts rows
            // and so needs a full read.
            const int p = Dat收银->positionOf(id), q = changed.positionOf(id);
            if (p < 0 && q < 0) continue;  // not one of the list's tables, before or now
            if (p < 0 || q < 0) return whole();
            const auto& row = changed.rows()[std::size_t(q)];
            if (row[std::size_t(noCol)] != Dat收银->rows()[std::size_t(p)][std::size_t(noCol)]) return whole();
            places.emplace_back(p, q);
        }
        // Rows are exchanged only after the checks above have passed for the changed tables. A
        // full read decided halfway thus never follows a partly changed list.
        for (const auto& [p, q] : places) {
            Dat收银->replaceRow(p, changed.rows()[std::size_t(q)]);
            // Positions count from 0, table numbers in the grids from 1.
            read.rows.push_back(p + 1);
        }
    }
    // These are the values taken before the read, for the same reason as in queryTables.
    cashSeen_ = now;
    tablesMark_ = mark;
    return read;
}

// The tables read again in their places show as a list read whole would show them: only their rows of
// the list and their cells of the graphic board are written. False, writing nothing, when the list was
// not bound for it.
bool Frm收银系统::showTablesAgain(const std::vector<int>& tables) {
    // The rows needed are the tables divided by the columns, rounded up: 23 tables on 10 columns
    // give (23 + 9) / 10 = 3. A board of another shape has to be drawn anew.
    if (GraphicView && (MSFlexGrid3->rows() != (TableCount + BoardCols - 1) / BoardCols ||
                        MSFlexGrid3->cols() != BoardCols + 1))
        return false;
    std::vector<int> filled;
    for (const int k : tables) {
        // A row that was filled again has lost its banquet mark and is remembered for it. A row
        // reported as the same kept its cells and needs no new mark.
        switch (MSFlexGrid1->rebindRow(k, Dat收银->rows()[std::size_t(k - 1)])) {
        case ui::FlexGrid::RowRebind::NotBound: return false;
        case ui::FlexGrid::RowRebind::Same: break;
        case ui::FlexGrid::RowRebind::Filled: filled.push_back(k); break;
        }
    }
    // The banquet marks go back before the calls are looked up, because in the list callTable
    // compares the shown number with its mark.
    for (const int k : filled) markBanquetTable(k);
    for (const int k : tables) {
        if (GraphicView) drawCell(k);
        // A pending call shows on the first table of its number, its marks just written again.
        if (!VodUser || !calls_ || (!GraphicView && !std::count(filled.begin(), filled.end(), k))) continue;
        const QString no = GraphicView ? tableNoAt(*Dat收银, k) : MSFlexGrid1->textMatrix(k, kColTableNo);
        if (calls_->contains(no) && callTable(no) == k) markServiceCall(k);
    }
    return true;
}

void Frm收银系统::bindTables() {
    // Filling and setRow would otherwise fire the row handler, which would load the lines of table
    // 1 on each refresh.
    const ScopedFlag following(following_);
    // Read again on every tick: only the rows that changed are filled again.
    MSFlexGrid1->rebind(Dat收银->fields(), allRows(*Dat收银));
    MSFlexGrid1->setColAlignmentCode(kColState, 3);
    if (TableCount > 0) MSFlexGrid1->setRow(1);
}

void Frm收银系统::SetSQL() {
    // The empty list also empties floors_, so later calls with floors_ go on without a floor
    // filter until a floor box is clicked.
    queryTables({});
    ShowColorMan();
}

QStringList Frm收银系统::chosenFloors() const {
    // Hidden boxes are left out although Form_Load ticks them too, because they stand for no floor
    // of this department.
    QStringList floors;
    for (QCheckBox* c : Chk楼面)
        if (!c->isHidden() && c->isChecked()) floors << c->text();
    return floors;
}

void Frm收银系统::ShowFrame() {
    int n = 0;
    if (Dat楼面) {
        // At most four floors are named. n ends as the number of named boxes, so with two floors
        // boxes 0 and 1 are shown and 2 and 3 hidden.
        for (Dat楼面->moveFirst(); !Dat楼面->eof() && n < 4; Dat楼面->moveNext(), ++n)
            Chk楼面[n]->setText(Dat楼面->text(QStringLiteral("楼面名称")));
    }
    for (int i = 0; i < 4; ++i) Chk楼面[i]->setVisible(i < n);
}

void Frm收银系统::Chk楼面_Click(int) {
    try {
        // The filter is built from the ticked boxes together, so it does not matter which one was
        // clicked. ActiveMSFlex at the end loads the lines of the table now selected.
        queryTables(chosenFloors());
        SetWidth();
        if (GraphicView) DrawNomal();
        else ShowColorMan();
        ActiveMSFlex();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm收银系统::Opt合并_Click() {
    // No query is needed here: queryLines has filled the merged grid together with the detail
    // grid.
    MSFlexGrid5->show();
    MSFlexGrid2->hide();
    SetWidth5();
}

void Frm收银系统::Opt明细_Click() {
    MSFlexGrid2->show();
    MSFlexGrid5->hide();
}

void Frm收银系统::SmartNetXpButton切换_Click() {
    Timer1->setEnabled(false);
    if (!HasRight(QStringLiteral("部门切换"))) {
        ui::Msg(RefusalText(QStringLiteral("部门切换")), QStringLiteral("提示"), ui::Icon::Information);
        // The timer was stopped at the start, so the refusal has to arm it again before it
        // returns.
        SetNetwork();
        return;
    }
    try {
        // Only the working department changes; CurDept keeps its value. The new department's
        // floors are read before ShowFrame names the boxes from them.
        WorkDept = DBCombo1->text();
        Dat楼面 = db::Recordset::query(
            cash_, QStringLiteral("SELECT rowid AS rowid, 部门, 楼面名称 FROM 楼面名称 WHERE 部门 = ? ORDER BY rowid"),
            {WorkDept}, QStringLiteral("楼面名称"));
        ShowFrame();
        statusBar()->setPanelText(2, WorkDept);
        // SetSQL drops the floor filter, since its names belonged to the department just left.
        SetSQL();
        SetCurDepartExt();
        if (GraphicView) {
            DrawNomal();
            {
                const ScopedFlag following(following_);
                MSFlexGrid3->setRow(0);
                MSFlexGrid3->setCol(1);
            }
            MSFlexGrid3->setFocus();
        }
        ActiveMSFlex();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

void Frm收银系统::SetCurDepartExt() {
    // 台 stands in when the department is not found. The word goes into four captions: a 后缀 of 房
    // gives 开房, 清房, 换房 and 房号.
    QString word = QStringLiteral("台");
    if (Dat部门 && Dat部门->recordCount() > 0 && Dat部门->findFirst(QStringLiteral("部门"), WorkDept))
        word = Dat部门->text(QStringLiteral("后缀"));
    DeptSuffix = word;
    SmartNetXpButton开机->setCaption("开" + word + "(&K)");
    SmartNetXpButton清台->setCaption("清" + word + "(&L)");
    SmartNetXpButton换台->setCaption("换" + word + "(&M)");
    SmartNetXpButton台号->setCaption(word + "号" + "(&T)");
}

void Frm收银系统::SetNetwork() {
    // Without a current table the timer is left as it is, running or stopped.
    if (TableCount == 0 || !Dat收银 || !Dat收银->hasCurrent()) return;
    // Standalone, only a room fee changes by itself, so a table without a room price needs no
    // ticks. Networked, the timer runs for the sake of the other workstations' changes.
    if (!NetMode && Dat收银->field(QStringLiteral("房间单价")).toDouble() == 0) {
        Timer1->setEnabled(false);
        Timer1->setInterval(0);
        return;
    }
    Timer1->setInterval(RefreshInterval);
    Timer1->setEnabled(true);
}

// Standalone, the timer runs only for a table with a room price: its fee is worked out again from what the
// board holds, nothing is read. Networked, the list is read again so the other workstations' changes show.
// A tick reports nothing: a failed read is tried again at the next one.
void Frm收银系统::Timer1_Timer() {
    try {
        if (!NetMode) {
            if (positionSelected()) ValuePrice();
            return;
        }
        ui::FlexGrid* grid = GraphicView ? MSFlexGrid3 : MSFlexGrid1;
        // A window opened from the board keeps the focus.
        const bool focus = isActiveWindow();
        const bool cashChanged = !(seenNow(cash_, CashDbPath()) == cashSeen_);
        // VodUser is tested first, so without it the service database is not opened at all.
        const bool callsChanged = VodUser && serviceCallsChanged();
        // Position and scroll are taken before the list is bound again, because binding puts the
        // list on row 1.
        int row = grid->row(), col = grid->col();
        const int top = grid->topRow();
        // The selected table stays selected when tables were added or removed above it elsewhere.
        const qint64 shown = (cashChanged || callsChanged) && positionSelected()
                                 ? Dat收银->field(QStringLiteral("编号")).toLongLong()
                                 : 0;
        // A stamp that differs says only that something was written to the file. readChangedTables
        // finds out whether it concerned these tables.
        const TablesRead read = cashChanged ? readChangedTables() : TablesRead{};
        // Tables read again in their places, no call changed: only they are shown again.
        const bool inPlace = !read.whole && !callsChanged && (read.rows.empty() || showTablesAgain(read.rows));
        if (!inPlace) {
            // New calls alone mark the list the board holds: the tables are not read again.
            if (!read.whole) bindTables();
            // The table is found by its 编号, not by its old row. On a board of 10 columns position
            // 23 is row 2, column 4; in the list it is row 24. If the table is gone, the old row
            // is used.
            if (const int p = shown ? Dat收银->positionOf(shown) : -1; p >= 0) {
                row = GraphicView ? p / BoardCols : p + 1;
                if (GraphicView) col = p % BoardCols + 1;
            }
            // Each cell shows its table as the list now has it, whatever another workstation changed.
            if (GraphicView) drawChangedCells();
            ShowColorMan();
            // The calls are marked last: drawing the cells puts the state colours back, and the
            // list look-up needs the banquet marks ShowColorMan has just written.
            if (VodUser) markServiceCalls();
            const ScopedFlag following(following_);
            if (!GraphicView) MSFlexGrid1->setColAlignmentCode(kColState, 3);
            // The list may have become shorter, so the row is held within the grid. Row, column
            // and scroll are set quietly, and the table is loaded once below.
            grid->setRow(std::min(row, grid->rows() - 1));
            grid->setCol(col);
            grid->setTopRow(top);
        }
        // The selected table's lines are read again only when 菜单表.mdb changed; its room fee runs on.
        if (GraphicView) MSFlexGrid3_RowColChange();
        else ShowSelectedTable();
        if (focus) grid->setFocus();
    } catch (const std::exception& e) {
        // The next tick tries again.
        static RecurringFailure ticks(lcFrontdesk);
        ticks.log("Frm收银系统: table board not read", QString::fromUtf8(e.what()));
    }
}

// The graphic board colours the room's cell without selecting it; the list marks the type of the row whose
// shown number is the room's, so a banquet's main table (its number marked) gets no list mark.
void Frm收银系统::PollServiceCalls() {
    calls_ = PendingServiceCalls();
    markServiceCalls();
}

void Frm收银系统::markServiceCalls() {
    // No value means the calls were not read or could not be read, which is not the same as an
    // empty list but marks just as little.
    if (!calls_ || !Dat收银) return;
    for (const QString& room : *calls_)
        if (const int k = callTable(room); k > 0) markServiceCall(k);
}

// The first table of the list whose shown number is the room's (the graphic board's 台号), 0 for none.
int Frm收银系统::callTable(const QString& room) const {
    for (int k = 1; k <= TableCount; ++k)
        if ((GraphicView ? tableNoAt(*Dat收银, k) : MSFlexGrid1->textMatrix(k, kColTableNo)) == room) return k;
    return 0;
}

void Frm收银系统::markServiceCall(int k) {
    // On the board the call is the cell's background: with 10 columns table 13 is row 1, column 3.
    // In the list it is a * after the type, which pop取消服务_Click looks for and takes off.
    if (GraphicView)
        MSFlexGrid3->setCellBackColor((k - 1) / BoardCols, (k - 1) % BoardCols + 1,
                                      TableStateColor(kServiceCallText).value_or(0));
    else
        MSFlexGrid1->setTextMatrix(k, kColType, MSFlexGrid1->textMatrix(k, kColType) + "*");
}

void Frm收银系统::MSFlexGrid1_MouseDown(Qt::MouseButton button, int row, int col) {
    if (button != Qt::RightButton || !VodUser || TableCount == 0) return;
    Timer1->setEnabled(false);
    {
        // Row and column are set quietly, so the table is loaded once by the call below and not at
        // both steps. A click on the heading leaves the selection as it was.
        const ScopedFlag following(following_);
        if (row >= MSFlexGrid1->fixedRows()) MSFlexGrid1->setRow(row);
        if (col >= MSFlexGrid1->fixedCols()) MSFlexGrid1->setCol(col);
    }
    try {
        ShowSelectedTable();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The selection re-arms the timer; no tick may rebuild the list under the open menu.
    Timer1->setEnabled(false);
    showPopup(pop选项, QCursor::pos());
    // The popup has returned, so ticks may change the list again.
    SetNetwork();
}

void Frm收银系统::MSFlexGrid3_MouseDown(Qt::MouseButton button, int row, int col) {
    if (button != Qt::RightButton || !VodUser || TableCount == 0) return;
    Timer1->setEnabled(false);
    {
        const ScopedFlag following(following_);
        // The graphic board has no heading rows, so row 0 is a table row. Column 0 is the fixed
        // column of width 0 and is not selected.
        if (row >= 0) MSFlexGrid3->setRow(row);
        if (col >= MSFlexGrid3->fixedCols()) MSFlexGrid3->setCol(col);
    }
    try {
        MSFlexGrid3_RowColChange();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    Timer1->setEnabled(false);
    showPopup(pop选项, QCursor::pos());
    SetNetwork();
}

// The call is ended in the first fuwu row of the selected table's number, whatever that row holds.
void Frm收银系统::pop取消服务_Click() {
    if (!positionSelected()) return;
    const QString no = Dat收银->text(QStringLiteral("台号"));
    try {
        if (GraphicView) {
            // If a call was ended, selecting the cell again lets DrawOne paint the colour of the
            // table's state over that of the call.
            if (CancelServiceCall(no)) ActiveMSFlex();
            return;
        }
        const int r = MSFlexGrid1->row();
        const QString type = MSFlexGrid1->textMatrix(r, kColType);
        // In the list the star decides: without it no call is shown for this row, and nothing is
        // written.
        if (!type.endsWith('*')) return;
        MSFlexGrid1->setTextMatrix(r, kColType, type.chopped(1));
        CancelServiceCall(no);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// The line grids' columns without a line: no row is read.
db::Recordset Frm收银系统::noLines() {
    // WHERE 0 is false for each row, so the result has the same columns as the real query and
    // binds the grids in the same shape.
    return db::Recordset::query(menu_, OrderedLinesSelect() + QStringLiteral(" WHERE 0"));
}

Frm收银系统::Seen Frm收银系统::seenNow(std::shared_ptr<db::Connection>& c, const QString& path) {
    // The connection comes by reference, so a file replaced at its path also renews the caller's
    // member. The new connection makes the stamp differ, and the data are read again.
    if (!c || !c->isFileAtPath()) c = db::Connection::open(path);
    return {c.get(), c->dataVersion(), c->totalChanges()};
}

bool Frm收银系统::serviceCallsChanged() {
    std::optional<QStringList> calls;
    try {
        const Seen now = seenNow(service_, ServiceDbPath());
        if (now == serviceSeen_) return false;
        calls = PendingServiceCalls(*service_);
        // The stamp is stored only with a usable answer. Otherwise the next tick would find it
        // unchanged and not ask again.
        if (calls) serviceSeen_ = now;  // a failed read is tried again
    } catch (const db::Error& e) {
        // No readable 服务.mdb: no call pending; asked again at the next tick.
        static RecurringFailure service(lcFrontdesk);
        service.log("Frm收银系统: 服务.mdb not read", e.message());
        // The connection is dropped so that the next tick opens the file anew. calls stays without
        // a value, so marks shown until now count as changed and go away.
        service_.reset();
        serviceSeen_ = {};
    }
    // The comparison must come before calls_ takes the new value.
    const bool changed = calls != calls_;
    calls_ = std::move(calls);
    return changed;
}

void Frm收银系统::queryLines() {
    // Taken before the lines are read, so a line written during the read makes the next stamp
    // differ.
    const Seen now = seenNow(menu_, MenuDbPath());
    // The same occupancy, nothing written to 菜单表.mdb since its lines were read: the grids show them.
    if (now == menuSeen_ && SessionId == linesSession_ && Dat已点菜单) {
        Dat已点菜单->moveFirst();
        return;
    }
    // Cleared first and set at the very end: if one of the two queries fails, the grids are not
    // taken for this occupancy's finished lines later.
    linesSession_ = -1;
    // The rows of MSFlexGrid2 follow this recordset in order, line i in row i + 1. ValuePrice,
    // ShowColor and the double click rely on that.
    Dat已点菜单 = db::Recordset::query(menu_, OrderedLinesSelect() + QStringLiteral(" WHERE 库编号 = ?"), {SessionId});
    MSFlexGrid2->rebind(Dat已点菜单->fields(), allRows(*Dat已点菜单));
    Dat已点菜单->moveFirst();
    Dat已点菜统计 = db::Recordset::query(
        menu_,
        "SELECT 名称, " + SqlFormatAmount("sum(份数)") + " AS 数量, 单位, " + SqlFormatAmount("sum(份数*单价)") +
            " AS 金额, 分类 FROM 已点菜单表 WHERE 库编号 = ? GROUP BY 名称, 单位, 分类 ORDER BY 分类",
        {SessionId});
    MSFlexGrid5->rebind(Dat已点菜统计->fields(), allRows(*Dat已点菜统计));
    menuSeen_ = now;
    linesSession_ = SessionId;
}

void Frm收银系统::ShowSelectedTable() {
    // Without tables the detail grid keeps its columns but loses its rows, and linesSession_ is
    // cleared so the next table is read for certain.
    if (!Dat收银 || TableCount == 0) {
        Dat已点菜单 = noLines();
        MSFlexGrid2->bind(Dat已点菜单->fields(), {});
        linesSession_ = -1;
        return;
    }
    // Grid row k is record k - 1. Row 0 counts as row 1, so the heading selects the first table.
    Dat收银->move(std::max(1, MSFlexGrid1->row()) - 1);
    if (!Dat收银->hasCurrent()) return;
    MSFlexGrid1->setSelectionColours(kSelectedTable);
    SetShow();
    TableId = Dat收银->field(QStringLiteral("编号")).toInt();
    // SessionId has to be set before queryLines, which reads the lines for it.
    SessionId = Dat收银->field(QStringLiteral("库编号")).toInt();
    queryLines();
    // Colours, pictures and prices are laid over the bound cells, so they come after queryLines.
    // ValuePrice needs its lines as well.
    ShowColorMenu();
    ShowColor();
    ValuePrice();
    Adjst();
    for (int c : {14, 11, 8, 7, 6, 5, 3}) MSFlexGrid2->setColAlignmentCode(c, 3);
    // Whether a standalone board needs the timer depends on the room price of the table just
    // selected.
    SetNetwork();
}

void Frm收银系统::setEnabledIfChanged(ui::XpButton* b, bool on) {
    // This runs at each refresh tick, so a button whose state does not change is left alone.
    if (b->isEnabled() != on) b->setEnabled(on);
}

void Frm收银系统::SetShow() {
    const QString no = Dat收银->text(QStringLiteral("台号"));
    const QString state = Dat收银->text(QStringLiteral("状态")).trimmed();
    const QString banquet = Dat收银->text(QStringLiteral("宴席台面表"));
    const QString main = Dat收银->text(QStringLiteral("主台面"));
    const qint64 mainId = Dat收银->field(QStringLiteral("主台面编号")).toLongLong();
    Text2->setText(no);
    // The order decides the text: a free table shows none, a list of sub-tables makes it a main
    // table, a named main table makes it a sub-table, and what is left stands alone as a main
    // table.
    if (state == tablestate::Free()) Text15->clear();
    else if (!banquet.isEmpty()) Text15->setText(no + "是主台面,副台面表为:" + banquet);
    else if (!main.isEmpty()) Text15->setText(no + "是副台面,主台面为:" + main);
    else Text15->setText(no + "是主台面");

    enum { Free, Open, Closed, Reserved };
    int s;
    if (state == tablestate::Free()) s = Free;
    else if (state == tablestate::Occupied()) s = Open;
    else if (state == tablestate::Closed()) s = Closed;
    else if (state == tablestate::Reserved()) s = Reserved;
    else return;  // 坏 and the rest start no action: the buttons stay as they were
    // A sub-table is settled through its main table, so while it is open it gets neither 结帐 nor
    // 帐单. A reserved sub-table is likewise opened at its main table.
    const bool openSub = s == Open && mainId != 0;
    const bool reservedSub = s == Reserved && mainId > 0;
    setEnabledIfChanged(SmartNetXpButton开机, s == Free || (s == Reserved && !reservedSub));
    setEnabledIfChanged(SmartNetXpButton点菜, s == Open);
    // On a closed table the same button stays usable, because there it reopens the bill under the
    // caption 续单 set below.
    setEnabledIfChanged(SmartNetXpButton结帐, (s == Open && !openSub) || s == Closed);
    setEnabledIfChanged(SmartNetXpButton清台, s == Closed);
    setEnabledIfChanged(SmartNetXpButton帐单, (s == Open && !openSub) || s == Closed);
    for (ui::XpButton* b : {SmartNetXpButton折扣, SmartNetXpButton实收, SmartNetXpButton赠送, SmartNetXpButton换台})
        setEnabledIfChanged(b, s == Open);
    setEnabledIfChanged(SmartNetXpButton编辑, s == Open || s == Closed);
    setEnabledIfChanged(SmartNetXpButton明细, s == Open || s == Closed);
    if (s == Closed) SmartNetXpButton结帐->setCaption(QStringLiteral("续单(&C)"));
    else if (s != Free) SmartNetXpButton结帐->setCaption(QStringLiteral("结帐(&C)"));
    // ShowButtonTitle writes this panel only for free, occupied and closed tables, so the hint for
    // a reserved sub-table survives the next call.
    if (reservedSub) statusBar()->setPanelText(3, QStringLiteral("请到主台开台"));
    ShowButtonTitle();
}

void Frm收银系统::ValuePrice() {
    const BillTable table = BillTableOf(*Dat收银);
    const std::vector<BillLine> lines = BillLinesOf(*Dat已点菜单);
    // The clock goes into the figures, so calling this again with unchanged lines still moves a
    // running room fee. The standalone timer makes use of that.
    figures = ComputeBillFigures(table, lines, clock());
    PublishBillFigures(figures);
    for (int i = 0; i < int(lines.size()); ++i) MSFlexGrid2->setTextMatrix(i + 1, kColPrice, FormatAmount(lines[i].price));
    const BillStrip strip = BillStripOf(table, figures);
    Text8->setText(strip.discount);
    Text10->setText(strip.subtotal);
    Text9->setText(strip.received);
    Text6->setText(strip.total);
    Text4->setText(strip.roomFee);
}

void Frm收银系统::ShowColorMenu() {
    if (!Dat已点菜单 || Dat已点菜单->recordCount() == 0) return;
    int r = 1;
    for (Dat已点菜单->moveFirst(); !Dat已点菜单->eof(); Dat已点菜单->moveNext(), ++r) {
        const QVariant c = Dat已点菜单->field(QStringLiteral("确认"));
        // A missing confirmation counts as nothing to mark. Only a stored false gets the
        // unconfirmed background.
        if (c.isNull() || StoredTrue(c)) continue;
        for (int col = 1; col <= kLastMarkedCol && col < MSFlexGrid2->cols(); ++col)
            MSFlexGrid2->setCellBackColor(r, col, kUnconfirmedBack);
    }
    Dat已点菜单->moveFirst();
}

void Frm收银系统::ShowColor() {
    if (!Dat已点菜单 || Dat已点菜单->recordCount() == 0) return;
    int r = 1;
    for (Dat已点菜单->moveFirst(); !Dat已点菜单->eof(); Dat已点菜单->moveNext(), ++r) {
        // The text is removed because the cell shows a picture in its place. The recordset still
        // holds the value, and the double click reads it from there.
        MSFlexGrid2->setTextMatrix(r, kColClass, {});
        MSFlexGrid2->setCellPicture(r, kColClass, BoardMark(DiscountMark(Dat已点菜单->field(QStringLiteral("折扣")))));
        MSFlexGrid2->setTextMatrix(r, kColConfirmed, {});
        MSFlexGrid2->setCellPicture(r, kColConfirmed,
                                    BoardMark(ConfirmedMark(Dat已点菜单->field(QStringLiteral("确认")))));
    }
    Dat已点菜单->moveFirst();
}

void Frm收银系统::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, kColState);
}

void Frm收银系统::SetZhangNo() {
    if (BillNo.isEmpty()) return;
    // The number is stored with both the table and its occupancy. The 帐单 step calls this after the
    // bill window has filled BillNo; an empty number means nothing was printed.
    StoreBillNo(TableId, SessionId, BillNo);
}

void Frm收银系统::MSFlexGrid2_DblClick() { MSFlexGrid2_DblClickAt(MSFlexGrid2->mouseRow(), MSFlexGrid2->mouseCol()); }

void Frm收银系统::MSFlexGrid2_DblClickAt(int row, int col) {
    if (col != kColConfirmed || !Dat已点菜单 || Dat已点菜单->recordCount() == 0) return;
    // Row r is line r, so the heading and the space below the last line are left out before the
    // cursor moves.
    if (row < 1 || row > Dat已点菜单->recordCount()) return;
    const int top = MSFlexGrid2->topRow();
    try {
        Dat已点菜单->move(row - 1);
        // The line is named by its own key and not by its row, and the state passed along is the
        // one the cashier saw.
        ToggleLineConfirmed(Dat已点菜单->field(QStringLiteral("自动编号")).toLongLong(),
                            StoredTrue(Dat已点菜单->field(QStringLiteral("确认"))));
        ShowSelectedTable();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Loading the table again can move the grid, so the clicked row and the scroll position are
    // put back, after an error too.
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setTopRow(top);
}

void Frm收银系统::MSFlexGrid1_DblClick() {
    if (!positionSelected()) return;
    // A double click or Enter takes the next step in a table's course: free or reserved opens,
    // occupied closes the bill, closed clears. Other states do nothing.
    const QString state = Dat收银->text(QStringLiteral("状态")).trimmed();
    if (state == tablestate::Free() || state == tablestate::Reserved()) SmartNetXpButton开机_Click();
    else if (state == tablestate::Occupied()) SmartNetXpButton结帐_Click();
    else if (state == tablestate::Closed()) SmartNetXpButton清台_Click();
}

bool Frm收银系统::MSFlexGrid1_KeyDown(int key) {
    // True means the key has been dealt with; other keys are left to the grid. The function keys
    // reach the handlers even when a button is disabled, so the handlers check the state
    // themselves.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: MSFlexGrid1_DblClick(); return true;
    case Qt::Key_Escape: SmartNetXpButton返回_Click(); return true;
    case Qt::Key_F2: SmartNetXpButton开机_Click(); return true;
    case Qt::Key_F3: SmartNetXpButton点菜_Click(); return true;
    case Qt::Key_F4: SmartNetXpButton结帐_Click(); return true;
    case Qt::Key_F5: SmartNetXpButton清台_Click(); return true;
    default: return false;
    }
}

bool Frm收银系统::positionSelected() {
    if (TableCount == 0 || !Dat收银) return false;
    // This puts the cursor of Dat收银 on the selected table. selectedState and setTableVars read
    // that cursor, so handlers call this first and stop when it returns false.
    const int k = GraphicView ? std::max(1, Get_MSFlexGridNo()) : std::max(1, MSFlexGrid1->row());
    Dat收银->move(k - 1);
    return Dat收银->hasCurrent();
}

void Frm收银系统::setTableVars() {
    // The windows opened from the board take their table from these shared variables, so they are
    // set right before a window opens.
    TableId = Dat收银->field(QStringLiteral("编号")).toInt();
    TableNo = Dat收银->text(QStringLiteral("台号"));
    SessionId = Dat收银->field(QStringLiteral("库编号")).toInt();
}

QString Frm收银系统::selectedState() const { return Dat收银->text(QStringLiteral("状态")).trimmed(); }

bool Frm收银系统::refused(const QString& right) {
    if (HasRight(right)) return false;
    ui::Msg(RefusalText(right), QStringLiteral("提示"), ui::Icon::Information);
    // The handlers have usually stopped the timer by now, so a refusal arms it again. True tells
    // the caller to return at once.
    SetNetwork();
    return true;
}

// From the window's show on, an error ends no step: each after-step still runs.
void Frm收银系统::openThenRun(const QString& className, const QString& function,
                              std::initializer_list<std::function<void()>> after) {
    try {
        OpenWindow(className, function);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The steps run in the order given, whether or not the window opened. They are separate
    // functions so that a failed read in one does not keep the next from restoring the selection.
    for (const auto& step : after) {
        try {
            step();
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
}

bool Frm收银系统::SetStartRoom(const QString& tableNo, const QString& path) {
    const RoomStart start = StartRoom(path);
    // A table without a room counts as success and says nothing. Otherwise the outcome is told,
    // and true means the room was started.
    if (start == RoomStart::NoRoom) return true;
    ui::Msg(RoomStartMessage(tableNo, start), QStringLiteral("提示"), ui::Icon::Information);
    return start == RoomStart::Started;
}

// Opens a free or reserved table (with its banquet); asked first, so nothing is locked while the cashier decides.
void Frm收银系统::SmartNetXpButton开机_Click() {
    // F2 comes here as well, past the disabled button, so the button's state is asked too.
    if (!positionSelected() || !SmartNetXpButton开机->isEnabled()) return;
    Timer1->setEnabled(false);
    if (refused(QStringLiteral("开机操作"))) return;
    // SetShow leaves the buttons unchanged for states it does not know, so an enabled button alone
    // does not prove that the table can be opened.
    if (selectedState() != tablestate::Free() && selectedState() != tablestate::Reserved()) {
        ActiveMSFlex();
        return;
    }
    const QString no = Dat收银->text(QStringLiteral("台号"));
    // Asked before the opening's unit of work begins: nothing is locked while the cashier decides.
    if (ui::Msg(" 是否确定" + no + "号" + DeptSuffix + "开机? ", QStringLiteral("开机确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes) {
        ActiveMSFlex();
        return;
    }
    // The position is saved before the list is read again, because reading puts the list back on
    // row 1.
    SetRowCol();
    // If OpenTable throws, opened is taken as the result's default, and the code still reads the
    // list again to show what is really stored.
    OpeningResult r;
    try {
        r = OpenTable(Dat收银->field(QStringLiteral("编号")).toLongLong(), WorkDept);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    if (r.opened) {
        // The shared variables take the last table opened. Further down the dialog for a single
        // table takes the first, which is then the same one.
        SessionId = std::int32_t(r.sessionId);
        TableId = std::int32_t(r.tables.back().id);
        TableNo = r.tables.back().tableNo;
        BillNo = r.tables.back().billNo;
    }
    // The rooms hear of it only once the opening is stored, one message for each table with a share.
    for (const OpenedTable& t : r.tables) {
        if (t.roomPath.isEmpty()) continue;
        try {
            SetStartRoom(t.tableNo, t.roomPath);
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    queryTables(floors_);
    ShowColorMan();
    if (GraphicView) DrawNomal();
    BackRowCol();
    // Neither free nor reserved any more while the cashier was asked: another workstation opened it.
    if (!r.opened && !r.state.isEmpty())
        ui::Msg(no + QStringLiteral("已被其他工作站开台!"), QStringLiteral("提示"), ui::Icon::Information);
    if (!r.opened || r.banquet) return;  // a banquet gets no table dialog

    // The cashier fills in the new table's details.
    ActiveMSFlex();
    TableId = std::int32_t(r.tables.front().id);
    TableNo = r.tables.front().tableNo;
    SessionId = std::int32_t(r.sessionId);
    // ActiveMSFlex armed the timer again. It is stopped so that no tick changes the list under the
    // dialog.
    Timer1->setEnabled(false);
    // Cleared before the dialog, so that the steps after it read and draw again only if this
    // dialog changed something.
    DataChanged = false;
    openThenRun(QStringLiteral("Frm收银台面编辑"), QStringLiteral("编辑"),
                {[this] {
                     if (DataChanged) SetSQL();
                 },
                 [this] {
                     if (DataChanged && GraphicView) DrawNomal();
                 },
                 [this] {
                     if (DataChanged) BackRowCol();
                 },
                 [this] { ActiveMSFlex(); }});
}

// Closes an occupied table's bill, reopens a closed one, or clears one with nothing to charge; the
// stored rows decide again as they are written, the board only asks and shows.
void Frm收银系统::SmartNetXpButton结帐_Click() {
    if (!positionSelected()) return;
    SetRowCol();
    Timer1->setEnabled(false);
    if (refused(QStringLiteral("收银操作"))) return;
    // The bill belongs to the main table, so a sub-table is refused with the name of the table to
    // go to.
    if (Dat收银->field(QStringLiteral("主台面编号")).toLongLong() != 0) {
        ui::Msg(SubTableMessage(Dat收银->text(QStringLiteral("主台面"))), QStringLiteral("提示"), ui::Icon::Information);
        ActiveMSFlex();
        return;
    }
    // Copied out of the recordset because the steps below read the list again and move its cursor.
    // The writes are also tied to this occupancy and not just to the table.
    const qint64 id = Dat收银->field(QStringLiteral("编号")).toLongLong();
    const qint64 session = Dat收银->field(QStringLiteral("库编号")).toLongLong();
    const QString no = Dat收银->text(QStringLiteral("台号"));
    const QString state = selectedState();
    // With keepFloors the list keeps its floor filter and so its rows; without it the tables are
    // read unfiltered. Both ways end on the saved row.
    const auto reread = [this](bool keepFloors) {
        keepFloors ? queryTables(floors_) : SetSQL();
        ShowColorMan();
        if (GraphicView) DrawNomal();
        BackRowCol();
    };
    // An error is told and then treated like Gone, so the callers go on to read the list again and
    // do not take the bill as closed.
    const auto write = [this](const std::function<CloseResult()>& change) {
        try {
            return change();
        } catch (const std::exception& e) {
            ShowDbError(e);
            return CloseResult::Gone;
        }
    };
    // A closed table is reopened without a question, as the button reads 续单 for it.
    if (state == tablestate::Closed()) {
        write([&] { return ReopenTableBill(id, session); });
        reread(false);
        return;
    }
    if (state != tablestate::Occupied()) {
        ActiveMSFlex();
        return;
    }
    // A line not yet confirmed stops the closing before any question is asked.
    if (Dat已点菜单 && !AllLinesConfirmed(BillLinesOf(*Dat已点菜单))) {
        ui::Msg(UnconfirmedMessage(no, DeptSuffix), QStringLiteral("提示"), ui::Icon::Information);
        ActiveMSFlex();
        return;
    }
    // A bill with a total of 0 is cleared and needs no closing. The comparison goes through
    // NumbersEqual because the total is a floating-point sum.
    const bool nothing = NumbersEqual(BillTotal, 0);
    if (ui::Msg(nothing ? ClearWithoutChargeQuestion(no, DeptSuffix) : CloseQuestion(no, DeptSuffix),
                nothing ? QStringLiteral("清台确认") : QStringLiteral("结帐确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes) {
        ActiveMSFlex();
        return;
    }
    if (nothing) {
        write([&] { return ClearWithoutCharge(id, session, OperatorName, clock()); });
        reread(false);
        return;
    }
    ReceivedRefusal refusal;
    const CloseResult r = write([&] { return CloseTableBill(id, session, DiscountLimit, clock(), &refusal); });
    // The same rows are shown again, so the cursor stands on the table just closed when 帐单 prints
    // its bill.
    reread(true);
    // Three ways on: the bill window after a closing, the amount box again when the received
    // amount no longer fits, and otherwise just the board as it is stored now.
    if (r == CloseResult::Done) SmartNetXpButton帐单_Click();
    else if (r == CloseResult::ReceivedRefused) typeReceivedAgain(refusal);
    else ActiveMSFlex();
}

void Frm收银系统::SmartNetXpButton清台_Click() {
    if (!positionSelected()) return;
    Timer1->setEnabled(false);
    if (refused(QStringLiteral("收银操作"))) return;
    SetRowCol();
    if (selectedState() != tablestate::Closed()) {
        ActiveMSFlex();
        return;
    }
    // As in closing the bill, a sub-table is cleared only through its main table.
    if (Dat收银->field(QStringLiteral("主台面编号")).toLongLong() != 0) {
        ui::Msg("请到主台面<" + Dat收银->text(QStringLiteral("主台面")) + ">清台!", QStringLiteral("提示"),
                ui::Icon::Information);
        ActiveMSFlex();
        return;
    }
    setTableVars();
    // The confirming window does the clearing. The list is read again afterwards in either case,
    // whatever was answered there.
    openThenRun(QStringLiteral("Frm收银结帐确认"), QStringLiteral("结帐确认"),
                {[this] { SetSQL(); },
                 [this] {
                     if (GraphicView) DrawNomal();
                 },
                 [this] { BackRowCol(); }});
}

// The position in the table list (from 0) of the first table of the department with that
// number, compared as a value; -1 for none.
int Frm收银系统::tablePosition(const QString& tableNo) const {
    if (!Dat收银) return -1;
    const int no = Dat收银->fieldIndex(QStringLiteral("台号")), dept = Dat收银->fieldIndex(QStringLiteral("部门"));
    // The rows are read directly, so the cursor stays where it is. The first match wins if a
    // number occurs twice.
    const auto& rows = Dat收银->rows();
    for (int p = 0; p < int(rows.size()); ++p)
        if (rows[p][no].toString() == tableNo && rows[p][dept].toString() == WorkDept) return p;
    return -1;
}

// Selects the table at list position p in the shown view, the list scrolled so that it stands
// 26 rows below the top when the list is long enough.
void Frm收银系统::selectTableAt(int p) {
    if (GraphicView) {
        SetMsflexGridNo(p + 1);
        return;
    }
    {
        const ScopedFlag following(following_);
        MSFlexGrid1->setRow(p + 1);
        // Position 40 becomes row 41 with row 15 at the top, 26 rows above it. Position 10 would
        // give a negative top and so uses row 1.
        MSFlexGrid1->setTopRow(std::max(1, p - 25));
    }
    ShowSelectedTable();
    MSFlexGrid1->setFocus();
}

// Moves the selected occupied table's guests to the free table the cashier types.
void Frm收银系统::SmartNetXpButton换台_Click() {
    if (refused(QStringLiteral("收银操作"))) return;
    if (!positionSelected()) return;
    if (selectedState() != tablestate::Occupied()) {
        ActiveMSFlex();
        return;
    }
    Timer1->setEnabled(false);
    setTableVars();
    // Kept in locals because selecting another row overwrites TableId and SessionId.
    const qint64 sourceId = TableId, session = SessionId;
    if (ui::Msg(TransferQuestion(TableNo, DeptSuffix), QStringLiteral("换房确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes) {
        ActiveMSFlex();
        return;
    }
    // The input window takes its texts from these shared variables, so what an earlier use left
    // there is cleared first.
    InputTitle.clear();
    InputDefault.clear();
    InputPrompt = QStringLiteral("请输入新房号");
    Frm输入::Run();
    // Cancelling and an empty entry are treated alike: no transfer takes place.
    const QString typed = InputOK ? InputResult : QString();
    if (typed.isEmpty()) {
        ActiveMSFlex();
        return;
    }
    const auto backToSource = [&](const QString& message) {
        ui::Msg(message, QStringLiteral("提示"), ui::Icon::Information);
        // The source is looked up by its 编号, so this also works after the list has been read again
        // and its row has moved.
        const int p = Dat收银->positionOf(sourceId);
        if (p >= 0) selectTableAt(p);
        else ActiveMSFlex();
    };
    const int p = tablePosition(typed);
    if (p < 0) return backToSource(NoSuchTableMessage(typed));
    // From here the cursor stands on the target, so selectedState and 编号 below are the target's
    // and no longer the source's.
    Dat收银->move(p);
    if (selectedState() != tablestate::Free()) return backToSource(NotFreeMessage(typed));
    TransferOutcome r;
    try {
        r = TransferTable(sourceId, session, Dat收银->field(QStringLiteral("编号")).toLongLong());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The list is read before the result is looked at, so the selections below use current
    // positions.
    queryTables(floors_);
    ShowColorMan();
    if (GraphicView) DrawNomal();
    // The list said free, but the stored row decides during the transfer. A target taken or
    // removed meanwhile is told with the same words as the checks before it.
    if (r.result == TransferResult::TargetNotFree) return backToSource(NotFreeMessage(typed));
    if (r.result == TransferResult::TargetGone) return backToSource(NoSuchTableMessage(typed));
    if (r.result != TransferResult::Done) {
        ActiveMSFlex();
        return;
    }
    // From now on the shared variables name the table the guests moved to.
    TableNo = r.targetNo;
    TableId = std::int32_t(r.targetId);
    BillNo = r.billNo;
    SetStartRoom(r.targetNo, r.roomPath);
    const int target = Dat收银->positionOf(r.targetId);
    if (target >= 0) selectTableAt(target);
    else ActiveMSFlex();
}

// ---- the entry boxes: amount received (Text9), discount (Text8), table number (Text2)

namespace {

constexpr Colour kOpenBox = 0xFFFFFF, kGreyBox = 0xC0C0C0, kLightGreyBox = 0xE0E0E0;
constexpr int kEntryHelpTopic = 2110;

struct EntryLook {
    Colour first, closed;  // when the board opens; when the box closes again
    const char* help;
};

EntryLook lookOf(const Frm收银系统& w, const QLineEdit* box) {
    // The last line serves Text2, so a new entry box would need its own case here.
    if (box == w.Text9) return {kGreyBox, kGreyBox, "输入当前台号实收金额, 按回车确认"};
    if (box == w.Text8) return {kGreyBox, kLightGreyBox, "输入当前台号的折扣 按回车确认"};
    return {kLightGreyBox, kLightGreyBox, "输入台号 按回车确认"};
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

void Frm收银系统::wireEntryBoxes() {
    Text9->setAlignment(Qt::AlignCenter);
    // The discount takes at most 2 characters and the table number 4; the amount uses the common
    // limit for amounts.
    const std::pair<QLineEdit*, int> limits[] = {{Text9, kAmountTyping}, {Text8, 2}, {Text2, 4}};
    for (auto [box, length] : limits) {
        LimitTyping(box, length);
        setHelpTopic(box, kEntryHelpTopic);
        setFieldKey(box, Qt::Key_Escape, [] {});  // Esc would close the board under the entry
    }
    setFieldKey(Text9, Qt::Key_Return, [this] { Text9_KeyDown(Qt::Key_Return); });
    setFieldKey(Text8, Qt::Key_Return, [this] { Text8_KeyDown(Qt::Key_Return); });
    setFieldKey(Text2, Qt::Key_Return, [this] { Text2_KeyDown(Qt::Key_Return); });
    SmartNetXpButton实收->onClick = [this] { SmartNetXpButton实收_Click(); };
    SmartNetXpButton折扣->onClick = [this] { SmartNetXpButton折扣_Click(); };
    SmartNetXpButton台号->onClick = [this] { SmartNetXpButton台号_Click(); };
    // The signal covers the whole application, so focus moves in other windows are sorted out by
    // the check of the window. When the focus moves within the board, the box left behind is
    // closed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A message box over the board borrows the focus: the box stays open meanwhile.
        if (!now || now->window() != this) return;
        for (QLineEdit* box : {Text9, Text8, Text2})
            if (box != now && !box->isReadOnly()) EntryBox_LostFocus(box);
        for (QLineEdit* box : {Text9, Text8, Text2})
            if (box == now) EntryBox_GotFocus(box);
    });
    resetEntryBoxes();
}

void Frm收银系统::resetEntryBoxes() {
    for (QLineEdit* box : {Text9, Text8, Text2}) {
        // Called when the window is made and at each opening, so a box left unlocked at the last
        // closing does not stay so.
        box->setReadOnly(true);
        ui::SetBackColor(box, lookOf(*this, box).first);
    }
}

void Frm收银系统::openEntryBox(QLineEdit* box) {
    box->setReadOnly(false);
    ui::SetBackColor(box, kOpenBox);
    // The box is unlocked before it gets the focus, so typing can begin at once.
    ui::Window::focusField(box);
    EntryBox_GotFocus(box);  // also when it had the focus already
}

void Frm收银系统::closeEntryBox(QLineEdit* box) {
    // This box must be read only before the check below, which arms the timer only when none of
    // the three boxes is open.
    box->setReadOnly(true);
    ui::SetBackColor(box, lookOf(*this, box).closed);
    // Moving straight into another box keeps the timer stopped for that one.
    if (Text9->isReadOnly() && Text8->isReadOnly() && Text2->isReadOnly()) SetNetwork();
}

void Frm收银系统::EntryBox_GotFocus(QLineEdit* box) {
    box->selectAll();
    statusBar()->setPanelText(3, QString::fromUtf8(lookOf(*this, box).help));
}

void Frm收银系统::EntryBox_LostFocus(QLineEdit* box) { closeEntryBox(box); }

void Frm收银系统::refuseEntry(QLineEdit* box, const QString& message, const QString& boxText) {
    ui::Msg(message, QStringLiteral("提示"), ui::Icon::Information);
    // The box stays open and keeps the focus, so the entry can be corrected at once. The timer
    // stays stopped meanwhile.
    box->setText(boxText);
    ui::Window::focusField(box);
    EntryBox_GotFocus(box);
}

void Frm收银系统::focusBoard() {
    // Called after the box was closed. The focus handler then finds it read only and does not
    // close it a second time.
    if (GraphicView) MSFlexGrid3->setFocus();
    else MSFlexGrid1->setFocus();
}

// The amount received is guarded by the discount right; there is none of its own.
void Frm收银系统::SmartNetXpButton实收_Click() {
    if (TableCount == 0 || !Dat收银) return;
    Timer1->setEnabled(false);
    if (refused(QStringLiteral("折扣操作"))) return;
    if (!positionSelected() || selectedState() != tablestate::Occupied()) {
        ActiveMSFlex();
        return;
    }
    const double received = Dat收银->field(QStringLiteral("实收")).toDouble();
    // If nothing has been received yet, the amount due is offered: stored 0 with 86 due shows 86,
    // a stored 80 shows 80.
    Text9->setText(FormatAmount(received == 0 ? BillDue : received));
    openEntryBox(Text9);
}

void Frm收银系统::SmartNetXpButton折扣_Click() {
    if (TableCount == 0 || !Dat收银) return;
    SetRowCol();
    Timer1->setEnabled(false);
    if (refused(QStringLiteral("折扣操作"))) return;
    // An operator with a discount limit of 0 has nothing to enter, so the box does not open.
    if (!positionSelected() || selectedState() != tablestate::Occupied() || DiscountLimit == 0) {
        ActiveMSFlex();
        return;
    }
    Text8->setText(BillTableOf(*Dat收银).discountText);
    openEntryBox(Text8);
}

// An amount received the bill has outgrown: told with the bill as it is now, and the box opens
// again on that bill, so Enter by habit takes nothing off it.
void Frm收银系统::typeReceivedAgain(const ReceivedRefusal& refusal) {
    ui::Msg(refusal.message, QStringLiteral("提示"), ui::Icon::Information);
    SmartNetXpButton实收_Click();
    // The click opens the box only while the table is still occupied and the right is there.
    // Otherwise it stays read only and must not get the text.
    if (Text9->isReadOnly()) return;
    Text9->setText(refusal.offered);
    Text9->selectAll();
}

void Frm收银系统::SmartNetXpButton台号_Click() {
    Timer1->setEnabled(false);
    // No state is asked here: a table can be looked up whatever its state.
    openEntryBox(Text2);
}

// The list is read again with its floor filter, so the saved cursor finds the same table in both views.
bool Frm收银系统::Text9_KeyDown(int key) {
    if (!isEnter(key)) return false;
    // Enter in a closed box is swallowed, so a shown figure is never stored as an entry.
    if (Text9->isReadOnly()) return true;
    SetRowCol();
    const QString typed = Text9->text();
    // The text is checked first as an amount by itself. StoreAmountReceived then checks it against
    // the bill, so there are two refusals and the second may leave the typed text standing.
    const EntryValue v = ReadAmountReceived(typed);
    if (!v.value) {
        refuseEntry(Text9, v.refusal, v.boxText);
        return true;
    }
    try {
        if (positionSelected()) {
            setTableVars();
            // Within the bill and the operator's discount limit; below it the words name the lowest
            // amount and the box keeps what was typed.
            const ReceivedOutcome r = StoreAmountReceived(TableId, SessionId, *v.value, DiscountLimit, clock());
            if (r.result == ReceivedResult::Refused) {
                refuseEntry(Text9, r.refusal, r.boxText.isEmpty() ? typed : r.boxText);
                return true;
            }
            // The log entry is written after the amount was stored, so a refused amount does not
            // appear in it.
            WriteCashLog(TableNo, QStringLiteral("实收 ") + typed);
            queryTables(floors_);
            ShowColorMan();
            BackRowCol();
            ShowButtonTitle();
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    closeEntryBox(Text9);
    focusBoard();
    return true;
}

bool Frm收银系统::Text8_KeyDown(int key) {
    if (!isEnter(key)) return false;
    if (Text8->isReadOnly()) return true;
    SetRowCol();
    const QString typed = Text8->text();
    // The limit is checked while reading the text, so the value stored below already lies within
    // it.
    const EntryValue v = ReadDiscount(typed, DiscountLimit);
    if (!v.value) {  // the box offers the limit, for Enter to confirm it
        refuseEntry(Text8, v.refusal, v.boxText);
        return true;
    }
    try {
        if (positionSelected()) {
            setTableVars();
            // The position was fixed by positionSelected and copied by setTableVars just above, so
            // the discount goes to the selected table's current occupancy.
            StoreDiscount(TableId, SessionId, int(*v.value));
            queryTables(floors_);
            ShowColorMan();
            WriteCashLog(TableNo, QStringLiteral("折扣 ") + typed);
            BackRowCol();
        }
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    closeEntryBox(Text8);
    focusBoard();
    return true;
}

// The typed number is compared with each listed table's, never put into a query.
bool Frm收银系统::Text2_KeyDown(int key) {
    if (!isEnter(key)) return false;
    if (Text2->isReadOnly()) return true;
    if (TableCount == 0 || !Dat收银) {
        closeEntryBox(Text2);
        return true;
    }
    SetRowCol();
    const QString typed = Text2->text();
    try {
        // Only the tables in the list are searched, so a number on a floor that is filtered out is
        // not found and the saved row comes back.
        const int q = tablePosition(typed);
        if (q < 0) BackRowCol();
        else selectTableAt(q);
        ActiveMSFlex();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    closeEntryBox(Text2);
    ShowButtonTitle();
    focusBoard();
    return true;
}

// Reservations are applied only here, when the board loads its department.
void Frm收银系统::SetYUTodaty() {
    MarkTodaysReservations(WorkDept);
    // The marking changes the tables' stored states, so the list has to be read after it.
    queryTables(floors_);
    ShowColorMan();
}

void Frm收银系统::ClearYUDing() {
    if (Dat收银 && Dat收银->hasCurrent()) MarkReservationArrived(WorkDept, Dat收银->text(QStringLiteral("台号")));
}

void Frm收银系统::CleatMainTool() {
    if (Dat收银 && Dat收银->hasCurrent()) ResetTableRow(Dat收银->field(QStringLiteral("编号")).toLongLong());
}

void Frm收银系统::CleatMain() {
    // The cursor names the table to reset, so it must be positioned before this is called. Reading
    // again then moves it to the first table.
    CleatMainTool();
    queryTables(floors_);
    ShowColorMan();
}

void Frm收银系统::SmartNetXpButton点菜_Click() {
    Timer1->setEnabled(false);
    if (refused(QStringLiteral("菜单登入"))) return;
    if (!positionSelected() || selectedState() != tablestate::Occupied()) {
        ActiveMSFlex();
        return;
    }
    // Widths are stored before another window opens and loaded by SetWidth afterwards, because
    // CashWidths is shared and another window's widths may stand in it.
    SaveWidth();
    setTableVars();
    SetRowCol();
    openThenRun(QStringLiteral("Frm菜单登入"), QStringLiteral("点单"),
                {[this] { ShowColorMan(); }, [this] { SetRowCol(); }, [this] { SetWidth(); },
                 [this] { ActiveMSFlex(); }});
}

void Frm收银系统::SmartNetXpButton帐单_Click() {
    Timer1->setEnabled(false);
    if (refused(QStringLiteral("收银操作"))) return;
    if (!positionSelected()) return;
    if (selectedState() != tablestate::Occupied() && selectedState() != tablestate::Closed()) {
        ActiveMSFlex();
        return;
    }
    setTableVars();
    BillCashier = CurEmployeeName;
    BillMode = QStringLiteral("1");
    BillNo.clear();  // a window that is not there prints nothing
    openThenRun(QStringLiteral("Frm帐单"), QStringLiteral("帐单"),
                {[this] {
                     if (!BillNo.isEmpty()) SetZhangNo();
                 },
                 [this] { ActiveMSFlex(); }});
}

void Frm收银系统::SmartNetXpButton赠送_Click() {
    if (!positionSelected() || !SmartNetXpButton赠送->isEnabled()) return;
    // A gift takes the line off the bill: the discount right's, as the amount received is.
    if (refused(QStringLiteral("折扣操作"))) return;
    SetRowCol();
    setTableVars();
    // A gift changes the bill, so the list is read and marked again and the saved row reloaded,
    // which works out the figures anew.
    openThenRun(QStringLiteral("Frm菜单赠送"), QStringLiteral("赠送"),
                {[this] { SetWidth(); }, [this] { SetSQL(); }, [this] { ShowColorMan(); },
                 [this] { BackRowCol(); }});
}

void Frm收银系统::SmartNetXpButton编辑_Click() {
    if (!positionSelected() || !SmartNetXpButton编辑->isEnabled()) return;
    SetRowCol();
    Timer1->setEnabled(false);
    setTableVars();
    // As after an opening, the list is read again only if the dialog reports a change; the
    // selection is restored in both cases.
    DataChanged = false;
    openThenRun(QStringLiteral("Frm收银台面编辑"), QStringLiteral("编辑"),
                {[this] {
                     if (DataChanged) SetSQL();
                 },
                 [this] { BackRowCol(); }});
}

void Frm收银系统::SmartNetXpButton明细_Click() {
    if (!positionSelected() || !SmartNetXpButton明细->isEnabled()) return;
    // The detail window reads the lines of SessionId, so the selected table is put into the shared
    // variables first.
    setTableVars();
    openThenRun(QStringLiteral("Frm收银已点菜明细"), QStringLiteral("明细"), {[this] { ActiveMSFlex(); }});
}

void Frm收银系统::SmartNetXpButton返回_Click() {
    Timer1->setEnabled(false);
    Timer1->setInterval(0);
    // The view is remembered for Form_Load at the next opening. The widths are stored after it,
    // and accept ends the modal run.
    SetCashStateInt(QStringLiteral("导航标志"), GraphicView ? 1 : 0);
    SaveWidth();
    accept();
}

// A double-click on the window's own surface keeps the dragged widths and lays the panels out by them.
void Frm收银系统::mouseDoubleClickEvent(QMouseEvent* e) {
    ui::Window::mouseDoubleClickEvent(e);
    if (childAt(e->position().toPoint())) return;
    // The order counts: SetWidth loads the stored widths, so the dragged ones must be stored
    // before it, and Layout uses the list width it works out.
    SaveWidth();
    SetWidth();
    Layout();
}

void Frm收银系统::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Layout();
}

namespace {

struct Box {
    int x, y, w, h;  // twips
};
Box boxOf(const QWidget* w) {
    return {ui::PixelsToTwipsX(w->x()), ui::PixelsToTwipsY(w->y()), ui::PixelsToTwipsX(w->width()),
            ui::PixelsToTwipsY(w->height())};
}
// Negative sizes, as a very small window would give, become 0.
void place(QWidget* w, const Box& b) { w->setGeometry(ui::TwipsRect(b.x, b.y, std::max(0, b.w), std::max(0, b.h))); }

}  // namespace

void Frm收银系统::Layout() {
    // The resize below can call this again, which laying_ stops. Before Form_Load there is no
    // Dat部门, so resize events during construction lay out nothing.
    if (laying_ || !Dat部门) return;
    const ScopedFlag laying(laying_);
    constexpr int kMinWidth = 12000;
    if (ui::PixelsToTwipsX(width()) < kMinWidth) resize(ui::TwipsToPixelsX(kMinWidth), height());
    const int W = ui::PixelsToTwipsX(width()), H = ui::PixelsToTwipsY(height());
    Box f3 = boxOf(Frame3);
    f3.w = W - 130;
    place(Frame3, f3);
    Box g1 = boxOf(MSFlexGrid1), g2 = boxOf(MSFlexGrid2), f1 = boxOf(Frame1), f2 = boxOf(Frame2), f4 = boxOf(Frame4),
        f5 = boxOf(Frame5), f6 = boxOf(Frame6);
    if (!GraphicView) {
        MSFlexGrid1->show();
        // The list is as wide as SetWidth found its columns to be, so SetWidth has to run before
        // the layout.
        g1.w = listWidth_;
        // With H = 8400, a list top of 840 and a bottom frame of 615 the list is 5945 high and
        // ends at 6785, 100 above the frame at 6885.
        g1.h = H - g1.y - f4.h - 1000;
        f4.y = H - f4.h - 900;
        g2.x = g1.x + g1.w + 200;
        f1.x = f2.x = g2.x;
        g2.y = f6.y + f6.h + 100;
        g2.h = H - g2.y - f2.h - 1000;
        f2.y = f4.y;
        f1.w = f2.w = W - g2.x - 300;
        g2.w = f2.w;
        // The option frame stands flush with the right edge of the detail grid, and the floor
        // frame takes the width that is left.
        f5.x = g2.x + g2.w - f5.w;
        f6.w = g2.w - f5.w;
        f6.x = f1.x;
        for (auto [w, b] : {std::pair<QWidget*, Box>{MSFlexGrid1, g1}, {Frame4, f4}, {MSFlexGrid2, g2}, {Frame1, f1},
                            {Frame2, f2}, {Frame5, f5}, {Frame6, f6}, {MSFlexGrid5, g2}})
            place(w, b);
        MSFlexGrid1->setColAlignmentCode(kColState, 3);
    } else {
        Box g3 = boxOf(MSFlexGrid3), g4 = boxOf(MSFlexGrid4);
        g2.h = 2000;
        g2.y = f2.y - 2000 - 100;
        g3.y = f6.y + f6.h + 100;
        g3.x = g1.x;
        g3.w = W - 2 * g3.x;
        // The heights of the frames and fixed gaps are taken off the window: 8400 - 840 - 525 -
        // 615 - 400 - 750 - 600 leaves 4670 for the board.
        g3.h = H - f1.y - f1.h - f2.h - 400 - f3.h - 600;
        MSFlexGrid3->show();
        g4.y = f1.y + 80;
        g2.x = W / 2 - g2.w / 2;
        MSFlexGrid2->hide();
        f6.x = g3.x;
        f6.w = g3.w;
        f4.y = H - f4.h - 900;
        f2.y = f4.y;
        f2.w = W - g3.x - 300;
        f1.x = g3.x;
        // The table frame gives up the width of the state legend, which is placed beside it.
        f1.w = f6.w - g4.w - 200;
        g4.x = f1.x + f1.w + 100;
        for (auto [w, b] : {std::pair<QWidget*, Box>{MSFlexGrid2, g2}, {MSFlexGrid3, g3}, {MSFlexGrid4, g4},
                            {Frame6, f6}, {Frame4, f4}, {Frame2, f2}, {Frame1, f1}})
            place(w, b);
        MSFlexGrid1->hide();
        MSFlexGrid4->show();
        try {
            // The board is drawn after it was placed, because DrawNomal works out the number of
            // columns from its width.
            DrawNomal();
            DrawColorTitle();
            {
                // The cell is moved quietly; ActiveMSFlex below loads the table once the cell is
                // final.
                const ScopedFlag following(following_);
                MSFlexGrid3->setRow(std::min(1, MSFlexGrid3->rows() - 1));
                MSFlexGrid3->setCol(1);
                MSFlexGrid3->setRow(0);
            }
            MSFlexGrid3->setFocus();
            Frame5->hide();
            ActiveMSFlex();
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
}

void Frm收银系统::SetWidth() {
    LoadCashWidth(QStringLiteral("收银管理"));
    const int d = ui::PixelsToTwipsX(QFontMetrics(MSFlexGrid1->font()).horizontalAdvance('-'));
    // The list has more columns than it shows. Those not set below stay at 0.
    for (int c = 0; c <= 40 && c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
    MSFlexGrid1->setColWidthTwips(2, CashWidths["台号"]);
    MSFlexGrid1->setColWidthTwips(3, CashWidths["类型"]);
    MSFlexGrid1->setColWidthTwips(kColState, 6 * d);
    MSFlexGrid1->setColAlignmentCode(kColState, 3);
    int sum = 0;
    for (int c = 1; c <= 24 && c < MSFlexGrid1->cols(); ++c) sum += MSFlexGrid1->colWidthTwips(c);
    // The 500 twips are room beside the columns. Layout uses this as the width of the list.
    listWidth_ = sum + 500;
    for (int c = 0; c < MSFlexGrid2->cols(); ++c) MSFlexGrid2->setColWidthTwips(c, 0);
    const std::pair<int, const char*> detail[] = {{2, "名称"}, {3, "份数"}, {4, "单价"},  {5, "单位"},
                                                  {6, "分类"}, {7, "日期"}, {8, "时间"},  {10, "台号"},
                                                  {14, "折扣"}, {19, "经办人"}, {20, "备注"}};
    for (auto [c, slot] : detail) MSFlexGrid2->setColWidthTwips(c, CashWidths[slot]);
    MSFlexGrid2->setColWidthTwips(kColConfirmed, 5 * d);
    // This loads another width row into the same CashWidths, so it has to come after the list and
    // detail widths were applied.
    SetWidth5();
}

void Frm收银系统::SetWidth5() {
    LoadCashWidth(QStringLiteral("收银系统合并"));
    MSFlexGrid5->setColWidthTwips(0, 0);
    const std::pair<int, const char*> merged[] = {{1, "名称"}, {2, "份数"}, {3, "单位"}, {4, "单价"}, {5, "分类"}};
    for (auto [c, slot] : merged) MSFlexGrid5->setColWidthTwips(c, CashWidths[slot]);
    for (int c : {2, 3, 5}) MSFlexGrid5->setColAlignmentCode(c, 3);
    // Column 4 is the amount and is aligned with code 7, apart from the centred columns 2, 3 and
    // 5.
    MSFlexGrid5->setColAlignmentCode(4, 7);
}

void Frm收银系统::SaveWidth() {
    CashWidths["台号"] = std::int16_t(MSFlexGrid1->colWidthTwips(2));
    CashWidths["类型"] = std::int16_t(MSFlexGrid1->colWidthTwips(3));
    // Detail column 10 is missing here on purpose of the slot: it is shown with the width of 台号,
    // which is stored from the list.
    const std::pair<int, const char*> detail[] = {{2, "名称"}, {3, "份数"}, {4, "单价"},  {5, "单位"},
                                                  {6, "分类"}, {7, "日期"}, {8, "时间"},  {14, "折扣"},
                                                  {19, "经办人"}, {20, "备注"}};
    for (auto [c, slot] : detail) CashWidths[slot] = std::int16_t(MSFlexGrid2->colWidthTwips(c));
    SaveCashWidth(QStringLiteral("收银管理"));
    const std::pair<int, const char*> merged[] = {{1, "名称"}, {2, "份数"}, {3, "单位"}, {4, "单价"}, {5, "分类"}};
    // The merged grid uses the same slot names as the detail grid, so the first row must be saved
    // before these values overwrite it.
    for (auto [c, slot] : merged) CashWidths[slot] = std::int16_t(MSFlexGrid5->colWidthTwips(c));
    SaveCashWidth(QStringLiteral("收银系统合并"));
}

void Frm收银系统::SetColor() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame4, Frame5, Frame6, Opt合并, Opt明细})
        ui::SetBackColor(w, AreaColor);
    for (QCheckBox* c : Chk楼面) ui::SetBackColor(c, AreaColor);
    for (ui::XpButton* b : {SmartNetXpButton台号, SmartNetXpButton折扣, SmartNetXpButton实收, SmartNetXpButton切换})
        b->setFaceColor(AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton银箱, SmartNetXpButton开机, SmartNetXpButton点菜, SmartNetXpButton结帐,
                            SmartNetXpButton清台, SmartNetXpButton帐单, SmartNetXpButton赠送, SmartNetXpButton换台,
                            SmartNetXpButton编辑, SmartNetXpButton导航, SmartNetXpButton明细, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

void Frm收银系统::SmartNetXpButton导航_Click() {
    if (GraphicView) {
        MSFlexGrid1->show();
        MSFlexGrid2->show();
        Frame5->show();
        MSFlexGrid3->hide();
        MSFlexGrid4->hide();
        // The flag is switched before ActiveMSFlex, which chooses the grid to load and focus by
        // it.
        GraphicView = false;
        try {
            ShowColorMan();
            ActiveMSFlex();
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
        Layout();
        return;
    }
    MSFlexGrid1->hide();
    GraphicView = true;
    // Layout draws the board and its legend and selects the first table.
    Layout();
}

void Frm收银系统::DrawNomal() {
    MSFlexGrid3->hide();
    {
        const ScopedFlag following(following_);
        // The old rows are dropped first, so no text or colour of the former board remains in a
        // cell.
        MSFlexGrid3->setRows(0);
        // The columns are 1000 twips wide: a board of 11655 gives 11.655 - 1 = 10.655, rounded to
        // 11. At least one column is kept, since the positions are worked out by dividing by it.
        BoardCols = int(RoundHalfEven(double(ui::PixelsToTwipsX(MSFlexGrid3->width())) / 1000.0 - 1));
        BoardCols = std::max(1, BoardCols);
        MSFlexGrid3->setFixedRows(0);
        MSFlexGrid3->setCols(BoardCols + 1);
        MSFlexGrid3->setFixedCols(1);
        MSFlexGrid3->setColWidthTwips(0, 0);
        for (int c = 1; c <= BoardCols; ++c) {
            MSFlexGrid3->setColWidthTwips(c, 1000);
            MSFlexGrid3->setColAlignmentCode(c, 4);
        }
        // The tables are read again here with the floor filter kept, so callers get a current
        // board even without a read of their own.
        queryTables(floors_);
        // Without tables the board stays hidden and has no rows.
        if (TableCount == 0) return;
        const int rows = (TableCount + BoardCols - 1) / BoardCols;
        MSFlexGrid3->setRows(rows);
        for (int r = 0; r < rows; ++r) MSFlexGrid3->setRowHeight(r, ui::TwipsToPixelsY(650));
        for (int k = 1; k <= TableCount; ++k) {
            Dat收银->move(k - 1);
            // Tables count from 1 and fill the rows from left to right: with 11 columns table 12
            // is row 1, column 1. Column 0 is the fixed one.
            const int r = (k - 1) / BoardCols, c = (k - 1) % BoardCols + 1;
            MSFlexGrid3->setTextMatrix(r, c, boardCellText(*Dat收银));
            if (auto colour = TableStateColor(Dat收银->text(QStringLiteral("状态")).trimmed()))
                MSFlexGrid3->setCellBackColor(r, c, *colour);
        }
        Dat收银->moveFirst();
    }
    MSFlexGrid3->show();
}

// The board as DrawNomal would draw it from the list read now, writing only the cells that show
// otherwise; a board of another size is drawn anew.
void Frm收银系统::drawChangedCells() {
    const int rows = TableCount == 0 ? 0 : (TableCount + BoardCols - 1) / BoardCols;
    if (MSFlexGrid3->rows() != rows || MSFlexGrid3->cols() != BoardCols + 1) {
        DrawNomal();
        return;
    }
    // The loop runs to the end of the last row and not just to the last table, so cells of tables
    // that are gone are emptied.
    for (int k = 1; k <= rows * BoardCols; ++k) drawCell(k);
    if (TableCount > 0) Dat收银->moveFirst();
}

// Cell k of the graphic board as DrawNomal draws it from the list, written only where it shows otherwise.
void Frm收银系统::drawCell(int k) {
    const int r = (k - 1) / BoardCols, c = (k - 1) % BoardCols + 1;
    QString text;
    std::optional<Colour> colour;
    // Behind the last table text and colour stay empty, which clears the cell below.
    if (k <= TableCount) {
        Dat收银->move(k - 1);
        text = boardCellText(*Dat收银);
        colour = TableStateColor(Dat收银->text(QStringLiteral("状态")).trimmed());
    }
    if (MSFlexGrid3->textMatrix(r, c) != text) MSFlexGrid3->setTextMatrix(r, c, text);
    // A state without a colour of its own removes the background. For the others it is also asked
    // whether a colour was set at all, as an unset cell may report the same value.
    if (!colour) MSFlexGrid3->clearCellBackColor(r, c);
    else if (!MSFlexGrid3->cellBackColorSet(r, c) || MSFlexGrid3->cellBackColor(r, c) != *colour)
        MSFlexGrid3->setCellBackColor(r, c, *colour);
}

void Frm收银系统::ShowColorMan() {
    if (TableCount == 0 || !Dat收银) return;
    for (int k = 1; k <= TableCount; ++k) markBanquetTable(k);
    Dat收银->moveFirst();
}

// A banquet's tables marked in the list's 台号: ^ on a sub-table, * on the main table.
void Frm收银系统::markBanquetTable(int k) {
    const auto& r = Dat收银->rows()[std::size_t(k - 1)];
    QChar mark;
    // As on the board, a sub-table is marked before the list of a main table is looked at.
    if (r[std::size_t(Dat收银->fieldIndex(QStringLiteral("主台面编号")))].toLongLong() > 0) mark = '^';
    else if (!ValueText(r[std::size_t(Dat收银->fieldIndex(QStringLiteral("宴席台面表")))]).isEmpty()) mark = '*';
    else return;
    const QString cell = MSFlexGrid1->textMatrix(k, kColTableNo);
    // The mark is added only if it is not there yet, so repeated calls leave 12* as it is.
    if (!cell.endsWith(mark)) MSFlexGrid1->setTextMatrix(k, kColTableNo, cell + mark);
}

int Frm收银系统::Get_MSFlexGridNo() const {
    // Row 1, column 3 on 11 columns is table 14. An empty cell behind the last table counts as the
    // last table, and 0 comes back for cell 0 or an empty list.
    return std::min(MSFlexGrid3->row() * BoardCols + MSFlexGrid3->col(), TableCount);
}

void Frm收银系统::SetMsflexGridNo(int k) {
    if (k < 1) return;
    {
        // The reverse of Get_MSFlexGridNo: table 14 on 11 columns is row 1, column 3. Row and
        // column are set quietly, or the cell in between would be loaded as well.
        const ScopedFlag following(following_);
        MSFlexGrid3->setRow((k - 1) / BoardCols);
        MSFlexGrid3->setCol((k - 1) % BoardCols + 1);
    }
    MSFlexGrid3_RowColChange();
    MSFlexGrid3->setFocus();
}

void Frm收银系统::MSFlexGrid3_RowColChange() {
    if (TableCount == 0 || !Dat收银) return;
    // Cell 0 names no table: nothing is selected there.
    const int k = Get_MSFlexGridNo();
    if (k < 1) return;
    Dat收银->move(k - 1);
    TableId = Dat收银->field(QStringLiteral("编号")).toInt();
    SessionId = Dat收银->field(QStringLiteral("库编号")).toInt();
    // The hidden detail grid is filled in this view too. ValuePrice writes its prices there, and
    // the list view finds it ready.
    queryLines();
    SetShow();
    ValuePrice();
}

void Frm收银系统::DrawOne() {
    // This uses the recordset's cursor for the state and the grid's for the cell, so both must
    // stand on the same table, as they do after MSFlexGrid3_RowColChange.
    if (Dat收银 && Dat收银->hasCurrent()) DrawOneStyle(Dat收银->text(QStringLiteral("状态")).trimmed());
}

void Frm收银系统::DrawOneStyle(const QString& state) {
    if (auto colour = TableStateColor(state)) MSFlexGrid3->setCellBackColor(MSFlexGrid3->row(), MSFlexGrid3->col(), *colour);
}

void Frm收银系统::SetRowCol() {
    // Both views are saved at once. BackRowCol restores the one shown, so each save is good for
    // one reading of the list in between.
    saved_ = {MSFlexGrid1->row(), MSFlexGrid1->topRow(), MSFlexGrid3->row(), MSFlexGrid3->col(), MSFlexGrid3->topRow()};
}

void Frm收银系统::BackRowCol() {
    {
        const ScopedFlag following(following_);
        if (!GraphicView) {
            // A saved row beyond the end of a list that has become shorter is not used, and the
            // grid stays where binding put it.
            if (saved_.listRow < MSFlexGrid1->rows()) MSFlexGrid1->setRow(saved_.listRow);
            MSFlexGrid1->setTopRow(saved_.listTop);
        } else {
            if (saved_.boardRow < MSFlexGrid3->rows()) MSFlexGrid3->setRow(saved_.boardRow);
            MSFlexGrid3->setCol(saved_.boardCol);
            MSFlexGrid3->setTopRow(saved_.boardTop);
        }
    }
    // The moves above were silent, so the selected table is loaded here once.
    ActiveMSFlex();
}

void Frm收银系统::ActiveMSFlex() {
    if (!GraphicView) {
        // The usual end of an action: it loads the selected table's lines and figures, gives the
        // grid the focus and lets the timer run again where it is needed.
        ShowSelectedTable();
        MSFlexGrid1->setFocus();
        SetNetwork();
        return;
    }
    MSFlexGrid3_RowColChange();
    MSFlexGrid3->setFocus();
    DrawOne();
    SetNetwork();
}

void Frm收银系统::DrawColorTitle() {
    MSFlexGrid4->setRows(1);
    MSFlexGrid4->setCols(6);
    MSFlexGrid4->setFixedRows(0);
    MSFlexGrid4->setFixedCols(0);
    // The legend takes its words and colours from the same source as the board cells, so the two
    // agree. Five of the six columns carry a word.
    const QString words[] = {tablestate::Free(), tablestate::Occupied(), tablestate::Closed(), tablestate::OutOfOrder(),
                             tablestate::Reserved()};
    for (int c = 0; c < 6; ++c) MSFlexGrid4->setColWidthTwips(c, 600);
    for (int c = 0; c < 5; ++c) {
        const QString& w = words[c];
        MSFlexGrid4->setTextMatrix(0, c, w);
        MSFlexGrid4->setColAlignmentCode(c, 4);
        if (auto colour = TableStateColor(w)) MSFlexGrid4->setCellBackColor(0, c, *colour);
    }
}

void Frm收银系统::ShowButtonTitle() {
    if (TableCount == 0 || !Dat收银 || !Dat收银->hasCurrent()) return;
    // The hint names what Enter does for this state, in step with MSFlexGrid1_DblClick. For a
    // reserved or other state the panel keeps its text.
    const QString state = Dat收银->text(QStringLiteral("状态")).trimmed();
    if (state == tablestate::Free()) statusBar()->setPanelText(3, QStringLiteral("回车:开台     ESC:返回"));
    else if (state == tablestate::Occupied()) statusBar()->setPanelText(3, QStringLiteral("回车:结帐     ESC:返回"));
    else if (state == tablestate::Closed()) statusBar()->setPanelText(3, QStringLiteral("回车:清台     ESC:返回"));
}
