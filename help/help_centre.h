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
    // One topic of the panel: its label (name and member), where it stands and which help text
    // it shows.
    struct Topic {
        const char* label;
        fw::ControlRef<fw::Label> w_Help::*ref;
        int top;
        const char* caption;
        QString (*text)();
    };
    // The sixteen topics, top to bottom.
    static const Topic Topics[16];

    fw::Rectangle& Rectangle1() { return *m_rectangle1; }
    fw::Label& Label1() { return *m_label1; }
    fw::Label& Label2() { return *m_label2; }
    fw::Label& Label3() { return *m_label3; }
    fw::Label& Label4() { return *m_label4; }
    fw::Label& Label5() { return *m_label5; }
    fw::Label& Label6() { return *m_label6; }
    fw::Label& Label7() { return *m_label7; }
    fw::Label& Label8() { return *m_label8; }
    fw::Label& Label13() { return *m_label13; }
    fw::Label& Label14() { return *m_label14; }
    fw::Label& Label15() { return *m_label15; }
    fw::Canvas& Canvas1() { return *m_canvas1; }
    fw::Label& Label9() { return *m_label9; }
    fw::Label& Label16() { return *m_label16; }
    fw::Label& Label17() { return *m_label17; }
    fw::Label& Label18() { return *m_label18; }
    fw::Label& Label19() { return *m_label19; }
    fw::Label& Label20() { return *m_label20; }
    fw::Label& Label21() { return *m_label21; }
    fw::TextArea& TextArea1() { return *m_textArea1; }
    fw::PushButton& PushButton1() { return *m_pushButton1; }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();
    void AddTopicLabel(fw::ControlRef<fw::Label> w_Help::*ref);

    // Every topic label shares these three handlers; the topic tells them apart.
    void Topic_MouseEnter(fw::Label& label);
    void Topic_MouseExit(fw::Label& label);
    bool Topic_MouseDown(const Topic& topic);

    void Label13_Open() {}
    void TextArea1_Open();
    void PushButton1_Action();

    fw::ControlRef<fw::Rectangle> m_rectangle1;
    fw::ControlRef<fw::Label> m_label1;
    fw::ControlRef<fw::Label> m_label2;
    fw::ControlRef<fw::Label> m_label3;
    fw::ControlRef<fw::Label> m_label4;
    fw::ControlRef<fw::Label> m_label5;
    fw::ControlRef<fw::Label> m_label6;
    fw::ControlRef<fw::Label> m_label7;
    fw::ControlRef<fw::Label> m_label8;
    fw::ControlRef<fw::Label> m_label13;
    fw::ControlRef<fw::Label> m_label14;
    fw::ControlRef<fw::Label> m_label15;
    fw::ControlRef<fw::Canvas> m_canvas1;
    fw::ControlRef<fw::Label> m_label9;
    fw::ControlRef<fw::Label> m_label16;
    fw::ControlRef<fw::Label> m_label17;
    fw::ControlRef<fw::Label> m_label18;
    fw::ControlRef<fw::Label> m_label19;
    fw::ControlRef<fw::Label> m_label20;
    fw::ControlRef<fw::Label> m_label21;
    fw::ControlRef<fw::TextArea> m_textArea1;
    fw::ControlRef<fw::PushButton> m_pushButton1;
};
