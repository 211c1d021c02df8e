// Workstations of different releases on one venue's files. The builds from before schema generations
// (release 0.1 among them) write their script's fingerprint into user_version at every start, keeping
// the mark: this build takes such a file back as an older one, and still refuses a real newer one.
#include "Fixture.h"
#include "LogLines.h"

#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "common/Startup.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"
#include "platform/db/Schema.h"
#include "platform/db/WriteHook.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>
#include <map>

namespace {

// What release 0.1 writes into user_version at its start: the fingerprint of its script for the file
// (the first four bytes of the SHA-1 of the script's UTF-8, big-endian, & 0x7fffffff, 0 taken as 1).
// local.mdb's script carries the pinyin rows generated from Debian 12's Unihan readings.
const std::map<QString, int> kRelease01{
    {"菜单表.mdb", 369867476}, {"收银表.mdb", 1436875452}, {"会员卡.mdb", 1644938483}, {"服务.mdb", 674794291},
    {"lib.mdb", 2075356927},   {"car.mdb", 2051689606},    {"local.mdb", 96363002},    {"客户库.mdb", 957287560},
    {"LocalUser.mdb", 1266135488}, {"back.mdb", 1275161529},
};

// The fingerprint of every version of every script that a build from before generations had, 0.1's
// among them: what such a build can have written into a file.
const std::map<QString, std::vector<int>> kEarlierFingerprints{
    {":/schema/back.sql",
     {1275161529, 1547987736}},
    {":/schema/car.sql",
     {19490597, 21835593, 64053717, 69121065, 86407284, 90068765, 185703369, 270821950, 546718037, 606493573,
      734817559, 784123402, 932091513, 934870739, 954457398, 984661430, 1004264965, 1018338924, 1041088739,
      1085344810, 1144854759, 1211385079, 1276726787, 1394890208, 1400907120, 1424312691, 1581469280, 1624829670,
      1695651837, 1695813311, 1765727537, 1871216451, 1959936461, 2051689606, 2054145357, 2090786734, 2145502578}},
    {":/schema/card.sql",
     {133646703, 1239323082, 1644938483}},
    {":/schema/cash.sql",
     {550457434, 1436875452, 1692035531}},
    {":/schema/customer.sql",
     {957287560, 1522138298}},
    {":/schema/lib.sql",
     {44906244, 50224302, 55020943, 71301523, 360477832, 417400982, 643133386, 831192400, 1140253607, 1198352850,
      1289952301, 1488901637, 1652631883, 2043821210, 2075356927, 2144759468}},
    {":/schema/local.sql",
     {59651831, 96363002, 605226430, 862267968, 1357004700, 1392057915, 1430336893}},
    {":/schema/localuser.sql",
     {1266135488}},
    {":/schema/menu.sql",
     {152117817, 369867476, 532628036, 902908671, 951398598, 1811265414}},
    {":/schema/service.sql",
     {513558587, 674794291}},
};

// car.mdb's tables that 0.1's script did not have yet.
const char* const kCarTablesAfter01[] = {"年初汇总盘点", "年末汇总盘点", "年初汇总供应商单据",
                                         "年末汇总供应商单据", "年初汇总供应商付款", "年末汇总供应商付款"};

struct Stamp {
    int applicationId;
    int userVersion;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path) {
    auto c = db::Connection::open(path);
    return {c->scalar("PRAGMA application_id").toInt(), c->scalar("PRAGMA user_version").toInt()};
}

void setUserVersion(const QString& path, int value) {
    db::Connection::open(path)->exec(QStringLiteral("PRAGMA user_version=%1").arg(value));
}

int generationOf(const QString& fileName) { return db::ScriptGeneration(SchemaScript(*DbFileNamed(fileName))); }

// What sqlite3's .dump writes of a file: its schema and every row, the header aside.
QString dumpOf(const QString& path) {
    auto c = db::Connection::open(path);
    QStringList out;
    const db::Rows master = c->query("SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
    for (const auto& m : master.rows) {
        out << m[2].toString();
        if (m[0].toString() != "table" || m[1].toString().startsWith("sqlite_")) continue;
        const db::Rows rows = c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::QuotedName(m[1].toString())));
        for (const auto& row : rows.rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("NULL") : QString::fromLatin1(v.typeName()) + ':' + v.toString());
            out << cells.join('|');
        }
    }
    return out.join('\n');
}

// The database files of one mdb/ folder by name.
std::map<QString, QString> dumpsIn(const QString& folder) {
    std::map<QString, QString> out;
    for (const QString& name : QDir(folder).entryList({"*.mdb"}, QDir::Files)) out[name] = dumpOf(folder + "/" + name);
    return out;
}

std::map<QString, QByteArray> bytesIn(const QString& folder) {
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + name);
        out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return out;
}

void copyFolder(const QString& from, const QString& to) {
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(to + "/" + name);
        ASSERT_TRUE(QFile::copy(from + "/" + name, to + "/" + name)) << name.toStdString();
    }
}

// The files as 0.1 leaves them when it starts on this build's: each stamped with its fingerprint.
void startRelease01On(const QString& folder) {
    for (const QString& name : QDir(folder).entryList({"*.mdb"}, QDir::Files)) {
        const auto it = kRelease01.find(name);
        ASSERT_NE(it, kRelease01.end()) << name.toStdString();
        setUserVersion(folder + "/" + name, it->second);
    }
}

// A program folder and, in network operation, a data root holding the seven shared files.
class EarlierReleaseTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir().mkpath(sharedFolder()));
        for (const DbFileInfo& f : DbFiles())
            if (f.shared) {
                ASSERT_TRUE(QFile::copy(mdb(f.fileName), shared(f.fileName)));
            }
        version_ = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.1032+gtest"));
    }
    void TearDown() override {
        QCoreApplication::setApplicationVersion(version_);
        WindowTest::TearDown();
    }
    QString sharedFolder() const { return root_.filePath("mdb"); }
    QString shared(const QString& file) const { return root_.filePath("mdb/" + file); }
    QString ownFolder() const { return home() + "/mdb"; }
    void useDataRoot() {
        WritePositional(LocalDbPath(), "参数表", "内容", 5, "1");
        WritePositional(LocalDbPath(), "参数表", "内容", 3, root_.path());
    }
    // This build's start on its program folder, then on the data root: as main() and the main window.
    StartupResult start() {
        EnsureProgramFolder();
        return RunStartupReaders();
    }
    void expectEveryFileAtItsGeneration(const QString& folder) {
        for (const QString& name : QDir(folder).entryList({"*.mdb"}, QDir::Files))
            EXPECT_EQ(stampOf(folder + "/" + name), (Stamp{db::kApplicationId, generationOf(name)}))
                << (folder + "/" + name).toStdString();
    }
    QTemporaryDir root_;
    QString version_;
};

// Every value a build from before generations can have written is taken for such a build's, never for
// a newer generation; this build's own generations stay below them.
TEST_F(EarlierReleaseTest, EveryEarlierFingerprintIsJudgedOlderAndNoGenerationReachesThem) {
    for (const DbFileInfo& f : DbFiles()) {
        EXPECT_LE(db::ScriptGeneration(SchemaScript(f)), db::kMaxGeneration) << f.schema.toStdString();
        const auto it = kEarlierFingerprints.find(f.schema);
        ASSERT_NE(it, kEarlierFingerprints.end()) << f.schema.toStdString();
        EXPECT_NE(std::find(it->second.begin(), it->second.end(), kRelease01.at(f.fileName)), it->second.end())
            << f.fileName.toStdString();
        for (int fingerprint : it->second) {
            setUserVersion(mdb(f.fileName), fingerprint);
            EXPECT_NO_THROW(db::RefuseNewer(mdb(f.fileName), SchemaScript(f))) << f.schema.toStdString() << fingerprint;
        }
    }
    // Brought back, each file at its generation.
    EXPECT_NO_THROW(EnsureProgramFolder());
    expectEveryFileAtItsGeneration(ownFolder());

    // One generation above this build's is newer, and its refusal is logged naming the file.
    const QString car = mdb("car.mdb");
    setUserVersion(car, generationOf("car.mdb") + 1);
    LogLines log;
    EXPECT_THROW(db::RefuseNewer(car, SchemaScript(*DbFileNamed("car.mdb"))), db::NewerFileError);
    const auto warned = log.in("moreva.db", QtWarningMsg);
    ASSERT_EQ(warned.size(), 1u);
    const QString start = QStringLiteral("%1: generation %2,").arg(car, QString::number(generationOf("car.mdb") + 1));
    EXPECT_TRUE(warned[0].text.startsWith(start)) << warned[0].text.toStdString();
}

// 0.1 started on the program folder and the data root that this build made: this build starts, every
// file is back at its generation with its schema and rows as they were, each logged once.
TEST_F(EarlierReleaseTest, FilesRelease01StartedOnAreTakenBackAsTheyWereInNetworkOperation) {
    useDataRoot();
    ASSERT_NO_FATAL_FAILURE(startRelease01On(ownFolder()));
    ASSERT_NO_FATAL_FAILURE(startRelease01On(sharedFolder()));
    const auto own = dumpsIn(ownFolder()), common = dumpsIn(sharedFolder());
    ASSERT_EQ(own.size(), DbFiles().size());
    ASSERT_EQ(common.size(), 7u);
    LogLines log;
    StartupResult r;
    ASSERT_NO_THROW(r = start());
    EXPECT_EQ(r.modeText, QStringLiteral("网络版:连接成功"));
    expectEveryFileAtItsGeneration(ownFolder());
    expectEveryFileAtItsGeneration(sharedFolder());
    EXPECT_EQ(dumpsIn(ownFolder()), own);
    EXPECT_EQ(dumpsIn(sharedFolder()), common);
    // One info line per file, naming it; nothing refused.
    std::map<QString, int> told;
    for (const auto& line : log.in("moreva.db", QtInfoMsg))
        if (line.text.contains("a workstation of an earlier release")) ++told[line.text.section(':', 0, 0)];
    std::map<QString, int> expected;
    for (const auto& [name, dump] : own) expected[ownFolder() + "/" + name] = 1;
    for (const auto& [name, dump] : common) expected[sharedFolder() + "/" + name] = 1;
    EXPECT_EQ(told, expected);
    EXPECT_TRUE(log.in("moreva.db", QtWarningMsg).empty());

    // The next start finds them at their generation: nothing more to say.
    LogLines again;
    ASSERT_NO_THROW(start());
    EXPECT_TRUE(again.in("moreva.db", QtInfoMsg).empty());
}

// Some shared files at their generation, some stamped by 0.1, one by an older build of before
// generations that also lacks tables, a trigger and a settings row: the start goes on and each file
// ends at its generation with what it lacked.
TEST_F(EarlierReleaseTest, AMixedDataRootEndsWithEveryFileAtItsGeneration) {
    useDataRoot();
    setUserVersion(shared("菜单表.mdb"), kRelease01.at("菜单表.mdb"));
    setUserVersion(shared("lib.mdb"), kRelease01.at("lib.mdb"));
    {
        auto car = db::Connection::open(shared("car.mdb"));
        for (const char* t : kCarTablesAfter01) car->exec(QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(t)));
        car->exec("DROP TRIGGER 进库表_月汇总_删");
        car->exec("DELETE FROM 商品分类 WHERE 代号='C1'");
        car->exec(QStringLiteral("PRAGMA user_version=%1").arg(kEarlierFingerprints.at(":/schema/car.sql").front()));
    }
    const QString cash = dumpOf(shared("收银表.mdb"));
    ASSERT_NO_THROW(start());
    expectEveryFileAtItsGeneration(sharedFolder());
    auto car = db::Connection::open(shared("car.mdb"));
    for (const char* t : kCarTablesAfter01) EXPECT_TRUE(car->hasTable(QString::fromUtf8(t))) << t;
    EXPECT_EQ(car->scalar("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name='进库表_月汇总_删'").toInt(), 1);
    EXPECT_EQ(car->scalar("SELECT 名称 FROM 商品分类 WHERE 代号='C1'").toString(), QStringLiteral("所有商品"));
    EXPECT_EQ(dumpOf(shared("收银表.mdb")), cash);
}

// A real newer generation beside files 0.1 stamped: the real program refuses to start, says why on
// standard error, and leaves every file byte for byte as it was, in the program folder or the data root.
TEST_F(EarlierReleaseTest, TheProgramRefusesANewerGenerationAndTouchesNoFile) {
    const QString exe = QCoreApplication::applicationDirPath() + "/moreva";
    ASSERT_TRUE(QFile::exists(exe)) << "the program is built beside the tests";
    QProcess ask;
    ask.start(exe, {"--version"});
    ASSERT_TRUE(ask.waitForFinished(20000));
    const QString version = QString::fromUtf8(ask.readAllStandardOutput()).trimmed().section(' ', 1);
    ASSERT_FALSE(version.isEmpty());

    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "data root" : "program folder");
        QTemporaryDir station;
        ASSERT_TRUE(station.isValid());
        const QString own = station.filePath("mdb");
        ASSERT_NO_FATAL_FAILURE(copyFolder(ownFolder(), own));
        QTemporaryDir venue;
        const QString common = venue.filePath("mdb");
        ASSERT_NO_FATAL_FAILURE(copyFolder(sharedFolder(), common));
        if (network) {
            WritePositional(own + "/local.mdb", "参数表", "内容", 5, "1");
            WritePositional(own + "/local.mdb", "参数表", "内容", 3, venue.path());
        }
        ASSERT_NO_FATAL_FAILURE(startRelease01On(network ? common : own));
        const QString folder = network ? common : own;
        const QString newer = folder + "/car.mdb";
        const int generation = generationOf("car.mdb");
        setUserVersion(newer, generation + 1);
        const auto before = bytesIn(network ? common : own);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MOREVA_HOME", station.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(exe);
        ASSERT_TRUE(p.waitForStarted());
        // It waits in its box for a click; the words are on standard error before that.
        const QString words = QStringLiteral("数据库文件%1已由较新版本的系统升级(结构版本%2),本工作站的系统(版本%3)"
                                             "只能使用结构版本%4及以前的文件,没有改动任何文件。")
                                  .arg(newer, QString::number(generation + 1), version, QString::number(generation));
        QString err;
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired() && !err.contains("moreva --version");) {
            p.waitForReadyRead(200);
            err += QString::fromUtf8(p.readAllStandardError());
            if (p.state() == QProcess::NotRunning) break;
        }
        EXPECT_TRUE(err.contains("moreva: " + words)) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("请在本工作站安装其他工作站正在使用的版本"))) << err.toStdString();
        p.kill();
        p.waitForFinished();
        EXPECT_EQ(bytesIn(network ? common : own), before);
    }
}

const bool registered = [] {
    // args: program folder, data root. The start's upgrades of both, each write a moment slow.
    RegisterWorker("earlier-release-start", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        db::SetWriteHook([](int) { QThread::msleep(30); });
        std::cout << "ready" << std::endl;
        return RunWorkerSteps([&] {
            EnsureProgramFolder();
            UpgradeSharedFiles(args.value(1));
        });
    });
    return true;
}();

// Killed anywhere while it takes back files of 0.1's shape and stamp: every file is whole, and either
// as 0.1 left it or as this build makes it.
TEST_F(EarlierReleaseTest, AStartKilledWhileTakingFilesBackLeavesEachOldOrNew) {
    // 0.1's shape: car.mdb without the tables that came after it, local.mdb without its last FTP row.
    {
        auto car = db::Connection::open(shared("car.mdb"));
        for (const char* t : kCarTablesAfter01) car->exec(QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(t)));
        db::Connection::open(LocalDbPath())->exec("DELETE FROM 远程网络定义 WHERE 名称='允许不加密传送'");
    }
    ASSERT_NO_FATAL_FAILURE(startRelease01On(ownFolder()));
    ASSERT_NO_FATAL_FAILURE(startRelease01On(sharedFolder()));
    const std::map<QString, QString> folders{{"own", ownFolder()}, {"shared", sharedFolder()}};
    std::map<QString, std::map<QString, QString>> old, now;
    for (const auto& [which, folder] : folders) old[which] = dumpsIn(folder);

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const auto workFolder = [&](const QString& which) { return work.filePath(which + "/mdb"); };
    KillAnywhere(
        KillsToRun(8),
        [&](int) {
            for (const auto& [which, folder] : folders) {
                QDir(workFolder(which)).removeRecursively();
                copyFolder(folder, workFolder(which));
            }
            return QStringList{"earlier-release-start", work.filePath("own"), work.filePath("shared")};
        },
        [&](int run) {
            for (const auto& [which, folder] : folders) {
                for (const auto& [name, dump] : old[which]) {
                    const QString path = workFolder(which) + "/" + name;
                    SCOPED_TRACE(path.toStdString());
                    ASSERT_EQ(db::CheckDatabase(path), "");
                    const Stamp s = stampOf(path);
                    if (run == 0) {
                        EXPECT_EQ(s, (Stamp{db::kApplicationId, generationOf(name)}));
                        now[which][name] = dumpOf(path);
                    } else if (s.userVersion == kRelease01.at(name)) {
                        EXPECT_EQ(dumpOf(path), dump);
                    } else {
                        EXPECT_EQ(s, (Stamp{db::kApplicationId, generationOf(name)}));
                        EXPECT_EQ(dumpOf(path), now[which][name]);
                    }
                }
            }
        });
    // Whatever a run was killed in, the next start takes every file back.
    ASSERT_NO_THROW({
        SetProgramFolder(work.filePath("own"));
        EnsureProgramFolder();
        UpgradeSharedFiles(work.filePath("shared"));
    });
    SetProgramFolder(home());
    for (const auto& [which, folder] : folders) expectEveryFileAtItsGeneration(workFolder(which));
    EXPECT_TRUE(db::Connection::open(work.filePath("shared/mdb/car.mdb"))->hasTable("年初汇总盘点"));
}

}  // namespace
