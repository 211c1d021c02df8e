#pragma once
// Member cards (会员卡.mdb): a card by its number, its balance and charges to it.
// The balance is never a stored figure: it is the card's top-ups (预付款) less its
// charges (消费表). No widgets.
#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace members {

struct Card {
    QString cardNo, name, unit, type, validDate;
    double limit = 0;     // 透支限额: how far the balance may go below 0 (empty: 0)
    double discount = 0;  // 折扣: the percentage payable a table takes over
    double topUps = 0;    // Σ 预付款.金额
    double spent = 0;     // Σ 消费表.金额
    double balance() const { return topUps - spent; }
};

// The first card with that number; nothing when there is none.
std::optional<Card> ReadCard(const QString& cardNo);  // on CardDbPath()
// The same inside a caller's transaction on `c`, with 会员卡.mdb under `schema`.
std::optional<Card> ReadCard(db::Connection& c, const QString& cardNo, const QString& schema);

// True when charging `amount` keeps the balance at or above −limit.
bool WithinLimit(const Card& card, double amount);

struct CardCharge {
    QString cardNo;
    QString businessDate;  // 消费日期, yyyy-MM-dd
    QString dept, tableNo, tableCard;
    double amount = 0;
    qint64 sessionId = 0;
};

enum class ChargeResult { Done, UnknownCard, OverLimit };

// Charges a card inside the caller's unit of work on `c` (会员卡.mdb under `schema`),
// testing the balance as stored now: a charge another workstation made meanwhile counts.
ChargeResult ChargeCard(db::Connection& c, const CardCharge& charge, const QString& schema);

}  // namespace members
