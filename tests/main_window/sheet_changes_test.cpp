// A change to a sheet made while no main window is open (a dialog shown on its own) goes to the
// store or the preferences and nowhere else: no main window is built by it, and the one opened
// later shows the change once, as read anew.
#include "entry_dialogs/entry_dialog_fixture.h"

#include "entry_dialogs/add/add_entry_dialog.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"
#include "tools/sheet_customisation.h"

namespace {

using zt::Rows;

class SheetChangesTest : public zt::EntryDialogTest {};

struct Case {
    const char* what;
    // Makes the change through a dialog with no main window open.
    std::function<void()> change;
    // What the main window opened afterwards shows of it.
    std::function<void()> check;
};

TEST_F(SheetChangesTest, AChangeWithNoMainWindowOpenBuildsNoneAndShowsInTheNextOne) {
    const QStringList added = values(1, QStringLiteral("added"));
    const QStringList updated = values(3, QStringLiteral("updated"));
    const Case cases[] = {
        {"Save Data in an add dialog",
         [&] {
             fw::Window& dialog = entry_dialogs::AddEntryDialogOf(1);
             type(dialog, added);
             push(dialog, "PushButton1");
         },
         [&] {
             ASSERT_EQ(tableRows(1).size(), 1u);
             EXPECT_EQ(tableRows(1)[0].mid(1), added);
             EXPECT_EQ(listRows(1), tableRows(1));
         }},
        {"Update in an edit dialog",
         [&] {
             insertRow(3, 5, values(3, QStringLiteral("old")));
             Module1::sjs = 5;
             fw::Window& dialog = entry_dialogs::EditEntryDialogOf(3);
             type(dialog, updated);
             push(dialog, "PushButton1");
         },
         [&] {
             EXPECT_EQ(tableRows(3), (Rows{QStringList{QStringLiteral("5")} << updated}));
             EXPECT_EQ(listRows(3), tableRows(3));
         }},
        {"Save in the fifth sheet's customisation",
         [&] {
             wCustomise& dialog = wCustomise::instance();
             dialog.TextField1().SetText(QStringLiteral("Keys"));
             dialog.TextField2().SetText(QStringLiteral("Door"));
             zt::ClickButton(dialog.PushButton1());
         },
         [&] {
             EXPECT_EQ(main().TabPanel1().Caption(4), QStringLiteral("Keys"));
             EXPECT_EQ(main().Listbox5().Heading(1), QStringLiteral("Door"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());
        EXPECT_TRUE(fw::OpenWindows().empty());
        EXPECT_FALSE(DazadizuDed::isOpen());
        c.check();
        zt::CloseEveryWindow();
    }
}

} // namespace
