/*
 * Builds the About box: Layout gives it its title and a 260 by 224 size, and CreateControls adds
 * the logo canvas and three fixed-text labels for the name, version and maker. Nothing in it
 * responds to input.
 */
#include "help/about_box.h"

#include "resources/picture_items.h"

void wAbout::Layout() {
    ApplyProperties({.title = QStringLiteral("About"), .width = 260, .height = 224});
}

void wAbout::CreateControls() {
    _CreateControls0();
}

void wAbout::_CreateControls0() {
    auto& logo = Add(m_canvas1, QStringLiteral("Canvas1"), 79, 12, 103, 95);
    logo.SetBackdrop(zelvorin_small());

    // Spans x 0 to 260, the box's full width.
    auto& name = Add(m_label1, QStringLiteral("Label1"), 0, 111, 260, 28);
    name.SetTextSize(16);
    name.SetTextUnit(0);
    name.SetText(QStringLiteral("Zelvorin"));
    name.SetBold(true);
    name.SetAlignment(1);

    // The version shown is fixed text, not the build's version numbers.
    auto& version = Add(m_label2, QStringLiteral("Label2"), 79, 144, 100, 20);
    version.SetTextUnit(0);
    version.SetText(QStringLiteral("Version 3.9"));
    version.SetAlignment(1);

    auto& maker = Add(m_label3, QStringLiteral("Label3"), 32, 176, 208, 20);
    maker.SetTextUnit(0);
    maker.SetText(QStringLiteral("\u00a9 Zelvorin developers"));
    maker.SetAlignment(1);
}
