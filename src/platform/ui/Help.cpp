#include "platform/ui/Help.h"

#include "platform/ui/TestMode.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ui {
namespace {
QString g_helpFile;
int g_lastTopic = 0;
}  // namespace

void SetHelpFile(const QString& path) { g_helpFile = path; }
QString HelpFile() { return g_helpFile; }

void ShowHelp(int topic) {
    g_lastTopic = topic;
    if (g_helpFile.isEmpty() || !QFileInfo(g_helpFile).isFile() || TestMode()) return;
    // The viewer of the desktop opens the file; it knows no topic numbers.
    QDesktopServices::openUrl(QUrl::fromLocalFile(g_helpFile));
}

int LastHelpTopic() { return g_lastTopic; }

}  // namespace ui
