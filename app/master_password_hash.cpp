#include "app/master_password_hash.h"

#include <cstring>
#include <optional>
#include <sodium.h>

// What libsodium writes, without the NUL that ends it; a text of more bytes is never one.
static_assert(MasterPasswordHashMostBytes == crypto_pwhash_STRBYTES - 1);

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

// The cost a check of a typed password against a stored hash takes, as the hash's text states
// it: memory in KiB, passes over it, lanes.
struct HashCost {
    quint64 memoryKiB = 0, passes = 0, lanes = 0;
};

// Reads the decimal number at `at` up to `end` (at most ten digits); moves `at` past it.
std::optional<quint64> readNumber(const char*& at, const char* end) {
    quint64 value = 0;
    const char* start = at;
    for (; at < end && *at >= '0' && *at <= '9' && at - start < 10; ++at)
        value = value * 10 + quint64(*at - '0');
    if (at == start || (at < end && *at >= '0' && *at <= '9'))
        return std::nullopt;
    return value;
}

bool readText(const char*& at, const char* end, const char* text) {
    const std::size_t length = std::strlen(text);
    if (std::size_t(end - at) < length || std::memcmp(at, text, length) != 0)
        return false;
    at += length;
    return true;
}

// "$argon2id$v=19$m=65536,t=2,p=1$..." (or "$argon2i$..."); nothing when the text does not
// start that way.
std::optional<HashCost> readCost(const QByteArray& hash) {
    const char* at = hash.constData();
    const char* end = at + hash.size();
    if (!readText(at, end, "$argon2id$") && !readText(at, end, "$argon2i$"))
        return std::nullopt;
    if (!readText(at, end, "v=") || !readNumber(at, end) || !readText(at, end, "$"))
        return std::nullopt;
    HashCost cost;
    std::optional<quint64> value;
    if (!readText(at, end, "m=") || !(value = readNumber(at, end)))
        return std::nullopt;
    cost.memoryKiB = *value;
    if (!readText(at, end, ",t=") || !(value = readNumber(at, end)))
        return std::nullopt;
    cost.passes = *value;
    if (!readText(at, end, ",p=") || !(value = readNumber(at, end)) || !readText(at, end, "$"))
        return std::nullopt;
    cost.lanes = *value;
    return cost;
}

// How far a stored hash's cost may exceed that of the hashes made here: one made elsewhere or
// somewhat more slowly still checks in well under a second; one made to keep the program busy
// for hours, or to take gigabytes of memory at every start, does not.
constexpr quint64 kCostMargin = 2;

bool withinCost(const QByteArray& hash) {
    const std::optional<HashCost> cost = readCost(hash);
    return cost && cost->memoryKiB <= kCostMargin * (crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024) &&
           cost->passes <= kCostMargin * crypto_pwhash_OPSLIMIT_INTERACTIVE &&
           cost->lanes <= kCostMargin * 1;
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
    // The cost is read from the text before anything is hashed: a hash beyond it is never run.
    if (!hash || !withinCost(*hash))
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

bool IsTooCostlyToCheck(const QString& storedHash) {
    const std::optional<QByteArray> hash = hashText(storedHash);
    return IsMasterPasswordHash(storedHash) && !withinCost(*hash);
}
