#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/e2e/ProgramWindows.h"
#include "tests/e2e/ScreenChecks.h"

// A screen that changes while the program runs, as when a teacher plugs a
// laptop into a projector: on an Xephyr display under openbox the screen
// goes from 1280 × 1024 to 640 × 480 and back, and the windows follow each
// time as at start-up.

namespace {

using namespace screen_checks;

class ScreenChange : public testing::Test, public ProgramWindows {
protected:
    ScreenChange()
        : ProgramWindows(XSession::WindowManager::Openbox, XSession::ScreenSize{1280, 1024},
                         XSession::Server::Xephyr) {}

    void SetUp() override {
        ASSERT_TRUE(Start()) << x.Output() << x.Describe();
        for (const Window window : {plot, panel})
            ASSERT_TRUE(Poll([&] { return x.FrameExtents(window).has_value(); }, Patience));
        // The default Draw, which every step must show whole.
        PressDraw();
    }

    // Both windows as designed: the plot's frame at (400, 40) round a
    // 500 × 500 client area, the panel's at (78, 105).
    bool AsDesigned() {
        const auto plotFrame = x.FrameOf(plot);
        const auto client = x.GeometryOf(plot);
        const auto panelFrame = x.FrameOf(panel);
        return plotFrame.x == 400 && plotFrame.y == 40 && client.width == 500 &&
               client.height == 500 && panelFrame.x == 78 && panelFrame.y == 105;
    }

    // Both frames on the screen, covering each other no more than the
    // screen forces (unless the user put them over each other), and the
    // plot's picture whole in its client area.
    bool Follows(bool byHand = false) {
        if (!OnTheScreen(x, plot) || !OnTheScreen(x, panel))
            return false;
        const auto a = x.FrameOf(plot);
        const auto b = x.FrameOf(panel);
        if (!byHand && Overlap(a, b) > ForcedOverlap(a, b, x.Screen(), 0))
            return false;
        const auto client = x.GeometryOf(plot);
        if (client.width != client.height)
            return false;
        x.Activate(plot);
        return x.IsAbove(plot, panel) && AxesWhole(x.Capture(plot), client.width, client.height);
    }

    std::string Both() {
        return "plot " + Where(x, plot) + ", panel " + Where(x, panel) + "\n" + x.Output();
    }
};

TEST_F(ScreenChange, TheWindowsFollowTheScreenDownAndBackUp) {
    ASSERT_TRUE(Eventually([&] { return AsDesigned(); })) << Both();

    // The projector: the plot is shown smaller, whole and as tall as the
    // screen leaves it, the panel gives way.
    ASSERT_TRUE(x.ResizeScreen({640, 480}));
    EXPECT_TRUE(Eventually([&] { return Follows() && x.GeometryOf(plot).height < 500; })) << Both();
    const auto extents = *x.FrameExtents(plot);
    EXPECT_EQ(x.GeometryOf(plot).height, 480 - extents[2] - extents[3]) << Both();

    // In between, where the plot fits again but not where it was designed.
    ASSERT_TRUE(x.ResizeScreen({1024, 768}));
    EXPECT_TRUE(Eventually([&] { return Follows() && x.GeometryOf(plot).width == 500; })) << Both();

    // Unplugged: both windows where and as they were designed.
    ASSERT_TRUE(x.ResizeScreen({1280, 1024}));
    EXPECT_TRUE(Eventually([&] { return AsDesigned() && Follows(); })) << Both();
}

TEST_F(ScreenChange, AWindowMovedByHandStaysWhereTheUserPutItWhileItFits) {
    ASSERT_TRUE(Eventually([&] { return AsDesigned(); })) << Both();
    // Moved by the user near the top-left corner, where it still fits on
    // 1024 × 768. Openbox takes the position asked for as the client
    // area's, or, on a busy machine, now and then as the frame's: wherever
    // the frame lands is the user's choice.
    const auto extents = *x.FrameExtents(plot);
    x.Move(plot, 20 + static_cast<int>(extents[0]), 20 + static_cast<int>(extents[2]));
    XSession::Geometry chosen{};
    ASSERT_TRUE(Eventually([&] {
        const auto before = x.FrameOf(plot);
        x.Settle();
        chosen = x.FrameOf(plot);
        return chosen.x < 100 && chosen.y < 100 && chosen.x == before.x && chosen.y == before.y;
    })) << Both();
    ASSERT_TRUE(x.ResizeScreen({1024, 768}));
    // Both still fit where they stand, over each other as the user left them.
    EXPECT_TRUE(Eventually([&] { return Follows(true); })) << Both();
    EXPECT_EQ(x.FrameOf(plot).x, chosen.x) << Both();
    EXPECT_EQ(x.FrameOf(plot).y, chosen.y) << Both();
    // Back on the large screen it stays there too.
    ASSERT_TRUE(x.ResizeScreen({1280, 1024}));
    EXPECT_TRUE(Eventually([&] {
        return Follows(true) && x.FrameOf(plot).x == chosen.x && x.FrameOf(plot).y == chosen.y;
    })) << Both();
    // On 640 × 480 it no longer fits there: the windows follow as at start-up.
    ASSERT_TRUE(x.ResizeScreen({640, 480}));
    EXPECT_TRUE(Eventually([&] { return Follows() && x.GeometryOf(plot).height < 500; })) << Both();
}

} // namespace
