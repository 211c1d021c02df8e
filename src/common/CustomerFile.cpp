#include "common/CustomerFile.h"

#include "common/Paths.h"
#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {

const QString kFile = QStringLiteral("客户库.mdb");

// A file that cannot be read is kept aside as well: it is nobody's to throw away.
bool holdsPartners(const QString& path) {
    try {
        auto c = db::Connection::open(path);
        return c->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM 客户表) OR EXISTS (SELECT 1 FROM 客户联系人)")).toBool();
    } catch (const std::exception& e) {
        qCWarning(lcCommon, "%s not read, kept aside as holding partners: %s", qUtf8Printable(path), e.what());
        return true;
    }
}

// The own file under the first free name beside it: 客户库-本机.mdb, 客户库-本机2.mdb, ...
QString renameAside(const QString& own) {
    const QString folder = QFileInfo(own).absolutePath();
    QString aside;
    for (int n = 1;; ++n) {
        aside = folder + QStringLiteral("/客户库-本机%1.mdb").arg(n == 1 ? QString() : QString::number(n));
        if (!QFileInfo::exists(aside)) break;
    }
    if (!db::RenameOver(own, aside)) throw db::Error(QStringLiteral("本机的客户库无法改名: %1").arg(own), own);
    QFile::remove(own + "-journal");
    return aside;
}

}  // namespace

QString SettleCustomerFile(const QString& dataRoot) {
    if (dataRoot.isEmpty()) return {};
    const QString ownFolder = ProgramFolder() + "/mdb", sharedFolder = dataRoot + "/mdb";
    const QString ownCanonical = QFileInfo(ownFolder).canonicalFilePath();
    if (!ownCanonical.isEmpty() && ownCanonical == QFileInfo(sharedFolder).canonicalFilePath()) return {};
    const QString own = ownFolder + '/' + kFile, shared = sharedFolder + '/' + kFile;
    if (!QFileInfo::exists(own)) return {};
    // Two workstations starting together: one moves its file, the other then finds it there.
    QLockFile lock(shared + ".lock");
    lock.setStaleLockTime(60000);
    if (!lock.tryLock(10000)) return {};
    try {
        if (!QFileInfo::exists(shared)) {
            // Whole under a passing name first, so the data root never holds half a file.
            const QString part = shared + ".part";
            db::CopyDatabase(own, part);
            if (!db::RenameOver(part, shared)) {
                db::RemoveDatabaseFile(part);
                throw db::Error(QStringLiteral("文件无法改名: %1").arg(part), part);
            }
            const QString aside = renameAside(own);
            return QStringLiteral("本机的客户库已移到数据目录,各工作站从此共用这一个客户库:\n%1\n本机原来的文件已改名为:\n%2")
                .arg(QDir::toNativeSeparators(shared), QDir::toNativeSeparators(aside));
        }
        if (!holdsPartners(own)) return {};
        const QString aside = renameAside(own);
        return QStringLiteral("数据目录已有客户库,本工作站使用它:\n%1\n本机原来的客户库没有并入,原样保留并改名为:\n%2")
            .arg(QDir::toNativeSeparators(shared), QDir::toNativeSeparators(aside));
    } catch (const db::Error& e) {
        return QStringLiteral("本机的客户库未能移到数据目录:\n%1").arg(e.message());
    }
}
