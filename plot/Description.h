#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What the plot shows, in words, kept step by step as the drawing goes.
namespace picture {

// A corner of a triangle in world coordinates.
struct Corner {
    double X;
    double Y;
};

// The steps of a drawing that change what the plot shows, each reported
// once it has completed.
struct Cleared {};
struct Scaled {
    double XMin, XMax, YMin, YMax;
};
enum class Axis { X, Y };
struct AxisDrawn {
    Axis Which;
    std::int32_t Exponent; // of the step, as the factor label shows it
};
struct TriangleDrawn {
    std::array<Corner, 3> Corners;
};
// The command that drew ended with an error, whose message this is.
struct Failed {
    std::string Message;
};
using Step = std::variant<Cleared, Scaled, AxisDrawn, TriangleDrawn, Failed>;

// What has been drawn since the surface was last cleared.
class Description {
public:
    void Add(const Step& step);

    // "Empty plot." after a clearing, then the viewing range, each axis's
    // step as its factor label shows it, the first triangle's corners A, B, C
    // and each later one's, the image, A′, B′, C′, in world coordinates as the
    // shortest decimals that read back as the same doubles; and the error
    // that ended the last command since the clearing, if any. UTF-8.
    std::string Words() const;

private:
    std::optional<Scaled> m_range;
    std::optional<std::int32_t> m_xExponent;
    std::optional<std::int32_t> m_yExponent;
    std::vector<std::array<Corner, 3>> m_triangles;
    std::optional<std::string> m_error;
};

} // namespace picture
