// The main window's way into the entry dialogs: the toolbar's New and Edit, and the lists'
// double click, which hands the selected entry to the sheet's edit dialog.
#include "app/globals.h"
#include "app/sheet_catalogue.h"
#include "entry_dialogs/add/add_entry_dialog.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"
#include "framework/listbox.h"
#include "framework/textfunctions.h"
#include "main_window/main_window.h"

// Nothing is handed to an add dialog: it starts empty, or shows what is typed in it so far.
void DazadizuDed::NewEntryCommand() {
    const int sheet = CurrentSheet();
    if (sheet < 0 || sheet >= SheetCatalogue::SheetCount)
        return;
    entry_dialogs::AddEntryDialogOf(sheet, this).Show();
}

void DazadizuDed::EditEntryCommand() {
    const int sheet = CurrentSheet();
    if (sheet < 0 || sheet >= SheetCatalogue::SheetCount)
        return;
    HandEntryToEditDialog(sheet);
}

// The dialog is shown first (Show returns at once), then its fields get the row's cells as the
// list shows them, and last sjs gets the row's key, so the dialog's Update writes that row.
void DazadizuDed::HandEntryToEditDialog(int sheet) {
    fw::Listbox& list = SheetList(sheet);
    const int row = list.ListIndex();
    if (row == -1)
        return;
    const std::optional<qint64> key = RowKey(list, row);
    if (!key)
        return;
    fw::Window& dialog = entry_dialogs::EditEntryDialogOf(sheet, this);
    dialog.Show();
    const int fields = int(SheetCatalogue::sheet(sheet).dataColumns.size());
    for (int k = 1; k <= fields; ++k)
        entry_dialogs::Field(dialog, k).SetText(list.Cell(row, k));
    Module1::sjs = *key;
}

std::optional<qint64> DazadizuDed::RowKey(fw::Listbox& list, int row) {
    bool whole = false;
    const qint64 key = fw::Trim(list.Cell(row, 0)).toLongLong(&whole, 10);
    if (!whole)
        return std::nullopt;
    return key;
}
