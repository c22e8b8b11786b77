#pragma once

#include "framework/database.h"
#include "framework/folderitem.h"
#include "framework/result.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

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

// Whether the connected `candidate` is made exactly as the first run makes a store: the six
// tables with the same columns, types, keys and constraints, and nothing else — no other table,
// view, index or trigger — kept with the store's rollback journal, not a write-ahead log. The
// comparison is with a store made by the first run's own statements, in memory. A failed result
// names what differs, one finding per line (the first few).
fw::Result CheckShape(fw::Database& candidate);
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

// What every write says when the store cannot be connected.
QString NotOpenedMessage();

// A read of the store that stopped before its last row: the store is damaged, and what was shown
// is only part of it. The first such read of a run fails with "The database is damaged - please
// restore from a backup." and the engine's text on the next line; later ones are ok, as every
// read after it would say the same and the user has been told. ForgetReportedDamage() starts a
// new run.
fw::Result DamagedRead(const QString& engineText);
void ForgetReportedDamage();

// What every operation says when another program kept the store locked beyond the busy timeout.
QString BusyMessage();

// What a failed statement or commit on `db` says: BusyMessage() when the store was kept locked,
// otherwise the engine's own text. For the statements a write runs.
fw::Result EngineFailure(const fw::Database& db);

// The statements of one write, run on the connected store inside its transaction: an ok result
// commits them; any other result is what the write reports, after rolling them back.
using Statements = std::function<fw::Result(fw::Database&)>;
// What has to be read back once the write is committed (the new row's key), while the store is
// still connected.
using AfterCommit = std::function<void(fw::Database&)>;
// How much one write changes. A whole table rewritten gets a page cache that holds it for the
// transaction, so that the engine writes (and, deleting securely, zeroes) each page once.
enum class Extent { Rows, WholeTable };

// The one way anything is written to the store, through Module1::Db: connect, begin a
// transaction, run `statements`, commit, run `afterCommit`, close. When the store cannot be
// connected nothing is tried: the result is NotAttempted with BusyMessage() for a store kept
// locked, otherwise NotOpenedMessage(). On any later failure the transaction is rolled back and
// the result carries what the failing step said: nothing was changed. Nothing is shown here.
fw::Result Write(const Statements& statements, const AfterCommit& afterCommit = {},
                 Extent extent = Extent::Rows);
// The common write of one statement: `sql` with `values` bound as text to its "?" placeholders in
// order.
fw::Result Write(const QString& sql, const QStringList& values = {},
                 const AfterCommit& afterCommit = {});

} // namespace Store
