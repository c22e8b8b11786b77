// Menus bound to window handlers by name, the toolbar's one Action, edge anchoring and rendering.
#include "framework/controls.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/toolbar.h"
#include "framework/window.h"

#include "support/fixture.h"
#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Log that every handler below appends to; SetUp clears it so each test compares only the calls it
// made, in the order they happened.
QStringList events;

// A bar like the program's: File > Quit, Commands > Lock Screen, -, About (application menu).
std::unique_ptr<fw::MenuBar> makeBar() {
    // Append returns a reference to the item it was given, which is how the File and Commands
    // menus receive their children below.
    auto bar = std::make_unique<fw::MenuBar>();
    auto& file = bar->Append(new fw::MenuItem("FileMenu", "&File"));
    auto* quit = new fw::QuitMenuItem("FileQuit", "&Quit");
    // The framework maps "Cmd" to Qt's Ctrl modifier; the first test checks that the Lock Screen
    // entry ends up with Ctrl+L.
    quit->SetKeyboardShortcut("Cmd+Q");
    file.Append(quit);
    auto& commands = bar->Append(new fw::MenuItem("CommandsMenu", "&Commands"));
    auto* lock = new fw::MenuItem("CommandsLockScreen", "Lock Screen");
    lock->SetKeyboardShortcut("Cmd+L");
    commands.Append(lock);
    // The caption "-" turns the item's action into a separator, which the first test checks.
    commands.Append(new fw::MenuItem("UntitledSeparator", "-"));
    // Item classes pick the menu role: ApplicationMenuItem gets ApplicationSpecificRole and
    // QuitMenuItem gets QuitRole, as the first test asserts.
    commands.Append(new fw::ApplicationMenuItem("CommandsAbout", "About"));
    return bar;
}

// Declared ahead because MainLike's handlers call it, while its body needs EntryDialog, which is
// defined after MainLike.
void openEntryDialog(fw::Window& opener);

class MainLike : public fw::WindowOf<MainLike> {
public:
    // Shared by every MainLike. SetUp points it at the fixture's fresh bar, and that must happen
    // before any MainLike::instance(), because Layout reads it.
    static fw::MenuBar* bar;
    fw::Toolbar& MainToolbar1() { return Get<fw::Toolbar>("MainToolbar1"); }
    fw::TextField& Anchored() { return Get<fw::TextField>("Anchored"); }
    fw::Label& Corner() { return Get<fw::Label>("Corner"); }

protected:
    // Width and height set the content area, not the whole window; the anchoring test shows the
    // menu bar and toolbar are added on top of these 400 × 300.
    void Layout() override {
        SetMenuBar(bar);
        SetTitle("Main");
        SetWidth(400);
        SetHeight(300);
        SetResizeable(true);
    }
    void CreateControls() override {
        auto& toolbar = Add<fw::Toolbar>("MainToolbar1");
        // Four items, and only ToolItem2 gets style 5. The click test shows a style-5 item is
        // treated as a spacer: clicking it reports nothing and records a problem.
        for (const char* name : {"QuitButton", "ToolItem2", "EditButton", "LockScreenButton"}) {
            auto* item = new fw::ToolButton;
            item->SetName(name);
            item->SetStyle(QString(name) == "ToolItem2" ? 5 : 0);
            item->SetCaption(name);
            toolbar.Append(item);
        }
        // One Action serves the whole toolbar, and toolbarClicked tells the items apart by Name.
        toolbar.Action = [this](fw::ToolItem& item) { toolbarClicked(item); };
        // The field starts 10 px in from the left and 10 px from the right (400 - 390), with a
        // bottom margin of 90 (300 - 210). Locking right and bottom keeps those margins. At 600 ×
        // 500 the width becomes 600 - 10 - 10 = 580 and the height 500 - 10 - 90 = 400.
        auto& field = Add<fw::TextField>("Anchored", 10, 10, 380, 200);
        field.SetLockRight(true);
        field.SetLockBottom(true);
        // The top is unlocked and the bottom locked, so the label keeps its 10 px gap to the
        // bottom (300 - 290) and keeps its height. Its top moves from 270 to 470 when the height
        // grows from 300 to 500.
        auto& corner = Add<fw::Label>("Corner", 10, 270, 100, 20);
        corner.SetLockTop(false);
        corner.SetLockBottom(true);
    }
    void AddMenuHandlers() override {
        // Handlers are bound by item name and run only while this window is open; the handler test
        // shows the binding goes away when the window closes.
        AddMenuHandler("CommandsLockScreen", [this] { return lockScreen(); });
        AddMenuHandler("CommandsAbout", [this] {
            openEntryDialog(*this);
            return false;
        });
    }
    void Event_Close() override { events << "main Close"; }

    // The window closes itself partway through its handler. Event_Close runs inside Close(), and
    // isOpen() already reads 0 on the next line, which gives the expected log "lock", "main
    // Close", "after Close, main open: 0".
    bool lockScreen() {
        events << "lock";
        Close();
        events << QStringLiteral("after Close, main open: %1").arg(MainLike::isOpen());
        return false;
    }
    void toolbarClicked(fw::ToolItem& item) {
        events << "toolbar " + item.Name();
        if (item.Name() == "EditButton")
            openEntryDialog(*this);
        if (item.Name() == "LockScreenButton") {
            Close(); // closes the window whose toolbar raised the event
            // Logged after Close() to show the handler keeps running; the self-close test checks
            // that the widget is deleted only after events are processed.
            events << "toolbar handler goes on";
        }
    }
};
// Starts null; SetUp sets it before each test.
fw::MenuBar* MainLike::bar = nullptr;

// A window with no layout or controls, opened only to stand beside or in front of MainLike.
class OtherWindow : public fw::WindowOf<OtherWindow> {};

class EntryDialog : public fw::WindowOf<EntryDialog> {
protected:
    void Layout() override { SetFrame(8); }
};

void openEntryDialog(fw::Window& opener) {
    // Passing the opener makes the dialog block that window rather than whichever window is in
    // front, which the dialog-blocking test checks for both the menu and the toolbar path.
    EntryDialog::instanceOver(&opener);
}

class MenuToolbarTest : public ::testing::Test {
protected:
    // A new bar for each test, so shortcuts and bindings from one test cannot reach the next.
    void SetUp() override {
        events.clear();
        m_bar = makeBar();
        MainLike::bar = m_bar.get();
    }
    // Runs before the fixture's members are destroyed, so every window is closed before m_bar
    // frees the bar that MainLike::bar points to.
    void TearDown() override { zt::CloseEveryWindow(); }
    std::unique_ptr<fw::MenuBar> m_bar;
};

TEST_F(MenuToolbarTest, ItemsAreFoundByNameDirectlyOrAtAnyDepth) {
    fw::MenuBar& bar = *m_bar;
    ASSERT_NE(bar.Child("CommandsMenu"), nullptr);
    // Child looks only at direct children; FindItem, below, searches every depth.
    EXPECT_EQ(bar.Child("CommandsLockScreen"), nullptr); // not a direct child
    fw::MenuItem* lock = bar.FindItem("CommandsLockScreen");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->Parent(), bar.Child("CommandsMenu"));
    EXPECT_EQ(lock->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_TRUE(bar.FindItem("UntitledSeparator")->action()->isSeparator());
    EXPECT_EQ(bar.FindItem("CommandsAbout")->action()->menuRole(),
              QAction::ApplicationSpecificRole);
    EXPECT_EQ(bar.FindItem("FileQuit")->action()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(bar.FindItem("Nothing"), nullptr);
}

TEST_F(MenuToolbarTest, AChosenItemRunsTheHandlerItsNameIsBoundToOnThatWindowOnly) {
    // Only another window open: the entry reaches no handler.
    OtherWindow::instance();
    // No open window has a handler bound to this name, so Choose returns false and logs nothing.
    EXPECT_FALSE(m_bar->FindItem("CommandsLockScreen")->Choose());
    EXPECT_TRUE(events.isEmpty());

    MainLike::instance();
    // Triggering the QAction directly reaches the same handler as Choose.
    m_bar->FindItem("CommandsLockScreen")->action()->trigger();
    EXPECT_EQ(events, QStringList({"lock", "main Close", "after Close, main open: 0"}));

    // The bindings went with the window.
    events.clear();
    EXPECT_FALSE(m_bar->FindItem("CommandsLockScreen")->Choose());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MenuToolbarTest, WhileADialogBlocksTheMainWindowItsToolbarDoesNothing) {
    MainLike& main = MainLike::instance();
    main.Show();
    EntryDialog& dialog = EntryDialog::instance();
    EXPECT_TRUE(main.IsBlocked());
    EXPECT_FALSE(dialog.IsBlocked());
    // A click on a blocked window's toolbar does not run Action. It records a problem through the
    // test seams, which TakeProblems returns below.
    main.MainToolbar1().Click("LockScreenButton");
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(MainLike::isOpen());
    // A user could not have made that press, so a test that makes it fails.
    EXPECT_EQ(fw::TestSeams::TakeProblems(),
              QStringList{"pressed toolbar item LockScreenButton (its window is blocked by a "
                          "dialog), which the user cannot press"});

    dialog.Close();
    EXPECT_FALSE(main.IsBlocked());
    main.MainToolbar1().Click("QuitButton");
    EXPECT_EQ(events, QStringList({"toolbar QuitButton"}));
}

// Another window (the tips, say) may be in front when the main window's toolbar or menu opens a
// dialog; the dialog must still lock the main window, not the one in front.
TEST_F(MenuToolbarTest, ADialogOpenedByAWindowsHandlerBlocksThatWindowNotTheOneInFront) {
    // The same checks run for both the toolbar path and the menu path; each pass closes the dialog
    // so the main window is unblocked again.
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "menu" : "toolbar");
        MainLike& main = MainLike::instance();
        main.Show();
        OtherWindow& other = OtherWindow::instance();
        other.Show();
        if (fromMenu)
            m_bar->FindItem("CommandsAbout")->Choose();
        else
            main.MainToolbar1().Click("EditButton");
        ASSERT_TRUE(EntryDialog::isOpen());
        EXPECT_TRUE(main.IsBlocked());
        EXPECT_FALSE(other.IsBlocked());
        EntryDialog::instance().Close();
        EXPECT_FALSE(main.IsBlocked());
    }
}

TEST_F(MenuToolbarTest, TheQuitItemClosesEveryWindowThenQuits) {
    MainLike::instance();
    // Quitting closes every window first, so Event_Close logs, and the seam records exit code 0
    // instead of ending the process.
    m_bar->FindItem("FileQuit")->Choose();
    EXPECT_EQ(events, QStringList({"main Close"}));
    EXPECT_EQ(fw::TestSeams::QuitCodes(), QList<int>({0}));
}

TEST_F(MenuToolbarTest, TheToolbarReportsClicksOnEnabledButtonsWithTheItem) {
    MainLike& w = MainLike::instance();
    fw::Toolbar& bar = w.MainToolbar1();
    // The spacer counts as an item, so there are four.
    EXPECT_EQ(bar.Count(), 4);
    bar.Click("QuitButton");
    bar.Click("ToolItem2"); // a spacer reports nothing
    bar.Item("EditButton").SetEnabled(false);
    bar.Click("EditButton");
    EXPECT_EQ(events, QStringList({"toolbar QuitButton"}));
    EXPECT_EQ(fw::TestSeams::TakeProblems(),
              QStringList({"pressed toolbar item ToolItem2 (it is a spacer), which the user "
                           "cannot press",
                           "pressed toolbar item EditButton (it is disabled), which the user "
                           "cannot press"}));
    // An unknown name throws rather than returning a null item.
    EXPECT_THROW(bar.Item("NoSuchButton"), fw::NilObjectError);
}

TEST_F(MenuToolbarTest, AToolbarHandlerMayCloseItsOwnWindowAndGoOn) {
    MainLike& w = MainLike::instance();
    // The QPointer goes null once the widget is deleted, which shows the deletion is deferred
    // until events are processed.
    QPointer<QWidget> widget = w.widget();
    w.MainToolbar1().Click("LockScreenButton");
    EXPECT_EQ(events,
              QStringList({"toolbar LockScreenButton", "main Close", "toolbar handler goes on"}));
    fw::TestSeams::ProcessEvents();
    EXPECT_TRUE(widget.isNull());
}

// The window's size is its content area's: the menu bar and the toolbar come on top of it, so
// controls sit where the layout puts them and anchored ones follow the content's edges.
TEST_F(MenuToolbarTest, AnchoredControlsFollowTheEdgesTheyAreLockedTo) {
    MainLike& w = MainLike::instance();
    // Lets the window finish laying out before sizes are read.
    fw::TestSeams::ProcessEvents();
    const QWidget* content = w.contentWidget();
    EXPECT_EQ(content->size(), QSize(400, 300));
    // The content widget sits below the menu bar and toolbar, so the whole widget is content y +
    // 300 tall, while Height() still reports the content's 300.
    EXPECT_GT(content->y(), 0); // below the menu bar and the toolbar
    EXPECT_EQ(w.widget()->height(), content->y() + 300);
    EXPECT_EQ(w.Height(), 300);
    EXPECT_EQ(w.Anchored().Height(), 200);
    EXPECT_EQ(w.Corner().Top(), 270);

    w.SetWidth(600);
    w.SetHeight(500);
    fw::TestSeams::ProcessEvents();
    EXPECT_EQ(content->size(), QSize(600, 500));
    EXPECT_EQ(w.Anchored().Width(), 580);
    EXPECT_EQ(w.Anchored().Height(), 400);
    EXPECT_EQ(w.Anchored().Left(), 10);
    EXPECT_EQ(w.Corner().Top(), 470);
    EXPECT_EQ(w.Corner().Left(), 10);
    EXPECT_EQ(w.Corner().Width(), 100);
}

TEST_F(MenuToolbarTest, AnyWindowRendersToAPngFile) {
    MainLike& w = MainLike::instance();
    QTemporaryDir dir;
    const QString path = dir.filePath("main.png");
    // Renders the whole window, so the image is 400 wide and content y + 300 tall, not just 300.
    ASSERT_TRUE(w.SaveAsPng(path));
    const QImage image(path);
    // The whole window: menu bar and toolbar above the 400 x 300 content area.
    EXPECT_EQ(image.width(), 400);
    EXPECT_EQ(image.height(), w.contentWidget()->y() + 300);
}

TEST_F(MenuToolbarTest, AppendingAMissingItemIsTheNilObjectError) {
    EXPECT_THROW(m_bar->Append(static_cast<fw::MenuItem*>(nullptr)), fw::NilObjectError);
    EXPECT_THROW(m_bar->Child("FileMenu")->Append(static_cast<fw::MenuItem*>(nullptr)),
                 fw::NilObjectError);
    fw::Toolbar& toolbar = MainLike::instance().MainToolbar1();
    EXPECT_THROW(toolbar.Append(nullptr), fw::NilObjectError);
    // The failed Append left the count at four.
    EXPECT_EQ(toolbar.Count(), 4);
}

} // namespace
