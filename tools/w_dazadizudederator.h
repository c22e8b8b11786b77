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
    fw::TextField& TextField2() { return Get<fw::TextField>(QStringLiteral("TextField2")); }
    fw::Label& Label2() { return Get<fw::Label>(QStringLiteral("Label2")); }
    fw::PushButton& PushButton1() { return Get<fw::PushButton>(QStringLiteral("PushButton1")); }
    fw::PushButton& PushButton3() { return Get<fw::PushButton>(QStringLiteral("PushButton3")); }
    fw::GroupBox& GroupBox1() { return Get<fw::GroupBox>(QStringLiteral("GroupBox1")); }
    fw::CheckBox& CheckBox1() { return Get<fw::CheckBox>(QStringLiteral("CheckBox1")); }
    fw::CheckBox& CheckBox2() { return Get<fw::CheckBox>(QStringLiteral("CheckBox2")); }
    fw::CheckBox& CheckBox3() { return Get<fw::CheckBox>(QStringLiteral("CheckBox3")); }
    fw::Label& Label1() { return Get<fw::Label>(QStringLiteral("Label1")); }
    fw::TextField& TextField1() { return Get<fw::TextField>(QStringLiteral("TextField1")); }
    fw::PushButton& PushButton2() { return Get<fw::PushButton>(QStringLiteral("PushButton2")); }
    fw::Label& Label3() { return Get<fw::Label>(QStringLiteral("Label3")); }
    fw::Timer& Timer1() { return Get<fw::Timer>(QStringLiteral("Timer1")); }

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
};
