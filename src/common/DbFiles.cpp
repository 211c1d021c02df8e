/*
 * Creates and upgrades the database files from scripts embedded in the program, driven by one
 * table of file names, scripts and a shared flag. filesIn turns that table into paths with their
 * scripts, and installAll checks them all before it installs them one by one. The program folder
 * gets the complete set, created where missing; a data root gets only the shared files, and only
 * those already there. Failures leave as exceptions, so a caller that goes on has passed every
 * step.
 */
#include "common/DbFiles.h"

#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const std::vector<DbFileInfo>& DbFiles() {
    // Built once and kept until the program ends, so the pointers DbFileNamed returns into it stay
    // valid.
    static const std::vector<DbFileInfo> files{
        {"菜单表.mdb", ":/schema/menu.sql", true},      {"收银表.mdb", ":/schema/cash.sql", true},
        {"会员卡.mdb", ":/schema/card.sql", true},      {"服务.mdb", ":/schema/service.sql", true},
        {"lib.mdb", ":/schema/lib.sql", true},          {"car.mdb", ":/schema/car.sql", true},
        {"local.mdb", ":/schema/local.sql", false},     {"客户库.mdb", ":/schema/customer.sql", true},
        {"LocalUser.mdb", ":/schema/localuser.sql", false}, {"back.mdb", ":/schema/back.sql", false},
    };
    return files;
}

static QString readScript(const QString& resource) {
    QFile in(resource);
    if (!in.open(QIODevice::ReadOnly)) throw db::Error(QStringLiteral("程序缺少数据库结构: %1").arg(resource));
    return QString::fromUtf8(in.readAll());
}

QString SchemaScript(const DbFileInfo& f) {
    QString script = readScript(f.schema);
    // The pinyin dictionary's rows are generated at build time, apart from local.sql.
    if (f.schema == QLatin1String(":/schema/local.sql"))
        script += '\n' + readScript(QStringLiteral(":/schema/pinyin.sql"));
    return script;
}

static void ensureFolder(const QString& path) {
    if (!QDir().mkpath(path)) throw db::Error(QStringLiteral("无法建立文件夹: %1").arg(path), path);
}

// Every file is judged before any is upgraded: one that a newer build brought further means this
// build touches none of them.
static std::vector<std::pair<QString, QString>> filesIn(const QString& mdb, bool sharedOnly) {
    // Scripts are read here for the whole list, so a missing resource throws before installAll has
    // changed a file.
    std::vector<std::pair<QString, QString>> files;
    for (const auto& f : DbFiles())
        if (f.shared || !sharedOnly) files.emplace_back(mdb + "/" + f.fileName, SchemaScript(f));
    return files;
}

static void installAll(const QString& mdb, bool sharedOnly, bool createIfMissing) {
    const auto files = filesIn(mdb, sharedOnly);
    for (const auto& [path, script] : files) db::RefuseNewer(path, script);
    for (const auto& [path, script] : files)
        if (createIfMissing || QFileInfo::exists(path)) db::InstallSchema(path, script, createIfMissing);
}

void EnsureProgramFolder() {
    const QString root = ProgramFolder();
    ensureFolder(root + "/mdb");
    db::RemoveStaleSuperJournals(root + "/mdb");
    // Not limited to the shared files: the program folder also gets its own copy of each of those.
    installAll(root + "/mdb", false, true);
    ensureFolder(root + "/music");
    for (const char* wav : {"22.WAV", "no.WAV"}) {
        const QString target = MusicPath(wav);
        if (!QFileInfo::exists(target)) {
            QFile::copy(QStringLiteral(":/music/") + wav, target);
            // A file copied out of Qt's resources arrives read-only; the owner gets write access
            // so it can be replaced later. A sound already there is neither overwritten nor has
            // its permissions changed.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
}

void RefuseNewerSharedFiles(const QString& dataRoot) {
    // Checks only, so it can run before anything on the data root is changed.
    for (const auto& [path, script] : filesIn(dataRoot + "/mdb", true)) db::RefuseNewer(path, script);
}

void UpgradeSharedFiles(const QString& dataRoot) {
    db::RemoveStaleSuperJournals(dataRoot + "/mdb");
    installAll(dataRoot + "/mdb", true, false);
}

const DbFileInfo* DbFileNamed(const QString& fileName) {
    for (const auto& f : DbFiles())
        if (f.fileName.compare(fileName, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}
