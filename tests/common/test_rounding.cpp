// The rounding rules of amounts and quantities, held to the figures they have always given: halves
// of either sign, the halves a double cannot hold (1.005, 2.675), the noise of sums (0.1 + 0.2),
// the largest amounts and beyond, and no "-0" out of any of them.
#include "common/Formats.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

struct Rounded {
    double x;
    double cent;      // a stored amount
    double quantity;  // a stored quantity
    double shown[3];  // the amount as shown with 0, 1 and 2 decimals
    double mask;      // at the cent as the "#####.#0" mask shows it
};

const Rounded kEdges[] = {
    {0.0, 0.0, 0.0, {0.0, 0.0, 0.0}, 0.0},
    {-0.0, 0.0, 0.0, {0.0, 0.0, 0.0}, 0.0},
    {0.005, 0.0, 0.005, {0.0, 0.0, 0.01}, 0.01},
    {-0.005, 0.0, -0.005, {0.0, 0.0, -0.01}, -0.01},
    {0.015, 0.02, 0.015, {0.0, 0.0, 0.02}, 0.02},
    {0.025, 0.02, 0.025, {0.0, 0.0, 0.03}, 0.03},
    {0.045, 0.04, 0.045, {0.0, 0.0, 0.05}, 0.05},
    {0.125, 0.12, 0.125, {0.0, 0.1, 0.13}, 0.13},
    {-0.125, -0.12, -0.125, {0.0, -0.1, -0.13}, -0.13},
    {0.135, 0.14, 0.135, {0.0, 0.1, 0.14}, 0.14},
    {1.005, 1.0, 1.005, {1.0, 1.0, 1.01}, 1.01},
    {-1.005, -1.0, -1.005, {-1.0, -1.0, -1.01}, -1.01},
    {1.015, 1.02, 1.015, {1.0, 1.0, 1.02}, 1.02},
    {1.115, 1.12, 1.115, {1.0, 1.1, 1.12}, 1.12},
    {2.675, 2.68, 2.675, {3.0, 2.7, 2.68}, 2.68},
    {-2.675, -2.68, -2.675, {-3.0, -2.7, -2.68}, -2.68},
    {8.345, 8.34, 8.345, {8.0, 8.3, 8.35}, 8.35},
    {9.995, 10.0, 9.995, {10.0, 10.0, 10.0}, 10.0},
    {10.005, 10.0, 10.005, {10.0, 10.0, 10.01}, 10.01},
    {0.1 + 0.2, 0.3, 0.3, {0.0, 0.3, 0.3}, 0.3},
    {-(0.1 + 0.2), -0.3, -0.3, {0.0, -0.3, -0.3}, -0.3},
    {0.3 - 0.1 - 0.1 - 0.1, 0.0, 0.0, {0.0, 0.0, 0.0}, 0.0},
    {0.7 + 0.1, 0.8, 0.8, {1.0, 0.8, 0.8}, 0.8},
    {3 * 1.235, 3.7, 3.705, {4.0, 3.7, 3.71}, 3.71},
    {0.49999999999999994, 0.5, 0.5, {1.0, 0.5, 0.5}, 0.5},
    {0.5, 0.5, 0.5, {1.0, 0.5, 0.5}, 0.5},
    {-0.5, -0.5, -0.5, {-1.0, -0.5, -0.5}, -0.5},
    {1.5, 1.5, 1.5, {2.0, 1.5, 1.5}, 1.5},
    {2.5, 2.5, 2.5, {3.0, 2.5, 2.5}, 2.5},
    {-2.5, -2.5, -2.5, {-3.0, -2.5, -2.5}, -2.5},
    {3.5, 3.5, 3.5, {4.0, 3.5, 3.5}, 3.5},
    {0.00005, 0.0, 0.0, {0.0, 0.0, 0.0}, 0.0},
    {-0.00005, 0.0, 0.0, {0.0, 0.0, 0.0}, 0.0},
    {0.00015, 0.0, 2e-04, {0.0, 0.0, 0.0}, 0.0},
    {0.00025, 0.0, 2e-04, {0.0, 0.0, 0.0}, 0.0},
    {1.00005, 1.0, 1.0, {1.0, 1.0, 1.0}, 1.0},
    {2.00015, 2.0, 2.0002, {2.0, 2.0, 2.0}, 2.0},
    {1234.56785, 1234.57, 1234.5678, {1235.0, 1234.6, 1234.57}, 1234.57},
    {0.1 * 3, 0.3, 0.3, {0.0, 0.3, 0.3}, 0.3},
    {1e-10, 0.0, 0.0, {0.0, 0.0, 0.0}, 0.0},
    {-4e-10, 0.0, 0.0, {0.0, 0.0, 0.0}, 0.0},
    {0.0049999999, 0.0, 0.005, {0.0, 0.0, 0.0}, 0.0},
    {0.00999999999, 0.01, 0.01, {0.0, 0.0, 0.01}, 0.01},
    {1.0000000000000002, 1.0, 1.0, {1.0, 1.0, 1.0}, 1.0},
    {99999999.99, 99999999.99, 99999999.99, {1e+08, 1e+08, 99999999.99}, 99999999.99},
    {99999999.995, 1e+08, 99999999.995, {1e+08, 1e+08, 1e+08}, 1e+08},
    {-99999999.995, -1e+08, -99999999.995, {-1e+08, -1e+08, -1e+08}, -1e+08},
    {12345678.125, 12345678.12, 12345678.125, {12345678.0, 12345678.1, 12345678.13}, 12345678.13},
    {12345678.135, 12345678.14, 12345678.135, {12345678.0, 12345678.1, 12345678.14}, 12345678.14},
    {1e12 + 0.005, 1000000000000.01, 1000000000000.005, {1e+12, 1e+12, 1000000000000.01}, 1000000000000.01},
    {123456789012.345, 123456789012.34, 123456789012.345, {123456789012.0, 123456789012.3, 123456789012.35}, 123456789012.35},
    {-123456789012.345, -123456789012.34, -123456789012.345, {-123456789012.0, -123456789012.3, -123456789012.35}, -123456789012.35},
    {10000000000.00005, 1e+10, 10000000000.0001, {1e+10, 1e+10, 1e+10}, 1e+10},
    {100000000000000.5, 100000000000001.0, 100000000000000.5, {1e+14, 1e+14, 1e+14}, 1e+14},
    {123456789012344.5, 123456789012345.0, 123456789012344.5, {123456789012344.0, 123456789012344.0, 123456789012344.0}, 123456789012344.0},
    {123456789012345.5, 123456789012346.0, 123456789012345.5, {123456789012346.0, 123456789012346.0, 123456789012346.0}, 123456789012346.0},
    {1e13 + 0.5, 10000000000000.5, 10000000000000.5, {10000000000001.0, 10000000000000.5, 10000000000000.5}, 10000000000000.5},
    {5e14 + 0.25, 5e+14, 500000000000000.25, {5e+14, 5e+14, 5e+14}, 5e+14},
    {1234567890123456.0, 1234567890123460.0, 1234567890123456.0, {1234567890123460.0, 1234567890123460.0, 1234567890123460.0}, 1234567890123460.0},
    {1e20 / 3, 33333333333333299200.0, 33333333333333331968.0, {33333333333333299200.0, 33333333333333299200.0, 33333333333333299200.0}, 33333333333333299200.0},
};

// Equal to the last bit, and of the same sign when 0.
void expectSame(double got, double want, const char* rule, double x) {
    EXPECT_TRUE(got == want && std::signbit(got) == std::signbit(want))
        << rule << "(" << QString::number(x, 'g', 17).toStdString() << ") = " << QString::number(got, 'g', 17).toStdString()
        << ", was " << QString::number(want, 'g', 17).toStdString();
}

class RoundingTest : public ::testing::Test {
protected:
    void TearDown() override { Decimals = saved_; }
    const std::int16_t saved_ = Decimals;
};

TEST_F(RoundingTest, EveryRuleGivesTheFiguresItAlwaysGave) {
    for (const Rounded& r : kEdges) {
        expectSame(CentAmount(r.x), r.cent, "CentAmount", r.x);
        expectSame(StoredQuantity(r.x), r.quantity, "StoredQuantity", r.x);
        for (int d = 0; d < 3; ++d) {
            Decimals = std::int16_t(d);
            expectSame(ShownAmount(r.x), r.shown[d], d == 0 ? "ShownAmount/0" : d == 1 ? "ShownAmount/1" : "ShownAmount/2", r.x);
        }
        expectSame(JetVal(JetFormat(r.x, QStringLiteral("#####.#0"))), r.mask, "JetFormat", r.x);
        expectSame(MaskRounded(r.x, 2), r.mask, "MaskRounded", r.x);
    }
}

// The two roundings once made by writing a text and reading it back give what those texts gave,
// over the edges and a sweep of thousandths and of sums carrying noise.
TEST_F(RoundingTest, WholeNumbersAndExactCentsAreWhatTheirTextsGave) {
    std::vector<double> xs;
    for (const Rounded& r : kEdges) xs.push_back(r.x);
    for (int k = -30000; k <= 30000; ++k) xs.push_back(k / 1000.0);
    double noisy = 0;
    for (int k = 0; k < 2000; ++k) xs.push_back(noisy += 0.1), xs.push_back(-noisy * 1.5);
    for (double x : {0.125, 0.375, -0.625, 2.5, 4503599627370495.5, 1e300, 0.004, 0.0049999, 0.005, -0.005})
        xs.push_back(x);
    for (double x : xs) {
        expectSame(WholeNumber(x), RoundHalfEven(JetVal(NumberText(x))), "WholeNumber", x);
        expectSame(ExactCents(x), QString::number(x, 'f', 2).toDouble() + 0.0, "ExactCents", x);
    }
}

// The amount a list sums "as shown" is the figure its text shows, whatever the setting.
TEST_F(RoundingTest, TheShownAmountIsWhatItsTextShows) {
    for (int d = 0; d < 3; ++d) {
        Decimals = std::int16_t(d);
        for (const Rounded& r : kEdges) EXPECT_EQ(ShownAmount(r.x), FormatAmount(r.x).toDouble()) << d << " " << r.x;
    }
    // A setting that shows no amount leaves a figure at the cent it is stored at.
    Decimals = 3;
    for (const Rounded& r : kEdges) expectSame(ShownAmount(r.x), r.cent, "ShownAmount/3", r.x);
}

}  // namespace
