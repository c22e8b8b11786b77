/*
 * Builds the program's single menu bar from three constant tables, one per menu, and lets a main
 * window learn which Commands entries it must handle. The constructor passes each table to
 * buildMenu, which appends a top-level menu and then one item per row, in table order. Each row's
 * kind picks the item's class, and its handler is carried only for ForEachCommand; building the
 * bar never reads it. instance makes the bar on its first call and hands out that same object
 * afterwards.
 */
#include "main_window/menu_bar.h"

#include "main_window/main_window.h"

#include <memory>
#include <span>

namespace {

// Quit and Application rows become the framework's special item classes; every other row becomes a
// plain MenuItem.
enum class EntryKind { Plain, Quit, Application };

// One row per entry: how it shows and, for a command, the main window's handler.
struct MenuEntry {
    // The item's name: buildMenu sets it on the item, and ForEachCommand hands it to the caller
    // with the row's handler.
    const char* name;
    EntryKind kind;
    const char* text;
    const char* shortcut;      // null for a separator, whose shortcut is never set
    MenuBar1::Handler handler; // null where the framework's own handling applies, or none
};

// A row's position in its table is its position in the menu.
constexpr MenuEntry kFileMenu[] = {
    {"FileQuit", EntryKind::Quit, "&Quit", "Cmd+Q", nullptr},
};

// Rows whose text is "-" are separators; their shortcut is null, so no shortcut is set on them.
constexpr MenuEntry kEditMenu[] = {
    {"EditUndo", EntryKind::Plain, "&Undo", "Cmd+Z", nullptr},
    {"UntitledMenu1", EntryKind::Plain, "-", nullptr, nullptr},
    {"EditCut", EntryKind::Plain, "Cu&t", "Cmd+X", nullptr},
    {"EditCopy", EntryKind::Plain, "&Copy", "Cmd+C", nullptr},
    {"EditPaste", EntryKind::Plain, "&Paste", "Cmd+V", nullptr},
    {"EditClear", EntryKind::Plain, "&Delete", "", nullptr},
    {"UntitledMenu0", EntryKind::Plain, "-", nullptr, nullptr},
    {"EditSelectAll", EntryKind::Plain, "Select &All", "Cmd+A", nullptr},
};

// An empty shortcut "" is still passed to SetKeyboardShortcut, unlike a separator's null.
constexpr MenuEntry kCommandsMenu[] = {
    {"CommandsLockScreen", EntryKind::Plain, "Lock Screen", "Cmd+L",
     &DazadizuDed::_CommandsLockScreen_Action},
    {"CommandsDazadizuDederator", EntryKind::Plain, "Password Generator", "Cmd+P",
     &DazadizuDed::_CommandsDazadizuDederator_Action},
    {"CommandsCustomiseOtherSheet", EntryKind::Plain, "Customise Sheet 5 (Other)", "Cmd+U",
     &DazadizuDed::_CommandsCustomiseOtherSheet_Action},
    {"UntitledSeparator", EntryKind::Plain, "-", nullptr, nullptr},
    {"CommandsBackupDatabase", EntryKind::Plain, "Backup Database", "Cmd+B",
     &DazadizuDed::_CommandsBackupDatabase_Action},
    {"CommandsRestoreDatabase", EntryKind::Plain, "Restore Database", "Cmd+R",
     &DazadizuDed::_CommandsRestoreDatabase_Action},
    {"CommandsExportCSV", EntryKind::Plain, "Export CSV", "Cmd+E",
     &DazadizuDed::_CommandsExportCSV_Action},
    {"CommandsImportCSV", EntryKind::Plain, "Import CSV", "Cmd+I",
     &DazadizuDed::_CommandsImportCSV_Action},
    {"UntitledSeparator1", EntryKind::Plain, "-", nullptr, nullptr},
    {"CommandsChangeMasterPassword", EntryKind::Plain, "Change Master Password", "Cmd+M",
     &DazadizuDed::_CommandsChangeMasterPassword_Action},
    {"UntitledSeparator2", EntryKind::Plain, "-", nullptr, nullptr},
    {"CommandsDeleteSheet", EntryKind::Plain, "Delete Data - Whole Sheet", "",
     &DazadizuDed::_CommandsDeleteSheet_Action},
    {"UntitledSeparator3", EntryKind::Plain, "-", nullptr, nullptr},
    {"CommandsShowTips", EntryKind::Plain, "Show Tips", "Cmd+T",
     &DazadizuDed::_CommandsShowTips_Action},
    {"CommandsHelp", EntryKind::Plain, "Help", "Cmd+H", &DazadizuDed::_CommandsHelp_Action},
    {"CommandsAbout", EntryKind::Application, "About Zelvorin", "",
     &DazadizuDed::_CommandsAbout_Action},
    {"CommandsCheckForNewVersion", EntryKind::Application, "Check for Update...", "",
     &DazadizuDed::_CommandsCheckForNewVersion_Action},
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
               std::span<const MenuEntry> entries) {
    // The top-level menu gets an explicitly empty shortcut and is appended before its entries, so
    // the Child lookup below finds it.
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
        if (entry.shortcut)
            item->SetKeyboardShortcut(QString::fromLatin1(entry.shortcut));
        // The menu is found by name on each pass, since ownership of it moved into the bar when it
        // was appended.
        bar.Child(QString::fromLatin1(menuName))->Append(std::move(item));
    }
}

} // namespace

MenuBar1& MenuBar1::instance() {
    // A function-local static is initialised once, on the first call, and the object is never
    // deleted.
    static MenuBar1* bar = new MenuBar1(); // lives for the whole run
    return *bar;
}

MenuBar1::MenuBar1() {
    buildMenu(*this, "FileMenu", "&File", kFileMenu);
    buildMenu(*this, "EditMenu", "&Edit", kEditMenu);
    buildMenu(*this, "CommandsMenu", "&Commands", kCommandsMenu);
}

// Walks only the Commands table and skips rows whose handler is null, which includes its
// separators.
void MenuBar1::ForEachCommand(const std::function<void(const QString& name, Handler)>& each) {
    for (const MenuEntry& entry : kCommandsMenu)
        if (entry.handler)
            each(QString::fromLatin1(entry.name), entry.handler);
}
