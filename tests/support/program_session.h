#pragma once
// Drives the program the way a user meets it: the real start-up in this process (settings,
// application object, menu bar, default login window, the application's Open event and then the
// login window's), a store seeded through the program's own store calls, and the login.
#include "app/master_password_hash.h"
#include "app/sheet_catalogue.h"
#include "app/startup/startup.h"
#include "app/store.h"
#include "framework/application.h"
#include "framework/seams.h"
#include "login/login_form.h"
#include "main_window/main_window.h"
#include "main_window/menu_bar.h"
#include "support/fixture.h"
#include "support/sample_entries.h"
#include "support/store_rows.h"
#include "support/user_driver.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zt {

class ProgramSession : public ZelvorinTest {
protected:
    using TestSeams = fw::TestSeams;

    DazadizuDed& main() { return DazadizuDed::instance(); }
    fw::ToolItem& item(const char* name) {
        return main().MainToolbar1().Item(QString::fromLatin1(name));
    }
    // Presses a toolbar item as the user does; it must be on and its window unblocked.
    void click(const char* itemName) {
        ClickToolItem(main().MainToolbar1(), QString::fromLatin1(itemName));
    }
    // Presses a toolbar item the test expects to be off, to show the press does nothing.
    void clickDisabled(const char* itemName) {
        ClickDisabledToolItem(main().MainToolbar1(), QString::fromLatin1(itemName));
    }
    // Chooses a menu entry as the user does; the entry must reach a handler.
    static void choose(const char* entry) { ChooseMenuItem(QString::fromLatin1(entry)); }

    // The whole start-up, up to the open login window (or its failure).
    void startProgram() {
        m_app = StartUp();
        ASSERT_TRUE(m_app);
        m_app->Start();
        TestSeams::ProcessEvents();
    }

    // A first start that leaves the store and prefs.txt behind, then ends the run again, so the
    // test can change them before the start it looks at.
    void firstRunThenEnd() {
        startProgram();
        endProgram();
    }

    void TearDown() override {
        ReleaseWindowsLeftOpen();
        m_app.reset();
        ZelvorinTest::TearDown();
    }

    // Ends the run as the user's quit would, so that the test can start the next one.
    void endProgram() {
        if (LoginForm::isOpen())
            LoginForm::instance().Close();
        if (DazadizuDed::isOpen())
            DazadizuDed::instance().Close();
        ReleaseWindowsLeftOpen();
        m_app.reset();
        ReleaseWhatARunLeaves();
        TestSeams::Reset();
    }

    // Adds the first counts[sheet] sample entries of every sheet to its table.
    static void seedSampleEntries(const std::array<int, SheetCatalogue::SheetCount>& counts) {
        for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet)
            AddEntries(sheet, SampleEntries(sheet, counts[size_t(sheet)]));
    }

    QString prefsPath() const {
        return home().filePath(QStringLiteral("Zelvorin Backup/prefs.txt"));
    }
    QString storePath() const {
        return home().filePath(QStringLiteral("Zelvorin/ZLRDatabase.rsd"));
    }

    QStringList prefsLines() const {
        QFile file(prefsPath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList lines;
        QTextStream in(&file);
        while (!in.atEnd())
            lines << in.readLine();
        return lines;
    }

    void writePrefs(const QStringList& lines) {
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        QTextStream out(&file);
        for (const QString& line : lines)
            out << line << '\n';
    }

    // Types the password and presses "Login" as the user does.
    void typeAndLogin(const QString& password) {
        LoginForm& login = LoginForm::instance();
        Type(login.TextField2(), password);
        ClickButton(login.PushButton1());
    }

    // A first run, the defaults, and a login with the default password.
    void startAndLogin() {
        startProgram();
        typeAndLogin(QStringLiteral("9306"));
        ASSERT_TRUE(DazadizuDed::isOpen());
    }

    std::unique_ptr<fw::Application> m_app;
};

} // namespace zt
