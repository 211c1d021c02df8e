#pragma once
// The one way windows are shown modally, and the hooks that let tests drive
// modal windows without ever blocking.
#include "platform/ui/TestMode.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

// Makes the window the active one, itself where no window manager answers the request.
void Activate(QWidget* window);

// Application-modal exec(); returns the dialog's result code. Afterwards the
// window that was active is active again, with the focus where it was.
int ShowModal(QDialog* dlg);

// A window loaded (its Form_Load) and shown modally.
template <class W>
int ShowLoaded(W& w) {
    w.Form_Load();
    return ShowModal(&w);
}

// A window made, loaded and shown modally, then unloaded.
template <class W, class... Args>
int RunLoaded(Args&&... args) {
    W w(std::forward<Args>(args)...);
    return ShowLoaded(w);
}

// Notes a window made by KeptWindow, for DropKeptWindows.
void NoteKeptWindow(QWidget* w);

// The one window of its kind for the whole run: made by make (a lambda of the window's own class,
// which may reach its private constructor) on first use, and kept until the application quits
// (or a test drops it).
template <class Make>
auto& KeptWindow(Make make) {
    static QPointer<std::remove_pointer_t<decltype(make())>> w;
    if (!w) {
        w = make();
        NoteKeptWindow(w);
    }
    return *w;
}

// For tests, which run many in one process: every kept window deleted, so that the next use makes
// it afresh, as the program's start would. Not while one of them is shown.
void DropKeptWindows();

// Kept across a modal window or message box: remembers the active window and
// its focus widget, and on leaving the scope activates that window again and
// gives the focus back. A window manager would do it, but a station without a
// desktop has none (nor has the offscreen platform).
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> window_, focus_;
};

// Test mode: the next dialog with this objectName shown through ShowModal runs
// the driver once it is on screen; the driver closes it with its buttons or
// keys. Several drivers for one name run in the order registered. A dialog
// with no driver is rejected at once and its name recorded; a driver that
// leaves its dialog open gets it rejected and recorded as well.
void OnModal(const QString& objectName, std::function<void(QDialog*)> driver);
void ClearModalDrivers();  // also clears UnhandledModals()
const QStringList& UnhandledModals();

// Keys as the operator types them, delivered at once to w, or to the focus
// widget when w is a whole window; shortcuts and mnemonics (Alt+letter) work.
void PressKey(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier);
void TypeText(QWidget* w, const QString& s);

// Shows a window and waits until it is the active window (for tests that work
// on a window without a modal loop).
bool ShowActive(QWidget* w, int timeoutMs = 2000);

}  // namespace ui
