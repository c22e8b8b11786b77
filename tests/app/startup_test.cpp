// Start-up through the application object: settings first, then preferences and the store.
#include "app/application.h"
#include "app/globals.h"
#include "app/master_password_hash.h"
#include "app/startup/startup.h"
#include "framework/application.h"
#include "framework/filelock.h"
#include "framework/folderitem.h"
#include "framework/seams.h"
#include "framework/textfunctions.h"
#include "support/bind_mount.h"
#include "support/file_size_limit.h"
#include "support/fixture.h"
#include "support/ordinary_user.h"
#include "support/statement_refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <functional>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fw::TestSeams;
using zt::AsAnOrdinaryUser;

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
        const char* what = nullptr;
        std::optional<QByteArray> settings; // nullopt: no settings file at all
        const char* named = nullptr;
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
        EXPECT_FALSE(exists(QStringLiteral(".Zelvorin.lock")));
    }
}

// While another Zelvorin of this user runs, a second start says so and ends before it makes or
// reads anything: its first-run test would otherwise take the other's half-made store for its own.
TEST_F(StartUpTest, ASecondStartWhileAnotherRunsSaysSoAndMakesNothing) {
    const fw::FileLock otherRun(InstanceLockPath());
    ASSERT_TRUE(otherRun.IsHeld());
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
    EXPECT_EQ(fw::FileLock::Holder(InstanceLockPath()), getpid());
    EXPECT_FALSE(fw::FileLock(InstanceLockPath()).IsHeld());
    ReleaseAtExit();
    EXPECT_EQ(fw::FileLock::Holder(InstanceLockPath()), 0);
    EXPECT_TRUE(fw::FileLock(InstanceLockPath()).IsHeld());

    // A later start in the same process (a test program running many cases) takes it again.
    auto again = StartUp();
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    EXPECT_EQ(fw::FileLock::Holder(InstanceLockPath()), getpid());
    ReleaseAtExit();
}

// A path may come to name another home (a link on its way pointed elsewhere): a start-up that
// holds the lock of the home it found counts only for that file, and a later start-up in the
// same process meets the run that holds the lock of the home the path names now.
TEST_F(StartUpTest, AnEarlierStartUpsLockCountsOnlyForTheFileItLocks) {
    auto first = StartUp();
    ASSERT_EQ(fw::FileLock::Holder(InstanceLockPath()), getpid());
    const QString root = QFileInfo(homeFolder()).path();
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("another-home")));
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/home")));
    ASSERT_EQ(::symlink("another-home", qPrintable(root + QStringLiteral("/home"))), 0);
    const fw::FileLock otherRun(InstanceLockPath());
    ASSERT_TRUE(otherRun.IsHeld());
    auto second = StartUp();
    EXPECT_EQ(TestSeams::Messages(), QStringList{QStringLiteral("Zelvorin is already running.")});
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
    EXPECT_FALSE(exists(QStringLiteral("Zelvorin")));
}

// The lock is the operating system's: it goes with the process that held it, so only a running
// Zelvorin keeps a start out, never what a crash, a power cut or an earlier version left in the
// file. A path that holds something else is named with what it is, and left as it was.
TEST_F(StartUpTest, OnlyARunningZelvorinKeepsAStartOutWhateverTheLockFileHolds) {
    const QString lockPath = InstanceLockPath();
    const QString elsewhere = home().filePath(QStringLiteral("elsewhere.txt"));
    // Another file's bytes, which read as a process number.
    const QByteArray otherBytes = "1\n";
    const auto write = [&](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // What an earlier version left: the lock file of Qt's QLockFile, naming this live process.
    QByteArray earlierVersion;
    {
        QLockFile earlier(lockPath);
        ASSERT_TRUE(earlier.tryLock(0));
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        earlierVersion = file.readAll();
    }
    QList<QByteArray> otherHost = earlierVersion.split('\n');
    ASSERT_GE(otherHost.size(), 3);
    otherHost[2] = "a-renamed-machine";

    const QString refused = QStringLiteral("Zelvorin cannot start: its lock file") +
                            fw::EndOfLine() + lockPath + fw::EndOfLine();
    std::optional<fw::FileLock> otherRun;
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString message; // empty: the start goes on
    } cases[] = {
        {"no lock file", [] {}, {}},
        {"an empty file, as a power cut leaves it", [&] { write(lockPath, {}); }, {}},
        {"garbage", [&] { write(lockPath, QByteArray("\xff\x00\x7f garbage\n\n", 13)); }, {}},
        {"an earlier version's lock naming a live process",
         [&] { write(lockPath, earlierVersion); },
         {}},
        {"an earlier version's lock from another host",
         [&] { write(lockPath, otherHost.join('\n')); },
         {}},
        {"held by another run", [&] { otherRun.emplace(lockPath); },
         QStringLiteral("Zelvorin is already running.")},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(lockPath)); },
         refused + QStringLiteral("is a folder, not a file.")},
        {"a symbolic link that leads nowhere",
         [&] { ASSERT_EQ(::symlink(qPrintable(elsewhere), qPrintable(lockPath)), 0); },
         refused + QStringLiteral("is a symbolic link, not a file.")},
        {"a symbolic link to a file",
         [&] {
             write(elsewhere, otherBytes);
             ASSERT_EQ(::symlink(qPrintable(elsewhere), qPrintable(lockPath)), 0);
         },
         refused + QStringLiteral("is a symbolic link, not a file.")},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(qPrintable(lockPath), 0600), 0); },
         refused + QStringLiteral("is not a plain file.")},
        // As a snapshot tool leaves it: locked as it is, never written.
        {"a hard link to another file",
         [&] {
             write(elsewhere, otherBytes);
             ASSERT_EQ(::link(qPrintable(elsewhere), qPrintable(lockPath)), 0);
         },
         {}},
        {"a file that may not be opened",
         [&] {
             write(lockPath, {});
             ASSERT_TRUE(QFile::setPermissions(lockPath, QFileDevice::Permissions()));
         },
         refused + QStringLiteral("cannot be opened: Permission denied.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Permissions do not hold for the superuser.
        if (QByteArray(c.what) == "a file that may not be opened" && geteuid() == 0)
            continue;
        TestSeams::Reset();
        c.arrange();
        const QFileInfo before(lockPath);
        auto app = StartUp();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(TestSeams::Messages().isEmpty())
                << TestSeams::Messages().join(' ').toStdString();
            EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
            // A file with other names is the other file too: it names no process.
            const bool otherNames = QFileInfo::exists(elsewhere);
            EXPECT_EQ(fw::FileLock::Holder(lockPath), otherNames ? -1 : getpid());
            EXPECT_FALSE(fw::FileLock(lockPath).IsHeld());
            if (otherNames) {
                EXPECT_EQ(fw::FileLock(elsewhere).GetState(), fw::FileLock::State::HeldElsewhere);
            }
            // The login window it built goes before the next case, and what its closing may write
            // (the preferences, once anything in this process has asked to quit) with it.
            zt::CloseEveryWindow();
            QDir(home().filePath(QStringLiteral("Zelvorin Backup"))).removeRecursively();
            ReleaseAtExit();
            EXPECT_EQ(fw::FileLock::Holder(lockPath), 0);
        } else {
            EXPECT_EQ(TestSeams::Messages(), QStringList{c.message});
            EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
            EXPECT_FALSE(exists(QStringLiteral("Zelvorin Backup")));
            EXPECT_FALSE(exists(QStringLiteral("Zelvorin")));
            // Left as it was: not replaced, not followed.
            const QFileInfo after(lockPath);
            EXPECT_EQ(after.isSymLink(), before.isSymLink());
            EXPECT_EQ(after.isDir(), before.isDir());
            EXPECT_EQ(after.size(), before.size());
        }
        // Another file the path leads to, by a link of either kind, keeps its bytes.
        if (QFileInfo::exists(elsewhere)) {
            QFile file(elsewhere);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), otherBytes);
        }
        otherRun.reset();
        ReleaseAtExit();
        QFile::setPermissions(lockPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!QFile::remove(lockPath))
            QDir().rmdir(lockPath);
        QFile::remove(elsewhere);
        ASSERT_FALSE(QFileInfo(lockPath).exists() || QFileInfo(lockPath).isSymLink());
    }
}

// Another file mounted over the lock file's name has one name only, and is still another file: it
// is locked, never written.
TEST_F(StartUpTest, AnotherFileMountedAtTheLockFilesNameIsLockedButNeverWritten) {
    const QString lockPath = InstanceLockPath();
    const QString elsewhere = home().filePath(QStringLiteral("elsewhere.txt"));
    for (const QString& file : {lockPath, elsewhere}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(file == elsewhere ? "kept\n" : "");
    }
    const std::optional<std::string> found = zt::WithBindMount(elsewhere, lockPath, [&] {
        const fw::FileLock lock(lockPath);
        QFile other(elsewhere);
        if (!other.open(QIODevice::ReadOnly) || other.readAll() != "kept\n")
            return std::string("the other file was written");
        if (!lock.IsHeld() || fw::FileLock::Holder(lockPath) != -1)
            return std::string("not held as a file that names no process");
        return std::string();
    });
    if (!found)
        GTEST_SKIP() << "no mount namespace may be made here";
    EXPECT_EQ(*found, "");
}

// Without a lock a first run would make its store beside a second start making its own, and a
// start beside a store that exists would run on it next to another such start: a lock file that
// cannot be made ends the start, with or without a store.
TEST_F(StartUpTest, ALockFileThatCannotBeMadeEndsTheStart) {
    // Home folders whose path leaves room for "Zelvorin" but not for ".Zelvorin.lock" (the
    // superuser may write into any folder; it cannot make a path longer than the system takes).
    const auto deepFolder = [this](const QString& first) {
        QString deep = home().filePath(first);
        while (deep.size() < 4084)
            deep +=
                QLatin1Char('/') + QString(std::min<qsizetype>(200, 4084 - deep.size() - 1), 'd');
        EXPECT_TRUE(QDir().mkpath(deep));
        return deep;
    };
    const QString deep = deepFolder(QStringLiteral("beside-a-store"));
    ASSERT_TRUE(QDir().mkpath(deep + QStringLiteral("/Zelvorin")));
    const QString deepFirstRun = deepFolder(QStringLiteral("first-run"));
    ASSERT_TRUE(home().mkdir(QStringLiteral("Zelvorin")));
    const QByteArray fixtureHome = qgetenv("HOME");
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const auto lockCannotBeMade = [](int reason) {
        return QStringLiteral("Zelvorin cannot start: its lock file") + fw::EndOfLine() +
               InstanceLockPath() + fw::EndOfLine() + QStringLiteral("cannot be made: ") +
               qt_error_string(reason) + '.';
    };
    const struct {
        const char* what;
        QString home;
        std::function<QString()> message; // once HOME names the folder
        bool ordinaryUser = false;        // run with an ordinary user's rights
    } cases[] = {
        {"a home folder that cannot be written to, beside a store", home().path(),
         [this] {
             return QStringLiteral("Zelvorin cannot start.") + fw::EndOfLine() +
                    QStringLiteral("Zelvorin cannot make its files in the home folder (") +
                    qt_error_string(EACCES) + QStringLiteral("):") + fw::EndOfLine() +
                    home().path();
         },
         true},
        {"a lock file's path longer than the system takes, beside a store", deep,
         [&] { return lockCannotBeMade(ENAMETOOLONG); }},
        {"a lock file's path longer than the system takes, on a first run", deepFirstRun,
         [&] { return lockCannotBeMade(ENAMETOOLONG); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeams::Reset();
        qputenv("HOME", QFile::encodeName(c.home));
        const QString message = c.message();
        ASSERT_TRUE(QFile::setPermissions(home().path(), readOnly));
        std::optional<AsAnOrdinaryUser> ordinary;
        if (c.ordinaryUser)
            ordinary.emplace(home().filePath(QStringLiteral("..")));
        auto app = StartUp();
        ordinary.reset();
        ASSERT_TRUE(QFile::setPermissions(home().path(), readOnly | QFileDevice::WriteOwner));
        EXPECT_EQ(TestSeams::Messages(), QStringList{message});
        qputenv("HOME", fixtureHome);
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        EXPECT_FALSE(exists(QStringLiteral(".Zelvorin.lock")));
        EXPECT_FALSE(exists(QStringLiteral("Zelvorin Backup")));
        for (const QString& folder : {deep, deepFirstRun})
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot),
                      folder == deep ? QStringList{"Zelvorin"} : QStringList());
        ReleaseAtExit();
    }
}

// Without a home folder named by an absolute path the store would be made in "/" or wherever the
// program was started; with a name that does not survive the way into a text, somewhere else
// again, without the lock. The start says so and ends, touching nothing.
TEST_F(StartUpTest, WithoutAHomeFolderItCanUseTheStartSaysSoAndTouchesNothing) {
    const QString startedIn = home().filePath(QStringLiteral("../started-here"));
    ASSERT_TRUE(QDir().mkpath(startedIn));
    const QByteArray notUtf8 = QFile::encodeName(home().path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(notUtf8.constData(), 0700), 0);
    // Beside the home folder, where an ordinary user may reach them (see AsAnOrdinaryUser).
    const QString aFile = QDir::cleanPath(home().filePath(QStringLiteral("../a-file")));
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString missing = QDir::cleanPath(home().filePath(QStringLiteral("../missing")));
    const QString readOnly = QDir::cleanPath(home().filePath(QStringLiteral("../read-only")));
    ASSERT_EQ(::mkdir(qPrintable(readOnly), 0500), 0);
    const QString cannotStart = QStringLiteral("Zelvorin cannot start.") + fw::EndOfLine();
    const QString noHome =
        cannotStart + QStringLiteral("No home folder is known for this user: HOME does not "
                                     "name one by an absolute path, and the system's user "
                                     "database records none.");
    const struct {
        const char* what;
        std::optional<QByteArray> home; // nullopt: unset
        std::optional<QByteArray> recorded;
        QString message;
        bool ordinaryUser = false; // run with an ordinary user's rights
    } cases[] = {
        {"HOME unset, a user the user database does not know", std::nullopt, std::nullopt, noHome},
        {"HOME empty, the user database records \"/\"", QByteArray(), "/", noHome},
        {"HOME relative, the user database records a relative path", "home", "home", noHome},
        {"HOME not UTF-8", notUtf8, QFile::encodeName(home().path()),
         cannotStart +
             QStringLiteral("The home folder's name is not UTF-8 text, so Zelvorin cannot use "
                            "it:") +
             fw::EndOfLine() + QFile::decodeName(notUtf8)},
        {"HOME names a file", QFile::encodeName(aFile), QFile::encodeName(home().path()),
         cannotStart + QStringLiteral("The home folder is a file, not a folder:") +
             fw::EndOfLine() + aFile},
        {"HOME names a folder that does not exist", QFile::encodeName(missing),
         QFile::encodeName(home().path()),
         cannotStart + QStringLiteral("The home folder does not exist:") + fw::EndOfLine() +
             missing},
        // Tidied by name, each would be a folder that is there; the system climbs no "..".
        {"HOME climbs out of a folder that does not exist",
         QFile::encodeName(home().path()) + "/nothing-here/..", QFile::encodeName(home().path()),
         cannotStart + QStringLiteral("The home folder does not exist:") + fw::EndOfLine() +
             home().path() + QStringLiteral("/nothing-here/..")},
        {"HOME climbs out of a file", QFile::encodeName(aFile) + "/..",
         QFile::encodeName(home().path()),
         cannotStart + QStringLiteral("The home folder does not exist:") + fw::EndOfLine() + aFile +
             QStringLiteral("/..")},
        {"HOME unset, the user database records a folder that does not exist", std::nullopt,
         QFile::encodeName(missing),
         cannotStart + QStringLiteral("The home folder does not exist:") + fw::EndOfLine() +
             missing},
        {"HOME names a folder the user cannot write in", QFile::encodeName(readOnly),
         QFile::encodeName(home().path()),
         cannotStart + QStringLiteral("Zelvorin cannot make its files in the home folder (") +
             qt_error_string(EACCES) + QStringLiteral("):") + fw::EndOfLine() + readOnly,
         true},
    };
    const QByteArray fixtureHome = qgetenv("HOME");
    const QStringList homeHolds =
        home().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString wasIn = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startedIn));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeams::Reset();
        if (c.home)
            qputenv("HOME", *c.home);
        else
            qunsetenv("HOME");
        fw::SpecialFolder::SetRecordedHomeFolder(c.recorded);
        std::optional<AsAnOrdinaryUser> ordinary;
        if (c.ordinaryUser)
            ordinary.emplace(home().filePath(QStringLiteral("..")));
        auto app = StartUp();
        ordinary.reset();
        fw::SpecialFolder::UseRecordedHomeFolderOfTheSystem();
        qputenv("HOME", fixtureHome);
        EXPECT_EQ(TestSeams::Messages(), QStringList{c.message});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        EXPECT_EQ(QDir(startedIn).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_EQ(
            home().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            homeHolds);
        EXPECT_NE(::access((notUtf8 + "/.Zelvorin.lock").constData(), F_OK), 0);
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.Zelvorin.lock")));
        EXPECT_TRUE(QFileInfo(aFile).isFile());
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_EQ(QDir(readOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        ReleaseAtExit();
    }
    ASSERT_TRUE(QDir::setCurrent(wasIn));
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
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
        ReleaseAtExit();
        TestSeams::Reset();
    }
}

} // namespace
