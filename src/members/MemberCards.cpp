#include "members/MemberCards.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "platform/db/Database.h"

namespace members {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

std::optional<Card> ReadCard(const QString& cardNo) {
    auto c = db::Connection::open(CardDbPath());
    return ReadCard(*c, cardNo, QStringLiteral("main"));
}

std::optional<Card> ReadCard(db::Connection& c, const QString& cardNo, const QString& schema) {
    const db::Rows r = c.query(
        QStringLiteral("SELECT 卡号, 姓名, 单位, 类型, 有效日期, coalesce(透支限额,0), coalesce(折扣,0), "
                       "(SELECT coalesce(sum(金额),0) FROM %1.预付款 WHERE 卡号=?), "
                       "(SELECT coalesce(sum(金额),0) FROM %1.消费表 WHERE 会员卡号=?) "
                       "FROM %1.会员表 WHERE 卡号=? ORDER BY rowid LIMIT 1")
            .arg(schema),
        {cardNo, cardNo, cardNo});
    if (r.empty()) return std::nullopt;
    const auto& v = r.rows[0];
    Card card{text(v[0]), text(v[1]), text(v[2]), text(v[3]), text(v[4])};
    card.limit = v[5].toDouble();
    card.discount = v[6].toDouble();
    card.topUps = v[7].toDouble();
    card.spent = v[8].toDouble();
    return card;
}

bool WithinLimit(const Card& card, double amount) { return AtLeast(card.balance() - amount, -card.limit); }

ChargeResult ChargeCard(db::Connection& c, const CardCharge& charge, const QString& schema) {
    const auto card = ReadCard(c, charge.cardNo, schema);
    if (!card) return ChargeResult::UnknownCard;
    if (!WithinLimit(*card, charge.amount)) return ChargeResult::OverLimit;
    c.exec(QStringLiteral("INSERT INTO %1.消费表 (会员卡号, 消费日期, 部门, 台面, 金额, 台卡号, 库编号) VALUES (?,?,?,?,?,?,?)")
               .arg(schema),
           {charge.cardNo, QDate::fromString(charge.businessDate, QStringLiteral("yyyy-MM-dd")), charge.dept,
            charge.tableNo, charge.amount, charge.tableCard, charge.sessionId});
    return ChargeResult::Done;
}

}  // namespace members
