// The framework's window semantics: accessors, the order of Open events, Close from inside a
// handler, Show, frame-8 blocking, default buttons, quitting and the start-up order.
#include "framework/application.h"
#include "framework/controls.h"
#include "framework/seams.h"
#include "framework/window.h"

#include "support/fixture.h"
#include "support/user_driver.h"
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shared log that every window and handler below appends to. Each test clears it in SetUp or just
// before the step it checks, so the assertions compare the exact sequence of entries.
QStringList events;

// A small window that notes what happens to it and what its accessor returns meanwhile.
class NoteWindow : public fw::WindowOf<NoteWindow> {
public:
    // Accessors look controls up by name and type through Get. A later test shows that Get throws
    // fw::NilObjectError when no control of that name and type exists.
    fw::PushButton& PushButton1() { return Get<fw::PushButton>("PushButton1"); }
    fw::TextField& TextField1() { return Get<fw::TextField>("TextField1"); }
    fw::Label& Label1() { return Get<fw::Label>("Label1"); }

    // When set, the button's action closes this window from inside its own handler and then keeps
    // using the window. This checks that the object outlives Close until the event loop runs
    // again.
    bool closeInOwnButton = false;

protected:
    // Logs first. The build-order test expects "layout" before "create" and before every Open
    // event.
    void Layout() override {
        events << "layout";
        SetTitle("Note");
        SetWidth(300);
        SetHeight(200);
    }
    // Each control's Open handler compares the singleton accessor with this, and the tests expect
    // 1. So instance() already returns the window under construction while its controls open, and
    // controls open in the order they were added.
    void CreateControls() override {
        events << "create";
        auto& field = Add<fw::TextField>("TextField1", 10, 10, 200, 22);
        field.Open = [this] {
            events << QStringLiteral("TextField1_Open sees itself: %1")
                          .arg(&NoteWindow::instance() == this);
        };
        auto& label = Add<fw::Label>("Label1", 10, 40, 200, 20);
        label.Open = [] { events << "Label1_Open"; };
        auto& button = Add<fw::PushButton>("PushButton1", 10, 80, 100, 24);
        button.SetCaption("OK");
        // The action forwards to pressed, so a test can set closeInOwnButton after the window is
        // built and still change what a press does.
        button.Action = [this] { pressed(); };
    }
    // Runs after both control Open events. The label text set here is what Event_Close reports, so
    // a Close entry ending in "label opened" shows the controls are still alive while Close runs.
    void Event_Open() override {
        events << QStringLiteral("Open sees itself: %1").arg(&NoteWindow::instance() == this);
        Label1().SetText("opened");
    }
    // isOpen is combined with identity, so a logged 1 means the window still counts as open and is
    // still the singleton while its own Close event runs.
    void Event_Close() override {
        events << QStringLiteral("Close sees itself: %1, label %2")
                      .arg(NoteWindow::isOpen() && &NoteWindow::instance() == this)
                      .arg(Label1().Text());
    }

    void pressed() {
        events << "action";
        if (closeInOwnButton) {
            // Close runs Event_Close before it returns. That puts the Close entry between "action"
            // and the after-Close entry.
            Close();
            // The handler goes on with its own (closed) window after Close returned.
            events << QStringLiteral("after Close: open %1, field \"%2\"")
                          .arg(NoteWindow::isOpen())
                          .arg(TextField1().Text());
        }
    }
};

// A main-like window and a frame-8 dialog opened over it.
class HostWindow : public fw::WindowOf<HostWindow> {
public:
    fw::PushButton& PushButton1() { return Get<fw::PushButton>("PushButton1"); }
    // Counts the clicks that reached the button's action. The blocking and Push tests read it to
    // tell whether a press got through.
    int presses = 0;

protected:
    void Layout() override {
        SetTitle("Host");
        SetWidth(400);
        SetHeight(300);
        // The clamping test starts from this resizeable state. It later switches resizing off to
        // show the limits hold either way.
        SetResizeable(true);
    }
    void CreateControls() override {
        auto& b = Add<fw::PushButton>("PushButton1", 20, 20, 120, 30);
        b.SetCaption("Press");
        b.Action = [this] { ++presses; };
    }
};

// A frame-8 dialog whose two buttons only count presses. This lets the keyboard tests tell whether
// Return or Escape reached save or cancel.
class SheetDialog : public fw::WindowOf<SheetDialog> {
public:
    fw::PushButton& PushButton1() { return Get<fw::PushButton>("PushButton1"); }
    fw::PushButton& PushButton2() { return Get<fw::PushButton>("PushButton2"); }
    fw::TextField& TextField1() { return Get<fw::TextField>("TextField1"); }
    int saves = 0;
    int cancels = 0;

protected:
    void Layout() override {
        SetTitle("Dialog");
        SetFrame(8);
        SetWidth(300);
        SetHeight(120);
    }
    void CreateControls() override {
        Add<fw::TextField>("TextField1", 10, 10, 200, 22);
        auto& save = Add<fw::PushButton>("PushButton1", 10, 60, 100, 24);
        save.Action = [this] { ++saves; };
        auto& close = Add<fw::PushButton>("PushButton2", 120, 60, 100, 24);
        close.Action = [this] { ++cancels; };
    }
    // The default is set in Open, after the buttons exist. No cancel button is set, so Escape
    // starts with nothing to press.
    void Event_Open() override { PushButton1().SetDefault(true); }
};

// QTest::mouseClick on a QWindow takes a point in that window's coordinates, so the child's centre
// is mapped up to the top level. For example, a 120x30 button at 20,20 lands at about 79,34.
QPoint centreIn(QWidget* top, QWidget* child) {
    return child->mapTo(top, child->rect().center());
}

// The windows are reached through instance() singletons. Closing every window after each test
// keeps one test's windows and state out of the next.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    void TearDown() override { zt::CloseEveryWindow(); }
};

// One instance() call builds and opens the window. Layout, CreateControls, the control Open events
// and the window's Open all run before it returns.
TEST_F(WindowTest, BuildingRunsEveryStepBeforeTheAccessorReturnsAndReachesItselfThroughIt) {
    NoteWindow& w = NoteWindow::instance();
    EXPECT_EQ(events, QStringList({"layout", "create", "TextField1_Open sees itself: 1",
                                   "Label1_Open", "Open sees itself: 1"}));
    EXPECT_TRUE(w.widget()->isVisible()); // shown by its own Visible, not by Show
    EXPECT_EQ(w.Label1().Text(), "opened");

    // Asked again: the same window, no second Open.
    events.clear();
    // A second call returns the existing object and logs nothing.
    EXPECT_EQ(&NoteWindow::instance(), &w);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(WindowTest, CloseRunsTheCloseEventInsideTheCallAndTheNextAccessorBuildsAFreshWindow) {
    NoteWindow& first = NoteWindow::instance();
    first.TextField1().SetText("typed");
    events.clear();
    // Event_Close runs inside this call, and the label still holds the text that Open set.
    first.Close();
    EXPECT_EQ(events, QStringList({"Close sees itself: 1, label opened"}));
    EXPECT_FALSE(NoteWindow::isOpen());
    EXPECT_FALSE(first.widget()->isVisible());
    first.Close(); // a second Close does nothing
    EXPECT_EQ(events.size(), 1);

    // The closed object stays addressable, but instance() now builds and opens a fresh window. Its
    // empty field shows nothing carried over from "typed".
    NoteWindow& second = NoteWindow::instance();
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(second.TextField1().Text(), "");
    EXPECT_TRUE(events.contains("Open sees itself: 1"));
}

TEST_F(WindowTest, AHandlerThatClosesItsOwnWindowGoesOnAndTheWindowIsDestroyedAfterwards) {
    NoteWindow& w = NoteWindow::instance();
    w.closeInOwnButton = true;
    w.TextField1().SetText("still here");
    // QPointer becomes null when the widget is deleted. That lets the test see when destruction
    // happens without holding a dangling pointer.
    QPointer<QWidget> widget = w.widget();
    events.clear();

    // Clicking the underlying QPushButton runs the action through Qt's click delivery, as a real
    // press would.
    static_cast<QPushButton*>(w.PushButton1().widget())->click();
    EXPECT_EQ(events, QStringList({"action", "Close sees itself: 1, label opened",
                                   "after Close: open 0, field \"still here\""}));
    EXPECT_FALSE(widget.isNull()); // not destroyed under the running handler
    // The destruction that was put off happens here. The handler could still read "still here"
    // from the field because it had not yet run.
    fw::TestSeams::ProcessEvents();
    EXPECT_TRUE(widget.isNull()); // destroyed once back in the event loop
}

TEST_F(WindowTest, ShowReturnsAtOnceForADialogAndTheCallerFillsItAfterwards) {
    // The host is shown first, so the dialog has a window to open over.
    HostWindow::instance().Show();
    SheetDialog& dialog = SheetDialog::instance();
    dialog.Show();
    // Reaching this line at all means Show did not wait for the dialog to close.
    dialog.TextField1().SetText("handed over");
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_TRUE(dialog.widget()->isVisible());
    EXPECT_EQ(SheetDialog::instance().TextField1().Text(), "handed over");
}

TEST_F(WindowTest, AFrame8DialogBlocksTheWindowItWasOpenedOverUntilItCloses) {
    HostWindow& host = HostWindow::instance();
    host.Show();
    QWidget* top = host.widget();
    // Clicks need a mapped window. Without this wait, an unmapped window could leave presses at 0
    // for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    QWidget* button = host.PushButton1().widget();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, centreIn(top, button));
    ASSERT_EQ(host.presses, 1);

    SheetDialog& dialog = SheetDialog::instance();
    dialog.Show();
    EXPECT_EQ(dialog.widget()->geometry().center(), top->geometry().center())
        << "the dialog should stand in front of the window it locks";
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, centreIn(top, button));
    EXPECT_EQ(host.presses, 1) << "a click on the main window went through the open dialog";

    dialog.Close();
    // The later click is only sent after pending events are processed.
    fw::TestSeams::ProcessEvents();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, centreIn(top, button));
    EXPECT_EQ(host.presses, 2);
}

TEST_F(WindowTest, ReturnPressesTheDefaultButtonOnlyWhileItIsEnabledAndEscapeTheCancelButton) {
    HostWindow::instance().Show();
    SheetDialog& dialog = SheetDialog::instance();
    QWidget* field = dialog.TextField1().widget();

    // Return typed in the field reaches the dialog's default button, which is PushButton1 since
    // Event_Open.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(dialog.saves, 1);
    dialog.PushButton1().SetEnabled(false);
    QTest::keyClick(field, Qt::Key_Return);
    // Keypad Enter is checked as well as Return. While the default is disabled, neither key may
    // count a save.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialog.saves, 1);

    // The default moves at run time.
    dialog.PushButton1().SetDefault(false);
    // Clearing the old default first leaves PushButton2 as the only default, so Return now counts
    // a cancel rather than a save.
    dialog.PushButton2().SetDefault(true);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(dialog.cancels, 1);

    // No cancel button: Escape does nothing; with one, Escape presses it.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(dialog.cancels, 1);
    // Only after SetCancel does Escape reach a button. The earlier Escape left cancels at 1.
    dialog.PushButton2().SetCancel(true);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(dialog.cancels, 2);
}

// Push presses as the user would, so it does nothing where the user could not press. A test that
// makes such a press fails; the program itself may press its own buttons, refused or not.
TEST_F(WindowTest, APushTheUserCouldNotMakeDoesNothingAndFailsATestThatMakesIt) {
    HostWindow& host = HostWindow::instance();
    host.Show();
    // Pushes once and returns the single problem recorded. With zero problems or several, they are
    // joined by "|", so a wrong count shows in the failure text.
    const auto problemAfterPush = [&host] {
        host.PushButton1().Push();
        const QStringList problems = fw::TestSeams::TakeProblems();
        return problems.size() == 1 ? problems[0] : problems.join(u'|');
    };
    host.PushButton1().SetEnabled(false);
    EXPECT_EQ(problemAfterPush(),
              "pressed button PushButton1 (it is disabled), which the user cannot press");
    host.PushButton1().SetEnabled(true);
    host.PushButton1().SetVisible(false);
    EXPECT_EQ(problemAfterPush(),
              "pressed button PushButton1 (it is hidden), which the user cannot press");
    host.PushButton1().SetVisible(true);
    // With the button enabled and visible again, the blocking dialog is the only reason left to
    // refuse the push.
    SheetDialog& dialog = SheetDialog::instance();
    EXPECT_EQ(problemAfterPush(), "pressed button PushButton1 (its window is blocked by a "
                                  "dialog), which the user cannot press");
    EXPECT_EQ(host.presses, 0);

    // From the dialog's own handler the refused press is the program's business.
    dialog.PushButton2().Action = [&host] { host.PushButton1().Push(); };
    // The push comes from code run by the dialog's own button. It is still refused, so presses
    // stays 0, but it records no problem.
    zt::ClickButton(dialog.PushButton2());
    EXPECT_EQ(host.presses, 0);
    EXPECT_TRUE(fw::TestSeams::TakeProblems().isEmpty());

    dialog.Close();
    // Once the dialog has closed, the same Push counts and records nothing.
    host.PushButton1().Push();
    EXPECT_EQ(host.presses, 1);
    EXPECT_TRUE(fw::TestSeams::TakeProblems().isEmpty());
}

TEST_F(WindowTest, TheCloseBoxTakesTheSameRoadAsClose) {
    NoteWindow& w = NoteWindow::instance();
    events.clear();
    // QWidget::close takes the same road as Close. Event_Close is logged once and the window stops
    // counting as open.
    w.widget()->close();
    EXPECT_EQ(events, QStringList({"Close sees itself: 1, label opened"}));
    EXPECT_FALSE(NoteWindow::isOpen());
}

TEST_F(WindowTest, SizesAreClampedToTheMinimumAndMaximum) {
    HostWindow& host = HostWindow::instance();
    host.SetMinWidth(300);
    host.SetMinHeight(200);
    host.SetMaxWidth(800);
    // Width 0 and height -5 fall below the minimums of 300 and 200, so they read back as 300 and
    // 200. Width 5000 exceeds the maximum of 800 and reads back as 800. No maximum height is set.
    host.SetWidth(0);
    host.SetHeight(-5);
    EXPECT_EQ(host.Width(), 300);
    EXPECT_EQ(host.Height(), 200);
    host.SetWidth(5000);
    EXPECT_EQ(host.Width(), 800);
    // A window the user cannot resize keeps to them too.
    host.SetResizeable(false);
    host.SetWidth(5000);
    host.SetHeight(-5);
    EXPECT_EQ(host.Width(), 800);
    EXPECT_EQ(host.Height(), 200);
}

TEST_F(WindowTest, QuitClosesEveryOpenWindowFirstSoTheirCloseEventsRun) {
    // HostWindow has no Event_Close override, so only NoteWindow's Close appears in the log even
    // though both windows close.
    HostWindow::instance();
    NoteWindow::instance();
    events.clear();
    fw::Quit();
    EXPECT_EQ(events, QStringList({"Close sees itself: 1, label opened"}));
    EXPECT_FALSE(NoteWindow::isOpen());
    EXPECT_FALSE(HostWindow::isOpen());
    // Exactly one quit is recorded, with code 0.
    EXPECT_EQ(fw::TestSeams::QuitCodes(), QList<int>({0}));
}

TEST_F(WindowTest, AMissingControlIsTheNilObjectErrorAndAnEscapedErrorTakesTheErrorPath) {
    NoteWindow& w = NoteWindow::instance();
    // A control that exists under the name but has a different type fails the same way as a name
    // that does not exist.
    EXPECT_THROW(w.Get<fw::PushButton>("Label1"), fw::NilObjectError);
    EXPECT_THROW(w.Get<fw::Label>("NoSuchControl"), fw::NilObjectError);

    // An error thrown inside a button action does not reach the caller of ClickButton. It is
    // collected as one uncaught error whose text names the missing control.
    w.PushButton1().Action = [&w] { w.Get<fw::Label>("NoSuchControl").SetText("x"); };
    zt::ClickButton(w.PushButton1());
    const QStringList errors = fw::TestSeams::TakeUncaughtErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("NoSuchControl"));
}

// A window that keeps its label in a typed member, and asks for it once before making it.
class TypedWindow : public fw::WindowOf<TypedWindow> {
public:
    // Dereferences the ControlRef. Layout calls this before CreateControls fills the reference,
    // and that early call produces the one uncaught error the test expects.
    fw::Label& Label1() { return *m_label1; }

protected:
    void Layout() override {
        SetTitle("Typed");
        Label1();
    }
    // This Add overload also binds m_label1 to the new control. The member and Get by name
    // therefore reach the same object.
    void CreateControls() override { Add(m_label1, "Label1", 10, 10, 100, 20).SetText("made"); }

private:
    fw::ControlRef<fw::Label> m_label1;
};

TEST_F(WindowTest, ATypedMemberHoldsTheControlMadeUnderItsNameAndNothingBefore) {
    TypedWindow& w = TypedWindow::instance();
    // The early access in Layout did not stop the window being built. It left exactly one uncaught
    // error.
    const QStringList errors = fw::TestSeams::TakeUncaughtErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("before its window made it"));
    EXPECT_EQ(&w.Label1(), &w.Get<fw::Label>("Label1"));
    EXPECT_EQ(w.Label1().Text(), QStringLiteral("made"));
}

// Start-up: the default window is built before the application's Open but opened after it.
class StartApp : public fw::Application {
protected:
    // Logs whether the default window counts as open at this point. The start-up test expects 1:
    // the window is built, but none of its Open events have run yet.
    void Event_Open() override {
        events << QStringLiteral("app Open (window open: %1)").arg(NoteWindow::isOpen());
    }
};

TEST_F(WindowTest, TheApplicationsOpenRunsToItsEndBeforeTheDefaultWindowsOpen) {
    StartApp app;
    NoteWindow& w = NoteWindow::instance();
    // Before Start, instance() only lays out and creates the window. Open events and visibility
    // wait for Start.
    EXPECT_EQ(events, QStringList({"layout", "create"}));
    EXPECT_FALSE(w.widget()->isVisible());
    // Start runs the application's Open to its end. Only then do the control Open events and the
    // window's own Open run.
    app.Start();
    EXPECT_EQ(events, QStringList({"layout", "create", "app Open (window open: 1)",
                                   "TextField1_Open sees itself: 1", "Label1_Open",
                                   "Open sees itself: 1"}));
    EXPECT_TRUE(w.widget()->isVisible());
}

// A window the user cannot close, like the main window.
class FixedWindow : public fw::WindowOf<FixedWindow> {
protected:
    // The window has no close box, yet the system quit request in the next test still closes it
    // and runs this Close event.
    void Layout() override { SetCloseButton(false); }
    void Event_Close() override { events << "fixed Close"; }
};

TEST_F(WindowTest, TheSystemsQuitRequestClosesEveryWindowAndQuitsEvenPastAWindowWithoutCloseBox) {
    StartApp app;
    app.Start();
    FixedWindow::instance();
    NoteWindow::instance();
    events.clear();
    // The expected log has NoteWindow's Close before FixedWindow's, which is the reverse of the
    // order the two windows were opened.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(events, QStringList({"Close sees itself: 1, label opened", "fixed Close"}));
    EXPECT_FALSE(FixedWindow::isOpen());
    EXPECT_FALSE(NoteWindow::isOpen());
    EXPECT_EQ(fw::TestSeams::QuitCodes(), QList<int>({0}));
}

} // namespace
