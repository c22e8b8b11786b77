#include "app/startup.h"

#include "app/module1.h"
#include "app/settings.h"
#include "app/zelvorin.h"
#include "framework/msgbox.h"
#include "resources/help_texts.h"
#include "resources/picture_items.h"
#include "resources/resources_folder.h"

namespace {

// The settings come first: without the store's key nothing else can work.
bool loadSettings() {
    // The Resources folder may itself be missing; the message still names where the file belongs.
    const auto resources = ResourcesFolder();
    const QString path = (resources ? resources->AbsolutePath() : QStringLiteral("Resources")) +
                         QLatin1Char('/') + Settings::FileName();
    QString problem;
    if (Settings::Load(path, &problem))
        return true;
    fw::MsgBox(problem);
    return false;
}

} // namespace

std::unique_ptr<fw::Application> StartUp() {
    auto app = std::make_unique<Zelvorin>();
    app->Constructor();
    if (!loadSettings()) {
        fw::Quit(1);
        return app;
    }
    // The default window is the login window: it is asked for here, through its accessor, once
    // it exists. Until then the run consists of the application's Open event alone.
    return app;
}

void ReleaseAtExit() {
    ReleaseSound();
    ReleaseHelpTexts();
    Module1::ReleaseGlobals();
}
