#pragma once

#include "framework/database.h"
#include "framework/folderitem.h"
#include "framework/result.h"

#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace fw {
class ListRows;
} // namespace fw

// The store: "ZLRDatabase.rsd" in the folder "Zelvorin" of the user's home folder, one SQLCipher
// database encrypted with the key from the settings, holding the five sheets' tables and `pass`.
namespace Store {

// The item for the store file; no item when the folder "Zelvorin" does not exist (which is what
// the first-run test looks at).
std::optional<fw::FolderItem> StoreFile();

// Where a restore puts the chosen file beside the store to check it before renaming it over the
// store: "ZLRDatabase.rsd.restoring"; no item when the folder "Zelvorin" does not exist.
std::optional<fw::FolderItem> RestoringFile();
// Removes a RestoringFile() that a restore ended part-way (killed) left behind; it never became
// the store, so nothing of the user's is lost. Start-up and each restore call it.
void DiscardUnfinishedRestore();

// Whether `file` is the store itself: its path, or another path to the same file (a link).
bool IsStoreFile(const fw::FolderItem& file);

// The statements that make the six tables, in the order the first run runs them: the five
// sheets, then `pass`.
QStringList SchemaStatements();

// The journal mode of the store: "delete", the engine's rollback journal.
QString StoreJournalMode();

// A new store object, prepared the one way every store object is: its file set to StoreFile()
// (left unset when there is no item, so connecting fails), its key set from the settings, and
// each new connection putting the store in StoreJournalMode().
// The login window makes one each time it opens.
std::shared_ptr<fw::Database> NewStoreObject();

// The first-run test and creation, the second step of the application's Open event. When the
// folder "Zelvorin" does not exist: makes it, creates the encrypted store with its six tables and
// the `pass` row holding the hash of the default master password, all in one transaction, and
// leaves the new, still connected store object in Module1::Db. Fails only when that creation
// failed, saying "Error - Unable To Create Database"; then nothing of it is left (no file, no
// folder, Db empty), so the next start tries again. A present folder — with or without the
// file — means there is nothing to do.
fw::Result CreateOnFirstRun();

// What lies beside the store file `file` where the engine keeps a change left unfinished (a
// rollback journal, which undoes a change half made; a write-ahead log, which holds changes not
// yet written into the file) is settled on a copy, never on the store: the store and what lies
// beside it are copied into a folder of Zelvorin's own beside the file ("<its name>.settling"),
// the engine settles the copy there, and only a copy that then opens with the key, passes the
// engine's quick check and was changed by it takes the store's place, in one rename; what lay
// beside the store is then removed. A settle cut short at any step (a crash) leaves the store as
// it lay with what lay beside it, or the settled store with what lay beside it, which settles
// again to the same; the next settle simply does it again.
// What lay beside and did not fit (the copy would not open, was damaged or was not changed: a
// journal or log of another database, or a damaged one) is moved, under its own names, into a
// new folder "ZLRKept-<date>" beside the store, which is left as it was.
// Done, it holds what the user must be told of what was done (empty when nothing was: nothing
// lay there, or another program holds the store, whose work in progress that is); the read,
// write or press then goes on. It fails, having changed nothing, with why and what frees it,
// ending with "try again" or, at the start, "start Zelvorin again": a symbolic link, a file with
// other names or a journal naming another file at the engine's names, something that is no file
// there, a journal beside a file this user may only read, a copy that could not be made (no room,
// no right to write in the folder).
enum class Again { Start, Press };
fw::ResultOr<QString> SettleBeside(const fw::FolderItem& file, Again again);
// Tells `watcher` before each step of a settle that changes a name or writes a file, with what
// the step does; none when empty. For tests that cut a settle short there.
void SetSettleStepWatcherForTesting(std::function<void(const char*)> watcher);

// Where the file a holder is given stands: the store, whose unfinished change is settled first
// (SettleBeside); or a file of ours that no other program knows (a restore's copy), beside which
// anything is refused.
enum class Beside { KeepThenSettle, Refuse };
// What the holder does with the file: only reads it (a copy), which a file the user may only
// read allows, or replaces it, which needs the engine's write lock.
enum class Purpose { Copy, Replace };

// Runs `work` while the store file `file` is held still, and only then.
//
// What lies beside it is settled first (SettleBeside); `told`, when given, receives what the
// user must then hear after a success, and a failure carries it below its own message.
//
// Then the engine's lock is kept until `work` returns (the write lock; a read lock for a copy of
// a file this user may only read), so no other program can begin a change meanwhile: a copy made
// in `work` holds one whole state of the store, and a file renamed over it gets no change of the
// old file played into it. `what` names the file in the messages ("the database").
//
// Refused, without running `work` and with the reason: whatever stops a settle, another program
// changing the file right now or keeping it in write-ahead-log mode, a file that may only be read
// and has something beside it or is to be replaced, and, with Beside::Refuse, anything beside it
// to settle. A file that does not open with the key, with nothing beside it, has nothing to
// settle: `work` runs; so it does when no file is there at all.
fw::Result WhileHeldStill(const fw::FolderItem& file, const QString& what, Purpose purpose,
                          Beside beside, const std::function<fw::Result()>& work,
                          QString* told = nullptr);

// Before the login first opens the store: settles what lies beside it (SettleBeside). Fails
// only when the start must end, with the one alert that says why and what frees it; `told`
// receives what the user must hear before the login (empty when nothing).
fw::Result SettleBeforeLogin(QString* told);

// Removes the engine's files beside the store file `file` (its journal, log and shared memory),
// which belong to the file that was there: what `file` is about to be replaced by must not find
// them. Each is tried; fails, naming the first that would not go, when one of them is still there.
fw::Result RemoveEngineFilesBeside(const fw::FolderItem& file);

// When the name beside a file where the engine keeps its unfinished change holds no file (a
// folder, a device), the sentence that says so of `what` ("the chosen file"), naming it in the
// words every read of a chosen file uses; nothing when it is a file.
std::optional<QString> NotAFileBeside(const fw::Database::ChangeBeside& beside,
                                      const QString& what);

// --- What the store's failures say

// What every write says when the store cannot be connected.
QString NotOpenedMessage();

// What the login says of a store it cannot use: one that does not open, has been moved away, or
// holds no master password a typed one can be checked against.
QString CannotOpenMessage();

// What every operation says when another program kept the store locked beyond the busy timeout.
QString BusyMessage();

// A read of the store that stopped before its last row: the store is damaged, and what was shown
// is only part of it. The first such read of a run fails with "The database is damaged - please
// restore from a backup." and the engine's text on the next line; later ones are ok, as every
// read after it would say the same and the user has been told. ForgetReportedDamage() starts a
// new run.
fw::Result DamagedRead(const QString& engineText);
void ForgetReportedDamage();

// --- Reads, through Module1::Db: each connects, reads and closes, and names its failure rule.
// Every connection of a read or a write first has what lies beside the store settled
// (SettleBeside), the engine never settling it alone: what was done is told in an alert, and a
// settle that stopped is what the read or write reports (Failed), nothing having been tried.

// One row of a sheet's table as the store holds it: the key, then the data columns in catalogue
// order, each the stored text in UTF-8, valid only during the call.
using RowSink = std::function<void(std::span<const QUtf8StringView> cells)>;

// Hands every row of the sheet's table to `sink`, in key order; what the sheet's list shows.
// Failure rule: a store that cannot be connected, or that another program keeps locked, is
// NotAttempted (BusyMessage() or NotOpenedMessage()), which a list leaves unsaid: the login has
// just read the store, and the next write says it. A read that stops before the last row is
// damage: the rows before it were handed on, and the result is DamagedRead(), said once a run.
fw::Result ReadSheet(int sheet, const RowSink& sink);

// The stored master-password hash: the text in the first row of `pass`.
// Failure rule: whatever keeps it from being read is a store that cannot be opened — NotAttempted
// with BusyMessage() while another program keeps it locked, otherwise Failed with
// CannotOpenMessage() (no file, not a store, no `pass` table, no row in it).
fw::ResultOr<QString> ReadPasswordHash();

// Whether the store still opens, a moment after ReadPasswordHash(): a file that is there but no
// longer connects (emptied, overwritten with something that is no store) has been spoilt since.
// Failure rule: only that fails, with CannotOpenMessage(). A store file gone from its place, or
// kept locked by another program for a moment, is left to the reads and writes that follow.
fw::Result CheckStillOpens();

// --- Writes, through Module1::Db: each is one transaction — connect, begin, its statements,
// commit, close — so it changes everything it says or nothing.
// Failure rule, the same for every write: a store that cannot be connected is NotAttempted, with
// BusyMessage() while another program keeps it locked, otherwise NotOpenedMessage(), and nothing
// is tried, as when the settle before the connection stopped (Failed, saying why); a statement or
// the commit that fails gives BusyMessage() or the engine's own text, after everything was rolled
// back. No failure is shown here (only the alert of a settle that went on, above).

// Adds `entries` to the sheet's table, each its data columns' texts in catalogue order, under
// the keys the store gives them. Done, it holds the key of the last.
fw::ResultOr<qint64> AddEntries(int sheet, const std::vector<QStringList>& entries);

// Writes `values` (the data columns' texts) into the sheet's entry keyed `key`. Done, it holds
// whether exactly one row changed: false when no entry has that key any more.
fw::ResultOr<bool> UpdateEntry(int sheet, qint64 key, const QStringList& values);

// Takes the sheet's entry keyed `key` out of its table; no such entry changes nothing.
fw::Result DeleteEntry(int sheet, qint64 key);

// Takes every entry of the sheet out of its table.
fw::Result DeleteSheet(int sheet);

// Replaces the whole of the sheet's table by `rows`, each cell 0 the key (decimal text) and
// cells 1..n the data columns, in a transaction whose page cache holds the whole table, so that
// each page is written (and, deleting securely, zeroed) once. `beforeCommit` runs once every
// statement has, inside the transaction. Running out of memory on the way fails with `noMemory`.
fw::Result ReplaceSheet(int sheet, const fw::ListRows& rows,
                        const std::function<void()>& beforeCommit, const QString& noMemory);

// Replaces the master-password hash in the row the first run made. An empty `hash` (hashing
// failed) fails with "Master Password has not changed", and a store without that row with
// "The database holds no master password to change." above it; neither changes anything.
fw::Result WritePasswordHash(const QString& hash);

} // namespace Store
