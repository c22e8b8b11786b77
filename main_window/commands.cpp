// What the toolbar's items and the Commands menu's entries do.
#include "app/module1.h"
#include "app/preferences.h"
#include "framework/application.h"
#include "framework/desktop.h"
#include "framework/textfunctions.h"
#include "help/info_window.h"
#include "help/w_about.h"
#include "help/w_help.h"
#include "login/login_form.h"
#include "login/w_master_password.h"
#include "main_window/dazadizuded.h"
#include "main_window/web_address.h"
#include "tools/w_dazadizudederator.h"
#include "tools/wcustomise.h"

// --- toolbar -----------------------------------------------------------------------------------

// Tells the items apart by name; a name that is no command (the two spacers) does nothing.
void DazadizuDed::MainToolbar1_Action(fw::ToolItem& item) {
    const QString name = item.Name();
    if (name == QStringLiteral("QuitButton"))
        QuitCommand();
    else if (name == QStringLiteral("LockScreenButton"))
        LockScreenCommand();
    else if (name == QStringLiteral("GoButton"))
        WebsiteCommand();
    else if (name == QStringLiteral("InsertButton"))
        NewEntryCommand();
    else if (name == QStringLiteral("EditButton"))
        EditEntryCommand();
    else if (name == QStringLiteral("DeleteButton"))
        DeleteEntryCommand();
    else if (name == QStringLiteral("BackupDatabaseButton"))
        BackupDatabase();
    else if (name == QStringLiteral("RestoreDatabaseButton"))
        RestoreDatabase();
    else if (name == QStringLiteral("ExportCSVButton"))
        ExportCSVCommand();
    else if (name == QStringLiteral("ImportCSVButton"))
        ImportCSVCommand(true);
    else if (name == QStringLiteral("DazadizuDederatorButton"))
        w_DazadizuDederator::instance().Show();
    else if (name == QStringLiteral("CustomiseButton"))
        wCustomise::instance().Show();
    else if (name == QStringLiteral("HelpButton"))
        w_Help::instance().Show();
}

void DazadizuDed::QuitCommand() {
    fw::Clipboard().SetText(QString());
    SavePrefs(Width(), Height(), Slider1().Value());
    fw::Quit(0);
}

void DazadizuDed::LockScreenCommand() {
    Module1::PrefsListboxSize = fw::Str(Slider1().Value());
    // Closing empties the clipboard and writes the preferences.
    DazadizuDed::instance().Close();
    LoginForm::instance().Show();
}

void DazadizuDed::WebsiteCommand() {
    if (CurrentSheet() != 0)
        return;
    fw::Listbox& list = Listbox1();
    if (list.ListIndex() == -1)
        return;
    OpenWebAddress(list.Cell(list.ListIndex(), 1));
}

// --- Commands menu -----------------------------------------------------------------------------

void DazadizuDed::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("CommandsLockScreen"),
                   [this] { return _CommandsLockScreen_Action(); });
    AddMenuHandler(QStringLiteral("CommandsBackupDatabase"),
                   [this] { return _CommandsBackupDatabase_Action(); });
    AddMenuHandler(QStringLiteral("CommandsRestoreDatabase"),
                   [this] { return _CommandsRestoreDatabase_Action(); });
    AddMenuHandler(QStringLiteral("CommandsDeleteSheet"),
                   [this] { return _CommandsDeleteSheet_Action(); });
    AddMenuHandler(QStringLiteral("CommandsDazadizuDederator"),
                   [this] { return _CommandsDazadizuDederator_Action(); });
    AddMenuHandler(QStringLiteral("CommandsCustomiseOtherSheet"),
                   [this] { return _CommandsCustomiseOtherSheet_Action(); });
    AddMenuHandler(QStringLiteral("CommandsHelp"), [this] { return _CommandsHelp_Action(); });
    AddMenuHandler(QStringLiteral("CommandsShowTips"),
                   [this] { return _CommandsShowTips_Action(); });
    AddMenuHandler(QStringLiteral("CommandsCheckForNewVersion"),
                   [this] { return _CommandsCheckForNewVersion_Action(); });
    AddMenuHandler(QStringLiteral("CommandsAbout"), [this] { return _CommandsAbout_Action(); });
    AddMenuHandler(QStringLiteral("CommandsExportCSV"),
                   [this] { return _CommandsExportCSV_Action(); });
    AddMenuHandler(QStringLiteral("CommandsImportCSV"),
                   [this] { return _CommandsImportCSV_Action(); });
    AddMenuHandler(QStringLiteral("CommandsChangeMasterPassword"),
                   [this] { return _CommandsChangeMasterPassword_Action(); });
}

bool DazadizuDed::_CommandsLockScreen_Action() {
    DazadizuDed::instance().Close();
    LoginForm::instance().Show();
    return false;
}

bool DazadizuDed::_CommandsDazadizuDederator_Action() {
    w_DazadizuDederator::instance().Show();
    return false;
}

bool DazadizuDed::_CommandsCustomiseOtherSheet_Action() {
    wCustomise::instance().Show();
    return false;
}

bool DazadizuDed::_CommandsHelp_Action() {
    w_Help::instance().Show();
    return false;
}

bool DazadizuDed::_CommandsShowTips_Action() {
    InfoWindow::instance().Show();
    return false;
}

bool DazadizuDed::_CommandsAbout_Action() {
    wAbout::instance().Show();
    return false;
}

bool DazadizuDed::_CommandsChangeMasterPassword_Action() {
    w_MasterPassword::instance().Show();
    return false;
}
