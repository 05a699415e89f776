#include "random.h"

#include <chrono>
#include <random>

namespace platform {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g;
    return g;
}
} // namespace

void randomize() {
    static std::uint64_t calls = 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Two reseeds within one tick of a coarse clock still differ.
    generator().seed(ns ^ (++calls * 0x9E3779B97F4A7C15ull));
}

void randomize(std::uint64_t seed) {
    generator().seed(seed);
}

double rnd() {
    // 53 random bits: every double in [0, 1) with that spacing, never 1.
    return static_cast<double>(generator()() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace platform
