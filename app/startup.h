#pragma once

#include <QString>
#include <memory>

namespace fw {
class Application;
}

// The start-up routine, run once before the event loop: takes the one-instance lock, reads the
// settings, makes the application object and asks for the default window. When another Zelvorin
// of this user is running it says so, and when the settings cannot be had it shows what is wrong;
// either way it asks the framework to end the program (exit code 1) before anything is made in
// the home folder. Returns the application object for the framework to run.
std::unique_ptr<fw::Application> StartUp();

// The lock file that keeps a second Zelvorin of the same user from starting ($HOME/.Zelvorin.lock).
QString InstanceLockPath();

// After the event loop: drops what the items and globals still hold, and the one-instance lock.
void ReleaseAtExit();
