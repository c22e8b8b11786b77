#pragma once

// The five add-entry dialogs, one per sheet. Each is its layout plus the handlers of the controls
// only it has; everything else is EntryDialog / AddEntryDialog. The accessor of each class is
// its static instance().

#include "entry_dialogs/entry_dialog.h"

// Web Logins: the four fields and "Generate a Password".
class w_insert_tab0 : public entry_dialogs::AddEntryDialog<w_insert_tab0> {
public:
    w_insert_tab0() : AddEntryDialog(0) {}
    fw::PushButton& PushButton3() { return button(QStringLiteral("PushButton3")); }
    void PushButton3_Action() override { entry_dialogs::GenerateQuickPassword(*this); }
};

// Email or FTP Accounts.
class w_insert_tab1 : public entry_dialogs::AddEntryDialog<w_insert_tab1> {
public:
    w_insert_tab1() : AddEntryDialog(1) {}
};

// Bank Accounts and PIN's: eight fields.
class w_insert_tab2
    : public entry_dialogs::BankEntryDialog<entry_dialogs::AddEntryDialog<w_insert_tab2>> {};

// Software Purchases.
class w_insert_tab3 : public entry_dialogs::AddEntryDialog<w_insert_tab3> {
public:
    w_insert_tab3() : AddEntryDialog(3) {}
};

// Other: fixed captions, whatever the user named the fifth sheet; "Generate a Password".
class w_insert_tab4 : public entry_dialogs::AddEntryDialog<w_insert_tab4> {
public:
    w_insert_tab4() : AddEntryDialog(4) {}
    fw::PushButton& PushButton3() { return button(QStringLiteral("PushButton3")); }
    void PushButton3_Action() override { entry_dialogs::GenerateQuickPassword(*this); }
};

namespace entry_dialogs {
// The add-entry dialog of sheet 0..4 through its class's accessor (the open one, or a new one).
fw::Window& AddEntryDialogOf(int sheet);
// Whether sheet 0..4's add-entry dialog is open; builds nothing.
bool AddEntryDialogIsOpen(int sheet);
} // namespace entry_dialogs
