#include "app/store_hold.h"

#include "app/store.h"
#include "framework/date.h"
#include "framework/textfunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace Store {
namespace {

// Why `what` cannot be held still while `beside` lies beside it.
QString leftBeside(const fw::Database::ChangeBeside& beside, const QString& what) {
    const QString name = beside.Shown();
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

// Whether this user may write the file, or in the folder, at `path` (what a link there leads to;
// not on a read-only file system): the system's error number when not, 0 when so.
int writable(const QString& path) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0
               ? 0
               : errno;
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

// Writes to disk what was written into the file or folder at `path` (for a folder: the names in
// it), so that a power cut cannot undo one step of a settle while keeping the next.
void flushToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Told before each step of a settle that changes a name or writes a file; a test stops the
// program there, as a crash would.
std::function<void(const char*)> settleStepWatcher;
void settleStep(const char* step) {
    if (settleStepWatcher)
        settleStepWatcher(step);
}

// Why a settle stops before anything was changed, and what the user can do about it: `again`
// ends the sentence ("try again", or at the start "start Zelvorin again").
fw::Result stopped(const QString& reason, const QString& remedy, Again again) {
    const QString leave =
        QStringLiteral("Zelvorin leaves it as it is: ") + remedy + QStringLiteral(", then ");
    if (again == Again::Start)
        return fw::Result::Failed(QStringLiteral("Zelvorin cannot start.") + fw::EndOfLine() +
                                  reason + fw::EndOfLine() + leave +
                                  QStringLiteral("start Zelvorin again."));
    return fw::Result::Failed(reason + u' ' + leave + QStringLiteral("try again."));
}

// The folder where what lies beside the store is tried on a copy: "ZLRDatabase.rsd.settling", in
// the store's own folder, Zelvorin's, also when the store is a link to a file in a folder of the
// user's. Named after the store rather than the file, whose name with a suffix may be longer than
// a name may be.
QString trialFolderOf(const fw::FolderItem& file) {
    return file.Parent()->AbsolutePath() + u'/' + file.Name() + QStringLiteral(".settling");
}

// The names a trial makes in its folder: the copy, named as the store is, and what the engine
// keeps beside it; and "ready", which an earlier version of Zelvorin left there.
QStringList trialNames(const fw::FolderItem& file) {
    QStringList names{file.Name(), QStringLiteral("ready")};
    for (const QString& suffix : fw::Database::EngineFileSuffixes())
        names << file.Name() + suffix;
    return names;
}

// Takes away what a trial made, or what one cut short left: those names in its folder, then the
// folder once it is empty. Nothing else is removed: not anything else put in it, nor whatever
// lies at the folder's name when that is no folder (a trial then cannot be made, and says so).
void discardTrial(const fw::FolderItem& file) {
    const QString folder = trialFolderOf(file);
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    settleStep("discard the trial");
    for (const QString& name : trialNames(file))
        ::unlink(QFile::encodeName(folder + u'/' + name).constData());
    ::rmdir(QFile::encodeName(folder).constData());
}

// Copies the file at `from` into a new file at `to`, made here (never anything at that name
// replaced or followed): the system's error number when it cannot, 0 when done. Written straight
// to its name, not beside it first as FolderItem::CopyFileTo writes: a copy cut short leaves only
// the names the trial's discard knows.
int copyInto(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(QFile::encodeName(to).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int failure = out < 0 ? errno : 0;
    for (ssize_t sent = 1; failure == 0 && sent != 0;) {
        sent = ::sendfile(out, in, nullptr, 1 << 30);
        if (sent < 0 && errno != EINTR)
            failure = errno;
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0 && failure == 0)
        failure = errno;
    return failure;
}

// What trying what lay beside the store on a copy showed.
struct Trial {
    enum class Outcome {
        // The engine played it into the copy, which then opened with the key and was sound.
        Played,
        // The engine's verdict on the data: the copy, with it played in, is no database for the
        // key or is damaged (`why` says which).
        DoesNotFit,
        // No verdict: the engine failed for something else (no room, an I/O error, a file of its
        // own it could not make); `why` holds its words.
        NoVerdict,
    };
    Outcome outcome = Outcome::NoVerdict;
    QString why;
    fw::Database::Failure failure = fw::Database::Failure::None;
};

// Opens `db` as any connection opens the store, which plays back a journal beside its file, in
// the store's journal mode, which writes a log into it. Connecting does both, but leaves a failure
// to leave the log's mode unsaid (another program may hold it off), so the mode is asked for once
// more: false, with the engine's own failure, when either failed.
bool openSettling(fw::Database& db) {
    if (!db.Connect())
        return false;
    db.SQLSelect(QStringLiteral("PRAGMA journal_mode = ") + StoreJournalMode()).Close();
    return !db.Error();
}

// Opens the copy at `copy` with the key, which plays what lies beside it into it as the engine
// does for any file it opens, puts it back in the store's journal mode (which writes a log into
// it) and checks it. Only the engine's result codes and its quick check are taken as a verdict.
Trial tryOn(const QString& copy) {
    const std::shared_ptr<fw::Database> db = NewStoreObject();
    db->SetDatabaseFile(fw::FolderItem(copy));
    // The engine's verdict on the data: `unsound` is what became of the copy.
    const auto failed = [&db](const QString& unsound) {
        const fw::Database::Failure failure = db->LastFailure();
        const bool verdict = failure == fw::Database::Failure::NotADatabase ||
                             failure == fw::Database::Failure::Damaged;
        Trial trial{verdict ? Trial::Outcome::DoesNotFit : Trial::Outcome::NoVerdict,
                    verdict ? unsound : db->ErrorMessage(), failure};
        db->Close();
        return trial;
    };
    if (!openSettling(*db))
        return failed(QStringLiteral("no longer opened"));
    fw::RecordSet check = db->SQLSelect(QStringLiteral("PRAGMA quick_check"));
    const bool read = !check.Error() && !check.Eof();
    const bool sound = read && check.IdxField(1).StringValue() == u"ok";
    check.Close();
    if (!read)
        return failed(QStringLiteral("was damaged"));
    db->Close();
    if (!sound)
        return Trial{Trial::Outcome::DoesNotFit, QStringLiteral("was damaged"),
                     fw::Database::Failure::Damaged};
    return Trial{Trial::Outcome::Played, QString(), fw::Database::Failure::None};
}

// How many bytes the file system that holds `folder` still has for this user.
qint64 roomIn(const QString& folder) {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return std::numeric_limits<qint64>::max();
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

// A settle that stopped at `step` for `reason` (the system's or the engine's words) in the folder
// `folder`, having changed nothing; `noRoom` when the disk is full, which names no folder.
fw::Result settleStopped(const QString& step, const QString& reason, const QString& folder,
                         bool noRoom, const QString& remedy, Again again) {
    return stopped(QStringLiteral("A change to the database was left unfinished when Zelvorin, or "
                                  "another program, stopped. Zelvorin first tries it on a copy of "
                                  "the database, and ") +
                       step + QStringLiteral(": ") + reason +
                       (reason.endsWith(u'.') ? QString() : QStringLiteral(".")) +
                       (noRoom ? QString() : fw::EndOfLine() + folder) + fw::EndOfLine() +
                       QStringLiteral("Nothing was changed."),
                   noRoom ? QStringLiteral("make room on the disk") : remedy, again);
}

// A step of a settle, `step`, failed in `folder` for the system's error number `failure`.
fw::Result systemStopped(const QString& step, int failure, const QString& folder, Again again) {
    const bool noRight = failure == EACCES || failure == EPERM || failure == EROFS;
    return settleStopped(
        step, qt_error_string(failure), folder, failure == ENOSPC || failure == EDQUOT,
        failure == EEXIST ? QStringLiteral("move it away")
        : noRight         ? QStringLiteral("give yourself the right to write in that folder")
                          : QStringLiteral("make sure a file can be written in that folder"),
        again);
}
fw::Result copyNotMade(int failure, const QString& folder, Again again) {
    return systemStopped(QStringLiteral("the copy could not be made"), failure, folder, again);
}

// The engine failed, at `step`, on a file in `folder` whose settle needs `needed` bytes of room,
// for no verdict on the data: why, and what frees it. A full disk is told by the engine's code,
// or (as some of its failures to write carry no code of their own) by the room left.
fw::Result engineStopped(const QString& step, const QString& reason, fw::Database::Failure failure,
                         const QString& folder, qint64 needed, Again again) {
    return settleStopped(step, reason, folder,
                         failure == fw::Database::Failure::NoRoom || roomIn(folder) < needed,
                         QStringLiteral("make sure a file can be written in that folder"), again);
}

// Makes a new folder "ZLRKept-<date>" in `parent` (a free name: "-2" and so on after it).
fw::ResultOr<QString> makeKeptFolder(const QString& parent) {
    const fw::Date now;
    for (int n = 1;; ++n) {
        const QString folder = parent + u'/' + DatedName(QStringLiteral("ZLRKept-"), now, n);
        settleStep("make the folder for what is set aside");
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
            return folder;
        if (errno != EEXIST || n >= 1000)
            return fw::Result::Failed(qt_error_string(errno) + fw::EndOfLine() + folder);
    }
}

// Whether the file at `path` is still the one `tried` stamped, by what tells one file from another
// and what changes when it is written: device, inode, size and modification time (its change
// time moves when it is renamed). Only a file with no other name passes: through another name the
// engine would write into that file too.
bool isAsTried(const QString& path, const fw::FileStamp& tried) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_nlink == 1 && quint64(info.st_dev) == tried.device &&
           quint64(info.st_ino) == tried.inode && qint64(info.st_size) == tried.size &&
           qint64(info.st_mtim.tv_sec) == tried.modifiedSeconds &&
           qint64(info.st_mtim.tv_nsec) == tried.modifiedNanoseconds;
}

// Renames `from` to `to` in one step, never over anything there: the system's error number when
// it cannot, 0 when done.
int renameNoReplace(const QString& from, const QString& to) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                       QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0
               ? 0
               : errno;
}

// Removes the log's shared memory beside `database` (a path the engine names its files after):
// only the engine's index of a log that is no longer there.
void removeSharedMemoryBeside(const QString& database) {
    const QString shared = database + QStringLiteral("-shm");
    struct stat info {};
    if (::lstat(QFile::encodeName(shared).constData(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(QFile::encodeName(shared).constData());
}

// Moves the files `tried`, which lay beside the store `file` after the name `database` and were
// tried and judged not to fit, into a new folder beside the store, each under its own name and
// only while it is still the file that was tried (`stamps`); a log's shared memory beside it goes
// too. The folder; nothing when one was no longer what was tried (another program's work), which
// then goes back where it lay; or why they could not be moved.
fw::ResultOr<std::optional<QString>> setAsideTried(const fw::FolderItem& file,
                                                   const QString& database,
                                                   const QStringList& tried,
                                                   const std::vector<fw::FileStamp>& stamps) {
    // A folder left empty by a setting aside cut short is no one's.
    const QDir parent(file.Parent()->AbsolutePath());
    for (const QString& name :
         parent.entryList({QStringLiteral("ZLRKept-*")}, QDir::Dirs | QDir::NoSymLinks)) {
        if (QDir(parent.filePath(name)).isEmpty())
            ::rmdir(QFile::encodeName(parent.filePath(name)).constData());
    }
    fw::ResultOr<QString> folder = makeKeptFolder(file.Parent()->AbsolutePath());
    if (!folder.ok())
        return fw::Result(folder);
    const auto notMoved = [](const QString& reason, const QString& path) {
        return fw::Result::Failed(reason).under(
            QStringLiteral("A file beside the database could not be set aside:") + fw::EndOfLine() +
            path);
    };
    // A file no longer what was tried is left to the next look, and the folder goes if it was
    // the first.
    const auto changed = [&folder] {
        ::rmdir(QFile::encodeName(*folder).constData());
        return std::optional<QString>();
    };
    for (qsizetype k = 0; k < tried.size(); ++k) {
        const QString& path = tried[k];
        const QString aside = *folder + u'/' + fw::FolderItem(path).Name();
        settleStep("set aside a file beside the database");
        if (const int failure = renameNoReplace(path, aside); failure == EXDEV) {
            // On another file system: copied as it was tried, then removed.
            const fw::Result copied =
                fw::FolderItem(path).CopyFileTo(fw::FolderItem(aside), stamps[size_t(k)]);
            if (!copied.ok() && !isAsTried(path, stamps[size_t(k)]))
                return changed();
            if (!copied.ok())
                return notMoved(copied.message(), path);
            if (::unlink(QFile::encodeName(path).constData()) != 0)
                return notMoved(qt_error_string(errno), path);
        } else if (failure != 0) {
            return notMoved(qt_error_string(failure), path);
        } else if (!isAsTried(aside, stamps[size_t(k)])) {
            static_cast<void>(renameNoReplace(aside, path));
            return changed();
        }
        if (path.endsWith(QStringLiteral("-wal")))
            removeSharedMemoryBeside(database);
    }
    flushToDisk(*folder);
    flushToDisk(file.Parent()->AbsolutePath());
    flushToDisk(QFileInfo(database).path());
    return std::optional<QString>(*folder);
}

// What the user is told once the engine settled a change left unfinished beside the store.
QString settledSentence(fw::Database::ChangeBeside::Kind kind) {
    if (kind == fw::Database::ChangeBeside::Kind::Journal)
        return QStringLiteral("Zelvorin, or another program, stopped in the middle of a change to "
                              "the database. That change has been undone, so the database holds "
                              "every entry as it was before the change began. Nothing needs "
                              "doing, and nothing was kept.");
    return QStringLiteral("Zelvorin, or another program, stopped before a finished change had "
                          "been written into the database. That change has now been written "
                          "in, so the database holds every entry as it was after it. Nothing "
                          "needs doing, and nothing was kept.");
}

// What the user is told when what lay beside the store, `name`, could not be settled into it
// and was set aside into `folder`.
QString setAsideSentence(const QString& name, const std::optional<QString>& unsound,
                         const QString& folder) {
    return QStringLiteral("Beside the database lay a file where the database engine keeps a "
                          "change left unfinished, ") +
           name + QStringLiteral(", but it does not fit the database: ") +
           (unsound ? QStringLiteral("a copy of the database it was applied to ") + *unsound + u'.'
                    : QStringLiteral("applied to a copy of the database, it changed nothing.")) +
           QStringLiteral(" The database was left as it was, and the file was moved into:") +
           fw::EndOfLine() + folder + fw::EndOfLine() +
           QStringLiteral("Nothing needs doing. The file is of use only to someone who knows the "
                          "database engine, and the folder may be deleted.");
}

} // namespace

void SetSettleStepWatcherForTesting(std::function<void(const char*)> watcher) {
    settleStepWatcher = std::move(watcher);
}

namespace {

// What one settle of what lay beside the store came to, when it did not stop.
struct Round {
    enum class Then {
        // Settled by the engine, or set aside: what lies beside the store is looked at again, for
        // what lies at its other place.
        LookFurther,
        // The store or what lay beside it changed while it was tried, or was no longer what was
        // tried when it was moved: another program's work, so what the trial showed no longer
        // holds.
        Changed,
        // The engine found the store busy, or no store for the key: the reads' and writes' to
        // report, as for any store.
        Leave,
    };
    Then then = Then::LookFurther;
    // What the user must be told of what was done; empty when nothing.
    QString told;
};

// One settle of `found`, beside the store `file`: tried on a copy, then, when it fits, settled
// by the engine itself (what lay beside a link first moved beside the file the link leads to,
// where the engine looks), or set aside when it does not. Only what was tried is moved, and
// only while it is still the file that was tried.
fw::ResultOr<Round> settleOnce(const fw::FolderItem& file, const fw::Database::ChangeBeside& found,
                               Again again) {
    using Kind = fw::Database::ChangeBeside::Kind;
    const QString folder = trialFolderOf(file);
    const QString home = file.Parent()->AbsolutePath();
    const QString copy = folder + u'/' + file.Name();
    // The store's file, beside which the engine looks for what it plays back.
    const QString engine = fw::Database::EnginePathOf(file);
    const QString engineFolder = QFileInfo(engine).path();
    // What is tried: the store's file, and the journal and log at the place `found` lies at.
    const QString base = found.file.AbsolutePath().chopped(found.kind == Kind::Journal
                                                               ? QStringLiteral("-journal").size()
                                                               : QStringLiteral("-wal").size());
    const QString lay = QFileInfo(base).path();
    QStringList from{engine};
    QStringList to{copy};
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (QFileInfo(base + suffix).isFile()) {
            from << base + suffix;
            to << copy + suffix;
        }
    }
    // Another program that writes a file, plays it back or puts another in its place gives it
    // another stamp.
    std::vector<std::optional<fw::FileStamp>> before;
    qint64 needed = 1 << 20;
    for (const QString& path : from) {
        before.push_back(fw::FolderItem(path).Stamp());
        needed += before.back() ? before.back()->size : 0;
    }
    const auto unchanged = [&] {
        for (qsizetype k = 0; k < from.size(); ++k) {
            if (!before[size_t(k)] || fw::FolderItem(from[k]).Stamp() != before[size_t(k)])
                return false;
        }
        return true;
    };
    const auto changed = [] { return fw::ResultOr<Round>(Round{Round::Then::Changed, QString()}); };

    settleStep("make the folder for the trial");
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
        const int failure = errno;
        return copyNotMade(failure, failure == EEXIST ? folder : home, again);
    }
    for (qsizetype k = 0; k < from.size(); ++k) {
        settleStep("copy a file into the folder for the trial");
        if (const int failure = copyInto(from[k], to[k]); failure != 0) {
            discardTrial(file);
            // Gone meanwhile: another program settled it.
            if (failure == ENOENT && !unchanged())
                return changed();
            return copyNotMade(failure, home, again);
        }
    }
    settleStep("try the change on the copy");
    const Trial trial = tryOn(copy);
    const bool changedNothing = trial.outcome == Trial::Outcome::Played && sameBytes(copy, engine);
    discardTrial(file);
    if (!unchanged())
        return changed();
    if (trial.outcome == Trial::Outcome::NoVerdict)
        return engineStopped(QStringLiteral("the engine could not settle the copy"), trial.why,
                             trial.failure, home, needed, again);

    // The folders the rest writes in, each with the step that needs it: what does not fit is
    // moved out of the folder it lies in; what fits beside a link is moved out of that folder,
    // beside the file, where the engine takes it away once it has played it back. In a folder
    // this user may not write, the engine would play it back and then stop, and neither a move
    // nor a setting aside could begin.
    const bool fits = trial.outcome == Trial::Outcome::Played && !changedNothing;
    const bool moveIn = fits && found.place == fw::Database::ChangeBeside::Place::BesideLink;
    const QString notSettled =
        QStringLiteral("it fits the database, but the engine could not settle it there");
    const QString notMovedIn = QStringLiteral(
        "it fits the database, but could not be moved to where the engine looks for it, beside "
        "the file the database's link leads to");
    std::vector<std::pair<QString, QString>> writes;
    if (!fits)
        writes = {{lay, QStringLiteral("it does not fit the database, and could not be moved "
                                       "aside")}};
    else if (moveIn)
        writes = {{lay, notMovedIn}, {engineFolder, notMovedIn}};
    else
        writes = {{engineFolder, notSettled}};
    for (const auto& [in, step] : writes) {
        if (const int failure = writable(in); failure != 0)
            return systemStopped(step, failure, in, again);
    }
    std::vector<fw::FileStamp> tried;
    for (size_t k = 1; k < before.size(); ++k)
        tried.push_back(*before[k]);
    if (!fits) {
        const fw::ResultOr<std::optional<QString>> aside =
            setAsideTried(file, base, from.mid(1), tried);
        if (!aside.ok())
            return stopped(aside.message(),
                           QStringLiteral("move the file beside the database away"), again);
        if (!*aside)
            return changed();
        return Round{Round::Then::LookFurther,
                     setAsideSentence(found.Shown(),
                                      changedNothing ? std::nullopt : std::optional(trial.why),
                                      **aside)};
    }

    // What fits beside a link is moved beside the file the link leads to, never over anything,
    // and then checked to be the file that was tried: another program may have put another in
    // its place meanwhile, which then goes back where it lay and is looked at again. A file there
    // that holds no change (an empty journal, one finished with, an empty log) is nothing the
    // engine would play back: the two change places in one step, and it goes once the engine has
    // settled the store.
    std::vector<std::pair<QString, Kind>> displaced;
    for (qsizetype k = 1; moveIn && k < from.size(); ++k) {
        const QString suffix = from[k].mid(base.size());
        const QString there = engine + suffix;
        const Kind kind = suffix == u"-journal" ? Kind::Journal : Kind::Log;
        settleStep("move a file to where the engine looks for it");
        int failure = renameNoReplace(from[k], there);
        bool exchanged = false;
        struct stat atThere {};
        if (failure == EEXIST && !fw::Database::HoldsAChange(there, kind) &&
            ::lstat(QFile::encodeName(there).constData(), &atThere) == 0 &&
            S_ISREG(atThere.st_mode) && atThere.st_nlink == 1) {
            exchanged = ::renameat2(AT_FDCWD, QFile::encodeName(from[k]).constData(), AT_FDCWD,
                                    QFile::encodeName(there).constData(), RENAME_EXCHANGE) == 0;
            failure = exchanged ? 0 : errno;
        }
        // A change put there since it was looked at: tried in its own right first.
        if (failure == EEXIST)
            return changed();
        if (failure == EXDEV)
            return settleStopped(
                QStringLiteral("it fits the database, but lies on another file system than the "
                               "file the database's link leads to, so it cannot be moved beside "
                               "that file"),
                qt_error_string(failure), engineFolder, false,
                QStringLiteral("move ") + from[k] + QStringLiteral(" to ") + there, again);
        if (failure != 0)
            return systemStopped(notMovedIn, failure, engineFolder, again);
        if (!isAsTried(there, tried[size_t(k - 1)])) {
            static_cast<void>(
                exchanged ? ::renameat2(AT_FDCWD, QFile::encodeName(there).constData(), AT_FDCWD,
                                        QFile::encodeName(from[k]).constData(), RENAME_EXCHANGE)
                          : renameNoReplace(there, from[k]));
            return changed();
        }
        if (exchanged)
            displaced.emplace_back(from[k], kind);
        // The log's shared memory is its index, of no use to the log moved away from it.
        if (kind == Kind::Log)
            removeSharedMemoryBeside(base);
    }
    if (moveIn) {
        flushToDisk(engineFolder);
        flushToDisk(lay);
    }

    // The engine settles the store itself, under its own locks, as it settles any file it opens.
    settleStep("let the engine settle the database");
    const std::shared_ptr<fw::Database> db = NewStoreObject();
    db->SetDatabaseFile(file);
    const bool settled = openSettling(*db);
    const fw::Database::Failure failure = db->LastFailure();
    const QString reason = db->ErrorMessage();
    db->Close();
    for (const auto& [path, kind] : displaced) {
        if (!fw::Database::HoldsAChange(path, kind))
            ::unlink(QFile::encodeName(path).constData());
    }
    settleStep("tell what the engine settled");
    // Another program at work on it now, or a store that no longer opens, is the reads' and
    // writes' to report, as for any store.
    if (!settled &&
        (failure == fw::Database::Failure::Busy || failure == fw::Database::Failure::NotADatabase ||
         failure == fw::Database::Failure::Damaged))
        return Round{Round::Then::Leave, QString()};
    if (!settled)
        return engineStopped(notSettled, reason, failure, engineFolder, needed, again);
    return Round{Round::Then::LookFurther, settledSentence(found.kind)};
}

} // namespace

fw::ResultOr<QString> SettleBeside(const fw::FolderItem& file, Again again) {
    if (!file.Exists())
        return QString();
    // A read or write looks no further when nothing lies beside the store; the start also
    // discards a trial an earlier start left, cut short.
    std::optional<fw::Database::ChangeBeside> found = fw::Database::UnfinishedChangeBeside(file);
    if (again == Again::Press && !found)
        return QString();
    discardTrial(file);
    // Another file's name beside the store: the start ends for it whatever else lies there, and
    // a read or write refuses it before anything is given to the engine (its connection refuses
    // it anyway).
    if (std::optional<QString> other = fw::Database::OtherFileBeside(file))
        return stopped(*other, QStringLiteral("move it away"), again);
    const QString what = QStringLiteral("the database");
    // What each settle did is said, also above a stop that follows it.
    QStringList told;
    const auto said = [&told] { return told.join(fw::EndOfLine() + fw::EndOfLine()); };
    const auto stop = [&](const fw::Result& failure) -> fw::ResultOr<QString> {
        if (told.isEmpty())
            return failure;
        return fw::Result::Failed(said() + fw::EndOfLine() + fw::EndOfLine() + failure.message());
    };
    // Each place is settled in turn (beside the file the engine looks beside, then beside a
    // link), and looked at again while another program settles or changes what lay there as it
    // was tried; a few rounds of that, and it is left to that program.
    for (int round = 0, changed = 0; round < 5; ++round) {
        if (!found || !file.Exists())
            return said();
        if (std::optional<QString> notAFile = NotAFileBeside(*found, what))
            return stop(stopped(*notAFile, QStringLiteral("move it away"), again));
        // Another program's change under way, or the log of a program that has the store open:
        // the engine leaves it to that program, and so does Zelvorin.
        if (fw::Database::HeldByAConnection(file))
            return said();
        // The engine would play it back into the file at the first read, which a file this user
        // may only read refuses; a log would leave its shared memory beside it, which no later
        // open could use.
        if (writable(file.AbsolutePath()) != 0)
            return stop(stopped(QStringLiteral("A change to the database was left unfinished "
                                               "beside it (") +
                                    found->Shown() +
                                    QStringLiteral("), and the database file is read-only, so "
                                                   "it cannot be settled:") +
                                    fw::EndOfLine() + file.AbsolutePath(),
                                QStringLiteral("make the database file writable"), again));
        const fw::ResultOr<Round> settled = settleOnce(file, *found, again);
        if (!settled.ok())
            return stop(settled);
        if (!settled->told.isEmpty())
            told << settled->told;
        if (settled->then == Round::Then::Leave)
            return said();
        if (settled->then == Round::Then::Changed && ++changed == 3)
            break;
        found = fw::Database::UnfinishedChangeBeside(file);
    }
    // Whatever no trial passed is never given to the engine: no connection may be made that
    // would play it back.
    return stop(stopped(QStringLiteral("Another program keeps changing the database, or what lies "
                                       "beside it, while Zelvorin tries the change left "
                                       "unfinished beside it."),
                        QStringLiteral("close that program"), again));
}

fw::Result WhileHeldStill(const fw::FolderItem& file, const QString& what, Purpose purpose,
                          Beside beside, const std::function<fw::Result()>& work, QString* told) {
    if (told)
        told->clear();
    const auto busy = [&what] {
        return fw::Result::NotAttempted(QStringLiteral("Another program is changing ") + what +
                                        QStringLiteral(" right now: try again once it has "
                                                       "finished."));
    };
    // What lies beside a file that is not there belongs to none: it is never played back.
    if (!file.Exists())
        return work();
    // What the settle did is said whatever follows, with the failure when there is one.
    // Another file's name beside it is refused whatever else lies there: the engine would write
    // into that file.
    if (std::optional<QString> other = fw::Database::OtherFileBeside(file))
        return fw::Result::Failed(*std::move(other) +
                                  QStringLiteral(" Zelvorin leaves it as it is: move it away, "
                                                 "then try again."));
    QString settled;
    if (beside == Beside::Settle) {
        fw::ResultOr<QString> done = SettleBeside(file, Again::Press);
        if (!done.ok())
            return fw::Result(done);
        settled = *std::move(done);
    }
    const auto failed = [&settled](const fw::Result& failure) {
        if (settled.isEmpty())
            return failure;
        const QString message = failure.message() + fw::EndOfLine() + fw::EndOfLine() + settled;
        return failure.attempted() ? fw::Result::Failed(message)
                                   : fw::Result::NotAttempted(message);
    };
    const std::optional<fw::Database::ChangeBeside> found =
        fw::Database::UnfinishedChangeBeside(file);
    // Beside a file of ours no other program knows, anything there is refused; beside the store
    // it is what another program is still changing (settled at once otherwise).
    if (found && (beside == Beside::Refuse || NotAFileBeside(*found, what)))
        return failed(fw::Result::Failed(leftBeside(*found, what)));
    // A file this user may only read (or on a file system that is) can be copied, under a read
    // lock, but neither replaced nor settled.
    const bool canWrite = writable(file.AbsolutePath()) == 0;
    if (!canWrite) {
        const QString readOnly = QStringLiteral("The database file is read-only, so ");
        if (purpose == Purpose::Replace)
            return failed(fw::Result::Failed(readOnly + QStringLiteral("it cannot be replaced:") +
                                             fw::EndOfLine() + file.AbsolutePath()));
        if (found)
            return failed(fw::Result::Failed(readOnly + QStringLiteral("what lies beside it (") +
                                             found->file.Name() +
                                             QStringLiteral(") cannot be settled into it:") +
                                             fw::EndOfLine() + file.AbsolutePath()));
    }
    // A connection of its own, never Module1::Db: that one may keep an idle handle on the file,
    // which holds no lock and so does not stand in this one's way.
    std::shared_ptr<fw::Database> db = NewStoreObject();
    db->SetDatabaseFile(file);
    const bool connected = db->Connect();
    if (!connected && db->Busy())
        return failed(busy());
    if (!connected) {
        // A file that does not open with the key (spoilt) holds nothing the engine could
        // settle, and no other program of ours can change it either.
        const fw::Result result = work();
        return result.ok() ? result : failed(result);
    }
    // The lock: from here on no other program can begin a change (or, under a read lock, write
    // one into the file), so no journal or log can appear beside it until it is released.
    const bool held =
        canWrite ? db->BeginTransaction()
                 : db->SQLExecute(QStringLiteral("BEGIN")) &&
                       !db->SQLSelect(QStringLiteral("SELECT count(*) FROM sqlite_master")).Error();
    if (!held)
        return failed(db->Busy() ? busy() : fw::Result::Failed(db->ErrorMessage()));
    const QString mode =
        db->SQLSelect(QStringLiteral("PRAGMA journal_mode")).IdxField(1).StringValue();
    if (db->Error())
        return failed(db->Busy() ? busy() : fw::Result::Failed(db->ErrorMessage()));
    // Another program that has the file open in write-ahead-log mode keeps it there: its
    // latest changes would be in the log, not in the file.
    if (mode.compare(StoreJournalMode(), Qt::CaseInsensitive) != 0)
        return failed(fw::Result::Failed(
            QStringLiteral("Another program keeps ") + what +
            QStringLiteral(" open with its changes in a separate log file: close that "
                           "program, then try again.")));
    // Left by a program that held the store while it was settled, and ended since.
    if (const auto left = fw::Database::UnfinishedChangeBeside(file))
        return failed(fw::Result::Failed(leftBeside(*left, what)));
    fw::Result result = work();
    // Nothing was written: the lock goes, and with it the connection.
    db->Rollback();
    db->Close();
    if (!result.ok())
        return failed(result);
    if (told)
        *told = settled;
    return result;
}

fw::Result SettleBeforeLogin(QString* told) {
    told->clear();
    const std::optional<fw::FolderItem> store = StoreFile();
    if (!store || !store->Exists())
        return fw::Result::Done();
    fw::ResultOr<QString> settled = SettleBeside(*store, Again::Start);
    if (!settled.ok())
        return fw::Result(settled);
    *told = *std::move(settled);
    return fw::Result::Done();
}

std::optional<QString> NotAFileBeside(const fw::Database::ChangeBeside& beside,
                                      const QString& what) {
    if (QFileInfo(beside.file.AbsolutePath()).isFile())
        return std::nullopt;
    const fw::Result readable = beside.file.IsReadableFile();
    if (readable.ok())
        return std::nullopt;
    return QStringLiteral("Where the engine keeps an unfinished change of ") + what +
           QStringLiteral(", beside it, lies something else: ") + beside.Shown() +
           QStringLiteral(". ") + readable.message();
}

} // namespace Store
