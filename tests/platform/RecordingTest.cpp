#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Recording.h"
#include "tests/support/Glyphs.h"

// The canvas's drawing rendered at a device pixel ratio: where lines, boxes
// and text land on the device pixels, and that ratio 1 is the surface itself.

namespace {

using vcl::RGBColor;

const double Ratios[] = {1.25, 1.5, 2, 3};

// Where logical pixel p begins on the device: p · ratio rounded, halves up.
int Edge(int p, double ratio) {
    return static_cast<int>(std::floor(p * ratio + 0.5));
}

std::string Named(double ratio) {
    return "ratio " + std::to_string(ratio);
}

bool IsWhite(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// The inked columns of a device row, as [first, last] runs.
std::vector<std::pair<int, int>> RunsInRow(const QImage& image, int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (IsWhite(image, x, y))
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

class RecordingTest : public testing::Test {
protected:
    RecordingTest() {
        bitmap.SetWidth(60);
        bitmap.SetHeight(40);
        canvas.Pen.Color = RGBColor(255, 0, 0);
    }

    vcl::TBitmap bitmap;
    vcl::TCanvas& canvas = bitmap.Canvas();
};

TEST_F(RecordingTest, EveryLineOfAPenStartsWhereItsCellStartsAndHasOneWidth) {
    // Vertical lines at every column: the pen covers the columns from
    // x − ⌊w/2⌋ on, so on the device it starts where that cell starts, and
    // its device width is round(w · ratio) wherever it stands, although the
    // cells are one or two pixels wide at a fractional ratio. A pen one
    // pixel wide whose cell is narrower than its device width ends where
    // the cell ends, keeping the column after it free, as on the surface.
    for (const int width : {1, 2, 3}) {
        for (const double ratio : Ratios) {
            const int deviceWidth = static_cast<int>(std::floor(width * ratio + 0.5));
            for (int x = 2; x < 58; ++x) {
                bitmap.SetWidth(0);
                bitmap.SetWidth(60);
                canvas.Pen.Width = width;
                canvas.MoveTo(x, 5);
                canvas.LineTo(x, 30);
                const QImage device = bitmap.Render(ratio);
                const auto runs = RunsInRow(device, Edge(15, ratio));
                ASSERT_EQ(runs.size(), 1u) << Named(ratio) << ", width " << width << ", x " << x;
                const int first = Edge(x - width / 2, ratio);
                EXPECT_EQ(runs[0].first,
                          width == 1 ? std::min(first, Edge(x + 1, ratio) - deviceWidth) : first)
                    << Named(ratio) << ", width " << width << ", x " << x;
                EXPECT_EQ(runs[0].second - runs[0].first + 1, deviceWidth)
                    << Named(ratio) << ", width " << width << ", x " << x;
            }
        }
    }
}

TEST_F(RecordingTest, AnObliqueLineKeepsOneWidthAlongItsLength) {
    // Across a steep line the inked runs may differ by one pixel where the
    // line passes between pixel centres, never more; an enlarged picture
    // would mix runs of one, two and three cell widths.
    canvas.Pen.Width = 2;
    canvas.MoveTo(10, 2);
    canvas.LineTo(35, 38);
    for (const double ratio : Ratios) {
        const QImage device = bitmap.Render(ratio);
        int shortest = device.width();
        int longest = 0;
        for (int y = Edge(6, ratio); y < Edge(34, ratio); ++y) {
            const auto runs = RunsInRow(device, y);
            ASSERT_EQ(runs.size(), 1u) << Named(ratio) << ", row " << y;
            shortest = std::min(shortest, runs[0].second - runs[0].first + 1);
            longest = std::max(longest, runs[0].second - runs[0].first + 1);
        }
        EXPECT_LE(longest - shortest, 1) << Named(ratio);
        // The pen's device width across the line, 2 · ratio, times the
        // secant of its angle from the vertical.
        const double across = std::floor(2 * ratio + 0.5) * std::hypot(25.0, 36.0) / 36.0;
        EXPECT_GE(shortest, std::floor(across)) << Named(ratio);
        EXPECT_LE(longest, std::ceil(across)) << Named(ratio);
    }
}

TEST_F(RecordingTest, BoxesCoverTheirCellsExactly) {
    // A thin pen outlines the box along its first and last rows and columns.
    canvas.Pen.Width = 1;
    canvas.Pen.Color = canvas.Brush.Color = RGBColor(0, 0, 255);
    canvas.Rectangle(7, 5, 30, 26);
    canvas.Brush.Color = RGBColor(0, 255, 0);
    canvas.TextOut(33, 9, QStringLiteral("    "));
    const QSize text = canvas.TextExtent(QStringLiteral("    "));
    for (const double ratio : Ratios) {
        const QImage device = bitmap.Render(ratio);
        const QRect rectangle(QPoint(Edge(7, ratio), Edge(5, ratio)),
                              QPoint(Edge(30, ratio) - 1, Edge(26, ratio) - 1));
        const QRect blank(
            QPoint(Edge(33, ratio), Edge(9, ratio)),
            QPoint(Edge(33 + text.width(), ratio) - 1, Edge(9 + text.height(), ratio) - 1));
        int faults = 0;
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                const QColor expected = rectangle.contains(x, y) ? QColor(0, 0, 255)
                                        : blank.contains(x, y)   ? QColor(0, 255, 0)
                                                                 : QColor(Qt::white);
                faults += device.pixelColor(x, y) != expected;
            }
        }
        EXPECT_EQ(faults, 0) << Named(ratio);
    }
}

TEST_F(RecordingTest, TextIsRasterisedAtTheRatioTimesItsSizeInsideItsBox) {
    canvas.Font.Color = RGBColor(255, 0, 0);
    const QString text = QStringLiteral("-4802*");
    canvas.TextOut(3, 4, text);
    const QSize extent = canvas.TextExtent(text);
    const QImage& logical = bitmap.Image();
    int logicalTop = logical.height();
    int logicalBottom = 0;
    for (int y = 0; y < logical.height(); ++y)
        for (int x = 0; x < logical.width(); ++x)
            if (!IsWhite(logical, x, y)) {
                logicalTop = std::min(logicalTop, y);
                logicalBottom = std::max(logicalBottom, y);
            }
    for (const double ratio : Ratios) {
        const QImage device = bitmap.Render(ratio);
        const QRect box(
            QPoint(Edge(3, ratio), Edge(4, ratio)),
            QPoint(Edge(3 + extent.width(), ratio) - 1, Edge(4 + extent.height(), ratio) - 1));
        int outside = 0;
        int top = device.height();
        int bottom = 0;
        // Cells of the logical surface whose device pixels are not all the
        // same: an enlarged picture has none.
        int mixedCells = 0;
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                if (IsWhite(device, x, y))
                    continue;
                outside += !box.contains(x, y);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        for (int cy = 0; cy < logical.height(); ++cy) {
            for (int cx = 0; cx < logical.width(); ++cx) {
                const QRgb first = device.pixel(Edge(cx, ratio), Edge(cy, ratio));
                bool mixed = false;
                for (int y = Edge(cy, ratio); y < Edge(cy + 1, ratio); ++y)
                    for (int x = Edge(cx, ratio); x < Edge(cx + 1, ratio); ++x)
                        mixed = mixed || device.pixel(x, y) != first;
                mixedCells += mixed;
            }
        }
        EXPECT_EQ(outside, 0) << Named(ratio);
        EXPECT_GT(mixedCells, 10) << Named(ratio);
        // The ink is as tall as the logical ink times the ratio, to a pixel
        // or so of hinting: a larger face, not the small one in a larger box.
        EXPECT_NEAR(bottom - top + 1, (logicalBottom - logicalTop + 1) * ratio, 1.5)
            << Named(ratio);
    }
}

// The boxes of the ink in a device image, one a run of inked columns.
std::vector<QRect> InkColumns(const QImage& device) {
    std::vector<QRect> glyphs;
    for (int x = 0; x < device.width(); ++x) {
        int top = device.height();
        int bottom = -1;
        for (int y = 0; y < device.height(); ++y)
            if (!IsWhite(device, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        if (bottom < 0)
            continue;
        if (!glyphs.empty() && glyphs.back().right() == x - 1)
            glyphs.back() = glyphs.back().united(QRect(x, top, 1, bottom - top + 1));
        else
            glyphs.push_back(QRect(x, top, 1, bottom - top + 1));
    }
    return glyphs;
}

TEST_F(RecordingTest, DigitsShownSmallerKeepTheirShapesAtEveryRatio) {
    // However far the picture shrinks, each digit keeps its counters and is
    // as tall as at the legible size, 6 pixels.
    // Wide enough that the digits, larger than their cells, stay on it.
    bitmap.SetWidth(300);
    canvas.Font.Color = RGBColor(255, 0, 0);
    canvas.TextOut(2, 8, QStringLiteral("0 1 2 3 4 5 6 7 8 9"));
    const int counters[] = {1, 0, 0, 0, 1, 0, 1, 0, 2, 1};
    for (const double ratio : {0.95, 0.91, 0.8, 0.73, 0.7, 0.59, 0.5, 0.4, 0.3}) {
        const QImage device = bitmap.Render(ratio);
        const std::vector<QRect> digits = InkColumns(device);
        ASSERT_EQ(digits.size(), 10u) << Named(ratio);
        for (int d = 0; d < 10; ++d) {
            EXPECT_GE(digits[d].height(), 6) << Named(ratio) << ", digit " << d;
            EXPECT_EQ(Counters(device, digits[d].adjusted(-1, -1, 1, 1), qRgb(255, 255, 255)),
                      counters[d])
                << Named(ratio) << ", digit " << d;
        }
    }
}

TEST_F(RecordingTest, AnExponentStaysBesideItsFactorAtEveryRatio) {
    // The factor label as the x axis draws it: "*10" and, where its box
    // ends and four rows higher, the exponent on its opaque box. Shown
    // smaller, with the text kept legible and so larger than its cells, the
    // exponent's box still covers nothing of the factor, and the exponent
    // is whole.
    canvas.Font.Color = RGBColor(255, 0, 0);
    const int factorEnd = 5 + canvas.TextExtent(QStringLiteral("*10")).width();
    const auto draw = [&](bool factor, bool exponent) {
        bitmap.SetWidth(0);
        bitmap.SetWidth(160);
        if (factor)
            canvas.TextOut(5, 8, QStringLiteral("*10"));
        if (exponent)
            canvas.TextOut(factorEnd, 4, QStringLiteral("84"));
    };
    for (const double ratio : {1.0, 0.8, 0.73, 0.59, 0.5, 0.3}) {
        draw(true, false);
        const QImage factor = bitmap.Render(ratio);
        draw(false, true);
        const QImage exponent = bitmap.Render(ratio);
        draw(true, true);
        const QImage both = bitmap.Render(ratio);
        int covered = 0;
        int inked[3] = {};
        for (int y = 0; y < both.height(); ++y) {
            for (int x = 0; x < both.width(); ++x) {
                covered += !IsWhite(factor, x, y) && both.pixel(x, y) != factor.pixel(x, y);
                inked[0] += !IsWhite(factor, x, y);
                inked[1] += !IsWhite(exponent, x, y);
                inked[2] += !IsWhite(both, x, y);
            }
        }
        EXPECT_EQ(covered, 0) << Named(ratio);
        EXPECT_EQ(inked[2], inked[0] + inked[1]) << Named(ratio);
    }
}

TEST_F(RecordingTest, BelowRatioOneAPenKeepsADevicePixelThatNoBoxBesideItCovers) {
    // Shown smaller than its surface, a picture has rows and columns that
    // hold no device pixel of their own. A line still gets one, the last
    // before its cells end, and a label's box drawn on the row below or the
    // column right of it afterwards, as the axes' factor labels are, leaves
    // it there.
    canvas.Pen.Width = 1;
    canvas.Brush.Color = RGBColor(255, 255, 255);
    for (const double ratio : {0.91, 0.75, 0.5, 0.3}) {
        for (int at = 5; at < 25; ++at) {
            bitmap.SetWidth(0);
            bitmap.SetWidth(60);
            canvas.MoveTo(2, at);
            canvas.LineTo(50, at);
            canvas.TextOut(20, at + 1, QStringLiteral("1"));
            canvas.MoveTo(at + 30, 2);
            canvas.LineTo(at + 30, 38);
            canvas.TextOut(at + 31, 30, QStringLiteral("1"));
            const QImage device = bitmap.Render(ratio);
            const int row = std::min(Edge(at, ratio), Edge(at + 1, ratio) - 1);
            const int column = std::min(Edge(at + 30, ratio), Edge(at + 31, ratio) - 1);
            for (int x = Edge(3, ratio); x < Edge(50, ratio); ++x)
                ASSERT_FALSE(IsWhite(device, x, row)) << Named(ratio) << ", row " << at;
            for (int y = Edge(3, ratio); y < Edge(38, ratio); ++y)
                ASSERT_FALSE(IsWhite(device, column, y)) << Named(ratio) << ", column " << at;
            // One device pixel wide, whatever the ratio.
            EXPECT_TRUE(IsWhite(device, Edge(10, ratio), row - 1)) << Named(ratio);
            EXPECT_TRUE(IsWhite(device, Edge(10, ratio), row + 1)) << Named(ratio);
        }
    }
}

TEST_F(RecordingTest, RatioOneIsTheSurfaceBitForBit) {
    // Everything the canvas does, with ends far off and cut, every pen width,
    // text partly off the surface and a resize in between, after the clear
    // in one colour that every Draw starts with.
    canvas.Pen.Color = RGBColor(12, 34, 56);
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Rectangle(0, 0, 60, 40);
    for (int width = 0; width <= 4; ++width) {
        canvas.Pen.Width = width;
        canvas.Pen.Color = RGBColor(40 * width, 90, 255 - 40 * width);
        canvas.MoveTo(-1000000 + width, 7 * width);
        canvas.LineTo(1000000, 39 - 3 * width);
        canvas.MoveTo(10 * width + 3, -3000);
        canvas.LineTo(10 * width + 4, 3000);
        canvas.MoveTo(5, 5 + width);
        canvas.LineTo(5, 5 + width);
        canvas.Brush.Color = RGBColor(0, 50 * width, 0);
        canvas.Rectangle(20 + width * 7, 30, 15 + width * 3, 36 + width);
        canvas.TextOut(-3 + width * 13, 12 + width * 5, QStringLiteral("-%1*").arg(width * 1234));
    }
    // A box reaching the ends of the 32-bit range, outline off the surface.
    canvas.Pen.Width = 2;
    canvas.Rectangle(-2000000000, 35, 2000000000, 2000000000);
    bitmap.SetWidth(45);
    bitmap.SetHeight(50);
    canvas.MoveTo(0, 0);
    canvas.LineTo(44, 49);
    const QImage device = bitmap.Render(1);
    EXPECT_EQ(device.format(), bitmap.Image().format());
    EXPECT_TRUE(device == bitmap.Image());
    // The same far positions at another ratio stay within range.
    EXPECT_EQ(bitmap.Render(3).size(), QSize(135, 150));
}

TEST_F(RecordingTest, AResizedSurfaceKeepsWhatFitsAtEveryRatio) {
    // What the shrunk surface lost stays lost when it grows again.
    canvas.Pen.Width = 2;
    canvas.MoveTo(0, 20);
    canvas.LineTo(59, 20);
    bitmap.SetWidth(30);
    bitmap.SetWidth(60);
    canvas.MoveTo(45, 0);
    canvas.LineTo(45, 39);
    for (const double ratio : Ratios) {
        const QImage device = bitmap.Render(ratio);
        EXPECT_EQ(device.size(), QSize(Edge(60, ratio), Edge(40, ratio))) << Named(ratio);
        EXPECT_DOUBLE_EQ(device.devicePixelRatio(), ratio);
        const auto runs = RunsInRow(device, Edge(20, ratio));
        ASSERT_EQ(runs.size(), 2u) << Named(ratio);
        EXPECT_EQ(runs[0].first, 0) << Named(ratio);
        EXPECT_EQ(runs[0].second, Edge(30, ratio) - 1) << Named(ratio);
        EXPECT_EQ(runs[1].first, Edge(44, ratio)) << Named(ratio);
    }
}

TEST_F(RecordingTest, TheDeviceImageIsMadeAgainOnlyWhenTheDrawingOrTheRatioChanges) {
    canvas.MoveTo(1, 1);
    canvas.LineTo(50, 30);
    EXPECT_EQ(bitmap.DeviceImage(1).cacheKey(), bitmap.Image().cacheKey());
    const qint64 first = bitmap.DeviceImage(1.5).cacheKey();
    EXPECT_EQ(bitmap.DeviceImage(1.5).cacheKey(), first);
    const auto rendered = [&](double ratio) {
        return bitmap.Render(ratio).convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(bitmap.DeviceImage(1.5) == rendered(1.5));
    canvas.LineTo(10, 30);
    const qint64 drawn = bitmap.DeviceImage(1.5).cacheKey();
    EXPECT_NE(drawn, first);
    EXPECT_TRUE(bitmap.DeviceImage(1.5) == rendered(1.5));
    EXPECT_NE(bitmap.DeviceImage(2).cacheKey(), drawn);
    EXPECT_EQ(bitmap.DeviceImage(2).size(), QSize(120, 80));
}

TEST_F(RecordingTest, AFillOverTheWholeSurfaceForgetsWhatWentBefore) {
    // Each Draw starts with one, so the record holds one picture, not all.
    for (int i = 0; i < 100; ++i) {
        canvas.MoveTo(i % 60, 0);
        canvas.LineTo(0, i % 40);
        canvas.TextOut(i % 50, i % 30, QStringLiteral("7"));
    }
    canvas.Rectangle(0, 0, 60, 40);
    EXPECT_EQ(canvas.Record().Count(), 1u);
    canvas.Rectangle(1, 0, 60, 40);
    EXPECT_EQ(canvas.Record().Count(), 2u);
}

} // namespace
