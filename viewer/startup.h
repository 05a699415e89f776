#pragma once

// tilvo's start: the main window, or one message box in tilvo's own words that says what is
// wrong and the one command that mends it.

#include <QString>

namespace platform {
class Error;
}

// Registers the viewer's forms and controls and shows the main window. Returns 0 when it is up
// (the caller runs the event loop); otherwise, after the message box, the exit status 1. The
// box's command is the last line of startFailureText, where it gives one.
int startTilvo();

// The message box's text for an error of the start: the command it gives registers the library
// installed beside the tilvo in binDir (the running one's folder by default).
QString startFailureText(const platform::Error& error);
QString startFailureText(const platform::Error& error, const QString& binDir);

// The one line that tilvo writes to standard error when it has no display to show anything on.
QString noDisplayText();
