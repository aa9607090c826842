// The one mapping from world coordinates to the surface's pixels, in extended precision.
#pragma once

namespace vcl {
class Extended;
} // namespace vcl

namespace plot {

// A scale: pixels ÷ (Max − Min) in extended precision, stored as a double.
// Equal ends raise vcl::EZeroDivide; a scale beyond the double range raises
// vcl::EOverflow.
double PixelScale(int pixels, double Min, double Max);
// The column of x = 0 for the range XMin…: −XMin·ScaleX, stored as a double.
double ColumnOffset(double XMin, double ScaleX);
// The row of y = 0 for the range …YMax: YMax·ScaleY, stored as a double.
double RowOffset(double YMax, double ScaleY);

// XMin…XMax onto columns 0…width and YMax…YMin onto rows 0…height, as the
// plot window's SetScale leaves it: column ScaleX·x + OffsetX, row
// OffsetY − ScaleY·y.
struct PixelMapping {
    double ScaleX = 0;
    double ScaleY = 0;
    double OffsetX = 0;
    double OffsetY = 0;

    // The mapping of a range onto a surface of width × height pixels.
    static PixelMapping Of(double XMin, double XMax, double YMin, double YMax, int width,
                           int height);

    // The column and the row before rounding, in extended precision.
    vcl::Extended ExactColumn(double x) const;
    vcl::Extended ExactRow(double y) const;
    // Rounded to nearest with ties to even; vcl::EInvalidOp when the pixel
    // leaves the 32-bit range.
    int Column(double x) const;
    int Row(double y) const;
    // Where a point lands, rounded as drawn but unchecked, held within
    // −near…near: for where a part is shown on the screen, never for a
    // pixel drawn.
    int NearColumn(double x, int near) const;
    int NearRow(double y, int near) const;
};

} // namespace plot
