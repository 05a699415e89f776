#pragma once

// The message box: a prompt, one OK button, no icon or the warning icon, a title or else the
// application title of the calling module. Modal; returns when closed. The user can select and
// copy its text with the mouse and the keyboard. A command for the user to run stands below the
// prompt on a line of its own, whole (it scrolls where the screen is too narrow, never wraps),
// with the keyboard in it and all of it selected, so that Ctrl+C copies it.
//
// Tests answer the boxes themselves (testing.h). An error that escapes a window's handler is
// shown in a message box with the warning icon and the error's text; the window goes on.

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace platform {

enum class MessageIcon { None, Warning };

struct PLATFORM_EXPORT MessageBoxRequest {
    QString prompt;
    MessageIcon icon = MessageIcon::None;
    QString title;     // empty: the module's application title is used
    QString appTitle;  // the calling module's application title
    QString command{}; // empty: none
    QString shownTitle() const { return title.isEmpty() ? appTitle : title; }
};

// Once the program has ended (eventloop.h), no box comes up.
PLATFORM_EXPORT void messageBox(const MessageBoxRequest& request);
// How many message boxes have come up in this process so far: a host tells by it whether a call
// that it made was answered with a message (a control refusing a value says so in one).
PLATFORM_EXPORT std::uint64_t messageBoxesShown();
// Handlers run one at a time, and a message box does not change that: while one is up (its
// event loop runs), work that would start another handler (a control's Show that waits) is
// put off with afterMessageBoxes(). It runs once the last box has closed and the handler that
// brought it up has returned, in the order given, each after the box of the one before; with
// no box up, at the next turn of the event loop. Nothing runs for a context that is gone.
PLATFORM_EXPORT bool messageBoxUp();
PLATFORM_EXPORT void afterMessageBoxes(QObject* context, std::function<void()> work);

} // namespace platform
