#pragma once

#include "framework/application.h"

#include <cstdint>

// The application object: exactly one per run, made by the start-up routine (StartUp).
class Zelvorin : public fw::Application {
public:
    Zelvorin();

    // The application's Open event, run once by the framework before any window opens: loads the
    // preferences, then creates the store on the first run.
    void Event_Open() override;
    // Loads the preferences (despite its name: it writes prefs.txt only when there is none).
    virtual void WritePrefs();
    // Called once when the object is made; there is nothing to set up.
    virtual void Constructor();

    // The version numbers the build gives the application (3 and 9 for version 3.9).
    std::int32_t MajorVersion() const;
    std::int32_t MinorVersion() const;
};

// The running application object. Raises the framework's nil-object error before there is one.
Zelvorin& App();
