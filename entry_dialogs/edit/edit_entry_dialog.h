#pragma once

// The five edit-entry dialogs, one per sheet. Each is its layout plus the accessors of the controls
// only it has; what every control does comes from its layout row (EntryDialog). "Update" writes
// the entry back, reloads the list (switching off the toolbar's entry commands) and closes the
// dialog; on a failure the dialog stays open with the user's edits.
// The main window fills the fields and sets Module1::sjs after Show (HandEntryToEditDialog).

#include "entry_dialogs/entry_dialog.h"

// Web Logins: "Go to Website", "Generate a Password" and the copy well for the password.
class w_edit_tab0 : public entry_dialogs::EntryDialog<w_edit_tab0> {
public:
    w_edit_tab0() : EntryDialog(entry_dialogs::editDialogLayout(0)) {}
    fw::PushButton& PushButton3() { return button(3); }
    fw::PushButton& PushButton4() { return button(4); }
    fw::ImageWell& ImageWell1() { return well(); }
    fw::Label& Label7() { return label(7); }
};

// Email or FTP Accounts: the copy well for the password.
class w_edit_tab1 : public entry_dialogs::EntryDialog<w_edit_tab1> {
public:
    w_edit_tab1() : EntryDialog(entry_dialogs::editDialogLayout(1)) {}
    fw::ImageWell& ImageWell1() { return well(); }
    fw::Label& Label6() { return label(6); }
};

// Bank Accounts and PIN's: eight fields.
class w_edit_tab2 : public entry_dialogs::BankEntryDialog<w_edit_tab2> {
public:
    w_edit_tab2() : BankEntryDialog(entry_dialogs::editDialogLayout(2)) {}
};

// Software Purchases: the copy well for the licence key (the first field).
class w_edit_tab3 : public entry_dialogs::EntryDialog<w_edit_tab3> {
public:
    w_edit_tab3() : EntryDialog(entry_dialogs::editDialogLayout(3)) {}
    fw::ImageWell& ImageWell1() { return well(); }
    fw::Label& Label6() { return label(6); }
};

// Other: fixed captions, whatever the user named the fifth sheet; "Generate a Password".
class w_edit_tab4 : public entry_dialogs::EntryDialog<w_edit_tab4> {
public:
    w_edit_tab4() : EntryDialog(entry_dialogs::editDialogLayout(4)) {}
    fw::PushButton& PushButton3() { return button(3); }
};

namespace entry_dialogs {
// The edit-entry dialog of sheet 0..4 through its class's accessor (the open one, or a new one
// that blocks `opener`, the window that shows it; see WindowOf::instanceOver).
fw::Window& EditEntryDialogOf(int sheet, fw::Window* opener = nullptr);
// Whether sheet 0..4's edit-entry dialog is open; builds nothing.
bool EditEntryDialogIsOpen(int sheet);
} // namespace entry_dialogs
