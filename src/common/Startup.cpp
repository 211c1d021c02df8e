/*
 * Runs the settings readers in a fixed order and reports the outcome in a StartupResult. The path
 * and parameters come first because NetAllowed and DataRoot decide between standalone and network
 * operation. The remaining readers run once DataRoot is settled.
 */
#include "common/Startup.h"

#include "common/CustomerFile.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "common/Widths.h"
#include "platform/db/Mounts.h"

StartupResult RunStartupReaders() {
    StartupResult r;
    LoadPathColor();
    LoadParams();
    if (NetAllowed < 1) {
        r.modeText = QStringLiteral("单机版");
        // The configured path survives in DataRootSetting.
        DataRoot.clear();
        NetMode = false;
    } else {
        NetMode = true;
        if (!DataRootSetting.isEmpty()) {
            if (FileExists(DataRoot + "/mdb/收银表.mdb") == 1) {
                r.modeText = QStringLiteral("网络版:连接成功");
                // A data root a newer build upgraded is left exactly as it is, its customer file too.
                RefuseNewerSharedFiles(DataRoot);
                r.notice = SettleCustomerFile(DataRoot);
                UpgradeSharedFiles(DataRoot);
                r.mountWarning = DataRootMountWarning(DataRoot);
            } else {
                // NetMode stays true after a failed connection, so it does not prove that a data
                // root is in use; networkFailed and the empty DataRoot tell the difference.
                r.modeText = QStringLiteral("网络版:连接失败,本地数据库");
                r.networkFailed = true;
                DataRoot.clear();
            }
        } else {
            r.modeText = QStringLiteral("网络版");
        }
    }
    LoadItemCaptions();
    LoadStockWidth();
    LoadOptions();
    // Selling prices set from cost need the markups from the start, not only after the price window ran.
    LoadPriceMarkups();
    LoadInstallSettings();
    return r;
}

QString DataRootMountWarning(const QString& dataRoot) {
    const auto m = db::MountOf(dataRoot + "/mdb");
    if (!m) return {};
    const QString help = QStringLiteral("帮助“两台工作站共用一个数据目录”");
    // Asked before MountFault so that a file system that cannot be judged gets its own warning;
    // below, an empty fault means silence.
    if (!db::MountJudged(*m))
        return QStringLiteral("数据目录所在的文件夹%1(%2文件系统)的文件锁和缓存,本程序无法判断是否适合多台工作站共用。"
                              "请按%3核对它须具备的条件。")
            .arg(m->source, m->fsType, help);
    const QString fault = db::MountFault(*m);
    if (fault.isEmpty()) return {};
    return QStringLiteral("数据目录所在的网络文件夹%1的挂载选项(%2)让工作站自己缓存文件或加锁,"
                          "多台工作站同时使用可能损坏数据。请按%3重新挂载。")
        .arg(m->source, fault, help);
}
