#include "Fixture.h"

#include "app/Backups.h"
#include "app/Frm备份管理.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

std::shared_ptr<db::Connection> open(const QString& path) { return db::Connection::open(path); }

QStringList probeValues(const QString& path) {
    QStringList out;
    for (const auto& r : open(path)->query("SELECT 值 FROM 探针 ORDER BY rowid").rows) out << r[0].toString();
    return out;
}

class BackupTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ui::SetTestMode(true);
        ui::ClearShownMessages();
        CurEmployeeId = 0;
        CurEmployeeName = "张三";
        // Every live file gets a table of its own, so each copy can be told apart.
        for (const auto& f : backups::Files()) {
            auto c = open(f.livePath());
            c->exec("CREATE TABLE 探针 (值 TEXT)");
            c->exec("INSERT INTO 探针 VALUES (?)", {f.baseName});
        }
    }
    void TearDown() override {
        ui::ClearShownMessages();
        ProgramFolderTest::TearDown();
    }
    Frm备份管理& form() { return Frm备份管理::Instance(); }
    void load() { form().Form_Load(); }
    void grantSettings() {
        auto c = open(CarDbPath());
        c->exec("INSERT INTO 员工档案 (姓名, 系统设置) VALUES ('老板', 1)");
        CurEmployeeId = std::int32_t(c->lastInsertId());
    }
    void nextNumberIs(qint64 n) {
        auto c = open(BackDbPath());
        c->exec("INSERT INTO 备份表 (编号) VALUES (?)", {n - 1});
        c->exec("DELETE FROM 备份表");
    }
    int catalogueRows() { return backups::Count(); }
    QString copy(const QString& base, qint64 n) { return mdb(base + QString::number(n) + ".mdb"); }
    int existingCopies(qint64 n) {
        int k = 0;
        for (const auto& f : backups::Files()) k += QFileInfo::exists(backups::CopyPath(f, n)) ? 1 : 0;
        return k;
    }
};

const QStringList kBases{"lib", "菜单表", "会员卡", "car", "local", "客户库", "LocalUser", "收银表"};

TEST_F(BackupTest, Backup12MakesTheEightCheckedCopiesAndItsRow) {
    nextNumberIs(12);
    load();
    form().SmartNetXpButton添加_Click();

    ASSERT_EQ(ui::LastMessage(), "数据备份成功!");
    EXPECT_EQ(ui::ShownMessages().back().title, "");
    EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Information);
    EXPECT_EQ(ui::ShownMessages().size(), 1u);  // no question below the limit
    for (const QString& base : kBases) {
        const QString p = copy(base, 12);
        ASSERT_TRUE(QFileInfo::exists(p)) << p.toStdString();
        EXPECT_EQ(backups::CheckDatabase(p), "");
        EXPECT_EQ(probeValues(p), QStringList{base});
    }
    // The shipped rows came along too.
    EXPECT_EQ(open(copy("car", 12))->scalar("SELECT count(*) FROM 基本参数").toInt(),
              open(CarDbPath())->scalar("SELECT count(*) FROM 基本参数").toInt());

    db::Rows r = backups::Catalogue();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toLongLong(), 12);
    EXPECT_EQ(r.rows[0][1].toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(r.rows[0][3].toString(), "张三");
    EXPECT_EQ(r.rows[0][r.columnIndex("文件名称")].toString(), copy("lib", 12));
    EXPECT_EQ(r.rows[0][r.columnIndex("收银表")].toString(), copy("收银表", 12));

    // The grid shows it, marked, with the file column and the hidden ones.
    EXPECT_EQ(form().MSFlexGrid1->rows(), 2);
    EXPECT_EQ(form().MSFlexGrid1->row(), 1);
    EXPECT_EQ(form().MSFlexGrid1->textMatrix(1, 1), "12");
    EXPECT_EQ(form().MSFlexGrid1->colWidthTwips(5), 6000);
    EXPECT_EQ(form().MSFlexGrid1->colWidthTwips(6), 0);
    EXPECT_EQ(form().currentRecord(), 0);
    EXPECT_FALSE(QFileInfo::exists(mdb("服务12.mdb")) || QFileInfo::exists(mdb("back12.mdb")));
}

TEST_F(BackupTest, NetworkBackupCopiesSharedFilesFromTheDataRoot) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.path() + "/mdb"));
    for (const char* name : {"lib.mdb", "收银表.mdb"}) QFile::copy(mdb(name), root.path() + "/mdb/" + name);
    // Only lib and 收银表 are on the share: the backup must fail, naming the missing file, and leave nothing.
    DataRoot = root.path();
    load();
    form().SmartNetXpButton添加_Click();
    EXPECT_TRUE(ui::LastMessage().startsWith("数据备份失败!")) << ui::LastMessage().toStdString();
    EXPECT_TRUE(ui::LastMessage().contains(root.path() + "/mdb/菜单表.mdb")) << ui::LastMessage().toStdString();
    EXPECT_EQ(catalogueRows(), 0);
    EXPECT_EQ(existingCopies(1), 0);

    for (const char* name : {"菜单表.mdb", "会员卡.mdb", "car.mdb"}) QFile::copy(mdb(name), root.path() + "/mdb/" + name);
    open(root.path() + "/mdb/car.mdb")->exec("UPDATE 探针 SET 值='share'");
    form().SmartNetXpButton添加_Click();
    ASSERT_EQ(ui::LastMessage(), "数据备份成功!");
    const qint64 n = backups::Catalogue().rows[0][0].toLongLong();
    EXPECT_EQ(probeValues(copy("car", n)), QStringList{"share"});
    EXPECT_EQ(probeValues(copy("local", n)), QStringList{"local"});
    DataRoot.clear();
}

TEST_F(BackupTest, RestoreBringsBackExactlyTheBackedUpRows) {
    grantSettings();
    load();
    form().SmartNetXpButton添加_Click();
    ASSERT_EQ(ui::LastMessage(), "数据备份成功!");
    const db::Rows before = open(CarDbPath())->query("SELECT * FROM 员工档案 ORDER BY 编号");

    // Later work that the restore must undo, in several files.
    open(CarDbPath())->exec("INSERT INTO 内部帐务 (摘要) VALUES ('之后')");
    open(CarDbPath())->exec("INSERT INTO 探针 VALUES ('之后')");
    open(LibDbPath())->exec("DELETE FROM 探针");
    open(LocalUserDbPath())->exec("DROP TABLE 探针");
    QFile::remove(CardDbPath());  // a missing live file is created
    {
        QFile damaged(CustomerDbPath());  // a live file that is no database any more is replaced whole
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(5000, 'q'));
    }
    auto watcher = open(CarDbPath());  // a connection held open over the restore

    ui::ScriptAnswers({ui::Answer::No});
    form().SmartNetXpButton恢复备份_Click();
    EXPECT_EQ(probeValues(CarDbPath()).size(), 2);  // No changes nothing

    ui::ClearShownMessages();
    ui::ScriptAnswers({ui::Answer::Yes});
    form().SmartNetXpButton恢复备份_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 2u);
    const db::Rows cat = backups::Catalogue();
    EXPECT_EQ(ui::ShownMessages()[0].text,
              "是否确定恢复<" + cat.rows[0][1].toString() + "," + cat.rows[0][2].toString() + ">备份?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "请确认");
    EXPECT_EQ(ui::ShownMessages()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui::LastMessage(), "数据恢复成功!");

    for (const auto& f : backups::Files()) {
        EXPECT_EQ(backups::CheckDatabase(f.livePath()), "");
        EXPECT_EQ(probeValues(f.livePath()), QStringList{f.baseName}) << f.baseName.toStdString();
    }
    EXPECT_EQ(watcher->scalar("SELECT count(*) FROM 内部帐务").toInt(), 0);
    EXPECT_EQ(watcher->query("SELECT * FROM 员工档案 ORDER BY 编号").rows, before.rows);
}

TEST_F(BackupTest, RestoreChecksEveryCopyBeforeTouchingAnyLiveFile) {
    grantSettings();
    const qint64 n = backups::Take("张三");
    open(LibDbPath())->exec("INSERT INTO 探针 VALUES ('之后')");
    {
        QFile last(backups::CopyPath(backups::Files().back(), n));  // the last file restored
        ASSERT_TRUE(last.open(QIODevice::WriteOnly | QIODevice::Truncate));
        last.write(QByteArray(4096, 'x'));
    }
    load();
    ui::ScriptAnswers({ui::Answer::Yes});
    form().SmartNetXpButton恢复备份_Click();
    EXPECT_TRUE(ui::LastMessage().startsWith("数据恢复失败!")) << ui::LastMessage().toStdString();
    EXPECT_TRUE(ui::LastMessage().contains(copy("收银表", n)));
    EXPECT_EQ(probeValues(LibDbPath()), (QStringList{"lib", "之后"}));  // the first file was left alone

    QFile::remove(copy("car", n));
    ui::ScriptAnswers({ui::Answer::Yes});
    form().SmartNetXpButton恢复备份_Click();
    EXPECT_TRUE(ui::LastMessage().contains(copy("car", n)));
    EXPECT_EQ(probeValues(LibDbPath()).size(), 2);
}

TEST_F(BackupTest, ARestoreThatFailsHalfwayPutsBackWhatItReplaced) {
    grantSettings();
    const qint64 n = backups::Take("张三");
    open(LibDbPath())->exec("INSERT INTO 探针 VALUES ('之后')");
    // Another workstation holds the last file locked: its restore fails after the others were written.
    auto holder = db::Connection::open(backups::Files().back().livePath());
    holder->exec("BEGIN EXCLUSIVE");
    db::SetBusyTimeout(200);
    EXPECT_THROW(backups::Restore(n), db::Error);
    db::SetBusyTimeout(db::kBusyTimeoutMs);
    holder->exec("ROLLBACK");
    EXPECT_EQ(probeValues(LibDbPath()), (QStringList{"lib", "之后"}));  // back as it was before the restore
    EXPECT_TRUE(QDir(home() + "/mdb").entryList({"*.restore-keep"}).isEmpty());
}

TEST_F(BackupTest, RestoreDeleteAndCompactNeedTheSettingsRightBackupDoesNot) {
    load();
    form().SmartNetXpButton添加_Click();
    ASSERT_EQ(ui::LastMessage(), "数据备份成功!");
    const qint64 n = backups::Catalogue().rows[0][0].toLongLong();
    open(LibDbPath())->exec("INSERT INTO 探针 VALUES ('之后')");
    const QByteArray menuBytes = [&] { QFile f(MenuDbPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    for (auto click : {&Frm备份管理::SmartNetXpButton恢复备份_Click, &Frm备份管理::SmartNetXpButton删除备份_Click,
                       &Frm备份管理::SmartNetXpButton数据库压缩_Click}) {
        ui::ClearShownMessages();
        ui::ScriptAnswers({ui::Answer::Yes, ui::Answer::Yes});
        (form().*click)();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages()[0].text, "您没有<系统设置>的权限");
        EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
        EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Information);
    }
    EXPECT_EQ(probeValues(LibDbPath()).size(), 2);
    EXPECT_EQ(catalogueRows(), 1);
    EXPECT_EQ(existingCopies(n), 8);
    QFile f(MenuDbPath());
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), menuBytes);
}

TEST_F(BackupTest, DeleteRemovesFilesAndRowAndNumbersKeepRising) {
    grantSettings();
    load();
    for (int i = 0; i < 3; ++i) form().SmartNetXpButton添加_Click();
    ASSERT_EQ(catalogueRows(), 3);
    EXPECT_EQ(form().MSFlexGrid1->row(), 3);  // the new row is current

    form().MSFlexGrid1->setRow(3);
    ui::ClearShownMessages();
    ui::ScriptAnswers({ui::Answer::No});
    form().SmartNetXpButton删除备份_Click();
    EXPECT_EQ(catalogueRows(), 3);
    EXPECT_TRUE(ui::LastMessage().startsWith("是否确定删除<"));

    ui::ScriptAnswers({ui::Answer::Yes});
    form().SmartNetXpButton删除备份_Click();
    EXPECT_EQ(catalogueRows(), 2);
    EXPECT_EQ(existingCopies(3), 0);
    EXPECT_EQ(existingCopies(2), 8);
    EXPECT_EQ(form().MSFlexGrid1->row(), 2);  // lowered to the last row
    EXPECT_EQ(form().currentRecord(), 1);

    // Files already gone: the row goes all the same.
    for (const QString& base : kBases) QFile::remove(copy(base, 2));
    ui::ScriptAnswers({ui::Answer::Yes});
    form().SmartNetXpButton删除备份_Click();
    EXPECT_EQ(catalogueRows(), 1);

    form().SmartNetXpButton添加_Click();
    const db::Rows r = backups::Catalogue();
    EXPECT_EQ(r.rows.back()[0].toLongLong(), 4);  // 2 and 3 are never reused
    EXPECT_EQ(existingCopies(4), 8);
}

TEST_F(BackupTest, TheLimitKeepsFifteenAndDropsTheOldestWithItsFiles) {
    for (int i = 0; i < 14; ++i) backups::Take("张三");
    load();
    form().SmartNetXpButton添加_Click();  // the 15th: no question
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(catalogueRows(), 15);

    ui::ClearShownMessages();
    ui::ScriptAnswers({ui::Answer::No});
    form().SmartNetXpButton添加_Click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "超过最大备份数 15,删除最早备份?");
    EXPECT_EQ(ui::ShownMessages()[0].title, "请确认");
    EXPECT_EQ(catalogueRows(), 15);
    EXPECT_EQ(existingCopies(16), 0);

    ui::ScriptAnswers({ui::Answer::Yes});
    form().SmartNetXpButton添加_Click();
    EXPECT_EQ(ui::LastMessage(), "数据备份成功!");
    const db::Rows r = backups::Catalogue();
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(r.rows.front()[0].toLongLong(), 2);
    EXPECT_EQ(r.rows.back()[0].toLongLong(), 16);
    EXPECT_EQ(existingCopies(1), 0);
    EXPECT_EQ(existingCopies(16), 8);
    EXPECT_EQ(form().MSFlexGrid1->row(), 15);
}

TEST_F(BackupTest, CompactShrinksInPlaceAndAFailureKeepsTheFile) {
    grantSettings();
    for (const QString& file : {LibDbPath(), MenuDbPath()}) {
        auto c = open(file);
        db::Transaction t(*c);
        for (int i = 0; i < 2000; ++i) c->exec("INSERT INTO 探针 VALUES (?)", {QString(200, QChar('a' + i % 26))});
        t.commit();
        c->exec("DELETE FROM 探针 WHERE 值 <> ?", {QFileInfo(file).completeBaseName()});
    }
    const qint64 bigLib = QFileInfo(LibDbPath()).size();
    QFile(mdb("tmp.mdb")).open(QIODevice::WriteOnly);  // left over from an earlier attempt
    auto watcher = open(LibDbPath());
    load();
    form().SmartNetXpButton数据库压缩_Click();
    EXPECT_EQ(ui::LastMessage(), "压缩成功!");
    EXPECT_LT(QFileInfo(LibDbPath()).size(), bigLib / 4);
    EXPECT_EQ(probeValues(LibDbPath()), QStringList{"lib"});
    EXPECT_EQ(probeValues(MenuDbPath()), QStringList{"菜单表"});
    EXPECT_EQ(watcher->scalar("SELECT count(*) FROM 探针").toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(mdb("tmp.mdb")));

    // A damaged file is reported and stays byte for byte.
    QFile bad(MenuDbPath());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write(QByteArray(8192, 'z'));
    bad.close();
    form().SmartNetXpButton数据库压缩_Click();
    EXPECT_TRUE(ui::LastMessage().startsWith("压缩失败!")) << ui::LastMessage().toStdString();
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_EQ(bad.readAll(), QByteArray(8192, 'z'));

    form().SmartNetXpButton数据库修复_Click();
    EXPECT_EQ(ui::LastMessage(), "修复成功!");  // lib.mdb is sound
}

const bool registered = [] {
    // Another workstation writing to lib.mdb until the stop file appears: each
    // transaction moves amounts between rows spread over the whole file, so the
    // amounts always sum to 0 and a copy taken in the middle of a commit would
    // show a different sum or be damaged.
    RegisterWorker("history-writer", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        const QString stop = args.value(1);
        auto c = db::Connection::open(LibDbPath());
        {
            db::Transaction t(*c);
            for (int k = 0; k < 20000; ++k)
                c->exec("INSERT INTO tdrink (库编号, 名称, 价格, 备注) VALUES (?, 'worker', 0, ?)", {k + 1, QString(800, 'w')});
            t.commit();
        }
        for (int i = 1; !QFileInfo::exists(stop); ++i) {
            db::Transaction t(*c);
            c->exec("UPDATE tdrink SET 价格 = 价格 + 1 WHERE 库编号 % 50 = ?", {i % 50});
            c->exec("UPDATE tdrink SET 价格 = 价格 - 1 WHERE 库编号 % 50 = ?", {(i * 7 + 3) % 50});
            c->exec("UPDATE tdrink SET 名称 = ? WHERE 库编号 = 1", {QString::number(i)});
            t.commit();
        }
        return 0;
    });
    return true;
}();

TEST_F(BackupTest, BackupWhileAnotherProcessWritesIsConsistent) {
    ASSERT_TRUE(registered);
    const QString stop = home() + "/stop";
    QProcess writer;
    writer.start(TestExecutable(), {"--worker", "history-writer", home(), stop});
    ASSERT_TRUE(writer.waitForStarted(10000)) << writer.errorString().toStdString();
    auto lib = open(LibDbPath());
    auto round = [](db::Connection& c) { return c.scalar("SELECT Val(名称) FROM tdrink WHERE 库编号 = 1").toInt(); };
    for (int i = 0; i < 1000 && round(*lib) < 5; ++i) QThread::msleep(20);
    ASSERT_GE(round(*lib), 5);

    for (int i = 0; i < 5; ++i) {
        const int low = round(*lib);
        const qint64 n = backups::Take("张三");
        const int high = round(*lib);
        const QString p = copy("lib", n);
        ASSERT_EQ(backups::CheckDatabase(p), "");
        auto c = open(p);
        EXPECT_EQ(c->scalar("SELECT count(*) FROM tdrink").toInt(), 20000);
        EXPECT_EQ(c->scalar("SELECT sum(价格) FROM tdrink").toInt(), 0);
        EXPECT_GE(round(*c), low);
        EXPECT_LE(round(*c), high);
    }
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(catalogueRows(), 5);
    EXPECT_GT(round(*lib), round(*open(copy("lib", 1))));  // the writer went on meanwhile
}

}  // namespace
