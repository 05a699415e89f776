// Starts a program and watches the X server for its window: when the window of the given title
// becomes viewable, when the program first draws into it, and its peak memory a while later.
//
//     window_watch [--settle MS] TITLE COMMAND [ARG...]
//
// Prints one line, "VISIBLE_MS FRAME_MS PEAK_KB", the times counted from just before the
// program is started, then ends it. Everything is seen from outside through events (the window's
// creation and mapping, and the Damage extension's report of its first drawing), so that the
// watching itself costs the X server next to nothing: no polling, no helper processes.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

std::string property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string value;
    if (r && r->format == 8)
        value.assign(static_cast<const char*>(xcb_get_property_value(r)),
                     xcb_get_property_value_length(r));
    std::free(r);
    return value;
}

bool viewable(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return v;
}

long peakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int settleMs = 1500;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--settle") == 0) {
        settleMs = std::atoi(argv[arg + 1]);
        arg += 2;
    }
    if (argc - arg < 2) {
        std::fprintf(stderr, "usage: window_watch [--settle MS] TITLE COMMAND [ARG...]\n");
        return 2;
    }
    const std::string title = argv[arg];
    char** command = argv + arg + 1;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "window_watch: no display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "window_watch: the X server has no Damage extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // in force now

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // its own group, so that the end reaches whatever it starts
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(command[0], command);
        _exit(127);
    }

    // Every top-level window made from now on is a candidate until it shows the title.
    std::set<xcb_window_t> candidates;
    xcb_window_t window = XCB_WINDOW_NONE;
    double visibleMs = -1, frameMs = -1;
    const auto checkCandidates = [&] {
        for (xcb_window_t w : candidates) {
            const std::string name = property(c, w, netWmName);
            if ((name == title || property(c, w, XCB_ATOM_WM_NAME) == title) && viewable(c, w)) {
                window = w;
                visibleMs = msSince(t0);
                return;
            }
        }
    };
    while (frameMs < 0 && msSince(t0) < 10000) {
        xcb_flush(c);
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, 100);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const int type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
                if (ev->parent == root && window == XCB_WINDOW_NONE) {
                    candidates.insert(ev->window);
                    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(c, ev->window, XCB_CW_EVENT_MASK, &mask);
                    xcb_damage_create(c, xcb_generate_id(c), ev->window,
                                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                // The client's own window, or the window manager's frame around it.
                if (window == XCB_WINDOW_NONE)
                    checkCandidates();
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                if (window != XCB_WINDOW_NONE && ev->drawable == window && frameMs < 0)
                    frameMs = msSince(t0);
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c))
            break;
    }
    if (frameMs >= 0) {
        usleep(settleMs * 1000); // the peak of its start, not of a half-made window
        std::printf("%.1f %.1f %ld\n", visibleMs, frameMs, peakKb(pid));
    } else {
        std::printf("- - -\n");
    }
    // A tracer in front (strace, perf) may outlive the signal: the group goes, in the end by force.
    kill(-pid, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    xcb_disconnect(c);
    return frameMs >= 0 ? 0 : 1;
}
