#include "app/store_hold.h"

#include "app/store.h"
#include "framework/date.h"
#include "framework/textfunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Store {
namespace {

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

// The folder beside the file `real` that the store `file` leads to, where a copy of it is settled:
// "ZLRDatabase.rsd.settling", named after the store rather than the file (whose name, with a
// suffix, may be longer than a name may be). It is Zelvorin's own, and only ever holds a copy,
// named as the store is: what a settle cut short left there goes.
QString settlingFolderOf(const fw::FolderItem& file, const QString& real) {
    return QFileInfo(real).path() + u'/' + file.Name() + QStringLiteral(".settling");
}
QString settlingCopyOf(const fw::FolderItem& file, const QString& real) {
    return settlingFolderOf(file, real) + u'/' + file.Name();
}
// In that folder: the mark that the copy was checked and is to take the store's place, holding
// which kind of change was settled ("journal" or "log").
const QString ReadyMark = QStringLiteral("/ready");

// Takes the settling folder away, its mark last: until then a settle that was marked ready is
// finished by the next start, and so told of.
void discardSettling(const QString& folder) {
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return;
    settleStep("discard the settling folder");
    if (!S_ISDIR(info.st_mode)) {
        QFile::remove(folder);
        return;
    }
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.fileName() == ReadyMark.mid(1))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    QFile::remove(folder + ReadyMark);
    ::rmdir(QFile::encodeName(folder).constData());
}

// Why the copy the engine has just settled (`db`) cannot take the store's place: it did not open
// with the key (`connected` false) or is damaged; nothing when it is sound.
std::optional<QString> settledUnsound(fw::Database& db, bool connected) {
    if (!connected)
        return QStringLiteral("no longer opened");
    fw::RecordSet check = db.SQLSelect(QStringLiteral("PRAGMA quick_check"));
    const bool sound = !check.Error() && !check.Eof() && check.IdxField(1).StringValue() == u"ok";
    check.Close();
    if (!sound)
        return QStringLiteral("was damaged");
    return std::nullopt;
}

// Opens the copy at `path` with the key, which settles what lies beside it, and checks it: why it
// cannot take the store's place, or nothing when it can.
std::optional<QString> settleAndCheck(const QString& path) {
    const std::shared_ptr<fw::Database> db = NewStoreObject();
    db->SetDatabaseFile(fw::FolderItem(path));
    const bool connected = db->Connect();
    std::optional<QString> unsound = settledUnsound(*db, connected);
    db->Close();
    return unsound;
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

// A settle that could not copy the store first, for `reason` (the system's words), in `folder`.
fw::Result copyNotMade(const QString& reason, const QString& folder, Again again) {
    const bool noRoom = reason == qt_error_string(ENOSPC) || reason == qt_error_string(EDQUOT);
    const bool noRight = reason == qt_error_string(EACCES) || reason == qt_error_string(EPERM) ||
                         reason == qt_error_string(EROFS);
    return stopped(QStringLiteral("A change to the database was left unfinished when Zelvorin, "
                                  "or another program, stopped. To undo it, Zelvorin first copies "
                                  "the database, and the copy could not be made: ") +
                       reason + u'.' + (noRoom ? QString() : fw::EndOfLine() + folder) +
                       fw::EndOfLine() + QStringLiteral("Nothing was changed."),
                   noRoom    ? QStringLiteral("make room on the disk")
                   : noRight ? QStringLiteral("give yourself the right to write in that folder")
                             : QStringLiteral("make sure a file can be written in that folder"),
                   again);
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

// Moves what lies at the engine's names beside the store `file` into a new folder beside it,
// each under its own name; the log's shared memory is only the engine's index of the log, and is
// removed. The folder, or why the files could not be moved.
fw::ResultOr<QString> setAsideWhatLiesBeside(const fw::FolderItem& file) {
    // A folder left empty by a setting aside cut short is no one's.
    const QDir parent(file.Parent()->AbsolutePath());
    for (const QString& name :
         parent.entryList({QStringLiteral("ZLRKept-*")}, QDir::Dirs | QDir::NoSymLinks)) {
        if (QDir(parent.filePath(name)).isEmpty())
            ::rmdir(QFile::encodeName(parent.filePath(name)).constData());
    }
    fw::ResultOr<QString> folder = makeKeptFolder(file.Parent()->AbsolutePath());
    if (!folder.ok())
        return folder;
    for (const QString& path : fw::Database::EngineFilesBeside(file)) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const fw::FolderItem item(path);
        settleStep("set aside a file beside the database");
        if (path.endsWith(QStringLiteral("-shm"))) {
            static_cast<void>(item.Delete());
            continue;
        }
        // Beside a linked store the same name may lie beside the link and beside its file.
        QString aside = *folder + u'/' + item.Name();
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = *folder + u'/' + item.Name() + QStringLiteral(" (%1)").arg(n);
        fw::Result moved = item.MoveFileTo(fw::FolderItem(aside));
        if (!moved.ok() && item.CopyFileTo(fw::FolderItem(aside)).ok())
            moved = item.Delete();
        if (!moved.ok())
            return moved.under(QStringLiteral("A file beside the database could not be set "
                                              "aside:") +
                               fw::EndOfLine() + path);
    }
    flushToDisk(*folder);
    flushToDisk(file.Parent()->AbsolutePath());
    return *folder;
}

// What the user is told once a change left unfinished beside the store was settled on a copy and
// the copy took the store's place.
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

// Puts the settled copy at `copy` in the place of the store's file `real`, its mode kept: in one
// rename, or, when the file has other names (hard links), which a rename would leave holding the
// store as it lay, by writing the copy's bytes into it, the copy then removed. Either is done
// again from the copy should it be cut short, as the copy stays until it is done.
fw::Result putInPlace(const QString& copy, const QString& real) {
    struct stat file {};
    if (::stat(QFile::encodeName(real).constData(), &file) != 0)
        return fw::Result::Failed(qt_error_string(errno));
    if (file.st_nlink > 1) {
        settleStep("write the settled copy into the database's file");
        QFile from(copy);
        QFile into(real);
        if (!from.open(QIODevice::ReadOnly) || !into.open(QIODevice::ReadWrite))
            return fw::Result::Failed(from.isOpen() ? into.errorString() : from.errorString());
        for (QByteArray chunk; !(chunk = from.read(1 << 20)).isEmpty();) {
            if (into.write(chunk) != chunk.size())
                return fw::Result::Failed(into.errorString());
        }
        if (!into.resize(from.size()) || !into.flush() || ::fsync(into.handle()) != 0)
            return fw::Result::Failed(into.errorString());
        into.close();
        settleStep("remove the settled copy");
        QFile::remove(copy);
        return fw::Result::Done();
    }
    ::chmod(QFile::encodeName(copy).constData(), file.st_mode & 07777);
    flushToDisk(copy);
    settleStep("put the settled copy in the database's place");
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(real).constData()) != 0)
        return fw::Result::Failed(qt_error_string(errno));
    flushToDisk(QFileInfo(real).path());
    return fw::Result::Done();
}

// Finishes a settle whose copy, in the folder beside `real` (the file the store `file` leads
// to), was checked and marked ready: puts it in the store's place in one rename (unless it is
// there already), then removes what lay beside the store, which the store now holds, and last
// the folder. Cut short anywhere, the next start finishes it the same way.
fw::ResultOr<QString> finishSettle(const fw::FolderItem& file, const QString& real, Again again) {
    const QString settling = settlingFolderOf(file, real);
    QFile mark(settling + ReadyMark);
    const bool journal = !mark.open(QIODevice::ReadOnly) || mark.read(16) != "log";
    mark.close();
    const QString copy = settlingCopyOf(file, real);
    if (QFileInfo::exists(copy)) {
        if (const fw::Result placed = putInPlace(copy, real); !placed.ok())
            return copyNotMade(placed.message(), QFileInfo(real).path(), again);
    }
    // What lay beside the store goes (the log's shared memory first), then the folder, its mark
    // last: a settle cut short before that is finished, and told of, by the next start.
    QStringList beside = fw::Database::EngineFilesBeside(file);
    std::stable_partition(beside.begin(), beside.end(), [](const QString& path) {
        return path.endsWith(QStringLiteral("-shm"));
    });
    for (const QString& path : beside) {
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            settleStep("remove a file beside the database");
            QFile::remove(path);
        }
    }
    flushToDisk(QFileInfo(real).path());
    flushToDisk(file.Parent()->AbsolutePath());
    discardSettling(settling);
    return settledSentence(journal ? fw::Database::ChangeBeside::Kind::Journal
                                   : fw::Database::ChangeBeside::Kind::Log);
}

} // namespace

void SetSettleStepWatcherForTesting(std::function<void(const char*)> watcher) {
    settleStepWatcher = std::move(watcher);
}

fw::ResultOr<QString> SettleBeside(const fw::FolderItem& file, Again again) {
    if (!file.Exists())
        return QString();
    // A read or write looks no further when nothing lies beside the store. The start also
    // finishes or clears a settle that was cut short, which may have left nothing beside it.
    const std::optional<fw::Database::ChangeBeside> found =
        fw::Database::UnfinishedChangeBeside(file);
    if (!found && again == Again::Press)
        return QString();
    const std::optional<QString> real = fw::detail::RealPathOf(file.AbsolutePath());
    if (!real)
        return QString();
    const QString settling = settlingFolderOf(file, *real);
    // A settle cut short once its copy was checked is finished, the copy checked again first;
    // any other is begun again. Only a folder of this user's own counts, never a link to one.
    if (struct stat folder{}; ::lstat(QFile::encodeName(settling).constData(), &folder) == 0) {
        if (S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() &&
            QFileInfo(settling + ReadyMark).isFile()) {
            const QString copy = settlingCopyOf(file, *real);
            if (!QFileInfo::exists(copy) || !settleAndCheck(copy))
                return finishSettle(file, *real, again);
        }
        discardSettling(settling);
    }
    // Another file's name beside the store: the start ends for it whatever else lies there, and
    // a read or write refuses it before anything is given to the engine (its connection refuses
    // it anyway).
    if (std::optional<QString> other = fw::Database::OtherFileBeside(file))
        return stopped(*other, QStringLiteral("move it away"), again);
    if (!found)
        return QString();
    const QString what = QStringLiteral("the database");
    if (std::optional<QString> notAFile = NotAFileBeside(*found, what))
        return stopped(*notAFile, QStringLiteral("move it away"), again);
    // Another program's change under way, or the log of a program that has the store open: the
    // engine leaves it to that program, and so does Zelvorin.
    if (fw::Database::HeldByAConnection(file))
        return QString();
    const bool journal = found->kind == fw::Database::ChangeBeside::Kind::Journal;
    if (!writable(file)) {
        const QString lying = QStringLiteral("A change to the database was left unfinished "
                                             "beside it (") +
                              found->file.Name() +
                              QStringLiteral("), and the database file is read-only, so it "
                                             "cannot be settled");
        if (journal)
            return stopped(lying + u':' + fw::EndOfLine() + file.AbsolutePath(),
                           QStringLiteral("make the database file writable"), again);
        // A log beside a store this user may only read: reads take what the engine can read
        // of it (a press that must hold the store still refuses it); the start says so once.
        if (again == Again::Press)
            return QString();
        return lying + QStringLiteral(". Make the file writable, then start Zelvorin again:") +
               fw::EndOfLine() + file.AbsolutePath();
    }

    // The copy, with what lay beside the store under its own names beside it: nothing of it is
    // given to the engine but the copy.
    settleStep("make the settling folder");
    if (::mkdir(QFile::encodeName(settling).constData(), 0700) != 0)
        return copyNotMade(qt_error_string(errno), QFileInfo(*real).path(), again);
    const QString base = found->file.AbsolutePath().chopped(
        journal ? QStringLiteral("-journal").size() : QStringLiteral("-wal").size());
    const fw::FolderItem copy(settlingCopyOf(file, *real));
    QStringList toCopy{*real};
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (QFileInfo(base + suffix).isFile())
            toCopy << base + suffix;
    }
    for (const QString& path : toCopy) {
        settleStep("copy a file into the settling folder");
        const QString to =
            copy.AbsolutePath() + (path == *real ? QString() : path.mid(base.size()));
        if (const fw::Result copied = fw::FolderItem(path).CopyFileTo(fw::FolderItem(to));
            !copied.ok()) {
            discardSettling(settling);
            return copyNotMade(copied.message(), QFileInfo(*real).path(), again);
        }
    }
    flushToDisk(settling);

    settleStep("settle the copy");
    const std::optional<QString> unsound = settleAndCheck(copy.AbsolutePath());
    // Settled, sound and changed by it: the copy is marked ready, and from then on the settle
    // is finished (by this run, or by the next start's) rather than begun again.
    if (!unsound && !sameBytes(copy.AbsolutePath(), *real)) {
        flushToDisk(copy.AbsolutePath());
        settleStep("mark the settled copy ready");
        QFile mark(settling + ReadyMark);
        if (!mark.open(QIODevice::WriteOnly) || mark.write(journal ? "journal" : "log") < 0 ||
            !mark.flush() || ::fsync(mark.handle()) != 0) {
            const QString reason = qt_error_string(errno);
            mark.close();
            discardSettling(settling);
            return copyNotMade(reason, QFileInfo(*real).path(), again);
        }
        mark.close();
        flushToDisk(settling);
        return finishSettle(file, *real, again);
    }
    discardSettling(settling);
    const fw::ResultOr<QString> aside = setAsideWhatLiesBeside(file);
    if (!aside.ok())
        return stopped(aside.message(), QStringLiteral("move the file beside the database away"),
                       again);
    return setAsideSentence(found->file.Name(), unsound, *aside);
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
    const bool canWrite = writable(file);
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
           QStringLiteral(", beside it, lies something else: ") + beside.file.Name() +
           QStringLiteral(". ") + readable.message();
}

} // namespace Store
