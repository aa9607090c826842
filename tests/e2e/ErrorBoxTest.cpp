// Field texts that look like markup, or are far too long, on the real binary:
// the error box comes, fits the screen and goes with OK, the program keeps
// working, and Exit ends it cleanly. How long the box takes is measured by
// the DrawStoppedByAPaste benchmark.

#include <gtest/gtest.h>

#include "ProgramWindows.h"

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

class TypedText : public testing::TestWithParam<FieldText>, public ProgramWindows {
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << "the windows did not appear"; }
};

TEST_P(TypedText, GivesAPromptBoxThatFitsTheScreenAndGoesWithOk) {
    const FieldText& field = GetParam();
    const auto [ax, ay] = OnPanel(46 + 20, 117 + 10); // EditA1
    if (field.pasted)
        x.Paste(ax, ay, field.text);
    else
        x.Retype(ax, ay, field.text);
    // The clock starts at the Draw press, not while a paste is still being laid out.
    ASSERT_TRUE(x.WaitUntilIdle(Patience)) << "the program stays busy with the text";

    PressDraw();
    const auto box = x.FindWindow("linear-transform");
    ASSERT_TRUE(box) << "no error box; the program "
                     << (x.Running() ? "is still running" : "has ended");

    const auto g = x.GeometryOf(*box);
    const auto screen = x.Screen();
    EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= screen.width &&
                g.y + g.height <= screen.height)
        << "box " << g.width << "x" << g.height << " at " << g.x << "," << g.y;

    // OK sits at the bottom right, the only button.
    x.Click(g.x + g.width - 50, g.y + g.height - 23);
    EXPECT_TRUE(x.WaitUntilGone("linear-transform")) << "OK left the box up";

    x.Retype(ax, ay, "-20");
    PressDraw();
    // A corner of the default transformed triangle.
    EXPECT_TRUE(PlotShows(375, 146, Pixel{160, 200, 0})) << "the next Draw did not draw";
    EXPECT_FALSE(x.Shows("linear-transform")) << "the next Draw showed a box";
    ASSERT_TRUE(x.Running());

    // Ending it the ordinary way lets the sanitizer build report what leaked.
    PressExit();
    EXPECT_EQ(x.WaitForExit(Patience), 0);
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
