#pragma once

// The few things the forms runtime asks of the window system itself, beyond what Qt offers:
// window states that Qt does not set (kept out of the taskbar), and flushing its queue.
// On X11 they go through the application's xcb connection; elsewhere, and on the offscreen
// platform, they do nothing.

#include "platform/export.h"

#include <QByteArray>

class QWidget;

namespace platform::windowsystem {

// The variables that decide which display a program talks to.
struct PLATFORM_EXPORT DisplayEnvironment {
    QByteArray qtPlatform;     // QT_QPA_PLATFORM
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray x11Display;     // DISPLAY

    static DisplayEnvironment current();
};

// The Qt platform to ask for, or empty to leave the choice to Qt. On a Wayland session with
// XWayland it is X11 (then Wayland, should XWayland not answer): a native Wayland window can be
// neither placed, nor kept on top, nor kept out of the taskbar. A user's own choice stands.
PLATFORM_EXPORT QByteArray preferredPlatform(const DisplayEnvironment& env);

// Sets QT_QPA_PLATFORM to preferredPlatform() of this process, when that says anything.
// To be called before the application object is made.
PLATFORM_EXPORT void choosePlatform();

// True when the application talks to an X server (platform "xcb" with a live connection).
PLATFORM_EXPORT bool isX11();

// Sets or clears _NET_WM_STATE_SKIP_TASKBAR (and _NET_WM_STATE_SKIP_PAGER) of a top-level
// window: on the window's property while it is unmapped, so that the window manager finds it
// when it maps the window, and by a client message to the root window while it is mapped.
PLATFORM_EXPORT void setSkipTaskbar(QWidget* window, bool skip);
// The same for _NET_WM_STATE_ABOVE, for a window that is already shown (before the first show,
// Qt::WindowStaysOnTopHint does it).
PLATFORM_EXPORT void setAbove(QWidget* window, bool above);
// A fixed dialog frame: the window manager offers moving and closing only (no minimise,
// maximise or resize), through the Motif hints that Qt otherwise leaves at "all functions".
PLATFORM_EXPORT void setFixedDialogHints(QWidget* window);

// A modal box that the window manager lets the user move and close only: no minimise or
// maximise button, so that it cannot vanish while it holds the program. Qt's window flags say
// so through the Motif hints, which most window managers follow; openbox keeps those buttons
// whatever the hints say and drops them only for a window that is also typed a (torn-off) menu,
// which it still decorates and focuses like a dialog. Call before the window is first shown.
PLATFORM_EXPORT void offerMoveAndCloseOnly(QWidget* window);
// Only the openbox part of it, for a window whose flags say so already (a form with a fixed
// dialog frame): typed a menu as well under openbox, nothing elsewhere. Before the first show.
PLATFORM_EXPORT void dropOpenboxMinimise(QWidget* window);

// Asks the window manager to drop a move that it started for the window (_NET_WM_MOVERESIZE
// cancel): for a move begun just as the mouse button came up, which the window manager would
// otherwise go on with until the next release.
PLATFORM_EXPORT void cancelSystemMove(QWidget* window);

// Sends what is queued to the window system and waits until it has been handled.
PLATFORM_EXPORT void flush();
// Sends what is queued to the window system now, without waiting for it (Qt sends it when its
// event loop runs next).
PLATFORM_EXPORT void sendRequests();

// A modal window must not be lost: while it is modal, the rest of the program waits for it.
// A window manager may minimise it all the same (some offer it for every window, whatever
// the window asks for); it then comes straight back. For as long as the window lives.
PLATFORM_EXPORT void keepModalOnScreen(QWidget* window);

} // namespace platform::windowsystem
