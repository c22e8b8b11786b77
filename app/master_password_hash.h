#pragma once

#include <QString>

// The store keeps the master password only as a salted, deliberately slow hash (Argon2id), never
// as typed. The login window and the change-of-master-password window use these two helpers;
// the comparison they make is exact: case counts, nothing is trimmed or normalised.

// The hash of `password` in libsodium's self-describing text form ("$argon2id$..."), a new salt
// each time. Empty only when the hash could not be computed (out of memory).
QString HashMasterPassword(const QString& password);

// True when `typed` is exactly the password that `storedHash` was made from. A stored text that
// is not such a hash (empty, damaged, or a password kept in the clear) never verifies.
bool VerifyMasterPassword(const QString& typed, const QString& storedHash);

// True when `storedHash` is a hash in that form, one a typed password can be checked against.
// A store whose stored text is not would admit nobody.
bool IsMasterPasswordHash(const QString& storedHash);
