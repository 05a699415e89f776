#pragma once

// Twips: 1440 to the inch. The one conversion between twips and device-independent pixels, from
// the primary screen's logical DPI (or an override, for hosts and tests that need a fixed one).
// The twips place and size of a widget, kept as set, are in geometry.h.

#include "platform/export.h"

namespace platform {

PLATFORM_EXPORT double logicalDpiX();
PLATFORM_EXPORT double logicalDpiY();
PLATFORM_EXPORT void setLogicalDpiOverride(double dpi); // 0 follows the screen again
PLATFORM_EXPORT int twipsToPixelsX(double twips);       // rounded to the nearest pixel
PLATFORM_EXPORT int twipsToPixelsY(double twips);
PLATFORM_EXPORT double pixelsToTwipsX(double pixels);
PLATFORM_EXPORT double pixelsToTwipsY(double pixels);
PLATFORM_EXPORT double screenWidthTwips();
PLATFORM_EXPORT double screenHeightTwips();

} // namespace platform
