#pragma once
// A line's price with and without tax at a tax rate in percent, as the line dialogs
// work them out: each result as its 15 significant digits read, so 117 at 17 is 100.
#include <optional>

double PriceWithTax(double price, double ratePercent);
// None for a rate of -100 or below: 1 + rate/100 gives no price.
std::optional<double> PriceWithoutTax(double taxPrice, double ratePercent);
