#pragma once

#include <functional>

namespace fw {

// Turns SIGTERM, SIGINT and SIGHUP into a call of `onQuit` on the user-interface thread, so the
// system asking the program to end takes the same road as the program's own Quit (windows
// closed, preferences written) instead of killing it mid-write.
void quitOnTerminationSignals(std::function<void()> onQuit);

} // namespace fw
