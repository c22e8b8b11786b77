/*
 * Routes a sheet number to its add-entry dialog class through SheetDialogs, either to fetch the
 * dialog or to ask whether it is open.
 */
#include "entry_dialogs/add/add_entry_dialog.h"

namespace entry_dialogs {

using AddDialogs =
    SheetDialogs<w_insert_tab0, w_insert_tab1, w_insert_tab2, w_insert_tab3, w_insert_tab4>;

fw::Window& AddEntryDialogOf(int sheet, fw::Window* opener) {
    return AddDialogs::of(sheet, opener);
}

bool AddEntryDialogIsOpen(int sheet) {
    return AddDialogs::isOpen(sheet);
}

} // namespace entry_dialogs
