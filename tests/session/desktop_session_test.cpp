#include "app/DesktopSession.h"
#include "app/DisplayReach.h"

#include <gtest/gtest.h>

namespace {

struct SessionCase {
    const char* sessionType;  // XDG_SESSION_TYPE
    const char* waylandDisplay;
    const char* display;
    DesktopSession expected;
    const char* what;
};

class DesktopSessionTable : public ::testing::TestWithParam<SessionCase> {};

TEST_P(DesktopSessionTable, DecidesFromTheThreeVariables) {
    const SessionCase& c = GetParam();
    const SessionEnvironment environment{QString::fromLatin1(c.sessionType),
                                         QString::fromLatin1(c.waylandDisplay),
                                         QString::fromLatin1(c.display)};
    EXPECT_EQ(desktopSessionOf(environment), c.expected) << c.what;
}

constexpr auto x11 = DesktopSession::x11;
constexpr auto wayland = DesktopSession::wayland;
constexpr auto none = DesktopSession::none;

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopSessionTable,
    ::testing::Values(
        SessionCase{"x11", "", ":0", x11, "an X11 login"},
        SessionCase{"wayland", "wayland-0", ":0", wayland,
                    "a Wayland login: XWayland's DISPLAY is there too"},
        SessionCase{"wayland", "wayland-0", "", wayland, "a Wayland login without XWayland"},
        SessionCase{"wayland", "", "", wayland, "declared Wayland, started without the display variables"},
        SessionCase{"x11", "", "", x11, "declared X11, started without DISPLAY"},
        SessionCase{"x11", "wayland-1", ":0", x11, "a nested compositor inside an X11 login"},
        SessionCase{"Wayland", "", ":0", wayland, "the declared type in another case"},
        SessionCase{" wayland\n", "", ":0", wayland, "the declared type with spaces around it"},
        SessionCase{"", "wayland-0", ":1", wayland,
                    "undeclared (weston started by hand): the Wayland display"},
        SessionCase{"tty", "wayland-0", "", wayland, "a console login running a compositor"},
        SessionCase{"", "", ":1", x11, "undeclared with an X display (Xvfb, ssh -X)"},
        SessionCase{"tty", "", ":10", x11, "a console login with a forwarded X display"},
        SessionCase{"mir", "", ":0", x11, "an unknown declared type falls back to the displays"},
        SessionCase{"", "", "", none, "no desktop: a service or the console"},
        SessionCase{"tty", "", "", none, "a console login"}));

TEST(DesktopSession, ReadsThisProcessEnvironment) {
    qputenv("XDG_SESSION_TYPE", "tty");
    qputenv("WAYLAND_DISPLAY", "wayland-test");
    qputenv("DISPLAY", ":42");
    const SessionEnvironment environment = currentSessionEnvironment();
    EXPECT_EQ(environment.sessionType, "tty");
    EXPECT_EQ(environment.waylandDisplay, "wayland-test");
    EXPECT_EQ(environment.display, ":42");
    EXPECT_EQ(currentDesktopSession(), DesktopSession::wayland);
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(currentDesktopSession(), DesktopSession::x11);
    qunsetenv("DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
    EXPECT_EQ(currentDesktopSession(), DesktopSession::none);
}

// Which reachable display Qt's platform choice needs before a window can open.
TEST(DisplayReach, TheDisplayThePlatformChoiceNeeds) {
    struct Case {
        const char* platform;
        bool x11, wayland, expected;
    };
    const Case cases[] = {
        {"", false, false, false},
        {"", true, false, true},
        {"", false, true, true},
        {"xcb", false, true, false},
        {"xcb", true, false, true},
        {"wayland", true, false, false},
        {"wayland-egl", false, true, true},
        {"wayland;xcb", true, false, true},
        {"xcb:nograb", true, false, true},
        {"offscreen", false, false, true},
        {"minimal", false, false, true},
        {" ; ", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasDisplayFor(QString::fromUtf8(c.platform), DisplayReach{c.x11, c.wayland}), c.expected)
            << "QT_QPA_PLATFORM=" << c.platform << " x11=" << c.x11 << " wayland=" << c.wayland;
    }
}

}  // namespace
