#pragma once

#include "framework/controls.h"
#include "framework/window.h"

// The About box: the product's picture, name, version and maker. It has no behaviour of its own;
// the user closes it with its close box.
class wAbout : public fw::WindowOf<wAbout> {
public:
    fw::Canvas& Canvas1() { return Get<fw::Canvas>("Canvas1"); }
    fw::Label& Label1() { return Get<fw::Label>("Label1"); }
    fw::Label& Label2() { return Get<fw::Label>("Label2"); }
    fw::Label& Label3() { return Get<fw::Label>("Label3"); }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();
};
