#include "plot/ExactGeometry.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "numeric/Extended.h"
#include "plot/Exact.h"

namespace plot {

namespace {

// The side of the line p→q that r lies on: 1 left, -1 right, 0 on it. Exact.
int Orientation(Point p, Point q, Point r) {
    Exact a(q.X), b(r.Y), c(q.Y), d(r.X), px(p.X), py(p.Y);
    mpfr_sub(a.get(), a.get(), px.get(), MPFR_RNDN);
    mpfr_sub(b.get(), b.get(), py.get(), MPFR_RNDN);
    mpfr_sub(c.get(), c.get(), py.get(), MPFR_RNDN);
    mpfr_sub(d.get(), d.get(), px.get(), MPFR_RNDN);
    mpfr_mul(a.get(), a.get(), b.get(), MPFR_RNDN);
    mpfr_mul(c.get(), c.get(), d.get(), MPFR_RNDN);
    mpfr_sub(a.get(), a.get(), c.get(), MPFR_RNDN);
    return a.Sign();
}

} // namespace

Offside Lands(const PixelMapping& mapping, Point p, int width, int height) {
    // Unchecked: a pixel far beyond the 32-bit range is off the surface all
    // the same. A product of doubles lies far inside the extended range.
    const auto side = [](const vcl::Extended& exact, int pixels) {
        const vcl::Extended pixel = vcl::RoundToIntegral(exact);
        return pixel < vcl::Extended(0) ? -1 : pixel >= vcl::Extended(pixels) ? 1 : 0;
    };
    return {side(mapping.ExactColumn(p.X), width), side(mapping.ExactRow(p.Y), height)};
}

bool Meets(const View& view, const Corners& t) {
    // Separating axes: the rectangle's two and the normals of the sides.
    const auto [xLow, xHigh] = std::minmax({t[0].X, t[1].X, t[2].X});
    const auto [yLow, yHigh] = std::minmax({t[0].Y, t[1].Y, t[2].Y});
    const auto [left, right] = std::minmax(view.XMin, view.XMax);
    const auto [bottom, top] = std::minmax(view.YMin, view.YMax);
    if (xHigh < left || xLow > right || yHigh < bottom || yLow > top)
        return false;
    const Point box[] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    // Whether every corner of the rectangle lies strictly on side of p→q.
    const auto beyond = [&](Point p, Point q, int side) {
        return std::all_of(std::begin(box), std::end(box),
                           [&](Point r) { return Orientation(p, q, r) == side; });
    };
    const int turn = Orientation(t[0], t[1], t[2]);
    if (turn != 0) {
        for (int i = 0; i < 3; ++i) {
            if (beyond(t[i], t[(i + 1) % 3], -turn))
                return false;
        }
        return true;
    }
    // A flat triangle is a segment between its two farthest corners, or a point.
    std::array<int, 2> ends{0, 1};
    for (const auto& pair : {std::array<int, 2>{0, 2}, std::array<int, 2>{1, 2}}) {
        if (t[pair[0]] != t[pair[1]] && t[ends[0]] == t[ends[1]])
            ends = pair;
    }
    const Point p = t[ends[0]];
    const Point q = t[ends[1]];
    if (p == q)
        return true;
    return !beyond(p, q, 1) && !beyond(p, q, -1);
}

Exact ExactDeterminant(double m11, double m12, double m21, double m22) {
    Exact a(m11), b(m22), c(m12), d(m21);
    mpfr_mul(a.get(), a.get(), b.get(), MPFR_RNDN);
    mpfr_mul(c.get(), c.get(), d.get(), MPFR_RNDN);
    mpfr_sub(a.get(), a.get(), c.get(), MPFR_RNDN);
    return a;
}

} // namespace plot
