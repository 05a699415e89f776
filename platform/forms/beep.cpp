/*
 * Sounds the application's beep unless testing::setBeepHandler() has set a handler to call
 * instead; an empty handler restores the beep.
 */
#include "beep.h"

#include "testing.h"

#include <QApplication>

namespace platform {

namespace {
std::function<void()> beepHandler;
} // namespace

void beep() {
    if (beepHandler) {
        beepHandler();
        return;
    }
    QApplication::beep();
}

void testing::setBeepHandler(std::function<void()> handler) {
    beepHandler = std::move(handler);
}

} // namespace platform
