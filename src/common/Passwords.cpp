/*
 * Hashes passwords with libsodium's Argon2id and checks typed ones against a stored hash. Both
 * directions fold the text through the same helper, and the first-use password uses the same pair,
 * its hash kept as an install setting.
 */
#include "common/Passwords.h"

#include "common/Settings.h"

#include <sodium.h>
#include <stdexcept>

namespace {
// Light enough that the login can try 50 staff rows well within a second,
// heavy enough that a copied staff table does not give the passwords away.
constexpr unsigned long long kOps = 2;
constexpr size_t kMem = 2u * 1024 * 1024;

void ensureSodium() {
    // The static runs the start once; a failed start is remembered and throws again on each later
    // call.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not start");
}

QByteArray folded(const QString& s) { return s.toCaseFolded().toUtf8(); }
}  // namespace

QString HashPassword(const QString& password) {
    ensureSodium();
    char out[crypto_pwhash_STRBYTES];
    const QByteArray p = folded(password);
    if (crypto_pwhash_str_alg(out, p.constData(), static_cast<unsigned long long>(p.size()), kOps, kMem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& typed, const QString& storedHash) {
    // A stored value without the leading '$' of a hash string, an empty one included, never
    // matches.
    if (storedHash.isEmpty() || !storedHash.startsWith('$')) return false;
    ensureSodium();
    const QByteArray p = folded(typed);
    const QByteArray h = storedHash.toLatin1();
    // Salt and costs come from the stored string, so older hashes still verify after kOps or kMem
    // change.
    return crypto_pwhash_str_verify(h.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0;
}

bool HasFirstUsePassword() { return !GetInstallSetting("初试密码").isEmpty(); }

void SetFirstUsePassword(const QString& password) { SetInstallSetting("初试密码", HashPassword(password)); }

bool CheckFirstUsePassword(const QString& typed) { return VerifyPassword(typed, GetInstallSetting("初试密码")); }
