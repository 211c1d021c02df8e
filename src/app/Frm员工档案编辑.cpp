/*
 * Edits one staff record, chosen by the shared EmployeeId, with its personal data, password and
 * rights. Run loads the record through Form_Load and shows the window only if the row still
 * exists. The constructor builds the rights boxes from a table and collects them in rights_, whose
 * order then drives both reading in Form_Load and writing in the confirm handler. Confirming
 * checks the input, hashes a new password outside the transaction, and repeats the checks that
 * depend on other rows inside it. DataChanged becomes true after the commit and tells the caller
 * to reload its list.
 */
#include "app/Frm员工档案编辑.h"

#include "common/Convert.h"
#include "common/Passwords.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/ButtonRow.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const char* kHelpNext = "回车:下一项";
const char* kHelpCombo = "回车:下一项     F3:上一项     F4:下拉菜单";
const char* kHelpLast = "回车:第一项     F3:上一项     F4:下拉菜单";

QDate storedDate(const QVariant& v) {
    // Just the first ten characters count, so a stored 2020-05-01 00:00:00 gives 2020-05-01. Empty
    // or unreadable text shows today, as the picker is always given a date.
    const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : QDate::currentDate();
}

// Empty stays empty (the login reads it as 100); otherwise a whole percentage.
bool parseDiscount(const QString& typed, QVariant& out) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        out = QVariant();
        return true;
    }
    // At most three plain digits, so toInt cannot overflow: 85 and 007 pass, while -5, 8.5 and
    // 1000 fail here and 101 fails the range check below. On refusal out is left alone.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(t).hasMatch()) return false;
    const int v = t.toInt();
    if (v > 100) return false;
    out = v;
    return true;
}
}  // namespace

Frm员工档案编辑& Frm员工档案编辑::Instance() { return ui::KeptWindow([] { return new Frm员工档案编辑(); }); }

void Frm员工档案编辑::Run() {
    Frm员工档案编辑& w = Instance();
    // When the row is gone the window never opens, and DataChanged stays false from Form_Load, so
    // the caller sees nothing stored.
    if (!w.Form_Load()) {
        ui::Msg(QStringLiteral("该员工档案已不存在!"));
        return;
    }
    ui::ShowModal(&w);
}

// Builds the widgets, the rights table and the keyboard chain once; everything that depends on the
// record or the current colours is left to Form_Load.
Frm员工档案编辑::Frm员工档案编辑() : ui::Window("Frm员工档案编辑", QStringLiteral("员工档案编辑"), true) {
    Frame1 = ui::NewStrip(this, "Frame1", 500);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), Frame1);
    SmartNetXpButton取消 = new ui::XpButton("SmartNetXpButton取消", QStringLiteral("取消(&Q)"), Frame1);
    ui::LayInStrip(Frame1, {SmartNetXpButton确认, SmartNetXpButton取消});

    auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto line = [this](const char* name, int maxLen) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(maxLen);
        return e;
    };

    Frame编辑 = new QGroupBox(QStringLiteral("编辑"), this);
    Frame编辑->setObjectName("Frame编辑");
    Frame编辑->setAutoFillBackground(true);
    Text1 = line("Text1", 20);
    Text6 = line("Text6", 40);
    Text7 = line("Text7", 10);
    Text8 = line("Text8", 20);
    Text5 = line("Text5", 25);
    Text5->setEchoMode(QLineEdit::Password);
    // An empty box means that the password stays as it is. Since the stored one is not loaded,
    // this is what a plain edit shows.
    Text5->setPlaceholderText(QStringLiteral("留空:不修改密码"));
    Text2 = line("Text2", 3);
    Text2->setMaximumWidth(ui::TwipsToPixelsX(600));
    Combo1 = new ui::DataCombo("Combo1", true, this);
    DBCombo1 = new ui::DataCombo("DBCombo1", true, this);
    DBCombo4 = new ui::DataCombo("DBCombo4", true, this);
    DTPicker录用日期 = new ui::DatePicker("DTPicker录用日期", this);
    DTPicker出生日期 = new ui::DatePicker("DTPicker出生日期", this);

    auto* g = new QGridLayout(Frame编辑);
    const std::pair<const char*, QWidget*> left[] = {{"姓名", Text1}, {"地址", Text6}, {"邮编", Text7},
                                                     {"电话", Text8}, {"密码", Text5}};
    int r = 0;
    for (const auto& [caption, w] : left) {
        g->addWidget(label(QString::fromUtf8(caption)), r, 0);
        g->addWidget(w, r, 1);
        ++r;
    }
    g->addWidget(label(QStringLiteral("折扣限制")), r, 0);
    auto* discount = new QHBoxLayout;
    discount->addWidget(Text2);
    discount->addWidget(label(QStringLiteral("%  可设的最低应付比例,100:不能打折,0:无折扣框")));
    discount->addStretch();
    g->addLayout(discount, r, 1);
    const std::pair<const char*, QWidget*> right[] = {{"性别", Combo1},
                                                      {"部门", DBCombo1},
                                                      {"职务", DBCombo4},
                                                      {"录用日期", DTPicker录用日期},
                                                      {"出生日期", DTPicker出生日期}};
    // Starts again at row 0, because these pairs share the grid rows of the left side and use
    // columns 2 and 3.
    r = 0;
    for (const auto& [caption, w] : right) {
        g->addWidget(label(QString::fromUtf8(caption)), r, 2);
        g->addWidget(w, r, 3);
        ++r;
    }

    Frame使用权限 = new QGroupBox(QStringLiteral("使用权限"), this);
    Frame使用权限->setObjectName("Frame使用权限");
    Frame使用权限->setAutoFillBackground(true);
    Frame后台管理权限 = new QGroupBox(QStringLiteral("后台管理权限"), this);
    Frame后台管理权限->setObjectName("Frame后台管理权限");
    Frame后台管理权限->setAutoFillBackground(true);
    auto* g1 = new QGridLayout(Frame使用权限);
    auto* g2 = new QGridLayout(Frame后台管理权限);
    // One right: the member that receives the box, its object name, the caption shown, the table
    // column and the place in a group. Caption and column may differ: 汇总 is shown as 分店汇总, and
    // 采购结帐 is stored in 汽配结帐.
    struct Def {
        QCheckBox** member;
        const char* name;
        const char* caption;
        const char* column;
        QGridLayout* grid;
        int row, col;
    };
    const Def defs[] = {
        {&Chk系统设置, "Chk系统设置", "系统设置", "系统设置", g1, 0, 0},
        {&Chk收银操作, "Chk收银操作", "收银操作", "收银操作", g1, 0, 1},
        {&Chk折扣操作, "Chk折扣操作", "折扣操作", "折扣操作", g1, 0, 2},
        {&Chk菜单编辑, "Chk菜单编辑", "菜单编辑", "菜单编辑", g1, 0, 3},
        {&Chk查询, "Chk查询", "查询", "查询", g1, 0, 4},
        {&Chk统计, "Chk统计", "统计", "统计", g1, 0, 5},
        {&Chk历史删除, "Chk历史删除", "历史删除", "历史删除", g1, 1, 0},
        {&Chk会员管理, "Chk会员管理", "会员管理", "会员管理", g1, 1, 1},
        {&Chk菜单登入, "Chk菜单登入", "菜单登入", "菜单登入", g1, 1, 2},
        {&Chk开机操作, "Chk开机操作", "开机操作", "开机操作", g1, 1, 3},
        {&Chk汇总, "Chk汇总", "分店汇总", "汇总", g1, 1, 4},
        {&Chk咨客管理, "Chk咨客管理", "咨客管理", "咨客管理", g1, 2, 0},
        {&Chk出品控制, "Chk出品控制", "出品控制", "出品控制", g1, 2, 1},
        {&Chk部门切换, "Chk部门切换", "部门切换", "部门切换", g1, 2, 2},
        {&Chk退出系统, "Chk退出系统", "退出系统", "退出系统", g1, 2, 3},
        {&Chk库存管理, "Chk库存管理", "库存管理", "库存管理", g2, 0, 0},
        {&Chk汽配采购, "Chk汽配采购", "商品采购", "汽配采购", g2, 0, 1},
        {&Chk汽配查询, "Chk汽配查询", "商品查询", "汽配查询", g2, 0, 2},
        {&Chk汽配统计, "Chk汽配统计", "商品统计", "汽配统计", g2, 0, 3},
        {&Chk汽配作废, "Chk汽配作废", "作废权限", "汽配作废", g2, 0, 4},
        {&Chk采购结帐, "Chk采购结帐", "采购结帐", "汽配结帐", g2, 1, 0},
        {&Chk内部帐务, "Chk内部帐务", "内部帐务", "内部帐务", g2, 1, 1},
        {&Chk内部出入库, "Chk内部出入库", "内部出入库", "内部出入库", g2, 1, 2},
        // Without it nobody could ever post a document to stock.
        {&Chk汽配审核, "Chk汽配审核", "审核出入库", "汽配审核", g2, 1, 3},
    };
    // A new right needs a row in the table above, a member for its box and a column in 员工档案;
    // loading, colouring and saving then follow through rights_.
    for (const Def& d : defs) {
        auto* box = new QCheckBox(QString::fromUtf8(d.caption), d.grid == g1 ? Frame使用权限 : Frame后台管理权限);
        box->setObjectName(QString::fromUtf8(d.name));
        box->setAutoFillBackground(true);
        d.grid->addWidget(box, d.row, d.col);
        *d.member = box;
        // The order of this list decides which result column belongs to which box in Form_Load.
        rights_.push_back({box, QString::fromUtf8(d.column)});
    }

    Label备注 = new QLabel(QStringLiteral("确认后请重新登入"), this);
    Label备注->setObjectName("Label备注");
    Label备注->setStyleSheet("color: #ff0000;");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Frame1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 4);
    body->addWidget(Frame编辑);
    body->addWidget(Frame使用权限);
    body->addWidget(Frame后台管理权限);
    body->addWidget(Label备注);
    outer->addLayout(body);
    outer->addStretch();
    setFixedSize(ui::TwipsToPixelsX(9600), ui::TwipsToPixelsY(7800));

    statusBar()->setPanelCount(2);

    // Field keys: Enter/Down next, Up previous in the text boxes; Enter/F3 in the combo boxes (the chain).
    fields_ = {Text1, Text6, Text7, Text8, Text5, Text2, Combo1, DBCombo1, DBCombo4};
    chainFields({Text1, Text6, Text7, Text8, Text5, Text2, Combo1, DBCombo1, DBCombo4});
    QLineEdit* texts[] = {Text1, Text6, Text7, Text8, Text5, Text2};
    // Covers the six text boxes. The list fields_ is longer, so i + 1 is valid for the last of
    // them too, and Down in Text2 leads to Combo1. The first box has no Up.
    for (int i = 0; i < 6; ++i) {
        QWidget* next = fields_[std::size_t(i + 1)];
        setFieldKey(texts[i], Qt::Key_Down, [next] { focusField(next); });
        if (i > 0) {
            QWidget* prev = texts[i - 1];
            setFieldKey(texts[i], Qt::Key_Up, [prev] { focusField(prev); });
        }
        // An empty action, so F3 does nothing in the text boxes; the help line offers it in the
        // combo boxes.
        setFieldKey(texts[i], Qt::Key_F3, [] {});
        setHelpLine(texts[i], QString::fromUtf8(kHelpNext));
    }
    // Closes the circle: Enter in the last field returns to the first, as its help line says.
    setFieldKey(DBCombo4, Qt::Key_Return, [this] { focusField(Text1); });
    setHelpLine(Combo1, QString::fromUtf8(kHelpCombo));
    setHelpLine(DBCombo1, QString::fromUtf8(kHelpCombo));
    setHelpLine(DBCombo4, QString::fromUtf8(kHelpLast));
    keepEntryText(fields_);

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton取消->onClick = [this] { SmartNetXpButton取消_Click(); };
}

void Frm员工档案编辑::SetColor() {
    // Called at each load, so colours changed since the last opening are picked up by this window
    // too.
    for (QWidget* w : {static_cast<QWidget*>(Frame编辑), static_cast<QWidget*>(Frame使用权限),
                       static_cast<QWidget*>(Frame后台管理权限)})
        ui::SetBackColor(w, AreaColor);
    for (const RightBox& r : rights_) ui::SetBackColor(r.box, AreaColor);
    ui::SetBackColor(Frame1, MenuColor);
    SmartNetXpButton确认->setFaceColor(MenuColor);
    SmartNetXpButton取消->setFaceColor(MenuColor);
}

bool Frm员工档案编辑::Form_Load() {
    // Both resets come before anything that can fail, so neither an old result nor an old password
    // survives a failed load.
    DataChanged = false;
    Text5->clear();

    auto car = db::Connection::open(CarDbPath());
    QStringList depts, titles;
    // Sorted by rowid, so the choices keep the table's own order instead of an alphabetical one.
    for (auto& row : car->query("SELECT 部门 FROM 部门 ORDER BY rowid").rows) depts << row[0].toString();
    for (auto& row : car->query("SELECT 职务 FROM 职务 ORDER BY rowid").rows) titles << row[0].toString();
    // The positions matter: the fields below read v[0] to v[9] in this order, and the rights
    // follow from v[10]. A column added here shifts every number after it.
    QStringList cols{"姓名", "地址", "邮编", "电话", "性别", "部门", "职务", "录用日期", "出生", "折扣限制"};
    for (const RightBox& r : rights_) cols << r.column;
    QStringList quoted;
    for (const QString& c : cols) quoted << '"' + c + '"';
    // The password is never read into the window.
    db::Rows rows = car->query(QStringLiteral("SELECT %1 FROM 员工档案 WHERE 编号=?").arg(quoted.join(',')),
                               {EmployeeId});
    // Leaves before any field is filled, and Run then reports the missing record.
    if (rows.empty()) return false;
    const auto& v = rows.rows[0];

    SetColor();
    ui::SetBackColor(this, FormBackColor);
    statusBar()->setPanelText(1, QStringLiteral("翎岫软件"));
    statusBar()->setPanelWidth(1, ui::TwipsToPixelsX(900));
    statusBar()->setPanelWidth(2, ui::TwipsToPixelsX(6500));
    statusBar()->setPanelText(2, {});

    Combo1->fill({QStringLiteral("男"), QStringLiteral("女")});
    DBCombo1->fill(depts);
    DBCombo4->fill(titles);

    Text1->setText(v[0].toString());
    Text6->setText(v[1].toString());
    Text7->setText(v[2].toString());
    Text8->setText(v[3].toString());
    Combo1->setText(v[4].toString());
    DBCombo1->setText(v[5].toString());
    DBCombo4->setText(v[6].toString());
    DTPicker录用日期->setValue(storedDate(v[7]));
    DTPicker出生日期->setValue(storedDate(v[8]));
    const QString discount = v[9].toString().trimmed();
    // Empty must not turn into 0, because the two differ: empty counts as 100 at login, while 0
    // means no discount box.
    Text2->setText(discount.isEmpty() ? QString() : NumberText(LeadingNumber(discount)));
    // The ten fixed columns come first, so rights_[0], 系统设置, is v[10] and the last of the 24 boxes
    // is v[33].
    for (std::size_t i = 0; i < rights_.size(); ++i) rights_[i].box->setChecked(StoredYes(v[10 + i]));

    focusField(Text1);
    return true;
}

// Another row whose password hash accepts the typed one; hashes already tried are skipped.
static bool passwordTaken(db::Connection& car, const QString& password, QSet<QString>& tried) {
    // Stored hashes are tested one by one through VerifyPassword instead of being compared in SQL.
    // The record being edited is left out, so its owner may type the same password again, and rows
    // without a password are skipped.
    for (const auto& row :
         car.query("SELECT 密码 FROM 员工档案 WHERE 编号<>? AND IFNULL(密码,'')<>''", {EmployeeId}).rows) {
        const QString hash = row[0].toString();
        if (tried.contains(hash)) continue;
        if (VerifyPassword(password, hash)) return true;
        // The caller keeps this set between two calls. If the first call tried 20 hashes and one
        // row has changed since, the second verifies that one alone, which keeps the time under
        // the write lock short.
        tried.insert(hash);
    }
    return false;
}

// Works in three stages: check the input and hash, check again and update inside a transaction,
// then report once that is over. Each refusal except a vanished record leaves the window open with
// the entries for another try.
void Frm员工档案编辑::SmartNetXpButton确认_Click() {
    QVariant discount;
    if (!parseDiscount(Text2->text(), discount)) {
        ui::Msg(QStringLiteral("折扣限制须为0到100之间的整数,留空同100:不能打折!"));
        focusField(Text2);
        return;
    }
    const QString password = Text5->text();
    const QString passwordTakenText = QStringLiteral("该密码已被其他员工使用,请换一个密码!");
    // What the transaction found wrong: told only once it is over, so no question
    // ever waits on the shared file's write lock.
    enum class Refusal { None, Gone, LastAdmin, PasswordTaken } refusal = Refusal::None;
    try {
        auto car = db::Connection::open(CarDbPath());
        // The slow hashing happens before the write lock; the transaction only checks
        // the hashes stored since.
        QSet<QString> tried;
        QString hash;
        // An empty box skips the check and the hashing, and hash stays empty, so the password
        // column is left out of the update.
        if (!password.isEmpty()) {
            if (passwordTaken(*car, password, tried)) {
                ui::Msg(passwordTakenText);
                focusField(Text5);
                return;
            }
            hash = HashPassword(password);
        }
        // The assignments and the parameters in p are matched by position, so the two lists must
        // grow in step. Ten fields and 24 rights make 34 assignments, or 35 with a new password.
        QStringList sets{"姓名=?", "地址=?", "邮编=?", "电话=?", "性别=?", "部门=?", "职务=?",
                         "录用日期=?", "出生=?", "折扣限制=?"};
        db::Params p{Text1->text(),
                     Text6->text(),
                     Text7->text(),
                     Text8->text(),
                     Combo1->currentText(),
                     DBCombo1->currentText(),
                     DBCombo4->currentText(),
                     DTPicker录用日期->value().toString(QStringLiteral("yyyy-MM-dd")),
                     DTPicker出生日期->value().toString(QStringLiteral("yyyy-MM-dd")),
                     discount};
        for (const RightBox& r : rights_) {
            // Column names come from the constructor's table and are quoted into the text, while
            // values travel as parameters.
            sets << '"' + r.column + "\"=?";
            p.push_back(r.box->isChecked() ? 1 : 0);
        }
        if (!hash.isEmpty()) {
            sets << "密码=?";
            p.push_back(hash);
        }
        // Goes in last, because the placeholder of the WHERE clause follows all the assignments.
        p.push_back(EmployeeId);

        db::Transaction t(*car);
        // Read afresh inside the transaction, since the record may have changed or gone while the
        // window was open. Clearing 系统设置 is refused only if the stored row has it and no other row
        // does: with a second administrator the count is 1 and the change passes.
        const db::Rows self = car->query("SELECT 系统设置 FROM 员工档案 WHERE 编号=?", {EmployeeId});
        if (self.empty()) {
            refusal = Refusal::Gone;
        } else if (StoredYes(self.rows[0][0]) && !Chk系统设置->isChecked() &&
                   car->scalar("SELECT COUNT(*) FROM 员工档案 WHERE 系统设置<>0 AND 编号<>?", {EmployeeId})
                           .toInt() == 0) {
            // Someone must keep the right to reach the staff list.
            refusal = Refusal::LastAdmin;
        } else if (!password.isEmpty() && passwordTaken(*car, password, tried)) {
            // The password alone picks the operator at login, so it must be unique.
            refusal = Refusal::PasswordTaken;
        } else {
            // The sole path that commits. The refusals above leave the scope without it, so they
            // change nothing.
            car->exec(QStringLiteral("UPDATE 员工档案 SET %1 WHERE 编号=?").arg(sets.join(',')), p);
            t.commit();
        }
    } catch (const std::exception& e) {
        ui::Msg(QStringLiteral("员工档案保存失败:") + db::ErrorText(e), QStringLiteral("提示"), ui::Icon::Warning);
        return;
    }
    // The transaction ended with the try block, so these messages can wait for an answer without
    // holding the lock.
    switch (refusal) {
    case Refusal::Gone:
        ui::Msg(QStringLiteral("该员工档案已不存在!"));
        // There is nothing left to edit, so the window closes with DataChanged still false.
        reject();
        return;
    case Refusal::LastAdmin:
        ui::Msg(QStringLiteral("至少要保留一个有<系统设置>权限的员工!"));
        // Ticks the box again, so that the next confirm keeps the right and can go through.
        Chk系统设置->setChecked(true);
        return;
    case Refusal::PasswordTaken:
        ui::Msg(passwordTakenText);
        focusField(Text5);
        return;
    case Refusal::None: break;
    }
    // Set after the commit. The staff list copies it when the window closes, and a false there
    // makes it remove a row it had just added.
    DataChanged = true;
    accept();
}

// Writes nothing; DataChanged is still false from Form_Load.
void Frm员工档案编辑::SmartNetXpButton取消_Click() { reject(); }

// Both accept() and reject() end here, so the password box is emptied on either way out.
void Frm员工档案编辑::done(int r) {
    Text5->clear();  // a typed password does not outlive the window
    ui::Window::done(r);
}
