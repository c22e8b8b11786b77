#include "login/login_form.h"

#include "app/globals.h"
#include "app/master_password_hash.h"
#include "app/preferences.h"
#include "app/settings.h"
#include "app/store.h"
#include "framework/application.h"
#include "framework/desktop.h"
#include "framework/textfunctions.h"
#include "help/tips_window.h"
#include "resources/picture_items.h"

namespace {

std::function<void()> g_afterLogin;

} // namespace

void LoginForm::SetWhatOpensAfterLogin(std::function<void()> open) {
    g_afterLogin = std::move(open);
}

void LoginForm::Layout() {
    // The artwork is the window's whole look, so it goes on before anything else.
    SetBackdrop(vaultscreen41());
    ApplyProperties({.title = QStringLiteral("Zelvorin Login Screen"),
                     .width = 827,
                     .height = 476,
                     .frame = 4,
                     .placement = 2,
                     .closeButton = false});
}

void LoginForm::CreateControls() {
    _CreateControls0();
}

namespace {

// No typed password can be checked against a stored text that is no hash this program can check
// (a password kept in the clear, an empty text), nor against a hash made to take hours and
// gigabytes to check: a store that holds either cannot admit anyone.
bool noPasswordCanBeChecked(const QString& storedHash) {
    return !IsMasterPasswordHash(storedHash) || IsTooCostlyToCheck(storedHash);
}

} // namespace

void LoginForm::_CreateControls0() {
    Add(m_label3, QStringLiteral("Label3"), 498, 200, 121, 20)
        .SetText(QStringLiteral("Master Password:"));

    auto& login = Add(m_pushButton1, QStringLiteral("PushButton1"), 720, 220, 65, 30);
    login.SetCaption(QStringLiteral("Login"));
    login.SetDefault(true);
    login.Action = [this] { PushButton1_Action(); };

    auto& field = Add(m_textField2, QStringLiteral("TextField2"), 497, 224, 204, 22);
    field.SetPassword(true);

    Add(m_label4, QStringLiteral("Label4"), 497, 250, 204, 20);

    auto& hint = Add(m_label5, QStringLiteral("Label5"), 632, 201, 76, 20);
    hint.SetTextSize(10);
    hint.SetText(QStringLiteral("Default=") + Settings::DefaultMasterPassword());

    auto& quit = Add(m_pushButton2, QStringLiteral("PushButton2"), 720, 426, 65, 30);
    quit.SetCaption(QStringLiteral("Quit"));
    quit.Action = [this] { PushButton2_Action(); };

    auto& version = Add(m_label1, QStringLiteral("Label1"), 695, 168, 100, 20);
    version.SetText(QStringLiteral("Version 3.9"));
    version.SetAlignment(2);

    auto& timer = Add(m_timer1, QStringLiteral("Timer1"));
    timer.SetPeriod(1000);
    timer.SetMode(2);
    timer.Action = [this] { Timer1_Action(); };
}

void LoginForm::Event_Open() {
    m_defaultVerifiedHash.clear();
    // Every login window reads the master password afresh, so a password changed since the last
    // login counts from here on.
    Module1::Db = Store::NewStoreObject();
    PushButton1().SetDefault(true);

    fw::ResultOr<QString> hash = Store::ReadPasswordHash();
    if (!hash.ok()) {
        StoreOpenFailed(hash);
        return;
    }
    Module1::MasterPassword = *hash;
    // Otherwise every login would say the password is wrong, or a hash made to take hours to
    // check would keep this window from ever showing: a store that holds such a text cannot be
    // used.
    if (noPasswordCanBeChecked(Module1::MasterPassword)) {
        StoreOpenFailed(fw::Result::Failed(Store::CannotOpenMessage()));
        return;
    }

    // The hint is only true while nobody has changed the default master password.
    if (VerifyMasterPassword(Settings::DefaultMasterPassword(), Module1::MasterPassword))
        m_defaultVerifiedHash = Module1::MasterPassword;
    else
        Label5().SetVisible(false);

    TextField2().SetFocus();

    const double top = double(fw::Screen(0).Height()) / 2 - double(Height()) / 2;
    SetTop(fw::ToInt32(top));
    const double left = double(fw::Screen(0).Width()) / 2 - double(Width()) / 2;
    SetLeft(fw::ToInt32(left));
}

void LoginForm::StoreOpenFailed(const fw::Result& failure) {
    fw::ShowIfFailed(failure);
    fw::Quit(0);
}

bool LoginForm::IsMasterPassword(const QString& typed) const {
    if (!m_defaultVerifiedHash.isEmpty() && m_defaultVerifiedHash == Module1::MasterPassword &&
        typed == Settings::DefaultMasterPassword())
        return true;
    return VerifyMasterPassword(typed, Module1::MasterPassword);
}

void LoginForm::PushButton1_Action() {
    if (noPasswordCanBeChecked(Module1::MasterPassword)) {
        StoreOpenFailed(fw::Result::Failed(Store::CannotOpenMessage()));
        return;
    }
    if (IsMasterPassword(TextField2().Text())) {
        if (const fw::Result opens = Store::CheckStillOpens(); !opens.ok()) {
            StoreOpenFailed(opens);
            return;
        }
        lock().Play();
        LoginForm::instance().Close();
        if (g_afterLogin)
            g_afterLogin();
        if (Module1::PrefsTipsTicked != 0)
            InfoWindow::instance().Show();
        return;
    }
    Label4().SetText(QStringLiteral("Wrong Password - Try Again?"));
    PushButton1().SetEnabled(false);
    // Re-arming restarts the count, so every wrong password locks for the full three seconds.
    Timer1().SetPeriod(3000);
    Timer1().SetMode(1);
    TextField2().SetText(QString());
    TextField2().SetFocus();
}

void LoginForm::PushButton2_Action() {
    fw::Clipboard().SetText(QString());
    // No main window is open here; its size and text size are written as last saved.
    SavePrefs();
    fw::Quit(0);
}

void LoginForm::Timer1_Action() {
    Label4().SetText(QString());
    PushButton1().SetEnabled(true);
}

void LoginForm::Event_Close() {
    // Closed on the way out of the program (the system's quit, File > Quit): leave nothing on
    // the clipboard and keep the preferences, as the Quit button does.
    if (fw::QuitRequested()) {
        fw::Clipboard().SetText(QString());
        SavePrefs();
    }
}
