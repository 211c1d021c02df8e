#pragma once
// The program's manual, opened at a window's page by F1 and the help buttons in
// the help window: contents, back and forward, and a search over the pages' text.
// A page per topic, <topic>.html, and pages named for windows without a topic,
// beside index.html (the contents); a window's page is named by the table of
// window pages the program sets at start (SetWindowPages). The help
// file setting names a venue's own manual: a folder of such pages, or a resource
// file made with `rcc -binary` holding them at its root. Without one that the
// window can read, the manual built into the program is used.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <map>

class QDialog;
class QWidget;

namespace ui {

void SetHelpFile(const QString& path);
QString HelpFile();
// Opens the help window at the topic's page; a topic without a page (0 among
// them) opens the contents.
void ShowHelp(int topic);
int LastHelpTopic();  // 0 before any request; 0 too for a page that is no topic's
// Opens the help window at a page, "page.html" or "page.html#section"; a page the
// manual lacks opens the contents.
void ShowHelpPage(const QString& page);

// The page about a window, by the window's objectName: one table for the program.
void SetWindowPages(std::map<QString, QString> pages);
const std::map<QString, QString>& WindowPages();
// The page F1 or a 帮助 button opens in a window: the topic of the control with the
// focus or of one of its parents, else the window's own topic, each when the manual
// has its page; else the window's page in the table; else the contents.
QString HelpPageFor(QWidget* window, int windowTopic = 0);
void ShowWindowHelp(QWidget* window, int windowTopic = 0);

// The manual in use: the URL of a page of it ("index.html", "2040.html").
QUrl HelpPage(const QString& fileName);
QStringList HelpPages();  // its page file names
// The page the help window shows (empty before any request).
QUrl HelpSource();

// Test mode: the help window is loaded at its page but not shown, unless a test
// asked to see it; then it is shown, the step runs and the window is closed.
void OnHelpShown(std::function<void(QDialog*)> step);

}  // namespace ui
