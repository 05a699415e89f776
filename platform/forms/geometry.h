#pragma once

// Twips geometry of widgets, kept as set.
//
// A place or size set in twips is rounded to whole pixels for the widget, but the twips value
// itself is remembered: reading it back gives exactly what was set, for as long as the widget
// still has the pixels that the value gave. A program that shrinks something by 10 twips a step,
// reading the size back each time, sees its own arithmetic and not the pixel grid's. When the
// widget's pixels change otherwise (the user moves a window, a control sizes itself), the value
// read follows the pixels.

#include "platform/export.h"

#include <QRectF>

class QWidget;

namespace platform {

// The largest place or size, in twips, that stays a whole number of pixels with room for sums at
// any screen resolution (Qt's largest widget size). Hosts refuse anything beyond it.
inline constexpr double PlaceLimitTwips = 16777215;

// Left, top, width, height of a child widget relative to its parent, in twips.
PLATFORM_EXPORT QRectF widgetRectTwips(const QWidget* widget);
PLATFORM_EXPORT void setWidgetRectTwips(QWidget* widget, const QRectF& twips);
PLATFORM_EXPORT void moveWidgetTwips(QWidget* widget, double left, double top);
PLATFORM_EXPORT void resizeWidgetTwips(QWidget* widget, double width, double height);

// One value in twips with the pixels it was rounded to.
struct PLATFORM_EXPORT KeptTwips {
    double twips = 0;
    int pixels = 0;
    bool valid = false;

    // The kept value if the pixels are still those it gave, else the pixels in twips.
    double read(int currentPixels, double (*toTwips)(double)) const {
        return valid && currentPixels == pixels ? twips : toTwips(currentPixels);
    }
    int keep(double value, int (*toPixels)(double)) {
        twips = value;
        pixels = toPixels(value);
        valid = true;
        return pixels;
    }
};

} // namespace platform
