// The stored master password is a salted Argon2id hash; verifying it is exact.
#include "app/master_password_hash.h"

#include <gtest/gtest.h>
#include <sodium.h>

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

// The cost of a check is read from the hash's text, never found out by running it: a stored
// hash may take up to twice the memory, passes and lanes of the program's own.
TEST(MasterPasswordHash, AHashBeyondTwiceTheProgramsOwnCostIsNeverRun) {
    // A real hash of a cost just past the limit matches its password only when run: it is not.
    char costly[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(costly, "9306", 4, 3 * crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    EXPECT_EQ(crypto_pwhash_str_verify(costly, "9306", 4), 0);
    EXPECT_TRUE(IsTooCostlyToCheck(QString::fromLatin1(costly)));
    ASSERT_FALSE(VerifyMasterPassword(QStringLiteral("9306"), QString::fromLatin1(costly)));

    const QString own = HashMasterPassword(QStringLiteral("9306"));
    ASSERT_TRUE(own.contains(QStringLiteral("$m=65536,t=2,p=1$")));
    EXPECT_FALSE(IsTooCostlyToCheck(own));
    const struct {
        const char* cost;
        bool tooCostly;
    } cases[] = {
        {"m=131072,t=4,p=2", false}, // twice the program's own, the limit
        {"m=32768,t=4,p=1", false},  // Argon2i's usual cost
        {"m=131073,t=2,p=1", true},
        {"m=65536,t=5,p=1", true},
        {"m=65536,t=2,p=3", true},
        {"m=1048576,t=4294967295,p=1", true},
        {"m=4194304,t=3,p=1", true},
        {"m=65536,t=4294967295,p=1", true},
        {"m=99999999999999999999,t=2,p=1", false}, // no number of a hash: no hash at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        const QString hash = QString(own).replace(QStringLiteral("$m=65536,t=2,p=1$"),
                                                  u'$' + QString::fromLatin1(c.cost) + u'$');
        EXPECT_EQ(IsTooCostlyToCheck(hash), c.tooCostly);
        // At once: the hours these would take are never begun.
        if (c.tooCostly) {
            EXPECT_FALSE(VerifyMasterPassword(QStringLiteral("9306"), hash));
        }
    }
    // A text that is no hash at all is not one too costly to check.
    EXPECT_FALSE(IsTooCostlyToCheck(QStringLiteral("9306")));
    EXPECT_FALSE(IsTooCostlyToCheck(QString()));
}

} // namespace
