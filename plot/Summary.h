// The picture in words for the ear: the summary said after a drawing, and its parts one by one.
#pragma once

#include <string>
#include <vector>

#include "plot/Facts.h"

// Written for a speech engine such as espeak-ng behind Debian's
// speech-dispatcher, with the numbers of SpokenNumbers: no colons or
// semicolons (which screen readers speak as "colon" and "semi" at their
// usual punctuation level), and a corner's letter never followed by a word,
// after which espeak-ng reads "A" as the article. A point is in view where
// the drawing's mapping puts it on the surface. Computes with exact
// arithmetic on the values the drawing stored and never raises.
namespace plot {

// How long a summary takes to say, with the "notification" a screen reader
// says before it: espeak-ng's time at Orca's default rate as SpeakingSeconds
// estimates it, which leaves room for the estimate's error within 15
// seconds.
constexpr double SummarySeconds = 13.5;

// The sign (-1, 0, 1) of m11·m22 − m12·m21, exact, and its magnitude as
// Number words. The linear part of a transform: its sign says whether the
// image is mirrored, its magnitude how many times the triangle's area the
// image's is.
struct Determinant {
    int Sign = 0;
    std::string Magnitude;
};
Determinant LinearDeterminant(double m11, double m12, double m21, double m22);

// One part of the picture as a listener steps through them: what it is,
// with its values rounded to what the surface can show ("corner A, x minus
// 20, y minus 10"), what else there is to it, and, asked for, its stored
// values exactly.
struct Part {
    enum class Kind { XAxis, YAxis, Triangle, Corner, Image, ImageCorner };
    Kind What;
    int Corner = 0;     // 0, 1, 2 for A, B, C
    std::string Name;   // "x axis", "corner A, x minus 20, y minus 10"
    std::string Detail; // "In view.", "Outside the view, to the right."
    std::string Exact;  // "corner A, exactly x minus 20, y minus 10."
};

// The parts that the drawing got to, in this order: x axis, y axis,
// triangle, its corners A, B, C, image, the image's corners.
std::vector<Part> Parts(const Facts& facts);

// What a listener takes in within SummarySeconds: the range, which axes the
// surface shows and their factor, whether the triangle and its image are in
// view and which way each corner outside it lies, whether the image lies
// exactly on the triangle or else is mirrored and how its area compares,
// the image's corners rounded to what the surface can show, and the error
// that ended the drawing. Where all of it would take longer, the most
// telling parts are kept first: the image (at least where it lies and which
// way its corners off the surface lie), then the triangle, the image's
// corners and the axes, each if it still fits; the range and the error
// always stay.
std::string Summary(const Facts& facts);

} // namespace plot
