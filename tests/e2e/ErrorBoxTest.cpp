// Field texts that look like markup, or are far too long, on the real binary:
// the error box comes at once, fits the screen and goes with OK, the program
// keeps working, and Exit ends it cleanly.

#include <gtest/gtest.h>

#include "XSession.h"

using namespace std::chrono_literals;

namespace {

struct FieldText {
    const char* name;
    std::string text;
    bool pasted;
};

void PrintTo(const FieldText& field, std::ostream* out) {
    *out << field.name;
}

std::string Repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

class TypedText : public testing::TestWithParam<FieldText> {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Launch()) << "the windows did not appear";
        plot = *x.FindWindow("Linear Transform");
        panel = *x.FindWindow("Control panel");
    }

    // A point given in the panel's client coordinates, on the screen.
    std::pair<int, int> OnPanel(int px, int py) {
        const auto g = x.GeometryOf(panel);
        return {g.x + px, g.y + py};
    }
    void PressDraw() {
        const auto [sx, sy] = OnPanel(13 + 29, 7 + 13);
        x.Click(sx, sy);
    }
    bool PlotShowsTheTransformedTriangle() {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            const auto image = x.Capture(plot);
            // A corner of the default transformed triangle.
            if (image.size() == std::size_t{500} * 500 &&
                image[146 * 500 + 375] == XSession::Pixel{160, 200, 0})
                return true;
            x.Settle();
        }
        return false;
    }

    XSession x;
    Window plot = 0;
    Window panel = 0;
};

TEST_P(TypedText, GivesAPromptBoxThatFitsTheScreenAndGoesWithOk) {
    const FieldText& field = GetParam();
    const auto [ax, ay] = OnPanel(46 + 20, 117 + 10); // EditA1
    if (field.pasted)
        x.Paste(ax, ay, field.text);
    else
        x.Retype(ax, ay, field.text);
    // The clock starts at the Draw press, not while a paste is still being laid out.
    ASSERT_TRUE(x.WaitUntilIdle(60s)) << "the program stays busy with the text";

    const auto start = std::chrono::steady_clock::now();
    PressDraw();
    const auto box = x.FindWindow("linear-transform", 1s);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(box) << "no error box within a second; the program "
                     << (x.Running() ? "is still running" : "has ended");
    EXPECT_LE(waited, 1s) << "the box took "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()
                          << " ms";

    const auto g = x.GeometryOf(*box);
    const auto screen = x.Screen();
    EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= screen.width &&
                g.y + g.height <= screen.height)
        << "box " << g.width << "x" << g.height << " at " << g.x << "," << g.y;

    // OK sits at the bottom right, the only button.
    x.Click(g.x + g.width - 50, g.y + g.height - 23);
    EXPECT_FALSE(x.FindWindow("linear-transform", 300ms)) << "OK left the box up";

    x.Retype(ax, ay, "-20");
    PressDraw();
    EXPECT_TRUE(PlotShowsTheTransformedTriangle()) << "the next Draw did not draw";
    EXPECT_FALSE(x.FindWindow("linear-transform", 100ms)) << "the next Draw showed a box";
    ASSERT_TRUE(x.Running());

    // Ending it the ordinary way lets the sanitizer build report what leaked.
    const auto [ex, ey] = OnPanel(78 + 29, 7 + 13);
    x.Click(ex, ey);
    EXPECT_EQ(x.WaitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, TypedText,
    testing::Values(FieldText{"ImageOfAnEndlessDevice", "<img src=\"/dev/zero\">", false},
                    FieldText{"SixteenNestedTables", Repeated("<table><tr><td>", 240), false},
                    FieldText{"Bold", "<b>5</b>", false},
                    // Markup, entities, tabs and line breaks, 100 kB of it.
                    FieldText{"HundredKilobytePaste",
                              Repeated("<b>5</b> &lt;img src=\"/dev/zero\"&gt;\t1e5\n", 100000),
                              true}),
    [](const testing::TestParamInfo<FieldText>& info) { return std::string(info.param.name); });

} // namespace
