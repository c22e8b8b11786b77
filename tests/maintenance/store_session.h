#pragma once
// A logged-in program with the store and what the engine leaves beside it: stores of thousands of
// entries, the half-made change a kill leaves, a log not yet written in, another program at work
// on the store, and what the program says of each.
#include "app/settings.h"
#include "framework/database.h"
#include "framework/date.h"
#include "framework/textfunctions.h"
#include "maintenance/maintenance_session.h"
#include "support/bind_mount.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zt {

class StoreSession : public MaintenanceSession {
protected:
    static inline const QString EOL = fw::EndOfLine();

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
    // Makes another store at `path`, with the same key and `count` entries ("site 1" and so on)
    // but its own salt, by a first run whose folder then goes again.
    void makeAnotherStore(const QString& path, int count) {
        QFile::remove(path);
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        firstRunThenEnd();
        ASSERT_TRUE(QFile::rename(storePath(), path));
        ASSERT_TRUE(QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively());
        addWebEntries(path, count);
    }
    // The store a first run makes, with `entries` entries, made once for a table whose rows each
    // begin with it: the path of a copy to copy in for each row.
    QString makeStoreOnce(int entries) {
        firstRunThenEnd();
        addWebEntries(storePath(), entries);
        const QString made = homeFolder() + QStringLiteral("/made.rsd");
        QFile::remove(made);
        EXPECT_TRUE(QFile::copy(storePath(), made));
        return made;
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

} // namespace zt
