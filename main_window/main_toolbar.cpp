#include "main_window/main_toolbar.h"

#include "resources/picture_items.h"

namespace {

struct ToolItemRow {
    const char* name;
    int style; // 0 button; 5 and 6 the two spacers
    const char* caption;
    const char* helpTag;
    fw::Picture (*icon)(); // null for the spacers
};

// In bar order.
const ToolItemRow kItems[15] = {
    {"QuitButton", 0, "Quit", "Quit", thequitbutton},
    {"LockScreenButton", 0, "Lock Screen", "Go to opening Lock Screen", lock_go},
    {"GoButton", 0, "Website", "Go to the website", world},
    {"ToolItem2", 5, "Untitled", "", nullptr},
    {"InsertButton", 0, "New", "Add a New entry", page_add},
    {"EditButton", 0, "Edit", "Edit an entry", page_edit},
    {"DeleteButton", 0, "Delete", "Delete selected entry", page_delete},
    {"ToolItem3", 6, "Untitled", "", nullptr},
    {"BackupDatabaseButton", 0, "Backup", "Make a backup copy", database_save},
    {"RestoreDatabaseButton", 0, "Restore", "Restore from a backup copy", database_refresh},
    {"ExportCSVButton", 0, "Export CSV", "Create a Comma Separated File", export_excel},
    {"ImportCSVButton", 0, "Import CSV", "Import a Comma Separated File", table_import},
    {"DazadizuDederatorButton", 0, "Password Generator", "", change_password},
    {"CustomiseButton", 0, "Customise", "", setting_tools},
    {"HelpButton", 0, "Help", "Help", help},
};

} // namespace

MainToolbar::MainToolbar(fw::Window& window, const QString& name) : fw::Toolbar(window, name) {
    for (int i = 0; i < 15; ++i) {
        const ToolItemRow& row = kItems[i];
        auto* button = new fw::ToolButton();
        fw::ToolButton& item = *button;
        item.SetName(QString::fromLatin1(row.name));
        item.SetStyle(row.style);
        item.SetEnabled(true);
        item.SetCaption(QString::fromLatin1(row.caption));
        item.SetHelpTag(QString::fromLatin1(row.helpTag));
        // A missing icon file leaves the button without a picture; the bar is built all the same.
        if (row.icon)
            item.SetIcon(row.icon());
        Append(button); // the toolbar owns it from here
        m_items[i] = &item;
    }
}
