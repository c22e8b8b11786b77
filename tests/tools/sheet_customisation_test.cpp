// The customisation of the fifth sheet after a real start-up and login: what the dialog shows,
// what "Save" changes on the main window and in the globals, what "Cancel" and the close box
// leave alone, and when prefs.txt learns of it.
#include "app/globals.h"
#include "app/sheet_catalogue.h"
#include "entry_dialogs/add/add_entry_dialog.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"
#include "framework/seams.h"
#include "main_window/menu_bar.h"
#include "support/program_session.h"
#include "tools/sheet_customisation.h"

#include <QFile>
#include <QTabBar>
#include <QTest>
#include <QWidget>

namespace {

const QString Intro1 =
    QStringLiteral("Here you can add your own customisation to sheet number 5 presently called '");
const QString Intro2 = QStringLiteral("'. You can also add custom column names.");

class SheetCustomisationTest : public zt::ProgramSession {
protected:
    void TearDown() override {
        zt::CloseEveryWindow();
        ProgramSession::TearDown();
    }

    wCustomise& dialog() { return wCustomise::instance(); }
    // The user's click lands on the main window, which comes to the front first (the tips
    // window opened after it at login).
    void clickCustomise() {
        main().Show();
        click("CustomiseButton");
    }
    // Lines 4 to 8 of prefs.txt before the start, the rest as a first run left them.
    void startWithSheet5(const QStringList& texts) {
        firstRunThenEnd();
        QStringList prefs = prefsLines();
        for (int i = 0; i < 5; ++i)
            prefs[3 + i] = texts[i];
        writePrefs(prefs);
        startProgram();
        typeAndLogin(QStringLiteral("9306"));
        ASSERT_TRUE(DazadizuDed::isOpen());
    }
    QStringList fields() {
        return {dialog().TextField1().Text(), dialog().TextField2().Text(),
                dialog().TextField3().Text(), dialog().TextField4().Text(),
                dialog().TextField5().Text()};
    }
    static QStringList globals() {
        using namespace Module1;
        return {PrefsSheet5Name, PrefsSheet5Field1, PrefsSheet5Field2, PrefsSheet5Field3,
                PrefsSheet5Field4};
    }
    QStringList fifthSheet() {
        fw::Listbox& list = main().Listbox5();
        return {main().TabPanel1().Caption(4), list.Heading(1), list.Heading(2), list.Heading(3),
                list.Heading(4)};
    }
    QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A press on tab `index` of the main window, through the window system as a user makes it.
    void pressTab(int index) {
        QWidget* top = main().widget();
        auto* bar = main().TabPanel1().widget()->findChild<QTabBar*>();
        ASSERT_TRUE(bar);
        const QPoint at = bar->mapTo(top, bar->tabRect(index).center());
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
        TestSeams::ProcessEvents();
    }
};

TEST_F(SheetCustomisationTest, OpensWithTheCurrentTextsAndBlocksTheMainWindowUntilItCloses) {
    startWithSheet5({"Club", "Site", "  Who ", "SECRET", "x y"});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main().widget()));
    clickCustomise();
    ASSERT_TRUE(wCustomise::isOpen());
    wCustomise& w = dialog();
    EXPECT_TRUE(w.widget()->isVisible());
    EXPECT_EQ(w.Title(), QStringLiteral("Customise the 'Other' Sheet"));
    EXPECT_EQ(w.Width(), 424);
    EXPECT_EQ(w.Height(), 356);
    EXPECT_FALSE(w.Resizeable());
    EXPECT_EQ(w.Frame(), 8);
    EXPECT_TRUE(w.CloseButton());

    EXPECT_EQ(w.Label1().Text(), Intro1 + QStringLiteral("Club") + Intro2);
    EXPECT_TRUE(w.Label1().Bold());
    EXPECT_EQ(w.Label1().TextSize(), 16);
    EXPECT_TRUE(w.Label1().Multiline());
    EXPECT_EQ(w.Label1().Alignment(), 1);
    EXPECT_EQ(fields(), QStringList({"Club", "Site", "  Who ", "SECRET", "x y"}));
    const QStringList captions = {w.Label2().Text(), w.Label3().Text(), w.Label4().Text(),
                                  w.Label5().Text(), w.Label6().Text()};
    EXPECT_EQ(captions,
              QStringList({"Sheet Name:", "Column1:", "Column2:", "Column3:", "Column4:"}));
    EXPECT_EQ(w.Label2().Alignment(), 2);
    EXPECT_EQ(w.PushButton1().Caption(), QStringLiteral("Save"));
    EXPECT_TRUE(w.PushButton1().Default());
    EXPECT_EQ(w.PushButton2().Caption(), QStringLiteral("Cancel"));
    EXPECT_FALSE(w.PushButton2().Cancel());

    // While it is open a click on the main window does not get through: no tab change, and so
    // no Lock Screen either, which would leave the dialog behind without a main window.
    pressTab(2);
    EXPECT_EQ(main().TabPanel1().Value(), 0);

    // Asked again (the user cannot ask while it blocks the main window, but the program may): the
    // same dialog with what was typed; it does not fill itself afresh.
    zt::Type(w.TextField2(), QStringLiteral("typed"));
    main().ShowCustomisation();
    EXPECT_EQ(&dialog(), &w);
    EXPECT_EQ(w.TextField2().Text(), QStringLiteral("typed"));

    zt::ClickButton(w.PushButton2());
    EXPECT_FALSE(wCustomise::isOpen());
    TestSeams::ProcessEvents();
    pressTab(2);
    EXPECT_EQ(main().TabPanel1().Value(), 2);

    // The Commands menu opens it too, filled afresh.
    main().Show();
    choose("CommandsCustomiseOtherSheet");
    ASSERT_TRUE(wCustomise::isOpen());
    EXPECT_EQ(dialog().TextField2().Text(), QStringLiteral("Site"));
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
}

TEST_F(SheetCustomisationTest, EmptyTextsShowTheirDefaultsWhichCancelAndTheCloseBoxKeep) {
    startWithSheet5({"", "", "", "", ""});
    const QStringList empty = {"", "", "", "", ""};
    ASSERT_EQ(fifthSheet(), empty); // the main window shows the loaded texts as they are
    const QByteArray prefsBefore = fileBytes(prefsPath());
    const QStringList defaults = {"Other", "Info 1", "Info 2", "Info 3", "Info 4"};

    clickCustomise();
    // The label joins its two parts round the empty name; the defaults are taken at once.
    EXPECT_EQ(dialog().Label1().Text(), Intro1 + Intro2);
    EXPECT_TRUE(dialog().Label1().Text().contains(QStringLiteral("called ''.")));
    EXPECT_EQ(fields(), defaults);
    EXPECT_EQ(globals(), defaults);

    zt::Type(dialog().TextField1(), QStringLiteral("Dropped"));
    zt::Type(dialog().TextField3(), QString());
    zt::ClickButton(dialog().PushButton2());
    EXPECT_FALSE(wCustomise::isOpen());
    EXPECT_EQ(globals(), defaults);
    EXPECT_EQ(fifthSheet(), empty);

    TestSeams::ProcessEvents();
    clickCustomise();
    EXPECT_EQ(dialog().Label1().Text(), Intro1 + QStringLiteral("Other") + Intro2);
    zt::Type(dialog().TextField5(), QStringLiteral("Dropped too"));
    dialog().widget()->close(); // the close box
    EXPECT_FALSE(wCustomise::isOpen());
    EXPECT_EQ(globals(), defaults);
    EXPECT_EQ(fifthSheet(), empty);
    EXPECT_EQ(fileBytes(prefsPath()), prefsBefore);
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
}

TEST_F(SheetCustomisationTest, SaveRenamesTheFifthSheetAndPrefsLearnItAtTheNextSave) {
    firstRunThenEnd();
    zt::AddEntries(4, {{"two", "b", "c", "d"}, {"one", "e", "f", "g"}});
    startProgram();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    fw::Listbox& list = main().Listbox5();
    const QStringList rowsBefore = {list.Cell(0, 1), list.Cell(1, 1)};
    ASSERT_EQ(rowsBefore, QStringList({"one", "two"}));
    const QString widthsBefore = list.ColumnWidths();
    const int sortedBefore = list.SortedColumn();
    const QString otherHeading = main().Listbox4().Heading(1);
    const QByteArray prefsBefore = fileBytes(prefsPath());
    const QByteArray storeBefore = fileBytes(storePath());

    clickCustomise();
    dialog().TextField1().SetText(QStringLiteral("My\nSheet")); // a line end got in (pasted)
    zt::Type(dialog().TextField2(), QString());                 // stands for its default
    zt::Type(dialog().TextField3(), QStringLiteral("   "));     // blanks are a text
    zt::Type(dialog().TextField4(), QStringLiteral(" Mixed Case "));
    zt::Type(dialog().TextField5(), QStringLiteral("PIN"));
    zt::ClickButton(dialog().PushButton1());
    EXPECT_FALSE(wCustomise::isOpen());

    const QStringList saved = {"My\nSheet", "Info 1", "   ", " Mixed Case ", "PIN"};
    EXPECT_EQ(globals(), saved);
    EXPECT_EQ(fifthSheet(), saved);
    // Nothing else on the main window moved.
    EXPECT_EQ(list.Heading(0), QStringLiteral("Code"));
    EXPECT_EQ(QStringList({list.Cell(0, 1), list.Cell(1, 1)}), rowsBefore);
    EXPECT_EQ(list.ColumnWidths(), widthsBefore);
    EXPECT_EQ(list.SortedColumn(), sortedBefore);
    EXPECT_EQ(main().TabPanel1().Caption(3), QStringLiteral("Software Purchases"));
    EXPECT_EQ(main().Listbox4().Heading(1), otherHeading);
    // No file was written: not the preferences, not the store.
    EXPECT_EQ(fileBytes(prefsPath()), prefsBefore);
    EXPECT_EQ(fileBytes(storePath()), storeBefore);

    // Opened again it shows what was saved.
    TestSeams::ProcessEvents();
    clickCustomise();
    EXPECT_EQ(fields(), saved);
    EXPECT_EQ(dialog().Label1().Text(), Intro1 + QStringLiteral("My\nSheet") + Intro2);
    zt::ClickButton(dialog().PushButton2());
    TestSeams::ProcessEvents();

    // Lock Screen writes the preferences: one line each, the line end as a blank.
    click("LockScreenButton");
    QStringList lines = prefsLines();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.mid(3, 5), QStringList({"My Sheet", "Info 1", "   ", " Mixed Case ", "PIN"}));

    // The next main window of this run takes the globals; the next run takes the file.
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    EXPECT_EQ(fifthSheet(), saved);
    click("QuitButton");
    endProgram();
    startProgram();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    EXPECT_EQ(fifthSheet(), QStringList({"My Sheet", "Info 1", "   ", " Mixed Case ", "PIN"}));
}

// The user's column names head the list only: the Other sheet's add and edit dialogs keep their
// own captions.
TEST_F(SheetCustomisationTest, RenamedColumnsLeaveTheEntryDialogsCaptionsAlone) {
    firstRunThenEnd();
    zt::AddEntries(4, {{"a", "b", "c", "d"}});
    startProgram();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    clickCustomise();
    zt::Type(dialog().TextField1(), QStringLiteral("Cards"));
    zt::Type(dialog().TextField2(), QStringLiteral("Card"));
    zt::Type(dialog().TextField3(), QStringLiteral("Number"));
    zt::Type(dialog().TextField4(), QStringLiteral("Expiry"));
    zt::Type(dialog().TextField5(), QStringLiteral("PIN"));
    zt::ClickButton(dialog().PushButton1());
    TestSeams::ProcessEvents();
    ASSERT_EQ(main().Listbox5().Heading(1), QStringLiteral("Card"));

    const QStringList fixed = {"Info 1:\r", "Info 2:\r", "Info 3:\r", "Info 4:\r"};
    const auto captions = [](fw::Window& entryDialog) {
        QStringList texts;
        for (int k = 1; k <= 4; ++k)
            texts << entryDialog.Get<fw::Label>(QStringLiteral("Label%1").arg(k + 1)).Text();
        return texts;
    };
    main().TabPanel1().SetValue(4);
    click("InsertButton");
    ASSERT_TRUE(entry_dialogs::AddEntryDialogIsOpen(4));
    EXPECT_EQ(captions(entry_dialogs::AddEntryDialogOf(4)), fixed);
    entry_dialogs::AddEntryDialogOf(4).Close();
    TestSeams::ProcessEvents();

    zt::ClickRow(main().Listbox5(), 0);
    click("EditButton");
    ASSERT_TRUE(entry_dialogs::EditEntryDialogIsOpen(4));
    EXPECT_EQ(captions(entry_dialogs::EditEntryDialogOf(4)), fixed);
}

} // namespace
