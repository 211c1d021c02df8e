/*
 * Checks how typed text becomes a number, how numbers are rounded, compared and limited, and how
 * they are turned back into text. The readers differ in strictness: one takes whatever leads the
 * text and falls back to 0, one throws unless the whole text fits, and one follows a rule and
 * returns nothing on refusal. Most cases sit in tables of input and expected result, chosen where
 * binary fractions, halves or range limits make a simpler method go wrong. The tests share no
 * state.
 */
#include "common/Convert.h"
#include "common/NumberField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Blanks are dropped even between digits, so "1 2" reads as 12. D works as an exponent letter like
// E, an exponent without digits is ignored, and &H and &O start hexadecimal and octal numbers.
// Text with no readable start gives 0 instead of an error, and so does a number too small for a
// double, such as 1e-400.
TEST(LeadingNumber, ReadsTheLeadingPart) {
    const struct {
        const char* text;
        double want;
    } cases[] = {
        {"", 0},           {"abc", 0},        {"7abc", 7},        {"1 2", 12},
        {" \t\r\n-3.5x", -3.5}, {"- 5", -5},  {"+4", 4},          {"--5", 0},
        {".", 0},          {"-", 0},          {".5", 0.5},        {"5.", 5},
        {"1.2.3", 1.2},    {"1,5", 1},        {"1E3", 1000},      {"1d3", 1000},
        {"2.5e-1", 0.25},  {"1 E 2", 100},    {"1E", 1},          {"1e+x", 1},
        {"&H1F", 31},      {"&h1fz", 31},     {"& H 10", 16},     {"&O17", 15},
        {"&O8", 0},        {"&H", 0},         {"&X1", 0},         {"-&H1F", 0},
        {"１２", 0},        {"1e-400", 0},
    };
    // The texts go through fromUtf8 because one case holds full-width digits, which do not count
    // as digits here.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(LeadingNumber, OverflowIsAnError) {
    EXPECT_THROW(LeadingNumber("1E400"), ConversionError);
    EXPECT_THROW(LeadingNumber("-1D400"), ConversionError);
}

// The last case is 2^52 + 1, where doubles have no fraction left. Adding 0.5 and cutting off would
// yield 4503599627370498, so a whole number this large must come back untouched.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double x, want;
    } cases[] = {{2.5, 2},   {3.5, 4},       {-2.5, -2},     {-3.5, -4}, {0.5, 0},
                 {-0.5, 0},  {1.5, 2},       {2.4999, 2},    {2.5000001, 3},
                 {-7.6, -8}, {4503599627370497.0, 4503599627370497.0}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.want) << c.x;
    // Negative zero compares equal to 0, so the table cannot notice it; only the sign bit shows
    // that -0.4 became a plain 0.
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4)));
}

// The range applies to the rounded value. 32767.4 becomes 32767 and fits, while 32767.5 goes to
// the even 32768 and throws. At the lower end -32768.5 goes to -32768 and is still accepted.
TEST(ToInt, RoundsThenChecksTheRange) {
    EXPECT_EQ(ToInt16(32767.4), 32767);
    EXPECT_EQ(ToInt16(-32768.5), -32768);  // rounds to the even -32768
    EXPECT_EQ(ToInt16(2.5), 2);
    EXPECT_EQ(ToInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ToInt32(2147483647.0), std::numeric_limits<std::int32_t>::max());

    for (double x : {32767.5, -32769.0, 1e10, std::nan("")})
        EXPECT_THROW(ToInt16(x), ConversionError) << x;
    for (double x : {2147483647.5, -2147483649.0, std::nan("")})
        EXPECT_THROW(ToInt32(x), ConversionError) << x;
    // The message is compared as well as the type, and FAIL covers the case where nothing is
    // thrown.
    try {
        ToInt16(40000);
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("溢出"));
    }
}

// Blanks around the number are allowed, but "12abc", "1 2" and "&H1F", which LeadingNumber
// accepts, throw here. "40000" is a proper number and fails on the range instead. Fractions round
// half to even: 2.5 gives 2 and 3.5 gives 4.
TEST(StrictInt16, WholeTextMustBeANumber) {
    const struct {
        const char* text;
        int want;
    } good[] = {{" 12 ", 12}, {"-3", -3}, {"+4", 4}, {"2.5", 2}, {"3.5", 4},
                {"1e2", 100}, {".5", 0},  {"7.", 7}, {"\t32767\n", 32767}};
    for (const auto& c : good) EXPECT_EQ(StrictInt16(c.text), c.want) << c.text;

    for (const char* bad : {"", "   ", "abc", "12abc", "1 2", "1,5", ".", "-", "&H1F", "40000"})
        EXPECT_THROW(StrictInt16(bad), ConversionError) << bad;
}

// The hour may have one digit but the minute needs two, so "6:5" is refused. Seconds are optional,
// and 24:00 does not count as midnight.
TEST(ParseTimeOfDay, AcceptsHourMinuteAndSeconds) {
    const struct {
        const char* text;
        QTime want;
    } good[] = {{"6:00", QTime(6, 0)},          {"06:00:00", QTime(6, 0)},
                {"6:05:07", QTime(6, 5, 7)},    {" 23:59:59 ", QTime(23, 59, 59)},
                {"0:00:00", QTime(0, 0)}};
    for (const auto& c : good) EXPECT_EQ(ParseTimeOfDay(c.text), c.want) << c.text;

    for (const char* bad : {"", "abc", "6", "6:5", "24:00", "6:60", "6:00:60", "6:00:00x", "-1:00"})
        EXPECT_THROW(ParseTimeOfDay(bad), ConversionError) << bad;
}

TEST(NumberText, FifteenDigitsAndNoNoise) {
    double tenth = 0;
    // Ten additions of 0.1 end just below 1, at 0.9999999999999999; cut to fifteen digits this
    // prints as "1".
    for (int i = 0; i < 10; ++i) tenth += 0.1;
    // The remainder of 0.1 + 0.2 - 0.3 is about 5.6e-17 and must print as "0", as must -1e-10,
    // without a minus. 1e-9 is still written out in full. Plain digits last up to fifteen places;
    // 1e15 switches to an exponent with an explicit sign.
    const struct {
        double value;
        const char* want;
    } cases[] = {
        {tenth, "1"},
        {0.1 + 0.2 - 0.3, "0"},
        {0.1 + 0.2, "0.3"},
        {3 * 1.235, "3.705"},
        {-0.0, "0"},
        {-1e-10, "0"},
        {1e-9, "0.000000001"},
        {0, "0"},
        {12.5, "12.5"},
        {-3.25, "-3.25"},
        {100, "100"},
        {1234567.125, "1234567.125"},
        {0.3 - 0.1 - 0.1, "0.1"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {-2.5e20, "-2.5E+20"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.want) << c.want;

    // A float carries fewer true digits: 1.1f widened to double is about 1.10000002, which fifteen
    // digits would reveal.
    EXPECT_EQ(SingleText(float(0.1) + 1.0f), "1.1");
    EXPECT_EQ(SingleText(999999.0f + 1.0f), "1000000");
    EXPECT_EQ(SingleText(-123.45f), "-123.45");

    // A box's start text drops the 0 before the point.
    EXPECT_EQ(BoxNumberText(0.5), ".5");
    EXPECT_EQ(BoxNumberText(-0.25), "-.25");
    // Only a 0 followed by a point is dropped, so zero itself does not become an empty text.
    EXPECT_EQ(BoxNumberText(0), "0");
    EXPECT_EQ(BoxNumberText(10.5), "10.5");

    // A null value gives empty text and a double takes the same noise-free form as NumberText;
    // whole numbers and strings keep their own text.
    EXPECT_EQ(ValueText(QVariant()), "");
    EXPECT_EQ(ValueText(QVariant(0.1 + 0.2)), "0.3");
    EXPECT_EQ(ValueText(QVariant(qint64(42))), "42");
    EXPECT_EQ(ValueText(QVariant(QStringLiteral("可乐"))), QStringLiteral("可乐"));
}

// The tolerance grows with the numbers: at 1e12 a difference of 1e-4 is equal but 1e4 is not. It
// cannot be purely relative, since 5.6e-17 must equal 0 while 1e-8 must not.
TEST(CompareNumbers, ToleranceOfTheLargerMagnitude) {
    const struct {
        double a, b;
        int want;
    } cases[] = {
        {0.3 - 0.1 - 0.1, 0.1, 0},  {0.1 + 0.2, 0.3, 0},      {0.1 + 0.2 - 0.3, 0, 0},
        {1e12 + 1e-4, 1e12, 0},     {1e12 + 1e4, 1e12, 1},     {0.1, 0.1000001, -1},
        {2, 1, 1},                  {-1, 0, -1},              {0, 1e-8, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareNumbers(c.a, c.b), c.want) << c.a << " " << c.b;
        // Swapping the arguments must flip the sign, and the two helpers below must agree with the
        // three-way result in every case.
        EXPECT_EQ(CompareNumbers(c.b, c.a), -c.want) << c.a << " " << c.b;
        EXPECT_EQ(NumbersEqual(c.a, c.b), c.want == 0);
        EXPECT_EQ(AtLeast(c.a, c.b), c.want >= 0);
    }
}

TEST(TypedNumber, StoresWhatWasTypedOrNothing) {
    // By default the whole text must be a number. With leading set, a unit may follow, as in
    // "12.5元". Without required, a blank text counts as 0, but "abc" is still refused.
    const NumberRule whole{}, leading{.leading = true}, optional{.leading = true, .required = false};
    // Grouped digits are refused even when leading is set: reading "1,000" up to the comma would
    // store 1. Blanks between digits are refused too, unless the rule has blanksAnywhere, which
    // turns "1 000元" into 1000.
    const struct {
        const char* text;
        NumberRule rule;
        std::optional<double> want;
    } cases[] = {
        {"12.5元", leading, 12.5},   {"12.5元", whole, std::nullopt},
        {"abc", leading, std::nullopt}, {"abc", whole, std::nullopt}, {"元12", leading, std::nullopt},
        {"", leading, std::nullopt}, {"  ", whole, std::nullopt},    {"", optional, 0.0},
        {" ", optional, 0.0},        {"abc", optional, std::nullopt},
        {"1,000", leading, std::nullopt}, {"1,000", whole, std::nullopt}, {"1，000", leading, std::nullopt},
        {"1 000", leading, std::nullopt}, {"1.2.3", leading, std::nullopt},
        {" 7 ", whole, 7.0},         {" 7 ", leading, 7.0},          {"-3.5", whole, -3.5},
        {"+4", whole, 4.0},          {".5", whole, 0.5},             {"5.", whole, 5.0},
        {"1e3", whole, 1000.0},      {"2 瓶", leading, 2.0},          {"- 5", leading, std::nullopt},
        {"-0", whole, 0.0},          {"1E400", whole, std::nullopt}, {"&H1F", leading, std::nullopt},
        {"１２", leading, std::nullopt},
        {" 3 0", {.leading = true, .blanksAnywhere = true}, 30.0}, {"1 000元", {.leading = true, .blanksAnywhere = true}, 1000.0},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = TypedNumber(QString::fromUtf8(c.text), c.rule);
        EXPECT_EQ(got, c.want) << c.text << " leading " << c.rule.leading << " required " << c.rule.required;
        if (got && *got == 0) { EXPECT_FALSE(std::signbit(*got)) << c.text; }  // never "-0"
    }
    EXPECT_EQ(NotANumberMessage(QStringLiteral("单价")), QStringLiteral("单价必须是数字,请重新输入!"));
}

// Money: at the cent, halves to the even cent as typed, nothing above 99,999,999.99.
TEST(TypedAmount, AtTheCentAndWithinTheLargestAmount) {
    // Halves are judged on the decimal text, not on the binary value. 2.675 is held as slightly
    // less than that, so rounding the double directly would give 2.67; as typed it is an exact
    // half and goes to the even 2.68.
    const struct {
        double x, want;
    } cents[] = {{0.125, 0.12}, {0.135, 0.14}, {2.675, 2.68}, {0.1 + 0.2, 0.3}, {800.00000000000284, 800.0},
                 {-0.125, -0.12}, {12.344, 12.34}, {99999999.99, 99999999.99}};
    for (const auto& c : cents) EXPECT_EQ(CentAmount(c.x), c.want) << c.x;
    // Seventeen digits identify a double exactly; the unrounded sum would print as
    // 0.30000000000000004.
    EXPECT_EQ(QString::number(CentAmount(0.1 + 0.2), 'g', 17), "0.29999999999999999");  // the double nearest 0.3

    // The flag starts as true so that the accepted amount has to reset it.
    bool tooLarge = true;
    EXPECT_EQ(TypedAmount("99999999.99", {}, &tooLarge), 99999999.99);
    EXPECT_FALSE(tooLarge);
    // 99999999.995 is a half above an odd cent and rounds to 100000000, past the limit.
    for (const char* text : {"100000000", "99999999.995", "-100000000", "1e9"}) {
        EXPECT_EQ(TypedAmount(text, {}, &tooLarge), std::nullopt) << text;
        EXPECT_TRUE(tooLarge) << text;
    }
    // The flag is still true from the loop above, so a refusal for another reason must clear it.
    // 1e400 belongs here: it does not fit a double and counts as unreadable, not as too large.
    for (const char* text : {"abc", "", "NaN", "１２", "1,000", "1e400"}) {
        EXPECT_EQ(TypedAmount(QString::fromUtf8(text), {}, &tooLarge), std::nullopt) << text;
        EXPECT_FALSE(tooLarge) << text;
    }
    EXPECT_EQ(TooLargeMessage(QStringLiteral("实收")), QStringLiteral("实收不能超过99999999.99,请重新输入!"));
}

// A quantity as rows store it: four decimals, an exact half (as typed) to the even neighbour.
TEST(StoredQuantity, FourDecimalsHalvesToTheEvenAndNoNumberIsAnOverflow) {
    // The thousand additions drift slightly away from 100; rounding to four decimals removes the
    // drift, and the result must be exactly 100.
    double thousandTenths = 0;
    for (int i = 0; i < 1000; ++i) thousandTenths += 0.1;
    // 0.00005 is a half between 0 and 0.0001 and goes to the even 0, while 0.00015 goes up to
    // 0.0002. 1e20 passes unchanged because this function sets no upper limit.
    const struct {
        double x, want;
    } cases[] = {{0.1 + 0.2, 0.3},       {0.3 - 0.1, 0.2},      {thousandTenths, 100},     {0.00005, 0},
                 {0.00015, 0.0002},      {2.00025, 2.0002},     {-0.00015, -0.0002},       {1.23456, 1.2346},
                 {-0.00004, 0},          {99999999.99, 99999999.99}, {12345678.12345, 12345678.1234},
                 {1e20, 1e20},           {-7, -7}};
    for (const auto& c : cases) {
        const double q = StoredQuantity(c.x);
        EXPECT_EQ(q, c.want) << QString::number(c.x, 'g', 17).toStdString();
        if (q == 0) { EXPECT_FALSE(std::signbit(q)) << c.x; }  // never "-0"
    }
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(StoredQuantity(x), ConversionError) << x;
    // What a service is handed: within the largest amount, either sign.
    for (double x : {0.0, 99999999.99, -99999999.99}) EXPECT_EQ(LimitedFigure(x), x);
    // Figures past the limit throw; they are not cut down to the largest amount.
    for (double x : {100000000.0, -1e20, 1e308, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(LimitedFigure(x), ConversionError) << x;
}

// The entry rule of each kind of field over the numbers at its edges, with the message it tells.
TEST(TypedNumber, QuantitiesAndPricesRefuseWhatNoFieldTakes) {
    // A price refuses a minus by its kind alone, whereas a quantity may be negative unless
    // notNegative is set, as it is for count.
    const NumberRule number{.leading = true}, quantity{.leading = true, .kind = NumberKind::Quantity},
        price{.leading = true, .required = false, .kind = NumberKind::Price},
        count{.leading = true, .required = false, .kind = NumberKind::Quantity, .notNegative = true};
    const QString large = "数量不能超过99999999.99,请重新输入!", negative = "数量不能为负数,请重新输入!",
                  nan = "数量必须是数字,请重新输入!";
    // 1e308 fits a double and is refused as too large, while 1e400 does not fit and is refused as
    // no number. Quantities are rounded to four decimals on entry, so "2.00005瓶" is a half that
    // goes to the even 2.
    const struct {
        const char* text;
        NumberRule rule;
        std::optional<double> want;
        QString refusal;
    } cases[] = {
        {"1e20", number, 1e20, {}},
        {"1e20", quantity, std::nullopt, large},
        {"1e308", quantity, std::nullopt, large},
        {"99999999.99", quantity, 99999999.99, {}},
        {"100000000", quantity, std::nullopt, large},
        {"-99999999.99", quantity, -99999999.99, {}},  // a return's own minus
        {"-100000000", quantity, std::nullopt, large},
        {"0.30000000000000004", quantity, 0.3, {}},
        {"2.00005瓶", quantity, 2.0, {}},
        {"1e400", quantity, std::nullopt, nan},
        {"123456789012345678901234567890", quantity, std::nullopt, large},
        {"1e20", price, std::nullopt, large},
        {"99999999.99", price, 99999999.99, {}},
        {"100000000", price, std::nullopt, large},
        {"-3", price, std::nullopt, negative},
        {"0.125", price, 0.125, {}},  // a price keeps its decimals
        {"", price, 0.0, {}},
        {"-1", count, std::nullopt, negative},
        {"1e308", count, std::nullopt, large},
        {"99999999.99", count, 99999999.99, {}},
        {"0", count, 0.0, {}},
        {"-1", {.leading = true, .notNegative = true}, std::nullopt, negative},
        {"abc", count, std::nullopt, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(int(c.rule.kind)));
        Refusal why = Refusal::NotANumber;
        EXPECT_EQ(TypedNumber(QString::fromUtf8(c.text), c.rule, &why), c.want);
        // The reason matters only on a refusal, so accepted rows leave the message empty.
        if (!c.want) { EXPECT_EQ(RefusalMessage(QStringLiteral("数量"), why), c.refusal); }
    }
}
