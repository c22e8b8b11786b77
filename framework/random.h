#pragma once

// Random whole numbers.
//
//   fw::Random r;  r.InRange(0, 61)  → a number from 0 to 61, both included, each equally likely.
//
// Drawn from the operating system's cryptographic source (libsodium), without modulo bias, so it
// may be used for passwords. Nothing to seed. A range given backwards (hi < lo) is taken the
// right way round.
//
// Test seam: SetRandomSourceForTesting(fn) makes every InRange(lo, hi) return fn(lo, hi) — a test
// can script a sequence, return the bounds, or record the ranges asked for.
// SetRandomSourceForTesting(nullptr) restores the real source.

#include <cstdint>
#include <functional>

namespace fw {

class Random {
public:
    std::int32_t InRange(std::int32_t lo, std::int32_t hi) const;
};

void SetRandomSourceForTesting(
    std::function<std::int32_t(std::int32_t lo, std::int32_t hi)> source);

} // namespace fw
