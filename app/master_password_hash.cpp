#include "app/master_password_hash.h"

#include <optional>
#include <sodium.h>

namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The stored text as the NUL-terminated text libsodium reads (at most STRBYTES - 1 characters);
// nothing when it cannot be one.
std::optional<QByteArray> hashText(const QString& storedHash) {
    if (!sodiumReady())
        return std::nullopt;
    QByteArray hash = storedHash.toLatin1();
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES ||
        storedHash != QString::fromLatin1(hash))
        return std::nullopt;
    return hash;
}

} // namespace

QString HashMasterPassword(const QString& password) {
    if (!sodiumReady())
        return {};
    // The bytes the user typed, as UTF-8, with nothing trimmed or normalised.
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), std::size_t(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool VerifyMasterPassword(const QString& typed, const QString& storedHash) {
    const std::optional<QByteArray> hash = hashText(storedHash);
    if (!hash)
        return false;
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash->constData(), bytes.constData(),
                                    std::size_t(bytes.size())) == 0;
}

bool IsMasterPasswordHash(const QString& storedHash) {
    const std::optional<QByteArray> hash = hashText(storedHash);
    // The rehash test parses the whole text (algorithm, parameters, salt and hash) and answers
    // -1 only when it cannot: exactly the texts the verification cannot use.
    return hash &&
           crypto_pwhash_str_needs_rehash(hash->constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}
