// The main window's store maintenance commands. Each is the main window's handler of its menu
// entry or toolbar item and hands the work to maintenance/, with the sheet it is on where the
// work needs one; what the work changes in a sheet comes back to the lists as a notice of
// SheetChanges.
#include "main_window/dazadizuded.h"
#include "maintenance/backup_restore.h"
#include "maintenance/delete_entries.h"
#include "maintenance/update_check.h"

namespace {

bool isSheet(int sheet) {
    return sheet >= 0 && sheet < SheetCatalogue::SheetCount;
}

} // namespace

// --- deleting entries ----------------------------------------------------------------------------

void DazadizuDed::DeleteEntryCommand() {
    const int sheet = CurrentSheet();
    if (isSheet(sheet) && maintenance::AskToDeleteEntry(sheet, SheetList(sheet)))
        DeleteRecord();
}

// The store is given the key as the number the selected row's key cell spells, never the cell's
// text: a key cell that is not a whole number deletes nothing.
void DazadizuDed::DeleteRecord() {
    const int sheet = CurrentSheet();
    if (!isSheet(sheet))
        return;
    fw::Listbox& list = SheetList(sheet);
    const int row = list.ListIndex();
    if (row == -1)
        return;
    if (const std::optional<qint64> key = RowKey(list, row))
        maintenance::DeleteEntry(sheet, *key);
}

void DazadizuDed::DeleteWholeSheet() {
    const int sheet = CurrentSheet();
    if (isSheet(sheet))
        maintenance::DeleteWholeSheet(sheet);
}

bool DazadizuDed::_CommandsDeleteSheet_Action() {
    DeleteWholeSheet();
    return false;
}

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
