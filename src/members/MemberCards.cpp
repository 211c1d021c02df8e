/*
 * Reads, charges, numbers, renumbers and deletes member cards, and keeps the copied balance in 会员表
 * in step with the ledgers 预付款 and 消费表. Functions that take a connection and a schema work inside
 * the caller's transaction and leave the commit to it; the writing functions without them open and
 * commit their own unit of work. Ledger rows belong to a card by its number text, not by 编号, so
 * renumbering and deleting first ask whether another card shares the number. A change to ledger
 * amounts is followed by StoreBalance before the commit.
 */
#include "members/MemberCards.h"

#include "common/Convert.h"
#include "common/Counters.h"
#include "common/Paths.h"
#include "platform/db/Database.h"

#include <QRegularExpression>
#include <cmath>

namespace members {

namespace {

const QString kMain = QStringLiteral("main");

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// No value means the card's row is gone, while a Null number comes back as empty text, so callers
// can tell the two apart. The schema is put in with arg because SQL cannot bind a name; values are
// bound.
std::optional<QString> cardNoOf(db::Connection& c, qint64 cardId, const QString& schema) {
    const db::Rows r = c.query(QStringLiteral("SELECT 卡号 FROM %1.会员表 WHERE 编号=?").arg(schema), {cardId});
    if (r.empty()) return std::nullopt;
    return text(r.rows[0][0]);
}

// The 编号 test keeps a card from counting as its own duplicate. A Null 卡号 equals nothing in SQL, so
// cards without a number do not clash.
bool otherCardHas(db::Connection& c, qint64 cardId, const QString& cardNo, const QString& schema) {
    return !c.query(QStringLiteral("SELECT 1 FROM %1.会员表 WHERE 卡号=? AND 编号<>? LIMIT 1").arg(schema),
                    {cardNo, cardId})
                .empty();
}

}  // namespace

std::optional<Card> ReadCard(const QString& cardNo) {
    auto c = db::Connection::open(CardDbPath());
    return ReadCard(*c, cardNo, QStringLiteral("main"));
}

// One statement reads the card and both sums, so they describe the same moment. A card without
// top-ups or charges gets 0 through coalesce, as sum over no rows is Null. The number is bound
// three times, once for each placeholder.
std::optional<Card> ReadCard(db::Connection& c, const QString& cardNo, const QString& schema) {
    const db::Rows r = c.query(
        QStringLiteral("SELECT 卡号, 姓名, 单位, 类型, 有效日期, coalesce(透支限额,0), coalesce(折扣,0), 性质, "
                       "(SELECT coalesce(sum(金额),0) FROM %1.预付款 WHERE 卡号=?), "
                       "(SELECT coalesce(sum(金额),0) FROM %1.消费表 WHERE 会员卡号=?) "
                       "FROM %1.会员表 WHERE 卡号=? ORDER BY rowid LIMIT 1")
            .arg(schema),
        {cardNo, cardNo, cardNo});
    if (r.empty()) return std::nullopt;
    const auto& v = r.rows[0];
    // Filled by position: columns 0 to 4 must keep the order of the first five fields of Card. The
    // later columns are assigned by name because state comes before limit in the struct but after
    // it in the SELECT.
    Card card{text(v[0]), text(v[1]), text(v[2]), text(v[3]), text(v[4])};
    card.limit = v[5].toDouble();
    card.discount = v[6].toDouble();
    card.state = text(v[7]);
    card.topUps = v[8].toDouble();
    card.spent = v[9].toDouble();
    return card;
}

namespace {

const QString kValidState = QStringLiteral("有效");

// Only the first ten characters count, so "2024-05-09 00:00:00" reads as 2024-05-09. Text in
// another form gives an invalid date.
QDate lastDayOf(const Card& card) {
    return QDate::fromString(card.validDate.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

CardStanding StandingOn(const Card& card, const QDate& day) {
    if (card.state.trimmed() != kValidState) return CardStanding::NotValid;
    // A date that cannot be read has no day to pass; the card editor always stores one.
    const QDate last = lastDayOf(card);
    // The last day itself still counts: a card valid to 2024-05-09 is usable on the 9th and
    // Expired on the 10th.
    if (last.isValid() && day.isValid() && last < day) return CardStanding::Expired;
    return CardStanding::Usable;
}

CardStanding StandingOn(const Card& card, const QString& businessDate) {
    return StandingOn(card, QDate::fromString(businessDate, QStringLiteral("yyyy-MM-dd")));
}

QString UnusableCardText(const Card& card, CardStanding standing) {
    const QString named = QStringLiteral("会员卡<") + card.cardNo + QStringLiteral(">");
    const QString unusable = QStringLiteral(",不能使用!");
    switch (standing) {
    case CardStanding::Usable: return {};
    case CardStanding::Expired:
        // StandingOn answers Expired only when the last day could be read, so there is a date to
        // print for a standing that came from it.
        return named + QStringLiteral("已过有效日期") + lastDayOf(card).toString(QStringLiteral("yyyy-MM-dd")) + unusable;
    // Leaves the switch for the text below, which is built from the state itself: 挂失 gives 已挂失,
    // and an empty state gives 不是有效卡.
    case CardStanding::NotValid: break;
    }
    const QString state = card.state.trimmed();
    return named + (state.isEmpty() ? QStringLiteral("不是有效卡") : QStringLiteral("已") + state) + unusable;
}

QString CardRefusal(const std::optional<Card>& card, const QString& businessDate) {
    if (!card) return UnknownCardText();
    return UnusableCardText(*card, StandingOn(*card, businessDate));
}

QString UnknownCardText() { return QStringLiteral("非法卡号!请重新输入"); }

// With a balance of 20 and a limit of 50, a charge of 70 leaves -50 and passes; 71 would leave -51
// and is refused.
bool WithinLimit(const Card& card, double amount) { return AtLeast(card.balance() - amount, -card.limit); }

// Each refusal returns before the first write, so the caller's unit of work is unchanged by a
// charge that is not Done.
ChargeResult ChargeCard(db::Connection& c, const CardCharge& charge, const QString& schema, QString* why) {
    const auto card = ReadCard(c, charge.cardNo, schema);
    if (!card) return ChargeResult::UnknownCard;
    const CardStanding standing = StandingOn(*card, charge.businessDate);
    if (standing != CardStanding::Usable) {
        if (why) *why = UnusableCardText(*card, standing);
        return ChargeResult::Unusable;
    }
    // Rounded before the limit test, so the amount tested is exactly the amount stored.
    const double amount = CentAmount(charge.amount);
    if (!WithinLimit(*card, amount)) return ChargeResult::OverLimit;
    c.exec(QStringLiteral("INSERT INTO %1.消费表 (会员卡号, 消费日期, 部门, 台面, 金额, 台卡号, 库编号) VALUES (?,?,?,?,?,?,?)")
               .arg(schema),
           {charge.cardNo, QDate::fromString(charge.businessDate, QStringLiteral("yyyy-MM-dd")), charge.dept,
            charge.tableNo, amount, charge.tableCard, charge.sessionId});
    // Must follow the insert, or the stored balance would leave out this charge.
    StoreBalance(c, charge.cardNo, schema);
    return ChargeResult::Done;
}

// Works the balance out afresh from the ledgers instead of adjusting the old copy, so calling it
// twice does no harm. The outer SELECT has no FROM and so gives exactly one row, even for an
// unknown number.
bool StoreBalance(db::Connection& c, const QString& cardNo, const QString& schema) {
    // Summed here and stored at the cent: a sum of doubles would keep its binary noise.
    const db::Rows r = c.query(QStringLiteral("SELECT (SELECT coalesce(sum(金额),0) FROM %1.预付款 WHERE 卡号=?) - "
                                              "(SELECT coalesce(sum(金额),0) FROM %1.消费表 WHERE 会员卡号=?)")
                                   .arg(schema),
                               {cardNo, cardNo});
    c.exec(QStringLiteral("UPDATE %1.会员表 SET 金额=? WHERE 卡号=?").arg(schema),
           {CentAmount(r.rows[0][0].toDouble()), cardNo});
    // Counts the rows of the UPDATE just above; another statement run in between would change the
    // answer.
    return c.changes() > 0;
}

namespace {

// Whole numbers a double counts exactly.
constexpr double kExactWhole = 9007199254740992.0;  // 2^53

// Pads but does not cut: "42" becomes "000042", and "1234567" stays as it is.
QString fillSix(const QString& digits) { return digits.rightJustified(6, QLatin1Char('0')); }

}  // namespace

std::optional<QString> NextCardNo(const std::optional<QString>& lastCardNo) {
    if (!lastCardNo) return QStringLiteral("000001");
    // Counted in the digits: a long number never rounds onto its neighbour.
    if (const std::optional<QString> digits = CountedDigits(*lastCardNo)) return fillSix(DigitsPlusOne(*digits));
    // The leading number skips blanks wherever they stand.
    QString t = *lastCardNo;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    // A sign, a fraction, an exponent or &H: counted as a number, while a double holds it exactly.
    double v = 0;
    try {
        v = LeadingNumber(t);
    } catch (const ConversionError&) {
        return std::nullopt;  // "1e999"
    }
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused along
    // with numbers too large. It also keeps llround within the range of qint64.
    if (!(std::fabs(v) + 1 < kExactWhole)) return std::nullopt;
    // "12.5" gives 13.5, which rounds to 14 and becomes "000014". "-5" gives -4: the digits are
    // padded without the sign, which is put back in front as "-000004".
    const qint64 next = std::llround(v + 1);
    const QString digits = fillSix(QString::number(std::llabs(next)));
    return next < 0 ? QLatin1Char('-') + digits : digits;
}

// Follows the card with the highest 编号, not the highest number in use: if 000900 was added first
// and 000012 after it, the next is 000013.
std::optional<QString> NextCardNo(db::Connection& c, const QString& schema) {
    const db::Rows r =
        c.query(QStringLiteral("SELECT 卡号 FROM %1.会员表 ORDER BY 编号 DESC LIMIT 1").arg(schema));
    if (r.empty()) return NextCardNo(std::nullopt);
    return NextCardNo(text(r.rows[0][0]));
}

QString NoNextCardNoText(const QString& lastCardNo) {
    return QStringLiteral("卡号<") + lastCardNo + QStringLiteral(">之后无法自动编号,请修改最后一张卡的卡号!");
}

NewCard AddCard(const QDate& today) {
    db::UnitOfWork u(CardDbPath());
    db::Connection& c = u.db();
    NewCard card;
    const std::optional<QString> cardNo = NextCardNo(c, kMain);
    if (!cardNo) {
        // Read again only to name the number in the message. A row is sure to exist, because an
        // empty table would have given "000001".
        const QString last =
            text(c.scalar(QStringLiteral("SELECT 卡号 FROM 会员表 ORDER BY 编号 DESC LIMIT 1")));
        throw CardNoError(NoNextCardNoText(last).toStdString());
    }
    card.cardNo = *cardNo;
    // 性质 "有效" and the far-off last day make the card pass StandingOn at once, while the limit of 0
    // keeps it from being charged before a top-up.
    c.exec(QStringLiteral("INSERT INTO 会员表 (卡号, 性质, 登记日期, 有效日期, 金额, 折扣, 透支限额) "
                          "VALUES (?,?,?,?,?,?,?)"),
           {card.cardNo, QStringLiteral("有效"), today, QDate(3010, 1, 1), 0.0, 0.0, 0.0});
    // Taken straight after the insert, before another insert on this connection could replace it.
    // The id names the row even after the number is edited.
    card.id = c.lastInsertId();
    u.commit();
    return card;
}

// Each ledger is summed before it is joined. Joined row by row, a card with 2 top-ups and 3
// charges would give 6 rows, counting each top-up three times and each charge twice. The left
// joins keep cards without entries, at 0.
std::map<QString, CardFigures> ListedBalances() {
    auto c = db::Connection::open(CardDbPath());
    const db::Rows r = c->query(QStringLiteral(
        "SELECT m.卡号, coalesce(p.s,0), coalesce(x.s,0) FROM (SELECT DISTINCT 卡号 FROM 会员表) m "
        "LEFT JOIN (SELECT 卡号, sum(金额) s FROM 预付款 GROUP BY 卡号) p ON p.卡号=m.卡号 "
        "LEFT JOIN (SELECT 会员卡号, sum(金额) s FROM 消费表 GROUP BY 会员卡号) x ON x.会员卡号=m.卡号"));
    std::map<QString, CardFigures> out;
    for (const auto& v : r.rows) out[text(v[0])] = CardFigures{v[1].toDouble(), v[2].toDouble()};
    return out;
}

// CardCharges joins these names straight into its SELECT, so each entry must be a real column of
// 消费表.
const QStringList& ChargeColumns() {
    static const QStringList columns{"编号", "会员卡号", "消费日期", "部门", "台面", "金额", "台卡号", "库编号"};
    return columns;
}

db::Recordset CardCharges(std::shared_ptr<db::Connection> card, const QString& cardNo, const QString& dept) {
    db::Params params{cardNo};
    QString sql = QStringLiteral("SELECT %1 FROM 消费表 WHERE 会员卡号=?").arg(ChargeColumns().join(','));
    if (!dept.isEmpty()) {
        sql += QStringLiteral(" AND 部门=?");
        // Added after the card number, matching the order of the two placeholders.
        params.push_back(dept);
    }
    return db::Recordset::query(std::move(card), sql + QStringLiteral(" ORDER BY 编号"), params);
}

db::Recordset CardTopUps(std::shared_ptr<db::Connection> card, const QString& cardNo) {
    // The rowid is selected because it is what ConfirmTopUp and DeleteTopUp take to find the row.
    return db::Recordset::query(std::move(card),
                                QStringLiteral("SELECT rowid, 卡号, 日期, 金额 FROM 预付款 WHERE 卡号=? ORDER BY rowid"),
                                {cardNo}, QStringLiteral("预付款"));
}

qint64 AddTopUp(const QString& cardNo, const QDate& day) {
    db::UnitOfWork u(CardDbPath());
    db::Connection& c = u.db();
    // The amount of 0 leaves the sum as it was, so no StoreBalance is needed until ConfirmTopUp
    // sets the real amount.
    c.exec(QStringLiteral("INSERT INTO 预付款 (卡号, 日期, 金额) VALUES (?,?,?)"), {cardNo, day, 0.0});
    const qint64 row = c.lastInsertId();
    u.commit();
    return row;
}

namespace {

std::optional<QString> topUpCardNo(db::Connection& c, qint64 topUpRow) {
    const db::Rows r = c.query(QStringLiteral("SELECT 卡号 FROM 预付款 WHERE rowid=?"), {topUpRow});
    if (r.empty()) return std::nullopt;
    return text(r.rows[0][0]);
}

}  // namespace

bool ConfirmTopUp(qint64 topUpRow, const QDate& day, double amount) {
    db::UnitOfWork u(CardDbPath());
    db::Connection& c = u.db();
    // The number is read from the stored row inside the transaction, so a top-up moved by a
    // renumbering since it was listed still updates the right card.
    const auto cardNo = topUpCardNo(c, topUpRow);
    if (!cardNo) return false;
    c.exec(QStringLiteral("UPDATE 预付款 SET 日期=?, 金额=? WHERE rowid=?"), {day, CentAmount(amount), topUpRow});
    StoreBalance(c, *cardNo, kMain);
    u.commit();
    return true;
}

bool DeleteTopUp(qint64 topUpRow) {
    db::UnitOfWork u(CardDbPath());
    db::Connection& c = u.db();
    // Must come before the delete: afterwards no row is left to say whose balance to store.
    const auto cardNo = topUpCardNo(c, topUpRow);
    if (!cardNo) return false;
    c.exec(QStringLiteral("DELETE FROM 预付款 WHERE rowid=?"), {topUpRow});
    StoreBalance(c, *cardNo, kMain);
    u.commit();
    return true;
}

bool DeleteCharge(qint64 chargeId) {
    db::UnitOfWork u(CardDbPath());
    db::Connection& c = u.db();
    const db::Rows r = c.query(QStringLiteral("SELECT 会员卡号 FROM 消费表 WHERE 编号=?"), {chargeId});
    if (r.empty()) return false;
    c.exec(QStringLiteral("DELETE FROM 消费表 WHERE 编号=?"), {chargeId});
    StoreBalance(c, text(r.rows[0][0]), kMain);
    u.commit();
    return true;
}

int DeleteCharges(const QString& cardNo) {
    db::UnitOfWork u(CardDbPath());
    db::Connection& c = u.db();
    c.exec(QStringLiteral("DELETE FROM 消费表 WHERE 会员卡号=?"), {cardNo});
    // Kept before StoreBalance runs, since its UPDATE would replace the count.
    const int deleted = c.changes();
    StoreBalance(c, cardNo, kMain);
    u.commit();
    return deleted;
}

// An answer for the moment only, on a connection of its own. RenumberCard asks again inside the
// transaction that stores the number.
bool CardNoTaken(qint64 cardId, const QString& typedNo) {
    auto c = db::Connection::open(CardDbPath());
    return otherCardHas(*c, cardId, typedNo.trimmed(), kMain);
}

QString DuplicateCardNoText(const QString& typedNo) {
    return QStringLiteral("卡号<") + typedNo + QStringLiteral(">重复，请重新修改卡号!");
}

RenumberResult RenumberCard(qint64 cardId, const QString& typedNo) {
    db::UnitOfWork u(CardDbPath());
    const RenumberResult result = RenumberCard(u.db(), cardId, typedNo, kMain);
    // Done also covers an unchanged number, where the commit has nothing to store.
    if (result == RenumberResult::Done) u.commit();
    return result;
}

RenumberResult RenumberCard(db::Connection& c, qint64 cardId, const QString& typedNo, const QString& schema) {
    const auto oldNo = cardNoOf(c, cardId, schema);
    if (!oldNo) return RenumberResult::UnknownCard;
    // Stored as the duplicate check compares it.
    const QString newNo = typedNo.trimmed();
    // Tested before the unchanged case, so a card that already shares its number with another is
    // refused even when the number is left alone.
    if (otherCardHas(c, cardId, newNo, schema)) return RenumberResult::Duplicate;
    // The old number is compared untrimmed: a stored " 000012" differs from "000012", so it is
    // rewritten in its trimmed form and its ledger rows follow.
    if (*oldNo == newNo) return RenumberResult::Done;
    c.exec(QStringLiteral("UPDATE %1.会员表 SET 卡号=? WHERE 编号=?").arg(schema), {newNo, cardId});
    // The rows of a number another card still carries are that card's.
    if (!otherCardHas(c, cardId, *oldNo, schema)) {
        c.exec(QStringLiteral("UPDATE %1.预付款 SET 卡号=? WHERE 卡号=?").arg(schema), {newNo, *oldNo});
        c.exec(QStringLiteral("UPDATE %1.消费表 SET 会员卡号=? WHERE 会员卡号=?").arg(schema), {newNo, *oldNo});
    }
    // Needed even though no amount changed: when the ledger rows stayed with another card, this
    // card's balance must now come from its new number, which is 0 if that has no rows.
    StoreBalance(c, newNo, schema);
    return RenumberResult::Done;
}

bool DeleteCard(qint64 cardId) {
    db::UnitOfWork u(CardDbPath());
    db::Connection& c = u.db();
    // Read before the row is deleted, because the ledger rows can only be found by this number.
    const auto cardNo = cardNoOf(c, cardId, kMain);
    if (!cardNo) return false;
    c.exec(QStringLiteral("DELETE FROM 会员表 WHERE 编号=?"), {cardId});
    // When another card shares the number, the ledgers are left untouched, so that card's stored
    // balance stays correct without a StoreBalance call.
    if (!otherCardHas(c, cardId, *cardNo, kMain)) {
        c.exec(QStringLiteral("DELETE FROM 消费表 WHERE 会员卡号=?"), {*cardNo});
        c.exec(QStringLiteral("DELETE FROM 预付款 WHERE 卡号=?"), {*cardNo});
    }
    u.commit();
    return true;
}

}  // namespace members
