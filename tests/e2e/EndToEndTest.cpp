#include <gtest/gtest.h>

#include "XSession.h"

using namespace std::chrono_literals;

namespace {

using Pixel = XSession::Pixel;
const Pixel White{255, 255, 255};
const Pixel Red{255, 0, 0};
const Pixel Lime{160, 200, 0};

class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Launch()) << "the windows did not appear";
        plot = *x.FindWindow("Linear Transform");
        panel = *x.FindWindow("Control panel");
    }

    // Clicks a point given in the panel's client coordinates.
    void ClickPanel(int px, int py) {
        const auto g = x.GeometryOf(panel);
        x.Click(g.x + px, g.y + py);
    }
    void RetypeField(int px, int py, const std::string& text) {
        const auto g = x.GeometryOf(panel);
        x.Retype(g.x + px, g.y + py, text);
    }
    void PressDraw() { ClickPanel(13 + 29, 7 + 13); }
    void PressExit() { ClickPanel(78 + 29, 7 + 13); }

    // Painting lags behind the events that cause it: wait for what should show.
    template <class Predicate> bool Eventually(Predicate shows) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!shows()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            x.Settle();
        }
        return true;
    }
    bool PlotIsWhite() {
        return Eventually([&] { return AllWhite(x.Capture(plot)); });
    }
    bool PlotShows(int px, int py, Pixel colour) {
        return Eventually([&] {
            const auto image = x.Capture(plot);
            return image.size() == 500u * 500u && At(image, px, py) == colour;
        });
    }

    Pixel At(const std::vector<Pixel>& image, int px, int py) { return image[py * 500 + px]; }
    bool AllWhite(const std::vector<Pixel>& image) {
        for (const Pixel& p : image)
            if (!(p == White))
                return false;
        return !image.empty();
    }

    XSession x;
    Window plot = 0;
    Window panel = 0;
};

TEST_F(EndToEnd, StartsWithAWhitePlotAtItsPlaceAndThePanel) {
    const auto g = x.GeometryOf(plot);
    EXPECT_EQ(g.x, 400);
    EXPECT_EQ(g.y, 40);
    EXPECT_EQ(g.width, 500);
    EXPECT_EQ(g.height, 500);
    EXPECT_TRUE(PlotIsWhite());
    EXPECT_FALSE(x.FindWindow("2D - Curves", 100ms));
}

TEST_F(EndToEnd, ExitEndsWithCodeZero) {
    PressExit();
    EXPECT_EQ(x.WaitForExit(10s), 0);
}

TEST_F(EndToEnd, ClosingThePanelLeavesThePlotUntilItIsClosed) {
    x.Close(panel);
    EXPECT_FALSE(x.IsMapped(panel));
    EXPECT_TRUE(x.Running());
    EXPECT_TRUE(x.IsMapped(plot));
    x.Close(plot);
    EXPECT_EQ(x.WaitForExit(10s), 0);
}

TEST_F(EndToEnd, DrawShowsTheDefaultPicture) {
    PressDraw();
    ASSERT_TRUE(PlotShows(375, 146, Lime));
    const auto image = x.Capture(plot);
    EXPECT_TRUE(At(image, 10, 250) == Red);
    EXPECT_TRUE(At(image, 250, 490) == Red);
    EXPECT_TRUE(At(image, 42, 247) == Red);
    for (const auto& [px, py] : {std::pair{167, 292}, {292, 42}, {375, 146}})
        EXPECT_TRUE(At(image, px, py) == Lime) << px << "," << py;
}

TEST_F(EndToEnd, TypedTextWithATrailingSpaceIsTheNumber) {
    RetypeField(46 + 20, 117 + 10, "-20 "); // EditA1
    PressDraw();
    // Vertex A at x = −20 is the corner at column 167; read as 20 it would be at 333.
    EXPECT_TRUE(PlotShows(167, 292, Lime));
    EXPECT_FALSE(x.FindWindow("linear-transform", 300ms)) << "an error box appeared";
}

TEST_F(EndToEnd, EqualEndsShowTheBoxAndTheNextDrawWorks) {
    RetypeField(208 + 20, 33 + 10, "10"); // EditX1
    RetypeField(260 + 20, 33 + 10, "10"); // EditX2
    PressDraw();
    ASSERT_TRUE(x.FindWindow("linear-transform")) << "no error box";
    x.Key("Return");
    EXPECT_FALSE(x.FindWindow("linear-transform", 300ms));
    EXPECT_TRUE(PlotIsWhite());
    RetypeField(208 + 20, 33 + 10, "-60");
    RetypeField(260 + 20, 33 + 10, "60");
    PressDraw();
    EXPECT_TRUE(PlotShows(375, 146, Lime));
    EXPECT_TRUE(x.Running());
}

TEST_F(EndToEnd, ASideFromFarAboveToFarBelowCrossesEveryRowAtItsColumn) {
    // A = (−36, 240060) and B = (36, −239940): side A–B runs from pixel
    // (100, −1000000) to (400, 1000000), through column 250 on every row.
    RetypeField(46 + 20, 117 + 10, "-36");     // EditA1
    RetypeField(98 + 20, 117 + 10, "240060");  // EditA2
    RetypeField(46 + 20, 143 + 10, "36");      // EditB1
    RetypeField(98 + 20, 143 + 10, "-239940"); // EditB2
    PressDraw();
    const auto crossesAt250 = [&] {
        const auto image = x.Capture(plot);
        if (image.size() != 500u * 500u)
            return false;
        for (int row = 0; row < 500; ++row) {
            int near = 0;
            for (int column = 150; column < 350; ++column) {
                if (!(At(image, column, row) == Lime))
                    continue;
                if (column < 249 || column > 251)
                    return false;
                ++near;
            }
            if (near == 0)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(Eventually(crossesAt250));
    EXPECT_FALSE(x.FindWindow("linear-transform", 300ms)) << "an error box appeared";
}

TEST_F(EndToEnd, ACommaShowsTheBox) {
    RetypeField(156 + 20, 117 + 10, "1,5"); // EditT11
    PressDraw();
    ASSERT_TRUE(x.FindWindow("linear-transform")) << "no error box";
    x.Key("Return");
    EXPECT_TRUE(PlotIsWhite());
}

} // namespace
