#pragma once
// Member cards (会员卡.mdb): a card by its number, its balance and charges to it.
// The balance is the card's top-ups (预付款) less its charges (消费表); 会员表.金额
// holds a copy of it, stored in the same unit of work as every change of either.
// No widgets.
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace members {

struct Card {
    QString cardNo, name, unit, type, validDate;
    QString state{};      // 性质: "有效", "挂失", "注销" ...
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

// Whether a card may be charged or give its discount on `day` (the business date): only a card
// whose 性质 is "有效" and whose 有效日期 (its last day) is not before the day. A card lost or
// cancelled is refused for its state before its date is looked at.
enum class CardStanding { Usable, NotValid, Expired };
CardStanding StandingOn(const Card& card, const QDate& day);
// The same on a business date written yyyy-MM-dd, as the charges store it.
CardStanding StandingOn(const Card& card, const QString& businessDate);
// Why the card is refused, naming it: "会员卡<000012>已挂失,不能使用!",
// "会员卡<000012>已过有效日期2024-05-09,不能使用!".
QString UnusableCardText(const Card& card, CardStanding standing);
// Why the card read for a typed number may not give its discount or be charged on the business
// date `businessDate` (yyyy-MM-dd): UnknownCardText() when no card has the number, UnusableCardText
// when it is not usable; empty when it may.
QString CardRefusal(const std::optional<Card>& card, const QString& businessDate);
// "非法卡号!请重新输入"
QString UnknownCardText();

// True when charging `amount` keeps the balance at or above −limit.
bool WithinLimit(const Card& card, double amount);

struct CardCharge {
    QString cardNo;
    QString businessDate;  // 消费日期, yyyy-MM-dd
    QString dept, tableNo, tableCard;
    double amount = 0;
    qint64 sessionId = 0;
};

enum class ChargeResult { Done, UnknownCard, Unusable, OverLimit };

// Charges a card inside the caller's unit of work on `c` (会员卡.mdb under `schema`),
// testing the card as stored now: its standing on the charge's business date, and its balance,
// a charge another workstation made meanwhile counted.
// Stores the card's new balance in the same unit of work. For Unusable, `why` gets the refusal.
ChargeResult ChargeCard(db::Connection& c, const CardCharge& charge, const QString& schema, QString* why = nullptr);

// 会员表.金额 := Σ预付款.金额 − Σ消费表.金额 of every card with that number, inside the
// caller's unit of work. False when no card has the number (nothing written).
bool StoreBalance(db::Connection& c, const QString& cardNo, const QString& schema);

// The number a card added after `lastCardNo` (the 卡号 of the card with the highest 编号)
// receives: its leading number (0 when none) plus 1 as "0#####"; "000001" with no card.
// A run of digits is counted as a text, however long; none when a number written
// otherwise (sign, fraction, exponent) is too large to count exactly.
std::optional<QString> NextCardNo(const std::optional<QString>& lastCardNo);
std::optional<QString> NextCardNo(db::Connection& c, const QString& schema);
// The refusal when no number follows the last card's.
QString NoNextCardNoText(const QString& lastCardNo);

// A card that cannot be numbered; what() is the message to show.
struct CardNoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct NewCard {
    qint64 id = 0;  // 编号
    QString cardNo;
};
// Adds a card with the next number and the values of a new card, the number read and the
// row stored in one immediate transaction: two workstations never take one number.
// CardNoError (nothing stored) when no number follows the last card's.
NewCard AddCard(const QDate& today);

struct CardFigures {
    double topUps = 0;
    double charges = 0;
    double balance() const { return topUps - charges; }
};
// The top-ups and charges of every card of 会员表, by card number, in one grouped query.
std::map<QString, CardFigures> ListedBalances();

// The columns of 消费表 in the table's order, as the charge lists show them.
const QStringList& ChargeColumns();
// The charges of a card number, of one department when dept is not empty, in the order added.
db::Recordset CardCharges(std::shared_ptr<db::Connection> card, const QString& cardNo, const QString& dept = {});
// The top-ups (卡号, 日期, 金额) of a card number in the order added; the row ids are the top-ups' rows.
db::Recordset CardTopUps(std::shared_ptr<db::Connection> card, const QString& cardNo);

// Top-ups by their row (预付款 has no key of its own). Adding one (amount 0) changes no
// balance; confirming and deleting store it. False when the top-up is gone.
qint64 AddTopUp(const QString& cardNo, const QDate& day);
bool ConfirmTopUp(qint64 topUpRow, const QDate& day, double amount);
bool DeleteTopUp(qint64 topUpRow);
// A charge of the ledger by its 编号, storing its card's balance.
bool DeleteCharge(qint64 chargeId);
// Every charge of the card number, storing the balance of its card; the number of charges deleted.
int DeleteCharges(const QString& cardNo);

enum class RenumberResult { Done, Duplicate, UnknownCard };
// True when a card other than `cardId` has the typed number (compared trimmed).
bool CardNoTaken(qint64 cardId, const QString& typedNo);
// Gives the card the typed number, trimmed; refused when another card has it. Its top-ups and
// charges move to the new number with it, unless another card still carries the old number.
RenumberResult RenumberCard(qint64 cardId, const QString& typedNo);
RenumberResult RenumberCard(db::Connection& c, qint64 cardId, const QString& typedNo, const QString& schema);
// The refusal of a number another card has, naming it as typed.
QString DuplicateCardNoText(const QString& typedNo);

// Deletes the card's row with its charges and top-ups in one unit of work; the charges and
// top-ups stay when another card still carries the number. False when the card is gone.
bool DeleteCard(qint64 cardId);
// A card just added and cancelled in the editor goes by its own row, the same way.
inline bool WithdrawCard(qint64 cardId) { return DeleteCard(cardId); }

}  // namespace members
