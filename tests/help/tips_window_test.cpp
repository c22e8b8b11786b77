// The tips of the day: the check box mirrors PrefsTipsTicked on opening and writes it back on
// closing, the window centres itself on the main screen, and each opening and "Next Tip" draws a
// tip from all twenty-five through the random source.
#include "app/globals.h"
#include "framework/random.h"
#include "framework/seams.h"
#include "help/tips_window.h"
#include "resources/picture_items.h"
#include "support/fixture.h"
#include "support/user_driver.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QTest>
#include <array>

namespace {

class TipsWindowTest : public zt::ZelvorinTest {
protected:
    void SetUp() override {
        ZelvorinTest::SetUp();
        // Every draw takes the next scripted index; the ranges asked for are kept.
        fw::SetRandomSourceForTesting([this](std::int32_t lo, std::int32_t hi) {
            ranges.append({lo, hi});
            return draws.isEmpty() ? lo : draws.takeFirst();
        });
    }
    void TearDown() override {
        zt::CloseEveryWindow();
        ZelvorinTest::TearDown();
    }

    // Maps a zero-based draw index to its picture: 0 gives tip1 and 24 gives tip25. at() throws
    // std::out_of_range outside 0 to 24. The tests compare the QImage pointers these return.
    static const QImage* tip(int index) {
        static const std::array<fw::Picture (*)(), 25> items = {
            tip1,  tip2,  tip3,  tip4,  tip5,  tip6,  tip7,  tip8,  tip9,
            tip10, tip11, tip12, tip13, tip14, tip15, tip16, tip17, tip18,
            tip19, tip20, tip21, tip22, tip23, tip24, tip25};
        return items.at(static_cast<std::size_t>(index))().image();
    }
    static const QImage* shown(InfoWindow& w) { return w.ImageWell2().Image().image(); }
    // The user clicks the check box.
    static void toggle(InfoWindow& w) { QTest::keyClick(w.CheckBox1().widget(), Qt::Key_Space); }

    // Indices handed out in order by the random source set up in SetUp, then every range it was
    // asked for.
    QList<std::int32_t> draws;
    QList<QPair<std::int32_t, std::int32_t>> ranges;
};

TEST_F(TipsWindowTest, TheBoxIsTickedOnlyForOne) {
    const struct {
        std::int32_t prefs;
        bool ticked;
    } rows[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.prefs);
        Module1::PrefsTipsTicked = row.prefs;
        InfoWindow& w = InfoWindow::instance();
        EXPECT_EQ(w.CheckBox1().Value(), row.ticked);
        EXPECT_EQ(w.CheckBox1().Caption(), "Show tips on startup");
        w.Close();
        // Processing events after Close lets the next instance() open a new window, which reads
        // the preference again.
        fw::TestSeams::ProcessEvents();
    }
}

TEST_F(TipsWindowTest, ClosingWritesTheBoxBackByEveryWayOut) {
    enum class Way { CloseButton, Return, CloseBox };
    // Each row gives the starting preference, whether the box is toggled, the way out, and the
    // value written back. The written value is 1 only if the box ends ticked. For example, 2 left
    // alone opened unticked, so it writes 0, while -1 toggled writes 1.
    const struct {
        std::int32_t prefs;
        bool click;
        Way way;
        std::int32_t written;
    } rows[] = {
        {1, false, Way::CloseButton, 1}, {1, true, Way::CloseButton, 0},
        {0, true, Way::CloseButton, 1},  {0, true, Way::Return, 1},
        {1, true, Way::CloseBox, 0},     {0, true, Way::CloseBox, 1},
        {2, false, Way::CloseBox, 0},    {-1, true, Way::CloseButton, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.prefs << " click " << row.click << " way "
                                        << static_cast<int>(row.way));
        Module1::PrefsTipsTicked = row.prefs;
        InfoWindow& w = InfoWindow::instance();
        if (row.click)
            toggle(w);
        switch (row.way) {
        case Way::CloseButton:
            zt::ClickButton(w.PushButton3());
            break;
        case Way::Return:
            // Return on the window closes it as the close button does, and it writes the box back
            // too.
            QTest::keyClick(w.widget(), Qt::Key_Return);
            break;
        case Way::CloseBox:
            w.widget()->close();
            break;
        }
        EXPECT_FALSE(InfoWindow::isOpen());
        EXPECT_EQ(Module1::PrefsTipsTicked, row.written);
        fw::TestSeams::ProcessEvents();
    }
    // The window writes no file: only SavePrefs does.
    EXPECT_FALSE(QFile::exists(home().filePath("Zelvorin Backup/prefs.txt")));
}

TEST_F(TipsWindowTest, CentresItselfOnTheMainScreenEachTimeItOpens) {
    const struct {
        int width, height, left, top;
    } rows[] = {{800, 600, 100, 100}, {1440, 900, 420, 250}, {1024, 768, 212, 184}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        fw::TestSeams::SetScreenSize(row.width, row.height);
        InfoWindow& w = InfoWindow::instance();
        EXPECT_EQ(w.Width(), 600);
        EXPECT_EQ(w.Height(), 400);
        EXPECT_EQ(w.Left(), row.left);
        EXPECT_EQ(w.Top(), row.top);
        // Moved by the user, closed and opened again: centred again.
        w.SetLeft(3);
        w.SetTop(7);
        w.Close();
        fw::TestSeams::ProcessEvents();
        InfoWindow& again = InfoWindow::instance();
        EXPECT_EQ(again.Left(), row.left);
        EXPECT_EQ(again.Top(), row.top);
        again.Close();
        fw::TestSeams::ProcessEvents();
    }
}

TEST_F(TipsWindowTest, OpeningAndNextTipEachDrawAnyOfTheTwentyFiveAgain) {
    // Four scripted draws: one at opening and one for each of the three Next Tip presses.
    draws = {6, 6, 24, 0};
    Module1::PrefsTipsTicked = 1;
    InfoWindow& w = InfoWindow::instance();
    // Guards the pointer comparisons below. If tip7 failed to load, both sides would be null and
    // would match without proving anything.
    ASSERT_NE(tip(6), nullptr);
    EXPECT_EQ(shown(w), tip(6));
    EXPECT_EQ(w.ImageWell1().Image().image(), didyouknow().image());
    EXPECT_NE(w.ImageWell1().Image().image(), nullptr);

    toggle(w); // the box and the place stay as they are through "Next Tip"
    const int left = w.Left(), top = w.Top();
    zt::ClickButton(w.PushButton2());
    EXPECT_EQ(shown(w), tip(6)); // the tip on display may come again
    zt::ClickButton(w.PushButton2());
    EXPECT_EQ(shown(w), tip(24));
    zt::ClickButton(w.PushButton2());
    EXPECT_EQ(shown(w), tip(0));
    EXPECT_FALSE(w.CheckBox1().Value());
    EXPECT_EQ(w.Left(), left);
    EXPECT_EQ(w.Top(), top);
    // Four draws were made, each over the whole range 0 to 24.
    EXPECT_EQ(ranges, (QList<QPair<std::int32_t, std::int32_t>>(4, {0, 24})));

    // Asked for again while open: the same window, no new draw, the box unchanged.
    InfoWindow::instance().Show();
    EXPECT_EQ(&InfoWindow::instance(), &w);
    EXPECT_EQ(ranges.size(), 4);
    EXPECT_EQ(shown(w), tip(0));
    EXPECT_FALSE(w.CheckBox1().Value());
}

TEST_F(TipsWindowTest, ADrawThatFallsOnAMissingTipLeavesTheAreaEmptyAndTheNextDrawLooksAgain) {
    // tip7 is index 6. With its file gone, the opening draw finds no picture, so the area stays
    // empty and no message is shown.
    removeResource(QStringLiteral("tip7.gif"));
    draws = {6, 6};
    InfoWindow& w = InfoWindow::instance();
    EXPECT_TRUE(w.ImageWell2().Image().IsNil());
    EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());
    // The file is restored before Next Tip. A picture then appears, so each draw loads the tip
    // again instead of remembering it as missing.
    copyResource(QStringLiteral("tip7.gif"));
    zt::ClickButton(w.PushButton2());
    EXPECT_FALSE(w.ImageWell2().Image().IsNil());
}

TEST_F(TipsWindowTest, OpensWithoutItsPictures) {
    // With no pictures at all, the window still opens, and the box still follows a PrefsTipsTicked
    // of 1.
    makeBundle(zt::BundleContents::Empty);
    draws = {3};
    Module1::PrefsTipsTicked = 1;
    InfoWindow& w = InfoWindow::instance();
    EXPECT_TRUE(w.widget()->isVisible());
    EXPECT_TRUE(w.ImageWell1().Image().IsNil());
    EXPECT_TRUE(w.ImageWell2().Image().IsNil());
    EXPECT_TRUE(w.CheckBox1().Value());
    EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());
}

} // namespace
