#pragma once

#include "framework/database.h"
#include "framework/folderitem.h"
#include "framework/result.h"

#include <QString>
#include <functional>
#include <optional>

// Settling what lies beside the store, and holding the store still while a backup copies it or a
// restore replaces it.
namespace Store {

// What lies beside the store file `file` where the engine keeps a change left unfinished (a
// rollback journal, which undoes a change half made; a write-ahead log, which holds changes not
// yet written into the file) is tried before the engine is let near the store, as the engine plays
// back whatever lies there, whoever's it is. It may lie in two places, each tried in its own
// right: beside the file the store's path leads to, where the engine looks (through linked
// folders, the same place as beside the path), and, when the store's own name is a symbolic link
// to a file elsewhere, beside the link, where only an engine that does not follow links leaves it.
// The store and what lies at one place are copied into a folder of Zelvorin's own in the store's
// folder ("<its name>.settling"), the engine settles the copy there, and the copy is checked. The
// copy is only a trial: it is discarded, and never takes the store's place. Where it opens with
// the key, passes the engine's quick check and was changed, the change fits, and the engine
// settles the store itself, under its own locks, as it settles any file it opens (a settle cut
// short is played again at the next open); what fits beside a link is first moved beside the
// file, never over anything, and checked to be the file that was tried. Only the store's engine
// ever writes the store, so its owner, mode and other names stay, and another program that writes
// meanwhile keeps its entry or is refused it by the engine. A trial cut short is discarded by the
// next start, which tries again; a trial of files another program changed meanwhile is made
// again, a few times, and then the settle stops: what no trial passed is never given to the
// engine. Only the engine's verdict on the data sets what was tried aside: the copy no longer
// opens, is damaged or was not changed (a journal or log of another database, or a damaged one).
// It is then moved, under its own names, into a new folder "ZLRKept-<date>" beside the store,
// which is left as it was. Any other failure of the trial (no room, no right, an I/O error) is no
// verdict.
// Done, it holds what the user must be told of what was done (empty when nothing was: nothing
// lay there, or another program holds the store, whose work in progress that is); the read,
// write or press then goes on. It fails, having changed nothing since what it says was done, with
// why and what frees it, ending with "try again" or, at the start, "start Zelvorin again": a
// symbolic link, a file with other names or a journal naming another file at the engine's names,
// something that is no file there, a journal or log beside a file this user may only read, a
// trial that could not be made or that the engine failed for no verdict on the data, naming the
// step that failed and the folder it failed in, or another program that keeps changing the store
// or what lies beside it.
enum class Again { Start, Press };
fw::ResultOr<QString> SettleBeside(const fw::FolderItem& file, Again again);
// Tells `watcher` before each step of a settle that changes a name or writes a file, and once the
// engine has settled the store, with what the step does; none when empty. For tests that cut a
// settle short there, or write into the store there as another program would.
void SetSettleStepWatcherForTesting(std::function<void(const char*)> watcher);

// Where the file a holder is given stands: the store, whose unfinished change is settled first
// (SettleBeside); or a file of ours that no other program knows (a restore's copy), beside which
// anything is refused.
enum class Beside { Settle, Refuse };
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

// When the name beside a file where the engine keeps its unfinished change holds no file (a
// folder, a device), the sentence that says so of `what` ("the chosen file"), naming it in the
// words every read of a chosen file uses; nothing when it is a file.
std::optional<QString> NotAFileBeside(const fw::Database::ChangeBeside& beside,
                                      const QString& what);

} // namespace Store
