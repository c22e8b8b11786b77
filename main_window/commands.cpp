// What the toolbar's items and the Commands menu's entries do.
#include "app/globals.h"
#include "app/preferences.h"
#include "app/web_address.h"
#include "framework/application.h"
#include "framework/desktop.h"
#include "framework/textfunctions.h"
#include "help/about_box.h"
#include "help/help_centre.h"
#include "help/tips_window.h"
#include "login/change_master_password.h"
#include "login/login_form.h"
#include "main_window/main_window.h"
#include "main_window/menu_bar.h"
#include "tools/password_generator.h"
#include "tools/sheet_customisation.h"

// --- toolbar -----------------------------------------------------------------------------------

// Each item carries the command its row in main_toolbar.cpp gives it; a spacer has none.
void DazadizuDed::MainToolbar1_Action(fw::ToolItem& item) {
    // CommandOf gives null for a spacer or an item this bar did not make, and the test skips
    // those; otherwise the member-function pointer from the item's row is called on this window.
    if (const MainToolbar::Command command = MainToolbar::CommandOf(item))
        (this->*command)();
}

void DazadizuDed::QuitCommand() {
    fw::Clipboard().SetText(QString());
    // The preferences keep this window's current size and the slider's value as the text size.
    SavePrefs(Width(), Height(), Slider1().Value());
    fw::Quit(0);
}

void DazadizuDed::LockScreenCommand() {
    // The slider's value is kept as text in PrefsListboxSize, which Event_Open reads back with
    // Val, so the main window that opens after the next login starts at this text size.
    Module1::PrefsListboxSize = fw::Str(Slider1().Value());
    // Closing empties the clipboard and writes the preferences.
    DazadizuDed::instance().Close();
    // The login window that opens reads the master password afresh from the store in its
    // Event_Open, so a password changed in this session is the one it checks.
    LoginForm::instance().Show();
}

void DazadizuDed::WebsiteCommand() {
    // Website acts only on the web-login sheet (0), whose column 1 is handed to OpenWebAddress as
    // the address.
    if (CurrentSheet() != 0)
        return;
    fw::Listbox& list = Listbox1();
    // An index of -1 means no row is selected, so there is no address to open.
    if (list.ListIndex() == -1)
        return;
    OpenWebAddress(list.Cell(list.ListIndex(), 1));
}

void DazadizuDed::ImportCSVAdvisingBackup() {
    ImportCSVCommand(true);
}

void DazadizuDed::ShowPasswordGenerator() {
    w_DazadizuDederator::instance().Show();
}

void DazadizuDed::ShowCustomisation() {
    wCustomise::instanceOver(this).Show();
}

void DazadizuDed::ShowHelp() {
    w_Help::instance().Show();
}

// --- Commands menu -----------------------------------------------------------------------------

// Each new main window binds its own handler to every entry menu_bar.cpp gives one.
void DazadizuDed::AddMenuHandlers() {
    // Each handler is a member-function pointer of this class, and the lambda captures this
    // window, so an entry's handler runs on the window that bound it.
    MenuBar1::ForEachCommand([this](const QString& name, MenuBar1::Handler handler) {
        AddMenuHandler(name, [this, handler] { (this->*handler)(); });
    });
}

void DazadizuDed::_CommandsLockScreen_Action() {
    // Event_Close empties the clipboard and saves the preferences before the login window shows.
    DazadizuDed::instance().Close();
    LoginForm::instance().Show();
}

void DazadizuDed::_CommandsDazadizuDederator_Action() {
    ShowPasswordGenerator();
}

void DazadizuDed::_CommandsCustomiseOtherSheet_Action() {
    ShowCustomisation();
}

void DazadizuDed::_CommandsHelp_Action() {
    ShowHelp();
}

void DazadizuDed::_CommandsShowTips_Action() {
    InfoWindow::instance().Show();
}

void DazadizuDed::_CommandsAbout_Action() {
    wAbout::instance().Show();
}

void DazadizuDed::_CommandsChangeMasterPassword_Action() {
    w_MasterPassword::instanceOver(this).Show();
}
