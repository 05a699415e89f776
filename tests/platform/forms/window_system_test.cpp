// Which Qt platform a program asks for, from the display variables of its session.

#include "platform/forms/window_system.h"

#include <gtest/gtest.h>

#include <optional>

using platform::windowsystem::DisplayEnvironment;
using platform::windowsystem::preferredPlatform;

namespace {

struct PlatformCase {
    const char* what;
    DisplayEnvironment env; // QT_QPA_PLATFORM, WAYLAND_DISPLAY, XDG_SESSION_TYPE, DISPLAY
    const char* platform;   // empty: Qt's own choice
};

class PreferredPlatform : public ::testing::TestWithParam<PlatformCase> {};

// The variables come in as a plain value, so these cases neither read nor change the environment
// of the test process. An empty platform means the function must return an empty byte array.
TEST_P(PreferredPlatform, FollowsTheSession) {
    const PlatformCase& c = GetParam();
    EXPECT_EQ(preferredPlatform(c.env), QByteArray(c.platform)) << c.what;
}

// "xcb;wayland" is expected when DISPLAY is set, the user has named no platform, and either the
// socket or the session type points to Wayland. Qt tries the names in that list from left to
// right. With DISPLAY ":0" but session type "tty" and no socket, the result stays empty.
INSTANTIATE_TEST_SUITE_P(
    Sessions, PreferredPlatform,
    ::testing::Values(
        PlatformCase{"Wayland with XWayland", {"", "wayland-0", "wayland", ":0"}, "xcb;wayland"},
        PlatformCase{
            "a Wayland socket but no session type", {"", "wayland-1", "", ":1"}, "xcb;wayland"},
        PlatformCase{
            "a Wayland session on the default socket", {"", "", "wayland", ":0"}, "xcb;wayland"},
        PlatformCase{"Wayland without XWayland", {"", "wayland-0", "wayland", ""}, ""},
        PlatformCase{"a Wayland session type alone", {"", "", "wayland", ""}, ""},
        PlatformCase{"X11", {"", "", "x11", ":0"}, ""},
        PlatformCase{"X11 with no session type", {"", "", "", ":0"}, ""},
        PlatformCase{"a tty session with X started by hand", {"", "", "tty", ":0"}, ""},
        PlatformCase{"no display at all", {"", "", "", ""}, ""},
        PlatformCase{"the user's wayland on Wayland with XWayland",
                     {"wayland", "wayland-0", "wayland", ":0"},
                     ""},
        PlatformCase{"the user's xcb on Wayland", {"xcb", "wayland-0", "wayland", ""}, ""},
        PlatformCase{"the user's offscreen", {"offscreen", "", "", ""}, ""}));

// The variables as the process has them: choosePlatform() writes the one that preferredPlatform()
// gives, and nothing when the user has chosen.
class ChoosePlatform : public ::testing::Test {
protected:
    // An unset variable is kept as nullopt and one set to nothing as an empty value, because
    // qgetenv() returns an empty array for both and could not tell them apart later.
    void SetUp() override {
        for (const char* name : names)
            saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                            : std::nullopt);
    }
    // Entries pair with names by index, so both must keep the same order. A variable that was
    // unset is removed again, not left behind empty.
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (saved[i])
                qputenv(names[i], *saved[i]);
            else
                qunsetenv(names[i]);
        }
    }
    // A variable that a test here changes must be in this list, or its new value leaks into later
    // tests.
    static constexpr const char* names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
                                            "XDG_SESSION_TYPE", "DISPLAY"};
    std::vector<std::optional<QByteArray>> saved;
};

TEST_F(ChoosePlatform, AsksForXcbOnWaylandWithXWayland) {
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    // With the session type gone, the socket is the one sign of Wayland left.
    qunsetenv("XDG_SESSION_TYPE");
    qputenv("DISPLAY", ":7");
    platform::windowsystem::choosePlatform();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb;wayland"));
}

TEST_F(ChoosePlatform, LeavesTheUsersChoiceAndQtsOwn) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("WAYLAND_DISPLAY", "wayland-7");
    qputenv("DISPLAY", ":7");
    platform::windowsystem::choosePlatform();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));

    // Without DISPLAY there is no X server to ask for, whatever session type the test inherited.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    platform::windowsystem::choosePlatform();
    // Tests for presence, since a variable written as an empty string would also read back as
    // empty.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
}

} // namespace
