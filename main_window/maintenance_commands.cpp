// The main window's store maintenance commands. Each is the main window's handler of its menu
// entry or toolbar item and hands the work to maintenance/, with the sheet it is on where the
// work needs one; what the work changes in a sheet comes back to the lists as a notice of
// SheetChanges.
#include "main_window/main_window.h"
#include "maintenance/backup_restore.h"
#include "maintenance/csv_exchange.h"
#include "maintenance/delete_entries.h"
#include "maintenance/update_check.h"

namespace {

bool isSheet(int sheet) {
    return sheet >= 0 && sheet < SheetCatalogue::SheetCount;
}

using Routine = void (DazadizuDed::*)();
constexpr Routine kExporters[SheetCatalogue::SheetCount] = {
    &DazadizuDed::CSVExport_Tab1, &DazadizuDed::CSVExport_Tab2, &DazadizuDed::CSVExport_Tab3,
    &DazadizuDed::CSVExport_Tab4, &DazadizuDed::CSVExport_Tab5};
constexpr Routine kImporters[SheetCatalogue::SheetCount] = {
    &DazadizuDed::CSVImport_Tab1, &DazadizuDed::CSVImport_Tab2, &DazadizuDed::CSVImport_Tab3,
    &DazadizuDed::CSVImport_Tab4, &DazadizuDed::CSVImport_Tab5};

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
        fw::ShowIfFailed(maintenance::DeleteEntry(sheet, *key));
}

void DazadizuDed::DeleteWholeSheet() {
    const int sheet = CurrentSheet();
    if (isSheet(sheet))
        fw::ShowIfFailed(maintenance::DeleteWholeSheet(sheet));
}

void DazadizuDed::_CommandsDeleteSheet_Action() {
    DeleteWholeSheet();
}

// --- backup and restore --------------------------------------------------------------------------

void DazadizuDed::BackupDatabase() {
    maintenance::BackupDatabase();
}

void DazadizuDed::RestoreDatabase() {
    maintenance::RestoreDatabase();
}

void DazadizuDed::_CommandsBackupDatabase_Action() {
    BackupDatabase();
}

void DazadizuDed::_CommandsRestoreDatabase_Action() {
    RestoreDatabase();
}

// --- CSV exchange --------------------------------------------------------------------------------

void DazadizuDed::ExportCSVCommand() {
    const int sheet = CurrentSheet();
    if (isSheet(sheet) && maintenance::AskToExportCSV(sheet))
        (this->*kExporters[sheet])();
}

void DazadizuDed::ImportCSVCommand(bool withBackupAdvice) {
    const int sheet = CurrentSheet();
    if (isSheet(sheet) && maintenance::AskToImportCSV(sheet, withBackupAdvice))
        (this->*kImporters[sheet])();
}

void DazadizuDed::_CommandsExportCSV_Action() {
    ExportCSVCommand();
}

void DazadizuDed::_CommandsImportCSV_Action() {
    ImportCSVCommand(false);
}

void DazadizuDed::CSVExport_Tab1() {
    ExportSheetCSV(0);
}
void DazadizuDed::CSVExport_Tab2() {
    ExportSheetCSV(1);
}
void DazadizuDed::CSVExport_Tab3() {
    ExportSheetCSV(2);
}
void DazadizuDed::CSVExport_Tab4() {
    ExportSheetCSV(3);
}
void DazadizuDed::CSVExport_Tab5() {
    ExportSheetCSV(4);
}

void DazadizuDed::ExportSheetCSV(int sheet) {
    fw::ShowIfFailed(maintenance::ExportSheetCSV(sheet, SheetList(sheet)));
}

void DazadizuDed::CSVImport_Tab1() {
    ImportSheetCSV(0);
}
void DazadizuDed::CSVImport_Tab2() {
    ImportSheetCSV(1);
}
void DazadizuDed::CSVImport_Tab3() {
    ImportSheetCSV(2);
}
void DazadizuDed::CSVImport_Tab4() {
    ImportSheetCSV(3);
}
void DazadizuDed::CSVImport_Tab5() {
    ImportSheetCSV(4);
}

// Whatever the chosen file did to the sheet, no row is selected afterwards.
void DazadizuDed::ImportSheetCSV(int sheet) {
    const std::optional<fw::FolderItem> chosen = maintenance::ChooseCSVToImport();
    if (!chosen)
        return;
    fw::Listbox& list = SheetList(sheet);
    fw::ShowIfFailed(maintenance::ImportCSVFile(sheet, *chosen, list.ColumnCount()));
    list.SetListIndex(-1);
    ApplySelectionRule(sheet);
}

// --- update check --------------------------------------------------------------------------------

void DazadizuDed::_CommandsCheckForNewVersion_Action() {
    maintenance::CheckForNewVersion();
}
