#pragma once

namespace fw {

// Keeps what this process holds in memory (the master password, the store's key, the entries
// shown) from being written to disk or read by another process: the core-size limit is set to
// zero, soft and hard, so a crash writes no core dump and the limit cannot be raised again; and
// the process is made not dumpable, which also keeps other processes of the same user from
// attaching a debugger to it or reading its memory through /proc. Call it first thing in main,
// before anything secret is read. Returns false when the system refused either part.
bool ProtectProcessMemory();

} // namespace fw
