#pragma once

// The program's one pseudo-random generator (uniform).

#include <cstdint>

namespace platform {

void randomize();                   // reseed from the clock
void randomize(std::uint64_t seed); // reseed with a fixed seed
double rnd();                       // 0 <= r < 1

} // namespace platform
