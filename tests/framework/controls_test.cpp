// Controls: tabs that show their own controls, parent controls, label hover and presses, the
// image well's press, sliders and text fields.
#include "framework/controls.h"
#include "framework/listbox.h"
#include "framework/seams.h"
#include "framework/window.h"

#include "support/fixture.h"
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Log shared by every handler in PanelWindow; SetUp clears it before each test, so each test
// compares only the entries its own actions produced.
QStringList events;

// Window holding one of each control under test; each accessor looks its control up by the name it
// was given in CreateControls.
class PanelWindow : public fw::WindowOf<PanelWindow> {
public:
    fw::TabPanel& TabPanel1() { return Get<fw::TabPanel>("TabPanel1"); }
    fw::Listbox& Listbox1() { return Get<fw::Listbox>("Listbox1"); }
    fw::Listbox& Listbox2() { return Get<fw::Listbox>("Listbox2"); }
    fw::GroupBox& GroupBox1() { return Get<fw::GroupBox>("GroupBox1"); }
    fw::TextField& TextField1() { return Get<fw::TextField>("TextField1"); }
    fw::Label& Label1() { return Get<fw::Label>("Label1"); }
    fw::ImageWell& ImageWell1() { return Get<fw::ImageWell>("ImageWell1"); }
    fw::Label& OkLabel() { return Get<fw::Label>("OkLabel"); }
    fw::Slider& Slider1() { return Get<fw::Slider>("Slider1"); }

protected:
    void Layout() override {
        SetWidth(500);
        SetHeight(400);
    }
    // Listbox1 and Listbox2 share one rectangle and are bound to tabs 0 and 1, so which one shows
    // depends only on the tab panel's current value.
    void CreateControls() override {
        auto& tabs = Add<fw::TabPanel>("TabPanel1", 0, 0, 300, 200);
        tabs.SetCaptions({"Web Logins", "Other"});
        // Logs the value after each switch; picking the second tab must leave exactly "Change 1".
        tabs.Change = [this] { events << QStringLiteral("Change %1").arg(TabPanel1().Value()); };
        Add<fw::Listbox>("Listbox1", 10, 30, 280, 160).SetTabPanel(tabs, 0);
        Add<fw::Listbox>("Listbox2", 10, 30, 280, 160).SetTabPanel(tabs, 1);

        auto& group = Add<fw::GroupBox>("GroupBox1", 310, 0, 180, 100);
        // Parenting to the group makes the field's widget follow the group's enabled and visible
        // state, while the field's own Enabled flag stays as set.
        Add<fw::TextField>("TextField1", 320, 20, 160, 22).SetParentControl(group);

        auto& label = Add<fw::Label>("Label1", 10, 220, 200, 20);
        // The trailing carriage return is kept in Text() but is not drawn by the underlying
        // QLabel.
        label.SetText("General Information\r");
        // Hover toggles bold on enter and off on leave, which the label test checks through both
        // Bold() and the widget's font.
        label.MouseEnter = [this] { Label1().SetBold(true); };
        label.MouseExit = [this] { Label1().SetBold(false); };
        // Both MouseDown handlers log and return false; the tests check only the log.
        label.MouseDown = [](int, int) {
            events << "label down";
            return false;
        };

        auto& well = Add<fw::ImageWell>("ImageWell1", 10, 250, 38, 48);
        // x and y are the press point within the well: a press at 4,6 logs "well down at 4,6".
        well.MouseDown = [](int x, int y) {
            events << QStringLiteral("well down at %1,%2").arg(x).arg(y);
            return false;
        };
        // The rectangle 22..41 by 263..283 lies inside the well's 10..48 by 250..298, so once
        // shown the label sits over the well.
        auto& ok = Add<fw::Label>("OkLabel", 22, 263, 19, 20);
        ok.SetText("OK");
        ok.SetVisible(false);
        ok.SetParentControl(well);

        auto& slider = Add<fw::Slider>("Slider1", 10, 320, 200, 20);
        // Runs when the window opens and sets the range to 13..20, which the slider test then
        // relies on.
        slider.Open = [this] {
            Slider1().SetMaximum(20);
            Slider1().SetMinimum(13);
        };
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    // Closing every window keeps one test's window and its state out of the next.
    void TearDown() override { zt::CloseEveryWindow(); }
};

TEST_F(ControlsTest, ControlsOnATabShowOnlyWhileThatTabIsCurrent) {
    PanelWindow& w = PanelWindow::instance();
    EXPECT_TRUE(w.Listbox1().ShownInWindow());
    EXPECT_FALSE(w.Listbox2().ShownInWindow());
    EXPECT_TRUE(w.Listbox1().widget()->isVisible());
    EXPECT_FALSE(w.Listbox2().widget()->isVisible());

    // The user picks the second tab.
    static_cast<QTabWidget*>(w.TabPanel1().widget())->tabBar()->setCurrentIndex(1);
    // Setting the index on the tab bar stands in for a user's pick and fires Change once.
    EXPECT_EQ(events, QStringList({"Change 1"}));
    EXPECT_EQ(w.TabPanel1().Value(), 1);
    EXPECT_FALSE(w.Listbox1().widget()->isVisible());
    EXPECT_TRUE(w.Listbox2().widget()->isVisible());

    w.TabPanel1().SetCaption(1, "Private");
    EXPECT_EQ(w.TabPanel1().Caption(1), "Private");
}

TEST_F(ControlsTest, AControlInsideAnotherFollowsItsVisibilityAndEnabledState) {
    PanelWindow& w = PanelWindow::instance();
    w.GroupBox1().SetEnabled(false);
    EXPECT_FALSE(w.TextField1().widget()->isEnabled());
    // Only the widget is disabled; the field's own flag stays true.
    EXPECT_TRUE(w.TextField1().Enabled()); // its own flag is unchanged
    w.GroupBox1().SetEnabled(true);
    w.GroupBox1().SetVisible(false);
    EXPECT_FALSE(w.TextField1().widget()->isVisible());
    w.GroupBox1().SetVisible(true);
    EXPECT_TRUE(w.TextField1().widget()->isVisible());

    // The hidden "OK" label over the well shows when asked, drawn over the well.
    EXPECT_FALSE(w.OkLabel().widget()->isVisible());
    w.OkLabel().SetVisible(true);
    EXPECT_TRUE(w.OkLabel().widget()->isVisible());
    // Point 30,270 is inside both the well and the label, and the label is the widget found there.
    EXPECT_EQ(w.contentWidget()->childAt(30, 270), w.OkLabel().widget());
}

TEST_F(ControlsTest, LabelsReportHoverAndPressesAndDrawNoTrailingLineEnd) {
    PanelWindow& w = PanelWindow::instance();
    QWidget* label = w.Label1().widget();
    EXPECT_EQ(w.Label1().Text(), "General Information\r");
    // Text() keeps the carriage return while the QLabel shows the text without it.
    EXPECT_EQ(static_cast<QLabel*>(label)->text(), "General Information");

    // The enter event is sent straight to the widget, so no real pointer is needed.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(label, &enter);
    EXPECT_TRUE(w.Label1().Bold());
    EXPECT_TRUE(label->font().bold());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_FALSE(w.Label1().Bold());
    // A full click leaves a single "label down" entry.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(events, QStringList({"label down"}));
}

TEST_F(ControlsTest, TheImageWellsMouseDownComesOnThePressNotTheRelease) {
    PanelWindow& w = PanelWindow::instance();
    QTest::mousePress(w.ImageWell1().widget(), Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(events, QStringList({"well down at 4,6"}));
    // The release adds nothing: the log stays at one entry.
    QTest::mouseRelease(w.ImageWell1().widget(), Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(events.size(), 1);
}

TEST_F(ControlsTest, ASliderKeepsItsValueInsideTheRangeItsOpenSet) {
    PanelWindow& w = PanelWindow::instance();
    EXPECT_EQ(w.Slider1().Minimum(), 13);
    EXPECT_EQ(w.Slider1().Maximum(), 20);
    // Values outside 13..20 are clamped: 0 reads back as 13, 99 as 20.
    w.Slider1().SetValue(0);
    EXPECT_EQ(w.Slider1().Value(), 13);
    w.Slider1().SetValue(99);
    EXPECT_EQ(w.Slider1().Value(), 20);
}

TEST_F(ControlsTest, TextFieldsKeepTheirTextAsTypedAndMaskWhenAsked) {
    PanelWindow& w = PanelWindow::instance();
    // Leading and trailing spaces are kept as given, not trimmed.
    w.TextField1().SetText("  spaced  ");
    EXPECT_EQ(w.TextField1().Text(), "  spaced  ");
    w.TextField1().SetPassword(true);
    auto* edit = static_cast<QLineEdit*>(w.TextField1().widget());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // Only the display is masked; Text() still returns the spaced text.
    EXPECT_FALSE(edit->displayText().contains("spaced"));
    EXPECT_EQ(w.TextField1().Text(), "  spaced  ");
}

} // namespace
