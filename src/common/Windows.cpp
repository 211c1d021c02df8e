#include "common/Windows.h"

#include <QHash>

namespace {
QHash<QString, WindowOpener>& registry() {
    static QHash<QString, WindowOpener> r;
    return r;
}
}  // namespace

void RegisterWindow(const QString& className, WindowOpener open) { registry()[className] = std::move(open); }

const WindowOpener* FindWindow(const QString& className) {
    auto it = registry().constFind(className);
    return it == registry().constEnd() ? nullptr : &it.value();
}

QStringList RegisteredWindows() {
    QStringList names = registry().keys();
    names.sort();
    return names;
}
