#pragma once

// The encrypted SQL store (SQLCipher).
//
// clang-format off
//   fw::Database db;
//   db.SetDatabaseFile(item);              // the store's FolderItem
//   db.SetEncryptionKey(key);              // set before creating or connecting
//   db.CreateDatabaseFile()                // new encrypted file, left connected; false when the
//                                          // file already exists or nothing usable was made (no
//                                          // partial file is left behind)
//   db.Connect()                           // true when the existing file opens with the key (the
//                                          // key is checked by reading); false — and no file is
//                                          // created — when it is missing, unreadable, empty,
//                                          // not a store or the key does not fit
//   db.SQLExecute(sql)                     // runs exactly one statement as written
//   fw::RecordSet rs = db.SQLSelect(sql);  // read it row by row:
//   while (!rs.Eof()) {
//       rs.Field("c1").StringValue();
//       rs.MoveNext();
//   }
//   fw::PreparedStatement ps = db.Prepare("INSERT INTO t (a, b) VALUES(?, ?)");
//   ps.BindType(0, 3); ps.BindType(1, 3);  // 3 = text (every value is bound as text)
//   ps.Bind(0, a); ps.Bind(1, b);          // "?" placeholders are numbered from 0
//   ps.SQLExecute();                       // may run again with new values
//   db.LastRowID();                        // key of the row this object inserted last; unchanged
//                                          // by Commit and Close
//   db.Commit(); db.Close();               // the same object may Connect again
// clang-format on
//
// Errors: Error() and ErrorMessage() describe the last operation — statement (prepared or not),
// select, prepare, commit, transaction step or connect — with the engine's own wording. Every
// such call returns its success as well. Nothing here is ever null: a select or prepare that fails
// still gives an object, Error() is true, the record set is at its end (Eof() true, fields "")
// and executing the failed statement fails again with the same message.
//
// Transactions: statements commit as they run unless BeginTransaction() is in effect; then
// Commit() makes everything since BeginTransaction() durable and Rollback() undoes it. Commit()
// and Rollback() outside a transaction succeed and change nothing. Close() (and destroying the
// object) rolls back an unfinished transaction. ChangedRowCount() is the number of rows the last
// statement inserted, updated or deleted.
//
// Busy store: every connection (Connect, CreateDatabaseFile) waits up to the busy timeout for a
// lock another connection — another program — holds on the file before a statement, the connect
// or the commit gives up. Busy() then tells that the failure was such a lock, not a damaged store.
// SetBusyTimeout is a test seam; the program keeps DefaultBusyTimeoutMs.
//
// Reconnecting is cheap: Close() keeps the engine's handle, with the key it derived from the
// password (tens of milliseconds of deliberate work per connect), and the next Connect() of the
// same object takes it up when the file at the path is still the same file (device, inode,
// permissions and owner) and still reads with the key; else it opens afresh. So a store moved
// away, replaced by another file, overwritten in place by another store or spoilt in place
// fails or succeeds as a fresh connect would, and changes other connections made meanwhile are
// seen. Destroying the object, setting its file or key, or a failed connect closes the handle
// for good.
//
// Record sets and prepared statements may outlive Close(); they are then empty and fail.
// One thread only, like the rest of the framework.

#include "framework/folderitem.h"

#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <memory>
#include <optional>

namespace fw {

namespace detail {
struct DatabaseState;
struct StatementHandle;
} // namespace detail

class DatabaseField {
public:
    explicit DatabaseField(QString value) : m_value(std::move(value)) {}
    // The column's value as text: text unchanged, whole numbers in decimal digits, NULL as "".
    QString StringValue() const { return m_value; }

private:
    QString m_value;
};

// Move-only: a record set is one position in one result.
class RecordSet {
public:
    RecordSet(RecordSet&&) = default;
    RecordSet& operator=(RecordSet&&) = default;
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    ~RecordSet() = default;

    // True once past the last row; at once when there are no rows (or the select failed).
    // (EOF is a C library macro, hence the spelling.)
    bool Eof() const;
    void MoveNext();
    // The named column of the current row ("" when there is no such column or no row).
    DatabaseField Field(const QString& name) const;
    // The column at `index` of the current row, counted from 1, for results whose column names
    // differ between engine versions (a pragma's); "" when there is no such column or no row.
    DatabaseField IdxField(int index) const;
    // The position of the named column (compared without case, as SQL does), or -1; and the
    // current row's value in that column as the store holds it, UTF-8, valid until MoveNext
    // (empty when there is no such column or no row). For reading many rows without a lookup
    // by name or a new string per value.
    int ColumnIndex(const QString& name) const;
    QUtf8StringView Utf8Value(int column) const;
    void Close();
    // True when the rows did not all come: the select failed, or reading stopped on an engine
    // error (a damaged page) before the last row. The rows read before it were good; Eof() is
    // true. ErrorMessage() keeps the engine's text, whatever the database object did since.
    bool Error() const { return m_failed; }
    QString ErrorMessage() const { return m_errorMessage; }
    // The failure was a lock another connection kept past the busy timeout, not damage.
    bool Busy() const { return m_busy; }

private:
    friend class Database;
    RecordSet(std::shared_ptr<detail::DatabaseState> state,
              std::shared_ptr<detail::StatementHandle> statement);
    void step();

    std::shared_ptr<detail::DatabaseState> m_state;
    std::shared_ptr<detail::StatementHandle> m_statement;
    QStringList m_columns;
    bool m_eof = true;
    bool m_failed = false;
    bool m_busy = false;
    QString m_errorMessage;
};

class PreparedStatement {
public:
    // Declares parameter `index` with a type code; 3 = text, the only type in use.
    void BindType(int index, int type);
    // Gives parameter `index` its value; it is stored unchanged, quotes and all.
    void Bind(int index, const QString& value);
    // The same for a text already in UTF-8 (copied at once).
    void Bind(int index, QUtf8StringView value);
    // Runs the statement with the values bound so far; sets the database's Error and
    // ErrorMessage and returns true on success.
    bool SQLExecute();

private:
    friend class Database;
    PreparedStatement(std::shared_ptr<detail::DatabaseState> state,
                      std::shared_ptr<detail::StatementHandle> statement, QString prepareError);

    std::shared_ptr<detail::DatabaseState> m_state;
    std::shared_ptr<detail::StatementHandle> m_statement;
    QString m_prepareError;
};

class Database {
public:
    static constexpr int DefaultBusyTimeoutMs = 5000;

    // What the engine keeps beside a database file while a change to it is unfinished: a rollback
    // journal, which holds what a change under way overwrote and is played back (undoing it) at
    // the next connect; or a write-ahead log, which holds changes not yet written into the file.
    struct ChangeBeside {
        enum class Kind { Journal, Log };
        Kind kind = Kind::Journal;
        FolderItem file;
        // Where it lies. Beside the database's path, where the engine looks (also through linked
        // folders); or, when the path's own name is a symbolic link to a file elsewhere, beside
        // the file the link leads to, where the engine looks (EnginePathOf), or beside the link,
        // where only an engine that does not follow links looks.
        enum class Place { BesidePath, BesideLinkedFile, BesideLink };
        Place place = Place::BesidePath;
        // What the user is told it is: its name, beside the database's own name; its path,
        // beside the file a link leads to.
        QString Shown() const {
            return place == Place::BesideLinkedFile ? file.AbsolutePath() : file.Name();
        }
    };
    // The journal or log that lies beside `file` and holds a change, or nothing: first where the
    // engine looks for it, beside the file the path leads to; then, when the path's own name is a
    // symbolic link to a file elsewhere, beside the link. A journal the engine would not play
    // back (empty, or with its header zeroed) holds none, nor does an empty log; anything else at
    // those names does, whatever it is.
    static std::optional<ChangeBeside> UnfinishedChangeBeside(const FolderItem& file);
    // Whether what lies at `path` holds a change of that kind, as UnfinishedChangeBeside tells.
    static bool HoldsAChange(const QString& path, ChangeBeside::Kind kind);

    // What the engine adds to a database file's name for its rollback journal, its write-ahead
    // log and the log's shared memory: "-journal", "-wal", "-shm".
    static const QStringList& EngineFileSuffixes();
    // The path beside which the engine keeps its files for the database file `file`: the file
    // the path leads to, whatever links lie on the way. That is the path itself when it names
    // that very place (through linked folders too, which the system follows to the same folder),
    // so that what the user is told names it as the user does.
    static QString EnginePathOf(const FolderItem& file);
    // The path's own name when it is a symbolic link to a file, which then lies in another place
    // (another folder, or another name); nothing when the engine's files lie beside the path
    // itself, as they do through linked folders, which the system follows to the very folder the
    // path names. No text of a path is compared: many paths name one folder.
    static std::optional<QString> LinkToElsewhere(const FolderItem& file);
    // The names where the engine keeps the journal, the log and the log's shared memory of the
    // database file `file`, each place once: beside the file the path leads to (EnginePathOf)
    // and, when the path's own name is a link to elsewhere (LinkToElsewhere), beside the link.
    static QStringList EngineFilesBeside(const FolderItem& file);

    // A name where the engine keeps a file beside `file` (EngineFilesBeside) that is another
    // file's too: a symbolic link, or a file with other names (hard links); or a journal there
    // that names another file for the engine to delete once it has played it back (a
    // super-journal). The engine would write into, or delete, that other file, so such a
    // database is never connected: the sentence saying what lies there, or nothing.
    static std::optional<QString> OtherFileBeside(const FolderItem& file);

    // Whether a connection, of this program or another, holds a lock on the database file
    // `file` leads to or on its log's shared memory (beside either name the engine uses): the
    // engine holds one on the file while a change is under way and, in write-ahead-log mode, on
    // the shared memory for as long as the database is open. What lies beside such a file is
    // that connection's work in progress, not a change left unfinished. Read from the system's
    // table of locks, so that no descriptor of the file is opened and closed (closing one would
    // drop this program's own locks on it); false when that table cannot be read.
    static bool HeldByAConnection(const FolderItem& file);

    // Applies to connections made afterwards.
    static void SetBusyTimeout(int milliseconds);

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Both end any connection, kept handle included.
    void SetDatabaseFile(const FolderItem& file);
    std::optional<FolderItem> DatabaseFile() const { return m_file; }
    // The key is kept only to open the file; it cannot be read back.
    void SetEncryptionKey(const QString& key);

    // The journal mode ("delete", say) each new connection by Connect() puts the file in, so
    // that a file found in another mode is put back in it; empty (as made): the file's own.
    void SetJournalMode(const QString& mode) { m_journalMode = mode; }

    bool CreateDatabaseFile();
    bool Connect();
    // Connects to the file as it is, for looking at a file that is not the store: nothing is
    // written, locked or made at or beside it, and a journal or log beside it is not read.
    // Statements that would write fail. Such a connection is never kept after Close().
    bool ConnectReadOnly();
    // Connects to a new, empty database held in memory and gone at Close(), for learning what
    // statements make; the file and key are not used.
    bool ConnectInMemory();
    bool IsConnected() const;
    void Close();

    bool SQLExecute(const QString& sql);
    RecordSet SQLSelect(const QString& sql);
    PreparedStatement Prepare(const QString& sql);

    // How many bytes the text or blob in `column` of the row whose key is `row` in `table`
    // holds, told by the row's header without reading the value: a value of hundreds of
    // megabytes takes seconds to read. Nothing when there is no such row, the value is no text
    // or blob, or the table keeps no row keys (WITHOUT ROWID, a view).
    std::optional<qint64> ValueBytes(const QString& table, const QString& column, qint64 row);

    bool BeginTransaction();
    bool Commit();
    bool Rollback();

    bool Error() const;
    // The last operation failed because another connection kept the store locked.
    bool Busy() const;
    // What the last failure was, told by the engine's result code (never by its wording, which
    // differs between versions): None once an operation succeeds.
    enum class Failure {
        None,
        Busy,         // another connection kept a lock beyond the busy timeout
        NotADatabase, // the file is no database, or not one for the key
        Damaged,      // the engine found the file damaged
        NoRoom,       // the disk, or the user's share of it, is full
        Other,        // anything else: an I/O error, a file that could not be opened or made
    };
    Failure LastFailure() const;
    QString ErrorMessage() const;
    qint64 LastRowID() const;
    qint64 ChangedRowCount() const;

private:
    enum class Mode { Create, Connect, ReadOnly };
    bool open(Mode mode);

    std::shared_ptr<detail::DatabaseState> m_state;
    std::optional<FolderItem> m_file;
    QString m_key;
    QString m_journalMode;
};

} // namespace fw
