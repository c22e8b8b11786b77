// Deleting the selected entry (toolbar's Delete) and a whole sheet (Commands menu), driven as
// the user does after a real start-up and login.
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "maintenance/maintenance_session.h"

namespace {

using SheetCatalogue::SheetCount;

// The expected question and alert texts are joined with this same separator, so they compare equal
// only if the program builds its message lines with fw::EndOfLine too.
const QString EOL = fw::EndOfLine();

class DeleteTest : public zt::MaintenanceSession {};

TEST_F(DeleteTest, TheEntryQuestionNamesTheRowAndYesRemovesExactlyThatEntry) {
    // The order matters: a first run makes the store and ends, entries are seeded into it, and
    // only then does the login load the lists, so each list shows the seeded rows.
    firstRunThenEnd();
    seedEntries();
    startAndLogin();
    DazadizuDed& w = main();
    // Row 1 of each sorted list, as the question names it (the software's name on sheet 3).
    const char* named[] = {"shop.example", "mx.mike.example", "Green Bank", "Painter", "three"};
    // Each sheet is seeded with three entries; the check after the loop expects two left on each,
    // one deleted per pass.
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        SCOPED_TRACE(sheet);
        // The tab is switched first because Delete is expected to act on the list of the sheet the
        // tab panel shows.
        w.TabPanel1().SetValue(sheet);
        fw::Listbox& list = w.SheetList(sheet);
        zt::ClickRow(list, 1);
        // Column 0 holds the entry's key, read before deleting; both the store's keys and the
        // list's first column are expected to lose exactly this value.
        const QString key = list.Cell(1, 0);
        const QStringList keysBefore = zt::StoreKeys(sheet);
        const QStringList rowsBefore = zt::ListColumn(list, 0);
        const QString question = QStringLiteral("Delete this Record") + EOL + EOL +
                                 QString::fromUtf8(named[sheet]) + EOL +
                                 QStringLiteral("Are You Sure?");

        // Answering No must show the question once and change nothing: store, list order and the
        // selection on row 1 all stay.
        TestSeams::ScriptAnswer(fw::MsgBoxNo);
        click("DeleteButton");
        EXPECT_EQ(TestSeams::Messages(), QStringList{question});
        // The message box must be opened with this exact button value, compared as a plain number.
        EXPECT_EQ(TestSeams::MessageLog().last().buttons, 36);
        EXPECT_EQ(zt::StoreKeys(sheet), keysBefore);
        EXPECT_EQ(zt::ListColumn(list, 0), rowsBefore);
        EXPECT_EQ(list.ListIndex(), 1);

        // Messages keep accumulating until Reset, so after this second click two identical
        // questions are expected.
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("DeleteButton");
        EXPECT_EQ(TestSeams::Messages(), (QStringList{question, question}));
        QStringList keysAfter = keysBefore;
        // removeOne drops only the first match; keys are unique, so this models deleting one
        // entry.
        keysAfter.removeOne(key);
        QStringList rowsAfter = rowsBefore;
        rowsAfter.removeOne(key);
        EXPECT_EQ(zt::StoreKeys(sheet), keysAfter);
        EXPECT_EQ(zt::ListColumn(list, 0), rowsAfter); // the others keep their order
        // After a delete the list has no selection, and every item that acts on a row is disabled.
        EXPECT_EQ(list.ListIndex(), -1);
        EXPECT_FALSE(anyRowItemEnabled());
        // Without this reset the next sheet's first message check would also see this sheet's two
        // questions.
        TestSeams::Reset();
    }
    // One entry went from each sheet, and the master password stayed.
    for (int sheet = 0; sheet < SheetCount; ++sheet)
        EXPECT_EQ(zt::StoreKeys(sheet).size(), 2) << sheet;
    // Deleting entries must leave the single Code2 row in the pass table.
    EXPECT_EQ(zt::RawSqlColumn(QStringLiteral("SELECT Code2 FROM pass")).size(), 1);
}

TEST_F(DeleteTest, TheKeyCellIsReadAsAWholeNumberOrNothingIsDeleted) {
    firstRunThenEnd();
    seedEntries();
    startAndLogin();
    fw::Listbox& web = main().Listbox1();
    zt::ClickRow(web, 0); // Alpha mail, key 2
    ASSERT_EQ(web.Cell(0, 0), QStringLiteral("2"));
    // A cell that is not a whole number must never reach the statement: "2 OR 1=1" would
    // empty the table.
    for (const char* cell : {"2 OR 1=1", "2abc", "2.0", "", "two"}) {
        SCOPED_TRACE(cell);
        // Only the list cell changes; the store still holds key 2, so what is deleted depends on
        // the cell's text.
        web.SetCell(0, 0, QString::fromUtf8(cell));
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("DeleteButton");
        EXPECT_EQ(zt::StoreKeys(0), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(web.ListCount(), 3);
        EXPECT_EQ(TestSeams::Messages().size(), 1); // the question alone
        TestSeams::Reset();
    }
    // Spaces around a whole number are accepted: this deletes key 2, and the remaining rows keep
    // their order.
    web.SetCell(0, 0, QStringLiteral("  2 "));
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    click("DeleteButton");
    EXPECT_EQ(zt::StoreKeys(0), (QStringList{"1", "3"}));
    EXPECT_EQ(zt::ListColumn(web, 2), (QStringList{"Mike shop", "Zeta bank"}));
}

TEST_F(DeleteTest, AFailedDeletionShowsWhyAndChangesNeitherTableNorList) {
    firstRunThenEnd();
    seedEntries();
    // The trigger is added before login, so every DELETE on web aborts with its text.
    zt::RunRawSql({QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON web BEGIN "
                                  "SELECT RAISE(ABORT, 'kept by a trigger'); END")});
    startAndLogin();
    fw::Listbox& web = main().Listbox1();
    const QStringList rows = zt::ListColumn(web, 0);

    // The entry delete and the sheet delete are both answered Yes, giving four messages: question,
    // alert, question, alert; indices 1 and 3 are the alerts.
    auto tryBoth = [&](const QString& expectedAlert) {
        zt::ClickRow(web, 1);
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        click("DeleteButton");
        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        choose("CommandsDeleteSheet");
        const QStringList shown = TestSeams::Messages();
        ASSERT_EQ(shown.size(), 4);
        EXPECT_TRUE(shown[1].contains(expectedAlert)) << shown[1].toStdString();
        EXPECT_TRUE(shown[3].contains(expectedAlert)) << shown[3].toStdString();
        EXPECT_EQ(zt::ListColumn(web, 0), rows);
        EXPECT_EQ(web.ListIndex(), 1); // the entry is still there, still selected
        TestSeams::Reset();
    };
    {
        SCOPED_TRACE("the engine refuses");
        tryBoth(QStringLiteral("kept by a trigger"));
        EXPECT_EQ(zt::StoreKeys(0), (QStringList{"1", "2", "3"}));
    }
    {
        SCOPED_TRACE("the store does not open");
        // With the store renamed away it cannot be opened; it is renamed back before the keys are
        // checked.
        ASSERT_TRUE(QFile::rename(storePath(), storePath() + QStringLiteral(".away")));
        tryBoth(QStringLiteral("The database couldn't be opened - nothing was changed."));
        ASSERT_TRUE(QFile::rename(storePath() + QStringLiteral(".away"), storePath()));
        EXPECT_EQ(zt::StoreKeys(0), (QStringList{"1", "2", "3"}));
    }
}

TEST_F(DeleteTest, TheWholeSheetQuestionNamesTheSheetAndYesEmptiesOnlyThatSheet) {
    firstRunThenEnd();
    seedEntries();
    QStringList prefs = prefsLines();
    prefs[3] = QStringLiteral("Club"); // the fifth sheet's question still says "Other"
    writePrefs(prefs);
    startAndLogin();
    DazadizuDed& w = main();
    const char* titles[] = {"Delete Web Logins Sheet", "Delete Email & FTP Accounts Sheet",
                            "Delete Bank Accounts & PINs Sheet", "Delete Software Purchases Sheet",
                            "Delete Other Sheet"};
    // Sheets are emptied in order, so only the later sheets are checked to keep their three
    // entries.
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        SCOPED_TRACE(sheet);
        w.TabPanel1().SetValue(sheet);
        fw::Listbox& list = w.SheetList(sheet);
        zt::ClickRow(list, 0);
        const QString question = QString::fromUtf8(titles[sheet]) + EOL +
                                 QStringLiteral("This will delete all the data in that sheet!") +
                                 EOL + EOL + QStringLiteral("Are You Sure?");

        TestSeams::ScriptAnswer(fw::MsgBoxNo);
        choose("CommandsDeleteSheet");
        EXPECT_EQ(TestSeams::Messages(), QStringList{question});
        EXPECT_EQ(zt::StoreKeys(sheet).size(), 3);
        EXPECT_EQ(list.ListCount(), 3);

        TestSeams::ScriptAnswer(fw::MsgBoxYes);
        choose("CommandsDeleteSheet");
        // Yes shows no message beyond the second question.
        EXPECT_EQ(TestSeams::Messages().size(), 2);
        EXPECT_TRUE(zt::StoreKeys(sheet).isEmpty());
        EXPECT_EQ(list.ListCount(), 0);
        EXPECT_FALSE(anyRowItemEnabled());
        for (int later = sheet + 1; later < SheetCount; ++later) {
            EXPECT_EQ(zt::StoreKeys(later).size(), 3) << later;
            EXPECT_EQ(w.SheetList(later).ListCount(), 3) << later;
        }
        TestSeams::Reset();
    }
    // An empty sheet is still asked about, and stays empty without complaint.
    TestSeams::ScriptAnswer(fw::MsgBoxYes);
    choose("CommandsDeleteSheet");
    EXPECT_EQ(TestSeams::Messages().size(), 1);
    EXPECT_EQ(w.Listbox5().ListCount(), 0);
    EXPECT_EQ(zt::RawSqlColumn(QStringLiteral("SELECT Code2 FROM pass")).size(), 1);
}

} // namespace
