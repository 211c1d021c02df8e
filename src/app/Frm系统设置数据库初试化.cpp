/*
 * Empties data tables on request, either whole groups picked by check box or the business records
 * within a range of dates. SetSQL() writes the range into the captions of the two date buttons,
 * PickDate() is handed those buttons, and the delete handler reads the range back from them, so
 * the captions are the only place it is kept. Each deletion runs inside a db::UnitOfWork and takes
 * effect only at commit(); a db::Error on the way skips the commit and is shown to the user.
 */
#include "app/Frm系统设置数据库初试化.h"

#include "common/DateRange.h"
#include "common/MonthSums.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>

namespace {
constexpr int kHelpTopic = 90;
// Year first and fixed widths make dates stored as text sort in calendar order, month 09 before
// month 10. The comparisons in SetSQL() and in the range delete rely on that.
const char* kDateFormat = "yyyy-MM-dd";

// The work behind one check box: the texts shown to the user, the file to open and what to empty
// in it. The paths are functions, so they are asked for only when the group actually runs.
struct Group {
    QCheckBox* box;
    QString question, title, done;
    std::function<QString()> path;
    QStringList tables;                          // emptied in this order, in the group's file
    std::function<void(db::Connection&)> empty;  // then the tables a service of their own writes
    std::vector<std::pair<QString, QString>> other;  // (file alias, table) in another file, same transaction
    std::function<QString()> otherPath;
};
}  // namespace

Frm系统设置数据库初试化& Frm系统设置数据库初试化::Instance() { return ui::KeptWindow([] { return new Frm系统设置数据库初试化(); }); }

void Frm系统设置数据库初试化::Run() { ui::ShowLoaded(Instance()); }

// Builds the widgets and connects the handlers without touching a database; the date range is read
// in Form_Load(). The widgets get a parent, so Qt deletes them together with the window.
Frm系统设置数据库初试化::Frm系统设置数据库初试化() : ui::Window("Frm系统设置数据库初试化", QStringLiteral("数据库初试化")) {
    setHelpTopic(kHelpTopic);
    Frame3 = new QWidget(this);
    Frame3->setObjectName("Frame3");
    Frame3->setAutoFillBackground(true);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("初试化(&R)"), Frame3);
    SmartNetXpButton帮助 = new ui::XpButton("SmartNetXpButton帮助", QStringLiteral("帮助(&H)"), Frame3);
    SmartNetXpButton返回 = new ui::XpButton("SmartNetXpButton返回", QStringLiteral("返回(&Q)"), Frame3);
    auto* bar = new QHBoxLayout(Frame3);
    for (auto* b : {SmartNetXpButton确认, SmartNetXpButton帮助, SmartNetXpButton返回}) bar->addWidget(b);
    bar->addStretch();

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    auto chk = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, Frame1);
        c->setObjectName(name);
        return c;
    };
    Chk收银数据库 = chk("Chk收银数据库", QStringLiteral("收银数据库初试化"));
    Chk菜单数据库 = chk("Chk菜单数据库", QStringLiteral("菜单数据库初试化"));
    Chk会员数据库 = chk("Chk会员数据库", QStringLiteral("会员数据库初试化"));
    Chk历史数据 = chk("Chk历史数据", QStringLiteral("历史营业数据库初试化"));
    Chk库存数据库 = chk("Chk库存数据库", QStringLiteral("库存数据库初试化"));
    Chk采购领料数据库初试化 = chk("Chk采购领料数据库初试化", QStringLiteral("采购领料数据库初试化"));
    auto* g = new QGridLayout(Frame1);
    g->addWidget(Chk收银数据库, 0, 0);
    g->addWidget(Chk菜单数据库, 0, 1);
    g->addWidget(Chk会员数据库, 1, 0);
    g->addWidget(Chk历史数据, 1, 1);
    g->addWidget(Chk库存数据库, 2, 0);
    g->addWidget(Chk采购领料数据库初试化, 2, 1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    Cmd开始日期 = new QPushButton(Frame2);
    Cmd开始日期->setObjectName("Cmd开始日期");
    Cmd结束日期 = new QPushButton(Frame2);
    Cmd结束日期->setObjectName("Cmd结束日期");
    SmartNetXpButton删除 = new ui::XpButton("SmartNetXpButton删除", QStringLiteral("删除(&D)"), Frame2);
    auto* r = new QGridLayout(Frame2);
    r->addWidget(new QLabel(QStringLiteral("删除历史营业记录"), Frame2), 0, 0, 1, 4);
    r->addWidget(new QLabel(QStringLiteral("开始日期"), Frame2), 1, 0);
    r->addWidget(Cmd开始日期, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("结束日期"), Frame2), 1, 2);
    r->addWidget(Cmd结束日期, 1, 3);
    r->addWidget(SmartNetXpButton删除, 2, 3);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame3);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);

    SmartNetXpButton确认->onClick = [this] { SmartNetXpButton确认_Click(); };
    SmartNetXpButton帮助->onClick = [this] { SmartNetXpButton帮助_Click(); };
    SmartNetXpButton返回->onClick = [this] { SmartNetXpButton返回_Click(); };
    SmartNetXpButton删除->onClick = [this] { SmartNetXpButton删除_Click(); };
    QObject::connect(Cmd开始日期, &QPushButton::clicked, this, [this] { Cmd开始日期_Click(); });
    QObject::connect(Cmd结束日期, &QPushButton::clicked, this, [this] { Cmd结束日期_Click(); });
}

void Frm系统设置数据库初试化::SetColor() {
    // The casts give the braced list a single element type; group boxes, check boxes and push
    // buttons are different pointer types, and the loop would not compile without them.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Chk收银数据库),
                       static_cast<QWidget*>(Chk菜单数据库), static_cast<QWidget*>(Chk会员数据库),
                       static_cast<QWidget*>(Chk历史数据), static_cast<QWidget*>(Chk库存数据库),
                       static_cast<QWidget*>(Chk采购领料数据库初试化), static_cast<QWidget*>(Cmd开始日期),
                       static_cast<QWidget*>(Cmd结束日期)})
        ui::SetBackColor(w, AreaColor);
    SmartNetXpButton删除->setFaceColor(AreaColor);
    ui::SetBackColor(Frame3, MenuColor);
    for (auto* b : {SmartNetXpButton确认, SmartNetXpButton帮助, SmartNetXpButton返回}) {
        b->setFaceColor(MenuColor);
        b->setCaptionColor(MenuColor);
    }
}

void Frm系统设置数据库初试化::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    SetColor();
    SetSQL();
}

void Frm系统设置数据库初试化::SetSQL() {
    // The range offered runs from the earliest to the latest business date on record.
    auto c = db::Connection::open(LibDbPath());
    // Blank dates are left out because an empty string sorts before every date and would become
    // the minimum.
    db::Rows r = c->query("SELECT min(统计日期), max(统计日期) FROM libtab WHERE 统计日期 IS NOT NULL AND 统计日期<>''");
    // An aggregate query returns one row even when nothing matches, with NULL in both columns. The
    // NULL test is therefore what detects a table without dates.
    const bool any = !r.empty() && !r.rows[0][0].isNull();
    const QString today = QDate::currentDate().toString(kDateFormat);
    Cmd开始日期->setText(any ? r.rows[0][0].toString() : today);
    Cmd结束日期->setText(any ? r.rows[0][1].toString() : today);
    // Without any date on record both captions show today, and the date buttons and the delete
    // button are disabled, so an empty history offers no range to delete.
    Cmd开始日期->setEnabled(any);
    Cmd结束日期->setEnabled(any);
    SmartNetXpButton删除->setEnabled(any);
}

// Goes through the groups in the order listed and asks separately for each ticked one. Each group
// has its own transaction, so a refusal or an error in one does not affect the others. A box is
// cleared only after success, which leaves the declined and failed groups ticked for another try.
void Frm系统设置数据库初试化::SmartNetXpButton确认_Click() {
    // 库存数据库 lists no tables and does its work through the function goods::DeleteAllItems(). 历史数据
    // is the one group that also reaches into a second file, for 美容材料.
    const std::vector<Group> groups = {
        {Chk菜单数据库, QStringLiteral("是否确定菜单数据库初试化? "), QStringLiteral("初试化确认"),
         QStringLiteral("菜单数据库初始成功!"), MenuDbPath, {"菜单表", "分类表"}, {}, {}, {}},
        {Chk会员数据库, QStringLiteral("是否确定会员数据库初试化? "), QStringLiteral("会员初试化确认"),
         QStringLiteral("会员数据库初始成功!"), CardDbPath, {"会员表", "消费表", "预付款"}, {}, {}, {}},
        {Chk收银数据库, QStringLiteral("是否确定收银数据库初试化? "), QStringLiteral("收银初试化确认"),
         QStringLiteral("收银数据库初始成功!"), CashDbPath, {"部门表", "类型表", "台面表"}, {}, {}, {}},
        {Chk历史数据, QStringLiteral("是否确定历史数据库初试化? "), QStringLiteral("历史数据初试化确认"),
         QStringLiteral("历史数据库初始成功!"), LibDbPath, {"libtab", "tdrink", "帐单表"}, {}, {{"car", "美容材料"}},
         CarDbPath},
        {Chk库存数据库, QStringLiteral("是否确定库存数据库初试化? "), QStringLiteral("库存数据初试化确认"),
         QStringLiteral("库存数据库初始成功!"), CarDbPath, {}, [](db::Connection& c) { goods::DeleteAllItems(c); }, {}, {}},
        {Chk采购领料数据库初试化, QStringLiteral("是否确定采购领料数据库初试化? "), QStringLiteral("采购数据初试化确认"),
         QStringLiteral("采购领料数据库初始成功!"), CarDbPath,
         {"进货计划单", "进货结帐单", "进货明细", "进库表", "出库表", "出库明细"}, {}, {}, {}},
    };
    for (const Group& g : groups) {
        if (!g.box->isChecked()) continue;
        if (ui::Msg(g.question, g.title, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
            continue;
        try {
            std::vector<std::pair<QString, QString>> attach;
            // The second file is attached under the fixed alias car, so the entries in other must
            // use that same alias.
            if (g.otherPath) attach.push_back({"car", g.otherPath()});
            db::UnitOfWork w(g.path(), attach);
            // With a second file attached, main names the group's own file, as in DELETE FROM
            // main.libtab; the entries in other give DELETE FROM car.美容材料. Table names are put
            // into the text because SQL parameters can stand only for values. They come from the
            // literals above, not from input.
            for (const QString& t : g.tables) w.db().exec(QStringLiteral("DELETE FROM main.%1").arg(t));
            if (g.empty) g.empty(w.db());
            // The month sums go with the lines they add up.
            if (g.tables.contains(QStringLiteral("tdrink"))) monthsums::Clear(w.db(), QStringLiteral("main"));
            for (auto& [alias, t] : g.other) w.db().exec(QStringLiteral("DELETE FROM %1.%2").arg(alias, t));
            w.commit();
        } catch (const db::Error& e) {
            // The group's tables stay as they were: the transaction was never committed.
            ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Critical);
            // Skips the success message and the clearing of the box, then goes on with the next
            // group.
            continue;
        }
        ui::Msg(g.done, QStringLiteral("提示"), ui::Icon::Information);
        g.box->setChecked(false);
    }
}

// Both ends of the range are included. Unlike the group 历史数据, this leaves the records outside the
// range and the table 美容材料 alone.
void Frm系统设置数据库初试化::SmartNetXpButton删除_Click() {
    const QString from = Cmd开始日期->text(), to = Cmd结束日期->text();
    if (ui::Msg(QStringLiteral("是否确认删除从%1到%2的历史营业数据?").arg(from, to), QStringLiteral("删除确认"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
        return;
    try {
        // The three deletions and the marking of the month sums share one transaction, so bills
        // cannot disappear while their payments stay. The order matters too: 帐单表 has no date
        // condition of its own and finds its rows through libtab, so it must be emptied first.
        // Once the bills were gone, the subquery would find nothing and the payments would remain.
        db::UnitOfWork w(LibDbPath());
        // The payments go with the bills they belong to.
        for (const char* sql : {"DELETE FROM 帐单表 WHERE 库编号 IN (SELECT 编号 FROM libtab WHERE 统计日期>=? AND 统计日期<=?)",
                                "DELETE FROM libtab WHERE 统计日期>=? AND 统计日期<=?",
                                "DELETE FROM tdrink WHERE 统计日期>=? AND 统计日期<=?"}) {
            // Each of the three statements has exactly two placeholders, the start and then the
            // end of the range, so one argument list fits them all.
            w.db().exec(QString::fromUtf8(sql), {from, to});
        }
        // Only part of the history goes here, so the sums are marked stale for the range, where
        // the full wipe of tdrink clears them. This has to come before commit() to belong to the
        // same transaction.
        monthsums::MarkStale(w.db(), QStringLiteral("main"), from, to);
        w.commit();
    } catch (const db::Error& e) {
        ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Critical);
        return;
    }
    ui::Msg(QStringLiteral("历史数据库初始成功!"), QStringLiteral("提示"), ui::Icon::Information);
}

void Frm系统设置数据库初试化::Cmd开始日期_Click() { PickDate(Cmd开始日期); }
void Frm系统设置数据库初试化::Cmd结束日期_Click() { PickDate(Cmd结束日期); }
void Frm系统设置数据库初试化::SmartNetXpButton帮助_Click() { ui::ShowHelp(kHelpTopic); }
void Frm系统设置数据库初试化::SmartNetXpButton返回_Click() { reject(); }
