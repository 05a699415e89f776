#pragma once

// What the soak tests share: the process's resident memory, the figures they report, and the
// deferred deletions that an event loop would run.

#include <QString>

namespace soak {

// VmRSS of this process, in kB (from /proc/self/status).
long residentKb();

// Memory may grow by this much between the warm-up and the end of a run.
inline constexpr long SlackKb = 2048;

// Prints one line of figures to stdout (ctest -V shows it) and, when the environment variable
// SOAK_FIGURES names a file, appends it there too.
void report(const QString& line);

// Runs the deleteLater() calls that are due, as the event loop would.
void runDeferredDeletes();

} // namespace soak
