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
class Date;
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

// "<prefix>2013-5-7-905-03" for 09:05:03 on 7 May 2013 (hour and minutes run together), with
// "-<n>" after it from n = 2 on: how the backups of the store, and the folders what did not fit
// beside it is moved into, are named.
QString DatedName(const QString& prefix, const fw::Date& when, int n = 1);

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

// Removes the engine's files beside the store file `file` (its journal, log and shared memory),
// which belong to the file that was there: what `file` is about to be replaced by must not find
// them. Each is tried; fails, naming the first that would not go, when one of them is still there.
fw::Result RemoveEngineFilesBeside(const fw::FolderItem& file);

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
// (SettleBeside), the engine settling it only once a trial on a copy showed that it fits: what
// was done is told in an alert, and a settle that stopped is what the read or write reports
// (Failed), nothing having been tried.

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
