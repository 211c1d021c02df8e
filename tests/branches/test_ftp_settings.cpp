// The FTP server settings: five positional rows, the password sealed at rest.
#include "Fixture.h"
#include "TestRows.h"

#include "branches/Frm远程定义.h"
#include "branches/FtpSettings.h"
#include "common/Paths.h"
#include "common/DbFiles.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Each test puts rows in the fixture's local database, through StoreFtpSettings or raw through
// setRows, drives Frm远程定义 by its handlers, and then compares the raw rows with what
// ReadFtpSettings makes of them. The two views differ at the third row, where the table holds the
// sealed password and the reader gives the plain one.
class FtpSettingsTest : public WindowTest {
protected:
    // One test ends with its throwing hook still set, so the hook is cleared before the base
    // teardown and cannot strike a later test's writes.
    void TearDown() override {
        db::SetWriteHook({});
        WindowTest::TearDown();
    }
    // The order of rowid is the meaning of the rows: 0 server, 1 user, 2 password, 3 folder, 4 the
    // switch for plain transfer.
    static QStringList rows() {
        QStringList out;
        for (auto& r : local()->query("SELECT 内容 FROM 远程网络定义 ORDER BY rowid").rows) out << r[0].toString();
        return out;
    }
    // Writes past the sealing, so a test can plant a plain password. Value i goes to the row at
    // offset i; four values leave the fifth row alone, and a value beyond the last row matches
    // nothing and is lost.
    static void setRows(const QStringList& values) {
        auto c = local();
        for (int i = 0; i < values.size(); ++i)
            c->exec("UPDATE 远程网络定义 SET 内容=? WHERE rowid=(SELECT rowid FROM 远程网络定义 ORDER BY rowid LIMIT 1 OFFSET ?)",
                    {values[i], i});
    }
};

TEST_F(FtpSettingsTest, OpensOnTheFourRowsWithThePasswordAsStars) {
    branches::StoreFtpSettings({"ftp.example.cn", "elrwf", "s3cr3t", "shop"});
    Frm远程定义 w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "远程定义");
    EXPECT_EQ(w.Frame1->title(), "上传定义");
    EXPECT_EQ(w.Label1->text(), "远程服务器名称");
    EXPECT_EQ(w.Label3->text(), "密码");
    EXPECT_EQ(w.Text1->text(), "ftp.example.cn");
    EXPECT_EQ(w.Text2->text(), "elrwf");
    EXPECT_EQ(w.Text3->text(), "s3cr3t");
    // The box holds the real six characters and only their display is masked, so a confirm can
    // store the password again without its being retyped.
    EXPECT_EQ(w.Text3->displayText(), "******");
    EXPECT_EQ(w.Text4->text(), "shop");
    EXPECT_EQ(w.focusWidget(), w.Text1);

    // Row 3 holds neither the password nor its base64; the key is the owner's alone.
    const QString row3 = rows()[2];
    EXPECT_FALSE(row3.contains("s3cr3t"));
    EXPECT_FALSE(row3.contains(QString::fromLatin1(QByteArray("s3cr3t").toBase64())));
    EXPECT_NE(row3, branches::SealPassword("s3cr3t"));  // a fresh nonce every time
    // Masking out the owner's read and write bits must leave nothing: a group, other or execute
    // bit would make the result non-empty.
    EXPECT_EQ(QFileInfo(branches::FtpKeyPath()).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner |
                                                                   QFile::ReadUser | QFile::WriteUser),
              QFileDevice::Permissions());
    w.SmartNetXpButton返回_Click();
}

TEST_F(FtpSettingsTest, ReturnStoresNothingAndConfirmStoresAllFourAsTyped) {
    setRows({"a", "b", "c", "d"});
    {
        Frm远程定义 w;
        w.Form_Load();
        for (QLineEdit* t : {w.Text1, w.Text2, w.Text3, w.Text4}) t->setText("typed");
        // The tick is changed too, so the fifth row staying "0" shows that 返回 drops the switch as
        // well as the typing.
        w.Check1->click();
        w.SmartNetXpButton返回_Click();
    }
    EXPECT_EQ(rows(), QStringList({"a", "b", "c", "d", "0"}));

    Frm远程定义 w;
    w.Form_Load();
    w.Text1->setText(" host ");
    w.Text4->clear();
    w.SmartNetXpButton确认_Click();
    const QStringList after = rows();
    // Spaces are kept, not trimmed, and the cleared folder below is stored as an empty string
    // rather than skipped.
    EXPECT_EQ(after[0], " host ");
    EXPECT_EQ(after[1], "b");
    EXPECT_EQ(after[3], "");
    EXPECT_NE(after[2], "c");  // sealed at this 确认
    EXPECT_EQ(branches::ReadFtpSettings().password, "c");
}

TEST_F(FtpSettingsTest, PlainPasswordRowIsReadAsItStandsAndSealedAtTheNextConfirm) {
    setRows({"h", "u", "abc", "f"});
    Frm远程定义 w;
    w.Form_Load();
    EXPECT_EQ(w.Text3->displayText(), "***");
    EXPECT_EQ(branches::ReadFtpSettings().password, "abc");
    // The password box was not touched: the confirm seals the text that Form_Load put there.
    w.SmartNetXpButton确认_Click();
    EXPECT_NE(rows()[2], "abc");
    EXPECT_EQ(branches::ReadFtpSettings().password, "abc");
}

TEST_F(FtpSettingsTest, EscUndoesTheTypingOfTheBoxAndKeysMoveBetweenBoxes) {
    setRows({"h", "user", "", "f"});
    Frm远程定义 w;
    w.Form_Load();
    ASSERT_TRUE(ui::ShowActive(&w));
    ui::PressKey(w.Text1, Qt::Key_Up);
    EXPECT_EQ(w.focusWidget(), w.Text1);
    ui::PressKey(w.Text1, Qt::Key_Down);
    EXPECT_EQ(w.focusWidget(), w.Text2);
    // The typing replaces "user" rather than adding to it, so a box entered by key has its text
    // selected.
    ui::TypeText(w.Text2, "xyz");
    EXPECT_EQ(w.Text2->text(), "xyz");
    ui::PressKey(w.Text2, Qt::Key_Escape);
    EXPECT_EQ(w.Text2->text(), "user");
    EXPECT_TRUE(w.isVisible());
    ui::PressKey(w.Text2, Qt::Key_Return);
    ui::PressKey(w.Text3, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Text4);
    // The ends do not wrap: Return stays on the last box, as Up stayed on the first.
    ui::PressKey(w.Text4, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.Text4);
    ui::PressKey(w.Text4, Qt::Key_Up);
    EXPECT_EQ(w.focusWidget(), w.Text3);

    // An 11th character cannot be typed into the password; the others stop at 50.
    ui::TypeText(w.Text3, "12345678901");
    EXPECT_EQ(w.Text3->text(), "1234567890");
    w.Text1->clear();
    ui::TypeText(w.Text1, QString(51, 'h'));
    EXPECT_EQ(w.Text1->text().size(), 50);
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(rows()[1], "user");
    EXPECT_EQ(branches::ReadFtpSettings().password, "1234567890");
}

TEST_F(FtpSettingsTest, AFailureAfterTheSecondRowLeavesAllFourAsTheyWere) {
    setRows({"a", "b", "c", "d"});
    // The throw comes at the second write, when two rows are already changed, so only a rollback
    // of the whole store can bring back "a" and "b".
    db::SetWriteHook([](int writes) {
        if (writes == 2) throw std::runtime_error("disk full");
    });
    EXPECT_THROW(branches::StoreFtpSettings({"w", "x", "y", "z"}), std::runtime_error);
    db::SetWriteHook({});
    EXPECT_EQ(rows(), QStringList({"a", "b", "c", "d", "0"}));

    // In the window the error is told and the window stays open with the typing.
    ExpectDbErrors();
    Frm远程定义 w;
    w.Form_Load();
    w.Text1->setText("w");
    // Set after Form_Load, so that the writes counted are those of the confirm. The handler has to
    // catch the error itself, since an exception leaving it would fail the test.
    db::SetWriteHook([](int writes) {
        if (writes == 2) throw std::runtime_error("disk full");
    });
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(rows(), QStringList({"a", "b", "c", "d", "0"}));
    EXPECT_EQ(w.Text1->text(), "w");
}

TEST_F(FtpSettingsTest, SealedRowCopiedToAnotherInstallationReadsAsNoPassword) {
    branches::StoreFtpSettings({"h", "u", "pw", "f"});
    const QString sealed = rows()[2];
    EXPECT_EQ(branches::OpenPassword(sealed), "pw");
    // A sealed row cut by four characters gives an empty password; it is not taken for a plain one
    // and does not throw.
    EXPECT_EQ(branches::OpenPassword(sealed.left(sealed.size() - 4)), "");  // a damaged row

    QTemporaryDir other;
    // The key is looked up under the program folder, so moving to an empty folder gives the row a
    // home without its key. Reading must not create a key there either.
    SetProgramFolder(other.path());
    EnsureProgramFolder();
    setRows({"h", "u", sealed, "f"});
    EXPECT_EQ(branches::ReadFtpSettings().password, "");
    EXPECT_FALSE(QFileInfo::exists(branches::FtpKeyPath()));
    // The fixture's folder comes back before other deletes its directory at the end of the scope.
    SetProgramFolder(home());
}

TEST_F(FtpSettingsTest, PlainTransferIsOffUntilTickedAndAnOlderFileGainsItOff) {
    EXPECT_EQ(rows().value(4), "0");
    Frm远程定义 w;
    w.Form_Load();
    EXPECT_EQ(w.Check1->text(), "允许不加密传送");
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_FALSE(branches::ReadFtpSettings().allowPlain);
    w.Check1->click();
    w.SmartNetXpButton确认_Click();
    EXPECT_EQ(rows().value(4), "1");
    EXPECT_TRUE(branches::ReadFtpSettings().allowPlain);
    Frm远程定义 again;
    again.Form_Load();
    EXPECT_TRUE(again.Check1->isChecked());
    again.Check1->click();
    again.SmartNetXpButton确认_Click();
    EXPECT_EQ(rows().value(4), "0");

    // A local.mdb of a build before the switch holds four rows: opened, it gains the fifth, off.
    setRows({"h", "u", "p", "f"});
    {
        auto c = local();
        c->exec("DELETE FROM 远程网络定义 WHERE rowid=(SELECT max(rowid) FROM 远程网络定义)");
        // Version 0 makes the file pass for one not yet upgraded, so that EnsureProgramFolder adds
        // the missing row.
        c->exec("PRAGMA user_version=0");
    }
    ASSERT_EQ(rows().size(), 4);
    EXPECT_FALSE(branches::ReadFtpSettings().allowPlain);
    EnsureProgramFolder();
    EXPECT_EQ(rows(), QStringList({"h", "u", "p", "f", "0"}));
    EXPECT_FALSE(branches::ReadFtpSettings().allowPlain);
}

}  // namespace
