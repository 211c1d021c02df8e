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
    const QString fault = db::MountFault(*m);
    if (fault.isEmpty()) return {};
    return QStringLiteral("数据目录所在的网络文件夹%1(%2)未关闭客户端缓存或不支持文件锁,多台工作站同时使用可能损坏数据")
        .arg(m->source, fault);
}
