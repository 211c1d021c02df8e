/*
 * Lists the tables of one department from 台面表 and lets the operator add, rename, reclassify and
 * delete them. cash_ is the open connection, dept_ the department listed, and tables_ the rows
 * behind the grid. readTables refills tables_ and the grid with following_ set, which mutes the
 * row-change handler, so its callers run MSFlexGrid1_RowColChange themselves to bring the fields
 * into step. 确认 and 删除 read the stored row again inside a transaction before writing, because the
 * list may be out of date. Form_Load opens the connection and 返回 drops it.
 */
#include "setup/Frm系统设置台面编辑.h"

#include "common/Convert.h"
#include "common/FrameControls.h"
#include "common/ListEditing.h"
#include "common/Lookups.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/TableStateWords.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <algorithm>

namespace {
const char* kHelpGrid = "回车:查询编辑     ESC:返回     F1:帮助";
const char* kHelpNo = "回车:下一项     F1:帮助     F2:切换窗口";
const char* kHelpType = "回车:确认     F1:帮助     F2:切换窗口     F3:上一项     F4:下拉菜单";
const char* kHelpFloor = "回车:确认     F2:切换窗口     F3:上一项     F4:下拉菜单";
constexpr int kHelpTopic = 2040;
// The grid's top in twips, shared by the layout, the window's minimum height and Form_Resize, so
// that they move together.
constexpr int kGridTop = 2520;

// The listed columns, in grid order after the fixed column.
const char* kTableSql =
    "SELECT 编号, 台号, 类型, 楼面名称, 部门, 最底消费, 状态, xx, yy, ww, hh, whtype, 库编号, 主台面编号 "
    "FROM 台面表 WHERE IFNULL(部门, '') = ? COLLATE NOCASE ORDER BY 编号";
// Indexes into a row of tables_, in the order of the SELECT above; a column inserted ahead of
// these shifts them. The grid has a fixed column in front, so C台号 = 1 is grid column 2.
enum Col { C编号 = 0, C台号 = 1, C类型 = 2, C楼面名称 = 3 };

QString textOf(const QVariant& v) { return ValueText(v); }

// The first column of a result as texts, with order and duplicates kept.
QStringList column(const db::Rows& rows) {
    QStringList out;
    for (const auto& r : rows.rows) out << textOf(r[0]);
    return out;
}

// A table as the database holds it now, as opposed to the listed copy in tables_. With found false
// the other members keep their empty defaults.
struct StoredTable {
    bool found = false;
    QString no, dept, state, banquet, mainTable;
    qint64 mainId = 0;
};

// The values are taken by position, so the indexes below must follow the SELECT. A NULL 主台面编号
// converts to 0, which NotFreeReason reads as no main table.
StoredTable readStored(db::Connection& c, qint64 id) {
    StoredTable t;
    const db::Rows r = c.query(
        "SELECT 台号, 部门, 状态, 宴席台面表, 主台面, 主台面编号 FROM 台面表 WHERE 编号 = ?", {id});
    if (r.empty()) return t;
    const auto& v = r.rows[0];
    t.found = true;
    t.no = textOf(v[0]);
    t.dept = textOf(v[1]);
    t.state = textOf(v[2]);
    t.banquet = textOf(v[3]);
    t.mainTable = textOf(v[4]);
    t.mainId = v[5].toLongLong();
    return t;
}
}  // namespace

Frm系统设置台面编辑& Frm系统设置台面编辑::Instance() { return ui::KeptWindow([] { return new Frm系统设置台面编辑(); }); }

void Frm系统设置台面编辑::Run() { ui::ShowLoaded(Instance()); }

Frm系统设置台面编辑::Frm系统设置台面编辑() : ui::Window("Frm系统设置台面编辑", QStringLiteral("台面编辑")) {
    setFixedWidth(ui::TwipsToPixelsX(6135));
    setMinimumHeight(ui::TwipsToPixelsY(kGridTop + 1000));
    resize(ui::TwipsToPixelsX(6135), ui::TwipsToPixelsY(8455));

    Frame2 = ui::NewFrame(this, "Frame2", ui::TwipsRect(0, 0, 6135, 500));
    // Four buttons 1200 wide in steps of 1380 start at 360, 1740, 3120 and 4500, and the last ends
    // at 5700 within the frame's 6135.
    NewButtons(Frame2, QRect(360, 100, 1200, 300), {1380, 0},
               {{&SmartNetXpButton添加, "SmartNetXpButton添加", "添加(&A)", [this] { SmartNetXpButton添加_Click(); }},
                {&SmartNetXpButton删除, "SmartNetXpButton删除", "删除(&D)", [this] { SmartNetXpButton删除_Click(); }},
                {&SmartNetXpButton确认, "SmartNetXpButton确认", "确认(&R)", [this] { SmartNetXpButton确认_Click(); }},
                {&SmartNetXpButton返回, "SmartNetXpButton返回", "返回(&Q)", [this] { SmartNetXpButton返回_Click(); }}});

    Frame3 = ui::NewGroup(this, "Frame3", "部门选择", ui::TwipsRect(360, 600, 5415, 615));
    Label2 = ui::NewLabel("Label2", "部门", Frame3, ui::TwipsRect(120, 270, 600, 270));
    DBCombo1 = new ui::DataCombo("DBCombo1", true, Frame3);
    DBCombo1->setGeometry(ui::TwipsRect(720, 230, 2900, 315));
    SmartNetXpButton切换 = ui::NewButton("SmartNetXpButton切换", "切换(&H)", Frame3, ui::TwipsRect(3840, 210, 1215, 345));

    Frame1 = ui::NewGroup(this, "Frame1", "编辑", ui::TwipsRect(360, 1320, 5415, 1095));
    Label1 = ui::NewLabel("Label1", "台号", Frame1, ui::TwipsRect(120, 460, 500, 270));
    Text1 = ui::NewField("Text1", 10, Frame1, ui::TwipsRect(620, 420, 1400, 315));
    Label3 = ui::NewLabel("Label3", "类    型", Frame1, ui::TwipsRect(2160, 290, 900, 270));
    DBCombo2 = new ui::DataCombo("DBCombo2", true, Frame1);
    DBCombo2->setGeometry(ui::TwipsRect(3060, 250, 2200, 315));
    Label4 = ui::NewLabel("Label4", "楼面名称", Frame1, ui::TwipsRect(2160, 690, 900, 270));
    DBCombo3 = new ui::DataCombo("DBCombo3", true, Frame1);
    DBCombo3->setGeometry(ui::TwipsRect(3060, 650, 2200, 315));

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setGeometry(ui::TwipsRect(360, kGridTop, 5415, 4935));
    MSFlexGrid1->setRows(1);

    statusBar()->setObjectName("StatusBar1");
    setHelpTopic(kHelpTopic);
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid));
    setHelpLine(Text1, QString::fromUtf8(kHelpNo));
    setHelpLine(DBCombo2, QString::fromUtf8(kHelpType));
    setHelpLine(DBCombo3, QString::fromUtf8(kHelpFloor));

    ui::SetTabChain({MSFlexGrid1, Text1, DBCombo2, DBCombo3, DBCombo1, SmartNetXpButton切换});

    MSFlexGrid1->onRowColChange = [this] { MSFlexGrid1_RowColChange(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { focusField(Text1); }, [this] { SmartNetXpButton返回_Click(); });

    auto toGrid = [this] { focusGrid(); };
    setFieldKey(Text1, Qt::Key_Return, [this] { focusField(DBCombo2); });
    setFieldKey(Text1, Qt::Key_Down, [this] { focusField(DBCombo2); });
    setFieldKey(Text1, Qt::Key_F2, toGrid);
    setFieldKey(Text1, Qt::Key_Escape, [this] { restore(Text1); });

    setFieldKey(DBCombo2, Qt::Key_Return, [this] { focusField(DBCombo3); });
    setFieldKey(DBCombo3, Qt::Key_Return, [this] { SmartNetXpButton确认_Click(); });
    // Delete clears the whole floor name. The remembered text is emptied as well, otherwise Esc
    // would bring the old floor back.
    setFieldKey(DBCombo3, Qt::Key_Delete, [this] {
        DBCombo3->setText({});
        focusText_[DBCombo3] = QString();
    });
    for (ui::DataCombo* box : {DBCombo2, DBCombo3}) {
        setFieldKey(box, Qt::Key_F2, toGrid);  // as in 台号, which the help line promises
        setFieldKey(box, Qt::Key_F3, [this] { focusField(Text1); });
        setFieldKey(box, Qt::Key_F4, [box] { ui::OpenDropDown(box); });
        setFieldKey(box, Qt::Key_Escape, [this, box] { restore(box); });
    }

    // Notes a field's text on entry, which is what the Esc handlers above put back.
    onFieldEntered({Text1, DBCombo2, DBCombo3}, [this](QWidget* f) { remember(f); });

    SmartNetXpButton切换->onClick = [this] { SmartNetXpButton切换_Click(); };
}

void Frm系统设置台面编辑::Form_Load() {
    statusBar()->setPanels(2, {{QStringLiteral("翎岫软件"), 900}, {QString(), 6000}});
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Text1, 0xFFFFFF);
    SetColor();
    // Takes the height from the main window less 100 twips; the test keeps the result above zero.
    if (MainWindowState == 2 && MainHeight > 100) resize(width(), ui::TwipsToPixelsY(MainHeight - 100));
    // Called directly because resize raises no event when the size stays the same.
    Form_Resize();
    UseListColours(MSFlexGrid1);

    // What an earlier showing left behind is dropped before anything is read, so a failed open
    // cannot leave old rows or an old connection in use.
    tables_ = {};
    focusText_.clear();
    cash_.reset();
    QStringList depts, types;
    // If the open fails, cash_ stays empty and the readers below skip their queries. If only a
    // later lookup fails, the connection remains: with no departments read, dept_ becomes empty
    // and the list shows the tables without a department.
    try {
        cash_ = db::Connection::open(CashDbPath());
        depts = lookup::Departments();
        types = column(cash_->query("SELECT 类型 FROM 类型表 ORDER BY rowid"));
    } catch (const std::exception& e) {
        // The window still opens, on empty lists.
        ShowDbError(e);
    }
    DBCombo1->fill(depts);
    DBCombo1->setText(depts.isEmpty() ? QString() : depts.first());
    DBCombo2->fill(types);
    // Set before the two reads that follow, since both bind dept_ in their queries.
    dept_ = DBCombo1->text();
    readFloors();
    readTables();
    MSFlexGrid1_RowColChange();
    MSFlexGrid1->setFocus();
}

void Frm系统设置台面编辑::SetColor() {
    ui::SetBackColor(Frame3, AreaColor);
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton切换->setFaceColor(AreaColor);
    ui::SetBackColor(Frame2, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton确认, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

void Frm系统设置台面编辑::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    Form_Resize();
}

void Frm系统设置台面编辑::Form_Resize() {
    // A resize before the constructor has made the grid has nothing to adjust.
    if (!MSFlexGrid1) return;
    // Keeps 1000 twips free below the grid. The initial height 8455 gives 8455 - 2520 - 1000 =
    // 4935, the height set in the constructor; the minimum height 3520 gives 0. Anything lower is
    // held at 0 below.
    const int h = ui::PixelsToTwipsY(height()) - kGridTop - 1000;
    MSFlexGrid1->resize(MSFlexGrid1->width(), ui::TwipsToPixelsY(std::max(0, h)));
}

// Shows 台号, 类型 and 楼面名称 and hides the rest, which are bound but have zero width. Needed after each
// bind in readTables, as the number of columns comes from there.
void Frm系统设置台面编辑::setWidths() {
    MSFlexGrid1->setColWidthTwips(0, 0);
    MSFlexGrid1->setColWidthTwips(1, 0);
    MSFlexGrid1->setColWidthTwips(2, 1200);
    MSFlexGrid1->setColWidthTwips(3, 1500);
    MSFlexGrid1->setColWidthTwips(4, 1500);
    for (int c = 5; c < MSFlexGrid1->cols(); ++c) MSFlexGrid1->setColWidthTwips(c, 0);
}

// tables_ is emptied first, so without a connection or after a failed query the grid shows no rows
// instead of the previous department's.
void Frm系统设置台面编辑::readTables() {
    tables_ = {};
    if (cash_) {
        try {
            tables_ = cash_->query(QString::fromUtf8(kTableSql), {dept_});
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    // A failed or skipped query has no column names, so the headings come from a fixed list. It
    // must keep the order of kTableSql, because setWidths goes by position.
    QStringList names = tables_.columns;
    if (names.isEmpty())
        names = QStringList{"编号", "台号", "类型", "楼面名称", "部门", "最底消费", "状态", "xx",
                            "yy", "ww", "hh", "whtype", "库编号", "主台面编号"};
    // Binding and setCol can raise row changes while the grid is half filled; the handler ignores
    // them until this function returns.
    const ScopedFlag following(following_);
    MSFlexGrid1->bind(names, tables_.rows);
    setWidths();
    // The arrow keys move only from a visible column.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setCol(2);
}

// The floor choices belong to dept_. After an error the box gets an empty list, so another
// department's floors are not offered.
void Frm系统设置台面编辑::readFloors() {
    QStringList floors;
    if (cash_) {
        try {
            floors = column(cash_->query(
                "SELECT 楼面名称 FROM 楼面名称 WHERE IFNULL(部门, '') = ? COLLATE NOCASE ORDER BY rowid", {dept_}));
        } catch (const std::exception& e) {
            ShowDbError(e);
        }
    }
    DBCombo3->fill(floors);
}

// The 编号 of the current grid row, or 0 when the row has no entry in tables_. 确认 and 删除 take 0 as
// nothing to do.
qint64 Frm系统设置台面编辑::currentId() const {
    const int i = MSFlexGrid1->dataRow(MSFlexGrid1->row());
    if (i < 0 || i >= int(tables_.size())) return 0;
    return tables_.rows[std::size_t(i)][C编号].toLongLong();
}

// The listed 台号, which 删除 falls back on when the stored row is already gone.
QString Frm系统设置台面编辑::currentTableNo() const {
    const int i = MSFlexGrid1->dataRow(MSFlexGrid1->row());
    if (i < 0 || i >= int(tables_.size())) return {};
    return textOf(tables_.rows[std::size_t(i)][C台号]);
}

void Frm系统设置台面编辑::focusGrid() {
    if (isVisible()) MSFlexGrid1->setFocus();
}

// Keeps the text for restore. Text1 is selected as well, so typing replaces it.
void Frm系统设置台面编辑::remember(QWidget* field) {
    if (field == Text1) {
        focusText_[field] = Text1->text();
        Text1->selectAll();
    } else if (auto* box = dynamic_cast<ui::DataCombo*>(field)) {
        focusText_[field] = box->text();
    }
}

// A field never entered since the window was loaded has no remembered text, so it is set to empty.
void Frm系统设置台面编辑::restore(QWidget* field) {
    const QString t = focusText_.value(field);
    if (field == Text1) {
        Text1->setText(t);
        Text1->selectAll();
    } else if (auto* box = dynamic_cast<ui::DataCombo*>(field)) {
        box->setText(t);
    }
}

void Frm系统设置台面编辑::Adjst() {
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 5);
}

// Copies the listed row into the fields. It is also called directly after a refusal or a cancelled
// delete, where it replaces unsaved typing with the listed values. following_ is set while it
// works, so changes raised by marking the row do not enter it again.
void Frm系统设置台面编辑::MSFlexGrid1_RowColChange() {
    if (following_ || tables_.empty()) return;
    const int i = MSFlexGrid1->dataRow(MSFlexGrid1->row());
    if (i < 0 || i >= int(tables_.size())) return;
    const ScopedFlag following(following_);
    const auto& r = tables_.rows[std::size_t(i)];
    MSFlexGrid1->setSelectionColours(ListSelFocused);
    Text1->setText(textOf(r[C台号]));
    DBCombo2->setText(textOf(r[C类型]));
    DBCombo3->setText(textOf(r[C楼面名称]));
    Adjst();
}

// The grid takes these colours itself on focus in and out.
void Frm系统设置台面编辑::MSFlexGrid1_GotFocus() { MSFlexGrid1->applyFocusColours(true); }
void Frm系统设置台面编辑::MSFlexGrid1_LostFocus() { MSFlexGrid1->applyFocusColours(false); }

// The text in DBCombo1 takes effect on the list here, not while it is typed or chosen. dept_ must
// be set before the two reads.
void Frm系统设置台面编辑::SmartNetXpButton切换_Click() {
    dept_ = DBCombo1->text();
    readTables();
    readFloors();
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm系统设置台面编辑::SmartNetXpButton添加_Click() {
    if (!cash_) return;
    readTables();
    qint64 id = 0;
    try {
        cash_->exec(
            "INSERT INTO 台面表 (台号, 状态, 部门, 库编号, 主台面编号, xx, yy, ww, hh, whtype) "
            "VALUES ('', ?, ?, 0, 0, 0, 0, 800, 800, 0)",
            {tablestate::Free(), DBCombo1->text()});
        // Read straight after the INSERT, before the connection is used for anything else. After
        // an error id stays 0.
        id = cash_->lastInsertId();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // The row has to be in tables_ before it can be looked up by its 编号.
    readTables();
    const int n = int(tables_.size());
    if (n > 0) {
        // Ours is the last row unless another workstation added one meanwhile.
        int row = n;
        for (int i = n - 1; i >= 0; --i)
            if (tables_.rows[std::size_t(i)][C编号].toLongLong() == id) {
                // Index i in tables_ is grid row i + 1, below the heading: index 11 is row 12.
                row = i + 1;
                break;
            }
        MSFlexGrid1->setRow(row);
        // Keeps the end of the list in view with some rows above it: 12 tables give top row 4, and
        // 5 tables give 1, the first row below the heading.
        MSFlexGrid1->setTopRow(std::max(1, n - 8));
        MSFlexGrid1_RowColChange();
    }
    focusField(Text1);
}

// Returns the reason a table may not be deleted, or an empty string when it may. The state is
// judged before the banquet links, so an occupied banquet table is reported as occupied.
QString Frm系统设置台面编辑::NotFreeReason(const QString& tableNo, const QString& state, const QString& banquetList,
                                       const QString& mainTable, qint64 mainTableId) {
    const QString s = state.trimmed();
    const QString no = QStringLiteral("台号<") + tableNo + QStringLiteral(">");
    if (s == tablestate::Occupied()) return no + QStringLiteral("已开台,正在使用,不能删除");
    if (s == tablestate::Closed()) return no + QStringLiteral("已结帐,尚未清台,不能删除");
    if (s == tablestate::Reserved()) return no + QStringLiteral("已预订,不能删除");
    // A state not known here is refused with its own text. Empty, free and out-of-order tables go
    // on to the next test.
    if (!s.isEmpty() && s != tablestate::Free() && s != tablestate::OutOfOrder())
        return no + QStringLiteral("的状态为<") + s + QStringLiteral(">,不能删除");
    // One link is enough: a free table with 主台面编号 7 and both texts blank is still refused.
    if (!banquetList.trimmed().isEmpty() || !mainTable.trimmed().isEmpty() || mainTableId != 0)
        return no + QStringLiteral("属于宴席台面,不能删除");
    return {};
}

void Frm系统设置台面编辑::SmartNetXpButton确认_Click() {
    if (tables_.empty() || !cash_) return;
    // Noted before readTables binds the grid anew, so the operator returns to the same place in
    // the list.
    const int top = MSFlexGrid1->topRow();
    const int row = MSFlexGrid1->row();
    const qint64 id = currentId();
    if (id == 0) return;
    const QString no = Text1->text();
    try {
        // The duplicate test and the UPDATE share one transaction, so the write rests on the count
        // made in it.
        db::Transaction t(*cash_);
        const StoredTable stored = readStored(*cash_, id);
        if (stored.found) {
            // Against every stored table of the table's own department, not only the listed ones.
            const qint64 same = cash_->scalar(
                "SELECT COUNT(*) FROM 台面表 WHERE 编号 <> ? AND IFNULL(部门, '') = ? COLLATE NOCASE "
                "AND IFNULL(台号, '') = ? COLLATE NOCASE",
                {id, stored.dept, no}).toLongLong();
            // Upper and lower case count as equal, so a1 clashes with A1. NULL and empty are
            // treated alike, so a blank number clashes with another blank one in the department.
            if (same > 0) {
                // Ends the transaction before the message box, so none stays open while the
                // operator reads it.
                t.commit();  // nothing written
                ui::Msg(QStringLiteral("台号不能重复"), QStringLiteral("提示"), ui::Icon::Information);
                // Puts the listed values back; the refused number is not kept in the field.
                MSFlexGrid1_RowColChange();
                focusField(Text1);
                return;
            }
            // Runs only for a row still stored. If another workstation deleted it, nothing is
            // written and the list read below no longer shows it.
            cash_->exec("UPDATE 台面表 SET 台号 = ?, 类型 = ?, 楼面名称 = ? WHERE 编号 = ?",
                        {no, DBCombo2->text(), DBCombo3->text(), id});
        }
        t.commit();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Also reached after an error, so the grid and fields go back to what is really stored.
    readTables();
    ReselectRow(MSFlexGrid1, row);
    MSFlexGrid1->setTopRow(top);
    MSFlexGrid1_RowColChange();
    focusGrid();
}

void Frm系统设置台面编辑::SmartNetXpButton删除_Click() {
    if (tables_.empty() || !cash_) return;
    int r = MSFlexGrid1->row();
    const int top = MSFlexGrid1->topRow();
    const qint64 id = currentId();
    if (id == 0) return;

    // Tells the reason, shows the listed values again and returns to the grid. It returns nothing,
    // which lets the callers write return refuse(why).
    auto refuse = [this](const QString& reason) {
        ui::Msg(reason, QStringLiteral("提示"), ui::Icon::Information);
        MSFlexGrid1_RowColChange();
        focusGrid();
    };
    StoredTable stored;
    try {
        // Read outside a transaction, because the question below may wait for the operator as long
        // as it likes.
        stored = readStored(*cash_, id);
    } catch (const std::exception& e) {
        ShowDbError(e);
        return;
    }
    QString no = stored.found ? stored.no : currentTableNo();
    if (stored.found) {
        // Checked before asking, so the operator is not made to confirm a delete that would be
        // refused.
        const QString why = NotFreeReason(no, stored.state, stored.banquet, stored.mainTable, stored.mainId);
        if (!why.isEmpty()) return refuse(why);
    }

    // No is passed as the default answer, and anything other than Yes leaves the table in place.
    const ui::Answer a = ui::Msg(QStringLiteral("是否删除 ") + no + QStringLiteral(" ? "),
                                 QStringLiteral("台面删除确认"), ui::Icon::Question, ui::Buttons::YesNo,
                                 ui::Answer::No);
    if (a != ui::Answer::Yes) {
        MSFlexGrid1_RowColChange();
        focusGrid();
        return;
    }
    try {
        db::Transaction t(*cash_);
        // Seen again under the write lock: the front desk may have opened it meanwhile.
        stored = readStored(*cash_, id);
        // A row deleted elsewhere since the question needs no further delete; the list is simply
        // read again.
        if (stored.found) {
            const QString why = NotFreeReason(stored.no, stored.state, stored.banquet, stored.mainTable, stored.mainId);
            if (!why.isEmpty()) {
                // Committed with nothing written, so the transaction is over before refuse opens
                // its message.
                t.commit();
                return refuse(why);
            }
            cash_->exec("DELETE FROM 台面表 WHERE 编号 = ?", {id});
        }
        t.commit();
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    readTables();
    // rows() counts the heading. Deleting row 10 of 10 tables leaves rows() at 10 and last at 9,
    // so the selection moves up to row 9. After the only table it falls to 0, the heading.
    const int last = MSFlexGrid1->rows() - 1;
    if (r > last) r = last;
    MSFlexGrid1->setRow(r);
    MSFlexGrid1->setTopRow(top);
    MSFlexGrid1_RowColChange();
    focusGrid();
}

// Drops the rows along with the connection. The button handlers that write test both or cash_
// first, and Form_Load opens the connection again at the next showing.
void Frm系统设置台面编辑::SmartNetXpButton返回_Click() {
    tables_ = {};
    cash_.reset();
    reject();
}
