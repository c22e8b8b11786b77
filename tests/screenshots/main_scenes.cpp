// The login window at start-up, and the main window after a login with a few entries per sheet.
#include "app/globals.h"
#include "app/sheet_catalogue.h"
#include "app/startup/startup.h"
#include "app/store.h"
#include "framework/application.h"
#include "framework/folderitem.h"
#include "login/login_form.h"
#include "main_window/main_window.h"
#include "support/screenshots.h"
#include "support/store_rows.h"

#include <QApplication>

namespace {

// StartUp builds the application and Start runs it. Processing events afterwards lets the login
// window show before a scene uses it.
std::unique_ptr<fw::Application> startProgram() {
    fw::SetExecutableFilePath(QStringLiteral(ZELVORIN_EXECUTABLE));
    auto app = StartUp();
    app->Start();
    QApplication::processEvents();
    return app;
}

// The main window and the login window are each closed only if they are open. Events are processed
// so the closes take effect before the application is destroyed and ReleaseAtExit runs.
void endProgram(std::unique_ptr<fw::Application>& app) {
    if (DazadizuDed::isOpen())
        DazadizuDed::instance().Close();
    if (LoginForm::isOpen())
        LoginForm::instance().Close();
    QApplication::processEvents();
    app.reset();
    ReleaseAtExit();
}

} // namespace

ZELVORIN_SCREENSHOT(login_window) {
    auto app = startProgram();
    zt::savePng(LoginForm::instance().widget(), outDir, QStringLiteral("login_window"));
    endProgram(app);
}

ZELVORIN_SCREENSHOT(main_window) {
    auto app = startProgram();
    // Entries go into the store before the login, so the main window lists them when it opens.
    // Sheet 2 rows carry eight fields and the others four.
    zt::AddEntries(0, {{"www.riverbank.example", "River Bank online", "j.doe", "Tr33-House"},
                       {"https://mail.example.org", "Family mail", "jane", "s3cret!Mail"},
                       {"shop.example.com", "Garden shop", "jdoe77", "Gr33nThumb"}});
    zt::AddEntries(1, {{"imap.example.org", "jane@example.org", "jane", "Mailb0x"},
                       {"ftp.example.net", "upload@example.net", "uploader", "Ftp-2024"}});
    zt::AddEntries(
        2, {{"River Bank", "12-34-56", "12345678", "Visa", "01/24", "01/29", "123", "4321"},
            {"Hill Savings", "65-43-21", "87654321", "Debit", "06/23", "06/27", "987", "1357"}});
    zt::AddEntries(3, {{"AB12-CD34-EF56", "Jane Doe", "Photo Studio", "photostudio.example"},
                       {"ZZ99-YY88", "Jane Doe", "Budget Planner", "planner.example"}});
    zt::AddEntries(4, {{"Library card", "No. 4471", "Main branch", "2580"},
                       {"Gym locker", "Locker 12", "North hall", "0412"}});
    // The main window at the size of its layout.
    Module1::PrefsMainWindowWidth = 1024;
    Module1::PrefsMainWindowHeight = 600;
    // This is the master password a fresh store holds. PushButton1_Action runs the login as a
    // press would.
    LoginForm::instance().TextField2().SetText(QStringLiteral("9306"));
    LoginForm::instance().PushButton1_Action();
    QApplication::processEvents();
    // The shots are taken only when the login opened the main window. The program is ended in
    // either case.
    if (DazadizuDed::isOpen()) {
        DazadizuDed& w = DazadizuDed::instance();
        w.Listbox1().SetListIndex(1);
        zt::savePng(w.widget(), outDir, QStringLiteral("main_window"));
        // Switching to tab 2 shows the bank sheet, saved as a second shot.
        w.TabPanel1().SetValue(2);
        zt::savePng(w.widget(), outDir, QStringLiteral("main_window_bank"));
    }
    endProgram(app);
}
