/*
 * Runs the tips-of-the-day window. Opening it sets the check box from PrefsTipsTicked, centres the
 * window on the main screen and draws a tip. Next Tip draws another tip. Both the Close button and
 * closing the window write the box back to PrefsTipsTicked as 1 or 0.
 */
#include "help/tips_window.h"

#include "app/globals.h"
#include "framework/desktop.h"
#include "framework/random.h"
#include "framework/textfunctions.h"
#include "resources/picture_items.h"

#include <array>

void InfoWindow::Layout() {
    ApplyProperties(
        {.title = QStringLiteral("Tips Of The Day"), .width = 600, .height = 400, .placement = 2});
}

void InfoWindow::CreateControls() {
    _CreateControls0();
}

void InfoWindow::_CreateControls0() {
    auto& show = Add(m_checkBox1, QStringLiteral("CheckBox1"), 20, 360, 184, 20);
    show.SetTextUnit(0);
    show.SetCaption(QStringLiteral("Show tips on startup"));
    show.SetValue(false);

    auto& next = Add(m_pushButton2, QStringLiteral("PushButton2"), 390, 355, 98, 26);
    next.SetTextUnit(0);
    next.SetCaption(QStringLiteral("Next Tip"));
    next.Action = [this] { PushButton2_Action(); };

    auto& close = Add(m_pushButton3, QStringLiteral("PushButton3"), 500, 354, 80, 26);
    close.SetTextUnit(0);
    close.SetCaption(QStringLiteral("Close"));
    close.SetDefault(true);
    close.Action = [this] { PushButton3_Action(); };

    auto& banner = Add(m_imageWell1, QStringLiteral("ImageWell1"), 20, 14, 560, 121);
    banner.SetImage(didyouknow());

    // Stays empty until Event_Open calls DrawTip.
    Add(m_imageWell2, QStringLiteral("ImageWell2"), 20, 141, 560, 195);
}

void InfoWindow::Event_Open() {
    // Only a stored 1 ticks the box; any other number leaves it clear. This replaces the false set
    // when the controls were made.
    CheckBox1().SetValue(Module1::PrefsTipsTicked == 1);

    // Centred on the main screen, top first, whatever the user did with the last tips window.
    const fw::Screen screen(0);
    // On a 1080-high screen the 400-high window gets top 540 - 200 = 340. On a 1920-wide screen it
    // gets left 960 - 300 = 660.
    SetTop(fw::ToInt32(screen.Height() / 2.0 - Height() / 2.0));
    SetLeft(fw::ToInt32(screen.Width() / 2.0 - Width() / 2.0));

    DrawTip();
}

void InfoWindow::Event_Close() {
    Module1::PrefsTipsTicked = CheckBox1().Value() ? 1 : 0;
}

void InfoWindow::PushButton2_Action() {
    DrawTip();
}

void InfoWindow::PushButton3_Action() {
    Module1::PrefsTipsTicked = CheckBox1().Value() ? 1 : 0;
    InfoWindow::instance().Close();
}

void InfoWindow::DrawTip() {
    // Every draw asks all twenty-five items, so a tip whose file was missing earlier is looked
    // for again; the items keep what they have loaded.
    const std::array<fw::Picture, 25> tips = {
        tip1(),  tip2(),  tip3(),  tip4(),  tip5(),  tip6(),  tip7(),  tip8(),  tip9(),
        tip10(), tip11(), tip12(), tip13(), tip14(), tip15(), tip16(), tip17(), tip18(),
        tip19(), tip20(), tip21(), tip22(), tip23(), tip24(), tip25()};
    const fw::Random random;
    // at() checks the index from InRange(0, 24) against the 25 entries. Nothing excludes the tip
    // already shown, so the same one can come up again.
    ImageWell2().SetImage(tips.at(static_cast<std::size_t>(random.InRange(0, 24))));
}
