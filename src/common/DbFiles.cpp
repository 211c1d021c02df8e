#include "common/DbFiles.h"

#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const std::vector<DbFileInfo>& DbFiles() {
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

void EnsureProgramFolder() {
    const QString root = ProgramFolder();
    ensureFolder(root + "/mdb");
    db::RemoveStaleSuperJournals(root + "/mdb");
    for (const auto& f : DbFiles()) db::InstallSchema(root + "/mdb/" + f.fileName, SchemaScript(f), true);
    ensureFolder(root + "/music");
    for (const char* wav : {"22.WAV", "no.WAV"}) {
        const QString target = MusicPath(wav);
        if (!QFileInfo::exists(target)) {
            QFile::copy(QStringLiteral(":/music/") + wav, target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
}

void UpgradeSharedFiles(const QString& dataRoot) {
    db::RemoveStaleSuperJournals(dataRoot + "/mdb");
    for (const auto& f : DbFiles()) {
        if (!f.shared) continue;
        const QString path = dataRoot + "/mdb/" + f.fileName;
        if (QFileInfo::exists(path)) db::InstallSchema(path, SchemaScript(f), false);
    }
}
