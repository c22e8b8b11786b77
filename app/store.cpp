#include "app/store.h"

#include "app/master_password_hash.h"
#include "app/module1.h"
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "framework/textfunctions.h"

namespace Store {
namespace {

const QString FolderName = QStringLiteral("Zelvorin");
const QString FileName = QStringLiteral("ZLRDatabase.rsd");

bool damageReported = false;

// The six tables, in the order they are made: the five sheets, then `pass`.
QStringList schema() {
    QStringList statements;
    for (int i = 0; i < SheetCatalogue::SheetCount; ++i)
        statements << SheetCatalogue::CreateTableStatement(SheetCatalogue::sheet(i));
    statements << PassTable::CreateTableStatement();
    return statements;
}

bool createTablesAndPassRow(fw::Database& db, const QString& passwordHash) {
    if (!db.BeginTransaction())
        return false;
    for (const QString& statement : schema()) {
        if (!db.SQLExecute(statement))
            return false;
    }
    // The only row of `pass`: as the first row of a new table it takes Code2 = 1.
    fw::PreparedStatement insert =
        db.Prepare(QStringLiteral("INSERT INTO ") + PassTable::Table + QStringLiteral(" (") +
                   PassTable::PasswordColumn + QStringLiteral(") VALUES(?)"));
    insert.BindType(0, 3);
    insert.Bind(0, passwordHash);
    if (!insert.SQLExecute() || db.ChangedRowCount() != 1)
        return false;
    return db.Commit();
}

// Takes away what a failed creation made: the store object, the file (and any journal the
// engine left beside it) and the folder, which did not exist before this run.
void removeHalfMadeStore(const fw::FolderItem& folder) {
    if (Module1::Db) {
        Module1::Db->Rollback();
        Module1::Db->Close();
        Module1::Db.reset();
    }
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (const auto file = folder.Child(FileName + suffix); file && file->Exists())
            file->Delete();
    }
    folder.Delete();
}

} // namespace

std::optional<fw::FolderItem> StoreFile() {
    const auto folder = fw::SpecialFolder::UserHome().Child(FolderName);
    if (!folder)
        return std::nullopt;
    return folder->Child(FileName);
}

std::optional<fw::FolderItem> RestoringFile() {
    const auto folder = fw::SpecialFolder::UserHome().Child(FolderName);
    if (!folder)
        return std::nullopt;
    return folder->Child(FileName + QStringLiteral(".restoring"));
}

void DiscardUnfinishedRestore() {
    if (const auto stale = RestoringFile(); stale && stale->Exists())
        stale->Delete();
}

std::shared_ptr<fw::Database> NewStoreObject() {
    auto db = std::make_shared<fw::Database>();
    if (const auto file = StoreFile())
        db->SetDatabaseFile(*file);
    db->SetEncryptionKey(Settings::DatabaseKey());
    return db;
}

Result CreateOnFirstRun() {
    const Result notCreated = Result::Failed(QStringLiteral("Error - Unable To Create Database"));
    // The store counts as present as soon as its folder exists, whether or not the file does:
    // a missing file is the login window's to report ("... has been moved").
    if (StoreFile())
        return Result::Done();
    const auto folder = fw::SpecialFolder::UserHome().Child(FolderName);
    if (!folder)
        return notCreated; // no home folder to make it in
    const QString passwordHash = HashMasterPassword(Settings::DefaultMasterPassword());
    // The key is the same for every store, so only the folder keeps other users out of the file.
    if (passwordHash.isEmpty() || !folder->CreateAsFolder(fw::FolderItem::Access::OwnerOnly))
        return notCreated;

    Module1::Db = NewStoreObject();
    if (!Module1::Db->CreateDatabaseFile() || !createTablesAndPassRow(*Module1::Db, passwordHash)) {
        removeHalfMadeStore(*folder);
        return notCreated;
    }
    // Left connected: the first login window replaces it with a new store object.
    return Result::Done();
}

QString NotOpenedMessage() {
    return QStringLiteral("The database couldn't be opened - nothing was changed.");
}

Result DamagedRead(const QString& engineText) {
    if (damageReported)
        return Result::Done();
    damageReported = true;
    return Result::Failed(
        QStringLiteral("The database is damaged - please restore from a backup.") +
        fw::EndOfLine() + engineText);
}

void ForgetReportedDamage() {
    damageReported = false;
}

QString BusyMessage() {
    return QStringLiteral("The database is busy - nothing was changed.");
}

Result EngineFailure(const fw::Database& db) {
    return Result::Failed(db.Busy() ? BusyMessage() : db.ErrorMessage());
}

Result Write(const Statements& statements, const AfterCommit& afterCommit, Extent extent) {
    const std::shared_ptr<fw::Database> db = Module1::Db;
    // A lock held elsewhere says nothing about the store itself: it is named, so that nobody
    // restores a good store from a backup because of it.
    if (!db || !db->Connect())
        return Result::NotAttempted(db && db->Busy() ? BusyMessage() : NotOpenedMessage());
    // The connection outlives Close, so the cache a whole-table write raises is put back after it.
    QString usualCache;
    if (extent == Extent::WholeTable) {
        usualCache = db->SQLSelect(QStringLiteral("PRAGMA cache_size"))
                         .Field(QStringLiteral("cache_size"))
                         .StringValue();
        if (usualCache.isEmpty())
            usualCache = QStringLiteral("-2000");
        db->SQLExecute(QStringLiteral("PRAGMA cache_size = -65536"));
    }
    Result result = db->BeginTransaction() ? statements(*db) : EngineFailure(*db);
    if (result.ok() && !db->Commit())
        result = EngineFailure(*db);
    if (!result.ok())
        db->Rollback();
    else if (afterCommit)
        afterCommit(*db);
    if (extent == Extent::WholeTable)
        db->SQLExecute(QStringLiteral("PRAGMA cache_size = ") + usualCache);
    db->Close();
    return result;
}

Result Write(const QString& sql, const QStringList& values, const AfterCommit& afterCommit) {
    return Write(
        [&sql, &values](fw::Database& db) {
            fw::PreparedStatement statement = db.Prepare(sql);
            if (db.Error())
                return EngineFailure(db);
            for (int i = 0; i < values.size(); ++i)
                statement.BindType(i, 3);
            for (int i = 0; i < values.size(); ++i)
                statement.Bind(i, values[i]);
            if (!statement.SQLExecute() || db.Error())
                return EngineFailure(db);
            return Result::Done();
        },
        afterCommit);
}

} // namespace Store
