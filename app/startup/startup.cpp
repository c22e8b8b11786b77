#include "app/startup/startup.h"

#include "app/application.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/store.h"
#include "framework/filelock.h"
#include "framework/folderitem.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "login/login_form.h"
#include "main_window/main_window.h"
#include "main_window/menu_bar.h"
#include "resources/help_texts.h"
#include "resources/picture_items.h"
#include "resources/resources_folder.h"

namespace {

// Held from start-up to the end of the run. It lies in the home folder itself, beside the
// program's folders rather than in them: the first-run test looks at whether "Zelvorin" exists.
std::unique_ptr<fw::FileLock> g_instanceLock;

// True when this run may go on: it holds the lock, or no lock can be made at all on a first run (a
// home folder that cannot be written to, where making the store then fails and says so).
// Otherwise it says why not: no home folder is known, another running Zelvorin holds the lock, the
// path holds something that cannot be locked, or no lock can be made beside a store that exists,
// which a second start would then open too. The lock is the operating system's and goes with the
// process that held it, so neither a crash nor anything written into the file keeps a later start
// out.
bool takeInstanceLock() {
    if (const auto home = fw::SpecialFolder::FindUserHome(); !home.ok()) {
        fw::MsgBox(QStringLiteral("Zelvorin cannot start.") + fw::EndOfLine() + home.message());
        return false;
    }
    const QString path = InstanceLockPath();
    if (g_instanceLock && g_instanceLock->IsHeld() && g_instanceLock->Path() == path)
        return true; // taken by an earlier start-up in this process
    g_instanceLock.reset();
    auto lock = std::make_unique<fw::FileLock>(path);
    switch (lock->GetState()) {
    case fw::FileLock::State::Held:
        g_instanceLock = std::move(lock);
        return true;
    case fw::FileLock::State::CannotBeMade:
        if (!Store::StoreFile())
            return true;
        break;
    case fw::FileLock::State::HeldElsewhere:
        fw::MsgBox(QStringLiteral("Zelvorin is already running."));
        return false;
    case fw::FileLock::State::Unusable:
    case fw::FileLock::State::Released:
        break;
    }
    fw::MsgBox(QStringLiteral("Zelvorin cannot start: its lock file") + fw::EndOfLine() + path +
               fw::EndOfLine() + lock->Reason());
    return false;
}

// The settings come first: without the store's key nothing else can work.
bool loadSettings() {
    // The Resources folder may itself be missing; the message still names where the file belongs.
    const auto resources = ResourcesFolder();
    const QString path = (resources ? resources->AbsolutePath() : QStringLiteral("Resources")) +
                         QLatin1Char('/') + Settings::FileName();
    return fw::ShowIfFailed(Settings::Load(path));
}

} // namespace

std::unique_ptr<fw::Application> StartUp() {
    auto app = std::make_unique<Zelvorin>();
    app->Constructor();
    app->SetMenuBar(&MenuBar1::instance());
    // The settings come before the lock, so a refused settings file leaves the home folder as
    // it was. Two runs on one store would each overwrite what the other wrote.
    if (!loadSettings() || !takeInstanceLock()) {
        fw::Quit(1);
        return app;
    }
    // The default window. Built now, it opens only after the application's Open event has
    // finished: on a first run it reads the store that event has just created. Each login, the
    // first and every one after a Lock Screen, leads to the main window.
    LoginForm::SetWhatOpensAfterLogin([] { DazadizuDed::instance().Show(); });
    LoginForm::instance();
    return app;
}

void ReleaseAtExit() {
    LoginForm::SetWhatOpensAfterLogin(nullptr);
    ReleaseSound();
    ReleaseHelpTexts();
    Module1::ReleaseGlobals();
    Store::ForgetReportedDamage();
    g_instanceLock.reset();
}
