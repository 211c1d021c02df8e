#pragma once
// The branch the list hands to the FTP transfer: set by the list before it opens the
// transfer window, read by that window while it loads.
#include <QString>

namespace branches {

struct BranchRow {
    QString remoteName;  // 远程文件名称
    QString path;        // 数据库路径: the folder holding the branch's mdb folder
    bool headOffice = false;  // the list's row 1
    QString name{};      // 分店名称
};

inline BranchRow TransferBranch;

}  // namespace branches
