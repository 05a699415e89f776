#pragma once

#include "platform/component/error.h"
#include "platform/forms/eventloop.h"

#include <cmath>
#include <cstdint>
#include <limits>

// The collapse of a window: first its height shrinks about the horizontal centre line, then it
// becomes a thin line that shrinks in width about its centre. Every size is read back from the
// window after the platform has applied the previous change.
//
// Window: double height(), width(); setHeight(double), setTop(double), setWidth(double),
// setLeft(double), all in twips; screenHeight()/screenWidth() likewise. doEvents lets pending
// events run once.
namespace collapse {

// Converts to a 32-bit integer, rounding to nearest with ties to even; out of range is an error.
inline std::int32_t roundToInt32(float value) {
    const double r = std::nearbyint(static_cast<double>(value));
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max()))
        throw platform::Error(platform::Error::Code::Overflow,
                              QStringLiteral("overflow in the collapse: %1").arg(value));
    return static_cast<std::int32_t>(r);
}

template <class Window, class Events> void startrek(Window& window, Events&& doEvents) {
    // The sizes are single floats, as the window's geometry is.
    const float screenHeight = static_cast<float>(window.screenHeight());
    const float screenWidth = static_cast<float>(window.screenWidth());

    const float heightLimit = static_cast<float>(window.height()) / 2;
    for (int i = 1; i <= heightLimit; ++i) {
        doEvents();
        window.setHeight(static_cast<float>(window.height()) - 10);
        window.setTop(roundToInt32(screenHeight - static_cast<float>(window.height())) / 2);
        if (static_cast<float>(window.height()) <= 500)
            break;
    }
    window.setHeight(30);

    const float widthLimit = static_cast<float>(window.width()) / 2;
    for (int i = 1; i <= widthLimit; ++i) {
        doEvents();
        window.setWidth(static_cast<float>(window.width()) - 20);
        window.setLeft(roundToInt32(screenWidth - static_cast<float>(window.width())) / 2);
        if (static_cast<float>(window.width()) <= 2000)
            break;
    }
}

template <class Window> void startrek(Window& window) {
    startrek(window, [] { platform::doEvents(); });
}

} // namespace collapse
