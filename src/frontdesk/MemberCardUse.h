#pragma once
// A member card typed or chosen at the front desk (the table dialog, at an opening and later,
// and the settlement's 记帐) is tested where the cashier gives it, so a card lost, cancelled or
// past its last day never brings its discount to a table nor is charged.
#include "members/MemberCards.h"

#include <optional>

// True for a card usable on the business date; otherwise tells the cashier why (title "提示")
// and returns false: the number names no card, or the card is lost, cancelled or expired.
bool CardUsableOrTold(const std::optional<members::Card>& card);

// The card of a typed number as stored now, when it is usable; nothing, after telling why, when
// it is refused. Throws what reading the card file throws.
std::optional<members::Card> UsableCardOrTold(const QString& cardNo);
