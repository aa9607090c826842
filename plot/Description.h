// The picture in words, kept step by step as the drawing goes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plot/Summary.h"

// What the plot shows, in words, kept step by step as the drawing goes.
namespace plot {

// The steps of a drawing that change what the plot shows, each reported
// once it has completed.
struct Cleared {};
// The scale is set from this range, with this mapping onto the surface.
struct Scaled {
    double XMin, XMax, YMin, YMax;
    PixelMapping Mapping;
};
enum class Axis { X, Y };
// An axis line, before its ticks and labels.
struct AxisLineDrawn {
    Axis Which;
};
struct AxisDrawn {
    Axis Which;
    std::int32_t Exponent; // of the step, as the factor label shows it
};
// The first triangle after a clearing is the triangle, the next its image.
struct TriangleDrawn {
    plot::Corners Corners;
};
// The image's corners, computed by a transform with this linear part (the
// upper-left 2×2 block: m11, m12, m21, m22).
struct ImageComputed {
    plot::Corners Corners;
    std::array<double, 4> Linear;
};
// The command that drew ended with an error, whose message this is.
struct Failed {
    std::string Message;
};
using Step =
    std::variant<Cleared, Scaled, AxisLineDrawn, AxisDrawn, TriangleDrawn, ImageComputed, Failed>;

// What has been drawn since the surface was last cleared.
class Description {
public:
    void Add(const Step& step);

    // What the surface shows as a listener takes it in, within seconds
    // (plot::Summary): "Empty plot." after a clearing; then the range, the
    // axes, the triangle and its image as far as the drawing got, and the
    // error that ended the last command since the clearing, if any. UTF-8.
    std::string Words() const;
    // The parts drawn, rounded and exact (plot::Parts).
    std::vector<plot::Part> Parts() const;
    // What has been drawn, as the words are made from it.
    const plot::Facts& Drawn() const { return m_facts; }

private:
    plot::Facts m_facts;
    int m_triangles = 0;
};

} // namespace plot
