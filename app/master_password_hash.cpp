#include "app/master_password_hash.h"

#include <sodium.h>

namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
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
    if (!sodiumReady())
        return false;
    const QByteArray hash = storedHash.toLatin1();
    // crypto_pwhash_str_verify reads a NUL-terminated text of at most STRBYTES - 1 characters.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES ||
        storedHash != QString::fromLatin1(hash))
        return false;
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    std::size_t(bytes.size())) == 0;
}
