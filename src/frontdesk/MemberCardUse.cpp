/*
 * Reads a member card and shows the cashier any refusal; UsableCardOrTold passes its fresh read
 * through CardUsableOrTold, so both judge alike.
 */
#include "frontdesk/MemberCardUse.h"

#include "common/Formats.h"
#include "platform/ui/MessageBox.h"

bool CardUsableOrTold(const std::optional<members::Card>& card) {
    // An empty text means no objection.
    const QString refusal = members::CardRefusal(card, BusinessDate());
    if (refusal.isEmpty()) return true;
    ui::Msg(refusal, QStringLiteral("提示"), ui::Icon::Information);
    return false;
}

std::optional<members::Card> UsableCardOrTold(const QString& cardNo) {
    std::optional<members::Card> card = members::ReadCard(cardNo);
    if (!CardUsableOrTold(card)) return std::nullopt;
    return card;
}
