/*
 * Resolves which manual to read, turns its HTML pages into a searchable list and shows them in one
 * kept dialog. Requests by topic, window or page name end in ShowHelpPage, which notes the topic,
 * has the dialog open the page, then runs it modally or, in test mode, hands it to a waiting step.
 * Page lookups in the dialog go through HelpWindow::has, which asks ManualFolder for the current
 * folder and reloads the lists when that path differs from the loaded one. The setting, window
 * table, last topic and test step are file-level variables, so they outlast the dialog.
 */
#include "platform/ui/Help.h"

#include "platform/ui/Modal.h"
#include "platform/ui/TestMode.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ui {
namespace {

QString g_helpFile;
int g_lastTopic = 0;
std::map<QString, QString> g_windowPages;
std::function<void(QDialog*)> g_shownStep;

const QString kBuiltIn = QStringLiteral(":/help");
// Kept without the leading colon because registerResource takes a root that starts with a slash;
// code that reads from it puts the colon in front.
const QString kVenueRoot = QStringLiteral("/cash.hlp");  // where a venue's resource file is mapped

// The folder of the manual in use: the venue's folder, its resource file, or the built-in one.
QString ManualFolder() {
    // The path mapped at kVenueRoot now, empty when none is. Unregistering needs the same path and
    // root as the registration, so the old path is kept here after the setting has moved on.
    static QString registered;
    const QFileInfo fi(g_helpFile);
    if (!g_helpFile.isEmpty() && fi.isDir() && QFileInfo(fi.filePath() + "/index.html").isFile())
        return fi.absoluteFilePath();
    // Skips the work while the setting is unchanged. A file that fails to register leaves this
    // empty, so the next call tries it again.
    if (registered != g_helpFile) {
        if (!registered.isEmpty()) QResource::unregisterResource(registered, kVenueRoot);
        registered.clear();
        if (!g_helpFile.isEmpty() && fi.isFile() && QResource::registerResource(g_helpFile, kVenueRoot))
            registered = g_helpFile;
    }
    // A mapped file counts as a manual only with index.html at its root; otherwise the built-in
    // pages serve.
    if (!registered.isEmpty() && QFileInfo(":" + kVenueRoot + "/index.html").isFile()) return ":" + kVenueRoot;
    return kBuiltIn;
}

// A resource folder needs the qrc scheme for the browser: ":/help" and "index.html" give
// "qrc:/help/index.html". A folder on disk becomes a file URL.
QUrl PageUrl(const QString& folder, const QString& file) {
    if (folder.startsWith(':')) return QUrl(QStringLiteral("qrc") + folder + "/" + file);
    return QUrl::fromLocalFile(folder + "/" + file);
}

QString ReadPage(const QUrl& url) {
    // Undoes PageUrl, since QFile wants a resource as ":/help/index.html" and not as a qrc URL. A
    // page that cannot be opened reads as empty text.
    QFile f(url.isLocalFile() ? url.toLocalFile() : ":" + url.path());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// One row of the list. In contents_ the file may carry a "#section" and text stays empty; in
// pages_ file is a bare name and text is what the search reads.
struct Page {
    QString file, title, text;
};

class HelpWindow : public QDialog {
public:
    HelpWindow() {
        setObjectName(QStringLiteral("Frm帮助"));
        setWindowTitle(QStringLiteral("帮助"));
        auto* top = new QHBoxLayout;
        auto button = [&](const char* name, const char* caption) {
            auto* b = new QPushButton(QString::fromUtf8(caption), this);
            b->setObjectName(QString::fromUtf8(name));
            // In a QDialog an auto-default button would take the Enter key, which the search box
            // needs for moving to the results.
            b->setAutoDefault(false);
            top->addWidget(b);
            return b;
        };
        QPushButton* back = button("Command后退", "后退(Alt+←)");
        QPushButton* forward = button("Command前进", "前进(Alt+→)");
        QPushButton* home = button("Command目录", "目录(&C)");
        top->addStretch(1);
        QPushButton* close = button("Command关闭", "关闭(Esc)");

        auto* label = new QLabel(QStringLiteral("查找(&S):"), this);
        search_ = new QLineEdit(this);
        search_->setObjectName(QStringLiteral("Text1"));
        search_->setPlaceholderText(QStringLiteral("输入要查找的字词"));
        label->setBuddy(search_);
        list_ = new QListWidget(this);
        list_->setObjectName(QStringLiteral("List1"));
        auto* left = new QWidget(this);
        auto* leftLayout = new QVBoxLayout(left);
        leftLayout->setContentsMargins(0, 0, 0, 0);
        leftLayout->addWidget(label);
        leftLayout->addWidget(search_);
        leftLayout->addWidget(list_, 1);

        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("TextBrowser1"));
        browser_->setOpenExternalLinks(false);
        auto* split = new QSplitter(this);
        split->addWidget(left);
        split->addWidget(browser_);
        split->setStretchFactor(1, 1);
        split->setSizes({230, 700});

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(split, 1);

        QObject::connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        QObject::connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        QObject::connect(home, &QPushButton::clicked, this, [this] { open(QStringLiteral("index.html")); });
        QObject::connect(close, &QPushButton::clicked, this, &QDialog::reject);
        QObject::connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
        QObject::connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
            const QString title = browser_->documentTitle();
            setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : QStringLiteral("帮助 - ") + title);
        });
        // No history signal has arrived yet, so the starting state is set by hand.
        back->setEnabled(false);
        forward->setEnabled(false);
        // The keys call the browser's own steps, so they work with the focus in the search box or
        // the list as well.
        for (auto [key, step] : {std::pair{QKeySequence(Qt::ALT | Qt::Key_Left), &QTextBrowser::backward},
                                 std::pair{QKeySequence(Qt::ALT | Qt::Key_Right), &QTextBrowser::forward}}) {
            auto* s = new QShortcut(key, this);
            s->setContext(Qt::WindowShortcut);
            QObject::connect(s, &QShortcut::activated, browser_, step);
        }
        auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
        QObject::connect(find, &QShortcut::activated, this, [this] { search_->setFocus(); search_->selectAll(); });

        QObject::connect(search_, &QLineEdit::textChanged, this, [this] { fillList(); });
        // Enter moves to the first result without opening it; activating the row then does that.
        QObject::connect(search_, &QLineEdit::returnPressed, this, [this] {
            if (list_->count() == 0) return;
            list_->setCurrentRow(0);
            list_->setFocus();
        });
        QObject::connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            open(item->data(Qt::UserRole).toString());
            const QString words = search_->text().trimmed();
            // Jumps to the first search word only: "fee refund" looks for "fee", although the list
            // matched pages holding both.
            if (!words.isEmpty()) browser_->find(words.section(' ', 0, 0, QString::SectionSkipEmpty));
        });
    }

    // Opens the page of the manual in use (reloaded when the manual changed), at its section if one is named.
    void open(const QString& page) {
        // "2040.html#fee" splits into the file "2040.html" and the section "fee"; without a "#"
        // the section is empty.
        const QString file = page.section('#', 0, 0), section = page.section('#', 1);
        // This check must come before folder_ is used, because has() may load another manual and
        // change it.
        if (!has(file)) {
            browser_->setSource(PageUrl(folder_, QStringLiteral("index.html")));
            return;
        }
        QUrl url = PageUrl(folder_, file);
        if (!section.isEmpty()) url.setFragment(section);
        browser_->setSource(url);
    }

    // More than a query: it first brings the lists and folder_ up to date with the manual in use.
    // The name must be bare, since pages_ holds no sections.
    bool has(const QString& file) {
        const QString folder = ManualFolder();
        if (folder != folder_) load(folder);
        return std::any_of(pages_.begin(), pages_.end(), [&](const Page& p) { return p.file == file; });
    }

    // Fits the screen, whole, centred: a station without a window manager places nothing itself.
    void place() {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Prefers the screen of the window the operator is working in over the primary one.
        if (QWidget* w = QApplication::activeWindow(); w && w != this) screen = w->screen();
        const QRect avail = screen->availableGeometry();
        // On an available area of 1920 by 1080 at the origin the window is 980 by 720, placed at
        // 470, 180; on 800 by 600 it fills the area.
        const QSize size(std::min(980, avail.width()), std::min(720, avail.height()));
        resize(size);
        move(avail.x() + (avail.width() - size.width()) / 2, avail.y() + (avail.height() - size.height()) / 2);
    }

    QUrl source() const { return browser_->source(); }

private:
    // Rebuilds both lists from the folder, then refills the visible one with the current search
    // text still applied.
    void load(const QString& folder) {
        folder_ = folder;
        pages_.clear();
        contents_.clear();
        for (const QString& file : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            // The document serves as an HTML parser here, giving the title and the text without
            // tags.
            QTextDocument doc;
            doc.setHtml(ReadPage(PageUrl(folder, file)));
            pages_.push_back({file, doc.metaInformation(QTextDocument::DocumentTitle), doc.toPlainText()});
        }
        // The contents list follows the links of the contents page, in their order.
        QTextDocument index;
        index.setHtml(ReadPage(PageUrl(folder, QStringLiteral("index.html"))));
        contents_.push_back({QStringLiteral("index.html"), QStringLiteral("目录"), {}});
        for (QTextBlock b = index.begin(); b != index.end(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QString href = f.charFormat().anchorHref();
                // Leaves out text that is no link, links with a scheme such as "http:", and jumps
                // within the contents page.
                if (href.isEmpty() || href.contains(':') || href.startsWith('#')) continue;
                contents_.push_back({href, f.text().trimmed(), {}});
            }
        fillList();
    }

    // Shows the contents while the search is blank, otherwise the pages that hold every word in
    // title or text, ignoring case. Matches come in file name order, as load() read them.
    void fillList() {
        list_->clear();
        const QStringList words = search_->text().split(' ', Qt::SkipEmptyParts);
        auto add = [&](const Page& p) {
            auto* item = new QListWidgetItem(p.title.isEmpty() ? p.file : p.title, list_);
            item->setData(Qt::UserRole, p.file);
        };
        if (words.isEmpty()) {
            for (const Page& p : contents_) add(p);
            return;
        }
        for (const Page& p : pages_) {
            // The line break keeps a word from matching across the end of the title and the start
            // of the text.
            const QString all = p.title + '\n' + p.text;
            if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return all.contains(w, Qt::CaseInsensitive); }))
                add(p);
        }
    }

    QLineEdit* search_;
    QListWidget* list_;
    QTextBrowser* browser_;
    // Empty until the first has() call; ManualFolder never returns an empty path, so that call
    // loads the manual.
    QString folder_;
    std::vector<Page> pages_, contents_;
};

// KeptWindow keeps one window per lambda type, so callers must come through here to share it; a
// second lambda elsewhere would make a second window. Ask again instead of storing the pointer, as
// DropKeptWindows deletes the window.
HelpWindow* Instance() { return &KeptWindow([] { return new HelpWindow; }); }

}  // namespace

// Only stores the path; it is resolved when a page is next looked up.
void SetHelpFile(const QString& path) { g_helpFile = path; }
QString HelpFile() { return g_helpFile; }

// Builds the URL without checking that the page exists.
QUrl HelpPage(const QString& fileName) { return PageUrl(ManualFolder(), fileName); }

QStringList HelpPages() { return QDir(ManualFolder()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name); }

// Makes the hidden window if there is none yet.
QUrl HelpSource() { return Instance()->source(); }

void OnHelpShown(std::function<void(QDialog*)> step) { g_shownStep = std::move(step); }

static QString TopicPage(int topic) { return QString::number(topic) + QStringLiteral(".html"); }

void SetWindowPages(std::map<QString, QString> pages) { g_windowPages = std::move(pages); }
const std::map<QString, QString>& WindowPages() { return g_windowPages; }

QString HelpPageFor(QWidget* window, int windowTopic) {
    HelpWindow* w = Instance();
    // The nearest control with a helpTopic decides: if the manual lacks its page, the search stops
    // there and parents further up are not asked.
    for (QWidget* c = window->focusWidget(); c && c != window; c = c->parentWidget())
        if (const QVariant v = c->property("helpTopic"); v.isValid()) {
            if (w->has(TopicPage(v.toInt()))) return TopicPage(v.toInt());
            break;
        }
    const auto it = g_windowPages.find(window->objectName());
    // With window topic 2040 and its page in the manual, a listed "2040.html#fee" is returned
    // whole for its section, while a listed "2050.html" gives way to "2040.html".
    const QString listed = it != g_windowPages.end() ? it->second : QString();
    // The window's topic, or the section of its page the table names.
    if (windowTopic && w->has(TopicPage(windowTopic)))
        return listed.section('#', 0, 0) == TopicPage(windowTopic) ? listed : TopicPage(windowTopic);
    // The listed page is not checked here; open() falls back to the contents if the manual lacks
    // it.
    return listed.isEmpty() ? QStringLiteral("index.html") : listed;
}

void ShowWindowHelp(QWidget* window, int windowTopic) { ShowHelpPage(HelpPageFor(window, windowTopic)); }

void ShowHelp(int topic) { ShowHelpPage(TopicPage(topic)); }

void ShowHelpPage(const QString& page) {
    QString file = page.section('#', 0, 0);
    // Drops the five characters of ".html", so "2040.html#fee" records topic 2040 and
    // "index.html", being no number, records 0. The topic is recorded even when the manual has no
    // such page.
    if (file.endsWith(QStringLiteral(".html"))) file.chop(5);
    bool number = false;
    const int topic = file.toInt(&number);
    g_lastTopic = number ? topic : 0;
    HelpWindow* w = Instance();
    w->open(page);
    if (w->isVisible()) return;  // already up: it shows the new page
    w->place();
    if (!TestMode()) {
        ShowModal(w);
        return;
    }
    if (!g_shownStep) return;
    // Emptied before the run, so a step serves one showing and may register the next one itself.
    auto step = std::exchange(g_shownStep, nullptr);
    // No modal loop runs here: ShowActive returns once the window is active or its wait runs out,
    // and the step then runs directly.
    w->setWindowModality(Qt::NonModal);
    ShowActive(w);
    step(w);
    w->hide();
}

int LastHelpTopic() { return g_lastTopic; }

}  // namespace ui
