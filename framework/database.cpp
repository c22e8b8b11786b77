#include "framework/database.h"

#include "framework/detail.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fw {
namespace {
int g_busyTimeoutMs = Database::DefaultBusyTimeoutMs;
} // namespace

namespace detail {

// Finalizes its statement once: a copy would finalize it a second time.
struct StatementHandle {
    sqlite3_stmt* stmt = nullptr;
    StatementHandle() = default;
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    ~StatementHandle() { finalize(); }
    void finalize() {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
};

// What tells one file from another at the same path: a file moved away, replaced by a rename or
// given other permissions no longer matches. While a connection keeps the file open its inode
// cannot be handed to a new file.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    bool operator==(const FileIdentity&) const = default;

    static std::optional<FileIdentity> of(const QString& path) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            return std::nullopt;
        return FileIdentity{info.st_dev, info.st_ino, info.st_mode, info.st_uid};
    }
};

// Shared by a database object and the record sets and statements it handed out, so that these
// can report errors and still be safe after the connection is gone.
struct DatabaseState {
    sqlite3* db = nullptr;
    // A closed connection whose engine handle is kept, with the key already derived from the
    // password (the slow part of connecting), for the next connect to the same file.
    sqlite3* kept = nullptr;
    std::optional<FileIdentity> keptFile;
    bool error = false;
    QString message;
    qint64 lastRowId = 0;
    qint64 changed = 0;
    // The last failure was a lock another connection kept beyond the busy timeout.
    bool busy = false;
    // The engine's primary result code of the last failure; SQLITE_OK after a success, and
    // SQLITE_ERROR for a failure of our own making.
    int code = SQLITE_OK;
    std::vector<std::weak_ptr<StatementHandle>> statements;

    void succeed() {
        error = false;
        busy = false;
        code = SQLITE_OK;
        message.clear();
    }
    bool fail(const QString& text, bool locked = false, int engineCode = SQLITE_ERROR) {
        error = true;
        busy = locked;
        code = locked ? SQLITE_BUSY : engineCode;
        message = text;
        return false;
    }
    bool failFromEngine() {
        const int engineCode = sqlite3_errcode(db) & 0xff;
        return fail(QString::fromUtf8(sqlite3_errmsg(db)),
                    engineCode == SQLITE_BUSY || engineCode == SQLITE_LOCKED, engineCode);
    }
    bool failNotConnected() { return fail(QStringLiteral("The database is not connected.")); }

    std::shared_ptr<StatementHandle> track(sqlite3_stmt* stmt) {
        std::erase_if(statements, [](const auto& weak) { return weak.expired(); });
        auto handle = std::make_shared<StatementHandle>();
        handle->stmt = stmt;
        statements.push_back(handle);
        return handle;
    }

    // Prepares exactly one statement; anything but blanks and comments after it is an error, so
    // a text can never smuggle in a second statement.
    sqlite3_stmt* prepare(const QString& sql) {
        if (!db) {
            failNotConnected();
            return nullptr;
        }
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, &tail) !=
            SQLITE_OK) {
            failFromEngine();
            return nullptr;
        }
        if (!stmt) {
            fail(QStringLiteral("The statement text is empty."));
            return nullptr;
        }
        if (tail && *tail) {
            sqlite3_stmt* extra = nullptr;
            const int rc = sqlite3_prepare_v2(db, tail, -1, &extra, nullptr);
            sqlite3_finalize(extra);
            if (rc != SQLITE_OK || extra) {
                sqlite3_finalize(stmt);
                fail(QStringLiteral("Only one statement may be run at a time."));
                return nullptr;
            }
        }
        return stmt;
    }

    // Steps a statement once; SQLITE_ROW, SQLITE_DONE or an error (recorded). Our own
    // housekeeping statements (transactions, the key probe) leave the row counts alone.
    int step(sqlite3_stmt* stmt, bool counts = true) {
        const qint64 before = sqlite3_total_changes(db);
        const qint64 insertedBefore = sqlite3_last_insert_rowid(db);
        const int rc = sqlite3_step(stmt);
        if (counts) {
            changed = sqlite3_total_changes(db) - before;
            // The engine's value starts again at 0 with each connection; ours is the key of the
            // row this object inserted last, so only a new insert changes it.
            if (const qint64 inserted = sqlite3_last_insert_rowid(db); inserted != insertedBefore)
                lastRowId = inserted;
        }
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            succeed();
        else
            failFromEngine();
        return rc;
    }

    // Runs a statement to its end.
    bool run(sqlite3_stmt* stmt, bool counts = true) {
        int rc;
        while ((rc = step(stmt, counts)) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    }

    // Whether the freshly connected handle reads as a store: a wrong key or a file that is no
    // store is only noticed when something is read, and an empty file would read as an empty
    // database, which no store ever is (its first page is written when it is made).
    bool probe() {
        if (!execute("SELECT count(*) FROM sqlite_master"))
            return false;
        sqlite3_stmt* stmt = prepare(QStringLiteral("PRAGMA page_count"));
        if (!stmt)
            return false;
        const bool read = step(stmt, false) == SQLITE_ROW;
        const qint64 pages = read ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        if (!read)
            return false;
        if (pages == 0)
            return fail(QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)), false, SQLITE_NOTADB);
        succeed();
        return true;
    }

    bool execute(const char* sql) {
        if (!db)
            return failNotConnected();
        sqlite3_stmt* stmt = prepare(QString::fromUtf8(sql));
        if (!stmt)
            return false;
        const bool ok = run(stmt, false);
        sqlite3_finalize(stmt);
        return ok;
    }

    // Ends the connection as far as every caller can tell: an unfinished transaction is rolled
    // back and the record sets and statements handed out are finished. With `keep` the engine's
    // handle stays open for takeUpKept(); otherwise it is closed, and so is any kept one.
    void close(bool keep = false) {
        if (db) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            for (const auto& weak : statements) {
                if (auto handle = weak.lock())
                    handle->finalize();
            }
            statements.clear();
            if (keep && keptFile) {
                kept = std::exchange(db, nullptr);
                return;
            }
            sqlite3_close(std::exchange(db, nullptr));
        }
        if (!keep)
            dropKept();
    }

    void dropKept() {
        sqlite3_close(std::exchange(kept, nullptr));
        keptFile.reset();
    }

    // Connects through the kept handle when the file at `path` is still the one it has open and
    // still reads with the key it derived. Nothing (and nothing kept) when there is none, the
    // file changed or it no longer reads: a fresh open decides. A lock held elsewhere is the
    // one failure reported from here, as a fresh open would meet it too.
    std::optional<bool> takeUpKept(const QString& path) {
        if (!kept)
            return std::nullopt;
        if (!keptFile || FileIdentity::of(path) != keptFile) {
            dropKept();
            return std::nullopt;
        }
        db = std::exchange(kept, nullptr);
        // The timeout may have been set anew since this handle was opened.
        sqlite3_busy_timeout(db, g_busyTimeoutMs);
        // Another connection may have changed, spoilt or locked the file meanwhile; the engine
        // notices when it reads. Another store copied over this one in place keeps the inode
        // but brings its own salt, so the key derived for the old one no longer reads it: only a
        // fresh open, which derives the key anew, can tell such a store from a spoilt one.
        if (!probe()) {
            const QString failure = message;
            const bool locked = busy;
            close();
            if (locked)
                return fail(failure, locked);
            return std::nullopt;
        }
        return true;
    }
};

} // namespace detail

// --- RecordSet

RecordSet::RecordSet(std::shared_ptr<detail::DatabaseState> state,
                     std::shared_ptr<detail::StatementHandle> statement)
    : m_state(std::move(state)), m_statement(std::move(statement)) {
    if (!m_statement || !m_statement->stmt)
        return;
    const int count = sqlite3_column_count(m_statement->stmt);
    for (int i = 0; i < count; ++i)
        m_columns << QString::fromUtf8(sqlite3_column_name(m_statement->stmt, i));
    step();
}

void RecordSet::step() {
    if (!m_statement || !m_statement->stmt || !m_state->db) {
        m_eof = true;
        return;
    }
    const int rc = m_state->step(m_statement->stmt);
    m_eof = rc != SQLITE_ROW;
    if (m_eof && rc != SQLITE_DONE) {
        m_failed = true;
        m_busy = m_state->busy;
        m_errorMessage = m_state->message;
    }
    if (m_eof)
        m_statement->finalize();
}

bool RecordSet::Eof() const {
    return m_eof || !m_statement || !m_statement->stmt;
}

void RecordSet::MoveNext() {
    if (!Eof())
        step();
}

int RecordSet::ColumnIndex(const QString& name) const {
    qsizetype column = m_columns.indexOf(name);
    // Column names compare without case in SQL.
    for (qsizetype i = 0; i < m_columns.size() && column < 0; ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            column = i;
    return static_cast<int>(column);
}

QUtf8StringView RecordSet::Utf8Value(int column) const {
    if (Eof() || column < 0 || column >= m_columns.size())
        return {};
    sqlite3_stmt* stmt = m_statement->stmt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QUtf8StringView(text, sqlite3_column_bytes(stmt, column)) : QUtf8StringView();
}

DatabaseField RecordSet::Field(const QString& name) const {
    return DatabaseField(detail::textOfUtf8(Utf8Value(ColumnIndex(name))));
}

DatabaseField RecordSet::IdxField(int index) const {
    return DatabaseField(detail::textOfUtf8(Utf8Value(index - 1)));
}

void RecordSet::Close() {
    if (m_statement)
        m_statement->finalize();
    m_eof = true;
}

// --- PreparedStatement

PreparedStatement::PreparedStatement(std::shared_ptr<detail::DatabaseState> state,
                                     std::shared_ptr<detail::StatementHandle> statement,
                                     QString prepareError)
    : m_state(std::move(state)), m_statement(std::move(statement)),
      m_prepareError(std::move(prepareError)) {}

void PreparedStatement::BindType(int, int) {
    // Every value is bound as text (code 3); text columns keep it unchanged.
}

void PreparedStatement::Bind(int index, const QString& value) {
    Bind(index, QUtf8StringView(value.toUtf8()));
}

void PreparedStatement::Bind(int index, QUtf8StringView value) {
    if (!m_statement || !m_statement->stmt)
        return;
    if (sqlite3_bind_text(m_statement->stmt, index + 1, value.data() ? value.data() : "",
                          static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        m_state->failFromEngine();
        // Remembered so that executing reports the bad parameter rather than running without it.
        m_prepareError = m_state->message;
    }
}

bool PreparedStatement::SQLExecute() {
    if (!m_prepareError.isEmpty())
        return m_state->fail(m_prepareError);
    if (!m_statement || !m_statement->stmt || !m_state->db)
        return m_state->failNotConnected();
    return m_state->run(m_statement->stmt);
}

// --- Database

namespace {

// The paths the engine's files are named after, each place once: the one the engine uses, then
// the link's own when it leads elsewhere.
QStringList enginePathsOf(const FolderItem& file) {
    QStringList paths{Database::EnginePathOf(file)};
    if (const std::optional<QString> link = Database::LinkToElsewhere(file))
        paths << *link;
    return paths;
}

} // namespace

QString Database::EnginePathOf(const FolderItem& file) {
    // The engine follows a link at the file's own name to the file it leads to, and names its
    // files after that; linked folders on the way it leaves to the system, which finds the same
    // folder through them.
    if (!LinkToElsewhere(file))
        return file.AbsolutePath();
    return detail::RealPathOf(file.AbsolutePath()).value_or(file.AbsolutePath());
}

std::optional<QString> Database::LinkToElsewhere(const FolderItem& file) {
    // Only a link at the file's own name leads the engine elsewhere: linked folders on the way
    // lead to the very folder the path names. A link that leads nowhere, or round in a loop,
    // leads the engine nowhere either.
    const QString named = file.AbsolutePath();
    struct stat info {};
    if (::lstat(QFile::encodeName(named).constData(), &info) != 0 || !S_ISLNK(info.st_mode) ||
        !detail::RealPathOf(named))
        return std::nullopt;
    return named;
}

const QStringList& Database::EngineFileSuffixes() {
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")};
    return suffixes;
}

QStringList Database::EngineFilesBeside(const FolderItem& file) {
    QStringList beside;
    for (const QString& path : enginePathsOf(file)) {
        for (const QString& suffix : EngineFileSuffixes())
            beside << path + suffix;
    }
    return beside;
}

namespace {

// Whether the journal at `path` ends by naming a super-journal: the file that ties together the
// journals of one change to several databases at once. The engine, playing such a journal back,
// deletes the file it names (whatever file that is) once no journal names it any more. Zelvorin
// never changes several databases at once, so none of its journals ends so; only the marker the
// engine ends that name with is looked at.
bool namesASuperJournal(const QString& path) {
    static constexpr std::array<unsigned char, 8> marker = {0xd9, 0xd5, 0x05, 0xf9,
                                                            0x20, 0xa1, 0x63, 0xd7};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    std::array<unsigned char, 8> end{};
    const bool ends = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      info.st_size >= off_t(end.size()) &&
                      ::pread(fd, end.data(), end.size(), info.st_size - off_t(end.size())) ==
                          ssize_t(end.size()) &&
                      end == marker;
    ::close(fd);
    return ends;
}

} // namespace

std::optional<QString> Database::OtherFileBeside(const FolderItem& file) {
    for (const QString& path : EngineFilesBeside(file)) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        const QString name = FolderItem(path).Name();
        if (path.endsWith(QStringLiteral("-journal")) && namesASuperJournal(path))
            return QStringLiteral("Beside the database lies a journal that names another file: ") +
                   name +
                   QStringLiteral(". It was left by a change to several databases at once, and "
                                  "the engine, playing it back, would delete the file it names.");
        if (S_ISLNK(info.st_mode))
            return QStringLiteral("Beside the database lies a symbolic link where the engine "
                                  "keeps a file of its own: ") +
                   name + QStringLiteral(". The engine would write into the file it leads to.");
        if (S_ISREG(info.st_mode) && info.st_nlink > 1)
            return QStringLiteral("Beside the database lies a file with other names (hard links) "
                                  "where the engine keeps a file of its own: ") +
                   name +
                   QStringLiteral(". The engine would write into it, and so into the file "
                                  "of each other name.");
    }
    return std::nullopt;
}

bool Database::HeldByAConnection(const FolderItem& file) {
    // The files a lock would be on, by device and inode: as the table of locks names them.
    std::vector<std::pair<dev_t, ino_t>> files;
    for (const QString& path : enginePathsOf(file)) {
        for (const QString& name : {path, path + QStringLiteral("-shm")}) {
            struct stat info {};
            if (::stat(QFile::encodeName(name).constData(), &info) == 0)
                files.emplace_back(info.st_dev, info.st_ino);
        }
    }
    if (files.empty())
        return false;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // "1: POSIX  ADVISORY  READ 10398 fe:00:10952804 128 128"; a waiter's line has "->" after
    // the number, and its lock is not held yet.
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.value(1) == "->")
            continue;
        const QList<QByteArray> id = fields.value(5).split(':');
        if (id.size() != 3)
            continue;
        bool ok[3] = {false, false, false};
        const unsigned major = id[0].toUInt(&ok[0], 16);
        const unsigned minor = id[1].toUInt(&ok[1], 16);
        const qulonglong inode = id[2].toULongLong(&ok[2]);
        if (!ok[0] || !ok[1] || !ok[2])
            continue;
        for (const auto& [device, number] : files) {
            if (major == ::major(device) && minor == ::minor(device) && inode == number)
                return true;
        }
    }
    return false;
}

bool Database::HoldsAChange(const QString& path, ChangeBeside::Kind kind) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return false; // nothing there the engine would find
    if (S_ISREG(info.st_mode) && info.st_size == 0)
        return false;
    if (kind == ChangeBeside::Kind::Journal && S_ISREG(info.st_mode)) {
        // A journal whose first byte is zero was finished with and is never played back. Opened
        // without waiting: what is there may have become a pipe meanwhile.
        char first = 1;
        if (const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
            struct stat opened {};
            if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::read(fd, &first, 1) != 1)
                first = 0; // emptied meanwhile
            ::close(fd);
        }
        if (first == 0)
            return false;
    }
    return true;
}

std::optional<Database::ChangeBeside> Database::UnfinishedChangeBeside(const FolderItem& file) {
    using Place = ChangeBeside::Place;
    const std::optional<QString> link = LinkToElsewhere(file);
    const std::pair<QString, Place> places[] = {
        {EnginePathOf(file), link ? Place::BesideLinkedFile : Place::BesidePath},
        {link.value_or(QString()), Place::BesideLink}};
    for (const auto& [path, place] : places) {
        if (path.isEmpty())
            continue;
        for (const ChangeBeside::Kind kind :
             {ChangeBeside::Kind::Journal, ChangeBeside::Kind::Log}) {
            const QString beside =
                path + (kind == ChangeBeside::Kind::Journal ? QStringLiteral("-journal")
                                                            : QStringLiteral("-wal"));
            if (HoldsAChange(beside, kind))
                return ChangeBeside{kind, FolderItem(beside), place};
        }
    }
    return std::nullopt;
}

Database::Database() : m_state(std::make_shared<detail::DatabaseState>()) {}

Database::~Database() {
    m_state->close();
}

void Database::SetDatabaseFile(const FolderItem& file) {
    m_state->close();
    m_file = file;
}

void Database::SetEncryptionKey(const QString& key) {
    m_state->close();
    m_key = key;
}

bool Database::open(Mode mode) {
    const bool create = mode == Mode::Create;
    m_state->close(mode == Mode::Connect);
    // Read as it lies, the file alone is looked at; otherwise the engine opens, and writes,
    // whatever lies at the names of its own files beside it: a kept handle too, at its next
    // change.
    if (m_file && mode != Mode::ReadOnly) {
        if (std::optional<QString> other = OtherFileBeside(*m_file)) {
            m_state->close();
            return m_state->fail(*other);
        }
    }
    if (m_file && mode == Mode::Connect) {
        if (const std::optional<bool> connected = m_state->takeUpKept(m_file->AbsolutePath()))
            return *connected;
    }
    if (!m_file)
        return m_state->fail(QStringLiteral("No database file was given."));
    // Without a key the file would be written in the clear.
    if (m_key.isEmpty())
        return m_state->fail(QStringLiteral("No encryption key was given."));
    const QString path = m_file->AbsolutePath();
    const QFileInfo info(path);
    if (create ? info.exists() : !info.isFile())
        return m_state->fail(create ? QStringLiteral("The database file already exists.")
                                    : QStringLiteral("The database file does not exist."));

    // The store is the user's alone whatever the umask; the engine gives its journal the store's
    // mode. So the file is made here, empty and 0600, before the engine writes to it.
    if (create) {
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::fchmod(fd, 0600) != 0) {
            const QString reason = qt_error_string(errno);
            if (fd >= 0) {
                ::close(fd);
                QFile::remove(path);
            }
            return m_state->fail(reason);
        }
        ::close(fd);
    }

    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    QByteArray name = QFile::encodeName(path);
    if (mode == Mode::ReadOnly) {
        // "Immutable": read as it is, with no lock taken and no journal, log or shared-memory
        // file looked for or made beside it.
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = QByteArrayLiteral("file:") + name.toPercentEncoding("/") +
               QByteArrayLiteral("?immutable=1");
    }
    if (const int opened = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
        opened != SQLITE_OK) {
        m_state->fail(db ? QString::fromUtf8(sqlite3_errmsg(db))
                         : QStringLiteral("The database could not be opened."),
                      false, opened & 0xff);
        sqlite3_close(db);
        if (create)
            QFile::remove(path);
        return false;
    }
    m_state->db = db;
    // Another program working on the store holds its lock for a moment: wait for it rather than
    // fail at once.
    sqlite3_busy_timeout(db, g_busyTimeoutMs);
    const QByteArray key = m_key.toUtf8();
    bool ok = sqlite3_key(db, key.constData(), static_cast<int>(key.size())) == SQLITE_OK;
    if (!ok)
        m_state->failFromEngine();
    if (ok && create) {
        // Writing the header makes the file and fixes its encryption now, not at the first table.
        ok = m_state->execute("PRAGMA user_version = 1") &&
             m_state->execute("PRAGMA user_version = 0");
    }
    if (ok)
        ok = m_state->probe();
    if (!ok) {
        const QString message = m_state->message;
        const bool busy = m_state->busy;
        const int code = m_state->code;
        m_state->close();
        if (create)
            QFile::remove(path);
        return m_state->fail(message, busy, code);
    }
    // Leaving write-ahead-log mode plays the log into the file and removes it. Another program
    // keeping the file open in that mode may hold this off; the connection still works as it is.
    if (mode == Mode::Connect && !m_journalMode.isEmpty())
        m_state->execute(("PRAGMA journal_mode = " + m_journalMode.toUtf8()).constData());
    // Only a connection that sees the file as others change it is worth keeping.
    if (mode != Mode::ReadOnly)
        m_state->keptFile = detail::FileIdentity::of(path);
    m_state->succeed();
    return true;
}

bool Database::CreateDatabaseFile() {
    return open(Mode::Create);
}

bool Database::Connect() {
    return open(Mode::Connect);
}

bool Database::ConnectReadOnly() {
    return open(Mode::ReadOnly);
}

bool Database::ConnectInMemory() {
    m_state->close();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        m_state->fail(db ? QString::fromUtf8(sqlite3_errmsg(db))
                         : QStringLiteral("The database could not be opened."));
        sqlite3_close(db);
        return false;
    }
    m_state->db = db;
    m_state->succeed();
    return true;
}

bool Database::IsConnected() const {
    return m_state->db != nullptr;
}

void Database::Close() {
    m_state->close(true);
}

bool Database::SQLExecute(const QString& sql) {
    sqlite3_stmt* stmt = m_state->prepare(sql);
    if (!stmt)
        return false;
    const bool ok = m_state->run(stmt);
    sqlite3_finalize(stmt);
    return ok;
}

RecordSet Database::SQLSelect(const QString& sql) {
    sqlite3_stmt* stmt = m_state->prepare(sql);
    if (!stmt) {
        RecordSet failed(m_state, nullptr);
        failed.m_failed = true;
        failed.m_busy = m_state->busy;
        failed.m_errorMessage = m_state->message;
        return failed;
    }
    return RecordSet(m_state, m_state->track(stmt));
}

PreparedStatement Database::Prepare(const QString& sql) {
    sqlite3_stmt* stmt = m_state->prepare(sql);
    if (!stmt)
        return PreparedStatement(m_state, nullptr, m_state->message);
    m_state->succeed();
    return PreparedStatement(m_state, m_state->track(stmt), QString());
}

std::optional<qint64> Database::ValueBytes(const QString& table, const QString& column,
                                           qint64 row) {
    if (!m_state->db) {
        m_state->failNotConnected();
        return std::nullopt;
    }
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(m_state->db, "main", table.toUtf8().constData(),
                          column.toUtf8().constData(), row, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        m_state->failFromEngine();
        return std::nullopt;
    }
    const qint64 bytes = sqlite3_blob_bytes(blob);
    sqlite3_blob_close(blob);
    m_state->succeed();
    return bytes;
}

bool Database::BeginTransaction() {
    return m_state->execute("BEGIN IMMEDIATE");
}

bool Database::Commit() {
    if (!m_state->db)
        return m_state->failNotConnected();
    if (sqlite3_get_autocommit(m_state->db)) {
        m_state->succeed();
        return true;
    }
    return m_state->execute("COMMIT");
}

bool Database::Rollback() {
    if (!m_state->db)
        return m_state->failNotConnected();
    if (sqlite3_get_autocommit(m_state->db)) {
        m_state->succeed();
        return true;
    }
    return m_state->execute("ROLLBACK");
}

bool Database::Error() const {
    return m_state->error;
}

bool Database::Busy() const {
    return m_state->error && m_state->busy;
}

Database::Failure Database::LastFailure() const {
    if (!m_state->error)
        return Failure::None;
    if (m_state->busy)
        return Failure::Busy;
    switch (m_state->code) {
    case SQLITE_NOTADB:
        return Failure::NotADatabase;
    case SQLITE_CORRUPT:
        return Failure::Damaged;
    case SQLITE_FULL:
        return Failure::NoRoom;
    default:
        return Failure::Other;
    }
}

void Database::SetBusyTimeout(int milliseconds) {
    g_busyTimeoutMs = milliseconds;
}

QString Database::ErrorMessage() const {
    return m_state->message;
}

qint64 Database::LastRowID() const {
    return m_state->lastRowId;
}

qint64 Database::ChangedRowCount() const {
    return m_state->changed;
}

} // namespace fw
