#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ProgramWindows.h"
#include "tests/e2e/Scaling.h"
#include "tests/e2e/XSession.h"

// The plot window on scaled screens, read from the real window: the picture
// is drawn at the screen's resolution, with one width per pen and text from
// a larger face, and every part still stands where the model puts it.

namespace {

using Pixel = XSession::Pixel;
const Pixel Red{255, 0, 0};
const Pixel Lime{160, 200, 0};
const Pixel White{255, 255, 255};

// The model's x-axis tick columns and y-axis tick rows for the default
// ranges, without the ticks at 250 that lie on the other axis.
const int XTicks[] = {42, 83, 125, 167, 208, 292, 333, 375, 417};
const int YTicks[] = {458, 417, 375, 333, 292, 208, 167, 125, 83};

// The device picture of the plot window, read by logical pixel.
class Picture {
public:
    Picture(std::vector<Pixel> pixels, int width, double ratio)
        : m_pixels(std::move(pixels)), m_width(width), m_ratio(ratio) {}

    // The device pixel in the middle of logical pixel (px, py): inside its
    // cell whichever way the cell's edges were rounded.
    std::pair<int, int> Inside(int px, int py) const {
        return {static_cast<int>(std::floor((px + 0.5) * m_ratio)),
                static_cast<int>(std::floor((py + 0.5) * m_ratio))};
    }
    Pixel Cell(int px, int py) const {
        const auto [x, y] = Inside(px, py);
        return At(x, y);
    }
    Pixel At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    bool Valid(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_width; }
    // The length of the run of this colour through the middle of a logical
    // pixel, along a device row or column.
    int Run(int px, int py, bool alongRow, Pixel colour) const {
        const auto [x, y] = Inside(px, py);
        if (!(At(x, y) == colour))
            return 0;
        const int dx = alongRow ? 1 : 0;
        const int dy = alongRow ? 0 : 1;
        int length = 1;
        for (int sign : {-1, 1})
            for (int i = 1; Valid(x + sign * i * dx, y + sign * i * dy) &&
                            At(x + sign * i * dx, y + sign * i * dy) == colour;
                 ++i)
                ++length;
        return length;
    }
    // The device pixel at a point of the logical plane.
    Pixel Point(double px, double py) const {
        return At(static_cast<int>(std::floor(px * m_ratio)),
                  static_cast<int>(std::floor(py * m_ratio)));
    }

    // Signs, in a box of logical pixels, that the picture is not the
    // logical one enlarged, whichever way an enlargement rounds the edges
    // of the cells: a cell whose device pixels wholly inside it differ, or a
    // device column or row straddling two cells that matches neither cell's
    // columns or rows wholly inside it. An enlargement shows none.
    int NotEnlarged(int left, int top, int right, int bottom) const {
        const auto span = [&](int first, int last) {
            std::vector<int> device;
            for (int d = static_cast<int>(std::ceil(first * m_ratio));
                 d + 1 <= (last + 1) * m_ratio; ++d)
                device.push_back(d);
            return device;
        };
        const std::vector<int> xs = span(left, right);
        const std::vector<int> ys = span(top, bottom);
        // The cell a device column or row lies wholly inside, or -1.
        const auto whole = [&](int d) {
            const int p = static_cast<int>(std::floor(d / m_ratio));
            return d + 1 <= (p + 1) * m_ratio ? p : -1;
        };
        const auto sameColumns = [&](int a, int b) {
            for (const int y : ys)
                if (!(At(a, y) == At(b, y)))
                    return false;
            return true;
        };
        const auto sameRows = [&](int a, int b) {
            for (const int x : xs)
                if (!(At(x, a) == At(x, b)))
                    return false;
            return true;
        };
        // Whether a straddling column or row is like one wholly inside
        // either cell it touches.
        const auto likeANeighbour = [&](const std::vector<int>& all, int d, auto same) {
            const int p = static_cast<int>(std::floor(d / m_ratio));
            for (const int other : all)
                if ((whole(other) == p || whole(other) == p + 1) && same(d, other))
                    return true;
            return false;
        };
        int signs = 0;
        for (const int x : xs)
            signs += whole(x) < 0 && !likeANeighbour(xs, x, sameColumns);
        for (const int y : ys)
            signs += whole(y) < 0 && !likeANeighbour(ys, y, sameRows);
        for (const int y : ys) {
            for (const int x : xs) {
                if (whole(x) < 0 || whole(y) < 0)
                    continue;
                const auto [cx, cy] = Inside(whole(x), whole(y));
                signs += !(At(x, y) == At(cx, cy));
            }
        }
        return signs;
    }

private:
    std::vector<Pixel> m_pixels;
    int m_width;
    double m_ratio;
};

class ScaledScreen : public testing::TestWithParam<Scaling>, public ProgramWindows {
protected:
    // Room for both windows at their designed places at every ratio here,
    // so that nothing covers the plot.
    ScaledScreen()
        : ProgramWindows(XSession::WindowManager::Bare, XSession::ScreenSize{2560, 1600}) {}

    void SetUp() override {
        if (!GetParam().Resources.empty())
            x.SetResources(GetParam().Resources);
        ASSERT_TRUE(x.Launch({}, GetParam().Environment)) << x.Output() << x.Describe();
        plot = *x.FindWindow("Linear Transform");
        panel = *x.FindWindow("Control panel");
    }

    int Device(double logical) const { return DevicePixel(logical, GetParam().Ratio); }
};

TEST_P(ScaledScreen, ThePlotIsDrawnAtTheScreensResolution) {
    const double ratio = GetParam().Ratio;
    const int size = Device(500);
    // The Draw button, in the panel's device pixels.
    ClickPanel(Device(13 + 29), Device(7 + 13));
    // The axes and the transformed triangle's first side, half way along.
    std::optional<Picture> picture;
    ASSERT_TRUE(Eventually([&] {
        const auto g = x.GeometryOf(plot);
        if (g.width != size || g.height != size)
            return false;
        auto pixels = x.Capture(plot);
        if (pixels.size() != static_cast<std::size_t>(size) * size)
            return false;
        picture.emplace(std::move(pixels), size, ratio);
        return picture->Cell(10, 250) == Red && picture->Point(229.5, 167) == Lime;
    })) << "window "
        << x.GeometryOf(plot).width << " wide, expected " << size << "\n"
        << x.Output();

    // One pen, one width: every tick as wide as the other ticks and as thick
    // as both axes.
    const int pen = Device(1) - Device(0);
    for (const int column : XTicks)
        EXPECT_EQ(picture->Run(column, 248, true, Red), pen) << "x-axis tick at " << column;
    for (const int row : YTicks)
        EXPECT_EQ(picture->Run(248, row, false, Red), pen) << "y-axis tick at " << row;
    for (const int along : {10, 60, 230, 480}) {
        EXPECT_EQ(picture->Run(along, 250, false, Red), pen) << "x axis at " << along;
        EXPECT_EQ(picture->Run(250, along + 5, true, Red), pen) << "y axis at " << along + 5;
    }

    // The labels "-5" … "4" under the x axis come from a face at the
    // screen's size, not from the small one enlarged.
    EXPECT_GT(picture->NotEnlarged(45, 255, 440, 268), 20);

    // Cell by cell, the model's positions: the ticks and axes, the sides,
    // and white where nothing is drawn. The side from (167, 292) to
    // (292, 42) crosses the y-axis tick at row 125.
    for (const int column : XTicks)
        for (int row = 247; row <= 253; ++row)
            EXPECT_TRUE(picture->Cell(column, row) == Red) << "tick at " << column << "," << row;
    for (const int row : YTicks)
        for (int column = 247; column <= 253; ++column)
            EXPECT_TRUE(row == 125 || picture->Cell(column, row) == Red)
                << "tick at " << column << "," << row;
    for (const int along : {10, 60, 150, 480}) {
        EXPECT_TRUE(picture->Cell(along, 250) == Red) << along;
        EXPECT_TRUE(picture->Cell(250, along + 5) == Red) << along + 5;
        EXPECT_TRUE(picture->Cell(along, 246) == White) << along;
        EXPECT_TRUE(picture->Cell(254, along + 5) == White) << along + 5;
    }
    // The x axis whole under the factor label's exponent, whose opaque box
    // starts the row below it: the rows the axis covers at column 10 it
    // covers to the plot's edge.
    std::vector<int> axisRows;
    for (int y = Device(246); y < Device(255); ++y)
        if (picture->At(Device(10), y) == Red)
            axisRows.push_back(y);
    EXPECT_EQ(static_cast<int>(axisRows.size()), pen);
    for (int column = Device(440); column < size; ++column)
        for (const int y : axisRows)
            EXPECT_TRUE(picture->At(column, y) == Red) << "x axis at device column " << column;

    // Half way along each side of the transformed triangle.
    for (const auto& [px, py] : {std::pair{229.5, 167.0}, {333.5, 94.0}, {271.0, 219.0}})
        EXPECT_TRUE(picture->Point(px, py) == Lime) << px << "," << py;
    for (const auto& [px, py] : {std::pair{100, 100}, {400, 400}, {330, 180}})
        EXPECT_TRUE(picture->Cell(px, py) == White) << px << "," << py;
}

INSTANTIATE_TEST_SUITE_P(
    , ScaledScreen,
    testing::Values(Scaling{"ScaleFactor2", {"QT_SCALE_FACTOR=2"}, "", 2},
                    Scaling{"ScaleFactor1_5", {"QT_SCALE_FACTOR=1.5"}, "", 1.5},
                    Scaling{"ScaleFactor1_75", {"QT_SCALE_FACTOR=1.75"}, "", 1.75},
                    Scaling{"XftDpi192", {}, "Xft.dpi:\t192\n", 2}),
    ScalingName);

} // namespace

namespace {

// The plot window maximised on a scaled screen under openbox: every device
// row and column of its client area is painted, the last ones too, which a
// fractional ratio rounds (openbox maximises to 1581 rows at 1.75 on this
// screen, and Qt paints 1580).
class MaximisedScaled : public testing::TestWithParam<Scaling>, public ProgramWindows {
protected:
    MaximisedScaled()
        : ProgramWindows(XSession::WindowManager::Openbox, XSession::ScreenSize{2560, 1600}) {}
};

TEST_P(MaximisedScaled, EveryDeviceRowAndColumnIsPainted) {
    ASSERT_TRUE(Start({}, GetParam().Environment)) << x.Output() << x.Describe();
    ASSERT_TRUE(Poll([&] { return x.FrameExtents(plot).has_value(); }, Patience));
    x.Maximize(plot);
    const int designed = static_cast<int>(std::floor(500 * GetParam().Ratio + 0.5));
    XSession::Geometry client{};
    std::vector<Pixel> image;
    // White wherever nothing is drawn: no row or column of another colour
    // along the far edges.
    const auto edgesWhite = [&] {
        for (int x = 0; x < client.width; ++x)
            if (!(image[static_cast<std::size_t>(client.height - 1) * client.width + x] == White))
                return false;
        for (int y = 0; y < client.height; ++y)
            if (!(image[static_cast<std::size_t>(y) * client.width + client.width - 1] == White))
                return false;
        return true;
    };
    EXPECT_TRUE(Eventually([&] {
        client = x.GeometryOf(plot);
        if (client.width <= designed || client.height <= designed)
            return false;
        image = x.Capture(plot);
        return image.size() == static_cast<std::size_t>(client.width) * client.height &&
               edgesWhite();
    })) << "client "
        << client.width << "x" << client.height << "\n"
        << x.Output();
}

INSTANTIATE_TEST_SUITE_P(
    , MaximisedScaled,
    testing::Values(Scaling{"ScaleFactor1_25", {"QT_SCALE_FACTOR=1.25"}, "", 1.25},
                    Scaling{"ScaleFactor1_5", {"QT_SCALE_FACTOR=1.5"}, "", 1.5},
                    Scaling{"ScaleFactor1_75", {"QT_SCALE_FACTOR=1.75"}, "", 1.75},
                    Scaling{"ScaleFactor2", {"QT_SCALE_FACTOR=2"}, "", 2}),
    ScalingName);

} // namespace
