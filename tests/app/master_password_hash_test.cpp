// The stored master password is a salted Argon2id hash; verifying it is exact.
#include "app/master_password_hash.h"

#include <gtest/gtest.h>

namespace {

TEST(MasterPasswordHash, VerifiesOnlyTheExactPassword) {
    const QString hash = HashMasterPassword(QStringLiteral("Blue Fox 9306"));
    ASSERT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(QStringLiteral("Blue Fox")));
    EXPECT_TRUE(VerifyMasterPassword(QStringLiteral("Blue Fox 9306"), hash));
    for (const QString& wrong :
         {QStringLiteral("blue fox 9306"), QStringLiteral("Blue Fox 9306 "),
          QStringLiteral(" Blue Fox 9306"), QStringLiteral("Blue Fox 930"), QString()})
        EXPECT_FALSE(VerifyMasterPassword(wrong, hash)) << wrong.toStdString();
}

TEST(MasterPasswordHash, SaltedAndNonAsciiSafe) {
    const QString password = QStringLiteral("pässwörd ✓");
    const QString first = HashMasterPassword(password);
    const QString second = HashMasterPassword(password);
    EXPECT_NE(first, second); // a fresh salt each time
    EXPECT_TRUE(VerifyMasterPassword(password, first));
    EXPECT_TRUE(VerifyMasterPassword(password, second));
    EXPECT_FALSE(VerifyMasterPassword(QStringLiteral("passwort ✓"), first));
}

TEST(MasterPasswordHash, TextThatIsNoHashNeverVerifies) {
    // A password kept in the clear, an empty or a damaged hash: nothing matches.
    EXPECT_FALSE(VerifyMasterPassword(QStringLiteral("9306"), QStringLiteral("9306")));
    EXPECT_FALSE(VerifyMasterPassword(QString(), QString()));
    // ... and only a hash is taken for one.
    EXPECT_TRUE(IsMasterPasswordHash(HashMasterPassword(QStringLiteral("9306"))));
    for (const QString& notAHash :
         {QStringLiteral("9306"), QString(), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"),
          QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$not base64!")})
        EXPECT_FALSE(IsMasterPasswordHash(notAHash)) << notAHash.toStdString();
    QString damaged = HashMasterPassword(QStringLiteral("9306"));
    damaged.chop(3);
    EXPECT_FALSE(VerifyMasterPassword(QStringLiteral("9306"), damaged));
    // An empty password is a password like any other.
    EXPECT_TRUE(VerifyMasterPassword(QString(), HashMasterPassword(QString())));
}

} // namespace
