/*
 * Maps a sheet number to its edit-entry dialog class with a switch. It either fetches the dialog
 * through the class's accessor or asks whether it is open.
 */
#include "entry_dialogs/edit/w_edit_tab.h"

namespace entry_dialogs {

fw::Window& EditEntryDialogOf(int sheet) {
    switch (sheet) {
    case 0:
        return w_edit_tab0::instance();
    case 1:
        return w_edit_tab1::instance();
    case 2:
        return w_edit_tab2::instance();
    case 3:
        return w_edit_tab3::instance();
    // Any number other than 0..3, negative ones included, falls through to the fifth sheet's
    // dialog.
    default:
        return w_edit_tab4::instance();
    }
}

bool EditEntryDialogIsOpen(int sheet) {
    switch (sheet) {
    case 0:
        return w_edit_tab0::isOpen();
    case 1:
        return w_edit_tab1::isOpen();
    case 2:
        return w_edit_tab2::isOpen();
    case 3:
        return w_edit_tab3::isOpen();
    // Same fallback as above: any other number asks about the fifth sheet's dialog.
    default:
        return w_edit_tab4::isOpen();
    }
}

} // namespace entry_dialogs
