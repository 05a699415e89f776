#pragma once

// Observers and drivers of the runtime's services, for tests. Production code never calls these.

#include "messagebox.h"
#include "platform/export.h"

#include <functional>

namespace platform::testing {

// While set, message boxes are not shown: the handler is called instead (it "closes" the box).
PLATFORM_EXPORT void setMessageBoxHandler(std::function<void(const MessageBoxRequest&)> handler);
// While set, the beep calls this instead of sounding.
PLATFORM_EXPORT void setBeepHandler(std::function<void()> handler);
// While set, endProgram() calls this after closing the windows instead of quitting the
// application; programEnded() is true afterwards until resetEnd().
PLATFORM_EXPORT void setEndHandler(std::function<void()> handler);
PLATFORM_EXPORT void resetEnd();

} // namespace platform::testing
