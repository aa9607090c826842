// The facts of a drawing: what it has put on the surface since it was cleared, as far as it got.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "plot/PixelMapping.h"

namespace plot {

// A point in world coordinates.
struct Point {
    double X = 0;
    double Y = 0;
    bool operator==(const Point&) const = default;
};
using Corners = std::array<Point, 3>;

// The world rectangle the surface shows: XMin…XMax across, YMin…YMax up.
struct View {
    double XMin = 0;
    double XMax = 0;
    double YMin = 0;
    double YMax = 0;
};

// The surface's size in pixels, as every drawing has it.
constexpr int SurfacePixels = 500;

// What one drawing has put on the surface since it was cleared, as far as it got.
struct Facts {
    struct AxisState {
        bool Line = false;                    // the axis line is drawn
        std::optional<std::int32_t> Exponent; // its ticks and factor label are drawn
    };
    std::optional<View> Range; // the scale is set
    PixelMapping Mapping;      // and maps the range onto the surface so
    AxisState X, Y;
    std::optional<Corners> Triangle;             // the triangle is drawn
    std::optional<Corners> Image;                // its image is computed
    bool ImageDrawn = false;                     // and drawn
    std::optional<std::array<double, 4>> Linear; // m11, m12, m21, m22 of the transform
    std::optional<std::string> Error;            // the message of the error that ended it
};

} // namespace plot
