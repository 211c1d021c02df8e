#include "Fixture.h"

#include "app/Backups.h"
#include "app/Frm备份管理.h"
#include "app/FrmCash.h"
#include "app/SharedFilesCheck.h"
#include "common/MonthSumsCatchUp.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/db/Mounts.h"
#include "common/Passwords.h"
#include "common/Positional.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QDate>
#include <QtEndian>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

namespace {

std::shared_ptr<db::Connection> open(const QString& path) { return db::Connection::open(path); }

QStringList probeValues(const QString& path) {
    QStringList out;
    for (const auto& r : open(path)->query("SELECT 值 FROM 探针 ORDER BY rowid").rows) out << r[0].toString();
    return out;
}

// The shapes of damage a disk, a crash or a network folder leaves.
enum class Damage { PageZeroedInTheMiddle, PageZeroedNearTheEnd, FileCut, FirstPageOverwritten };
struct DamageShape {
    const char* name;
    Damage damage;
};
const DamageShape kDamageShapes[] = {{"a page zeroed in the middle", Damage::PageZeroedInTheMiddle},
                                     {"a page zeroed near the end", Damage::PageZeroedNearTheEnd},
                                     {"the file cut in half", Damage::FileCut},
                                     {"page 1 overwritten", Damage::FirstPageOverwritten}};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file damaged so; its change counter moves too, as another process's write would move it, so
// no connection of this process reads on from pages it had cached.
void damage(const QString& path, Damage d) {
    QByteArray b = fileBytes(path);
    ASSERT_GT(b.size(), 8 * 4096) << path.toStdString();
    const int pageSize = qFromBigEndian<quint16>(b.constData() + 16);
    const int pages = int(b.size() / pageSize);
    const quint32 counter = qFromBigEndian<quint32>(b.constData() + 24) + 1;
    qToBigEndian(counter, b.data() + 24);
    qToBigEndian(counter, b.data() + 96);
    switch (d) {
    case Damage::PageZeroedInTheMiddle: std::memset(b.data() + qsizetype(pages / 2) * pageSize, 0, std::size_t(pageSize)); break;
    case Damage::PageZeroedNearTheEnd: std::memset(b.data() + qsizetype(pages - 2) * pageSize, 0, std::size_t(pageSize)); break;
    case Damage::FileCut: b.truncate(b.size() / 2); break;
    case Damage::FirstPageOverwritten: std::memset(b.data(), 'x', std::size_t(pageSize)); break;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// Rows enough that the file is mostly the probe's pages.
void fillProbe(const QString& path, int rows) {
    auto c = open(path);
    db::Transaction t(*c);
    for (int i = 0; i < rows; ++i) c->exec("INSERT INTO 探针 VALUES (?)", {QString(1500, QChar('a' + i % 26))});
    t.commit();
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

    for (const char* name : {"菜单表.mdb", "会员卡.mdb", "car.mdb", "客户库.mdb"}) QFile::copy(mdb(name), root.path() + "/mdb/" + name);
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

// A backup a newer build made (a live file of a later generation copied into it) is refused before any
// live file is replaced.
TEST_F(BackupTest, ABackupOfANewerGenerationIsRefusedBeforeAnythingIsReplaced) {
    grantSettings();
    const qint64 n = backups::Take("张三");
    open(LibDbPath())->exec("INSERT INTO 探针 VALUES ('之后')");
    const QString car = copy("car", n);
    const int generation = open(car)->scalar("PRAGMA user_version").toInt();
    open(car)->exec(QStringLiteral("PRAGMA user_version=%1").arg(generation + 1));
    load();
    ui::ScriptAnswers({ui::Answer::Yes});
    form().SmartNetXpButton恢复备份_Click();
    EXPECT_TRUE(ui::LastMessage().contains(QStringLiteral("备份文件%1由较新版本的系统制作(结构版本%2)").arg(car, QString::number(generation + 1))))
        << ui::LastMessage().toStdString();
    EXPECT_TRUE(ui::LastMessage().contains(QStringLiteral("没有恢复任何文件"))) << ui::LastMessage().toStdString();
    EXPECT_EQ(probeValues(LibDbPath()), (QStringList{"lib", "之后"}));
    EXPECT_EQ(open(CarDbPath())->scalar("PRAGMA user_version").toInt(), generation);
    EXPECT_FALSE(QFileInfo::exists(backups::RestoreMarkerPath()));
}

TEST_F(BackupTest, ARestoreThatFailsHalfwayPutsBackWhatItReplaced) {
    grantSettings();
    const qint64 n = backups::Take("张三");
    open(LibDbPath())->exec("INSERT INTO 探针 VALUES ('之后')");
    // Once lib.mdb is written, another workstation locks the last file: its restore fails after the others were written.
    std::shared_ptr<db::Connection> holder;
    backups::SetStepHook([&] {
        if (!holder && probeValues(LibDbPath()) == QStringList{"lib"}) {
            holder = db::Connection::open(backups::Files().back().livePath());
            holder->exec("BEGIN EXCLUSIVE");
        }
    });
    db::SetBusyTimeout(200);
    EXPECT_THROW(backups::Restore(n), db::Error);
    db::SetBusyTimeout(db::kBusyTimeoutMs);
    backups::SetStepHook({});
    ASSERT_TRUE(holder);
    holder->exec("ROLLBACK");
    EXPECT_EQ(probeValues(LibDbPath()), (QStringList{"lib", "之后"}));  // back as it was before the restore
    EXPECT_TRUE(QDir(home() + "/mdb").entryList({"*.restore-keep"}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(backups::RestoreMarkerPath()));
}

QStringList setAside(const QString& base, const QString& folder) {
    return QDir(folder).entryList({base + "-损坏-*.mdb"}, QDir::Files);
}

// Each shape of damage: the backup refuses the file, and the restore of a sound backup sets it aside
// for a technician and brings back the backup's rows.
TEST_F(BackupTest, ADamagedFileIsNeverBackedUpAndARestoreSetsItAsideAndBringsBackTheBackup) {
    grantSettings();
    fillProbe(CarDbPath(), 600);
    const qint64 n = backups::Take("张三");
    const QStringList backedUp = probeValues(CarDbPath());
    load();
    for (const DamageShape& shape : kDamageShapes) {
        SCOPED_TRACE(shape.name);
        open(CarDbPath())->exec("INSERT INTO 探针 VALUES ('之后')");  // later work the restore undoes
        open(LibDbPath())->exec("INSERT INTO 探针 VALUES ('之后')");
        ASSERT_NO_FATAL_FAILURE(damage(CarDbPath(), shape.damage));
        ASSERT_NE(backups::CheckDatabase(CarDbPath()), "");
        const QByteArray damaged = fileBytes(CarDbPath());

        ui::ClearShownMessages();
        form().SmartNetXpButton添加_Click();
        EXPECT_TRUE(ui::LastMessage().startsWith("数据备份失败!")) << ui::LastMessage().toStdString();
        EXPECT_TRUE(ui::LastMessage().contains(CarDbPath())) << ui::LastMessage().toStdString();
        EXPECT_EQ(catalogueRows(), 1);
        EXPECT_EQ(existingCopies(n + 1), 0);

        // The service itself: with car.mdb's page 1 gone nobody's 系统设置 can be read, and the window refuses.
        try {
            backups::Restore(n);
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_EQ(backups::CheckDatabase(CarDbPath()), "");
        EXPECT_EQ(probeValues(CarDbPath()), backedUp);
        EXPECT_EQ(probeValues(LibDbPath()), QStringList{"lib"});
        const QStringList aside = setAside("car", home() + "/mdb");
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        EXPECT_EQ(fileBytes(mdb(aside[0])), damaged);
        QFile::remove(mdb(aside[0]));
        EXPECT_TRUE(QDir(home() + "/mdb").entryList({"*.restore-keep*", "restore.marker*", "*.restore"}).isEmpty());
    }
}

// The words for a damaged file name the newest backup whose copies all pass their check.
TEST_F(BackupTest, TheWordsForADamagedFileNameTheNewestSoundBackupAndTheRoadsToRestoreIt) {
    const qint64 sound = backups::Take("张三");
    const qint64 newer = backups::Take("张三");
    {
        QFile copyOfMenu(copy("菜单表", newer));
        ASSERT_TRUE(copyOfMenu.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copyOfMenu.write(QByteArray(4096, 'x'));
    }
    const db::Rows cat = backups::Catalogue();
    const QString words = backups::DamagedFileWords(QStringList{CarDbPath()});
    EXPECT_EQ(words, QStringLiteral("数据库文件%1已损坏,不能再使用。\n"
                                    "最近一份检查完好的备份是第%2号备份(%3 %4),存放在本工作站的%5。\n"
                                    "恢复:由有<系统设置>权限的人登入后,在“1.基本设置 → N.备份管理”中选中这份备份,按“恢复备份(H)”;"
                                    "不能登入时,请在所有工作站退出本系统后,按说明书“备份与恢复”一页中“手工恢复”的步骤恢复。")
                         .arg(CarDbPath())
                         .arg(sound)
                         .arg(cat.rows[0][1].toString(), cat.rows[0][2].toString(), home() + "/mdb"));
    // No sound backup at all, and a file no backup holds.
    QFile::remove(copy("lib", sound));
    EXPECT_TRUE(backups::DamagedFileWords(QStringList{CarDbPath()}).endsWith("本工作站没有检查完好的备份,请与技术人员联系。"));
    EXPECT_TRUE(backups::DamagedFileWords(QStringList{ServiceDbPath()}).endsWith("备份中没有这个文件,请与技术人员联系。"));
}

// The start in network operation on a data root whose file the start reads is damaged: the words, and nothing else.
TEST_F(BackupTest, AStartOnADamagedSharedFileTellsWhichFileAndTheSoundBackup) {
    grantSettings();
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath("mdb")));
    for (const DbFileInfo& f : DbFiles())
        if (f.shared) {
            ASSERT_TRUE(QFile::copy(mdb(f.fileName), root.filePath("mdb/" + f.fileName)));
        }
    DataRoot = root.path();
    const qint64 n = backups::Take("张三");
    DataRoot.clear();
    const QString car = root.filePath("mdb/car.mdb");
    fillProbe(car, 100);
    ASSERT_NO_FATAL_FAILURE(damage(car, Damage::FirstPageOverwritten));
    WritePositional(LocalDbPath(), "参数表", "内容", 5, "1");
    WritePositional(LocalDbPath(), "参数表", "内容", 3, root.path());
    ui::ClearShownMessages();
    EXPECT_FALSE(FrmCash::Instance().Form_Load());
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const QString told = ui::LastMessage();
    EXPECT_TRUE(told.startsWith(QStringLiteral("启动时读取设置失败,程序将退出:\n数据库文件%1已损坏").arg(car)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("第%1号备份").arg(n))) << told.toStdString();
    EXPECT_TRUE(told.contains("手工恢复")) << told.toStdString();
    EXPECT_FALSE(told.contains("integrity") || told.contains("malformed") || told.contains("SELECT")) << told.toStdString();
    DataRoot.clear();
}

// The check in the background: every damaged shared file found, told once at its end in one message.
TEST_F(BackupTest, TheBackgroundCheckTellsTheDamagedSharedFilesOnce) {
    fillProbe(LibDbPath(), 200);
    fillProbe(MenuDbPath(), 200);
    backups::Take("张三");
    ASSERT_NO_FATAL_FAILURE(damage(LibDbPath(), Damage::PageZeroedInTheMiddle));
    ASSERT_NO_FATAL_FAILURE(damage(MenuDbPath(), Damage::FirstPageOverwritten));
    // The start reads page 1: the damage deep in lib.mdb shows to nothing but a check of the whole file.
    EXPECT_EQ(open(LibDbPath())->scalar("SELECT count(*) FROM sqlite_master").toInt() > 0, true);
    QStringList told;
    {
        backups::SharedFilesCheck check;
        check.onDamaged = [&](const QString& words) { told << words; };
        check.start();
        for (int i = 0; i < 3000 && check.running(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        ASSERT_FALSE(check.running());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(told.size(), 1) << told.join("\n").toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("数据库文件%1、%2已损坏").arg(MenuDbPath(), LibDbPath())))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("第1号备份")) << told[0].toStdString();
    // The scratch copies are gone, and the sound files are told nothing of.
    EXPECT_TRUE(QDir(home() + "/mdb").entryList({"*.check*"}).isEmpty());
    backups::SharedFilesCheck again;
    QFile::remove(MenuDbPath());
    QFile::remove(LibDbPath());
    EXPECT_TRUE(again.run().isEmpty());
}

// The main window checks the shared files after the login of a person with 系统设置 only, each time.
TEST_F(BackupTest, ALoginWithTheSettingsRightStartsTheCheckAndItsDamageIsToldOnce) {
    auto staff = open(CarDbPath());
    staff->exec("INSERT INTO 员工档案 (姓名, 密码, 系统设置) VALUES ('老板', ?, 1)", {HashPassword("Boss1")});
    staff->exec("INSERT INTO 员工档案 (姓名, 密码, 收银操作) VALUES ('收银员', ?, 1)", {HashPassword("Cash1")});
    staff.reset();
    fillProbe(LibDbPath(), 200);
    backups::Take("张三");
    ASSERT_NO_FATAL_FAILURE(damage(LibDbPath(), Damage::PageZeroedNearTheEnd));
    FrmCash& w = FrmCash::Instance();
    ASSERT_TRUE(w.Form_Load());
    auto login = [&](const QString& password, bool first) {
        ui::OnModal("Frm输入", [password](QDialog* d) {
            auto* box = d->findChild<QLineEdit*>("Text1");
            ui::TypeText(box, password);
            ui::PressKey(box, Qt::Key_Return);
        });
        ui::ClearShownMessages();
        if (first) ASSERT_TRUE(w.FirstLogin());
        else w.Relogin();
        for (int i = 0; i < 3000 && w.fileCheck() && w.fileCheck()->running(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
    };
    const auto damageTold = [] {
        int k = 0;
        for (const auto& m : ui::ShownMessages()) k += m.text.startsWith(QStringLiteral("数据库文件%1已损坏").arg(LibDbPath()));
        return k;
    };
    ASSERT_NO_FATAL_FAILURE(login("Cash1", true));
    EXPECT_EQ(damageTold(), 0);
    EXPECT_TRUE(!w.fileCheck() || !w.fileCheck()->running());
    ASSERT_NO_FATAL_FAILURE(login("Boss1", false));
    EXPECT_EQ(damageTold(), 1);
    EXPECT_EQ(ui::ShownMessages().back().icon, ui::Icon::Critical);
    ASSERT_NO_FATAL_FAILURE(login("Boss1", false));  // each login checks again
    EXPECT_EQ(damageTold(), 1);
    if (w.fileCheck()) w.fileCheck()->stop();
    if (monthsums::CatchUp* m = w.monthSums()) m->stop();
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
        // Enough rows that the free pages dwarf the schema.
        for (int i = 0; i < 4000; ++i) c->exec("INSERT INTO 探针 VALUES (?)", {QString(200, QChar('a' + i % 26))});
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


// A child process that ends itself at the k-th point of a restore or of its
// recovery. The points are every write, sync, truncation and deletion SQLite
// makes on a database file or journal (through a pass-through file system),
// and every step the restore's own hook shows (marker, kept copies, renames).
namespace cut {

int points = 0;
int at = 0;
std::vector<int> hookPoints;

void point() {
    if (++points == at) _exit(9);
}

sqlite3_vfs* base = nullptr;
sqlite3_vfs vfs;

struct File {
    sqlite3_file file;
    sqlite3_file* real;
};
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    point();
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    point();
    return real(f)->pMethods->xTruncate(real(f), size);
}
// A kill loses nothing the process wrote, so the syncs themselves are left out: they only cost time here.
int xSync(sqlite3_file*, int) {
    point();
    return SQLITE_OK;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
const sqlite3_io_methods methods = {1,      xClose,     xRead,       xWrite,    xTruncate,          xSync,
                                    xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl, xSectorSize,
                                    xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* c = reinterpret_cast<File*>(f);
    c->real = reinterpret_cast<sqlite3_file*>(c + 1);
    c->real->pMethods = nullptr;
    const int rc = base->xOpen(base, name, c->real, flags, outFlags);
    f->pMethods = c->real->pMethods ? &methods : nullptr;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    point();
    return base->xDelete(base, name, syncDir);
}

void install() {
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.pNext = nullptr;
    vfs.zName = "cut";
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    sqlite3_vfs_register(&vfs, 1);
    backups::SetStepHook([] {
        hookPoints.push_back(points + 1);
        point();
    });
}

}  // namespace cut

// args: program folder, "restore" or "recover", the point to end at (0: none), the backup.
// Prints the points passed and, after them, those the hook showed.
const bool cutRegistered = [] {
    RegisterWorker("cut-restore", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        cut::at = args.value(2).toInt();
        cut::install();
        try {
            if (args.value(1) == "restore")
                backups::Restore(args.value(3).toLongLong());
            else
                backups::RecoverRestore();
        } catch (const db::Error& e) {
            std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
            return 1;
        }
        std::printf("%d", cut::points);
        for (int p : cut::hookPoints) std::printf(" %d", p);
        std::printf("\n");
        return 0;
    });
    return true;
}();

class CutRestoreTest : public BackupTest {
protected:
    // Small files of a few pages: the backup's have 2 rows, the files before the restore 5.
    static void fill(const QString& path, const QString& value, int rows) {
        QFile::remove(path);
        QFile::remove(path + "-journal");
        auto c = db::Connection::create(path);
        c->exec("CREATE TABLE 探针 (值 TEXT, 填充 TEXT)");
        db::Transaction t(*c);
        for (int i = 0; i < rows; ++i) c->exec("INSERT INTO 探针 VALUES (?, ?)", {value, QString(1500, QChar('a' + i))});
        t.commit();
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void put(const QString& path, const QByteArray& b) {
        QFile::remove(path + "-journal");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // "备份" or "之前" when every file holds just that time's rows, else what was found.
    static QString time() {
        QStringList seen;
        for (const auto& f : backups::Files()) {
            const QString why = backups::CheckDatabase(f.livePath());
            if (!why.isEmpty()) return f.baseName + ": " + why;
            const db::Rows r = open(f.livePath())->query("SELECT 值, count(*) FROM 探针 GROUP BY 值");
            seen << (r.size() == 1 ? r.rows[0][0].toString() + QString::number(r.rows[0][1].toInt()) : "?");
        }
        seen.removeDuplicates();
        const QString one = seen.join(",");
        return one == "备份2" ? "备份" : one == "之前5" ? "之前" : one;
    }
    struct Run {
        int exitCode;
        QString out;
    };
    Run child(const QString& what, int at, qint64 n) {
        QProcess p;
        p.start(TestExecutable(), {"--worker", "cut-restore", home(), what, QString::number(at), QString::number(n)});
        EXPECT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        return {p.exitCode(), p.exitCode() == 0 ? out : out + QString::fromLocal8Bit(p.readAllStandardError())};
    }
    // Backup n of the small files, then the live files changed: returns n.
    qint64 prepare() {
        for (const auto& f : backups::Files()) fill(f.livePath(), "备份", 2);
        const qint64 n = backups::Take("张三");
        for (const auto& f : backups::Files()) fill(f.livePath(), "之前", 5);
        EXPECT_EQ(time(), "之前");
        return n;
    }
    // Marker, kept copies, parts and journals: none may outlive a settled restore.
    QStringList leftOvers() {
        return QDir(home() + "/mdb").entryList({"*.restore-keep*", "restore.marker*", "*-journal", "*.restore"});
    }
};

TEST_F(CutRestoreTest, ARestoreCutOffAtAnyPointIsOneTimeAgainAfterTheNextStart) {
    ASSERT_TRUE(cutRegistered);
    const qint64 n = prepare();
    std::vector<QByteArray> before, copies;
    for (const auto& f : backups::Files()) {
        before.push_back(bytes(f.livePath()));
        copies.push_back(bytes(backups::CopyPath(f, n)));
    }
    auto reset = [&] {
        for (const QString& name : leftOvers()) QFile::remove(mdb(name));
        for (std::size_t i = 0; i < backups::Files().size(); ++i) {
            put(backups::Files()[i].livePath(), before[i]);
            put(backups::CopyPath(backups::Files()[i], n), copies[i]);
        }
    };

    // A whole run counts the points.
    const Run whole = child("restore", 0, n);
    ASSERT_EQ(whole.exitCode, 0) << whole.out.toStdString();
    ASSERT_EQ(time(), "备份");
    QStringList counted = whole.out.split(' ');
    const int total = counted.takeFirst().toInt();
    // Every point the hook shows, the rest spread evenly over the SQLite writes: 100 cuts.
    std::set<int> cuts;
    for (const QString& p : counted) cuts.insert(p.toInt());
    ASSERT_GE(cuts.size(), 30u);
    ASSERT_LT(cuts.size(), 100u);
    for (int i = 0; cuts.size() < 100 && i < total; ++i) cuts.insert(1 + int((std::int64_t(i) * 7919) % total));
    ASSERT_EQ(cuts.size(), 100u) << total;

    std::mt19937 random(20240601);
    const QString finished = "上次恢复数据未完成,已完成恢复。";
    const QString putBack = "上次恢复数据未完成,已还原为恢复前的数据。";
    int trial = 0, cutUnderMarker = 0, cutRecoveries = 0, backs = 0;
    for (int at : cuts) {
        SCOPED_TRACE("cut at point " + std::to_string(at) + " of " + std::to_string(total) + ", trial " +
                     std::to_string(trial));
        reset();
        const Run cutRun = child("restore", at, n);
        ASSERT_EQ(cutRun.exitCode, 9) << cutRun.out.toStdString();
        const bool marked = QFileInfo::exists(backups::RestoreMarkerPath());
        cutUnderMarker += marked;
        // Some starts find a backup copy damaged meanwhile: the restore cannot be finished, only undone.
        const bool damagedCopy = trial % 4 == 3;
        if (damagedCopy) put(backups::CopyPath(backups::Files()[std::size_t(trial / 4) % 8], n), QByteArray(4096, 'x'));
        // Some recoveries are cut off themselves, and the start after them carries on.
        if (marked && trial % 3 == 1) {
            const Run r = child("recover", 1 + int(random() % 60), n);
            ASSERT_TRUE(r.exitCode == 9 || r.exitCode == 0) << r.out.toStdString();
            cutRecoveries += r.exitCode == 9;
        }
        const bool markedAtStart = QFileInfo::exists(backups::RestoreMarkerPath());
        ui::ClearShownMessages();
        backups::RecoverRestoreAtStart();
        const QString now = time();
        ASSERT_TRUE(now == "备份" || now == "之前") << now.toStdString();
        if (markedAtStart) {
            ASSERT_EQ(ui::ShownMessages().size(), 1u);
            EXPECT_EQ(ui::LastMessage(), now == "备份" ? finished : putBack);
            backs += now == "之前";
        } else {
            EXPECT_TRUE(ui::ShownMessages().empty()) << ui::LastMessage().toStdString();
        }
        if (damagedCopy && marked) {
            EXPECT_EQ(now, "之前");
        }
        EXPECT_EQ(leftOvers(), QStringList{});
        // The start after that has nothing left to do.
        ui::ClearShownMessages();
        backups::RecoverRestoreAtStart();
        EXPECT_TRUE(ui::ShownMessages().empty());
        EXPECT_EQ(time(), now);
        ++trial;
    }
    // The cuts reached every phase: under the marker, both ways out of it, and within recoveries.
    EXPECT_GE(cutUnderMarker, 80);
    EXPECT_GE(backs, 10);
    EXPECT_GE(cutRecoveries, 10);
}

// car.mdb damaged deep inside: a restore cut off anywhere is finished at the next start, every file
// whole and from the backup, and the damaged file is set aside however late the cut came.
TEST_F(CutRestoreTest, ARestoreOverADamagedFileCutOffAnywhereEndsWholeAtTheNextStart) {
    ASSERT_TRUE(cutRegistered);
    const qint64 n = prepare();
    const QString car = backups::Files()[3].livePath();
    fill(car, "之前", 30);
    ASSERT_NO_FATAL_FAILURE(damage(car, Damage::PageZeroedInTheMiddle));
    ASSERT_NE(backups::CheckDatabase(car), "");
    std::vector<QByteArray> before;
    for (const auto& f : backups::Files()) before.push_back(bytes(f.livePath()));
    const QByteArray damaged = bytes(car);
    auto reset = [&] {
        for (const QString& name : leftOvers() + setAside("car", home() + "/mdb")) QFile::remove(mdb(name));
        for (std::size_t i = 0; i < backups::Files().size(); ++i) put(backups::Files()[i].livePath(), before[i]);
    };
    auto untouched = [&] {
        for (std::size_t i = 0; i < backups::Files().size(); ++i)
            if (bytes(backups::Files()[i].livePath()) != before[i]) return false;
        return true;
    };

    const Run whole = child("restore", 0, n);
    ASSERT_EQ(whole.exitCode, 0) << whole.out.toStdString();
    ASSERT_EQ(time(), "备份");
    ASSERT_EQ(setAside("car", home() + "/mdb").size(), 1);
    QStringList counted = whole.out.split(' ');
    const int total = counted.takeFirst().toInt();
    // Every point the hook shows, and as many again spread over the SQLite writes.
    std::set<int> cuts;
    for (const QString& p : counted) cuts.insert(p.toInt());
    const std::size_t hooked = cuts.size();
    for (int i = 0; cuts.size() < 2 * hooked && i < total; ++i) cuts.insert(1 + int((std::int64_t(i) * 7919) % total));
    int finishedAtStart = 0;
    for (int at : cuts) {
        SCOPED_TRACE("cut at point " + std::to_string(at) + " of " + std::to_string(total));
        reset();
        const Run cutRun = child("restore", at, n);
        ASSERT_EQ(cutRun.exitCode, 9) << cutRun.out.toStdString();
        const bool marked = QFileInfo::exists(backups::RestoreMarkerPath());
        ui::ClearShownMessages();
        backups::RecoverRestoreAtStart();
        EXPECT_EQ(leftOvers(), QStringList{});
        if (!marked) {
            // Cut before the restore began, or after it ended.
            EXPECT_TRUE(untouched() || time() == "备份") << time().toStdString();
            continue;
        }
        ++finishedAtStart;
        EXPECT_EQ(ui::LastMessage(), "上次恢复数据未完成,已完成恢复。");
        EXPECT_EQ(time(), "备份");
        const QStringList aside = setAside("car", home() + "/mdb");
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(bytes(mdb(aside.last())), damaged);
    }
    EXPECT_GE(finishedAtStart, int(hooked));
}

TEST_F(CutRestoreTest, AStartThatCannotSettleTheRestoreNowStopsAndALaterOneDoes) {
    ASSERT_TRUE(cutRegistered);
    const qint64 n = prepare();
    const Run whole = child("restore", 0, n);
    ASSERT_EQ(whole.exitCode, 0) << whole.out.toStdString();
    // The total, then the hook's points: 2 for the marker, 2 per kept copy, 1 per file written, then the clearing up.
    const QStringList points = whole.out.split(' ');
    ASSERT_EQ(points.size(), 1 + 2 + 16 + 8 + 9);
    for (const auto& f : backups::Files()) fill(f.livePath(), "之前", 5);
    // Cut off after the third file was written.
    const Run cutRun = child("restore", points[1 + 2 + 16 + 2].toInt() + 1, n);
    ASSERT_EQ(cutRun.exitCode, 9);
    ASSERT_TRUE(QFileInfo::exists(backups::RestoreMarkerPath()));

    // Another workstation holds the last file: this start must not go on with files from two times.
    auto holder = open(backups::Files().back().livePath());
    holder->exec("BEGIN EXCLUSIVE");
    db::SetBusyTimeout(200);
    try {
        backups::RecoverRestoreAtStart();
        ADD_FAILURE() << "the start went on";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith("上次恢复数据未完成,现在无法处理")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(backups::Files().back().livePath())) << e.message().toStdString();
    }
    db::SetBusyTimeout(db::kBusyTimeoutMs);
    holder->exec("ROLLBACK");
    holder.reset();
    EXPECT_TRUE(QFileInfo::exists(backups::RestoreMarkerPath()));

    ui::ClearShownMessages();
    backups::RecoverRestoreAtStart();
    EXPECT_EQ(ui::LastMessage(), "上次恢复数据未完成,已完成恢复。");
    EXPECT_EQ(time(), "备份");
    EXPECT_EQ(leftOvers(), QStringList{});
}

}  // namespace
