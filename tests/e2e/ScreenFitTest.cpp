#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "tests/e2e/ProgramWindows.h"
#include "tests/e2e/ScreenChecks.h"

// Both windows on small and scaled screens under a window manager: every
// frame lies on the screen, so that its title bar and close button can be
// reached; a plot window the screen cannot hold is shown smaller, its
// picture whole; and the windows cover each other no more than the screen
// makes them. (On a screen with room both stand where they were designed:
// EndToEnd.)

namespace {

using namespace screen_checks;

struct Screen {
    const char* Name;
    XSession::ScreenSize Size;
    EnvironmentChanges Environment;
    double Ratio;
    // Whether the plot's designed frame fits the screen.
    bool PlotFits;
};

void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.Name;
}

class ScreenFit : public testing::TestWithParam<Screen>, public ProgramWindows {
protected:
    ScreenFit() : ProgramWindows(XSession::WindowManager::Openbox, GetParam().Size) {}

    void SetUp() override {
        ASSERT_TRUE(Start({}, GetParam().Environment)) << x.Output() << x.Describe();
        // Framed first: the real frames decide where the windows fit.
        for (const Window window : {plot, panel})
            ASSERT_TRUE(Poll([&] { return x.FrameExtents(window).has_value(); }, Patience));
    }

    int Device(double logical) const {
        return static_cast<int>(std::lround(logical * GetParam().Ratio));
    }
};

TEST_P(ScreenFit, EveryFrameIsOnTheScreenThePictureWholeAndTheOverlapForced) {
    const auto& screen = GetParam();
    for (const auto& [name, window] : {std::pair{"plot", plot}, {"panel", panel}}) {
        EXPECT_TRUE(Eventually([&] { return OnTheScreen(x, window); }))
            << name << ": " << Where(x, window);
    }
    // The plot's client area: as designed where the frame fits, exact to the
    // device pixel at any ratio; otherwise square and as tall as the
    // screen leaves it, but for the pixels a fractional ratio keeps free.
    const auto extents = *x.FrameExtents(plot);
    const int frameHeight = static_cast<int>(extents[2] + extents[3]);
    const auto client = x.GeometryOf(plot);
    EXPECT_EQ(client.width, client.height) << Where(x, plot);
    if (screen.PlotFits) {
        EXPECT_EQ(client.width, Device(500)) << Where(x, plot);
    } else {
        EXPECT_LT(client.height, Device(500)) << Where(x, plot);
        EXPECT_GE(client.height, screen.Size.height - frameHeight - Device(4) - 2)
            << Where(x, plot);
    }
    // The panel is never shown smaller.
    const auto panelClient = x.GeometryOf(panel);
    EXPECT_NEAR(panelClient.width, Device(315 - 8), 1) << Where(x, panel);
    EXPECT_NEAR(panelClient.height, Device(225 - 27), 1) << Where(x, panel);

    // Two frames can always be put in opposite corners, where they overlap
    // by what their widths and heights exceed the screen's by; at a
    // fractional ratio the program keeps a few pixels from the edges.
    const auto a = x.FrameOf(plot);
    const auto b = x.FrameOf(panel);
    const int kept = screen.Ratio == std::floor(screen.Ratio) ? 0 : Device(4) + 2;
    const long forced = ForcedOverlap(a, b, x.Screen(), kept);
    EXPECT_LE(Overlap(a, b), forced) << "plot " << Where(x, plot) << ", panel " << Where(x, panel);

    // After the default Draw both axes run from edge to edge of the plot's
    // client area, wherever the panel stands: the picture is whole.
    ClickPanel(Device(13 + 29), Device(7 + 13));
    // Raised over the panel, as a click on it would, so that all of it is seen.
    ASSERT_TRUE(Eventually([&] {
        x.Activate(plot);
        return x.IsAbove(plot, panel);
    }));
    const int w = client.width;
    const int h = client.height;
    ASSERT_TRUE(Eventually([&] { return AxesWhole(x.Capture(plot), w, h); }))
        << Where(x, plot) << "\n"
        << x.Output();
}

std::string Name(const testing::TestParamInfo<Screen>& info) {
    return info.param.Name;
}
INSTANTIATE_TEST_SUITE_P(
    , ScreenFit,
    testing::Values(
        // The plot moves left to the screen's edge; the panel gives way.
        Screen{"Small800x600", {800, 600}, {}, 1, true},
        // The 7-inch touch screen: the plot is shown smaller, the panel beside it.
        Screen{"Touch800x480", {800, 480}, {}, 1, false},
        Screen{"Vga640x480", {640, 480}, {}, 1, false},
        // The 3.5-inch display of a Raspberry Pi: the plot at 0.6, its
        // labels at the legible size.
        Screen{"Pi480x320", {480, 320}, {}, 1, false},
        // Projectors and laptops with scaling on.
        Screen{"Projector1024x768At1_5", {1024, 768}, {"QT_SCALE_FACTOR=1.5"}, 1.5, false},
        Screen{"Laptop1280x720At1_5", {1280, 720}, {"QT_SCALE_FACTOR=1.5"}, 1.5, false},
        // A factor for the screen itself, which Qt applies to its geometry.
        Screen{"Touch800x480ScreenFactor1_75",
               {800, 480},
               {"QT_SCREEN_SCALE_FACTORS=1.75"},
               1.75,
               false},
        // Room for the design at a ratio whose device pixels Qt would
        // otherwise let the window manager grant only in even numbers.
        Screen{"Large2560x1600At1_75", {2560, 1600}, {"QT_SCALE_FACTOR=1.75"}, 1.75, true}),
    Name);

// A scale setting the windows cannot be drawn at, which crashed Qt or left
// it showing nothing, is ignored with one line that names it: the program
// runs at scale 1, draws, and Exit ends it with status 0.
struct BadSetting {
    const char* Name;
    EnvironmentChanges Environment;
    std::string Resources;
    const char* Line;
};

void PrintTo(const BadSetting& s, std::ostream* out) {
    *out << s.Name;
}

class BadScaleSetting : public testing::TestWithParam<BadSetting>, public ProgramWindows {
protected:
    BadScaleSetting() : ProgramWindows(XSession::WindowManager::Openbox) {}
};

TEST_P(BadScaleSetting, IsIgnoredWithOneLineAndTheProgramRunsAtScaleOne) {
    if (!GetParam().Resources.empty())
        x.SetResources(GetParam().Resources);
    ASSERT_TRUE(Start({}, GetParam().Environment)) << x.Output() << x.Describe();
    const auto client = x.GeometryOf(plot);
    EXPECT_EQ(client.width, 500);
    EXPECT_EQ(client.height, 500);
    PressDraw();
    EXPECT_TRUE(PlotShows(375, 146, Pixel{160, 200, 0})) << x.Output();
    PressExit();
    EXPECT_EQ(x.WaitForExit(Patience), 0);
    // The program's one line; a sanitizer build may report below it.
    const std::string output = x.Output();
    const std::string line = std::string("linear-transform: ") + GetParam().Line + "\n";
    EXPECT_EQ(output.substr(0, line.size()), line) << output;
    const std::string rest = output.substr(std::min(line.size(), output.size()));
    EXPECT_TRUE(rest.empty() || rest.rfind("-----", 0) == 0) << output;
}

std::string SettingName(const testing::TestParamInfo<BadSetting>& info) {
    return info.param.Name;
}
INSTANTIATE_TEST_SUITE_P(
    , BadScaleSetting,
    testing::Values(
        BadSetting{"NegativeFactor",
                   {"QT_SCALE_FACTOR=-2"},
                   "",
                   "QT_SCALE_FACTOR=\"-2\" is ignored: a scale factor is a number from 0.125 "
                   "to 8."},
        BadSetting{"ZeroFactor",
                   {"QT_SCALE_FACTOR=0"},
                   "",
                   "QT_SCALE_FACTOR=\"0\" is ignored: a scale factor is a number from 0.125 to "
                   "8."},
        BadSetting{"UnreadableFactor",
                   {"QT_SCALE_FACTOR=1,5"},
                   "",
                   "QT_SCALE_FACTOR=\"1,5\" is ignored: a scale factor is a number from 0.125 "
                   "to 8."},
        BadSetting{"ScreenFactorBeyondTheRange",
                   {"QT_SCREEN_SCALE_FACTORS=inf"},
                   "",
                   "QT_SCREEN_SCALE_FACTORS=\"inf\" is ignored: a scale factor is a number "
                   "from 0.125 to 8."},
        // The display's own setting, read by Qt as it starts: Qt starts again
        // without it.
        BadSetting{"DisplayDpiBeyondTheRange",
                   {},
                   "Xft.dpi:\t9600\n",
                   "the display's scale settings are ignored: they give a device pixel ratio of "
                   "100, and a scale factor is a number from 0.125 to 8."}),
    SettingName);

} // namespace
