#pragma once

#include "framework/controls.h"
#include "framework/window.h"

#include <QString>

// The customisation of the fifth sheet: its name (the caption of the main window's fifth tab) and
// the headings of its list's four data columns. The texts live in the PrefsSheet5 globals; "Save"
// puts them on the open main window, and they reach prefs.txt with the next SavePrefs. An empty
// text stands for its default. The dialog blocks the main window while it is open.
class wCustomise : public fw::WindowOf<wCustomise> {
public:
    fw::Label& Label1() { return Get<fw::Label>(QStringLiteral("Label1")); }
    fw::Label& Label2() { return Get<fw::Label>(QStringLiteral("Label2")); }
    fw::TextField& TextField1() { return Get<fw::TextField>(QStringLiteral("TextField1")); }
    fw::Separator& Separator1() { return Get<fw::Separator>(QStringLiteral("Separator1")); }
    fw::TextField& TextField2() { return Get<fw::TextField>(QStringLiteral("TextField2")); }
    fw::TextField& TextField3() { return Get<fw::TextField>(QStringLiteral("TextField3")); }
    fw::TextField& TextField4() { return Get<fw::TextField>(QStringLiteral("TextField4")); }
    fw::TextField& TextField5() { return Get<fw::TextField>(QStringLiteral("TextField5")); }
    fw::Label& Label3() { return Get<fw::Label>(QStringLiteral("Label3")); }
    fw::Label& Label4() { return Get<fw::Label>(QStringLiteral("Label4")); }
    fw::Label& Label5() { return Get<fw::Label>(QStringLiteral("Label5")); }
    fw::Label& Label6() { return Get<fw::Label>(QStringLiteral("Label6")); }
    fw::PushButton& PushButton1() { return Get<fw::PushButton>(QStringLiteral("PushButton1")); }
    fw::PushButton& PushButton2() { return Get<fw::PushButton>(QStringLiteral("PushButton2")); }

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

private:
    void _CreateControls0();
    void PushButton1_Action();
    void PushButton2_Action();

    // Pair i (0 to 4): the name, then headings 1 to 4 — its field, global and default.
    fw::TextField& PairField(int i);
};
