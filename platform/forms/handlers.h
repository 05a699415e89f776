#pragma once

// How the runtime calls a window's handler: not at all once the program has ended, and with an
// error that escapes the handler shown to the user instead of unwinding into Qt's event
// dispatch, which cannot take it. The window then goes on. A handler may destroy the control or
// window that it was called for; the caller then touches nothing of it.

#include "eventloop.h"
#include "platform/component/error.h"
#include "platform/export.h"

#include <QString>

#include <exception>
#include <utility>

namespace platform::detail {

// A modal message box with the warning icon and the error's text.
PLATFORM_EXPORT void reportError(const QString& message);

template <class F, class... Args> void notify(const F& handler, Args&&... args) {
    if (!handler || programEnded())
        return;
    // The handler may destroy what holds it (its control, its window): it runs from a copy, which
    // lives until it returns.
    const F running = handler;
    try {
        running(std::forward<Args>(args)...);
    } catch (const Error& e) {
        reportError(e.message());
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace platform::detail
