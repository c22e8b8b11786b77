#pragma once

// The five add-entry dialogs, one per sheet. Each is its layout plus the accessors of the controls
// only it has; what every control does comes from its layout row (EntryDialog). "Save Data"
// stores the entry and closes the dialog; on a failure the dialog stays open with what was typed.
// The accessor of each class is its static instance().

#include "entry_dialogs/entry_dialog.h"

// Web Logins: the four fields and "Generate a Password".
class w_insert_tab0 : public entry_dialogs::EntryDialog<w_insert_tab0> {
public:
    w_insert_tab0() : EntryDialog(entry_dialogs::addDialogLayout(0)) {}
    fw::PushButton& PushButton3() { return button(3); }
};

// Email or FTP Accounts.
class w_insert_tab1 : public entry_dialogs::EntryDialog<w_insert_tab1> {
public:
    w_insert_tab1() : EntryDialog(entry_dialogs::addDialogLayout(1)) {}
};

// Bank Accounts and PIN's: eight fields.
class w_insert_tab2 : public entry_dialogs::BankEntryDialog<w_insert_tab2> {
public:
    w_insert_tab2() : BankEntryDialog(entry_dialogs::addDialogLayout(2)) {}
};

// Software Purchases.
class w_insert_tab3 : public entry_dialogs::EntryDialog<w_insert_tab3> {
public:
    w_insert_tab3() : EntryDialog(entry_dialogs::addDialogLayout(3)) {}
};

// Other: fixed captions, whatever the user named the fifth sheet; "Generate a Password".
class w_insert_tab4 : public entry_dialogs::EntryDialog<w_insert_tab4> {
public:
    w_insert_tab4() : EntryDialog(entry_dialogs::addDialogLayout(4)) {}
    fw::PushButton& PushButton3() { return button(3); }
};

namespace entry_dialogs {
// The add-entry dialog of sheet 0..4 through its class's accessor (the open one, or a new one
// that blocks `opener`, the window that shows it; see WindowOf::instanceOver).
fw::Window& AddEntryDialogOf(int sheet, fw::Window* opener = nullptr);
// Whether sheet 0..4's add-entry dialog is open; builds nothing.
bool AddEntryDialogIsOpen(int sheet);
} // namespace entry_dialogs
