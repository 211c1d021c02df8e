#pragma once
// Where the main window's function buttons stand inside their frames (twips).
#include <QRect>

QRect FunctionButtonRect(int group, char letter);  // empty when the group has no such button
