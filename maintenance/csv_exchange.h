#pragma once

#include "framework/folderitem.h"
#include "framework/listbox.h"
#include "framework/result.h"

#include <QString>
#include <optional>

namespace maintenance {

// The questions before an export or import of sheet `sheet` (0 to 4), naming the sheet by its
// fixed phrase; true when the user answers Yes. The toolbar's import question adds advice to back
// up first (`withBackupAdvice`), the menu's does not.
bool AskToExportCSV(int sheet);
bool AskToImportCSV(int sheet, bool withBackupAdvice);

// Writes the rows of `list`, the sheet's list, as they are shown, to a CSV file the user names,
// replacing the file only once every line is written. A failed result says why (the handler
// shows it); a cancelled choice is done, with nothing written.
fw::Result ExportSheetCSV(int sheet, const fw::Listbox& list);

// The rows the file at `path` (called `name` in alerts) gives a sheet's list of `columns`
// columns, made apart from any list, one per entry in file order: cell 0 the key the entry is
// stored under (its place in the file, from 0), cell k the entry's k-th field, empty where the
// entry has fewer fields, extra fields dropped. A file that cannot be had or read, that is larger
// or has more lines than the import takes, or that is not a CSV file of UTF-8 text fails with the
// alert that says why; a file without entries gives no rows.
fw::ResultOr<fw::ListRows> ImportList(const QString& name, const QString& path, int columns);

// The CSV file the user picks to import; none when the user cancels.
std::optional<fw::FolderItem> ChooseCSVToImport();

// Replaces the sheet's table by the entries of `chosen` (ImportList, for a list of `columns`
// columns), keyed from 0 in file order, in one write; inside it, just before the commit,
// notifies SheetChanges::SheetReplaced with the same entries, so the sheet's list shows the table
// without reading it back (and SheetReplacementFailed should the commit fail). A refused file, a
// failed write or too little memory (at any step) fails with the one alert that says so (the
// handler shows it), and nothing changed: a write the store refused (a full disk) under the same
// heading as a refused file; a file that gives no entries changes nothing and is
// done.
fw::Result ImportCSVFile(int sheet, const fw::FolderItem& chosen, int columns);

} // namespace maintenance
