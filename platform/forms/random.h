#pragma once

// The program's one pseudo-random generator (uniform).

#include "platform/export.h"

#include <cstdint>

namespace platform {

PLATFORM_EXPORT void randomize();                   // reseed from the clock
PLATFORM_EXPORT void randomize(std::uint64_t seed); // reseed with a fixed seed
PLATFORM_EXPORT double rnd();                       // 0 <= r < 1

} // namespace platform
