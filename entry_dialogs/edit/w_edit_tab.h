#pragma once

// The five edit-entry dialogs, one per sheet. Each is its layout plus the handlers of the controls
// only it has; everything else is EntryDialog / EditEntryDialog (the copy well's handler too).
// The main window fills the fields and sets Module1::sjs after Show (HandEntryToEditDialog).

#include "entry_dialogs/entry_dialog.h"

// Web Logins: "Go to Website", "Generate a Password" and the copy well for the password.
class w_edit_tab0 : public entry_dialogs::EditEntryDialog<w_edit_tab0> {
public:
    w_edit_tab0() : EditEntryDialog(0) {}
    fw::PushButton& PushButton3() { return button(QStringLiteral("PushButton3")); }
    fw::PushButton& PushButton4() { return button(QStringLiteral("PushButton4")); }
    fw::ImageWell& ImageWell1() { return Get<fw::ImageWell>(QStringLiteral("ImageWell1")); }
    fw::Label& Label7() { return Get<fw::Label>(QStringLiteral("Label7")); }
    void PushButton3_Action() override { entry_dialogs::GoToWebsite(*this); }
    void PushButton4_Action() override { entry_dialogs::GenerateQuickPassword(*this); }
};

// Email or FTP Accounts: the copy well for the password.
class w_edit_tab1 : public entry_dialogs::EditEntryDialog<w_edit_tab1> {
public:
    w_edit_tab1() : EditEntryDialog(1) {}
    fw::ImageWell& ImageWell1() { return Get<fw::ImageWell>(QStringLiteral("ImageWell1")); }
    fw::Label& Label6() { return Get<fw::Label>(QStringLiteral("Label6")); }
};

// Bank Accounts and PIN's: eight fields.
class w_edit_tab2
    : public entry_dialogs::BankEntryDialog<entry_dialogs::EditEntryDialog<w_edit_tab2>> {};

// Software Purchases: the copy well for the licence key (the first field).
class w_edit_tab3 : public entry_dialogs::EditEntryDialog<w_edit_tab3> {
public:
    w_edit_tab3() : EditEntryDialog(3) {}
    fw::ImageWell& ImageWell1() { return Get<fw::ImageWell>(QStringLiteral("ImageWell1")); }
    fw::Label& Label6() { return Get<fw::Label>(QStringLiteral("Label6")); }
};

// Other: fixed captions, whatever the user named the fifth sheet; "Generate a Password".
class w_edit_tab4 : public entry_dialogs::EditEntryDialog<w_edit_tab4> {
public:
    w_edit_tab4() : EditEntryDialog(4) {}
    fw::PushButton& PushButton3() { return button(QStringLiteral("PushButton3")); }
    void PushButton3_Action() override { entry_dialogs::GenerateQuickPassword(*this); }
};

namespace entry_dialogs {
// The edit-entry dialog of sheet 0..4 through its class's accessor (the open one, or a new one).
fw::Window& EditEntryDialogOf(int sheet);
// Whether sheet 0..4's edit-entry dialog is open; builds nothing.
bool EditEntryDialogIsOpen(int sheet);
} // namespace entry_dialogs
