#include "tests/panel/PanelFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/Recording.h"

// The default Draw rendered at the device pixel ratios of scaled screens:
// what a sharp plot window shows there, read from the rendering alone.

namespace {

const QColor Red(255, 0, 0);
const QColor Lime(160, 200, 0);

const double Ratios[] = {1.25, 1.5, 2};

// The model's tick positions for the default ranges.
const int XTicks[] = {42, 83, 125, 167, 208, 292, 333, 375, 417};
const int YTicks[] = {458, 417, 375, 333, 292, 208, 167, 125, 83};

int Edge(int p, double ratio) {
    return static_cast<int>(std::floor(p * ratio + 0.5));
}

std::string Named(double ratio) {
    return "ratio " + std::to_string(ratio);
}

// The length of the run of this colour through (x, y), along a row or a column.
int RunThrough(const QImage& image, int x, int y, bool alongRow, QColor colour) {
    if (image.pixelColor(x, y) != colour)
        return 0;
    const int dx = alongRow ? 1 : 0;
    const int dy = alongRow ? 0 : 1;
    int length = 1;
    for (int i = 1;
         image.valid(x - i * dx, y - i * dy) && image.pixelColor(x - i * dx, y - i * dy) == colour;
         ++i)
        ++length;
    for (int i = 1;
         image.valid(x + i * dx, y + i * dy) && image.pixelColor(x + i * dx, y + i * dy) == colour;
         ++i)
        ++length;
    return length;
}

class DeviceDrawTest : public PanelTest {
protected:
    QImage Rendered(double ratio) const { return Draw2D->Image1->Bitmap().Render(ratio); }
};

TEST_F(DeviceDrawTest, TicksAndBothAxesHaveTheWidthOfTheirPen) {
    PressDraw();
    for (const double ratio : Ratios) {
        const QImage device = Rendered(ratio);
        const int pen = static_cast<int>(std::floor(ratio + 0.5));
        // Across each tick, a row and a column clear of the axis lines.
        for (const int column : XTicks)
            EXPECT_EQ(RunThrough(device, Edge(column, ratio), Edge(248, ratio), true, Red), pen)
                << Named(ratio) << ", x-axis tick at column " << column;
        for (const int row : YTicks)
            EXPECT_EQ(RunThrough(device, Edge(248, ratio), Edge(row, ratio), false, Red), pen)
                << Named(ratio) << ", y-axis tick at row " << row;
        // Across the axes, clear of the ticks, labels and triangle.
        for (const int along : {10, 60, 230, 480}) {
            EXPECT_EQ(RunThrough(device, Edge(along, ratio), Edge(250, ratio), false, Red), pen)
                << Named(ratio) << ", x axis at column " << along;
            EXPECT_EQ(RunThrough(device, Edge(250, ratio), Edge(along + 5, ratio), true, Red), pen)
                << Named(ratio) << ", y axis at row " << along + 5;
        }
    }
}

TEST_F(DeviceDrawTest, LabelsBoxesMeetTheAxesAsOnTheSurface) {
    // The exponent "1" stands one row below the x axis, its opaque box
    // from row 251: on the surface it does not touch the axis, nor may it
    // on the device, where a pen too wide for its cell reaches into the
    // next; the rows the axis covers at column 10 it covers under the
    // exponent too, to the surface's far edge.
    PressDraw();
    for (const double ratio : {1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0}) {
        const QImage device = Rendered(ratio);
        std::vector<int> rows;
        for (int y = Edge(246, ratio); y < Edge(255, ratio); ++y)
            if (device.pixelColor(Edge(10, ratio), y) == Red)
                rows.push_back(y);
        ASSERT_EQ(static_cast<int>(rows.size()), static_cast<int>(std::floor(ratio + 0.5)))
            << Named(ratio);
        int notched = 0;
        for (int x = Edge(440, ratio); x < device.width(); ++x)
            for (const int y : rows)
                notched += device.pixelColor(x, y) != Red;
        EXPECT_EQ(notched, 0) << Named(ratio);
    }
}

TEST_F(DeviceDrawTest, ASurfaceShownALittleSmallerKeepsItsPensWidths) {
    // A plot fitted onto a 1024 × 768 projector at 1.5 is rendered at 1.48:
    // its pens keep the widths they have at 1.5, two device pixels for the
    // axes and ticks, three for the triangles' sides.
    PressDraw();
    const double ratio = 1.48;
    const QImage device = Draw2D->Image1->Bitmap().Render(ratio, 1.5);
    for (const int along : {10, 60, 230, 480}) {
        EXPECT_EQ(RunThrough(device, Edge(along, ratio), Edge(250, ratio), false, Red), 2)
            << "x axis at column " << along;
        EXPECT_EQ(RunThrough(device, Edge(250, ratio), Edge(along + 5, ratio), true, Red), 2)
            << "y axis at row " << along + 5;
    }
    for (const int column : XTicks)
        EXPECT_EQ(RunThrough(device, Edge(column, ratio), Edge(248, ratio), true, Red), 2)
            << "x-axis tick at column " << column;
    // Across the steep side from (167, 292) to (292, 42), half way along.
    const QPointF middle = QPointF(229.5, 167) * ratio;
    EXPECT_GE(RunThrough(device, int(middle.x()), int(middle.y()), true, Lime), 3);
}

TEST_F(DeviceDrawTest, LabelsAreNeverSmallerThanTheLegibleSize) {
    // The label "-5" under the x axis, at (45, 255) of the surface, its digit
    // as tall as its ratio makes it, and never shorter than at the legible
    // size (6 pixels) on a plot shown smaller. The heights are kept in the
    // test's properties ("ratio 0.59": 6).
    PressDraw();
    int previous = 0;
    for (const double ratio : {0.3, 0.5, 0.59, 0.73, 0.91, 1.0, 1.25, 1.48, 1.5, 1.75, 2.0, 3.0}) {
        const QImage device = Draw2D->Image1->Bitmap().Render(ratio, std::max(ratio, 1.0));
        const int reach = static_cast<int>(std::ceil(14 * std::max(ratio, 1.0)));
        const QRect label(Edge(45, ratio), Edge(255, ratio), reach, reach);
        int top = device.height();
        int bottom = -1;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                if (device.valid(x, y) && device.pixelColor(x, y) == Red) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const int height = bottom - top + 1;
        RecordProperty("ratio " + std::to_string(ratio).substr(0, 4), height);
        EXPECT_GE(height, 6) << Named(ratio);
        EXPECT_GE(height, previous) << Named(ratio);
        previous = height;
    }
}

TEST_F(DeviceDrawTest, TheTrianglesSidesHaveOneWidthAlongTheirLength) {
    // The transformed triangle lies over the triangle: corners (167, 292),
    // (292, 42) and (375, 146), pen width 2. Across a side the runs of its
    // colour differ by at most one pixel, where the side passes between
    // pixel centres; an enlarged picture would mix one- and two-pixel cells.
    PressDraw();
    const struct {
        QPointF From, To;
    } sides[] = {{{167, 292}, {292, 42}}, {{292, 42}, {375, 146}}, {{375, 146}, {167, 292}}};
    for (const double ratio : Ratios) {
        const QImage device = Rendered(ratio);
        for (const auto& side : sides) {
            const QPointF delta = side.To - side.From;
            const bool steep = std::fabs(delta.y()) > std::fabs(delta.x());
            int shortest = device.width();
            int longest = 0;
            // The middle of the side, away from its corners and the other sides.
            for (double t = 0.2; t <= 0.8; t += 0.005) {
                const QPointF p = (side.From + t * delta) * ratio;
                const int length = RunThrough(device, int(p.x()), int(p.y()), steep, Lime);
                ASSERT_GT(length, 0) << Named(ratio) << " at " << p.x() << "," << p.y();
                shortest = std::min(shortest, length);
                longest = std::max(longest, length);
            }
            EXPECT_LE(longest - shortest, 1)
                << Named(ratio) << ", side from " << side.From.x() << "," << side.From.y();
        }
    }
}

TEST_F(DeviceDrawTest, LabelsAreRasterisedAtTheRatioNotEnlarged) {
    PressDraw();
    const QImage& logical = Image();
    // The x-axis labels "-5" … "4" stand at (column + 3, 255).
    const QRect labels(QPoint(45, 255), QPoint(440, 268));
    int logicalTop = labels.bottom();
    int logicalBottom = labels.top();
    for (int y = labels.top(); y <= labels.bottom(); ++y)
        for (int x = labels.left(); x <= labels.right(); ++x)
            if (logical.pixelColor(x, y) == Red) {
                logicalTop = std::min(logicalTop, y);
                logicalBottom = std::max(logicalBottom, y);
            }
    for (const double ratio : Ratios) {
        const QImage device = Rendered(ratio);
        // Cells whose device pixels differ: an enlarged picture has none.
        int mixed = 0;
        int top = device.height();
        int bottom = 0;
        for (int cy = labels.top(); cy <= labels.bottom(); ++cy) {
            for (int cx = labels.left(); cx <= labels.right(); ++cx) {
                const QColor first = device.pixelColor(Edge(cx, ratio), Edge(cy, ratio));
                bool differs = false;
                for (int y = Edge(cy, ratio); y < Edge(cy + 1, ratio); ++y) {
                    for (int x = Edge(cx, ratio); x < Edge(cx + 1, ratio); ++x) {
                        differs = differs || device.pixelColor(x, y) != first;
                        if (device.pixelColor(x, y) == Red) {
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                    }
                }
                mixed += differs;
            }
        }
        EXPECT_GT(mixed, 50) << Named(ratio);
        EXPECT_NEAR(bottom - top + 1, (logicalBottom - logicalTop + 1) * ratio, 1.5)
            << Named(ratio);
    }
}

TEST_F(DeviceDrawTest, EveryPositionOfTheModelKeepsItsCell) {
    // Cell by cell, the rendering shows what the surface shows where the
    // model draws: the axes and ticks start in their cells, the corners are
    // the transformed triangle's, and no ink strays further than the cells
    // next to the surface's own ink. Labels, drawn from a larger face, are
    // left out, and so are the axes' cells next to a side drawn over them
    // with a pen that is wider on the device.
    PressDraw();
    const QImage& logical = Image();
    const vcl::TCanvas& canvas = Draw2D->Image1->Canvas();
    // Ticks −5 … 4 on both axes, their labels at (column + 3, 255) and
    // (225, row − 15), and the factor labels near the axes' ends.
    const int columns[] = {42, 83, 125, 167, 208, 250, 292, 333, 375, 417};
    const int rows[] = {458, 417, 375, 333, 292, 250, 208, 167, 125, 83};
    std::vector<QRect> labelBoxes;
    for (int i = 0; i < 10; ++i) {
        const QSize size = canvas.TextExtent(QString::number(i - 5));
        labelBoxes.push_back(QRect(QPoint(columns[i] + 3, 255), size));
        labelBoxes.push_back(QRect(QPoint(225, rows[i] - 15), size));
    }
    labelBoxes.push_back(QRect(460, 251, 40, 20));
    labelBoxes.push_back(QRect(255, 3, 40, 25));
    const auto inLabel = [&](int x, int y) {
        for (const QRect& box : labelBoxes)
            if (box.adjusted(-1, -1, 1, 1).contains(x, y))
                return true;
        return false;
    };
    // Whether a pixel of the surface or one next to it is not white, or is this colour.
    const auto near = [&](int cx, int cy, auto matches) {
        for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, 499); ++y)
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, 499); ++x)
                if (matches(logical.pixelColor(x, y)))
                    return true;
        return false;
    };
    const auto inked = [](QColor c) { return c != Qt::white; };
    const auto lime = [](QColor c) { return c == Lime; };
    for (const double ratio : Ratios) {
        const QImage device = Rendered(ratio);
        int missing = 0;
        int strays = 0;
        for (int cy = 0; cy < 500; ++cy) {
            for (int cx = 0; cx < 500; ++cx) {
                if (inLabel(cx, cy))
                    continue;
                const QColor first = device.pixelColor(Edge(cx, ratio), Edge(cy, ratio));
                if ((cy == 250 || cx == 250) && logical.pixelColor(cx, cy) == Red &&
                    !near(cx, cy, lime))
                    missing += first != Red;
                if (near(cx, cy, inked))
                    continue;
                for (int y = Edge(cy, ratio); y < Edge(cy + 1, ratio); ++y)
                    for (int x = Edge(cx, ratio); x < Edge(cx + 1, ratio); ++x)
                        strays += device.pixelColor(x, y) != Qt::white;
            }
        }
        EXPECT_EQ(missing, 0) << Named(ratio);
        EXPECT_EQ(strays, 0) << Named(ratio);
        for (const int column : XTicks)
            for (int row = 247; row <= 253; ++row)
                EXPECT_EQ(device.pixelColor(Edge(column, ratio), Edge(row, ratio)), Red)
                    << Named(ratio) << ", tick at " << column << "," << row;
        // A corner is where the caps of two sides meet: within a device
        // pixel of the corner's cell.
        for (const QPoint corner : {QPoint(167, 292), QPoint(292, 42), QPoint(375, 146)}) {
            const QRect cell(
                QPoint(Edge(corner.x(), ratio), Edge(corner.y(), ratio)),
                QPoint(Edge(corner.x() + 1, ratio) - 1, Edge(corner.y() + 1, ratio) - 1));
            EXPECT_GT(CountColour(device, Lime, cell.adjusted(-1, -1, 1, 1)), 0)
                << Named(ratio) << ", corner " << corner.x() << "," << corner.y();
        }
    }
}

TEST_F(DeviceDrawTest, AtRatioOneTheRenderingIsTheSurfaceBitForBit) {
    const struct {
        const char* name;
        std::vector<std::pair<vcl::TEdit*, const char*>> fields;
    } cases[] = {
        {"default", {}},
        {"quarter turn",
         {{panel->EditT11, "0"},
          {panel->EditT12, "1"},
          {panel->EditT21, "-1"},
          {panel->EditT22, "0"},
          {panel->EditT31, "10"},
          {panel->EditT32, "5"}}},
        {"dense ticks",
         {{panel->EditX2, "1e35"},
          {panel->EditY2, "1e35"},
          {panel->EditX1, "0"},
          {panel->EditY1, "0"}}},
        {"side from far above to far below",
         {{panel->EditA1, "-36"},
          {panel->EditA2, "240060"},
          {panel->EditB1, "36"},
          {panel->EditB2, "-239940"}}},
        {"reversed range, stopped after the x-axis line",
         {{panel->EditX1, "60"}, {panel->EditX2, "-60"}}},
    };
    ErrorBoxSpy spy;
    for (const auto& c : cases) {
        for (const auto& [field, text] : c.fields)
            Type(field, QString::fromLatin1(text));
        PressDraw();
        EXPECT_TRUE(Rendered(1) == Image()) << c.name;
        // A Draw clears the surface first, so the record holds one
        // picture's operations, not those of every Draw since start-up.
        const std::size_t kept = Draw2D->Image1->Canvas().Record().Count();
        PressDraw();
        EXPECT_EQ(Draw2D->Image1->Canvas().Record().Count(), kept) << c.name;
    }
}

} // namespace
