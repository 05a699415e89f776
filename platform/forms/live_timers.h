#pragma once

// The runtime's own: what endProgram() stops. Not installed.

namespace platform::detail {

// Disables every timer that exists.
void disableAllTimers();

} // namespace platform::detail
