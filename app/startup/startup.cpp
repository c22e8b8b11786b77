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

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Held from start-up to the end of the run. It lies in the home folder itself, beside the
// program's folders rather than in them: the first-run test looks at whether "Zelvorin" exists.
std::unique_ptr<fw::FileLock> g_instanceLock;

// Why Zelvorin's files cannot be made in the home folder `home`, or nothing: it must be a folder,
// there, that this user may make files in. Asked before anything is made, so that a start that
// could not make its store either says what is wrong with the folder, and leaves it as it is.
std::optional<QString> homeFolderProblem(const QString& home) {
    const QByteArray name = QFile::encodeName(home);
    const auto problem = [&home](const QString& what) { return what + fw::EndOfLine() + home; };
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return problem(QStringLiteral("The home folder does not exist:"));
        return problem(QStringLiteral("The home folder cannot be looked at (") +
                       qt_error_string(error) + QStringLiteral("):"));
    }
    if (S_ISREG(info.st_mode))
        return problem(QStringLiteral("The home folder is a file, not a folder:"));
    if (!S_ISDIR(info.st_mode))
        return problem(QStringLiteral("The home folder is not a folder:"));
    // As this user, whose rights decide, on this file system, which may be read-only.
    if (::faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return problem(QStringLiteral("Zelvorin cannot make its files in the home folder (") +
                       qt_error_string(errno) + QStringLiteral("):"));
    return std::nullopt;
}

// True when this run may go on: it holds the lock. Otherwise it says why not: no home folder is
// known, or it is not a folder Zelvorin can make its files in, another running Zelvorin holds the
// lock, the path holds something that cannot be locked, or no lock can be made there (a first
// run would make its store without one, beside a second start doing the same). The lock is the
// operating system's and goes with the process that held it, so neither a crash nor anything
// written into the file keeps a later start out.
bool takeInstanceLock() {
    const QString cannotStart = QStringLiteral("Zelvorin cannot start.") + fw::EndOfLine();
    const auto home = fw::SpecialFolder::FindUserHome();
    if (!home.ok()) {
        fw::MsgBox(cannotStart + home.message());
        return false;
    }
    if (const auto problem = homeFolderProblem(home->AbsolutePath())) {
        fw::MsgBox(cannotStart + *problem);
        return false;
    }
    const QString path = InstanceLockPath();
    if (g_instanceLock && g_instanceLock->Locks(path))
        return true; // taken by an earlier start-up in this process
    g_instanceLock.reset();
    auto lock = std::make_unique<fw::FileLock>(path);
    switch (lock->GetState()) {
    case fw::FileLock::State::Held:
        g_instanceLock = std::move(lock);
        return true;
    case fw::FileLock::State::HeldElsewhere:
        fw::MsgBox(QStringLiteral("Zelvorin is already running."));
        return false;
    case fw::FileLock::State::CannotBeMade:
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
