// 客户库.mdb beside car.mdb under the data root: a workstation's own file handed over
// at its first start in network mode (moved, or kept aside when the data root has
// one), told each time, and a start cut off at any file step leaving a usable file.
#include "Fixture.h"
#include "WholeOrNothing.h"

#include "common/CustomerFile.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/Positional.h"
#include "common/SharedVars.h"
#include "common/Startup.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QStringList partners(const QString& path) {
    QStringList out;
    for (const auto& r : db::Connection::open(path)->query("SELECT 客户名称 FROM 客户表 ORDER BY 编号").rows)
        out << r[0].toString();
    return out;
}
void addPartner(const QString& path, const QString& name, double opening) {
    db::Connection::open(path)->exec("INSERT INTO 客户表 (客户名称, 客户性质, 期初金额) VALUES (?, '供应商', ?)",
                                     {name, opening});
}

class CustomerFileTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(root_.isValid());
        // A data root as the network version finds it: the shared files of another program folder.
        ASSERT_TRUE(QDir().mkpath(root() + "/mdb"));
        for (const DbFileInfo& f : DbFiles()) {
            if (f.shared && f.fileName != "客户库.mdb") { ASSERT_TRUE(QFile::copy(mdb(f.fileName), shared(f.fileName))); }
        }
        WritePositional(LocalDbPath(), "参数表", "内容", 3, root());
        WritePositional(LocalDbPath(), "参数表", "内容", 5, "1");
    }
    QString root() const { return root_.path(); }
    QString shared(const QString& file) const { return root() + "/mdb/" + file; }
    QString own() const { return mdb("客户库.mdb"); }
    QString aside(int n = 1) const { return mdb(n == 1 ? "客户库-本机.mdb" : QString("客户库-本机%1.mdb").arg(n)); }

private:
    QTemporaryDir root_;
};

TEST_F(CustomerFileTest, OwnFileMovesToADataRootWithoutOneAndIsTold) {
    addPartner(own(), "甲", -500);
    StartupResult r = RunStartupReaders();
    EXPECT_EQ(r.modeText, "网络版:连接成功");
    EXPECT_TRUE(r.notice.startsWith("本机的客户库已移到数据目录")) << r.notice.toStdString();
    EXPECT_TRUE(r.notice.contains(shared("客户库.mdb")));
    EXPECT_TRUE(r.notice.contains(aside()));
    EXPECT_EQ(CustomerDbPath(), shared("客户库.mdb"));
    EXPECT_EQ(partners(CustomerDbPath()), QStringList{"甲"});
    EXPECT_EQ(db::CheckDatabase(CustomerDbPath()), "");
    EXPECT_FALSE(QFile::exists(own()));
    EXPECT_EQ(partners(aside()), QStringList{"甲"});
    EXPECT_FALSE(QFile::exists(shared("客户库.mdb.part")));

    // The next start finds the data root's file and a fresh one of its own holding nothing: nothing to say.
    EnsureProgramFolder();
    r = RunStartupReaders();
    EXPECT_TRUE(r.notice.isEmpty()) << r.notice.toStdString();
    EXPECT_TRUE(QFile::exists(own()));
    EXPECT_FALSE(QFile::exists(aside(2)));
    EXPECT_EQ(partners(CustomerDbPath()), QStringList{"甲"});
}

TEST_F(CustomerFileTest, BothFilesKeepTheDataRootsAndPutTheOwnAsideUntouched) {
    EnsureProgramFolder();
    QFile::copy(own(), shared("客户库.mdb"));
    addPartner(shared("客户库.mdb"), "乙", -100);
    addPartner(own(), "甲", -500);
    const std::string ownBefore = TablesSnapshot(own(), {"客户表", "客户性质", "客户联系人"});
    const std::string sharedBefore = TablesSnapshot(shared("客户库.mdb"), {"客户表", "客户性质", "客户联系人"});
    QFile old(aside());  // an earlier one already aside keeps its name
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    const StartupResult r = RunStartupReaders();
    EXPECT_TRUE(r.notice.startsWith("数据目录已有客户库")) << r.notice.toStdString();
    EXPECT_TRUE(r.notice.contains(aside(2)));
    EXPECT_EQ(TablesSnapshot(shared("客户库.mdb"), {"客户表", "客户性质", "客户联系人"}), sharedBefore);
    EXPECT_EQ(TablesSnapshot(aside(2), {"客户表", "客户性质", "客户联系人"}), ownBefore);
    EXPECT_FALSE(QFile::exists(own()));
    EXPECT_EQ(partners(CustomerDbPath()), QStringList{"乙"});
}

TEST_F(CustomerFileTest, NothingMovesWithoutADataRootOrWhenItIsTheProgramFolder) {
    addPartner(own(), "甲", -500);
    const struct {
        const char* what;
        QString row3, row5;
    } cases[] = {{"standalone", root(), "0"}, {"network without a data root", "", "1"}, {"the program folder", home(), "1"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        WritePositional(LocalDbPath(), "参数表", "内容", 3, k.row3);
        WritePositional(LocalDbPath(), "参数表", "内容", 5, k.row5);
        EXPECT_TRUE(RunStartupReaders().notice.isEmpty());
        EXPECT_EQ(partners(own()), QStringList{"甲"});
        EXPECT_EQ(CustomerDbPath(), own());
    }
    EXPECT_FALSE(QFile::exists(shared("客户库.mdb")));
}

// args: program folder, data root, the file step to end at.
const bool registered = [] {
    RegisterWorker("customer-file-cut", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const int at = args.value(2).toInt();
        int steps = 0;
        db::SetFileStepHook([&] {
            if (++steps == at) _exit(9);
        });
        const QString told = SettleCustomerFile(args.value(1));
        std::printf("%d %s\n", steps, told.isEmpty() ? "silent" : "told");
        return 0;
    });
    return true;
}();

TEST_F(CustomerFileTest, AStartCutAtAnyFileStepLeavesOneUsableFile) {
    int completedAt = 0;
    for (int at = 1; completedAt == 0 && at < 20; ++at) {
        SCOPED_TRACE(at);
        for (const QString& f : {own(), shared("客户库.mdb"), aside()}) db::RemoveDatabaseFile(f);
        EnsureProgramFolder();
        addPartner(own(), "甲", -500);
        // What an earlier cut in the middle of the copy left under the passing name.
        QFile part(shared("客户库.mdb.part"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("half a file");
        part.close();

        QProcess p;
        p.start(TestExecutable(), {"--worker", "customer-file-cut", home(), root(), QString::number(at)});
        ASSERT_TRUE(p.waitForFinished(30000));
        if (p.exitCode() == 0) completedAt = at;
        // The next start settles what the cut left: the partner is under the data root, and the own
        // file is aside (or, cut before the data root had one, moved now).
        SettleCustomerFile(root());
        EXPECT_EQ(partners(shared("客户库.mdb")), QStringList{"甲"});
        EXPECT_EQ(db::CheckDatabase(shared("客户库.mdb")), "");
        EXPECT_FALSE(QFile::exists(own()));
        EXPECT_EQ(partners(aside()), QStringList{"甲"});
        EXPECT_FALSE(QFile::exists(shared("客户库.mdb.part")));
    }
    EXPECT_GT(completedAt, 1);  // it was cut at least once
}

}  // namespace
