#pragma once

#include "framework/controls.h"
#include "framework/result.h"
#include "framework/timer.h"
#include "framework/window.h"

#include <functional>

// The login window: the default window at start-up and the window every Lock Screen returns to.
// Each new login window reads the master password's hash from the store, admits the user only on
// an exact match and locks its "Login" button for three seconds after a wrong password.
class LoginForm : public fw::WindowOf<LoginForm> {
public:
    fw::Label& Label3() { return *m_label3; }                // "Master Password:"
    fw::PushButton& PushButton1() { return *m_pushButton1; } // "Login"
    fw::TextField& TextField2() { return *m_textField2; }    // the masked password field
    fw::Label& Label4() { return *m_label4; }                // the message line
    fw::Label& Label5() { return *m_label5; }                // hint: the default master password
    fw::PushButton& PushButton2() { return *m_pushButton2; } // "Quit"
    fw::Label& Label1() { return *m_label1; }                // "Version 3.9"
    fw::Timer& Timer1() { return *m_timer1; }                // ends the lock after a wrong password

    void PushButton1_Action();
    void PushButton2_Action();
    void Timer1_Action();

    // What opens once a login succeeds, after this window has closed and before the tips: the
    // program's start-up names it, so the login never names the window it leads to. Kept for
    // every later login window; none set opens nothing.
    static void SetWhatOpensAfterLogin(std::function<void()> open);

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void _CreateControls0();
    // The store could not be read, or holds nothing it can be used with: say so (`failure`) and
    // end the program.
    void StoreOpenFailed(const fw::Result& failure);
    // True when `typed` is the master password. Verifying is slow by design (tens of
    // milliseconds and tens of MiB), so a match the hint test already verified is not repeated.
    bool IsMasterPassword(const QString& typed) const;

    // The stored hash that the default master password verified against when the window opened;
    // empty when it did not.
    QString m_defaultVerifiedHash;

    fw::ControlRef<fw::Label> m_label3;
    fw::ControlRef<fw::PushButton> m_pushButton1;
    fw::ControlRef<fw::TextField> m_textField2;
    fw::ControlRef<fw::Label> m_label4;
    fw::ControlRef<fw::Label> m_label5;
    fw::ControlRef<fw::PushButton> m_pushButton2;
    fw::ControlRef<fw::Label> m_label1;
    fw::ControlRef<fw::Timer> m_timer1;
};
