// The About box: picture, name, fixed version text and maker; one window at a time.
#include "framework/seams.h"
#include "help/about_box.h"
#include "help/help_centre.h"
#include "resources/picture_items.h"
#include "support/fixture.h"

#include <QWidget>

namespace {

class AboutBoxTest : public zt::ZelvorinTest {
protected:
    void TearDown() override {
        zt::CloseEveryWindow();
        ZelvorinTest::TearDown();
    }
};

TEST_F(AboutBoxTest, ShowsItsPictureNameVersionAndMaker) {
    wAbout& about = wAbout::instance();
    EXPECT_TRUE(about.widget()->isVisible());
    EXPECT_EQ(about.Title(), "About");
    EXPECT_EQ(about.Width(), 260);
    EXPECT_EQ(about.Height(), 224);
    ASSERT_FALSE(about.Canvas1().Backdrop().IsNil());
    EXPECT_EQ(about.Canvas1().Backdrop().image(), zelvorin_small().image());
    EXPECT_EQ(about.Label1().Text(), "Zelvorin");
    EXPECT_TRUE(about.Label1().Bold());
    EXPECT_EQ(about.Label1().TextSize(), 16);
    EXPECT_EQ(about.Label2().Text(), "Version 3.9");
    EXPECT_EQ(about.Label3().Text(), QStringLiteral("\u00a9 Zelvorin developers"));
}

TEST_F(AboutBoxTest, ASecondRequestBringsTheSameWindowForward) {
    wAbout& about = wAbout::instance();
    w_Help::instance().Show(); // now in front of the About box
    ASSERT_GT(w_Help::instance().frontStamp(), about.frontStamp());

    wAbout::instance().Show();
    EXPECT_EQ(&wAbout::instance(), &about);
    EXPECT_GT(about.frontStamp(), w_Help::instance().frontStamp());
    int abouts = 0;
    for (fw::Window* w : fw::OpenWindows())
        abouts += dynamic_cast<wAbout*>(w) != nullptr;
    EXPECT_EQ(abouts, 1);

    // Closed by its close box and asked again: a new window with the same content.
    about.widget()->close();
    EXPECT_FALSE(wAbout::isOpen());
    fw::TestSeams::ProcessEvents();
    EXPECT_EQ(wAbout::instance().Label2().Text(), "Version 3.9");
}

TEST_F(AboutBoxTest, OpensWithoutItsPicture) {
    removeResource(QStringLiteral("zelvorin_small.png"));
    wAbout& about = wAbout::instance();
    fw::TestSeams::ProcessEvents(); // drawn without it
    EXPECT_TRUE(about.widget()->isVisible());
    EXPECT_TRUE(about.Canvas1().Backdrop().IsNil());
    EXPECT_EQ(about.Label1().Text(), "Zelvorin");
    EXPECT_TRUE(fw::TestSeams::Messages().isEmpty());
}

} // namespace
