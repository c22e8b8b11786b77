#pragma once

#include "framework/controls.h"
#include "framework/window.h"

// The tips of the day: one tip picture drawn at random from twenty-five, under a fixed banner,
// and the "Show tips on startup" check box whose state goes into PrefsTipsTicked when the window
// closes. It writes no file: the choice reaches prefs.txt with the next SavePrefs.
class InfoWindow : public fw::WindowOf<InfoWindow> {
public:
    fw::CheckBox& CheckBox1() { return *m_checkBox1; }
    fw::PushButton& PushButton2() { return *m_pushButton2; }
    fw::PushButton& PushButton3() { return *m_pushButton3; }
    fw::ImageWell& ImageWell1() { return *m_imageWell1; }
    fw::ImageWell& ImageWell2() { return *m_imageWell2; }

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void _CreateControls0();
    void PushButton2_Action();
    void PushButton3_Action();
    // Builds the tip list afresh and shows one of its tips, drawn anew each time.
    void DrawTip();

    fw::ControlRef<fw::CheckBox> m_checkBox1;
    fw::ControlRef<fw::PushButton> m_pushButton2;
    fw::ControlRef<fw::PushButton> m_pushButton3;
    fw::ControlRef<fw::ImageWell> m_imageWell1;
    fw::ControlRef<fw::ImageWell> m_imageWell2;
};
