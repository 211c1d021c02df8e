// F1 in every window opens the page about that window, wherever the focus is; the
// 帮助 buttons open it too; every window has its page in the manual.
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

#include <QAbstractButton>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <map>
#include <set>

namespace {

QString ReadPage(const QString& file) {
    const QUrl url = ui::HelpPage(file);
    QFile f(url.isLocalFile() ? url.toLocalFile() : ":" + url.path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

std::set<QString> Anchors(const QString& file) {
    QTextDocument doc;
    doc.setHtml(ReadPage(file));
    std::set<QString> out;
    for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString& a : it.fragment().charFormat().anchorNames()) out.insert(a);
    return out;
}

// The page the help window shows, with its section: "350.html#editor".
QString Shown() {
    const QUrl source = ui::HelpSource();
    return source.fragment().isEmpty() ? source.fileName() : source.fileName() + "#" + source.fragment();
}

class HelpSweepTest : public KioskWindowTest {
protected:
    void SetUp() override {
        KioskWindowTest::SetUp();
        ui::SetHelpFile(QString());
    }
    void TearDown() override {
        ui::ClearModalDrivers();
        ui::ClearShownMessages();
        WindowTest::TearDown();
    }
};

}  // namespace

TEST_F(HelpSweepTest, EveryWindowsPageIsInTheManualAtItsSection) {
    const QStringList pages = ui::HelpPages();
    std::map<QString, std::set<QString>> anchors;
    for (const auto& [window, page] : ui::WindowPages()) {
        SCOPED_TRACE((window + " -> " + page).toStdString());
        const QString file = page.section('#', 0, 0), section = page.section('#', 1);
        ASSERT_TRUE(pages.contains(file));
        if (section.isEmpty()) continue;
        if (!anchors.count(file)) anchors[file] = Anchors(file);
        EXPECT_TRUE(anchors[file].count(section));
    }
    for (const QString& name : RegisteredWindows()) EXPECT_TRUE(ui::WindowPages().count(name)) << name.toStdString();
}

TEST_F(HelpSweepTest, F1AnywhereInEveryWindowOpensItsPage) {
    // In a child of its own: the windows opened keep the program folder of this test.
    if (!OnKioskScreen()) return;
    SaleDocId = std::int32_t(requisitions::Add(QStringLiteral("总仓"), QString()).id);
    const std::map<std::int16_t, QString> kindPages{{1, "280.html"}, {2, "350.html"}, {3, "370.html"},
                                                    {4, "248.html"}, {5, "242.html"}, {6, "243.html"}};
    int windows = 0;
    for (const QString& name : RegisteredWindows())
        for (const std::int16_t mode : {1, 2, 3, 4, 5, 6}) {
            // The purchasing list and its editor take the page of their document kind.
            const bool byKind = name == "Frm汽配进货" || name == "Frm汽配进货单编辑";
            if (mode > 1 && !byKind) break;
            SCOPED_TRACE(name.toStdString() + " mode " + std::to_string(mode));
            DocMode = mode;
            ui::ClearModalDrivers();
            ui::ClearShownMessages();
            bool opened = false;
            ui::OnModal(name, [&](QDialog* d) {
                opened = true;
                ++windows;
                const QString listed = ui::WindowPages().count(name) ? ui::WindowPages().at(name) : QString();
                const QString expected = byKind ? kindPages.at(mode) : listed;
                // F1 on the window itself, then in each control a person can reach.
                std::vector<QWidget*> places{d};
                for (QWidget* c : d->findChildren<QWidget*>())
                    if (c->window() == d && c->isVisibleTo(d) && c->isEnabled() && c->focusPolicy() != Qt::NoFocus)
                        places.push_back(c);
                QStringList wrong;
                for (QWidget* at : places) {
                    if (at != d) at->setFocus();
                    ui::ShowHelpPage("index.html");
                    ui::PressKey(at == d ? d : (d->focusWidget() ? d->focusWidget() : at), Qt::Key_F1);
                    const QString shown = Shown();
                    // A control with a topic of its own keeps its page; everywhere else the window's.
                    const bool ownTopic = at != d && [&] {
                        for (QWidget* w = d->focusWidget(); w && w != d; w = w->parentWidget())
                            if (w->property("helpTopic").isValid()) return true;
                        return false;
                    }();
                    if (shown == "index.html" || (!ownTopic && shown.section('#', 0, 0) != expected.section('#', 0, 0)))
                        wrong << QStringLiteral("%1 -> %2").arg(at->objectName(), shown);
                    if (!d->isVisible()) break;  // a control's key closed the window
                }
                EXPECT_TRUE(wrong.isEmpty()) << "expected " << expected.toStdString() << ": "
                                             << wrong.join(", ").toStdString();
                // F1 on the window opens the section of the page the table names.
                ui::ShowHelpPage("index.html");
                d->setFocus();
                ui::PressKey(d, Qt::Key_F1);
                if (listed.section('#', 0, 0) == Shown().section('#', 0, 0)) {
                    EXPECT_EQ(Shown().toStdString(), listed.toStdString());
                }
                // Its 帮助 button opens the same page.
                if (auto* help = d->findChild<QAbstractButton*>("SmartNetXpButton帮助")) {
                    ui::ShowHelpPage("index.html");
                    help->click();
                    EXPECT_EQ(Shown().section('#', 0, 0).toStdString(), expected.section('#', 0, 0).toStdString());
                }
                ui::ClearModalDrivers();
                d->reject();
            });
            OpenWindow(name, name);
            if (!opened) ADD_FAILURE() << "did not open";
        }
    EXPECT_GE(windows, 100);
}

TEST_F(HelpSweepTest, F1OnTheMainWindowOpensTheContentsAndItsHelpItsOwnPage) {
    FrmCash& main = FrmCash::Instance();
    ASSERT_TRUE(main.Form_Load());
    ui::ShowHelp(2040);
    main.Text1->setFocus();
    ui::PressKey(main.Text1, Qt::Key_F1);
    EXPECT_EQ(Shown().toStdString(), "index.html");
    main.Toolbar1->findChild<QAction*>("帮助")->trigger();
    EXPECT_EQ(Shown().toStdString(), "30.html");
}

namespace {

// Every text the program can show: the string literals of its sources and the shipped rows.
QString ProgramTexts() {
    const QString root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../..";
    const QRegularExpression cString(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re")), sqlString(QStringLiteral("'([^'\\n]*)'"));
    QStringList texts;
    const std::pair<QString, QStringList> places[] = {{root + "/src", {"*.cpp", "*.h"}}, {root + "/schema", {"*.sql"}}};
    for (const auto& [folder, patterns] : places)
        for (QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = (folder.endsWith("schema") ? sqlString : cString).globalMatch(text); m.hasNext();)
                texts << m.next().captured(1);
        }
    // Shown text runs its spaces together, as the pages do.
    return texts.join('\n').replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

}  // namespace

TEST_F(HelpSweepTest, EveryCaptionKeyAndMessageAPageQuotesIsOneTheProgramHas) {
    const QString program = ProgramTexts();
    ASSERT_GT(program.size(), 100000);
    // A quoted text with its placeholders (<名称>, '单号', ……) cut out: each piece left is the program's.
    const QRegularExpression quoted(QStringLiteral("“([^”]+)”"));
    const QRegularExpression placeholder(QStringLiteral("<[^<>]*>|'[^']*'|\\[[^\\]]*\\]|……|…|\\d+(?:/\\d+)?|\\bn\\b"));
    const QRegularExpression edgePunctuation(QStringLiteral("^[\\s?!,.:;、,。:;!?]+|[\\s?!,.:;、,。:;!?]+$"));
    // The program's text, or one built of two of its texts (a word put into a message or caption).
    const auto known = [&](const QString& piece) {
        if (program.contains(piece)) return true;
        for (int k = 2; k + 2 <= piece.size(); ++k)
            if (program.contains(piece.left(k)) && program.contains(piece.mid(k))) return true;
        return false;
    };
    const QRegularExpression accelerator(QStringLiteral("\\(([A-Z])\\)"));
    const QRegularExpression fKey(QStringLiteral("\\bF(\\d{1,2})\\b"));
    QStringList unknown;
    int checked = 0;
    for (const QString& page : ui::HelpPages()) {
        QTextDocument doc;
        doc.setHtml(ReadPage(page));
        const QString text = doc.toPlainText();
        for (auto m = quoted.globalMatch(text); m.hasNext();) {
            const QString q = m.next().captured(1);
            for (QString piece : q.split(placeholder, Qt::SkipEmptyParts)) {
                piece.remove(edgePunctuation);
                if (piece.size() < 2) continue;
                ++checked;
                QString asCaption = piece;
                asCaption.replace(accelerator, QStringLiteral("(&\\1)"));
                if (!known(piece) && !known(asCaption)) unknown << page + ": “" + q + "”";
            }
        }
        for (auto m = fKey.globalMatch(text); m.hasNext();) {
            const QString n = m.next().captured(1);
            if (!program.contains("F" + n + ":") && !program.contains("Key_F" + n))
                unknown << page + ": F" + n;
        }
    }
    unknown.removeDuplicates();
    EXPECT_GT(checked, 500);
    EXPECT_TRUE(unknown.isEmpty()) << unknown.size() << " not the program's:\n" << unknown.join('\n').toStdString();
}
