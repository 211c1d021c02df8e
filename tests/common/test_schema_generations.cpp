// The generation of each schema script and of the files it keeps: a script never changes without its
// generation growing, every file is judged before any is upgraded, and a newer one is never touched.
#include "Fixture.h"

#include "common/DbFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

// Each script as it was last given its generation. A script changed: raise its first line
// "-- generation: N" by one and write the new hash and generation here.
const std::map<QString, std::pair<int, QString>> kRecorded{
    {":/schema/back.sql", {1, "f82cf40b8e89534a"}},     {":/schema/car.sql", {2, "25603a57d964837c"}},
    {":/schema/card.sql", {1, "d6d17e4187ca68fd"}},     {":/schema/cash.sql", {1, "c4b8767f00c18036"}},
    {":/schema/customer.sql", {1, "c19e54e57293ab7d"}}, {":/schema/lib.sql", {2, "8ee2c8d3bc7d3898"}},
    {":/schema/local.sql", {1, "1b4e116e514bd856"}},    {":/schema/localuser.sql", {1, "ef3717908efaa24a"}},
    {":/schema/menu.sql", {1, "a99ac7021e2539ac"}},     {":/schema/service.sql", {1, "5c4c1bd08400a357"}},
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SchemaGenerations, AScriptNeverChangesWithoutItsGenerationGrowing) {
    for (const DbFileInfo& f : DbFiles()) {
        const QByteArray text = bytesOf(f.schema);
        ASSERT_FALSE(text.isEmpty()) << f.schema.toStdString();
        const int generation = db::ScriptGeneration(QString::fromUtf8(text));
        EXPECT_GE(generation, 1) << f.schema.toStdString() << " has no first line \"-- generation: N\"";
        const QString hash = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16);
        const auto it = kRecorded.find(f.schema);
        ASSERT_NE(it, kRecorded.end()) << f.schema.toStdString() << ": record {" << generation << ", \""
                                       << hash.toStdString() << "\"} in kRecorded";
        if (hash == it->second.second) {
            EXPECT_EQ(generation, it->second.first) << f.schema.toStdString();
        } else if (generation <= it->second.first) {
            ADD_FAILURE() << f.schema.toStdString() << " changed: raise its generation to " << it->second.first + 1
                          << " and record its new hash in kRecorded";
        } else {
            ADD_FAILURE() << f.schema.toStdString() << ": record {" << generation << ", \"" << hash.toStdString()
                          << "\"} in kRecorded";
        }
    }
}

class SharedFileGenerationTest : public ProgramFolderTest {
protected:
    // A data root holding the seven shared files as this build makes them.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(root.filePath("mdb")));
        for (const DbFileInfo& f : DbFiles())
            if (f.shared) {
                ASSERT_TRUE(QFile::copy(mdb(f.fileName), shared(f.fileName)));
            }
    }
    QString shared(const QString& file) const { return root.filePath("mdb/" + file); }
    static void setGeneration(const QString& path, int generation) {
        db::Connection::open(path)->exec(QStringLiteral("PRAGMA user_version=%1").arg(generation));
    }
    std::map<QString, QByteArray> snapshot(const QString& folder) const {
        std::map<QString, QByteArray> out;
        for (const QString& name : QDir(folder).entryList(QDir::Files)) out[name] = bytesOf(folder + "/" + name);
        return out;
    }
    QTemporaryDir root;
};

// One file of a newer generation among the shared files: none is upgraded, not even one judged before it.
TEST_F(SharedFileGenerationTest, ANewerSharedFileLeavesEverySharedFileAsItWas) {
    const int current = db::ScriptGeneration(SchemaScript(*DbFileNamed("客户库.mdb")));
    {
        auto menu = db::Connection::open(shared("菜单表.mdb"));  // the first upgraded: older, missing a table
        menu->exec("DROP TABLE 餐饮打印宽度");
        menu->exec("PRAGMA user_version=0");
    }
    setGeneration(shared("客户库.mdb"), current + 1);  // the last
    const auto before = snapshot(root.filePath("mdb"));
    try {
        UpgradeSharedFiles(root.path());
        ADD_FAILURE() << "the newer file was not refused";
    } catch (const db::NewerFileError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库文件%1已由较新版本的系统升级").arg(shared("客户库.mdb"))))
            << e.message().toStdString();
    }
    EXPECT_EQ(snapshot(root.filePath("mdb")), before);
    EXPECT_FALSE(db::Connection::open(shared("菜单表.mdb"))->hasTable("餐饮打印宽度"));

    // Brought to this build's generation again, the older one is upgraded as ever.
    setGeneration(shared("客户库.mdb"), current);
    UpgradeSharedFiles(root.path());
    auto menu = db::Connection::open(shared("菜单表.mdb"));
    EXPECT_TRUE(menu->hasTable("餐饮打印宽度"));
    EXPECT_EQ(menu->scalar("PRAGMA user_version").toInt(), db::ScriptGeneration(SchemaScript(*DbFileNamed("菜单表.mdb"))));
}

// The same in the program folder, where the workstation's own files lie beside the shared ones.
TEST_F(SharedFileGenerationTest, ANewerFileInTheProgramFolderLeavesItAsItWas) {
    db::Connection::open(mdb("car.mdb"))->exec("PRAGMA user_version=0");
    setGeneration(mdb("LocalUser.mdb"), db::ScriptGeneration(SchemaScript(*DbFileNamed("LocalUser.mdb"))) + 1);
    const auto before = snapshot(home() + "/mdb");
    EXPECT_THROW(EnsureProgramFolder(), db::NewerFileError);
    EXPECT_EQ(snapshot(home() + "/mdb"), before);
}

// Files made before generations (their user_version a fingerprint of the script) are upgraded and marked.
TEST_F(SharedFileGenerationTest, FilesFromBeforeGenerationsAreUpgradedAndMarked) {
    for (const DbFileInfo& f : DbFiles()) {
        if (!f.shared) continue;
        auto c = db::Connection::open(shared(f.fileName));
        c->exec("PRAGMA application_id=0");
        c->exec("PRAGMA user_version=1234567");
    }
    db::Connection::open(shared("car.mdb"))->exec("DROP TABLE 颜色");
    UpgradeSharedFiles(root.path());
    for (const DbFileInfo& f : DbFiles()) {
        if (!f.shared) continue;
        auto c = db::Connection::open(shared(f.fileName));
        EXPECT_EQ(c->scalar("PRAGMA application_id").toInt(), db::kApplicationId) << f.fileName.toStdString();
        EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), db::ScriptGeneration(SchemaScript(f)))
            << f.fileName.toStdString();
    }
    EXPECT_TRUE(db::Connection::open(shared("car.mdb"))->hasTable("颜色"));
}

}  // namespace
