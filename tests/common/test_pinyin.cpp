/*
 * Checks how names turn into pinyin abbreviations through the 字典 table of the local database.
 * PinyinAbbreviation looks up the double-byte characters of a text, adds the first letter of the
 * pinyin stored for each, and gives at most four characters back. A character without a row gives
 * a space and is inserted with an empty pinyin, so a call can change the table, and the row counts
 * matter as much as the returned text. The first fixture puts six rows of its own in the table;
 * the second works on the table as shipped.
 */
#include "Fixture.h"
#include "TestRows.h"

#include "common/DbFiles.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/Pinyin.h"
#include "platform/db/Database.h"

namespace {

// Worked cases run against a small dictionary of the test's own.
class PinyinTest : public ProgramFolderTest {
protected:
    // The shipped rows make way for six, so rows() starts at 6 and a higher count means that
    // characters were learnt. HONG and shao differ in case, which shows that a letter is taken as
    // stored.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        local()->exec("DELETE FROM 字典");
        for (auto [ch, pinyin] : {std::pair{"红", "HONG"}, {"烧", "shao"}, {"肉", "R"}, {"排", "P"}, {"骨", "G"},
                                  {"饭", ""}})
            local()->exec("INSERT INTO 字典 (字, 拼音) VALUES (?, ?)", {QString(ch), QString(pinyin)});
    }
    int rows() { return local()->scalar("SELECT count(*) FROM 字典").toInt(); }
    QVariant pinyinOf(const QString& ch) { return local()->scalar("SELECT 拼音 FROM 字典 WHERE 字 = ?", {ch}); }
};

TEST_F(PinyinTest, KnownCharactersGiveTheirFirstLettersAsStoredAtMostFour) {
    EXPECT_EQ(PinyinAbbreviation("红烧肉"), "HsR");
    // Five known characters would give H, s, P, G, R; the fifth letter is cut.
    EXPECT_EQ(PinyinAbbreviation("红烧排骨肉"), "HsPG");
    EXPECT_EQ(PinyinAbbreviation("肉肉"), "RR");
    EXPECT_EQ(PinyinAbbreviation("红烧饭"), "Hs");  // a row with an empty pinyin adds nothing
    EXPECT_EQ(rows(), 6);
}

TEST_F(PinyinTest, OneByteCharactersAddNothingWhereverTheyStand) {
    EXPECT_EQ(PinyinAbbreviation(""), "");
    EXPECT_EQ(PinyinAbbreviation("Coke 330ml, 2.5%"), "");
    EXPECT_EQ(PinyinAbbreviation("A红烧"), "Hs");
    EXPECT_EQ(PinyinAbbreviation(" 红-1肉 "), "HR");
    EXPECT_EQ(PinyinAbbreviation("\U0001F600红"), "H");  // no GBK form
    EXPECT_EQ(rows(), 6);
}

TEST_F(PinyinTest, MissingCharacterGivesASpaceOnceAndIsLearnt) {
    EXPECT_EQ(PinyinAbbreviation("红鸡肉"), "H R");
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(pinyinOf("鸡"), QVariant(QString("")));
    // 鸡 now has its learnt row, whose empty pinyin adds nothing, so the space is gone.
    EXPECT_EQ(PinyinAbbreviation("红鸡肉"), "HR");
    EXPECT_EQ(rows(), 7);
    // Once someone fills its pinyin in, the learnt character gives its letter.
    local()->exec("UPDATE 字典 SET 拼音 = 'J' WHERE 字 = ?", {QString("鸡")});
    EXPECT_EQ(PinyinAbbreviation("红鸡肉"), "HJR");
}

TEST_F(PinyinTest, FullWidthLettersAndPunctuationAreDoubleByte) {
    // Ａ, （ and ） are missing, which takes the rows from 6 to 9. The result is full after space, H,
    // space, R, so ） adds no space but is learnt all the same.
    EXPECT_EQ(PinyinAbbreviation("Ａ红（肉）"), " H R");
    EXPECT_EQ(rows(), 9);
    EXPECT_EQ(PinyinAbbreviation("Ａ红（肉）"), "HR");
}

TEST_F(PinyinTest, EmptyDictionaryLearnsEveryCharacterOnce) {
    local()->exec("DELETE FROM 字典");
    EXPECT_EQ(PinyinAbbreviation("宫保宫鸡"), "   ");  // the second 宫 is known by then
    EXPECT_EQ(PinyinAbbreviation("一二三四五六"), "    ");
    // Three rows from the first call and six from the second.
    EXPECT_EQ(rows(), 9);  // characters beyond the fourth are learnt too
    EXPECT_EQ(PinyinAbbreviation("宫保鸡丁一二三四五六"), " ");  // only 丁 is new
    EXPECT_EQ(rows(), 10);
}

TEST_F(PinyinTest, AbbreviatesManyNamesOverOneConnection) {
    auto db = local();
    EXPECT_EQ(PinyinAbbreviation("排骨饭", *db), "PG");
    EXPECT_EQ(PinyinAbbreviation("鱼", *db), " ");
    EXPECT_EQ(PinyinAbbreviation("鱼", *db), "");
    EXPECT_EQ(SetPinyin("红烧肉"), "HsR");
}

// The dictionary a fresh program folder ships with.
class ShippedPinyinTest : public ProgramFolderTest {};

TEST_F(ShippedPinyinTest, FreshFolderHoldsTheGbkCharactersWithTheirInitials) {
    auto local = db::Connection::open(mdb("local.mdb"));
    const db::Rows all = local->query("SELECT 字, 拼音 FROM 字典 ORDER BY rowid");
    ASSERT_GT(all.size(), 20000u);
    for (const auto& row : all.rows) {
        // ASSERT rather than EXPECT ends the test at the first bad row, where EXPECT could report
        // thousands.
        const QString ch = row[0].toString(), pinyin = row[1].toString();
        ASSERT_EQ(DisplayLen(ch), 2) << ch.toStdString();
        ASSERT_TRUE(pinyin.size() == 1 && pinyin[0] >= u'A' && pinyin[0] <= u'Z') << ch.toStdString();
    }
    EXPECT_EQ(local->scalar("SELECT count(*) FROM 字典 WHERE 字 IN ('Ａ', '１', '，', '（')").toInt(), 0);

    EXPECT_EQ(PinyinAbbreviation("宫保鸡丁"), "GBJD");
    EXPECT_EQ(PinyinAbbreviation("红烧肉"), "HSR");
    EXPECT_EQ(PinyinAbbreviation("鱼香肉丝饭"), "YXRS");
    EXPECT_EQ(PinyinAbbreviation("爱尔兰咖啡"), "AELK");  // tone marks dropped from initial vowels
    EXPECT_EQ(PinyinAbbreviation("7喜"), "X");
    // The count is as before the calls, so no character in these names had to be learnt.
    EXPECT_EQ(local->scalar("SELECT count(*) FROM 字典").toUInt(), all.size());
}

TEST_F(ShippedPinyinTest, OlderLocalFileGainsTheShippedCharactersItLacks) {
    {
        auto local = db::Connection::open(mdb("local.mdb"));
        local->exec("DELETE FROM 字典 WHERE 字 IN ('宫', '保')");
        local->exec("UPDATE 字典 SET 拼音 = '' WHERE 字 = '鸡'");  // as if learnt before it was shipped
        // SQLite leaves user_version to the program. Back at 0, the file counts as an older one
        // and EnsureProgramFolder adds the missing rows again.
        local->exec("PRAGMA user_version = 0");
    }
    EnsureProgramFolder();
    auto local = db::Connection::open(mdb("local.mdb"));
    EXPECT_EQ(local->scalar("SELECT 拼音 FROM 字典 WHERE 字 = '宫'").toString(), "G");
    EXPECT_EQ(local->scalar("SELECT count(*) FROM 字典 WHERE 字 = '鸡'").toInt(), 1);
    // 鸡 kept its row with the empty pinyin and adds nothing, which leaves G, B and D.
    EXPECT_EQ(PinyinAbbreviation("宫保鸡丁"), "GBD");
}

}  // namespace
