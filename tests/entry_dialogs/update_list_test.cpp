// After an edit dialog's "Update" the sheet's list is exactly what a reload from the table gives
// (rows, order, no selection), although only the edited row is rewritten and moved: equal sort
// texts keep the table's order, also after the Web Logins add dialog ordered them by address.
#include "entry_dialog_fixture.h"

#include "entry_dialogs/add/add_entry_dialog.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"

namespace {

using zt::Rows;

class UpdateListTest : public zt::EntryDialogTest {
protected:
    static void add(int sheet, const QStringList& texts) {
        main().TabPanel1().SetValue(sheet);
        zt::ClickToolItem(main().MainToolbar1(), QStringLiteral("InsertButton"));
        fw::Window& dialog = entry_dialogs::AddEntryDialogOf(sheet);
        type(dialog, texts);
        push(dialog, "PushButton1");
    }
    // Clicks the row with key `key` on the sheet's tab, then the toolbar's Edit.
    static void clickEdit(int sheet, int key) {
        main().TabPanel1().SetValue(sheet);
        fw::TestSeams::ProcessEvents();
        fw::Listbox& list = main().SheetList(sheet);
        zt::ClickRow(list, list.FindRow(0, QString::number(key)));
        zt::ClickToolItem(main().MainToolbar1(), QStringLiteral("EditButton"));
    }
    static void edit(int sheet, int key, const QStringList& texts) {
        clickEdit(sheet, key);
        fw::Window& dialog = entry_dialogs::EditEntryDialogOf(sheet);
        type(dialog, texts);
        push(dialog, "PushButton1");
    }
    // The sheet's data fields with `sortText` in the sheet's sort column and `other` elsewhere.
    static QStringList entry(int sheet, const QString& sortText, const QString& other) {
        QStringList texts;
        for (int k = 1; k <= fieldCount(sheet); ++k)
            texts << (k == sheetOf(sheet).sortColumn ? sortText : other + QString::number(k));
        return texts;
    }
};

struct Case {
    const char* name;
    int sheet;
    std::vector<const char*> added; // sort texts added through the add dialog after opening
    int key;                        // the row edited
    const char* text;               // its new sort text
};

// Rows 1 to 6 are in the table before the window opens, with sort texts "b", "a", "B", "c",
// "b", "a": ties whose order is the table's.
const Case kCases[] = {
    {"moves among equal texts to its place by key", 1, {}, 4, "b"},
    {"moves to the front", 2, {}, 3, "0"},
    {"keeps its text", 3, {}, 2, "a"},
    {"ties with a row added after opening", 4, {"B", "a"}, 6, "b"},
    {"web logins after the add's two-column sort", 0, {"b", "B"}, 2, "B"},
    {"web logins, the added row edited", 0, {"a"}, 7, "c"},
};

TEST_F(UpdateListTest, TheListEndsAsAReloadWouldLeaveIt) {
    const char* initial[] = {"b", "a", "B", "c", "b", "a"};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Addresses (column 1 of web logins) run against the keys, so ordering by them differs
        // from the table's order.
        for (int key = 1; key <= 6; ++key)
            insertRow(c.sheet, key,
                      entry(c.sheet, QString::fromLatin1(initial[key - 1]),
                            QStringLiteral("v%1-").arg(9 - key)));
        main().ReloadSheetList(c.sheet); // the list as the window opening over this table
        for (const char* text : c.added)
            add(c.sheet, entry(c.sheet, QString::fromLatin1(text), QStringLiteral("a-")));
        ASSERT_EQ(listRows(c.sheet).size(), 6 + c.added.size());
        edit(c.sheet, c.key, entry(c.sheet, QString::fromLatin1(c.text), QStringLiteral("e-")));
        EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());

        const Rows updated = listRows(c.sheet);
        EXPECT_EQ(main().SheetList(c.sheet).ListIndex(), -1);
        EXPECT_FALSE(main().MainToolbar1().EditButton().Enabled());
        main().ReloadSheetList(c.sheet);
        EXPECT_EQ(updated, listRows(c.sheet));
        EXPECT_EQ(updated.size(), tableRows(c.sheet).size());
        zt::DeleteEntries(c.sheet);
        main().ReloadSheetList(c.sheet);
    }
}

// When the table no longer holds the row, the update changes nothing and the list is reloaded.
TEST_F(UpdateListTest, ARowGoneFromTheTableIsGoneFromTheList) {
    for (int key = 1; key <= 3; ++key)
        insertRow(1, key, entry(1, QStringLiteral("n%1").arg(key), QStringLiteral("x")));
    clickEdit(1, 2);
    fw::Listbox& list = main().SheetList(1);
    zt::DeleteEntry(1, 2);
    fw::Window& dialog = entry_dialogs::EditEntryDialogOf(1);
    type(dialog, entry(1, QStringLiteral("changed"), QStringLiteral("y")));
    push(dialog, "PushButton1");
    EXPECT_EQ(listRows(1), tableRows(1));
    EXPECT_EQ(list.ListCount(), 2);
}

// After an Update the keyboard starts from the top, as after a reload: Down selects the first
// row, not the one below the edited entry far down the list.
TEST_F(UpdateListTest, AfterUpdateTheDownKeySelectsTheFirstRow) {
    Rows rows;
    for (int key = 1; key <= 80; ++key) {
        const QString sortText = QStringLiteral("n%1").arg(key, 2, 10, QLatin1Char('0'));
        rows.push_back(QStringList{QString::number(key)} + entry(1, sortText, QStringLiteral("x")));
    }
    zt::PutEntries(1, rows);
    main().ReloadSheetList(1);
    edit(1, 30, entry(1, QStringLiteral("n30"), QStringLiteral("changed")));
    fw::Listbox& list = main().SheetList(1);
    ASSERT_EQ(list.ListIndex(), -1);
    zt::PressKey(list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 0);
}

} // namespace
