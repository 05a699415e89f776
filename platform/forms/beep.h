#pragma once

// The system beep. Tests hear it instead (testing.h).

namespace platform {

void beep();

} // namespace platform
