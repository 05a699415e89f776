#pragma once

// What the soak tests share: the process's resident memory, the figures they report, and the
// deferred deletions that an event loop would run.

#include <QString>

namespace soak {

// The memory of this process that a run must not grow, in kB: its VmRSS (from /proc/self/status),
// or, in a build with AddressSanitizer, the bytes it holds on the heap: that allocator keeps
// freed blocks of each size for itself, so the resident size creeps up with no leak behind it.
long residentKb();
// What residentKb() measures, for the figures: "VmRSS" or "heap in use".
QString residentMeasure();

// Memory may grow by this much between the warm-up and the end of a run.
inline constexpr long SlackKb = 2048;

// Prints one line of figures to stdout (ctest -V shows it) and, when the environment variable
// SOAK_FIGURES names a file, appends it there too.
void report(const QString& line);

// Runs the deleteLater() calls that are due, as the event loop would.
void runDeferredDeletes();

} // namespace soak
