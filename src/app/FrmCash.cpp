/*
 * Runs the main window from start-up to exit, and the small about box. Form_Load reads the
 * settings and then sets LoadFlag; the first resize after that queues FirstLogin, and a successful
 * login starts the background work. Menu rows, digit keys and letter keys lead to ShowGroup or
 * Launch, and Launch checks the rights before it opens the window named in the function button
 * table. Who is logged in lives in shared variables, where a non-empty CurPassword means somebody
 * is. The ways out meet in endProgram, which stops the background work first.
 */
#include "app/FrmCash.h"

#include "app/Backups.h"
#include "app/MainLayout.h"
#include "app/SharedFilesCheck.h"
#include "common/MonthSums.h"
#include "common/MonthSumsCatchUp.h"
#include "common/Windows.h"
#include "common/Passwords.h"
#include "common/Paths.h"
#include "common/Rights.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "common/Sounds.h"
#include "common/Startup.h"
#include "common/dialogs/Frm输入.h"
#include "frontdesk/KtvOutput.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <cmath>

namespace {

// Sizes and rectangles are in twips, and innerRect is relative to the group's frame. A null
// innerFrame means that the group has no inner frame, and innerRect is then not read.
struct GroupSpec {
    const char* frame;
    const char* caption;
    const char* menuItem;
    int width;
    const char* innerFrame;
    QRect innerRect;
};
// Entry 0 stays empty so that the index is the group number, which is also the row in
// VerticalMenu1 and the digit key. Moving an entry changes all three at once.
const GroupSpec kGroups[7] = {
    {},
    {"Frm系统设置管理", "系统设置", "1.基本设置", 8175, nullptr, {}},
    {"Frm前台操作管理", "前台操作管理", "2.前台操作 ", 9135, "Frame1", {0, 3240, 9135, 975}},
    {"Frm查询统计管理", "查询统计管理", "3.查询统计", 9135, nullptr, {}},
    {"Frm商品采购管理", "采购管理", "4.采购管理", 9135, "Frm商品采购管理1", {0, 3320, 9135, 900}},
    {"Frm库存管理", "库存管理", "5.库存管理", 9135, "Frame5", {0, 2890, 9135, 1300}},
    {"Frm帐务处理", "帐务处理", "6.  财务管理", 9255, "Frame4", {0, 3165, 9240, 1060}},
};
// The main window's page of the manual, with the getting-started pages; 在线帮助 opens it.
constexpr int kMainHelpTopic = 30;
constexpr int kGroupHeight = 4215;
// The order in which the frames are tested for the shown group: the keys use this one, the layout the plain order.
const int kKeyOrder[6] = {1, 4, 2, 3, 5, 6};

// Layout constants here are in twips while Qt works in pixels: px and py go in front of every
// value handed to Qt, tx and ty behind every value read from it. Mixing the two units in one sum
// gives a wrong place without any error.
int px(int twips) { return ui::TwipsToPixelsX(twips); }
int py(int twips) { return ui::TwipsToPixelsY(twips); }
int tx(int pixels) { return ui::PixelsToTwipsX(pixels); }
int ty(int pixels) { return ui::PixelsToTwipsY(pixels); }
QRect toPixels(const QRect& t) { return {px(t.x()), py(t.y()), px(t.width()), py(t.height())}; }

// Painted at 6375 by 1815 twips, the size the constructor gives TransImg1 and Layout reckons with,
// so the three must change together. The corners outside the rounded box stay transparent and show
// the label's own background.
QPixmap decoration() {
    QPixmap pm(px(6375), py(1815));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0, QColor(0xf7, 0xe3, 0xb5));
    g.setColorAt(1, QColor(0xd9, 0xe8, 0xf7));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(pm.rect().adjusted(2, 2, -2, -2), 18, 18);
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPointSize(18);
    p.setFont(f);
    p.setPen(QColor(0x80, 0x50, 0x20));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("餐饮 · 娱乐 · 商品 · 库存"));
    return pm;
}

}  // namespace

// The lambda stands inside a member function because the constructor is private and could not be
// called from elsewhere.
FrmCash& FrmCash::Instance() { return ui::KeptWindow([] { return new FrmCash(); }); }

FrmCash::FrmCash() {
    setObjectName("FrmCash");
    setWindowTitle(QStringLiteral("Moreva"));
    auto* client = new QWidget(this);
    client->setObjectName("FrmCashClient");
    setCentralWidget(client);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // Each pair is the caption shown and the key that Toolbar1_ButtonClick compares. They differ
    // where the caption is padded (分店汇总) or worded otherwise (在线帮助 has the key 帮助), so a caption
    // can be reworded freely but a key cannot.
    const std::pair<const char*, const char*> tools[] = {{" 分店汇总 ", "分店汇总"}, {"在线帮助", "帮助"},
                                                         {"软件版本", "软件版本"},   {"重新登入", "重新登入"},
                                                         {"退出系统", "退出系统"}};
    for (auto& [caption, key] : tools) {
        QAction* a = Toolbar1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromUtf8(key));
        const QString k = QString::fromUtf8(key);
        if (k == "重新登入" || k == "退出系统") a->setToolTip(QString::fromUtf8(caption));
        QObject::connect(a, &QAction::triggered, this, [this, k] { Toolbar1_ButtonClick(k); });
    }

    VerticalMenu1 = new QListWidget(client);
    VerticalMenu1->setObjectName("VerticalMenu1");
    // The heading takes row 0, so the six entries after it have rows 1 to 6, equal to their group
    // numbers. Without flags it can be neither selected nor used.
    auto* head = new QListWidgetItem(QStringLiteral("功能选择"), VerticalMenu1);
    head->setFlags(Qt::NoItemFlags);
    head->setTextAlignment(Qt::AlignCenter);
    for (int g = 1; g <= 6; ++g) new QListWidgetItem(QString::fromUtf8(kGroups[g].menuItem), VerticalMenu1);
    VerticalMenu1->setGeometry(px(120), py(90), px(1575), py(6000));
    QObject::connect(VerticalMenu1, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* it) { VerticalMenu1_ItemClick(1, VerticalMenu1->row(it)); });

    Label1 = new QLabel(QStringLiteral("Moreva"), client);
    Label1->setObjectName("Label1");
    QFont f1(QStringLiteral("Noto Serif CJK SC"));
    f1.setPointSize(36);
    f1.setBold(true);
    Label1->setFont(f1);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet("color: #ff0000; background: transparent;");
    Label2 = new QLabel(QStringLiteral("餐饮娱乐管理系统"), client);
    Label2->setObjectName("Label2");
    QFont f2(QStringLiteral("Noto Serif CJK SC"));
    f2.setPointSize(9);
    Label2->setFont(f2);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet("color: #8080ff; background: transparent;");
    TransImg1 = new QLabel(client);
    TransImg1->setObjectName("TransImg1");
    TransImg1->setPixmap(decoration());
    TransImg1->resize(px(6375), py(1815));
    TransImg1->installEventFilter(this);

    for (int g = 1; g <= 6; ++g) {
        auto* frame = new QGroupBox(QString::fromUtf8(kGroups[g].caption), client);
        frame->setObjectName(kGroups[g].frame);
        frame->resize(px(kGroups[g].width), py(kGroupHeight));
        frame->setAutoFillBackground(true);
        // The front desk group is the one shown at the start, so letter keys work on it until
        // another group is chosen.
        frame->setVisible(g == 2);
        groups[std::size_t(g)] = frame;
        if (kGroups[g].innerFrame) {
            auto* in = new QFrame(frame);
            in->setObjectName(kGroups[g].innerFrame);
            in->setGeometry(toPixels(kGroups[g].innerRect));
            in->setAutoFillBackground(true);
            inner[std::size_t(g)] = in;
        }
    }
    for (const FunctionButton& b : FunctionButtons()) {
        QWidget* parent = b.inner ? inner[std::size_t(b.group)] : groups[std::size_t(b.group)];
        // A button meant for an inner frame that its group does not have is not created; button()
        // then returns null for it, which SetColor allows for.
        if (!parent) continue;
        auto* btn = new ui::XpButton(QStringLiteral("SmartNetXpButton") + QString::fromUtf8(b.word),
                                     QString::fromUtf8(b.caption), parent);
        btn->setGeometry(toPixels(FunctionButtonRect(b.group, b.letter)));
        // The click handler keeps a pointer into the function button table, so the table's entries
        // must stay in place for as long as the buttons exist.
        const FunctionButton* target = &b;
        btn->onClick = [this, target] { Launch(*target); };
        buttons_[{b.group, b.letter}] = btn;
    }

    // The key catchers stand out of sight behind the vertical menu.
    Text1 = new QLineEdit(client);
    Text1->setObjectName("Text1");
    Text1->setGeometry(px(120), py(200), px(495), py(225));
    Text1->installEventFilter(this);
    Text2 = new QLineEdit(client);
    Text2->setObjectName("Text2");
    Text2->setGeometry(px(720), py(200), px(375), py(270));
    Text1->lower();
    Text2->lower();

    StatusBar1 = new ui::StatusBar("StatusBar1", this);
    setStatusBar(StatusBar1);
}

// Must run before the window's first useful resize, since LoadFlag is set only at its end. On
// false nothing after the readers has been done: LoadFlag stays false and no login will be asked
// for.
bool FrmCash::Form_Load() {
    GridIdleColor = 0x80000000u | 22;  // the light edge of 3-D elements
    ui::SetHelpFile(HelpFilePath());
    StatusBar1->setPanelCount(9);
    // Eight widths for nine panels: the ninth, kMonthSumsPanel, gets none here.
    const int widths[] = {900, 4000, 900, 800, 900, 500, 3000, 1200};
    for (int i = 0; i < 8; ++i) StatusBar1->setPanelWidth(i + 1, px(widths[i]));
    StatusBar1->setPanelText(1, QStringLiteral("用户名称"));
    StatusBar1->setPanelText(3, QStringLiteral("使用人"));
    StartupResult r;
    try {
        r = RunStartupReaders();
    } catch (const db::NewerFileError& e) {
        ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Critical);
        return false;
    } catch (const std::exception& e) {
        qCCritical(lcApp, "start-up readers failed: %s", e.what());
        // The text is chosen from the most helpful to the least: the words about a damaged file
        // with the way to restore it, then the db::Error's own message, then the plain what()
        // text.
        const db::Error* de = dynamic_cast<const db::Error*>(&e);
        const QString damaged = backups::DamagedFileWords(e);
        ui::Msg(QStringLiteral("启动时读取设置失败,程序将退出:\n") +
                    (!damaged.isEmpty() ? damaged : de ? de->message() : QString::fromUtf8(e.what())),
                QStringLiteral("提示"), ui::Icon::Critical);
        return false;
    }
    StatusBar1->setPanelText(7, r.modeText);
    StatusBar1->setPanelText(2, VenueName);
    if (r.networkFailed)
        ui::Msg(QStringLiteral("网络版:连接失败,本地数据库\n找不到网络数据库 %1/mdb/收银表.mdb,现在使用本机的数据库!")
                    .arg(DataRootSetting),
                QStringLiteral("提示"), ui::Icon::Warning);
    if (!r.notice.isEmpty()) ui::Msg(r.notice, QStringLiteral("提示"), ui::Icon::Information);
    // Kept for FirstLogin to show, so that it appears after the password box and not before it.
    mountWarning_ = r.mountWarning;
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(centralWidget(), FormBackColor);
    ui::SetBackColor(TransImg1, FormBackColor);
    SetColor();
    Text1->setFocus();
    LoadFlag = true;
    return true;
}

// Reads the shared colour variables afresh on each call, so Launch can call it again after a
// window that may have changed them.
void FrmCash::SetColor() {
    for (int g = 1; g <= 6; ++g) ui::SetBackColor(groups[std::size_t(g)], AreaColor);
    for (int g = 1; g <= 6; ++g)
        if (inner[std::size_t(g)]) ui::SetBackColor(inner[std::size_t(g)], MenuColor);
    for (const FunctionButton& b : FunctionButtons()) {
        ui::XpButton* btn = button(b.group, b.letter);
        if (!btn) continue;
        if (!b.inner) {
            btn->setFaceColor(AreaColor);
            btn->setCaptionColor(AreaColor);
        } else {
            btn->setFaceColor(MenuColor);
            // Inner buttons keep their own caption area, except 项目名称 of the stock group.
            btn->setCaptionColor(b.group == 5 && b.letter == 'K' ? MenuColor : AreaColor);
        }
    }
}

ui::XpButton* FrmCash::button(int group, char letter) const {
    auto it = buttons_.find({group, letter});
    return it == buttons_.end() ? nullptr : it->second;
}

// Asks isVisibleTo rather than isVisible, because a shown group would count as hidden as long as
// the main window itself is not on screen. Returns 0 when no group is shown.
int FrmCash::visibleGroup() const {
    for (int g : kKeyOrder)
        if (groups[std::size_t(g)]->isVisibleTo(centralWidget())) return g;
    return 0;
}

// Works in twips throughout and converts only when placing a widget. Only the shown group is
// moved, so whoever shows another group must call this again, as ShowGroup does.
void FrmCash::Layout() {
    if (isMinimized()) MainWindowState = 1;
    else if (isMaximized()) MainWindowState = 2;
    else MainWindowState = 0;
    const int H = ty(height()), W = tx(width());
    const int toolbarTop = 0, toolbarHeight = ty(Toolbar1->height());
    const int menuW = 1575;
    VerticalMenu1->setGeometry(px(120), py(90), px(menuW), py(std::max(H - toolbarHeight - 900, 600)));
    const int l1top = toolbarTop + 300 - toolbarHeight;  // the client area starts under the toolbar
    Label1->setGeometry(px(1860), py(std::max(l1top, 0) + 60), px(W - menuW - 100), py(720));
    const int l2top = ty(Label1->y()) + 720 + 200;
    Label2->setGeometry(px(1755), py(l2top), px(W - menuW - 100), py(180) + 4);
    // The central widget may have no height yet before the window is first laid out; the window's
    // own height stands in for it then.
    const int clientH = ty(centralWidget()->height() > 0 ? centralWidget()->height() : height());
    const int imgTop = clientH - 1815 - 300;
    const int w = W - menuW;
    // The middle of the area right of the menu. With W = 15000, w is 13425 and c is 120 + 1575 +
    // 6712 = 8407, so group 2, 9135 wide, starts at 8407 - 4567 = 3840.
    const int c = 120 + menuW + w / 2;
    TransImg1->move(px(c - 6375 / 2), py(imgTop));
    const int s = clientH - l2top - 180 - imgTop - 300;
    int d = s / 2 - kGroupHeight / 2;
    if (d <= 0) d = 100;
    const int t = l2top + 180 + d + 300;
    for (int g = 1; g <= 6; ++g) {
        QGroupBox* f = groups[std::size_t(g)];
        if (!f->isVisibleTo(centralWidget())) continue;
        f->move(px(c - kGroups[g].width / 2), py(t));
        break;
    }
    // The picture gives way when the group would cover it. With l2top at 980 and d at 100, t is
    // 1560 and the group ends at 5775; imgTop reaches that from a client height of 7890 twips, and
    // below it the picture is hidden.
    TransImg1->setVisible(imgTop >= t + kGroupHeight);
}

void FrmCash::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Resizes before Form_Load has finished, or once the program is ending, must neither lay out
    // the window nor start a login.
    if (!LoadFlag) return;
    StatusBar1->hide();
    Layout();
    if (windowState() & Qt::WindowMinimized) setWindowState(Qt::WindowMaximized);
    // ReturnToo stores only the mark * here, never the typed password. While it is empty nobody is
    // logged in and the status bar stays hidden.
    if (!CurPassword.isEmpty()) {
        StatusBar1->show();
        return;
    }
    // The first login runs once the window is on screen, outside this event.
    if (!loginDue_) {
        // Set before the timer is started, so further resizes, also those arriving while the
        // password box is open, do not queue a second login.
        loginDue_ = true;
        QTimer::singleShot(0, this, [this] {
            if (!FirstLogin()) endProgram();
        });
    }
}

// Background work starts only after the login has succeeded, because the file check depends on the
// operator's rights. On false LoadFlag is cleared, so no later resize acts; ending the program is
// left to the caller.
bool FrmCash::FirstLogin() {
    if (!ReturnToo(1)) {
        LoadFlag = false;
        return false;
    }
    MainHeight = ty(height());
    MainWidth = tx(width());
    StatusBar1->show();
    // The login box opened before any window had the keyboard; nobody hands it on without a
    // window manager, so the main window takes it.
    ui::Activate(this);
    Text1->setFocus();
    if (!mountWarning_.isEmpty())
        ui::Msg(std::exchange(mountWarning_, QString()), QStringLiteral("提示"), ui::Icon::Warning);
    StartMonthSums();
    StartFileCheck();
    return true;
}

void FrmCash::Relogin() {
    // A cancelled re-login changes nothing: the earlier operator stays, and so does a file check
    // already running for him.
    if (ReturnToo(2)) StartFileCheck();
}

void FrmCash::StartFileCheck() {
    // Stopped before the right is looked at, so a check begun for the previous operator does not
    // go on for one without 系统设置. The object itself is kept and started again at a later login.
    if (fileCheck_) fileCheck_->stop();
    if (!HasRight(QStringLiteral("系统设置"))) return;
    if (!fileCheck_) fileCheck_ = std::make_unique<backups::SharedFilesCheck>();
    fileCheck_->onDamaged = [](const QString& words) { ui::Msg(words, QStringLiteral("提示"), ui::Icon::Critical); };
    fileCheck_->start();
}

void FrmCash::StartMonthSums() {
    // Can be called again at any time: the earlier run is stopped and its text cleared first. If
    // the sums are switched off it ends there, with the panel empty.
    if (monthSums_) monthSums_->stop();
    StatusBar1->setPanelText(kMonthSumsPanel, {});
    if (!monthsums::Enabled()) return;
    monthSums_ = std::make_unique<monthsums::CatchUp>(QStringList{LibDbPath(), CarDbPath()});
    // At 3 of 12 the panel reads 正在整理月汇总 3/12; at 12 of 12 it is cleared. onEnd clears it as well,
    // whatever the outcome, so a run that stops half way leaves no stale count behind.
    monthSums_->onProgress = [this](int done, int total) {
        StatusBar1->setPanelText(kMonthSumsPanel,
                                 done < total ? QStringLiteral("正在整理月汇总 %1/%2").arg(done).arg(total) : QString());
    };
    monthSums_->onEnd = [this](bool) { StatusBar1->setPanelText(kMonthSumsPanel, {}); };
    monthSums_->start();
}

// Repeats the password box until a password fits or the operator cancels. The password alone picks
// the employee: rows are tried in rowid order and the first that verifies wins. A password that
// fits no row brings the box back without a message.
bool FrmCash::ReturnToo(int mode) {
    // Mode 2 skips this, which is why a cancelled re-login leaves the operator logged in as
    // before.
    if (mode == 1) {
        CurPassword.clear();
        CurEmployeeName.clear();
        EmployeeId = 0;
    }
    for (;;) {
        // Frm输入 takes its prompt and options from shared variables and answers through InputOK and
        // InputResult, so they must be set anew in each round.
        InputPrompt = QStringLiteral("请输入用户密码");
        InputDefault.clear();
        InputPassword = true;
        Frm输入::Run();
        const QString typed = InputResult;
        InputResult.clear();  // the typed password does not stay in a shared variable
        if (!InputOK) return false;
        if (typed.isEmpty()) continue;
        db::Rows staff;
        try {
            // Read anew for each attempt, so a staff record changed while the box stood open
            // counts at once.
            staff = db::Connection::open(CarDbPath())->query("SELECT 编号, 姓名, 密码, 折扣限制 FROM 员工档案 ORDER BY rowid");
        } catch (const db::Error& e) {
            // Nobody is let in without the staff table.
            const QString damaged = backups::DamagedFileWords(e);
            if (ui::Msg(QStringLiteral("无法读取员工档案,不能登入:\n%1").arg(damaged.isEmpty() ? e.message() : damaged),
                        QStringLiteral("提示"),
                        ui::Icon::Critical, ui::Buttons::RetryCancel, ui::Answer::Retry) == ui::Answer::Retry)
                continue;
            return false;
        }
        // With no staff on file yet, CheckFirstUsePassword decides instead, and the operator is
        // entered as 初试用户 with number 0 and FirstUseLogin set.
        if (staff.empty()) {
            if (!CheckFirstUsePassword(typed)) continue;
            CurPassword = QStringLiteral("*");
            EmployeeId = 0;
            CurEmployeeName = QStringLiteral("初试用户");
            OperatorName = CurEmployeeName;
            FirstUseLogin = true;
            StatusBar1->setPanelText(2, ShopName);
            StatusBar1->setPanelText(4, CurEmployeeName);
            return true;
        }
        for (const auto& row : staff.rows) {
            // An employee without a stored password is passed over and cannot log in.
            if (row[2].isNull() || !VerifyPassword(typed, row[2].toString())) continue;
            CurPassword = QStringLiteral("*");
            CurEmployeeId = std::int32_t(row[0].toLongLong());
            EmployeeId = CurEmployeeId;
            CurEmployeeName = row[1].toString();
            // A missing limit counts as 100; others are rounded to whole numbers, halves away from
            // zero, so 87.5 becomes 88.
            DiscountLimit = row[3].isNull() ? 100 : std::int16_t(std::lround(row[3].toDouble()));
            OperatorName = CurEmployeeName;
            FirstUseLogin = false;
            StatusBar1->setPanelText(2, ShopName);
            StatusBar1->setPanelText(4, CurEmployeeName);
            return true;
        }
    }
}

void FrmCash::ExitSystem() {
    // The preset answer is No. A backup window that fails is only logged, and an input mode that
    // cannot be saved is only reported: neither keeps the program from ending.
    if (ui::Msg(QStringLiteral("退出系统前是否需备份当前数据库?"), QStringLiteral("备份确认"), ui::Icon::Question,
                ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes) {
        if (const WindowOpener* open = FindWindow("Frm备份管理")) {
            try {
                (*open)();
            } catch (...) {
                qCWarning(lcApp, "Frm备份管理 at exit failed: %s", qUtf8Printable(CurrentFailure()));
            }
        }
    }
    try {
        SaveInputMode();
    } catch (const db::Error& e) {
        ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Critical);
    }
    LoadFlag = false;
    endProgram();
}

void FrmCash::endProgram() {
    // Tests read this through ended(), since in test mode the application is not told to exit.
    // Otherwise exit() returns at once and the event loop ends afterwards, so callers still run to
    // their end.
    ended_ = true;
    if (monthSums_) monthSums_->stop();
    if (fileCheck_) fileCheck_->stop();
    hide();
    if (!ui::TestMode()) QCoreApplication::exit(0);
}

void FrmCash::closeEvent(QCloseEvent* e) {
    // The close box ends the program without the backup question.
    LoadFlag = false;
    QMainWindow::closeEvent(e);
    endProgram();
}

void FrmCash::ShowGroup(int group) {
    // Exactly one group must be visible before Layout runs, because it places the first visible
    // one it meets and stops. The focus then goes back to Text1, or the next key would not be
    // caught.
    for (int g = 1; g <= 6; ++g) groups[std::size_t(g)]->setVisible(g == group);
    Layout();
    Text1->setFocus();
}

void FrmCash::VerticalMenu1_ItemClick(int menu, int item) {
    // Row 0 is the heading and is ignored.
    if (menu == 1 && item >= 1 && item <= 6) ShowGroup(item);
}

void FrmCash::TransImg1_Click() { Text1->setFocus(); }

void FrmCash::Text1_KeyDown(int key, Qt::KeyboardModifiers mods) {
    if (key == 112 && !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        ui::ShowWindowHelp(this);  // F1: the contents
        return;
    }
    // Brings keypad digits down to the ordinary ones: keypad 2 arrives as 98 and becomes 50, the
    // character '2'.
    if (key >= 96) key -= 48;
    if (key >= '1' && key <= '6') {
        ShowGroup(key - '0');
        return;
    }
    if (key < 'A' || key > 'Z') return;
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    // The same letter means different functions in different groups, so it is looked up in the
    // group now shown. Entries without keyPresses answer to the mouse only.
    const FunctionButton* b = FindFunctionButton(visibleGroup(), char(key));
    if (b && b->keyPresses) Launch(*b);
}

void FrmCash::Toolbar1_ButtonClick(const QString& key) {
    if (key == QStringLiteral("软件版本")) {
        try {
            Frm软件版本::Run();
        } catch (...) {
            qCWarning(lcApp, "Frm软件版本 failed: %s", qUtf8Printable(CurrentFailure()));
        }
    } else if (key == QStringLiteral("退出系统")) {
        ExitSystem();
    } else if (key == QStringLiteral("重新登入")) {
        Relogin();
    } else if (key == QStringLiteral("分店汇总")) {
        // The front desk's F.分店汇总, its right checked alike.
        if (const FunctionButton* b = FindFunctionButton(2, 'F')) Launch(*b);
    } else if (key == QStringLiteral("帮助")) {
        Text2->setFocus();
        ui::ShowHelp(kMainHelpTopic);
    }
}

// Every way of starting a function comes through here, so the precondition and the rights are
// tested once for button, key and toolbar. The first right that is missing ends the call, before
// any shared variable is changed.
void FrmCash::Launch(const FunctionButton& b) {
    if (b.precondition == Precondition::KtvOutputOn && KtvOutputOn == 0) {
        // Said, not silent: a station that is off looks like a button that is broken.
        ui::Msg(KtvStationOffText(), QStringLiteral("提示"), ui::Icon::Information);
        return;
    }
    for (const RightCheck& r : b.rights) {
        if (HasRight(QString::fromUtf8(r.column))) continue;
        if (b.alertSound) PlayAlertSound();
        ui::Msg(RefusalText(QString::fromUtf8(r.word), r.exclamation), QStringLiteral("提示"), ui::Icon::Information);
        if (b.focusAfterRefusal) Text1->setFocus();
        return;
    }
    const WindowOpener* open = FindWindow(QString::fromUtf8(b.window));
    if (!open) {
        // Trimmed first, because padding in front of the caption would make the cut below remove
        // spaces instead of the key letter and point.
        QString name = QString::fromUtf8(b.caption).trimmed();
        name = name.mid(2);  // without the key letter and its point
        TellNotInThisBuild(name);
        Text1->setFocus();
        return;
    }
    // Shared variables that tell the window what to work on, so they must be set before it opens.
    // A button that gives no value leaves the one set earlier.
    if (b.docMode) DocMode = std::int16_t(*b.docMode);
    if (b.docId) DocId = *b.docId;
    // A failure is shown and goes no further, so the colours and the focus below are still put
    // right.
    try {
        (*open)();
    } catch (const db::Error& e) {
        ui::Msg(e.message(), QStringLiteral("提示"), ui::Icon::Critical);
    } catch (const std::exception& e) {
        ui::Msg(QString::fromUtf8(e.what()), QStringLiteral("提示"), ui::Icon::Critical);
    }
    if (b.afterClose == AfterClose::ReapplyColours) {
        ui::SetBackColor(this, FormBackColor);
        ui::SetBackColor(centralWidget(), FormBackColor);
        SetColor();
    }
    if (b.focusAfterClose) Text1->setFocus();
}

// Each key press in Text1 is swallowed, so nothing is ever typed into it and Tab does not move the
// focus away. A click on the picture is only noted and still passed on.
bool FrmCash::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Function keys must be converted before the test against 0xff, since Qt numbers them far
        // above it. What remains above, such as Esc and the arrows, is dropped. Keypad 3 becomes
        // 99 here and '3' in Text1_KeyDown, which shows group 3.
        int key = k->key();
        // Key codes as the keyboard gives them: the keypad digits 96 to 105, F1 to F12 112 to 123.
        if (key >= Qt::Key_0 && key <= Qt::Key_9 && (k->modifiers() & Qt::KeypadModifier)) key = 96 + (key - Qt::Key_0);
        else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) key = 112 + (key - Qt::Key_F1);
        else if (key > 0xff) return true;
        Text1_KeyDown(key, k->modifiers());
        return true;
    }
    if (o == TransImg1 && e->type() == QEvent::MouseButtonPress) TransImg1_Click();
    return QMainWindow::eventFilter(o, e);
}

// ---- the about box ----

Frm软件版本& Frm软件版本::Instance() { return ui::KeptWindow([] { return new Frm软件版本(); }); }

void Frm软件版本::Run() { ui::ShowLoaded(Instance()); }

Frm软件版本::Frm软件版本() : ui::Window("Frm软件版本", QStringLiteral("软件版本介绍")) {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Label2 = new QLabel(Frame1);
    Label2->setObjectName("Label2");
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPointSize(20);
    Label2->setFont(f);
    Text6 = new QLineEdit(Frame1);
    Text6->setObjectName("Text6");
    Text6->setReadOnly(true);
    auto* in = new QVBoxLayout(Frame1);
    in->addWidget(Label2, 0, Qt::AlignCenter);
    in->addWidget(Text6);
    SmartNetXpButton确认 = new ui::XpButton("SmartNetXpButton确认", QStringLiteral("确认(&R)"), this);
    SmartNetXpButton确认->onClick = [this] { accept(); };
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(SmartNetXpButton确认, 0, Qt::AlignCenter);
    resize(px(4800), py(2800));
}

// Colours are set here and not in the constructor, so that loading takes the colours in force at
// that time.
void Frm软件版本::Form_Load() {
    ui::SetBackColor(this, FormBackColor);
    ui::SetBackColor(Frame1, AreaColor);
    SmartNetXpButton确认->setFaceColor(FormBackColor);
    Label2->setText(QStringLiteral("Moreva"));
    Text6->setText(QStringLiteral("V3.2  2006-09-05"));
}
