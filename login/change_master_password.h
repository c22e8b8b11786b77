#pragma once

#include "framework/controls.h"
#include "framework/window.h"

// Changing the master password, in three rows on one small window: the current password, the
// new one, and the new one again. Each row appears once the row before it has succeeded; rows
// already done stay in view, disabled. The new password goes into the store only; the password
// read at the last login stays the one every check here expects until the next login.
class w_MasterPassword : public fw::WindowOf<w_MasterPassword> {
public:
    fw::Label& Label1() { return *m_label1; }
    fw::Label& Label2() { return *m_label2; }
    fw::TextField& TextField1() { return *m_textField1; }
    fw::TextField& TextField2() { return *m_textField2; }
    fw::PushButton& PushButton1() { return *m_pushButton1; }
    fw::PushButton& PushButton2() { return *m_pushButton2; }
    fw::PushButton& PushButton3() { return *m_pushButton3; }
    fw::Label& Label3() { return *m_label3; }
    fw::TextField& TextField3() { return *m_textField3; }
    fw::PushButton& PushButton4() { return *m_pushButton4; }
    fw::PushButton& PushButton5() { return *m_pushButton5; }
    fw::PushButton& PushButton6() { return *m_pushButton6; }
    fw::Label& Label4() { return *m_label4; }

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

private:
    void _CreateControls0();
    void PushButton1_Action(); // step 1: the current password
    void PushButton2_Action(); // step 2: the new password
    void PushButton4_Action(); // step 3: the new password again, then the store
    void PushButton3_Action();
    void PushButton5_Action();
    void PushButton6_Action();

    fw::ControlRef<fw::Label> m_label1;
    fw::ControlRef<fw::Label> m_label2;
    fw::ControlRef<fw::TextField> m_textField1;
    fw::ControlRef<fw::TextField> m_textField2;
    fw::ControlRef<fw::PushButton> m_pushButton1;
    fw::ControlRef<fw::PushButton> m_pushButton2;
    fw::ControlRef<fw::PushButton> m_pushButton3;
    fw::ControlRef<fw::Label> m_label3;
    fw::ControlRef<fw::TextField> m_textField3;
    fw::ControlRef<fw::PushButton> m_pushButton4;
    fw::ControlRef<fw::PushButton> m_pushButton5;
    fw::ControlRef<fw::PushButton> m_pushButton6;
    fw::ControlRef<fw::Label> m_label4;
};
