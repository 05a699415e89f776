#pragma once

// Twips: 1440 to the inch. The one conversion between twips and device-independent pixels, from
// the primary screen's logical DPI (or an override, for hosts and tests that need a fixed one).
// The twips place and size of a widget, kept as set, are in geometry.h.

namespace platform {

double logicalDpiX();
double logicalDpiY();
void setLogicalDpiOverride(double dpi); // 0 follows the screen again
int twipsToPixelsX(double twips);       // rounded to the nearest pixel
int twipsToPixelsY(double twips);
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);
double screenWidthTwips();
double screenHeightTwips();

} // namespace platform
