#include "framework/database.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString kKey = QStringLiteral("TestKeyOfTwentyOneChr");

class DatabaseTest : public zt::ZelvorinTest {
protected:
    fw::FolderItem storeItem() const {
        return *fw::SpecialFolder::UserHome().Child(QStringLiteral("store.rsd"));
    }
    std::unique_ptr<fw::Database> newDb(const QString& key = kKey) const {
        auto db = std::make_unique<fw::Database>();
        db->SetDatabaseFile(storeItem());
        db->SetEncryptionKey(key);
        return db;
    }
    std::unique_ptr<fw::Database> createWithTable() const {
        auto db = newDb();
        EXPECT_TRUE(db->CreateDatabaseFile()) << db->ErrorMessage().toStdString();
        EXPECT_TRUE(db->SQLExecute(QStringLiteral(
            "CREATE TABLE web (c1 INTEGER PRIMARY KEY, web_name varchar, web_pass varchar)")));
        return db;
    }
    // A store beside the test's one, with one row named `name`.
    QString otherStore(const QString& fileName, const QString& name,
                       const QString& key = kKey) const {
        const auto item = *fw::SpecialFolder::UserHome().Child(fileName);
        fw::Database db;
        db.SetDatabaseFile(item);
        db.SetEncryptionKey(key);
        EXPECT_TRUE(db.CreateDatabaseFile());
        EXPECT_TRUE(db.SQLExecute(QStringLiteral(
            "CREATE TABLE web (c1 INTEGER PRIMARY KEY, web_name varchar, web_pass varchar)")));
        EXPECT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('") + name +
                                  QStringLiteral("')")));
        return item.AbsolutePath();
    }
    static QStringList names(fw::Database& db) {
        QStringList rows;
        for (auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM web ORDER BY c1")); !rs.Eof();
             rs.MoveNext())
            rows << rs.Field(QStringLiteral("c1")).StringValue() + u'|' +
                        rs.Field(QStringLiteral("web_name")).StringValue();
        return rows;
    }
};

TEST_F(DatabaseTest, StoreRoundTrip) {
    const QString tricky = QStringLiteral("O'Brien \"x\"; DROP TABLE web; -- ü");
    {
        auto db = createWithTable();
        auto ps = db->Prepare(QStringLiteral("INSERT INTO web (web_name, web_pass) VALUES(?, ?)"));
        ps.BindType(0, 3);
        ps.BindType(1, 3);
        ps.Bind(0, tricky);
        ps.Bind(1, QStringLiteral("  pass  "));
        EXPECT_TRUE(ps.SQLExecute());
        EXPECT_FALSE(db->Error());
        EXPECT_EQ(db->ChangedRowCount(), 1);
        EXPECT_TRUE(db->Commit());
        EXPECT_EQ(db->LastRowID(), 1);
        EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('second')")));
        EXPECT_TRUE(db->Commit());
        EXPECT_EQ(db->LastRowID(), 2);
        db->Close();
        EXPECT_EQ(db->LastRowID(), 2);
    }
    auto db = newDb();
    ASSERT_TRUE(db->Connect());
    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM web WHERE c1 = 1"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Field(QStringLiteral("c1")).StringValue(), QStringLiteral("1"));
    EXPECT_EQ(rs.Field(QStringLiteral("web_name")).StringValue(), tricky);
    EXPECT_EQ(rs.Field(QStringLiteral("WEB_PASS")).StringValue(), QStringLiteral("  pass  "));
    EXPECT_EQ(rs.Field(QStringLiteral("nope")).StringValue(), QString());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.Error()); // every row came

    auto update = db->Prepare(QStringLiteral("UPDATE web SET web_name = ? WHERE c1 = 2"));
    update.BindType(0, 3);
    update.Bind(0, QStringLiteral("changed"));
    EXPECT_TRUE(update.SQLExecute());
    EXPECT_EQ(db->ChangedRowCount(), 1);
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM web WHERE c1 = 1")));
    EXPECT_TRUE(db->Commit());
    EXPECT_EQ(names(*db), QStringList{QStringLiteral("2|changed")});
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("UPDATE web SET web_name = 'x' WHERE c1 = 99")));
    EXPECT_EQ(db->ChangedRowCount(), 0);

    // The same object connects again after Close.
    db->Close();
    EXPECT_TRUE(db->Connect());
    EXPECT_EQ(names(*db).size(), 1);
}

TEST_F(DatabaseTest, LastRowIDStaysTheLastInsertAcrossReconnectsAndReads) {
    auto db = createWithTable();
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('a')")));
    EXPECT_TRUE(db->Commit());
    db->Close();
    ASSERT_TRUE(db->Connect());
    EXPECT_EQ(names(*db).size(), 1);
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("UPDATE web SET web_name = 'b'")));
    EXPECT_EQ(db->LastRowID(), 1);
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('c')")));
    EXPECT_EQ(db->LastRowID(), 2);
}

TEST_F(DatabaseTest, ConnectFailsWithoutCreatingForMissingWrongKeyAndForeignFiles) {
    auto missing = newDb();
    EXPECT_FALSE(missing->Connect());
    EXPECT_FALSE(storeItem().Exists());

    createWithTable()->Close();
    const QByteArray before = [&] {
        QFile f(storeItem().AbsolutePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_FALSE(newDb(QStringLiteral("TestKeyOfTwentyOneChR"))->Connect());
    EXPECT_FALSE(newDb(QString())->Connect());
    // Creating over an existing store refuses and leaves it alone.
    EXPECT_FALSE(newDb()->CreateDatabaseFile());
    QFile f(storeItem().AbsolutePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    EXPECT_TRUE(newDb()->Connect());

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    f.close();
    auto foreign = newDb();
    EXPECT_FALSE(foreign->Connect());

    // An empty file would read as an empty database; no store is ever empty.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    auto empty = newDb();
    EXPECT_FALSE(empty->Connect());
    EXPECT_EQ(empty->ErrorMessage(), foreign->ErrorMessage()); // the engine's "not a database"
    EXPECT_EQ(QFileInfo(storeItem().AbsolutePath()).size(), 0);

    ASSERT_TRUE(QFile::remove(storeItem().AbsolutePath()));
    ASSERT_TRUE(storeItem().CreateAsFolder().ok());
    EXPECT_FALSE(newDb()->Connect());
}

TEST_F(DatabaseTest, FileIsEncrypted) {
    const QString secret = QStringLiteral("UnmistakableSecretValue-4711");
    auto db = createWithTable();
    auto ps = db->Prepare(QStringLiteral("INSERT INTO web (web_pass) VALUES(?)"));
    ps.BindType(0, 3);
    ps.Bind(0, secret);
    ASSERT_TRUE(ps.SQLExecute());
    ASSERT_TRUE(db->Commit());
    db->Close();

    QFile f(storeItem().AbsolutePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    ASSERT_GE(raw.size(), 1024);
    EXPECT_NE(raw.left(16), QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(raw.contains(secret.toUtf8()));
    EXPECT_FALSE(raw.contains("web_pass"));
}

TEST_F(DatabaseTest, ErrorsAreVisibleAndNeverNull) {
    auto db = createWithTable();
    EXPECT_FALSE(db->SQLExecute(QStringLiteral("INSERT INTO nosuch VALUES(1)")));
    EXPECT_TRUE(db->Error());
    EXPECT_TRUE(db->ErrorMessage().contains(QStringLiteral("no such table")))
        << db->ErrorMessage().toStdString();

    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (c1, web_name) VALUES(7, 'a')")));
    EXPECT_FALSE(db->Error());
    EXPECT_TRUE(db->ErrorMessage().isEmpty());
    EXPECT_FALSE(db->SQLExecute(QStringLiteral("INSERT INTO web (c1, web_name) VALUES(7, 'b')")));
    EXPECT_TRUE(db->Error());
    EXPECT_FALSE(db->ErrorMessage().isEmpty());

    // A failed prepare gives a statement that fails again, with the same message.
    auto ps = db->Prepare(QStringLiteral("INSERT INTO web (nosuch) VALUES(?)"));
    EXPECT_TRUE(db->Error());
    const QString message = db->ErrorMessage();
    ps.BindType(0, 3);
    ps.Bind(0, QStringLiteral("x"));
    EXPECT_FALSE(ps.SQLExecute());
    EXPECT_EQ(db->ErrorMessage(), message);

    // A failed select is an empty record set.
    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM nosuch"));
    EXPECT_TRUE(db->Error());
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Error()); // no row came, and the record set says why
    EXPECT_EQ(rs.ErrorMessage(), db->ErrorMessage());
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("c1")).StringValue(), QString());

    // One statement at a time.
    EXPECT_FALSE(db->SQLExecute(QStringLiteral("DELETE FROM web; DROP TABLE web")));
    EXPECT_EQ(names(*db).size(), 1);
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM web WHERE c1 = 0;  ")));

    // Record sets and statements outlive the connection safely.
    auto open = db->SQLSelect(QStringLiteral("SELECT * FROM web"));
    auto insert = db->Prepare(QStringLiteral("INSERT INTO web (web_name) VALUES(?)"));
    db->Close();
    EXPECT_TRUE(open.Eof());
    EXPECT_FALSE(insert.SQLExecute());
    EXPECT_TRUE(db->Error());
    EXPECT_FALSE(db->SQLExecute(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(db->Commit());
}

TEST_F(DatabaseTest, ExplicitTransactionCommitsOrRollsBackAsOne) {
    auto db = createWithTable();
    ASSERT_TRUE(db->BeginTransaction());
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('a')")));
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('b')")));
    EXPECT_TRUE(db->Rollback());
    EXPECT_TRUE(names(*db).isEmpty());

    ASSERT_TRUE(db->BeginTransaction());
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('c')")));
    EXPECT_TRUE(db->Commit());
    EXPECT_EQ(db->ChangedRowCount(), 1);

    // Closing in the middle of a transaction drops it.
    ASSERT_TRUE(db->BeginTransaction());
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('d')")));
    db->Close();
    ASSERT_TRUE(db->Connect());
    EXPECT_EQ(names(*db), QStringList{QStringLiteral("1|c")});
}

// Another program holding the store's lock is waited for; one that keeps it past the wait is
// reported as busy, which a damaged or foreign file never is.
TEST_F(DatabaseTest, ALockHeldElsewhereIsWaitedForThenReportedAsBusy) {
    auto holder = createWithTable();
    ASSERT_TRUE(holder->SQLExecute(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(holder->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('held')")));
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holder->Commit();
    });
    auto waiting = newDb();
    const bool connected = waiting->Connect();
    release.join();
    ASSERT_TRUE(connected) << waiting->ErrorMessage().toStdString();
    EXPECT_EQ(names(*waiting), QStringList{QStringLiteral("1|held")});
    waiting->Close();

    // Kept past the wait (shortened here): the connect, or a write once another writer is in the
    // middle of its transaction, fails and says it was the lock.
    fw::Database::SetBusyTimeout(20);
    const struct {
        const char* lock;
        bool connects;
    } cases[] = {{"BEGIN EXCLUSIVE", false}, {"BEGIN IMMEDIATE", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock);
        ASSERT_TRUE(holder->SQLExecute(QString::fromLatin1(c.lock)));
        ASSERT_TRUE(holder->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('x')")));
        auto refused = newDb();
        EXPECT_EQ(refused->Connect(), c.connects);
        if (c.connects) {
            EXPECT_FALSE(refused->SQLExecute(QStringLiteral("DELETE FROM web")));
        }
        EXPECT_TRUE(refused->Error());
        EXPECT_TRUE(refused->Busy());
        refused->Close();
        EXPECT_TRUE(refused->Busy()); // still known after closing, for the alert
        ASSERT_TRUE(holder->Rollback());
    }
    // A reader connected before the lock was taken: its select stops and says it was the lock.
    auto reader = newDb();
    ASSERT_TRUE(reader->Connect());
    ASSERT_TRUE(holder->SQLExecute(QStringLiteral("BEGIN EXCLUSIVE")));
    fw::RecordSet rows = reader->SQLSelect(QStringLiteral("SELECT * FROM web"));
    EXPECT_TRUE(rows.Eof());
    EXPECT_TRUE(rows.Error());
    EXPECT_TRUE(rows.Busy());
    ASSERT_TRUE(holder->Rollback());
    fw::Database::SetBusyTimeout(fw::Database::DefaultBusyTimeoutMs);

    // Any other failure is not the lock.
    EXPECT_FALSE(holder->SQLExecute(QStringLiteral("INSERT INTO nosuch VALUES(1)")));
    EXPECT_FALSE(holder->Busy());
    auto wrongKey = newDb(QStringLiteral("AnotherKeyOfTwentyOne"));
    EXPECT_FALSE(wrongKey->Connect());
    EXPECT_FALSE(wrongKey->Busy());
}

// A closed object connects again to whatever is at its path now, as a new object would: the
// file moved away, replaced, spoilt in place or changed by another connection meanwhile.
TEST_F(DatabaseTest, ReconnectingReadsTheFileNowAtItsPath) {
    const QString path = storeItem().AbsolutePath();
    const QString away = path + QStringLiteral(".away");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool connects;
        QStringList rows;
    };
    const std::vector<Case> cases{
        {"left alone", [] {}, true, {"1|first"}},
        {"another connection added a row",
         [&] {
             auto other = newDb();
             ASSERT_TRUE(other->Connect());
             ASSERT_TRUE(
                 other->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('b')")));
         },
         true,
         {"1|first", "2|b"}},
        {"moved away", [&] { ASSERT_TRUE(QFile::rename(path, away)); }, false, {}},
        {"moved away and back",
         [&] {
             ASSERT_TRUE(QFile::rename(path, away));
             ASSERT_TRUE(QFile::rename(away, path));
         },
         true,
         {"1|first"}},
        {"replaced by another store",
         [&] {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(
                 QFile::rename(otherStore(QStringLiteral("o.rsd"), QStringLiteral("other")), path));
         },
         true,
         {"1|other"}},
        {"replaced by a store with another key",
         [&] {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(otherStore(QStringLiteral("k.rsd"), QStringLiteral("k"),
                                                  QStringLiteral("AnotherKeyOfTwentyOne")),
                                       path));
         },
         false,
         {}},
        {"overwritten in place",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(4096, 'x'));
         },
         false,
         {}},
        // The same inode with another store's bytes, as a copy over it leaves it: that store's
        // own salt needs a key derived anew.
        {"overwritten in place by another store",
         [&] {
             QFile other(otherStore(QStringLiteral("p.rsd"), QStringLiteral("copied in")));
             ASSERT_TRUE(other.open(QIODevice::ReadOnly));
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_TRUE(f.write(other.readAll()) > 0);
         },
         true,
         {"1|copied in"}},
        {"emptied in place",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        QFile::remove(away);
        auto db = createWithTable();
        ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('first')")));
        db->Close();
        c.change();
        EXPECT_EQ(db->Connect(), c.connects) << db->ErrorMessage().toStdString();
        EXPECT_EQ(db->IsConnected(), c.connects);
        if (c.connects)
            EXPECT_EQ(names(*db), c.rows);
        else
            EXPECT_FALSE(db->ErrorMessage().isEmpty());
        db->Close();
        EXPECT_EQ(QFile::exists(path),
                  c.connects || !QString::fromUtf8(c.what).startsWith("moved"));
    }
}

// A new key or file on a closed object is used for its next connect.
TEST_F(DatabaseTest, ReconnectingUsesTheKeyAndFileSetSince) {
    auto db = createWithTable();
    db->Close();
    db->SetEncryptionKey(QStringLiteral("TestKeyOfTwentyOneChR"));
    EXPECT_FALSE(db->Connect());
    db->SetEncryptionKey(kKey);
    EXPECT_TRUE(db->Connect());
    db->Close();
    const QString other = otherStore(QStringLiteral("other.rsd"), QStringLiteral("other"));
    db->SetDatabaseFile(fw::FolderItem(other));
    ASSERT_TRUE(db->Connect());
    EXPECT_EQ(names(*db), QStringList{QStringLiteral("1|other")});
}

// A file that may be anyone's is looked at without a trace: a store kept with a write-ahead
// log reads as it is, nothing is written into it or made beside it, and writes fail.
TEST_F(DatabaseTest, AReadOnlyConnectionChangesNothingAtOrBesideTheFile) {
    const QString path = otherStore(QStringLiteral("logged.rsd"), QStringLiteral("logged"));
    {
        fw::Database db;
        db.SetDatabaseFile(fw::FolderItem(path));
        db.SetEncryptionKey(kKey);
        ASSERT_TRUE(db.Connect());
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("PRAGMA journal_mode = WAL")));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('later')")));
    }
    const QStringList files = home().entryList(QDir::Files | QDir::Hidden);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    fw::Database db;
    db.SetDatabaseFile(fw::FolderItem(path));
    db.SetEncryptionKey(kKey);
    ASSERT_TRUE(db.ConnectReadOnly()) << db.ErrorMessage().toStdString();
    EXPECT_EQ(names(db), (QStringList{"1|logged", "2|later"}));
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('mine')")));
    EXPECT_EQ(home().entryList(QDir::Files | QDir::Hidden), files);
    db.Close();
    EXPECT_FALSE(db.IsConnected());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(home().entryList(QDir::Files | QDir::Hidden), files);

    db.SetEncryptionKey(QStringLiteral("AnotherKeyOfTwentyOne"));
    EXPECT_FALSE(db.ConnectReadOnly());
}

// The engine writes its journal at the journal's name beside the file, whatever lies there: a
// symbolic link or a file with other names there would have another file written into. No
// connection is made then, neither afresh nor through a handle kept from before, and the other
// file stays as it was.
// The engine keeps its files beside the file the database's path leads to: through linked folders
// (the home reached through links, as in every test) that is beside the path itself, told by
// what the folder is, not by the text of its path; through a link at the file's own name, beside
// the file it leads to. Each place is named once, the engine's first, and the journal of a change
// under way lies where it is said to.
TEST_F(DatabaseTest, TheEnginesFilesAreNamedOncePerPlaceWhereverLinksLead) {
    const QString store = storeItem().AbsolutePath();
    const QString elsewhere = home().filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString real = QFileInfo(elsewhere).canonicalFilePath() + QStringLiteral("/real.rsd");
    const QString beside =
        QFileInfo(home().path()).canonicalFilePath() + QStringLiteral("/beside.rsd");
    const struct {
        const char* what;
        QString leadsTo; // empty: no link at the file's own name
    } cases[] = {
        {"the file itself", {}},
        {"a link to a file in another folder", real},
        {"a link to another name in its own folder", beside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(store);
        createWithTable()->Close();
        if (!c.leadsTo.isEmpty()) {
            ASSERT_TRUE(QFile::rename(store, c.leadsTo));
            ASSERT_EQ(::symlink(qPrintable(c.leadsTo), qPrintable(store)), 0);
        }
        const QString engine = fw::Database::EnginePathOf(storeItem());
        EXPECT_EQ(engine, c.leadsTo.isEmpty() ? store : c.leadsTo);
        EXPECT_EQ(fw::Database::LinkToElsewhere(storeItem()),
                  c.leadsTo.isEmpty() ? std::nullopt : std::optional(store));
        QStringList expected;
        for (const QString& path :
             c.leadsTo.isEmpty() ? QStringList{store} : QStringList{engine, store}) {
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                expected << path + QLatin1String(suffix);
        }
        EXPECT_EQ(fw::Database::EngineFilesBeside(storeItem()), expected);
        {
            const auto db = newDb();
            ASSERT_TRUE(db->Connect());
            ASSERT_TRUE(db->BeginTransaction());
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('x')")));
            EXPECT_TRUE(QFileInfo::exists(engine + QStringLiteral("-journal")));
        }
        QFile::remove(store);
        QFile::remove(c.leadsTo);
    }
}

TEST_F(DatabaseTest, NoConnectionWritesThroughAnotherFilesNameBesideTheFile) {
    const QString notes = home().filePath(QStringLiteral("notes.txt"));
    const QString journal = storeItem().AbsolutePath() + QStringLiteral("-journal");
    createWithTable()->Close();
    for (const bool hardLink : {true, false}) {
        for (const bool kept : {true, false}) {
            SCOPED_TRACE(std::string(hardLink ? "a hard link" : "a symbolic link") +
                         (kept ? ", through a kept handle" : ", afresh"));
            {
                QFile file(notes);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("my notes\n");
            }
            auto db = newDb();
            if (kept) {
                ASSERT_TRUE(db->Connect());
                db->Close();
            }
            ASSERT_EQ(hardLink ? ::link(qPrintable(notes), qPrintable(journal))
                               : ::symlink(qPrintable(notes), qPrintable(journal)),
                      0);
            EXPECT_FALSE(db->Connect());
            EXPECT_TRUE(db->ErrorMessage().contains(QStringLiteral("store.rsd-journal")))
                << db->ErrorMessage().toStdString();
            EXPECT_FALSE(db->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('x')")));
            QFile file(notes);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("my notes\n"));
            ASSERT_TRUE(QFile::remove(journal));
            // With the name free again, it connects as ever.
            EXPECT_TRUE(db->Connect()) << db->ErrorMessage().toStdString();
        }
    }
}

} // namespace
