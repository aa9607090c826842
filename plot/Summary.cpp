#include "plot/Summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "plot/Exact.h"
#include "plot/ExactGeometry.h"
#include "plot/SpeakingTime.h"
#include "plot/SpokenNumbers.h"

namespace plot {

namespace {

const std::array<const char*, 3> Letters = {"A", "B", "C"};

// Which way a point off the surface lies from it, as a sighted user sees it:
// "above", "to the right", "below and to the left".
std::string Way(Offside off) {
    const char* const down = off.Down < 0 ? "above" : off.Down > 0 ? "below" : "";
    const char* const across = off.Across < 0   ? "to the left"
                               : off.Across > 0 ? "to the right"
                                                : "";
    if (!*down)
        return across;
    if (!*across)
        return down;
    return std::string(down) + " and " + across;
}

// "corner C", "corners B and C", "corners A, C", "corners A, B and C": never
// "A and", which espeak-ng reads as the article.
std::string CornerList(const std::vector<int>& corners) {
    std::string text = corners.size() == 1 ? "corner " : "corners ";
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (i > 0)
            text += i + 1 == corners.size() && corners[i - 1] != 0 ? " and " : ", ";
        text += Letters[static_cast<std::size_t>(corners[i])];
    }
    return text;
}

// The corners off the surface, those lying the same way together, each way
// after its corners: "corner A, above, and corners B and C, to the right".
std::string WhereCornersLie(const std::array<Offside, 3>& off) {
    std::vector<std::pair<Offside, std::vector<int>>> ways;
    for (int i = 0; i < 3; ++i) {
        if (off[static_cast<std::size_t>(i)].On())
            continue;
        const auto same = std::find_if(ways.begin(), ways.end(), [&](const auto& way) {
            return way.first == off[static_cast<std::size_t>(i)];
        });
        if (same == ways.end())
            ways.push_back({off[static_cast<std::size_t>(i)], {i}});
        else
            same->second.push_back(i);
    }
    std::string text;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        if (i > 0)
            text += i + 1 == ways.size() ? ", and " : ", ";
        text += CornerList(ways[i].second) + ", " + Way(ways[i].first);
    }
    return text;
}

// "in view", "in view except corner C, to the right", "across the view,
// corner A, above, and corners B and C, below", "outside the view, to the
// left"; without the ways, "in view except corner C", "across the view,
// corners outside", "outside the view".
std::string Visibility(const Facts& f, const Corners& corners, bool ways = true) {
    std::array<Offside, 3> off;
    std::vector<int> outside;
    for (std::size_t i = 0; i < 3; ++i) {
        off[i] = Lands(f.Mapping, corners[i]);
        if (!off[i].On())
            outside.push_back(static_cast<int>(i));
    }
    if (outside.empty())
        return "in view";
    if (outside.size() < 3)
        return "in view except " + (ways ? WhereCornersLie(off) : CornerList(outside));
    if (Meets(*f.Range, corners))
        return ways ? "across the view, " + WhereCornersLie(off)
                    : "across the view, corners outside";
    if (!ways)
        return "outside the view";
    // Off one side, the whole triangle lies that way.
    const auto common = [&](int Offside::*side) {
        return off[0].*side == off[1].*side && off[1].*side == off[2].*side ? off[0].*side : 0;
    };
    const Offside all{common(&Offside::Across), common(&Offside::Down)};
    if (!all.On())
        return "outside the view, " + Way(all);
    return "outside the view, " + WhereCornersLie(off);
}

// The triangle, from the most said to the least.
std::vector<std::string> TriangleWords(const Facts& f) {
    const std::string full = "Triangle " + Visibility(f, *f.Triangle) + ".";
    const std::string brief = "Triangle " + Visibility(f, *f.Triangle, false) + ".";
    return full == brief ? std::vector{full} : std::vector{full, brief};
}

// Whether the image has exactly the triangle's corners, in any order.
bool LiesOn(const Corners& image, const Corners& triangle) {
    std::array<int, 3> order{0, 1, 2};
    do {
        if (image[0] == triangle[order[0]] && image[1] == triangle[order[1]] &&
            image[2] == triangle[order[2]])
            return true;
    } while (std::next_permutation(order.begin(), order.end()));
    return false;
}

bool AxisShown(const Facts& f, bool across) {
    // The x axis lies along y = 0, the y axis along x = 0; the view's first
    // ends always land on the surface.
    const View& v = *f.Range;
    return Lands(f.Mapping, across ? Point{v.XMin, 0} : Point{0, v.YMax}).On();
}

std::string AxisWords(const Facts::AxisState& axis, bool shown) {
    if (!shown)
        return "off the surface";
    if (!axis.Exponent)
        return "in view, without ticks";
    return "in view, factor " + PowerOfTen(*axis.Exponent);
}

// The range to what the surface can show, or to two digits.
std::vector<std::string> RangeWords(const View& v) {
    std::vector<std::string> words;
    for (const int digits : {6, 2}) {
        if (v.XMin == v.YMin && v.XMax == v.YMax && std::signbit(v.XMin) == std::signbit(v.YMin) &&
            std::signbit(v.XMax) == std::signbit(v.YMax))
            words.push_back("x and y " + FromTo(v.XMin, v.XMax, digits) + ".");
        else
            words.push_back("x " + FromTo(v.XMin, v.XMax, digits) + ", y " +
                            FromTo(v.YMin, v.YMax, digits) + ".");
    }
    if (words[1] == words[0])
        words.pop_back();
    return words;
}

bool ImageOnTriangle(const Facts& f) {
    return f.Triangle && f.ImageDrawn && LiesOn(*f.Image, *f.Triangle);
}

// What the image is, from the most said to the least: where it lies, which
// way each of its corners off the surface lies, whether it is mirrored and
// how many times the triangle's area it covers.
std::vector<std::string> ImageWords(const Facts& f) {
    if (ImageOnTriangle(f)) {
        std::string text = "Image lies exactly on the triangle";
        if (f.Linear &&
            LinearDeterminant((*f.Linear)[0], (*f.Linear)[1], (*f.Linear)[2], (*f.Linear)[3]).Sign <
                0)
            text += ", mirrored";
        return {text + "."};
    }
    const std::string drawn = f.ImageDrawn ? "" : ", not fully drawn";
    const std::string where = "Image " + Visibility(f, *f.Image) + drawn;
    const std::string brief = "Image " + Visibility(f, *f.Image, false) + drawn + ".";
    if (!f.Linear)
        return {where + ".", brief};
    const auto& m = *f.Linear;
    const Determinant d = LinearDeterminant(m[0], m[1], m[2], m[3]);
    if (d.Sign == 0)
        return {where + ", flattened, area 0.", where + ".", brief};
    const std::string mirrored = d.Sign < 0 ? ", mirrored" : ", not mirrored";
    return {where + mirrored + ", area " + d.Magnitude + " times the triangle's.",
            where + mirrored + ".", where + ".", brief};
}

// A point rounded to what the surface can show: "x minus 20, y minus 10".
std::string Rounded(const Facts& f, Point p) {
    const View& v = *f.Range;
    return "x " + Number(p.X, PixelPlace(v.XMin, v.XMax, SurfacePixels)) + ", y " +
           Number(p.Y, PixelPlace(v.YMin, v.YMax, SurfacePixels));
}

std::string ExactPoint(Point p) {
    return "x " + ExactNumber(p.X) + ", y " + ExactNumber(p.Y);
}

std::string CornerWords(const Facts& f) {
    const View& v = *f.Range;
    const std::optional<int> xPlace = PixelPlace(v.XMin, v.XMax, SurfacePixels);
    const std::optional<int> yPlace = PixelPlace(v.YMin, v.YMax, SurfacePixels);
    std::string text = "Image corners";
    for (std::size_t i = 0; i < 3; ++i) {
        const Point p = (*f.Image)[i];
        text += std::string(i ? ". " : ", ") + Letters[i] + ", " + Number(p.X, xPlace) + ", " +
                Number(p.Y, yPlace);
    }
    return text + ".";
}

// "In view.", "Outside the view, to the right."
std::string PointDetail(const Facts& f, Point p) {
    const Offside off = Lands(f.Mapping, p);
    return off.On() ? "In view." : "Outside the view, " + Way(off) + ".";
}

std::string AxisDetail(const Facts& f, bool across) {
    const Facts::AxisState& axis = across ? f.X : f.Y;
    const View& v = *f.Range;
    std::string text = across ? "Along y 0, x " + FromTo(v.XMin, v.XMax)
                              : "Along x 0, y " + FromTo(v.YMin, v.YMax);
    text += AxisShown(f, across) ? ", in view" : ", off the surface";
    if (axis.Exponent)
        text += ", ticks at whole multiples of " + PowerOfTen(*axis.Exponent) +
                ", labelled with the multiple, factor label " + PowerOfTen(*axis.Exponent);
    else
        text += ", drawing stopped before its ticks";
    return text + ".";
}

std::string AxisExact(const Facts& f, bool across) {
    const View& v = *f.Range;
    return across ? "x axis exactly, along y 0, from x " + ExactNumber(v.XMin) + " to " +
                        ExactNumber(v.XMax) + "."
                  : "y axis exactly, along x 0, from y " + ExactNumber(v.YMin) + " to " +
                        ExactNumber(v.YMax) + ".";
}

std::string CornersExact(const std::string& what, const Corners& corners) {
    std::string text = what + " exactly";
    for (std::size_t i = 0; i < 3; ++i)
        text += std::string(i ? ". " : ", ") + Letters[i] + ", " + ExactPoint(corners[i]);
    return text + ".";
}

} // namespace

Determinant LinearDeterminant(double m11, double m12, double m21, double m22) {
    Exact d = ExactDeterminant(m11, m12, m21, m22);
    const int sign = d.Sign();
    mpfr_abs(d.get(), d.get(), MPFR_RNDN);
    return {sign, Number(d)};
}

std::vector<Part> Parts(const Facts& f) {
    std::vector<Part> parts;
    if (!f.Range)
        return parts;
    if (f.X.Line)
        parts.push_back({Part::Kind::XAxis, 0, "x axis", AxisDetail(f, true), AxisExact(f, true)});
    if (f.Y.Line)
        parts.push_back(
            {Part::Kind::YAxis, 0, "y axis", AxisDetail(f, false), AxisExact(f, false)});
    const auto corners = [&](Part::Kind kind, const std::string& name, const Corners& points) {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string what = name + Letters[i];
            parts.push_back({kind, static_cast<int>(i), what + ", " + Rounded(f, points[i]),
                             PointDetail(f, points[i]),
                             what + ", exactly " + ExactPoint(points[i]) + "."});
        }
    };
    if (f.Triangle) {
        parts.push_back({Part::Kind::Triangle, 0, "triangle", TriangleWords(f).front(),
                         CornersExact("triangle", *f.Triangle)});
        corners(Part::Kind::Corner, "corner ", *f.Triangle);
    }
    if (f.Image) {
        parts.push_back({Part::Kind::Image, 0, "image", ImageWords(f).front(),
                         CornersExact("image", *f.Image)});
        corners(Part::Kind::ImageCorner, "image of corner ", *f.Image);
    }
    return parts;
}

std::string Summary(const Facts& f) {
    struct Piece {
        int Priority; // 0 always stays; then the smaller, the more telling
        // What it says, from the most to the least; the first that fits is kept.
        std::vector<std::string> Texts;
        std::optional<std::size_t> Kept;
    };
    std::vector<Piece> pieces;
    if (f.Range) {
        pieces.push_back({0, RangeWords(*f.Range), {}});
        const std::string x = AxisWords(f.X, AxisShown(f, true));
        const std::string y = AxisWords(f.Y, AxisShown(f, false));
        std::string axes;
        if (f.X.Line && f.Y.Line && x == y)
            axes = "Axes " + x + ".";
        else if (f.X.Line)
            axes = "x axis " + x + (f.Y.Line ? ", y axis " + y : std::string()) + ".";
        if (!axes.empty())
            pieces.push_back({4, {axes}, {}});
        // Under an image that lies on it, the triangle is where both are.
        if (f.Triangle)
            pieces.push_back({f.Image && !ImageOnTriangle(f) ? 2 : 1, TriangleWords(f), {}});
        if (f.Image) {
            pieces.push_back({1, ImageWords(f), {}});
            if (!ImageOnTriangle(f))
                pieces.push_back({3, {CornerWords(f)}, {}});
        }
    } else {
        pieces.push_back({0, {"Empty plot."}, {}});
    }
    if (f.Error)
        pieces.push_back({0, {"Stopped by the error " + *f.Error}, {}});

    // The most telling pieces first, as long as they fit; spoken in order.
    // What a screen reader says before it takes its time too.
    const auto spoken = [&] {
        std::string text;
        for (const Piece& piece : pieces) {
            if (piece.Kept)
                text += (text.empty() ? "" : " ") + piece.Texts[*piece.Kept];
        }
        return text;
    };
    const auto fits = [&] { return SpeakingSeconds("notification " + spoken()) <= SummarySeconds; };
    // What always stays, at its shortest, and then said in full as far as
    // the time allows.
    for (Piece& piece : pieces) {
        if (piece.Priority == 0)
            piece.Kept = piece.Texts.size() - 1;
    }
    for (Piece& piece : pieces) {
        for (std::size_t i = 0; piece.Priority == 0 && i + 1 < piece.Texts.size(); ++i) {
            piece.Kept = i;
            if (fits())
                break;
            piece.Kept = piece.Texts.size() - 1;
        }
    }
    for (int priority = 1; priority <= 4; ++priority) {
        for (Piece& piece : pieces) {
            for (std::size_t i = 0;
                 piece.Priority == priority && !piece.Kept && i < piece.Texts.size(); ++i) {
                piece.Kept = i;
                if (!fits())
                    piece.Kept.reset();
            }
        }
    }
    return spoken();
}

} // namespace plot
