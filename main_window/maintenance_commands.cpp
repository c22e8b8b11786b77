// The main window's store maintenance commands. Each is the main window's handler of its menu
// entry or toolbar item and hands the work to maintenance/, with the sheet it is on where the
// work needs one; what the work changes in a sheet comes back to the lists as a notice of
// SheetChanges.
#include "main_window/dazadizuded.h"
#include "maintenance/backup_restore.h"
#include "maintenance/update_check.h"

// --- backup and restore --------------------------------------------------------------------------

void DazadizuDed::BackupDatabase() {
    maintenance::BackupDatabase();
}

void DazadizuDed::RestoreDatabase() {
    maintenance::RestoreDatabase();
}

bool DazadizuDed::_CommandsBackupDatabase_Action() {
    BackupDatabase();
    return false;
}

bool DazadizuDed::_CommandsRestoreDatabase_Action() {
    RestoreDatabase();
    return false;
}

// --- update check --------------------------------------------------------------------------------

bool DazadizuDed::_CommandsCheckForNewVersion_Action() {
    maintenance::CheckForNewVersion();
    return false;
}
