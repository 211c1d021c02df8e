// A transfer cut off anywhere, by a kill of the program or a stopped server, leaves
// every database on either side old or new and whole.
#include "Fixture.h"
#include "FtpServer.h"

#include "branches/Transfer.h"
#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <iostream>
#include <unistd.h>

namespace {

const QString kPassword = QStringLiteral("kill-pw");
constexpr int kKills = 50;

// The worker's way to the test's server: its port and certificate.
ftp::Endpoint serverAt(const QString& port, const QString& certificate) {
    return {.host = "127.0.0.1", .port = port.toInt(), .user = FtpServer::kUser, .password = kPassword, .caFile = certificate};
}

// args: up|down, local folder F, port, certificate. Transfers again and again until killed.
const bool registered = [] {
    RegisterWorker("ftp-transfer", [](const QStringList& args) {
        ftp::Client client(serverAt(args.value(2), args.value(3)));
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
        // The private copies a killed transfer leaves (a worker's or this process's) stay in the test's folder.
        QDir().mkpath(home() + "/tmp");
        tmp_.emplace("TMPDIR", home() + "/tmp");
        if (!FtpServer::Available()) GTEST_FAIL() << "python3-pyftpdlib or python3-openssl is not installed (tools/deps installs them)";
        server_ = std::make_unique<FtpServer>(kPassword);
        ASSERT_GT(server_->port(), 0);
        QDir().mkpath(server_->www("shop"));
    }
    // Starts the worker, lets it run a random while, kills it.
    void runAndKill(const QString& mode, int maxMs) {
        QProcess p;
        p.start(TestExecutable(), {"--worker", "ftp-transfer", mode, home() + "/mdb/", QString::number(server_->port()),
                                   server_->certificate()});
        ASSERT_TRUE(p.waitForStarted(20000));
        ASSERT_TRUE(p.waitForReadyRead(20000)) << p.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(maxMs));
        p.kill();
        p.waitForFinished(20000);
    }
    // car2.mdb and lib2.mdb on the server and the local files, each with its mark; the server folder back.
    QString seed(const QString& serverMark, const QString& localMark) {
        const QString shop = server_->www("shop");
        for (const QString base : {"car", "lib"}) {
            db::CopyDatabase(mdb(base + ".mdb"), shop + "/" + base + "2.mdb");
            SetMark(shop + "/" + base + "2.mdb", serverMark);
            SetMark(mdb(base + ".mdb"), localMark);
        }
        server_->vouch("shop");
        return shop;
    }
    std::optional<ScopedEnv> tmp_;
    std::unique_ptr<FtpServer> server_;
};

TEST_F(TransferKillTest, KilledUploadsLeaveTheServerFilesOldOrNewAndWhole) {
    const QString shop = seed("old", "new");
    int newSeen = 0;
    for (int i = 0; i < kKills; ++i) {
        runAndKill("up", 300);
        for (const QString f : {"car2.mdb", "lib2.mdb"}) {
            const QString p = shop + "/" + f;
            ASSERT_EQ(db::CheckDatabase(p), "") << f.toStdString() << " after kill " << i;
            const QString m = MarkOf(p);
            ASSERT_TRUE(m == "old" || m == "new") << m.toStdString();
            newSeen += m == "new";
        }
    }
    EXPECT_GT(newSeen, 0);
    // What the kills left under temporary names goes with the next upload.
    ftp::Client client(server_->endpoint(kPassword));
    ASSERT_TRUE(client.login());
    QString why;
    ASSERT_TRUE(branches::Upload(client, {home() + "/mdb/", "2", "shop"}, &why)) << why.toStdString();
    EXPECT_EQ(QDir(shop).entryList(QDir::Files), QStringList({"car2.mdb", "lib2.mdb", "move2.txt"}));
}

TEST_F(TransferKillTest, KilledDownloadsLeaveTheLocalFilesOldOrFetchedAndWhole) {
    const QString shop = seed("fetched", "old");
    for (int i = 0; i < kKills; ++i) {
        runAndKill("down", 300);
        for (const QString f : {"car.mdb", "lib.mdb"}) {
            ASSERT_EQ(db::CheckDatabase(mdb(f)), "") << f.toStdString() << " after kill " << i;
            const QString m = MarkOf(mdb(f));
            ASSERT_TRUE(m == "old" || m == "fetched") << m.toStdString();
        }
    }
}

TEST_F(TransferKillTest, AServerStoppedMidUploadLeavesItsFilesOldOrNew) {
    const QString shop = seed("old", "new");
    QProcess p;
    p.start(TestExecutable(), {"--worker", "ftp-transfer", "up", home() + "/mdb/", QString::number(server_->port()),
                               server_->certificate()});
    ASSERT_TRUE(p.waitForStarted(20000));
    ASSERT_TRUE(p.waitForReadyRead(20000));
    QThread::msleep(QRandomGenerator::global()->bounded(200));
    server_->stop();
    // Without its server the client fails and goes on failing; the files stay whole.
    QThread::msleep(200);
    p.kill();
    p.waitForFinished(20000);
    for (const QString f : {"car2.mdb", "lib2.mdb"}) {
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
    ftp::Client client(server_->endpoint(kPassword));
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

// A download of the pair that stops at one point and waits there to be killed.
// args: local folder F, port, certificate, the point: "step:<step of the download>" or
// "bytes:<car|lib>:<n>" (while that file is fetched, once n bytes are in).
// Prints "at" when it has stopped, "done" when the download ended without reaching the point.
const bool pairDownload = [] {
    RegisterWorker("pair-download", [](const QStringList& args) -> int {
        ftp::Client client(serverAt(args.value(1), args.value(2)));
        if (!client.login()) return 1;
        const QStringList point = args.value(3).split(':');
        auto stop = [] {
            std::cout << "at" << std::endl;
            for (;;) ::pause();
        };
        QString fetching = "car";
        branches::SetTransferStepHook([&](const QString& step) {
            if (point.value(0) == "step" && step == point.value(1)) stop();
            if (step == "fetched car.mdb") fetching = "lib";
        });
        client.onReceived = [&](qint64 bytes) {
            if (point.value(0) == "bytes" && fetching == point.value(1) && bytes >= point.value(2).toLongLong()) stop();
        };
        branches::Download(client, {args.value(0), "2", "shop"});
        std::cout << "done" << std::endl;
        return 0;
    });
    return true;
}();

TEST_F(TransferKillTest, ADownloadKilledAtAnyPointLeavesBothFilesOldOrBothNewAfterTheNextStart) {
    ASSERT_TRUE(pairDownload);
    const QString shop = seed("new", "old");
    // Files of some size on the server, so that a kill can fall inside a fetch.
    for (const QString f : {"car2.mdb", "lib2.mdb"}) {
        auto c = db::Connection::open(shop + "/" + f);
        c->exec("CREATE TABLE 填充 (块 BLOB)");
        db::Transaction t(*c);
        for (int i = 0; i < 24; ++i) c->exec("INSERT INTO 填充 VALUES (randomblob(65536))");
        t.commit();
    }
    server_->vouch("shop");
    const qint64 carSize = QFileInfo(shop + "/car2.mdb").size(), libSize = QFileInfo(shop + "/lib2.mdb").size();
    struct Point {
        QString at;
        bool replaced;  // after the marker: the next start finishes the pair
    };
    std::vector<Point> points;
    for (qint64 part : {1, 4, 2}) points.push_back({QStringLiteral("bytes:car:%1").arg(carSize / part), false});
    points.push_back({QStringLiteral("bytes:car:%1").arg(carSize * 3 / 4), false});
    for (qint64 part : {1, 3}) points.push_back({QStringLiteral("bytes:lib:%1").arg(libSize / part), false});
    points.push_back({QStringLiteral("bytes:lib:%1").arg(libSize * 2 / 3), false});
    points.push_back({"bytes:lib:1", false});
    // Between the two files: the kill that left car.mdb new and lib.mdb old.
    for (const char* step : {"fetched car.mdb", "fetched lib.mdb"}) points.push_back({QStringLiteral("step:") + step, false});
    for (const char* step : {"marker", "replaced car.mdb", "removed car.mdb.download", "replaced lib.mdb",
                             "removed lib.mdb.download"})
        points.push_back({QStringLiteral("step:") + step, true});

    const QString folder = home() + "/mdb/";
    for (const Point& point : points) {
        SCOPED_TRACE(point.at.toStdString());
        QProcess p;
        p.start(TestExecutable(), {"--worker", "pair-download", folder, QString::number(server_->port()),
                                   server_->certificate(), point.at});
        ASSERT_TRUE(p.waitForStarted(20000));
        QByteArray said;
        while (!said.contains('\n') && p.waitForReadyRead(20000)) said += p.readAllStandardOutput();
        ASSERT_EQ(said.trimmed().toStdString(), "at") << p.readAllStandardError().toStdString();
        p.kill();  // SIGKILL, while it waits at the point
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);

        // The next start settles the folder and says what it did.
        const QString told = branches::SettleDownloadsAtStart();
        EXPECT_TRUE(told.contains(point.replaced ? "已完成替换" : "已删除下载了一半的文件")) << told.toStdString();
        EXPECT_TRUE(told.contains(folder)) << told.toStdString();
        for (const QString f : {"car.mdb", "lib.mdb"}) {
            ASSERT_EQ(db::CheckDatabase(mdb(f)), "") << f.toStdString();
            EXPECT_EQ(MarkOf(mdb(f)).toStdString(), point.replaced ? "new" : "old") << f.toStdString();
        }
        EXPECT_TRUE(branches::DownloadLeftovers(folder).isEmpty()) << branches::DownloadLeftovers(folder).join(' ').toStdString();
        EXPECT_EQ(branches::SettleDownloadsAtStart(), "");
        for (const QString f : {"car.mdb", "lib.mdb"}) SetMark(mdb(f), "old");
    }
}

// An upload that stops after one of its steps and waits there to be killed.
// args: local folder F, port, certificate, the step. Prints "at" when it has stopped.
const bool pairUpload = [] {
    RegisterWorker("pair-upload", [](const QStringList& args) -> int {
        ftp::Client client(serverAt(args.value(1), args.value(2)));
        if (!client.login()) return 1;
        branches::SetTransferStepHook([&](const QString& step) {
            if (step != args.value(3)) return;
            std::cout << "at" << std::endl;
            for (;;) ::pause();
        });
        branches::Upload(client, {args.value(0), "2", "shop"});
        std::cout << "done" << std::endl;
        return 0;
    });
    return true;
}();

TEST_F(TransferKillTest, AnUploadKilledAtAnyStepNeverLeavesAPairThatADownloadTakesAsWhole) {
    ASSERT_TRUE(pairUpload);
    // The server holds the old pair with its stamp; the branch sends the new one; the head
    // office downloads into a folder of its own.
    const QString shop = seed("old", "new");
    const QString head = home() + "/head/mdb/";
    QDir().mkpath(head);
    struct Point {
        const char* step;
        const char* taken;  // the pair a download takes after the kill; "" when it refuses
    };
    const std::vector<Point> points{
        {"removed leftovers", "old"}, {"sent car2.mdb", "old"},    {"sent lib2.mdb", "old"}, {"sent move2.txt", "old"},
        {"renamed car2.mdb", ""},     {"renamed lib2.mdb", ""},    {"renamed move2.txt", "new"},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.step);
        // The server's pair back to the old one, with its stamp.
        for (const QString& f : QDir(shop).entryList(QDir::Files)) QFile::remove(shop + "/" + f);
        for (const QString base : {"car", "lib"}) {
            db::CopyDatabase(mdb(base + ".mdb"), shop + "/" + base + "2.mdb");
            SetMark(shop + "/" + base + "2.mdb", "old");
            db::CopyDatabase(mdb(base + ".mdb"), head + base + ".mdb");
            SetMark(head + base + ".mdb", "head");
        }
        server_->vouch("shop");

        QProcess p;
        p.start(TestExecutable(), {"--worker", "pair-upload", home() + "/mdb/", QString::number(server_->port()),
                                   server_->certificate(), point.step});
        ASSERT_TRUE(p.waitForStarted(20000));
        QByteArray said;
        while (!said.contains('\n') && p.waitForReadyRead(20000)) said += p.readAllStandardOutput();
        ASSERT_EQ(said.trimmed().toStdString(), "at") << p.readAllStandardError().toStdString();
        p.kill();
        ASSERT_TRUE(p.waitForFinished(20000));

        ftp::Client client(server_->endpoint(kPassword));
        ASSERT_TRUE(client.login());
        QString why;
        const bool taken = branches::Download(client, {head, "2", "shop", "二店"}, &why);
        EXPECT_EQ(taken, *point.taken != '\0') << why.toStdString();
        // Refused, the server holding what the killed upload left under temporary names.
        if (!taken) { EXPECT_EQ(why, branches::UploadingMessage("二店")); }
        for (const QString f : {"car.mdb", "lib.mdb"}) {
            ASSERT_EQ(db::CheckDatabase(head + f), "") << f.toStdString();
            EXPECT_EQ(MarkOf(head + f).toStdString(), taken ? point.taken : "head") << f.toStdString();
        }
        EXPECT_TRUE(branches::DownloadLeftovers(head).isEmpty());

        // The next upload removes what the cut one left and sends a pair that a download takes.
        ASSERT_TRUE(branches::Upload(client, {home() + "/mdb/", "2", "shop"}, &why)) << why.toStdString();
        EXPECT_EQ(QDir(shop).entryList(QDir::Files), QStringList({"car2.mdb", "lib2.mdb", "move2.txt"}));
        ASSERT_TRUE(branches::Download(client, {head, "2", "shop", "二店"}, &why)) << why.toStdString();
        for (const QString f : {"car.mdb", "lib.mdb"}) EXPECT_EQ(MarkOf(head + f).toStdString(), "new");
    }
}

}  // namespace
