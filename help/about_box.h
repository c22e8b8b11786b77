#pragma once

#include "framework/controls.h"
#include "framework/window.h"

// The About box: the product's picture, name, version and maker. It has no behaviour of its own;
// the user closes it with its close box.
class wAbout : public fw::WindowOf<wAbout> {
public:
    fw::Canvas& Canvas1() { return *m_canvas1; }
    fw::Label& Label1() { return *m_label1; }
    fw::Label& Label2() { return *m_label2; }
    fw::Label& Label3() { return *m_label3; }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();

    fw::ControlRef<fw::Canvas> m_canvas1;
    fw::ControlRef<fw::Label> m_label1;
    fw::ControlRef<fw::Label> m_label2;
    fw::ControlRef<fw::Label> m_label3;
};
