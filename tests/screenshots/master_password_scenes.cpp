// The change of master password at its third step, after a real start-up and login.
#include "app/startup/startup.h"
#include "framework/application.h"
#include "framework/folderitem.h"
#include "login/change_master_password.h"
#include "login/login_form.h"
#include "main_window/main_window.h"
#include "support/screenshots.h"

#include <QApplication>

// This runs a real start-up and logs in by pushing the button, then opens the dialog through the
// main window's menu handler, as the Commands menu would.
ZELVORIN_SCREENSHOT(master_password_step3) {
    fw::SetExecutableFilePath(QStringLiteral(ZELVORIN_EXECUTABLE));
    auto app = StartUp();
    app->Start();
    QApplication::processEvents();

    LoginForm& login = LoginForm::instance();
    login.TextField2().SetText(QStringLiteral("9306"));
    login.PushButton1().Push();
    QApplication::processEvents();
    if (!DazadizuDed::isOpen())
        return;
    DazadizuDed::instance().RunMenuHandler(QStringLiteral("CommandsChangeMasterPassword"));

    w_MasterPassword& w = w_MasterPassword::instance();
    // The current password goes into the first field before PushButton1 is pushed, and the new one
    // into the second before PushButton2 is pushed. The third field gets text that does not match
    // the new password yet, and no button is pushed.
    w.TextField1().SetText(QStringLiteral("9306"));
    w.PushButton1().Push();
    w.TextField2().SetText(QStringLiteral("a new password"));
    w.PushButton2().Push();
    w.TextField3().SetText(QStringLiteral("a new pass"));
    zt::savePng(w.widget(), outDir, QStringLiteral("master_password_step3"));

    // Teardown closes the windows, processes events, drops the application and then calls
    // ReleaseAtExit.
    w.Close();
    DazadizuDed::instance().Close();
    QApplication::processEvents();
    app.reset();
    ReleaseAtExit();
}
