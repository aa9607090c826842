#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "XSession.h"

// Both windows on small and scaled screens under a window manager: a frame
// that does not fit where it was designed moves onto the screen, so that its
// title bar and close button can be reached, and is never resized. (On a
// screen with room both stand where they were designed: EndToEnd.)

namespace {

struct Screen {
    const char* Name;
    XSession::ScreenSize Size;
    EnvironmentChanges Environment;
    double Ratio;
    // Where the least move puts the plot's frame, when the test knows it
    // to the pixel: its right edge and its top.
    std::optional<std::pair<int, int>> PlotRightAndTop;
};

void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.Name;
}

class ScreenFit : public testing::TestWithParam<Screen> {
protected:
    ScreenFit() : x(XSession::WindowManager::Openbox, GetParam().Size) {}

    void SetUp() override {
        ASSERT_TRUE(x.Launch({}, GetParam().Environment)) << x.Output() << x.Describe();
        plot = *x.FindWindow("Linear Transform");
        panel = *x.FindWindow("Control panel");
    }

    // Whether the whole frame lies on the screen, or, taller than the
    // screen, starts at its top.
    bool OnTheScreen(Window window) {
        const auto frame = x.FrameOf(window);
        const auto screen = x.Screen();
        const bool across = frame.x >= 0 && frame.x + frame.width <= screen.width;
        const bool down = frame.height > screen.height
                              ? frame.y == 0
                              : frame.y >= 0 && frame.y + frame.height <= screen.height;
        return across && down;
    }

    std::string Where(Window window) {
        const auto f = x.FrameOf(window);
        const auto c = x.GeometryOf(window);
        return "frame " + std::to_string(f.width) + "x" + std::to_string(f.height) + "+" +
               std::to_string(f.x) + "+" + std::to_string(f.y) + ", client " +
               std::to_string(c.width) + "x" + std::to_string(c.height);
    }

    XSession x;
    Window plot = 0;
    Window panel = 0;
};

TEST_P(ScreenFit, BothTitleBarsCanBeReachedAndNeitherWindowIsResized) {
    const double ratio = GetParam().Ratio;
    // Framed first: the real frame decides where a window fits.
    for (const Window window : {plot, panel})
        ASSERT_TRUE(Poll([&] { return x.FrameExtents(window).has_value(); }, Patience));
    const struct {
        const char* name;
        Window window;
        int width, height; // client area, logical pixels
    } windows[] = {{"plot", plot, 500, 500}, {"panel", panel, 315 - 8, 225 - 27}};
    for (const auto& w : windows) {
        EXPECT_TRUE(Poll(
            [&] {
                x.Settle();
                return OnTheScreen(w.window);
            },
            Patience))
            << w.name << ": " << Where(w.window);
        const auto client = x.GeometryOf(w.window);
        EXPECT_NEAR(client.width, w.width * ratio, 1) << w.name;
        EXPECT_NEAR(client.height, w.height * ratio, 1) << w.name;
    }
    // And stays there.
    x.Settle();
    for (const auto& w : windows)
        EXPECT_TRUE(OnTheScreen(w.window)) << w.name << ": " << Where(w.window);
    if (const auto& rightAndTop = GetParam().PlotRightAndTop) {
        const auto frame = x.FrameOf(plot);
        EXPECT_EQ(frame.x + frame.width, rightAndTop->first) << Where(plot);
        EXPECT_EQ(frame.y, rightAndTop->second) << Where(plot);
    }
}

std::string Name(const testing::TestParamInfo<Screen>& info) {
    return info.param.Name;
}
INSTANTIATE_TEST_SUITE_P(
    , ScreenFit,
    // At 1× the plot's frame moves left until its right edge is the
    // screen's and keeps its designed top; the panel fits as designed.
    testing::Values(Screen{"Small", {800, 600}, {}, 1, {{800, 40}}},
                    Screen{"Scaled1024x768", {1024, 768}, {"QT_SCALE_FACTOR=1.5"}, 1.5, {}},
                    Screen{"Scaled1280x720", {1280, 720}, {"QT_SCALE_FACTOR=1.5"}, 1.5, {}}),
    Name);

} // namespace
