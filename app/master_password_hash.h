#pragma once

#include <QString>

// The store keeps the master password only as a salted, deliberately slow hash (Argon2id), never
// as typed. The login window and the change-of-master-password window use these two helpers;
// the comparison they make is exact: case counts, nothing is trimmed or normalised.

// The hash of `password` in libsodium's self-describing text form ("$argon2id$..."), a new salt
// each time. Empty only when the hash could not be computed (out of memory).
QString HashMasterPassword(const QString& password);

// True when `typed` is exactly the password that `storedHash` was made from. A stored text that
// is not such a hash (empty, damaged, or a password kept in the clear) never verifies, nor does
// one too costly to check (below): that one is never run.
bool VerifyMasterPassword(const QString& typed, const QString& storedHash);

// The most bytes (of UTF-8) a stored text holds that is such a hash: a longer one is none, and
// need not be read to tell.
inline constexpr qsizetype MasterPasswordHashMostBytes = 127;

// True when `storedHash` is a hash in that form, one a typed password can be checked against.
// A store whose stored text is not would admit nobody.
bool IsMasterPasswordHash(const QString& storedHash);

// True when `storedHash` is such a hash but made with a cost beyond what a check may take: more
// than twice the memory, passes or lanes of the hashes HashMasterPassword makes, as the text
// states them (nothing is hashed to tell). Checking a password against it could take the
// program hours and gigabytes of memory, so a store holding it cannot be used.
bool IsTooCostlyToCheck(const QString& storedHash);
