#include "common/Pinyin.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "platform/db/Database.h"

namespace {

constexpr int kMaxLetters = 4;

// Double-byte in GBK: Chinese characters and the full-width letters, digits and punctuation.
bool isDoubleByte(QChar c) { return DisplayLen(QString(c)) == 2; }

}  // namespace

QString PinyinAbbreviation(const QString& name, db::Connection& localDb, int leadingCharacters) {
    QString result;
    const QString examined = leadingCharacters < 0 ? name : name.left(leadingCharacters);
    for (const QChar c : examined) {
        if (!isDoubleByte(c)) continue;
        const QString ch(c);
        const db::Rows found = localDb.query(
            QStringLiteral("SELECT 拼音 FROM 字典 WHERE 字 = ? ORDER BY rowid LIMIT 1"), {ch});
        if (!found.empty()) {
            const QString pinyin = found.rows[0][0].toString();
            if (!pinyin.isEmpty()) result += pinyin[0];
            continue;
        }
        // Learnt at once, so the next occurrence (in this name too) is found.
        result += u' ';
        localDb.exec(QStringLiteral("INSERT INTO 字典 (字, 拼音) VALUES (?, '')"), {ch});
    }
    return result.left(kMaxLetters);
}

QString PinyinAbbreviation(const QString& name, int leadingCharacters) {
    auto localDb = db::Connection::open(LocalDbPath());
    return PinyinAbbreviation(name, *localDb, leadingCharacters);
}
