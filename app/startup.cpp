#include "app/startup.h"

#include "app/module1.h"
#include "app/settings.h"
#include "app/store.h"
#include "app/zelvorin.h"
#include "framework/folderitem.h"
#include "framework/msgbox.h"
#include "login/login_form.h"
#include "main_window/menubar1.h"
#include "resources/help_texts.h"
#include "resources/picture_items.h"
#include "resources/resources_folder.h"

#include <QLockFile>

namespace {

// Held from start-up to the end of the run. It lies in the home folder itself, beside the
// program's folders rather than in them: the first-run test looks at whether "Zelvorin" exists.
std::unique_ptr<QLockFile> g_instanceLock;

// True when this run may go on: it holds the lock, or the lock cannot be made at all (a home
// folder that cannot be written to, where a first run then reports its own failure). False when
// another running Zelvorin holds it.
bool takeInstanceLock() {
    if (g_instanceLock)
        return true; // taken by an earlier start-up in this process
    auto lock = std::make_unique<QLockFile>(InstanceLockPath());
    // Never by age: the other instance may have been running for days. A lock whose process is
    // gone (killed, crashed) is still taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        g_instanceLock = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

// The settings come first: without the store's key nothing else can work.
bool loadSettings() {
    // The Resources folder may itself be missing; the message still names where the file belongs.
    const auto resources = ResourcesFolder();
    const QString path = (resources ? resources->AbsolutePath() : QStringLiteral("Resources")) +
                         QLatin1Char('/') + Settings::FileName();
    return ShowIfFailed(Settings::Load(path));
}

} // namespace

QString InstanceLockPath() {
    return fw::SpecialFolder::UserHome().AbsolutePath() + QStringLiteral("/.Zelvorin.lock");
}

std::unique_ptr<fw::Application> StartUp() {
    auto app = std::make_unique<Zelvorin>();
    app->Constructor();
    app->SetMenuBar(&MenuBar1::instance());
    // Two runs on one store would each overwrite what the other wrote.
    if (!takeInstanceLock()) {
        fw::MsgBox(QStringLiteral("Zelvorin is already running."));
        fw::Quit(1);
        return app;
    }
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
    g_instanceLock.reset();
}
