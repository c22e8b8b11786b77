/*
 * Serves each help topic's text from a file of the Resources folder. The macro gives each topic
 * its own static item, registered at its first call, and passes every call to ask, which reads the
 * file once and afterwards returns the held text. ReleaseHelpTexts and ForgetHelpTextsForTesting
 * walk the registered items, so they reach only topics asked for at least once.
 */
#include "resources/help_texts.h"

#include "resources/resources_folder.h"

#include <vector>

namespace {

struct HelpTextItem {
    const char* fileName;
    QString permaText;
    // Set once the file has been tried, whether or not any text was read; only
    // ForgetHelpTextsForTesting sets it back to false.
    bool loaded = false;
};

std::vector<HelpTextItem*>& allItems() {
    static std::vector<HelpTextItem*> items;
    return items;
}

// Items are kept where ReleaseHelpTexts finds them from their first ask on.
HelpTextItem& registered(HelpTextItem& item) {
    allItems().push_back(&item);
    return item;
}

const QString& ask(HelpTextItem& item) {
    if (item.loaded)
        return item.permaText;
    // Marked first: whatever the look-up finds, this run never looks for the file again.
    item.loaded = true;
    const auto resources = ResourcesFolder();
    if (!resources)
        return item.permaText;
    const auto file = resources->Child(QString::fromLatin1(item.fileName));
    if (!file)
        return item.permaText;
    auto in = file->OpenAsTextFile();
    if (!in.ok())
        return item.permaText;
    item.permaText = in->ReadAll();
    in->Close();
    return item.permaText;
}

} // namespace

// #name builds the file name from the function name, so General_Information reads
// "General_Information.txt"; the second static's initialiser, and so registered, runs on the first
// call only.
#define ZELVORIN_HELP_TEXT(name)                                                                   \
    QString name() {                                                                               \
        static HelpTextItem item{#name ".txt", {}, false};                                         \
        static HelpTextItem& held = registered(item);                                              \
        return ask(held);                                                                          \
    }

ZELVORIN_HELP_TEXT(General_Information)
ZELVORIN_HELP_TEXT(Adding_New_Entries)
ZELVORIN_HELP_TEXT(Editing_Entries)
ZELVORIN_HELP_TEXT(Deleting_Entries)
ZELVORIN_HELP_TEXT(Backup_Database)
ZELVORIN_HELP_TEXT(Changing_The_Master_Password)
ZELVORIN_HELP_TEXT(Website_Button)
ZELVORIN_HELP_TEXT(Import_Database_From_Spreadsheet)
ZELVORIN_HELP_TEXT(Quit_And_Lock_Screen)
ZELVORIN_HELP_TEXT(Delete_Whole_Sheet)
ZELVORIN_HELP_TEXT(Restore_Database)
ZELVORIN_HELP_TEXT(Password_Generator)
ZELVORIN_HELP_TEXT(Text_Size)
ZELVORIN_HELP_TEXT(Sheet_Customisation)
ZELVORIN_HELP_TEXT(Export_A_CSV_File)
ZELVORIN_HELP_TEXT(Getting_Started)

void ReleaseHelpTexts() {
    // Clears each text but leaves loaded set, so a later ask in the same run returns the empty
    // text instead of reading the file again.
    for (HelpTextItem* item : allItems())
        item->permaText.clear();
}

void ForgetHelpTextsForTesting() {
    for (HelpTextItem* item : allItems()) {
        item->permaText.clear();
        item->loaded = false;
    }
}
