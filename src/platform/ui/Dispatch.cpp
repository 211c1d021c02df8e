/*
 * Wraps calls into handlers so that an escaping ConversionError ends in a critical message box and
 * a plain return value, while exceptions of other types pass through. Each of the three wrappers
 * hands the error to one routine, which counts it before the box opens, not after it closes.
 */
#include "platform/ui/Dispatch.h"

#include "platform/db/JetText.h"
#include "platform/ui/MessageBox.h"

namespace ui {

namespace {

int told = 0;

void tell(const ConversionError& e) {
    ++told;
    Msg(QString::fromUtf8(e.what()), QStringLiteral("提示"), Icon::Critical);
}

}  // namespace

bool Dispatch(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const ConversionError& e) {
        tell(e);
        return false;
    }
}

bool DispatchKey(const std::function<bool()>& handler) {
    try {
        return handler();
    } catch (const ConversionError& e) {
        tell(e);
        return true;
    }
}

int ToldConversionErrors() { return told; }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const ConversionError& e) {
        tell(e);
        return true;
    }
}

}  // namespace ui
