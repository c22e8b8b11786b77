/*
 * Builds the program's single menu bar from entry lists written inline, with one private member
 * per menu. The constructor calls them in the order File, Edit, Commands, and that order is the
 * order of the menus on the bar. buildMenu appends each top-level menu and then its entries in
 * list order, choosing each item's class from its kind. No handler is attached to any entry.
 */
#include "main_window/menubar1.h"

#include <memory>

namespace {

// Quit and Application rows get the framework's special item classes; Plain rows get a plain
// MenuItem.
enum class EntryKind { Plain, Quit, Application };

struct MenuEntry {
    const char* name;
    EntryKind kind;
    const char* text;
    const char* shortcut; // null for a separator, whose shortcut is never set
};

// The trailing return covers Plain and any value outside the enumerators.
std::unique_ptr<fw::MenuItem> newItem(EntryKind kind) {
    switch (kind) {
    case EntryKind::Quit:
        return std::make_unique<fw::QuitMenuItem>();
    case EntryKind::Application:
        return std::make_unique<fw::ApplicationMenuItem>();
    case EntryKind::Plain:
        break;
    }
    return std::make_unique<fw::MenuItem>();
}

void buildMenu(fw::MenuBar& bar, const char* menuName, const char* menuText,
               std::initializer_list<MenuEntry> entries) {
    // The top-level menu is appended before its entries, so the Child lookup in the loop can find
    // it by name.
    auto menu = std::make_unique<fw::MenuItem>();
    menu->SetName(QString::fromLatin1(menuName));
    menu->SetAutoEnable(true);
    menu->SetText(QString::fromLatin1(menuText));
    menu->SetKeyboardShortcut(QString());
    bar.Append(std::move(menu));

    for (const MenuEntry& entry : entries) {
        std::unique_ptr<fw::MenuItem> item = newItem(entry.kind);
        item->SetName(QString::fromLatin1(entry.name));
        item->SetAutoEnable(true);
        item->SetText(QString::fromLatin1(entry.text));
        // A null shortcut marks a separator and sets nothing; an empty string is still passed on.
        if (entry.shortcut)
            item->SetKeyboardShortcut(QString::fromLatin1(entry.shortcut));
        // The menu is looked up by name each time, since ownership of it moved into the bar when
        // it was appended.
        bar.Child(QString::fromLatin1(menuName))->Append(std::move(item));
    }
}

} // namespace

MenuBar1& MenuBar1::instance() {
    // Initialised once, on the first call; the object is never deleted.
    static MenuBar1* bar = new MenuBar1(); // lives for the whole run
    return *bar;
}

MenuBar1::MenuBar1() {
    Untitled0();
    Untitled1();
    Untitled2();
}

void MenuBar1::Untitled0() {
    buildMenu(*this, "FileMenu", "&File", {{"FileQuit", EntryKind::Quit, "&Quit", "Cmd+Q"}});
}

void MenuBar1::Untitled1() {
    // Rows whose text is "-" are separators; the names of the two separators are what tell them
    // apart.
    buildMenu(*this, "EditMenu", "&Edit",
              {
                  {"EditUndo", EntryKind::Plain, "&Undo", "Cmd+Z"},
                  {"UntitledMenu1", EntryKind::Plain, "-", nullptr},
                  {"EditCut", EntryKind::Plain, "Cu&t", "Cmd+X"},
                  {"EditCopy", EntryKind::Plain, "&Copy", "Cmd+C"},
                  {"EditPaste", EntryKind::Plain, "&Paste", "Cmd+V"},
                  {"EditClear", EntryKind::Plain, "&Delete", ""},
                  {"UntitledMenu0", EntryKind::Plain, "-", nullptr},
                  {"EditSelectAll", EntryKind::Plain, "Select &All", "Cmd+A"},
              });
}

// The About and Check for Update rows are Application items; all other rows are Plain.
void MenuBar1::Untitled2() {
    buildMenu(
        *this, "CommandsMenu", "&Commands",
        {
            {"CommandsLockScreen", EntryKind::Plain, "Lock Screen", "Cmd+L"},
            {"CommandsDazadizuDederator", EntryKind::Plain, "Password Generator", "Cmd+P"},
            {"CommandsCustomiseOtherSheet", EntryKind::Plain, "Customise Sheet 5 (Other)", "Cmd+U"},
            {"UntitledSeparator", EntryKind::Plain, "-", nullptr},
            {"CommandsBackupDatabase", EntryKind::Plain, "Backup Database", "Cmd+B"},
            {"CommandsRestoreDatabase", EntryKind::Plain, "Restore Database", "Cmd+R"},
            {"CommandsExportCSV", EntryKind::Plain, "Export CSV", "Cmd+E"},
            {"CommandsImportCSV", EntryKind::Plain, "Import CSV", "Cmd+I"},
            {"UntitledSeparator1", EntryKind::Plain, "-", nullptr},
            {"CommandsChangeMasterPassword", EntryKind::Plain, "Change Master Password", "Cmd+M"},
            {"UntitledSeparator2", EntryKind::Plain, "-", nullptr},
            {"CommandsDeleteSheet", EntryKind::Plain, "Delete Data - Whole Sheet", ""},
            {"UntitledSeparator3", EntryKind::Plain, "-", nullptr},
            {"CommandsShowTips", EntryKind::Plain, "Show Tips", "Cmd+T"},
            {"CommandsHelp", EntryKind::Plain, "Help", "Cmd+H"},
            {"CommandsAbout", EntryKind::Application, "About Zelvorin", ""},
            {"CommandsCheckForNewVersion", EntryKind::Application, "Check for Update...", ""},
        });
}
