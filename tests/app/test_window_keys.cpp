// Keys do what the screen says: Esc leaves every window whose status line (or whose
// design) names Esc as the way back, and every function key a status line names
// does something there. The main window's toolbar 分店汇总 opens the branches as its
// function button does.
#include "Fixture.h"

#include "app/Areas.h"
#include "app/FrmCash.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Window.h"
#include "requisitions/Requisitions.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QToolBar>

#include <set>

namespace {

// Every panel of the window's status bars, as shown.
QString StatusText(QWidget* window) {
    QStringList out;
    for (ui::StatusBar* bar : window->findChildren<ui::StatusBar*>())
        for (int p = 1; p <= bar->panelCount(); ++p) out << bar->panelText(p);
    return out.join(" | ");
}

QString Describe(const QWidget* w) {
    return w ? QStringLiteral("%1 %2").arg(w->metaObject()->className(), w->objectName()) : QStringLiteral("(none)");
}

// The status line offers Esc as the way back: "ESC:返回", "ESC:取消", "按ESC返回".
bool OffersEscBack(const QString& status) {
    static const QRegularExpression back(QStringLiteral("ESC\\s*[:：]\\s*(返回|取消)|按ESC返回"),
                                         QRegularExpression::CaseInsensitiveOption);
    return back.match(status).hasMatch();
}

// The function keys a status line names ("F2:切换到查询条件"), F1 left to the help.
std::vector<int> NamedFunctionKeys(const QString& status) {
    static const QRegularExpression named(QStringLiteral("\\bF(\\d{1,2})\\s*[:：]"));
    std::set<int> keys;
    for (auto it = named.globalMatch(status); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        if (n >= 2 && n <= 12) keys.insert(Qt::Key_F1 + n - 1);
    }
    return {keys.begin(), keys.end()};
}

// What a person sees change: the window, the focus, a message, a window opened over it, the status line.
struct Seen {
    bool visible;
    QPointer<QWidget> focus;
    std::size_t messages;
    qsizetype modals;
    QString status;
    static Seen Of(QDialog* d) {
        return {d->isVisible(), QApplication::focusWidget(), ui::ShownMessages().size(), ui::UnhandledModals().size(),
                StatusText(d)};
    }
    bool differs(const Seen& o) const {
        return visible != o.visible || focus != o.focus || messages != o.messages || modals != o.modals ||
               status != o.status;
    }
};

// Windows that design Esc as their way back although their status line does not say it when
// they open on an empty program folder.
const std::set<QString> kEscLeaves{
    "Frm备份管理", "Frm汽配进货", "Frm汽配进货审核", "Frm库存编辑", "Frm客户编辑", "Frm汽配进货供应商单据表",
    "Frm汽配进货供应商帐目", "Frm汽配进货单查询", "Frm汽配进货应付款", "Frm汽配进货流水帐", "Frm汽配进货结帐查询",
    "Frm汽配进货订单完成明细查询", "Frm汽配进货订单查询", "Frm汽配销售流水帐", "Frm系统设置菜单编辑器",
    "Frm客户管理"};

class WindowKeyTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RunStartupReaders();
        RegisterAreaWindows();
        // The requisition editor opens only on a requisition that is there.
        SaleDocId = std::int32_t(requisitions::Add(QStringLiteral("总仓"), QString()).id);
    }
    void TearDown() override {
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        WindowTest::TearDown();
    }
    // Opens the window and runs `drive` on it as it shows; false when it did not show.
    static bool Drive(const QString& name, const std::function<void(QDialog*)>& drive) {
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        bool shown = false;
        ui::OnModal(name, [&](QDialog* d) {
            shown = true;
            drive(d);
        });
        OpenWindow(name, name);
        return shown;
    }
};

}  // namespace

TEST_F(WindowKeyTest, EscGoesBackWhereTheStatusLineSaysSo) {
    const QStringList names = RegisteredWindows();
    ASSERT_GE(names.size(), 70);
    int offered = 0;
    QStringList stayed;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Drive(name, [&](QDialog* d) {
            const QString status = StatusText(d);
            if (!OffersEscBack(status) && !kEscLeaves.count(name)) return;
            ++offered;
            QWidget* at = QApplication::focusWidget();
            ui::PressKey(d, Qt::Key_Escape);
            if (d->isVisible()) stayed << QStringLiteral("%1 [%2] at %3").arg(name, status, Describe(at));
        });
    }
    EXPECT_GE(offered, 60);
    EXPECT_TRUE(stayed.isEmpty()) << "Esc left these open:\n" << stayed.join('\n').toStdString();
}

TEST_F(WindowKeyTest, EveryFunctionKeyTheStatusLineNamesDoesSomething) {
    // Keys a status line names that act only on rows an empty program folder does not have.
    const std::set<std::pair<QString, int>> needRows{
        {"Frm收银系统", Qt::Key_F2}, {"Frm收银系统", Qt::Key_F3}, {"Frm收银系统", Qt::Key_F4}, {"Frm收银系统", Qt::Key_F5},
        {"Frm汽配进货结帐", Qt::Key_F2},
    };
    int pressed = 0;
    QStringList idle;
    for (const QString& name : RegisteredWindows()) {
        std::vector<int> keys;
        if (!Drive(name, [&](QDialog* d) { keys = NamedFunctionKeys(StatusText(d)); })) continue;
        for (const int key : keys) {
            if (needRows.count({name, key})) continue;
            SCOPED_TRACE((name + QStringLiteral(" F%1").arg(key - Qt::Key_F1 + 1)).toStdString());
            Drive(name, [&](QDialog* d) {
                // A window kept from its last opening may show another control's keys now.
                const std::vector<int> now = NamedFunctionKeys(StatusText(d));
                if (std::find(now.begin(), now.end(), key) == now.end()) return;
                const Seen before = Seen::Of(d);
                ui::PressKey(d, key);
                ++pressed;
                if (!Seen::Of(d).differs(before))
                    idle << QStringLiteral("%1 F%2 at %3 [%4]")
                                .arg(name)
                                .arg(key - Qt::Key_F1 + 1)
                                .arg(Describe(before.focus), before.status);
            });
        }
    }
    EXPECT_GE(pressed, 20);
    EXPECT_TRUE(idle.isEmpty()) << "these keys did nothing:\n" << idle.join('\n').toStdString();
}

namespace {

class ToolbarTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
    }
    // The operator logged in with or without the right 汇总.
    static void LogIn(bool totals) {
        auto c = db::Connection::open(CarDbPath());
        c->exec("INSERT INTO 员工档案 (姓名) VALUES (?)", {QStringLiteral("李四")});
        CurEmployeeId = std::int32_t(c->lastInsertId());
        c->exec("UPDATE 员工档案 SET 汇总=? WHERE 编号=?", {totals ? 1 : 0, CurEmployeeId});
        CurPassword = QStringLiteral("*");
    }
};

}  // namespace

TEST_F(ToolbarTest, BranchTotalsOpensTheBranchesAsTheFrontDeskButtonDoes) {
    FrmCash& w = FrmCash::Instance();
    ASSERT_TRUE(w.Form_Load());
    QAction* totals = w.Toolbar1->findChild<QAction*>("分店汇总");
    ASSERT_TRUE(totals);
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "with the right" : "without it");
        LogIn(right);
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        bool opened = false;
        ui::OnModal("Frm分店汇总", [&](QDialog* d) {
            opened = true;
            d->reject();
        });
        totals->trigger();
        EXPECT_EQ(opened, right);
        if (right) EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
        else EXPECT_EQ(ui::LastMessage(), QStringLiteral("您没有<汇总>的权限"));
    }
}
