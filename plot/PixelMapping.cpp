#include "plot/PixelMapping.h"

#include "numeric/Extended.h"

using vcl::Extended;
using vcl::StoreDouble;

namespace plot {

double PixelScale(int pixels, double Min, double Max) {
    return StoreDouble(Extended(pixels) / (Extended(Max) - Min));
}

double ColumnOffset(double XMin, double ScaleX) {
    return StoreDouble(-Extended(XMin) * ScaleX);
}

double RowOffset(double YMax, double ScaleY) {
    return StoreDouble(Extended(YMax) * ScaleY);
}

PixelMapping PixelMapping::Of(double XMin, double XMax, double YMin, double YMax, int width,
                              int height) {
    PixelMapping m;
    m.ScaleX = PixelScale(width, XMin, XMax);
    m.ScaleY = PixelScale(height, YMin, YMax);
    m.OffsetX = ColumnOffset(XMin, m.ScaleX);
    m.OffsetY = RowOffset(YMax, m.ScaleY);
    return m;
}

Extended PixelMapping::ExactColumn(double x) const {
    return Extended(ScaleX) * x + OffsetX;
}

Extended PixelMapping::ExactRow(double y) const {
    return Extended(OffsetY) - Extended(ScaleY) * y;
}

int PixelMapping::Column(double x) const {
    return vcl::Round(ExactColumn(x));
}

int PixelMapping::Row(double y) const {
    return vcl::Round(ExactRow(y));
}

namespace {

// A pixel rounded as the drawing rounds it, then held within −near…near.
int Near(const Extended& pixel, int near) {
    const Extended rounded = vcl::RoundToIntegral(pixel);
    if (rounded < Extended(-near))
        return -near;
    if (rounded > Extended(near))
        return near;
    return vcl::Round(rounded);
}

} // namespace

int PixelMapping::NearColumn(double x, int near) const {
    return Near(ExactColumn(x), near);
}

int PixelMapping::NearRow(double y, int near) const {
    return Near(ExactRow(y), near);
}

} // namespace plot
