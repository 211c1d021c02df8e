#pragma once
// The start-up readers in their order, with the choice of standalone or
// network operation between them. The main window calls this as it loads.
#include <QString>

struct StartupResult {
    QString modeText;        // "单机版", "网络版", "网络版:连接成功" or "网络版:连接失败,本地数据库"
    bool networkFailed = false;
    QString notice;          // what start-up did to the files, to be told; empty: nothing
    QString mountWarning;    // the data root's network folder lacks what sharing needs, told after the login
};

// Errors of the readers reach the caller unchanged.
StartupResult RunStartupReaders();

// The warning for a data root whose mount is known to break locking or coherence; empty when none is known.
QString DataRootMountWarning(const QString& dataRoot);
