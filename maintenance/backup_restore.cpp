// Backup and restore of the store file. Both work on the file itself, never through Db: between
// operations the store holds no transaction and no lock (a closed store object may keep its engine
// handle, idle). A program that stopped may still have left a change to it unfinished beside it,
// so both first have that settled (tried on a copy, then settled by the engine itself) and hold the
// store still while they copy or replace the file. A restore renames a new file over it, which the
// next connect sees as another file, with nothing of the old one's beside it.
//
// Neither ever leaves a damaged file behind. A backup is written beside its final name and
// renamed onto it only once complete, so a failed copy leaves nothing under that name. A restore
// checks the chosen file where it is, copies it beside the store and checks the copy again: it
// must open with the key, be whole, end with its last page, hold a master password that can be
// checked, have no unfinished change beside it, and be made exactly as this program makes a
// store; the copy is of the file as it was checked, or none is made. It keeps the store as a
// dated backup under a name no file has, and only then renames the copy over the store: until
// that moment the store is untouched, whatever goes wrong.
#include "maintenance/backup_restore.h"
#include "app/preferences.h"
#include "app/store.h"
#include "app/store_candidate.h"
#include "app/store_hold.h"
#include "framework/application.h"
#include "framework/date.h"
#include "framework/filedialog.h"
#include "framework/folderitem.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"

#include <optional>

namespace {

const QString kFolderMissing =
    QStringLiteral("The folder \"Zelvorin\" for the database is missing.");

// "ZLRBackup-2013-5-7-905-03.rsd" for 09:05:03 on 7 May 2013. Two backups within one second get
// one name; the later replaces the earlier, which held the same store. The `n`th name of that
// second, from 2 on, ends "-03-2.rsd" and so on.
QString backupName(const fw::Date& now, int n = 1) {
    return Store::DatedName(QStringLiteral("ZLRBackup-"), now, n) + QStringLiteral(".rsd");
}

// Whether a backup may take the place of a file of its name.
enum class SameName {
    // The later replaces the earlier: two backups within one second hold the same store.
    Replace,
    // It takes the first free name of "ZLRBackup-...-03.rsd", "ZLRBackup-...-03-2.rsd", and so
    // on: the file there may be one a restore is bringing back, made the same second.
    Keep
};

// What the store is called in the messages of a backup or restore.
const QString kTheDatabase = QStringLiteral("the database");

// Copies the store into `folder` under a backup's name, as it lies: the caller holds it still.
fw::Result copyStore(const fw::FolderItem& store, const fw::Date& now,
                     const fw::ResultOr<fw::FolderItem>& folder, SameName sameName) {
    const QString notWritten = QStringLiteral("The copy could not be written in:") +
                               fw::EndOfLine() + folder->AbsolutePath();
    std::optional<fw::FolderItem> target = folder->Child(backupName(now));
    for (int n = 2; target && sameName == SameName::Keep && target->Exists(); ++n)
        target = folder->Child(backupName(now, n));
    if (!target)
        return fw::Result::Failed(notWritten);
    return store.CopyFileTo(*target).under(notWritten);
}

// Why the store cannot be copied into `folder`, or nothing when it can.
std::optional<fw::Result> cannotCopyStore(const std::optional<fw::FolderItem>& store,
                                          const fw::ResultOr<fw::FolderItem>& folder) {
    const QString eol = fw::EndOfLine();
    if (!store)
        return fw::Result::Failed(kFolderMissing);
    if (!store->Exists())
        return fw::Result::Failed(QStringLiteral("The database file was not found:") + eol +
                                  store->AbsolutePath());
    if (!folder.ok())
        return folder.under(QStringLiteral("The backup folder could not be created:") + eol +
                            fw::SpecialFolder::UserHome().AbsolutePath() +
                            QStringLiteral("/Zelvorin Backup"));
    if (const fw::Result readable = store->IsReadableFile(); !readable.ok())
        return readable.under(QStringLiteral("The database file could not be read:") + eol +
                              store->AbsolutePath());
    return std::nullopt;
}

// Makes the backup; a failed result says what went wrong. `kept` receives what the user must hear
// of a change left unfinished beside the store, settled first.
fw::Result makeBackup(const fw::Date& now, const fw::ResultOr<fw::FolderItem>& folder,
                      QString* kept) {
    const std::optional<fw::FolderItem> store = Store::StoreFile();
    if (std::optional<fw::Result> refused = cannotCopyStore(store, folder))
        return *refused;
    // The file alone, copied while another program's change to it is half made or waits in a
    // log beside it, would hold that change half made, or lack it.
    return Store::WhileHeldStill(
        *store, kTheDatabase, Store::Purpose::Copy, Store::Beside::Settle,
        [&] { return copyStore(*store, now, folder, SameName::Replace); }, kept);
}

// Puts `chosen` in the store's place; a failed result says why the store was left as it was.
// `keptBeside` receives what the user must hear of a change left unfinished beside the store
// being replaced, settled first.
fw::Result replaceStore(const fw::FolderItem& chosen, QString* keptBeside) {
    const std::optional<fw::FolderItem> store = Store::StoreFile();
    const std::optional<fw::FolderItem> incoming = Store::RestoringFile();
    if (!store || !incoming)
        return fw::Result::Failed(kFolderMissing);
    // Only a file can be a store; a pipe or a device is told by its type, never read. What leads
    // to no file at all (a link to nothing, a loop of links, a name that is not text) says so.
    if (const fw::Result readable = chosen.IsReadableFile(); !readable.ok())
        return readable.under(QStringLiteral("The chosen item is not a file Zelvorin can read."));
    // Checked where it is first, so that nothing that is no store of ours is copied (a file of
    // gigabytes would take the disk and the time first); then the copy, which is what becomes
    // the store, is checked again, this time as the store will be opened. Only what was checked
    // is copied: the file as it was then, not a byte more, and nothing that was not there to be
    // checked.
    const fw::ResultOr<fw::FileStamp> checked =
        Store::CheckCandidate(chosen, Store::Candidate::AsFound);
    if (!checked.ok())
        return fw::Result(checked);
    if (const fw::Result copied = chosen.CopyFileTo(*incoming, *checked); !copied.ok())
        return copied.under(QStringLiteral("The chosen file could not be copied."));
    fw::Result replaced = Store::CheckCandidate(*incoming, Store::Candidate::AsStore);
    // The store is held still from its safety copy to its replacement: the copy holds one whole
    // state of it, and no other program can begin a change of it whose journal the new store
    // would find beside it. The copy is held too, so that no change of it begins between the
    // rename and the end: the engine's files that are then beside the store can only be the old
    // store's, and go before the rename, while nothing can make them again.
    if (replaced.ok())
        replaced = Store::WhileHeldStill(
            *store, kTheDatabase, Store::Purpose::Replace, Store::Beside::Settle,
            [&] {
                // The store being replaced is kept the way a backup keeps it, so this restore can
                // be undone; never over a file there, which may be the very backup being restored.
                if (store->Exists()) {
                    const fw::ResultOr<fw::FolderItem> folder = BackupFolder();
                    std::optional<fw::Result> kept = cannotCopyStore(store, folder);
                    if (!kept)
                        kept = copyStore(*store, fw::Date(), folder, SameName::Keep);
                    if (!kept->ok())
                        return fw::Result::Failed(
                            QStringLiteral("The current database could not be kept as a backup "
                                           "first.") +
                            fw::EndOfLine() + kept->message());
                }
                return Store::WhileHeldStill(
                    *incoming, QStringLiteral("the copy of the chosen file"), Store::Purpose::Copy,
                    Store::Beside::Refuse, [&] {
                        if (fw::Result cleared = Store::RemoveEngineFilesBeside(*store);
                            !cleared.ok())
                            return cleared;
                        return incoming->MoveFileTo(*store).under(
                            QStringLiteral("The database could not be replaced."));
                    });
            },
            keptBeside);
    if (!replaced.ok())
        Store::DiscardUnfinishedRestore();
    return replaced;
}

} // namespace

void maintenance::BackupDatabase() {
    const fw::Date now;
    const fw::ResultOr<fw::FolderItem> folder = BackupFolder();
    const QString eol = fw::EndOfLine();
    QString kept;
    if (const fw::Result made = makeBackup(now, folder, &kept); !made.ok()) {
        fw::MsgBox(QStringLiteral("The backup could not be created.") + eol + eol + made.message());
        return;
    }
    fw::MsgBox(QStringLiteral("OK Backup created in:") + eol + eol + folder->AbsolutePath() +
               (kept.isEmpty() ? QString() : eol + eol + kept));
}

void maintenance::RestoreDatabase() {
    // A copy left by a restore that was killed is no store and never will be.
    Store::DiscardUnfinishedRestore();
    const fw::FileType rsd(QStringLiteral("sql database/rsd"), QStringLiteral("RSD"),
                           QStringLiteral("rsd;RSD"));
    fw::OpenDialog dialog;
    if (const fw::ResultOr<fw::FolderItem> folder = BackupFolder(); folder.ok())
        dialog.SetInitialDirectory(*folder);
    dialog.SetTitle(QStringLiteral("Select BACKUP .rsd text file to restore"));
    dialog.SetFilter(rsd);
    const std::optional<fw::FolderItem> chosen = dialog.ShowModal();
    if (!chosen)
        return;

    const QString eol = fw::EndOfLine();
    const QString notRestored = QStringLiteral("The backup could not be restored.") + eol + eol;
    const QString unchanged =
        eol + eol + QStringLiteral("Your current database has not been changed.");
    // Restoring the store onto itself would do nothing but risk it, whatever path leads to it.
    if (Store::IsStoreFile(*chosen)) {
        fw::MsgBox(notRestored + QStringLiteral("The chosen file is the database in use.") +
                   unchanged);
        return;
    }
    if (!fw::AskYesNo(QStringLiteral("This will delete the current database") + eol + eol +
                      QStringLiteral("You will need to know the password") + eol +
                      QStringLiteral("for the restored database...continue?")))
        return;

    QString kept;
    if (const fw::Result replaced = replaceStore(*chosen, &kept); !replaced.ok()) {
        fw::MsgBox(notRestored + replaced.message() + unchanged);
        return;
    }
    fw::MsgBox(QStringLiteral("Zelvorin will now exit") + eol +
               QStringLiteral("Restart with restored databases password") +
               (kept.isEmpty() ? QString() : eol + eol + kept));
    fw::Quit(0);
}
