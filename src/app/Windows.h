#pragma once
// The windows the main window can open, by class name. Each area adds its
// windows in RegisterAreaWindows(); a name without a window is a function this
// build does not have yet.
#include <QString>
#include <functional>

using WindowOpener = std::function<void()>;  // load the window and show it modally

void RegisterWindow(const QString& className, WindowOpener open);
const WindowOpener* FindWindow(const QString& className);
void RegisterAreaWindows();  // every window built so far
