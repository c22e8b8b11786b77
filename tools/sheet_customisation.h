#pragma once

#include "framework/controls.h"
#include "framework/window.h"

#include <QString>
#include <array>

// The customisation of the fifth sheet: its name (the caption of the main window's fifth tab) and
// the headings of its list's four data columns. The texts live in the PrefsSheet5 globals; "Save"
// notifies SheetChanges::SheetRenamed, so an open main window shows them at once, and they reach
// prefs.txt with the next SavePrefs. An empty
// text stands for its default. The dialog blocks the main window while it is open.
class wCustomise : public fw::WindowOf<wCustomise> {
public:
    fw::Label& Label1() { return *m_label1; }
    fw::Label& Label2() { return *m_label2; }
    fw::TextField& TextField1() { return *m_pairFields[0]; }
    fw::Separator& Separator1() { return *m_separator1; }
    fw::TextField& TextField2() { return *m_pairFields[1]; }
    fw::TextField& TextField3() { return *m_pairFields[2]; }
    fw::TextField& TextField4() { return *m_pairFields[3]; }
    fw::TextField& TextField5() { return *m_pairFields[4]; }
    fw::Label& Label3() { return *m_columnLabels[0]; }
    fw::Label& Label4() { return *m_columnLabels[1]; }
    fw::Label& Label5() { return *m_columnLabels[2]; }
    fw::Label& Label6() { return *m_columnLabels[3]; }
    fw::PushButton& PushButton1() { return *m_pushButton1; }
    fw::PushButton& PushButton2() { return *m_pushButton2; }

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

    fw::ControlRef<fw::Label> m_label1;
    fw::ControlRef<fw::Label> m_label2;
    fw::ControlRef<fw::Separator> m_separator1;
    // TextField1 (the name) to TextField5 (heading 4): the fields of pairs 0 to 4.
    std::array<fw::ControlRef<fw::TextField>, 5> m_pairFields;
    // Label3 to Label6: the captions of headings 1 to 4.
    std::array<fw::ControlRef<fw::Label>, 4> m_columnLabels;
    fw::ControlRef<fw::PushButton> m_pushButton1;
    fw::ControlRef<fw::PushButton> m_pushButton2;
};
