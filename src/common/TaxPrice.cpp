/*
 * Multiplies or divides a price by 1 + ratePercent / 100; at 17 a price of 100 becomes 117 and
 * back again.
 */
#include "common/TaxPrice.h"

#include "common/Convert.h"

namespace {
double Figure(double x) { return LeadingNumber(NumberText(x)); }
}  // namespace

double PriceWithTax(double price, double ratePercent) { return Figure(price * (1 + ratePercent / 100)); }

std::optional<double> PriceWithoutTax(double taxPrice, double ratePercent) {
    if (ratePercent <= -100) return std::nullopt;
    return Figure(taxPrice / (1 + ratePercent / 100));
}
