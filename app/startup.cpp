#include "app/startup.h"

#include "app/module1.h"
#include "app/settings.h"
#include "app/store.h"
#include "app/zelvorin.h"
#include "framework/msgbox.h"
#include "login/login_form.h"
#include "main_window/menubar1.h"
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
    app->SetMenuBar(&MenuBar1::instance());
    if (!loadSettings()) {
        fw::Quit(1);
        return app;
    }
    // The default window. Built now, it opens only after the application's Open event has
    // finished: on a first run it reads the store that event has just created.
    LoginForm::instance();
    return app;
}

void ReleaseAtExit() {
    ReleaseSound();
    ReleaseHelpTexts();
    Module1::ReleaseGlobals();
    Store::ForgetReportedDamage();
}
