#include "app/store.h"

#include "app/globals.h"
#include "app/master_password_hash.h"
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "app/store_hold.h"
#include "framework/date.h"
#include "framework/listbox.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"

#include <new>

namespace Store {
namespace {

const QString FolderName = QStringLiteral("Zelvorin");
const QString FileName = QStringLiteral("ZLRDatabase.rsd");

bool damageReported = false;

bool createTablesAndPassRow(fw::Database& db, const QString& passwordHash) {
    if (!db.BeginTransaction())
        return false;
    for (const QString& statement : SchemaStatements()) {
        if (!db.SQLExecute(statement))
            return false;
    }
    // The only row of `pass`: as the first row of a new table it takes Code2 = 1.
    fw::PreparedStatement insert = db.Prepare(PassTable::InsertStatement());
    insert.BindType(0, 3);
    insert.Bind(0, passwordHash);
    if (!insert.SQLExecute() || db.ChangedRowCount() != 1)
        return false;
    return db.Commit();
}

// Removes the store file at `file` with the journal, log and shared-memory files the engine may
// have left beside it. What will not go is left: whoever calls this has its own message to give.
void removeWithEngineFiles(const fw::FolderItem& file) {
    if (file.Exists())
        static_cast<void>(file.Delete());
    static_cast<void>(RemoveEngineFilesBeside(file));
}

// Takes away what a failed creation made: the store object, the file with what the engine left
// beside it, and the folder, which did not exist before this run. What will not go is left: the
// creation's own alert is what the user needs to hear.
void removeHalfMadeStore(const fw::FolderItem& folder) {
    if (Module1::Db) {
        Module1::Db->Rollback();
        Module1::Db->Close();
        Module1::Db.reset();
    }
    if (const auto file = folder.Child(FileName))
        removeWithEngineFiles(*file);
    static_cast<void>(folder.Delete());
}

// What a read or write says when `db` does not connect: nothing was tried.
fw::Result notConnected(const fw::Database* db) {
    // A lock held elsewhere says nothing about the store itself: it is named, so that nobody
    // restores a good store from a backup because of it.
    return fw::Result::NotAttempted(db && db->Busy() ? BusyMessage() : NotOpenedMessage());
}

// Connects the store object `db`, what lies beside the store settled first (SettleBeside): the
// engine settles it only once a trial on a copy showed that it fits. A settle that went on tells
// the user at once what it did. Not done: the settle stopped (a failure saying why, nothing having
// been changed), or the store did not connect (notConnected()).
fw::Result connectSettlingFirst(fw::Database& db) {
    if (const std::optional<fw::FolderItem> file = db.DatabaseFile(); file && file->Exists()) {
        const fw::ResultOr<QString> told = SettleBeside(*file, Again::Press);
        if (!told.ok())
            return fw::Result(told);
        if (!told->isEmpty())
            fw::MsgBox(*told);
    }
    return db.Connect() ? fw::Result::Done() : notConnected(&db);
}

// What a failed statement or commit on `db` says: BusyMessage() when the store was kept locked,
// otherwise the engine's own text.
fw::Result engineFailure(const fw::Database& db) {
    return fw::Result::Failed(db.Busy() ? BusyMessage() : db.ErrorMessage());
}

// The statements of one write, run on the connected store inside its transaction: an ok result
// commits them; any other result is what the write reports, after rolling them back.
using Statements = std::function<fw::Result(fw::Database&)>;
// How much one write changes. A whole table rewritten gets a page cache that holds it for the
// transaction, so that the engine writes (and, deleting securely, zeroes) each page once.
enum class Extent { Rows, WholeTable };

// The one way anything is written to the store, through Module1::Db: connect, begin a
// transaction, run `statements`, commit, close — with the failure rule every write states in
// the header.
fw::Result write(const Statements& statements, Extent extent = Extent::Rows) {
    const std::shared_ptr<fw::Database> db = Module1::Db;
    if (!db)
        return notConnected(nullptr);
    if (fw::Result connected = connectSettlingFirst(*db); !connected.ok())
        return connected;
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
    fw::Result result = db->BeginTransaction() ? statements(*db) : engineFailure(*db);
    if (result.ok() && !db->Commit())
        result = engineFailure(*db);
    if (!result.ok())
        db->Rollback();
    if (extent == Extent::WholeTable)
        db->SQLExecute(QStringLiteral("PRAGMA cache_size = ") + usualCache);
    db->Close();
    return result;
}

// Runs the prepared `statement` with `values` bound as text to its placeholders from `first` on
// (empty where `values` has fewer than `count`).
bool runWith(fw::PreparedStatement& statement, const QStringList& values, int count,
             int first = 0) {
    for (int k = 0; k < count; ++k)
        statement.Bind(first + k, values.value(k));
    return statement.SQLExecute();
}

// Prepares `sql`, whose `count` placeholders all take text.
fw::PreparedStatement prepareText(fw::Database& db, const QString& sql, int count) {
    fw::PreparedStatement statement = db.Prepare(sql);
    for (int k = 0; k < count; ++k)
        statement.BindType(k, 3);
    return statement;
}

// The statement `sql` run once with `values`; `changed` receives how many rows it changed.
fw::Result runOnce(fw::Database& db, const QString& sql, const QStringList& values,
                   qint64* changed = nullptr) {
    const int count = int(values.size());
    fw::PreparedStatement statement = prepareText(db, sql, count);
    if (db.Error() || !runWith(statement, values, count) || db.Error())
        return engineFailure(db);
    if (changed)
        *changed = db.ChangedRowCount();
    return fw::Result::Done();
}
int dataColumnCount(int sheet) {
    return int(SheetCatalogue::sheet(sheet).dataColumns.size());
}

} // namespace

QStringList SchemaStatements() {
    QStringList statements;
    for (int i = 0; i < SheetCatalogue::SheetCount; ++i)
        statements << SheetCatalogue::CreateTableStatement(SheetCatalogue::sheet(i));
    statements << PassTable::CreateTableStatement();
    return statements;
}

std::optional<fw::FolderItem> StoreFile() {
    const auto folder = fw::SpecialFolder::UserHome().Child(FolderName);
    if (!folder)
        return std::nullopt;
    return folder->Child(FileName);
}

QString DatedName(const QString& prefix, const fw::Date& when, int n) {
    const auto twoDigits = [](int number) {
        return number < 10 ? QStringLiteral("0") + fw::Str(number) : fw::Str(number);
    };
    const QString dash = QStringLiteral("-");
    return prefix + fw::Str(when.Year()) + dash + fw::Str(when.Month()) + dash +
           fw::Str(when.Day()) + dash + fw::Str(when.Hour()) + twoDigits(when.Minute()) + dash +
           twoDigits(when.Second()) + (n > 1 ? dash + fw::Str(n) : QString());
}

bool IsStoreFile(const fw::FolderItem& file) {
    const std::optional<fw::FolderItem> store = StoreFile();
    return store && (*store == file || store->IsSameFileAs(file));
}

std::optional<fw::FolderItem> RestoringFile() {
    const auto folder = fw::SpecialFolder::UserHome().Child(FolderName);
    if (!folder)
        return std::nullopt;
    return folder->Child(FileName + QStringLiteral(".restoring"));
}

void DiscardUnfinishedRestore() {
    const auto stale = RestoringFile();
    if (!stale)
        return;
    // With what the engine may have left beside it while checking it. A copy that will not go is
    // tried again at the next restore, and is never taken for the store.
    removeWithEngineFiles(*stale);
}

QString StoreJournalMode() {
    // The engine's default.
    return QStringLiteral("delete");
}

std::shared_ptr<fw::Database> NewStoreObject() {
    auto db = std::make_shared<fw::Database>();
    if (const auto file = StoreFile())
        db->SetDatabaseFile(*file);
    db->SetEncryptionKey(Settings::DatabaseKey());
    // The engine keeps a file in write-ahead-log mode whenever a log lies beside it, whatever
    // its header says (and a store restored by an earlier version may say so): its latest
    // changes would then sit in that log, and a backup, a copy of the store file alone, would
    // lack them.
    db->SetJournalMode(StoreJournalMode());
    return db;
}

fw::Result CreateOnFirstRun() {
    fw::Result notCreated = fw::Result::Failed(QStringLiteral("Error - Unable To Create Database"));
    // The store counts as present as soon as its folder exists, whether or not the file does:
    // a missing file is the login window's to report ("... has been moved").
    if (StoreFile())
        return fw::Result::Done();
    const auto folder = fw::SpecialFolder::UserHome().Child(FolderName);
    if (!folder)
        return notCreated; // no home folder to make it in
    const QString passwordHash = HashMasterPassword(Settings::DefaultMasterPassword());
    // The key is the same for every store, so only the folder keeps other users out of the file.
    if (passwordHash.isEmpty() || !folder->CreateAsFolder(fw::FolderItem::Access::OwnerOnly).ok())
        return notCreated;

    Module1::Db = NewStoreObject();
    if (!Module1::Db->CreateDatabaseFile() || !createTablesAndPassRow(*Module1::Db, passwordHash)) {
        removeHalfMadeStore(*folder);
        return notCreated;
    }
    // Left connected: the first login window replaces it with a new store object.
    return fw::Result::Done();
}

fw::Result RemoveEngineFilesBeside(const fw::FolderItem& file) {
    fw::Result result = fw::Result::Done();
    // Each is tried, whatever another did; the first that stays is named.
    for (const QString& suffix : fw::Database::EngineFileSuffixes()) {
        const fw::FolderItem item(file.AbsolutePath() + suffix);
        if (const fw::Result removed = item.Delete(); !removed.ok() && result.ok())
            result = removed.under(
                QStringLiteral("A file the engine keeps beside the database could not be "
                               "removed:") +
                fw::EndOfLine() + item.AbsolutePath());
    }
    return result;
}

QString NotOpenedMessage() {
    return QStringLiteral("The database couldn't be opened - nothing was changed.");
}

fw::Result DamagedRead(const QString& engineText) {
    if (damageReported)
        return fw::Result::Done();
    damageReported = true;
    return fw::Result::Failed(
        QStringLiteral("The database is damaged - please restore from a backup.") +
        fw::EndOfLine() + engineText);
}

void ForgetReportedDamage() {
    damageReported = false;
}

QString CannotOpenMessage() {
    return QStringLiteral(
        "The database couldn't be opened or has been moved - Please restore from backup");
}

QString BusyMessage() {
    return QStringLiteral("The database is busy - nothing was changed.");
}

// --- Reads

fw::Result ReadSheet(int sheet, const RowSink& sink) {
    const SheetCatalogue::Sheet& catalogued = SheetCatalogue::sheet(sheet);
    const std::shared_ptr<fw::Database> db = Module1::Db;
    if (!db)
        return notConnected(nullptr);
    if (fw::Result connected = connectSettlingFirst(*db); !connected.ok())
        return connected;
    fw::RecordSet rs = db->SQLSelect(SheetCatalogue::SelectStatement(catalogued));
    // The columns are looked up once; each row's cells are handed on as the store gives them.
    std::vector<int> columns{rs.ColumnIndex(catalogued.keyColumn)};
    for (const QString& column : catalogued.dataColumns)
        columns.push_back(rs.ColumnIndex(column));
    std::vector<QUtf8StringView> cells(columns.size());
    while (!rs.Eof()) {
        for (size_t k = 0; k < columns.size(); ++k)
            cells[k] = rs.Utf8Value(columns[k]);
        sink(cells);
        rs.MoveNext();
    }
    rs.Close();
    db->Close();
    if (!rs.Error())
        return fw::Result::Done();
    // A lock taken elsewhere while the rows came is no damage.
    if (rs.Busy())
        return fw::Result::NotAttempted(BusyMessage());
    return DamagedRead(rs.ErrorMessage());
}

fw::ResultOr<QString> ReadPasswordHash() {
    const std::shared_ptr<fw::Database> db = Module1::Db;
    // A store another program keeps locked is whole: restoring a backup over it would lose work.
    const auto cannotOpen = [&db] {
        return db && db->Busy() ? fw::Result::NotAttempted(BusyMessage())
                                : fw::Result::Failed(CannotOpenMessage());
    };
    if (!db)
        return cannotOpen();
    // A settle that stopped says why itself: the store may be whole, and a restore would cost
    // every entry made since the backup.
    if (fw::Result connected = connectSettlingFirst(*db); !connected.ok())
        return connected.attempted() ? connected : cannotOpen();
    // A text longer than any hash is none, and is not read: a store file put here by someone
    // else could hold hundreds of megabytes there, which would take seconds.
    const qint64 firstRow = db->SQLSelect(QStringLiteral("SELECT rowid FROM ") + PassTable::Table +
                                          QStringLiteral(" LIMIT 1"))
                                .IdxField(1)
                                .StringValue()
                                .toLongLong();
    if (const std::optional<qint64> bytes =
            db->ValueBytes(PassTable::Table, PassTable::PasswordColumn, firstRow);
        bytes && *bytes > MasterPasswordHashMostBytes) {
        db->Close();
        return QString();
    }
    fw::RecordSet rs = db->SQLSelect(PassTable::SelectStatement());
    // A store without its password row cannot admit anyone: it is one that will not open.
    if (db->Error() || rs.Eof()) {
        db->Close();
        return cannotOpen();
    }
    QString hash = rs.Field(PassTable::PasswordColumn).StringValue();
    rs.Close();
    db->Close();
    return hash;
}

fw::Result CheckStillOpens() {
    const std::shared_ptr<fw::Database> db = Module1::Db;
    if (!db)
        return fw::Result::Done();
    const std::optional<fw::FolderItem> file = db->DatabaseFile();
    if (!file || !file->Exists())
        return fw::Result::Done();
    fw::Result connected = connectSettlingFirst(*db);
    if (connected.ok()) {
        db->Close();
        return fw::Result::Done();
    }
    if (connected.attempted())
        return connected;
    return db->Busy() ? fw::Result::Done() : fw::Result::Failed(CannotOpenMessage());
}

// --- Writes

fw::ResultOr<qint64> AddEntries(int sheet, const std::vector<QStringList>& entries) {
    const int count = dataColumnCount(sheet);
    const QString sql = SheetCatalogue::InsertStatement(SheetCatalogue::sheet(sheet));
    qint64 key = 0;
    const fw::Result written = write([&](fw::Database& db) {
        fw::PreparedStatement insert = prepareText(db, sql, count);
        if (db.Error())
            return engineFailure(db);
        for (const QStringList& values : entries) {
            if (!runWith(insert, values, count) || db.Error())
                return engineFailure(db);
        }
        key = db.LastRowID();
        return fw::Result::Done();
    });
    if (!written.ok())
        return written;
    return key;
}

fw::ResultOr<bool> UpdateEntry(int sheet, qint64 key, const QStringList& values) {
    const QString sql = SheetCatalogue::UpdateStatement(SheetCatalogue::sheet(sheet), key);
    qint64 changed = 0;
    const fw::Result written =
        write([&](fw::Database& db) { return runOnce(db, sql, values, &changed); });
    if (!written.ok())
        return written;
    return changed == 1;
}

fw::Result DeleteEntry(int sheet, qint64 key) {
    const QString sql = SheetCatalogue::DeleteStatement(SheetCatalogue::sheet(sheet), key);
    return write([&sql](fw::Database& db) { return runOnce(db, sql, {}); });
}

fw::Result DeleteSheet(int sheet) {
    const QString sql = SheetCatalogue::DeleteAllStatement(SheetCatalogue::sheet(sheet));
    return write([&sql](fw::Database& db) { return runOnce(db, sql, {}); });
}

fw::Result ReplaceSheet(int sheet, const fw::ListRows& rows,
                        const std::function<void()>& beforeCommit, const QString& noMemory) {
    const SheetCatalogue::Sheet& catalogued = SheetCatalogue::sheet(sheet);
    return write(
        [&](fw::Database& db) {
            try {
                if (!db.SQLExecute(SheetCatalogue::DeleteAllStatement(catalogued)))
                    return engineFailure(db);
                const int cells = 1 + dataColumnCount(sheet);
                fw::PreparedStatement insert =
                    prepareText(db, SheetCatalogue::InsertWithKeyStatement(catalogued), cells);
                if (db.Error())
                    return engineFailure(db);
                // The key column takes the decimal text as the whole number it spells.
                for (int row = 0; row < rows.ListCount(); ++row) {
                    for (int k = 0; k < cells; ++k)
                        insert.Bind(k, rows.CellUtf8(row, k));
                    if (!insert.SQLExecute())
                        return engineFailure(db);
                }
                beforeCommit();
                return fw::Result::Done();
            } catch (const std::bad_alloc&) {
                return fw::Result::Failed(noMemory);
            }
        },
        Extent::WholeTable);
}

fw::Result WritePasswordHash(const QString& hash) {
    const QString unchanged = QStringLiteral("Master Password has not changed");
    return write([&](fw::Database& db) {
        if (hash.isEmpty())
            return fw::Result::Failed(unchanged);
        qint64 changed = 0;
        if (fw::Result run = runOnce(db, PassTable::UpdateStatement(), {hash}, &changed); !run.ok())
            return run;
        // No master-password row to change: nothing may look changed.
        if (changed != 1)
            return fw::Result::Failed(
                QStringLiteral("The database holds no master password to change.") +
                fw::EndOfLine() + unchanged);
        return fw::Result::Done();
    });
}

} // namespace Store
