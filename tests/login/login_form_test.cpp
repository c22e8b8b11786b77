// The login window as the user meets it after the real start-up.
#include "app/globals.h"
#include "app/settings.h"
#include "framework/desktop.h"
#include "help/tips_window.h"
#include "support/program_session.h"
#include "support/store_rows.h"

#include "framework/textfunctions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <functional>

namespace {

const QString kWrong = QStringLiteral("Wrong Password - Try Again?");
const QString kCannotOpen = QStringLiteral(
    "The database couldn't be opened or has been moved - Please restore from backup");

class LoginTest : public zt::ProgramSession {
protected:
    void setHash(const QString& hash) {
        zt::RunRawSql({QStringLiteral("UPDATE pass SET mainpwd = '") + hash +
                       QStringLiteral("' WHERE Code2 = 1")});
    }
};

TEST_F(LoginTest, OpensAfterTheApplicationsOpenEventHasFinished) {
    m_app = StartUp();
    // Built as the default window, but nothing of its Open has run: no store read, no prefs yet.
    ASSERT_TRUE(LoginForm::isOpen());
    EXPECT_TRUE(Module1::MasterPassword.isEmpty());
    EXPECT_FALSE(QFile::exists(prefsPath()));

    m_app->Start();
    TestSeams::ProcessEvents();
    // On a first run the login reads the store the application's Open event has just created.
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
    EXPECT_TRUE(VerifyMasterPassword(QStringLiteral("9306"), Module1::MasterPassword));
    LoginForm& login = LoginForm::instance();
    EXPECT_EQ(login.Title(), QStringLiteral("Zelvorin Login Screen"));
    EXPECT_EQ(login.Width(), 827);
    EXPECT_EQ(login.Height(), 476);
    EXPECT_TRUE(login.widget()->isVisible());
    EXPECT_TRUE(login.PushButton1().Default());
    EXPECT_TRUE(login.TextField2().Password());
    EXPECT_EQ(login.Label1().Text(), QStringLiteral("Version 3.9"));
    EXPECT_EQ(login.PushButton2().Caption(), QStringLiteral("Quit"));
    EXPECT_EQ(QApplication::focusWidget(), login.TextField2().widget());
    // Centred on the main screen (1440 x 900 in tests).
    EXPECT_EQ(login.Top(), 450 - 238);
    EXPECT_EQ(login.Left(), fw::ToInt32(720.0 - 413.5));
    EXPECT_FALSE(DazadizuDed::isOpen());

    // Every control where the layout puts it; the hint's text fits its small label.
    const struct {
        const char* name;
        int left, top, width, height;
    } places[] = {{"Label3", 498, 200, 121, 20},     {"PushButton1", 720, 220, 65, 30},
                  {"TextField2", 497, 224, 204, 22}, {"Label4", 497, 250, 204, 20},
                  {"Label5", 632, 201, 76, 20},      {"PushButton2", 720, 426, 65, 30},
                  {"Label1", 695, 168, 100, 20}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        fw::Control* control = login.FindControl(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Left(), p.left);
        EXPECT_EQ(control->Top(), p.top);
        EXPECT_EQ(control->Width(), p.width);
        EXPECT_EQ(control->Height(), p.height);
    }
    QWidget* hint = login.Label5().widget();
    EXPECT_LE(hint->fontMetrics().horizontalAdvance(login.Label5().Text()), hint->width());
}

TEST_F(LoginTest, AdmitsOnlyTheExactPassword) {
    // Any readable file will do for the sound: tests only record the play.
    if (!QFile::exists(resourcesPath() + QStringLiteral("/lock.mp3"))) {
        QFile sound(resourcesPath() + QStringLiteral("/lock.mp3"));
        ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
        sound.write("ID3");
    }
    firstRunThenEnd();
    zt::SetMasterPassword(QStringLiteral("Vault9306"));
    startProgram();
    const char* refused[] = {"vault9306", "VAULT9306", "Vault9306 ", " Vault9306",
                             "Vault930",  "",          "9306"};
    LoginForm& login = LoginForm::instance();
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        typeAndLogin(QString::fromUtf8(typed));
        ASSERT_TRUE(LoginForm::isOpen());
        EXPECT_FALSE(DazadizuDed::isOpen());
        EXPECT_EQ(login.Label4().Text(), kWrong);
        ASSERT_TRUE(TestSeams::FireTimer(login.Timer1()));
    }
    EXPECT_TRUE(TestSeams::SoundPlays().isEmpty());

    typeAndLogin(QStringLiteral("Vault9306"));
    EXPECT_FALSE(LoginForm::isOpen());
    ASSERT_TRUE(DazadizuDed::isOpen());
    EXPECT_TRUE(DazadizuDed::instance().widget()->isVisible());
    EXPECT_EQ(TestSeams::SoundPlays().size(), 1);
}

TEST_F(LoginTest, AWrongPasswordLocksLoginUntilTheTimerFires) {
    startProgram();
    LoginForm& login = LoginForm::instance();
    // As laid out the timer ticks every second and changes nothing.
    EXPECT_EQ(login.Timer1().Mode(), 2);
    EXPECT_EQ(login.Timer1().Period(), 1000);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        typeAndLogin(QStringLiteral("1234"));
        EXPECT_EQ(login.Label4().Text(), kWrong);
        EXPECT_FALSE(login.PushButton1().Enabled());
        EXPECT_TRUE(login.TextField2().Text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), login.TextField2().widget());
        EXPECT_EQ(login.Timer1().Period(), 3000);
        EXPECT_EQ(login.Timer1().Mode(), 1);

        // While locked even the right password gets nowhere, by button or by Return.
        zt::Type(login.TextField2(), QStringLiteral("9306"));
        zt::ClickDisabledButton(login.PushButton1());
        QTest::keyClick(login.TextField2().widget(), Qt::Key_Return);
        TestSeams::ProcessEvents();
        EXPECT_TRUE(LoginForm::isOpen());
        EXPECT_FALSE(DazadizuDed::isOpen());
        TestSeams::AdvanceClock(2999);
        EXPECT_FALSE(login.PushButton1().Enabled());
        EXPECT_EQ(login.Label4().Text(), kWrong);

        TestSeams::AdvanceClock(1);
        EXPECT_TRUE(login.Label4().Text().isEmpty());
        EXPECT_TRUE(login.PushButton1().Enabled());
        EXPECT_FALSE(login.Timer1().Armed()); // a single shot: off until the next wrong password
    }
    typeAndLogin(QStringLiteral("9306"));
    EXPECT_TRUE(DazadizuDed::isOpen());
}

// Neither the store's key nor the first master password is part of the program: a bundle whose
// settings name others gets a store locked with its own key and a login that expects its own
// password, and the hint names that one.
TEST_F(LoginTest, TheStoreKeyAndTheFirstMasterPasswordComeFromTheSettings) {
    {
        QFile settings(resourcesPath() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Store]\nDatabaseKey=quietlemonriverbandsx\nDefaultMasterPassword=Fig-42\n"
                       "[Update]\nSiteURL=https://updates.example\n");
    }
    startProgram();
    EXPECT_TRUE(TestSeams::Messages().isEmpty());
    LoginForm& login = LoginForm::instance();
    EXPECT_TRUE(login.Label5().Visible());
    EXPECT_EQ(login.Label5().Text(), QStringLiteral("Default=Fig-42"));
    typeAndLogin(QStringLiteral("9306"));
    EXPECT_FALSE(DazadizuDed::isOpen());
    TestSeams::AdvanceClock(3000);
    typeAndLogin(QStringLiteral("Fig-42"));
    EXPECT_TRUE(DazadizuDed::isOpen());
    endProgram();

    // The shipped key does not open this store.
    ASSERT_TRUE(Settings::Load(zt::sourceResourcesPath() + QStringLiteral("/settings.ini")).ok());
    EXPECT_FALSE(Store::NewStoreObject()->Connect());
}

TEST_F(LoginTest, TheHintShowsOnlyWhileTheDefaultPasswordIsStored) {
    startProgram();
    EXPECT_TRUE(LoginForm::instance().Label5().Visible());
    EXPECT_EQ(LoginForm::instance().Label5().Text(), QStringLiteral("Default=9306"));
    EXPECT_EQ(LoginForm::instance().Label5().TextSize(), 10);
    endProgram();

    zt::SetMasterPassword(QStringLiteral("changed"));
    startProgram();
    EXPECT_FALSE(LoginForm::instance().Label5().Visible());
}

TEST_F(LoginTest, AStoreThatCannotBeReadEndsTheProgramWithoutAMainWindow) {
    const struct {
        const char* what;
        bool removeFile;
    } cases[] = {{"store file missing", true}, {"no password row", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        firstRunThenEnd();
        if (c.removeFile)
            ASSERT_TRUE(QFile::remove(storePath()));
        else
            zt::RunRawSql({QStringLiteral("DELETE FROM pass")});
        startProgram();
        EXPECT_EQ(TestSeams::Messages(), QStringList{kCannotOpen});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
        EXPECT_FALSE(DazadizuDed::isOpen());
        EXPECT_FALSE(LoginForm::isOpen());
        // Nothing was made in the store's place.
        EXPECT_EQ(QFile::exists(storePath()), !c.removeFile);
        endProgram();
    }
}

// A master password hashed at a cost made to take hours and gigabytes would keep every start
// from ever showing the login window; one kept in the clear, or no hash at all, would refuse
// every password typed. Either way that store cannot be used. Nothing is hashed to tell.
TEST_F(LoginTest, AMasterPasswordNoPasswordCanBeCheckedAgainstEndsTheProgramWithoutRunningIt) {
    const QString own = HashMasterPassword(QStringLiteral("9306"));
    const QString stored[] = {
        zt::HashWithCost(QStringLiteral("9306"), QStringLiteral("m=1048576,t=4294967295,p=1")),
        zt::HashWithCost(QStringLiteral("9306"), QStringLiteral("m=4194304,t=3,p=1")),
        zt::HashWithCost(QStringLiteral("9306"), QStringLiteral("m=65536,t=4294967295,p=1")),
        zt::HashWithCost(QStringLiteral("9306"), QStringLiteral("m=262144,t=2,p=1")),
        QStringLiteral("9306"), // kept in the clear
        QString(),
        // Cut short: 37 characters of hash, a length no encoding gives (cut by 5, the text left
        // still decodes whenever its last character happens to carry no spare bits).
        own.left(own.size() - 6),
    };
    for (const QString& hash : stored) {
        SCOPED_TRACE(hash.toStdString());
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        firstRunThenEnd();
        setHash(hash);
        startProgram();
        EXPECT_EQ(TestSeams::Messages(), QStringList{kCannotOpen});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
        EXPECT_FALSE(LoginForm::isOpen());
        EXPECT_FALSE(DazadizuDed::isOpen());
        endProgram();
    }
}

// The store the login window read may be spoilt before the user logs in: the login says so as
// the window's opening would have, instead of showing empty lists or a damaged table.
TEST_F(LoginTest, AStoreSpoiltWhileTheLoginWindowWaitsEndsTheProgramAtLogin) {
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"emptied to 0 bytes",
         [&] {
             QFile store(storePath());
             ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }},
        {"overwritten with other bytes",
         [&] {
             QFile store(storePath());
             ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
             store.write(QByteArray(8192, 'x'));
         }},
        {"its master password now too costly to check",
         [] {
             Module1::MasterPassword = zt::HashWithCost(
                 QStringLiteral("9306"), QStringLiteral("m=1048576,t=4294967295,p=1"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home().filePath(QStringLiteral("Zelvorin"))).removeRecursively();
        startProgram();
        ASSERT_TRUE(LoginForm::isOpen());
        c.spoil();
        typeAndLogin(QStringLiteral("9306"));
        EXPECT_EQ(TestSeams::Messages(), QStringList{kCannotOpen});
        EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
        EXPECT_FALSE(DazadizuDed::isOpen());
        endProgram();
    }
}

// A store another program keeps locked is whole; the advice to restore a backup over it would
// throw that program's work away.
TEST_F(LoginTest, AStoreKeptLockedEndsTheProgramSayingItIsBusyNotDamaged) {
    firstRunThenEnd();
    auto holder = Store::NewStoreObject();
    ASSERT_TRUE(holder->Connect());
    ASSERT_TRUE(holder->SQLExecute(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(holder->SQLExecute(QStringLiteral("INSERT INTO web (web_name) VALUES('theirs')")));
    fw::Database::SetBusyTimeout(20);
    startProgram();
    EXPECT_EQ(TestSeams::Messages(),
              QStringList{QStringLiteral("The database is busy - nothing was changed.")});
    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
    EXPECT_FALSE(DazadizuDed::isOpen());
    EXPECT_TRUE(holder->Commit());
    holder->Close();
}

TEST_F(LoginTest, TipsOpenAfterLoginUnlessSwitchedOff) {
    const struct {
        const char* line1;
        bool tips;
    } cases[] = {{"0", false}, {"1", true}, {"2", true}};
    firstRunThenEnd();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line1);
        QStringList prefs = prefsLines();
        ASSERT_EQ(prefs.size(), 9);
        prefs[0] = QString::fromLatin1(c.line1);
        writePrefs(prefs);
        startProgram();
        typeAndLogin(QStringLiteral("9306"));
        EXPECT_TRUE(DazadizuDed::isOpen());
        EXPECT_EQ(InfoWindow::isOpen(), c.tips);
        if (InfoWindow::isOpen())
            InfoWindow::instance().Close();
        endProgram();
    }
}

TEST_F(LoginTest, QuitEmptiesTheClipboardWritesThePrefsAsTheyStandAndBuildsNoMainWindow) {
    firstRunThenEnd();
    writePrefs({QStringLiteral("0"), QStringLiteral("1200"), QStringLiteral("700"), QString(),
                QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                QStringLiteral("99")});
    startProgram();
    fw::Clipboard().SetText(QStringLiteral("copied secret"));
    zt::ClickButton(LoginForm::instance().PushButton2());

    EXPECT_EQ(TestSeams::QuitCodes(), QList<int>{0});
    EXPECT_TRUE(fw::Clipboard().Text().isEmpty());
    EXPECT_FALSE(DazadizuDed::isOpen());
    // Written as they stand (no slider to clamp the text size), an empty caption defaulted.
    EXPECT_EQ(prefsLines(),
              (QStringList{QStringLiteral("0"), QStringLiteral("1200"), QStringLiteral("700"),
                           QStringLiteral("Other"), QStringLiteral("A"), QStringLiteral("B"),
                           QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("99")}));
}

TEST_F(LoginTest, LeavingTheProgramFromTheLoginWindowAnyOtherWayAlsoCleansUp) {
    firstRunThenEnd();
    QFile::remove(prefsPath());
    startProgram();
    ASSERT_TRUE(QFile::remove(prefsPath()));
    fw::Clipboard().SetText(QStringLiteral("copied secret"));
    fw::Quit(0); // the system's quit, or File > Quit
    TestSeams::ProcessEvents();
    EXPECT_TRUE(fw::Clipboard().Text().isEmpty());
    EXPECT_EQ(prefsLines().size(), 9);
    EXPECT_FALSE(LoginForm::isOpen());
}

// Only a way out of the program cleans up: the login window that closes for a login leaves the
// clipboard and prefs.txt as they were.
TEST_F(LoginTest, ALoginLeavesTheClipboardAndThePrefsAlone) {
    firstRunThenEnd();
    const QStringList prefs = prefsLines();
    writePrefs(prefs.mid(0, 8)); // a line short, as SavePrefs would never leave it
    startProgram();
    fw::Clipboard().SetText(QStringLiteral("copied secret"));
    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    EXPECT_EQ(fw::Clipboard().Text(), QStringLiteral("copied secret"));
    EXPECT_EQ(prefsLines(), prefs.mid(0, 8));
}

// Neither window has a close box: a window manager's close key must not take one away and leave
// the program running with no window to reach it.
TEST_F(LoginTest, TheLoginAndMainWindowsRefuseTheSystemsCloseRequest) {
    startProgram();
    LoginForm::instance().widget()->close();
    TestSeams::ProcessEvents();
    ASSERT_TRUE(LoginForm::isOpen());
    EXPECT_TRUE(LoginForm::instance().widget()->isVisible());

    typeAndLogin(QStringLiteral("9306"));
    ASSERT_TRUE(DazadizuDed::isOpen());
    DazadizuDed::instance().widget()->close();
    TestSeams::ProcessEvents();
    ASSERT_TRUE(DazadizuDed::isOpen());
    EXPECT_TRUE(DazadizuDed::instance().widget()->isVisible());
    EXPECT_TRUE(TestSeams::QuitCodes().isEmpty());
}

TEST_F(LoginTest, MissingSoundAndBackdropStillAdmitTheUser) {
    removeResource(QStringLiteral("lock.mp3"));
    removeResource(QStringLiteral("vaultscreen41.png"));
    startProgram();
    EXPECT_TRUE(LoginForm::instance().Backdrop().IsNil());
    typeAndLogin(QStringLiteral("9306"));
    EXPECT_TRUE(DazadizuDed::isOpen());
    EXPECT_TRUE(TestSeams::SoundPlays().isEmpty());
}

} // namespace
