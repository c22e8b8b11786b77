// The settings file: the shipped one is complete, and every gap is named without showing a value.
#include "app/settings.h"
#include "support/fixture.h"

#include <QFile>

namespace {

class SettingsTest : public zt::ZelvorinTest {
protected:
    QString write(const QByteArray& text) {
        const QString path = home().filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
};

TEST_F(SettingsTest, ShippedFileHoldsTheStoreKeyDefaultPasswordAndHttpsSite) {
    QString problem;
    ASSERT_TRUE(
        Settings::Load(zt::sourceResourcesPath() + QStringLiteral("/settings.ini"), &problem))
        << problem.toStdString();
    EXPECT_EQ(Settings::DatabaseKey().size(), 21);
    for (QChar c : Settings::DatabaseKey())
        EXPECT_TRUE(c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    EXPECT_EQ(Settings::DefaultMasterPassword(), QStringLiteral("9306"));
    EXPECT_TRUE(Settings::UpdateSiteUrl().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(Settings::UpdateSiteUrl().endsWith(QStringLiteral(".example")));
}

TEST_F(SettingsTest, EveryGapIsNamedAndNoValueIsShown) {
    const QByteArray key = "[Store]\nDatabaseKey=secretkeyvalue\n";
    const QByteArray password = "DefaultMasterPassword=4711\n";
    const QByteArray site = "[Update]\nSiteURL=https://site.example\n";
    struct Case {
        QByteArray text;
        const char* named;
    };
    const Case cases[] = {
        {password + site, "Store/DatabaseKey"},
        {"[Store]\nDatabaseKey=\n" + password + site, "Store/DatabaseKey"},
        {key + site, "Store/DefaultMasterPassword"},
        {key + password, "Update/SiteURL"},
        {key + "DefaultMasterPassword=a,b\n" + site, "double quotes"},
    };
    for (const Case& c : cases) {
        QString problem;
        EXPECT_FALSE(Settings::Load(write(c.text), &problem)) << c.named;
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.named))) << problem.toStdString();
        EXPECT_FALSE(problem.contains(QStringLiteral("secretkeyvalue")));
        EXPECT_FALSE(problem.contains(QStringLiteral("4711")));
        EXPECT_TRUE(Settings::DatabaseKey().isEmpty());
    }

    QString problem;
    EXPECT_FALSE(Settings::Load(home().filePath(QStringLiteral("absent.ini")), &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("absent.ini")));
    EXPECT_TRUE(problem.contains(QStringLiteral("missing")));

    // A value with a comma is fine once quoted.
    ASSERT_TRUE(Settings::Load(write(key + "DefaultMasterPassword=\"a,b\"\n" + site), &problem));
    EXPECT_EQ(Settings::DefaultMasterPassword(), QStringLiteral("a,b"));
    EXPECT_EQ(Settings::DatabaseKey(), QStringLiteral("secretkeyvalue"));
}

} // namespace
