// The help centre, the tips of the day and the About box, as the user first sees them.
#include "app/globals.h"
#include "framework/folderitem.h"
#include "help/about_box.h"
#include "help/help_centre.h"
#include "help/tips_window.h"
#include "support/screenshots.h"

#include <QWidget>

namespace {
// The scenes read the built bundle's pictures and texts.
void useBuiltBundle() {
    fw::SetExecutableFilePath(QStringLiteral(ZELVORIN_EXECUTABLE));
}
} // namespace

ZELVORIN_SCREENSHOT(help_centre) {
    useBuiltBundle();
    w_Help& help = w_Help::instance();
    // The pointer rests on "Getting Started".
    help.Label9().MouseEnter();
    zt::savePng(help.widget(), outDir, QStringLiteral("help_centre"));
}

ZELVORIN_SCREENSHOT(help_centre_topic) {
    useBuiltBundle();
    w_Help& help = w_Help::instance();
    help.Label19().MouseDown(3, 3);
    zt::savePng(help.widget(), outDir, QStringLiteral("help_centre_topic"));
}

ZELVORIN_SCREENSHOT(tips_of_the_day) {
    useBuiltBundle();
    // After a login with "Show tips on startup" ticked.
    Module1::PrefsTipsTicked = 1;
    InfoWindow& tips = InfoWindow::instance();
    zt::savePng(tips.widget(), outDir, QStringLiteral("tips_of_the_day"));
}

ZELVORIN_SCREENSHOT(about_box) {
    useBuiltBundle();
    wAbout& about = wAbout::instance();
    zt::savePng(about.widget(), outDir, QStringLiteral("about_box"));
}
