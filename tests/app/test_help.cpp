// The manual: a page for every topic a window passes, links that lead somewhere,
// F1 opening the window's page, and the help window on the kiosk's screen.
#include "Fixture.h"
#include "KioskScreen.h"

#include "app/Areas.h"
#include "app/FrmCash.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "common/Windows.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"
#include "requisitions/Requisitions.h"

#include <QAbstractScrollArea>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QListWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>

#include <map>
#include <set>

namespace {

QString PageFile(int topic) { return QString::number(topic) + ".html"; }

QString ReadPage(const QString& file) {
    const QUrl url = ui::HelpPage(file);
    // A page lies either on disk or in the compiled resources, and QFile wants the latter with a
    // leading colon, so qrc:/x/2040.html is opened as :/x/2040.html. A page that can't be opened
    // comes back empty and later fails the title check.
    QFile f(url.isLocalFile() ? url.toLocalFile() : ":" + url.path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The topics the sources give: constants, and the numbers handed to the help calls.
std::map<int, QString> TopicsInSources() {
    // The path is taken from where this file was compiled, so the source tree must still be there
    // when the test runs; otherwise the map comes back empty.
    const QString src = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../src";
    // One capture group per form: a constant with HelpTopic in its name, setHelpTopic with or
    // without a first argument, and ShowHelp. Only literal digits count, so setHelpTopic(w, 242)
    // gives 242, while a call passing a named constant is covered by that constant's definition. A
    // first argument holding a comma or parentheses doesn't match.
    const QRegularExpression given(
        QStringLiteral(R"(k\w*HelpTopic\w*\s*=\s*(\d+)|setHelpTopic\((?:[^(),]+,\s*)?(\d+)\)|ShowHelp\((\d+)\))"));
    std::map<int, QString> topics;
    for (QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (auto m = given.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
            const auto match = m.next();
            // A match fills just one of the three groups. emplace keeps the first file found for a
            // topic, which serves merely to say where it came from.
            for (int g = 1; g <= 3; ++g)
                if (!match.captured(g).isEmpty()) topics.emplace(match.captured(g).toInt(), QFileInfo(path).fileName());
        }
    }
    return topics;
}

class HelpTest : public KioskWindowTest {
protected:
    void SetUp() override {
        KioskWindowTest::SetUp();
        // Each test starts without a help file, so one set by an earlier test can't replace the
        // built-in manual.
        ui::SetHelpFile(QString());
    }
    void TearDown() override {
        // The hook may capture a test's local variables by reference, so it must be gone before
        // another test shows the help.
        ui::OnHelpShown(nullptr);
        WindowTest::TearDown();
    }
};

}  // namespace

// Gathers topics by opening every registered window and asking it in three ways: its own topic,
// the helpTopic property of its child widgets, and what F1 really opens. Topics found in the
// sources are added, and then each one needs a page.
TEST_F(HelpTest, EveryTopicTheWindowsPassHasItsPage) {
    // In a child of its own: the windows opened keep the program folder of this test.
    if (!OnKioskScreen()) return;
    const QStringList names = RegisteredWindows();
    ASSERT_GE(names.size(), 70);
    // Points the shared document id at a requisition created here, so the windows opened below
    // start with one that exists.
    SaleDocId = std::int32_t(requisitions::Add(QStringLiteral("总仓"), QString()).id);
    std::map<int, QString> topics;
    for (const QString& name : names)
    for (const std::int16_t mode : {1, 2, 3, 4, 5, 6}) {
        // Modes 2 to 6 are tried for this window alone; the others are opened once, with mode 1.
        if (mode > 1 && name != "Frm汽配进货") break;  // the one window whose topic follows its mode
        DocMode = mode;
        // Drops the driver and messages of the previous opening, so each round starts afresh.
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        ui::OnModal(name, [&](QDialog* d) {
            // The dialog need not be a ui::Window, hence the checked cast; topic 0 counts as none.
            if (auto* w = dynamic_cast<ui::Window*>(d); w && w->helpTopic()) topics.emplace(w->helpTopic(), name);
            for (QWidget* c : d->findChildren<QWidget*>())
                if (const QVariant t = c->property("helpTopic"); t.isValid()) topics.emplace(t.toInt(), name);
            // F1 may show nothing, so a topic is recorded only when the last one shown has
            // changed.
            const int before = ui::LastHelpTopic();
            ui::PressKey(d, Qt::Key_F1);
            if (ui::LastHelpTopic() != before) topics.emplace(ui::LastHelpTopic(), name);
            d->reject();
        });
        OpenWindow(name, name);
    }
    // The windows opened only from inside others, and the main window's 在线帮助.
    const std::map<int, QString> inSources = TopicsInSources();
    // insert leaves existing entries alone, so a topic seen in a window keeps the window's name in
    // the failure message and not a source file's.
    topics.insert(inSources.begin(), inSources.end());
    // Known topics that must turn up; they guard against a collection that quietly finds too
    // little and then has no missing pages to report.
    for (int topic : {242, 243, 248, 280, 350, 370, 2110, 2190, 30})
        EXPECT_TRUE(topics.count(topic)) << "topic " << topic << " was not found";

    const QStringList pages = ui::HelpPages();
    QStringList missing;
    // Missing pages are collected first and reported together, each with the place that asks for
    // it. Topic 0 has no page of its own; the help shows the contents for it.
    for (const auto& [topic, where] : topics)
        if (topic != 0 && !pages.contains(PageFile(topic))) missing << QStringLiteral("%1 (%2)").arg(topic).arg(where);
    EXPECT_TRUE(missing.isEmpty()) << "no page for: " << missing.join(", ").toStdString();
    EXPECT_GE(topics.size(), 30u);
}

TEST_F(HelpTest, EveryLinkLeadsToAPageOrAnAnchorAndPagesSpeakOfTheSystemOnly) {
    const QStringList pages = ui::HelpPages();
    ASSERT_TRUE(pages.contains("index.html"));
    // Links are checked in a second pass, since a link may lead to an anchor on a page that has
    // not been read yet.
    std::map<QString, std::set<QString>> anchors;
    std::map<QString, QStringList> links;
    for (const QString& page : pages) {
        QTextDocument doc;
        doc.setHtml(ReadPage(page));
        EXPECT_FALSE(doc.metaInformation(QTextDocument::DocumentTitle).isEmpty()) << page.toStdString() << " has no title";
        for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                // Anchors and links are stored in the format of each text fragment, so a link
                // whose text changes format midway is listed once per fragment.
                const QTextCharFormat f = it.fragment().charFormat();
                for (const QString& a : f.anchorNames()) anchors[page].insert(a);
                if (!f.anchorHref().isEmpty()) links[page] << f.anchorHref();
            }
        const QString text = doc.toPlainText();
        // The comparison ignores case. The space after "UPDATE" is significant: without it a word
        // such as "updated" would be refused too.
        for (const char* word : {"SQL", "SELECT", "UPDATE ", "Part ", "规格", "列位置", "twips"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(word), Qt::CaseInsensitive)) << page.toStdString() << ": " << word;
    }
    int count = 0;
    for (const auto& [page, hrefs] : links)
        for (const QString& href : hrefs) {
            ++count;
            SCOPED_TRACE((page + " -> " + href).toStdString());
            // A colon would mean a scheme such as http:, which leads out of the manual.
            EXPECT_FALSE(href.contains(':')) << "links only inside the manual";
            // "2040.html#a" splits into page 2040.html and anchor a, while a bare "#a" refers to
            // the page the link stands on. Without a # the anchor is empty and only the page is
            // checked.
            const QString target = href.section('#', 0, 0).isEmpty() ? page : href.section('#', 0, 0);
            const QString anchor = href.section('#', 1);
            ASSERT_TRUE(pages.contains(target));
            if (!anchor.isEmpty()) { EXPECT_TRUE(anchors[target].count(anchor)); }
        }
    // Keeps the test from passing when no links were extracted at all.
    EXPECT_GT(count, 100);
    // Every page is reached from the contents or from another page.
    std::set<QString> reached{"index.html"};
    // A page's links to itself don't count as reaching it, and the contents page is taken as
    // reached from the start.
    for (const auto& [page, hrefs] : links)
        for (const QString& href : hrefs)
            if (!href.section('#', 0, 0).isEmpty() && href.section('#', 0, 0) != page) reached.insert(href.section('#', 0, 0));
    for (const QString& page : pages) EXPECT_TRUE(reached.count(page)) << page.toStdString() << " is reached from nowhere";
}

TEST_F(HelpTest, F1OpensTheWindowsPageAndAnUnknownTopicTheContents) {
    struct Case {
        const char* window;
        std::int16_t mode;
        const char* control;  // empty: the window's own focus
        int topic;
    };
    const Case cases[] = {
        {"Frm系统设置部门编辑", 0, "Text1", 2000},
        {"Frm收银营业分析", 0, "", 2190},
        {"Frm汽配进货", 5, "MSFlexGrid1", 242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        DocMode = c.mode;
        // An ASSERT inside the driver leaves only the driver, and a driver that never runs checks
        // nothing, so this flag tells the test whether F1 was really pressed.
        bool pressed = false;
        ui::OnModal(c.window, [&](QDialog* d) {
            // Without a control name the key goes to the dialog itself; otherwise the control is
            // given the focus first, as if the user were typing in it.
            QWidget* at = *c.control ? d->findChild<QWidget*>(c.control) : d;
            ASSERT_TRUE(at);
            if (at != d) at->setFocus();
            ui::PressKey(at, Qt::Key_F1);
            pressed = true;
            d->reject();
        });
        OpenWindow(c.window, c.window);
        ASSERT_TRUE(pressed);
        EXPECT_EQ(ui::LastHelpTopic(), c.topic);
        EXPECT_EQ(ui::HelpSource().fileName().toStdString(), PageFile(c.topic).toStdString());
        // The qrc scheme shows that the page came from the built-in manual and not from a folder
        // on disk.
        EXPECT_EQ(ui::HelpSource().scheme().toStdString(), "qrc");
    }
    ui::ShowHelp(12345);
    EXPECT_EQ(ui::HelpSource().fileName(), "index.html");
    ui::ShowHelp(0);
    EXPECT_EQ(ui::HelpSource().fileName(), "index.html");

    // The main window's 在线帮助 opens its page, with the getting-started pages.
    FrmCash& main = FrmCash::Instance();
    ASSERT_TRUE(main.Form_Load());
    main.Toolbar1->findChild<QAction*>("帮助")->trigger();
    EXPECT_EQ(ui::LastHelpTopic(), 30);
    EXPECT_EQ(ui::HelpSource().fileName(), "30.html");
}

TEST_F(HelpTest, AVenuesOwnManualIsUsedWhenTheHelpFileIsOne) {
    const QString folder = mdb("cash.hlp");
    // A plain file that is no manual: the built-in one.
    {
        // The enclosing block closes the file, so its contents are written out before the help
        // code looks at the path.
        QFile f(folder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a manual");
    }
    ui::SetHelpFile(folder);
    ui::ShowHelp(2040);
    EXPECT_EQ(ui::HelpSource().scheme().toStdString(), "qrc");
    EXPECT_EQ(ui::HelpSource().fileName(), "2040.html");
    // A folder of pages: its own.
    ASSERT_TRUE(QFile::remove(folder));
    // The folder takes the very path of the plain file, which therefore had to be removed first.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* page : {"index.html", "2040.html"}) {
        QFile f(folder + "/" + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><head><title>本店</title></head><body><p>本店的说明</p></body></html>");
    }
    // The help file is not set again after the path turned from a file into a folder, so the kind
    // of manual has to be worked out anew when help is shown, not just when the path is set.
    ui::ShowHelp(2040);
    EXPECT_EQ(ui::HelpSource(), QUrl::fromLocalFile(folder + "/2040.html"));
    ui::ShowHelp(2000);  // a page the venue's manual lacks: its contents
    EXPECT_EQ(ui::HelpSource(), QUrl::fromLocalFile(folder + "/index.html"));
    // A resource file of pages, as rcc makes it: its own too.
    const QString qrc = home() + "/venue.qrc", rccFile = home() + "/venue.rcc";
    {
        QFile f(qrc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The aliases place both pages at the root of the resource. The /cash.hlp in the address
        // expected below therefore comes from where the help code mounts the file, not from this
        // description.
        f.write("<RCC><qresource prefix=\"/\"><file alias=\"index.html\">cash.hlp/index.html</file>"
                "<file alias=\"2040.html\">cash.hlp/2040.html</file></qresource></RCC>");
    }
    // The paths in the description are relative to its own folder, so the pages must also exist
    // under home() for rcc to find them.
    QDir(home()).mkpath("cash.hlp");
    for (const char* page : {"index.html", "2040.html"}) QFile::copy(folder + "/" + page, home() + "/cash.hlp/" + page);
    QProcess rcc;
    rcc.setWorkingDirectory(home());
    rcc.start(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/rcc", {"-binary", qrc, "-o", rccFile});
    // This also fails if rcc could not be started, so the exit code is read only from a process
    // that has finished.
    ASSERT_TRUE(rcc.waitForFinished(60000));
    ASSERT_EQ(rcc.exitCode(), 0) << rcc.readAllStandardError().toStdString();
    ui::SetHelpFile(rccFile);
    ui::ShowHelp(2040);
    EXPECT_EQ(ui::HelpSource().toString().toStdString(), "qrc:/cash.hlp/2040.html");
    // While the venue's manual is in use the list holds its two pages alone, with none of the
    // built-in ones mixed in.
    EXPECT_EQ(ui::HelpPages(), QStringList({"2040.html", "index.html"}));

    ui::SetHelpFile(QString());
    // Topic 2000 has no page in the venue's manual, so getting 2000.html shows that the built-in
    // one is back.
    ui::ShowHelp(2000);
    EXPECT_EQ(ui::HelpSource().fileName(), "2000.html");
    EXPECT_EQ(ui::HelpSource().scheme().toStdString(), "qrc");
}

TEST_F(HelpTest, TheHelpWindowShowsItsPageWholeOnTheKioskScreenAndGoesByKeys) {
    if (!OnKioskScreen()) return;
    bool shown = false;
    // The checks run inside the hook, while ShowHelp at the end of the test has the window open.
    // The shown flag makes the test fail if the hook is never called.
    ui::OnHelpShown([&](QDialog* d) {
        shown = true;
        const QRect screen = d->screen()->geometry();
        EXPECT_TRUE(screen.contains(d->frameGeometry())) << d->frameGeometry().width() << "x" << d->frameGeometry().height();
        auto* browser = d->findChild<QTextBrowser*>("TextBrowser1");
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->source().fileName(), "2040.html");
        // The cast gives all four elements one type, which the list in the loop needs. A widget
        // that isn't found is null and stops the checks below.
        for (QWidget* w : {static_cast<QWidget*>(browser), d->findChild<QWidget*>("List1"), d->findChild<QWidget*>("Text1"),
                           d->findChild<QWidget*>("Command关闭")}) {
            ASSERT_TRUE(w);
            // A widget's position is relative to its parent, so it is mapped to the dialog before
            // the two rectangles are compared.
            const QRect r(w->mapTo(d, QPoint(0, 0)), w->size());
            EXPECT_TRUE(d->rect().contains(r)) << w->objectName().toStdString() << " is cut off";
            if (w != d->findChild<QWidget*>("Command关闭")) { EXPECT_GT(r.width(), 150); }
        }
        // The page's lines fit the browser's width: nothing to scroll sideways.
        EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(browser->viewport()->width(), 600);
        KeepScreenShot("help");

        // Search, open a page found, back and forward by keys, Esc closes.
        auto* search = d->findChild<QLineEdit*>("Text1");
        auto* list = d->findChild<QListWidget*>("List1");
        search->setFocus();
        ui::TypeText(search, QStringLiteral("盘点"));
        ASSERT_GT(list->count(), 0);
        bool stocktaking = false;
        // Each list item carries its page's file name as user data. All results are searched
        // because the order of the hits is not what is being tested.
        for (int i = 0; i < list->count(); ++i)
            stocktaking |= list->item(i)->data(Qt::UserRole).toString() == "start-backoffice.html";
        EXPECT_TRUE(stocktaking);
        ui::PressKey(search, Qt::Key_Return);
        // Return in the search box must move the focus to the list; the next lines then use its
        // current item.
        ASSERT_TRUE(list->hasFocus());
        const QString first = list->currentItem()->data(Qt::UserRole).toString();
        emit list->itemActivated(list->currentItem());
        EXPECT_EQ(browser->source().fileName(), first);
        // The history now holds 2040.html and the page just opened, so Alt+Left has to return to
        // the former and Alt+Right to the latter.
        ui::PressKey(d, Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(browser->source().fileName(), "2040.html");
        ui::PressKey(d, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(browser->source().fileName(), first);
        ui::PressKey(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    ui::ShowHelp(2040);
    EXPECT_TRUE(shown);
}
