// Start-up through the application object: settings first, then preferences and the store.
#include "app/master_password_hash.h"
#include "app/module1.h"
#include "app/startup.h"
#include "app/zelvorin.h"
#include "framework/application.h"
#include "framework/seams.h"
#include "support/file_size_limit.h"
#include "support/fixture.h"
#include "support/statement_refusal.h"

#include <QFile>
#include <QLockFile>
#include <functional>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace {

using fw::TestSeams;

class StartUpTest : public zt::ZelvorinTest {
protected:
    bool exists(const QString& relative) const {
        return QFileInfo::exists(home().filePath(relative));
    }
    void writeSettings(const QByteArray& text) {
        QFile file(resourcesPath() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

TEST_F(StartUpTest, FirstStartLoadsDefaultsAndCreatesTheStoreBeforeAnyWindow) {
    auto app = StartUp();
    ASSERT_TRUE(app);
    EXPECT_EQ(&App(), app.get());
    EXPECT_FALSE(exists(QStringLiteral("Zelvorin Backup"))); // nothing before the Open event
    app->Start();

    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("Zelvorin Backup/prefs.txt")));
    EXPECT_TRUE(exists(QStringLiteral("Zelvorin/ZLRDatabase.rsd")));
    EXPECT_EQ(Module1::PrefsTipsTicked, 1);
    EXPECT_EQ(Module1::PrefsMainWindowWidth, 1101);
    EXPECT_EQ(Module1::PrefsMainWindowHeight, 634);
    EXPECT_EQ(Module1::PrefsSheet5Name, QStringLiteral("Other"));
    EXPECT_EQ(Module1::PrefsListboxSize, QStringLiteral("13"));
    // Then the login window opened: it put its own store object into Db, read the master
    // password's hash from the new store and closed the store again.
    ASSERT_TRUE(Module1::Db);
    EXPECT_FALSE(Module1::Db->IsConnected());
    EXPECT_TRUE(VerifyMasterPassword(QStringLiteral("9306"), Module1::MasterPassword));

    ReleaseAtExit();
    EXPECT_FALSE(Module1::Db);
    EXPECT_TRUE(Module1::PrefsSheet5Name.isEmpty());
    EXPECT_TRUE(Module1::PrefsListboxSize.isEmpty());
}

// Every store is encrypted with the same key, and the backup folder receives copies of the store:
// the folders a first start makes let no other user in.
TEST_F(StartUpTest, TheFoldersAFirstStartMakesAreTheUsersAlone) {
    auto app = StartUp();
    app->Start();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const char* folder : {"Zelvorin", "Zelvorin Backup"}) {
        SCOPED_TRACE(folder);
        const QFileInfo info(home().filePath(QString::fromLatin1(folder)));
        ASSERT_TRUE(info.isDir());
        EXPECT_EQ(info.permissions() & others, QFileDevice::Permissions());
    }
}

TEST_F(StartUpTest, MissingSettingsShowWhatIsWrongAndEndBeforeAnythingIsMade) {
    const struct {
        const char* what;
        std::optional<QByteArray> settings; // nullopt: no settings file at all
        const char* named;
    } cases[] = {
        {"no file", std::nullopt, "settings.ini"},
        {"no key", "[Store]\nDefaultMasterPassword=1\n[Update]\nSiteURL=https://a.example\n",
         "Store/DatabaseKey"},
        {"no site", "[Store]\nDatabaseKey=abc\nDefaultMasterPassword=1\n", "Update/SiteURL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeams::Reset();
        if (c.settings)
            writeSettings(*c.settings);
        else
            removeResource(QStringLiteral("settings.ini"));
        auto app = StartUp();
        const QStringList messages = TestSeams::Messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.named)))
            << messages[0].toStdString();
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        EXPECT_TRUE(fw::QuitRequested());
        EXPECT_FALSE(exists(QStringLiteral("Zelvorin Backup")));
        EXPECT_FALSE(exists(QStringLiteral("Zelvorin")));
    }
}

// While another Zelvorin of this user runs, a second start says so and ends before it makes or
// reads anything: its first-run test would otherwise take the other's half-made store for its own.
TEST_F(StartUpTest, ASecondStartWhileAnotherRunsSaysSoAndMakesNothing) {
    QLockFile otherRun(InstanceLockPath());
    ASSERT_TRUE(otherRun.tryLock(0));
    auto refused = StartUp();
    EXPECT_EQ(TestSeams::Messages(), QStringList{QStringLiteral("Zelvorin is already running.")});
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
    EXPECT_FALSE(exists(QStringLiteral("Zelvorin Backup")));
    EXPECT_FALSE(exists(QStringLiteral("Zelvorin")));
}

TEST_F(StartUpTest, ARunHoldsTheInstanceLockUntilItEnds) {
    auto app = StartUp();
    app->Start();
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("Zelvorin/ZLRDatabase.rsd")));
    QLockFile secondRun(InstanceLockPath());
    EXPECT_FALSE(secondRun.tryLock(0));
    ReleaseAtExit();
    EXPECT_TRUE(secondRun.tryLock(0));
}

TEST_F(StartUpTest, AFailedStoreCreationIsReportedAndTriedAgainNextStart) {
    {
        std::optional<zt::StatementRefusal> refusal;
        refusal.emplace([](int action, const char* table) {
            return action == SQLITE_CREATE_TABLE && table && QByteArray(table) == "bank";
        });
        auto app = StartUp();
        app->Start();
        refusal.reset();
        // The program ends after that one alert: no login window, no advice to restore.
        EXPECT_EQ(TestSeams::Messages(), QStringList{"Error - Unable To Create Database"});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        EXPECT_FALSE(exists(QStringLiteral("Zelvorin")));
        EXPECT_TRUE(exists(QStringLiteral("Zelvorin Backup/prefs.txt")));
    }
    TestSeams::Reset();
    auto app = StartUp();
    app->Start();
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("Zelvorin/ZLRDatabase.rsd")));
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    EXPECT_TRUE(VerifyMasterPassword(QStringLiteral("9306"), Module1::MasterPassword));
}

TEST_F(StartUpTest, AFirstRunThatCannotMakeItsStoreSaysSoOnceAndEnds) {
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"\"Zelvorin\" is a file",
         [this] {
             QFile file(home().filePath(QStringLiteral("Zelvorin")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
        {"disk full", [] {}},
        {"read-only home",
         [this] {
             ASSERT_TRUE(QFile::setPermissions(home().path(),
                                               QFileDevice::ReadOwner | QFileDevice::ExeOwner));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Permissions do not hold for the superuser.
        if (QByteArray(c.what) == "read-only home" && geteuid() == 0)
            continue;
        c.arrange();
        std::optional<zt::FileSizeLimit> full;
        if (QByteArray(c.what) == "disk full")
            full.emplace(2048); // room for the lock and prefs.txt, not for a store
        auto app = StartUp();
        app->Start();
        full.reset();
        EXPECT_EQ(TestSeams::Messages(), QStringList{"Error - Unable To Create Database"});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        EXPECT_FALSE(exists(QStringLiteral("Zelvorin/ZLRDatabase.rsd")));
        QFile::setPermissions(home().path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        ReleaseAtExit();
        TestSeams::Reset();
    }
}

} // namespace
