// Drawings for the tests of the picture in words: the default, hard numbers, and many transforms.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "plot/Facts.h"

namespace plot::testing {

inline const View Standard{-60, 60, -60, 60};
inline const Corners Triangle{{{-20, -10}, {10, 50}, {30, 25}}};
inline const std::array<double, 4> Identity{1, 0, 0, 1};

// A drawing that got as far as setting the scale for this range.
inline Facts Scaled(View range) {
    Facts f;
    f.Range = range;
    f.Mapping = PixelMapping::Of(range.XMin, range.XMax, range.YMin, range.YMax, SurfacePixels,
                                 SurfacePixels);
    return f;
}

// A whole drawing: both axes with the step of ten, the default triangle and
// this image of it under a transform with this linear part.
inline Facts Drawn(View range, Corners image, std::array<double, 4> linear) {
    Facts f = Scaled(range);
    f.X = {true, 1};
    f.Y = {true, 1};
    f.Triangle = Triangle;
    f.Image = image;
    f.ImageDrawn = true;
    f.Linear = linear;
    return f;
}

// The image of a triangle under the matrix rows (a, b), (c, d), (e, f),
// with the arithmetic of the plot's transform left aside: only what the
// words say of it matters here.
inline Facts Transformed(View range, Corners triangle, std::array<double, 6> m) {
    Corners image;
    for (std::size_t i = 0; i < 3; ++i)
        image[i] = {triangle[i].X * m[0] + triangle[i].Y * m[2] + m[4],
                    triangle[i].X * m[1] + triangle[i].Y * m[3] + m[5]};
    Facts f = Drawn(range, image, {m[0], m[1], m[2], m[3]});
    f.Triangle = triangle;
    return f;
}

// The longest words there are: negative numbers of six digits, powers of
// ten, every corner off the surface, an error quoting forty one-letter words.
inline std::vector<Facts> HardCases() {
    std::vector<Facts> cases;
    const double far = -1.23456789e-300;
    Facts longest = Drawn({far, -far * 2, far * 3, -far * 4},
                          {{{-1.234567e299, -2.345678e299}, {far, far}, {-3.456789e299, far}}},
                          {-1.23456e-200, 1, -1.5e100, 7});
    longest.Triangle = longest.Image;
    longest.Triangle->at(0).X = 0;
    longest.X.Exponent = -301;
    longest.Y.Exponent = -300;
    longest.ImageDrawn = false;
    longest.Error = "Invalid floating point operation.";
    cases.push_back(longest);
    Facts wide = Drawn({-1.7976931348623157e308, 1.7976931348623157e308, -1e308, 1e308},
                       {{{-123456.7, 2.3e307}, {-9.87654e306, -1e308}, {1.5e308, 6e-300}}},
                       {-0.000123457, 12345.6, -98765.4, 0.00987654});
    wide.X.Exponent = 30;
    wide.Y.Exponent = 30;
    cases.push_back(wide);
    Facts quoting;
    quoting.Error = "M2,1, 'a b c d e f g h i j k l m n o p q r \u2026s t' is not a valid number.";
    cases.push_back(quoting);
    return cases;
}

// Many transforms of the default triangle and a few others, as a student
// tries them: turns by every 15 degrees, shears, stretches, mirrors, moves
// and views of several sizes, in and out of view.
inline std::vector<Facts> Corpus() {
    std::vector<Facts> corpus;
    const std::array<View, 4> views = {Standard, View{-6, 6, -6, 6}, View{0, 1000, -300, 700},
                                       View{-0.5, 0.5, -0.25, 0.75}};
    const std::array<Corners, 3> triangles = {Triangle, Corners{{{0, 0}, {4, 0}, {0, 3}}},
                                              Corners{{{-0.125, 0.2}, {0.33, -0.1}, {0.05, 0.4}}}};
    const std::array<std::array<double, 2>, 4> moves = {
        {{0, 0}, {10, -15}, {-2.5, 37.75}, {55, 58}}};
    for (const View& view : views) {
        for (const Corners& triangle : triangles) {
            for (int degrees = 0; degrees < 360; degrees += 15) {
                const double a = degrees * std::numbers::pi / 180;
                const auto& move = moves[static_cast<std::size_t>(degrees / 15) % moves.size()];
                corpus.push_back(Transformed(
                    view, triangle,
                    {std::cos(a), std::sin(a), -std::sin(a), std::cos(a), move[0], move[1]}));
            }
            for (const auto& m : std::vector<std::array<double, 6>>{{1, 0, 0.5, 1, 0, 0},
                                                                    {2, 0, 0, 0.5, 0, 0},
                                                                    {-1, 0, 0, 1, 3, 0},
                                                                    {0, 1, 1, 0, -7.25, 1},
                                                                    {3, 1, 2, 1, 0, 0},
                                                                    {1.5, 0, 0, 1.5, 40, 40},
                                                                    {0.1, 0, 0, 0.1, 0, 0}})
                corpus.push_back(Transformed(view, triangle, m));
        }
    }
    return corpus;
}

} // namespace plot::testing
