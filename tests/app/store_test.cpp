// The store's first-run creation: the folder, the encrypted file, six tables and the hashed
// default master password — all or nothing.
#include "app/globals.h"
#include "app/master_password_hash.h"
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "framework/seams.h"
#include "support/fixture.h"
#include "support/statement_refusal.h"
#include "support/store_rows.h"

#include <QFile>
#include <cstring>
#include <sqlcipher/sqlite3.h>

namespace {

class StoreTest : public zt::ZelvorinTest {
protected:
    void SetUp() override {
        ZelvorinTest::SetUp();
        ASSERT_TRUE(Settings::Load(resourcesPath() + QStringLiteral("/settings.ini")).ok());
    }
    QString folderPath() const { return home().filePath(QStringLiteral("Zelvorin")); }
    QString storePath() const { return folderPath() + QStringLiteral("/ZLRDatabase.rsd"); }

    // Opens the store file the way every later run does: a new store object with the key.
    static std::shared_ptr<fw::Database> openStore() {
        auto db = Store::NewStoreObject();
        EXPECT_TRUE(db->Connect()) << db->ErrorMessage().toStdString();
        return db;
    }
};

TEST_F(StoreTest, FirstRunCreatesSixTablesAndTheHashedDefaultPassword) {
    ASSERT_TRUE(Store::CreateOnFirstRun().ok());
    ASSERT_TRUE(QFile::exists(storePath()));
    ASSERT_TRUE(Module1::Db);
    EXPECT_TRUE(Module1::Db->IsConnected()); // left open for the first login window

    auto db = openStore();
    fw::RecordSet tables =
        db->SQLSelect(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                     "ORDER BY rowid"));
    QStringList names;
    for (; !tables.Eof(); tables.MoveNext())
        names << tables.Field(QStringLiteral("name")).StringValue();
    EXPECT_EQ(names, QStringList({"web", "email", "bank", "soft", "other", "pass"}));

    fw::RecordSet pass =
        db->SQLSelect(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'pass'"));
    EXPECT_EQ(pass.Field(QStringLiteral("sql")).StringValue(),
              QStringLiteral("CREATE TABLE pass (Code2 INTEGER PRIMARY KEY, mainpwd varchar)"));

    for (const char* table : {"web", "email", "bank", "soft", "other"}) {
        fw::RecordSet count = db->SQLSelect(QStringLiteral("SELECT count(*) AS n FROM ") +
                                            QString::fromLatin1(table));
        EXPECT_EQ(count.Field(QStringLiteral("n")).StringValue(), QStringLiteral("0")) << table;
    }

    fw::RecordSet rows = db->SQLSelect(QStringLiteral("SELECT Code2, mainpwd FROM pass"));
    ASSERT_FALSE(rows.Eof());
    EXPECT_EQ(rows.Field(QStringLiteral("Code2")).StringValue(), QStringLiteral("1"));
    const QString stored = rows.Field(QStringLiteral("mainpwd")).StringValue();
    rows.MoveNext();
    EXPECT_TRUE(rows.Eof()); // exactly one row
    EXPECT_NE(stored, QStringLiteral("9306"));
    EXPECT_TRUE(VerifyMasterPassword(QStringLiteral("9306"), stored));
    EXPECT_FALSE(VerifyMasterPassword(QStringLiteral("9306 "), stored));
    EXPECT_FALSE(VerifyMasterPassword(QStringLiteral("9307"), stored));
    db->Close();

    // Without the key the file is no readable database.
    fw::Database wrongKey;
    wrongKey.SetDatabaseFile(*Store::StoreFile());
    wrongKey.SetEncryptionKey(QStringLiteral("notthekeyatallxxxxxxx"));
    EXPECT_FALSE(wrongKey.Connect());
}

// Whichever step of the creation the engine refuses, nothing of it is left, so the next start
// tries again from the beginning.
TEST_F(StoreTest, ACreationRefusedAtAnyStepLeavesNothingBehind) {
    const struct {
        const char* what;
        int action;
        const char* argument;
    } cases[] = {
        {"a sheet's table", SQLITE_CREATE_TABLE, "bank"},
        {"the master-password row", SQLITE_INSERT, "pass"},
        {"the commit", SQLITE_TRANSACTION, "COMMIT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const zt::StatementRefusal refusal([&c](int action, const char* argument) {
                return action == c.action && argument && std::strcmp(argument, c.argument) == 0;
            });
            EXPECT_FALSE(Store::CreateOnFirstRun().ok());
        }
        EXPECT_FALSE(QFile::exists(folderPath()));
        EXPECT_FALSE(Module1::Db);
    }
    ASSERT_TRUE(Store::CreateOnFirstRun().ok());
    Module1::Db->Close();
    EXPECT_TRUE(VerifyMasterPassword(QStringLiteral("9306"),
                                     openStore()
                                         ->SQLSelect(QStringLiteral("SELECT mainpwd FROM pass"))
                                         .Field(QStringLiteral("mainpwd"))
                                         .StringValue()));
}

// A store that has lost its master-password row, or the whole table, admits nobody: reading the
// hash fails as a store that cannot be opened, rather than handing on an empty text as the hash.
TEST_F(StoreTest, AStoreWithoutItsPasswordRowDoesNotOpen) {
    ASSERT_TRUE(Store::CreateOnFirstRun().ok());
    Module1::Db->Close();
    for (const char* sql : {"DELETE FROM pass", "DROP TABLE pass"}) {
        SCOPED_TRACE(sql);
        ASSERT_NO_FATAL_FAILURE(zt::RunRawSql({QString::fromLatin1(sql)}));
        Module1::Db = Store::NewStoreObject();
        const fw::ResultOr<QString> hash = Store::ReadPasswordHash();
        EXPECT_FALSE(hash.ok());
        EXPECT_EQ(hash.message(), Store::CannotOpenMessage());
        EXPECT_FALSE(Module1::Db->IsConnected());
    }
}

TEST_F(StoreTest, LaterRunsCreateNothingWhateverTheFolderHolds) {
    ASSERT_TRUE(Store::CreateOnFirstRun().ok());
    Module1::Db.reset();
    zt::AddEntries(0, {{"https://bank.example"}});
    // Second run: the store is left as it is and no store object is made.
    ASSERT_TRUE(Store::CreateOnFirstRun().ok());
    EXPECT_FALSE(Module1::Db);
    auto db = openStore();
    EXPECT_EQ(db->SQLSelect(QStringLiteral("SELECT web_name FROM web"))
                  .Field(QStringLiteral("web_name"))
                  .StringValue(),
              QStringLiteral("https://bank.example"));
    db->Close();

    // Folder present, file gone: nothing is created; the login window reports the loss.
    ASSERT_TRUE(QFile::remove(storePath()));
    ASSERT_TRUE(Store::CreateOnFirstRun().ok());
    EXPECT_FALSE(QFile::exists(storePath()));
    EXPECT_FALSE(Module1::Db);
    EXPECT_FALSE(Store::NewStoreObject()->Connect());
    EXPECT_FALSE(QFile::exists(storePath()));
}

// Another program in the middle of its own write (a lock it keeps past the wait) is not damage:
// the alert says the store is busy, and nothing of this write lands.
TEST_F(StoreTest, AWriteToAStoreKeptLockedSaysBusyAndChangesNothing) {
    ASSERT_TRUE(Store::CreateOnFirstRun().ok());
    Module1::Db = Store::NewStoreObject();
    fw::Database::SetBusyTimeout(20);
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        fw::TestSeams::Reset();
        auto holder = openStore();
        ASSERT_TRUE(holder->SQLExecute(QString::fromLatin1(lock)));
        ASSERT_TRUE(
            holder->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('theirs')")));
        // As a window handler does: the write reports, the handler shows it.
        EXPECT_FALSE(fw::ShowIfFailed(Store::AddEntries(0, {{"mine"}})));
        EXPECT_EQ(fw::TestSeams::Messages(),
                  QStringList{QStringLiteral("The database is busy - nothing was changed.")});
        EXPECT_FALSE(Module1::Db->IsConnected());
        ASSERT_TRUE(holder->Commit());
        holder->Close();
    }
    auto db = openStore();
    fw::RecordSet rows = db->SQLSelect(QStringLiteral("SELECT web_name FROM web"));
    QStringList names;
    for (; !rows.Eof(); rows.MoveNext())
        names << rows.Field(QStringLiteral("web_name")).StringValue();
    EXPECT_EQ(names, QStringList({"theirs", "theirs"}));
}

// Another store copied over the store file keeps its inode; the store object that kept its
// handle must see the new store at once, not fail the first write after it.
TEST_F(StoreTest, TheFirstWriteAfterTheFileWasOverwrittenByAnotherStoreLandsInIt) {
    ASSERT_TRUE(Store::CreateOnFirstRun().ok());
    Module1::Db = Store::NewStoreObject();
    ASSERT_TRUE(Store::AddEntries(0, {{"before"}}).ok());
    ASSERT_FALSE(Module1::Db->IsConnected());

    // Another store: the same tables, its own salt.
    const QString other = home().filePath(QStringLiteral("other.rsd"));
    {
        fw::Database db;
        db.SetDatabaseFile(fw::FolderItem(other));
        db.SetEncryptionKey(Settings::DatabaseKey());
        ASSERT_TRUE(db.CreateDatabaseFile());
        ASSERT_TRUE(db.SQLExecute(SheetCatalogue::CreateTableStatement(SheetCatalogue::sheet(0))));
    }
    QFile source(other);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile store(storePath());
    ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(store.write(source.readAll()) > 0);
    store.close();

    const fw::Result written = Store::AddEntries(0, {{"after"}});
    EXPECT_TRUE(written.ok()) << written.message().toStdString();
    auto db = openStore();
    fw::RecordSet rows = db->SQLSelect(QStringLiteral("SELECT web_name FROM web"));
    QStringList names;
    for (; !rows.Eof(); rows.MoveNext())
        names << rows.Field(QStringLiteral("web_name")).StringValue();
    EXPECT_EQ(names, QStringList{"after"});
}

} // namespace
