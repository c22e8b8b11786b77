// The main window after a real start-up and login: tabs, lists, the font-size row, the toolbar's
// and the Commands menu's commands, lock and quit.
#include "app/globals.h"
#include "app/sheet_catalogue.h"
#include "app/web_address.h"
#include "framework/desktop.h"
#include "framework/menu.h"
#include "framework/textfunctions.h"
#include "help/about_box.h"
#include "help/help_centre.h"
#include "help/tips_window.h"
#include "main_window/menu_bar.h"
#include "support/program_session.h"
#include "support/statement_refusal.h"
#include "support/store_rows.h"

#include <QFile>
#include <QRect>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <sqlcipher/sqlite3.h>

namespace {

using SheetCatalogue::SheetCount;
using zt::ClickRow;
using zt::ContextClickRow;
using zt::ListColumn;

class MainWindowTest : public zt::ProgramSession {
protected:
    // Seeds 3, 2, 2, 3 and 2 entries into sheets 0 to 4. Several tests count on these numbers, for
    // example Listbox1 holding 3 rows and sheet 3 holding 3, so changing them changes those
    // expectations.
    void seedFewEntries() { seedSampleEntries({3, 2, 2, 3, 2}); }
};

TEST_F(MainWindowTest, OpensWithFiveSheetsFilledSortedAndHeadedFromTheStore) {
    // firstRunThenEnd leaves a store and a prefs file behind. The prefs are rewritten before
    // startProgram, so the window reads the edited values when it is built at login.
    firstRunThenEnd();
    seedFewEntries();
    QStringList prefs = prefsLines();
    prefs[3] = QStringLiteral("Club");
    prefs[4] = QStringLiteral("Site");
    prefs[5] = QString(); // an empty heading stays empty
    prefs[6] = QStringLiteral("Who");
    prefs[7] = QStringLiteral("Secret");
    writePrefs(prefs);
    startProgram();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    DazadizuDed& w = main();

    EXPECT_EQ(w.Title(), QStringLiteral("Zelvorin"));
    EXPECT_EQ(w.GetMenuBar(), &MenuBar1::instance());
    EXPECT_EQ(w.TabPanel1().TabCount(), 5);
    EXPECT_EQ(w.TabPanel1().Value(), 0);
    const char* captions[] = {"Web Logins", "Email or FTP Accounts", "Bank Accounts and PIN's",
                              "Software Purchases", "Club"};
    // Column 0, the key, has a width of 0% on every sheet, and the other columns add up to 100.
    // For example, 25 + 35 + 20 + 20 on the web sheet, or four times 12 + 13 on the bank sheet.
    const char* widths[] = {"0%, 25%, 35%, 20%, 20%", "0%, 30%, 30%, 20%, 20%",
                            "0%, 12%, 13%, 12%, 13%, 12%, 13%, 12%, 13%", "0%, 40%, 15%, 20%, 25%",
                            "0%, 25%, 25%, 25%, 25%"};
    const QStringList headings[] = {
        {"Code", "URL (Web Address)", "Name/More Info", "Username", "Password"},
        {"Code", "Incoming Mail Server", "Email or FTP Address", "Username", "Password"},
        {"Code", "Bank", "Sort Code", "Account Number", "Card Type", "Valid From", "Expiry",
         "3 Digit Code", "Card PIN"},
        {"Code", "License Key/Code", "Licensed To", "Software Name", "Website/Other Info"},
        {"Code", "Site", "", "Who", "Secret"}};
    // Each list in its sort column's order: Name/More Info, server, bank, software name, first.
    const QStringList sorted[] = {{"Alpha mail", "Mike shop", "Zeta bank"},
                                  {"imap.alpha.example", "pop.zulu.example"},
                                  {"Blue Bank", "Yellow Bank"},
                                  {"Editor", "Painter", "Writer"},
                                  {"one", "two"}};
    // The column each sheet is sorted by. It is the column whose contents are compared with the
    // expected order in sorted.
    const int sortColumn[] = {2, 1, 1, 3, 1};
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        SCOPED_TRACE(sheet);
        fw::Listbox& list = w.SheetList(sheet);
        EXPECT_EQ(w.TabPanel1().Caption(sheet), QString::fromUtf8(captions[sheet]));
        EXPECT_EQ(list.ColumnCount(), headings[sheet].size());
        EXPECT_EQ(list.ColumnWidths(), QString::fromUtf8(widths[sheet]));
        for (int col = 0; col < headings[sheet].size(); ++col)
            EXPECT_EQ(list.Heading(col), headings[sheet][col]);
        // ListColumn reads one column from top to bottom, so the equality checks the row order as
        // well as the values.
        EXPECT_EQ(ListColumn(list, sortColumn[sheet]), sorted[sheet]);
        // A ListIndex of -1 means no row is selected once a list has been filled.
        EXPECT_EQ(list.ListIndex(), -1);
    }
    // Row cells: the key in column 0, every value as stored, secrets included.
    fw::Listbox& web = w.Listbox1();
    EXPECT_EQ(web.Cell(0, 1), QStringLiteral("https://mail.example"));
    EXPECT_EQ(web.Cell(0, 4), QStringLiteral("pw2"));
    // The top row, Alpha mail, carries key 2, so the row order comes from the sort column and not
    // from the keys.
    EXPECT_EQ(web.Cell(0, 0), QStringLiteral("2"));
    fw::Listbox& bank = w.Listbox3();
    // Blue Bank sorts before Yellow Bank, so Blue Bank's PIN 8765 comes first in column 8.
    EXPECT_EQ(ListColumn(bank, 8), (QStringList{"8765", "4321"}));
}

// The fifth sheet's name is the user's own text: an "&" in it is shown, not made a mnemonic.
TEST_F(MainWindowTest, TheFifthTabShowsItsNameAsTyped) {
    firstRunThenEnd();
    QStringList prefs = prefsLines();
    prefs[3] = QStringLiteral("R&D Bills & Receipts");
    writePrefs(prefs);
    startAndLogin();
    // Caption gives back the stored name untouched. The doubling is only in what is handed to the
    // Qt tab bar.
    EXPECT_EQ(main().TabPanel1().Caption(4), QStringLiteral("R&D Bills & Receipts"));
    // The Qt tab widget behind TabPanel1 is reached directly, to read the text Qt actually draws.
    auto* tabs = qobject_cast<QTabWidget*>(main().TabPanel1().widget());
    ASSERT_NE(tabs, nullptr);
    // Doubled, each "&" is drawn as itself.
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("R&&D Bills && Receipts"));
    // A caption with no "&" is handed over unchanged.
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Bank Accounts and PIN's"));
}

TEST_F(MainWindowTest, EntryCommandsNeedExactlyOneSelectedRowAndATabChangeClearsAll) {
    firstRunThenEnd();
    seedFewEntries();
    startAndLogin();
    DazadizuDed& w = main();
    // Reads the enabled state of Edit, Delete and Website in that order, so each expected triple
    // below is {Edit, Delete, Website}.
    auto enabled = [&] {
        return std::array<bool, 3>{item("EditButton").Enabled(), item("DeleteButton").Enabled(),
                                   item("GoButton").Enabled()};
    };
    using E = std::array<bool, 3>;
    EXPECT_EQ(enabled(), (E{false, false, false}));
    // These toolbar commands do not depend on a selection, so they are already enabled before any
    // row is clicked.
    for (const char* other : {"QuitButton", "LockScreenButton", "InsertButton", "HelpButton",
                              "BackupDatabaseButton", "CustomiseButton"})
        EXPECT_TRUE(item(other).Enabled()) << other;

    ClickRow(w.Listbox1(), 1);
    EXPECT_EQ(enabled(), (E{true, true, true}));
    ClickRow(w.Listbox1(), -1); // a click below the rows takes the selection away
    EXPECT_EQ(enabled(), (E{false, false, false}));

    // Switching to sheet 3, Software Purchases, before clicking a row there.
    w.TabPanel1().SetValue(3);
    ClickRow(w.Listbox4(), 0);
    EXPECT_EQ(enabled(), (E{true, true, false})); // only web logins have a website
    // Rows are selected on two other lists behind the scenes before switching tabs. This shows
    // that the tab change clears every list, not only the one being left.
    w.Listbox1().SetListIndex(0);
    w.Listbox3().SetListIndex(1);
    w.TabPanel1().SetValue(0);
    for (int sheet = 0; sheet < SheetCount; ++sheet)
        EXPECT_EQ(w.SheetList(sheet).ListIndex(), -1) << sheet;
    EXPECT_EQ(enabled(), (E{false, false, false}));
}

TEST_F(MainWindowTest, ReloadBringsASheetsListBackInLineWithItsTable) {
    firstRunThenEnd();
    seedFewEntries();
    startAndLogin();
    DazadizuDed& w = main();
    w.TabPanel1().SetValue(3);
    ClickRow(w.Listbox4(), 1);
    // A row is selected first, so the reload can be seen dropping the selection and disabling the
    // commands.
    ASSERT_TRUE(item("EditButton").Enabled());

    // The table changes behind the list's back; the reload shows exactly the table, sorted.
    zt::DeleteEntry(3, 2); // Painter
    zt::AddEntries(3, {{"KEY-4", "Me", "Animator", "a.example"}});
    // The reload reads sheet 3's table afresh. Painter is gone and Animator is new, and sorting by
    // Software Name puts Animator first.
    w.ReloadSheetList(3);
    EXPECT_EQ(ListColumn(w.Listbox4(), 3), (QStringList{"Animator", "Editor", "Writer"}));
    // The reload also clears the selection, and Edit and Delete follow it back to disabled.
    EXPECT_EQ(w.Listbox4().ListIndex(), -1);
    EXPECT_FALSE(item("EditButton").Enabled());
    EXPECT_FALSE(item("DeleteButton").Enabled());
    EXPECT_EQ(w.Listbox4().Heading(3), QStringLiteral("Software Name"));
    // Listbox1 still holds its 3 seeded rows, so only the named sheet was reloaded.
    EXPECT_EQ(w.Listbox1().ListCount(), 3); // the other sheets are left alone

    // A store that does not connect leaves the list empty, and says nothing.
    ASSERT_TRUE(QFile::remove(storePath()));
    w.ReloadSheetList(3);
    EXPECT_EQ(w.Listbox4().ListCount(), 0);
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
}

TEST_F(MainWindowTest, TheSliderRunsFrom13To20AndSizesAllFiveLists) {
    firstRunThenEnd();
    QStringList prefs = prefsLines();
    prefs[8] = QStringLiteral("17");
    writePrefs(prefs);
    startAndLogin();
    DazadizuDed& w = main();
    EXPECT_EQ(w.Slider1().Minimum(), 13);
    EXPECT_EQ(w.Slider1().Maximum(), 20);
    EXPECT_EQ(w.Slider1().Value(), 17);
    // Label2 shows the slider's value as text, and Label1 is the fixed caption beside it.
    EXPECT_EQ(w.Label2().Text(), QStringLiteral("17"));
    EXPECT_EQ(w.Label1().Text(), QStringLiteral("Font Size"));
    for (int sheet = 0; sheet < SheetCount; ++sheet)
        EXPECT_EQ(w.SheetList(sheet).TextSize(), 17) << sheet;

    // Values inside and outside the range are tried. SetValue(25) settles at 20 and SetValue(5) at
    // 13, and the label and all five lists follow the value the slider kept.
    for (int wanted : {20, 13, 25, 5}) {
        w.Slider1().SetValue(wanted);
        // The value the slider is expected to keep. For example, clamp(25, 13, 20) is 20 and
        // clamp(5, 13, 20) is 13.
        const int size = std::clamp(wanted, 13, 20);
        EXPECT_EQ(w.Slider1().Value(), size);
        EXPECT_EQ(w.Label2().Text(), QString::number(size));
        for (int sheet = 0; sheet < SheetCount; ++sheet)
            EXPECT_EQ(w.SheetList(sheet).TextSize(), size) << sheet;
    }
}

TEST_F(MainWindowTest, SizesFromThePreferencesAreKeptInsideTheWindowsAndSlidersLimits) {
    const struct {
        const char* width;
        const char* height;
        const char* size;
        int w, h, slider;
    } cases[] = {
        {"1101", "634", "13", 1101, 634, 13},
        {"0", "", "", 1024, 600, 13},
        {"99999999999", "-5", "999999999999", 1440, 600, 20}, // as wide as the 1440 x 900 screen
        {"1300.7", "nan", "15.9", 1300, 600, 15},
    };
    // One first run creates the prefs file. Each case then rewrites it, starts and logs in,
    // checks, and ends the program so the next case starts fresh.
    firstRunThenEnd();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QStringList prefs = prefsLines();
        prefs[1] = QString::fromLatin1(c.width);
        prefs[2] = QString::fromLatin1(c.height);
        prefs[8] = QString::fromLatin1(c.size);
        writePrefs(prefs);
        startAndLogin();
        // Worked through the cases: "0" gives the minimum width 1024, and an empty height gives
        // 600. "1300.7" gives 1300 and "nan" gives 600. "99999999999" is held to the 1440 screen
        // width, "-5" to 600, and "999999999999" to slider 20.
        EXPECT_EQ(main().Width(), c.w);
        EXPECT_EQ(main().Height(), c.h);
        EXPECT_EQ(main().Slider1().Value(), c.slider);
        EXPECT_EQ(main().Label2().Text(), QString::number(c.slider));
        endProgram();
    }
}

// However large a size prefs.txt holds, the window opens no larger than the screen's free area
// can hold with its menu bar and toolbar (a 32000 x 32000 window took gigabytes at every login),
// and no smaller than its minimum; the size written back at the end is the window's.
TEST_F(MainWindowTest, ASizeFromThePreferencesNeverMakesTheWindowLargerThanTheScreen) {
    // Screen marks a dimension that must equal what the screen's free area holds. It is turned
    // into a number below from each case's screen size.
    constexpr int Screen = -1; // as large as the screen holds
    const struct {
        const char* what;
        int screenWidth, screenHeight;
        const char* width;
        const char* height;
        int w, h; // the content size
    } cases[] = {
        {"largest 32-bit size", 1440, 900, "2147483647", "2147483647", Screen, Screen},
        {"beyond 32 bits", 1920, 1080, "99999999999", "99999999999", Screen, Screen},
        {"a little too large", 1280, 800, "1300", "900", Screen, Screen},
        {"only too wide", 1440, 900, "2147483647", "634", Screen, 634},
        {"only too tall", 1440, 900, "1101", "2147483647", 1101, Screen},
        {"fits", 1920, 1080, "1101", "634", 1101, 634},
        {"smallest 32-bit size", 1440, 900, "-2147483648", "-2147483648", 1024, 600},
        {"a screen below the minimum", 800, 480, "2147483647", "2147483647", 1024, 600},
    };
    firstRunThenEnd();
    // The last case shows the minimum winning over the screen: on an 800 x 480 screen the content
    // is still 1024 x 600.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own screen size before start-up, since the window is fitted to the
        // screen when it is built at login.
        TestSeams::SetScreenSize(c.screenWidth, c.screenHeight);
        QStringList prefs = prefsLines();
        prefs[1] = QString::fromLatin1(c.width);
        prefs[2] = QString::fromLatin1(c.height);
        writePrefs(prefs);
        startAndLogin();
        // chrome is the height the menu bar and toolbar add above the content: the outer widget's
        // height minus the content height. Only the height loses it, so a Screen height is
        // screenHeight minus chrome, while a Screen width is the full screenWidth.
        const int chrome = main().widget()->height() - main().Height();
        const QSize expected(c.w == Screen ? c.screenWidth : c.w,
                             c.h == Screen ? c.screenHeight - chrome : c.h);
        EXPECT_EQ(QSize(main().Width(), main().Height()), expected);
        // Width and Height report the content size, so the content widget must have exactly the
        // same size.
        EXPECT_EQ(main().contentWidget()->size(), expected);
        endProgram();
        EXPECT_EQ(prefsLines().mid(1, 2), (QStringList{QString::number(expected.width()),
                                                       QString::number(expected.height())}));
    }
}

// The window's size is its content area below the toolbar, where the controls are laid out:
// at 1024 x 600 they sit exactly where the layout puts them, after a resize the anchored ones
// follow the edges they keep, and the size the prefs keep is that content size.
TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThemAndTheSizeIsKeptAcrossRuns) {
    firstRunThenEnd();
    QStringList prefs = prefsLines();
    prefs[1] = QStringLiteral("1024");
    prefs[2] = QStringLiteral("600");
    writePrefs(prefs);
    // Each entry gives a control's geometry (x, y, width, height) in the content area, at 1024 x
    // 600 and again at 1200 x 700.
    const struct {
        const char* name = nullptr;
        QRect designed; // at 1024 x 600
        QRect resized;  // at 1200 x 700
    } places[] = {
        {"TabPanel1", {20, -1, 984, 549}, {20, -1, 1160, 649}},
        {"Listbox1", {30, 38, 964, 496}, {30, 38, 1140, 596}},
        {"Listbox3", {30, 38, 964, 496}, {30, 38, 1140, 596}},
        {"Label1", {30, 560, 73, 20}, {30, 660, 73, 20}},
        {"Slider1", {106, 559, 131, 23}, {106, 659, 131, 23}},
        {"Label2", {247, 559, 28, 20}, {247, 659, 28, 20}},
    };
    // Checks, for either size, the content area, the window's reported size, the stacking under
    // the toolbar, and each listed control's parent and geometry.
    const auto expectLayout = [&](bool resized) {
        const QSize size = resized ? QSize(1200, 700) : QSize(1024, 600);
        const QWidget* content = main().contentWidget();
        EXPECT_EQ(content->size(), size);
        EXPECT_EQ(QSize(main().Width(), main().Height()), size);
        // The menu bar and the toolbar come on top of the content area.
        const QWidget* toolbar = main().MainToolbar1().widget();
        // QRect::bottom() is the toolbar's last pixel row, so the content begins on the next row.
        EXPECT_EQ(content->y(), toolbar->geometry().bottom() + 1);
        // The outer widget is exactly the content plus what sits above it; nothing is added below.
        EXPECT_EQ(main().widget()->height(), content->y() + size.height());
        for (const auto& p : places) {
            SCOPED_TRACE(p.name);
            const fw::Control* control = main().FindControl(QString::fromLatin1(p.name));
            ASSERT_TRUE(control);
            // Every listed control is a child of the content widget, so its geometry is measured
            // from the content's top-left corner, not from the window's.
            EXPECT_EQ(control->widget()->parentWidget(), content);
            EXPECT_EQ(control->widget()->geometry(), resized ? p.resized : p.designed);
        }
    };

    startAndLogin();
    expectLayout(false);

    // The user drags the window 176 wider and 100 taller.
    main().widget()->resize(main().widget()->width() + 176, main().widget()->height() + 100);
    // Relayout after a resize happens in the event loop, so pending events are processed before
    // checking.
    TestSeams::ProcessEvents();
    expectLayout(true);

    endProgram();
    // Ending writes the content size, not the outer one, and the next login lays the controls out
    // at that size immediately.
    EXPECT_EQ(prefsLines().mid(1, 2), (QStringList{"1200", "700"}));
    startAndLogin();
    expectLayout(true);
}

TEST_F(MainWindowTest, OpensCentredOnTheScreenTwentyPointsLow) {
    TestSeams::SetScreenSize(1440, 900);
    firstRunThenEnd();
    QStringList prefs = prefsLines();
    prefs[1] = QStringLiteral("1024");
    prefs[2] = QStringLiteral("600");
    writePrefs(prefs);
    startAndLogin();
    // Worked example: (900 - 600) / 2 = 150, plus 20 gives Top 170, and (1440 - 1024) / 2 = 208
    // gives Left.
    EXPECT_EQ(main().Top(), 170);
    EXPECT_EQ(main().Left(), 208);
}

TEST(WebAddress, GetsHttpInFrontUnlessItNamesItsScheme) {
    const struct {
        const char* address;
        const char* opened;
    } cases[] = {
        {"example.com", "http://example.com"},
        {"www.example.com/login", "http://www.example.com/login"},
        {"http://example.com", "http://example.com"},
        {"https://example.com", "https://example.com"},
        {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
        {"httpbin.example", "httpbin.example"},
        {"htt", "http://htt"},
        {"", "http://"},
        {" example.com", "http:// example.com"},
        {"ftp://files.example", "http://ftp://files.example"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebAddressToOpen(QString::fromUtf8(c.address)), QString::fromUtf8(c.opened))
            << c.address;
}

TEST_F(MainWindowTest, WebsiteAndTheContextualClickOpenTheSelectedLoginsAddress) {
    firstRunThenEnd();
    seedFewEntries();
    startAndLogin();
    DazadizuDed& w = main();
    fw::Listbox& web = w.Listbox1();
    // Rows by Name/More Info: Alpha mail (https://mail.example), Mike shop, Zeta bank.

    ContextClickRow(web, -1); // nothing selected yet: nothing opens
    // With nothing selected Website is disabled, and the contextual click above opened nothing
    // either.
    clickDisabled("GoButton");
    EXPECT_TRUE(TestSeams::OpenedUrls().isEmpty());

    ClickRow(web, 1);
    click("GoButton");
    EXPECT_EQ(TestSeams::OpenedUrls(), QStringList{"http://shop.example"});
    // A contextual click on another row opens the row that was selected when it went down.
    ContextClickRow(web, 2);
    // The contextual click on row 2 came while row 1 was selected, so row 1's address is opened a
    // second time.
    EXPECT_EQ(TestSeams::OpenedUrls().last(), QStringLiteral("http://shop.example"));
    ClickRow(web, 0);
    ContextClickRow(web, 0);
    // Alpha mail's address already starts with https, so it opens unchanged.
    EXPECT_EQ(TestSeams::OpenedUrls().last(), QStringLiteral("https://mail.example"));
    // Three opens in all: Website once and two contextual clicks.
    EXPECT_EQ(TestSeams::OpenedUrls().size(), 3);

    // On any other sheet Website does nothing, and the other lists have no contextual click.
    w.TabPanel1().SetValue(3);
    web.SetListIndex(0);
    ClickRow(w.Listbox4(), 0);
    click("GoButton");
    ContextClickRow(w.Listbox4(), 1);
    EXPECT_EQ(TestSeams::OpenedUrls().size(), 3);
}

TEST_F(MainWindowTest, LockScreenClosesTheWindowAndTheNextLoginBuildsANewOne) {
    // The lock is tried from the toolbar button and then from the Commands menu, each after its
    // own start and login.
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "menu" : "toolbar");
        startAndLogin();
        main().TabPanel1().SetValue(2);
        main().Slider1().SetValue(17);
        fw::Clipboard().SetText(QStringLiteral("a copied password"));
        // The prefs file is deleted before locking, so any prefs found afterwards were written by
        // the lock itself.
        QFile::remove(prefsPath());

        if (fromMenu)
            choose("CommandsLockScreen");
        else
            click("LockScreenButton");
        // Closing the window completes in the event loop, so events are processed before the
        // checks.
        TestSeams::ProcessEvents();

        EXPECT_FALSE(DazadizuDed::isOpen());
        ASSERT_TRUE(LoginForm::isOpen());
        EXPECT_TRUE(LoginForm::instance().widget()->isVisible());
        EXPECT_TRUE(fw::Clipboard().Text().isEmpty());
        const QStringList prefs = prefsLines();
        ASSERT_EQ(prefs.size(), 9);
        EXPECT_EQ(prefs[8], QStringLiteral("17"));
        EXPECT_EQ(Module1::PrefsListboxSize, QStringLiteral("17"));

        typeAndLogin(QStringLiteral("9306"));
        ASSERT_TRUE(DazadizuDed::isOpen());
        EXPECT_EQ(main().Slider1().Value(), 17);
        EXPECT_EQ(main().Listbox1().TextSize(), 17);
        // The new window starts on tab 0, although the old one was left on tab 2, so the chosen
        // tab is not carried over.
        EXPECT_EQ(main().TabPanel1().Value(), 0);
        endProgram();
    }
}

TEST_F(MainWindowTest, QuitEmptiesTheClipboardWritesThePrefsAndEndsWithCodeZero) {
    firstRunThenEnd();
    QStringList prefs = prefsLines();
    prefs[3] = QString(); // an empty caption is written, and kept, as its default
    writePrefs(prefs);
    startAndLogin();
    main().Slider1().SetValue(19);
    main().SetWidth(1200);
    main().SetHeight(700);
    fw::Clipboard().SetText(QStringLiteral("a copied password"));
    // The prefs file is removed before quitting, so the lines read afterwards come from Quit
    // alone.
    QFile::remove(prefsPath());

    click("QuitButton");
    // QuitCodes records each exit the program asked for: exactly one, with code 0.
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
    EXPECT_TRUE(fw::Clipboard().Text().isEmpty());
    EXPECT_FALSE(DazadizuDed::isOpen());
    EXPECT_EQ(prefsLines(), (QStringList{"1", "1200", "700", "Other", "Info 1", "Info 2", "Info 3",
                                         "Info 4", "19"}));
    // The in-memory name holds the default as well, not the empty text the file had.
    EXPECT_EQ(Module1::PrefsSheet5Name, QStringLiteral("Other"));
}

// A password selected in a field also sits in the X11 primary selection, which a middle click
// pastes: every way out of the main window and the program empties it with the clipboard.
TEST_F(MainWindowTest, LockScreenAndEveryQuitEmptyThePrimarySelectionToo) {
    // Each case names the way out, whether a login comes first, and the step that leaves. The
    // login window's Quit runs with no main window at all.
    const struct {
        const char* how;
        bool loggedIn;
        std::function<void()> leave;
    } cases[] = {
        {"Lock Screen", true, [this] { click("LockScreenButton"); }},
        {"the toolbar's Quit", true, [this] { click("QuitButton"); }},
        {"File > Quit", true, [this] { choose("FileQuit"); }},
        {"the login window's Quit", false,
         [] { zt::ClickButton(LoginForm::instance().PushButton2()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.loggedIn)
            startAndLogin();
        else
            startProgram();
        // The selection is filled after start-up, so only the leave step can have emptied it.
        TestSeams::SetPrimarySelection(QStringLiteral("a selected password"));
        c.leave();
        EXPECT_TRUE(TestSeams::PrimarySelection().isEmpty());
        // endProgram after each case lets the next one start from nothing.
        endProgram();
    }
}

TEST_F(MainWindowTest, TheFrameworksQuitAlsoClosesTheMainWindowProperly) {
    startAndLogin();
    main().Slider1().SetValue(14);
    fw::Clipboard().SetText(QStringLiteral("a copied password"));
    QFile::remove(prefsPath());
    choose("FileQuit");
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
    EXPECT_TRUE(fw::Clipboard().Text().isEmpty());
    ASSERT_EQ(prefsLines().size(), 9);
    EXPECT_EQ(prefsLines()[8], QStringLiteral("14"));
}

TEST_F(MainWindowTest, HelpTipsAndAboutOpenOneWindowEach) {
    firstRunThenEnd();
    QStringList prefs = prefsLines();
    prefs[0] = QStringLiteral("0");
    writePrefs(prefs);
    startAndLogin();
    EXPECT_FALSE(InfoWindow::isOpen());

    click("HelpButton");
    EXPECT_TRUE(w_Help::isOpen());
    // The window from the toolbar's Help is kept, so that the menu's Help can be checked to reuse
    // it.
    w_Help* help = &w_Help::instance();
    choose("CommandsHelp");
    // The same instance after the second request, so Help never makes a second window.
    EXPECT_EQ(&w_Help::instance(), help);

    choose("CommandsShowTips");
    EXPECT_TRUE(InfoWindow::isOpen()); // whatever PrefsTipsTicked holds
    choose("CommandsAbout");
    EXPECT_TRUE(wAbout::isOpen());

    // Lock Screen closes only the main window; the others stay.
    choose("CommandsLockScreen");
    // Locking closes only DazadizuDed. The Help, tips and About windows stay open beside the login
    // window.
    EXPECT_FALSE(DazadizuDed::isOpen());
    EXPECT_TRUE(w_Help::isOpen());
    EXPECT_TRUE(InfoWindow::isOpen());
    EXPECT_TRUE(wAbout::isOpen());
    EXPECT_TRUE(LoginForm::isOpen());
}

TEST_F(MainWindowTest, AnEmptyStoreAndAnUnreachableStoreGiveEmptyListsSilently) {
    // Without seeding, the first start finds an empty store and every list has zero rows.
    startAndLogin();
    for (int sheet = 0; sheet < SheetCount; ++sheet)
        EXPECT_EQ(main().SheetList(sheet).ListCount(), 0);
    endProgram();

    startProgram();
    // The store is removed after the login window has already read it, so the login succeeds and
    // each list's own connect then fails.
    ASSERT_TRUE(QFile::remove(storePath())); // gone after the login window read it
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        EXPECT_EQ(main().SheetList(sheet).ListCount(), 0);
        // Headings are still set although no rows could be read.
        EXPECT_EQ(main().SheetList(sheet).Heading(0), QStringLiteral("Code"));
    }
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    // The failed connect did not create the store file again.
    EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(MainWindowTest, ADamagedSheetTableShowsWhatCouldBeReadAndSaysSoOncePerRun) {
    firstRunThenEnd();
    seedFewEntries();
    // Sheet 0 is emptied, so its rows are only the 400 added next, with keys 1 to 400.
    zt::DeleteEntries(0);
    // Enough logins to fill many pages, sorting in key order; written last, they end the file.
    constexpr int kRows = 400;
    std::vector<QStringList> rows;
    for (int i = 1; i <= kRows; ++i)
        rows.push_back({QStringLiteral("site%1.example").arg(i),
                        QStringLiteral("login %1").arg(i, 4, 10, QLatin1Char('0')),
                        QStringLiteral("user"), QStringLiteral("password")});
    zt::AddEntries(0, rows);
    // Damages the third page from the end, among the pages written last, so the web rows before
    // that page can still be read.
    zt::DamageStorePage(storePath(), zt::StorePageCount(storePath()) - 3);

    startProgram();
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    ASSERT_EQ(TestSeams::Messages().size(), 1);
    // The message is two lines joined by fw::EndOfLine: a fixed sentence, then the engine's own
    // error text.
    const QStringList lines = TestSeams::Messages()[0].split(fw::EndOfLine());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("The database is damaged - please restore from a backup."));
    EXPECT_FALSE(lines[1].isEmpty()) << "the engine's text";

    // The logins before the damaged page, every one of them, and nothing after it.
    const QStringList keys = ListColumn(main().Listbox1(), 0);
    ASSERT_GT(keys.size(), 0);
    ASSERT_LT(keys.size(), kRows);
    // Keys run 1, 2, 3 and on with no gap, so every row before the damage arrived and in order.
    for (int i = 0; i < keys.size(); ++i)
        ASSERT_EQ(keys[i], QString::number(i + 1));
    for (int sheet = 1; sheet < SheetCount; ++sheet)
        EXPECT_EQ(main().SheetList(sheet).ListCount(), sheet == 3 ? 3 : 2);

    // Every later read of that table would say the same: it is said once in a run.
    main().ReloadSheetList(0);
    EXPECT_EQ(main().Listbox1().ListCount(), keys.size());
    EXPECT_EQ(TestSeams::Messages().size(), 1);
}

// Another program takes the store's lock between the list's connect and its read: the read stops
// on the lock, which is no damage, so the list stays silent as it does when the store will not
// connect, and shows the entries once the lock is gone.
TEST_F(MainWindowTest, AListReadStoppedByALockHeldElsewhereIsNotCalledDamage) {
    firstRunThenEnd();
    seedFewEntries();
    // A second connection to the store, which takes the lock while the list is reading.
    auto holder = Store::NewStoreObject();
    ASSERT_TRUE(holder->Connect());
    bool armed = true;
    // The callback sees each access the list's statements make. On the first read of table "web",
    // after the list has connected, it has holder begin an exclusive transaction. armed makes it
    // act only once.
    const zt::StatementRefusal lockOnFirstWebRead([&](int action, const char* what) {
        if (armed && action == SQLITE_READ && what && QByteArray(what) == "web") {
            armed = false;
            holder->SQLExecute(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        return false; // refuses nothing
    });
    // A short busy timeout, so the list's read gives up on the held lock rather than waiting for
    // it.
    fw::Database::SetBusyTimeout(20);
    startAndLogin();
    // armed is false only if the callback fired during the login's list reads.
    EXPECT_FALSE(armed);
    EXPECT_TRUE(TestSeams::Messages().isEmpty()) << TestSeams::Messages().join(u'|').toStdString();
    // The read stopped on the lock, so Listbox1 is empty, as with a store that does not connect.
    EXPECT_EQ(main().Listbox1().ListCount(), 0);

    // Rolling back ends holder's exclusive transaction and frees the lock. The reload then shows
    // the 3 seeded logins, still with no message.
    ASSERT_TRUE(holder->Rollback());
    main().ReloadSheetList(0);
    EXPECT_EQ(main().Listbox1().ListCount(), 3);
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
}

TEST_F(MainWindowTest, TenThousandEntriesPerSheetAllArriveSorted) {
    firstRunThenEnd();
    constexpr int kRows = 10000;
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        const auto& row = SheetCatalogue::sheet(sheet);
        std::vector<QStringList> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            // Inserted in a scrambled order; every sort column gets distinct zero-padded texts.
            const int n = int((qint64(i) * 7919) % kRows);
            QStringList values;
            for (int col = 1; col <= row.dataColumns.size(); ++col)
                values << QStringLiteral("v%1-%2").arg(n, 5, 10, QLatin1Char('0')).arg(col);
            rows.push_back(values);
        }
        zt::AddEntries(sheet, rows);
    }
    startAndLogin();
    for (int sheet = 0; sheet < SheetCount; ++sheet) {
        SCOPED_TRACE(sheet);
        fw::Listbox& list = main().SheetList(sheet);
        ASSERT_EQ(list.ListCount(), kRows);
        const int sortColumn = SheetCatalogue::sheet(sheet).sortColumn;
        for (int r = 0; r < kRows; ++r) {
            const QString expected =
                QStringLiteral("v%1-%2").arg(r, 5, 10, QLatin1Char('0')).arg(sortColumn);
            // ASSERT stops the sheet at its first misplaced row instead of reporting thousands.
            ASSERT_EQ(list.Cell(r, sortColumn), expected) << r;
        }
    }
}

TEST_F(MainWindowTest, TheToolbarHoldsFifteenItemsInBarOrder) {
    startAndLogin();
    const struct {
        const char* name;
        // Style 0 for the command buttons, and 5 and 6 for the two untitled spacer items.
        int style;
        const char* caption;
        const char* helpTag;
        bool icon;
    } expected[] = {
        {"QuitButton", 0, "Quit", "Quit", true},
        {"LockScreenButton", 0, "Lock Screen", "Go to opening Lock Screen", true},
        {"GoButton", 0, "Website", "Go to the website", true},
        {"ToolItem2", 5, "Untitled", "", false},
        {"InsertButton", 0, "New", "Add a New entry", true},
        {"EditButton", 0, "Edit", "Edit an entry", true},
        {"DeleteButton", 0, "Delete", "Delete selected entry", true},
        {"ToolItem3", 6, "Untitled", "", false},
        {"BackupDatabaseButton", 0, "Backup", "Make a backup copy", true},
        {"RestoreDatabaseButton", 0, "Restore", "Restore from a backup copy", true},
        {"ExportCSVButton", 0, "Export CSV", "Create a Comma Separated File", true},
        {"ImportCSVButton", 0, "Import CSV", "Import a Comma Separated File", true},
        {"DazadizuDederatorButton", 0, "Password Generator", "", true},
        {"CustomiseButton", 0, "Customise", "", true},
        {"HelpButton", 0, "Help", "Help", true},
    };
    MainToolbar& bar = main().MainToolbar1();
    // ItemAt walks the bar from left to right, so expected is listed in bar order.
    ASSERT_EQ(bar.Count(), 15);
    for (int i = 0; i < bar.Count(); ++i) {
        SCOPED_TRACE(expected[i].name);
        fw::ToolItem& button = *bar.ItemAt(i);
        // Each of the fifteen items, spacers included, is a fw::ToolButton.
        EXPECT_NE(dynamic_cast<fw::ToolButton*>(&button), nullptr);
        EXPECT_EQ(button.Name(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(button.Style(), expected[i].style);
        EXPECT_EQ(button.Caption(), QString::fromLatin1(expected[i].caption));
        EXPECT_EQ(button.HelpTag(), QString::fromLatin1(expected[i].helpTag));
        // A command has an icon when its image loaded; the two spacers have none.
        EXPECT_EQ(!button.Icon().IsNil(), expected[i].icon);
    }
    // A click on a spacer is no command.
    clickDisabled("ToolItem2");
    clickDisabled("ToolItem3");
    // Clicking the spacers closed nothing and asked for no quit.
    EXPECT_TRUE(DazadizuDed::isOpen());
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
}

TEST_F(MainWindowTest, MissingIconsLeaveTheToolbarWhole) {
    // Three image resources are removed before start-up. The toolbar must still be built with all
    // fifteen items.
    for (const char* icon : {"thequitbutton.png", "world.png", "help.png"})
        removeResource(QString::fromLatin1(icon));
    startAndLogin();
    EXPECT_EQ(main().MainToolbar1().Count(), 15);
    // Only the items whose image is gone lose their icon; Lock Screen's still loads.
    EXPECT_TRUE(item("QuitButton").Icon().IsNil());
    EXPECT_FALSE(item("LockScreenButton").Icon().IsNil());
}

// Each new main window enables the thirteen commands and binds its own handler to every one.
TEST_F(MainWindowTest, EveryCommandIsEnabledAndBoundToEachNewMainWindow) {
    // The thirteen Commands entries the main window handles. The separators are left out.
    const char* commands[] = {"CommandsLockScreen",         "CommandsBackupDatabase",
                              "CommandsRestoreDatabase",    "CommandsExportCSV",
                              "CommandsImportCSV",          "CommandsChangeMasterPassword",
                              "CommandsDeleteSheet",        "CommandsHelp",
                              "CommandsShowTips",           "CommandsCustomiseOtherSheet",
                              "CommandsCheckForNewVersion", "CommandsAbout",
                              "CommandsDazadizuDederator"};
    // Login 1 starts the program. Login 2 types into the login window that the lock at the end of
    // login 1 left open, so the new main window must enable and bind everything again.
    for (int login = 1; login <= 2; ++login) {
        SCOPED_TRACE(login);
        if (login == 1)
            startAndLogin();
        else
            typeAndLogin(QStringLiteral("9306"));
        ASSERT_TRUE(DazadizuDed::isOpen());
        for (const char* command : commands) {
            const QString name = QString::fromLatin1(command);
            EXPECT_TRUE(main().HasMenuHandler(name)) << command;
            // FindItem looks the entry up by name in the one shared menu bar.
            EXPECT_TRUE(MenuBar1::instance().FindItem(name)->Enabled()) << command;
        }
        choose("CommandsLockScreen");
        ASSERT_FALSE(DazadizuDed::isOpen());
    }
    // Only the main window binds them: the login window has none.
    for (const char* command : commands)
        EXPECT_FALSE(LoginForm::instance().HasMenuHandler(QString::fromLatin1(command)));
}

TEST_F(MainWindowTest, TheMenuBarHasThreeMenusWithTheirEntriesShortcutsAndKinds) {
    startProgram();
    // Start-up gives the application the one menu bar; the main window carries the same.
    EXPECT_EQ(m_app->GetMenuBar(), &MenuBar1::instance());
    // No Commands handler is reachable while only the login window is open.
    EXPECT_FALSE(LoginForm::instance().HasMenuHandler(QStringLiteral("CommandsLockScreen")));

    // kind is "quit" for a fw::QuitMenuItem, "app" for a fw::ApplicationMenuItem, and empty for a
    // plain item, as the dynamic_casts below check.
    struct Entry {
        const char* name;
        const char* text;
        const char* shortcut;
        const char* kind; // "", "quit", "app"
    };
    // Menus in bar order, each with its entries in menu order. Separators are entries whose text
    // is "-".
    const struct {
        const char* name;
        const char* text;
        std::vector<Entry> entries;
    } menus[] = {
        {"FileMenu", "&File", {{"FileQuit", "&Quit", "Cmd+Q", "quit"}}},
        {"EditMenu",
         "&Edit",
         {{"EditUndo", "&Undo", "Cmd+Z", ""},
          {"UntitledMenu1", "-", "", ""},
          {"EditCut", "Cu&t", "Cmd+X", ""},
          {"EditCopy", "&Copy", "Cmd+C", ""},
          {"EditPaste", "&Paste", "Cmd+V", ""},
          {"EditClear", "&Delete", "", ""},
          {"UntitledMenu0", "-", "", ""},
          {"EditSelectAll", "Select &All", "Cmd+A", ""}}},
        {"CommandsMenu",
         "&Commands",
         {{"CommandsLockScreen", "Lock Screen", "Cmd+L", ""},
          {"CommandsDazadizuDederator", "Password Generator", "Cmd+P", ""},
          {"CommandsCustomiseOtherSheet", "Customise Sheet 5 (Other)", "Cmd+U", ""},
          {"UntitledSeparator", "-", "", ""},
          {"CommandsBackupDatabase", "Backup Database", "Cmd+B", ""},
          {"CommandsRestoreDatabase", "Restore Database", "Cmd+R", ""},
          {"CommandsExportCSV", "Export CSV", "Cmd+E", ""},
          {"CommandsImportCSV", "Import CSV", "Cmd+I", ""},
          {"UntitledSeparator1", "-", "", ""},
          {"CommandsChangeMasterPassword", "Change Master Password", "Cmd+M", ""},
          {"UntitledSeparator2", "-", "", ""},
          {"CommandsDeleteSheet", "Delete Data - Whole Sheet", "", ""},
          {"UntitledSeparator3", "-", "", ""},
          {"CommandsShowTips", "Show Tips", "Cmd+T", ""},
          {"CommandsHelp", "Help", "Cmd+H", ""},
          {"CommandsAbout", "About Zelvorin", "", "app"},
          {"CommandsCheckForNewVersion", "Check for Update...", "", "app"}}},
    };
    fw::MenuBar& bar = MenuBar1::instance();
    ASSERT_EQ(bar.Count(), 3);
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(menus[m].name);
        fw::MenuItem& menu = *bar.Item(m);
        EXPECT_EQ(menu.Name(), QString::fromLatin1(menus[m].name));
        EXPECT_EQ(menu.Text(), QString::fromLatin1(menus[m].text));
        // The three top-level menus carry no keyboard shortcut; only entries do.
        EXPECT_TRUE(menu.KeyboardShortcut().isEmpty());
        ASSERT_EQ(menu.Count(), int(menus[m].entries.size()));
        for (int i = 0; i < menu.Count(); ++i) {
            const Entry& e = menus[m].entries[std::size_t(i)];
            SCOPED_TRACE(e.name);
            fw::MenuItem& entry = *menu.Item(i);
            EXPECT_EQ(entry.Name(), QString::fromLatin1(e.name));
            EXPECT_EQ(entry.Text(), QString::fromLatin1(e.text));
            EXPECT_EQ(entry.KeyboardShortcut(), QString::fromLatin1(e.shortcut));
            // AutoEnable is on for every entry, separators included.
            EXPECT_TRUE(entry.AutoEnable());
            EXPECT_EQ(dynamic_cast<fw::QuitMenuItem*>(&entry) != nullptr,
                      e.kind == std::string("quit"));
            EXPECT_EQ(dynamic_cast<fw::ApplicationMenuItem*>(&entry) != nullptr,
                      e.kind == std::string("app"));
        }
    }

    typeAndLogin(QStringLiteral("9306"));
    EXPECT_EQ(main().GetMenuBar(), &MenuBar1::instance());
    // CommandsLockScreen() returns the very item held in the shared bar, found there by name.
    EXPECT_EQ(&main().CommandsLockScreen(), bar.FindItem(QStringLiteral("CommandsLockScreen")));
    EXPECT_EQ(main().FileQuit().Name(), QStringLiteral("FileQuit"));
    for (const char* bound :
         {"CommandsLockScreen", "CommandsHelp", "CommandsShowTips", "CommandsAbout"})
        EXPECT_TRUE(main().HasMenuHandler(QString::fromLatin1(bound))) << bound;
}

} // namespace
