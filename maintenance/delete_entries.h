#pragma once

#include "framework/result.h"

#include <QtGlobal>

namespace fw {
class Listbox;
}

namespace maintenance {

// The question of the toolbar's Delete about the selected row of `list`, the list of sheet `sheet`
// (0 to 4): "Delete this Record", the entry's name, "Are You Sure?". True when the user answers
// Yes; false, without asking, when no row is selected.
bool AskToDeleteEntry(int sheet, const fw::Listbox& list);

// Deletes the entry under `key` from the sheet's table and, once that is committed, notifies
// SheetChanges::EntryDeleted. A failed write changed nothing; its result says why (the handler
// shows it).
fw::Result DeleteEntry(int sheet, qint64 key);

// "Delete Data - Whole Sheet": asks its own question and, on Yes, deletes every entry of the
// sheet's table; once that is committed, notifies SheetChanges::SheetEmptied. A No is done, with
// nothing deleted; a failed write changed nothing, and its result says why.
fw::Result DeleteWholeSheet(int sheet);

} // namespace maintenance
