// Failures a venue meets on its database files, each made for real in a child process: the words a
// person reads name the right file and say what to do, SQLite's text and the statement stay in the
// log, nothing of the change is half stored, and the change goes through once the fault is cleared.
#include "Fixture.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace db;

namespace {

constexpr int kSkipped = 77;
constexpr uid_t kNobody = 65534;
constexpr int kLines = 200;  // 2 KB each: far more than the small disk has room for

// The cashier's file in the data root's folder, the attached file in a folder of its own, so a fault of
// that folder touches only it.
struct Place {
    explicit Place(const QString& dir) : dir(dir) {}
    QString dir;
    QString mainFolder() const { return dir + "/mdb"; }
    QString libFolder() const { return dir + "/lib"; }
    QString main() const { return mainFolder() + QStringLiteral("/收银表.mdb"); }
    QString lib() const { return libFolder() + "/lib.mdb"; }
    QString copy() const { return libFolder() + "/backup1.mdb"; }
};

const char* kMainScript = "CREATE TABLE 帐单 (编号 INTEGER PRIMARY KEY, 金额 DOUBLE, 备注 BLOB);";
const char* kLibScript = "CREATE TABLE 明细 (编号 INTEGER PRIMARY KEY, 内容 BLOB);";

// A settlement's shape: a row into the cashier's file, many into the attached one, one unit of work.
void Settle(const Place& p, const std::function<void()>& midway = {}) {
    UnitOfWork u(p.main(), {{"lib", p.lib()}});
    if (midway) midway();
    u.db().exec(QStringLiteral("INSERT INTO 帐单 (金额) VALUES (58)"));
    for (int i = 0; i < kLines; ++i)
        u.db().exec(QStringLiteral("INSERT INTO lib.明细 (内容) VALUES (?)"), {QByteArray(2048, 'x')});
    u.commit();
}

QString Stored(const Place& p) {
    return QStringLiteral("%1 %2").arg(
        Connection::open(p.main())->scalar(QStringLiteral("SELECT count(*) FROM 帐单")).toInt()).arg(
        Connection::open(p.lib())->scalar(QStringLiteral("SELECT count(*) FROM 明细")).toInt());
}

bool Chmod(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

// The rest of the steps as a user that is not root: root writes a file whatever its mode says.
bool BecomeNobody(const QString& dir) {
    if (::geteuid() != 0) return true;
    for (const QString& f : {dir, dir + "/mdb", dir + "/lib"})
        if (::chown(QFile::encodeName(f).constData(), kNobody, kNobody) != 0) return false;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// A disk of 1 MB for the attached file's folder, filled to leave less room than the change needs.
bool MountSmallDisk(const Place& p) {
    return ::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(p.libFolder()).constData(), "tmpfs", 0,
                                       "size=1m,mode=0777") == 0;
}

const QString kFiller = QStringLiteral("/filler");

bool Fill(const QString& folder, qint64 leave) {
    QFile f(folder + kFiller);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size()) {}
    f.close();
    // Full to the last block now: give back what should stay free.
    return f.resize(std::max<qint64>(0, f.size() - leave));
}

std::vector<int> heldFiles;

void HoldEveryFileHandle() {
    rlimit lim{};
    ::getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = std::min<rlim_t>(lim.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &lim);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) heldFiles.push_back(fd);
}

void LetThemGo() {
    for (int fd : heldFiles) ::close(fd);
    heldFiles.clear();
}

// args: kind, folder. Prints the words told, the rows stored after the fault was cleared, and the rows
// after the change was done again.
int FaultWorker(const QStringList& args) {
    const QString kind = args.value(0);
    const Place p(args.value(1));
    QDir().mkpath(p.mainFolder());
    QDir().mkpath(p.libFolder());
    const bool disk = kind == "disk-full" || kind == "copy-full";
    if (disk && !MountSmallDisk(p)) return kSkipped;
    if (!BecomeNobody(p.dir)) return kSkipped;
    SetBusyTimeout(2000);
    InstallSchema(p.main(), kMainScript, true);
    InstallSchema(p.lib(), kLibScript, true);
    Connection::open(p.main())->exec(QStringLiteral("INSERT INTO 帐单 (金额) VALUES (1)"));
    Connection::open(p.main())->exec(QStringLiteral("DELETE FROM 帐单"));

    QByteArray libBytes;
    std::function<void()> make, clear, midway;
    std::function<void()> change = [&] { Settle(p, midway); };
    if (kind == "folder-away") {
        const QString away = p.libFolder() + "-away";
        midway = [&, away] { QDir().rename(p.libFolder(), away); };
        clear = [&, away] {
            QDir().rename(away, p.libFolder());
            midway = {};
        };
    } else if (kind == "file-readonly") {
        make = [&] { Chmod(p.lib(), 0444); };
        clear = [&] { Chmod(p.lib(), 0644); };
    } else if (kind == "folder-readonly") {
        make = [&] { Chmod(p.libFolder(), 0555); };
        clear = [&] { Chmod(p.libFolder(), 0755); };
    } else if (kind == "folder-unreadable") {
        make = [&] { Chmod(p.libFolder(), 0); };
        clear = [&] { Chmod(p.libFolder(), 0755); };
    } else if (kind == "disk-full") {
        make = [&] { Fill(p.libFolder(), 64 * 1024); };
        clear = [&] { QFile::remove(p.libFolder() + kFiller); };
    } else if (kind == "copy-full") {
        // A backup into a full program folder; the data root's file has room to spare.
        for (int i = 0; i < kLines; ++i)
            Connection::open(p.main())->exec(QStringLiteral("INSERT INTO 帐单 (金额, 备注) VALUES (?, ?)"),
                                             {i, QByteArray(2048, 'x')});
        make = [&] { Fill(p.libFolder(), 64 * 1024); };
        clear = [&] { QFile::remove(p.libFolder() + kFiller); };
        change = [&] { CopyDatabase(p.main(), p.copy()); };
    } else if (kind == "no-database") {
        make = [&] {
            QFile f(p.lib());
            f.open(QIODevice::ReadWrite);
            libBytes = f.readAll();
            f.resize(0);
            f.write(QByteArray(8192, 'x'));
        };
        clear = [&] {
            QFile f(p.lib());
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(libBytes);
        };
    } else if (kind == "too-many-files") {
        make = HoldEveryFileHandle;
        clear = LetThemGo;
    } else {
        return 2;
    }
    if (make) make();
    QString told = QStringLiteral("(nothing)");
    try {
        change();
    } catch (const std::exception& e) {
        told = ErrorText(e);
    }
    if (clear) clear();
    std::cout << told.toStdString() << '\n';
    return RunWorkerSteps([&] {
        const bool copy = kind == "copy-full";
        std::cout << (copy ? QString("-") : Stored(p)).toStdString() << '\n';
        change();
        std::cout << (copy ? QString::number(QFileInfo::exists(p.copy())) : Stored(p)).toStdString() << '\n';
    });
}

const bool registered = [] {
    RegisterWorker("db-fault", FaultWorker);
    return true;
}();

struct Outcome {
    int exitCode = -1;
    QStringList out;
    QString log;
};

// As root the worker gets mounts of its own (the small disk goes with it) and then drops to nobody.
Outcome RunFault(const QString& kind, const QString& dir) {
    QProcess child;
    const QStringList args{"--worker", "db-fault", kind, dir};
    // Where even root may not have mounts of its own (a container), the disk cases skip.
    static const bool ownMounts =
        ::geteuid() == 0 && QProcess::execute("unshare", {"--mount", "--propagation", "private", "true"}) == 0;
    if (ownMounts) child.start("unshare", QStringList{"--mount", "--propagation", "private", TestExecutable()} + args);
    else child.start(TestExecutable(), args);
    Outcome o;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return o;
    }
    o.exitCode = child.exitCode();
    o.out = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    o.log = QString::fromUtf8(child.readAllStandardError());
    return o;
}

TEST(DbFaults, EachFailureIsToldInWordsNamingTheFileAndNothingIsHalfStored) {
    struct Case {
        const char* kind;
        const char* words;  // what the person reads happened
        bool lib;           // the attached file is named, else the cashier's
        const char* logged;  // SQLite's own text, in the log only
        bool statement;      // a statement failed (else the opening of a file)
        const char* again = "1 200";
    };
    const Case cases[] = {
        {"folder-away", "无法访问数据库文件", true, "attempt to write a readonly database", true},
        {"file-readonly", "是只读的,不能写入", true, "attempt to write a readonly database", true},
        {"folder-readonly", "所在的文件夹", true, "attempt to write a readonly database (1544", true},
        {"folder-unreadable", "没有读取文件夹", true, "not there or its folder cannot be reached", false},
        {"disk-full", "所在的磁盘已满", true, "database or disk is full", true},
        {"copy-full", "所在的磁盘已满", true, "database or disk is full", false, "1"},
        {"no-database", "已损坏或不是本系统的数据库", true, "file is not a database", true},
        {"too-many-files", "打开的文件太多", true, "unable to open database", true},
    };
    const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    const QRegularExpression statement(QStringLiteral("\\[(INSERT|DELETE|COMMIT|ATTACH)[^\\]]*\\]"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const Place p(dir.path());
        const Outcome o = RunFault(QString::fromUtf8(c.kind), dir.path());
        if (o.exitCode == kSkipped) {
            std::cout << "[ SKIPPED  ] " << c.kind
                      << ": needs root for a disk of its own (a tmpfs in a mount namespace of the test)\n";
            continue;
        }
        ASSERT_EQ(o.exitCode, 0) << o.log.toStdString();
        ASSERT_EQ(o.out.size(), 3) << o.out.join('|').toStdString() << o.log.toStdString();
        const QString told = o.out[0];
        const QString file = QString(c.kind) == "copy-full" ? p.copy() : c.lib ? p.lib() : p.main();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.words))) << told.toStdString();
        EXPECT_TRUE(told.contains(file)) << told.toStdString();
        EXPECT_FALSE(told.contains(c.lib ? p.main() : p.lib())) << told.toStdString();
        // Nothing of SQLite's English or of the statement; the paths are the only Latin letters.
        QString bare = told;
        bare.remove(file).remove(QFileInfo(file).absolutePath());
        EXPECT_FALSE(bare.contains(english)) << told.toStdString();
        // The log has SQLite's text and, for a failed statement, the statement.
        EXPECT_TRUE(o.log.contains(QStringLiteral("moreva.db: ")) && o.log.contains(QString::fromUtf8(c.logged)))
            << o.log.toStdString();
        if (c.statement) { EXPECT_TRUE(o.log.contains(statement)) << o.log.toStdString(); }
        if (QString(c.kind) != "copy-full") {
            EXPECT_TRUE(told.contains(QStringLiteral("本次操作没有保存"))) << told.toStdString();
            EXPECT_EQ(o.out[1], "0 0");
        }
        EXPECT_EQ(o.out[2], QString::fromUtf8(c.again));
    }
}

}  // namespace
