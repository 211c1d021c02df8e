#pragma once
// The windows that can be opened by class name: the main window's buttons, and
// windows of one area that open a window of another. A name without a window is
// a function this build does not have yet.
#include <QStringList>
#include <functional>

using WindowOpener = std::function<void()>;  // load the window and show it modally

void RegisterWindow(const QString& className, WindowOpener open);
const WindowOpener* FindWindow(const QString& className);
QStringList RegisteredWindows();  // sorted
