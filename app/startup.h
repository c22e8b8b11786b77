#pragma once

#include <memory>

namespace fw {
class Application;
}

// The start-up routine, run once before the event loop: reads the settings, makes the
// application object and asks for the default window. When the settings cannot be had it shows
// what is wrong and asks the framework to end the program (exit code 1) before anything is made
// in the home folder. Returns the application object for the framework to run.
std::unique_ptr<fw::Application> StartUp();

// After the event loop: drops what the items and globals still hold.
void ReleaseAtExit();
