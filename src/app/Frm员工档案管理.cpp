/*
 * Lists the staff table in a grid and lets the user add, edit and delete its rows. SetSQL fills
 * the grid together with ids_ and names_, and the handlers find their record by turning the grid
 * row into an index into those lists. Editing happens in Frm员工档案编辑, which gets the record through
 * the shared EmployeeId and answers through DataChanged. Column widths are loaded by SetShow,
 * written back by SaveWidth and summed in totalWidth_, from which layOut sizes and centres the
 * grid. Form_Load must run these in the order query, widths, layout.
 */
#include "app/Frm员工档案管理.h"

#include "common/ListEditing.h"
#include "app/Frm员工档案编辑.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedFlag.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>

namespace {
const char* kHelpGrid = "回车:编辑     F1:帮助     ESC:返回";
// Grid columns count one ahead of the positions in GridColumns(): the empty entry stands at
// position 11 there and at column 12 here.
constexpr int kPasswordColumn = 12;  // grid column where the table keeps the password
constexpr int kGridTop = 720;
constexpr int kStrip = 500;

// Clamps before narrowing, so that a large width cannot wrap to a negative one: 40000 becomes
// 32767 and -5 becomes 0.
std::int16_t toWidth(int twips) { return std::int16_t(std::clamp(twips, 0, 32767)); }

// Rows holding 系统设置 other than this one.
int otherAdmins(db::Connection& c, qint64 id) {
    return c.scalar("SELECT COUNT(*) FROM 员工档案 WHERE 系统设置<>0 AND 编号<>?", {id}).toInt();
}
// Gives false for a missing row too, and for a NULL right, since NULL<>0 is not true in SQL.
bool isAdmin(db::Connection& c, qint64 id) {
    return c.scalar("SELECT COUNT(*) FROM 员工档案 WHERE 系统设置<>0 AND 编号=?", {id}).toInt() > 0;
}
}  // namespace

// Built once, on the first call. The order is binding: SetSQL reads position 0 as the id and
// position 1 as the name, and SetShow and SaveWidth address the columns by number. The rights from
// kRightNames follow the thirteen fixed entries.
const QStringList& Frm员工档案管理::GridColumns() {
    static const QStringList cols = [] {
        QStringList c{"编号", "姓名", "出生", "性别", "部门", "职务", "录用日期", "电话", "折扣限制", "邮编", "地址",
                      QString(), "密级"};
        for (const char* r : kRightNames) c << QString::fromUtf8(r);
        return c;
    }();
    return cols;
}

Frm员工档案管理& Frm员工档案管理::Instance() { return ui::KeptWindow([] { return new Frm员工档案管理(); }); }

void Frm员工档案管理::Run() { ui::ShowLoaded(Instance()); }

Frm员工档案管理::Frm员工档案管理() : ui::Window("Frm员工档案管理", QStringLiteral("员工档案管理"), true) {
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);
    SmartNetXpButton添加 = new ui::XpButton("SmartNetXpButton添加", QStringLiteral("添加(&A)"), Frame1);
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame1);
    SmartNetXpButton编辑 = new ui::XpButton("SmartNetXpButton编辑", QStringLiteral("编辑(&E)"), Frame1);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame1);
    // Buttons are 1100 twips wide at steps of 1160, which leaves gaps of 60: they start at 60,
    // 1220, 2380 and 3540.
    int x = ui::TwipsToPixelsX(60);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton编辑, SmartNetXpButton返回}) {
        b->setGeometry(x, ui::TwipsToPixelsY(40), ui::TwipsToPixelsX(1100), ui::TwipsToPixelsY(420));
        x += ui::TwipsToPixelsX(1160);
    }

    MSFlexGrid1 = new ui::FlexGrid("MSFlexGrid1", this);
    MSFlexGrid1->setAllowUserResizing(true);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFocus();
    setHelpLine(MSFlexGrid1, QString::fromUtf8(kHelpGrid));
    statusBar()->setPanelCount(2);

    MSFlexGrid1->onRowColChange = [this] { followRow(); };
    OnGridEnterEscape(MSFlexGrid1, [this] { SmartNetXpButton编辑_Click(); }, [this] { SmartNetXpButton返回_Click(); });

    SmartNetXpButton添加->onClick = [this] { SmartNetXpButton添加_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    SmartNetXpButton编辑->onClick = [this] { SmartNetXpButton编辑_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };

    resize(ui::TwipsToPixelsX(12000), ui::TwipsToPixelsY(7200));
}

void Frm员工档案管理::Form_Load() {
    // Set before SetSQL, and used again by the add and delete handlers when they open the
    // database.
    carPath_ = CarDbPath();
    SetSQL();
    SetColor();
    ui::SetBackColor(this, FormBackColor);
    if (MainWindowState == 2) setWindowState(Qt::WindowMaximized);
    else if (MainWindowState == 1) setWindowState(Qt::WindowMinimized);
    else setWindowState(Qt::WindowNoState);
    if (GridFontSize > 0) MSFlexGrid1->setGridFontSize(GridFontSize);
    UseListColours(MSFlexGrid1);  // taken by the grid itself on focus in and out
    statusBar()->setPanelText(1, {});
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(100));
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(6000));
    // Needs the columns bound by SetSQL, because it sets widths up to cols(); layOut in turn needs
    // the total it adds up.
    SetShow();
    layOut();
    // Row 0 holds the headings, so the first staff member is row 1.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->setRow(1);
    followRow();
    MSFlexGrid1->setFocus();
}

void Frm员工档案管理::SetColor() {
    ui::SetBackColor(Frame1, MenuColor);
    for (ui::XpButton* b : {SmartNetXpButton添加, SmartNetXpButton删除, SmartNetXpButton编辑, SmartNetXpButton返回})
        b->setFaceColor(MenuColor);
}

void Frm员工档案管理::SetSQL() {
    // Columns named one by one: the password column never reaches the grid.
    QStringList select;
    // The empty entry becomes NULL, which keeps the later columns in their places without reading
    // the password.
    for (const QString& c : GridColumns()) select << (c.isEmpty() ? QStringLiteral("NULL") : '"' + c + '"');
    auto car = db::Connection::open(carPath_.isEmpty() ? CarDbPath() : carPath_);
    // The query comes before the lists are cleared: if it throws, ids_, names_ and the grid still
    // belong together. Ordering by 编号 puts the highest number at the bottom, where SetLastLine
    // goes after an insert.
    db::Rows r = car->query(QStringLiteral("SELECT %1 FROM 员工档案 ORDER BY 编号").arg(select.join(',')));
    ids_.clear();
    names_.clear();
    for (const auto& row : r.rows) {
        ids_.push_back(row[0].toLongLong());
        names_.push_back(row[1].toString());
    }
    // Held while the grid is bound again, so that row changes raised by it do not reach the body
    // of followRow.
    const ScopedFlag following(following_);
    MSFlexGrid1->bind(GridColumns(), r.rows);
}

// Takes the widths from the shared CashWidths map, whose keys do not match this list's headings:
// 经办人 holds the width of the name column, for example. The same pairs stand in SaveWidth, and the
// two tables must change together.
void Frm员工档案管理::SetShow() {
    LoadCashWidth(QStringLiteral("员工档案"));
    QFont f = MSFlexGrid1->font();
    if (GridFontSize > 0) f.setPointSizeF(GridFontSize);
    // The sex column is not stored but measured, as five dashes in the grid's font.
    const int dash = ui::PixelsToTwipsX(QFontMetrics(f).horizontalAdvance(QStringLiteral("-")) * 5);
    const std::pair<int, int> saved[] = {{2, CashWidths["经办人"]}, {3, CashWidths["日期"]}, {5, CashWidths["部门"]},
                                         {6, CashWidths["名称"]},   {7, CashWidths["时间"]}, {8, CashWidths["编码"]},
                                         {9, CashWidths["提成"]},   {10, CashWidths["代码"]}, {11, CashWidths["分类"]},
                                         {13, CashWidths["折扣"]}};
    // Columns without an entry keep width 0. That covers the id in column 1 and the rights from
    // column 14 on, which are queried but take no room.
    std::vector<int> w(39, 0);
    w[4] = dash;
    for (const auto& [c, width] : saved) w[std::size_t(c)] = width;
    w[kPasswordColumn] = 0;
    for (int c = 0; c < std::min(39, MSFlexGrid1->cols()); ++c) MSFlexGrid1->setColWidthTwips(c, w[std::size_t(c)]);
    // A margin of 500 twips plus the visible columns: two columns of 1000 and 1500 give 3000.
    totalWidth_ = 500;
    for (int c = 1; c <= 25 && c < MSFlexGrid1->cols(); ++c) {
        const int cw = MSFlexGrid1->colWidthTwips(c);
        if (cw > 0) totalWidth_ += cw;
    }
}

void Frm员工档案管理::SaveWidth() {
    const std::pair<int, const char*> pairs[] = {{2, "经办人"}, {3, "日期"}, {5, "部门"}, {6, "名称"}, {7, "时间"},
                                                 {8, "编码"},   {9, "提成"}, {10, "代码"}, {11, "分类"}, {13, "折扣"}};
    // Picks up widths the user has dragged. Column 4 is left out because SetShow measures it
    // afresh.
    for (const auto& [c, name] : pairs) CashWidths[name] = toWidth(MSFlexGrid1->colWidthTwips(c));
    try {
        SaveCashWidth(QStringLiteral("员工档案"));
    } catch (const db::Error& e) {
        // widths are a convenience; the window closes regardless
        qCWarning(lcApp, "Frm员工档案管理: widths not stored: %s", e.what());
    }
}

void Frm员工档案管理::layOut() {
    try {
        const int W = ui::PixelsToTwipsX(width());
        const int H = ui::PixelsToTwipsY(height());
        Frame1->setGeometry(0, 0, ui::TwipsToPixelsX(std::max(0, W - 130)), ui::TwipsToPixelsY(kStrip));
        int gw = totalWidth_;
        // The grid keeps 400 twips free of the window's width, and the reduced value stays in
        // totalWidth_ until SetShow adds up again. With W at 12000 and a total of 14000 the grid
        // gets 11600 and starts at 6000 - 5800 = 200.
        if (gw > W - 400) gw = totalWidth_ = W - 400;
        const int gh = std::max(0, H - kGridTop - 500 - kStrip);
        MSFlexGrid1->setGeometry(ui::TwipsToPixelsX(W / 2 - gw / 2), ui::TwipsToPixelsY(kGridTop),
                                 ui::TwipsToPixelsX(std::max(0, gw)), ui::TwipsToPixelsY(gh));
    } catch (...) {
        qCWarning(lcApp, "Frm员工档案管理: layout failed: %s", qUtf8Printable(CurrentFailure()));
    }
}

void Frm员工档案管理::resizeEvent(QResizeEvent* e) {
    ui::Window::resizeEvent(e);
    if (ui::PixelsToTwipsX(width()) < 12000) {
        // Widens the window back to 12000 twips and leaves the layout to the resize event that
        // this call raises.
        resize(ui::TwipsToPixelsX(12000), height());
        return;
    }
    layOut();
}

void Frm员工档案管理::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Form_DblClick();
    ui::Window::mouseDoubleClickEvent(e);
}

void Frm员工档案管理::Form_DblClick() {
    // Saving must come first: SetShow loads the stored widths again and would otherwise undo what
    // the user has just dragged.
    SaveWidth();
    SetShow();
    layOut();
}

void Frm员工档案管理::Adjst() {
    // With the heading row alone there is nothing to mark. Column 13 is the last one SetShow gives
    // a width.
    if (MSFlexGrid1->rows() > 1) MSFlexGrid1->markRow(MSFlexGrid1->row(), 0, 13);
}

void Frm员工档案管理::followRow() {
    // The flag stops a second entry when marking the row raises onRowColChange again, and keeps
    // this quiet while SetSQL binds.
    if (following_ || MSFlexGrid1->rows() <= 1) return;
    const ScopedFlag following(following_);
    MSFlexGrid1->setSelectionColours(0xFF8080);
    Adjst();
}

qint64 Frm员工档案管理::currentId() const {
    // dataRow turns the grid row into an index into the rows last bound. An index outside ids_
    // gives 0, which the callers take as no record.
    const int i = MSFlexGrid1->dataRow(MSFlexGrid1->row());
    return (i >= 0 && i < int(ids_.size())) ? ids_[std::size_t(i)] : 0;
}

void Frm员工档案管理::SetLastLine() {
    const int n = MSFlexGrid1->rows() - 1;
    if (n <= 0) return;
    MSFlexGrid1->setRow(n);
    // Leaves eight rows above the last one in view: with 30 staff the top row is 22, with 5 it is
    // held at 1.
    MSFlexGrid1->setTopRow(std::max(1, n - 8));
    followRow();
}

bool Frm员工档案管理::editRow() {
    const qint64 id = currentId();
    if (id == 0) return false;
    EmployeeId = std::int32_t(id);
    // Cleared before the editor runs, so that a failure in there cannot leave an old true behind
    // and pass for a stored record.
    DataChanged = false;
    try {
        Frm员工档案编辑::Run();
    } catch (...) {
        // the editor reports its own write failures; anything else leaves the row as it was
        qCWarning(lcApp, "Frm员工档案编辑 failed: %s", qUtf8Printable(CurrentFailure()));
    }
    const bool stored = DataChanged;
    if (stored) {
        // Binding again may move the grid, so the position is noted first and put back afterwards,
        // clamped in case rows have gone.
        const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
        try {
            SetSQL();
        } catch (const std::exception& e) {
            ui::Msg(db::ErrorText(e));
        }
        if (MSFlexGrid1->rows() > 1) {
            MSFlexGrid1->setRow(std::clamp(row, 1, MSFlexGrid1->rows() - 1));
            MSFlexGrid1->setTopRow(top);
        }
    }
    return stored;
}

void Frm员工档案管理::SmartNetXpButton编辑_Click() {
    if (currentId() == 0) return;
    editRow();
    followRow();
    MSFlexGrid1->setFocus();
}

void Frm员工档案管理::SmartNetXpButton添加_Click() {
    qint64 id = 0;
    try {
        auto car = db::Connection::open(carPath_);
        // The first staff member of a new installation keeps the system settings, so the venue can
        // never be left without anyone able to open this window.
        car->exec("INSERT INTO 员工档案 (汽配销售, 系统设置) "
                  "VALUES (1, (SELECT count(*) = 0 FROM 员工档案))");
        // Read from the same connection that did the insert, since the last id belongs to the
        // connection. The row exists before the editor opens because the editor works by updating
        // an existing one.
        id = car->lastInsertId();
        SetSQL();
    } catch (const std::exception& e) {
        ui::Msg(QStringLiteral("添加员工档案失败:") + db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning);
        MSFlexGrid1->setFocus();
        return;
    }
    EmployeeId = std::int32_t(id);
    SetLastLine();
    // Another workstation may have added a row meanwhile: stand on ours.
    if (currentId() != id) {
        const auto it = std::find(ids_.begin(), ids_.end(), id);
        // The list index counts from 0 and grid row 0 is the headings, so index 4 is row 5.
        if (it != ids_.end()) MSFlexGrid1->setRow(int(it - ids_.begin()) + 1);
    }
    const bool stored = editRow();
    if (!stored) {
        // Cancelled: the row never becomes a blank staff member.
        try {
            // Deletes by id, not by grid position, so it hits the row inserted above wherever the
            // list now shows it.
            db::Connection::open(carPath_)->exec("DELETE FROM 员工档案 WHERE 编号=?", {id});
            SetSQL();
        } catch (const std::exception& e) {
            ui::Msg(QStringLiteral("删除员工档案失败:") + db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning);
        }
        SetLastLine();
    }
    followRow();
    MSFlexGrid1->setFocus();
}

void Frm员工档案管理::SmartNetXpButton删除_Click() {
    const qint64 id = currentId();
    if (id == 0) return;
    const int row = MSFlexGrid1->row(), top = MSFlexGrid1->topRow();
    // A nonzero currentId has shown that this index lies inside ids_, and names_ is filled in step
    // with it.
    const QString name = names_[std::size_t(MSFlexGrid1->dataRow(row))];
    const QString lastAdmin = QStringLiteral("至少要保留一个有<系统设置>权限的员工!");
    try {
        auto car = db::Connection::open(carPath_);
        // An early refusal that spares the user the question. With one administrator the other
        // count is 0 and the delete stops; with two it is 1 and goes on.
        if (isAdmin(*car, id) && otherAdmins(*car, id) == 0) {
            ui::Msg(lastAdmin);
            MSFlexGrid1->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        ui::Msg(db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    // No is the preset answer, so a stray Enter does not delete.
    const ui::Answer a = ui::Msg(QStringLiteral("是否确定删除<") + name + QStringLiteral(">档案?"),
                                 QStringLiteral("档案删除确认"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    MSFlexGrid1->setFocus();
    if (a != ui::Answer::Yes) return;
    bool refused = false;
    try {
        auto car = db::Connection::open(carPath_);
        {
            // Lives in its own block so that it ends before any message is shown; without commit
            // nothing is deleted.
            db::Transaction t(*car);
            // Checked again under the write lock: another workstation may have changed the rights.
            refused = isAdmin(*car, id) && otherAdmins(*car, id) == 0;
            if (!refused) {
                car->exec("DELETE FROM 员工档案 WHERE 编号=?", {id});
                t.commit();
            }
        }
        if (refused) {
            ui::Msg(lastAdmin);  // told once the write lock is given back
            return;
        }
        SetSQL();
    } catch (const std::exception& e) {
        ui::Msg(QStringLiteral("删除员工档案失败:") + db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    if (MSFlexGrid1->rows() > 1) {
        // The selection stays at the same height, or moves up when the last row went: of 10 staff
        // with row 10 deleted, rows() is 10 and the clamp gives 9.
        MSFlexGrid1->setRow(std::clamp(row, 1, MSFlexGrid1->rows() - 1));
        MSFlexGrid1->setTopRow(top);
    }
    MSFlexGrid1->setFocus();
    followRow();
    MSFlexGrid1->setFocus();
}

void Frm员工档案管理::SmartNetXpButton返回_Click() {
    // Escape comes through here as well, so both ways out store the widths.
    SaveWidth();
    accept();
}
