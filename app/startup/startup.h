#pragma once

// The top of the program: the one place that ties the windows to the application object. Nothing
// else in the program includes this folder, and app/ beneath it names no window.

#include "app/own_files.h" // InstanceLockPath()

#include <QString>
#include <memory>

namespace fw {
class Application;
}

// The start-up routine, run once before the event loop: makes the application object, reads the
// settings, finds the home folder, takes the one-instance lock, ties every login to the main window
// it leads to and asks for the default window. When the settings cannot be had it shows what is
// wrong; when no home folder is known, or its name cannot be used, it says so; when another
// Zelvorin of this user is running it says so; and when the lock file's path holds something that
// cannot be locked (a folder, a symbolic link, a file with other names), or no lock file can be
// made while a store already exists, it names the file and the reason. Each time it asks the
// framework to end the program (exit code 1) before anything is made in the home folder (a refused
// settings file or home folder leaves it as it was, lock file included). Only a first run (no
// store yet) goes on without a lock file that cannot be made: making the store fails there too,
// and says so. Returns the application object for the framework to run.
std::unique_ptr<fw::Application> StartUp();

// After the event loop: drops what the items and globals still hold, and the one-instance lock.
void ReleaseAtExit();
