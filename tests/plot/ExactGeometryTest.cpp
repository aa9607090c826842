// Exact geometry on the values a drawing stored.

#include <gtest/gtest.h>

#include "plot/ExactGeometry.h"

namespace {

using plot::View;

TEST(Visibility, FollowsTheSurfacesColumnsAndRowsAsTheMappingRoundsThem) {
    const View view{-60, 60, -60, 60};
    const auto lands = [](const View& v, plot::Point p) {
        const auto mapping = plot::PixelMapping::Of(v.XMin, v.XMax, v.YMin, v.YMax, 500, 500);
        return plot::Lands(mapping, p);
    };
    using plot::Offside;
    EXPECT_EQ(lands(view, {-60, 60}), (Offside{0, 0})); // column 0, row 0
    EXPECT_EQ(lands(view, {60, 0}), (Offside{1, 0}));   // column 500
    EXPECT_EQ(lands(view, {0, -60}), (Offside{0, 1}));  // row 500
    // Columns 499.625 and 499.50000000000006 round to 500, one past the
    // last; 499.37500000000006 stays on the surface.
    EXPECT_EQ(lands(view, {59.91, 0}), (Offside{1, 0}));
    EXPECT_EQ(lands(view, {59.88, 0}), (Offside{1, 0}));
    EXPECT_EQ(lands(view, {59.85, 0}), (Offside{0, 0}));
    EXPECT_EQ(lands(view, {-60.2, 60.2}), (Offside{-1, -1})); // columns and rows -0.83
    EXPECT_EQ(lands(view, {1e300, -1e300}), (Offside{1, 1})); // far beyond 32 bits
    EXPECT_TRUE(lands({60, -60, -60, 60}, {60, 0}).On());     // mirrored: x = 60 on column 0
    EXPECT_EQ(lands({60, -60, -60, 60}, {-60, 0}), (Offside{1, 0}));

    // All corners outside, but a side crosses the view.
    EXPECT_TRUE(plot::Meets(view, {{{-100, 0}, {100, 0}, {0, 1000}}}));
    // A triangle round the whole view.
    EXPECT_TRUE(plot::Meets(view, {{{-1000, -1000}, {1000, -1000}, {0, 1000}}}));
    // Its bounding box overlaps the view, its sides pass by a corner.
    EXPECT_FALSE(plot::Meets(view, {{{50, 100}, {100, 50}, {100, 100}}}));
    EXPECT_TRUE(plot::Meets(view, {{{50, 70}, {70, 50}, {100, 100}}}));
    // Flat triangles: a segment passing by, a segment crossing, a point.
    EXPECT_FALSE(plot::Meets(view, {{{50, 100}, {75, 75}, {100, 50}}}));
    EXPECT_TRUE(plot::Meets(view, {{{-100, 0}, {0, 0}, {100, 0}}}));
    EXPECT_TRUE(plot::Meets(view, {{{1, 1}, {1, 1}, {1, 1}}}));
    EXPECT_FALSE(plot::Meets(view, {{{61, 1}, {61, 1}, {61, 1}}}));
}

} // namespace
