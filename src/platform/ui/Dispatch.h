#pragma once
// The key and click dispatch of the windows: a conversion error that escapes a handler (a
// number too large for its variable) is told with its own text and goes no further, so
// nothing after the failing step runs and the program goes on. It is caught where the event
// was dispatched, also inside a nested modal window, so no modal loop is cut short.
#include <QApplication>
#include <functional>

namespace ui {

// Runs the handler; true when it ran to its end, false after a conversion error was told.
bool Dispatch(const std::function<void()>& handler);

// The same for a key handler that answers whether it took the key: a failed one took it.
bool DispatchKey(const std::function<bool()>& handler);

// Tests: how many conversion errors the dispatch has told so far.
int ToldConversionErrors();

// The program's application object: an event whose handler lets a conversion error out is
// dispatched no further and the error told, for handlers connected without the dispatch.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
