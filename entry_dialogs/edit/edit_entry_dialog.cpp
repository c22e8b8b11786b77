/*
 * Routes a sheet number to its edit-entry dialog class through SheetDialogs, either to fetch the
 * dialog or to ask whether it is open.
 */
#include "entry_dialogs/edit/edit_entry_dialog.h"

namespace entry_dialogs {

using EditDialogs = SheetDialogs<w_edit_tab0, w_edit_tab1, w_edit_tab2, w_edit_tab3, w_edit_tab4>;

fw::Window& EditEntryDialogOf(int sheet, fw::Window* opener) {
    return EditDialogs::of(sheet, opener);
}

bool EditEntryDialogIsOpen(int sheet) {
    return EditDialogs::isOpen(sheet);
}

} // namespace entry_dialogs
