// What the engine left beside the store (a rollback journal, a write-ahead log) at a start, a read,
// a write, a backup or a restore: tried on a copy, then settled by the engine itself, set aside,
// or left with one message that says why and what frees it.
#include "app/store_hold.h"
#include "framework/date.h"
#include "framework/msgbox.h"
#include "maintenance/store_session.h"
#include "support/ordinary_user.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class StoreSettleTest : public zt::StoreSession {};

// Another program's change to the store that never finished, left beside it while Zelvorin runs:
// a journal of a change half made in the file, or a log of one not yet written into it. A backup,
// and the copy a restore keeps of the store it replaces, hold the store as the engine sees it
// (the half-made change undone, the logged one in), and nothing of it is played into the restored
// store at the next start.
TEST_F(StoreSettleTest, AChangeAnotherProgramLeftUnfinishedBesideTheStoreIsSettledFirst) {
    const struct {
        const char* what;
        bool logged;
        bool restore;
    } cases[] = {
        {"a backup, beside a journal", false, false},
        {"a backup, beside a log", true, false},
        {"a restore, beside a journal", false, true},
        {"a restore, beside a log", true, true},
    };
    const int entries = 6000;
    const QString chosen = home().filePath(QStringLiteral("chosen.rsd"));
    // The backup, or the copy of the store a restore keeps.
    const QString copy = backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        QDir(backupFolderPath()).removeRecursively();
        QFile::remove(chosen);
        firstRunThenEnd();
        addWebEntries(storePath(), entries);
        // A backup of the same store with every entry renamed.
        ASSERT_TRUE(QFile::copy(storePath(), chosen));
        {
            const auto db = storeAt(chosen);
            ASSERT_TRUE(db->Connect());
            ASSERT_TRUE(db->SQLExecute(
                QStringLiteral("UPDATE web SET web_name = 'restored ' || web_name")));
        }
        startAndLogin();
        if (c.logged)
            leaveLoggedChange(storePath(), storePath());
        else
            leaveHalfMadeChange(storePath(), storePath());

        fw::SetNowForTesting(fw::Date(2013, 5, 7, 9, 5, 3));
        if (c.restore) {
            // With the shared memory of a log, which the engine leaves beside a file once it is
            // out of that mode: it belongs to the file being replaced, as all else beside it.
            QFile shared(storePath() + QStringLiteral("-shm"));
            ASSERT_TRUE(shared.open(QIODevice::Append));
            shared.close();
            TestSeams::ScriptFileDialog(chosen);
            TestSeams::ScriptAnswer(fw::MsgBoxYes);
            click("RestoreDatabaseButton");
            EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0})
                << TestSeams::Messages().join(EOL).toStdString();
            EXPECT_EQ(TestSeams::Messages().value(1),
                      QStringLiteral("Zelvorin will now exit") + EOL +
                          QStringLiteral("Restart with restored databases password") + EOL + EOL +
                          (c.logged ? writtenIn() : undone()));
        } else {
            click("BackupDatabaseButton");
            EXPECT_EQ(TestSeams::Messages(),
                      QStringList{okMessage() + EOL + EOL + (c.logged ? writtenIn() : undone())});
        }
        // Nothing kept that nobody could use.
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  QStringList{"ZLRDatabase.rsd"});
        EXPECT_EQ(webEntries(copy), entries);
        EXPECT_EQ(webEntries(copy, changedPasswords()), c.logged ? entries : 0);
        endProgram();
        TestSeams::Reset();
        if (!c.restore)
            continue;
        // The next start finds the backup's entries alone.
        const auto next = storeAt(storePath());
        ASSERT_TRUE(next->Connect());
        fw::RecordSet counted = next->SQLSelect(
            QStringLiteral("SELECT count(*), sum(web_name LIKE 'restored site %' AND ") +
            QStringLiteral("NOT ") + changedPasswords() + QStringLiteral(") FROM web"));
        EXPECT_EQ(counted.IdxField(1).StringValue().toInt(), entries);
        EXPECT_EQ(counted.IdxField(2).StringValue().toInt(), entries);
    }
}

// The engine plays back whatever journal or log lies beside the store, whoever's it is: a
// journal names no database. So it only ever settles a copy: whatever lies there, at a backup, a
// restore, the start, a read of a sheet or a write, what does not fit the store (the settled copy
// does not open, is damaged, or was not changed) never reaches it. The store stays byte for byte
// as it lay, the file is moved aside where the user is told, and the press, read or write goes on
// with every entry.
TEST_F(StoreSettleTest, WhatLiesBesideTheStoreAndDoesNotFitItIsSetAsideAndCostsNoEntry) {
    enum class When { Backup, Restore, Start, Read, Write };
    const QString other = home().filePath(QStringLiteral("other.rsd"));
    const QString earlier = home().filePath(QStringLiteral("earlier.rsd"));
    const QString chosen = home().filePath(QStringLiteral("chosen.rsd"));
    const QString journal = storePath() + QStringLiteral("-journal");
    const QString log = storePath() + QStringLiteral("-wal");
    const int entries = 2000;
    const auto writeAt = [](const QString& path, qint64 offset, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(offset));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const struct {
        const char* what;
        std::function<void()> leave;
        // What becomes of a copy of the store the engine settles with it.
        const char* copy;
    } kinds[] = {
        {"another database's journal", [&] { writeFile(journal, journalOfHalfMadeChange(other)); },
         "a copy of the database it was applied to no longer opened."},
        {"another database's log, with its shared memory",
         [&] {
             leaveLoggedChange(other, other);
             ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), log));
             writeFile(storePath() + QStringLiteral("-shm"), QByteArray(32768, '\0'));
         },
         "a copy of the database it was applied to no longer opened."},
        {"an earlier copy's journal", [&] { writeFile(journal, journalOfHalfMadeChange(earlier)); },
         "a copy of the database it was applied to no longer opened."},
        {"its own journal, with a damaged header",
         [&] {
             leaveHalfMadeChange(storePath(), storePath());
             writeAt(journal, 1, QByteArray(7, 'x'));
         },
         "applied to a copy of the database, it changed nothing."},
        {"its own log, with a changed salt",
         [&] {
             leaveLoggedChange(storePath(), storePath());
             writeAt(log, 16, QByteArray(8, 'x'));
         },
         "applied to a copy of the database, it changed nothing."},
    };
    const QString keptFolder = QStringLiteral("ZLRKept-2013-5-7-905-03");
    const QString copy = backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd");
    const QString zelvorin = home().filePath(QStringLiteral("Zelvorin"));
    const QString shared = storePath() + QStringLiteral("-shm");
    // What each row begins with, made once: the store, a backup of it a restore takes, an earlier
    // copy of it (which has gained entries since) and another database; and for each kind, the
    // store as it lies and what lies beside it.
    makeAnotherStore(other, entries);
    firstRunThenEnd();
    addWebEntries(storePath(), entries);
    ASSERT_TRUE(QFile::copy(storePath(), chosen));
    ASSERT_TRUE(QFile::copy(storePath(), earlier));
    addWebEntries(storePath(), 500);
    const int stored = webEntries(storePath());
    const QString made = homeFolder() + QStringLiteral("/made.rsd");
    const QString prefs = homeFolder() + QStringLiteral("/made-prefs.txt");
    ASSERT_TRUE(QFile::copy(storePath(), made));
    ASSERT_TRUE(QFile::copy(backupFolderPath() + QStringLiteral("/prefs.txt"), prefs));
    struct Laid {
        QByteArray store;
        QString beside;
        QByteArray besideBytes;
        bool shared;
    };
    std::vector<Laid> laid;
    for (const auto& kind : kinds) {
        kind.leave();
        const QString besidePath = QFile::exists(journal) ? journal : log;
        laid.push_back(
            {fileBytes(storePath()), besidePath, fileBytes(besidePath), QFile::exists(shared)});
        ASSERT_FALSE(laid.back().besideBytes.isEmpty());
        for (const QString& file : {storePath(), journal, log, shared})
            QFile::remove(file);
        ASSERT_TRUE(QFile::copy(made, storePath()));
    }
    for (const When when : {When::Backup, When::Restore, When::Start, When::Read, When::Write}) {
        for (size_t k = 0; k < std::size(kinds); ++k) {
            const auto& kind = kinds[k];
            const char* moment = when == When::Backup    ? ", at a backup"
                                 : when == When::Restore ? ", at a restore"
                                 : when == When::Start   ? ", at the start"
                                 : when == When::Read    ? ", at a read of a sheet"
                                                         : ", at a write";
            SCOPED_TRACE(std::string(kind.what) + moment);
            QDir(zelvorin).removeRecursively();
            QDir(backupFolderPath()).removeRecursively();
            ASSERT_EQ(::mkdir(qPrintable(zelvorin), 0700), 0);
            ASSERT_EQ(::mkdir(qPrintable(backupFolderPath()), 0700), 0);
            ASSERT_TRUE(QFile::copy(prefs, backupFolderPath() + QStringLiteral("/prefs.txt")));
            ASSERT_TRUE(QFile::copy(made, storePath()));
            fw::SetNowForTesting(fw::Date(2013, 5, 7, 9, 5, 3));
            if (when != When::Start)
                startAndLogin();
            // As another program leaves it: the store written in place, and beside it the file.
            const QByteArray storeAsItLay = laid[k].store;
            const QString besidePath = laid[k].beside;
            const QByteArray besideAsItLay = laid[k].besideBytes;
            writeFile(storePath(), storeAsItLay);
            writeFile(besidePath, besideAsItLay);
            if (laid[k].shared)
                writeFile(shared, QByteArray(32768, '\0'));

            if (when == When::Backup) {
                click("BackupDatabaseButton");
            } else if (when == When::Restore) {
                TestSeams::ScriptFileDialog(chosen);
                TestSeams::ScriptAnswer(fw::MsgBoxYes);
                click("RestoreDatabaseButton");
            } else if (when == When::Start) {
                startProgram();
            } else if (when == When::Read) {
                main().ReloadSheetList(0);
                EXPECT_EQ(main().Listbox1().ListCount(), stored);
            } else {
                EXPECT_TRUE(Store::DeleteEntry(0, 1).ok());
            }
            // Told once what was done: the store left as it was, the file moved aside.
            const QString said = TestSeams::Messages().join(EOL + EOL);
            const QString told = QStringLiteral("Beside the database lay a file where the "
                                                "database engine keeps a change left "
                                                "unfinished, ") +
                                 QFileInfo(besidePath).fileName() +
                                 QStringLiteral(", but it does not fit the database: ") +
                                 QLatin1String(kind.copy) + u' ' + movedInto(keptFolder);
            EXPECT_EQ(said.count(told), 1) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("try again"))) << said.toStdString();
            const QString kept = home().filePath(QStringLiteral("Zelvorin/") + keptFolder + u'/');
            EXPECT_EQ(filesIn(kept), QStringList{QFileInfo(besidePath).fileName()});
            EXPECT_EQ(fileBytes(kept + QFileInfo(besidePath).fileName()), besideAsItLay);
            // Nothing is left where the engine would play it back, and the store was never
            // written: it goes on, with every entry.
            EXPECT_FALSE(QFile::exists(journal));
            EXPECT_FALSE(QFile::exists(log));
            EXPECT_FALSE(QFile::exists(storePath() + QStringLiteral("-shm")));
            if (when == When::Backup) {
                EXPECT_TRUE(said.startsWith(okMessage())) << said.toStdString();
                EXPECT_EQ(webEntries(copy), stored);
                EXPECT_EQ(fileBytes(storePath()), storeAsItLay);
            } else if (when == When::Restore) {
                EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0}) << said.toStdString();
                EXPECT_EQ(fileBytes(copy), storeAsItLay);
                EXPECT_EQ(webEntries(storePath()), entries);
            } else if (when == When::Write) {
                EXPECT_EQ(webEntries(storePath()), stored - 1);
            } else {
                EXPECT_EQ(fileBytes(storePath()), storeAsItLay);
                EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
            }
            if (when == When::Start) {
                // The login goes on, on the store as it lay.
                typeAndLogin(QStringLiteral("9306"));
                EXPECT_TRUE(DazadizuDed::isOpen());
            }
            endProgram();
            TestSeams::Reset();
        }
    }
}

// Where what lies beside the store cannot be settled (its folder takes no copy, the store may
// only be read), nothing is given to the engine and the store stays whole: one alert names the
// cause and what frees it, and never advises a restore, which would cost every entry made since
// the backup. At the start it ends the start; at a press or a read it is that press's or read's
// one message.
TEST_F(StoreSettleTest, WhatLiesBesideTheStoreThatCannotBeSettledIsToldOnceWithWhatFreesIt) {
    const QString folder = home().filePath(QStringLiteral("Zelvorin"));
    const QString journal = storePath() + QStringLiteral("-journal");
    const QString copyFailed = QStringLiteral(
        "A change to the database was left unfinished when Zelvorin, or another "
        "program, stopped. Zelvorin first tries it on a copy of the database, and the "
        "copy could not be made: ");
    const struct {
        const char* what;
        std::function<void()> leave;
        std::function<void()> takeAway;
        QString reason;
        QString remedy;
    } cases[] = {
        {"its folder takes no copy", [&] { ASSERT_EQ(::chmod(qPrintable(folder), 0500), 0); },
         [&] { ASSERT_EQ(::chmod(qPrintable(folder), 0700), 0); },
         copyFailed + QStringLiteral("Permission denied.") + EOL + folder + EOL +
             QStringLiteral("Nothing was changed."),
         QStringLiteral("give yourself the right to write in that folder")},
        {"the store may only be read",
         [&] { ASSERT_EQ(::chmod(qPrintable(storePath()), 0400), 0); },
         [&] { ASSERT_EQ(::chmod(qPrintable(storePath()), 0600), 0); },
         QStringLiteral("A change to the database was left unfinished beside it "
                        "(ZLRDatabase.rsd-journal), and the database file is read-only, so it "
                        "cannot be settled:") +
             EOL + storePath(),
         QStringLiteral("make the database file writable")},
        {"something else lies where the copy is made",
         [&] {
             QFile file(storePath() + QStringLiteral(".settling"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         [&] { QFile::remove(storePath() + QStringLiteral(".settling")); },
         copyFailed + QStringLiteral("File exists.") + EOL + storePath() +
             QStringLiteral(".settling") + EOL + QStringLiteral("Nothing was changed."),
         QStringLiteral("move it away")},
    };
    firstRunThenEnd();
    addWebEntries(storePath(), 2000);
    leaveHalfMadeChange(storePath(), storePath());
    zt::GiveToTheOrdinaryUser(home().path());
    const QByteArray store = fileBytes(storePath());
    const QByteArray journalBytes = fileBytes(journal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        {
            const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
            startProgram();
        }
        EXPECT_EQ(TestSeams::Messages(),
                  QStringList{QStringLiteral("Zelvorin cannot start.") + EOL + c.reason + EOL +
                              QStringLiteral("Zelvorin leaves it as it is: ") + c.remedy +
                              QStringLiteral(", then start Zelvorin again.")});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        endProgram();
        TestSeams::Reset();
        // Once logged in, with the same left beside the store again, a backup and a read of a
        // sheet each say so, once, and go no further.
        c.takeAway();
        startAndLogin();
        TestSeams::Reset();
        for (const auto& [path, bytes] : {std::pair{storePath(), store}, {journal, journalBytes}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        zt::GiveToTheOrdinaryUser(home().path());
        c.leave();
        {
            const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
            click("BackupDatabaseButton");
            main().ReloadSheetList(0);
        }
        const QString said = c.reason + QStringLiteral(" Zelvorin leaves it as it is: ") +
                             c.remedy + QStringLiteral(", then try again.");
        EXPECT_EQ(
            TestSeams::Messages(),
            (QStringList{QStringLiteral("The backup could not be created.") + EOL + EOL + said,
                         said}));
        EXPECT_EQ(filesIn(backupFolderPath()), QStringList{"prefs.txt"});
        endProgram();
        TestSeams::Reset();
        c.takeAway();
        EXPECT_EQ(fileBytes(storePath()), store);
        EXPECT_EQ(fileBytes(journal), journalBytes);
        EXPECT_EQ(filesIn(folder), (QStringList{"ZLRDatabase.rsd", "ZLRDatabase.rsd-journal"}));
    }
    zt::GiveToTheOrdinaryUser(home().path());
    // With no room on the disk for the copy (the store's folder a small file system of its own,
    // in a child's own mount namespace), the start says so and what frees it, and ends.
    const qint64 room = (store.size() + journalBytes.size()) / 1024 + 64;
    const std::optional<std::string> full = withStoreFolderOf(room, [&] {
        QString told;
        const fw::Result settled = Store::SettleBeforeLogin(&told);
        const QString expected =
            QStringLiteral("Zelvorin cannot start.") + EOL + copyFailed +
            QStringLiteral("No space left on device.") + EOL +
            QStringLiteral("Nothing was changed.") + EOL +
            QStringLiteral("Zelvorin leaves it as it is: make room on the disk, then start "
                           "Zelvorin again.");
        if (settled.message() != expected)
            return "said: " + settled.message().toStdString();
        if (fileBytes(storePath()) != store || fileBytes(journal) != journalBytes ||
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) !=
                QStringList{"ZLRDatabase.rsd", "ZLRDatabase.rsd-journal"})
            return std::string("the store's folder changed");
        return std::string();
    });
    if (full) {
        EXPECT_EQ(*full, "");
    }
    // Freed, the next start settles it, with the user's own rights.
    {
        const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
        startProgram();
    }
    EXPECT_EQ(TestSeams::Messages(), QStringList{undone()});
    EXPECT_EQ(webEntries(storePath()), 2000);
    EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
}

// The store's own log, whose entries are in it alone, is set aside only on the engine's verdict on
// the data, never for a failure that says nothing of it: with room on the disk for the copy but
// not for the engine's shared memory beside it (the store's folder a small file system of its
// own, in a child's own mount namespace), or with a store its user may only read. Each start says
// once which step failed, or that the file is read-only, and what frees it, never to restore, and
// changes nothing; freed, the next start writes every logged entry in.
TEST_F(StoreSettleTest, TheStoresOwnLogIsKeptWhenTheTrialGivesNoVerdict) {
    const QString folder = home().filePath(QStringLiteral("Zelvorin"));
    const QString log = storePath() + QStringLiteral("-wal");
    const int entries = 2000;
    const QString lead =
        QStringLiteral("Zelvorin cannot start.") + EOL +
        QStringLiteral("A change to the database was left unfinished when Zelvorin, or another "
                       "program, stopped. Zelvorin first tries it on a copy of the database, and "
                       "the engine could not settle the copy: ");
    const QString end = EOL + QStringLiteral("Nothing was changed.") + EOL +
                        QStringLiteral("Zelvorin leaves it as it is: make room on the disk, then "
                                       "start Zelvorin again.");
    firstRunThenEnd();
    addWebEntries(storePath(), entries);
    leaveLoggedChange(storePath(), storePath());
    const QByteArray store = fileBytes(storePath());
    const QByteArray logBytes = fileBytes(log);
    const auto unchanged = [&] {
        return fileBytes(storePath()) == store && fileBytes(log) == logBytes &&
               QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
                   QStringList{"ZLRDatabase.rsd", "ZLRDatabase.rsd-wal"};
    };
    // Room for the store, its log and a copy of both, and a little more, less than the 32 KB of
    // the copy's shared memory.
    const auto pages = [](qint64 bytes) { return (bytes + 4095) / 4096; };
    const qint64 room = 4 * (2 * (pages(store.size()) + pages(logBytes.size())) + 4);
    const std::optional<std::string> full = withStoreFolderOf(room, [&] {
        for (int start = 0; start < 2; ++start) {
            QString told;
            const QString said = Store::SettleBeforeLogin(&told).message();
            if (!said.startsWith(lead) || !said.endsWith(end) ||
                said.contains(QStringLiteral("restore")))
                return "said: " + said.toStdString();
            if (!unchanged())
                return std::string("the store's folder changed");
        }
        return std::string();
    });
    if (full) {
        EXPECT_EQ(*full, "");
    }
    EXPECT_TRUE(unchanged());

    // A store its user may only read: the engine would leave its shared memory beside it, which
    // the next open could not use.
    zt::GiveToTheOrdinaryUser(home().path());
    ASSERT_EQ(::chmod(qPrintable(storePath()), 0400), 0);
    for (int start = 0; start < 2; ++start) {
        {
            const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
            startProgram();
        }
        EXPECT_EQ(TestSeams::Messages(),
                  QStringList{QStringLiteral("Zelvorin cannot start.") + EOL +
                              QStringLiteral("A change to the database was left unfinished beside "
                                             "it (ZLRDatabase.rsd-wal), and the database file is "
                                             "read-only, so it cannot be settled:") +
                              EOL + storePath() + EOL +
                              QStringLiteral("Zelvorin leaves it as it is: make the database file "
                                             "writable, then start Zelvorin again.")});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        endProgram();
        TestSeams::Reset();
        EXPECT_TRUE(unchanged());
    }
    // Freed, the next start writes the log in, with the user's own rights.
    ASSERT_EQ(::chmod(qPrintable(storePath()), 0600), 0);
    {
        const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
        startAndLogin();
    }
    EXPECT_EQ(TestSeams::Messages(), QStringList{writtenIn()});
    EXPECT_TRUE(DazadizuDed::isOpen());
    EXPECT_EQ(webEntries(storePath()), entries);
    EXPECT_EQ(webEntries(storePath(), changedPasswords()), entries);
    EXPECT_EQ(filesIn(folder), QStringList{"ZLRDatabase.rsd"});
}

// Another program keeps the store open in write-ahead-log mode, a change of its own in the log
// and the log never written into the file. That log, and the engine's lock on it, are that
// program's work in progress: Lock Screen, the login, reads of the sheets and an edit copy
// nothing, set nothing aside and say nothing of it; they go on as the engine lets them, and once
// the program has ended, its change is in the store.
TEST_F(StoreSettleTest, NothingIsCopiedOrSaidWhileAnotherProgramKeepsTheStoreOpen) {
    firstRunThenEnd();
    addWebEntries(storePath(), 2000);
    fw::Database::SetBusyTimeout(20);
    {
        const auto other = storeAt(storePath());
        ASSERT_TRUE(other->Connect());
        ASSERT_TRUE(other->SQLExecute(QStringLiteral("PRAGMA journal_mode = WAL")));
        ASSERT_TRUE(other->SQLExecute(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        ASSERT_TRUE(other->SQLExecute(changePasswords()));
        ASSERT_TRUE(QFileInfo(storePath() + QStringLiteral("-wal")).size() > 0);
        const QStringList besideStore = filesIn(home().filePath(QStringLiteral("Zelvorin")));

        startAndLogin();
        for (int round = 0; round < 3; ++round) {
            choose("CommandsLockScreen");
            typeAndLogin(QStringLiteral("9306"));
            ASSERT_TRUE(DazadizuDed::isOpen());
            main().ReloadSheetList(0);
            EXPECT_EQ(main().Listbox1().ListCount(), 2000);
        }
        const fw::Result edited = Store::DeleteEntry(0, 1);
        EXPECT_TRUE(edited.ok() || edited.message() == Store::BusyMessage())
            << edited.message().toStdString();
        EXPECT_EQ(TestSeams::Messages(), QStringList());
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), besideStore);
        endProgram();
    }
    fw::Database::SetBusyTimeout(fw::Database::DefaultBusyTimeoutMs);
    // The other program ended, and the engine wrote its log into the store.
    EXPECT_EQ(webEntries(storePath(), changedPasswords()), webEntries(storePath()));
    EXPECT_GE(webEntries(storePath()), 1999);
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), QStringList{"ZLRDatabase.rsd"});
}

// After a crash in the middle of a change, the next start settles it (a change half made undone, a
// logged one written in), says so once and opens, and leaves no file behind that holds a change
// half made, whatever the store's file is and however it is reached: with no link anywhere, with
// HOME a link or a folder above it a link (as some systems lay out /home), with ~/Zelvorin a
// link, or with the store's file a link (its name as long as a journal beside it allows, too; its
// journal or log beside the file or beside the link); one with another name (a hard link), or one
// of an ordinary user's that the superuser starts Zelvorin on. Nothing Restore could take holds
// less than the settled entries; the store's file is never replaced, so the link stays a link,
// the other name names the settled store too, and the file keeps its owner and mode. A folder of
// the user's beside the file a link leads to, named as Zelvorin names its own, is never touched.
TEST_F(StoreSettleTest, ASettleLeavesNoHalfMadeFileBehindForRestoreToTake) {
    using Home = HomeShape;
    enum class Shape { Own, FolderLinked, Linked, LongNameLinked, OtherName, BySuperuser };
    enum class Left { Journal, Log, JournalBesideLink, LogBesideLink };
    const struct {
        const char* what;
        Home home;
        Shape shape;
        Left left;
    } cases[] = {
        {"no link anywhere", Home::Plain, Shape::Own, Left::Journal},
        {"no link anywhere, a log", Home::Plain, Shape::Own, Left::Log},
        {"HOME a link", Home::Linked, Shape::Own, Left::Journal},
        {"a folder above HOME a link", Home::ThroughLinkedFolder, Shape::Own, Left::Journal},
        {"HOME a link through a linked folder, a log", Home::LinkedThroughLinkedFolder, Shape::Own,
         Left::Log},
        {"~/Zelvorin a link", Home::LinkedThroughLinkedFolder, Shape::FolderLinked, Left::Journal},
        {"~/Zelvorin a link, a log", Home::Plain, Shape::FolderLinked, Left::Log},
        {"the store's file a link", Home::LinkedThroughLinkedFolder, Shape::Linked, Left::Journal},
        {"the store's file a link, a log", Home::Plain, Shape::Linked, Left::Log},
        {"the store's file a link, its name long", Home::LinkedThroughLinkedFolder,
         Shape::LongNameLinked, Left::Journal},
        {"the store's file a link, its journal by the link", Home::LinkedThroughLinkedFolder,
         Shape::Linked, Left::JournalBesideLink},
        {"the store's file a link, its log and shared memory by the link",
         Home::LinkedThroughLinkedFolder, Shape::Linked, Left::LogBesideLink},
        {"a store with another name", Home::LinkedThroughLinkedFolder, Shape::OtherName,
         Left::Journal},
        {"a user's store, the superuser's start", Home::LinkedThroughLinkedFolder,
         Shape::BySuperuser, Left::Journal},
    };
    const QString made = makeStoreOnce(2000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reachHomeAs(c.home);
        const QString elsewhere = home().filePath(QStringLiteral("elsewhere"));
        const QString usersFolder = elsewhere + QStringLiteral("/ZLRDatabase.rsd.settling");
        const QString zelvorin = home().filePath(QStringLiteral("Zelvorin"));
        // A journal's name is the file's and "-journal", and no name may be longer than 255 bytes.
        const QString name = c.shape == Shape::LongNameLinked
                                 ? QString(243, u'r') + QStringLiteral(".rsd")
                                 : QStringLiteral("real.rsd");
        const QString real = elsewhere + u'/' + name;
        const QString otherName = elsewhere + QStringLiteral("/other-name.rsd");
        if (!QFile::remove(zelvorin))
            QDir(zelvorin).removeRecursively();
        QDir(elsewhere).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(usersFolder + QStringLiteral("/sub")));
        ASSERT_EQ(::mkdir(qPrintable(zelvorin), 0700), 0);
        ASSERT_TRUE(QFile::copy(made, storePath()));
        // Moved to a folder elsewhere (one a program synchronises, say), reached by a link.
        if (c.shape == Shape::FolderLinked) {
            ASSERT_TRUE(QFile::rename(zelvorin, elsewhere + QStringLiteral("/synchronised")));
            ASSERT_EQ(::symlink(qPrintable(elsewhere + QStringLiteral("/synchronised")),
                                qPrintable(zelvorin)),
                      0);
        }
        for (const QString& mine : {QStringLiteral("/notes.txt"), QStringLiteral("/sub/more.txt"),
                                    QStringLiteral("/ZLRDatabase.rsd")}) {
            QFile file(usersFolder + mine);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("mine\n");
        }
        const bool linked = c.shape == Shape::Linked || c.shape == Shape::LongNameLinked;
        if (linked) {
            ASSERT_TRUE(QFile::rename(storePath(), real));
            ASSERT_EQ(::symlink(qPrintable(real), qPrintable(storePath())), 0);
        } else if (c.shape == Shape::OtherName) {
            ASSERT_EQ(::link(qPrintable(storePath()), qPrintable(otherName)), 0);
        }
        const QString file = linked ? real : storePath();
        ASSERT_EQ(::chmod(qPrintable(file), 0640), 0);
        const bool logged = c.left == Left::Log || c.left == Left::LogBesideLink;
        if (logged)
            leaveLoggedChange(file, file);
        else
            leaveHalfMadeChange(file, file);
        const QString suffix = logged ? QStringLiteral("-wal") : QStringLiteral("-journal");
        if (c.left == Left::JournalBesideLink || c.left == Left::LogBesideLink) {
            ASSERT_TRUE(QFile::rename(real + suffix, storePath() + suffix));
        }
        if (c.left == Left::LogBesideLink) {
            QFile shared(storePath() + QStringLiteral("-shm"));
            ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
            shared.write(QByteArray(32768, 0));
        }
        if (c.shape == Shape::BySuperuser)
            zt::GiveToTheOrdinaryUser(home().path());
        struct stat before {};
        ASSERT_EQ(::stat(qPrintable(file), &before), 0);
        const QStringList usersFiles = filesIn(usersFolder) + filesIn(usersFolder + "/sub");
        startProgram();
        EXPECT_EQ(TestSeams::Messages(), QStringList{logged ? writtenIn() : undone()});
        if (c.shape == Shape::BySuperuser) {
            // The user's own next start opens the store the superuser's start settled.
            endProgram();
            TestSeams::Reset();
            const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
            startAndLogin();
            EXPECT_EQ(TestSeams::Messages(), QStringList());
        } else {
            typeAndLogin(QStringLiteral("9306"));
        }
        ASSERT_TRUE(DazadizuDed::isOpen());
        EXPECT_EQ(QFileInfo(storePath()).isSymLink(), linked);
        EXPECT_EQ(QFileInfo(zelvorin).isSymLink(), c.shape == Shape::FolderLinked);
        EXPECT_EQ(webEntries(storePath()), 2000);
        EXPECT_EQ(webEntries(storePath(), changedPasswords()), logged ? 2000 : 0);
        struct stat after {};
        ASSERT_EQ(::stat(qPrintable(file), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (c.shape == Shape::OtherName) {
            EXPECT_TRUE(fw::FolderItem(otherName).IsSameFileAs(fw::FolderItem(storePath())));
            EXPECT_EQ(webEntries(otherName, changedPasswords()), 0);
        }
        // Every other store file in either folder, which Restore might take, is tried: none may
        // bring back the half-made change. (The store's own file is told by what it is: through
        // the links, its path's text is not the one found here.)
        TestSeams::Reset();
        for (const QString& in : {zelvorin, elsewhere}) {
            QDirIterator found(in, {QStringLiteral("*.rsd")}, QDir::Files | QDir::Hidden,
                               QDirIterator::Subdirectories);
            while (found.hasNext()) {
                const QString candidate = found.next();
                if (QFileInfo(candidate).isSymLink() ||
                    fw::FolderItem(candidate).IsSameFileAs(fw::FolderItem(storePath())) ||
                    candidate.startsWith(usersFolder))
                    continue;
                ADD_FAILURE() << "left behind: " << candidate.toStdString();
                TestSeams::ScriptFileDialog(candidate);
                TestSeams::ScriptAnswer(fw::MsgBoxYes);
                click("RestoreDatabaseButton");
                EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
                if (!DazadizuDed::isOpen())
                    break;
            }
        }
        EXPECT_EQ(filesIn(zelvorin), QStringList{"ZLRDatabase.rsd"});
        QStringList inElsewhere{"ZLRDatabase.rsd.settling"};
        if (linked)
            inElsewhere << name;
        if (c.shape == Shape::OtherName)
            inElsewhere << "other-name.rsd";
        if (c.shape == Shape::FolderLinked)
            inElsewhere << "synchronised";
        inElsewhere.sort();
        EXPECT_EQ(filesIn(elsewhere), inElsewhere);
        endProgram();
        TestSeams::Reset();
        // The user's folder stays as it was, at this start and the next, with nothing to settle.
        startProgram();
        EXPECT_EQ(TestSeams::Messages(), QStringList());
        endProgram();
        EXPECT_EQ(filesIn(usersFolder) + filesIn(usersFolder + "/sub"), usersFiles);
        TestSeams::Reset();
    }
}

// A linked store whose file lies in a folder its user may only read. Beside the file, the engine
// could not take away what it played back, nor could a journal be set aside; beside the link,
// what fits could not be moved to the file. Each start says so once, with the folder the step
// failed in and what frees it, and changes nothing, neither the store nor what lies beside it;
// freed, the next start settles it. Another database's journal beside the link is moved out of the
// link's folder, which may be written, and the start goes on.
TEST_F(StoreSettleTest, ALinkedStoreInAFolderTheUserMayOnlyReadIsLeftAsItLay) {
    const QString elsewhere = home().filePath(QStringLiteral("elsewhere"));
    const QString real = elsewhere + QStringLiteral("/real.rsd");
    const QString other = home().filePath(QStringLiteral("other.rsd"));
    const struct {
        const char* what;
        bool own;
        bool besideLink;
        QString step; // empty: no stop
    } cases[] = {
        {"its own journal", true, false,
         QStringLiteral("it fits the database, but the engine could not settle it there")},
        {"another database's journal", false, false,
         QStringLiteral("it does not fit the database, and could not be moved aside")},
        {"its own journal, beside the link", true, true,
         QStringLiteral("it fits the database, but could not be moved to where the engine looks "
                        "for it, beside the file the database's link leads to")},
        {"another database's journal, beside the link", false, true, QString()},
    };
    makeAnotherStore(other, 2000);
    const QByteArray foreign = journalOfHalfMadeChange(other);
    const QString made = makeStoreOnce(2000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString zelvorin = home().filePath(QStringLiteral("Zelvorin"));
        const QString journal = (c.besideLink ? storePath() : real) + QStringLiteral("-journal");
        QDir(zelvorin).removeRecursively();
        QDir(elsewhere).removeRecursively();
        ASSERT_EQ(::mkdir(qPrintable(zelvorin), 0700), 0);
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        ASSERT_TRUE(QFile::copy(made, real));
        ASSERT_EQ(::symlink(qPrintable(real), qPrintable(storePath())), 0);
        if (c.own) {
            leaveHalfMadeChange(real, real);
            if (c.besideLink) {
                ASSERT_TRUE(QFile::rename(real + QStringLiteral("-journal"), journal));
            }
        } else {
            QFile file(journal);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(foreign), foreign.size());
        }
        const QByteArray store = fileBytes(real);
        const QByteArray journalBytes = fileBytes(journal);
        zt::GiveToTheOrdinaryUser(home().path());
        ASSERT_EQ(::chmod(qPrintable(elsewhere), 0500), 0);
        for (int start = 0; !c.step.isEmpty() && start < 2; ++start) {
            {
                const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
                startProgram();
            }
            const QStringList said = TestSeams::Messages();
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said.value(0).contains(c.step)) << said.value(0).toStdString();
            // Named where it is, whatever links lead there.
            EXPECT_TRUE(
                said.value(0).contains(EOL + QFileInfo(elsewhere).canonicalFilePath() + EOL))
                << said.value(0).toStdString();
            EXPECT_TRUE(said.value(0).endsWith(
                QStringLiteral("Zelvorin leaves it as it is: give yourself the right to write in "
                               "that folder, then start Zelvorin again.")))
                << said.value(0).toStdString();
            EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
            endProgram();
            TestSeams::Reset();
            EXPECT_EQ(fileBytes(real), store);
            EXPECT_EQ(fileBytes(journal), journalBytes);
            QStringList besideLink{"ZLRDatabase.rsd"};
            if (c.besideLink)
                besideLink << "ZLRDatabase.rsd-journal";
            EXPECT_EQ(filesIn(zelvorin), besideLink);
        }
        if (!c.step.isEmpty()) {
            ASSERT_EQ(::chmod(qPrintable(elsewhere), 0700), 0);
        }
        {
            const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
            startProgram();
        }
        const QString said = TestSeams::Messages().join(EOL);
        EXPECT_TRUE(c.own ? said == undone() : said.contains(QStringLiteral("does not fit")))
            << said.toStdString();
        EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
        endProgram();
        TestSeams::Reset();
        ASSERT_EQ(::chmod(qPrintable(elsewhere), 0700), 0);
        EXPECT_EQ(webEntries(storePath()), 2000);
        EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
        if (!c.own) {
            EXPECT_EQ(fileBytes(real), store);
        }
        EXPECT_FALSE(QFile::exists(journal));
    }
}

// A journal can end by naming a super-journal, the file that ties one change of several
// databases together; played back, the engine deletes the file it names. Zelvorin never makes
// one: such a journal beside the store is never played back, by a press, a read or the start,
// and the file it names stays.
TEST_F(StoreSettleTest, AJournalThatNamesAnotherFileIsNeverPlayedBack) {
    const QString notes = home().filePath(QStringLiteral("notes.txt"));
    const QString journal = storePath() + QStringLiteral("-journal");
    startAndLogin();
    addWebEntries(storePath(), 2000);
    leaveHalfMadeChange(storePath(), storePath());
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("my notes\n");
    }
    // The engine's record: the name, its length and the sum of its bytes (4 bytes each, most
    // significant first), and the marker.
    const QByteArray name = QFile::encodeName(notes);
    const auto bigEndian = [](quint32 n) {
        QByteArray bytes;
        for (const int shift : {24, 16, 8, 0})
            bytes += char((n >> shift) & 0xff);
        return bytes;
    };
    quint32 sum = 0;
    for (const char c : name)
        sum += quint32(c);
    {
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(name + bigEndian(quint32(name.size())) + bigEndian(sum) +
                   QByteArray::fromHex("d9d505f920a163d7"));
    }
    const QByteArray store = fileBytes(storePath());
    const QByteArray journalBytes = fileBytes(journal);
    const QString reason =
        QStringLiteral("Beside the database lies a journal that names another file: "
                       "ZLRDatabase.rsd-journal. It was left by a change to several databases "
                       "at once, and the engine, playing it back, would delete the file it names.");

    click("BackupDatabaseButton");
    main().ReloadSheetList(0);
    EXPECT_EQ(TestSeams::Messages().value(0),
              QStringLiteral("The backup could not be created.") + EOL + EOL + reason +
                  QStringLiteral(" Zelvorin leaves it as it is: move it away, then try again."));
    endProgram();
    expectTheStartToEndFor(reason);
    EXPECT_TRUE(QFile::exists(notes));
    EXPECT_EQ(fileBytes(storePath()), store);
    EXPECT_EQ(fileBytes(journal), journalBytes);
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
              (QStringList{"ZLRDatabase.rsd", "ZLRDatabase.rsd-journal"}));
}

// A symbolic link, or a file with other names, at the names where the engine keeps the store's
// journal, log or shared memory: the engine would write into the other file. The press and the
// start say what lies there and touch nothing.
TEST_F(StoreSettleTest, TheEngineNeverWritesThroughAnotherFilesNameBesideTheStore) {
    const QString notes = home().filePath(QStringLiteral("notes.txt"));
    const QByteArray notesText = "my notes\n";
    const QString chosen = home().filePath(QStringLiteral("chosen.rsd"));
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        for (const bool hardLink : {true, false}) {
            const QString name = QStringLiteral("ZLRDatabase.rsd") + QLatin1String(suffix);
            SCOPED_TRACE(name.toStdString() + (hardLink ? ", a hard link" : ", a symbolic link"));
            const QString at = storePath() + QLatin1String(suffix);
            const QString reason =
                hardLink
                    ? QStringLiteral("Beside the database lies a file with other names (hard "
                                     "links) where the engine keeps a file of its own: ") +
                          name +
                          QStringLiteral(". The engine would write into it, and so into the "
                                         "file of each other name.")
                    : QStringLiteral("Beside the database lies a symbolic link where the engine "
                                     "keeps a file of its own: ") +
                          name +
                          QStringLiteral(". The engine would write into the file it leads to.");
            startAndLogin();
            QFile::remove(chosen);
            ASSERT_TRUE(QFile::copy(storePath(), chosen));
            // The shared memory is used beside a log of the store's own.
            if (QLatin1String(suffix) == QLatin1String("-shm"))
                leaveLoggedChange(storePath(), storePath());
            {
                QFile file(notes);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(notesText);
            }
            ASSERT_EQ(hardLink ? ::link(qPrintable(notes), qPrintable(at))
                               : ::symlink(qPrintable(notes), qPrintable(at)),
                      0);
            const QByteArray store = fileBytes(storePath());
            const QStringList besideStore = filesIn(home().filePath(QStringLiteral("Zelvorin")));

            click("BackupDatabaseButton");
            TestSeams::ScriptFileDialog(chosen);
            TestSeams::ScriptAnswer(fw::MsgBoxYes);
            click("RestoreDatabaseButton");
            const QString leftAlone =
                QStringLiteral(" Zelvorin leaves it as it is: move it away, then try again.");
            EXPECT_EQ(TestSeams::Messages(),
                      (QStringList{QStringLiteral("The backup could not be created.") + EOL + EOL +
                                       reason + leftAlone,
                                   restoreQuestion(),
                                   QStringLiteral("The backup could not be restored.") + EOL + EOL +
                                       reason + leftAlone + EOL + EOL +
                                       QStringLiteral("Your current database has not been "
                                                      "changed.")}));
            endProgram();
            // The next start says so too, and ends before the login opens the store.
            expectTheStartToEndFor(reason);

            EXPECT_EQ(fileBytes(notes), notesText);
            EXPECT_EQ(fileBytes(storePath()), store);
            EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), besideStore);
            EXPECT_EQ(filesIn(backupFolderPath()), QStringList{"prefs.txt"});
            for (const char* engineFile : {"-journal", "-wal", "-shm"})
                QFile::remove(storePath() + QLatin1String(engineFile));
        }
    }
}

// While another program is changing the store, or something the engine cannot settle lies where
// it keeps an unfinished change of it, a backup would copy and a restore replace a store that
// cannot be seen whole: each is refused with why, and nothing changes.
TEST_F(StoreSettleTest, AStoreThatCannotBeHeldStillIsNeitherCopiedNorReplaced) {
    startAndLogin();
    seedEntries();
    const QString chosen = home().filePath(QStringLiteral("chosen.rsd"));
    ASSERT_TRUE(QFile::copy(storePath(), chosen));
    const QByteArray store = fileBytes(storePath());
    const QString journal = storePath() + QStringLiteral("-journal");
    std::unique_ptr<fw::Database> other;
    const struct {
        const char* what;
        std::function<void()> leave;
        std::function<void()> takeAway;
        QString reason;
    } cases[] = {
        {"a folder where its journal would be", [&] { ASSERT_TRUE(QDir().mkdir(journal)); },
         [&] { ASSERT_TRUE(QDir().rmdir(journal)); },
         QStringLiteral("Where the engine keeps an unfinished change of the database, beside it, "
                        "lies something else: ZLRDatabase.rsd-journal. It is a folder, not a "
                        "file. Zelvorin leaves it as it is: move it away, then try again.")},
        {"another program changing it",
         [&] {
             fw::Database::SetBusyTimeout(20);
             other = storeAt(storePath());
             ASSERT_TRUE(other->Connect());
             ASSERT_TRUE(other->BeginTransaction());
             ASSERT_TRUE(other->SQLExecute(QStringLiteral("DELETE FROM web")));
         },
         [&] { other.reset(); },
         QStringLiteral("Another program is changing the database right now: try again once it "
                        "has finished.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        click("BackupDatabaseButton");
        TestSeams::ScriptFileDialog(chosen);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("RestoreDatabaseButton");
        EXPECT_EQ(
            TestSeams::Messages(),
            (QStringList{QStringLiteral("The backup could not be created.") + EOL + EOL + c.reason,
                         restoreQuestion(),
                         QStringLiteral("The backup could not be restored.") + EOL + EOL +
                             c.reason + EOL + EOL +
                             QStringLiteral("Your current database has not been changed.")}));
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  (QStringList{"ZLRDatabase.rsd", "ZLRDatabase.rsd-journal"}));
        EXPECT_EQ(filesIn(backupFolderPath()), QStringList{"prefs.txt"});
        EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
        c.takeAway();
        EXPECT_EQ(fileBytes(storePath()), store);
        TestSeams::Reset();
    }
    main().ReloadSheetList(0);
    EXPECT_EQ(main().Listbox1().ListCount(), 3);
}

} // namespace
