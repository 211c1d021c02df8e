// A transfer cut off anywhere, by a kill of the program or a stopped server, leaves
// every database on either side old or new and whole.
#include "Fixture.h"
#include "FtpServer.h"

#include "branches/Transfer.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QProcess>
#include <QRandomGenerator>
#include <iostream>

namespace {

const QString kPassword = QStringLiteral("kill-pw");
constexpr int kKills = 50;

// args: up|down, local folder F, port. Transfers again and again until killed.
const bool registered = [] {
    RegisterWorker("ftp-transfer", [](const QStringList& args) {
        ftp::Client client({.host = "127.0.0.1", .port = args.value(2).toInt(), .user = FtpServer::kUser, .password = kPassword});
        if (!client.login()) return 1;
        const branches::TransferPlace place{args.value(1), "2", "shop"};
        std::cout << "ready" << std::endl;
        for (;;) args.value(0) == "up" ? branches::Upload(client, place) : branches::Download(client, place);
    });
    return true;
}();

class TransferKillTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        if (!FtpServer::Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
        server_ = std::make_unique<FtpServer>(kPassword);
        ASSERT_GT(server_->port(), 0);
        QDir().mkpath(server_->www("shop"));
    }
    // Starts the worker, lets it run a random while, kills it.
    void runAndKill(const QString& mode, int maxMs) {
        QProcess p;
        // The private copies a killed upload leaves stay in the test's folder.
        QDir().mkpath(home() + "/tmp");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", home() + "/tmp");
        p.setProcessEnvironment(env);
        p.start(TestExecutable(), {"--worker", "ftp-transfer", mode, home() + "/mdb/", QString::number(server_->port())});
        ASSERT_TRUE(p.waitForStarted(20000));
        ASSERT_TRUE(p.waitForReadyRead(20000)) << p.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(maxMs));
        p.kill();
        p.waitForFinished(20000);
    }
    // car2.mdb and lib2.mdb on the server and the local files, each with its mark; the server folder back.
    QString seed(const QString& serverMark, const QString& localMark) {
        const QString shop = server_->www("shop");
        for (const QString& base : {"car", "lib"}) {
            db::CopyDatabase(mdb(base + ".mdb"), shop + "/" + base + "2.mdb");
            SetMark(shop + "/" + base + "2.mdb", serverMark);
            SetMark(mdb(base + ".mdb"), localMark);
        }
        return shop;
    }
    std::unique_ptr<FtpServer> server_;
};

TEST_F(TransferKillTest, KilledUploadsLeaveTheServerFilesOldOrNewAndWhole) {
    const QString shop = seed("old", "new");
    int newSeen = 0;
    for (int i = 0; i < kKills; ++i) {
        runAndKill("up", 300);
        for (const QString& f : {"car2.mdb", "lib2.mdb"}) {
            const QString p = shop + "/" + f;
            ASSERT_EQ(db::CheckDatabase(p), "") << f.toStdString() << " after kill " << i;
            const QString m = MarkOf(p);
            ASSERT_TRUE(m == "old" || m == "new") << m.toStdString();
            newSeen += m == "new";
        }
    }
    EXPECT_GT(newSeen, 0);
}

TEST_F(TransferKillTest, KilledDownloadsLeaveTheLocalFilesOldOrFetchedAndWhole) {
    const QString shop = seed("fetched", "old");
    for (int i = 0; i < kKills; ++i) {
        runAndKill("down", 300);
        for (const QString& f : {"car.mdb", "lib.mdb"}) {
            ASSERT_EQ(db::CheckDatabase(mdb(f)), "") << f.toStdString() << " after kill " << i;
            const QString m = MarkOf(mdb(f));
            ASSERT_TRUE(m == "old" || m == "fetched") << m.toStdString();
        }
    }
}

TEST_F(TransferKillTest, AServerStoppedMidUploadLeavesItsFilesOldOrNew) {
    const QString shop = seed("old", "new");
    QProcess p;
    p.start(TestExecutable(), {"--worker", "ftp-transfer", "up", home() + "/mdb/", QString::number(server_->port())});
    ASSERT_TRUE(p.waitForStarted(20000));
    ASSERT_TRUE(p.waitForReadyRead(20000));
    QThread::msleep(QRandomGenerator::global()->bounded(200));
    server_->stop();
    // Without its server the client fails and goes on failing; the files stay whole.
    QThread::msleep(200);
    p.kill();
    p.waitForFinished(20000);
    for (const QString& f : {"car2.mdb", "lib2.mdb"}) {
        EXPECT_EQ(db::CheckDatabase(shop + "/" + f), "");
        const QString m = MarkOf(shop + "/" + f);
        EXPECT_TRUE(m == "old" || m == "new") << m.toStdString();
    }
}

// An upload while another process keeps writing lib.mdb sends one state that passes the check.
const bool writer = [] {
    RegisterWorker("lib-writer", [](const QStringList& args) -> int {
        auto c = db::Connection::open(args.value(0));
        c->exec("CREATE TABLE IF NOT EXISTS 写入 (a INTEGER, b INTEGER)");
        std::cout << "ready" << std::endl;
        for (qint64 i = 0;; ++i) {
            db::Transaction t(*c);
            c->exec("INSERT INTO 写入 VALUES (?, ?)", {i, i});
            c->exec("INSERT INTO 写入 VALUES (?, ?)", {i, -i});
            t.commit();
        }
    });
    return true;
}();

TEST_F(TransferKillTest, UploadWhileLibIsWrittenSendsOneWholeState) {
    db::Connection::open(mdb("lib.mdb"))->exec("CREATE TABLE IF NOT EXISTS 写入 (a INTEGER, b INTEGER)");
    QProcess w;
    w.start(TestExecutable(), {"--worker", "lib-writer", mdb("lib.mdb")});
    ASSERT_TRUE(w.waitForStarted(20000));
    ASSERT_TRUE(w.waitForReadyRead(20000));
    ftp::Client client({.host = "127.0.0.1", .port = server_->port(), .user = FtpServer::kUser, .password = kPassword});
    ASSERT_TRUE(client.login());
    const bool sent = branches::Upload(client, {home() + "/mdb/", "2", "shop"});
    w.kill();
    w.waitForFinished(20000);
    ASSERT_TRUE(sent);
    const QString lib = server_->www("shop") + "/lib2.mdb";
    EXPECT_EQ(db::CheckDatabase(lib), "");
    // Rows come in pairs within one transaction: a copy of one state holds whole pairs only.
    auto c = db::Connection::open(lib);
    EXPECT_EQ(c->scalar("SELECT count(*) % 2 FROM 写入").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT coalesce(sum(b), 0) FROM 写入").toInt(), 0);
}

}  // namespace
