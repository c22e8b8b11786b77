// Backup of the store file to a dated copy, and restore of such a copy, driven from the toolbar
// and the Commands menu after a real start-up and login.
#include "app/master_password_hash.h"
#include "app/settings.h"
#include "app/store.h"
#include "app/store_hold.h"
#include "framework/date.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "main_window/main_window.h"
#include "maintenance/maintenance_session.h"
#include "support/bind_mount.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/sample_entries.h"
#include "support/store_rows.h"
#include "support/unreadable_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString EOL = fw::EndOfLine();

class BackupRestoreTest : public zt::MaintenanceSession {
protected:
    QString backupFolderPath() const { return home().filePath(QStringLiteral("Zelvorin Backup")); }
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    QString backupAt(int y, int mo, int d, int h, int mi, int s) {
        fw::SetNowForTesting(fw::Date(y, mo, d, h, mi, s));
        click("BackupDatabaseButton");
        return TestSeams::Messages().value(0);
    }
    QString okMessage() const {
        return QStringLiteral("OK Backup created in:") + EOL + EOL + backupFolderPath();
    }
    // A store object for `path`, with the store's key.
    static std::unique_ptr<fw::Database> storeAt(const QString& path) {
        auto db = std::make_unique<fw::Database>();
        db->SetDatabaseFile(fw::FolderItem(path));
        db->SetEncryptionKey(Settings::DatabaseKey());
        return db;
    }
    // How many entries of table `web` in the file at `path`, looked at as it lies, match `where`.
    static int webEntries(const QString& path, const QString& where = QStringLiteral("1")) {
        const auto db = storeAt(path);
        if (!db->ConnectReadOnly())
            return -1;
        return db->SQLSelect(QStringLiteral("SELECT count(*) FROM web WHERE ") + where)
            .IdxField(1)
            .StringValue()
            .toInt();
    }
    // Adds `count` entries to table `web` of the store at `path`: "site 1", "site 2" and so on.
    static void addWebEntries(const QString& path, int count) {
        const auto db = storeAt(path);
        ASSERT_TRUE(db->Connect());
        ASSERT_TRUE(db->SQLExecute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO web (web_name, web_more, web_user, web_pass) "
                           "SELECT 'site ' || i, '', 'user ' || i, 'password ' || i FROM n")
                .arg(count)));
    }
    // The change another program makes to the store: every password of table `web` written in
    // capitals. Each keeps its length, so that the entries of a file that holds the change half
    // made can still be counted.
    static QString changePasswords() {
        return QStringLiteral("UPDATE web SET web_pass = upper(web_pass)");
    }
    static QString changedPasswords() { return QStringLiteral("web_pass GLOB 'PASSWORD *'"); }
    // Leaves `target` as a kill leaves a store in the middle of that change, made to a copy of
    // `source` (thousands of entries, so that a small page cache spills some of it into the file
    // before the end): the file half changed, written over `target` in place as the engine
    // writes, and beside it the journal that undoes the change.
    void leaveHalfMadeChange(const QString& source, const QString& target) {
        const QString changing = home().filePath(QStringLiteral("changing.rsd"));
        ASSERT_TRUE(QFile::copy(source, changing));
        {
            const auto db = storeAt(changing);
            ASSERT_TRUE(db->Connect());
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("PRAGMA cache_size = 8")));
            ASSERT_TRUE(db->BeginTransaction());
            ASSERT_TRUE(db->SQLExecute(changePasswords()));
            // What a kill at this moment leaves.
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray halfMade = fileBytes(changing);
            ASSERT_EQ(file.write(halfMade), halfMade.size());
            ASSERT_TRUE(file.resize(halfMade.size()));
            file.close();
            ASSERT_TRUE(QFile::copy(changing + QStringLiteral("-journal"),
                                    target + QStringLiteral("-journal")));
            ASSERT_TRUE(db->Rollback());
        }
        ASSERT_TRUE(QFile::remove(changing));
        const int changed = webEntries(target, changedPasswords());
        EXPECT_GT(changed, 0);
        EXPECT_LT(changed, webEntries(target));
    }
    // Leaves beside `target` a write-ahead log that holds that change whole, made to a copy of
    // `source` in that mode: as a program leaves it that ended before the log was written into
    // the file.
    void leaveLoggedChange(const QString& source, const QString& target) {
        const QString logging = home().filePath(QStringLiteral("logging.rsd"));
        ASSERT_TRUE(QFile::copy(source, logging));
        {
            const auto db = storeAt(logging);
            ASSERT_TRUE(db->Connect());
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("PRAGMA journal_mode = WAL")));
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
            ASSERT_TRUE(db->SQLExecute(changePasswords()));
            ASSERT_TRUE(
                QFile::copy(logging + QStringLiteral("-wal"), target + QStringLiteral("-wal")));
        }
        ASSERT_TRUE(QFile::remove(logging));
        EXPECT_EQ(webEntries(target, changedPasswords()), 0);
    }
    // Runs `work` in a child whose `~/Zelvorin` is a small file system of its own, of `kib` KiB,
    // holding a copy of what that folder holds now (in the child's own mount namespace, so the
    // test's folder stays as it is): what `work` found wrong ("" when nothing), or nothing when no
    // such file system may be made here.
    std::optional<std::string> withStoreFolderOf(qint64 kib,
                                                 const std::function<std::string()>& work) const {
        const QString folder = home().filePath(QStringLiteral("Zelvorin"));
        const QString staged = home().filePath(QStringLiteral("staged"));
        QDir(staged).removeRecursively();
        if (!QDir().mkpath(staged))
            return "not staged";
        const QStringList names = QDir(folder).entryList(QDir::Files);
        for (const QString& name : names) {
            if (!QFile::copy(folder + u'/' + name, staged + u'/' + name))
                return "not staged: " + name.toStdString();
        }
        return zt::InOwnMountNamespace(
            [&] {
                const QByteArray size = "size=" + QByteArray::number(kib) + "k,mode=0700";
                if (::mount("none", qPrintable(folder), "tmpfs", 0, size.constData()) != 0)
                    return std::string("no tmpfs");
                for (const QString& name : names) {
                    if (!QFile::copy(staged + u'/' + name, folder + u'/' + name))
                        return "not copied: " + name.toStdString();
                }
                return std::string();
            },
            work);
    }
    // Another program, the engine's own shell, runs `sql` on the store: as for any program, its
    // engine first settles what lies beside the store. Whether the engine ran it (not when the
    // store was busy).
    bool anotherProgramRuns(const QString& sql) const {
        const QString script = home().filePath(QStringLiteral("another.sql"));
        {
            QFile file(script);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            QString key = Settings::DatabaseKey();
            key.replace(u'\'', QStringLiteral("''"));
            file.write((QStringLiteral("PRAGMA key = '") + key +
                        QStringLiteral("';\n.timeout 200\n") + sql + u'\n')
                           .toUtf8());
        }
        const pid_t shell = ::fork();
        if (shell == 0) {
            if (!std::freopen(qPrintable(script), "r", stdin) ||
                !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
                ::_exit(126);
            ::execlp("sqlcipher", "sqlcipher", "-bail", qPrintable(storePath()), nullptr);
            ::_exit(127);
        }
        int status = 0;
        return shell > 0 && ::waitpid(shell, &status, 0) == shell && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }
    bool anotherProgramAddsAnEntry() const {
        return anotherProgramRuns(
            QStringLiteral("INSERT INTO web (web_name, web_more, web_user, web_pass) VALUES "
                           "('another program''s entry', '', 'user', 'password');"));
    }
    // The journal a kill leaves beside `source` in the middle of that change, made to a copy of
    // it; `source` itself is left as it was.
    QByteArray journalOfHalfMadeChange(const QString& source) {
        const QString target = home().filePath(QStringLiteral("half-made.rsd"));
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        EXPECT_TRUE(QFile::copy(source, target));
        leaveHalfMadeChange(source, target);
        const QByteArray journal = fileBytes(target + QStringLiteral("-journal"));
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        return journal;
    }
    // What the start or a press says once a change left unfinished beside the store was settled
    // on a copy that took the store's place: a half-made change undone, a logged one written in.
    static QString undone() {
        return QStringLiteral("Zelvorin, or another program, stopped in the middle of a change to "
                              "the database. That change has been undone, so the database holds "
                              "every entry as it was before the change began. Nothing needs "
                              "doing, and nothing was kept.");
    }
    static QString writtenIn() {
        return QStringLiteral("Zelvorin, or another program, stopped before a finished change had "
                              "been written into the database. That change has now been written "
                              "in, so the database holds every entry as it was after it. Nothing "
                              "needs doing, and nothing was kept.");
    }
    // What it says of what lay beside the store and did not fit it, moved into `folder`.
    QString movedInto(const QString& folder) const {
        return QStringLiteral("The database was left as it was, and the file was moved into:") +
               EOL + home().filePath(QStringLiteral("Zelvorin/")) + folder + EOL +
               QStringLiteral("Nothing needs doing. The file is of use only to someone who knows "
                              "the database engine, and the folder may be deleted.");
    }
    // A start that finds `reason` beside the store: it says so and ends, leaving it as it is.
    void expectTheStartToEndFor(const QString& reason) {
        startProgram();
        EXPECT_EQ(TestSeams::Messages(),
                  QStringList{QStringLiteral("Zelvorin cannot start.") + EOL + reason + EOL +
                              QStringLiteral("Zelvorin leaves it as it is: move it away, then "
                                             "start Zelvorin again.")});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{1});
        endProgram();
    }
    QString restoreQuestion() const {
        return QStringLiteral("This will delete the current database") + EOL + EOL +
               QStringLiteral("You will need to know the password") + EOL +
               QStringLiteral("for the restored database...continue?");
    }
};

TEST_F(BackupRestoreTest, ABackupIsAByteCopyNamedFromOneReadingOfTheClock) {
    firstRunThenEnd();
    seedEntries();
    startAndLogin();
    const struct {
        int y, mo, d, h, mi, s;
        const char* name;
        bool fromMenu;
    } cases[] = {
        {2013, 5, 7, 9, 5, 3, "ZLRBackup-2013-5-7-905-03.rsd", false},
        {2013, 12, 31, 23, 59, 59, "ZLRBackup-2013-12-31-2359-59.rsd", true},
        {2014, 1, 1, 0, 0, 0, "ZLRBackup-2014-1-1-000-00.rsd", false},
        {2013, 10, 10, 10, 10, 10, "ZLRBackup-2013-10-10-1010-10.rsd", true},
    };
    // The folder has gone since start-up; the backup makes it again.
    ASSERT_TRUE(QDir(backupFolderPath()).removeRecursively());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::SetNowForTesting(fw::Date(c.y, c.mo, c.d, c.h, c.mi, c.s));
        if (c.fromMenu)
            choose("CommandsBackupDatabase");
        else
            click("BackupDatabaseButton");
        EXPECT_EQ(TestSeams::Messages(), QStringList{okMessage()}); // the folder, not the file
        const QByteArray copy = fileBytes(backupFolderPath() + u'/' + QString::fromUtf8(c.name));
        EXPECT_FALSE(copy.isEmpty());
        EXPECT_EQ(copy, fileBytes(storePath()));
        TestSeams::Reset();
    }
    EXPECT_EQ(filesIn(backupFolderPath()).size(), 4); // nothing else was left there
    // Made again for the user alone: it holds copies of the store.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFileInfo(backupFolderPath()).permissions() & others);
    choose("CommandsBackupDatabase");
    TestSeams::Reset();
    EXPECT_EQ(main().Listbox1().ListCount(), 3); // the window is as it was
}

TEST_F(BackupRestoreTest, TwoBackupsInOneSecondLeaveOneCompleteCopyOfTheLaterStore) {
    startAndLogin();
    EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
    TestSeams::Reset();
    seedEntries();
    EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
    EXPECT_EQ(filesIn(backupFolderPath()),
              (QStringList{"ZLRBackup-2013-5-7-905-03.rsd", "prefs.txt"}));
    EXPECT_EQ(fileBytes(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd")),
              fileBytes(storePath()));
}

// A log beside the store keeps the engine writing into it rather than into the store, whatever
// the store's header says: a copy of the store file alone would lack the latest entries.
TEST_F(BackupRestoreTest, ABackupHoldsTheLatestEntriesOfAStoreFoundWithAWriteAheadLog) {
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"kept in that mode (brought in by an earlier restore)",
         [&] {
             fw::Database db;
             db.SetDatabaseFile(fw::FolderItem(storePath()));
             db.SetEncryptionKey(Settings::DatabaseKey());
             ASSERT_TRUE(db.Connect());
             ASSERT_TRUE(db.SQLExecute(QStringLiteral("PRAGMA journal_mode = WAL")));
         }},
        {"a log left beside the store",
         [&] {
             QFile log(storePath() + QStringLiteral("-wal"));
             ASSERT_TRUE(log.open(QIODevice::WriteOnly));
             log.write(QByteArray(4096, 'x'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        QDir(backupFolderPath()).removeRecursively();
        firstRunThenEnd();
        c.leave();
        fw::SetNowForTesting(fw::Date(2013, 5, 7, 9, 5, 2));
        startAndLogin();
        // A log that holds nothing the engine would write in is set aside, and said so.
        const bool kept = TestSeams::Messages().size() == 1;
        if (kept) {
            EXPECT_EQ(TestSeams::Messages().value(0),
                      QStringLiteral("Beside the database lay a file where the database engine "
                                     "keeps a change left unfinished, ZLRDatabase.rsd-wal, but it "
                                     "does not fit the database: applied to a copy of the "
                                     "database, it changed nothing. ") +
                          movedInto(QStringLiteral("ZLRKept-2013-5-7-905-02")));
        }
        TestSeams::Reset();
        seedEntries();
        EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
        fw::Database backup;
        backup.SetDatabaseFile(
            fw::FolderItem(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd")));
        backup.SetEncryptionKey(Settings::DatabaseKey());
        ASSERT_TRUE(backup.ConnectReadOnly());
        for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet) {
            fw::RecordSet rows = backup.SQLSelect(QStringLiteral("SELECT count(*) FROM ") +
                                                  SheetCatalogue::sheet(sheet).table);
            EXPECT_EQ(rows.IdxField(1).StringValue(), QStringLiteral("3"));
        }
        backup.Close();
        const QStringList inFolder = kept
                                         ? QStringList{"ZLRDatabase.rsd", "ZLRKept-2013-5-7-905-02"}
                                         : QStringList{"ZLRDatabase.rsd"};
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), inFolder);
        endProgram();
    }
}

// Another program's change to the store that never finished, left beside it while Zelvorin runs:
// a journal of a change half made in the file, or a log of one not yet written into it. A backup,
// and the copy a restore keeps of the store it replaces, hold the store as the engine sees it
// (the half-made change undone, the logged one in), and nothing of it is played into the restored
// store at the next start.
TEST_F(BackupRestoreTest, AChangeAnotherProgramLeftUnfinishedBesideTheStoreIsSettledFirst) {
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
TEST_F(BackupRestoreTest, WhatLiesBesideTheStoreAndDoesNotFitItIsSetAsideAndCostsNoEntry) {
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
        {"another database's log",
         [&] {
             leaveLoggedChange(other, other);
             ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), log));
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
    for (const When when : {When::Backup, When::Restore, When::Start, When::Read, When::Write}) {
        for (const auto& kind : kinds) {
            const char* moment = when == When::Backup    ? ", at a backup"
                                 : when == When::Restore ? ", at a restore"
                                 : when == When::Start   ? ", at the start"
                                 : when == When::Read    ? ", at a read of a sheet"
                                                         : ", at a write";
            SCOPED_TRACE(std::string(kind.what) + moment);
            QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
            QDir(backupFolderPath()).removeRecursively();
            for (const QString& file : {other, earlier, chosen})
                QFile::remove(file);
            firstRunThenEnd();
            // Another store, with the same key and entries but its own salt.
            ASSERT_TRUE(QFile::copy(storePath(), other));
            ASSERT_TRUE(QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively());
            firstRunThenEnd();
            addWebEntries(other, entries);
            addWebEntries(storePath(), entries);
            ASSERT_TRUE(QFile::copy(storePath(), chosen));
            // An earlier copy of this store, which has gained entries since.
            ASSERT_TRUE(QFile::copy(storePath(), earlier));
            addWebEntries(storePath(), 500);
            const int stored = webEntries(storePath());
            fw::SetNowForTesting(fw::Date(2013, 5, 7, 9, 5, 3));
            if (when != When::Start)
                startAndLogin();
            kind.leave();
            const QByteArray storeAsItLay = fileBytes(storePath());
            const QString besidePath = QFile::exists(journal) ? journal : log;
            const QByteArray besideAsItLay = fileBytes(besidePath);
            ASSERT_FALSE(besideAsItLay.isEmpty());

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
TEST_F(BackupRestoreTest, WhatLiesBesideTheStoreThatCannotBeSettledIsToldOnceWithWhatFreesIt) {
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
TEST_F(BackupRestoreTest, TheStoresOwnLogIsKeptWhenTheTrialGivesNoVerdict) {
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

// The start cut short, as a crash or a kill cuts it, at each step of its settle: beside the store
// its own half-made change, its own log, or another database's half-made change. The next start
// tries it again without the user doing anything; every entry is then in the store, as after a
// settle that was not cut short, and the user is told once (not at all when the engine had already
// settled the store). And another program that writes into the store at any of those steps keeps
// its entry, or is refused it by the engine: it is never taken and then lost; nor is what it
// settled by only reading the store then taken for a change that does not fit.
enum class LeftBeside { OwnJournal, OwnLog, OtherJournal };
class SettleCutShortTest : public BackupRestoreTest,
                           public ::testing::WithParamInterface<LeftBeside> {};
INSTANTIATE_TEST_SUITE_P(EachKind, SettleCutShortTest,
                         ::testing::Values(LeftBeside::OwnJournal, LeftBeside::OwnLog,
                                           LeftBeside::OtherJournal));

TEST_P(SettleCutShortTest, AStartCutShortAtAnyStepOfASettleCostsNoEntry) {
    const QString other = home().filePath(QStringLiteral("other.rsd"));
    const QString journal = storePath() + QStringLiteral("-journal");
    const QString anotherEntry = QStringLiteral("web_name = 'another program''s entry'");
    using Kind = LeftBeside;
    const Kind kind = GetParam();
    // Kill: the start is killed at that step. Write: another program writes an entry into the
    // store at that step, and the start goes on; Read: another program only reads it, which
    // settles it as well. (Not beside another database's journal: its own engine would play that
    // journal into the store first, as it does for any program.)
    enum class Cut { Kill, Write, Read };
    const int entries = 2000;
    for (const Cut how : {Cut::Kill, Cut::Write, Cut::Read}) {
        if (kind == Kind::OtherJournal && how != Cut::Kill)
            continue;
        for (int cut = 1;; ++cut) {
            SCOPED_TRACE(std::string(kind == Kind::OwnJournal ? "its own journal"
                                     : kind == Kind::OwnLog   ? "its own log"
                                                              : "another database's journal") +
                         (how == Cut::Kill    ? ", killed at step "
                          : how == Cut::Write ? ", written into at step "
                                              : ", read at step ") +
                         std::to_string(cut));
            QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
            QFile::remove(other);
            QFile::remove(home().filePath(QStringLiteral("written")));
            QFile::remove(home().filePath(QStringLiteral("settled")));
            firstRunThenEnd();
            // Another store, with the same key but its own salt.
            ASSERT_TRUE(QFile::copy(storePath(), other));
            ASSERT_TRUE(QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively());
            firstRunThenEnd();
            addWebEntries(storePath(), entries);
            if (kind == Kind::OwnJournal) {
                leaveHalfMadeChange(storePath(), storePath());
            } else if (kind == Kind::OwnLog) {
                leaveLoggedChange(storePath(), storePath());
            } else {
                addWebEntries(other, entries);
                const QByteArray foreign = journalOfHalfMadeChange(other);
                QFile file(journal);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(foreign), foreign.size());
            }
            const QByteArray storeAsItLay = fileBytes(storePath());

            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int steps = 0;
                Store::SetSettleStepWatcherForTesting([&](const char* step) {
                    if (++steps != cut)
                        return;
                    if (how == Cut::Kill) {
                        // Killed once the engine had settled the store: nothing is left to
                        // tell.
                        if (std::string(step) == "tell what the engine settled")
                            QFile(home().filePath(QStringLiteral("settled")))
                                .open(QIODevice::WriteOnly);
                        ::raise(SIGKILL);
                    }
                    if (how == Cut::Read) {
                        static_cast<void>(
                            anotherProgramRuns(QStringLiteral("SELECT count(*) FROM web;")));
                    } else if (anotherProgramAddsAnEntry()) {
                        QFile(home().filePath(QStringLiteral("written")))
                            .open(QIODevice::WriteOnly);
                    }
                });
                QString told;
                const fw::Result settled = Store::SettleBeforeLogin(&told);
                ::_exit(settled.ok() ? (steps < cut ? 2 : 0) : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(killed || WIFEXITED(status)) << status;
            const bool ranThrough = !killed && WEXITSTATUS(status) == 2;
            if (!killed) {
                EXPECT_NE(WEXITSTATUS(status), 1);
            }
            const bool written = QFile::exists(home().filePath(QStringLiteral("written")));
            const bool settled = QFile::exists(home().filePath(QStringLiteral("settled")));

            startProgram();
            const QStringList said = TestSeams::Messages();
            if (how == Cut::Kill && !ranThrough && !settled) {
                ASSERT_EQ(said.size(), 1);
                if (kind == Kind::OtherJournal) {
                    EXPECT_TRUE(said.value(0).contains(QStringLiteral("does not fit the database")))
                        << said.value(0).toStdString();
                } else {
                    EXPECT_EQ(said.value(0), kind == Kind::OwnLog ? writtenIn() : undone());
                }
            } else {
                EXPECT_TRUE(said.isEmpty()) << said.join(EOL).toStdString();
            }
            typeAndLogin(QStringLiteral("9306"));
            EXPECT_TRUE(DazadizuDed::isOpen());
            endProgram();
            TestSeams::Reset();
            const int added = how == Cut::Write && written ? 1 : 0;
            EXPECT_EQ(webEntries(storePath()), entries + added);
            EXPECT_EQ(webEntries(storePath(), anotherEntry), added);
            EXPECT_EQ(webEntries(storePath(), changedPasswords()),
                      kind == Kind::OwnLog ? entries : 0);
            if (kind == Kind::OtherJournal) {
                EXPECT_EQ(fileBytes(storePath()), storeAsItLay);
            }
            const QStringList left = filesIn(home().filePath(QStringLiteral("Zelvorin")));
            EXPECT_EQ(left.filter(QStringLiteral("ZLRDatabase.rsd")),
                      QStringList{"ZLRDatabase.rsd"});
            EXPECT_EQ(left.size(), kind == Kind::OtherJournal ? 2 : 1)
                << left.join(u' ').toStdString();
            if (ranThrough)
                break;
        }
    }
}

// What an earlier start left in Zelvorin's folder for a settle (a copy, settled and marked ready
// to take the store's place, as an earlier version left it when killed; a mark alone) is never
// put in the store's place, whatever became of the store since: another program wrote into it, the
// user copied an older backup over it by hand, or it has a new half-made change beside it. The
// next start only takes away what it knows was made for a settle.
TEST_F(BackupRestoreTest, NothingAnEarlierStartLeftIsEverPutInTheStoresPlace) {
    const QString settling = storePath() + QStringLiteral(".settling");
    const QString older = home().filePath(QStringLiteral("older.rsd"));
    const QString anotherEntry = QStringLiteral("web_name = 'another program''s entry'");
    const int entries = 2000;
    enum class Then {
        AnotherProgramWrites,
        OlderBackupCopiedOver,
        NothingBeside,
        NewHalfMadeChange
    };
    const struct {
        const char* what;
        bool copyLeft;
        Then then;
    } cases[] = {
        {"a settled copy marked ready; then another program writes", true,
         Then::AnotherProgramWrites},
        {"a settled copy marked ready; then an older backup copied over the store", true,
         Then::OlderBackupCopiedOver},
        {"an older copy marked ready, with nothing beside the store", true, Then::NothingBeside},
        {"a mark alone; then a new half-made change", false, Then::NewHalfMadeChange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        QFile::remove(older);
        firstRunThenEnd();
        ASSERT_TRUE(QFile::copy(storePath(), older));
        addWebEntries(storePath(), entries);
        ASSERT_TRUE(QDir().mkdir(settling));
        {
            QFile mark(settling + QStringLiteral("/ready"));
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
            mark.write("journal");
        }
        if (c.copyLeft) {
            // The store, its half-made change settled on a copy.
            leaveHalfMadeChange(storePath(), storePath());
            const QString copy = settling + QStringLiteral("/ZLRDatabase.rsd");
            ASSERT_TRUE(QFile::copy(c.then == Then::NothingBeside ? older : storePath(), copy));
            if (c.then != Then::NothingBeside) {
                ASSERT_TRUE(QFile::copy(storePath() + QStringLiteral("-journal"),
                                        copy + QStringLiteral("-journal")));
                ASSERT_TRUE(storeAt(copy)->Connect());
                EXPECT_EQ(webEntries(copy, changedPasswords()), 0);
            } else {
                ASSERT_TRUE(QFile::remove(storePath() + QStringLiteral("-journal")));
            }
        }
        bool written = false;
        if (c.then == Then::AnotherProgramWrites) {
            written = anotherProgramAddsAnEntry();
            EXPECT_TRUE(written);
        } else if (c.then == Then::OlderBackupCopiedOver) {
            ASSERT_TRUE(QFile::remove(storePath()));
            ASSERT_TRUE(QFile::remove(storePath() + QStringLiteral("-journal")));
            ASSERT_TRUE(QFile::copy(older, storePath()));
        } else if (c.then == Then::NewHalfMadeChange) {
            leaveHalfMadeChange(storePath(), storePath());
        }
        const QByteArray storeAsItLay = fileBytes(storePath());

        startProgram();
        EXPECT_EQ(TestSeams::Messages(),
                  c.then == Then::NewHalfMadeChange ? QStringList{undone()} : QStringList());
        typeAndLogin(QStringLiteral("9306"));
        EXPECT_TRUE(DazadizuDed::isOpen());
        endProgram();
        TestSeams::Reset();
        if (c.then == Then::NewHalfMadeChange) {
            EXPECT_EQ(webEntries(storePath()), entries);
            EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
        } else {
            EXPECT_EQ(fileBytes(storePath()), storeAsItLay);
        }
        EXPECT_EQ(webEntries(storePath(), anotherEntry), written ? 1 : 0);
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  QStringList{"ZLRDatabase.rsd"});
    }
}

// Another program keeps the store open in write-ahead-log mode, a change of its own in the log
// and the log never written into the file. That log, and the engine's lock on it, are that
// program's work in progress: Lock Screen, the login, reads of the sheets and an edit copy
// nothing, set nothing aside and say nothing of it; they go on as the engine lets them, and once
// the program has ended, its change is in the store.
TEST_F(BackupRestoreTest, NothingIsCopiedOrSaidWhileAnotherProgramKeepsTheStoreOpen) {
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

// A settle leaves no file that holds a change half made without its journal beside it, whatever
// the store's file is: its own, one a symbolic link leads to (its name as long as a journal
// beside it allows, too; its journal beside the file or beside the link), one with another name (a
// hard link), or one of an ordinary user's that the superuser starts Zelvorin on. Nothing Restore
// could take holds less than the settled entries; the store's file is never replaced, so the link
// stays a link, the other name names the settled store too, and the file keeps its owner and
// mode. A folder of the user's beside the file a link leads to, named as Zelvorin names its own,
// is never touched.
TEST_F(BackupRestoreTest, ASettleLeavesNoHalfMadeFileBehindForRestoreToTake) {
    const QString elsewhere = home().filePath(QStringLiteral("elsewhere"));
    const QString usersFolder = elsewhere + QStringLiteral("/ZLRDatabase.rsd.settling");
    enum class Shape { Own, Linked, LongNameLinked, JournalBesideLink, OtherName, BySuperuser };
    for (const Shape shape : {Shape::Own, Shape::Linked, Shape::LongNameLinked,
                              Shape::JournalBesideLink, Shape::OtherName, Shape::BySuperuser}) {
        SCOPED_TRACE(shape == Shape::Own                 ? "a store of its own"
                     : shape == Shape::Linked            ? "a linked store"
                     : shape == Shape::LongNameLinked    ? "a linked store, its file's name long"
                     : shape == Shape::JournalBesideLink ? "a linked store, its journal by the link"
                     : shape == Shape::OtherName         ? "a store with another name"
                                                         : "a user's store, the superuser's start");
        // A journal's name is the file's and "-journal", and no name may be longer than 255 bytes.
        const QString name = shape == Shape::LongNameLinked
                                 ? QString(243, u'r') + QStringLiteral(".rsd")
                                 : QStringLiteral("real.rsd");
        const QString real = elsewhere + u'/' + name;
        const QString otherName = elsewhere + QStringLiteral("/other-name.rsd");
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        QDir(elsewhere).removeRecursively();
        firstRunThenEnd();
        addWebEntries(storePath(), 2000);
        ASSERT_TRUE(QDir().mkpath(usersFolder + QStringLiteral("/sub")));
        for (const QString& mine : {QStringLiteral("/notes.txt"), QStringLiteral("/sub/more.txt"),
                                    QStringLiteral("/ZLRDatabase.rsd")}) {
            QFile file(usersFolder + mine);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("mine\n");
        }
        const bool linked = shape == Shape::Linked || shape == Shape::LongNameLinked ||
                            shape == Shape::JournalBesideLink;
        if (linked) {
            ASSERT_TRUE(QFile::rename(storePath(), real));
            ASSERT_EQ(::symlink(qPrintable(real), qPrintable(storePath())), 0);
        } else if (shape == Shape::OtherName) {
            ASSERT_EQ(::link(qPrintable(storePath()), qPrintable(otherName)), 0);
        }
        const QString file = linked ? real : storePath();
        ASSERT_EQ(::chmod(qPrintable(file), 0640), 0);
        leaveHalfMadeChange(file, file);
        if (shape == Shape::JournalBesideLink) {
            ASSERT_TRUE(QFile::rename(real + QStringLiteral("-journal"),
                                      storePath() + QStringLiteral("-journal")));
        }
        if (shape == Shape::BySuperuser)
            zt::GiveToTheOrdinaryUser(home().path());
        struct stat before {};
        ASSERT_EQ(::stat(qPrintable(file), &before), 0);
        const QStringList usersFiles = filesIn(usersFolder) + filesIn(usersFolder + "/sub");
        startProgram();
        EXPECT_EQ(TestSeams::Messages(), QStringList{undone()});
        if (shape == Shape::BySuperuser) {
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
        EXPECT_EQ(webEntries(storePath()), 2000);
        EXPECT_EQ(webEntries(storePath(), changedPasswords()), 0);
        struct stat after {};
        ASSERT_EQ(::stat(qPrintable(file), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (shape == Shape::OtherName) {
            EXPECT_TRUE(fw::FolderItem(otherName).IsSameFileAs(fw::FolderItem(storePath())));
            EXPECT_EQ(webEntries(otherName, changedPasswords()), 0);
        }
        // Every other store file in either folder, which Restore might take, is tried: none may
        // bring back the half-made change.
        TestSeams::Reset();
        for (const QString& in : {home().filePath(QStringLiteral("Zelvorin")), elsewhere}) {
            QDirIterator found(in, {QStringLiteral("*.rsd")}, QDir::Files | QDir::Hidden,
                               QDirIterator::Subdirectories);
            while (found.hasNext()) {
                const QString candidate = found.next();
                if (QFileInfo(candidate).isSymLink() || candidate == real ||
                    candidate == storePath() || candidate == otherName ||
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
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  QStringList{"ZLRDatabase.rsd"});
        QStringList inElsewhere{"ZLRDatabase.rsd.settling"};
        if (linked)
            inElsewhere << name;
        if (shape == Shape::OtherName)
            inElsewhere << "other-name.rsd";
        inElsewhere.sort();
        EXPECT_EQ(filesIn(elsewhere), inElsewhere);
        endProgram();
        TestSeams::Reset();
        // The user's folder stays as it was, at this start and the next, with nothing to settle.
        startProgram();
        endProgram();
        EXPECT_EQ(filesIn(usersFolder) + filesIn(usersFolder + "/sub"), usersFiles);
        TestSeams::Reset();
    }
}

// A journal can end by naming a super-journal, the file that ties one change of several
// databases together; played back, the engine deletes the file it names. Zelvorin never makes
// one: such a journal beside the store is never played back, by a press, a read or the start,
// and the file it names stays.
TEST_F(BackupRestoreTest, AJournalThatNamesAnotherFileIsNeverPlayedBack) {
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

// A store file this user may only read (mode 0400, as a user may set it, or as a read-only file
// system makes it): a backup only reads it, so it is made, whole; a restore cannot replace it,
// and says so in plain words. Run as an ordinary user, for whom permissions hold.
TEST_F(BackupRestoreTest, AStoreTheUserMayOnlyReadIsBackedUpButNotReplaced) {
    startAndLogin();
    seedEntries();
    const QString chosen = home().filePath(QStringLiteral("chosen.rsd"));
    ASSERT_TRUE(QFile::copy(storePath(), chosen));
    zt::GiveToTheOrdinaryUser(home().path());
    ASSERT_EQ(::chmod(qPrintable(storePath()), 0400), 0);
    const QByteArray store = fileBytes(storePath());
    {
        const zt::AsAnOrdinaryUser user(home().filePath(QStringLiteral("..")));
        click("BackupDatabaseButton");
        TestSeams::ScriptFileDialog(chosen);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("RestoreDatabaseButton");
    }

    EXPECT_EQ(TestSeams::Messages(),
              (QStringList{okMessage(), restoreQuestion(),
                           QStringLiteral("The backup could not be restored.") + EOL + EOL +
                               QStringLiteral("The database file is read-only, so it cannot be "
                                              "replaced:") +
                               EOL + storePath() + EOL + EOL +
                               QStringLiteral("Your current database has not been changed.")}));
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    const QStringList backups = filesIn(backupFolderPath()).filter(QStringLiteral(".rsd"));
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(fileBytes(backupFolderPath() + u'/' + backups.value(0)), store);
    EXPECT_EQ(fileBytes(storePath()), store);
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), QStringList{"ZLRDatabase.rsd"});
}

// A symbolic link, or a file with other names, at the names where the engine keeps the store's
// journal, log or shared memory: the engine would write into the other file. The press and the
// start say what lies there and touch nothing.
TEST_F(BackupRestoreTest, TheEngineNeverWritesThroughAnotherFilesNameBesideTheStore) {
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
TEST_F(BackupRestoreTest, AStoreThatCannotBeHeldStillIsNeitherCopiedNorReplaced) {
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

// The backup's name is known in advance; a link put there names some other file. The backup
// takes the link's place and leaves that file alone, or unmade.
TEST_F(BackupRestoreTest, ABackupReplacesALinkNamedLikeItAndNeverWritesWhereTheLinkPoints) {
    startAndLogin();
    const QString name = backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd");
    const QString other = home().filePath(QStringLiteral("other.txt"));
    const struct {
        const char* what;
        bool otherExists;
    } cases[] = {{"a link to a file", true}, {"a link to no file yet", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(name);
        QFile::remove(other);
        if (c.otherExists) {
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept as it was\n");
        }
        ASSERT_TRUE(QFile::link(other, name));
        EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        EXPECT_EQ(fileBytes(name), fileBytes(storePath()));
        EXPECT_EQ(QFileInfo::exists(other), c.otherExists);
        if (c.otherExists) {
            EXPECT_EQ(fileBytes(other), QByteArray("kept as it was\n"));
        }
        EXPECT_EQ(filesIn(backupFolderPath()),
                  (QStringList{"ZLRBackup-2013-5-7-905-03.rsd", "prefs.txt"}));
        TestSeams::Reset();
    }
}

TEST_F(BackupRestoreTest, AFailedBackupSaysWhyAndLeavesNoFileUnderItsName) {
    startAndLogin();
    const QString name = QStringLiteral("ZLRBackup-2013-5-7-905-03.rsd");
    const QString away = storePath() + QStringLiteral(".away");
    std::optional<zt::FileSizeLimit> diskSpace;
    const struct {
        const char* what;
        std::function<void()> breakIt, mendIt;
        QString reason;
    } cases[] = {
        {"the store file is missing", [&] { ASSERT_TRUE(QFile::rename(storePath(), away)); },
         [&] { ASSERT_TRUE(QFile::rename(away, storePath())); },
         QStringLiteral("The database file was not found:") + EOL + storePath()},
        {"the backup folder cannot be made",
         [&] {
             ASSERT_TRUE(QDir(backupFolderPath()).removeRecursively());
             QFile blocker(backupFolderPath());
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         [&] {
             ASSERT_TRUE(QFile::remove(backupFolderPath()));
             ASSERT_TRUE(QDir(home()).mkdir(QStringLiteral("Zelvorin Backup")));
         },
         QStringLiteral("The backup folder could not be created:") + EOL + backupFolderPath() +
             EOL + qt_error_string(EEXIST)},
        {"the store is a folder",
         [&] {
             ASSERT_TRUE(QFile::rename(storePath(), away));
             ASSERT_TRUE(QDir().mkdir(storePath()));
         },
         [&] {
             ASSERT_TRUE(QDir().rmdir(storePath()));
             ASSERT_TRUE(QFile::rename(away, storePath()));
         },
         QStringLiteral("The database file could not be read:") + EOL + storePath() + EOL +
             QStringLiteral("It is a folder, not a file.")},
        {"the store is a pipe",
         [&] {
             ASSERT_TRUE(QFile::rename(storePath(), away));
             ASSERT_EQ(::mkfifo(QFile::encodeName(storePath()).constData(), 0600), 0);
         },
         [&] {
             ASSERT_TRUE(QFile::remove(storePath()));
             ASSERT_TRUE(QFile::rename(away, storePath()));
         },
         QStringLiteral("The database file could not be read:") + EOL + storePath() + EOL +
             QStringLiteral("It is a pipe (FIFO), not a file.")},
        {"the disk fills half-way through the copy",
         [&] { diskSpace.emplace(QFileInfo(storePath()).size() / 2); }, [&] { diskSpace.reset(); },
         QStringLiteral("The copy could not be written in:") + EOL + backupFolderPath() + EOL +
             qt_error_string(EFBIG)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3),
                  QStringLiteral("The backup could not be created.") + EOL + EOL + c.reason);
        EXPECT_FALSE(QFileInfo::exists(backupFolderPath() + u'/' + name));
        c.mendIt();
        EXPECT_TRUE(filesIn(backupFolderPath()).filter(QStringLiteral("ZLRBackup")).isEmpty());
        TestSeams::Reset();
    }
}

TEST_F(BackupRestoreTest, CancellingOrAnsweringNoLeavesTheStoreAndTheProgramAsTheyWere) {
    startAndLogin();
    backupAt(2013, 5, 7, 9, 5, 3);
    TestSeams::Reset();
    seedEntries(); // the store now differs from the backup
    const QByteArray store = fileBytes(storePath());

    TestSeams::ScriptFileDialogCancel();
    click("RestoreDatabaseButton");
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    ASSERT_EQ(TestSeams::FileDialogs().size(), 1);
    const fw::FileDialogRecord shown = TestSeams::FileDialogs().first();
    EXPECT_EQ(shown.kind, fw::FileDialogRecord::Kind::Open);
    EXPECT_EQ(shown.title, QStringLiteral("Select BACKUP .rsd text file to restore"));
    EXPECT_EQ(shown.initialFolder, backupFolderPath());
    EXPECT_EQ(shown.filterName, QStringLiteral("sql database/rsd"));
    EXPECT_EQ(shown.filterTypeCode, QStringLiteral("RSD"));
    EXPECT_EQ(shown.filterExtensions, QStringLiteral("rsd;RSD"));

    TestSeams::ScriptFileDialog(backupFolderPath() +
                                QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd"));
    TestSeams::ScriptAnswer(fw::MsgBoxNo);
    choose("CommandsRestoreDatabase");
    EXPECT_EQ(TestSeams::Messages(), QStringList{restoreQuestion()});
    EXPECT_EQ(TestSeams::MessageLog().first().buttons, 36);

    EXPECT_EQ(fileBytes(storePath()), store);
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    EXPECT_TRUE(DazadizuDed::isOpen());
}

TEST_F(BackupRestoreTest, ARestoredBackupBringsBackItsEntriesAndPasswordAndTheOldStoreIsKept) {
    firstRunThenEnd();
    seedEntries();
    startAndLogin();
    backupAt(2013, 5, 7, 9, 5, 3);
    TestSeams::Reset();
    // Later: a new master password and one sheet emptied.
    zt::SetMasterPassword(QStringLiteral("later password"));
    zt::DeleteEntries(0);
    // A backup kept elsewhere is restored the same way.
    const QString kept = home().filePath(QStringLiteral("kept.rsd"));
    ASSERT_TRUE(
        QFile::copy(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd"), kept));

    const QByteArray replaced = fileBytes(storePath());
    fw::SetNowForTesting(fw::Date(2013, 6, 1, 14, 7, 9));
    TestSeams::ScriptFileDialog(kept);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    click("RestoreDatabaseButton");
    EXPECT_EQ(TestSeams::Messages(),
              (QStringList{restoreQuestion(), QStringLiteral("Zelvorin will now exit") + EOL +
                                                  QStringLiteral("Restart with restored "
                                                                 "databases password")}));
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
    EXPECT_FALSE(DazadizuDed::isOpen());
    EXPECT_EQ(fileBytes(storePath()), fileBytes(kept));
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), QStringList{"ZLRDatabase.rsd"});
    // The store it replaced waits among the backups, named as a backup made then: a mistaken
    // restore can be undone.
    EXPECT_EQ(fileBytes(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-6-1-1407-09.rsd")),
              replaced);
    endProgram();

    // The next start opens the restored store: only the password it holds lets the user in.
    startProgram();
    typeAndLogin(QStringLiteral("later password"));
    EXPECT_FALSE(DazadizuDed::isOpen());
    endProgram();
    startProgram();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    EXPECT_EQ(main().Listbox1().ListCount(), 3);
}

// The store a restore replaces is kept under the name of a backup made that second, which may be
// the very backup being restored, or another made then: it takes a name no file has.
TEST_F(BackupRestoreTest, TheStoreARestoreReplacesInTheSecondOfItsBackupTakesAFreeName) {
    startAndLogin();
    EXPECT_EQ(backupAt(2013, 5, 7, 9, 5, 3), okMessage());
    TestSeams::Reset();
    const QString chosen = backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03.rsd");
    const QString second = backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03-2.rsd");
    ASSERT_TRUE(QFile::copy(chosen, second));
    const QByteArray backup = fileBytes(chosen);
    seedEntries();
    const QByteArray replaced = fileBytes(storePath());

    TestSeams::ScriptFileDialog(chosen);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    click("RestoreDatabaseButton");
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
    EXPECT_EQ(fileBytes(storePath()), backup);
    EXPECT_EQ(fileBytes(chosen), backup);
    EXPECT_EQ(fileBytes(second), backup);
    EXPECT_EQ(fileBytes(backupFolderPath() + QStringLiteral("/ZLRBackup-2013-5-7-905-03-3.rsd")),
              replaced);
    EXPECT_EQ(filesIn(backupFolderPath()),
              (QStringList{"ZLRBackup-2013-5-7-905-03-2.rsd", "ZLRBackup-2013-5-7-905-03-3.rsd",
                           "ZLRBackup-2013-5-7-905-03.rsd", "prefs.txt"}));
}

// Backups the program made, kept as they were written: however the check of a restored file
// tightens, it never refuses what Zelvorin itself wrote. The one here holds entries on every
// sheet and a changed master password.
TEST_F(BackupRestoreTest, ABackupZelvorinMadeRestoresWithItsEntriesAndPassword) {
    const struct {
        const char* name;
        QString password;
        std::array<int, SheetCatalogue::SheetCount> entries;
    } backups[] = {
        {"ZLRBackup-2024-3-9-1642-07.rsd", QStringLiteral("kept in the fixture"), {3, 2, 3, 1, 2}},
    };
    for (const auto& b : backups) {
        SCOPED_TRACE(b.name);
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        startAndLogin();
        const QString chosen = home().filePath(QString::fromUtf8(b.name));
        QFile::remove(chosen);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVORIN_TEST_FIXTURES "/") + b.name, chosen));
        TestSeams::ScriptFileDialog(chosen);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("RestoreDatabaseButton");
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0})
            << TestSeams::Messages().join(EOL).toStdString();
        EXPECT_EQ(fileBytes(storePath()), fileBytes(chosen));
        endProgram();

        startProgram();
        typeAndLogin(b.password);
        ASSERT_TRUE(DazadizuDed::isOpen());
        for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet) {
            zt::Rows stored;
            for (const QStringList& row : zt::SheetTableRows(sheet))
                stored.push_back(row.mid(1)); // without its key
            EXPECT_EQ(stored, zt::SampleEntries(sheet, b.entries[size_t(sheet)])) << sheet;
        }
        EXPECT_EQ(main().Listbox1().ListCount(), b.entries[0]);
        endProgram();
    }
}

TEST_F(BackupRestoreTest, ACopyLeftByAKilledRestoreIsGoneAtTheNextStartOrRestore) {
    firstRunThenEnd();
    const QString stale = storePath() + QStringLiteral(".restoring");
    // With what the engine leaves beside a copy it was checking: a log left there would be
    // played into the next restore's copy.
    const QStringList leftBehind = {stale, stale + QStringLiteral("-journal"),
                                    stale + QStringLiteral("-wal"), stale + QStringLiteral("-shm")};
    auto leaveStaleCopy = [&] {
        for (const QString& path : leftBehind) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the first half of a store");
        }
    };
    leaveStaleCopy();
    startProgram();
    for (const QString& path : leftBehind)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());

    leaveStaleCopy();
    TestSeams::ScriptFileDialogCancel();
    click("RestoreDatabaseButton");
    for (const QString& path : leftBehind)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
}

TEST_F(BackupRestoreTest, AFileThatIsNotAUsableStoreIsRefusedAndTheStoreKept) {
    startAndLogin();
    seedEntries();
    const QByteArray store = fileBytes(storePath());
    const QString notes = home().filePath(QStringLiteral("notes.rsd"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("web,site,user,password\n");
    }
    // Real stores, but one under another key and one without its master-password row.
    auto makeStore = [&](const QString& name, const QString& key, bool withPassRow) {
        QString path = home().filePath(name);
        fw::Database db;
        db.SetDatabaseFile(fw::FolderItem(path));
        db.SetEncryptionKey(key);
        EXPECT_TRUE(db.CreateDatabaseFile());
        EXPECT_TRUE(db.SQLExecute(PassTable::CreateTableStatement()));
        if (withPassRow) {
            EXPECT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO pass (mainpwd) VALUES ('x')")));
        }
        db.Commit();
        db.Close();
        return path;
    };
    const QString otherKey =
        makeStore(QStringLiteral("other-key.rsd"), QStringLiteral("someoneelseskeyentirely"), true);
    const QString noPass = makeStore(QStringLiteral("no-pass.rsd"), Settings::DatabaseKey(), false);
    // Copies of the real store, each spoilt in one way that would lock the user out or lose data.
    auto spoiltCopy = [&](const QString& name, const QStringList& statements) {
        QString path = home().filePath(name);
        EXPECT_TRUE(QFile::copy(storePath(), path));
        fw::Database db;
        db.SetDatabaseFile(fw::FolderItem(path));
        db.SetEncryptionKey(Settings::DatabaseKey());
        EXPECT_TRUE(db.Connect());
        for (const QString& sql : statements)
            EXPECT_TRUE(db.SQLExecute(sql)) << db.ErrorMessage().toStdString();
        db.Close();
        return path;
    };
    const QString plainPass = spoiltCopy(QStringLiteral("plain-pass.rsd"),
                                         {QStringLiteral("UPDATE pass SET mainpwd = '9306'")});
    const QString emptyPass = spoiltCopy(QStringLiteral("empty-pass.rsd"),
                                         {QStringLiteral("UPDATE pass SET mainpwd = ''")});
    // The login reads the first row of `pass`, a change of master password writes row 1.
    const QString rowBefore = spoiltCopy(
        QStringLiteral("row-before.rsd"),
        {QStringLiteral("INSERT INTO pass (Code2, mainpwd) SELECT 0, mainpwd FROM pass")});
    const QString rowAfter = spoiltCopy(
        QStringLiteral("row-after.rsd"),
        {QStringLiteral("INSERT INTO pass (Code2, mainpwd) SELECT 2, mainpwd FROM pass")});
    const QString otherRow =
        spoiltCopy(QStringLiteral("other-row.rsd"), {QStringLiteral("UPDATE pass SET Code2 = 5")});
    const QString noSoft =
        spoiltCopy(QStringLiteral("no-soft.rsd"), {QStringLiteral("DROP TABLE soft")});
    const QString noPin = spoiltCopy(
        QStringLiteral("no-pin.rsd"),
        {QStringLiteral("DROP TABLE bank"),
         QStringLiteral("CREATE TABLE bank (c3 INTEGER PRIMARY KEY, bank_bank varchar, bank_sort "
                        "varchar, bank_account varchar, bank_card varchar, bank_from varchar, "
                        "bank_expiry varchar, bank_3digit varchar)")});
    // Zelvorin's own tables and master password, under its key, but with every text kept in
    // UTF-16: the engine fixes that before it writes the file's first page, which the program's
    // own way of making a database file writes at once.
    const auto utf16Store = [&](const QString& name, const char* encoding) {
        QString path = home().filePath(name);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        const QByteArray key = Settings::DatabaseKey().toUtf8();
        EXPECT_EQ(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
        QStringList statements{QStringLiteral("PRAGMA encoding = '%1'").arg(encoding)};
        statements << Store::SchemaStatements()
                   << QStringLiteral("INSERT INTO pass (mainpwd) VALUES ('%1')")
                          .arg(HashMasterPassword(QStringLiteral("9306")));
        for (const QString& sql : statements)
            EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(db);
        sqlite3_close(db);
        return path;
    };
    const QString damaged = home().filePath(QStringLiteral("damaged.rsd"));
    ASSERT_TRUE(QFile::copy(storePath(), damaged));
    zt::DamageStorePage(damaged, 4); // a page of the sheet tables; the first still opens

    // Stores that open, are whole and answer every list, but would change or lose entries, or
    // keep every start busy, once they are the store. The sheet table `web` declared otherwise:
    const auto webDeclaredAs = [&](const QString& name, const QString& columns) {
        return spoiltCopy(name, {QStringLiteral("DROP TABLE web"),
                                 QStringLiteral("CREATE TABLE web (") + columns + u')'});
    };
    const QString trigger = spoiltCopy(
        QStringLiteral("trigger.rsd"),
        {QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON web BEGIN DELETE FROM web; END")});
    const QString replacingColumns =
        QStringLiteral("c1 INTEGER PRIMARY KEY, web_name varchar UNIQUE ON CONFLICT REPLACE, "
                       "web_more varchar, web_user varchar, web_pass varchar");
    const QString replacing = webDeclaredAs(QStringLiteral("replacing.rsd"), replacingColumns);
    const QString keyless =
        webDeclaredAs(QStringLiteral("keyless.rsd"),
                      QStringLiteral("c1 INTEGER, web_name varchar, web_more "
                                     "varchar, web_user varchar, web_pass varchar"));
    const QString numeric = webDeclaredAs(
        QStringLiteral("numeric.rsd"),
        QStringLiteral("c1 INTEGER PRIMARY KEY, web_name varchar, web_more varchar, web_user "
                       "varchar, web_pass INTEGER"));
    const QString keyReplaces = QStringLiteral(
        "c1 INTEGER PRIMARY KEY ON CONFLICT REPLACE, web_name varchar, web_more varchar, web_user "
        "varchar, web_pass varchar");
    const QString conflictClause = webDeclaredAs(QStringLiteral("key-replaces.rsd"), keyReplaces);
    const QString view = spoiltCopy(QStringLiteral("view.rsd"),
                                    {QStringLiteral("ALTER TABLE web RENAME TO web_rows"),
                                     QStringLiteral("CREATE VIEW web AS SELECT * FROM web_rows")});
    const QString extraTable = spoiltCopy(QStringLiteral("extra-table.rsd"),
                                          {QStringLiteral("CREATE TABLE notes (line varchar)")});
    const QString extraIndex =
        spoiltCopy(QStringLiteral("extra-index.rsd"),
                   {QStringLiteral("CREATE INDEX web_by_name ON web (web_name)")});
    // Objects named like ones the store has, each of which the check must account for by its
    // kind as well as its name: a trigger named like a table, removing every other row of it.
    const auto triggerNamedLike = [&](const QString& table, const QString& key) {
        return spoiltCopy(
            QStringLiteral("trigger-") + table + QStringLiteral(".rsd"),
            {QStringLiteral("CREATE TRIGGER ") + table + QStringLiteral(" AFTER INSERT ON ") +
             table + QStringLiteral(" BEGIN DELETE FROM ") + table + QStringLiteral(" WHERE ") +
             key + QStringLiteral(" <> new.") + key + QStringLiteral("; END")});
    };
    // An index of someone else's making, listed (through the engine's writable schema) under a
    // name the engine gives its own indexes, or a table's.
    const auto indexRenamed = [&](const QString& file, const QString& create, const QString& as) {
        return spoiltCopy(file, {create, QStringLiteral("PRAGMA writable_schema = ON"),
                                 QStringLiteral("UPDATE sqlite_master SET name = '") + as +
                                     QStringLiteral("' WHERE type = 'index'")});
    };
    const QString uniqueAsAutomatic =
        indexRenamed(QStringLiteral("unique-as-automatic.rsd"),
                     QStringLiteral("CREATE UNIQUE INDEX web_user_once ON web (web_user)"),
                     QStringLiteral("sqlite_autoindex_web_9"));
    const QString indexAsTable = indexRenamed(
        QStringLiteral("index-as-table.rsd"),
        QStringLiteral("CREATE INDEX bank_by_card ON bank (bank_card)"), QStringLiteral("bank"));
    // A trigger whose row claims to be a second table `web`.
    const QString triggerAsTable = spoiltCopy(
        QStringLiteral("trigger-as-table.rsd"),
        {QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON web BEGIN DELETE FROM web; END"),
         QStringLiteral("PRAGMA writable_schema = ON"),
         QStringLiteral("UPDATE sqlite_master SET type = 'table', name = 'web' WHERE name = "
                        "'wipe'")});
    // Far more objects than a store holds, each of which the check would otherwise weigh
    // against the others.
    QStringList indexes{QStringLiteral("BEGIN")};
    for (int i = 0; i < 200; ++i)
        indexes << QStringLiteral("CREATE INDEX web_%1 ON web (web_name)").arg(i);
    indexes << QStringLiteral("COMMIT");
    const QString manyIndexes = spoiltCopy(QStringLiteral("many-indexes.rsd"), indexes);
    const QString logged =
        spoiltCopy(QStringLiteral("logged.rsd"), {QStringLiteral("PRAGMA journal_mode = WAL")});
    const auto costly = [&](const QString& name, const char* cost) {
        return spoiltCopy(
            name, {QStringLiteral("UPDATE pass SET mainpwd = '") +
                   zt::HashWithCost(QStringLiteral("9306"), QString::fromLatin1(cost)) + u'\''});
    };
    const QString hours = costly(QStringLiteral("hours.rsd"), "m=1048576,t=4294967295,p=1");
    const QString gigabytes = costly(QStringLiteral("gigabytes.rsd"), "m=4194304,t=3,p=1");
    // Not files: a pipe nobody writes to, a folder, a device.
    const QString pipe = home().filePath(QStringLiteral("pipe.rsd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = home().filePath(QStringLiteral("folder.rsd"));
    ASSERT_TRUE(QDir(home()).mkdir(QStringLiteral("folder.rsd")));
    // Other paths to the store itself.
    const QString symlink = home().filePath(QStringLiteral("symlink.rsd"));
    ASSERT_TRUE(QFile::link(storePath(), symlink));
    const QString hardLink = home().filePath(QStringLiteral("hard-link.rsd"));
    ASSERT_EQ(
        ::link(QFile::encodeName(storePath()).constData(), QFile::encodeName(hardLink).constData()),
        0);
    ASSERT_TRUE(QFile::link(home().filePath(QStringLiteral("Zelvorin")),
                            home().filePath(QStringLiteral("linked folder"))));
    const QString throughLinkedFolder =
        home().filePath(QStringLiteral("linked folder/../linked folder/ZLRDatabase.rsd"));
    // Four gigabytes of nothing (no disk is taken by it), which there is no room to copy.
    const QString zeros = home().filePath(QStringLiteral("zeros.rsd"));
    {
        QFile file(zeros);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(4) << 30));
    }
    // A good store with as much again after its last page: the engine reads only its own pages.
    const QString padded = spoiltCopy(QStringLiteral("padded.rsd"), {});
    {
        QFile file(padded);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() + (qint64(4) << 30)));
    }
    // A master password of 200 MB of text, all of it the store's own pages.
    const QString longPass =
        spoiltCopy(QStringLiteral("long-pass.rsd"),
                   {QStringLiteral("UPDATE pass SET mainpwd = printf('%.*c', 200000000, 'x')")});
    // A change to every password of thousands of entries, stopped half-way as by a kill: some of
    // its pages reached the file, and the journal that would undo them lies beside it.
    const QString halfChanged = home().filePath(QStringLiteral("half-changed.rsd"));
    {
        const QString entries = spoiltCopy(QStringLiteral("entries.rsd"), {});
        addWebEntries(entries, 6000);
        ASSERT_TRUE(QFile::copy(entries, halfChanged));
        leaveHalfMadeChange(entries, halfChanged);
    }
    // Where the engine would find an unfinished change, something that is no file.
    const QString folderBeside = spoiltCopy(QStringLiteral("folder-beside.rsd"), {});
    ASSERT_TRUE(QDir(home()).mkdir(QStringLiteral("folder-beside.rsd-journal")));
    const QString deviceBeside = spoiltCopy(QStringLiteral("device-beside.rsd"), {});
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), deviceBeside + QStringLiteral("-wal")));
    // A good store with a log beside it of changes made to another copy of it.
    const QString logBeside = spoiltCopy(QStringLiteral("log-beside.rsd"), {});
    {
        const QString logging = spoiltCopy(QStringLiteral("logging.rsd"), {});
        fw::Database db;
        db.SetDatabaseFile(fw::FolderItem(logging));
        db.SetEncryptionKey(Settings::DatabaseKey());
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("PRAGMA journal_mode = WAL")));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM web")));
        ASSERT_TRUE(
            QFile::copy(logging + QStringLiteral("-wal"), logBeside + QStringLiteral("-wal")));
    }

    const QString notAStore = QStringLiteral("The chosen file is not a Zelvorin database that can "
                                             "be opened.");
    const QString uncheckable = QStringLiteral("The master password in the chosen file is not kept "
                                               "in a form Zelvorin can check: no password would "
                                               "open it.");
    const QString notWhereChanged =
        QStringLiteral("The chosen file does not keep its master password in the one row "
                       "Zelvorin reads and changes.");
    const QString lacks =
        QStringLiteral("The chosen file lacks a table or column Zelvorin reads:") + EOL;
    const QString madeOtherwise =
        QStringLiteral("The chosen file is not made the way Zelvorin makes its database:") + EOL;
    const QString tooCostly =
        QStringLiteral("The master password in the chosen file is kept with a cost far beyond "
                       "Zelvorin's own: checking a password against it would keep Zelvorin busy "
                       "at every start.");
    const QString notAFile =
        QStringLiteral("The chosen item is not a file Zelvorin can read.") + EOL;
    const QString inUse = QStringLiteral("The chosen file is the database in use.");
    const struct {
        const char* what;
        QString chosen;
        bool asked;
        QString reason;
        bool engineFindingsFollow = false; // on lines of their own, in the engine's words
        qint64 diskRoom = 0;               // bytes a file may grow to while restoring, if set
    } cases[] = {
        {"the store itself", storePath(), false,
         QStringLiteral("The chosen file is the database in use.")},
        {"a text file", notes, true, notAStore},
        {"a store under another key", otherKey, true, notAStore},
        {"a store without its master password", noPass, true,
         QStringLiteral("The chosen file holds no master password.")},
        {"a master password kept in the clear", plainPass, true, uncheckable},
        {"a second master password in a row before the one a change writes", rowBefore, true,
         notWhereChanged},
        {"a second master password after it", rowAfter, true, notWhereChanged},
        {"the master password in a row a change does not write", otherRow, true, notWhereChanged},
        {"an empty master password", emptyPass, true, uncheckable},
        {"a sheet table missing", noSoft, true, lacks + QStringLiteral("no such table: soft")},
        {"a sheet table missing a column", noPin, true,
         lacks + QStringLiteral("no such column: bank_pin")},
        {"a damaged page", damaged, true, QStringLiteral("The chosen file is damaged:"), true},
        {"a store keeping its texts in UTF-16le",
         utf16Store(QStringLiteral("utf16le.rsd"), "UTF-16le"), true,
         QStringLiteral("The chosen file keeps its texts in another encoding (UTF-16le) than "
                        "Zelvorin's database, which keeps them in UTF-8.")},
        {"a store keeping its texts in UTF-16be",
         utf16Store(QStringLiteral("utf16be.rsd"), "UTF-16be"), true,
         QStringLiteral("The chosen file keeps its texts in another encoding (UTF-16be) than "
                        "Zelvorin's database, which keeps them in UTF-8.")},
        {"a file that has gone", home().filePath(QStringLiteral("gone.rsd")), true,
         notAFile + qt_error_string(ENOENT)},
        {"a trigger that deletes rows", trigger, true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: wipe")},
        {"a column whose duplicates replace rows", replacing, true,
         madeOtherwise +
             QStringLiteral("table web is made with rules of its own: CREATE TABLE web (") +
             replacingColumns + QStringLiteral(")") + EOL +
             QStringLiteral("table web: two entries may not share web_name (index "
                            "sqlite_autoindex_web_1)")},
        {"a sheet table without a primary key", keyless, true,
         madeOtherwise +
             QStringLiteral("table web, column c1 is not the number each entry is known by")},
        {"a password column of numbers", numeric, true,
         madeOtherwise + QStringLiteral("table web, column web_pass holds numbers, not text")},
        {"a key whose duplicates replace rows", conflictClause, true,
         madeOtherwise +
             QStringLiteral("table web is made with rules of its own: CREATE TABLE web (") +
             keyReplaces + u')'},
        {"a view in a sheet table's place", view, true,
         madeOtherwise +
             QStringLiteral(
                 "web is a view (rows shown from other tables), not a table of its own") +
             EOL + QStringLiteral("a table Zelvorin does not make: web_rows")},
        {"a table more", extraTable, true,
         madeOtherwise + QStringLiteral("a table Zelvorin does not make: notes")},
        {"an index more", extraIndex, true,
         madeOtherwise + QStringLiteral("table web: an index (a lookup list) on web_name that "
                                        "Zelvorin does not make: web_by_name")},
        {"a trigger named like table web", triggerNamedLike("web", "c1"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: web")},
        {"a trigger named like table email", triggerNamedLike("email", "c2"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: email")},
        {"a trigger named like table bank", triggerNamedLike("bank", "c3"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: bank")},
        {"a trigger named like table soft", triggerNamedLike("soft", "c4"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: soft")},
        {"a trigger named like table other", triggerNamedLike("other", "c5"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: other")},
        {"a trigger named like table pass", triggerNamedLike("pass", "Code2"), true,
         madeOtherwise + QStringLiteral("a trigger that changes entries by itself: pass")},
        {"a unique index listed as one of the engine's own", uniqueAsAutomatic, true,
         madeOtherwise + QStringLiteral("an index (a lookup list) listed under another name or "
                                        "table than its own: sqlite_autoindex_web_9")},
        {"an index listed as a table", indexAsTable, true,
         madeOtherwise + QStringLiteral("an index (a lookup list) listed under another name or "
                                        "table than its own: bank")},
        {"a trigger listed as a table", triggerAsTable, true,
         madeOtherwise +
             QStringLiteral("a trigger (an action run by itself) listed as a table: web")},
        {"two hundred indexes more", manyIndexes, true,
         madeOtherwise + QStringLiteral("it holds 206 tables, indexes and other such objects, "
                                        "where Zelvorin's database holds 6")},
        {"a store kept with a write-ahead log", logged, true,
         madeOtherwise + QStringLiteral("it keeps recent changes in a separate log file")},
        {"a master password taking a gigabyte and hours", hours, true, tooCostly},
        {"a master password taking four gigabytes", gigabytes, true, tooCostly},
        {"a pipe", pipe, true, notAFile + QStringLiteral("It is a pipe (FIFO), not a file.")},
        {"a folder", folder, true, notAFile + QStringLiteral("It is a folder, not a file.")},
        {"a device", QStringLiteral("/dev/null"), true,
         notAFile + QStringLiteral("It is a device, not a file.")},
        {"a symbolic link to the store", symlink, false, inUse},
        {"a hard link to the store", hardLink, false, inUse},
        {"the store through a linked folder", throughLinkedFolder, false, inUse},
        {"four gigabytes of zeros, refused before any copy", zeros, true, notAStore, false,
         qint64(1) << 20},
        {"a good store followed by four gigabytes of zeros, refused before any copy", padded, true,
         QStringLiteral("The chosen file holds 4294967296 bytes after the end of the database in "
                        "it: Zelvorin never writes anything there."),
         false, qint64(1) << 20},
        {"a master password of 200 MB of text", longPass, true,
         QStringLiteral("The master password in the chosen file is kept as a text far longer "
                        "than any Zelvorin makes: no password would open it.")},
        {"a change to every password stopped half-way", halfChanged, true,
         QStringLiteral("A change to the chosen file was never finished: the file holds it half "
                        "made, and what it overwrote waits in the file beside it, "
                        "half-changed.rsd-journal.")},
        {"a folder where its journal would be", folderBeside, true,
         QStringLiteral("Where the engine keeps an unfinished change of the chosen file, beside "
                        "it, lies something else: folder-beside.rsd-journal. It is a folder, not "
                        "a file.")},
        {"a link to a device where its log would be", deviceBeside, true,
         QStringLiteral("Where the engine keeps an unfinished change of the chosen file, beside "
                        "it, lies something else: device-beside.rsd-wal. It is a device, not a "
                        "file.")},
        {"changes waiting in a log beside it", logBeside, true,
         QStringLiteral("Changes to the chosen file were never finished: they wait in the file "
                        "beside it, log-beside.rsd-wal, not in the chosen file itself.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeams::ScriptFileDialog(c.chosen);
        if (c.asked)
            TestSeams::ScriptAnswer(fw::MsgBoxYes);
        {
            std::optional<zt::FileSizeLimit> diskRoom;
            if (c.diskRoom > 0)
                diskRoom.emplace(c.diskRoom);
            click("RestoreDatabaseButton");
        }
        const QStringList shown = TestSeams::Messages();
        ASSERT_EQ(shown.size(), c.asked ? 2 : 1);
        const QString head =
            QStringLiteral("The backup could not be restored.") + EOL + EOL + c.reason;
        const QString tail =
            EOL + EOL + QStringLiteral("Your current database has not been changed.");
        if (c.engineFindingsFollow) {
            EXPECT_TRUE(shown.last().startsWith(head + EOL)) << shown.last().toStdString();
            EXPECT_TRUE(shown.last().endsWith(tail));
            EXPECT_GT(shown.last().size(), head.size() + EOL.size() + tail.size());
        } else {
            EXPECT_EQ(shown.last(), head + tail) << shown.last().toStdString();
        }
        EXPECT_EQ(fileBytes(storePath()), store);
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  QStringList{"ZLRDatabase.rsd"});
        EXPECT_EQ(filesIn(backupFolderPath()), QStringList{"prefs.txt"});
        EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
        EXPECT_TRUE(DazadizuDed::isOpen());
        TestSeams::Reset();
    }

    // A good backup is not restored either when the store it would replace cannot be kept.
    const QString good =
        spoiltCopy(QStringLiteral("good.rsd"), {QStringLiteral("DELETE FROM other")});
    ASSERT_TRUE(QDir(backupFolderPath()).removeRecursively());
    {
        QFile blocker(backupFolderPath());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    TestSeams::ScriptFileDialog(good);
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    click("RestoreDatabaseButton");
    EXPECT_EQ(TestSeams::Messages().value(1),
              QStringLiteral("The backup could not be restored.") + EOL + EOL +
                  QStringLiteral("The current database could not be kept as a backup first.") +
                  EOL + QStringLiteral("The backup folder could not be created:") + EOL +
                  backupFolderPath() + EOL + qt_error_string(EEXIST) + EOL + EOL +
                  QStringLiteral("Your current database has not been changed."));
    EXPECT_EQ(fileBytes(storePath()), store);
    EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))), QStringList{"ZLRDatabase.rsd"});

    // The program goes on with its store.
    main().ReloadSheetList(0);
    EXPECT_EQ(main().Listbox1().ListCount(), 3);
}

// A chosen path that leads to no file that can be read, though a good backup may lie behind it,
// says what is there instead in the words every read of a chosen file uses; a pipe is never
// waited on, and the store is kept.
TEST_F(BackupRestoreTest, AChosenPathThatIsNoFileSaysWhatIsThere) {
    startAndLogin();
    seedEntries();
    const QByteArray store = fileBytes(storePath());
    const zt::UnreadablePaths paths(home().path(), QStringLiteral(".rsd"), store);
    for (const zt::UnreadablePath& c : paths.cases()) {
        SCOPED_TRACE(c.what);
        TestSeams::Reset();
        TestSeams::ScriptFileDialog(c.path);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("RestoreDatabaseButton");
        EXPECT_EQ(TestSeams::Messages().value(1),
                  QStringLiteral("The backup could not be restored.") + EOL + EOL +
                      QStringLiteral("The chosen item is not a file Zelvorin can read.") + EOL +
                      c.reason + EOL + EOL +
                      QStringLiteral("Your current database has not been changed."));
        EXPECT_EQ(fileBytes(storePath()), store);
        EXPECT_EQ(filesIn(home().filePath(QStringLiteral("Zelvorin"))),
                  QStringList{"ZLRDatabase.rsd"});
        EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    }
}

} // namespace
