#include "window_system.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#ifdef PLATFORM_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace platform::windowsystem {

DisplayEnvironment DisplayEnvironment::current() {
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"),
            qgetenv("DISPLAY")};
}

QByteArray preferredPlatform(const DisplayEnvironment& env) {
    if (!env.qtPlatform.isEmpty())
        return {};
    const bool wayland = !env.waylandDisplay.isEmpty() || env.sessionType == "wayland";
    // Qt itself puts Wayland first there; without XWayland its choice is the right one.
    if (wayland && !env.x11Display.isEmpty())
        return QByteArrayLiteral("xcb;wayland");
    return {};
}

void choosePlatform() {
    const QByteArray platform = preferredPlatform(DisplayEnvironment::current());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

#ifdef PLATFORM_HAVE_XCB
namespace {

xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms of the names, asked all at once: one round trip for them all. XCB_ATOM_NONE for a
// null name and for one the server did not answer.
template <std::size_t N>
std::array<xcb_atom_t, N> atoms(xcb_connection_t* c, const std::array<const char*, N>& names) {
    std::array<xcb_intern_atom_cookie_t, N> asked{};
    for (std::size_t i = 0; i < N; ++i)
        if (names[i])
            asked[i] =
                xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> found{};
    for (std::size_t i = 0; i < N; ++i) {
        found[i] = XCB_ATOM_NONE;
        if (!names[i])
            continue;
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, asked[i], nullptr)) {
            found[i] = reply->atom;
            std::free(reply);
        }
    }
    return found;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    return atoms<1>(c, {name})[0];
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t root = tree->root;
    std::free(tree);
    return root;
}

// The window's own property, for the window manager to read when it maps the window.
void editStateProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t state,
                       const std::vector<xcb_atom_t>& atoms, bool on) {
    std::vector<xcb_atom_t> current;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, state, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            current.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (xcb_atom_t a : atoms) {
        std::erase(current, a);
        if (on)
            current.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(current.size()), current.data());
}

// A request about a window to the window manager: a client message of 32-bit fields to the
// root window, as EWMH has them sent. False when the window's root is not known.
bool sendToWindowManager(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type,
                         const std::array<std::uint32_t, 5>& data) {
    const xcb_window_t root = rootOf(c, w);
    if (root == XCB_WINDOW_NONE)
        return false;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    return true;
}

// The request to the window manager, for a mapped window (EWMH _NET_WM_STATE message).
void sendStateMessage(xcb_connection_t* c, xcb_window_t w, xcb_atom_t state, xcb_atom_t first,
                      xcb_atom_t second, bool on) {
    // add or remove, the two states, from an application
    sendToWindowManager(c, w, state, {on ? 1u : 0u, first, second, 1, 0});
}

bool isMapped(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    if (!reply)
        return false;
    const bool mapped = reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

void setStates(QWidget* window, const char* first, const char* second, bool on) {
    xcb_connection_t* c = connection();
    if (!c || !window)
        return;
    const auto w = static_cast<xcb_window_t>(window->winId());
    const auto [state, a, b] = atoms<3>(c, {"_NET_WM_STATE", first, second});
    // A window that Qt has not shown (or has hidden) is not mapped: no need to ask the server.
    if (window->isVisible() && isMapped(c, w)) {
        sendStateMessage(c, w, state, a, b, on);
    } else {
        std::vector<xcb_atom_t> atoms{a};
        if (b != XCB_ATOM_NONE)
            atoms.push_back(b);
        editStateProperty(c, w, state, atoms, on);
    }
    xcb_flush(c);
}

// The name that the running window manager gives itself (EWMH), or an empty text.
QByteArray windowManagerName(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return {};
    auto read = [c](xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        QByteArray value;
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, property, type, 0, 64), nullptr)) {
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
            std::free(reply);
        }
        return value;
    };
    const auto [supportingCheck, wmName, utf8] =
        atoms<3>(c, {"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"});
    const QByteArray check = read(screen->root, supportingCheck, XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t wm = XCB_WINDOW_NONE;
    std::memcpy(&wm, check.constData(), sizeof wm);
    return read(wm, wmName, utf8);
}

} // namespace

bool isX11() {
    return connection() != nullptr;
}

void setSkipTaskbar(QWidget* window, bool skip) {
    setStates(window, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", skip);
}

void setAbove(QWidget* window, bool above) {
    setStates(window, "_NET_WM_STATE_ABOVE", nullptr, above);
}

void setFixedDialogHints(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window)
        return;
    enum : std::uint32_t {
        HintsFunctions = 1u << 0,
        HintsDecorations = 1u << 1,
        FuncMove = 1u << 2,
        FuncClose = 1u << 5,
        DecorBorder = 1u << 1,
        DecorTitle = 1u << 3,
        DecorMenu = 1u << 4,
    };
    // flags, functions, decorations, input mode, status
    const std::uint32_t hints[5] = {HintsFunctions | HintsDecorations, FuncMove | FuncClose,
                                    DecorBorder | DecorTitle | DecorMenu, 0, 0};
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif,
                        motif, 32, 5, hints);
    xcb_flush(c);
}

void offerMoveAndCloseOnly(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dropOpenboxMinimise(window);
}

void dropOpenboxMinimise(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window || windowManagerName(c) != "Openbox")
        return;
    // Qt writes the window's types when the native window exists.
    window->winId();
    window->setAttribute(Qt::WA_X11NetWmWindowTypeMenu);
}

void cancelSystemMove(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto w = static_cast<xcb_window_t>(window->winId());
    enum : std::uint32_t { MoveResizeCancel = 11 };
    // x, y, the direction, the button, from an application
    if (sendToWindowManager(c, w, atom(c, "_NET_WM_MOVERESIZE"), {0, 0, MoveResizeCancel, 1, 1}))
        xcb_flush(c);
}

void sendRequests() {
    if (xcb_connection_t* c = connection())
        xcb_flush(c);
}

void flush() {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // A round trip: when it returns, the server has handled every request sent before it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

#else

void sendRequests() {}

bool isX11() {
    return false;
}
void setSkipTaskbar(QWidget*, bool) {}
void setAbove(QWidget*, bool) {}
void setFixedDialogHints(QWidget*) {}
void offerMoveAndCloseOnly(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
}
void dropOpenboxMinimise(QWidget*) {}
void cancelSystemMove(QWidget*) {}
void flush() {}

#endif

namespace {

class KeepModalOnScreen : public QObject {
public:
    explicit KeepModalOnScreen(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            // Not from inside the window manager's own state change: once it is done.
            if (window->isMinimized() && window->isModal())
                QTimer::singleShot(0, window, [window] { restore(window); });
        }
        return false;
    }

private:
    static void restore(QWidget* window) {
        if (!window->isVisible() || !window->isMinimized() || !window->isModal())
            return;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
};

} // namespace

void keepModalOnScreen(QWidget* window) {
    if (!window)
        return;
    for (QObject* child : window->children())
        if (dynamic_cast<KeepModalOnScreen*>(child))
            return;
    new KeepModalOnScreen(window);
}

} // namespace platform::windowsystem
