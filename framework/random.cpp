#include "framework/random.h"

#include <sodium.h>
#include <utility>

namespace fw {
namespace {

std::function<std::int32_t(std::int32_t, std::int32_t)>& testSource() {
    static std::function<std::int32_t(std::int32_t, std::int32_t)> source;
    return source;
}

} // namespace

std::int32_t Random::InRange(std::int32_t lo, std::int32_t hi) const {
    if (hi < lo)
        std::swap(lo, hi);
    if (const auto& source = testSource())
        return source(lo, hi);
    // libsodium's generator reads the kernel's source; sodium_init is cheap after the first call.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // randombytes_uniform rejects the values that would bias the result towards small numbers.
    const std::uint32_t offset = span > UINT32_MAX
                                     ? randombytes_random()
                                     : randombytes_uniform(static_cast<std::uint32_t>(span));
    return static_cast<std::int32_t>(static_cast<std::int64_t>(lo) + offset);
}

void SetRandomSourceForTesting(std::function<std::int32_t(std::int32_t, std::int32_t)> source) {
    testSource() = std::move(source);
}

} // namespace fw
