#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "tests/e2e/Compositors.h"
#include "tests/e2e/Paths.h"
#include "tests/e2e/ScreenChecks.h"
#include "tests/e2e/XSession.h"

// The program in the Wayland sessions students run, GNOME's (mutter), KDE's
// (KWin) and weston, on a 1920 × 1080 panel at scale 2 and at scale 1: it
// takes XWayland where the compositor shows X windows at their own
// resolution, where its windows can be placed, and Wayland itself where the
// compositor would enlarge them, blurred; either way the picture is sharp
// and whole.

namespace {

using namespace screen_checks;
using Kind = WaylandCompositor::Kind;

struct Session {
    Kind Compositor;
    int Scale;
    // Whether the program should show its windows through Wayland itself.
    bool Native;
};

void PrintTo(const Session& s, std::ostream* out) {
    *out << WaylandCompositor::Name(s.Compositor) << " at scale " << s.Scale;
}

class WaylandScale : public testing::TestWithParam<Session> {};

// The window geometry the program last gave the surface whose toplevel is
// titled so, in the client library's trace: width and height, or nothing.
std::optional<std::pair<int, int>> WindowGeometry(const std::string& trace,
                                                  const std::string& title) {
    std::smatch match;
    const std::regex titled("xdg_toplevel@([0-9]+)\\.set_title\\(\"" + title + "\"\\)");
    if (!std::regex_search(trace, match, titled))
        return std::nullopt;
    const std::regex toplevel("xdg_surface@([0-9]+)\\.get_toplevel\\(new id xdg_toplevel@" +
                              match[1].str() + "\\)");
    if (!std::regex_search(trace, match, toplevel))
        return std::nullopt;
    const std::regex geometry("xdg_surface@" + match[1].str() +
                              "\\.set_window_geometry\\(-?[0-9]+, -?[0-9]+, ([0-9]+), ([0-9]+)\\)");
    std::optional<std::pair<int, int>> last;
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), geometry);
         it != std::sregex_iterator(); ++it)
        last = std::pair{std::stoi((*it)[1]), std::stoi((*it)[2])};
    return last;
}

TEST_P(WaylandScale, ThePictureIsSharpAndWhole) {
    const Session& s = GetParam();
    // A 1920 × 1080 panel: at scale 2, 960 × 540 logical pixels.
    const int width = 1920 / s.Scale;
    const int height = 1080 / s.Scale;
    const std::unique_ptr<WaylandCompositor> session =
        WaylandCompositor::Start(s.Compositor, {width, height, s.Scale});
    // The test reads XWayland's windows as the program's own session does.
    if (!session->XAuthority().empty())
        setenv("XAUTHORITY", session->XAuthority().c_str(), 1);
    XSession x(session->XDisplay(), session->RuntimeDir());
    EnvironmentChanges environment = session->SessionEnvironment();
    environment.push_back("WAYLAND_DEBUG=client");
    x.Start({ProgramPath}, environment);
    const std::string shownNatively = "set_title(\"Linear Transform\")";
    std::optional<Window> plot;
    ASSERT_TRUE(Poll(
        [&] {
            return x.Output().find(shownNatively) != std::string::npos ||
                   (plot = x.FindWindow("Linear Transform", std::chrono::milliseconds(0)));
        },
        Patience))
        << x.Output().substr(0, 3000);
    ASSERT_EQ(!plot.has_value(), s.Native) << (plot ? "shown on XWayland" : "shown natively");

    if (s.Native) {
        // Drawn at the screen's own resolution: buffers at the output's
        // scale, so that the compositor shows them pixel for pixel. Whole:
        // the plot's window, frame and all, comes to fit the screen less
        // the height of a desktop's panel, where the compositor places it.
        std::optional<std::pair<int, int>> geometry;
        EXPECT_TRUE(Poll(
            [&] {
                const std::string trace = x.Output();
                geometry = WindowGeometry(trace, "Linear Transform");
                return trace.find("set_title(\"Control panel\")") != std::string::npos &&
                       geometry && geometry->first <= width && geometry->second <= height - 44;
            },
            Patience))
            << [&] {
                   if (!geometry)
                       return std::string("no window geometry");
                   const auto [w, h] = *geometry;
                   return std::to_string(w) + "x" + std::to_string(h);
               }();
        EXPECT_NE(x.Output().find("set_buffer_scale(" + std::to_string(s.Scale) + ")"),
                  std::string::npos);
        return;
    }
    // On XWayland: the X window is the picture the compositor shows at its
    // own resolution. After the default Draw only the design's colours are
    // in it, no blend of red and white, and both axes run from edge to edge.
    const Window panel = *x.FindWindow("Control panel");
    x.Focus(panel);
    x.SendKey(panel, "Return");
    const auto client = x.GeometryOf(*plot);
    std::vector<Pixel> image;
    ASSERT_TRUE(Poll(
        [&] {
            image = x.Capture(*plot);
            return AxesWhole(image, client.width, client.height);
        },
        Patience));
    int blends = 0;
    for (const Pixel& p : image)
        blends += !(p == White || p == Red || p == Pixel{0, 160, 160} || p == Pixel{160, 200, 0});
    EXPECT_EQ(blends, 0);
}

std::string Name(const testing::TestParamInfo<Session>& info) {
    return std::string(WaylandCompositor::Name(info.param.Compositor)) + "AtScale" +
           std::to_string(info.param.Scale);
}
INSTANTIATE_TEST_SUITE_P(, WaylandScale,
                         testing::Values(
                             // weston and KWin enlarge XWayland's windows at scale 2.
                             Session{Kind::Weston, 1, false}, Session{Kind::Weston, 2, true},
                             Session{Kind::KWin, 1, false}, Session{Kind::KWin, 2, true},
                             // mutter gives XWayland the device pixels.
                             Session{Kind::Mutter, 1, false}, Session{Kind::Mutter, 2, false}),
                         Name);

} // namespace
