#include "app/store.h"

#include "app/globals.h"
#include "app/master_password_hash.h"
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "framework/listbox.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"

#include "framework/date.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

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

// Why `what` cannot be held still while `beside` lies beside it.
QString leftBeside(const fw::Database::ChangeBeside& beside, const QString& what) {
    const QString name = beside.file.Name();
    if (std::optional<QString> notAFile = NotAFileBeside(beside, what))
        return *std::move(notAFile);
    if (beside.kind == fw::Database::ChangeBeside::Kind::Journal)
        return QStringLiteral("A change to ") + what +
               QStringLiteral(" was never finished and could not be undone: what it overwrote "
                              "still waits in the file beside it, ") +
               name + u'.';
    return QStringLiteral("Changes to ") + what + QStringLiteral(" wait in the file beside it, ") +
           name + QStringLiteral(", and could not be written into it.");
}

// Whether this user may write the file `file` leads to (a read-only file, or one on a read-only
// file system, may not be).
bool writable(const fw::FolderItem& file) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(file.AbsolutePath()).constData(), W_OK,
                       AT_EACCESS) == 0;
}

// Whether the files at `a` and `b` hold the same bytes; false when either cannot be read.
bool sameBytes(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    constexpr qint64 chunk = 1 << 20;
    while (!first.atEnd()) {
        const QByteArray left = first.read(chunk);
        if (left.isEmpty() || left != second.read(chunk))
            return false;
    }
    return true;
}

// The store file as it lay and the engine's files beside it, copied before the engine was let
// settle them, into a folder of their own beside the file, under their own names. Nothing in it
// is ever given to the engine, so whatever the engine makes of what lay beside the file (a journal
// names no database: another database's is played back as readily as the file's own), the user
// keeps what was there.
class KeptAsItLay {
public:
    KeptAsItLay(fw::FolderItem folder, QString file, QString real)
        : m_folder(std::move(folder)), m_file(std::move(file)), m_real(std::move(real)) {}

    // Copies the file and each of the engine's files beside it into the folder.
    fw::Result Copy() {
        if (fw::Result copied = fw::FolderItem(m_real).CopyFileTo(copyOf(m_real)); !copied.ok())
            return copied;
        for (const QString& path : filesBeside()) {
            if (fw::Result copied = fw::FolderItem(path).CopyFileTo(copyOf(path)); !copied.ok())
                return copied;
        }
        return fw::Result::Done();
    }

    // The sentence that tells the user where it all is.
    QString Sentence() const {
        return QStringLiteral("The database file as it lay, and what lay beside it, are kept "
                              "in:") +
               fw::EndOfLine() + m_folder.AbsolutePath();
    }

    // Whether the file and each of the engine's files beside it still hold what was copied.
    bool Untouched() const {
        if (!sameBytes(m_real, copyOf(m_real).AbsolutePath()))
            return false;
        for (const QString& path : fw::Database::EngineFilesBeside(fw::FolderItem(m_file))) {
            const QString copy = copyOf(path).AbsolutePath();
            if (QFileInfo::exists(copy) && !sameBytes(path, copy))
                return false;
        }
        return true;
    }

    // Takes the folder away: the engine settled nothing.
    void Discard() const { QDir(m_folder.AbsolutePath()).removeRecursively(); }

    // Writes the folder's names to disk with the files' bytes, before the engine is let change
    // the file: a power cut must not leave the change made and the copies gone.
    void Flush() const {
        for (const QString& folder : {m_folder.AbsolutePath(), m_folder.Parent()->AbsolutePath()}) {
            const int fd =
                ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        }
    }

    // Puts the file back as it lay, when the engine changed it, and sets aside what the engine
    // left at its names beside it.
    fw::Result PutBack() const {
        if (!sameBytes(m_real, copyOf(m_real).AbsolutePath())) {
            if (fw::Result back = copyOf(m_real).CopyFileTo(fw::FolderItem(m_real)); !back.ok())
                return back.under(QStringLiteral("It could not be put back as it lay."));
        }
        return SetAsideWhatIsLeft();
    }

    // Takes each of the engine's files still beside the file from its name: what it held is in
    // the folder already when it is what was copied; otherwise it is moved there too, as
    // "<name> (as the engine left it)". The log's shared memory is only the engine's index of the
    // log, rebuilt from it: it is removed.
    fw::Result SetAsideWhatIsLeft() const {
        for (const QString& path : filesBeside()) {
            const fw::FolderItem item(path);
            fw::Result gone = fw::Result::Done();
            if (path.endsWith(QStringLiteral("-shm")) ||
                sameBytes(path, copyOf(path).AbsolutePath())) {
                gone = item.Delete();
            } else {
                const fw::FolderItem aside(m_folder.AbsolutePath() + u'/' + item.Name() +
                                           QStringLiteral(" (as the engine left it)"));
                gone = item.MoveFileTo(aside);
                if (!gone.ok() && item.CopyFileTo(aside).ok())
                    gone = item.Delete();
            }
            if (!gone.ok())
                return gone.under(QStringLiteral("A file beside the database could not be set "
                                                 "aside:") +
                                  fw::EndOfLine() + path);
        }
        return fw::Result::Done();
    }

private:
    // The files that lie at the engine's names beside the file now (links and folders there are
    // refused before anything is kept).
    QStringList filesBeside() const {
        QStringList files;
        for (const QString& path : fw::Database::EngineFilesBeside(fw::FolderItem(m_file))) {
            struct stat info {};
            if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
                files << path;
        }
        return files;
    }

    // Where the copy of the file at `path` goes: its own name in the folder, so that the folder
    // holds what lay there as it lay, the kept store with its journal or log beside it. Restore
    // so refuses the kept store, as it does any file with an unfinished change beside it: which
    // of the two holds the user's entries (the file without a journal of another database, or
    // with its own journal played back) is for the user to tell, never for the engine or for
    // Zelvorin. Beside a store that is a symbolic link, the engine's files beside the file it
    // leads to may have the names of those beside the link: they are told apart.
    fw::FolderItem copyOf(const QString& path) const {
        const fw::FolderItem item(path);
        const bool besideTheLink = item.Parent() == fw::FolderItem(m_file).Parent();
        return fw::FolderItem(m_folder.AbsolutePath() + u'/' + item.Name() +
                              (path == m_real || besideTheLink
                                   ? QString()
                                   : QStringLiteral(" (beside the file the link leads to)")));
    }

    fw::FolderItem m_folder;
    QString m_file; // the path the store is known by
    QString m_real; // the file it leads to
};

// Makes the folder "ZLRKept-<date>" beside `file` (a free name: "-2" and so on after it) and
// keeps in it the file as it lies and each of the engine's files beside it. Nothing is left of a
// keeping that failed.
fw::ResultOr<KeptAsItLay> keepAsItLies(const fw::FolderItem& file) {
    const std::optional<QString> real = fw::detail::RealPathOf(file.AbsolutePath());
    const std::optional<fw::FolderItem> parent = file.Parent();
    if (!real || !parent)
        return fw::Result::Failed(QStringLiteral("The database file cannot be found."));
    const fw::Date now;
    const QString stamp = QStringLiteral("ZLRKept-%1-%2-%3-%4%5-%6")
                              .arg(now.Year())
                              .arg(now.Month())
                              .arg(now.Day())
                              .arg(now.Hour())
                              .arg(now.Minute(), 2, 10, QLatin1Char('0'))
                              .arg(now.Second(), 2, 10, QLatin1Char('0'));
    QString folder;
    for (int n = 1;; ++n) {
        folder = parent->AbsolutePath() + u'/' + stamp +
                 (n > 1 ? QStringLiteral("-") + QString::number(n) : QString());
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
            break;
        if (errno != EEXIST || n >= 1000)
            return fw::Result::Failed(qt_error_string(errno) + fw::EndOfLine() + folder);
    }
    KeptAsItLay kept(fw::FolderItem(folder), file.AbsolutePath(), *real);
    if (fw::Result copied = kept.Copy(); !copied.ok()) {
        kept.Discard();
        return copied;
    }
    kept.Flush();
    return kept;
}

// Why the file `db` has just settled is not sound: it did not open with the key (`connected`
// false) or fails the engine's quick check; nothing when it is sound.
std::optional<QString> settledUnsound(fw::Database& db, bool connected) {
    if (!connected)
        return QStringLiteral("it no longer opens (") + db.ErrorMessage() + QStringLiteral(").");
    fw::RecordSet check = db.SQLSelect(QStringLiteral("PRAGMA quick_check"));
    const QString verdict = check.IdxField(1).StringValue();
    if (check.Error() || check.Eof())
        return QStringLiteral("the engine cannot check it (") + check.ErrorMessage() +
               QStringLiteral(").");
    check.Close();
    if (verdict != u"ok") {
        // The first of what may be hundreds of lines, one a damaged page.
        const qsizetype end = verdict.indexOf(u'\n');
        return QStringLiteral("the engine finds it damaged (") +
               (end < 0 ? verdict : verdict.left(end) + QStringLiteral(" …")) +
               QStringLiteral(").");
    }
    return std::nullopt;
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

// What is said of a settle that passed the check: the engine cannot tell whose journal it played
// back, so what it undid may be more than a change of this store's.
QString settledSentence() {
    return QStringLiteral(" The database engine has settled it, which may have set entries back "
                          "to what they were before; the database as it was before is kept.");
}

// When a change left unfinished lies beside the store file `store`, settles it as WhileHeldStill
// does, the file as it lay and what lay beside it kept first; what the user must then be told
// (where it is kept, and whether the settled store had to be put back as it lay). Empty when
// nothing was kept: nothing lay there, or what lies there is for the connection to meet (a
// folder, a store this user may only read, another program's lock).
fw::ResultOr<QString> settleKeepingFirst(const fw::FolderItem& store) {
    const std::optional<fw::Database::ChangeBeside> found =
        fw::Database::UnfinishedChangeBeside(store);
    if (!found || NotAFileBeside(*found, QString()) || !writable(store))
        return QString();
    QString kept;
    const fw::Result settled = WhileHeldStill(
        store, QStringLiteral("the database"), Purpose::Copy, Beside::KeepThenSettle,
        [] { return fw::Result::Done(); }, &kept);
    if (kept.isEmpty()) {
        // Another program's lock: what lies beside is its change under way, which the engine
        // leaves alone. Anything else kept the store from being kept (no room, a name shared
        // with another file): then the engine must not be given it either.
        if (settled.ok() || !settled.attempted())
            return QString();
        return settled;
    }
    const QString unfinished =
        QStringLiteral("A change to the database was left unfinished beside it.");
    return settled.ok() ? unfinished + settledSentence() + fw::EndOfLine() + fw::EndOfLine() + kept
                        : unfinished + fw::EndOfLine() + fw::EndOfLine() + settled.message();
}

// Connects the store object `db`. The engine settles what lies beside a file as it connects,
// whoever's it is: so it never does alone. Anything there is settled first with everything kept
// (settleKeepingFirst), and the user is told at once where.
bool connectKeepingFirst(fw::Database& db) {
    if (const std::optional<fw::FolderItem> file = db.DatabaseFile(); file && file->Exists()) {
        const fw::ResultOr<QString> told = settleKeepingFirst(*file);
        if (!told.ok()) {
            fw::MsgBox(told.message());
            return false;
        }
        if (!told->isEmpty())
            fw::MsgBox(*told);
    }
    return db.Connect();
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
    if (!db || !connectKeepingFirst(*db))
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

fw::Result WhileHeldStill(const fw::FolderItem& file, const QString& what, Purpose purpose,
                          Beside beside, const std::function<fw::Result()>& work, QString* kept) {
    if (kept)
        kept->clear();
    const auto busy = [&what] {
        return fw::Result::NotAttempted(QStringLiteral("Another program is changing ") + what +
                                        QStringLiteral(" right now: try again once it has "
                                                       "finished."));
    };
    // What lies beside a file that is not there belongs to none: it is never played back.
    if (!file.Exists())
        return work();
    if (std::optional<QString> other = fw::Database::OtherFileBeside(file))
        return fw::Result::Failed(*std::move(other) +
                                  QStringLiteral(" Zelvorin leaves it as it is: move it away, "
                                                 "then try again."));
    const std::optional<fw::Database::ChangeBeside> found =
        fw::Database::UnfinishedChangeBeside(file);
    if (found && (beside == Beside::Refuse || NotAFileBeside(*found, what)))
        return fw::Result::Failed(leftBeside(*found, what));
    // A file this user may only read (or on a file system that is) can be copied, under a read
    // lock, but neither replaced nor settled.
    const bool canWrite = writable(file);
    if (!canWrite) {
        const QString readOnly = QStringLiteral("The database file is read-only, so ");
        if (purpose == Purpose::Replace)
            return fw::Result::Failed(readOnly + QStringLiteral("it cannot be replaced:") +
                                      fw::EndOfLine() + file.AbsolutePath());
        if (found)
            return fw::Result::Failed(readOnly + QStringLiteral("what lies beside it (") +
                                      found->file.Name() +
                                      QStringLiteral(") cannot be settled into it:") +
                                      fw::EndOfLine() + file.AbsolutePath());
    }
    std::optional<KeptAsItLay> keeping;
    if (found) {
        fw::ResultOr<KeptAsItLay> made = keepAsItLies(file);
        if (!made.ok())
            return made.under(QStringLiteral("Before the engine settles what lies beside ") + what +
                              QStringLiteral(", it is kept as it lies; that failed."));
        keeping = *std::move(made);
    }
    const QString keptSentence = keeping ? keeping->Sentence() : QString();
    if (kept)
        *kept = keptSentence;
    const auto failed = [&keptSentence](const QString& reason) {
        return fw::Result::Failed(keptSentence.isEmpty()
                                      ? reason
                                      : reason + fw::EndOfLine() + fw::EndOfLine() + keptSentence);
    };
    // A connection of its own, never Module1::Db: that one may keep an idle handle on the file,
    // which holds no lock and so does not stand in this one's way.
    std::shared_ptr<fw::Database> db = NewStoreObject();
    db->SetDatabaseFile(file);
    // Connecting reads the file, and the engine plays a journal left beside it back before it
    // reads; putting the file in journal mode "delete" writes a log into it and removes it.
    const bool connected = db->Connect();
    if (!connected && db->Busy()) {
        // Another program holds the file, and it is not put back under that program's hands;
        // what was kept goes only when the engine has touched nothing of it.
        if (!keeping || !keeping->Untouched())
            return keeping ? failed(busy().message()) : busy();
        keeping->Discard();
        if (kept)
            kept->clear();
        return busy();
    }
    if (keeping) {
        if (const std::optional<QString> unsound = settledUnsound(*db, connected)) {
            db.reset();
            const fw::Result putBack = keeping->PutBack();
            return failed(
                QStringLiteral("What lay beside ") + what +
                QStringLiteral(" could not be settled into it: ") + *unsound + fw::EndOfLine() +
                (putBack.ok() ? QStringLiteral("It was put back as it lay.") : putBack.message()));
        }
    }
    if (!connected) {
        // A file that does not open with the key (spoilt) holds nothing the engine could
        // settle, and no other program of ours can change it either.
        fw::Result result = work();
        return result.ok() ? result : failed(result.message());
    }
    // The lock: from here on no other program can begin a change (or, under a read lock, write
    // one into the file), so no journal or log can appear beside it until it is released.
    // Taking it reads the file again, which plays back a journal another program left since.
    const bool held =
        canWrite ? db->BeginTransaction()
                 : db->SQLExecute(QStringLiteral("BEGIN")) &&
                       !db->SQLSelect(QStringLiteral("SELECT count(*) FROM sqlite_master")).Error();
    if (!held)
        return failed(db->Busy() ? busy().message() : db->ErrorMessage());
    const QString mode =
        db->SQLSelect(QStringLiteral("PRAGMA journal_mode")).IdxField(1).StringValue();
    if (db->Error())
        return failed(db->Busy() ? busy().message() : db->ErrorMessage());
    // Another program that has the file open in write-ahead-log mode keeps it there: its
    // latest changes would be in the log, not in the file.
    if (mode.compare(StoreJournalMode(), Qt::CaseInsensitive) != 0)
        return failed(QStringLiteral("Another program keeps ") + what +
                      QStringLiteral(" open with its changes in a separate log file: close that "
                                     "program, then try again."));
    if (const auto left = fw::Database::UnfinishedChangeBeside(file)) {
        // What the engine did not play back was kept before it looked: it goes from the engine's
        // names, where the next connection would meet it.
        const fw::Result setAside =
            keeping ? keeping->SetAsideWhatIsLeft() : fw::Result::Failed(QString());
        if (!setAside.ok())
            return failed(keeping ? setAside.message() : leftBeside(*left, what));
    }
    fw::Result result = work();
    // Nothing was written: the lock goes, and with it the connection.
    db->Rollback();
    db->Close();
    return result.ok() ? result : failed(result.message());
}

fw::Result CheckBesideBeforeLogin(QString* told) {
    told->clear();
    const std::optional<fw::FolderItem> store = StoreFile();
    if (!store || !store->Exists())
        return fw::Result::Done();
    // The login's open would write into the other file: the start ends, touching nothing.
    if (std::optional<QString> other = fw::Database::OtherFileBeside(*store))
        return fw::Result::Failed(QStringLiteral("Zelvorin cannot start.") + fw::EndOfLine() +
                                  *std::move(other) + fw::EndOfLine() +
                                  QStringLiteral("Zelvorin leaves it as it is: move it away, "
                                                 "then start Zelvorin again."));
    // The login's open keeps and settles anything else (connectKeepingFirst); this one it
    // cannot, and the login alone would only say the store does not open.
    const std::optional<fw::Database::ChangeBeside> found =
        fw::Database::UnfinishedChangeBeside(*store);
    if (found && !NotAFileBeside(*found, QString()) && !writable(*store))
        *told = QStringLiteral("A change to the database was left unfinished beside it (") +
                found->file.Name() +
                QStringLiteral("), and the database file is read-only, so it cannot be settled. "
                               "Make the file writable, then start Zelvorin again:") +
                fw::EndOfLine() + store->AbsolutePath();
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

std::optional<QString> NotAFileBeside(const fw::Database::ChangeBeside& beside,
                                      const QString& what) {
    if (QFileInfo(beside.file.AbsolutePath()).isFile())
        return std::nullopt;
    const fw::Result readable = beside.file.IsReadableFile();
    if (readable.ok())
        return std::nullopt;
    return QStringLiteral("Where the engine keeps an unfinished change of ") + what +
           QStringLiteral(", beside it, lies something else: ") + beside.file.Name() +
           QStringLiteral(". ") + readable.message();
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
    if (!db || !connectKeepingFirst(*db))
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
    if (!db || !connectKeepingFirst(*db))
        return cannotOpen();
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
    if (connectKeepingFirst(*db)) {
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
