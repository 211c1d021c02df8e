#include "platform/ui/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <map>
#include <vector>

// Exported by QtGui; it gives a key event to the shortcut map first, as a key
// from the window system would.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace ui {
namespace {

std::map<QString, std::deque<std::function<void(QDialog*)>>>& Drivers() {
    static std::map<QString, std::deque<std::function<void(QDialog*)>>> m;
    return m;
}
std::vector<QPointer<QWidget>>& Kept() {
    static std::vector<QPointer<QWidget>> kept;
    return kept;
}
QStringList& Unhandled() {
    static QStringList l;
    return l;
}

QString KeyText(int key, Qt::KeyboardModifiers m) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QString(QChar(8));
    default: break;
    }
    if (m & (Qt::ControlModifier | Qt::AltModifier)) return {};
    if (key >= 0x20 && key <= 0x7e) {
        QChar c(key);
        return QString((m & Qt::ShiftModifier) ? c.toUpper() : c.toLower());
    }
    return {};
}

void Send(QWidget* w, int key, Qt::KeyboardModifiers m, const QString& text) {
    if (!w) return;
    QWidget* target = w;
    if (w->isWindow()) {
        if (QWidget* f = w->focusWidget()) target = f;
    }
    // A caption's mnemonic presses its button at once (the shortcut path
    // would only start the button's delayed animated click).
    if ((m & Qt::AltModifier) && !(m & Qt::ControlModifier)) {
        const QKeySequence seq(QKeyCombination(m & ~Qt::KeypadModifier, Qt::Key(key)));
        for (QAbstractButton* b : target->window()->findChildren<QAbstractButton*>()) {
            if (b->window() == target->window() && b->isVisible() && b->isEnabled() &&
                QKeySequence::mnemonic(b->text()) == seq) {
                b->click();
                return;
            }
        }
    }
    QPointer<QWidget> guard(target);
    if (qt_sendShortcutOverrideEvent(target, 0, key, m, text, false, 1)) return;
    if (!guard) return;
    QKeyEvent press(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(target, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace

FocusReturn::FocusReturn() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {
    if (focus_) window_ = focus_->window();
}

FocusReturn::~FocusReturn() {
    QWidget* w = window_;
    if (!w || !w->isVisible()) return;
    // A window still modal over the remembered one keeps the focus.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != w && modal->isVisible()) return;
    Activate(w);
    // The window's own focus child, unless it is gone: a step that moved the
    // focus while the modal window was up has the last word.
    QWidget* target = w->focusWidget() ? w->focusWidget() : focus_.data();
    if (target && target->window() == w && target->isVisible() && target->isEnabled() && !target->hasFocus())
        target->setFocus(Qt::ActiveWindowFocusReason);
}

void Activate(QWidget* window) {
    if (!window || QApplication::activeWindow() == window) return;
    window->activateWindow();
    // Without a window manager the request may never be answered.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

int ShowModal(QDialog* dlg) {
    if (!dlg) return QDialog::Rejected;
    dlg->setWindowModality(Qt::ApplicationModal);
    FocusReturn focusReturn;
    if (!TestMode()) return dlg->exec();

    auto it = Drivers().find(dlg->objectName());
    if (it == Drivers().end() || it->second.empty()) {
        Unhandled() << dlg->objectName();
        dlg->setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    auto driver = std::move(it->second.front());
    it->second.pop_front();
    if (it->second.empty()) Drivers().erase(it);

    QPointer<QDialog> guard(dlg);
    QTimer::singleShot(0, dlg, [guard, driver] {
        if (!guard) return;
        guard->activateWindow();
        QApplication::processEvents();
        if (guard && guard->isVisible()) driver(guard);
        // A driver must not leave a test waiting on this loop.
        if (guard && guard->isVisible()) {
            Unhandled() << guard->objectName();
            guard->reject();
        }
    });
    return dlg->exec();
}

void OnModal(const QString& objectName, std::function<void(QDialog*)> driver) {
    Drivers()[objectName].push_back(std::move(driver));
}

void ClearModalDrivers() {
    Drivers().clear();
    Unhandled().clear();
}

const QStringList& UnhandledModals() { return Unhandled(); }

void NoteKeptWindow(QWidget* w) { Kept().emplace_back(w); }

void DropKeptWindows() {
    // Newest first: a window made while another was open may lean on it.
    std::vector<QPointer<QWidget>> kept = std::exchange(Kept(), {});
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) delete it->data();
}

void PressKey(QWidget* w, int key, Qt::KeyboardModifiers m) { Send(w, key, m, KeyText(key, m)); }

void TypeText(QWidget* w, const QString& s) {
    for (QChar c : s) {
        const QChar up = c.toUpper();
        const int key = (up.unicode() >= 0x20 && up.unicode() <= 0x7e) ? int(up.unicode()) : int(Qt::Key_unknown);
        Send(w, key, Qt::NoModifier, QString(c));
    }
}

bool ShowActive(QWidget* w, int timeoutMs) {
    if (!w) return false;
    w->show();
    w->activateWindow();
    w->raise();
    QDeadlineTimer deadline(timeoutMs);
    while (QApplication::activeWindow() != w->window() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == w->window();
}

}  // namespace ui
