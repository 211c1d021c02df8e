// The judgement of a data root's mount: what breaks locking or coherence between workstations.
#include "platform/db/Mounts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

TEST(Mounts, TheMountsThatBreakLockingOrCoherenceAreNamed) {
    struct Case {
        const char* line;
        const char* fault;  // empty: nothing known wrong
    };
    const Case cases[] = {
        {"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro", ""},
        {"95 22 0:52 / /srv/venue rw,relatime shared:60 - cifs //nas/moreva rw,vers=3.1.1,cache=none,actimeo=0", ""},
        {"95 22 0:52 / /srv/venue rw,relatime - cifs //nas/moreva rw,vers=3.1.1,cache=strict", ""},
        {"95 22 0:52 / /srv/venue rw,relatime - cifs //nas/moreva rw,vers=3.1.1,cache=none,nobrl", "nobrl"},
        {"95 22 0:52 / /srv/venue rw,relatime - cifs //nas/moreva rw,cache=loose,actimeo=1", "cache=loose"},
        {"95 22 0:52 / /srv/venue rw - smb3 //nas/moreva rw,nobrl", "nobrl"},
        {"96 22 0:53 / /srv/venue rw,relatime - nfs4 nas:/moreva rw,vers=4.2,noac,actimeo=0,local_lock=none", ""},
        {"96 22 0:53 / /srv/venue rw,relatime - nfs nas:/moreva rw,vers=3,nolock,noac", "nolock"},
        {"96 22 0:53 / /srv/venue rw,relatime - nfs nas:/moreva rw,vers=3,local_lock=all", "local_lock=all"},
        {"96 22 0:53 / /srv/venue rw,relatime - nfs4 nas:/moreva rw,local_lock=posix", "local_lock=posix"},
        {"97 22 0:54 / /srv/venue rw,nosuid,nodev master:5 - fuse.sshfs nas:/moreva rw,user_id=0", "fuse.sshfs"},
        {"97 22 0:54 / /srv/venue rw - fuse /dev/fuse rw", "fuse"},
    };
    for (const Case& c : cases) {
        const auto m = ParseMountInfoLine(QString::fromUtf8(c.line));
        ASSERT_TRUE(m) << c.line;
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
            "97 95 0:54 / /srv/venue rw - nfs4 nas:/moreva rw,local_lock=none\n"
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

}  // namespace
