#pragma once

// Letting events run, and the end of the program.

#include "platform/export.h"

namespace platform {

// Lets pending events run once (painting, input, timer ticks). On a real display it also sends
// what is drawn to the window system and waits until it is handled; when a window's place or
// size changed since the previous call, it returns no sooner than 3 ms after that call, so that
// a window shrunk step by step is seen shrinking. On the offscreen platform it never waits.
PLATFORM_EXPORT void doEvents();

// Ends the program at once: every window closes and no further event is handled. From then on
// (programEnded()) no handler runs, no timer ticks, no message box comes up and doEvents() does
// nothing; the rest of the handler that called it runs to its end. The application's event loop
// ends with status 0 (also when endProgram() came before it started). Tests catch the end
// (testing.h).
PLATFORM_EXPORT void endProgram();
PLATFORM_EXPORT bool programEnded();

} // namespace platform
