#include "main_window/main_toolbar.h"

#include "main_window/main_window.h"
#include "resources/picture_items.h"

namespace {

// An item of the main toolbar: the command a click on it runs, kept from its row.
class CommandItem : public fw::ToolButton {
public:
    explicit CommandItem(MainToolbar::Command runs) : command(runs) {}
    const MainToolbar::Command command;
};

} // namespace

// One row per item: how it looks, the command a click runs and, for the items the main window
// switches, the member that keeps it.
struct MainToolbar::ItemRow {
    const char* name = nullptr;
    int style = 0; // 0 button; 5 and 6 the two spacers
    const char* caption = nullptr;
    const char* helpTag = nullptr;
    fw::Picture (*icon)() = nullptr;        // null for the spacers
    MainToolbar::Command command = nullptr; // null for the spacers
    fw::ToolItem* MainToolbar::*kept = nullptr;
};

// In bar order.
const MainToolbar::ItemRow MainToolbar::kItems[] = {
    {"QuitButton", 0, "Quit", "Quit", thequitbutton, &DazadizuDed::QuitCommand},
    {"LockScreenButton", 0, "Lock Screen", "Go to opening Lock Screen", lock_go,
     &DazadizuDed::LockScreenCommand},
    {"GoButton", 0, "Website", "Go to the website", world, &DazadizuDed::WebsiteCommand,
     &MainToolbar::m_goButton},
    {"ToolItem2", 5, "Untitled", "", nullptr, nullptr},
    {"InsertButton", 0, "New", "Add a New entry", page_add, &DazadizuDed::NewEntryCommand,
     &MainToolbar::m_insertButton},
    {"EditButton", 0, "Edit", "Edit an entry", page_edit, &DazadizuDed::EditEntryCommand,
     &MainToolbar::m_editButton},
    {"DeleteButton", 0, "Delete", "Delete selected entry", page_delete,
     &DazadizuDed::DeleteEntryCommand, &MainToolbar::m_deleteButton},
    {"ToolItem3", 6, "Untitled", "", nullptr, nullptr},
    {"BackupDatabaseButton", 0, "Backup", "Make a backup copy", database_save,
     &DazadizuDed::BackupDatabase},
    {"RestoreDatabaseButton", 0, "Restore", "Restore from a backup copy", database_refresh,
     &DazadizuDed::RestoreDatabase},
    {"ExportCSVButton", 0, "Export CSV", "Create a Comma Separated File", export_excel,
     &DazadizuDed::ExportCSVCommand},
    {"ImportCSVButton", 0, "Import CSV", "Import a Comma Separated File", table_import,
     &DazadizuDed::ImportCSVAdvisingBackup},
    {"DazadizuDederatorButton", 0, "Password Generator", "", change_password,
     &DazadizuDed::ShowPasswordGenerator},
    {"CustomiseButton", 0, "Customise", "", setting_tools, &DazadizuDed::ShowCustomisation},
    {"HelpButton", 0, "Help", "Help", help, &DazadizuDed::ShowHelp},
};

MainToolbar::MainToolbar(fw::Window& window, const QString& name) : fw::Toolbar(window, name) {
    for (const ItemRow& row : kItems) {
        auto* item = new CommandItem(row.command);
        item->SetName(QString::fromLatin1(row.name));
        item->SetStyle(row.style);
        item->SetEnabled(true);
        item->SetCaption(QString::fromLatin1(row.caption));
        item->SetHelpTag(QString::fromLatin1(row.helpTag));
        // A missing icon file leaves the button without a picture; the bar is built all the same.
        if (row.icon)
            item->SetIcon(row.icon());
        Append(item); // the toolbar owns it from here
        if (row.kept)
            this->*row.kept = item;
    }
}

MainToolbar::Command MainToolbar::CommandOf(const fw::ToolItem& item) {
    const auto* made = dynamic_cast<const CommandItem*>(&item);
    return made ? made->command : nullptr;
}
