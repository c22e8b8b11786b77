// The edit-entry dialogs: the hand-off from the main window (double click, toolbar Edit),
// "Update", "Close", Escape, the failure paths, and the extras (web address, copy well, quick
// password).
#include "entry_dialog_fixture.h"

#include "app/web_address.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"
#include "framework/desktop.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

using entry_dialogs::EditEntryDialogIsOpen;
using entry_dialogs::EditEntryDialogOf;
using entry_dialogs::Field;
using zt::Rows;

class EditDialogTest : public zt::EntryDialogTest {
protected:
    // The row of the sheet's list that shows key `key`.
    static int rowOf(int sheet, qint64 key) {
        const QStringList keys = zt::ListColumn(main().SheetList(sheet), 0);
        const int row = int(keys.indexOf(QString::number(key)));
        EXPECT_NE(row, -1) << key;
        return row;
    }
    // Chooses the sheet's tab and clicks the row whose key is `key`.
    static void select(int sheet, qint64 key) {
        main().TabPanel1().SetValue(sheet);
        fw::TestSeams::ProcessEvents();
        zt::ClickRow(main().SheetList(sheet), rowOf(sheet, key));
        ASSERT_EQ(main().SheetList(sheet).ListIndex(), rowOf(sheet, key));
    }
    // Double-clicks the selected row (below the rows when none is).
    static void doubleClick(int sheet) {
        fw::Listbox& list = main().SheetList(sheet);
        zt::DoubleClickRow(list, list.ListIndex());
    }
    static void clickEdit() {
        zt::ClickToolItem(main().MainToolbar1(), QStringLiteral("EditButton"));
    }
    static QStringList row(qint64 key, const QStringList& values) {
        QStringList r{QString::number(key)};
        return r << values;
    }
};

class EditDialogSheets : public EditDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditDialogSheets, HandOffFillsTheDialogAndUpdateWritesThatRowTrimmed) {
    const int sheet = GetParam();
    const int n = fieldCount(sheet);
    QStringList padded = values(sheet, QStringLiteral(" m"));
    padded[0] += QStringLiteral("  ");
    padded[n - 1] = QString(); // blanks and empty cells are handed over as they are
    insertRow(sheet, 5, padded);
    insertRow(sheet, 9, values(sheet, QStringLiteral("z")));
    insertRow(sheet, 0, values(sheet, QStringLiteral("a"))); // keys start at 0 after a CSV import
    Module1::sjs = -1;

    // The toolbar's Edit hands over the selected row ...
    select(sheet, 9);
    clickEdit();
    ASSERT_TRUE(EditEntryDialogIsOpen(sheet));
    fw::Window& dialog = EditEntryDialogOf(sheet);
    EXPECT_EQ(fieldTexts(dialog, n), values(sheet, QStringLiteral("z")));
    EXPECT_EQ(Module1::sjs, 9);
    EXPECT_TRUE(dialog.Get<fw::PushButton>(QStringLiteral("PushButton1")).Default());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.widget()); // the main window waits

    // ... and a double click on another row refills the same, open dialog. While the dialog is
    // open the main window is blocked and no click reaches its list, so only the program can
    // hand a row over now; the list's double-click handler stands in for it.
    type(dialog, values(sheet, QStringLiteral("unsaved")));
    EXPECT_TRUE(main().IsBlocked());
    main().SheetList(sheet).SetListIndex(rowOf(sheet, 5));
    main().SheetList(sheet).DoubleClick();
    EXPECT_EQ(&EditEntryDialogOf(sheet), &dialog);
    EXPECT_EQ(fieldTexts(dialog, n), padded);
    EXPECT_EQ(Module1::sjs, 5);

    QStringList edited = values(sheet, QStringLiteral("n'; DROP TABLE pass; --"));
    QStringList typed;
    for (const QString& v : edited)
        typed << QStringLiteral("\t ") + v + QStringLiteral("  ");
    type(dialog, typed);
    push(dialog, "PushButton1");

    EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());
    EXPECT_FALSE(EditEntryDialogIsOpen(sheet));
    const Rows stored = tableRows(sheet);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], row(0, values(sheet, QStringLiteral("a"))));
    EXPECT_EQ(stored[1], row(5, edited));
    EXPECT_EQ(stored[2], row(9, values(sheet, QStringLiteral("z"))));

    // The list is reloaded from the table, sorted, with nothing selected and Edit and Delete off.
    const Rows listed = listRows(sheet);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], stored[0]);
    EXPECT_EQ(listed[1], stored[1]);
    EXPECT_EQ(listed[2], stored[2]);
    EXPECT_EQ(main().SheetList(sheet).ListIndex(), -1);
    EXPECT_FALSE(main().MainToolbar1().EditButton().Enabled());
    EXPECT_FALSE(main().MainToolbar1().DeleteButton().Enabled());
}

// A store written by another tool may hold keys beyond the 32-bit range: Update must write the
// row that was handed over, not the one at the largest 32-bit key.
TEST_P(EditDialogSheets, KeysBeyondThe32BitRangeUpdateTheirOwnRow) {
    const int sheet = GetParam();
    insertRow(sheet, 2147483647, values(sheet, QStringLiteral("low")));
    insertRow(sheet, 3000000000, values(sheet, QStringLiteral("high")));
    select(sheet, 3000000000);
    clickEdit();
    fw::Window& dialog = EditEntryDialogOf(sheet);
    Field(dialog, 1).SetText(QStringLiteral("changed"));
    push(dialog, "PushButton1");

    QStringList changed = values(sheet, QStringLiteral("high"));
    changed[0] = QStringLiteral("changed");
    EXPECT_EQ(tableRows(sheet), (Rows{row(2147483647, values(sheet, QStringLiteral("low"))),
                                      row(3000000000, changed)}));

    // A key cell that is not a whole number hands nothing over.
    select(sheet, 2147483647);
    main().SheetList(sheet).SetCell(main().SheetList(sheet).ListIndex(), 0, QStringLiteral("7x"));
    clickEdit();
    EXPECT_FALSE(EditEntryDialogIsOpen(sheet));
}

// A text field has no length limit of its own: an entry with long values (from an import, or
// pasted) opens and is updated whole, not cut to what a field held by default.
TEST_P(EditDialogSheets, LongValuesAreUpdatedWhole) {
    const int sheet = GetParam();
    QStringList longValues;
    for (int k = 0; k < fieldCount(sheet); ++k)
        longValues << QString(40000 + k, QLatin1Char('a' + k));
    insertRow(sheet, 4, longValues);
    select(sheet, 4);
    clickEdit();
    fw::Window& dialog = EditEntryDialogOf(sheet);
    EXPECT_EQ(fieldTexts(dialog, fieldCount(sheet)), longValues);
    longValues[0] = QStringLiteral("changed");
    Field(dialog, 1).SetText(longValues[0]);
    push(dialog, "PushButton1");

    EXPECT_EQ(tableRows(sheet), (Rows{row(4, longValues)}));
}

TEST_P(EditDialogSheets, WithNoSelectionNothingOpens) {
    const int sheet = GetParam();
    insertRow(sheet, 4, values(sheet, QStringLiteral("x")));
    Module1::sjs = 77;
    main().TabPanel1().SetValue(sheet);
    main().SheetList(sheet).SetListIndex(-1);
    doubleClick(sheet);
    zt::ClickDisabledToolItem(main().MainToolbar1(), QStringLiteral("EditButton"));
    EXPECT_FALSE(EditEntryDialogIsOpen(sheet));
    EXPECT_EQ(Module1::sjs, 77);
}

// Close and the close box leave the store, the list, sjs and the toolbar as they were.
TEST_P(EditDialogSheets, CloseAndTheCloseBoxWriteNothing) {
    const int sheet = GetParam();
    insertRow(sheet, 3, values(sheet, QStringLiteral("kept")));
    const Rows before = tableRows(sheet);
    for (int road = 0; road < 2; ++road) {
        select(sheet, 3);
        doubleClick(sheet);
        fw::Window& dialog = EditEntryDialogOf(sheet);
        type(dialog, values(sheet, QStringLiteral("changed")));
        if (road == 0)
            push(dialog, "PushButton2");
        else
            dialog.Close();
        EXPECT_FALSE(EditEntryDialogIsOpen(sheet));
        EXPECT_EQ(tableRows(sheet), before) << road;
        EXPECT_EQ(listRows(sheet), before) << road;
        EXPECT_EQ(Module1::sjs, 3);
        EXPECT_TRUE(main().MainToolbar1().EditButton().Enabled()) << road;
        fw::TestSeams::ProcessEvents();
    }
}

// Escape never saves, on any edit dialog (the email dialog's Update is its default button, not
// its cancel button); Return presses Update.
TEST_P(EditDialogSheets, EscapeNeverSavesReturnUpdates) {
    const int sheet = GetParam();
    insertRow(sheet, 3, values(sheet, QStringLiteral("kept")));
    const Rows before = tableRows(sheet);
    select(sheet, 3);
    doubleClick(sheet);
    fw::Window& dialog = EditEntryDialogOf(sheet);
    auto& update = dialog.Get<fw::PushButton>(QStringLiteral("PushButton1"));
    EXPECT_TRUE(update.Default());
    EXPECT_FALSE(update.Cancel());
    type(dialog, values(sheet, QStringLiteral("changed")));

    QTest::keyClick(dialog.widget(), Qt::Key_Escape);
    EXPECT_EQ(tableRows(sheet), before);
    EXPECT_TRUE(EditEntryDialogIsOpen(sheet));

    QTest::keyClick(dialog.widget(), Qt::Key_Return);
    EXPECT_EQ(tableRows(sheet), Rows{row(3, values(sheet, QStringLiteral("changed")))});
    EXPECT_FALSE(EditEntryDialogIsOpen(sheet));
}

// The engine refuses the update, the commit fails, or the store cannot be opened: the user is
// told once, the row and the list stay as they were, and the dialog keeps the edits.
TEST_P(EditDialogSheets, AFailedUpdateSaysSoAndKeepsTheDialogWithTheEdits) {
    const int sheet = GetParam();
    insertRow(sheet, 3, values(sheet, QStringLiteral("old")));
    select(sheet, 3);
    doubleClick(sheet);
    fw::Window& dialog = EditEntryDialogOf(sheet);
    const QStringList typed = typedForFailure(sheet);
    type(dialog, typed);

    for (const WriteFailureCase& c : writeFailures()) {
        SCOPED_TRACE(c.what);
        fw::TestSeams::Reset();
        failWhile(c.failure, sheet, [&] { push(dialog, "PushButton1"); });
        EXPECT_EQ(fw::TestSeams::Messages(), QStringList{c.alert});
        ASSERT_TRUE(EditEntryDialogIsOpen(sheet));
        EXPECT_EQ(fieldTexts(dialog, fieldCount(sheet)), typed);
        EXPECT_EQ(tableRows(sheet), Rows{row(3, values(sheet, QStringLiteral("old")))});
        // Not reloaded: the row is still selected and Edit still on.
        EXPECT_EQ(listRows(sheet), Rows{row(3, values(sheet, QStringLiteral("old")))});
        EXPECT_EQ(main().SheetList(sheet).ListIndex(), 0);
        EXPECT_TRUE(main().MainToolbar1().EditButton().Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(EverySheet, EditDialogSheets, ::testing::Range(0, 5));

// The copy wells: the web and email dialogs copy the password (field 4), the software dialog the
// licence key (field 1); a press with an empty field copies nothing and shows nothing.
struct WellCase {
    int sheet;
    int field;
    const char* okLabel;
};

class CopyWell : public EditDialogTest, public ::testing::WithParamInterface<WellCase> {
protected:
    fw::Window& openWithEmptySecret(const WellCase& c) {
        QStringList v = values(c.sheet, QStringLiteral("v"));
        v[c.field - 1] = QString();
        insertRow(c.sheet, 1, v);
        select(c.sheet, 1);
        doubleClick(c.sheet);
        return EditEntryDialogOf(c.sheet);
    }
    static bool press(fw::Window& dialog) {
        return dialog.Get<fw::ImageWell>(QStringLiteral("ImageWell1")).MouseDown(3, 4);
    }
};

TEST_P(CopyWell, CopiesItsFieldAndShowsOk) {
    const WellCase c = GetParam();
    fw::Window& dialog = openWithEmptySecret(c);
    auto& well = dialog.Get<fw::ImageWell>(QStringLiteral("ImageWell1"));
    auto& ok = dialog.Get<fw::Label>(QString::fromLatin1(c.okLabel));
    EXPECT_FALSE(well.Image().IsNil());
    EXPECT_FALSE(ok.Visible());
    EXPECT_EQ(ok.Text(), QStringLiteral("OK"));
    EXPECT_EQ(ok.ParentControl(), &well);

    fw::Clipboard().SetText(QStringLiteral("before"));
    EXPECT_FALSE(press(dialog));
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral("before"));
    EXPECT_FALSE(ok.Visible());

    // The secret goes as plain text, marked so clipboard history tools do not keep it.
    Field(dialog, c.field).SetText(QStringLiteral(" s3cret, not saved "));
    EXPECT_FALSE(press(dialog));
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral(" s3cret, not saved "));
    EXPECT_EQ(zt::ClipboardPasswordHint(), QByteArray("secret"));
    EXPECT_TRUE(ok.Visible());

    // Once shown, "OK" stays, even after a press on an emptied field.
    Field(dialog, c.field).SetText(QString());
    press(dialog);
    EXPECT_TRUE(ok.Visible());
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral(" s3cret, not saved "));
}

// Without its picture the well is empty, the dialog builds and the well still copies.
TEST_P(CopyWell, WorksWithoutItsPicture) {
    const WellCase c = GetParam();
    removeResource(QStringLiteral("clipboard.png"));
    fw::Window& dialog = openWithEmptySecret(c);
    EXPECT_TRUE(dialog.Get<fw::ImageWell>(QStringLiteral("ImageWell1")).Image().IsNil());
    Field(dialog, c.field).SetText(QStringLiteral("key"));
    press(dialog);
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral("key"));
    EXPECT_TRUE(dialog.Get<fw::Label>(QString::fromLatin1(c.okLabel)).Visible());
}

// Each case is named by the store column of the field its well copies ("web_pass").
INSTANTIATE_TEST_SUITE_P(
    ThreeWells, CopyWell,
    ::testing::Values(WellCase{0, 4, "Label7"}, WellCase{1, 4, "Label6"}, WellCase{3, 1, "Label6"}),
    [](const ::testing::TestParamInfo<WellCase>& named) {
        const WellCase& c = named.param;
        return SheetCatalogue::sheet(c.sheet).dataColumns[c.field - 1].toStdString();
    });

TEST_F(EditDialogTest, OnlyTheWebEmailAndSoftwareDialogsHaveAWell) {
    for (int sheet : {2, 4})
        insertRow(sheet, 1, values(sheet, QStringLiteral("v")));
    for (int sheet : {2, 4}) {
        select(sheet, 1);
        doubleClick(sheet);
        EXPECT_EQ(EditEntryDialogOf(sheet).FindControl(QStringLiteral("ImageWell1")), nullptr);
        EditEntryDialogOf(sheet).Close(); // the close box, so the main window takes clicks again
    }
}

// "Go to Website" opens the address as it stands in the field, by the main window's rule.
TEST_F(EditDialogTest, GoToWebsiteOpensTheFieldByTheHttpRule) {
    insertRow(0, 1, {"stored.example", "n", "u", "p"});
    select(0, 1);
    doubleClick(0);
    fw::Window& dialog = EditEntryDialogOf(0);
    const std::vector<std::pair<QString, QString>> cases{
        {"www.example.com", "http://www.example.com"},
        {"https://secure.example/a?b=c", "https://secure.example/a?b=c"},
        {"http://plain.example", "http://plain.example"},
        {"ftp://files.example", "http://ftp://files.example"},
        {"httpfoo.example", "httpfoo.example"},
        {" x", "http:// x"}, // taken as it stands, blank and all
        {"", "http://"},
    };
    QStringList expected;
    for (const auto& [typed, opened] : cases) {
        Field(dialog, 1).SetText(typed);
        push(dialog, "PushButton3");
        EXPECT_EQ(WebAddressToOpen(typed), opened); // the one rule, shared with the main window
        expected << opened;
    }
    EXPECT_EQ(fw::TestSeams::OpenedUrls(), expected);
    EXPECT_TRUE(EditEntryDialogIsOpen(0));
    EXPECT_EQ(tableRows(0), Rows{row(1, {"stored.example", "n", "u", "p"})});
}

// "Generate a Password" on the web (PushButton4) and Other (PushButton3) edit dialogs.
TEST_F(EditDialogTest, QuickPasswordIsStoredOnlyByUpdate) {
    int draw = 0;
    fw::SetRandomSourceForTesting([&](std::int32_t, std::int32_t) { return draw++ % 62; });
    insertRow(0, 1, {"a", "b", "c", "old"});
    insertRow(4, 1, {"a", "b", "c", "old"});
    for (auto [sheet, button] : {std::pair{0, "PushButton4"}, std::pair{4, "PushButton3"}}) {
        draw = 0;
        select(sheet, 1);
        doubleClick(sheet);
        fw::Window& dialog = EditEntryDialogOf(sheet);
        auto& generate = dialog.Get<fw::PushButton>(QString::fromLatin1(button));
        EXPECT_EQ(generate.Caption(), QStringLiteral("Generate a Password"));
        zt::ClickButton(generate);
        EXPECT_EQ(Field(dialog, 4).Text(), QStringLiteral("ABCDEFGHIJKLMNO"));
        push(dialog, "PushButton2");
        EXPECT_EQ(tableRows(sheet)[0][4], QStringLiteral("old"));

        select(sheet, 1);
        doubleClick(sheet);
        fw::Window& again = EditEntryDialogOf(sheet);
        push(again, button);
        push(again, "PushButton1");
        EXPECT_EQ(tableRows(sheet)[0], row(1, {"a", "b", "c", "PQRSTUVWXYZabcd"}));
    }
}

} // namespace
