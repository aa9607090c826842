// The words of numbers for the ear: rounded to what the plot shows, or exact.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "plot/SpokenNumbers.h"

namespace {

TEST(SpokenNumber, IsRoundedWrittenOutAndFreeOfExponents) {
    const struct {
        double value;
        std::optional<int> place;
        const char* spoken;
    } cases[] = {
        {-60, {}, "minus 60"},
        {0, {}, "0"},
        {-0.0, {}, "0"},
        {-28.299999999999997, {}, "minus 28 point 3"},
        {18.659999999999997, -1, "18 point 7"},
        {3.3500000000000005, -1, "3 point 4"},
        {0.25, -1, "0 point 2"}, // a tie goes to the even digit
        {0.04, -1, "0"},
        {0.06, -1, "0 point 1"},
        {-0.05, -1, "minus 0 point 1"}, // the double is a little beyond half a unit
        {123456.7, {}, "123457"},
        {999999.6, {}, "1 times 10 to the power 6"},
        {1234567, {}, "1 point 2 3 4 5 7 times 10 to the power 6"},
        {1234567, 2, "1 point 2 3 4 6 times 10 to the power 6"},
        {0.001, {}, "0 point 0 0 1"},
        {0.00099, {}, "9 point 9 times 10 to the power minus 4"},
        {1e-300, {}, "1 times 10 to the power minus 300"},
        {-1e-7, {}, "minus 1 times 10 to the power minus 7"},
        {std::numeric_limits<double>::max(), {}, "1 point 7 9 7 6 9 times 10 to the power 308"},
        {std::numeric_limits<double>::denorm_min(),
         {},
         "4 point 9 4 0 6 6 times 10 to the power minus 324"},
        {5e-324, 300, "0"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {150, 2, "200"},
        {149, 2, "100"},
        {50, 2, "0"}, // a tie: 0 is even
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plot::Number(c.value, c.place), c.spoken)
            << c.value << " at place " << c.place.value_or(999);
    }
}

TEST(SpokenNumber, PixelPlaceIsThePowerOfTenBelowOnePixel) {
    EXPECT_EQ(plot::PixelPlace(-60, 60, 500), -1); // 0.24 world units a pixel
    EXPECT_EQ(plot::PixelPlace(0, 500, 500), 0);
    EXPECT_EQ(plot::PixelPlace(60, -60, 500), -1);
    EXPECT_EQ(plot::PixelPlace(1e-300, 2e-300, 500), -303);
    EXPECT_EQ(plot::PixelPlace(-1.7e308, 1.7e308, 500), 305);
    EXPECT_EQ(plot::PixelPlace(10, 10, 500), std::nullopt);
}

TEST(ExactNumber, KeepsEveryDigitAndSaysThePowerInWords) {
    EXPECT_EQ(plot::ExactNumber(-28.299999999999997),
              "minus 28 point 2 9 9 9 9 9 9 9 9 9 9 9 9 9 7");
    EXPECT_EQ(plot::ExactNumber(1e-300), "1 times 10 to the power minus 300");
    EXPECT_EQ(plot::ExactNumber(1.5e21), "1 point 5 times 10 to the power 21");
    EXPECT_EQ(plot::ExactNumber(-1e-7), "minus 1 times 10 to the power minus 7");
    EXPECT_EQ(plot::ExactNumber(-0.0), "0");
    EXPECT_EQ(plot::ExactNumber(4.94e-324), "5 times 10 to the power minus 324");
}

} // namespace
