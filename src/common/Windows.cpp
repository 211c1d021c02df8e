/*
 * Maps class names to openers for the whole process; OpenWindow runs the opener it finds or tells
 * the user there is none.
 */
#include "common/Windows.h"

#include "platform/ui/MessageBox.h"

#include <QHash>

namespace {
// Built on first use, so static initialisers elsewhere can register whatever order they run in.
QHash<QString, WindowOpener>& registry() {
    static QHash<QString, WindowOpener> r;
    return r;
}
}  // namespace

void RegisterWindow(const QString& className, WindowOpener open) { registry()[className] = std::move(open); }

void UnregisterWindow(const QString& className) { registry().remove(className); }

// The pointer refers into the hash: use it before the next RegisterWindow or UnregisterWindow.
const WindowOpener* FindWindow(const QString& className) {
    auto it = registry().constFind(className);
    return it == registry().constEnd() ? nullptr : &it.value();
}

QStringList RegisteredWindows() {
    QStringList names = registry().keys();
    names.sort();
    return names;
}

void TellNotInThisBuild(const QString& function) {
    ui::Msg(QStringLiteral("本版本尚未提供<%1>功能。").arg(function), QStringLiteral("提示"), ui::Icon::Information);
}

bool OpenWindow(const QString& className, const QString& function) {
    const WindowOpener* open = FindWindow(className);
    if (!open) {
        TellNotInThisBuild(function);
        return false;
    }
    (*open)();
    return true;
}
