#pragma once

#include "framework/controls.h"
#include "framework/timer.h"
#include "framework/window.h"

// The password generator: a length, three character classes (upper case, lower case, digits) and
// a result field. "Generate" draws every character on its own from the alphabet of the ticked
// classes; "Save to Clipboard" copies the result and says so in red for two seconds. The window
// keeps no state outside its controls and touches no other window, preference or the store.
class w_DazadizuDederator : public fw::WindowOf<w_DazadizuDederator> {
public:
    fw::TextField& TextField2() { return *m_textField2; }
    fw::Label& Label2() { return *m_label2; }
    fw::PushButton& PushButton1() { return *m_pushButton1; }
    fw::PushButton& PushButton3() { return *m_pushButton3; }
    fw::GroupBox& GroupBox1() { return *m_groupBox1; }
    fw::CheckBox& CheckBox1() { return *m_checkBox1; }
    fw::CheckBox& CheckBox2() { return *m_checkBox2; }
    fw::CheckBox& CheckBox3() { return *m_checkBox3; }
    fw::Label& Label1() { return *m_label1; }
    fw::TextField& TextField1() { return *m_textField1; }
    fw::PushButton& PushButton2() { return *m_pushButton2; }
    fw::Label& Label3() { return *m_label3; }
    fw::Timer& Timer1() { return *m_timer1; }

    // The longest password the window makes; a longer length is refused with a message.
    static constexpr int MaxPasswordLength = 1024;

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

private:
    void _CreateControls0();
    void PushButton1_Action();
    void PushButton3_Action();
    void PushButton2_Action();
    void Timer1_Action();

    fw::ControlRef<fw::TextField> m_textField2;
    fw::ControlRef<fw::Label> m_label2;
    fw::ControlRef<fw::PushButton> m_pushButton1;
    fw::ControlRef<fw::PushButton> m_pushButton3;
    fw::ControlRef<fw::GroupBox> m_groupBox1;
    fw::ControlRef<fw::CheckBox> m_checkBox1;
    fw::ControlRef<fw::CheckBox> m_checkBox2;
    fw::ControlRef<fw::CheckBox> m_checkBox3;
    fw::ControlRef<fw::Label> m_label1;
    fw::ControlRef<fw::TextField> m_textField1;
    fw::ControlRef<fw::PushButton> m_pushButton2;
    fw::ControlRef<fw::Label> m_label3;
    fw::ControlRef<fw::Timer> m_timer1;
};
