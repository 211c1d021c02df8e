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
void UnregisterWindow(const QString& className);  // tests put their stand-ins away

// "本版本尚未提供<function>功能。": the answer for a window this build lacks.
void TellNotInThisBuild(const QString& function);
// Opens the window registered under className; without one tells so and
// returns false. The caller's after-steps run either way.
bool OpenWindow(const QString& className, const QString& function);
