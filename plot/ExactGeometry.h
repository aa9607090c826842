// Exact geometry on a drawing's values: what the surface shows, and the transform's determinant.
#pragma once

#include "plot/Facts.h"

namespace plot {

class Exact;

// Which way a point lies off a surface of width × height pixels, where the
// mapping puts it, rounded as the drawing rounds it: Across -1 left of
// column 0, 1 on or right of column width (x = XMax falls one past the last
// column), 0 on the surface; Down -1 above row 0, 1 on or below row height,
// 0 on it. Never raises.
struct Offside {
    int Across = 0;
    int Down = 0;
    bool operator==(const Offside&) const = default;
    // The surface shows the point.
    bool On() const { return Across == 0 && Down == 0; }
};
Offside Lands(const PixelMapping& mapping, Point p, int width = SurfacePixels,
              int height = SurfacePixels);
// Whether any point of the triangle, sides and inside, lies on the view's
// rectangle, edges included. Exact.
bool Meets(const View& view, const Corners& triangle);

// m11·m22 − m12·m21, exactly: the determinant of a transform's linear part.
// Its sign says whether the image is mirrored, its magnitude how many times
// the triangle's area the image's is.
Exact ExactDeterminant(double m11, double m12, double m21, double m22);

} // namespace plot
