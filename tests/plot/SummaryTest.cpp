// The spoken summary of a picture and its parts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "plot/SpeakingTime.h"
#include "plot/Summary.h"
#include "tests/plot/SpokenCases.h"

namespace {

using plot::Corners;
using plot::Facts;
using plot::View;
using plot::testing::Drawn;
using plot::testing::Identity;
using plot::testing::Scaled;
using plot::testing::Standard;
using plot::testing::Triangle;

TEST(LinearDeterminant, IsExactInSignAndRoundedInSize) {
    EXPECT_EQ(plot::LinearDeterminant(1, 0, 0, 1).Sign, 1);
    EXPECT_EQ(plot::LinearDeterminant(0, 1, 1, 0).Sign, -1);
    // 0.1·0.3 and 0.3·0.1 are the same product of doubles: exactly 0.
    EXPECT_EQ(plot::LinearDeterminant(0.1, 0.3, 0.1, 0.3).Sign, 0);
    // Products far beyond the double range, and a difference far below one
    // unit of either: exact all the same.
    const double big = 1e300;
    const double next = std::nextafter(big, 2 * big);
    const auto huge = plot::LinearDeterminant(big, big, big, next);
    EXPECT_EQ(huge.Sign, 1);
    EXPECT_EQ(plot::LinearDeterminant(big, next, big, big).Sign, -1);
    EXPECT_EQ(plot::LinearDeterminant(0.5, 0.866, -0.866, 0.5).Magnitude, "0 point 9 9 9 9 5 6");
    EXPECT_EQ(plot::LinearDeterminant(1e200, 0, 0, 1e200).Magnitude, "1 times 10 to the power 400");
}

struct SummaryCase {
    const char* name;
    Facts facts;
    const char* spoken;
};

std::vector<SummaryCase> Cases() {
    std::vector<SummaryCase> cases;
    cases.push_back({"default", Drawn(Standard, Triangle, Identity),
                     "x and y from minus 60 to 60. Axes in view, factor 10 to the power 1. "
                     "Triangle in view. Image lies exactly on the triangle."});
    cases.push_back({"a 60 degree turn with a move",
                     Drawn(Standard,
                           {{{8.66, -37.32},
                             {-28.299999999999997, 18.659999999999997},
                             {3.3500000000000005, 23.480000000000004}}},
                           {0.5, 0.866, -0.866, 0.5}),
                     "x and y from minus 60 to 60. Triangle in view. Image in view, not mirrored, "
                     "area 0 point 9 9 9 9 5 6 times the triangle's."});
    cases.push_back(
        {"a mirror that half leaves the view",
         Drawn(Standard, {{{-40, -5}, {20, 25}, {60, 12.5}}}, {2, 0, 0, -0.5}),
         "x and y from minus 60 to 60. Axes in view, factor 10 to the power 1. Triangle in view. "
         "Image in view except corner C, to the right, mirrored, area 1 times the triangle's."});
    cases.push_back({"a turn onto itself",
                     Drawn(Standard, {{Triangle[1], Triangle[2], Triangle[0]}}, {0, 1, 1, 0}),
                     "x and y from minus 60 to 60. Axes in view, factor 10 to the power 1. "
                     "Triangle in view. Image lies exactly on the triangle, mirrored."});
    {
        Facts f = Drawn({1e-300, 2e-300, 1e-300, 2e-300},
                        {{{1.2e-300, 3.9e-300}, {1.5e-300, 5.7e-300}, {1.7e-300, 3.3e-300}}},
                        {1e-300, 0, 0, 3});
        f.Triangle = Corners{{{1.2e-300, 1.3e-300}, {1.5e-300, 1.9e-300}, {1.7e-300, 1.1e-300}}};
        f.X.Exponent = f.Y.Exponent = -301;
        cases.push_back(
            {"1e-300 ranges", std::move(f),
             "x and y from 1 to 2 times 10 to the power minus 300. Image outside the view, above, "
             "not mirrored, area 3 times 10 to the power minus 300 times the triangle's."});
    }
    {
        Facts f = Drawn({1000, 1003.5, 10, 50}, Triangle, Identity);
        f.X.Exponent = 0;
        cases.push_back(
            {"ranges far from the axes", std::move(f),
             "x from 1000 to 1003 point 5, y from 10 to 50. Axes off the surface. Triangle outside "
             "the view, to the left. Image lies exactly on the triangle."});
    }
    {
        Facts f = Drawn(Standard, {{{-100, 0}, {100, 0}, {0, 1000}}}, {5, 0, 0, 5});
        cases.push_back({"an image larger than the view", std::move(f),
                         "x and y from minus 60 to 60. Triangle in view. Image across the view, "
                         "corner A, to the left, corner B, to the right, and corner C, above, not "
                         "mirrored, area 25 times the triangle's."});
    }
    {
        // The corner on column 499.625, which rounds to 500: one past the last.
        Facts f = Drawn(Standard, {{{-20, -10}, {10, 50}, {59.91, 25}}}, {1, 0, 0, 1});
        cases.push_back({"a corner a fraction of a pixel past the edge", std::move(f),
                         "x and y from minus 60 to 60. Axes in view, factor 10 to the power 1. "
                         "Triangle in view. Image in view except corner C, to the right, not "
                         "mirrored, area 1 times the triangle's."});
    }
    {
        Facts f;
        f.Error = "M2,1, '12abc' is not a valid number.";
        cases.push_back({"a field that is not a number", std::move(f),
                         "Empty plot. Stopped by the error M2,1, '12abc' is not a valid number."});
    }
    {
        Facts f;
        f.Error = "Floating point division by zero.";
        cases.push_back({"a range with equal ends", std::move(f),
                         "Empty plot. Stopped by the error Floating point division by zero."});
    }
    {
        Facts f = Scaled({60, -60, -60, 60});
        f.X.Line = true;
        f.Error = "Floating point division by zero.";
        cases.push_back({"a reversed x range", std::move(f),
                         "x from 60 to minus 60, y from minus 60 to 60. x axis in view, without "
                         "ticks. Stopped by the error Floating point division by zero."});
    }
    {
        Facts f = Scaled({-60, 60, 1e7, 1e7 + 1});
        f.Error = "Invalid floating point operation.";
        cases.push_back({"a y range too far from 0", std::move(f),
                         "x from minus 60 to 60, y from 1 to 1 times 10 to the power 7. Stopped by "
                         "the error Invalid floating point operation."});
    }
    {
        Facts f = Drawn(Standard, {{{1e300, 0}, {10, 50}, {30, 25}}}, {1e300, 0, 0, 1});
        f.ImageDrawn = false;
        f.Error = "Invalid floating point operation.";
        cases.push_back({"an image too far off to draw", std::move(f),
                         "x and y from minus 60 to 60. Triangle in view. Image in view except "
                         "corner A, to the right, not fully drawn, not mirrored. Stopped by the "
                         "error Invalid floating point operation."});
    }
    return cases;
}

TEST(Summary, SaysWhatIsSeenAndWhereEveryCornerWentInWordsAVoiceReadsRight) {
    for (const SummaryCase& c : Cases())
        EXPECT_EQ(plot::Summary(c.facts), c.spoken) << c.name;
}

TEST(Parts, AreTheDrawnPartsInOrderRoundedFirstAndExactOnRequest) {
    const std::vector<SummaryCase> cases = Cases();
    const std::vector<plot::Part> parts = plot::Parts(cases[1].facts);
    std::vector<std::string> names;
    for (const plot::Part& p : parts)
        names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "x axis", "y axis", "triangle", "corner A, x minus 20, y minus 10",
                         "corner B, x 10, y 50", "corner C, x 30, y 25", "image",
                         "image of corner A, x 8 point 7, y minus 37 point 3",
                         "image of corner B, x minus 28 point 3, y 18 point 7",
                         "image of corner C, x 3 point 4, y 23 point 5"}));
    EXPECT_EQ(parts[0].Detail, "Along y 0, x from minus 60 to 60, in view, ticks at whole "
                               "multiples of 10 to the power 1, labelled with the multiple, factor "
                               "label 10 to the power 1.");
    EXPECT_EQ(parts[0].Exact, "x axis exactly, along y 0, from x minus 60 to 60.");
    EXPECT_EQ(parts[3].Detail, "In view.");
    EXPECT_EQ(parts[3].Exact, "corner A, exactly x minus 20, y minus 10.");
    EXPECT_EQ(parts[8].Exact, "image of corner B, exactly x minus 28 point 2 9 9 9 9 9 9 9 9 9 9 9 "
                              "9 9 7, y 18 point 6 5 9 9 9 9 9 9 9 9 9 9 9 9 7.");
    EXPECT_EQ(parts[6].Detail,
              "Image in view, not mirrored, area 0 point 9 9 9 9 5 6 times the triangle's.");
    EXPECT_EQ(parts[2].Exact, "triangle exactly, A, x minus 20, y minus 10. B, x 10, y 50. C, x "
                              "30, y 25.");

    // A corner off the surface says which way it lies.
    const std::vector<plot::Part> wide = plot::Parts(cases[6].facts);
    EXPECT_EQ(wide[8].Name, "image of corner B, x 100, y 0");
    EXPECT_EQ(wide[8].Detail, "Outside the view, to the right.");

    // After an error, what the drawing got to.
    EXPECT_TRUE(plot::Parts(cases[8].facts).empty());
    const std::vector<plot::Part> reversed = plot::Parts(cases[10].facts);
    ASSERT_EQ(reversed.size(), 1u);
    EXPECT_EQ(reversed[0].Detail,
              "Along y 0, x from 60 to minus 60, in view, drawing stopped before its ticks.");
}

TEST(Summary, FitsItsTimeWhateverTheNumbers) {
    std::vector<SummaryCase> cases = Cases();
    for (const Facts& f : plot::testing::HardCases())
        cases.push_back({"hard", f, ""});
    for (const SummaryCase& c : cases) {
        const std::string summary = plot::Summary(c.facts);
        // The range and an error always stay; everything else only as time allows.
        Facts kept;
        kept.Range = c.facts.Range;
        kept.Mapping = c.facts.Mapping;
        kept.Error = c.facts.Error;
        const double always = plot::SpeakingSeconds("notification " + plot::Summary(kept));
        EXPECT_LE(plot::SpeakingSeconds("notification " + summary),
                  std::max(plot::SummarySeconds, always))
            << c.name << ": " << summary;
        // Nothing a voice reads as a letter e between digits, nor a decimal
        // point, nor a colon or semicolon of our own.
        const std::string own = summary.substr(0, summary.find("Stopped by the error"));
        for (const char* unread : {"e-", "e+", ";", ":", "."}) {
            for (auto at = own.find(unread); at != std::string::npos;
                 at = own.find(unread, at + 1)) {
                if (std::string(unread) == "." && (at + 1 == own.size() || own[at + 1] == ' '))
                    continue; // a full stop
                ADD_FAILURE() << c.name << ": " << unread << " in " << summary;
            }
        }
    }
}

} // namespace
