// Which Qt platform a Linux desktop session starts the program on, and what it says when none
// starts.

#include <gtest/gtest.h>

#include <vector>

#include "platform/linux/PlatformChoice.h"
#include "platform/linux/XWaylandScaling.h"

namespace {

using vcl::SessionEnvironment;

TEST(Session, PlatformsFollowTheUsersChoiceThenXThenWayland) {
    const struct {
        SessionEnvironment
            environment; // QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE
        const char* platforms;
    } cases[] = {
        {{"", "", ":0", "x11"}, "xcb"},
        {{"", "", ":0", ""}, "xcb"},
        {{"", "", "", ""}, "xcb"},
        {{"", "wayland-0", ":0", "wayland"}, "xcb;wayland"},
        {{"", "wayland-0", ":0", ""}, "xcb;wayland"},
        {{"", "", ":1", "wayland"}, "xcb;wayland"},
        {{"", "wayland-1", "", "wayland"}, "wayland"},
        {{"", "wayland-1", "", ""}, "wayland"},
        {{"", "", "", "wayland"}, "wayland"},
        {{"wayland", "wayland-0", ":0", "wayland"}, "wayland"},
        {{"offscreen", "", "", ""}, "offscreen"},
        {{"xcb", "wayland-0", "", "wayland"}, "xcb"},
    };
    for (const auto& c : cases) {
        const auto& e = c.environment;
        EXPECT_EQ(vcl::ChoosePlatforms(e), QByteArray(c.platforms))
            << e.Platform.constData() << "|" << e.WaylandDisplay.constData() << "|"
            << e.X11Display.constData() << "|" << e.SessionType.constData();
    }
}

TEST(Session, WaylandComesFirstWhereTheCompositorWouldEnlargeXWindows) {
    SessionEnvironment enlarged{"", "wayland-0", ":0", "wayland"};
    enlarged.XWindowsEnlarged = true;
    EXPECT_EQ(vcl::ChoosePlatforms(enlarged), QByteArray("wayland;xcb"));
    // The user's choice stands.
    enlarged.Platform = "xcb";
    EXPECT_EQ(vcl::ChoosePlatforms(enlarged), QByteArray("xcb"));
}

TEST(Session, XWindowsAreEnlargedWhereTheRootHasFewerPixelsThanTheScaledOutputs) {
    using vcl::WaylandOutput;
    const struct {
        const char* name;
        std::vector<WaylandOutput> outputs;
        QSize root;
        bool enlarged;
    } cases[] = {
        // weston and KWin at scale 2: XWayland gets the logical size.
        {"logical root at scale 2", {{QSize(3840, 2160), 2}}, QSize(1920, 1080), true},
        // mutter's whole-number scaling: the device pixels.
        {"device root at scale 2", {{QSize(1920, 1080), 2}}, QSize(1920, 1080), false},
        {"scale 1", {{QSize(1920, 1080), 1}}, QSize(1920, 1080), false},
        // A laptop at 2 beside a projector at 1, side by side in logical pixels.
        {"two outputs, logical",
         {{QSize(2560, 1600), 2}, {QSize(1024, 768), 1}},
         QSize(1280 + 1024, 800),
         true},
        {"two outputs, device",
         {{QSize(2560, 1600), 2}, {QSize(1024, 768), 1}},
         QSize(2560 + 1024, 1600),
         false},
        {"no output", {}, QSize(1024, 768), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vcl::EnlargesXWindows(c.outputs, c.root), c.enlarged) << c.name;
}

TEST(Session, TheNoDisplayMessageNamesEachDisplayTried) {
    const SessionEnvironment set{"", "wayland-1", ":5", "wayland"};
    const SessionEnvironment unset{"", "", "", ""};
    const struct {
        const char* platforms;
        const SessionEnvironment& environment;
        const char* says;
    } cases[] = {
        {"xcb", set, "on the X display \":5\"."},
        {"xcb", unset, "on an X display (DISPLAY is not set)."},
        {"wayland", set, "on the Wayland display \"wayland-1\"."},
        {"wayland", unset, "on the Wayland display \"wayland-0\"."},
        {"xcb;wayland", set, "on the X display \":5\" or the Wayland display \"wayland-1\"."},
        {"wayland-egl;xcb:nograb", set,
         "on the Wayland display \"wayland-1\" or the X display \":5\"."},
        {"vnc", set, "on Qt's platform \"vnc\"."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vcl::NoDisplayMessage(QStringLiteral("tool"), c.platforms, c.environment),
                  QStringLiteral("tool: cannot show its windows ") + QString::fromUtf8(c.says))
            << c.platforms;
    }
}

TEST(Session, OnlyPlatformsThatShowWindowsToAUserAreTried) {
    for (const char* shows :
         {"xcb", "xcb:nograb", "wayland", "wayland-egl", "eglfs", "linuxfb", "linuxfb:fb=/dev/fb1"})
        EXPECT_TRUE(vcl::ShowsWindows(shows)) << shows;
    for (const char* hidden :
         {"offscreen", "minimal", "minimalegl", "vnc", "vnc:port=5901", "vkkhrdisplay", ""})
        EXPECT_FALSE(vcl::ShowsWindows(hidden)) << hidden;
}

} // namespace
