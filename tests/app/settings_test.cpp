// The settings file: the shipped one is complete, and every gap is named without showing a value.
#include "app/settings.h"
#include "support/fixture.h"

#include <QFile>

namespace {

// Fixture whose write() gives each settings text a file name of its own under home(), so no Load
// in a test meets a name it has read before.
class SettingsTest : public zt::ZelvorinTest {
protected:
    // Each text under a name of its own: the INI reader takes a file rewritten within the same
    // millisecond with as many bytes for the one it read before.
    QString write(const QByteArray& text) {
        // The counter is raised before use, so the first text of a test goes to settings-1.ini and
        // the second to settings-2.ini.
        QString path = home().filePath(QStringLiteral("settings-%1.ini").arg(++m_written));
        QFile file(path);
        // EXPECT rather than ASSERT: a gtest ASSERT returns from the function, and this one must
        // return a QString, so a failed open is only recorded.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is not closed by hand; the QFile destructor closes and flushes it when write()
        // returns, before the caller loads the path.
        file.write(text);
        return path;
    }

private:
    // Counts the files written so far in this fixture; it only grows, which keeps the names
    // distinct.
    int m_written = 0;
};

TEST_F(SettingsTest, ShippedFileHoldsTheStoreKeyDefaultPasswordAndHttpsSite) {
    const fw::Result loaded =
        Settings::Load(zt::sourceResourcesPath() + QStringLiteral("/settings.ini"));
    // ASSERT, since the checks below read values that mean nothing after a failed Load; the
    // message says why it failed.
    ASSERT_TRUE(loaded.ok()) << loaded.message().toStdString();
    // The key must be exactly 21 characters, and the loop below allows only the lowercase letters
    // a to z.
    EXPECT_EQ(Settings::DatabaseKey().size(), 21);
    for (QChar c : Settings::DatabaseKey())
        EXPECT_TRUE(c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    EXPECT_EQ(Settings::DefaultMasterPassword(), QStringLiteral("9306"));
    // The site must use https, and the next check requires it to end in .example.
    EXPECT_TRUE(Settings::UpdateSiteUrl().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(Settings::UpdateSiteUrl().endsWith(QStringLiteral(".example")));
}

TEST_F(SettingsTest, EveryGapIsNamedAndNoValueIsShown) {
    // DefaultMasterPassword has no section header of its own, so it lands in [Store] only when it
    // follows the key fragment.
    const QByteArray key = "[Store]\nDatabaseKey=secretkeyvalue\n";
    const QByteArray password = "DefaultMasterPassword=4711\n";
    const QByteArray site = "[Update]\nSiteURL=https://site.example\n";
    struct Case {
        QByteArray text;
        const char* named;
    };
    // Each text lacks one entry, or has an empty key, or has an unquoted comma. The message need
    // only contain the named entry, even where more is missing, as in the first case, where the
    // password precedes any section.
    const Case cases[] = {
        {password + site, "Store/DatabaseKey"},
        {"[Store]\nDatabaseKey=\n" + password + site, "Store/DatabaseKey"},
        {key + site, "Store/DefaultMasterPassword"},
        {key + password, "Update/SiteURL"},
        {key + "DefaultMasterPassword=a,b\n" + site, "double quotes"},
    };
    for (const Case& c : cases) {
        const fw::Result loaded = Settings::Load(write(c.text));
        const QString& problem = loaded.message();
        // The named entry is streamed out so a failure shows which case broke.
        EXPECT_FALSE(loaded.ok()) << c.named;
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.named))) << problem.toStdString();
        // Neither the key's nor the password's value may appear in any message.
        EXPECT_FALSE(problem.contains(QStringLiteral("secretkeyvalue")));
        EXPECT_FALSE(problem.contains(QStringLiteral("4711")));
        // A failed Load leaves the key empty, even when the file gave one, as in the last three
        // cases.
        EXPECT_TRUE(Settings::DatabaseKey().isEmpty());
    }

    // A path that was never written: the message must name the file and say it is missing.
    const fw::Result absent = Settings::Load(home().filePath(QStringLiteral("absent.ini")));
    const QString& problem = absent.message();
    EXPECT_FALSE(absent.ok());
    EXPECT_TRUE(problem.contains(QStringLiteral("absent.ini")));
    EXPECT_TRUE(problem.contains(QStringLiteral("missing")));

    // A value with a comma is fine once quoted.
    ASSERT_TRUE(Settings::Load(write(key + "DefaultMasterPassword=\"a,b\"\n" + site)).ok());
    // The quotes are removed from the value, and the key from the same file is loaded as well.
    EXPECT_EQ(Settings::DefaultMasterPassword(), QStringLiteral("a,b"));
    EXPECT_EQ(Settings::DatabaseKey(), QStringLiteral("secretkeyvalue"));
}

TEST_F(SettingsTest, AValueIsTakenExactlyAsWrittenAfterTheEqualsSignOrRefused) {
    // This text follows the key line, so the password stays in [Store] and the site sits in
    // [Update].
    const QByteArray rest = "DefaultMasterPassword=4711\n[Update]\nSiteURL=https://site.example\n";
    struct Case {
        QByteArray keyLine;
        const char* key; // nullptr: refused
    };
    // Refused are values the reader would change, such as those with blanks at either end,
    // semicolons, escapes, inner quotes or an @ByteArray prefix. Quoted values, other punctuation
    // and non-ASCII text are taken as written, and a blank before the equals sign is also allowed.
    const Case cases[] = {
        {"DatabaseKey=abc;def", nullptr}, // the reader would cut it at the semicolon
        {"DatabaseKey=abc ;def", nullptr},
        {"DatabaseKey= abc", nullptr},
        {"DatabaseKey=abc ", nullptr},
        {"DatabaseKey=a\\tb", nullptr},
        {"DatabaseKey=say \"hi\"", nullptr},
        {"DatabaseKey=@ByteArray(abc)", nullptr},
        {"DatabaseKey=\"abc;def\"", "abc;def"},
        {"DatabaseKey=\"a,b c\"", "a,b c"},
        {"DatabaseKey=abc#def!$%&'()*+-./:<>?@[]^_`{|}~", "abc#def!$%&'()*+-./:<>?@[]^_`{|}~"},
        {"DatabaseKey=Grüße-ключ", "Grüße-ключ"},
        {"DatabaseKey =abc", "abc"},
        // Found by the fuzzer (read back while the reader still held a file of the same size).
        {"DatabaseKey=_t__________ko_t________qr______________kot______________qr______________kot_"
         "________qr_",
         "_t__________ko_t________qr______________kot______________qr______________kot_________"
         "qr_"},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with the key line that caused it.
        SCOPED_TRACE(c.keyLine.toStdString());
        // CRLF ends the first two lines while the rest uses LF, so a single file mixes both line
        // endings.
        const fw::Result read = Settings::Load(write("[Store]\r\n" + c.keyLine + "\r\n" + rest));
        const bool loaded = read.ok();
        const QString& problem = read.message();
        if (c.key) {
            EXPECT_TRUE(loaded) << problem.toStdString();
            // Read as UTF-8, so the case with non-ASCII letters compares letter for letter.
            EXPECT_EQ(Settings::DatabaseKey(), QString::fromUtf8(c.key));
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(
                problem.contains(QStringLiteral("\"Store/DatabaseKey\" with a value that would "
                                                "not be read as written")))
                << problem.toStdString();
            // A refused value leaves no key behind.
            EXPECT_TRUE(Settings::DatabaseKey().isEmpty());
        }
    }
}

// The INI reader would quietly take one of the lines; the refusal says what is wrong.
TEST_F(SettingsTest, AnEntryGivenMoreThanOnceIsRefusedAsSuch) {
    const QByteArray key = "[Store]\nDatabaseKey=secretkeyvalue\n";
    const QByteArray password = "DefaultMasterPassword=4711\n";
    const QByteArray site = "[Update]\nSiteURL=https://site.example\n";
    struct Case {
        const char* what;
        QByteArray text;
        const char* entry;
    };
    // Each entry is repeated in a different way: the same value again, another value, a quoted or
    // empty second value, a blank before the equals sign, a second [Store] section after [Update],
    // or three lines with CRLF.
    const Case cases[] = {
        {"the same key twice", key + "DatabaseKey=secretkeyvalue\n" + password + site,
         "Store/DatabaseKey"},
        {"two keys", key + "DatabaseKey=otherkey\n" + password + site, "Store/DatabaseKey"},
        {"a quoted second key", key + "DatabaseKey=\"a,b\"\n" + password + site,
         "Store/DatabaseKey"},
        {"an empty second key", key + "DatabaseKey=\n" + password + site, "Store/DatabaseKey"},
        {"blanks before the equals sign", key + "DatabaseKey =otherkey\n" + password + site,
         "Store/DatabaseKey"},
        {"a second [Store] section", key + password + site + "[Store]\nDatabaseKey=otherkey\n",
         "Store/DatabaseKey"},
        {"three times, CRLF",
         "[Store]\r\nDatabaseKey=a\r\nDatabaseKey=b\r\nDatabaseKey=c\r\n" + password + site,
         "Store/DatabaseKey"},
        {"the default password twice", key + password + "DefaultMasterPassword=4711\n" + site,
         "Store/DefaultMasterPassword"},
        {"the site twice", key + password + site + "SiteURL=https://other.example\n",
         "Update/SiteURL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fw::Result loaded = Settings::Load(write(c.text));
        const QString& problem = loaded.message();
        EXPECT_FALSE(loaded.ok());
        // The message must quote the entry and say it appears more than once.
        EXPECT_TRUE(problem.contains(QStringLiteral("\"") + QString::fromUtf8(c.entry) +
                                     QStringLiteral("\" more than once")))
            << problem.toStdString();
        // The word "comma" must be absent, so that the quoted second key is reported as a
        // duplicate and not as a comma problem.
        EXPECT_FALSE(problem.contains(QStringLiteral("comma"))) << problem.toStdString();
        EXPECT_FALSE(problem.contains(QStringLiteral("secretkeyvalue")));
        EXPECT_FALSE(problem.contains(QStringLiteral("4711")));
        EXPECT_TRUE(Settings::DatabaseKey().isEmpty());
    }
}

} // namespace
