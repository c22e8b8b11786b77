// The add-entry dialogs: New on each sheet, "Save Data" into the store and the sheet's list,
// "Close", the quick password, and what a failed write leaves behind.
#include "entry_dialog_fixture.h"

#include "app/password_alphabet.h"
#include "entry_dialogs/add/add_entry_dialog.h"
#include "entry_dialogs/quick_password.h"
#include "framework/desktop.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace {

using entry_dialogs::AddEntryDialogIsOpen;
using entry_dialogs::AddEntryDialogOf;
using entry_dialogs::Field;
using zt::Rows;

class AddDialogTest : public zt::EntryDialogTest {
protected:
    // Chooses the sheet's tab and clicks the toolbar's "New".
    static fw::Window& clickNew(int sheet) {
        main().TabPanel1().SetValue(sheet);
        zt::ClickToolItem(main().MainToolbar1(), QStringLiteral("InsertButton"));
        EXPECT_TRUE(AddEntryDialogIsOpen(sheet));
        return AddEntryDialogOf(sheet);
    }
};

class AddDialogSheets : public AddDialogTest, public ::testing::WithParamInterface<int> {};

// Two entries are in the store before the main window opens; the new one sorts between them.
TEST_P(AddDialogSheets, SaveDataInsertsTheTrimmedEntryAppendsItSortedAndCloses) {
    const int sheet = GetParam();
    const int n = fieldCount(sheet);
    insertRow(sheet, 7, values(sheet, QStringLiteral("d")));
    insertRow(sheet, 3, values(sheet, QStringLiteral("B")));

    fw::Window& dialog = clickNew(sheet);
    EXPECT_EQ(fieldTexts(dialog, n), QStringList(n, QString()));
    EXPECT_TRUE(dialog.Get<fw::PushButton>(QStringLiteral("PushButton1")).Default());
    QStringList typed;
    for (const QString& v : values(sheet, QStringLiteral("c")))
        typed << QStringLiteral("  ") + v + QStringLiteral(" \t");
    type(dialog, typed);
    push(dialog, "PushButton1");

    EXPECT_FALSE(AddEntryDialogIsOpen(sheet));
    EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());
    const Rows stored = tableRows(sheet);
    ASSERT_EQ(stored.size(), 3u);
    QStringList expected{QStringLiteral("8")};
    expected << values(sheet, QStringLiteral("c"));
    EXPECT_EQ(stored[2], expected); // the store gave it the next key; texts trimmed

    // The list shows the stored row (key and trimmed texts), ordered by the sheet's column.
    const Rows listed = listRows(sheet);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1], expected);
    EXPECT_EQ(listed[0][0], QStringLiteral("3"));
    EXPECT_EQ(listed[2][0], QStringLiteral("7"));
    EXPECT_EQ(main().SheetList(sheet).SortedColumn(), sheetOf(sheet).sortColumn);
}

TEST_P(AddDialogSheets, CloseAndTheCloseBoxStoreNothing) {
    const int sheet = GetParam();
    fw::Window& dialog = clickNew(sheet);
    type(dialog, values(sheet, QStringLiteral("x")));
    push(dialog, "PushButton2");
    EXPECT_FALSE(AddEntryDialogIsOpen(sheet));
    EXPECT_TRUE(tableRows(sheet).empty());
    EXPECT_TRUE(listRows(sheet).empty());

    // A new dialog starts empty.
    fw::Window& again = clickNew(sheet);
    EXPECT_EQ(fieldTexts(again, fieldCount(sheet)), QStringList(fieldCount(sheet), QString()));
    type(again, values(sheet, QStringLiteral("y")));
    again.Close();
    EXPECT_TRUE(tableRows(sheet).empty());
}

TEST_P(AddDialogSheets, ASecondNewShowsTheOpenDialogWithWhatWasTyped) {
    const int sheet = GetParam();
    fw::Window& dialog = clickNew(sheet);
    type(dialog, values(sheet, QStringLiteral("half")));
    // While it is open the main window is blocked, so no click reaches its toolbar; New asked
    // by the program shows it again.
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.widget());
    EXPECT_TRUE(main().IsBlocked());
    zt::ClickDisabledToolItem(main().MainToolbar1(), QStringLiteral("InsertButton"));
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.widget());
    main().NewEntryCommand();
    EXPECT_TRUE(AddEntryDialogIsOpen(sheet));
    fw::Window& again = AddEntryDialogOf(sheet);
    EXPECT_EQ(&again, &dialog);
    EXPECT_EQ(fieldTexts(again, fieldCount(sheet)), values(sheet, QStringLiteral("half")));
}

// The engine refuses the insert, the commit fails, or the store cannot be opened: the user is
// told once, nothing is stored or listed, and the dialog stays open with what was typed.
TEST_P(AddDialogSheets, AFailedSaveSaysSoAndKeepsTheDialogWithWhatWasTyped) {
    const int sheet = GetParam();
    insertRow(sheet, 1, values(sheet, QStringLiteral("old")));
    const Rows storedBefore = tableRows(sheet);
    fw::Window& dialog = clickNew(sheet);
    const QStringList typed = typedForFailure(sheet);
    type(dialog, typed);
    const Rows listedBefore = listRows(sheet);

    for (const WriteFailureCase& c : writeFailures()) {
        SCOPED_TRACE(c.what);
        fw::TestSeams::Reset();
        failWhile(c.failure, sheet, [&] { push(dialog, "PushButton1"); });
        EXPECT_EQ(fw::TestSeams::Messages(), QStringList{c.alert});
        ASSERT_TRUE(AddEntryDialogIsOpen(sheet));
        EXPECT_EQ(fieldTexts(dialog, fieldCount(sheet)), typed);
        EXPECT_EQ(tableRows(sheet), storedBefore);
        EXPECT_EQ(listRows(sheet), listedBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySheet, AddDialogSheets, ::testing::Range(0, 5));

// The web logins list is sorted by address first, then by name: among equal names the addresses
// come out in order, the new entry included.
TEST_F(AddDialogTest, WebLoginsEndSortedByNameWithAddressesInOrderAmongEqualNames) {
    insertRow(0, 1, {"c.example", "Same", "u", "p"});
    insertRow(0, 2, {"b.example", "Same", "u", "p"});
    insertRow(0, 3, {"z.example", "Alpha", "u", "p"});
    fw::Window& dialog = clickNew(0);
    type(dialog, {"a.example", "Same", "u", "p"});
    push(dialog, "PushButton1");
    QStringList addresses;
    for (const QStringList& row : listRows(0))
        addresses << row[1];
    EXPECT_EQ(addresses, QStringList({"z.example", "a.example", "b.example", "c.example"}));
}

TEST_F(AddDialogTest, QuotesSemicolonsAndSqlAreStoredVerbatim) {
    const QStringList tricky{QStringLiteral("O'Brien \"the\" one"),
                             QStringLiteral("x'); DROP TABLE web; --"),
                             QStringLiteral("?; SELECT * FROM pass"), QStringLiteral("%_\\'\"")};
    fw::Window& dialog = clickNew(0);
    type(dialog, tricky);
    push(dialog, "PushButton1");
    const Rows stored = tableRows(0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].mid(1), tricky);
    EXPECT_EQ(listRows(0)[0].mid(1), tricky);
}

TEST_F(AddDialogTest, AllFieldsEmptyIsStoredAsAnEmptyEntry) {
    fw::Window& dialog = clickNew(2);
    push(dialog, "PushButton1");
    const Rows stored = tableRows(2);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].mid(1), QStringList(8, QString()));
    EXPECT_EQ(listRows(2)[0], stored[0]);
}

// The quick password: 15 draws from 0 to 61, each picking one symbol of the alphabet; index 0 is
// "A" and 61 is "0". It replaces the fourth field and touches nothing else.
TEST_F(AddDialogTest, QuickPasswordFillsTheFourthFieldFromTheAlphabet) {
    std::vector<std::pair<int, int>> asked;
    const std::vector<int> draws{0, 61, 25, 26, 51, 52, 60, 0, 0, 61, 1, 2, 3, 4, 5};
    std::size_t next = 0;
    fw::SetRandomSourceForTesting([&](std::int32_t lo, std::int32_t hi) {
        asked.emplace_back(lo, hi);
        return draws[next++ % draws.size()];
    });
    for (int sheet : {0, 4}) {
        asked.clear();
        next = 0;
        fw::Window& dialog = clickNew(sheet);
        type(dialog, {"one", "two", "three", "typed"});
        auto& generate = dialog.Get<fw::PushButton>(QStringLiteral("PushButton3"));
        EXPECT_EQ(generate.Caption(), QStringLiteral("Generate a Password"));
        zt::ClickButton(generate);
        EXPECT_EQ(Field(dialog, 4).Text(), QStringLiteral("A0Zaz19AA0BCDEF"));
        const std::vector<std::pair<int, int>> fifteenDraws(15, {0, 61});
        EXPECT_EQ(asked, fifteenDraws);
        EXPECT_EQ(fieldTexts(dialog, 3), QStringList({"one", "two", "three"}));

        // It is stored like typed text.
        push(dialog, "PushButton1");
        EXPECT_EQ(tableRows(sheet).back()[4], QStringLiteral("A0Zaz19AA0BCDEF"));
    }

    // From the real source: 15 characters, letters and digits only, a new one each press.
    fw::SetRandomSourceForTesting(nullptr);
    fw::Window& dialog = clickNew(0);
    push(dialog, "PushButton3");
    const QString first = Field(dialog, 4).Text();
    ASSERT_EQ(first.size(), 15);
    for (QChar c : first)
        EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << c.toLatin1();
    push(dialog, "PushButton3");
    EXPECT_NE(Field(dialog, 4).Text(), first);
}

TEST_F(AddDialogTest, TheAlphabetHasSixtyTwoSymbolsInItsOrder) {
    const QStringList symbols = QString::fromLatin1(PasswordAlphabet).split(QLatin1Char(','));
    ASSERT_EQ(symbols.size(), 62);
    EXPECT_EQ(symbols.first(), QStringLiteral("A"));
    EXPECT_EQ(symbols[26], QStringLiteral("a"));
    EXPECT_EQ(symbols[52], QStringLiteral("1"));
    EXPECT_EQ(symbols.last(), QStringLiteral("0"));
    EXPECT_EQ(QSet<QString>(symbols.begin(), symbols.end()).size(), 62);
}

} // namespace
