#pragma once

// The system beep. Tests hear it instead (testing.h).

#include "platform/export.h"

namespace platform {

PLATFORM_EXPORT void beep();

} // namespace platform
