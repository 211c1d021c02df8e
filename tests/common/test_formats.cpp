/*
 * Pins down how dates, numbers and amounts are turned into text, each helper driven by a table of
 * inputs and exact expected strings. FormatAmount, SqlFormatAmount, FormatWidth and AmountInWords
 * for a double depend on the global Decimals, and the business date depends on the global
 * DayEndTime. A test that sets one of these holds a SettingsGuard, so its last value does not leak
 * into the next test. Failure messages carry the case's input, since all cases of a table share
 * one assertion line.
 */
#include "common/Convert.h"
#include "common/Formats.h"

#include <gtest/gtest.h>

namespace {

// Puts the shared settings back whatever a test does to them.
struct SettingsGuard {
    // The initialisers copy the globals when the guard is built, so it must be declared before a
    // test's first assignment to them.
    std::int16_t decimals = Decimals;
    QTime dayEnd = DayEndTime;
    ~SettingsGuard() {
        Decimals = decimals;
        DayEndTime = dayEnd;
    }
};

// The parenthesis makes u8("...") a call; written straight against the quote, u8 would be the
// literal prefix and give no QString.
QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// The day end itself already belongs to the new day: with 06:00, 05:59:59 on 1 March 2024 still
// counts as 29 February, and 06:00:00 as 1 March. A day end of 00:00 never shifts the date, as no
// time lies before it.
TEST(BusinessDate, YesterdayBeforeTheDayEndTime) {
    SettingsGuard guard;
    const struct {
        QTime dayEnd;
        const char* now;
        const char* want;
    } cases[] = {
        {QTime(6, 0), "2024-03-01T05:59:59", "2024-02-29"},
        {QTime(6, 0), "2024-03-01T06:00:00", "2024-03-01"},
        {QTime(6, 0), "2024-01-01T00:00:00", "2023-12-31"},
        {QTime(6, 0), "2024-03-01T23:59:59", "2024-03-01"},
        {QTime(0, 0), "2024-03-01T00:00:00", "2024-03-01"},
    };
    for (const auto& c : cases) {
        DayEndTime = c.dayEnd;
        EXPECT_EQ(BusinessDateAt(QDateTime::fromString(c.now, Qt::ISODate)), c.want) << c.now;
    }

    DayEndTime = QTime(0, 0);
    // The date is read before and after the call, so a midnight passing in between does not fail
    // the test.
    const QString before = QDate::currentDate().toString("yyyy-MM-dd");
    const QString got = BusinessDate();
    EXPECT_TRUE(got == before || got == QDate::currentDate().toString("yyyy-MM-dd"));
}

// Halves round away from zero on the decimal value, not the binary one: 1.005 is stored slightly
// low yet must give 1.01. A result of zero drops its minus, so -0.4 gives 0. In the masks a #
// before a later 0 after the point still prints a digit (12.5 gives 12.50), while trailing ones
// are optional: 0.0## gives 1.0 and 1.235.
TEST(FormatMask, PlacesAndRounding) {
    const struct {
        double value;
        const char* mask;
        const char* want;
    } cases[] = {
        {1234.6, "####0", "1235"},     {0, "####0", "0"},
        {-3.2, "####0", "-3"},         {-0.4, "####0", "0"},
        {0.5, "####0", "1"},           {-0.5, "####0", "-1"},
        {2.5, "####0", "3"},           {123456789012.0, "####0", "123456789012"},
        {12.34, "####0.0", "12.3"},    {7, "####0.0", "7.0"},
        {0.96, "####0.0", "1.0"},      {12.5, "####0.#0", "12.50"},
        {1234, "####0.#0", "1234.00"}, {0.05, "####0.#0", "0.05"},
        {1.005, "####0.#0", "1.01"},   {2.675, "###0.#0", "2.68"},
        {-2.675, "###0.#0", "-2.68"},  {-0.004, "####0.#0", "0.00"},
        {99999.996, "####0.#0", "100000.00"}, {7, "0###", "0007"},
        {12345, "0###", "12345"},      {5, "#######0", "5"},
        {1.2, "0.0##", "1.2"},         {1.0, "0.0##", "1.0"},
        {1.23456, "0.0##", "1.235"},   {1e-20, "0.00", "0.00"},
        {0.5, "#.00", ".50"},          {1e20, "0", "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMask(c.value, c.mask), c.want) << c.value << " " << c.mask;
}

TEST(FormatMask, ShowsNoNoise) {
    // Ten additions of 0.1 end just below 1, and 0.1 + 0.2 - 0.3 leaves about 5.6e-17; neither
    // residue may show as a digit or a sign.
    double tenth = 0;
    for (int i = 0; i < 10; ++i) tenth += 0.1;
    const struct {
        double value;
        const char* mask;
        const char* want;
    } cases[] = {
        {0.1 + 0.2, "####0.#0", "0.30"},      {0.1 + 0.2, "####0.0", "0.3"},
        {0.1 + 0.2, "####0", "0"},            {0.1 + 0.2 - 0.3, "####0.#0", "0.00"},
        {0.3 - 0.1 - 0.1 - 0.1, "####0", "0"}, {-0.0, "####0", "0"},
        {-0.0, "####0.#0", "0.00"},           {tenth, "####0.#0", "1.00"},
        {tenth, "0.0##", "1.0"},              {3 * 1.235, "####0.#0", "3.71"},
        {-(0.1 + 0.2 - 0.3), "####0.0", "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMask(c.value, c.mask), c.want) << c.value << " " << c.mask;
}

// Only 0, 1 and 2 select a format; any other setting, here 3 and -1, gives empty text, not a
// default.
TEST(FormatAmount, FollowsTheDecimalsSetting) {
    SettingsGuard guard;
    const struct {
        int decimals;
        double amount;
        const char* want;
    } cases[] = {
        {0, 1234.6, "1235"}, {0, 0, "0"},           {0, -3.2, "-3"},
        {1, 12.34, "12.3"},  {1, 7, "7.0"},         {2, 12.5, "12.50"},
        {2, 1234, "1234.00"}, {2, 0.05, "0.05"},    {2, -1.005, "-1.01"},
        {3, 1, ""},          {-1, 1, ""},
    };
    for (const auto& c : cases) {
        Decimals = std::int16_t(c.decimals);
        EXPECT_EQ(FormatAmount(c.amount), c.want) << c.decimals << " " << c.amount;
    }
}

TEST(SqlFormatAmount, WrapsTheExpression) {
    SettingsGuard guard;
    // Indexed by the Decimals value; the last entry is for 3, where no expression is produced at
    // all.
    const char* want[] = {"Format(sum(金额),'####0')", "Format(sum(金额),'####0.0')",
                          "Format(sum(金额),'####0.#0')", ""};
    for (int d = 0; d < 4; ++d) {
        Decimals = std::int16_t(d);
        EXPECT_EQ(SqlFormatAmount(u8("sum(金额)")), u8(want[d])) << d;
    }
}

// The text fills width - 1 columns: 12.50 at width 8 gets two spaces, making seven. A number too
// long is kept whole, so 1235 survives width 3. Setting 1 prints two places here, unlike
// FormatAmount, and setting 3 leaves just the padding.
TEST(FormatWidth, RightAlignsInWidthMinusOne) {
    SettingsGuard guard;
    const struct {
        int decimals;
        double number;
        int width;
        const char* want;
    } cases[] = {
        {2, 12.5, 8, "  12.50"}, {1, 12.5, 8, "  12.50"}, {0, 12.5, 8, "     13"},
        {0, 1234.6, 3, "1235"},  {2, 1, 1, "1.00"},       {2, 1, 0, "1.00"},
        {0, 7, -2, "7"},         {3, 5, 4, "   "},        {3, 5, 1, ""},
    };
    for (const auto& c : cases) {
        Decimals = std::int16_t(c.decimals);
        EXPECT_EQ(FormatWidth(c.number, c.width), c.want) << c.decimals << " " << c.width;
    }
}

// Text narrower than the width is filled to width + 1 columns, with a Chinese character taking
// two: 可乐 is four columns, so width 6 adds three spaces. Text already at or over the width is
// neither padded nor cut.
TEST(PadRight, PadsToOneColumnBeyondWidth) {
    const struct {
        const char* text;
        int width;
        const char* want;
    } cases[] = {
        {"可乐", 6, "可乐   "}, {"ABCDEF", 6, "ABCDEF"}, {"ABCDE", 6, "ABCDE  "},
        {"可乐2", 5, "可乐2"},   {"可乐2", 6, "可乐2  "},  {"", 2, "   "},
        {"ABC", 0, "ABC"},
    };
    for (const auto& c : cases) {
        // PadRight changes its argument in place and also returns it, so each case needs its own
        // variable and both results are checked.
        QString text = u8(c.text);
        const QString result = PadRight(text, c.width);
        EXPECT_EQ(text, u8(c.want)) << c.text << " " << c.width;
        EXPECT_EQ(result, text);
    }
}

// The lone surrogate is built from a QChar because decoding UTF-8 would replace it with another
// character. Control characters count one column each, with no tab expansion.
TEST(DisplayLen, DoubleByteCharactersCountTwo) {
    const struct {
        QString text;
        int want;
    } cases[] = {
        {"", 0},
        {"ABC", 3},
        {u8("可乐2"), 5},
        {u8("，（Ａ）"), 8},        // full-width signs
        {u8("é·"), 4},               // in the code page's double-byte area
        {u8("한"), 1},               // not encodable
        {u8("a😀b"), 3},             // a pair outside the BMP is one column
        {QString(QChar(0xD800)), 1}, // a lone surrogate
        {"\t\n", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayLen(c.text), c.want) << c.text.toStdString();
}

// A gap of zeros between digits is worded once, and trailing zeros not at all: 1001000 has one 零
// before 壹仟. In 20305.07 the empty thousands, tens and jiao places each give their own 零. 整 closes
// an amount without fen. Blanks inside the text are skipped, and text that is no number counts as
// zero.
TEST(AmountInWords, WorkedAmounts) {
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"0", "零元整"},
        {"0.05", "零元零伍分"},
        {"12.5", "壹拾贰元伍角整"},
        {"105", "壹佰零伍元整"},
        {"20305.07", "贰万零叁佰零伍元零柒分"},
        {"1001000", "壹佰万零壹仟元整"},
        {"10010000", "壹仟零壹万元整"},
        {"600000.08", "陆拾万元零捌分"},
        {"123456789.12", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {".5", "零元伍角整"},
        {"0.5", "零元伍角整"},
        {"100000", "壹拾万元整"},
        {"10000", "壹万元整"},
        {"100000000", "壹亿元整"},
        {"", "零元整"},
        {"abc", "零元整"},
        {"1 000.5", "壹仟元伍角整"},
        {"100100", "壹拾万零壹佰元整"},
        {"1000010", "壹佰万零壹拾元整"},
        {"100010000", "壹亿零壹万元整"},
        {"110000000", "壹亿壹仟万元整"},
        {"0.125", "零元壹角叁分"},  // 12.5 fen: half away from zero, as the figures round
        {"0.375", "零元叁角捌分"},
        {"999999999.99", "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountInWords(u8(c.text)), u8(c.want)) << c.text;
}

// Rounding to fen comes before the sign and the range are judged: -0.001 becomes zero and loses 负,
// while 999999999.996 becomes 1000000000.00, which has ten integer digits and gives empty text.
TEST(AmountInWords, CasesOutsideTheUsualRange) {
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"-12.5", "负壹拾贰元伍角整"},
        {"-0.001", "零元整"},
        {"0.996", "壹元整"},
        {"9.999", "壹拾元整"},
        {"999999999.996", ""},
        {"1000000000", ""},
        {"1E400", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountInWords(u8(c.text)), u8(c.want)) << c.text;
}

// The double overload rounds to the places Decimals shows, so words and printed figures agree:
// 3.705 is 3.7 and 叁元柒角整 at setting 1. At setting 3 there are no figures, but the words still go
// down to fen.
TEST(AmountInWords, WordsWhatTheFiguresShow) {
    SettingsGuard guard;
    const double amount = 3 * 1.235;
    const struct {
        int decimals;
        const char* figures;
        const char* words;
    } cases[] = {
        {2, "3.71", "叁元柒角壹分"}, {1, "3.7", "叁元柒角整"}, {0, "4", "肆元整"}, {3, "", "叁元柒角壹分"},
    };
    for (const auto& c : cases) {
        Decimals = std::int16_t(c.decimals);
        EXPECT_EQ(FormatAmount(amount), c.figures) << c.decimals;
        EXPECT_EQ(AmountInWords(amount), u8(c.words)) << c.decimals;
        // Empty figures are left out because empty text is worded as 零元整, not as the amount.
        if (*c.figures) { EXPECT_EQ(AmountInWords(FormatAmount(amount)), u8(c.words)) << c.decimals; }
    }
    // These run with Decimals still at 3 from the last case.
    EXPECT_EQ(AmountInWords(NumberText(amount)), u8("叁元柒角壹分"));
    EXPECT_EQ(AmountInWords(0.1 + 0.2), u8("零元叁角整"));
    EXPECT_EQ(AmountInWords(-(0.1 + 0.2 - 0.3)), u8("零元整"));
}

TEST(DigitWords, WordsAndUnits) {
    // Longer text is worded by its first character, so 95 gives 玖; a full-width digit is not
    // accepted.
    const struct {
        const char* digit;
        const char* want;
    } words[] = {{"1", "壹"}, {"0", "零"}, {"9", "玖"}, {"95", "玖"}, {"-", ""},
                 {".", ""},   {" ", ""},   {"", ""},   {"a", ""},   {"９", ""}};
    for (const auto& c : words) EXPECT_EQ(DigitWord(u8(c.digit)), u8(c.want)) << c.digit;

    // Positions count leftwards from the units place: 1 is 元, 5 is 万, 9 is 亿. Outside 1 to 9 the
    // result is empty.
    const struct {
        const char* digit;
        int position;
        const char* want;
    } units[] = {{"1", 1, "壹元"}, {"2", 5, "贰万"}, {"3", 6, "叁拾"}, {"8", 8, "捌仟"},
                 {"9", 9, "玖亿"}, {"1", 0, ""},     {"1", 10, ""}};
    for (const auto& c : units)
        EXPECT_EQ(DigitWithUnit(u8(c.digit), c.position), u8(c.want)) << c.position;
}

// The state must match exactly; a trailing space or a doubled name gives no colour rather than a
// fallback.
TEST(TableStateColor, KnownStatesOnly) {
    const struct {
        const char* state;
        std::optional<Colour> want;
    } cases[] = {
        {"空", 0xFFFFFF},   {"满", 0xFFC0C0},   {"结帐", 0xC0FFFF}, {"坏", 0xFFC0FF},
        {"已点", 0x0000FF}, {"预", 0xC0FFC0},   {"试", 0xFF8080},   {"预买", 0xC0C0C0},
        {"服务", 0xC0C0FF}, {"", std::nullopt}, {"空 ", std::nullopt}, {"满满", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TableStateColor(u8(c.state)), c.want) << c.state;
}

// A missing field is filled from the last one present: 2004-05 gives 05-05 and abc gives abc-abc.
// Fields after the third are ignored.
TEST(MonthDay, SecondAndThirdFields) {
    const struct {
        const char* date;
        const char* want;
    } cases[] = {{"2004-05-06", "05-06"}, {"2004-05", "05-05"}, {"abc", "abc-abc"},
                 {"", "-"},               {"2004-05-06-07", "05-06"}};
    for (const auto& c : cases) EXPECT_EQ(MonthDay(c.date), c.want) << c.date;
}
