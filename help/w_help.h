#pragma once

#include "framework/controls.h"
#include "framework/window.h"

#include <QString>

// The help centre: sixteen topics on a grey panel at the left, the chosen topic's help text in a
// read-only text area at the right. Pointing at a topic makes it bold; pressing it shows its text.
// A new help centre opens on "General Information". The texts themselves are files of the bundle
// (resources/help_texts.h); the window holds nothing but its controls.
class w_Help : public fw::WindowOf<w_Help> {
public:
    // One topic of the panel: its label, where it stands and which help text it shows.
    struct Topic {
        const char* label;
        int top;
        const char* caption;
        QString (*text)();
    };
    // The sixteen topics, top to bottom.
    static const Topic Topics[16];

    fw::Rectangle& Rectangle1() { return Get<fw::Rectangle>("Rectangle1"); }
    fw::Label& Label1() { return Get<fw::Label>("Label1"); }
    fw::Label& Label2() { return Get<fw::Label>("Label2"); }
    fw::Label& Label3() { return Get<fw::Label>("Label3"); }
    fw::Label& Label4() { return Get<fw::Label>("Label4"); }
    fw::Label& Label5() { return Get<fw::Label>("Label5"); }
    fw::Label& Label6() { return Get<fw::Label>("Label6"); }
    fw::Label& Label7() { return Get<fw::Label>("Label7"); }
    fw::Label& Label8() { return Get<fw::Label>("Label8"); }
    fw::Label& Label13() { return Get<fw::Label>("Label13"); }
    fw::Label& Label14() { return Get<fw::Label>("Label14"); }
    fw::Label& Label15() { return Get<fw::Label>("Label15"); }
    fw::Canvas& Canvas1() { return Get<fw::Canvas>("Canvas1"); }
    fw::Label& Label9() { return Get<fw::Label>("Label9"); }
    fw::Label& Label16() { return Get<fw::Label>("Label16"); }
    fw::Label& Label17() { return Get<fw::Label>("Label17"); }
    fw::Label& Label18() { return Get<fw::Label>("Label18"); }
    fw::Label& Label19() { return Get<fw::Label>("Label19"); }
    fw::Label& Label20() { return Get<fw::Label>("Label20"); }
    fw::Label& Label21() { return Get<fw::Label>("Label21"); }
    fw::TextArea& TextArea1() { return Get<fw::TextArea>("TextArea1"); }
    fw::PushButton& PushButton1() { return Get<fw::PushButton>("PushButton1"); }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();
    void AddTopicLabel(const char* name);

    // Every topic label shares these three handlers; the topic tells them apart.
    void Topic_MouseEnter(fw::Label& label);
    void Topic_MouseExit(fw::Label& label);
    bool Topic_MouseDown(const Topic& topic);

    void Label13_Open() {}
    void TextArea1_Open();
    void PushButton1_Action();
};
