// The judgement of a data root's mount: what breaks locking or coherence between workstations.
#include "platform/db/Mounts.h"

#include "common/Startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

// As the help on sharing a data root asks: cifs with cache=none, actimeo=0 and byte-range locks; NFS
// hard, with noac, lookupcache=none and its locks on the server. What else a mount shows is named.
TEST(Mounts, TheMountsThatBreakLockingOrCoherenceAreNamed) {
    struct Case {
        const char* line;
        bool judged;
        const char* fault;  // empty: nothing known wrong
    };
    const Case cases[] = {
        {"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro", true, ""},
        {"95 22 0:52 / /srv/venue rw,relatime shared:60 - cifs //nas/moreva rw,vers=3.1.1,cache=none,actimeo=0", true, ""},
        {"95 22 0:52 / /srv/venue rw,relatime - cifs //nas/moreva rw,vers=3.1.1,cache=strict,actimeo=1", true,
         "cache=strict,actimeo=1"},
        {"95 22 0:52 / /srv/venue rw,relatime - cifs //nas/moreva rw,vers=3.1.1,actimeo=0", true, "cache=strict"},
        {"95 22 0:52 / /srv/venue rw,relatime - cifs //nas/moreva rw,vers=3.1.1,cache=none,nobrl,actimeo=0", true, "nobrl"},
        {"95 22 0:52 / /srv/venue rw,relatime - cifs //nas/moreva rw,cache=loose,actimeo=1", true, "cache=loose,actimeo=1"},
        {"95 22 0:52 / /srv/venue rw - cifs //nas/moreva rw,cache=none,acdirmax=0,acregmax=30", true, "acregmax=30"},
        {"95 22 0:52 / /srv/venue rw - smb3 //nas/moreva rw,nobrl,cache=none,actimeo=0", true, "nobrl"},
        {"96 22 0:53 / /srv/venue rw,relatime - nfs4 nas:/moreva rw,vers=4.2,hard,noac,lookupcache=none,local_lock=none",
         true, ""},
        {"96 22 0:53 / /srv/venue rw,relatime - nfs4 nas:/moreva rw,vers=4.2,hard,local_lock=none", true,
         "ac,lookupcache=all"},
        {"96 22 0:53 / /srv/venue rw - nfs nas:/moreva rw,vers=3,hard,noac,lookupcache=pos", true, "lookupcache=pos"},
        {"96 22 0:53 / /srv/venue rw,relatime - nfs nas:/moreva rw,vers=3,nolock,noac,lookupcache=none", true, "nolock"},
        {"96 22 0:53 / /srv/venue rw - nfs nas:/moreva rw,vers=3,noac,lookupcache=none,local_lock=all", true,
         "local_lock=all"},
        {"96 22 0:53 / /srv/venue rw - nfs4 nas:/moreva rw,soft,noac,lookupcache=none,local_lock=posix", true,
         "local_lock=posix,soft"},
        {"97 22 0:54 / /srv/venue rw,nosuid,nodev master:5 - fuse.sshfs nas:/moreva rw,user_id=0", false, ""},
        {"97 22 0:54 / /srv/venue rw - fuse /dev/fuse rw", false, ""},
        {"97 22 0:54 / /srv/venue rw - 9p moreva rw,trans=virtio", false, ""},
        {"97 22 0:54 / /srv/venue rw - ceph 10.0.0.1:/moreva rw,name=venue", false, ""},
    };
    for (const Case& c : cases) {
        const auto m = ParseMountInfoLine(QString::fromUtf8(c.line));
        ASSERT_TRUE(m) << c.line;
        EXPECT_EQ(MountJudged(*m), c.judged) << c.line;
        EXPECT_EQ(MountFault(*m), QString::fromUtf8(c.fault)) << c.line;
    }
    EXPECT_FALSE(ParseMountInfoLine("not a mount line"));
    // A mount point with a space stands escaped.
    const auto spaced = ParseMountInfoLine("98 22 0:55 / /mnt/venue\\040data rw - cifs //nas/a\\040b rw,nobrl");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->mountPoint, "/mnt/venue data");
    EXPECT_EQ(spaced->source, "//nas/a b");
}

// The folder's own mount is the longest mount point above it, the later of two on one point.
TEST(Mounts, AFolderBelongsToTheInnermostMountAboveIt) {
    QTemporaryDir dir;
    const QString info = dir.filePath("mountinfo");
    QFile f(info);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "95 22 0:52 / /srv rw - cifs //nas/all rw,nobrl\n"
            "96 95 0:53 / /srv/venue rw - nfs4 nas:/old rw,nolock\n"
            "97 95 0:54 / /srv/venue rw - nfs4 nas:/moreva rw,hard,noac,lookupcache=none,local_lock=none\n"
            "98 95 0:55 / /srv/venue2 rw - cifs //nas/other rw,nobrl\n");
    f.close();
    SetMountInfoFile(info);
    const auto venue = MountOf("/srv/venue/mdb");
    const auto all = MountOf("/srv/other/mdb");
    const auto local = MountOf("/home/li");
    SetMountInfoFile(dir.filePath("none"));
    const auto unread = MountOf("/srv/venue/mdb");
    SetMountInfoFile({});
    ASSERT_TRUE(venue && all && local);
    EXPECT_EQ(venue->source, "nas:/moreva");
    EXPECT_EQ(MountFault(*venue), "");
    EXPECT_EQ(all->source, "//nas/all");
    EXPECT_EQ(local->fsType, "ext4");
    EXPECT_FALSE(unread);
}

// The warning after the login: what is wrong with a judged mount, or that this one cannot be judged, and
// in both cases the help page that says what the folder must provide.
TEST(Mounts, TheWarningSaysWhatIsWrongOrThatTheFolderCannotBeJudgedAndNamesTheHelp) {
    QTemporaryDir dir;
    const QString info = dir.filePath("mountinfo");
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    struct Case {
        const char* mount;  // type, source and options of the data root's mount
        const char* told;   // empty: nothing to tell
    };
    const Case cases[] = {
        {"cifs //nas/moreva rw,cache=none,actimeo=0", ""},
        {"ext4 /dev/sdb1 rw", ""},
        {"cifs //nas/moreva rw,cache=strict,actimeo=1",
         "数据目录所在的网络文件夹//nas/moreva的挂载选项(cache=strict,actimeo=1)让工作站自己缓存文件或加锁,"
         "多台工作站同时使用可能损坏数据。请按帮助“两台工作站共用一个数据目录”重新挂载。"},
        {"fuse.sshfs nas:/moreva rw",
         "数据目录所在的文件夹nas:/moreva(fuse.sshfs文件系统)的文件锁和缓存,本程序无法判断是否适合多台工作站共用。"
         "请按帮助“两台工作站共用一个数据目录”核对它须具备的条件。"},
    };
    for (const Case& c : cases) {
        QFile f(info);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
        f.write(QStringLiteral("95 22 0:52 / %1 rw - %2\n").arg(root, QString::fromUtf8(c.mount)).toUtf8());
        f.close();
        SetMountInfoFile(info);
        EXPECT_EQ(DataRootMountWarning(root), QString::fromUtf8(c.told)) << c.mount;
        SetMountInfoFile({});
    }
}

}  // namespace
