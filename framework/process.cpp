#include "framework/process.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace fw {

bool ProtectProcessMemory() {
    const struct rlimit none { 0, 0 };
    const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
    // Not dumpable also makes the process's files under /proc owned by root; the process itself
    // still reads its own.
    const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCore && notDumpable;
}

} // namespace fw
