/*
 * Converts between twips and pixels for each axis, reading the DPI afresh at each call: the
 * override if set, else the primary screen's, else 96.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform {

namespace {
double dpiOverride = 0;

double screenDpi(bool horizontal) {
    if (dpiOverride > 0)
        return dpiOverride;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const double dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
        if (dpi > 0)
            return dpi;
    }
    return 96.0;
}

QSize screenPixels() {
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return {};
}
} // namespace

double logicalDpiX() {
    return screenDpi(true);
}
double logicalDpiY() {
    return screenDpi(false);
}
void setLogicalDpiOverride(double dpi) {
    // Zero, a negative number and NaN all store 0, which screenDpi() takes as no override.
    dpiOverride = dpi > 0 ? dpi : 0;
}

int twipsToPixelsX(double twips) {
    // At 96 DPI, 100 twips are 6.67 pixels and give 7; lround takes halves away from zero, so -1.5
    // gives -2.
    return static_cast<int>(std::lround(twips * logicalDpiX() / 1440.0));
}
int twipsToPixelsY(double twips) {
    return static_cast<int>(std::lround(twips * logicalDpiY() / 1440.0));
}
double pixelsToTwipsX(double pixels) {
    return pixels * 1440.0 / logicalDpiX();
}
double pixelsToTwipsY(double pixels) {
    return pixels * 1440.0 / logicalDpiY();
}
double screenWidthTwips() {
    return pixelsToTwipsX(screenPixels().width());
}
double screenHeightTwips() {
    return pixelsToTwipsY(screenPixels().height());
}

} // namespace platform
