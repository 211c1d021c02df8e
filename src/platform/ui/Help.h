#pragma once
// The program's help file, opened at a topic by F1 and the help buttons. With
// no help file installed nothing happens.
#include <QString>

namespace ui {

void SetHelpFile(const QString& path);
QString HelpFile();
void ShowHelp(int topic);
int LastHelpTopic();  // 0 before any request

}  // namespace ui
