// Backup and restore of the store file. Both work on the closed file itself, never through Db:
// nothing keeps the store open between operations.
//
// Neither ever leaves a damaged file behind. A backup is written beside its final name and
// renamed onto it only once complete, so a failed copy leaves nothing under that name. A restore
// copies the chosen file beside the store, checks that it opens with the key and holds its
// master-password row, and only then renames it over the store: until that moment the store is
// untouched, whatever goes wrong.
#include "app/preferences.h"
#include "app/store.h"
#include "framework/application.h"
#include "framework/date.h"
#include "framework/filedialog.h"
#include "framework/folderitem.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "main_window/dazadizuded.h"

#include <optional>

namespace {

QString twoDigits(int n) {
    return n < 10 ? QStringLiteral("0") + fw::Str(n) : fw::Str(n);
}

// "ZLRBackup-2013-5-7-905-03.rsd" for 09:05:03 on 7 May 2013: hour and minutes run together.
// Two backups within one second get one name; the later replaces the earlier, which held the
// same store.
QString backupName(const fw::Date& now) {
    const QString dash = QStringLiteral("-");
    return QStringLiteral("ZLRBackup-") + fw::Str(now.Year()) + dash + fw::Str(now.Month()) + dash +
           fw::Str(now.Day()) + dash + fw::Str(now.Hour()) + twoDigits(now.Minute()) + dash +
           twoDigits(now.Second()) + QStringLiteral(".rsd");
}

// Makes the backup; an empty result means it is in place, otherwise it says what went wrong.
QString makeBackup(const fw::Date& now, const std::optional<fw::FolderItem>& folder) {
    const QString eol = fw::EndOfLine();
    const std::optional<fw::FolderItem> store = Store::StoreFile();
    if (!store)
        return QStringLiteral("The folder \"Zelvorin\" for the database is missing.");
    if (!store->Exists())
        return QStringLiteral("The database file was not found:") + eol + store->AbsolutePath();
    if (!folder)
        return QStringLiteral("The backup folder could not be created:") + eol +
               fw::SpecialFolder::UserHome().AbsolutePath() + QStringLiteral("/Zelvorin Backup");
    const std::optional<fw::FolderItem> target = folder->Child(backupName(now));
    if (!target || !store->CopyFileTo(*target))
        return QStringLiteral("The copy could not be written in:") + eol + folder->AbsolutePath();
    return QString();
}

// Puts `chosen` in the store's place; an empty result means it is there, otherwise it says why
// the store was left as it was.
QString replaceStore(const fw::FolderItem& chosen) {
    const std::optional<fw::FolderItem> store = Store::StoreFile();
    if (!store)
        return QStringLiteral("The folder \"Zelvorin\" for the database is missing.");
    const std::optional<fw::FolderItem> incoming =
        store->Parent()->Child(store->Name() + QStringLiteral(".restoring"));
    if (!incoming || !chosen.CopyFileTo(*incoming))
        return QStringLiteral("The chosen file could not be copied.");

    // The copy must be a store this program can open, master password and all.
    const std::shared_ptr<fw::Database> check = Store::NewStoreObject();
    check->SetDatabaseFile(*incoming);
    bool opens = check->Connect();
    if (opens) {
        fw::RecordSet rs = check->SQLSelect(QStringLiteral("SELECT mainpwd FROM pass"));
        opens = !check->Error() && !rs.Eof();
        rs.Close();
        check->Close();
    }
    if (!opens) {
        incoming->Delete();
        return QStringLiteral("The chosen file is not a Zelvorin database that can be opened.");
    }
    if (!incoming->MoveFileTo(*store)) {
        incoming->Delete();
        return QStringLiteral("The database could not be replaced.");
    }
    return QString();
}

} // namespace

void DazadizuDed::BackupDatabase() {
    const fw::Date now;
    const std::optional<fw::FolderItem> folder = BackupFolder();
    const QString eol = fw::EndOfLine();
    const QString problem = makeBackup(now, folder);
    if (!problem.isEmpty()) {
        fw::MsgBox(QStringLiteral("The backup could not be created.") + eol + eol + problem);
        return;
    }
    fw::MsgBox(QStringLiteral("OK Backup created in:") + eol + eol + folder->AbsolutePath());
}

void DazadizuDed::RestoreDatabase() {
    const fw::FileType rsd(QStringLiteral("sql database/rsd"), QStringLiteral("RSD"),
                           QStringLiteral("rsd;RSD"));
    fw::OpenDialog dialog;
    dialog.SetInitialDirectory(BackupFolder());
    dialog.SetTitle(QStringLiteral("Select BACKUP .rsd text file to restore"));
    dialog.SetFilter(rsd);
    const std::optional<fw::FolderItem> chosen = dialog.ShowModal();
    if (!chosen)
        return;

    const QString eol = fw::EndOfLine();
    const QString notRestored = QStringLiteral("The backup could not be restored.") + eol + eol;
    const QString unchanged =
        eol + eol + QStringLiteral("Your current database has not been changed.");
    // Restoring the store onto itself would do nothing but risk it.
    if (const std::optional<fw::FolderItem> store = Store::StoreFile();
        store && *store == *chosen) {
        fw::MsgBox(notRestored + QStringLiteral("The chosen file is the database in use.") +
                   unchanged);
        return;
    }
    if (fw::MsgBox(QStringLiteral("This will delete the current database") + eol + eol +
                       QStringLiteral("You will need to know the password") + eol +
                       QStringLiteral("for the restored database...continue?"),
                   36, QString()) != fw::MsgBoxYes)
        return;

    const QString problem = replaceStore(*chosen);
    if (!problem.isEmpty()) {
        fw::MsgBox(notRestored + problem + unchanged);
        return;
    }
    fw::MsgBox(QStringLiteral("Zelvorin will now exit") + eol +
               QStringLiteral("Restart with restored databases password"));
    fw::Quit(0);
}

bool DazadizuDed::_CommandsBackupDatabase_Action() {
    BackupDatabase();
    return false;
}

bool DazadizuDed::_CommandsRestoreDatabase_Action() {
    RestoreDatabase();
    return false;
}
