#include "main_window/main_toolbar.h"

#include "main_window/dazadizuded.h"
#include "resources/picture_items.h"

namespace {

// One row per item: how it looks and the command a click runs.
struct ToolItemRow {
    const char* name;
    int style; // 0 button; 5 and 6 the two spacers
    const char* caption;
    const char* helpTag;
    fw::Picture (*icon)();        // null for the spacers
    MainToolbar::Command command; // null for the spacers
};

// In bar order.
constexpr ToolItemRow kItems[] = {
    {"QuitButton", 0, "Quit", "Quit", thequitbutton, &DazadizuDed::QuitCommand},
    {"LockScreenButton", 0, "Lock Screen", "Go to opening Lock Screen", lock_go,
     &DazadizuDed::LockScreenCommand},
    {"GoButton", 0, "Website", "Go to the website", world, &DazadizuDed::WebsiteCommand},
    {"ToolItem2", 5, "Untitled", "", nullptr, nullptr},
    {"InsertButton", 0, "New", "Add a New entry", page_add, &DazadizuDed::NewEntryCommand},
    {"EditButton", 0, "Edit", "Edit an entry", page_edit, &DazadizuDed::EditEntryCommand},
    {"DeleteButton", 0, "Delete", "Delete selected entry", page_delete,
     &DazadizuDed::DeleteEntryCommand},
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

} // namespace

MainToolbar::MainToolbar(fw::Window& window, const QString& name) : fw::Toolbar(window, name) {
    for (const ToolItemRow& row : kItems) {
        auto* item = new fw::ToolButton();
        item->SetName(QString::fromLatin1(row.name));
        item->SetStyle(row.style);
        item->SetEnabled(true);
        item->SetCaption(QString::fromLatin1(row.caption));
        item->SetHelpTag(QString::fromLatin1(row.helpTag));
        // A missing icon file leaves the button without a picture; the bar is built all the same.
        if (row.icon)
            item->SetIcon(row.icon());
        Append(item); // the toolbar owns it from here
    }
}

MainToolbar::Command MainToolbar::CommandOf(const QString& name) {
    for (const ToolItemRow& row : kItems)
        if (name == QLatin1String(row.name))
            return row.command;
    return nullptr;
}
