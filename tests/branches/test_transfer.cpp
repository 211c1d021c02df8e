// The transfer of a branch's databases through a real FTP server on the loopback.
#include "Fixture.h"
#include "FtpServer.h"

#include "app/Areas.h"
#include "branches/Branches.h"
#include "branches/Frm分店汇总.h"
#include "branches/Frm远程传送.h"
#include "branches/FtpSettings.h"
#include "branches/Transfer.h"
#include "common/Paths.h"
#include "common/Windows.h"
#include "platform/db/Database.h"
#include "platform/db/Files.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScopedChange.h"

#include <QDirIterator>

namespace {

// Six characters, two of them outside ASCII, so each login also proves that the encoding survives
// the settings, the client and the server.
const QString kPassword = QStringLiteral("pw-秘密1");

// Tells copies of car.mdb apart by the first row of 基本参数, as MarkOf does for the other databases.
QString marker(const QString& path) {
    return db::Connection::open(path)->scalar("SELECT 内容 FROM 基本参数 ORDER BY rowid LIMIT 1").toString();
}
void setMarker(const QString& path, const QString& value) {
    db::Connection::open(path)->exec(
        "UPDATE 基本参数 SET 内容=? WHERE rowid=(SELECT rowid FROM 基本参数 ORDER BY rowid LIMIT 1)", {value});
}
// Paths are cut to what follows the root, such as "/www/shop/car2.mdb", and sorted because
// QDirIterator promises no order. Comparing the whole list also catches files that should not be
// there.
QStringList filesUnder(const QString& root) {
    QStringList out;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        out << it.next().mid(root.size());
    out.sort();
    return out;
}

// Each test gets its own FTP server and a local car.mdb and lib.mdb with known marks. A test
// drives Frm远程传送 by its handlers, or calls Upload and Download directly, and then looks at three
// places: the status in Label6, the files under the server's root, and the marks in the local
// databases. The marks show which copy of a file ended up where, which the file names alone
// cannot.
class TransferTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A missing package fails the test instead of skipping it, so the transfer cannot go
        // untested unnoticed. The fatal failure also keeps the body from running without a server.
        if (!FtpServer::Available()) GTEST_FAIL() << "python3-pyftpdlib or python3-openssl is not installed (tools/deps installs them)";
        server_ = std::make_unique<FtpServer>(kPassword);
        ASSERT_GT(server_->port(), 0);
        // The remote folder has to exist beforehand: an upload into a folder that is not there is
        // refused, not helped by creating it.
        QDir().mkpath(server_->www("shop"));
        setMarker(mdb("car.mdb"), "car-local");
        SetMark(mdb("lib.mdb"), "lib-local");
    }
    void TearDown() override {
        server_.reset();
        WindowTest::TearDown();
    }
    // The window on a branch of this program folder, N "2", with these settings.
    std::unique_ptr<Frm远程传送> open(const QString& remote = "2", const QString& folder = "shop",
                                      const QString& password = kPassword, const QString& server = "127.0.0.1") {
        // The settings and TransferBranch have to be in place before Form_Load, which fills the
        // boxes from them.
        branches::StoreFtpSettings({server, FtpServer::kUser, password, folder});
        branches::TransferBranch = {remote, home(), false, "二店"};
        auto w = std::make_unique<Frm远程传送>();
        w->endpoint.port = server_->port();
        w->endpoint.resolve = {QStringLiteral("ftp:%1:127.0.0.1").arg(server_->port())};
        w->endpoint.caFile = server_->certificate();
        w->Form_Load();
        return w;
    }
    std::unique_ptr<FtpServer> server_;
};

TEST_F(TransferTest, UploadSendsBothDatabasesAndTheStampThatFetchBack) {
    auto w = open();
    EXPECT_EQ(w->Text6->text(), home() + "/mdb/");
    EXPECT_EQ(w->Text5->text(), "2");
    EXPECT_EQ(w->Text3->displayText(), QString(kPassword.size(), '*'));
    for (QLineEdit* t : {w->Text1, w->Text2, w->Text3, w->Text4, w->Text5, w->Text6}) EXPECT_TRUE(t->isReadOnly());

    // Before a connection nothing happens.
    w->SmartNetXpButton上传_Click();
    w->SmartNetXpButton下载_Click();
    EXPECT_EQ(w->Label6->text(), "");
    EXPECT_TRUE(filesUnder(server_->root()).isEmpty());

    w->SmartNetXpButton连接_Click();
    EXPECT_EQ(w->Label6->text(), "连接成功!");
    EXPECT_EQ(w->Label9->text(), "");  // no stamp yet
    w->SmartNetXpButton上传_Click();
    EXPECT_EQ(w->Label6->text(), "上传成功!");
    // The remote name "2" is put between base name and extension. The exact list also shows that
    // no file was left under its temporary .uploading name.
    EXPECT_EQ(filesUnder(server_->root()), QStringList({"/www/shop/car2.mdb", "/www/shop/lib2.mdb", "/www/shop/move2.txt"}));
    for (const QString f : {"car2.mdb", "lib2.mdb"}) EXPECT_EQ(db::CheckDatabase(server_->www("shop") + "/" + f), "");
    EXPECT_EQ(marker(server_->www("shop") + "/car2.mdb"), "car-local");
    EXPECT_EQ(MarkOf(server_->www("shop") + "/lib2.mdb"), "lib-local");
    QFile stamp(server_->www("shop") + "/move2.txt");
    ASSERT_TRUE(stamp.open(QIODevice::ReadOnly));
    // The date, the time, and the pair as it lies on the server.
    const QByteArray stamped = stamp.readAll();
    // Only the start is matched, two lines ended by CR LF; the lines that vouch for the pair
    // follow and are parsed by VouchedBy.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d\r\n\d\d:\d\d:\d\d\r\n)").match(QString::fromLatin1(stamped)).hasMatch());
    const std::vector<branches::Vouched> vouched = branches::VouchedBy(stamped);
    ASSERT_EQ(vouched.size(), 2u);
    // The fingerprint is computed afresh from the file on the server, so equality means that the
    // stamp describes what really arrived, car first and lib second.
    EXPECT_EQ(vouched[0], branches::Fingerprint("car2.mdb", server_->www("shop") + "/car2.mdb"));
    EXPECT_EQ(vouched[1], branches::Fingerprint("lib2.mdb", server_->www("shop") + "/lib2.mdb"));

    // Fetched back over changed local files: the uploaded rows return.
    setMarker(mdb("car.mdb"), "changed");
    SetMark(mdb("lib.mdb"), "changed");
    w->SmartNetXpButton下载_Click();
    EXPECT_EQ(w->Label6->text(), "下载成功!");
    EXPECT_EQ(marker(mdb("car.mdb")), "car-local");
    EXPECT_EQ(MarkOf(mdb("lib.mdb")), "lib-local");
    EXPECT_EQ(db::CheckDatabase(mdb("car.mdb")), "");
    // The remote name must not stay behind in the local folder; the download ends up under
    // car.mdb.
    EXPECT_FALSE(QFile::exists(mdb("car2.mdb")));

    // The stamp as the server holds it, read at the next connection.
    ASSERT_TRUE(QFile::remove(server_->www("shop") + "/move2.txt"));
    QFile made(server_->www("shop") + "/move2.txt");
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("2008-5-20\r\n14:05:33\r\n");
    made.close();
    w->SmartNetXpButton连接_Click();
    // The two lines are shown as they stand, joined by two spaces: the month stays "5" and is not
    // padded to "05".
    EXPECT_EQ(w->Label9->text(), "2008-5-20  14:05:33");
    EXPECT_TRUE(ui::ShownMessages().empty());
    w->SmartNetXpButton返回_Click();
}

TEST_F(TransferTest, DownloadTakesOnlySoundDatabasesAndBothOrNeither) {
    const QString shop = server_->www("shop");
    ASSERT_TRUE(db::Connection::open(mdb("lib.mdb")));
    db::CopyDatabase(mdb("lib.mdb"), shop + "/lib2.mdb");
    SetMark(shop + "/lib2.mdb", "lib-remote");
    // The stamp is made to fit what lies on the server, so the refusal below is due to the missing
    // file and not to the stamp.
    server_->vouch("shop");
    auto w = open();
    w->SmartNetXpButton连接_Click();
    // car2.mdb is not on the server: lib.mdb is not taken alone, and the status names the file and the reply.
    w->SmartNetXpButton下载_Click();
    const QString missing = w->Label6->text();
    EXPECT_TRUE(missing.startsWith("下载失败! car2.mdb: 550")) << missing.toStdString();
    EXPECT_EQ(MarkOf(mdb("lib.mdb")).toStdString(), "lib-local");
    EXPECT_EQ(marker(mdb("car.mdb")).toStdString(), "car-local");

    // A car2.mdb that is no database, and one without the tables of car.mdb.
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        const char* told;
    };
    // Three ways for car2.mdb to be unusable: no database at all, a sound database with the tables
    // of lib.mdb, and a real car.mdb with 4096 bytes overwritten in the middle. The last keeps its
    // header, so looking at the start of the file is not enough to find it out.
    const std::vector<Case> cases{
        {"no database", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(QByteArray(8192, 'x')); }, "car2.mdb: "},
        {"another file's tables", [&](const QString& p) { db::CopyDatabase(mdb("lib.mdb"), p); }, "car2.mdb: 不是 car.mdb 的数据库"},
        {"damaged pages",
         [&](const QString& p) {
             db::CopyDatabase(mdb("car.mdb"), p);
             QFile f(p);
             // ReadWrite keeps the content; WriteOnly would empty the file on opening, and it
             // would no longer be a database damaged in the middle.
             f.open(QIODevice::ReadWrite);
             f.seek(f.size() / 2);
             f.write(QByteArray(4096, '\x7f'));
         }, "car2.mdb: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(shop + "/car2.mdb");
        c.make(shop + "/car2.mdb");
        // Vouched again after each change. With a stamp for the former file the download would be
        // refused as an incomplete upload, and the check of the database itself would go untested.
        server_->vouch("shop");
        w->SmartNetXpButton下载_Click();
        // Only the beginning is compared, since for two of the cases the text after the file name
        // is left open.
        EXPECT_TRUE(w->Label6->text().startsWith(QStringLiteral("下载失败! ") + c.told)) << w->Label6->text().toStdString();
        EXPECT_EQ(marker(mdb("car.mdb")).toStdString(), "car-local");
        EXPECT_EQ(MarkOf(mdb("lib.mdb")).toStdString(), "lib-local");
        EXPECT_EQ(db::CheckDatabase(mdb("car.mdb")), "");
        EXPECT_TRUE(branches::DownloadLeftovers(mdb("")).isEmpty());
    }

    // Both sound, but the stamp vouches for another pair: a cut-off upload; nothing local changes.
    db::CopyDatabase(mdb("car.mdb"), shop + "/car2.mdb");
    setMarker(shop + "/car2.mdb", "car-remote");
    // The list of local files before the refusals, to show that none of them leaves a file behind
    // or takes one away.
    const QStringList before = filesUnder(mdb(""));
    const std::vector<std::function<void()>> unvouched{
        [&] { QFile::remove(shop + "/move2.txt"); },
        [&] { setMarker(shop + "/car2.mdb", "car-changed"); },  // changed after the stamp
        [&] {
            QFile f(shop + "/move2.txt");
            f.open(QIODevice::WriteOnly);
            f.write("2008-5-20\r\n14:05:33\r\n");  // a stamp that names no pair
        },
    };
    for (std::size_t i = 0; i < unvouched.size(); ++i) {
        SCOPED_TRACE(i);
        // Starts each case from a stamp that fits, so the one change made next is the sole reason
        // for the refusal, whatever the case before it left.
        server_->vouch("shop");
        unvouched[i]();
        w->SmartNetXpButton下载_Click();
        EXPECT_EQ(w->Label6->text(), "下载失败! 分店二店的数据上传不完整,请分店重新上传");
        EXPECT_EQ(marker(mdb("car.mdb")).toStdString(), "car-local");
        EXPECT_EQ(MarkOf(mdb("lib.mdb")).toStdString(), "lib-local");
        EXPECT_EQ(filesUnder(mdb("")), before);
    }
    // The second case left "car-changed" in the file. The mark is put back first and the stamp
    // made after it, as the other order would leave a stamp that does not fit.
    setMarker(shop + "/car2.mdb", "car-remote");
    server_->vouch("shop");
    w->SmartNetXpButton下载_Click();
    EXPECT_EQ(w->Label6->text().toStdString(), "下载成功!");
    EXPECT_EQ(marker(mdb("car.mdb")).toStdString(), "car-remote");
    EXPECT_EQ(MarkOf(mdb("lib.mdb")).toStdString(), "lib-remote");
    EXPECT_TRUE(branches::DownloadLeftovers(mdb("")).isEmpty());
}

// A head office downloading while the branch uploads, at each step of the upload: the old pair
// until the first rename, then refused as under way with a word to come back later until the
// stamp takes its name, then the new pair.
TEST_F(TransferTest, ADownloadBesideAnUploadUnderWayTakesAWholePairOrSaysToDownloadLater) {
    // The head office is played by a second local folder, so both sides of the transfer run in one
    // process against one server.
    const QString shop = server_->www("shop"), head = home() + "/head/mdb/";
    ASSERT_TRUE(QDir().mkpath(head));
    // Three marks tell the pairs apart: "old" lies on the server, "head" is what the office has
    // before its first download, and "new" is what the branch is about to send.
    for (const QString base : {"car", "lib"}) {
        db::CopyDatabase(mdb(base + ".mdb"), shop + "/" + base + "2.mdb");
        SetMark(shop + "/" + base + "2.mdb", "old");
        db::CopyDatabase(mdb(base + ".mdb"), head + base + ".mdb");
        SetMark(head + base + ".mdb", "head");
        SetMark(mdb(base + ".mdb"), "new");
    }
    server_->vouch("shop");
    QStringList seen;
    bool downloading = false;
    branches::SetTransferStepHook([&](const QString& step) {
        // Download reports its steps to the same hook, so without this return each step would
        // start another download inside the one running.
        if (downloading) return;  // the download's own steps
        const ui::ScopedValue inside(downloading, true);
        // A session of its own for each step, beside the branch's, which is in the middle of its
        // upload.
        ftp::Client office(server_->endpoint(kPassword));
        QString why;
        const bool taken = office.login() && branches::Download(office, {head, "2", "shop", "二店"}, &why);
        // A success records the marks of both files, so a mixed pair would show as "new/old"; a
        // refusal records its reason.
        seen << step + ": " + (taken ? MarkOf(head + "car.mdb") + "/" + MarkOf(head + "lib.mdb") : why);
    });
    ftp::Client branch(server_->endpoint(kPassword));
    ASSERT_TRUE(branch.login());
    QString why;
    const bool sent = branches::Upload(branch, {home() + "/mdb/", "2", "shop"}, &why);
    // Taken off before the ASSERT, which may leave the test: the hook refers to local variables
    // that would then be gone.
    branches::SetTransferStepHook({});
    ASSERT_TRUE(sent) << why.toStdString();
    const QString later = "分店二店的数据正在上传,请稍后再下载 (上传如已中断,请分店重新上传)";
    // The files are all sent under temporary names first, so the old pair stays whole for four
    // steps. After car2.mdb is renamed, a new car lies beside an old lib; after lib2.mdb both are
    // new, but the stamp still vouches for the old pair. Renaming the stamp last is what makes the
    // new pair valid.
    EXPECT_EQ(seen, QStringList({"removed leftovers: old/old", "sent car2.mdb: old/old", "sent lib2.mdb: old/old",
                                 "sent move2.txt: old/old", "renamed car2.mdb: " + later, "renamed lib2.mdb: " + later,
                                 "renamed move2.txt: new/new"}));
    EXPECT_TRUE(branches::DownloadLeftovers(head).isEmpty());
}

TEST_F(TransferTest, UploadRemovesWhatACutOffUploadLeftFirstAndShowsTheUploadTime) {
    const QString shop = server_->www("shop");
    auto leave = [&](const QString& name) {
        QFile f(shop + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One MiB of filler under the temporary name, like a transfer that broke off halfway.
        f.write(QByteArray(1 << 20, 'p'));
    };
    leave("lib2.mdb.uploading");
    leave("car2.mdb.uploading");
    auto w = open();
    w->SmartNetXpButton连接_Click();
    // Without a local car.mdb nothing is sent, yet the leftovers are gone first; the status names the file.
    ASSERT_TRUE(QFile::rename(mdb("car.mdb"), mdb("car.mdb.away")));
    // The upload fails for want of the local file, yet the server must be empty afterwards: the
    // cleaning comes before the look at the local files.
    w->SmartNetXpButton上传_Click();
    EXPECT_EQ(w->Label6->text(), QStringLiteral("上传失败! 找不到本地文件 ") + mdb("car.mdb"));
    EXPECT_TRUE(filesUnder(server_->root()).isEmpty()) << filesUnder(server_->root()).join(' ').toStdString();
    EXPECT_EQ(w->Label9->text(), "");

    ASSERT_TRUE(QFile::rename(mdb("car.mdb.away"), mdb("car.mdb")));
    leave("lib2.mdb.uploading");
    w->SmartNetXpButton上传_Click();
    EXPECT_EQ(w->Label6->text().toStdString(), "上传成功!");
    EXPECT_EQ(filesUnder(server_->root()), QStringList({"/www/shop/car2.mdb", "/www/shop/lib2.mdb", "/www/shop/move2.txt"}));
    // 最后上传日期: the stamp just sent, as a connection would read it.
    const QString shown = w->Label9->text();
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d  \d\d:\d\d:\d\d$)").match(shown).hasMatch()) << shown.toStdString();
    // The label was set by the upload itself; connecting again reads the stamp from the server,
    // and both ways have to give the same text.
    w->SmartNetXpButton连接_Click();
    EXPECT_EQ(w->Label9->text(), shown);
}

TEST_F(TransferTest, RefusalsAndFailuresLandNothingOutsideTheFolder) {
    {
        auto w = open("2", "shop", "wrong");
        w->SmartNetXpButton连接_Click();
        EXPECT_EQ(w->Label6->text(), "连接失败!");
        EXPECT_FALSE(w->connected());
        // Without a connection the upload does nothing, so the message of the failed login stays.
        w->SmartNetXpButton上传_Click();
        EXPECT_EQ(w->Label6->text(), "连接失败!");
    }
    {
        // An empty remote name does not hinder the connection. Upload and download each answer
        // with one message box, two in all, and leave the status of the connection standing.
        auto w = open("");
        w->SmartNetXpButton连接_Click();
        ASSERT_TRUE(w->connected());
        w->SmartNetXpButton上传_Click();
        w->SmartNetXpButton下载_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 2u);
        for (const auto& m : ui::ShownMessages()) {
            EXPECT_EQ(m.text, "没有定义远程文件名");
            EXPECT_EQ(m.title, "提示");
        }
        EXPECT_EQ(w->Label6->text(), "连接成功!");
    }
    // A file name that climbs out of the folder, a folder that does not exist, a folder that
    // climbs although its path leads to the real shop, and a name whose line break would end the
    // FTP command and begin a DELE. All four have to fail and leave no file on the server.
    const std::pair<QString, QString> failing[] = {{"../x", "shop"}, {"2", "missing"}, {"2", "../www/shop"}, {"2\r\nDELE x", "shop"}};
    for (auto& [remote, folder] : failing) {
        SCOPED_TRACE(remote.toStdString() + " in " + folder.toStdString());
        auto w = open(remote, folder);
        w->SmartNetXpButton连接_Click();
        w->SmartNetXpButton上传_Click();
        EXPECT_TRUE(w->Label6->text().startsWith("上传失败! ")) << w->Label6->text().toStdString();
        EXPECT_TRUE(filesUnder(server_->root()).isEmpty()) << filesUnder(server_->root()).join(' ').toStdString();
    }
    // A remote folder that is not there is named, with the server's reply.
    {
        auto w = open("2", "missing");
        w->SmartNetXpButton连接_Click();
        w->SmartNetXpButton上传_Click();
        // The path named is the full one on the server, with /www in front of the folder from the
        // settings.
        EXPECT_TRUE(w->Label6->text().startsWith("上传失败! /www/missing: 550 ")) << w->Label6->text().toStdString();
        w->SmartNetXpButton下载_Click();
        EXPECT_TRUE(w->Label6->text().startsWith("下载失败! /www/missing: 550 ")) << w->Label6->text().toStdString();
    }
    // The server's name inside the folder's name changes nothing.
    QDir().mkpath(server_->www("ftpshop"));
    // The host is "ftp" and the folder "ftpshop". If the host's name were cut out of the path, the
    // files would land in "shop", which SetUp has created, and the list below would show it.
    auto w = open("2", "ftpshop", kPassword, "ftp");
    w->SmartNetXpButton连接_Click();
    w->SmartNetXpButton上传_Click();
    EXPECT_EQ(w->Label6->text(), "上传成功!");
    EXPECT_EQ(filesUnder(server_->root()),
              QStringList({"/www/ftpshop/car2.mdb", "/www/ftpshop/lib2.mdb", "/www/ftpshop/move2.txt"}));
}

TEST_F(TransferTest, LocalFolderComesFromTheBranchRow) {
    struct Case {
        branches::BranchRow row;
        QString remote, folder;
    };
    // With the flag true the program folder is used and the path may be empty. With it false and
    // no path, both boxes stay blank, even though the row has the remote name "3". Otherwise
    // "/mdb/" is added to the path, so /srv/b3 becomes /srv/b3/mdb/.
    const std::vector<Case> cases{
        {{"0", "", true}, "0", ProgramFolder() + "/mdb/"},
        {{"3", "", false}, "", ""},
        {{"3", "/srv/b3", false}, "3", "/srv/b3/mdb/"},
    };
    for (const Case& c : cases) {
        branches::TransferBranch = c.row;
        Frm远程传送 w;
        w.Form_Load();
        EXPECT_EQ(w.Text5->text(), c.remote);
        EXPECT_EQ(w.Text6->text(), c.folder);
    }
}

TEST_F(TransferTest, ListOpensTheTransferOnItsRow) {
    auto c = db::Connection::open(LocalDbPath());
    c->exec("UPDATE 分店表 SET 远程文件名称='9' WHERE rowid=1");
    RegisterAreaWindows();
    // Set inside the handler and checked at the end: if the window never opened, the expectations
    // in the handler would be passed over in silence.
    bool shown = false;
    ui::OnModal("Frm远程传送", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm远程传送*>(d);
        EXPECT_EQ(w.windowTitle(), "远程传送");
        EXPECT_EQ(w.Text5->text(), "9");
        EXPECT_EQ(w.Text6->text(), ProgramFolder() + "/mdb/");
        // The handler has to close the window, or the click in the list that opened it would not
        // return.
        w.SmartNetXpButton返回_Click();
    });
    Frm分店汇总 list;
    list.Form_Load();
    list.SmartNetXpButton上传_Click();
    EXPECT_TRUE(shown);
}

// The marker decides which way a broken download is settled. Where it exists both new files had
// arrived, so the replacing is carried through; where it does not, the .download files are deleted
// and the old pair stays.
TEST_F(TransferTest, StartUpSettlesEveryBranchFolderOfTheTable) {
    // Branch b: a download cut off after its marker; branch c: one cut off before it.
    const QString b = home() + "/b", c = home() + "/c";
    for (const QString& f : {b, c}) {
        QDir().mkpath(f + "/mdb");
        for (const QString base : {"car", "lib"}) {
            db::CopyDatabase(mdb(base + ".mdb"), f + "/mdb/" + base + ".mdb");
            SetMark(f + "/mdb/" + base + ".mdb", "old");
            db::CopyDatabase(mdb(base + ".mdb"), f + "/mdb/" + base + ".mdb.download");
            SetMark(f + "/mdb/" + base + ".mdb.download", "new");
        }
    }
    // car.mdb of b was written already; the marker names the pair.
    SetMark(b + "/mdb/car.mdb", "new");
    // Leaves b halfway through the replacing: car.mdb is new and its download gone, while lib.mdb
    // is old and its download still waits.
    db::RemoveDatabaseFile(b + "/mdb/car.mdb.download");
    QFile pair(branches::DownloadMarkerPath(b + "/mdb/"));
    ASSERT_TRUE(pair.open(QIODevice::WriteOnly));
    // One line for each file, the downloaded name and the name it is to take, parted by a tab. The
    // car line names a source that is already gone, which must count as done and not as an error.
    pair.write("car.mdb.download\tcar.mdb\nlib.mdb.download\tlib.mdb\n");
    pair.close();
    auto local = db::Connection::open(LocalDbPath());
    // The third branch points to a folder that does not exist; it must add no line to the report,
    // hence two lines for the three rows inserted.
    local->exec("INSERT INTO 分店表 (分店名称, 数据库路径, 远程文件名称) VALUES ('b', ?, 'b'), ('c', ?, 'c'), ('x', '/nowhere', 'x')",
                {b, c});

    const QStringList told = branches::SettleDownloadsAtStart().split('\n');
    ASSERT_EQ(told.size(), 2) << told.join('\n').toStdString();
    EXPECT_EQ(told[0], "上次下载到" + b + "/mdb/的数据库未完成,已完成替换: car.mdb 和 lib.mdb 都是下载的数据。");
    EXPECT_EQ(told[1], "上次下载到" + c + "/mdb/的数据库未完成,已删除下载了一半的文件: car.mdb 和 lib.mdb 都未改变。");
    for (const auto& [f, mark] : {std::pair{b, "new"}, std::pair{c, "old"}}) {
        for (const QString base : {"car", "lib"}) EXPECT_EQ(MarkOf(f + "/mdb/" + base + ".mdb").toStdString(), mark);
        EXPECT_TRUE(branches::DownloadLeftovers(f + "/mdb/").isEmpty());
    }
    // A second run finds nothing left to settle, so a start after a clean one reports nothing.
    EXPECT_EQ(branches::SettleDownloadsAtStart(), "");
}

// Apart from TransferTest because each test here starts its own server, one that demands TLS and
// one that has none.
class TlsTransferTest : public WindowTest {};

TEST_F(TlsTransferTest, LoginRunsOverATrustedCertificateAndAnUntrustedOneIsRefused) {
    if (!FtpServer::Available()) GTEST_FAIL() << "python3-pyftpdlib or python3-openssl is not installed (tools/deps installs them)";
    // The server takes no login without TLS: a connection that succeeds logged in over TLS.
    FtpServer server(kPassword, true);
    ASSERT_GT(server.port(), 0);
    QDir().mkpath(server.www("shop"));
    branches::StoreFtpSettings({"localhost", FtpServer::kUser, kPassword, "shop"});
    branches::TransferBranch = {"2", home(), false};
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted);
        Frm远程传送 w;
        w.endpoint.port = server.port();
        // Ties localhost to the IPv4 loopback, whatever address the system would give for the
        // name.
        w.endpoint.resolve = {QStringLiteral("localhost:%1:127.0.0.1").arg(server.port())};
        // The test's certificate is in no system store.
        w.endpoint.caFile = trusted ? server.certificate() : QString();
        w.Form_Load();
        w.SmartNetXpButton连接_Click();
        EXPECT_EQ(w.Label6->text(), trusted ? "连接成功!" : "连接失败!");
        EXPECT_EQ(w.connected(), trusted);
    }
}

TEST_F(TlsTransferTest, AServerWithoutTlsIsRefusedBeforeTheLoginUnlessPlainTransferIsAllowed) {
    // A server without TLS needs no certificate, so only pyftpdlib is asked for here.
    if (!FtpServer::Available(false)) GTEST_FAIL() << "python3-pyftpdlib is not installed (tools/deps installs it)";
    FtpServer server(kPassword, false);
    ASSERT_GT(server.port(), 0);
    QDir().mkpath(server.www("shop"));
    branches::TransferBranch = {"2", home(), false};
    // The refused round has to come first: it expects an empty server, and the allowed round
    // leaves three files there.
    for (bool allowPlain : {false, true}) {
        SCOPED_TRACE(allowPlain);
        branches::StoreFtpSettings({"127.0.0.1", FtpServer::kUser, kPassword, "shop", allowPlain});
        Frm远程传送 w;
        w.endpoint.port = server.port();
        w.Form_Load();
        w.SmartNetXpButton连接_Click();
        EXPECT_EQ(w.connected(), allowPlain);
        // Pressed in both rounds. After the refusal it must send nothing and leave the reason
        // readable in Label6.
        w.SmartNetXpButton上传_Click();
        if (!allowPlain) {
            EXPECT_EQ(w.Label6->text(), "连接失败! 服务器不支持加密传送,密码未发送。"
                                        "如确需不加密传送,请在“远程定义”中选中“允许不加密传送”。");
            EXPECT_TRUE(filesUnder(server.root()).isEmpty());
        } else {
            EXPECT_EQ(w.Label6->text(), "上传成功!");
            EXPECT_EQ(filesUnder(server.root()), QStringList({"/www/shop/car2.mdb", "/www/shop/lib2.mdb", "/www/shop/move2.txt"}));
        }
    }
    // Refusal and success are both told in the status label, without a message box.
    EXPECT_TRUE(ui::ShownMessages().empty());
}

}  // namespace
