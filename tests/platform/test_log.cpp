// A failure caught and not shown to the person leaves a warning in its part's logging category.
#include "Fixture.h"
#include "LogLines.h"

#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/Log.h"
#include "platform/db/Database.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LogTest, EachPartHasItsCategoryWithWarningsOnAndDebugOffUntilARuleTurnsItOn) {
    const std::pair<const QLoggingCategory& (*)(), const char*> parts[] = {
        {lcDb, "moreva.db"},           {lcUi, "moreva.ui"},           {lcPrint, "moreva.print"},
        {lcFtp, "moreva.ftp"},         {lcReports, "moreva.reports"}, {lcCommon, "moreva.common"},
        {lcApp, "moreva.app"},         {lcFrontdesk, "moreva.frontdesk"}, {lcMembers, "moreva.members"},
        {lcGoods, "moreva.goods"},     {lcPurchasing, "moreva.purchasing"}, {lcStock, "moreva.stock"},
        {lcBranches, "moreva.branches"}};
    for (const auto& [category, name] : parts) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(category().categoryName(), name);
        EXPECT_TRUE(category().isWarningEnabled());
        EXPECT_FALSE(category().isDebugEnabled());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("moreva.*.debug=true"));
    EXPECT_TRUE(lcDb().isDebugEnabled());
    EXPECT_TRUE(lcFrontdesk().isDebugEnabled());
    QLoggingCategory::setFilterRules({});
    EXPECT_FALSE(lcDb().isDebugEnabled());
}

// A super-journal beside a file that is no database is kept, as one beside a file in use, and the technician
// learns which file could not be opened: a warning in the database layer's category.
TEST(LogTest, ASuperJournalKeptBecauseItsFileCannotBeOpenedIsLoggedInTheDbCategory) {
    QTemporaryDir dir;
    const QString broken = dir.filePath("x.mdb");
    const QString superJournal = broken + "-mj0A1B2C9D3";
    for (const QString& f : {broken, superJournal}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(4096, 'x'));
    }
    LogLines log;
    EXPECT_EQ(db::RemoveStaleSuperJournals(dir.path()), 0);
    EXPECT_TRUE(QFile::exists(superJournal));
    const auto warnings = log.in(QStringLiteral("moreva.db"), QtWarningMsg);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("x.mdb-mj0A1B2C9D3"))) << warnings[0].text.toStdString();
    EXPECT_TRUE(warnings[0].text.contains(broken)) << warnings[0].text.toStdString();
}

// A transaction a failed statement has already ended leaves nothing to roll back and nothing to log.
TEST(LogTest, ATransactionAlreadyEndedIsNotRolledBackAgain) {
    QTemporaryDir dir;
    auto c = db::Connection::create(dir.filePath("t.mdb"));
    c->exec("CREATE TABLE t (a INTEGER)");
    LogLines log;
    {
        db::Transaction t(*c);
        c->exec("INSERT INTO t VALUES (1)");
        c->exec("COMMIT");
    }
    EXPECT_TRUE(log.in(QStringLiteral("moreva.db"), QtWarningMsg).empty());
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t").toInt(), 1);
}

class LogFolderTest : public ProgramFolderTest {};

// local.mdb that is no database: a window laying out its grid goes on with the widths it had, and the
// technician finds why in the log.
TEST_F(LogFolderTest, AnUnreadableWidthFileLeavesTheWidthsAndLogsAWarningNamingTheRow) {
    CashWidths[2] = 1234;
    {
        QFile f(mdb("local.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    LogLines log;
    LoadCashWidthOrKeep(QStringLiteral("收银当前消费"));
    EXPECT_EQ(CashWidths[2], 1234);
    const auto warnings = log.in(QStringLiteral("moreva.common"), QtWarningMsg);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("收银当前消费"))) << warnings[0].text.toStdString();
    EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("local.mdb"))) << warnings[0].text.toStdString();
}

// A failure met at every tick is warned of once; its repeats go to debug, a new one is warned of again.
TEST(LogTest, ARecurringFailureIsWarnedOfOncePerText) {
    LogLines log;
    QLoggingCategory::setFilterRules(QStringLiteral("moreva.frontdesk.debug=true"));
    RecurringFailure ticks(lcFrontdesk);
    ticks.log("service calls not read", QStringLiteral("找不到数据库文件: 服务.mdb"));
    ticks.log("service calls not read", QStringLiteral("找不到数据库文件: 服务.mdb"));
    ticks.log("service calls not read", QStringLiteral("database is locked"));
    QLoggingCategory::setFilterRules({});
    EXPECT_EQ(log.in(QStringLiteral("moreva.frontdesk"), QtWarningMsg).size(), 2u);
    EXPECT_EQ(log.in(QStringLiteral("moreva.frontdesk"), QtDebugMsg).size(), 1u);
}

// No catch-all in the program passes a failure over without a log line, and no handler is switched
// off by hand (a scoped guard of the ui layer gives it back, a throw included).
TEST(LogRule, EveryCatchAllLogsAndNoHandlerIsSwitchedOffByHand) {
    const QString src = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../src";
    const QRegularExpression catchAll(QStringLiteral(R"(catch\s*\(\.\.\.\)\s*\{)"));
    const QRegularExpression logged(QStringLiteral(R"(\bqC(Warning|Debug|Info|Critical)\s*\()"));
    const QRegularExpression handlerOff(QStringLiteral(R"(std::exchange\([^,]*->on[A-Z]\w*\s*,)"));
    QStringList found;
    int files = 0;
    for (QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = QFileInfo(it.next()).canonicalFilePath();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        const QString name = QFileInfo(path).fileName();
        if (const auto m = handlerOff.match(text); m.hasMatch()) found << name + ": " + m.captured(0);
        if (name == QStringLiteral("Log.cpp")) continue;  // the text of an unknown failure, for the others' lines
        for (auto it = catchAll.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            int depth = 1, i = int(m.capturedEnd());
            for (; depth > 0 && i < text.size(); ++i) depth += text[i] == u'{' ? 1 : text[i] == u'}' ? -1 : 0;
            const QString body = text.mid(m.capturedEnd(), i - m.capturedEnd());
            if (!logged.match(body).hasMatch())
                found << name + ":" + QString::number(text.left(m.capturedStart()).count(u'\n') + 1);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

}  // namespace
