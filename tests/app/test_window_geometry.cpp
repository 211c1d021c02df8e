// A kiosk's 1024x768 screen without a window manager: every window opens inside the
// screen, and every control it shows lies whole inside its window and its frames,
// clear of the status bar. The checks run in a child process whose offscreen screen
// is 1024x768.
#include "Fixture.h"
#include "KioskScreen.h"

#include "app/Areas.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "common/Windows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"
#include "requisitions/Requisitions.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace {

QRect InWindow(const QWidget* w) { return {w->mapTo(w->window(), QPoint(0, 0)), w->size()}; }

// Content of a scroll area's viewport moves under it: it is shown by scrolling, not cut.
bool Scrolled(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

QString Described(const QWidget* w) {
    const QRect r = InWindow(w);
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(w->metaObject()->className(), w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What of the window lies off the screen, and the shown controls cut by the window's edge,
// a frame's edge or the status bar.
QStringList Faults(QWidget* window) {
    QStringList out;
    const QRect screen = window->screen()->geometry();
    if (!screen.contains(window->frameGeometry()))
        out << QStringLiteral("window %1x%2 at %3,%4 leaves the screen")
                   .arg(window->frameGeometry().width())
                   .arg(window->frameGeometry().height())
                   .arg(window->frameGeometry().x())
                   .arg(window->frameGeometry().y());
    const QWidget* bar = window->findChild<ui::StatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bar && !bar->isVisibleTo(window)) bar = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || w->size().isEmpty() || Scrolled(w)) continue;
        // Inside its parent (the window for the window's own controls); a control cut with its
        // parent is told once, as the parent.
        const QRect r = InWindow(w);
        if ((r & InWindow(w->parentWidget())) != r) out << Described(w) + " is cut off";
        if (bar && w != bar && w->parentWidget() == window && r.intersects(bar->geometry()))
            out << Described(w) + " lies under the status bar";
    }
    return out;
}

class WindowGeometryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RunStartupReaders();
        RegisterAreaWindows();
        // As the main window leaves them after the first login: the whole screen.
        MainWidth = ui::PixelsToTwipsX(kKiosk.width());
        MainHeight = ui::PixelsToTwipsY(kKiosk.height());
    }
};

}  // namespace

TEST_F(WindowGeometryTest, EveryWindowFitsTheKioskScreen) {
    if (!OnKioskScreen()) return;
    const QStringList names = RegisteredWindows();
    ASSERT_GE(names.size(), 70);
    // The requisition editor opens only on a requisition that is there.
    SaleDocId = std::int32_t(requisitions::Add(QStringLiteral("总仓"), QString()).id);
    QStringList notOpened;
    // Windows as designed, and maximized where the workstation keeps its windows maximized.
    for (const std::int16_t state : {0, 2})
    for (const QString& name : names) {
        MainWindowState = state;
        SCOPED_TRACE((name + (state ? " maximized" : "")).toStdString());
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        bool shown = false;
        ui::OnModal(name, [&](QDialog* d) {
            shown = true;
            const QStringList faults = Faults(d);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            // The dish windows show the dish list whole, its price column too.
            if (auto* dishes = d->findChild<ui::FlexGrid*>("MSFlexGrid2"); dishes && d->findChild<QWidget*>("List1")) {
                int end = 0;
                for (int c = 0; c < dishes->cols(); ++c)
                    if (!dishes->isColumnHidden(c) && dishes->columnWidth(c) > 0)
                        end = std::max(end, dishes->columnViewportPosition(c) + dishes->columnWidth(c));
                EXPECT_LE(end, dishes->viewport()->width()) << "the dish list's last column ends outside its grid";
            }
            d->reject();
        });
        OpenWindow(name, name);
        if (!shown) notOpened << name + ": " + ui::LastMessage();
    }
    EXPECT_TRUE(notOpened.isEmpty()) << notOpened.join('\n').toStdString();
}
