#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>

namespace zt {

// How much private writable memory this process has mapped now (its data), from
// /proc/self/status; -1 when it cannot be read.
qint64 DataBytes();

// From now on this process's data can grow by `room` bytes at most; no limit when not given.
// What the allocator holds free already is not counted: the heap's free top is handed back first.
void LimitRoom(std::optional<qint64> room);

// Runs `work` in a forked child, so that a limit it sets or memory it runs out of ends with it:
// what `work` found wrong ("" when nothing), or how the child ended. A forked child cannot paint
// (the painter's threads stayed in the parent), so `work` must let no events be processed.
std::string InChild(const std::function<std::string()>& work);

} // namespace zt
