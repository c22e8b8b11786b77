#include "app/store.h"

#include "app/globals.h"
#include "app/master_password_hash.h"
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "framework/listbox.h"
#include "framework/textfunctions.h"

#include <new>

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
    fw::PreparedStatement insert = db.Prepare(PassTable::InsertStatement());
    insert.BindType(0, 3);
    insert.Bind(0, passwordHash);
    if (!insert.SQLExecute() || db.ChangedRowCount() != 1)
        return false;
    return db.Commit();
}

// --- The shape of a store, compared with that of one the first run makes.

// One row of sqlite_master: what the file holds besides its rows.
struct SchemaObject {
    QString type, name, table, sql;
};

QString literal(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// Every row `sql` gives on `db`, each its first `columns` values as text; nothing when the
// select failed, and then the engine's text in `error`.
std::optional<QList<QStringList>> readRows(fw::Database& db, const QString& sql, int columns,
                                           QString& error) {
    QList<QStringList> rows;
    fw::RecordSet rs = db.SQLSelect(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int k = 1; k <= columns; ++k)
            row << rs.IdxField(k).StringValue();
        rows << row;
    }
    if (rs.Error()) {
        error = rs.ErrorMessage();
        return std::nullopt;
    }
    return rows;
}

// What the engine says of one table: its columns (name, declared type, NOT NULL, default, place
// in the primary key), the constraints it keeps in indexes of its own (UNIQUE, a primary key
// that is not the row's key) and its foreign keys. The indexes are told by kind, uniqueness and
// columns, not by the names the engine makes up for them.
struct TableShape {
    QList<QStringList> columns, constraints, foreignKeys;
};

std::optional<TableShape> readTableShape(fw::Database& db, const QString& table, QString& error) {
    TableShape shape;
    const QString name = literal(table);
    const auto columns =
        readRows(db, QStringLiteral("PRAGMA table_info(") + name + QLatin1Char(')'), 6, error);
    const auto indexes =
        readRows(db, QStringLiteral("PRAGMA index_list(") + name + QLatin1Char(')'), 5, error);
    const auto keys = readRows(
        db, QStringLiteral("PRAGMA foreign_key_list(") + name + QLatin1Char(')'), 8, error);
    if (!columns || !indexes || !keys)
        return std::nullopt;
    for (const QStringList& column : *columns)
        shape.columns << column.mid(1); // without its number
    for (const QStringList& index : *indexes) {
        // An index made by CREATE INDEX is an object of its own in sqlite_master.
        if (index.value(3) == u"c")
            continue;
        const auto indexColumns = readRows(
            db, QStringLiteral("PRAGMA index_info(") + literal(index.value(1)) + QLatin1Char(')'),
            3, error);
        if (!indexColumns)
            return std::nullopt;
        QStringList names;
        for (const QStringList& column : *indexColumns)
            names << column.value(2);
        shape.constraints << QStringList{index.value(3), index.value(2), index.value(4),
                                         names.join(QStringLiteral(", "))};
    }
    for (const QStringList& key : *keys)
        shape.foreignKeys << key.mid(2);
    return shape;
}

// What differs between the table `table` as the first run makes it (`want`) and as the
// candidate holds it (`have`), one finding per line.
QStringList tableDifferences(const QString& table, const TableShape& want, const TableShape& have,
                             const QString& wantSql, const QString& haveSql) {
    QStringList findings;
    const QString tablePrefix = QStringLiteral("table ") + table + QStringLiteral(": ");
    const auto names = [](const TableShape& shape) {
        QStringList list;
        for (const QStringList& column : shape.columns)
            list << column.value(0);
        return list;
    };
    if (names(want) != names(have))
        return {tablePrefix + QStringLiteral("columns ") + names(have).join(QStringLiteral(", ")) +
                QStringLiteral(" instead of ") + names(want).join(QStringLiteral(", "))};
    for (qsizetype i = 0; i < want.columns.size(); ++i) {
        const QStringList& w = want.columns[i];
        const QStringList& h = have.columns[i];
        const QString columnPrefix = QStringLiteral("table ") + table +
                                     QStringLiteral(", column ") + w.value(0) +
                                     QStringLiteral(": ");
        if (h.value(1) != w.value(1))
            findings << columnPrefix + QStringLiteral("declared ") +
                            (h.value(1).isEmpty() ? QStringLiteral("without a type") : h.value(1)) +
                            QStringLiteral(", not ") + w.value(1);
        if (h.value(2) != w.value(2))
            findings << columnPrefix + (h.value(2) == u"0" ? QStringLiteral("may be empty (NULL)")
                                                           : QStringLiteral("NOT NULL"));
        if (h.value(3) != w.value(3))
            findings << columnPrefix + QStringLiteral("a default value ") + h.value(3);
        if (h.value(4) != w.value(4))
            findings << columnPrefix + (h.value(4) == u"0"
                                            ? QStringLiteral("not the primary key")
                                            : QStringLiteral("part of the primary key"));
    }
    for (const QStringList& constraint : have.constraints) {
        if (want.constraints.contains(constraint))
            continue;
        const QString kind = constraint.value(0) == u"u"    ? QStringLiteral("UNIQUE")
                             : constraint.value(0) == u"pk" ? QStringLiteral("a primary key index")
                                                            : QStringLiteral("an index");
        findings << tablePrefix + kind + QStringLiteral(" on ") + constraint.value(3);
    }
    for (const QStringList& constraint : want.constraints) {
        if (!have.constraints.contains(constraint))
            findings << tablePrefix + QStringLiteral("no index on ") + constraint.value(3);
    }
    for (const QStringList& key : have.foreignKeys) {
        if (!want.foreignKeys.contains(key))
            findings << tablePrefix + QStringLiteral("a foreign key on ") + key.value(1);
    }
    // What the engine does not list (a CHECK, a collation, a conflict clause) still shows in
    // the declaration.
    if (findings.isEmpty() && haveSql != wantSql)
        findings << tablePrefix + QStringLiteral("declared as ") + haveSql;
    return findings;
}

QString withArticle(const QString& type) {
    return (type.startsWith(u'i') ? QStringLiteral("an ") : QStringLiteral("a ")) + type;
}

// Removes the store file at `file` with the journal, log and shared-memory files the engine may
// have left beside it. What will not go is left: whoever calls this has its own message to give.
void removeWithEngineFiles(const fw::FolderItem& file) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (const fw::FolderItem item(file.AbsolutePath() + suffix); item.Exists())
            static_cast<void>(item.Delete());
    }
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
    if (!db || !db->Connect())
        return notConnected(db.get());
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

// Whether the connected `candidate` is made exactly as the first run makes a store: the six
// tables with the same columns, types, keys and constraints, and nothing else — no other table,
// view, index or trigger — kept with the store's rollback journal, not a write-ahead log. The
// comparison is with a store made by the first run's own statements, in memory. A failed result
// names what differs, one finding per line (the first few).
fw::Result checkShape(fw::Database& candidate) {
    QString error;
    const auto unreadable = [&error] {
        return fw::Result::Failed(QStringLiteral("Its tables could not be read:") +
                                  fw::EndOfLine() + error);
    };
    const QString objects = QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                           "ORDER BY rowid");
    const auto readObjects = [&](fw::Database& db) -> std::optional<QList<SchemaObject>> {
        const auto rows = readRows(db, objects, 4, error);
        if (!rows)
            return std::nullopt;
        QList<SchemaObject> list;
        for (const QStringList& row : *rows)
            list << SchemaObject{row[0], row[1], row[2], row[3]};
        return list;
    };

    // The store as the first run makes it, made by the same statements in a scratch database.
    fw::Database reference;
    if (!reference.ConnectInMemory())
        return fw::Result::Failed(reference.ErrorMessage());
    for (const QString& statement : schema()) {
        if (!reference.SQLExecute(statement))
            return fw::Result::Failed(reference.ErrorMessage());
    }
    const auto want = readObjects(reference);
    const auto have = readObjects(candidate);
    if (!want)
        return fw::Result::Failed(error);
    if (!have)
        return unreadable();

    QStringList findings;
    QStringList matched;
    const auto find = [&have](const QString& name) -> const SchemaObject* {
        for (const SchemaObject& object : *have)
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
        return nullptr;
    };
    for (const SchemaObject& w : *want) {
        const SchemaObject* h = find(w.name);
        if (!h) {
            findings << QStringLiteral("no ") + w.type + u' ' + w.name;
            continue;
        }
        matched << h->name;
        if (h->type != w.type) {
            findings << h->name + QStringLiteral(" is ") + withArticle(h->type) +
                            QStringLiteral(", not ") + withArticle(w.type);
            continue;
        }
        const auto wantShape = readTableShape(reference, w.name, error);
        if (!wantShape)
            return fw::Result::Failed(error);
        const auto haveShape = readTableShape(candidate, h->name, error);
        if (!haveShape)
            return unreadable();
        findings << tableDifferences(w.name, *wantShape, *haveShape, w.sql, h->sql);
    }
    for (const SchemaObject& h : *have) {
        // The engine's own index for a table's UNIQUE or primary key goes with that table: it is
        // compared with it above, or the table is named below.
        if (matched.contains(h.name) ||
            (h.type == u"index" && h.name.startsWith(QStringLiteral("sqlite_autoindex_"))))
            continue;
        findings << withArticle(h.type) + QStringLiteral(" Zelvorin does not make: ") + h.name;
    }

    // Kept with a write-ahead log, the latest changes would sit in a file beside the store, and
    // a copy of the store alone (a backup) would lack them.
    const auto journal = readRows(candidate, QStringLiteral("PRAGMA journal_mode"), 1, error);
    if (!journal)
        return unreadable();
    const QString mode = journal->value(0).value(0).toLower();
    if (mode != StoreJournalMode())
        findings << QStringLiteral("journal mode ") + mode + QStringLiteral(", not ") +
                        StoreJournalMode();

    if (findings.isEmpty())
        return fw::Result::Done();
    // A file made to be refused could hold thousands of objects: the first few say enough.
    constexpr qsizetype shown = 5;
    if (findings.size() > shown) {
        const qsizetype more = findings.size() - (shown - 1);
        findings.resize(shown - 1);
        findings << QStringLiteral("and ") + QString::number(more) + QStringLiteral(" more");
    }
    return fw::Result::Failed(findings.join(fw::EndOfLine()));
}

// Whether the connected `candidate` may become the store, or why not. A master password that
// cannot be checked in the time a login takes would let nobody log in again; a trigger, a view, a
// constraint or a column type of someone else's making would change or lose entries behind the
// user's back.
fw::Result checkCandidate(fw::Database& candidate) {
    const QString eol = fw::EndOfLine();
    {
        // "ok" alone, or the engine's findings, one per row; the first few say enough.
        fw::RecordSet check = candidate.SQLSelect(QStringLiteral("PRAGMA quick_check(3)"));
        QStringList findings;
        for (; !check.Eof(); check.MoveNext())
            findings << check.IdxField(1).StringValue();
        if (check.Error())
            findings << check.ErrorMessage();
        if (findings != QStringList{QStringLiteral("ok")})
            return fw::Result::Failed(QStringLiteral("The chosen file is damaged:") + eol +
                                      findings.join(eol));
    }
    {
        // The login reads the table's first row and a change of master password writes row 1:
        // with any other row in the table, or row 1 missing, a changed password would not be
        // the one the next login asks for.
        fw::RecordSet pass = candidate.SQLSelect(QStringLiteral("SELECT ") + PassTable::KeyColumn +
                                                 QStringLiteral(", ") + PassTable::PasswordColumn +
                                                 QStringLiteral(" FROM ") + PassTable::Table +
                                                 QStringLiteral(" LIMIT 2"));
        if (pass.Error() || pass.Eof())
            return fw::Result::Failed(QStringLiteral("The chosen file holds no master password."));
        const QString key = pass.Field(PassTable::KeyColumn).StringValue();
        const QString hash = pass.Field(PassTable::PasswordColumn).StringValue();
        pass.MoveNext();
        if (key != u"1" || !pass.Eof() || pass.Error())
            return fw::Result::Failed(QStringLiteral("The chosen file does not keep its master "
                                                     "password in the one row Zelvorin reads and "
                                                     "changes."));
        if (!IsMasterPasswordHash(hash))
            return fw::Result::Failed(
                QStringLiteral("The master password in the chosen file is not kept in a form "
                               "Zelvorin can check: no password would open it."));
        if (IsTooCostlyToCheck(hash))
            return fw::Result::Failed(
                QStringLiteral("The master password in the chosen file is kept with a cost far "
                               "beyond Zelvorin's own: checking a password against it would "
                               "keep Zelvorin busy at every start."));
    }
    for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet) {
        fw::RecordSet rows =
            candidate.SQLSelect(SheetCatalogue::SelectStatement(SheetCatalogue::sheet(sheet)));
        if (rows.Error())
            return fw::Result::Failed(
                QStringLiteral("The chosen file lacks a table or column Zelvorin reads:") + eol +
                rows.ErrorMessage());
    }
    if (const fw::Result shape = checkShape(candidate); !shape.ok())
        return fw::Result::Failed(
            QStringLiteral("The chosen file is not made the way Zelvorin makes its database:") +
            eol + shape.message());
    return fw::Result::Done();
}

int dataColumnCount(int sheet) {
    return int(SheetCatalogue::sheet(sheet).dataColumns.size());
}

} // namespace

std::optional<fw::FolderItem> StoreFile() {
    const auto folder = fw::SpecialFolder::UserHome().Child(FolderName);
    if (!folder)
        return std::nullopt;
    return folder->Child(FileName);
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

fw::Result CheckCandidate(const fw::FolderItem& file, Candidate candidate) {
    const std::shared_ptr<fw::Database> check = NewStoreObject();
    check->SetDatabaseFile(file);
    // Seen as it comes, journal mode included.
    check->SetJournalMode(QString());
    // Where it was found it may be anyone's file: looked at read-only.
    const bool connected =
        candidate == Candidate::AsFound ? check->ConnectReadOnly() : check->Connect();
    // The object goes with its engine handle on return: nothing keeps the file open.
    return connected ? checkCandidate(*check)
                     : fw::Result::Failed(QStringLiteral("The chosen file is not a Zelvorin "
                                                         "database that can be opened."));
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
    if (!db || !db->Connect())
        return notConnected(db.get());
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
    if (!db || !db->Connect())
        return cannotOpen();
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
    if (db->Connect()) {
        db->Close();
        return fw::Result::Done();
    }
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
