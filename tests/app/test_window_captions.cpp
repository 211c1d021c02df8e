// Every window opens at its form's size with every caption whole: the text of
// each button, check box, option button, label and frame title, in the font
// the control draws it with, fits the room its control leaves for text.
#include "Fixture.h"

#include "app/Areas.h"
#include "app/FrmCash.h"
#include "app/Frm员工档案编辑.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "common/Windows.h"
#include "common/dialogs/Frm打印参数.h"
#include "common/dialogs/Frm常用数据宽度.h"
#include "common/dialogs/Frm常用数据打印宽度.h"
#include "common/dialogs/Frm日期设置.h"
#include "common/dialogs/Frm输入.h"
#include "common/dialogs/Frm输入份数.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "requisitions/Requisitions.h"
#include "setup/Frm系统设置菜单分类选择.h"
#include "setup/Frm系统设置菜单编辑器打印.h"
#include "setup/Frm系统设置菜单编辑表.h"
#include "setup/Frm系统设置选择菜单.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace {

// A caption may hold several lines, and the longest decides: lines of 40 and 70 px need 70. An
// empty text needs 0.
int Widest(const QString& text, const QFontMetrics& fm) {
    int w = 0;
    for (const QString& line : text.split(u'\n')) w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// "" when the caption fits; otherwise what is wrong.
QString Clipped(QWidget* w) {
    const QString text = ui::CaptionText(w);
    if (text.isEmpty()) return {};
    const QFontMetrics fm(w->font());
    const int need = Widest(text, fm);
    int room = 0;
    // The style says how much of a button is left for text, so the indicator of a check box or
    // option button and the frame of a push button are already taken off.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        auto* p = qobject_cast<QPushButton*>(b);
        // initFrom knows nothing of this push-button property, and a style may keep extra space
        // around an auto-default button, which narrows the text's room.
        if (p && p->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        // SE_CustomBase serves only as a mark for other button classes, which have no such
        // rectangle here and are measured by their contents rectangle.
        const QStyle::SubElement e = qobject_cast<QCheckBox*>(b)      ? QStyle::SE_CheckBoxContents
                                     : qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                     : p                              ? QStyle::SE_PushButtonContents
                                                                      : QStyle::SE_CustomBase;
        room = e == QStyle::SE_CustomBase ? b->contentsRect().width() : b->style()->subElementRect(e, &opt, b).width();
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // The label's margin counts on both sides: 120 px with a margin of 4 leaves 112.
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap()) {
            // Wrapped text is judged by its height at the label's width. The 100000 is merely
            // ample height, so the measured text is not held to the label's own.
            const int h = fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, text).height();
            return h <= r.height() ? QString() : QStringLiteral("%1 px high in %2").arg(h).arg(r.height());
        }
        room = r.width();
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // The title sits in from the frame's edge and must end as far in from the other.
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.textAlignment = Qt::AlignLeft;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The title's left inset is taken off twice: a frame 200 px wide with its title starting
        // at 9 has room for 182.
        room = g->width() - 2 * label.left();
    }
    // An exact fit passes. A captioned widget of a kind not handled above still has room 0, so it
    // is reported and not passed over.
    if (need <= room) return {};
    return QStringLiteral("%1 px of text in %2 px").arg(need).arg(room);
}

QStringList ClippedCaptions(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Skips controls hidden within the window, and those that belong to another top-level
        // window nested under it.
        if (!w->isVisibleTo(window) || w->window() != window) continue;
        const QString why = Clipped(w);
        if (!why.isEmpty())
            out << QStringLiteral("%1 %2 \"%3\": %4").arg(w->metaObject()->className(), w->objectName(),
                                                          ui::CaptionText(w), why);
    }
    return out;
}

class WindowCaptionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RunStartupReaders();
        RegisterAreaWindows();
    }
    // A driver left behind refers to local variables of a test that has ended, so the drivers go
    // before the base tears down.
    void TearDown() override {
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        WindowTest::TearDown();
    }
};

}  // namespace

TEST_F(WindowCaptionTest, EveryWindowShowsEveryCaptionWhole) {
    // The registered windows, and the windows they open.
    std::vector<std::pair<QString, std::function<void()>>> windows;
    // The names come from the registry itself, so each lookup has an opener to copy.
    for (const QString& name : RegisteredWindows()) windows.emplace_back(name, *FindWindow(name));
    // Keeps the test from passing on an empty or barely filled registry.
    ASSERT_GE(windows.size(), 15u);
    windows.insert(windows.end(), {
        {"Frm系统设置菜单编辑表", &Frm系统设置菜单编辑表::Run},
        {"Frm系统设置菜单分类选择", &Frm系统设置菜单分类选择::Run},
        {"Frm系统设置选择菜单", &Frm系统设置选择菜单::Run},
        {"Frm系统设置菜单编辑器打印", &Frm系统设置菜单编辑器打印::Run},
        {"Frm打印参数", &Frm打印参数::Run},
        {"Frm常用数据宽度", &Frm常用数据宽度::Run},
        {"Frm常用数据打印宽度", &Frm常用数据打印宽度::Run},
        {"Frm日期设置", &Frm日期设置::Run},
        {"Frm输入", &Frm输入::Run},
        {"Frm输入份数", &Frm输入份数::Run},
        {"Frm软件版本", &Frm软件版本::Run},
        {"Frm员工档案编辑", [] {  // opens on a chosen employee
             // The row must exist and EmployeeId must hold its id before Run, which opens the
             // editor on that employee.
             auto car = db::Connection::open(CarDbPath());
             car->exec("INSERT INTO 员工档案 (姓名) VALUES (?)", {QStringLiteral("张三")});
             EmployeeId = std::int32_t(car->lastInsertId());
             Frm员工档案编辑::Run();
         }},
    });

    // The requisition editor opens only on a requisition that is there.
    SaleDocId = std::int32_t(requisitions::Add(QStringLiteral("总仓"), QString()).id);
    // Windows that never appear are gathered with their last message, so one run names them all.
    QStringList notOpened;
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name.toStdString());
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        bool shown = false;
        // Registered before open(), since the checks run while the window is up and open() is
        // still waiting.
        ui::OnModal(name, [&, name = name](QDialog* d) {
            shown = true;
            const QStringList clipped = ClippedCaptions(d);
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
            // Ends the modal window; without it open() would not return and the loop would stop
            // here.
            d->reject();
        });
        open();
        if (!shown) notOpened << name + ": " + ui::LastMessage();
    }
    EXPECT_TRUE(notOpened.isEmpty()) << notOpened.join('\n').toStdString();
}

// The main window is not modal, so it is shown and measured directly, without a driver.
TEST_F(WindowCaptionTest, MainWindowShowsEveryCaptionWholeInEveryGroup) {
    FrmCash& w = FrmCash::Instance();
    ASSERT_TRUE(w.Form_Load());
    w.show();
    for (int group = 1; group <= 6; ++group) {
        SCOPED_TRACE(group);
        // Hidden controls are skipped by the check, so each group has to be brought up in turn for
        // its captions to be measured.
        w.ShowGroup(group);
        const QStringList clipped = ClippedCaptions(&w);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
    }
    // The instance outlives the test, so it is hidden and not left on screen for the tests after
    // it.
    w.hide();
}
